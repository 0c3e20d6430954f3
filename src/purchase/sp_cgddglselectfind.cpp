/*
 * Sets up the query dialog of the order-lines picker, with the execution flag set to true.
 */
#include "purchase/sp_cgddglselectfind.h"

#include "purchase/purchase_kinds.h"

Tsp_cgddglselectfind_frm::Tsp_cgddglselectfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgddglselectfind_frm"), {&qv::purchase::orderKind(), true, std::move(run)}, parent)
{
}
