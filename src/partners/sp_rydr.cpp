/*
 * Imports staff and partners from spreadsheet rows, one importRow call for each row. Both versions
 * go the same way: check the number and name, ask about a duplicate name if that option is on,
 * draw a number if numbering is automatic, resolve names to register codes, insert, and show the
 * stored row in the list. The outcome is true for a stored row, false for one the user chose to
 * skip, and a thrown qv::Refusal whose text tells the user what is wrong. Neither opens a
 * transaction itself, yet drawing a number needs one, so the caller must have it running on db.
 * For partners beginRun must come before the first row, as it sets the time stamp they share.
 */
#include "partners/sp_rydr.h"

#include "partners/register_import_titles.h"
#include "partners/register_numbering.h"
#include "platform/core/format.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_register_rows.h"

#include <QDate>
#include <QSqlQuery>

Tsp_rydr_frm *sp_rydr_frm = nullptr;
Tsp_wldwdr_frm *sp_wldwdr_frm = nullptr;

using qv::ImportRow;

namespace {

const QString kNumberFailed = QStringLiteral("生成编号时出现错误!");
const QString kAdminNumber = QStringLiteral("管理员的编号为00000,为了不重复,人员编号不能为00000!");

/// An optional number of a partner row: empty stays NULL; else bounded.
QVariant numberValue(const QString &text, const QString &n, const QString &what, double max = -1)
{
    if (text.isEmpty())
        return QVariant();
    // The partner text n and the column title go along so that a bad number can be reported with
    // the row and column it came from. Formatting follows cur_sz.common, the same for each numeric
    // column read through here.
    return qv::decimalText(qv::importNumber(text, n, what, max), cur_sz.common);
}

} // namespace

// --- staff -------------------------------------------------------------------------

Tsp_rydr_frm::Tsp_rydr_frm(QWidget *parent)
    : ExcelImportDialog(QStringLiteral("导入人员信息"), QStringLiteral("姓名重复提示"),
                        {QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名"),
                         QStringLiteral("称为:人员信息.xls,请按里面格式填写相关信息。"),
                         QStringLiteral("2.选择姓名重复提示,本系统已经存在相同姓名时将提"), QStringLiteral("示是否导入。")},
                        parent)
{
    boundTitles(QStringLiteral("sp_ryb"), {{"人员编号", "rybh"}, {"人员姓名", "ryxm"}, {"所在部门", "rybm"},
                                           {"职位名称", "ryzw"}, {"备注", "rybz"}});
    skipWhenEmpty({QStringLiteral("人员编号"), QStringLiteral("人员姓名")});
}

QStringList Tsp_rydr_frm::titles() const { return qv::staffImportTitles(); }

