#include "sales/sp_djdr_xsdd.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"

#include <QLineEdit>

Tsp_djdr_xsdd_frm::Tsp_djdr_xsdd_frm(QWidget *parent)
    : DocImportDialog({QStringLiteral("sp_djdr_xsdd_frm"), QStringLiteral("销售订单.xls"), false, false}, parent)
{
}

Tsp_djdr_xsbj_frm::Tsp_djdr_xsbj_frm(QWidget *parent)
    : DocImportDialog({QStringLiteral("sp_djdr_xsbj_frm"), QStringLiteral("销售报价单.xls"), false, false}, parent)
{
}

namespace qv::sales {

namespace {
template <class Dialog>
void runImport(qv::docs::DocEditWindow *window)
{
    // lines are priced with the customer's discount box
    qv::docs::runDocImport(new Dialog(window), window->lines()->lines(),
                           qobject_cast<QLineEdit *>(window->headerWidget(QStringLiteral("zk"))));
}
} // namespace

void runOrderImport(qv::docs::DocEditWindow *window) { runImport<Tsp_djdr_xsdd_frm>(window); }
void runQuotationImport(qv::docs::DocEditWindow *window) { runImport<Tsp_djdr_xsbj_frm>(window); }

} // namespace qv::sales
