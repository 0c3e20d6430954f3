// The handover lists (本机POS交班, 全部POS交班): opened from the menu, the
// shift handed over, approved and reversed and its handover deleted through
// the list's tool bar with the operator's messages, and a step refused when
// another workstation changed the shift meanwhile.
#include "pos_local_fixture.h"
#include "support/ui.h"
#include "support/bare_window_manager.h"

#include "documents/doc_query_dialog.h"
#include "pos/sp_posjb.h"
#include "pos/sp_posjbadd.h"
#include "pos/sp_sdxx.h"
#include "shell/actionregistry.h"
#include "shell/sp_pos_identity.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

// Declared outside the anonymous namespace on purpose: inside it the name would mean a separate
// function with internal linkage, and the call in SetUp would find no definition.
void qv_register_pos_windows();

namespace {

using qvtest::RacingRecorder;

// A test starts from two open shifts of shop S1 with the same date and shift name: POS 01, which
// has one sale, and POS 02, which has none. The lists are opened through their registered actions
// and then reached through the global window pointers, so the fixture has to delete them itself.
class HandoverListTest : public PosIdentityTest {
protected:
    void SetUp() override
    {
        // The base goes first because the statements below already use its connections, db() and
        // run().
        PosIdentityTest::SetUp();
        // this computer is POS 01 of shop S1
        qv::exec(qv::conn(qv::kConnLocalPos),
                 "insert into sp_pos_szb (bs, nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08, nr09, nr10)"
                 " values ('sdxx', 'S1', '一店', '', '', '早班', '08:00:00', '14:00:00', '', '', ''),"
                 " ('posjh', '01', '', '', '', '', '', '', '', '', '')");
        run("insert into sp_sdxxb (sdbh, sdmc, sdty) values ('S1', '一店', 'N')");
        // Two payment types are left, which is why a handed-over shift has two lines below, as in
        // "Y N green 2". Keeping another type here would change those counts.
        run("delete from sp_pos_sklbb where sklb not in ('现金', '积分')");
        // The id is kept because the shift of POS 02, opened next, shares shop, date and shift
        // name, so checks on the stored row narrow by id.
        here = qv::pos::openShift(db(), {"S1", "一店", "01", QDate(2025, 2, 10), "早班", "", "", "5"},
                                  qv::pos::ShiftScope::AllPos);
        qv::pos::openShift(db(), {"S1", "一店", "02", QDate(2025, 2, 10), "早班", "", "", "0"},
                           qv::pos::ShiftScope::AllPos);
        // The sale carries no shift id. It agrees with the first shift in shop, POS, date and
        // shift name, so the takings of 80 + 15 = 95 belong to POS 01 while POS 02 has none.
        run("insert into sp_posb (djbh, sdbh, posjh, bcrq, bcmc, sfsh) values ('XP1', 'S1', '01', '2025-02-10', '早班', 'Y')");
        run("insert into sp_posskb (djbh, sklb, je, ys) values ('XP1', '现金', 80, 80), ('XP1', '积分', 15, 15)");
        qv_register_pos_windows();
    }
    void TearDown() override
    {
        // The windows go before the base TearDown so that they don't outlive what the base set up
        // beneath them. A test may have opened just one list; deleting a null pointer does
        // nothing.
        delete sp_posjb_frm;
        delete sp_qbposjb_frm;
        PosIdentityTest::TearDown();
    }
    /// The list's current shift as "jbbs sfsh", the colour of its row and its lines.
    static QString shown(qv::docs::DocListWindow *w)
    {
        // Reads the window's own datasets, not the tables, so a step that stores its change
        // without refreshing the list shows up as a stale text.
        qv::Dataset *h = w->headerQuery();
        const QColor c = w->headerRowColor(h->currentRow());
        // Blue is compared exactly, while any other valid colour reads as "green" and an invalid
        // one as "plain". A new shade for handed-over shifts would pass unnoticed here.
        const QString colour = c == QColor(Qt::blue) ? "blue" : c.isValid() ? "green" : "plain";
        return QStringList{h->str("jbbs"), h->str("sfsh"), colour, QString::number(w->lineQuery()->recordCount())}
            .join(' ');
    }
    // Id of the shift of POS 01, set in SetUp for every test.
    qint64 here = 0;
};

// The two shifts from SetUp tell the lists apart: the list of this POS must show one row, with the
// id in `here`, and the list of all POS must show two.
TEST_F(HandoverListTest, MenuOpensThisPosAndAllPosLists)
{
    // Asserted first because the next line fetches the opener and calls it in one expression.
    ASSERT_TRUE(qv::isActionRegistered("xsgl_posjb"));
    qv::actionOpener("xsgl_posjb")();
    ASSERT_NE(sp_posjb_frm, nullptr);
    EXPECT_EQ(sp_posjb_frm->windowTitle(), "本机POS交班");
    EXPECT_EQ(sp_posjb_frm->headerQuery()->recordCount(), 1); // POS 02 is not this computer's
    EXPECT_EQ(sp_posjb_frm->headerQuery()->value("id").toLongLong(), here);
    EXPECT_EQ(sp_posjb_frm->SpeedButton2->text(), "交班&N");
    EXPECT_TRUE(sp_posjb_frm->SpeedButton3->isHidden()); // nothing to modify: the tool bar is declared
    EXPECT_TRUE(sp_posjb_frm->Panel99->isHidden());      // no goods
    // 全部 keeps to this POS as well
    sp_posjb_frm->SpeedButton1Click();
    EXPECT_EQ(sp_posjb_frm->headerQuery()->recordCount(), 1);
    // a double click looks at the shift in the handover dialog
    QString looked;
    // Takes the place of the dialog's modal run: it notes class and title and returns 0, which is
    // QDialog::Rejected, so looking at the shift enters nothing.
    rec().onModal = [&looked](QDialog *d) {
        looked = QString::fromLatin1(d->metaObject()->className()) + " " + d->windowTitle();
        return 0;
    };
    sp_posjb_frm->DBGridEh1DblClick();
    // The handler refers to the local `looked`, so it is removed before that variable goes out of
    // scope.
    rec().onModal = nullptr;
    EXPECT_EQ(looked, "Tsp_posjbadd_frm 查看");

    qv::actionOpener("xsgl_qbposjb")();
    ASSERT_NE(sp_qbposjb_frm, nullptr);
    EXPECT_EQ(sp_qbposjb_frm->windowTitle(), "全部POS交班");
    EXPECT_EQ(sp_qbposjb_frm->headerQuery()->recordCount(), 2);
    EXPECT_EQ(sp_qbposjb_frm->DBGridEh1->columnByField("cy")->title(), "差异总额");
}

// One shift is led through its whole life, from "N N" over "Y N" to "Y Y" and back again. Each
// case starts from the state the one before it left, so the cases can't be reordered or dropped
// singly without changing the expected texts of those after them.
TEST_F(HandoverListTest, HandOverApproveReverseAndDeleteThroughTheList)
{
    qv::actionOpener("xsgl_posjb")();
    Tsp_posjb_frm *w = sp_posjb_frm;
    ASSERT_NE(w, nullptr);
    using Step = void (*)(qv::docs::DocListWindow *);
    // handOverCurrent also takes a scope, so it is wrapped to fit Step. The lambda captures
    // nothing and can therefore become a plain function pointer; the + in the table forces that
    // conversion.
    const auto handOver = [](qv::docs::DocListWindow *l) { qv::pos::handOverCurrent(l, qv::pos::ShiftScope::ThisPos); };
    rec().onModal = [](QDialog *d) {
        auto *dialog = qobject_cast<Tsp_posjbadd_frm *>(d);
        EXPECT_NE(dialog, nullptr);
        // EXPECT_NE records a failure but goes on, and ASSERT_NE can't be used in a lambda that
        // returns a value, so the pointer is tested again before use.
        if (dialog) {
            dialog->Edit1->setText("3");
            dialog->SpeedButton1Click();
        }
        // Returns what SpeedButton1Click left on the dialog rather than a fixed Accepted, so that
        // a handover the dialog did not take isn't reported as done.
        return d->result();
    };
    struct Case {
        const char *what;
        Step step;
        QStringList messages; ///< questions and messages, in order
        const char *after;    ///< jbbs sfsh colour lines
    };
    // A refused step has one message and repeats the state before it: approving the open shift
    // stays at "N N plain 0". Approving, reversing and deleting list just their question, so
    // success must add no further message. Handing over is the reverse, with no question but a
    // closing message.
    const Case cases[] = {
        {"approve an open shift", &qv::pos::approveCurrent, {qv::pos::kNotHandedOverYet}, "N N plain 0"},
        {"reverse an open shift", &qv::pos::reverseCurrent, {qv::pos::kNotApprovedYet}, "N N plain 0"},
        {"delete an open handover", &qv::pos::deleteCurrentHandover, {qv::pos::kNotHandedOverNoDelete}, "N N plain 0"},
        {"hand over", +handOver, {qv::pos::kHandedOver}, "Y N green 2"},
        {"approve", &qv::pos::approveCurrent, {qv::pos::kApproveQuestion}, "Y Y blue 2"},
        {"hand over an approved shift", +handOver, {qv::pos::kApprovedNoHandover}, "Y Y blue 2"},
        {"delete an approved handover", &qv::pos::deleteCurrentHandover, {qv::pos::kApprovedNoDelete}, "Y Y blue 2"},
        {"approve again", &qv::pos::approveCurrent, {qv::pos::kApprovedAlready}, "Y Y blue 2"},
        {"reverse", &qv::pos::reverseCurrent, {qv::pos::kReverseQuestion}, "Y N green 2"},
        {"delete the handover", &qv::pos::deleteCurrentHandover, {"真的要删除这条数据吗?"}, "N N plain 0"},
    };
    for (const Case &c : cases) {
        // Leaves this step's texts alone in the recorder. onModal has to survive the call, as the
        // handover cases still need it. No answers are queued, so the walk relies on questions
        // being answered yes by default.
        rec().clear();
        c.step(w);
        EXPECT_EQ(rec().texts(), c.messages) << c.what;
        EXPECT_EQ(shown(w), c.after) << c.what;
    }
    rec().onModal = nullptr;
    // Deleting the handover removes the lines but keeps the shift's row, open again and with hjje
    // and gxyblq back at 0.
    EXPECT_EQ(rows("select jbbs, sfsh, hjje, gxyblq from sp_poskbb where id = " + QString::number(here)),
              QStringList{"N=N=0=0"});
    // Counting the whole table is enough here, since the shift of POS 02 was never handed over and
    // has no lines.
    EXPECT_EQ(rows("select count(*) from sp_poskbmxb"), QStringList{"0"});
}

// The lower grid holds the takings by payment type: both lists name it so in
// 导出 and in the file they propose. The all-POS query dialog picks the shop
// with ▼ beside 商店编号 and lists that shop's shifts.
TEST_F(HandoverListTest, PaymentTypeLinesNamedAndTheAllPosQueryPicksTheShop)
{
    // The second shop's POS is numbered 01 as well, so a query that looked at the POS number and
    // ignored the shop would return shifts of both shops.
    run("insert into sp_sdxxb (sdbh, sdmc, sdty) values ('S2', '二店', 'N')");
    qv::pos::openShift(db(), {"S2", "二店", "01", QDate(2025, 2, 10), "早班", "", "", "0"},
                       qv::pos::ShiftScope::AllPos);
    qv::actionOpener("xsgl_posjb")();
    qv::actionOpener("xsgl_qbposjb")();
    ASSERT_NE(sp_posjb_frm, nullptr);
    ASSERT_NE(sp_qbposjb_frm, nullptr);
    // The proposed file name ends in the current date in yyyyMMdd form, so the expected one is put
    // together at run time.
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const std::pair<qv::docs::DocListWindow *, QString> lists[] = {{sp_posjb_frm, "本机POS交班"},
                                                                   {sp_qbposjb_frm, "全部POS交班"}};
    for (const auto &[list, word] : lists) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(list->N62->text(), word + "列表");
        EXPECT_EQ(list->N63->text(), word + "收款类别");
        // The window is captured as `l = list` because a structured binding can't portably be
        // captured by its own name in C++17.
        EXPECT_EQ(qvtest::proposedSaveName(rec(), [l = list] { l->N63Click(); }), word + "收款类别" + today);
    }

