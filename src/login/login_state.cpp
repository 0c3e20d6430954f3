/*
 * Loads the settings and the special attributes into shared state, turns the attributes into SQL
 * fragments, and sets which menu entries show. load_special_attributes replaces one process-wide
 * list; tssx_fragment walks that list, and its results for the default aliases are kept in
 * tssx_sql. A fragment copied before a reload therefore still describes the old attributes.
 * apply_menu_rights both shows and hides entries while apply_module_switches only hides, so the
 * switches have to be applied after the rights. The display formats are a separate shared value
 * whose setter reports whether anything changed.
 */
#include "login/login_state.h"

#include "login/system_settings.h"

#include "platform/core/paths.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_rights.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace qv::login {

namespace {

// The statements of the loading, in one place.
const QString kSqlSettings = QStringLiteral("select gjz, sz, mc from sp_szb order by id");
// The loader reads these columns by position, so their order must match its value(0) to value(10)
// calls. The sort order also becomes the order of the columns in the SQL fragments; id settles
// rows with equal px.
const QString kSqlAttributes = QStringLiteral(
    "select a.id, a.zdbh, a.zdmc, a.px, a.nx, a.zdnx, a.zdcd, a.xskd, a.bt, a.cyz, a.sjlrfs"
    " from sp_sp_columnb as a order by a.px nulls first, a.id");

// This text and the next are compared exactly with sjlrfs from the database. An attribute whose
// sjlrfs equals neither still appears in fragments 0, 3 and 4, but in none of the others.
const QString kGoodsEntered = QStringLiteral("在商品信息中录入");
const QString kPerWarehouse = QStringLiteral("在单据中录入(仓库要区分)");

// The single list behind the loader, loaded_special_attributes and tssx_fragment. It is empty
// until the first load, and every fragment is then an empty string.
QList<SpecialAttribute> &attributes()
{
    static QList<SpecialAttribute> list;
    return list;
}

enum class ValueKind { Text, Number, Date };

// Any type other than nvarchar or float, an empty one included, is treated as a date. Such a
// column gets no coalesce in any fragment, because no default value is assumed for it.
ValueKind kindOf(const SpecialAttribute &a)
{
    if (a.zdnx == QLatin1String("nvarchar"))
        return ValueKind::Text;
    if (a.zdnx == QLatin1String("float"))
        return ValueKind::Number;
    return ValueKind::Date;
}

// The code is quoted as an identifier, but the alias goes in as given, so callers must pass a
// valid SQL alias.
QString column(const QString &alias, const SpecialAttribute &a)
{
    return alias + QLatin1Char('.') + qv::quoteIdent(a.zdbh);
}

// ",hh.c" for every attribute; for text attributes ",coalesce(hh.c,'') c"
// (aliased, select lists) or ",coalesce(hh.c,'')" (bare, group and order lists).
QString item(const SpecialAttribute &a, const QString &hh, bool textForm, bool aliased)
{
    // Numbers and dates stay plain columns even in text form, because '' is neither a number nor a
    // date and could not stand in for a null there. A plain column also keeps its own name, so it
    // needs no alias.
    if (!textForm || kindOf(a) != ValueKind::Text)
        return QLatin1Char(',') + column(hh, a);
    QString s = QStringLiteral(",coalesce(%1,'')").arg(column(hh, a));
    // A coalesce expression would lose the column's name in the result, so select lists name it
    // after the attribute again. Group and order lists cannot hold an alias, which is why the bare
    // form exists.
    if (aliased)
        s += QLatin1Char(' ') + qv::quoteIdent(a.zdbh);
    return s;
}

// Equality of a per-warehouse attribute between two stock rows, where a
// missing value equals an empty one: '' for text, 0 for numbers (as the
// values were kept before), a missing date only another missing date.
QString sameValue(const SpecialAttribute &a, const QString &hh, const QString &hi)
{
    switch (kindOf(a)) {
    case ValueKind::Text:
        return QStringLiteral("coalesce(%1,'')=coalesce(%2,'')").arg(column(hh, a), column(hi, a));
    case ValueKind::Number:
        return QStringLiteral("coalesce(%1,0)=coalesce(%2,0)").arg(column(hh, a), column(hi, a));
    case ValueKind::Date:
        break;
    }
    // With a plain = two missing dates would compare as null and the rows would not match. This
    // form gives true for null against null and false for null against a date.
    return QStringLiteral("%1 is not distinct from %2").arg(column(hh, a), column(hi, a));
}

} // namespace

