/*
 * Draws the next number for a register (staff, partners, goods, shops, structures) and reloads
 * that register's numbering settings from sp_szb. One class serves all five: each instance names
 * its table and settings key and points at its own fields of the shared cur_sz. reload() fills
 * those fields and draw() reads them, so a reload affects the numbers drawn after it.
 */
#include "partners/register_numbering.h"

#include "shell/cur_sz.h"
#include "shell/sp_numbering.h"

#include <QSqlQuery>

namespace qv {

// Uses the prefix and width as cur_sz holds them now and does not look at the on flag; a caller
// that honours the flag has to test it itself.
QString RegisterNumbering::draw() const
{
    return next_doc_number(1, cur_sz.*width, series, cur_sz.*prefix, name, table, key);
}

void RegisterNumbering::reload() const
{
    // These defaults stand when the row is missing: on, no prefix, width 5. cur_sz is assigned
    // only after the query, so an exception from it leaves the old settings in place.
    int on = 1;
    QString prefix;
    int w = 5;
    QSqlQuery q = exec(conn(), QStringLiteral("select sz, mc from sp_szb where gjz = :key limit 1"), {{"key", key}});
    if (q.next()) {
        on = q.value(0).toInt();
        const QString mc = q.value(1).toString();
        // mc holds "prefix,width": "RY,4" gives prefix "RY" and width 4. Only one digit after the
        // comma is read, so "RY,12" gives width 1, and "RY," falls back to 5. Without a comma the
        // whole text is ignored. The 0x80 test rejects digits outside ASCII, such as full-width
        // ones.
        const qsizetype comma = mc.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            prefix = mc.left(comma);
            const QChar digit = comma + 1 < mc.size() ? mc.at(comma + 1) : QChar();
            w = digit.isDigit() && digit.unicode() < 0x80 ? digit.digitValue() : 5;
        }
    }
    // this-> is needed because the locals on and prefix hide the member pointers of the same
    // names.
    cur_sz.*this->on = on;
    cur_sz.*this->prefix = prefix;
    cur_sz.*width = w;
}

// Built on first use and kept for the life of the program, so callers may hold the reference. The
// member pointers at the end choose the cur_sz fields that belong to this register.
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

const RegisterNumbering &shopNumbering()
{
    static const RegisterNumbering n{QStringLiteral("sdbh"), QStringLiteral("SDBH"), QStringLiteral("商店编号"),
                                     QStringLiteral("sp_sdxxb"), QStringLiteral("自动生成商店编号"),
                                     &Tsp_sz::sdbh, &Tsp_sz::sd_qz, &Tsp_sz::sd_lshws};
    return n;
}

// Has its own key and cur_sz fields, apart from those of the goods numbering, so reloading one
// leaves the other unchanged.
const RegisterNumbering &structureNumbering()
{
    static const RegisterNumbering n{QStringLiteral("gzbh"), QStringLiteral("GZBH"), QStringLiteral("构造编号"),
                                     QStringLiteral("sp_spgzb"), QStringLiteral("自动生成构造编号"),
                                     &Tsp_sz::gzbh, &Tsp_sz::gz_qz, &Tsp_sz::gz_lshws};
    return n;
}

} // namespace qv