    QString picked, hint;
    // Serves two nested dialogs. SpeedButton5Click brings the query dialog here first; its
    // pickerClick then opens the shop selection, which enters this same handler again before the
    // outer call has finished.
    rec().onModal = [&](QDialog *d) {
        if (auto *shops = dynamic_cast<Tsp_sdxxselect_frm *>(d)) {
            // Puts the selection on S2 before it is confirmed; otherwise whatever row happened to
            // be current would be picked.
            EXPECT_TRUE(shops->frame()->ADOQuery1.locate("sdbh", {"S2"}));
            shops->SpeedButton10Click();
            return int(QDialog::Accepted);
        }
        auto *find = qobject_cast<qv::docs::DocQueryDialog *>(d);
        if (!find)
            return int(QDialog::Rejected);
        // Without a picker button `hint` stays empty, and the comparison after the dialog fails
        // instead of a null pointer being used.
        if (QToolButton *b = find->pickerButton("Edit1"))
            hint = b->objectName() + " " + b->toolTip();
        find->pickerClick("Edit1");
        picked = find->lineEdit("Edit1")->text();
        // The search is run by this button's handler while the dialog is still in the modal call.
        // The Rejected returned afterwards doesn't undo it, and the rows checked below come from
        // here.
        find->SpeedButton1Click();
        return int(QDialog::Rejected);
    };
    sp_qbposjb_frm->SpeedButton5Click();
    rec().onModal = nullptr;
    EXPECT_EQ(hint, "SpeedButton5 选择");
    EXPECT_EQ(picked, "S2");
    qv::Dataset *h = sp_qbposjb_frm->headerQuery();
    QStringList shown;
    // Shop and POS number are joined for each row: the three stored shifts would read S101, S102
    // and S201, and the query for S2 may leave just the last.
    for (int r = 0; r < h->recordCount(); ++r)
        shown << h->valueAt(r, h->fieldIndex("sdbh")).toString() + h->valueAt(r, h->fieldIndex("posjh")).toString();
    EXPECT_EQ(shown, QStringList{"S201"});
}

