// The shift-opening windows: this computer's POS (its identity, the proposal,
// the refusals before and in the dialog, red handed-over rows) and any POS;
// the handover's counted amounts typed through its grid.
#include "pos_local_fixture.h"
#include "support/ui.h"
#include "support/bare_window_manager.h"

#include "pos/sp_poskb.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/aqua_box.h"
#include "pos/sp_posjbadd.h"
#include "pos/sp_sdxx.h"
#include "shell/localdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

class ShiftWindowTest : public PosIdentityTest {
protected:
    void SetUp() override
    {
        PosIdentityTest::SetUp();
        run("insert into sp_sdxxb (sdbh, sdmc, sdty) values ('S1', '一店', 'N'), ('S9', '停店', 'Y')");
        run("insert into sp_bcmcb (bcmc, kssj, jssj) values ('早班', '08:00', '14:00'), ('晚班', '14:00', '22:00')");
    }
    /// This computer is POS 01 of shop S1 with the shifts 早班 and 晚班.
    void setIdentity()
    {
        qv::exec(qv::conn(qv::kConnLocalPos),
                 "insert into sp_pos_szb (bs, nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08, nr09, nr10)"
                 " values ('sdxx', 'S1', '一店', '', '', '早班', '08:00:00', '14:00:00', '晚班', '14:00:00', '22:00:00'),"
                 " ('posjh', '01', '', '', '', '', '', '', '', '', '')");
    }
    /// The handover of the newest shift (read into `shifts`), shown and
    /// active, on its 现金 line; null when it does not open.
    std::unique_ptr<Tsp_posjbadd_frm> openHandover(qv::Dataset &shifts)
    {
        shifts.open(db(), "select * from sp_poskbb order by id desc");
        auto w = std::make_unique<Tsp_posjbadd_frm>();
        w->ADOQuery_gd_temp = &shifts;
        if (!w->FormShow())
            return nullptr;
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!w->ClientDataSet1.locate("sklb", {"现金"}))
            return nullptr;
        return w;
    }
};

TEST_F(ShiftWindowTest, ThisPosWithoutIdentityShowsNothingAndOpensNothing)
{
    run("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc) values ('S1', '01', '2025-02-10', '早班')");
    Tsp_poskb_frm list;
    auto *p = list.frame();
    EXPECT_TRUE(p->ADOQuery1.isEmpty());
    p->SpeedButton1Click();
    EXPECT_TRUE(p->ADOQuery1.isEmpty());
    rec().onModal = [](QDialog *) {
        ADD_FAILURE() << "no dialog opens";
        return 0;
    };
    p->SpeedButton2Click();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kNoPosIdentity});
}

TEST_F(ShiftWindowTest, ThisPosOpensTheProposedShiftOnce)
{
    setIdentity();
    run("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc, jbbs) values ('S1', '01', '2025-02-10', '早班', 'Y'),"
        " ('S1', '02', '2025-02-10', '早班', 'N')");
    Tsp_poskb_frm list;
    auto *p = list.frame();
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1); // POS 02 is not this computer's
    struct Case {
        const char *je, *message;
    };
    const Case cases[] = {{"abc", "您输入的不是小数类型的开班零钱!"}, {"-1", "开班零钱不能小于零!"}, {"12.346", "开班成功!"}};
    withEdit<Tsp_poskbadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_poskbadd_frm *w) {
        EXPECT_EQ(w->windowTitle(), "添加本机POS开班");
        EXPECT_EQ(w->Edit20->text(), "S1");
        EXPECT_EQ(w->Edit22->text(), "01");
        EXPECT_EQ(w->DateTimePicker1->date(), QDate(2025, 2, 10));
        EXPECT_EQ(w->ComboBox11->currentText(), "晚班");
        EXPECT_EQ(w->Edit12->text(), "14:00:00");
        // the boxes the dialog fills are read-only and shaded; 开班零钱 is typed
        for (QLineEdit *box : {w->Edit20, w->Edit21, w->Edit22, w->Edit12, w->Edit13}) {
            EXPECT_TRUE(qv::isAquaBox(box)) << box->objectName().toStdString();
            EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
        }
        EXPECT_FALSE(qv::isAquaBox(w->Edit23));
        for (const Case &c : cases) {
            rec().clear();
            w->Edit23->setText(QString::fromUtf8(c.je));
            w->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.je;
        }
    });
    EXPECT_EQ(rows("select posjh, bcrq, bcmc, coalesce(kssj::text, '-'), coalesce(jssj::text, '-'),"
                   " coalesce(je::text, '-'), jbbs from sp_poskbb where posjh = '01' order by id"),
              (QStringList{"01=2025-02-10=早班=-=-=-=Y", "01=2025-02-10=晚班=14:00:00=22:00:00=12.35=N"}));
    EXPECT_EQ(p->ADOQuery1.recordCount(), 2);
    EXPECT_EQ(p->ADOQuery1.str("bcmc"), "晚班");

    // the POS has an open shift now: 添加 refuses before any dialog
    rec().clear();
    rec().onModal = [](QDialog *) {
        ADD_FAILURE() << "no dialog opens";
        return 0;
    };
    p->SpeedButton2Click();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kThisPosOpenShift});
}

