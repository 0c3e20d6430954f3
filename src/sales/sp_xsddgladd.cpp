#include "sales/sp_xsddgladd.h"

#include "documents/doc_lines.h"
#include "sales/sales_edit.h"
#include "sales/sales_kinds.h"
#include "sales/sp_xsddglselect_xsdd.h"

#include <QAction>
#include <QMenu>

Tsp_xsddgladd_frm *sp_xsddgladd_frm = nullptr;

Tsp_xsddgladd_frm::Tsp_xsddgladd_frm(QWidget *parent) : DocEditWindow(qv::sales::orderEditConfig(), parent)
{
    qv::docs::DocLines *l = lines();
    const qv::DocKind &k = qv::sales::orderKind();
    // the quotation picker and the customer-goods links come with the quotations
    l->addSource(QStringLiteral("销售报价"), QStringLiteral("N1"), [] {});
    l->addSource(QStringLiteral("销售订单"), QStringLiteral("N2"), [this, k] {
        if (k.copyLines)
            k.copyLines(this);
    });
    l->addSource(QStringLiteral("客户--商品关联"), QStringLiteral("MenuItem2"), [] {});
    for (const char *pending : {"N1", "MenuItem2"})
        if (QAction *a = l->sourceMenu()->findChild<QAction *>(QString::fromLatin1(pending)))
            a->setEnabled(false);
    l->setImporter([this, k] {
        if (k.importLines)
            k.importLines(this);
    });
}

void Tsp_xsddgladd_frm::freeFamilyPickers() { qv::sales::freeOrderPickers(); }
