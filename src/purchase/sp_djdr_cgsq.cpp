#include "purchase/sp_djdr_cgsq.h"

Tsp_djdr_cgsq_frm::Tsp_djdr_cgsq_frm(QWidget *parent)
    : DocImportDialog({QStringLiteral("sp_djdr_cgsq_frm"), QStringLiteral("采购申请单.xls"), false, false}, parent)
{
}