TEST_F(ShiftWindowTest, AnyPosChecksTheShopAndThePosNumber)
{
    Tsp_qbposkb_frm list;
    auto *p = list.frame();
    struct Case {
        const char *shop, *pos, *shift, *message;
    };
    const Case cases[] = {
        {"", "01", "早班", "商店编号不能为空!"},
        {"S9", "01", "早班", "商店编号已经被停用,不能再用!"},
        {"S1", "1", "早班", "没有这个POS机号,请从下拉框中选择!"},
        {"S1", "01", "中班", "没有这个班次名称,请从下拉框中选择!"},
        {"S1", "01", "早班", "开班成功!"},
    };
    withEdit<Tsp_qbposkbadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_qbposkbadd_frm *w) {
        EXPECT_EQ(w->windowTitle(), "添加全部POS开班");
        // here the shop number is typed; the name and the times stay read-only and shaded
        EXPECT_FALSE(qv::isAquaBox(w->Edit20) || w->Edit20->isReadOnly());
        for (QLineEdit *box : {w->Edit21, w->Edit12, w->Edit13})
            EXPECT_TRUE(qv::isAquaBox(box) && box->isReadOnly()) << box->objectName().toStdString();
        for (const Case &c : cases) {
            rec().clear();
            w->Edit20->setText(QString::fromUtf8(c.shop));
            w->ComboBox1->setCurrentText(QString::fromUtf8(c.pos));
            w->ComboBox11->setCurrentText(QString::fromUtf8(c.shift));
            w->DateTimePicker1->setDate(QDate(2025, 2, 10));
            w->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.shop << c.pos << c.shift;
        }
    });
    EXPECT_EQ(rows("select sdbh, sdmc, posjh, bcmc from sp_poskbb"), QStringList{"S1=一店=01=早班"});
    EXPECT_EQ(p->ADOQuery1.recordCount(), 1);
}

// Keys of the any-POS windows: in the opening dialog the POS number box
// keeps Enter to itself (and never adds the typed text to its list) while
// the shift box runs 确定; in the query dialog Enter in a combo box runs the
// query unless its list is open.
TEST_F(ShiftWindowTest, AnyPosKeysFollowTheirBoxes)
{
    run("insert into sp_poskbb (sdbh, sdmc, posjh, bcrq, bcmc) values ('S1', '一店', '02', '2025-02-10', '早班'),"
        " ('S1', '一店', '03', '2025-02-10', '晚班')");
    Tsp_qbposkb_frm list;
    auto *p = list.frame();
    withEdit<Tsp_qbposkbadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_qbposkbadd_frm *w) {
        w->show();
        qvtest::pump();
        w->Edit20->setText("S1");
        w->ComboBox11->setCurrentText("早班");
        w->ComboBox1->setFocus();
        w->ComboBox1->setCurrentText("1");
        rec().clear();
        QTest::keyClick(w->ComboBox1->lineEdit(), Qt::Key_Return);
        qvtest::pump();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(' ').toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_LT(w->ComboBox1->findText("1", Qt::MatchExactly), 0);
        w->ComboBox11->setFocus();
        QTest::keyClick(w->ComboBox11->lineEdit(), Qt::Key_Return);
        qvtest::pump();
        EXPECT_EQ(rec().texts(), QStringList{"没有这个POS机号,请从下拉框中选择!"});
        w->hide();
    });
    EXPECT_EQ(rows("select count(*) from sp_poskbb"), QStringList{"2"});

    ShiftQueryDialog find(qv::pos::ShiftScope::AllPos, nullptr);
    find.ADOQuery_gd_temp = &p->ADOQuery1;
    find.show();
    qvtest::pump();
    struct Case {
        QComboBox *box;
        const char *text;
        bool listOpen;
        int found; ///< rows after Enter; -1: no query ran
    };
    const Case cases[] = {{find.ComboBox11, "晚班", false, 1},
                          {find.ComboBox11, "早班", true, -1},
                          {find.ComboBox1, "2", false, 0},
                          {find.ComboBox1, "02", false, 1}};
    for (const Case &c : cases) {
        find.ComboBox11->setCurrentText(QString());
        find.ComboBox1->setCurrentText(QString());
        p->SpeedButton1Click(); // every row
        ASSERT_EQ(p->ADOQuery1.recordCount(), 2);
        c.box->setFocus();
        c.box->setCurrentText(QString::fromUtf8(c.text));
        if (c.listOpen)
            c.box->showPopup();
        QTest::keyClick(c.box->lineEdit(), Qt::Key_Return);
        qvtest::pump();
        if (c.listOpen)
            c.box->hidePopup();
        EXPECT_EQ(p->ADOQuery1.recordCount(), c.found < 0 ? 2 : c.found) << c.text;
    }
}

