#include "purchase/sp_cgddglselect_cgdd.h"

#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgddglselect.h"

QPointer<Tsp_cgddglselect_cgdd_frm> sp_cgddglselect_cgdd_frm;

Tsp_cgddglselect_cgdd_frm::Tsp_cgddglselect_cgdd_frm(QWidget *parent)
    : SourcePicker(qv::purchase::orderPickerConfig(true), parent)
{
}

Tsp_cgddglselect_cgddfind_frm::Tsp_cgddglselect_cgddfind_frm(
    std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgddglselect_cgddfind_frm"),
                          {&qv::purchase::orderKind(), false, std::move(run)}, parent)
{
}
