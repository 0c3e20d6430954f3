// The partner edit window and its save, the contacts, the list, the picker
// and the query dialog.
#include "partners_fixture.h"

#include "partners/sp_wldw.h"
#include "partners/sp_wldwadd.h"
#include "shell/cur_sz.h"
#include "shell/sp_detail_grid.h"
#include "shell/sp_report_services.h"
#include "shell/sp_xslsz.h"
#include "shell/checked_date_edit.h"

#include <QAction>
#include <QMenu>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QCoreApplication>
#include <QTest>
#include <QTreeView>

namespace {

// Runs the partner windows against the test database. Tests fill tables with run(), click through
// the windows by calling their handlers, and compare stored rows and recorded messages;
// rec().answers supplies the replies to questions in the order they are asked.
class PartnerTest : public PartnersTest {
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        // R1 is in use and R2 is stopped (ryty 'Y'), so the salesman checks have one code to
        // accept and one to refuse.
        run("insert into sp_ryb (rybh, ryxm, ryty) values ('R1', '业务甲', 'N'), ('R2', '业务乙', 'Y')");
        // A subcategory's code begins with its parent's code: 000000010001 lies under 00000001,
        // while 00000002 is a branch of its own.
        run("insert into sp_wldwflb (flbh, flmc) values ('00000001', '批发'), ('000000010001', '一级批发'), ('00000002', '零售')");
        run("insert into sp_hydjb (hydj, zk) values ('金卡', 0.85)");
        rows_.open(db(), "select * from sp_wldwb order by id desc");
    }
    // Opens the edit window in the given mode, "add" or "update". lx and the dataset pointer must
    // be set before FormShow, which prepares the window from them.
    std::unique_ptr<Tsp_wldwadd_frm> edit(const QString &lx)
    {
        auto w = std::make_unique<Tsp_wldwadd_frm>();
        w->lx = lx;
        w->ADOQuery_gd_temp = &rows_;
        w->FormShow();
        return w;
    }
    // Enters one contact through the panel's own buttons: SpeedButton8 starts a new record, the
    // boxes fill it and SpeedButton11 accepts it. The contact reaches sp_wldw_lxrb only when the
    // partner itself is saved.
    void addContact(Tsp_wldwadd_frm &w, const QString &name, const QString &sex = {})
    {
        w.contacts->SpeedButton8Click();
        w.DBEdit1->setText(name);
        w.DBComboBox1->setCurrentText(sex);
        w.contacts->SpeedButton11Click();
    }
    // The opener's partner rows, to which the edit windows keep a plain pointer. As a fixture
    // member it outlives the windows created inside a test.
    qv::Dataset rows_;
};

TEST_F(PartnerTest, AddNumbersAutomaticallyAndWritesContacts)
{
    // A hand-typed 00002 stands in the way of the counter, so the two saves below draw 00001 and
    // 00003.
    run("insert into sp_wldwb (wldwbh, wldwmc) values ('00002', '手工')");
    auto w = edit("add");
    EXPECT_TRUE(w->Edit50->isReadOnly());
    EXPECT_FALSE(w->DateTimePicker1->isChecked());
    // The name is stored without its outer spaces, and the head count below is rounded to five
    // decimals: 12.3456789 becomes 12.34568.
    w->Edit51->setText("  甲公司 ");
    w->Edit56->setText("12.3456789");
    w->Edit68->setText("1000");
    w->Edit78->setText("0");
    w->salesCode[0]->setText("R1");
    addContact(*w, "王工", "男");
    addContact(*w, "李工");
    w->CheckBox33->setChecked(true);
    // Yes to "add more" leaves the window open for the second save, which finds the entries and
    // both contacts still in place.
    rec().answers = {true};
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"还要添加数据吗?"});
    // kept entries and contacts go again under the next code; the name asks first
    rec().clear();
    // The replies are used in order: yes to the repeated name, then no to adding more.
    rec().answers = {true, false};
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{"已经存在这个往来单位名称了,还要添加吗?", "还要添加数据吗?"}));
    EXPECT_EQ(rows("select wldwbh, wldwmc, dgrs, hsl, zk, zrbh, zrxm, ty, cj_rbh, xg_rxm from sp_wldwb "
                   "where wldwmc = '甲公司' order by wldwbh"),
              (QStringList{"00001=甲公司=12.34568=1000=0=R1=业务甲=N=00000=管理员",
                           "00003=甲公司=12.34568=1000=0=R1=业务甲=N=00000=管理员"}));
    EXPECT_EQ(rows("select wldwbh || xm || xb from sp_wldw_lxrb order by wldwbh, xm"),
              (QStringList{"00001李工", "00001王工男", "00003李工", "00003王工男"}));
    // No date was ticked in this window, so zcrq is stored as null and not as some default day.
    EXPECT_EQ(rows("select zcrq is null from sp_wldwb where wldwbh = '00001'"), QStringList{"true"});
}

