#pragma once
// The steps of a document whose steps only set its flags (a quotation, a
// points-exchange offer, a promotion): their questions, which name no stock
// and no money, and the table of every list action on every state.
#include "documents/doc_list_window.h"
#include "platform/ui/message_recorder.h"
#include "support/ui.h"

#include <functional>
#include <memory>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvtest {

inline const QString kApprove = QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?");
inline const QString kReverse = QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?");
inline const QString kVoid = QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?");
inline const QString kDelete = QStringLiteral("真的要删除这条数据吗?");

/// The list actions: 审核, 反审, 作废, 修改, 删除.
enum class FlagStep { Approve, Reverse, Void, Change, Delete };

struct FlagStepCase {
    const char *flags; ///< sfsh + sfzf as saved
    FlagStep step;
    QStringList texts; ///< the messages in order; "modal" stands for the edit window 修改 opens
    const char *after; ///< sfsh + sfzf afterwards, "-" when deleted
};

/// Each action on a saved (NN), an approved (YN) and a void (YY) document.
inline const QList<FlagStepCase> &flagStepCases()
{
    using S = FlagStep;
    static const QList<FlagStepCase> cases = {
        {"NN", S::Approve, {kApprove}, "YN"},
        {"NN", S::Reverse, {"此单据还没有审核,不能进行反审操作!"}, "NN"},
        {"NN", S::Void, {"此单据还没有审核,不能作废,如不需要请直接删除!"}, "NN"},
        {"NN", S::Change, {"modal"}, "NN"},
        {"NN", S::Delete, {kDelete}, "-"},
        {"YN", S::Approve, {"此单据已经审核过了,不能再审核了!"}, "YN"},
        {"YN", S::Reverse, {kReverse}, "NN"},
        {"YN", S::Void, {kVoid}, "YY"},
        {"YN", S::Change, {"审核过的单据不能修改!"}, "YN"},
        {"YN", S::Delete, {"审核过的单据不能删除!"}, "YN"},
        {"YY", S::Approve, {"此单据已经审核过了,不能再审核了!"}, "YY"},
        {"YY", S::Reverse, {"此单据已经作废,不能进行反审操作!"}, "YY"},
        {"YY", S::Void, {"此单据已经作废过了,不能再作废了!"}, "YY"},
        {"YY", S::Change, {"审核过的单据不能修改!"}, "YY"},
        {"YY", S::Delete, {"审核过的单据不能删除!"}, "YY"},
    };
    return cases;
}

/// The texts a case expects, "modal" replaced by the edit window's class
/// (`editWindow`; empty: the family has none yet, nothing opens).
inline QStringList expectedTexts(const FlagStepCase &c, const QString &editWindow)
{
    QStringList out;
    for (const QString &t : c.texts)
        if (t != QLatin1String("modal"))
            out << t;
        else if (!editWindow.isEmpty())
            out << editWindow;
    return out;
}

/// Runs the action of `step` on `list`: what `rec` recorded, followed by the
/// classes of the windows shown modally (rejected at once).
inline QStringList runFlagStep(qv::docs::DocListWindow *list, FlagStep step, qv::MessageRecorder &rec)
{
    rec.clear();
    QStringList modals;
    rec.onModal = [&modals](QDialog *d) {
        modals << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    };
    switch (step) {
    case FlagStep::Approve: list->SpeedButton60Click(); break;
    case FlagStep::Reverse: list->SpeedButton7Click(); break;
    case FlagStep::Void: list->SpeedButton8Click(); break;
    case FlagStep::Change: list->SpeedButton3Click(); break;
    case FlagStep::Delete: list->SpeedButton4Click(); break;
    }
    rec.onModal = nullptr;
    return rec.texts() + modals;
}

/// 审核 on `list` while another workstation does `meanwhile` as the question
/// is asked: what the operator saw.
inline QStringList approveWhileAsked(qv::docs::DocListWindow *list, const std::function<void()> &meanwhile)
{
    auto racing = std::make_unique<RacingRecorder>();
    RacingRecorder *racer = racing.get();
    auto previous = qv::installMessageService(std::move(racing));
    racer->onQuestion = [&meanwhile](const QString &) { meanwhile(); };
    list->SpeedButton60Click();
    const QStringList texts = racer->texts();
    qv::installMessageService(std::move(previous));
    return texts;
}

} // namespace qvtest
