/*
 * Declares the settings keys in one table and writes stored rows into a Tsp_sz. A row arrives as a
 * key, a number sz and a text mc; applySystemSetting looks up the declaration and serves its
 * number field, its text field and its function in turn. The helpers before the table build such
 * functions from pointers to members, so one decoder serves several keys. The table is built on
 * first use and then stays unchanged, which keeps the pointers handed out by systemSetting valid.
 */
#include "login/system_settings.h"

#include "login/login_state.h"
#include "login/points_settings.h"
#include "shell/sp_grid_public.h"

#include <stdexcept>

namespace qv::login {

namespace {

using Apply = std::function<void(Tsp_sz &, int, const QString &)>;

// A number mask and its fixed-decimals twin from the count of decimals.
Apply masks(QString Tsp_sz::*mask, QString Tsp_sz::*fixed)
{
    // The member pointers are captured by value, so the function stays usable after this call has
    // returned.
    return [mask, fixed](Tsp_sz &s, int sz, const QString &) {
        s.*mask = decimals_mask(sz);
        s.*fixed = fixed_decimals_mask(sz);
    };
}

// Numbering text "prefix,width": the prefix before the first comma and the
// width from the one character after it (a second digit is ignored).
Apply numbering(int Tsp_sz::*on, QString Tsp_sz::*prefix, int Tsp_sz::*width)
{
    return [on, prefix, width](Tsp_sz &s, int sz, const QString &mc) {
        s.*on = sz;
        (s.*prefix).clear();
        // Prefix and width are reset before the text is examined, so a text without a comma leaves
        // an empty prefix and width 5. "AB,6" gives prefix "AB" and width 6.
        s.*width = 5;
        const qsizetype comma = mc.indexOf(QLatin1Char(','));
        if (comma < 0)
            return;
        s.*prefix = mc.left(comma);
        // A text that ends in its comma yields a null character, which fails the digit test below
        // instead of being read past the end.
        const QChar digit = comma + 1 < mc.size() ? mc.at(comma + 1) : QChar();
        // isDigit also accepts digits of other scripts; the bound 0x7f leaves only 0 to 9. When
        // this throws, the switch and the prefix are already written and the width is 5.
        if (!digit.isDigit() || digit.unicode() > 0x7f)
            throw std::runtime_error("numbering width is not a digit: " + mc.toStdString());
        s.*width = digit.digitValue();
    };
}

void applyWizard(Tsp_sz &s, int sz, const QString &mc)
{
    s.spxjl = sz;
    // If the text names several pages, the last one in this list wins; if it names none, the field
    // keeps its value. "spxjl_mrxsy:kcxx;" selects kcxx.
    for (const char *page : {"spxx", "kcxx", "sptxm", "gqt"})
        if (mc.contains(QStringLiteral("spxjl_mrxsy:%1;").arg(QLatin1String(page))))
            s.spxjl_mrxsy = QString::fromLatin1(page);
    const struct {
        const char *marker;
        int Tsp_sz::*field;
    } hides[] = {{"spxjl_spxx;", &Tsp_sz::spxjl_spxx},
                 {"spxjl_kcxx;", &Tsp_sz::spxjl_kcxx},
                 {"spxjl_sptxm;", &Tsp_sz::spxjl_sptxm},
                 {"spxjl_gqt;", &Tsp_sz::spxjl_gqt}};
    // A marker can only set its field to 0. Without the marker the field keeps what it held, so
    // applying a later row does not turn it on again.
    for (const auto &h : hides)
        if (mc.contains(QLatin1String(h.marker)))
            s.*h.field = 0;
}

// The tick box of a module switch on 系统初始设置; `mc` is the row written
// while it is unticked.
qv::SettingRow moduleSwitch(const char *mc, const char *boxName, const char *boxCaption)
{
    return {.kind = qv::SettingKind::Tick,
            .caption = QString::fromUtf8(mc),
            .defaultValue = QStringLiteral("1"),
            .options = {{QString::fromLatin1(boxName), QString::fromUtf8(boxCaption), QStringLiteral("1")}},
            .uncheckedValue = QStringLiteral("0")};
}

QList<SystemSetting> declared()
{
    // Key and field names differ in places: sn fills sl and z_sl, and ze fills je and z_je. For lj
    // a slash is appended to the stored text, so "D:/pic" becomes "D:/pic/", and an empty text
    // takes the default picture folder.
    QList<SystemSetting> list{
        {.key = "sn", .defaultValue = "2", .apply = masks(&Tsp_sz::sl, &Tsp_sz::z_sl)},
        {.key = "dj", .defaultValue = "2", .apply = masks(&Tsp_sz::dj, &Tsp_sz::z_dj)},
        {.key = "ze", .defaultValue = "2", .apply = masks(&Tsp_sz::je, &Tsp_sz::z_je)},
        {.key = "bbmc",
         .defaultValue = "1",
         .number = &Tsp_sz::bbmc,
         .box = moduleSwitch("多种交易币别", "CheckBox7", "多种交易币别"),
         .restart = true},
        {.key = "spfkcstx",
         .defaultValue = "1",
         .number = &Tsp_sz::spfkcstx,
         .box = moduleSwitch("商品负库存时提醒", "CheckBox8", "商品负库存时提醒")},
        {.key = "xsyj",
         .defaultValue = "1",
         .number = &Tsp_sz::xsyj,
         .box = moduleSwitch("统计销售业绩", "CheckBox9", "统计销售业绩"),
         .restart = true},
        {.key = "posxs",
         .defaultValue = "1",
         .number = &Tsp_sz::posxs,
         .box = moduleSwitch("统计POS销售", "CheckBox10", "含POS销售"),
         .restart = true},
        {.key = "spcbjsfs", .defaultValue = "商品成本价", .textValue = true, .text = &Tsp_sz::spcbjsfs},
        {.key = "sptp", .defaultValue = "1", .number = &Tsp_sz::sptp},
        {.key = "wz", .defaultValue = "0", .number = &Tsp_sz::wz},
        {.key = "lj",
         .defaultValue = "",
         .textValue = true,
         .apply = [](Tsp_sz &s, int,
                     const QString &mc) { s.lj = mc.isEmpty() ? defaultPictureFolder() : mc + QLatin1Char('/'); }},
        {.key = "rybh", .defaultValue = "1", .apply = numbering(&Tsp_sz::rybh, &Tsp_sz::ry_qz, &Tsp_sz::ry_lshws)},
        {.key = "wldwbh",
         .defaultValue = "1",
         .apply = numbering(&Tsp_sz::wldwbh, &Tsp_sz::wldw_qz, &Tsp_sz::wldw_lshws)},
        {.key = "spbh", .defaultValue = "1", .apply = numbering(&Tsp_sz::spbh, &Tsp_sz::sp_qz, &Tsp_sz::sp_lshws)},
        {.key = "gzbh", .defaultValue = "1", .apply = numbering(&Tsp_sz::gzbh, &Tsp_sz::gz_qz, &Tsp_sz::gz_lshws)},
        {.key = "spxjl", .defaultValue = "1", .apply = applyWizard},
        // an absent row, or one switched off, leaves the defaults cur_sz starts with
        {.key = "jf",
         .defaultValue = "0",
         .apply =
             [](Tsp_sz &s, int sz, const QString &mc) {
                 if (sz == 1)
                     decodePointsRule(s, sz, mc);
             }},
        {.key = "jf_kyyzf",
         .defaultValue = "0",
         .apply =
             [](Tsp_sz &s, int sz, const QString &mc) {
                 if (sz == 1)
                     decodePointsPayment(s, sz, mc);
             }},
    };
    return list;
}

} // namespace

const QList<SystemSetting> &systemSettings()
{
    static const QList<SystemSetting> list = declared();
    return list;
}

const SystemSetting *systemSetting(const QString &key)
{
    for (const SystemSetting &d : systemSettings())
        if (d.key == key)
            return &d;
    return nullptr;
}

QString systemSettingValue(const SystemSetting &d, int sz, const QString &mc)
{
    return d.textValue ? mc : QString::number(sz);
}

void applySystemSetting(Tsp_sz &s, const QString &key, int sz, const QString &mc)
{
    const SystemSetting *d = systemSetting(key);
    if (!d)
        return;
    // The three targets are tested independently, not as alternatives. The function runs last and
    // would see fields already set from the same row.
    if (d->number)
        s.*(d->number) = sz;
    if (d->text)
        s.*(d->text) = mc;
    if (d->apply)
        d->apply(s, sz, mc);
}

} // namespace qv::login
