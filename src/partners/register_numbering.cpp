#include "partners/register_numbering.h"

#include "shell/sp_numbering.h"

namespace qv {

QString RegisterNumbering::draw() const
{
    return next_doc_number(1, cur_sz.*width, series, cur_sz.*prefix, name, table, key);
}

const RegisterNumbering &staffNumbering()
{
    static const RegisterNumbering n{QStringLiteral("rybh"), QStringLiteral("RYBH"), QStringLiteral("人员编号"),
                                     QStringLiteral("sp_ryb"), QStringLiteral("自动生成人员编号"),
                                     &Tsp_sz::rybh, &Tsp_sz::ry_qz, &Tsp_sz::ry_lshws};
    return n;
}

const RegisterNumbering &partnerNumbering()
{
    static const RegisterNumbering n{QStringLiteral("wldwbh"), QStringLiteral("WLDWBH"), QStringLiteral("往来单位编号"),
                                     QStringLiteral("sp_wldwb"), QStringLiteral("自动生成往来单位编号"),
                                     &Tsp_sz::wldwbh, &Tsp_sz::wldw_qz, &Tsp_sz::wldw_lshws};
    return n;
}

const RegisterNumbering &goodsNumbering()
{
    static const RegisterNumbering n{QStringLiteral("spbh"), QStringLiteral("SPBH"), QStringLiteral("商品编号"),
                                     QStringLiteral("sp_spb"), QStringLiteral("自动生成商品编号"),
                                     &Tsp_sz::spbh, &Tsp_sz::sp_qz, &Tsp_sz::sp_lshws};
    return n;
}

} // namespace qv
