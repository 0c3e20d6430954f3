/*
 * Describes six member windows as data: two account lists, two entry journals and two histories.
 * Small helpers fill the shared parts of a RegisterBrowserConfig, then one function per window
 * adds columns, formats, totals and the factories of its dialogs. Each config is built on the
 * first call, kept for the life of the program and passed to the window's constructor, so it must
 * not depend on the user or the moment. The helpers run first, because the later assignments add
 * to or replace what they set.
 */
#include "pos/member_lists.h"

#include "login/sp_jfglsz.h"
#include "platform/dataset/dataset.h"
#include "pos/member_entry.h"
#include "pos/member_history_delete.h"
#include "pos/member_queries.h"

// The window pointers start null and the constructors at the end do not set them, so code that
// reads one has to allow for null.
Tsp_jfgl_frm *sp_jfgl_frm = nullptr;
Tsp_khyegl_frm *sp_khyegl_frm = nullptr;
Tsp_jftz_frm *sp_jftz_frm = nullptr;
Tsp_khcz_frm *sp_khcz_frm = nullptr;
Tsp_jflsls_frm *sp_jflsls_frm = nullptr;
Tsp_khczyxflslsb_frm *sp_khczyxflslsb_frm = nullptr;

namespace qv {

namespace {

using T = RegisterTool;

/// A grid column: field, title, width; `number` declares a numeric field,
/// `time` a date-time one.
struct MemberColumn {
    const char *field, *title;
    int width;
    // With both left out the field is text. They are given by position: {..., 70, true} is a
    // number, {..., 110, false, true} a date-time.
    bool number = false, time = false;
};

/// The columns and their fields, declared before the first reading so the
/// formats hold.
void declareColumns(RegisterBrowserConfig &c, std::initializer_list<MemberColumn> cols)
{
    // The array behind an initializer_list ends with the call, but declareFields runs later, so
    // the lambda captures this copy. The char pointers inside stay valid because the callers pass
    // string literals.
    QList<MemberColumn> list(cols);
    for (const MemberColumn &m : list)
        c.columns.append({QString::fromUtf8(m.field), QString::fromUtf8(m.title), m.width});
    c.declareFields = [list](Dataset &ds) {
        // The id gets a field but no grid column, so each row carries its key without showing it.
        ds.addField(QStringLiteral("id"), FieldType::Integer)->setReadOnly(true);
        // The numeric flag is tested first, so a column with both flags set would become Float.
        for (const MemberColumn &m : list)
            ds.addField(QString::fromUtf8(m.field),
                        m.number ? FieldType::Float : m.time ? FieldType::DateTime : FieldType::String,
                        QString::fromUtf8(m.title));
    };
}

/// What every member window shares: name, caption, the print items under the
/// caption, the help page under its menu, the rights node.
RegisterBrowserConfig memberWindow(const char *name, const char *caption, const char *menu, const char *node)
{
    RegisterBrowserConfig c;
    c.windowName = QString::fromUtf8(name);
    c.caption = QString::fromUtf8(caption);
    c.printName = c.caption;
    c.rightsNode = QString::fromUtf8(node);
    // Built from the caption, which therefore has to be set before: menu 客户积分 and caption 客户积分管理
    // give 销售管理\客户积分\客户积分管理.
    c.helpTopic = QStringLiteral("销售管理\\") + QString::fromUtf8(menu) + QLatin1Char('\\') + c.caption;
    // A default for the lists; the two journals replace it with a shorter text.
    c.noRowsToLook = QStringLiteral("没有要查看的数据!");
    return c;
}

/// The accounts: partners joined to their account rows, searched by number
/// and name, read-only.
void accountList(RegisterBrowserConfig &c, const QString &accountColumns, const char *accountTable)
{
    c.table = QStringLiteral("sp_wldwb");
    // The inner join drops partners that have no row in the account table. Both places are filled
    // by one arg() call, which replaces them in a single pass, so a % inside the first text could
    // not be taken for a place marker.
    c.selectSql = QStringLiteral("select a.id, a.wldwbh, a.wldwmc, a.bbmc, a.dh, a.dz, a.yb, a.cz, a.flmc, a.flbh, "
                                 "a.wangwang, a.shouji, a.E_mail, a.zk, a.hykh, a.hydj, %1 "
                                 "from sp_wldwb as a inner join %2 as b on b.wldwbh = a.wldwbh")
                      .arg(accountColumns, QString::fromUtf8(accountTable));
    c.orderBy = QStringLiteral("a.id desc");
    // The alias is needed: wldwbh exists in both joined tables, and a bare name would be ambiguous
    // in a condition.
    c.codeColumn = QStringLiteral("a.wldwbh");
    c.codeLabel = QStringLiteral("客户编号%");
    c.nameColumn = QStringLiteral("a.wldwmc");
    c.nameLabel = QStringLiteral("客户名称%");
}

/// The rights of a journal: k1z 添加, k2z the reading buttons, k3z 打印,
/// k4z 设计, k5z 导出, k6z 网格列.
QList<RegisterRight> journalRights()
{
    // Print stands under both k3z and k4z, while its menu items are split: printing goes with the
    // first, designing and restoring with the second.
    return {{QStringLiteral("k1z"), {T::Add}},
            {QStringLiteral("k2z"), {T::Latest, T::All, T::Query, T::Look}},
            {QStringLiteral("k3z"), {T::Print, T::PrintItem}},
            {QStringLiteral("k4z"), {T::Print, T::DesignItem, T::RestoreItem}},
            {QStringLiteral("k5z"), {T::Export}},
            {QStringLiteral("k6z"), {T::Columns}}};
}

/// The rights of an account list or a history: k1z `reading`, k2z 打印,
/// k3z 设计, then one right each for `rest` in order.
QList<RegisterRight> listRights(const QList<RegisterTool> &reading, const QList<RegisterTool> &rest)
{
    QList<RegisterRight> r{{QStringLiteral("k1z"), reading},
                           {QStringLiteral("k2z"), {T::Print, T::PrintItem}},
                           {QStringLiteral("k3z"), {T::Print, T::DesignItem, T::RestoreItem}}};
    // The number follows from the list's length: three rights are there already, so the first tool
    // gets k4z. Export, Settings, Columns become k4z, k5z, k6z, but Export, Columns become k4z,
    // k5z. The same key thus means different tools in different windows, and reordering `rest`
    // changes what a granted right opens.
    for (RegisterTool t : rest)
        r.append({QStringLiteral("k%1z").arg(r.size() + 1), {t}});
    return r;
}

/// A history: the rows joined to today's partner (a deleted partner leaves
/// name, card and level empty), empty until a query, with the batch delete.
void historyList(RegisterBrowserConfig &c, const char *table, const QString &partnerColumns)
{
    // Set before the select text, which takes the table name from here.
    c.table = QString::fromUtf8(table);
    // b.* brings the history's own columns, so the caller names only what it wants from the
    // partner table under the alias a.
    c.selectSql = QStringLiteral("select b.*, %1 from %2 as b left join sp_wldwb as a on a.wldwbh = b.wldwbh")
                      .arg(partnerColumns, c.table);
    c.orderBy = QStringLiteral("b.id desc");
    c.opensEmpty = true;
    c.quickSearch = false;
    c.leaveOut = {T::Latest, T::All, T::Import, T::Add, T::Change, T::Delete, T::Look, T::Settings};
    c.objectNames = {{T::Query, QStringLiteral("SpeedButton1")}, {T::Print, QStringLiteral("SpeedButton2")},
                     {T::Close, QStringLiteral("SpeedButton5")}};
    // The tools named here must not be in leaveOut above; Query is the only reading button a
    // history keeps.
    c.rights = listRights({T::Query}, {T::Export, T::BatchDelete, T::Columns});
}

} // namespace

const RegisterBrowserConfig &pointsListConfig()
{
    // The lambda runs once, at the first call, and later calls return the same object. Its own c
    // is a plain local that hides the static one until it is returned. The five functions below
    // work the same way.
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c = memberWindow("sp_jfgl_frm", "客户积分管理", "客户积分", "05b2f1");
        accountList(c, QStringLiteral("b.jycs, b.kyjf, b.yyjf"), "sp_wldw_jfb");
        c.leaveOut = {T::Latest, T::Import, T::Add, T::Change, T::Delete};
        c.rights = listRights({T::All, T::Query, T::Look}, {T::Export, T::Settings, T::Columns});
        // A field named here must be delivered by the select: jycs, kyjf and yyjf come from the
        // account table, the others from the partner columns in accountList. That select also
        // reads bbmc and flbh, which get no column in this window.
        declareColumns(c, {{"wldwbh", "客户编号", 85}, {"wldwmc", "客户名称", 120}, {"kyjf", "可用积分", 70, true},
                           {"yyjf", "已用积分", 70, true}, {"jycs", "交易次数", 70, true}, {"hykh", "会员卡号", 90},
                           {"hydj", "会员等级", 90}, {"zk", "折扣(0到1)", 60, true}, {"flmc", "分类名称", 60},
                           {"dh", "座机", 90}, {"shouji", "手机", 80}, {"cz", "传真", 90}, {"wangwang", "旺旺", 80},
                           {"E_mail", "E_mail", 80}, {"dz", "地址", 140}, {"yb", "邮编", 90}});
        // Lists only fields declared as numbers above; a new numeric column needs its name added
        // here to get the mask.
        c.fieldFormats = {{QStringLiteral("common"), QStringLiteral("zk,kyjf,yyjf,jycs")}};
        // The discount zk is kept out of the 合计 group and has an entry of its own.
        c.footers = {{QStringLiteral("合计"), QStringLiteral("kyjf,yyjf,jycs"), QStringLiteral("common")},
                     {QStringLiteral("千分位"), QStringLiteral("zk"), QStringLiteral("common")}};
        c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_jfgladd_frm(p); };
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_jfglfind_frm(p); };
        // Unlike the other factories, this one also calls FormShow() before handing the dialog
        // back, so the caller receives it with that step done.
        c.makeSettings = [](QWidget *p) -> QDialog * {
            auto *d = new Tsp_jfglsz_frm(p);
            d->FormShow();
            return d;
        };
        return c;
    }();
    return c;
}

