// The register imports: staff and partners from .xls workbooks (ours and xlwt's).
#include "partners_fixture.h"

#include "partners/sp_rydr.h"
#include "platform/excel/workbook_reader.h"
#include "support/sheets.h"
#include "shell/cur_sz.h"
#include "shell/sp_jdt.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>

namespace {

// The staff rows in the tests below follow this order: number, name, department, position, remark.
// The import itself finds columns by title, as the first test shows with a shuffled sheet.
const QStringList kStaffTitles{"人员编号", "人员姓名", "所在部门", "职位名称", "备注"};

// Both the title row and partnerRow are built from this list, so a value stays under its title
// when the order changes. The template test compares the order too.
QStringList partnerTitles()
{
    return {"往来单位编号", "往来单位名称", "分类名称", "邮编", "地址", "座机", "手机", "传真", "企业性质", "企业规模",
            "大概人数", "注册资金", "所在地区", "所属行业", "往来单位来源", "交易状态", "结帐方式", "税率(%)",
            "交易币别", "旺旺", "E_mail", "会员卡号", "会员等级", "折扣(0到1)", "销售出货从客户余额扣除",
            "销售出货允许透支交易", "POS销售允许透支交易", "出货单不打印单价与金额", "出生日期", "经营产品", "备注",
            "联系人姓名", "联系人部门", "联系人职位", "联系人性别", "联系人座机", "联系人手机", "联系人旺旺",
            "联系人E_mail", "联系人备注"};
}

/// A partner sheet row from "title=value" pairs (other cells empty).
QStringList partnerRow(const QMap<QString, QString> &values)
{
    QStringList row;
    // A title missing from the map gives an empty cell. A mistyped key is therefore dropped
    // without notice, and the case would test something else.
    for (const QString &t : partnerTitles())
        row << values.value(t);
    return row;
}

// Holds what the staff imports share: one known department and the list the dialog is given. The
// dialog gets only a pointer to target, which as a member outlives each dialog made in runStaff.
class ImportTest : public PartnersTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the insert and the query below need the account set it
        // prepares.
        PartnersTest::SetUp();
        run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '销售部')");
        target.open(db(), "select * from sp_ryb order by id desc");
    }
    void runStaff(const QString &path)
    {
        Tsp_rydr_frm dlg;
        dlg.ADOQuery_gd_temp = &target;
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
    }
    qv::Dataset target;
};

// The titles are shuffled and one column is unknown, so the cells must be matched by title. The
// blank row is passed over and uses up no number: 李四 still becomes RY002. The row starting with
// 记录数 ends the reading, so 王五 is not stored.
TEST_F(ImportTest, StaffRowsAreNumberedAndShownInTheList)
{
    // Prefix and digit count of the automatic numbers: "RY" with 3 digits gives RY001, then RY002.
    cur_sz.ry_qz = "RY";
    cur_sz.ry_lshws = 3;
    runStaff(book("staff.xls", {{"备注", "人员姓名", "人员编号", "所在部门", "职位名称", "多余"},
                                 {"老员工", "张三", "00000", "销售部", "经理", "x"},
                                 {"", "", "", "", "", ""},
                                 {"", "李四", "", "", "", ""},
                                 {"记录数", "2", "", "", "", ""},
                                 {"", "王五", "", "", "", ""}}));
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // automatic numbering ignores the sheet's numbers, even 00000; the count row ends the data
    EXPECT_EQ(rows("select rybh, ryxm, bmbh, rybm, ryzw, ryty, rybz from sp_ryb order by rybh"),
              (QStringList{"RY001=张三=00000001=销售部=经理=N=老员工", "RY002=李四====N="}));
    EXPECT_EQ(target.recordCount(), 2);
}

