/*
 * Hands the purchase query dialog the requisition kind and the caller's run callback, which is
 * moved in.
 */
#include "purchase/sp_cgsqglfind.h"

#include "purchase/purchase_kinds.h"

Tsp_cgsqglfind_frm::Tsp_cgsqglfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgsqglfind_frm"), {&qv::purchase::requisitionKind(), false, std::move(run)}, parent)
{
}