TEST_F(PartnerTest, SaveChecksInOrder)
{
    // Manual numbering, so that the cases can type codes of their own into Edit50.
    cur_sz.wldwbh = 0;
    run("insert into sp_wldwb (wldwbh, wldwmc, hykh) values ('K1', '旧', 'M1')");
    // Each entry spoils one field of an otherwise acceptable partner and names the single message
    // expected. "k1" and "m1" collide with the stored K1 and M1, so codes and card numbers are
    // compared without regard to case. R9 does not exist, whereas R2 exists but is stopped, and
    // the two get different messages.
    const struct {
        std::function<void(Tsp_wldwadd_frm &)> set;
        const char *message;
    } cases[] = {
        {[](Tsp_wldwadd_frm &w) { w.Edit50->setText("  "); }, "往来单位编号不能为空!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit50->setText("k1"); }, "已经存在这个往来单位编号,请输入另外一个!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit51->clear(); }, "往来单位名称不能为空!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit3->setText("无"); w.flbh = "00000009"; }, "没有这个分类名称!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit56->setText("abc"); }, "您输入的不是小数类型的大概人数!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit57->setText("-1"); }, "注册资金不能小于零!"},
        {[](Tsp_wldwadd_frm &w) { w.ComboBox60->setCurrentText("月结"); }, "没有这个结帐方式,请从下拉框中选择!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit68->setText("1000.5"); }, "税率(%)不能大于1000!"},
        {[](Tsp_wldwadd_frm &w) { w.salesCode[1]->setText("R9"); }, "人员信息中没有业务员2的人员编号!"},
        {[](Tsp_wldwadd_frm &w) { w.salesCode[2]->setText("R2"); }, "业务员3的人员编号已经被停用,不能再用!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit77->setText("m1"); }, "已经存在这个会员卡号!"},
        {[](Tsp_wldwadd_frm &w) { w.ComboBox77->setCurrentText("银卡"); }, "没有这个会员等级,请从下拉框中选择!"},
        {[](Tsp_wldwadd_frm &w) { w.Edit78->setText("1.01"); }, "折扣(0到1)不能大于1!"},
        {[](Tsp_wldwadd_frm &w) { w.contacts->SpeedButton8Click(); }, "联系人没有保存!"},
    };
    for (const auto &c : cases) {
        // A new window for each case keeps one case's bad entry out of the next. set() runs after
        // the valid code and name are typed, so it can overwrite them.
        auto w = edit("add");
        w->Edit50->setText("K2");
        w->Edit51->setText("新");
        c.set(*w);
        rec().clear();
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // None of the refused saves may leave a partner behind.
    EXPECT_EQ(rows("select wldwbh from sp_wldwb"), QStringList{"K1"});
}

TEST_F(PartnerTest, ContactsAddedChangedAndDeletedInOneSave)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, hykh, zk, ty) values ('K1', '甲', 'M1', 0.5, 'N')");
    run("insert into sp_wldw_lxrb (wldwbh, xm, bm) values ('K1', '张', '采购'), ('K1', '王', '财务')");
    // SetUp opened rows_ before K1 was inserted; without the refresh the update window would have
    // no current partner to load.
    rows_.refresh();
    auto w = edit("update");
    EXPECT_FALSE(w->Edit50->isEnabled());
    EXPECT_EQ(w->Edit78->text(), "0.5");
    EXPECT_FALSE(w->CheckBox1->isChecked());
    // The window's own working copy of the contacts. Adding, changing and deleting act on it, and
    // the database follows at the save.
    qv::Dataset &c = w->contacts->ClientDataSet1;
    ASSERT_EQ(c.recordCount(), 2);
    // the contact grid counts its rows and sorts by its titles
    qv::DataGrid *grid = w->contacts->DBGridEh2;
    EXPECT_EQ(grid->footerText(0, 0), "2");
    EXPECT_TRUE(grid->column(0)->titleButton());
    // a bad contact is refused and keeps editing
    w->contacts->SpeedButton8Click();
    w->DBEdit1->setText("赵[1]");
    w->contacts->SpeedButton11Click();
    w->DBEdit1->setText("赵");
    w->DBComboBox1->setCurrentText("男性");
    w->contacts->SpeedButton11Click();
    EXPECT_EQ(rec().texts(), (QStringList{"姓名不能有特殊字符[或]!", "没有这个性别,请从下拉框中选择!"}));
    w->DBComboBox1->setCurrentText("女");
    w->contacts->SpeedButton11Click();
    // The change and delete buttons act on the current contact, so the cursor is moved to the
    // right one first.
    c.locate("xm", {"张"});
    w->contacts->SpeedButton9Click();
    w->DBEdit3->setText("销售");
    w->contacts->SpeedButton11Click();
    c.locate("xm", {"王"});
    rec().clear();
    rec().answers = {true};
    w->contacts->SpeedButton10Click();
    EXPECT_EQ(rec().texts(), QStringList{"真的要删除这条数据吗?"});
    EXPECT_EQ(rows("select count(*) from sp_wldw_lxrb"), QStringList{"2"}); // nothing written before the save
    w->Edit77->setText("M1"); // its own card passes
    rec().clear();
    w->SpeedButton1Click();
    // A clean update shows no message at all; the question about adding more belongs to the add
    // mode.
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    // One save carries all three changes: 张 moved to 销售, 王 is gone and 赵 is new. Empty parts
    // between the slashes are an empty department or sex.
    EXPECT_EQ(rows("select xm || '/' || bm || '/' || xb from sp_wldw_lxrb where wldwbh = 'K1' order by xm"),
              (QStringList{"张/销售/", "赵//女"}));
    EXPECT_EQ(rows("select xg_rbh, hykh from sp_wldwb"), QStringList{"00000=M1"});
}

