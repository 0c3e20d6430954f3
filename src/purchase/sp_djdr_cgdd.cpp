#include "purchase/sp_djdr_cgdd.h"

Tsp_djdr_cgdd_frm::Tsp_djdr_cgdd_frm(QWidget *parent)
    : DocImportDialog({QStringLiteral("sp_djdr_cgdd_frm"), QStringLiteral("采购订单.xls"), false, false}, parent)
{
}