// The result ends with a slash, so a file name can be appended directly: "/data" becomes "/data/",
// while "/data/" is left as it is.
QString defaultPictureFolder()
{
    QString dir = qv::dataDir();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// These are the tables read by kSqlSettings and kSqlAttributes; a table added to either statement
// belongs here too.
const qv::TableNeeds kLoginStateTables{{QStringLiteral("sp_szb"), QStringLiteral("sp_sp_columnb")}, {}};

// An unknown key gives a null string, which isEmpty() cannot tell from a setting whose default is
// empty.
QString global_setting_default(const QString &key)
{
    const SystemSetting *d = systemSetting(key);
    return d ? d->defaultValue : QString();
}

// Rebuilds cur_sz in three layers: the defaults of Tsp_sz, then the values carried over and the
// picture folder, then the rows of sp_szb.
void load_global_settings(const QSqlDatabase &db)
{
    const Tsp_sz fresh;
    // These three values are carried across the reset, so they must be read before cur_sz is
    // overwritten below.
    const int sdbh = cur_sz.sdbh;
    const QString sd_qz = cur_sz.sd_qz;
    const int sd_lshws = cur_sz.sd_lshws;
    // Starting from a fresh object means that a setting whose row is gone from sp_szb falls back
    // to its default instead of keeping the value of an earlier load.
    cur_sz = fresh;
    cur_sz.sdbh = sdbh;
    cur_sz.sd_qz = sd_qz;
    cur_sz.sd_lshws = sd_lshws;
    // Set before the rows are applied; done after the loop, it would overwrite a folder taken from
    // the table.
    cur_sz.lj = defaultPictureFolder();

    QSqlQuery q = qv::exec(db, kSqlSettings);
    // A null or non-numeric sz arrives as 0. Rows come in id order, so when a key occurs twice the
    // row with the higher id is applied last.
    while (q.next())
        applySystemSetting(cur_sz, q.value(0).toString(), q.value(1).toInt(), q.value(2).toString());
}

// Reads and checks the rows first, then replaces the shared list, rebuilds tssx_sql and, if a
// dataset was passed, refills it. Each field except id is copied into the dataset.
void load_special_attributes(const QSqlDatabase &db, qv::Dataset *all)
{
    // Filled apart from the shared list, so a throw on a bad code leaves the previous list,
    // tssx_sql and the dataset as they were.
    QList<SpecialAttribute> list;
    QSqlQuery q = qv::exec(db, kSqlAttributes);
    static const QRegularExpression code(QStringLiteral("^zd[0-9]{4}$"));
    while (q.next()) {
        SpecialAttribute a;
        a.id = q.value(0).toLongLong();
        a.zdbh = q.value(1).toString();
        a.zdmc = q.value(2).toString();
        // A null px becomes 0 here, though the query has already sorted that row ahead of those
        // with a number.
        a.px = q.value(3).toInt();
        a.nx = q.value(4).toString();
        a.zdnx = q.value(5).toString();
        a.zdcd = q.value(6).toInt();
        a.xskd = q.value(7).toInt();
        a.bt = q.value(8).toString();
        a.cyz = q.value(9).toString();
        a.sjlrfs = q.value(10).toString();
        // The code is used as a column name in the generated SQL, so one bad row stops the whole
        // load. For example, zd0012 passes, while zd12 and ZD0012 do not.
        if (!code.match(a.zdbh).hasMatch())
            throw std::runtime_error("special attribute code is not zd + four digits: " + a.zdbh.toStdString());
        list << a;
    }

    // Must come before the loop below, because tssx_fragment reads the shared list and not the
    // local one.
    attributes() = list;
    for (int i = 0; i < int(tssx_sql.size()); ++i)
        tssx_sql[size_t(i)] = tssx_fragment(i);

    // Without a dataset the load is already complete, since the fragments depend only on the list.
    if (!all)
        return;
    all->close();
    all->createDataset();
    for (const SpecialAttribute &a : std::as_const(list)) {
        all->append();
        all->setValue(QStringLiteral("zdbh"), a.zdbh);
        all->setValue(QStringLiteral("zdmc"), a.zdmc);
        all->setValue(QStringLiteral("px"), a.px);
        all->setValue(QStringLiteral("nx"), a.nx);
        all->setValue(QStringLiteral("zdnx"), a.zdnx);
        all->setValue(QStringLiteral("zdcd"), a.zdcd);
        all->setValue(QStringLiteral("xskd"), a.xskd);
        all->setValue(QStringLiteral("bt"), a.bt);
        all->setValue(QStringLiteral("cyz"), a.cyz);
        all->setValue(QStringLiteral("sjlrfs"), a.sjlrfs);
        all->post();
    }
    // Appending leaves the cursor at the last row, so it is moved back for readers that start at
    // the current record.
    all->first();
}

// Returns the live list, not a copy: a later load changes what the reference shows and invalidates
// iterators into it.
const QList<SpecialAttribute> &loaded_special_attributes() { return attributes(); }

// Builds one fragment by walking the attributes in list order. Indexes 0 to 6 give column lists in
// which each item brings its own leading comma, so they can follow an existing column directly and
// add nothing when no attribute fits. Index 7 gives a condition comparing the rows hh and hi. The
// second alias matters only there.
QString tssx_fragment(int index, const QString &hh, const QString &hi)
{
    // An index outside 0 to 7 gives an empty string, so a caller cannot tell it from a fragment
    // without attributes.
    if (index < 0 || index > 7)
        return {};
    QString out;
    QStringList conditions;
    for (const SpecialAttribute &a : std::as_const(attributes())) {
        const bool goods = a.sjlrfs == kGoodsEntered;
        const bool perWarehouse = a.sjlrfs == kPerWarehouse;
        switch (index) {
        // The only list that leaves text nulls as they are; the other column lists turn them into
        // ''.
        case 0: out += item(a, hh, false, false); break;
        // Odd indexes up to 5 are aliased for select lists, and the even index after each is its
        // bare partner for group by. A query should take both from the same pair, so that the
        // expressions agree.
        case 1: if (goods) out += item(a, hh, true, true); break;
        case 2: if (goods) out += item(a, hh, true, false); break;
        case 3: out += item(a, hh, true, true); break;
        case 4: out += item(a, hh, true, false); break;
        case 5: if (perWarehouse) out += item(a, hh, true, true); break;
        case 6: if (perWarehouse) out += item(a, hh, true, false); break;
        case 7: if (perWarehouse) conditions << sameValue(a, hh, hi); break;
        }
    }
    // With no per-warehouse attribute, index 7 returns the still empty out, so no empty "and( )"
    // reaches the query.
    if (index != 7 || conditions.isEmpty())
        return out;
    // " (c1) " then " and(c2) " …, wrapped as " and( … ) "
    QString text = QStringLiteral(" (%1) ").arg(conditions.first());
    for (qsizetype i = 1; i < conditions.size(); ++i)
        text += QStringLiteral(" and(%1) ").arg(conditions.at(i));
    // One condition c1 gives " and( (c1) ) ". The leading "and" means the fragment must follow an
    // existing condition, and the outer brackets keep the group together.
    return QStringLiteral(" and(") + text + QStringLiteral(") ");
}

// ---------------------------------------------------------------------------
// Menu rights and module switches

const QList<GuardedAction> &guarded_actions()
{
    // Each row pairs a right code with the name of the action it guards. The action name must
    // match the one the main window knows, or the row has no effect; actions not listed here are
    // left alone by apply_menu_rights.
    static const QList<GuardedAction> table = {
    {"03a1f1z", "jcxx_ryxx"},
    {"03a1f2z", "jcxx_bmxx"},
    {"03a2f1z", "jcxx_wldwxx"},
    {"03a2f2z", "jcxx_dqxx"},
    {"03a2f3z", "jcxx_hyxx"},
    {"03a2f4z", "jcxx_jzfs"},
    {"03a2f5z", "jcxx_bbyhl"},
    {"03a2f6z", "jcxx_wldwly"},
    {"03a2f7z", "jcxx_wldwfl"},
    {"03a2f8z", "jcxx_hydj"},
    {"03a3f1z", "jcxx_spxx"},
    {"03a3f6z", "jcxx_spflxx"},
    {"03a3f7z", "jcxx_spdwxx"},
    {"03a3f8z", "jcxx_txm"},
    {"03a4f1z", "jcxx_ckxx"},
    {"03a5f1z", "jcxx_zffs"},
    {"03a5f2z", "jcxx_zhxx"},
    {"04a1f1z", "cggl_cgsqgl"},
    {"04a1f2z", "cggl_cgsqmx"},
    {"04a1f3z", "cggl_cgsqhz"},
    {"04a1f4z", "cggl_cgsqzxmx"},
    {"04a2f1z", "cggl_cgddgl"},
    {"04a2f2z", "cggl_cgddrbb"},
    {"04a2f3z", "cggl_cgddybb"},
    {"04a2f4z", "cggl_cgddmx"},
    {"04a2f5z", "cggl_cgddhz"},
    {"04a2f6z", "cggl_cgddzxmx"},
    {"04a3f1z", "cggl_cgjhgl"},
    {"04a3f2z", "cggl_cgjhrbb"},
    {"04a3f3z", "cggl_cgjhybb"},
    {"04a3f4z", "cggl_cgjhmx"},
    {"04a3f5z", "cggl_cgjhhz"},
    {"04a3f6z", "cggl_cgjhzxmx"},
    {"04a4f1z", "cggl_cgthgl"},
    {"04a4f2z", "cggl_cgthmx"},
    {"04a4f3z", "cggl_cgthhz"},
    {"04a5f1z", "cggl_cghhgl"},
    {"04a5f2z", "cggl_cghhmx"},
    {"04a5f3z", "cggl_cghhhz"},
    {"04a6f1z", "cggl_cgjthhrbb"},
    {"04a6f2z", "cggl_cgjthhybb"},
    {"04a6f3z", "cggl_cgjthhmx"},
    {"04a6f4z", "cggl_cgjthhhz"},
    {"04a7z", "cggl_spcgjhfxb"},
    {"04a8z", "cggl_spcgjgfxb"},
    {"04a9z", "cggl_splscgjgb"},
    {"04b1z", "cggl_gysjyfxb"},
    {"05a1f1z", "xsgl_xsbjgl"},
    {"05a1f2z", "xsgl_xsbjmx"},
    {"05a1f3z", "xsgl_xsbjhz"},
    {"05a1f4z", "xsgl_xsbjzxmx"},
    {"05a2f1z", "xsgl_xsddgl"},
    {"05a2f2z", "xsgl_xsddrbb"},
    {"05a2f3z", "xsgl_xsddybb"},
    {"05a2f4z", "xsgl_xsddmx"},
    {"05a2f5z", "xsgl_xsddhz"},
    {"05a2f6z", "xsgl_xsddzxmx"},
    {"05a3f1z", "xsgl_xschgl"},
    {"05a3f2z", "xsgl_xschrbb"},
    {"05a3f3z", "xsgl_xschybb"},
    {"05a3f4z", "xsgl_xschmx"},
    {"05a3f5z", "xsgl_xschhz"},
    {"05a3f6z", "xsgl_xschzxmx"},
    {"05a4f1z", "xsgl_xsthgl"},
    {"05a4f2z", "xsgl_xsthmx"},
    {"05a4f3z", "xsgl_xsthhz"},
    {"05a5f1z", "xsgl_xshhgl"},
    {"05a5f2z", "xsgl_xshhmx"},
    {"05a5f3z", "xsgl_xshhhz"},
    {"05b1f1z", "xsgl_khczgl"},
    {"05b1f2z", "xsgl_khyegl"},
    {"05b1f3z", "xsgl_khczyxflslsb"},
    {"05b2f1z", "xsgl_jfgl"},
    {"05b2f2z", "xsgl_jftz"},
    {"05b2f3z", "xsgl_jflslsb"},
    {"05b2f4z", "jcxx_jfdhspgl"},
    {"05b2f5z", "jcxx_jfdhspmx"},
    {"05b2f6z", "jcxx_jxzdjfdhspb"},
    {"05a6f1z", "xsgl_xscthhrbb"},
    {"05a6f2z", "xsgl_xscthhybb"},
    {"05a6f3z", "xsgl_xscthhmx"},
    {"05a6f4z", "xsgl_xscthhhz"},
    {"05a7f1z", "xsgl_spxslphb"},
    {"05a7f2z", "xsgl_spxsephb"},
    {"05a7f3z", "xsgl_spxslrphb"},
    {"05a7f4z", "xsgl_khxsephb"},
    {"05a7f5z", "xsgl_khxslrphb"},
    {"05a8f1z", "xsgl_spxsmx"},
    {"05a8f2z", "xsgl_spxshz"},
    {"05a8f3z", "xsgl_khxsmx"},
    {"05a8f4z", "xsgl_khxshz"},
    {"05a8f5z", "xsgl_spxsjgfxb"},
    {"05a8f6z", "xsgl_splsxsjgb"},
    {"05a8f7z", "xsgl_khjyfxb"},
    {"05a9f1z", "xsgl_ywyyjmx"},
    {"05a9f2z", "xsgl_ywyyjhz"},
    {"05a9f3z", "xsgl_bmyjmx"},
    {"05a9f4z", "xsgl_bmyjhz"},
    {"05b3f1z", "xsgl_bcmc"},
    {"05b3f2z", "xsgl_sdxx"},
    {"05b3f3z", "xsgl_qbpossz"},
    {"05b3f4z", "xsgl_possz"},
    {"05b3f5z", "xsgl_poskb"},
    {"05b3f6z", "xsgl_posxs"},
    {"05b3f8z", "xsgl_posjb"},
    {"05b3f9z", "xsgl_posgl"},
    {"05b3g1z", "xsgl_poshyczgl"},
    {"05b3g2z", "xsgl_qbposkb"},
    {"05b3g3z", "xsgl_qbposjb"},
    {"05b3g4z", "xsgl_qbposgl"},
    {"05b3g5z", "xsgl_qbposhyczgl"},
    {"05b4f1k1z", "xsgl_zpgl"},
    {"05b4f1k2z", "xsgl_zpmx"},
    {"05b4f1k3z", "xsgl_jxzdzpb"},
    {"05b4f2k1z", "xsgl_gwjgl"},
    {"05b4f2k2z", "xsgl_gwjmx"},
    {"05b4f2k3z", "xsgl_jxzdgwjb"},
    {"05b4f3k1z", "xsgl_tjspgl"},
    {"05b4f3k2z", "xsgl_tjspmx"},
    {"05b4f3k3z", "xsgl_jxzdtjspb"},
    {"05b4f4k1z", "xsgl_spcxgl"},
    {"05b4f4k2z", "xsgl_spcxmx"},
    {"05b4f4k3z", "xsgl_jxzdspcxb"},
    {"05b5f1z", "xsgl_posxsspmxb"},
    {"05b5f2z", "xsgl_posxssphzb"},
    {"05b5f3z", "xsgl_posxsskmxb"},
    {"05b5f4z", "xsgl_posxsskhzb"},
    {"05b5f5z", "xsgl_posczskmxb"},
    {"05b5f6z", "xsgl_posczskhzb"},
    {"05b5f7z", "xsgl_qbposxsspmxb"},
    {"05b5f8z", "xsgl_qbposxssphzb"},
    {"05b5f9z", "xsgl_qbposxsskmxb"},
    {"05b5g1z", "xsgl_qbposxsskhzb"},
    {"05b5g2z", "xsgl_qbposczskmxb"},
    {"05b5g3z", "xsgl_qbposczskhzb"},
    {"05b6f1z", "xsgl_syyyjmxb"},
    {"05b6f2z", "xsgl_syyyjhzb"},
    {"05b6f3z", "xsgl_sdyjmxb"},
    {"05b6f4z", "xsgl_sdyjhzb"},
    {"06a1f1z", "kcgl_lldgl"},
    {"06a1f2z", "kcgl_lldmxb"},
    {"06a1f3z", "kcgl_lldhzb"},
    {"06a2f1z", "kcgl_llghdgl"},
    {"06a2f2z", "kcgl_llghdmxb"},
    {"06a2f3z", "kcgl_llghdhzb"},
    {"06a3f1z", "kcgl_scrkgl"},
    {"06a3f2z", "kcgl_scrkmxb"},
    {"06a3f3z", "kcgl_scrkhzb"},
    {"06a4f1z", "kcgl_lydgl"},
    {"06a4f2z", "kcgl_lydmxb"},
    {"06a4f3z", "kcgl_lydhzb"},
    {"06a5f1z", "kcgl_lyghdgl"},
    {"06a5f2z", "kcgl_lyghdmxb"},
    {"06a5f3z", "kcgl_lyghdhzb"},
    {"06a6f1z", "kcgl_wfjgckgl"},
    {"06a6f2z", "kcgl_wfjgckmxb"},
    {"06a6f3z", "kcgl_wfjgckhzb"},
    {"06a7f1z", "kcgl_wfjgrkgl"},
    {"06a7f2z", "kcgl_wfjgrkmxb"},
    {"06a7f3z", "kcgl_wfjgrkhzb"},
    {"06a8f1z", "kcgl_spdbgl"},
    {"06a8f2z", "kcgl_spdbmx"},
    {"06a8f3z", "kcgl_spdbhz"},
    {"06a9f1z", "kcgl_kctzgl"},
    {"06a9f2z", "kcgl_kctzmxb"},
    {"06a9f3z", "kcgl_kctzhzb"},
    {"06a9f4z", "kcgl_kctzyy"},
    {"06b1f1z", "kcgl_pdkqygb"},
    {"06b1f2z", "kcgl_sppdgl"},
    {"06b1f3z", "kcgl_sppdmxb"},
    {"06b1f4z", "kcgl_sppdhzb"},
    {"06b2f1z", "kcgl_jrdgl"},
    {"06b2f2z", "kcgl_jrdmxb"},
    {"06b2f3z", "kcgl_jrdhzb"},
    {"06b3f1z", "kcgl_jrghdgl"},
    {"06b3f2z", "kcgl_jrghdmxb"},
    {"06b3f3z", "kcgl_jrghdhzb"},
    {"06b4f1z", "kcgl_jcdgl"},
    {"06b4f2z", "kcgl_jcdmxb"},
    {"06b4f3z", "kcgl_jcdhzb"},
    {"06b5f1z", "kcgl_jcghdgl"},
    {"06b5f2z", "kcgl_jcghdmxb"},
    {"06b5f3z", "kcgl_jcghdhzb"},
    {"06b6f1z", "kcgl_zsdgl"},
    {"06b6f2z", "kcgl_zsdmxb"},
    {"06b6f3z", "kcgl_zsdhzb"},
    {"06b7f1z", "kcgl_hzdgl"},
    {"06b7f2z", "kcgl_hzdmxb"},
    {"06b7f3z", "kcgl_hzdhzb"},
    {"06b8f1z", "kcgl_zzycxgl"},
    {"06b8f2z", "kcgl_zzycxmxb"},
    {"06b8f3z", "kcgl_zzycxhzb"},
    {"06b8f4z", "kcgl_spgzb"},
    {"06b9f1z", "kcgl_sprkgl"},
    {"06b9f2z", "kcgl_sprkmxb"},
    {"06b9f3z", "kcgl_sprkhzb"},
    {"06b9f4z", "kcgl_rklb"},
    {"06c1f1z", "kcgl_spckgl"},
    {"06c1f2z", "kcgl_spckmxb"},
    {"06c1f3z", "kcgl_spckhzb"},
    {"06c1f4z", "kcgl_cklb"},
    {"06c2z", "kcgl_spkc"},
    {"06c3z", "kcgl_spkccbfxb"},
    {"06c4z", "kcgl_kcbj"},
    {"06c5z", "kcgl_spkclsls"},
    {"07a1f1z", "cwgl_skdgl"},
    {"07a1f2z", "cwgl_skdmx"},
    {"07a1f3z", "cwgl_skdhz"},
    {"07a2f1z", "cwgl_fkdgl"},
    {"07a2f2z", "cwgl_fkdmx"},
    {"07a2f3z", "cwgl_fkdhz"},
    {"07a3f1z", "cwgl_yscysgl"},
    {"07a3f2z", "cwgl_yscysmx"},
    {"07a3f3z", "cwgl_yscyshz"},
    {"07a4f1z", "cwgl_yfcyfgl"},
    {"07a4f2z", "cwgl_yfcyfmx"},
    {"07a4f3z", "cwgl_yfcyfhz"},
    {"07a5z", "cwgl_khdzmx"},
    {"07a6z", "cwgl_xsdjskfxb"},
    {"07a7z", "cwgl_xsdjysklb"},
    {"07a8z", "cwgl_xsdddjskfxb"},
    {"07a9z", "cwgl_gysdzmx"},
    {"07b1z", "cwgl_cgdjfkfxb"},
    {"07b2z", "cwgl_cgdjyfklb"},
    {"07b3z", "cwgl_cgdddjfkfxb"},
    {"07b4z", "cwgl_jyfxbb"},
    {"09a1z", "xtsz_sjqk"},
    {"09a3z", "xtsz_xtcssz"},
    {"09a5z", "xtsz_qxsz"},
    {"09a6z", "xtsz_czrz"},
    };
    return table;
}

// Sets each guarded action to visible or hidden according to the rights, so running it again with
// other rights also brings entries back. That includes those hidden by apply_module_switches,
// which must then run again.
void apply_menu_rights(Tsp_main_frm &w, const QString &rights)
{
    for (const GuardedAction &g : guarded_actions()) {
        // A listed action that the window does not have is skipped, so the table may name more
        // actions than exist.
        QAction *a = w.action(QString::fromLatin1(g.action));
        if (a)
            a->setVisible(has_right(rights, QString::fromLatin1(g.code)));
    }
}

// Full menu paths, used as the object names by which apply_module_switches finds the menus. They
// must stay equal to the names set on the QMenu objects.
const QStringList &pos_menu_names()
{
    static const QStringList names = {QStringLiteral("销售管理/POS管理"), QStringLiteral("销售管理/POS商品管理"),
                                      QStringLiteral("销售管理/POS明细与汇总"), QStringLiteral("销售管理/POS业绩分析")};
    return names;
}

// Hides what belongs to a module that is switched off. Any value other than 1 counts as off, and a
// value of 1 leaves visibility unchanged rather than showing anything.
void apply_module_switches(Tsp_main_frm &w, const Tsp_sz &sz)
{
    auto hide = [&w](const char *name) {
        if (QAction *a = w.action(QString::fromLatin1(name)))
            a->setVisible(false);
    };
    if (sz.bbmc != 1)
        hide("jcxx_bbyhl");
    if (sz.xsyj != 1)
        for (const char *name : {"xsgl_ywyyjmx", "xsgl_ywyyjhz", "xsgl_bmyjmx", "xsgl_bmyjhz"})
            hide(name);
    // Hiding the menu's own action removes the whole submenu from its parent, whatever rights its
    // entries have.
    if (sz.posxs != 1)
        for (const QString &menu : pos_menu_names())
            if (QMenu *m = w.findChild<QMenu *>(menu))
                m->menuAction()->setVisible(false);
}

// ---------------------------------------------------------------------------
// Display formats

namespace {
DisplayFormats &formatsInUse()
{
    static DisplayFormats f;
    return f;
}
} // namespace

// The reference stays valid for the whole run and shows later changes, so a caller that needs the
// old values must copy them.
const DisplayFormats &display_formats() { return formatsInUse(); }

// Returns true if at least one of the five fields differed. Setting the same formats twice gives
// false the second time, so a caller can skip a needless refresh.
bool set_display_formats(const DisplayFormats &formats)
{
    DisplayFormats &cur = formatsInUse();
    bool changed = false;
    // Every field goes through put, so one that is already equal does not stop the later ones from
    // being updated.
    const auto put = [&changed](QString &field, const QString &value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    put(cur.longDate, formats.longDate);
    put(cur.shortDate, formats.shortDate);
    put(cur.time, formats.time);
    put(cur.amSymbol, formats.amSymbol);
    put(cur.pmSymbol, formats.pmSymbol);
    return changed;
}

// Put together from cur_company at each call, so a text already on display has to be fetched again
// after the name changes.
QString company_status_text() { return QStringLiteral("公司名称:") + cur_company.gsmc; }

} // namespace qv::login