TEST_F(ImportTest, StaffRefusalsNameTheRowAndStoreNothing)
{
    // Zero turns automatic numbering off, so the numbers in the sheet are used and checked.
    cur_sz.rybh = 0;
    run("insert into sp_ryb (rybh, ryxm) values ('A9', '旧人')");
    // Each bad row is the third in its sheet, after the titles and a good row A1. A9 collides with
    // the stored row, and A1 with the good row read just before it in the same sheet.
    const struct {
        QStringList bad;
        const char *message;
    } cases[] = {
        {{"", "无号", "", "", ""}, "Excel第3行:人员姓名为:无号的人员编号不能为空!"},
        {{"A9", "重号", "", "", ""}, "Excel第3行:系统已经存在一个人员编号为:A9的信息了!"},
        {{"A1", "重号", "", "", ""}, "Excel第3行:系统已经存在一个人员编号为:A1的信息了!"},
        {{"00000", "管理", "", "", ""}, "Excel第3行:管理员的编号为00000,为了不重复,人员编号不能为00000!"},
        {{"B1", "", "", "", ""}, "Excel第3行:人员编号为:B1的人员姓名不能为空!"},
        {{"B1", "无部门", "仓库部", "", ""},
         "Excel第3行:人员姓名为:无部门的所在部门:仓库部不存在,请先将此部门加到部门信息中去!"},
    };
    for (const auto &c : cases) {
        rec().clear();
        // The good row comes first on purpose: A1 has already passed when the bad row is refused,
        // so finding only A9 afterwards shows that the whole run is undone.
        runStaff(book("bad.xls", {kStaffTitles, {"A1", "张三", "", "", ""}, c.bad}));
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rows("select rybh from sp_ryb"), QStringList{"A9"});
        // The list was opened in SetUp, before A9 was inserted, so a count of 1 cannot come from
        // that first reading.
        EXPECT_EQ(target.recordCount(), 1);
    }
    // The refused runs must not leave a RYBH row behind in sp_lsh either.
    EXPECT_EQ(rows("select count(*) from sp_lsh where dh = 'RYBH'"), QStringList{"0"});
}

// Yes leaves the row out, No imports it in spite of the equal name. Each row asks its own
// question, and the run goes on after a skipped row.
TEST_F(ImportTest, DuplicateNameQuestionSkipsOnYes)
{
    run("insert into sp_ryb (rybh, ryxm) values ('00009', '张三')");
    // One answer per question, in order: the first 张三 is skipped, the second is stored.
    rec().answers = {true, false};
    runStaff(book("dup.xls", {kStaffTitles, {"", "张三", "", "", ""}, {"", "张三", "", "", "第二"}}));
    EXPECT_EQ(rec().texts(), (QStringList{"系统已经存在一个人员姓名为:张三的信息了,系统将省略这条人员信息,确定吗?",
                                          "系统已经存在一个人员姓名为:张三的信息了,系统将省略这条人员信息,确定吗?",
                                          "数据导入成功!"}));
    // The skipped row used up no number, so the second one gets 00001, and the existing 00009 does
    // not push the numbering on.
    EXPECT_EQ(rows("select rybh, rybz from sp_ryb order by rybh"), (QStringList{"00001=第二", "00009="}));
}

TEST_F(ImportTest, FileChecksAndSheetShape)
{
    const QString notExcel = m_home + "/staff.txt";
    QFile f(notExcel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // A sheet with titles only and a sheet with a single column end without a message. The last
    // sheet has 职位 where 职位名称 is required and is refused. The paths are built with the table, so
    // its workbooks exist before the first run.
    const struct {
        QString path;
        QStringList messages;
    } cases[] = {
        {"", {"文件所在路径不能为空!"}},
        {m_home + "/none.xls", {"路径所指向的文件不存在!"}},
        {notExcel, {"路径所指向的文件不是Excel表!"}},
        {book("titles.xls", {kStaffTitles}), {}},
        {book("onecol.xls", {{"人员姓名"}, {"张三"}}), {}},
        {book("cols.xls", {{"人员编号", "人员姓名", "所在部门", "职位"}, {"1", "a", "", ""}}), {"Excel的列不规范!"}},
    };
    for (const auto &c : cases) {
        rec().clear();
        runStaff(c.path);
        EXPECT_EQ(rec().texts(), c.messages) << c.path.toStdString();
    }
    // a workbook that cannot be read: the reader's own text through the error display
    const QString damaged = m_home + "/damaged.xls";
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("not a workbook");
    d.close();
    rec().clear();
    runStaff(damaged);
    ASSERT_EQ(rec().messages.size(), 1);
    EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
    EXPECT_TRUE(rec().last().startsWith(QStringLiteral("发生如下异常：\n"))) << rec().last().toStdString();
    // The reader's wording is left open; there only has to be some text after the fixed heading.
    EXPECT_GT(rec().last().size(), QStringLiteral("发生如下异常：\n").size());
    EXPECT_EQ(rows("select count(*) from sp_ryb"), QStringList{"0"});
}

TEST_F(ImportTest, StopButtonRollsBackWithoutMessage)
{
    Tsp_rydr_frm dlg;
    dlg.ADOQuery_gd_temp = &target;
    dlg.Edit20->setText(book("stop.xls", {kStaffTitles, {"", "甲", "", "", ""}, {"", "乙", "", "", ""}, {"", "丙", "", "", ""}}));
    // The click below returns only when the import is over, so the stop button has to be pressed
    // from inside the run. The pointer is tested first because it is a global that can be null.
    dlg.afterRow = [](int number) {
        if (number == 3 && sp_jdt_frm)
            sp_jdt_frm->SpeedButton2Click();
    };
    dlg.SpeedButton1Click();
    // A stopped run reports neither success nor an error, and the rows already handled are taken
    // back.
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rows("select count(*) from sp_ryb"), QStringList{"0"});
    EXPECT_EQ(target.recordCount(), 0);
}

