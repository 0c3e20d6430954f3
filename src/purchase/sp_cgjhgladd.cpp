#include "purchase/sp_cgjhgladd.h"

#include "documents/doc_lines.h"
#include "platform/core/messages.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_sources.h"

#include <QLineEdit>

Tsp_cgjhgladd_frm *sp_cgjhgladd_frm = nullptr;

Tsp_cgjhgladd_frm::Tsp_cgjhgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::purchase::receiptEditConfig(), mode, parent)
{
    using namespace qv::purchase;
    qv::docs::DocLines *l = lines();
    l->addSource(QStringLiteral("采购订单"), QStringLiteral("N2"), [this] { openSourceLines(this); });
    l->addSource(QStringLiteral("采购进货"), QStringLiteral("N6"), [this] { openCopyPicker(this); });
    l->addLinkPickerSource();
    l->addRecentLinesSource(QStringLiteral("N4"));
    l->addAlarmPickerSource();
    l->addSource(QStringLiteral("采购计划分析表"), QStringLiteral("N5"), [this] { openPlanPicker(this); });
    l->addStockPickerSource();
    l->setImporter([this] { runLineImport(this); });
}
