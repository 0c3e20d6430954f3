#include "purchase/sp_cgddgladd.h"

#include "documents/doc_lines.h"
#include "platform/db/db.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_sources.h"

Tsp_cgddgladd_frm *sp_cgddgladd_frm = nullptr;

Tsp_cgddgladd_frm::Tsp_cgddgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::purchase::orderEditConfig(), mode, parent)
{
    using namespace qv::purchase;
    qv::docs::DocLines *l = lines();
    l->addSource(QStringLiteral("采购申请"), QStringLiteral("N2"), [this] { openSourceLines(this); });
    l->addSource(QStringLiteral("采购订单"), QStringLiteral("N4"), [this] { openCopyPicker(this); });
    l->addLinkPickerSource();
    l->addAlarmPickerSource();
    l->addSource(QStringLiteral("采购计划分析表"), QStringLiteral("N3"), [this] { openPlanPicker(this); });
    l->setImporter([this] { runLineImport(this); });
}