TEST_F(PartnerTest, ListDeleteRefusalsAndContactsPanel)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, flbh, jyzt, ty) values ('K1', '甲', '00000001', '成交', 'Y'), "
        "('K2', '乙', '000000010001', '', 'N'), ('K3', '丙', '00000002', '', 'N')");
    run("insert into sp_wldw_lxrb (wldwbh, xm) values ('K1', '张'), ('K3', '李')");
    // K3's stored value and points went back to zero: its account rows do not hold it
    run("select member_balance_add('K2', 10, '客户充值', 'C1', '2026-12-01', '审核', true),"
        " member_balance_add('K3', 5, '客户充值', 'C2', '2026-12-01', '审核', true),"
        " member_balance_add('K3', -5, '销售出货', 'XC2612010001', '2026-12-02', '审核'),"
        " member_points_add('K3', 8, '销售出货', 'XC2612010001', '2026-12-02', '审核'),"
        " member_points_add('K3', -8, '积分调整', '', '2026-12-03', '审核')");
    Tsp_wldw_frm list;
    qv::RegisterBrowser *b = list.frame();
    // K1 is stopped (ty 'Y') and still counts, so the list opens with stopped partners included.
    EXPECT_EQ(b->ADOQuery1.recordCount(), 3);
    b->ADOQuery1.locate("wldwbh", {"K1"});
    EXPECT_EQ(list.contacts->ADOQuery3.str("xm"), "张");
    // Counts the contact panel's queries, to tell a repeated read from rows that merely look the
    // same.
    const int reads = list.contacts->reads;
    b->ADOQuery1.locate("wldwbh", {"K1"});
    EXPECT_EQ(list.contacts->reads, reads); // same partner: no second read
    // the category tree selects the subtree
    const QModelIndex root = b->treeModel.index(0, 0);
    // Takes the first category below the root. K1 sits in 00000001 itself and K2 in its
    // subcategory, so both remain and K3 drops out.
    b->TreeView1->setCurrentIndex(b->treeModel.index(0, 0, root));
    b->TreeView1DblClick();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 2);
    // Brings the full list back, since K3 has to be found again for the last delete.
    b->SpeedButton1Click();

    // stored value, an overdrawn balance and points each keep the partner
    const struct {
        const char *wldwbh;
        const char *change; // run before the delete, nullptr: none
    } holders[] = {
        {"K2", nullptr}, // the recharge above
        {"K1", "select member_balance_add('K1', -3, '销售出货', 'XC2612010002', '2026-12-04', '审核')"},
        {"K1", "select member_balance_add('K1', 3, '销售出货', 'XC2612010002', '2026-12-05', '反审'),"
               " member_points_add('K1', 0.5, '积分调整', '', '2026-12-05', '审核')"},
    };
    for (const auto &h : holders) {
        SCOPED_TRACE(h.change ? h.change : h.wldwbh);
        if (h.change)
            run(QString::fromUtf8(h.change));
        b->ADOQuery1.locate("wldwbh", {QString::fromLatin1(h.wldwbh)});
        b->SpeedButton4Click();
        // The refusal is the only message: the user is not asked to confirm a delete that cannot
        // happen.
        EXPECT_EQ(rec().texts(), QStringList{"此往来单位还有储值余额或积分,不能删除!"});
        rec().clear();
    }
    b->ADOQuery1.locate("wldwbh", {"K3"});
    rec().answers = {true};
    b->SpeedButton4Click();
    // K3's balance is 5 - 5 = 0 and its points 8 - 8 = 0, so old account rows alone do not block
    // it. Its contact 李 goes with it.
    EXPECT_EQ(rows("select wldwbh from sp_wldwb order by wldwbh"), (QStringList{"K1", "K2"}));
    EXPECT_EQ(rows("select xm from sp_wldw_lxrb"), QStringList{"张"});
}