// The shift names the query dialogs offer: this computer's shifts on the list
// of this POS, every name of the register on the list of all POS.
TEST_F(HandoverListTest, QueryDialogsOfferTheirOwnShiftNames)
{
    // No shift was opened under 夜班, so the name tells the two sources apart: it is in the register
    // but not among this computer's shifts.
    run("insert into sp_bcmcb (bcmc) values ('早班'), ('夜班')");
    qv::actionOpener("xsgl_posjb")();
    qv::actionOpener("xsgl_qbposjb")();
    ASSERT_NE(sp_posjb_frm, nullptr);
    ASSERT_NE(sp_qbposjb_frm, nullptr);
    // The names for the second list are read from the register in the database's own order, so the
    // test depends neither on other names stored there nor on the collation.
    const std::pair<qv::docs::DocListWindow *, QStringList> lists[] = {
        {sp_posjb_frm, QStringList{"早班"}}, {sp_qbposjb_frm, rows("select bcmc from sp_bcmcb order by bcmc")}};
    for (const auto &[list, names] : lists) {
        QStringList offered;
        rec().onModal = [&offered](QDialog *d) {
            if (auto *find = qobject_cast<qv::docs::DocQueryDialog *>(d)) {
                QComboBox *c = find->comboBox("ComboBox11");
                // The test of `c` in the loop condition covers a missing combo box: nothing is
                // offered then and the comparison below fails.
                for (int i = 0; c && i < c->count(); ++i)
                    offered << c->itemText(i);
            }
            return int(QDialog::Rejected);
        };
        list->SpeedButton5Click();
        rec().onModal = nullptr;
        // A blank entry in the box is not a shift name and is left out of the comparison.
        offered.removeAll(QString());
        EXPECT_EQ(offered, names) << list->windowTitle().toStdString();
    }
}

