#include "purchase/sp_djdr_cgjh.h"

Tsp_djdr_cgjh_frm::Tsp_djdr_cgjh_frm(QWidget *parent)
    : DocImportDialog({QStringLiteral("sp_djdr_cgjh_frm"), QStringLiteral("采购进货.xls"), true, true}, parent)
{
}