// Esc in either search box of the list closes the window, as in its grid and tree.
TEST_F(PartnerTest, EscapeInTheSearchBoxesClosesTheList)
{
    for (const char *name : {"Edit1", "Edit2"}) {
        // The window may delete itself on closing, which turns the QPointer null. Both that and a
        // merely hidden window count as closed, and the delete at the end does nothing on null.
        QPointer<Tsp_wldw_frm> list = new Tsp_wldw_frm;
        list->show();
        // Lets the pending show events run before the box is given focus.
        qvtest::pump();
        auto *box = list->findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        qvtest::pump();
        EXPECT_TRUE(!list || !list->isVisible()) << name;
        delete list.data();
    }
}

// The list prints two templates and offers the grid columns of both grids.
TEST_F(PartnerTest, ContactReportAndGridColumnsOfBothGrids)
{
    run("insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '甲')");
    run("insert into sp_wldw_lxrb (wldwbh, xm) values ('K1', '张')");
    Tsp_wldw_frm list;
    QStringList items;
    // Compares object name and caption together and in menu order, so a moved, renamed or swapped
    // entry shows up.
    for (QAction *a : list.frame()->PopupMenu1->actions())
        if (!a->isSeparator())
            items << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(items, (QStringList{"N58=往来单位打印", "N59=往来单位-联系人打印", "N60=往来单位设计",
                                  "N601=往来单位设计(恢复初始报表)", "N61=往来单位-联系人设计",
                                  "N611=往来单位-联系人设计(恢复初始报表)"}));

    // The contact report has a key of its own, apart from the list's, and its fields must cover
    // both tables: wldwmc among the lines and xm in the header.
    const qv::ReportJob job = list.contactPrintJob();
    EXPECT_EQ(job.key, "sp_wldw_frmlxr");
    ASSERT_TRUE(job.lines && job.header);
    EXPECT_TRUE(job.lines->data.fields.contains("wldwmc"));
    EXPECT_TRUE(job.header->data.fields.contains("xm"));

    QStringList opened;
    // Stands in for the user when a modal dialog opens. It notes which layout key and grid the
    // column window received, then rejects it so that nothing is changed.
    rec().onModal = [&opened](QDialog *d) {
        auto *w = qobject_cast<Tsp_xslsz_frm *>(d);
        if (w)
            opened << w->jmbh + QLatin1Char('/') + w->DBGridEh33->objectName();
        return int(QDialog::Rejected);
    };
    list.N7Click();
    list.N9Click();
    EXPECT_EQ(opened, (QStringList{"sp_wldw_frm/DBGridEh1", "sp_wldw_frmlxr/DBGridEh2"}));
}