// New POS settings saved while 本机POS交班 and its query dialog are open:
// 最近, 全部 and 确定 take the POS as it is then (the dialog was made before).
TEST_F(HandoverListTest, ThisPosIsReadAtEachQuery)
{
    qv::actionOpener("xsgl_posjb")();
    ASSERT_NE(sp_posjb_frm, nullptr);
    qv::docs::DocListWindow *w = sp_posjb_frm;
    auto posShown = [w] {
        QStringList out;
        qv::Dataset *h = w->headerQuery();
        for (int r = 0; r < h->recordCount(); ++r)
            out << h->valueAt(r, h->fieldIndex("posjh")).toString();
        return out;
    };
    // The dialog is used again after its modal call has returned. QPointer turns null if the
    // window destroys it, so the ASSERT_TRUE below also proves that the window keeps it.
    QPointer<qv::docs::DocQueryDialog> find;
    rec().onModal = [&find](QDialog *d) {
        find = qobject_cast<qv::docs::DocQueryDialog *>(d);
        return int(QDialog::Rejected);
    };
    w->SpeedButton5Click();
    rec().onModal = nullptr;
    ASSERT_TRUE(find);
    EXPECT_EQ(posShown(), QStringList{"01"});

    // Storing the number and loading the settings belong together as one change of POS. The result
    // of load_pos_settings() is passed on so that a failed load stops the test at once.
    const auto posIs = [](const char *posjh) {
        qv::exec(qv::conn(qv::kConnLocalPos), "update sp_pos_szb set nr01 = :p where bs = 'posjh'", {{"p", QString::fromLatin1(posjh)}});
        return load_pos_settings();
    };
    // std::function is used here because the steps capture the window or the dialog, which a plain
    // function pointer can't hold.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"最近", [w] { w->SpeedButton66Click(); }},
        {"全部", [w] { w->SpeedButton1Click(); }},
        {"确定", [&find] { find->SpeedButton1Click(); }},
    };
    // Each round first goes back to POS 01 and reloads the list. Without that, the second step
    // would start from the 02 the first one left and would pass even if it queried nothing.
    for (const auto &[what, step] : steps) {
        ASSERT_TRUE(posIs("01"));
        w->SpeedButton66Click();
        ASSERT_EQ(posShown(), QStringList{"01"});
        ASSERT_TRUE(posIs("02"));
        step();
        EXPECT_EQ(posShown(), QStringList{"02"}) << what;
    }
    EXPECT_EQ(rec().texts(), QStringList{});
}

