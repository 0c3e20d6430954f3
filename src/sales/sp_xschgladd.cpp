/*
 * Builds the shipment edit window from its shared configuration, then registers on the line grid
 * the sources from which lines can be added. Sources that depend on a callback of the document
 * kind get a waiting entry when that callback is unset.
 */
#include "sales/sp_xschgladd.h"

#include "documents/doc_lines.h"
#include "sales/shipment_edit.h"
#include "sales/sp_xschglselect_xsch.h"

Tsp_xschgladd_frm *sp_xschgladd_frm = nullptr;

Tsp_xschgladd_frm::Tsp_xschgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::sales::shipmentEditConfig(), mode, parent)
{
    qv::docs::DocLines *l = lines();
    const qv::DocKind &k = kind();
    // The handler reads kind() again when it runs, so it captures just the window and no local
    // reference.
    if (k.sourceLines)
        l->addSource(QStringLiteral("销售订单"), QStringLiteral("N1"), [this] { kind().sourceLines(this); });
    else
        l->addWaitingSource(QStringLiteral("销售订单"), QStringLiteral("N1"), QStringLiteral("销售订单"));
    if (k.copyLines)
        l->addSource(QStringLiteral("销售出货"), QStringLiteral("N4"), [this] { kind().copyLines(this); });
    else
        l->addWaitingSource(QStringLiteral("销售出货"), QStringLiteral("N4"), QStringLiteral("销售出货"));
    l->addLinkPickerSource();
    l->addRecentLinesSource(QStringLiteral("N2"));
    l->addStockPickerSource(QStringLiteral("N3"));
    l->addWaitingSource(QStringLiteral("积分兑换"), QStringLiteral("N5"), QStringLiteral("积分兑换"));
    // Without an import callback no importer is set, and there is no waiting entry in its place.
    if (k.importLines)
        l->setImporter([this] { kind().importLines(this); });
}