// 往来单位-联系人打印 through the shipped template: every partner of the list
// with its own contacts below it, whichever partner is current.
TEST_F(PartnerTest, ContactReportPrintsEachPartnerWithItsOwnContacts)
{
    // The contacts are stored as K1, K2, K1, so printing them in table order would put 李四 under
    // 大华商店. K3 has no contact and must be printed all the same.
    run("insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '华联超市'), ('K2', '大华商店'), ('K3', '新客户');"
        "insert into sp_wldw_lxrb (wldwbh, xm, shouji) values ('K1', '张三', '13900000001'),"
        " ('K2', '王五', '13900000002'), ('K1', '李四', '13900000003')");
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    Tsp_wldw_frm list;
    QStringList texts;
    // Prepares the report while the preview would be open and keeps its texts in print order for
    // the checks below.
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    list.N59Click();
    // The handler refers to local variables and the program holds a pointer to the local host, so
    // both are cleared before the test ends.
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    // Position of a text in the printed order, or -1 if it was not printed.
    const auto at = [&texts](const char *t) { return texts.indexOf(QString::fromUtf8(t)); };
    for (const char *t : {"华联超市", "张三", "李四", "大华商店", "王五", "新客户", "13900000002"})
        EXPECT_GE(at(t), 0) << t << " in " << texts.join('|').toStdString();
    // each contact printed once, under its own partner (the nearest partner above it)
    const QStringList partners{QStringLiteral("华联超市"), QStringLiteral("大华商店"), QStringLiteral("新客户")};
    // Walks the texts printed before the contact and lets each partner name replace the last,
    // which leaves the nearest one above. For a contact that was not printed the loop does not
    // run, and the empty answer fails the comparison.
    const auto partnerAbove = [&](const char *contact) {
        QString found;
        for (int i = 0; i < at(contact); ++i)
            if (partners.contains(texts.at(i)))
                found = texts.at(i);
        return found;
    };
    const std::pair<const char *, const char *> own[] = {{"张三", "华联超市"}, {"李四", "华联超市"}, {"王五", "大华商店"}};
    for (const auto &[contact, partner] : own) {
        EXPECT_EQ(partnerAbove(contact), QString::fromUtf8(partner)) << contact << " in " << texts.join('|').toStdString();
        EXPECT_EQ(texts.count(QString::fromUtf8(contact)), 1) << contact;
    }
}