// The shifts stand with their money after the shift's name; a shift's lines,
// which all carry the shift's id, stand by payment type.
TEST_F(HandoverListTest, GridsInTheirOrderAndTheLinesByPaymentType)
{
    // The expected order is taken from the database, as citext values sort by its collation and
    // not by QString's comparison.
    const QStringList sorted =
        rows("select t::text from unnest(array['会员卡', '现金', '积分']::citext[]) as t order by t");
    // stored against their order
    run("delete from sp_poskbmxb");
    // Inserted in reverse, so that a query without an order, returning rows as they were stored,
    // would not give the expected sequence by chance.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        run("insert into sp_poskbmxb (id, sklb, hjje, jm, ys, ss, cy) values (" + QString::number(here) + ", '"
            + *it + "', 1, 0, 1, 1, 0)");
    // The lines were written directly, so the shift is marked as handed over by hand to go with
    // them.
    run("update sp_poskbb set jbbs = 'Y' where id = " + QString::number(here));
    // Takes the visible columns in sequence, so the comparisons below fail on a moved column as
    // well as on one hidden or added.
    const auto fields = [](qv::DataGrid *g) {
        QStringList out;
        for (qv::DataGridColumn *c : g->visibleColumns())
            out << c->fieldName();
        return out;
    };
    for (const char *action : {"xsgl_posjb", "xsgl_qbposjb"}) {
        SCOPED_TRACE(action);
        qv::actionOpener(action)();
        // The casts are needed because the two windows are different classes, and the conditional
        // operator doesn't look for a common base by itself.
        qv::docs::DocListWindow *w = QString::fromLatin1(action) == "xsgl_posjb"
                                         ? static_cast<qv::docs::DocListWindow *>(sp_posjb_frm)
                                         : static_cast<qv::docs::DocListWindow *>(sp_qbposjb_frm);
        ASSERT_NE(w, nullptr);
        // The parentheses around the list keep the commas inside its braces from being read by the
        // macro as further arguments.
        EXPECT_EQ(fields(w->DBGridEh1),
                  (QStringList{"sdbh", "sdmc", "posjh", "bcrq", "bcmc", "je", "hjje", "jm", "ys", "ss", "cy", "gxyblq",
                               "jbbs", "jbyxm", "cj_jbrq", "kbyxm", "kssj", "jssj", "sfsh", "shrxm", "shrq",
                               "cj_kbrq"}));
        EXPECT_EQ(fields(w->DBGridEh2), (QStringList{"sklb", "hjje", "jm", "ys", "ss", "cy", "cyyy"}));
        // The list of all POS also holds the shift of POS 02, so the current row is set first;
        // get_mx() then reads the lines belonging to it.
        ASSERT_TRUE(w->headerQuery()->locate("id", {here}));
        w->get_mx();
        QStringList shown;
        for (int r = 0; r < w->lineQuery()->recordCount(); ++r)
            shown << w->lineQuery()->valueAt(r, w->lineQuery()->fieldIndex("sklb")).toString();
        EXPECT_EQ(shown, sorted);
    }
}