bool Tsp_rydr_frm::importRow(QSqlDatabase db, const ImportRow &row)
{
    QString number = row.value(QStringLiteral("人员编号"));
    const QString name = row.value(QStringLiteral("人员姓名"));
    const qv::RegisterNumbering &numbering = qv::staffNumbering();
    // The number in the sheet counts in manual numbering alone. With automatic numbering it is
    // neither checked nor stored, and the drawn one replaces it further down.
    if (!numbering.automatic()) {
        if (number.isEmpty())
            throw qv::Refusal(QStringLiteral("人员姓名为:") + name + QStringLiteral("的人员编号不能为空!"));
        if (qv::importFound(db, QStringLiteral("select 1 from sp_ryb where rybh = :v limit 1"), number))
            throw qv::Refusal(QStringLiteral("系统已经存在一个人员编号为:") + number + QStringLiteral("的信息了!"));
        if (number == QLatin1String("00000"))
            throw qv::Refusal(kAdminNumber);
    }
    // With the name missing, the number is what is left to identify the row in the message, just
    // as the name identifies it when the number is missing.
    if (name.isEmpty())
        throw qv::Refusal(QStringLiteral("人员编号为:") + number + QStringLiteral("的人员姓名不能为空!"));
    // The order matters: the option is tested first, then the database, and the user is asked only
    // if both hold. A yes means skip and ends the row with false; a no goes on and stores a second
    // person of that name.
    if (duplicateQuestionOn()
        && qv::importFound(db, QStringLiteral("select 1 from sp_ryb where ryxm = :v limit 1"), name)
        && askSkipDuplicate(QStringLiteral("系统已经存在一个人员姓名为:") + name
                            + QStringLiteral("的信息了,系统将省略这条人员信息,确定吗?")))
        return false;
    // Drawn after the duplicate question, so a row the user skips uses up no number.
    if (numbering.automatic()) {
        number = numbering.draw();
        if (number.isEmpty())
            throw qv::Refusal(kNumberFailed);
    }
    const QString department = row.value(QStringLiteral("所在部门"));
    QString bmbh;
    if (!department.isEmpty()) {
        bool ok = false;
        // The sheet holds the department's name, the row needs its code as well. If several
        // departments share the name, the lowest code wins through the ordering. The ok flag, not
        // an empty result, says whether one was found.
        bmbh = qv::importLookup(db, QStringLiteral("select bmbh from sp_bmb where bmmc = :v order by bmbh limit 1"),
                                department, &ok);
        if (!ok)
            throw qv::Refusal(QStringLiteral("人员姓名为:") + name + QStringLiteral("的所在部门:") + department +
                                QStringLiteral("不存在,请先将此部门加到部门信息中去!"));
    }
    // The sheet's department name is stored beside the code just looked up; with no department
    // both stay empty. Imported staff start with ryty "N", that is, not disabled.
    const QVariantMap stored = qv::insertRow(db, QStringLiteral("sp_ryb"),
                                             {{QStringLiteral("rybh"), number},
                                              {QStringLiteral("ryxm"), name},
                                              {QStringLiteral("bmbh"), bmbh},
                                              {QStringLiteral("rybm"), department},
                                              {QStringLiteral("ryzw"), row.value(QStringLiteral("职位名称"))},
                                              {QStringLiteral("ryty"), QStringLiteral("N")},
                                              {QStringLiteral("rybz"), row.value(QStringLiteral("备注"))}});
    qv::showStoredRow(ADOQuery_gd_temp, stored, true);
    return true;
}

// --- partners ----------------------------------------------------------------------

Tsp_wldwdr_frm::Tsp_wldwdr_frm(QWidget *parent)
    : ExcelImportDialog(QStringLiteral("导入往来单位信息"), QStringLiteral("名称重复提示"),
                        {QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名称"),
                         QStringLiteral("为:往来单位信息.xls,请按里面格式填写相关信息。"),
                         QStringLiteral("2.选择名称重复提示,本系统已经存在相同名称时将提示"), QStringLiteral("是否导入。"),
                         QStringLiteral("3.部分没有导入进来的资料可以用系统的修改功能来修"), QStringLiteral("改。")},
                        parent)
{
    boundTitles(QStringLiteral("sp_wldwb"),
                {{"往来单位编号", "wldwbh"}, {"往来单位名称", "wldwmc"}, {"分类名称", "flmc"}, {"邮编", "yb"},
                 {"地址", "dz"}, {"座机", "dh"}, {"手机", "shouji"}, {"传真", "cz"}, {"企业性质", "qyxz"},
                 {"企业规模", "qygm"}, {"所在地区", "dqmc"}, {"所属行业", "hymc"}, {"往来单位来源", "wldwly"},
                 {"交易状态", "jyzt"}, {"结帐方式", "jzfs"}, {"交易币别", "bbmc"}, {"旺旺", "wangwang"},
                 {"E_mail", "e_mail"}, {"会员卡号", "hykh"}, {"会员等级", "hydj"}, {"经营产品", "jycp"},
                 {"备注", "bz"}});
    boundTitles(QStringLiteral("sp_wldw_lxrb"),
                {{"联系人姓名", "xm"}, {"联系人部门", "bm"}, {"联系人职位", "zw"}, {"联系人性别", "xb"},
                 {"联系人座机", "lxdh"}, {"联系人手机", "shouji"}, {"联系人旺旺", "wangwang"},
                 {"联系人E_mail", "e_mail"}, {"联系人备注", "bz"}});
    skipWhenEmpty({QStringLiteral("往来单位编号"), QStringLiteral("往来单位名称")});
}

