#include "sales/sp_xsddgladd.h"

#include "documents/doc_lines.h"
#include "sales/sales_edit.h"
#include "sales/sales_kinds.h"
#include "sales/sp_xsbjglselect.h"
#include "sales/sp_xsddglselect_xsdd.h"

#include <QAction>
#include <QMenu>

Tsp_xsddgladd_frm *sp_xsddgladd_frm = nullptr;

Tsp_xsddgladd_frm::Tsp_xsddgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::sales::orderEditConfig(), mode, parent)
{
    qv::docs::DocLines *l = lines();
    const qv::DocKind &k = qv::sales::orderKind();
    l->addSource(QStringLiteral("销售报价"), QStringLiteral("N1"), [this] { qv::sales::openQuotationLines(this); });
    l->addSource(QStringLiteral("销售订单"), QStringLiteral("N2"), [this, k] {
        if (k.copyLines)
            k.copyLines(this);
    });
    l->addLinkPickerSource();
    l->setImporter([this, k] {
        if (k.importLines)
            k.importLines(this);
    });
}