// A step the database fails names the step, and the shift keeps its state
// and its lines.
TEST_F(HandoverListTest, AFailedStepSaysWhichAndChangesNothing)
{
    // Handed over without the dialog, which gives the shift its two lines to lose should a failed
    // step not be undone completely.
    qv::pos::saveHandover(db(), here, qv::pos::proposedHandoverLines(db(), here), "0");
    qv::actionOpener("xsgl_posjb")();
    Tsp_posjb_frm *w = sp_posjb_frm;
    ASSERT_NE(w, nullptr);
    using Step = void (*)(qv::docs::DocListWindow *);
    struct Case {
        const char *what;
        const char *flags; ///< jbbs, sfsh of the shift
        Step step;
        QString question, message;
    };
    // The flags let each step get past its own state check to the point where it writes: deleting
    // and approving need a shift handed over but not approved ("YN"), reversing needs an approved
    // one ("YY").
    const Case cases[] = {
        {"delete", "YN", &qv::pos::deleteCurrentHandover, "真的要删除这条数据吗?", "删除数据时出现错误!"},
        {"approve", "YN", &qv::pos::approveCurrent, qv::pos::kApproveQuestion,
         "审核数据时出现错误,可能是数据库连接中断引起的!"},
        {"reverse", "YY", &qv::pos::reverseCurrent, qv::pos::kReverseQuestion,
         "反审数据时出现错误,可能是数据库连接中断引起的!"},
    };
    // The raised exception makes the database refuse the statement that fired the trigger, so the
    // failure comes while the step is writing, after its question.
    run("create function refuse_shift_change() returns trigger language plpgsql as"
        " $$ begin raise exception 'shift row refused'; end $$");
    const QString id = QString::number(here);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The trigger of the round before would refuse the update below too, so it goes first. "if
        // exists" serves the first round, when there is none yet.
        run("drop trigger if exists refuse_shift_change on sp_poskbb");
        run(QStringLiteral("update sp_poskbb set jbbs = '%1', sfsh = '%2' where id = %3")
                .arg(QChar::fromLatin1(c.flags[0]), QChar::fromLatin1(c.flags[1]), id));
        run("create trigger refuse_shift_change before update or delete on sp_poskbb"
            " for each row execute function refuse_shift_change()");
        // Reloads the list so that it carries the flags just stored, then puts it back on the
        // shift, on which the step will act.
        w->SpeedButton66Click();
        ASSERT_TRUE(w->headerQuery()->locate("id", {here}));
        rec().clear();
        c.step(w);
        EXPECT_EQ(rec().texts(), (QStringList{c.question, c.message}));
        EXPECT_EQ(rows("select jbbs || sfsh from sp_poskbb where id = " + id), QStringList{c.flags});
        // The trigger guards the shift's row and not the lines. Had the lines been deleted before
        // the row was refused, and that not rolled back, the count would be 0 instead of 2.
        EXPECT_EQ(rows("select count(*) from sp_poskbmxb where id = " + id), QStringList{"2"});
    }
    run("drop trigger refuse_shift_change on sp_poskbb");
}