TEST_F(ImportTest, PartnersWithContactsAndLookups)
{
    // The sheet names its category and region in words, while the partner row stores their codes.
    // Without these rows the import would refuse 甲公司.
    run("insert into sp_wldwflb (flbh, flmc) values ('00000001', '批发客户')");
    run("insert into sp_dqb (dqbh, dqmc) values ('00000001', '华东')");
    run("insert into sp_hydjb (hydj, zk) values ('金卡', 0.9)");
    qv::Dataset partners;
    partners.open(db(), "select * from sp_wldwb order by id desc");
    Tsp_wldwdr_frm dlg;
    dlg.ADOQuery_gd_temp = &partners;
    dlg.Edit20->setText(book("wldw.xls",
                             {partnerTitles(),
                              partnerRow({{"往来单位名称", "甲公司"}, {"分类名称", "批发客户"}, {"所在地区", "华东"},
                                          {"大概人数", "12.3456789"}, {"税率(%)", "1000"}, {"会员卡号", "K1"},
                                          {"会员等级", "金卡"}, {"折扣(0到1)", "1"}, {"销售出货从客户余额扣除", "y"},
                                          {"出生日期", "1990-02-28"}, {"联系人姓名", "王工"}, {"联系人性别", "男"},
                                          {"联系人E_mail", "w@x.cn"}}),
                              partnerRow({{"往来单位名称", "乙公司"}})}));
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // Shows the conversions: 12.3456789 is rounded to 12.34568, y becomes Y and switches left
    // empty become N. The sheet's discount of 1 is stored, not the 0.9 of grade 金卡. 1000 and 1 are
    // the highest tax rate and discount allowed. Numbers left empty read as null, which coalesce
    // turns into empty text.
    EXPECT_EQ(rows("select wldwbh, wldwmc, flbh, dqbh, coalesce(dgrs::text, ''), coalesce(hsl::text, ''), hykh, "
                   "coalesce(zk::text, ''), czkh, xsch_y, csrq, ty, cj_rbh, xg_rxm from sp_wldwb order by wldwbh"),
              (QStringList{"00001=甲公司=00000001=00000001=12.34568=1000=K1=1=Y=N=1990-02-28=N=00000=管理员",
                           "00002=乙公司=======N=N==N=00000=管理员"}));
    // Only 甲公司 names a contact; 乙公司 must not get an empty contact row.
    EXPECT_EQ(rows("select wldwbh, xm, xb, e_mail from sp_wldw_lxrb"), QStringList{"00001=王工=男=w@x.cn"});
    EXPECT_EQ(partners.recordCount(), 2);
}