// The query dialog of all POS frees its shop picker when it closes: the next
// choice reads the shops afresh, a shop added meanwhile among them.
TEST_F(ShiftWindowTest, AnyPosQueryFreesItsShopPickerOnClosing)
{
    ShiftQueryDialog find(qv::pos::ShiftScope::AllPos, nullptr);
    QStringList offered;
    rec().onModal = [&](QDialog *d) {
        auto *shops = dynamic_cast<Tsp_sdxxselect_frm *>(d);
        if (!shops)
            return int(QDialog::Rejected);
        qv::Dataset &ds = shops->frame()->ADOQuery1;
        QStringList codes;
        for (int r = 0; r < ds.recordCount(); ++r)
            codes << ds.valueAt(r, ds.fieldIndex("sdbh")).toString();
        codes.sort();
        offered << codes.join(',');
        EXPECT_TRUE(ds.locate("sdbh", {"S1"}));
        shops->SpeedButton10Click();
        return int(QDialog::Accepted);
    };
    find.show();
    find.SpeedButton5Click();
    EXPECT_EQ(find.EditShop->text(), "S1");
    EXPECT_EQ(find.findChildren<Tsp_sdxxselect_frm *>().size(), 1);
    run("insert into sp_sdxxb (sdbh, sdmc, sdty) values ('S2', '二店', 'N')");
    find.reject(); // 退出, Esc and the close box
    EXPECT_EQ(find.findChildren<Tsp_sdxxselect_frm *>().size(), 0);
    find.show();
    find.SpeedButton5Click();
    rec().onModal = nullptr;
    EXPECT_EQ(offered, (QStringList{"S1,S9", "S1,S2,S9"}));
}

/// The lines of the dialog as "sklb=hjje=ys=ss=cy=cyyy", sorted (the
/// dialog keeps the database's order of the names).
QStringList dialogLines(Tsp_posjbadd_frm &w)
{
    QStringList out;
    qv::Dataset &ds = w.ClientDataSet1;
    for (int row = 0; row < ds.recordCount(); ++row) {
        ds.moveTo(row);
        out << QStringList{ds.str("sklb"), ds.text("hjje"), ds.text("ys"), ds.text("ss"), ds.text("cy"),
                           ds.str("cyyy")}
                   .join('=');
    }
    out.sort();
    return out;
}