const RegisterBrowserConfig &balancesListConfig()
{
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c = memberWindow("sp_khyegl_frm", "客户余额管理", "客户充值", "05b1f2");
        accountList(c, QStringLiteral("b.hysyje, b.hyljczje, b.hyljczcs, b.zjczrq"), "sp_wldw_hysyjeb");
        // Settings is left out here as well, so the rights below have no entry for it and Columns
        // falls on k5z instead of the k6z of the points list.
        c.leaveOut = {T::Latest, T::Import, T::Add, T::Change, T::Delete, T::Settings};
        c.rights = listRights({T::All, T::Query, T::Look}, {T::Export, T::Columns});
        // Has to name a field that the select delivers; bbmc is among the partner columns of
        // accountList.
        c.currencyColumn = QStringLiteral("bbmc");
        declareColumns(c, {{"wldwbh", "客户编号", 85}, {"wldwmc", "客户名称", 120}, {"hysyje", "客户余额", 80, true},
                           {"bbmc", "交易币别", 60}, {"hyljczje", "累计充值金额", 80, true},
                           {"hyljczcs", "累计充值次数", 80, true}, {"zjczrq", "最近充值日期", 110, false, true},
                           {"hykh", "会员卡号", 90}, {"hydj", "会员等级", 90}, {"zk", "折扣(0到1)", 60, true},
                           {"flmc", "分类名称", 60}, {"dh", "座机", 90}, {"shouji", "手机", 80}, {"cz", "传真", 90},
                           {"wangwang", "旺旺", 80}, {"E_mail", "E_mail", 80}, {"dz", "地址", 140}, {"yb", "邮编", 90}});
        c.fieldFormats = {{QStringLiteral("je"), QStringLiteral("hysyje,hyljczje")},
                          {QStringLiteral("common"), QStringLiteral("hyljczcs,zk")}};
        // One entry carries one mask, so the totals are split: the two money columns under "je",
        // the number of recharges under "common".
        c.footers = {{QStringLiteral("合计"), QStringLiteral("hysyje,hyljczje"), QStringLiteral("je")},
                     {QStringLiteral("合计"), QStringLiteral("hyljczcs"), QStringLiteral("common")},
                     {QStringLiteral("千分位"), QStringLiteral("zk"), QStringLiteral("common")}};
        c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_khyegladd_frm(p); };
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_khyeglfind_frm(p); };
        return c;
    }();
    return c;
}

