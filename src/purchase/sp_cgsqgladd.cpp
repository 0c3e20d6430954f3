#include "purchase/sp_cgsqgladd.h"

#include "documents/doc_lines.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_sources.h"

Tsp_cgsqgladd_frm *sp_cgsqgladd_frm = nullptr;

Tsp_cgsqgladd_frm::Tsp_cgsqgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::purchase::requisitionEditConfig(), mode, parent)
{
    using namespace qv::purchase;
    qv::docs::DocLines *l = lines();
    l->addLinkPickerSource();
    l->addAlarmPickerSource();
    l->addSource(QStringLiteral("采购计划分析表"), QStringLiteral("N2"), [this] { openPlanPicker(this); });
    l->setImporter([this] { runLineImport(this); });
}