TEST_F(ShiftWindowTest, HandoverDialogCountsSavesAndShows)
{
    run("delete from sp_pos_sklbb where sklb not in ('现金', '积分', '更多收款')");
    const qint64 id = qv::pos::openShift(db(), {"S1", "一店", "01", QDate(2025, 2, 10), "早班", "", "", "5"},
                                         qv::pos::ShiftScope::AllPos);
    run("insert into sp_posb (djbh, sdbh, posjh, bcrq, bcmc, sfsh) values ('XP1', 'S1', '01', '2025-02-10', '早班', 'Y')");
    run("insert into sp_posskb (djbh, sklb, je, ys) values ('XP1', '现金', 115, 115), ('XP1', '积分', 15, 15),"
        " ('XP1', '更多收款', 8, 8)");
    qv::Dataset shifts;
    shifts.open(db(), "select * from sp_poskbb order by id desc");
    ASSERT_EQ(shifts.recordCount(), 1);
    {
        Tsp_posjbadd_frm w;
        w.ADOQuery_gd_temp = &shifts;
        ASSERT_TRUE(w.FormShow());
        EXPECT_EQ(w.windowTitle(), "交班");
        EXPECT_EQ(w.Edit3->text(), "2025-02-10");
        EXPECT_EQ(w.Edit23->text(), "5.00");
        EXPECT_EQ(w.Edit1->text(), "0.00");
        EXPECT_EQ(dialogLines(w), (QStringList{"现金=115.00=115.00=115.00=0.00=", "积分=15.00=15.00=15.00=0.00="}));
        // the cashier counts 100 in cash: the difference follows the entry
        ASSERT_TRUE(w.ClientDataSet1.locate("sklb", {"现金"}));
        w.ClientDataSet1.edit();
        w.ClientDataSet1.setValue("ss", 100);
        w.ClientDataSet1.setValue("cyyy", "少收");
        w.ClientDataSet1.post();
        EXPECT_EQ(w.ClientDataSet1.text("cy"), "15.00");
        struct Case {
            const char *typed, *message;
        };
        const Case cases[] = {{"abc", "您输入的不是小数类型的给下一班零钱!"}, {"-1", "给下一班零钱不能小于零!"},
                              {"12.346", "交班成功!"}};
        for (const Case &c : cases) {
            rec().clear();
            w.Edit1->setText(QString::fromUtf8(c.typed));
            w.SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        }
    }
    EXPECT_EQ(rows("select jbbs, hjje, ys, ss, cy, gxyblq from sp_poskbb"), QStringList{"Y=130=130=115=15=12.35"});
    EXPECT_EQ(shifts.str("jbbs"), "Y"); // the caller's rows show the handover
    {
        Tsp_qbposjbadd_frm w;
        w.lx = "look";
        w.ADOQuery_gd_temp = &shifts;
        ASSERT_TRUE(w.FormShow());
        EXPECT_EQ(w.windowTitle(), "查看");
        EXPECT_FALSE(w.SpeedButton1->isVisibleTo(&w));
        EXPECT_FALSE(w.SpeedButton57->isEnabled());
        EXPECT_FALSE(w.SpeedButton58->isEnabled());
        EXPECT_EQ(w.Edit1->text(), "12.35");
        EXPECT_EQ(dialogLines(w), (QStringList{"现金=115.00=115.00=100.00=15.00=少收", "积分=15.00=15.00=15.00=0.00="}));
    }
    // the all-POS dialog repeats the handover with the same lines and the
    // change kept for the next shift, which 确定 keeps
    {
        Tsp_qbposjbadd_frm w;
        w.ADOQuery_gd_temp = &shifts;
        ASSERT_TRUE(w.FormShow());
        EXPECT_EQ(dialogLines(w), (QStringList{"现金=115.00=115.00=100.00=15.00=少收", "积分=15.00=15.00=15.00=0.00="}));
        EXPECT_EQ(id, shifts.value("id").toLongLong());
        EXPECT_EQ(w.Edit1->text(), "12.35");
        rec().clear();
        w.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"交班成功!"});
    }
    EXPECT_EQ(rows("select jbbs, hjje, ys, ss, cy, gxyblq from sp_poskbb"), QStringList{"Y=130=130=115=15=12.35"});
}

