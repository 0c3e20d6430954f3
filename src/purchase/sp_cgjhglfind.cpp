/*
 * Sets up the receipt list's query dialog without the execution group, handing `run` on.
 */
#include "purchase/sp_cgjhglfind.h"

#include "purchase/purchase_kinds.h"

Tsp_cgjhglfind_frm::Tsp_cgjhglfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgjhglfind_frm"), {&qv::purchase::receiptKind(), false, std::move(run)}, parent)
{
}