QStringList Tsp_wldwdr_frm::titles() const { return qv::partnerImportTitles(); }

// Taken once per run and from the database server, so rows of one import carry the same created
// and changed time and a wrong clock on the workstation does not matter.
void Tsp_wldwdr_frm::beginRun(QSqlDatabase db) { m_now = qv::serverNow(db); }

bool Tsp_wldwdr_frm::importRow(QSqlDatabase db, const ImportRow &row)
{
    // Reads a cell by its title; the literals must match the titles in the sheet character by
    // character, including brackets as in "折扣(0到1)".
    auto v = [&row](const char *title) { return row.value(QString::fromUtf8(title)); };
    QString number = v("往来单位编号");
    const QString name = v("往来单位名称");
    // Start of the refusal messages below, so the user can find the row in the sheet by its
    // partner name.
    const QString n = QStringLiteral("往来单位名称为:") + name;
    const qv::RegisterNumbering &numbering = qv::partnerNumbering();
    // As with staff, the sheet's number matters in manual numbering alone: it must be present and
    // not yet taken.
    if (!numbering.automatic()) {
        if (number.isEmpty())
            throw qv::Refusal(n + QStringLiteral("的往来单位编号不能为空!"));
        if (qv::importFound(db, QStringLiteral("select 1 from sp_wldwb where wldwbh = :v limit 1"), number))
            throw qv::Refusal(QStringLiteral("系统已经存在一个往来单位编号为:") + number + QStringLiteral("的信息了!"));
    }
    if (name.isEmpty())
        throw qv::Refusal(QStringLiteral("往来单位编号为:") + number + QStringLiteral("的往来单位名称不能为空!"));
    // Same order as for staff: option, look-up, question. Answering yes drops the row before a
    // number is drawn.
    if (duplicateQuestionOn()
        && qv::importFound(db, QStringLiteral("select 1 from sp_wldwb where wldwmc = :v limit 1"), name)
        && askSkipDuplicate(QStringLiteral("系统已经存在一个往来单位名称为:") + name
                            + QStringLiteral("的信息了,系统将省略这条往来单位信息,确定吗?")))
        return false;
    // Many checks still follow, so a Refusal further down comes after the draw; the number is then
    // given back only if the caller rolls its transaction back.
    if (numbering.automatic()) {
        number = numbering.draw();
        if (number.isEmpty())
            throw qv::Refusal(kNumberFailed);
    }
    // a register entry named in the sheet must exist; the code comes with it
    auto mustExist = [&](const QString &value, const QString &sql, const QString &what, const QString &window) {
        // An empty cell passes with an empty code, which makes these columns optional; only a
        // value that is filled in has to exist. The refusal names the value, the column and the
        // window where the entry can be added.
        if (value.isEmpty())
            return QString();
        bool ok = false;
        const QString code = qv::importLookup(db, sql, value, &ok);
        if (!ok)
            throw qv::Refusal(n + QStringLiteral("的") + what + QLatin1Char(':') + value +
                                QStringLiteral("不存在,请先将此") + what + QStringLiteral("加到") + window +
                                QStringLiteral("界面中去!"));
        return code;
    };
    const QString flmc = v("分类名称");
    // Code and name are stored side by side, as with region and industry below. Where a name
    // occurs twice, the lowest code is taken.
    const QString flbh = mustExist(flmc, QStringLiteral("select flbh from sp_wldwflb where flmc = :v order by flbh limit 1"),
                                   QStringLiteral("分类名称"), QStringLiteral("往来单位分类"));
    const QVariant dgrs = numberValue(v("大概人数"), n, QStringLiteral("大概人数"));
    const QVariant zczj = numberValue(v("注册资金"), n, QStringLiteral("注册资金"));
    const QString dqmc = v("所在地区");
    const QString dqbh = mustExist(dqmc, QStringLiteral("select dqbh from sp_dqb where dqmc = :v order by dqbh limit 1"),
                                   QStringLiteral("所在地区"), QStringLiteral("地区信息"));
    const QString hymc = v("所属行业");
    const QString hybh = mustExist(hymc, QStringLiteral("select hybh from sp_hyb where hymc = :v order by hybh limit 1"),
                                   QStringLiteral("所属行业"), QStringLiteral("行业信息"));
    const QString wldwly = v("往来单位来源");
    // The query returns the very column it searches, so there is no separate code to keep: the
    // call is made for its refusal alone. The payment method, currency and member level below work
    // the same way.
    mustExist(wldwly, QStringLiteral("select wldwly from sp_wldwlyb where wldwly = :v limit 1"),
              QStringLiteral("往来单位来源"), QStringLiteral("往来单位来源"));
    const QString jzfs = v("结帐方式");
    mustExist(jzfs, QStringLiteral("select jzfs from sp_jzfsb where jzfs = :v limit 1"), QStringLiteral("结帐方式"),
              QStringLiteral("结帐方式"));
    // The rate is entered in percent, so 13 stands for 13 %, and 1000 is passed as the upper
    // bound.
    const QVariant hsl = numberValue(v("税率(%)"), n, QStringLiteral("税率(%)"), 1000);
    QString bbmc;
    // With the currency setting off, a currency in the sheet is ignored without a message and bbmc
    // is stored empty.
    if (cur_sz.bbmc == 1) {
        bbmc = v("交易币别");
        mustExist(bbmc, QStringLiteral("select bbmc from sp_bbyhlb where bbmc = :v limit 1"), QStringLiteral("交易币别"),
                  QStringLiteral("币别与汇率"));
    }
    const QString hykh = v("会员卡号");
    // A member card may belong to one partner. Empty cards are exempt, or the second partner
    // without a card would be refused.
    if (!hykh.isEmpty() && qv::importFound(db, QStringLiteral("select 1 from sp_wldwb where hykh = :v limit 1"), hykh))
        throw qv::Refusal(QStringLiteral("已经存在这个会员卡号!"));
    const QString hydj = v("会员等级");
    mustExist(hydj, QStringLiteral("select hydj from sp_hydjb where hydj = :v limit 1"), QStringLiteral("会员等级"),
              QStringLiteral("会员等级"));
    // The discount is a factor and not a percentage: 0.85 lies within the bound of 1, while 85
    // does not.
    const QVariant zk = numberValue(v("折扣(0到1)"), n, QStringLiteral("折扣(0到1)"), 1);
    // The four flags pass through importFlag with the row text and their title, and its result is
    // what gets stored, not the raw cell.
    const QString czkh = qv::importFlag(v("销售出货从客户余额扣除"), n, QStringLiteral("销售出货从客户余额扣除"));
    const QString xsch = qv::importFlag(v("销售出货允许透支交易"), n, QStringLiteral("销售出货允许透支交易"));
    const QString pos = qv::importFlag(v("POS销售允许透支交易"), n, QStringLiteral("POS销售允许透支交易"));
    const QString bdr = qv::importFlag(v("出货单不打印单价与金额"), n, QStringLiteral("出货单不打印单价与金额"));
    QVariant csrq;
    const QString birthday = v("出生日期");
    if (!birthday.isEmpty()) {
        // The formats are tried in turn until one gives a valid date: 1990-05-03 fits the first,
        // 1990-5-3 the second, 1990/5/3 the third. A date that does not exist, such as 1990-2-30,
        // fails all three and is refused. An empty cell leaves csrq null.
        QDate d = QDate::fromString(birthday, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(birthday, QStringLiteral("yyyy-M-d"));
        if (!d.isValid())
            d = QDate::fromString(birthday, QStringLiteral("yyyy/M/d"));
        if (!d.isValid())
            throw qv::Refusal(n + QStringLiteral("的出生日期格式不对!"));
        csrq = d;
    }
    const QString contact = v("联系人姓名");
    // Without a contact name the other contact columns are ignored, even if filled in. The contact
    // is checked here, before the partner is inserted, so that a bad one is refused while nothing
    // of this row has been written.
    if (!contact.isEmpty()) {
        if (contact.contains(QLatin1Char('[')) || contact.contains(QLatin1Char(']')))
            throw qv::Refusal(n + QStringLiteral("的联系人姓名不能有特殊字符[或]!"));
        const QString xb = v("联系人性别");
        if (!xb.isEmpty() && xb != QStringLiteral("男") && xb != QStringLiteral("女"))
            throw qv::Refusal(n + QStringLiteral("的联系人性别不正确!"));
    }
    // Nothing is written to the partner table before this point. Creator and last changer are both
    // the current user, with the same time from m_now, so a new partner looks created and changed
    // at once. Like imported staff, the row starts with its "ty" mark at "N".
    const QVariantMap stored = qv::insertRow(
        db, QStringLiteral("sp_wldwb"),
        {{QStringLiteral("wldwbh"), number}, {QStringLiteral("wldwmc"), name},
         {QStringLiteral("flbh"), flbh}, {QStringLiteral("flmc"), flmc},
         {QStringLiteral("yb"), v("邮编")}, {QStringLiteral("dz"), v("地址")},
         {QStringLiteral("dh"), v("座机")}, {QStringLiteral("shouji"), v("手机")},
         {QStringLiteral("cz"), v("传真")}, {QStringLiteral("qyxz"), v("企业性质")},
         {QStringLiteral("qygm"), v("企业规模")}, {QStringLiteral("dgrs"), dgrs},
         {QStringLiteral("zczj"), zczj}, {QStringLiteral("dqbh"), dqbh},
         {QStringLiteral("dqmc"), dqmc}, {QStringLiteral("hybh"), hybh},
         {QStringLiteral("hymc"), hymc}, {QStringLiteral("wldwly"), wldwly},
         {QStringLiteral("jyzt"), v("交易状态")}, {QStringLiteral("jzfs"), jzfs},
         {QStringLiteral("hsl"), hsl}, {QStringLiteral("bbmc"), bbmc},
         {QStringLiteral("wangwang"), v("旺旺")}, {QStringLiteral("e_mail"), v("E_mail")},
         {QStringLiteral("hykh"), hykh}, {QStringLiteral("hydj"), hydj},
         {QStringLiteral("zk"), zk}, {QStringLiteral("czkh"), czkh},
         {QStringLiteral("xsch_y"), xsch}, {QStringLiteral("pos_y"), pos},
         {QStringLiteral("bdr"), bdr}, {QStringLiteral("csrq"), csrq},
         {QStringLiteral("jycp"), v("经营产品")}, {QStringLiteral("bz"), v("备注")},
         {QStringLiteral("ty"), QStringLiteral("N")},
         {QStringLiteral("cj_rbh"), cur_user.czybh}, {QStringLiteral("cj_rxm"), cur_user.czyxm},
         {QStringLiteral("cj_rq"), m_now}, {QStringLiteral("xg_rbh"), cur_user.czybh},
         {QStringLiteral("xg_rxm"), cur_user.czyxm}, {QStringLiteral("xg_rq"), m_now}});
    // The contact is tied to the partner by number, so it must use the same variable as the insert
    // above, which holds the drawn number if numbering is automatic. If this insert throws, the
    // partner row is already written in the caller's transaction, which has to undo it.
    if (!contact.isEmpty())
        qv::insertRow(db, QStringLiteral("sp_wldw_lxrb"),
                      {{QStringLiteral("wldwbh"), number}, {QStringLiteral("xm"), contact},
                       {QStringLiteral("bm"), v("联系人部门")}, {QStringLiteral("lxdh"), v("联系人座机")},
                       {QStringLiteral("shouji"), v("联系人手机")}, {QStringLiteral("wangwang"), v("联系人旺旺")},
                       {QStringLiteral("e_mail"), v("联系人E_mail")}, {QStringLiteral("zw"), v("联系人职位")},
                       {QStringLiteral("xb"), v("联系人性别")}, {QStringLiteral("bz"), v("联系人备注")}});
    // The list shows the partner row as insertRow returned it; the contact is not part of it.
    qv::showStoredRow(ADOQuery_gd_temp, stored, true);
    return true;
}