// The cashier's count through the window: 170 typed in 盘点金额 of a payment
// type that took 177.50 and Tab gives 差异金额 7.50 at once; another count and
// a click outside the grid post it too, without 确定.
TEST_F(ShiftWindowTest, HandoverDifferenceFollowsEachCountAsTheCellIsLeft)
{
    run("delete from sp_pos_sklbb where sklb not in ('现金', '更多收款')");
    qv::pos::openShift(db(), {"S1", "一店", "01", QDate(2025, 2, 10), "早班", "", "", "5"}, qv::pos::ShiftScope::AllPos);
    run("insert into sp_posb (djbh, sdbh, posjh, bcrq, bcmc, sfsh) values ('XP1', 'S1', '01', '2025-02-10', '早班', 'Y')");
    run("insert into sp_posskb (djbh, sklb, je, ys) values ('XP1', '现金', 177.5, 177.5)");
    qv::Dataset shifts;
    const std::unique_ptr<Tsp_posjbadd_frm> shown = openHandover(shifts);
    ASSERT_NE(shown, nullptr);
    Tsp_posjbadd_frm &w = *shown;
    qv::DataGrid *grid = w.DBGridEh1;
    qv::Dataset &lines = w.ClientDataSet1;
    const QModelIndex count = grid->gridModel()->index(lines.currentRow(), grid->columnByField("ss")->index());
    auto typeCount = [&](const QString &text) {
        grid->setFocus();
        grid->setCurrentIndex(count);
        grid->edit(count);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(count));
        if (!editor)
            return static_cast<QLineEdit *>(nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    };
    QLineEdit *editor = typeCount("170");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_FALSE(lines.isEditing());
    EXPECT_EQ(lines.text("ss"), "170.00");
    EXPECT_EQ(lines.text("cy"), "7.50");

    ASSERT_NE(typeCount("180"), nullptr);
    QTest::mouseClick(w.Edit1, Qt::LeftButton);
    EXPECT_TRUE(w.Edit1->hasFocus());
    EXPECT_FALSE(lines.isEditing());
    EXPECT_EQ(lines.text("ss"), "180.00");
    EXPECT_EQ(lines.text("cy"), "-2.50");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// 盘点金额 and 差异原因 take what is typed right after one click on the
// cell: the first click into the grid, and a click on the cell already
// selected (where the editor waits for a possible double click, and the keys
// typed meanwhile had been lost).
TEST_F(ShiftWindowTest, HandoverCellsTakeTypingAfterOneClick)
{
    run("delete from sp_pos_sklbb where sklb not in ('现金', '更多收款')");
    qv::pos::openShift(db(), {"S1", "一店", "01", QDate(2025, 2, 10), "早班", "", "", "5"}, qv::pos::ShiftScope::AllPos);
    const struct {
        const char *field;
        const char *typed;
        const char *stored;
        bool selected; ///< the cell was clicked before, a while ago
    } cases[] = {
        {"ss", "12", "12.00", false},
        {"cyyy", "少找零", "少找零", false},
        {"ss", "12", "12.00", true},
        {"cyyy", "少找零", "少找零", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.selected ? " selected before" : " first"));
        qv::Dataset shifts;
        const std::unique_ptr<Tsp_posjbadd_frm> shown = openHandover(shifts);
        ASSERT_NE(shown, nullptr);
        Tsp_posjbadd_frm &w = *shown;
        qv::DataGrid *grid = w.DBGridEh1;
        qv::Dataset &lines = w.ClientDataSet1;
        const int row = lines.currentRow();
        const QModelIndex cell = grid->gridModel()->index(row, grid->columnByField(c.field)->index());
        QTest::mouseClick(w.Edit1, Qt::LeftButton);
        if (c.selected)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        ASSERT_EQ(grid->currentIndex(), cell);
        // each key to where the focus is then, as the keyboard sends it
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        grid->commitEditor();
        EXPECT_EQ(lines.text(c.field), QString::fromUtf8(c.stored));
    }
}

// Back office under a window manager that activates nothing as the active
// window closes: the shift opened ("开班成功!" closed, the dialog gone), the
// list window is the active one again.
TEST_F(ShiftWindowTest, OpeningEndsWithTheListWindowActive)
{
    setIdentity();
    run("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc, jbbs) values ('S1', '01', '2025-02-10', '早班', 'Y')");
    Tsp_poskb_frm list;
    qvtest::showActive(&list);
    const QStringList texts = qvtest::underABareWindowManager([&] { list.frame()->SpeedButton2Click(); },
                                                              [](QWidget *shown) {
                                                                  if (auto *d = qobject_cast<Tsp_poskbadd_frm *>(shown)) {
                                                                      d->Edit23->setText("5");
                                                                      d->SpeedButton1Click();
                                                                  } else {
                                                                      qvtest::answerBox(shown);
                                                                  }
                                                              });
    EXPECT_EQ(texts, QStringList{qv::pos::kShiftOpened});
    EXPECT_EQ(qvtest::activeAfterwards(&list), &list);
    EXPECT_EQ(rows("select count(*) from sp_poskbb where jbbs = 'N'"), QStringList{"1"});
}

} // namespace