const RegisterBrowserConfig &pointsAdjustmentsConfig()
{
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c = memberWindow("sp_jftz_frm", "客户积分调整", "客户积分", "05b2f2");
        // No select text or order is given, unlike the joined lists: the journal stores name, card
        // and level in its own rows, so it needs no partner table.
        c.table = QStringLiteral("sp_wldw_jftzb");
        c.rowHighlight = true;
        c.quickSearch = false;
        c.noRowsToLook = QStringLiteral("没有数据!");
        // Change has to stay out as long as the entry dialog's saveUpdate() only returns false.
        // Add and Look remain, and both open the dialog made below.
        c.leaveOut = {T::Import, T::Change, T::Delete, T::Settings};
        c.rights = journalRights();
        declareColumns(c, {{"wldwbh", "客户编号", 85}, {"wldwmc", "客户名称", 120}, {"jftz", "积分调整", 60, true},
                           {"hykh", "会员卡号", 120}, {"hydj", "会员等级", 80}, {"czyxm", "操作员", 60},
                           {"czrq", "操作日期", 110, false, true}, {"bz", "备注", 150}, {"czybh", "操作员编号", 0}});
        // Takes off whatever column comes last, so czybh must stay at the end of the list. Its
        // field is still declared, because declareFields holds its own copy, and the row that
        // saveAdd puts into the dataset has a place for it.
        c.columns.removeLast(); // the operator's number is stored, not shown
        c.fieldFormats = {{QStringLiteral("common"), QStringLiteral("jftz")}};
        c.footers = {{QStringLiteral("合计"), QStringLiteral("jftz"), QStringLiteral("common")}};
        c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_jftzadd_frm(p); };
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_jftzfind_frm(p); };
        return c;
    }();
    return c;
}

