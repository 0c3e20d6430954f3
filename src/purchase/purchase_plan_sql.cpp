/*
 * Builds the single SELECT behind the purchase plan, from fixed joins and two fragments given by
 * the caller.
 */
#include "purchase/purchase_plan_sql.h"

namespace qv::purchase {

// Stock is summed per goods and one link id is chosen per supplier and goods before joining, so
// neither join repeats a goods row. With a level of 100 and a stock of 40, cysl is 60; a unit row
// with snone 1 and sntwo 12 makes gyssumsl 5, and at spdj 24 gysje is 120. Without a unit row the
// factor is 1.
QString purchasePlanSql(const QString &attributes, const QString &conditions)
{
    // Both fragments enter as SQL text in one arg call, so a %2 inside `attributes` is not
    // replaced.
    return QStringLiteral(
               "select hh.spbh,hh.spmc,hh.spgg,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.sphlkcl,hh.mrgysbh,hh.mrgysmc,"
               "hh.spflbh,hh.spcbj,hh.spjj,hh.spbj,hh.spzdbj,hh.sppfj,hh.spsj,hh.spbdz,hh.spzk,"
               "c.id as gysid,c.gyslh,c.jydw,coalesce(c.spdj,0) as spdj,c.bz as gysbz,"
               "(hh.sphlkcl-coalesce(b.sumkcsl,0))*coalesce(d.snone,1)/coalesce(d.sntwo,1) as gyssumsl,"
               "coalesce(c.spdj,0)*(hh.sphlkcl-coalesce(b.sumkcsl,0))*coalesce(d.snone,1)/coalesce(d.sntwo,1) as gysje,"
               "coalesce(b.sumkcsl,0) as sumkcsl,(hh.sphlkcl-coalesce(b.sumkcsl,0)) as cysl%1"
               " from sp_spb as hh"
               " left join (select spbh,sum(kcsl) as sumkcsl from sp_spkcb group by spbh) as b on hh.spbh=b.spbh"
               " left join (select gysbh,spbh,min(id) as id from sp_sp_gysb group by gysbh,spbh) as bb"
               " on bb.spbh=hh.spbh and bb.gysbh=hh.mrgysbh"
               " left join sp_sp_gysb as c on c.id=bb.id"
               " left join sp_sp_dwb as d on hh.spbh=d.spbh and c.jydw=d.dwmc"
               " where coalesce(b.sumkcsl,0)<hh.sphlkcl and hh.sphlkcl>0%2 order by hh.spbh")
        .arg(attributes, conditions);
}

} // namespace qv::purchase