// The picker runs the list's column rules (交易币别 while currencies are on,
// the salesmen and the department while staff performance is on) and both
// show the contacts as the list lays them out, sorted by a title click and
// counted in the footer.
TEST_F(PartnerTest, PickerAndListShareColumnRulesAndTheContactGrid)
{
    run("insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '甲')");
    // The bz values run against the order of insertion, so sorting by bz has to bring 李 (1) before
    // 张 (2).
    run("insert into sp_wldw_lxrb (wldwbh, xm, bz) values ('K1', '张', '2'), ('K1', '李', '1')");
    // A stored layout for the contact grid that both windows must follow: bz first and 120 wide,
    // then xm, with xb hidden.
    run("insert into sp_jmwgxslb (jmbh, nr) values ('sp_wldw_frmlxr', ';bz/001201;xm/000801;xb/000400')");
    // cur_sz is shared by the whole program; the two switches are put back at the end so that
    // later tests see the old values.
    const int bbmc = cur_sz.bbmc, xsyj = cur_sz.xsyj;
    for (const int on : {0, 1}) {
        // The switches are set before the windows are built, and each round builds new ones, so
        // the column rules are checked as they apply on opening.
        cur_sz.bbmc = on;
        cur_sz.xsyj = on;
        Tsp_wldw_frm list;
        Tsp_wldwselect_frm picker;
        const std::pair<const char *, qv::RegisterBrowser *> windows[] = {{"list", list.frame()},
                                                                          {"picker", picker.frame()}};
        for (const auto &[name, b] : windows) {
            SCOPED_TRACE(std::string(name) + (on ? " on" : " off"));
            for (const char *field : {"bbmc", "zrxm", "kfyxm", "bmmc"})
                EXPECT_EQ(b->DBGridEh1->columnByField(QString::fromLatin1(field))->isVisible(), bool(on)) << field;
            EXPECT_TRUE(b->DBGridEh1->columnByField(QStringLiteral("wldwmc"))->isVisible());
            auto *contacts = b->findChild<qv::DataGrid *>(QStringLiteral("DBGridEh2"));
            ASSERT_NE(contacts, nullptr);
            EXPECT_EQ(b->detailPages()->tabText(b->detailPages()->indexOf(contacts)), QStringLiteral("联系人"));
            const QList<qv::DataGridColumn *> shown = contacts->visibleColumns();
            // Guards the indexed access to the first two columns below.
            ASSERT_GE(shown.size(), 2);
            EXPECT_EQ(shown[0]->fieldName(), QStringLiteral("bz"));
            EXPECT_EQ(shown[0]->width(), 120);
            EXPECT_EQ(shown[1]->fieldName(), QStringLiteral("xm"));
            EXPECT_FALSE(contacts->columnByField(QStringLiteral("xb"))->isVisible());
            EXPECT_TRUE(shown[0]->titleButton());
            qv::Dataset &rows = *contacts->dataset();
            EXPECT_EQ(rows.recordCount(), 2);
            EXPECT_EQ(contacts->footerText(shown[0]->index(), 0), QStringLiteral("2"));
            // a title click sorts the contacts by 备注
            contacts->toggleSortMarker(shown[0]->index());
            // Sorting need not leave the cursor on the top row, so it is moved there before
            // reading the name.
            rows.first();
            EXPECT_EQ(rows.str("xm"), QStringLiteral("李"));
        }
    }
    cur_sz.bbmc = bbmc;
    cur_sz.xsyj = xsyj;
}

// A contact layout that cannot be read: the list and the picker say so and
// close; the edit window says so and opens with its designed columns.
TEST_F(PartnerTest, AContactLayoutThatCannotBeReadSaysSo)
{
    // Puts a view in the table's place that casts nr to an integer for the contact layout only.
    // ';xm/000801' is no integer, so reading that layout fails in the database while the other
    // layouts still load. The insert goes to the renamed table.
    run("alter table sp_jmwgxslb rename to sp_jmwgxslb_rows;"
        "create view sp_jmwgxslb as select jmbh, case when jmbh = 'sp_wldw_frmlxr'"
        " then cast(cast(nr as integer) as text) else nr end as nr from sp_jmwgxslb_rows;"
        "insert into sp_jmwgxslb_rows (jmbh, nr) values ('sp_wldw_frmlxr', ';xm/000801')");
    const QStringList failed{QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!")};
    QPointer<Tsp_wldw_frm> list = new Tsp_wldw_frm;
    // The message comes from the constructor; the closing waits for the event loop, which is why
    // the events are pumped afterwards.
    EXPECT_EQ(rec().texts(), failed);
    qvtest::pump();
    // Qt holds back deferred deletes until control returns to a suitable event loop, so they are
    // sent explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull()) << "closed itself";
    delete list.data();

    rec().clear();
    Tsp_wldwselect_frm picker;
    EXPECT_EQ(rec().texts(), failed);
    // The picker lives on the stack and cannot delete itself, so its wish to close is observed
    // through the frame's signal. Connecting after the constructor is early enough, because the
    // signal comes with the pumped events.
    QSignalSpy closing(picker.frame(), &qv::RegisterBrowser::closeRequested);
    qvtest::pump();
    EXPECT_EQ(closing.count(), 1);

    rec().clear();
    auto w = edit("add");
    EXPECT_EQ(rec().texts(), failed);
    // The edit window stays usable with the nine columns of its design.
    EXPECT_EQ(w->contacts->DBGridEh2->columnCount(), 9);
}

TEST_F(PartnerTest, PickerAnswersThePartner)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, hsl, zk, czkh) values ('K1', '甲', 13, 0.85, 'Y')");
    Tsp_wldwselect_frm picker;
    // Acts in place of the user once the picker opens, and ignores any other dialog. The button
    // sets the dialog's result, which is passed on as the outcome of the modal run.
    rec().onModal = [&picker](QDialog *d) {
        if (d == &picker)
            picker.SpeedButton10Click();
        return d->result();
    };
    picker.run();
    const auto partner = picker.answer<Twldw>();
    ASSERT_TRUE(partner);
    // The answer carries the numbers as plain text, without padded decimals: 13 and 0.85.
    EXPECT_EQ(partner->wldwbh + "|" + partner->hsl + "|" + partner->zk + "|" + partner->czkh, "K1|13|0.85|Y");
    // Enter in the category tree chooses as well
    rec().onModal = [&picker](QDialog *d) {
        if (d == &picker) {
            auto *tree = picker.findChild<QTreeView *>(QStringLiteral("TreeView1"));
            // The key only reaches the tree's handling if the tree has the focus, as it would for
            // a user.
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Return);
        }
        return d->result();
    };
    picker.run();
    ASSERT_TRUE(picker.answer<Twldw>());
    EXPECT_EQ(picker.answer<Twldw>()->wldwbh, "K1");
}

