#include "purchase/purchase_kinds.h"

namespace qv::purchase {

// Approving an order or a requisition is guarded by its list window's code:
// the edit windows' own approval codes are not part of the rights tree.
const DocKind &requisitionKind()
{
    static const DocKind k{
        QStringLiteral("cgsq"), QStringLiteral("采购申请"), QStringLiteral("CS"),
        QStringLiteral("sp_cgsqb"), QStringLiteral("sp_cgsqjlb"),
        {}, {}, {},
        QStringLiteral("cgsqgl_"), QStringLiteral("Tsp_cgsqgl_frm"), QStringLiteral("Tsp_cgsqgladd_frm"),
        QStringLiteral("Tsp_djdr_cgsq_frm"), QStringLiteral("04a1f1k5z"), QStringLiteral("04a1f1k8z"),
        QStringLiteral("sp_cgsqgl_frmmx"), QStringLiteral("采购管理\\采购申请\\采购申请管理"),
        QStringLiteral("采购申请单")};
    return k;
}

const DocKind &orderKind()
{
    static const DocKind k{
        QStringLiteral("cgdd"), QStringLiteral("采购订单"), QStringLiteral("CD"),
        QStringLiteral("sp_cgddb"), QStringLiteral("sp_cgddjlb"),
        QStringLiteral("cgdd_sh"), QStringLiteral("cgdd_fs"), QStringLiteral("cgdd_zf"),
        QStringLiteral("cgddgl_"), QStringLiteral("Tsp_cgddgl_frm"), QStringLiteral("Tsp_cgddgladd_frm"),
        QStringLiteral("Tsp_djdr_cgdd_frm"), QStringLiteral("04a2f1k5z"), QStringLiteral("04a2f1k8z"),
        QStringLiteral("sp_cgddgl_frmmx"), QStringLiteral("采购管理\\采购订单\\采购订单管理"),
        QStringLiteral("采购订单")};
    return k;
}

const DocKind &receiptKind()
{
    static const DocKind k{
        QStringLiteral("cgjh"), QStringLiteral("采购进货"), QStringLiteral("CJ"),
        QStringLiteral("sp_cgjhb"), QStringLiteral("sp_cgjhjlb"),
        QStringLiteral("cgjh_sh"), QStringLiteral("cgjh_fs"), QStringLiteral("cgjh_zf"),
        QStringLiteral("cgjhgl_"), QStringLiteral("Tsp_cgjhgl_frm"), QStringLiteral("Tsp_cgjhgladd_frm"),
        QStringLiteral("Tsp_djdr_cgjh_frm"), QStringLiteral("04a3f1k5z"), QStringLiteral("04a3f1k8z"),
        QStringLiteral("sp_cgjhgl_frmmx"), QStringLiteral("采购管理\\采购进货\\采购进货管理"),
        QStringLiteral("采购进货单")};
    return k;
}

} // namespace qv::purchase