// 审核 and 反审 read the shift's lines again before they ask, so the
// question stands over the lines as stored (here changed at another
// workstation after the list read them); lines that cannot be read stop
// the step before its question.
TEST_F(HandoverListTest, ApprovalAndReversalReadTheLinesBeforeTheirQuestion)
{
    qv::pos::saveHandover(db(), here, qv::pos::proposedHandoverLines(db(), here), "0");
    qv::actionOpener("xsgl_posjb")();
    Tsp_posjb_frm *w = sp_posjb_frm;
    ASSERT_NE(w, nullptr);
    const QString id = QString::number(here);
    // Reads cyyy from the lines the window holds at that moment, not from the table.
    const auto reasons = [w] {
        QStringList out;
        qv::Dataset *l = w->lineQuery();
        for (int r = 0; r < l->recordCount(); ++r)
            out << l->valueAt(r, l->fieldIndex("cyyy")).toString();
        return out;
    };
    using Step = void (*)(qv::docs::DocListWindow *);
    const std::pair<const char *, Step> steps[] = {{"approve", &qv::pos::approveCurrent},
                                                   {"reverse", &qv::pos::reverseCurrent}};
    auto racing = std::make_unique<RacingRecorder>();
    // Ownership passes to the message service, so a raw pointer is kept to set the hook and read
    // the texts. It is valid until another service is installed.
    RacingRecorder *racer = racing.get();
    auto previous = qv::installMessageService(std::move(racing));
    QStringList asked;
    // Runs while the question is open, so `asked` holds what the operator would see behind it.
    racer->onQuestion = [&](const QString &) { asked = reasons(); };
    // The order matters: reversing needs the approval made in the first round.
    for (const auto &[what, step] : steps) {
        SCOPED_TRACE(what);
        w->SpeedButton66Click();
        ASSERT_TRUE(w->headerQuery()->locate("id", {here}));
        // The window reads the lines before they are changed behind it, so its copy is out of date
        // when the step starts. In the first round both lines are stored with "approve", and the
        // question must find "approve" twice.
        w->get_mx();
        run("update sp_poskbmxb set cyyy = '" + QString::fromLatin1(what) + "' where id = " + id);
        // Emptied so that a step that asks nothing can't pass with the texts of an earlier
        // question.
        asked.clear();
        step(w);
        EXPECT_EQ(asked, (QStringList{what, what}));
    }
    EXPECT_EQ(rows("select sfsh from sp_poskbb where id = " + id), QStringList{"N"});

    // the lines cannot be read: no question, no approval
    racer->clear();
    w->SpeedButton66Click();
    ASSERT_TRUE(w->headerQuery()->locate("id", {here}));
    // With the table renamed, reading the lines fails. The name is put back right after the call,
    // before any check, because the fixture and later statements expect it.
    run("alter table sp_poskbmxb rename to sp_poskbmxb_away");
    qv::pos::approveCurrent(w);
    run("alter table sp_poskbmxb_away rename to sp_poskbmxb");
    // Copied before the service is exchanged: the recorder is handed back by the next call and
    // destroyed there, which leaves `racer` dangling.
    const QStringList texts = racer->texts();
    qv::installMessageService(std::move(previous));
    EXPECT_EQ(texts.value(0), QStringLiteral("查询明细信息时出现错误!"));
    EXPECT_FALSE(texts.contains(qv::pos::kApproveQuestion));
    EXPECT_EQ(rows("select sfsh from sp_poskbb where id = " + id), QStringList{"N"});
}