/// The widgets of the row layout holding `w`, in order: a box by its object
/// name, a caption by its text.
QStringList rowOf(QLayout *layout, QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QLayout *inner = item->layout()) {
            if (const QStringList found = rowOf(inner, w); !found.isEmpty())
                return found;
            if (inner->indexOf(w) >= 0) {
                QStringList out;
                for (int j = 0; j < inner->count(); ++j)
                    if (QWidget *x = inner->itemAt(j)->widget())
                        out << (qobject_cast<QLabel *>(x) ? qobject_cast<QLabel *>(x)->text() : x->objectName());
                return out;
            }
        }
    }
    return {};
}

// Every range of the query dialog reads "from 到 to", the head count in 人 and
// the registered capital in 万.
TEST_F(PartnerTest, QueryRangesCarryTheirWords)
{
    Tsp_wldwfind_frm find;
    // The first name in each row is also the one used to find it. Comparing the whole row catches
    // a missing word as well as a box that slipped into a neighbouring row.
    const QStringList rows[] = {
        {"Edit56", "到", "Edit57", "人"},
        {"Edit1", "到", "Edit2", "万"},
        {"Edit7", "到", "Edit8"},
        {"Edit95", "到", "Edit96"},
        {"DateTimePicker17", "到", "DateTimePicker18"},
        {"DateTimePicker19", "到", "DateTimePicker20"},
        {"DateTimePicker7", "到", "DateTimePicker8"},
        {"DateTimePicker9", "到", "DateTimePicker10"},
        {"DateTimePicker11", "到", "DateTimePicker12"},
        {"DateTimePicker13", "到", "DateTimePicker14"},
        {"CheckBox1", "DateTimePicker1", "到", "DateTimePicker2"},
    };
    for (const QStringList &expected : rows) {
        QWidget *box = find.findChild<QWidget *>(expected.first());
        ASSERT_NE(box, nullptr) << expected.first().toStdString();
        EXPECT_EQ(rowOf(find.layout(), box), expected);
    }
    EXPECT_EQ(find.CheckBox1->text(), QStringLiteral("生日"));
    EXPECT_LE(find.sizeHint().width(), 1366) << "three boxes a row fit a 1366-pixel screen";
}

