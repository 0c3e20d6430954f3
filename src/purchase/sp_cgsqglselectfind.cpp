/*
 * Hands the purchase query dialog the requisition kind with the flag true, and moves the run
 * callback in.
 */
#include "purchase/sp_cgsqglselectfind.h"

#include "purchase/purchase_kinds.h"

Tsp_cgsqglselectfind_frm::Tsp_cgsqglselectfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgsqglselectfind_frm"), {&qv::purchase::requisitionKind(), true, std::move(run)}, parent)
{
}
