#include "purchase/purchase_sources.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "purchase/sp_djdr_cgdd.h"
#include "purchase/sp_djdr_cgjh.h"
#include "purchase/sp_djdr_cgsq.h"
#include "purchase/sp_gysspzjjhjlselect.h"
#include "purchase/sp_spcgjhfxbselect.h"

#include <QLineEdit>

namespace qv::purchase {

namespace {

QString boxText(qv::docs::DocEditWindow *window, const char *name)
{
    const auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(name));
    return box ? box->text().trimmed() : QString();
}

QLineEdit *discountBox(qv::docs::DocEditWindow *window)
{
    return window->findChild<QLineEdit *>(QStringLiteral("Edit35"));
}

} // namespace

void openPlanPicker(qv::docs::DocEditWindow *window)
{
    PlanPickerCall call;
    call.supplier = boxText(window, "Edit3");
    call.lines = window->lines()->lines();
    call.discount = discountBox(window);
    runPlanPicker(call);
}

void openRecentReceipts(qv::docs::DocEditWindow *window)
{
    RecentReceiptsCall call;
    call.supplier = boxText(window, "Edit3");
    call.lines = window->lines()->lines();
    call.discount = discountBox(window);
    call.discountShown = window->lines()->discountShown();
    runRecentReceipts(call, window);
}

void runLineImport(qv::docs::DocEditWindow *window)
{
    const QString code = window->kind().code;
    qv::docs::DocImportDialog *dialog = nullptr;
    if (code == QLatin1String("cgjh"))
        dialog = new Tsp_djdr_cgjh_frm(window);
    else if (code == QLatin1String("cgdd"))
        dialog = new Tsp_djdr_cgdd_frm(window);
    else if (code == QLatin1String("cgsq"))
        dialog = new Tsp_djdr_cgsq_frm(window);
    if (!dialog)
        return;
    qv::docs::runDocImport(dialog, window->lines()->lines(), discountBox(window));
}

void freeLineSourcePickers()
{
    freePlanPicker();
    freeRecentReceipts();
}

} // namespace qv::purchase