const RegisterBrowserConfig &rechargesConfig()
{
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c = memberWindow("sp_khcz_frm", "客户充值管理", "客户充值", "05b1f1");
        c.table = QStringLiteral("sp_wldw_hyczjlb");
        c.quickSearch = false;
        c.noRowsToLook = QStringLiteral("没有数据!");
        c.leaveOut = {T::Import, T::Change, T::Delete, T::Settings};
        c.rights = journalRights();
        c.currencyColumn = QStringLiteral("bbmc");
        // The field names match the keys of the row built in MemberEntryDialog::saveAdd. A renamed
        // field has to change in both places, or a new recharge would show an empty cell until the
        // next reading.
        declareColumns(c, {{"wldwbh", "客户编号", 85}, {"wldwmc", "客户名称", 120}, {"kdrq", "充值日期", 70, false, true},
                           {"cz", "充值金额", 70, true}, {"zs", "赠送金额", 70, true}, {"hj", "合计金额", 70, true},
                           {"bbmc", "交易币别", 70}, {"hykh", "会员卡号", 120}, {"hydj", "会员等级", 80},
                           {"czyxm", "操作员", 60}, {"czrq", "操作日期", 110, false, true}, {"bz", "备注", 150},
                           {"czybh", "操作员编号", 0}});
        // As in the adjustments, this relies on czybh being the last column.
        c.columns.removeLast();
        c.fieldFormats = {{QStringLiteral("je"), QStringLiteral("cz,zs,hj")}};
        c.footers = {{QStringLiteral("合计"), QStringLiteral("cz,zs,hj"), QStringLiteral("je")}};
        c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_khczadd_frm(p); };
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_khczfind_frm(p); };
        return c;
    }();
    return c;
}

