/*
 * Sets up the order list's query dialog without the execution group, handing `run` on.
 */
#include "purchase/sp_cgddglfind.h"

#include "purchase/purchase_kinds.h"

Tsp_cgddglfind_frm::Tsp_cgddglfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgddglfind_frm"), {&qv::purchase::orderKind(), false, std::move(run)}, parent)
{
}
