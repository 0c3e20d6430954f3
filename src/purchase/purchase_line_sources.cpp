#include "purchase/purchase_sources.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "goods/sp_gysspzjjhjlselect.h"
#include "purchase/sp_spcgjhfxbselect.h"

#include <QLineEdit>

namespace qv::purchase {

namespace {

QString partner(qv::docs::DocEditWindow *window) { return window->headerValue(QStringLiteral("wldwbh")); }

/// The partner's discount box the pickers price with.
QLineEdit *discountBox(qv::docs::DocEditWindow *window)
{
    return qobject_cast<QLineEdit *>(window->headerWidget(QStringLiteral("zk")));
}

} // namespace

void openPlanPicker(qv::docs::DocEditWindow *window)
{
    PlanPickerCall call;
    call.supplier = partner(window);
    call.lines = window->lines()->lines();
    call.discount = discountBox(window);
    runPlanPicker(call);
}

void runLineImport(qv::docs::DocEditWindow *window)
{
    if (window && window->kind().importLines)
        window->kind().importLines(window);
}

void freeLineSourcePickers()
{
    freePlanPicker();
    qv::goods::freeRecentLines(qv::goods::RecentLinesConfig::supplier());
}

} // namespace qv::purchase
