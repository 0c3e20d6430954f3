#include "sales/sp_xsthgladd.h"

#include "documents/doc_lines.h"
#include "sales/return_families.h"

Tsp_xsthgladd_frm *sp_xsthgladd_frm = nullptr;

Tsp_xsthgladd_frm::Tsp_xsthgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::sales::returnEditConfig(), mode, parent)
{
    qv::docs::DocLines *l = lines();
    const qv::DocKind &k = kind();
    if (k.sourceLines)
        l->addSource(QStringLiteral("销售出货"), QStringLiteral("N1"), [this] { kind().sourceLines(this); });
    l->addLinkPickerSource();
    l->addRecentLinesSource(QStringLiteral("N2"));
    l->addStockPickerSource(QStringLiteral("N3"));
    l->addWaitingSource(QStringLiteral("积分兑换"), QStringLiteral("N4"), QStringLiteral("积分兑换"));
    if (k.importLines)
        l->setImporter([this] { kind().importLines(this); });
}
