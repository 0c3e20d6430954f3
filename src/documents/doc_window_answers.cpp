#include "documents/doc_window_answers.h"

#include "platform/core/messages.h"
#include "platform/core/phase_clock.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "shell/sp_spfkcstx.h"

namespace qv::docs {

DocAnswerer windowAnswerer(QWidget *parent)
{
    return [parent](const DocQuestion &q) {
        if (q.notice) {
            qv::showInfo(q.text, parent);
            return true;
        }
        if (q.key == questions::negativeStock)
            return q.rows.isEmpty() || confirm_negative_stock(q.rows);
        return qv::askYesNo(q.text, parent);
    };
}

namespace {

/// After a rolled-back step the list shows the row as stored (another
/// workstation may have changed it); a failing read leaves the row as it was.
void reloadAfterFailure(Dataset *header, const qv::DocKind &kind, const QString &djbh)
{
    try {
        reloadCurrentRow(header, kind.headerTable, djbh);
    } catch (const std::exception &) {
    }
}

} // namespace

bool runDocStep(const DocKind &kind, DocStep step, Dataset *header, QWidget *parent)
{
    if (!header || !header->isOpen() || header->isEmpty() || header->currentRow() < 0) {
        showInfo(noDataText(step), parent);
        return false;
    }
    const QString refusal =
        stateRefusal(step, header->str(QStringLiteral("sfsh")), header->str(QStringLiteral("sfzf")));
    if (!refusal.isEmpty()) {
        showInfo(refusal, parent);
        return false;
    }
    const QString djbh = header->str(QStringLiteral("djbh"));
    const DocStepResult r = runStep(conn(), currentLogin(), kind, step, djbh, windowAnswerer(parent));
    if (!r.message.isEmpty())
        showInfo(r.message, parent);
    if (!r.done) {
        // a refusal inside the transaction: the list shows the row as stored now
        if (r.rolledBack)
            reloadAfterFailure(header, kind, djbh);
        return false;
    }
    try {
        PhaseTimer timer("refresh");
        if (step == DocStep::Delete) {
            header->remove();
            header->commitUpdates();
            return true;
        }
        showStoredRow(header, r.row);
    } catch (const std::exception &) {
        // the step is stored; the list shows it after its next reading
    }
    return true;
}

} // namespace qv::docs