// The hook changes the shift through db() while the question is open, as another workstation
// would. The operator's yes then meets a state other than the one asked about, which the step has
// to notice when it writes.
TEST_F(HandoverListTest, StepOnAShiftChangedMeanwhileIsRefusedAndShowsItAsStored)
{
    qv::pos::saveHandover(db(), here, qv::pos::proposedHandoverLines(db(), here), "0");
    qv::actionOpener("xsgl_qbposjb")();
    Tsp_qbposjb_frm *w = sp_qbposjb_frm;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->headerQuery()->locate("id", {here}));
    EXPECT_EQ(shown(w), "Y N green 2");

    auto racing = std::make_unique<RacingRecorder>();
    RacingRecorder *racer = racing.get();
    auto previous = qv::installMessageService(std::move(racing));
    // another workstation approves the shift while the question waits: the
    // approval is refused on the locked row and the list shows it approved
    racer->onQuestion = [this](const QString &) { qv::pos::approveHandover(db(), here); };
    qv::pos::approveCurrent(w);
    const QStringList approving = racer->texts();
    // Taken now because shown() reads the live window, which the second half changes again.
    const QString afterApproving = shown(w);
    // and reverses it before this one does
    racer->clear();
    racer->onQuestion = [this](const QString &) { qv::pos::reverseHandover(db(), here); };
    qv::pos::reverseCurrent(w);
    const QStringList reversing = racer->texts();
    qv::installMessageService(std::move(previous));

    // The question is answered yes and the refusal follows it. The shift is approved all the same,
    // by the hook, and the refreshed list shows it in blue.
    EXPECT_EQ(approving, (QStringList{qv::pos::kApproveQuestion, qv::pos::kApprovedAlready}));
    EXPECT_EQ(afterApproving, "Y Y blue 2");
    EXPECT_EQ(reversing, (QStringList{qv::pos::kReverseQuestion, qv::pos::kNotApprovedYet}));
    EXPECT_EQ(shown(w), "Y N green 2");
    EXPECT_EQ(rows("select sfsh from sp_poskbb where id = " + QString::number(here)), QStringList{"N"});
}

// Back office under a window manager that activates nothing as the active
// window closes: the shift handed over ("交班成功!" closed, the handover
// gone), the list window is the active one again.
TEST_F(HandoverListTest, HandingOverEndsWithTheListWindowActive)
{
    qv::actionOpener("xsgl_posjb")();
    Tsp_posjb_frm *w = sp_posjb_frm;
    ASSERT_NE(w, nullptr);
    QWidget *top = w->window();
    // The list has to be the active window beforehand, or there would be nothing to come back to.
    qvtest::showActive(top);
    const QStringList texts = qvtest::underABareWindowManager(
        [&] { qv::pos::handOverCurrent(w, qv::pos::ShiftScope::ThisPos); },
        [](QWidget *shown) {
            // The second callback gets the windows as they are shown: first the handover dialog,
            // which is filled in and confirmed, then the message, which goes to answerBox.
            if (auto *d = qobject_cast<Tsp_posjbadd_frm *>(shown)) {
                d->Edit1->setText("3");
                d->SpeedButton1Click();
            } else {
                qvtest::answerBox(shown);
            }
        });
    EXPECT_EQ(texts, QStringList{qv::pos::kHandedOver});
    // Under this window manager nothing is activated by itself, so finding the list active means
    // the program activated it.
    EXPECT_EQ(qvtest::activeAfterwards(top), top);
    EXPECT_EQ(rows("select jbbs from sp_poskbb where id = " + QString::number(here)), QStringList{"Y"});
}

} // namespace