TEST_F(ImportTest, PartnerRefusalsInTheirOrder)
{
    // Card C1 is taken here, and the case with c1 must still collide, so card numbers are compared
    // without regard to case.
    run("insert into sp_wldwb (wldwbh, wldwmc, hykh) values ('K', '旧', 'C1')");
    const QString n = "Excel第2行:往来单位名称为:丙";
    // Several values lie just past a limit: 1000.5 over 1000, 1.01 over 1, and 30 February, which
    // has the right form but is no date. Where a cell names a lookup entry, the table for it holds
    // no such name.
    const struct {
        QMap<QString, QString> cells;
        QString message;
    } cases[] = {
        {{{"分类名称", "无"}}, n + "的分类名称:无不存在,请先将此分类名称加到往来单位分类界面中去!"},
        {{{"大概人数", "-1"}}, n + "的大概人数不能小于零!"},
        {{{"注册资金", "abc"}}, n + "的注册资金不是小数类型!"},
        {{{"所属行业", "无"}}, n + "的所属行业:无不存在,请先将此所属行业加到行业信息界面中去!"},
        {{{"结帐方式", "月结"}}, n + "的结帐方式:月结不存在,请先将此结帐方式加到结帐方式界面中去!"},
        {{{"税率(%)", "1000.5"}}, n + "的税率(%)不能大于1000!"},
        {{{"会员卡号", "c1"}}, "Excel第2行:已经存在这个会员卡号!"},
        {{{"折扣(0到1)", "1.01"}}, n + "的折扣(0到1)不能大于1!"},
        {{{"POS销售允许透支交易", "是"}}, n + "的POS销售允许透支交易不正确,只能填写Y或N!"},
        {{{"出生日期", "1990-02-30"}}, n + "的出生日期格式不对!"},
        {{{"联系人姓名", "王[1]"}}, n + "的联系人姓名不能有特殊字符[或]!"},
        {{{"联系人姓名", "王"}, {"联系人性别", "男性"}}, n + "的联系人性别不正确!"},
    };
    for (const auto &c : cases) {
        rec().clear();
        QMap<QString, QString> cells = c.cells;
        // Each case gets the name 丙, which the messages quote. The copy is needed because the
        // table is const.
        cells.insert("往来单位名称", "丙");
        Tsp_wldwdr_frm dlg;
        dlg.Edit20->setText(book("bad.xls", {partnerTitles(), partnerRow(cells)}));
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
    }
    EXPECT_EQ(rows("select wldwbh from sp_wldwb"), QStringList{"K"});
    EXPECT_EQ(rows("select count(*) from sp_wldw_lxrb"), QStringList{"0"});
}

// No card is stored beforehand, so M1 can collide only with the row taken in just before it. 甲 and
// its contact have passed by then and must go as well.
TEST_F(ImportTest, RepeatedCardInOneSheetRollsBackTheWholeRun)
{
    Tsp_wldwdr_frm dlg;
    dlg.Edit20->setText(book("card.xls", {partnerTitles(),
                                           partnerRow({{"往来单位名称", "甲"}, {"会员卡号", "M1"}, {"联系人姓名", "甲联"}}),
                                           partnerRow({{"往来单位名称", "乙"}, {"会员卡号", "M1"}})}));
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"Excel第3行:已经存在这个会员卡号!"});
    EXPECT_EQ(rows("select count(*) from sp_wldwb"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from sp_wldw_lxrb"), QStringList{"0"});
    // A counter row for WLDWBH may exist, but it must still stand at 0, so the number given to 甲
    // is free again.
    EXPECT_EQ(rows("select count(*) from sp_lsh where dh = 'WLDWBH' and lsh <> '0'"), QStringList{"0"});
}

TEST_F(ImportTest, ReadsXlsWorkbooks)
{
    const QString path = m_home + "/staff.xls";
    // The number 7 and the remark 12.5 are written as numeric cells, whereas book() writes only
    // text.
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, t in enumerate(['人员编号', '人员姓名', '所在部门', '职位名称', '备注']): ws.write(0, c, t)\n"
        "ws.write(1, 0, 7); ws.write(1, 1, '赵六'); ws.write(1, 4, 12.5)\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", script, path});
    // Without Python or xlwt the test is skipped, not failed. A process that cannot start, or runs
    // longer than 30 seconds, ends here too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-xlwt missing: " << p.readAllStandardError().toStdString();
    cur_sz.rybh = 0;
    runStaff(path);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // The numeric cell must arrive as plain 7, neither 7.0 nor padded to 00007, and the fraction
    // in 12.5 must survive.
    EXPECT_EQ(rows("select rybh, ryxm, rybz from sp_ryb"), QStringList{"7=赵六=12.5"});
}

} // namespace

namespace {

// A plain TEST, as reading the templates needs no account set. The lists are compared whole, so a
// renamed or moved title has to change in the template and here together.
TEST(ImportTemplates, CarryTheTitlesTheImportsRequire)
{
    // written at build time into the program folder's excel/
    EXPECT_EQ(qvtest::templateTitles("人员信息.xls"), kStaffTitles);
    EXPECT_EQ(qvtest::templateTitles("往来单位信息.xls"), partnerTitles());
}

} // namespace
