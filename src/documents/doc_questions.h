#pragma once
// The questions a save or a state step asks, as values. The service that
// asks them (checkDocument, runStep) holds no window: the caller hands it an
// answerer. A window answers with the message boxes (windowAnswerer in
// doc_window_answers.h); a test or a batch job answers from a table keyed by
// the questions' keys (tableAnswerer).
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

namespace qv::docs {

/// The keys of the questions the frames ask; a family's own questions use keys of their own.
namespace questions {
inline const QString confirm = QStringLiteral("confirm");                   ///< the step's confirmation
inline const QString negativeQuantity = QStringLiteral("negativeQuantity"); ///< lines with sl < 0
inline const QString negativeAmount = QStringLiteral("negativeAmount");     ///< lines with je < 0
inline const QString negativeStock = QStringLiteral("negativeStock");       ///< goods left below zero (rows)
inline const QString voucher = QStringLiteral("voucher"); ///< the automatic voucher goes with a reversal or void
inline const QString zeroQuantity = QStringLiteral("zeroQuantity"); ///< the save: lines with sl = 0
inline const QString storedValue =
    QStringLiteral("storedValue"); ///< the save: money taken from or given to the stored value
inline const QString overdraft = QStringLiteral("overdraft"); ///< notice: the stored value goes below zero
} // namespace questions

struct DocQuestion {
    QString key;  ///< one of `questions`, or a family's own
    QString text; ///< the operator's question ("审核过后,…真的要审核吗?")
    /// negativeStock: the goods the step would leave below zero (warehouse,
    /// goods, name, unit, kcsl, sumsl, hkcsl and the warehouse-kept attributes).
    QList<QSqlRecord> rows{};
    /// A message that asks nothing (the answer is not read).
    bool notice = false;
};

/// Answers a question: true goes on, false ends the save or step with nothing written.
using DocAnswerer = std::function<bool(const DocQuestion &)>;

/// Answers by key from `answers`; a key not in the table gets `otherwise`.
/// Every question asked is appended to `asked` when given.
inline DocAnswerer tableAnswerer(QHash<QString, bool> answers, bool otherwise = true,
                                 QList<DocQuestion> *asked = nullptr)
{
    return [answers = std::move(answers), otherwise, asked](const DocQuestion &q) {
        if (asked)
            asked->append(q);
        return answers.value(q.key, otherwise);
    };
}

} // namespace qv::docs