const RegisterBrowserConfig &pointsHistoryConfig()
{
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c = memberWindow("sp_jflsls_frm", "客户积分历史流水表", "客户积分", "05b2f3");
        // Sets the select, rights, left-out tools and button names in one go, so a change for this
        // window alone has to come after this call.
        historyList(c, "sp_wldw_jflslsb", QStringLiteral("a.wldwmc, a.hykh, a.hydj"));
        declareColumns(c, {{"wldwbh", "客户编号", 85}, {"wldwmc", "客户名称", 120}, {"hykh", "会员卡号", 100},
                           {"hydj", "会员等级", 100}, {"czrq", "操作日期", 110, false, true}, {"djlx", "单据类型", 100},
                           {"djbh", "单据编号", 88}, {"kdrq", "单据日期", 70, false, true}, {"cz", "操作", 40},
                           {"yjf", "操作前积分", 70, true}, {"bcjf", "本次积分", 70, true}, {"hjf", "操作后积分", 70, true}});
        c.fieldFormats = {{QStringLiteral("common"), QStringLiteral("yjf,bcjf,hjf")}};
        c.footers = {{QStringLiteral("合计"), QStringLiteral("yjf,bcjf,hjf"), QStringLiteral("common")}};
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_jflslsfind_frm(p); };
        // The dialog names its table itself, in its constructor; it must be the one given to
        // historyList above, or the window would delete from another table than it shows.
        c.makeBatchDelete = [](QWidget *p) -> QDialog * { return new Tsp_jflslsdel_frm(p); };
        return c;
    }();
    return c;
}

const RegisterBrowserConfig &balanceHistoryConfig()
{
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c = memberWindow("sp_khczyxflslsb_frm", "客户充值与消费历史流水表", "客户充值", "05b1f3");
        // Asks for one partner column more than the points history, bbmc, which the last grid
        // column shows.
        historyList(c, "sp_wldw_hyczyxflsb", QStringLiteral("a.wldwmc, a.hykh, a.hydj, a.bbmc"));
        declareColumns(c, {{"wldwbh", "客户编号", 85}, {"wldwmc", "客户名称", 120}, {"hykh", "会员卡号", 100},
                           {"hydj", "会员等级", 100}, {"czrq", "操作日期", 110, false, true}, {"djlx", "单据类型", 100},
                           {"djbh", "单据编号", 88}, {"kdrq", "单据日期", 70, false, true}, {"cz", "操作", 40},
                           {"y", "操作前客户余额", 90, true}, {"bc", "本次金额", 70, true},
                           {"h", "操作后客户余额", 90, true}, {"bbmc", "交易币别", 60}});
        // The same three fields appear in the footer, so the money columns and their totals share
        // the "je" mask.
        c.fieldFormats = {{QStringLiteral("je"), QStringLiteral("y,bc,h")}};
        c.footers = {{QStringLiteral("合计"), QStringLiteral("y,bc,h"), QStringLiteral("je")}};
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_khczyxflslsbfind_frm(p); };
        c.makeBatchDelete = [](QWidget *p) -> QDialog * { return new Tsp_khczyxflslsbdel_frm(p); };
        return c;
    }();
    return c;
}

} // namespace qv

// The constructors only choose a config. The first window of a kind causes its config to be built,
// and a window opened again gets the same object, so anything that varies between openings belongs
// in the window and not in the config.
Tsp_jfgl_frm::Tsp_jfgl_frm() : RegisterListWindow(qv::pointsListConfig()) {}
Tsp_khyegl_frm::Tsp_khyegl_frm() : RegisterListWindow(qv::balancesListConfig()) {}
Tsp_jftz_frm::Tsp_jftz_frm() : RegisterListWindow(qv::pointsAdjustmentsConfig()) {}
Tsp_khcz_frm::Tsp_khcz_frm() : RegisterListWindow(qv::rechargesConfig()) {}
Tsp_jflsls_frm::Tsp_jflsls_frm() : RegisterListWindow(qv::pointsHistoryConfig()) {}
Tsp_khczyxflslsb_frm::Tsp_khczyxflslsb_frm() : RegisterListWindow(qv::balanceHistoryConfig()) {}
