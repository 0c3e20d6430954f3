#pragma once
// Query dialog cases: boxes filled by a case, the numbers the dialog's
// statement lists compared in order.
#include "documents/doc_query_dialog.h"
#include "platform/ui/message_recorder.h"
#include "shell/checked_date_edit.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace qvtest {

/// Sets and ticks a date box of a query dialog.
inline void tick(qv::CheckedDateEdit *box, const QDate &d)
{
    box->setDate(d);
    box->setChecked(true);
}

/// A case's fill typing `text` into the box `name` (a line edit or a combo box).
inline std::function<void(qv::docs::DocQueryDialog &)> typed(const char *name, const char *text)
{
    return [name, text](qv::docs::DocQueryDialog &d) {
        if (QLineEdit *e = d.lineEdit(QString::fromLatin1(name)))
            e->setText(QString::fromUtf8(text));
        else
            d.comboBox(QString::fromLatin1(name))->setEditText(QString::fromUtf8(text));
    };
}

struct QueryCase {
    const char *name;
    std::function<void(qv::docs::DocQueryDialog &)> fill;
    QStringList expected;
};

/// Runs each case on `dialog` (boxes cleared first); `got` receives the
/// numbers its statement lists.
inline void expectQueryCases(qv::docs::DocQueryDialog &dialog, QStringList &got, const QList<QueryCase> &cases)
{
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        dialog.clearBoxes();
        got.clear();
        c.fill(dialog);
        EXPECT_TRUE(dialog.SpeedButton1Click());
        EXPECT_EQ(got, c.expected);
    }
}

/// Each of `texts` typed into the warehouse box ComboBox120 of `dialog`
/// (boxes cleared first) is refused with `message` alone.
inline void expectWarehouseRefused(qv::docs::DocQueryDialog &dialog, qv::MessageRecorder &rec,
                                   const QStringList &texts, const QString &message)
{
    for (const QString &text : texts) {
        rec.clear();
        dialog.clearBoxes();
        dialog.comboBox(QStringLiteral("ComboBox120"))->setCurrentText(text);
        EXPECT_FALSE(dialog.SpeedButton1Click());
        EXPECT_EQ(rec.texts(), QStringList{message}) << text.toStdString();
    }
}

} // namespace qvtest
