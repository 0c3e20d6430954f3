#include "sales/sp_xschgladd.h"

#include "documents/doc_lines.h"
#include "sales/shipment_edit.h"
#include "sales/sp_xschglselect_xsch.h"

#include <QAction>
#include <QMenu>

Tsp_xschgladd_frm *sp_xschgladd_frm = nullptr;

namespace {

/// A PopupMenu4 item whose picker this window cannot open yet: shown in its
/// place, disabled.
void addWaitingSource(qv::docs::DocLines *lines, const QString &caption, const QString &name)
{
    lines->addSource(caption, name, [] {});
    if (QAction *a = lines->sourceMenu()->findChild<QAction *>(name))
        a->setEnabled(false);
}

} // namespace

Tsp_xschgladd_frm::Tsp_xschgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::sales::shipmentEditConfig(), mode, parent)
{
    qv::docs::DocLines *l = lines();
    const qv::DocKind &k = kind();
    if (k.sourceLines)
        l->addSource(QStringLiteral("销售订单"), QStringLiteral("N1"), [this] { kind().sourceLines(this); });
    else
        addWaitingSource(l, QStringLiteral("销售订单"), QStringLiteral("N1"));
    if (k.copyLines)
        l->addSource(QStringLiteral("销售出货"), QStringLiteral("N4"), [this] { kind().copyLines(this); });
    else
        addWaitingSource(l, QStringLiteral("销售出货"), QStringLiteral("N4"));
    l->addLinkPickerSource();
    l->addRecentLinesSource(QStringLiteral("N2"));
    l->addStockPickerSource(QStringLiteral("N3"));
    addWaitingSource(l, QStringLiteral("积分兑换"), QStringLiteral("N5"));
    if (k.importLines)
        l->setImporter([this] { kind().importLines(this); });
}