TEST_F(PartnerTest, QueryConditionsOnTheDatabase)
{
    // K1 has a quote in its name and a zcrq on the last day of March, K2 has the first of April,
    // and K3 has nulls that no range may match.
    run("insert into sp_wldwb (wldwbh, wldwmc, flbh, dgrs, zk, zrbh, ywyxm, zcrq, csrq) values "
        "('K1', '甲''s', '00000001', 10, 0.5, 'R1', '', '2024-03-31', '1990-12-28'), "
        "('K2', '乙', '000000010001', 50, 1, '', '业务甲', '2024-04-01', '1990-01-03'), "
        "('K3', '丙', '00000002', null, null, '', '', null, '1990-06-15')");
    Tsp_wldwfind_frm find;
    qv::Dataset target;
    find.ADOQuery_gd_temp = &target;
    // Collects the codes now in the opener's dataset. They are sorted because these checks concern
    // which partners match, not their order.
    auto codes = [&target] {
        QStringList out;
        for (target.first(); !target.eof(); target.next())
            out << target.str("wldwbh");
        out.sort();
        return out;
    };
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), (QStringList{"K1", "K2", "K3"}));
    // The typed quote must reach the database as part of the text and match inside the name.
    find.Edit51->setText("'s");
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), QStringList{"K1"});
    find.Edit51->clear();
    find.Edit56->setText("50"); // bounds swapped
    find.Edit57->setText("10");
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), (QStringList{"K1", "K2"}));
    find.Edit56->clear();
    find.Edit57->clear();
    find.Edit3->setText("批发");
    // The code, not the name, decides the category, and it includes what lies below it: K2 in
    // 000000010001 matches too.
    find.flbh = "00000001";
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), (QStringList{"K1", "K2"}));
    // Clearing the name is enough to drop the category condition: K3, from another branch, is
    // found further down.
    find.Edit3->clear();
    find.Edit66->setText("R1");
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), QStringList{"K1"});
    find.Edit66->clear();
    find.Edit67->setText("业务");
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), QStringList{"K2"});
    find.Edit67->setText("业_甲"); // a typed _ stands for any one character, as in the other boxes
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), QStringList{"K2"});
    find.Edit67->clear();
    find.DateTimePicker7->setChecked(true);
    // Both ends belong to the range: 31 March brings K1 in and 1 April leaves K2 out.
    find.DateTimePicker7->setDate(QDate(2024, 3, 1));
    find.DateTimePicker8->setChecked(true);
    find.DateTimePicker8->setDate(QDate(2024, 3, 31));
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), QStringList{"K1"});
    find.DateTimePicker7->setChecked(false);
    find.DateTimePicker8->setChecked(false);
    // birthdays across the year end, and within one month
    find.CheckBox1->setChecked(true);
    // Only month and day count. From 12-25 to 01-05 the range wraps round the year end and takes
    // 12-28 and 01-03, but not K3's 06-15.
    find.DateTimePicker1->setDate(QDate(2025, 12, 25));
    find.DateTimePicker2->setDate(QDate(2026, 1, 5));
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), (QStringList{"K1", "K2"}));
    find.DateTimePicker1->setDate(QDate(2026, 6, 1));
    find.DateTimePicker2->setDate(QDate(2026, 6, 20));
    find.SpeedButton1Click();
    EXPECT_EQ(codes(), QStringList{"K3"});
    // With the birthday condition off, a query that ran would no longer give K3 alone, so finding
    // K3 unchanged proves that the refused value stopped it.
    find.CheckBox1->setChecked(false);
    find.Edit96->setText("1.5");
    rec().clear();
    find.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"折扣(0到1)不能大于1!"});
    EXPECT_EQ(codes(), QStringList{"K3"}); // the opener's rows are untouched
}

// With currencies or staff performance switched off, the boxes the query
// dialog hides take their captions with them.
TEST_F(PartnerTest, QueryDialogHidesTheCaptionsOfSwitchedOffBoxes)
{
    const int bbmc = cur_sz.bbmc, xsyj = cur_sz.xsyj;
    // Both settings are switched before the dialog is built, and each round uses a new dialog.
    for (const bool on : {true, false}) {
        cur_sz.bbmc = on ? 1 : 0;
        cur_sz.xsyj = on ? 1 : 0;
        Tsp_wldwfind_frm find;
        for (const char *name : {"Label87", "Label40", "Label41", "Label49"}) {
            auto *label = find.findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_TRUE(label) << name;
            // The dialog is not shown here, so isVisible() would be false for every label;
            // isHidden() tells whether the label itself was hidden.
            EXPECT_EQ(label->isHidden(), !on) << name;
        }
        EXPECT_EQ(find.ComboBox87->isHidden(), !on);
        EXPECT_EQ(find.Edit66->isHidden(), !on);
    }
    cur_sz.bbmc = bbmc;
    cur_sz.xsyj = xsyj;
}

} // namespace
