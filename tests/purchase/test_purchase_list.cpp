// The purchase document lists: 最近 and 全部, the lines following the current
// header, rights, changing and deleting against the stored row, standing on a
// saved document, the discount column, printing a document, and the menu actions.
#include "purchase_fixture.h"

#include "app/program.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_family.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "purchase/sp_cgddgl.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_queries.h"
#include "purchase/purchase_settings.h"
#include "purchase/sp_cgsqgl.h"
#include "shell/actionregistry.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>

// Declared at global scope and not inside the unnamed namespace below, because there it would
// become a separate function with internal linkage and the call in the menu test would not link.
void qv_register_purchase_windows();

namespace {

// Collects one field over all rows in row order. Cells are read by row index without moving the
// current row, so a check on a header column does not make the lines under it load again.
QStringList column(qv::Dataset *ds, const char *field)
{
    QStringList out;
    const int f = ds->fieldIndex(QString::fromLatin1(field));
    for (int i = 0; i < ds->recordCount(); ++i)
        out << ds->valueAt(i, f).toString();
    return out;
}

} // namespace

// Holds up to one window of each purchase list. A test stores the window it opens in one of the
// three pointers and the fixture deletes it, so a window kept elsewhere needs an owner of its own.
class PurchaseList : public PurchaseListDb {
protected:
    // The windows go first, while the database set up by the base fixture is still there, since
    // their datasets were opened on it.
    void TearDown() override
    {
        delete receipts;
        delete orders;
        delete requisitions;
        // cur_sz is shared by the whole process. Tests here change its currency switch and its
        // decimals, so it returns to default values before the next test builds a window.
        cur_sz = Tsp_sz{};
        PurchaseListDb::TearDown();
    }
    /// The texts of the report that 打印 of `list`'s current document previews.
    template <class List> QStringList printed(qv::ReportHost &host, List *list)
    {
        QStringList texts;
        // The report is prepared inside the dialog callback, while the print call is still running
        // and the host's report is loaded with this document. Returning 0 ends the dialog, so
        // N60Click comes back without anybody at the screen.
        rec().onModal = [&](QDialog *) {
            texts = host.frxReport1->prepare().texts();
            return 0;
        };
        list->N60Click();
        // The callback holds references to this function's locals, so it must not outlive the
        // call.
        rec().onModal = nullptr;
        return texts;
    }
    // Deletes the former window before building the next, so a pointer from an earlier call
    // dangles afterwards and the caller must take the new one. Tests call it again to see changed
    // rights, settings or layouts, which the list takes up when it is built.
    Tsp_cgjhgl_frm *openReceipts()
    {
        delete receipts;
        receipts = new Tsp_cgjhgl_frm;
        return receipts;
    }
    Tsp_cgjhgl_frm *receipts = nullptr;
    Tsp_cgddgl_frm *orders = nullptr;
    Tsp_cgsqgl_frm *requisitions = nullptr;
};

TEST_F(PurchaseList, RecentAllAndTheLinesOfTheCurrentHeader)
{
    // The series makes CJ2612010001 to CJ2612010104, header rows without lines. With the two
    // documents saved below there are 106 receipts, enough to pass the limit of 100, and the CT
    // row is there to be filtered out.
    qv::execScript(db(), QStringLiteral(
        "insert into sp_cgjhb (djbh, kdrq) select 'CJ261201' || lpad(g::text, 4, '0'), '2026-12-01'"
        " from generate_series(1, 104) g;"
        "insert into sp_cgjhb (djbh, kdrq) values ('CT2612010001', '2026-12-01');"));
    // Each line gives goods, unit, quantity and amount. The amounts 5 and 9 are the 14 expected in
    // the footer further down.
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010105"), {{"G1", "瓶", "2", "5"}, {"G2", "半打", "1", "9"}});
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010106"), {{"G2", "瓶", "4", "8"}});
    Tsp_cgjhgl_frm *w = openReceipts();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    qv::Dataset *h = w->headerQuery();
    qv::Dataset *l = w->lineQuery();
    const QStringList recent = column(h, "djbh");
    // Of 106 receipts the recent list keeps 100. This must hold before first() is read, which
    // needs a list that is not empty.
    ASSERT_EQ(recent.size(), 100);
    EXPECT_EQ(recent.first(), QStringLiteral("CJ2612010106")) << "newest first";
    EXPECT_FALSE(recent.contains(QStringLiteral("CT2612010001"))) << "returns share the table";
    EXPECT_EQ(column(l, "spbh"), QStringList{QStringLiteral("G2")});
    // last_mx_djbh names the document whose lines are loaded. get_mx compares the current header
    // with it to decide whether to read the lines again.
    EXPECT_EQ(w->last_mx_djbh, QStringLiteral("CJ2612010106"));

    // Moving the header is enough: the lines of CJ2612010105 load without the test calling get_mx.
    h->next();
    EXPECT_EQ(column(l, "spbh"), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_EQ(w->DBGridEh2->footerText(w->DBGridEh2->columnByField(QStringLiteral("je"))->index(), 1),
              QStringLiteral("14"));
    // The third newest is CJ2612010104, which came from the bulk insert and has no lines. The line
    // dataset must then be open with no rows, not closed and not still showing the previous
    // document.
    h->next();
    EXPECT_TRUE(l->isOpen());
    EXPECT_EQ(l->recordCount(), 0);

    // writing the header row makes the lines load again, even for the same number
    h->prior();
    EXPECT_EQ(w->last_mx_djbh, QStringLiteral("CJ2612010105"));
    // The line is removed behind the window's back. As last_mx_djbh still equals the current
    // number, the next get_mx keeps the two rows it has.
    run(QStringLiteral("delete from sp_cgjhjlb where djbh = 'CJ2612010105' and spbh = 'G2'"));
    w->get_mx();
    EXPECT_EQ(l->recordCount(), 2) << "unchanged number: no reload";
    // Posting the header clears last_mx_djbh, so the same get_mx call that did nothing before now
    // reads the lines and finds the one that is left.
    h->setValue(QStringLiteral("bz"), QStringLiteral("x"));
    h->post();
    EXPECT_TRUE(w->last_mx_djbh.isEmpty());
    w->get_mx();
    EXPECT_EQ(column(l, "spbh"), QStringList{QStringLiteral("G1")});

    // The full list has 104 + 2 = 106 receipts, again without the return. The second button goes
    // back to the recent 100.
    w->SpeedButton1Click();
    EXPECT_EQ(h->recordCount(), 106);
    w->SpeedButton66Click();
    EXPECT_EQ(h->recordCount(), 100);

    // an empty list: the lines are open and empty; nothing to change, delete or view
    w->reopenHeader(QStringLiteral("select * from sp_cgjhb where 1 = 2"));
    EXPECT_TRUE(l->isOpen());
    EXPECT_EQ(l->recordCount(), 0);
    // Drops what was recorded so far, so the comparison below sees just the three refusals, in the
    // order of the clicks.
    rec().clear();
    w->SpeedButton3Click();
    w->SpeedButton4Click();
    w->SpeedButton82Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有要修改的数据!"), QStringLiteral("没有要删除的数据!"),
                                          QStringLiteral("没有要查看的数据!")}));
}

TEST_F(PurchaseList, OrderLinesShowWhatIsLeftAndDoneRowsAreGreen)
{
    // G1 has 10 ordered and nothing drawn, so 10 are left. The update sets jhsl to 4 on G2, whose
    // quantity is 4, so 0 are left and its row turns green.
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010001"), {{"G1", "瓶", "10", "20"}, {"G2", "瓶", "4", "8"}});
    run(QStringLiteral("update sp_cgddjlb set jhsl = 4 where spbh = 'G2';"
                       "update sp_cgddb set sfsh = 'Y', sfone = 'Y'"));
    orders = new Tsp_cgddgl_frm;
    qv::Dataset *l = orders->lineQuery();
    EXPECT_EQ(column(l, "hssl"), (QStringList{QStringLiteral("10"), QStringLiteral("0")}));
    // An invalid colour means the list asks for no colour of its own for that row.
    EXPECT_FALSE(orders->lineRowColor(0).isValid());
    EXPECT_EQ(orders->lineRowColor(1), QColor(0, 128, 0));
    EXPECT_EQ(orders->headerRowColor(0), QColor(0, 128, 0)) << "done overrides approved";
    run(QStringLiteral("update sp_cgddb set sfone = 'N'"));
    // The update went straight to the database, so the list has to be read again before the header
    // row can change. With sfone back to N the approval in sfsh shows through as blue.
    orders->SpeedButton66Click();
    EXPECT_EQ(orders->headerRowColor(0), QColor(Qt::blue));
}

// The administrator sees every button; another operator what his rights allow.
TEST_F(PurchaseList, RightsHideButtons)
{
    // The user and the rights must be in place before a window is built, since the checks below
    // look at the buttons as the new window left them.
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("04a3f1k1z_2/04a3f1k4z_2/04a3f1k5z_1/04a3f1k6z_2/04a3f1k8z_2/04a3f1l2z_2/"
                                    "04a2f1l5z_2/04a2f1l3z_2/");
    Tsp_cgjhgl_frm *w = openReceipts();
    struct Expect {
        QToolButton *button;
        bool hidden;
    } receiptButtons[] = {
        {w->SpeedButton2, false},  {w->SpeedButton3, true},  {w->SpeedButton4, true},   {w->SpeedButton66, false},
        {w->SpeedButton1, false},  {w->SpeedButton5, false}, {w->SpeedButton82, false}, {w->SpeedButton60, true},
        {w->SpeedButton7, false},  {w->SpeedButton8, true},  {w->SpeedButton9, false},  {w->SpeedButton78, false},
        {w->SpeedButton12, true},  {w->SpeedButton_wgl, true}, {w->SpeedButton_help, false}, {w->SpeedButton13, false},
        {w->SpeedButton_fyj, true}, {w->SpeedButton_fdx, true},
    };
    // isHidden reads the button's own flag. isVisible would also be false for a shown button whose
    // window is not on the screen, and could not tell the two cases apart.
    for (const Expect &e : receiptButtons)
        EXPECT_EQ(e.button->isHidden(), e.hidden) << e.button->objectName().toStdString();
    EXPECT_TRUE(w->N60->isVisible());
    EXPECT_FALSE(w->N61->isVisible());
    EXPECT_FALSE(w->N62->isVisible());
    EXPECT_TRUE(w->N64->isVisible());

    // the order list's settings come after its mailing pairs
    orders = new Tsp_cgddgl_frm;
    EXPECT_FALSE(orders->SpeedButton12->isHidden());
    EXPECT_TRUE(orders->SpeedButton66->isHidden());
    EXPECT_FALSE(orders->SpeedButton_fyj->isHidden());
    EXPECT_TRUE(orders->SpeedButton_fdx->isHidden());

    // without the browsing right a double click views nothing
    rec().clear();
    orders->DBGridEh1DblClick();
    EXPECT_TRUE(rec().texts().isEmpty());

    // The number 00000 is the administrator: his rights string is empty and still no right is
    // missing. The receipt list is opened again because the old window was set up for operator
    // 00001.
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
    w = openReceipts();
    // the receipt list has no mailing buttons, for anyone
    for (QToolButton *b : w->findChildren<QToolButton *>())
        EXPECT_EQ(b->isHidden(), b == w->SpeedButton_fyj || b == w->SpeedButton_fdx) << b->objectName().toStdString();
}

// 修改 and 删除 test the stored row; 删除 removes the lines with the header.
TEST_F(PurchaseList, ChangeAndDeleteCheckTheStoredRow)
{
    // The list opens on the newer request, CS2612010002, which has two lines. The older one is
    // kept for the case of a document deleted elsewhere.
    saveDoc(QStringLiteral("sp_cgsq"), QStringLiteral("CS2612010001"), {{"G1", "瓶", "1", "2"}});
    saveDoc(QStringLiteral("sp_cgsq"), QStringLiteral("CS2612010002"), {{"G1", "瓶", "1", "2"}, {"G2", "瓶", "1", "2"}});
    requisitions = new Tsp_cgsqgl_frm;
    qv::Dataset *h = requisitions->headerQuery();
    ASSERT_EQ(h->str(QStringLiteral("djbh")), QStringLiteral("CS2612010002"));

    // approved on another workstation after the list was read
    run(QStringLiteral("update sp_cgsqb set sfsh = 'Y' where djbh = 'CS2612010002'"));
    // The list's copy of the row still says not approved, so both clicks get past it and the
    // stored row refuses them. For the deletion the question comes first, which is why three
    // messages are recorded and not two.
    requisitions->SpeedButton3Click();
    requisitions->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("审核过的单据不能修改!"), QStringLiteral("真的要删除这条数据吗?"),
                                          QStringLiteral("审核过的单据不能删除!")}));
    // The refused deletion must not have removed the lines either, so both are still stored.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgsqjlb where djbh = 'CS2612010002'")), QStringLiteral("2"));

    // the list's own approved row is refused before the question
    requisitions->SpeedButton66Click();
    // The list has now read the approval, so its own row is enough to refuse. A single message
    // proves that no question was asked.
    rec().clear();
    requisitions->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("审核过的单据不能删除!")});

    // deleted elsewhere
    h->next();
    // Removed in the database while the list still shows it. Both clicks find no stored row and
    // answer with the messages that an empty list gives too.
    run(QStringLiteral("delete from sp_cgsqb where djbh = 'CS2612010001'"));
    rec().clear();
    requisitions->SpeedButton3Click();
    requisitions->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有要修改的数据!"), QStringLiteral("真的要删除这条数据吗?"),
                                          QStringLiteral("没有要删除的数据!")}));

    // a saved one goes with its lines; No keeps it
    run(QStringLiteral("update sp_cgsqb set sfsh = 'N'"));
    // The refresh drops the request deleted above and takes up the cleared approval, which leaves
    // CS2612010002 as the one row that can be deleted.
    requisitions->SpeedButton66Click();
    rec().clear();
    // Holds one answer, No, for the next question. The second click finds none left and the
    // question then counts as answered Yes, so the count goes from 1 to 0.
    rec().answers = {false};
    requisitions->SpeedButton4Click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgsqb")), QStringLiteral("1"));
    requisitions->SpeedButton4Click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgsqb")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgsqjlb where djbh = 'CS2612010002'")), QStringLiteral("0"));
    // The window must follow the deletion at once: no header is left, and the lines of the deleted
    // document are gone from the second grid as well.
    EXPECT_EQ(h->recordCount(), 0);
    EXPECT_EQ(requisitions->lineQuery()->recordCount(), 0);
}

TEST_F(PurchaseList, ShowSavedStandsOnTheDocument)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "1", "2"}});
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010002"), {{"G1", "瓶", "3", "6"}});
    Tsp_cgjhgl_frm *w = openReceipts();
    // A query of the test's own with a bound parameter, so that showSaved has to work on what the
    // list last ran and not on the recent list. It starts with two rows, CJ2612010002 above
    // CJ2612010001.
    w->reopenHeader(QStringLiteral("select * from sp_cgjhb where djbh like :p order by id desc"), {{"p", "CJ%"}});
    // a save stores a new document and changes an old one
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010003"), {{"G2", "瓶", "7", "14"}});
    run(QStringLiteral("update sp_cgjhb set bz = '改过' where djbh = 'CJ2612010001'"));
    // CJ2612010003 is stored and matches the query, yet the count stays at 2: showSaved moves to
    // the named row and reads that row again, without running the whole query.
    ASSERT_TRUE(w->showSaved(QStringLiteral("CJ2612010001")));
    qv::Dataset *h = w->headerQuery();
    EXPECT_EQ(h->recordCount(), 2) << "only the saved row is read again";
    EXPECT_EQ(h->str(QStringLiteral("djbh")), QStringLiteral("CJ2612010001"));
    EXPECT_EQ(h->str(QStringLiteral("bz")), QStringLiteral("改过"));
    EXPECT_EQ(column(w->lineQuery(), "spbh"), QStringList{QStringLiteral("G1")});
    // This number is not among the rows, so it is added above them and becomes current, and its
    // lines load with it.
    ASSERT_TRUE(w->showSaved(QStringLiteral("CJ2612010003")));
    EXPECT_EQ(column(h, "djbh"), (QStringList{QStringLiteral("CJ2612010003"), QStringLiteral("CJ2612010002"),
                                              QStringLiteral("CJ2612010001")}))
        << "a new document joins the list at its top";
    EXPECT_EQ(h->str(QStringLiteral("djbh")), QStringLiteral("CJ2612010003"));
    EXPECT_EQ(column(w->lineQuery(), "spbh"), QStringList{QStringLiteral("G2")});
    // A row added for display must not count as an edit, or a later save of the dataset could try
    // to write a document that is already stored.
    EXPECT_FALSE(h->hasChanges());
    // saved again where the list stands: the row changes in place
    run(QStringLiteral("update sp_cgjhb set bz = '又改' where djbh = 'CJ2612010003'"));
    ASSERT_TRUE(w->showSaved(QStringLiteral("CJ2612010003")));
    // Still 3: a number that the list already holds is updated where it stands and not added a
    // second time.
    EXPECT_EQ(h->recordCount(), 3);
    EXPECT_EQ(h->str(QStringLiteral("bz")), QStringLiteral("又改"));
    // a document the save created goes to the top, its lines with it
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010004"), {{"G1", "瓶", "2", "4"}, {"G2", "瓶", "1", "2"}});
    // Stands on the bottom row first, so that landing on row 0 shows the new document goes to the
    // top and not beside the current row.
    h->last();
    ASSERT_TRUE(w->showSaved(QStringLiteral("CJ2612010004"), {}, true));
    EXPECT_EQ(column(h, "djbh"), (QStringList{QStringLiteral("CJ2612010004"), QStringLiteral("CJ2612010003"),
                                              QStringLiteral("CJ2612010002"), QStringLiteral("CJ2612010001")}));
    EXPECT_EQ(h->currentRow(), 0);
    EXPECT_EQ(column(w->lineQuery(), "spbh"), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_FALSE(h->hasChanges());

    // outside the query's conditions the document joins the rows shown
    w->reopenHeader(QStringLiteral("select * from sp_cgjhb where djbh = :d"), {{"d", "CJ2612010002"}});
    // The condition admits CJ2612010002 alone, but the operator must see what he has just saved,
    // so the other document is placed above it.
    ASSERT_TRUE(w->showSaved(QStringLiteral("CJ2612010001")));
    EXPECT_EQ(column(h, "djbh"), (QStringList{QStringLiteral("CJ2612010001"), QStringLiteral("CJ2612010002")}));
    // A number that is not stored returns false, which tells the caller there was nothing to stand
    // on.
    EXPECT_FALSE(w->showSaved(QStringLiteral("CJ2612019999")));
}

TEST_F(PurchaseList, DiscountAndCurrencyColumns)
{
    // The row with key cgjhgl_zk switches the discount column: N hides it in the header grid and
    // in the line grid alike. The currency column follows cur_sz.bbmc instead, where 0 hides it.
    run(QStringLiteral("insert into sp_kdszb (gjz, bt) values ('cgjhgl_zk', 'N')"));
    cur_sz.bbmc = 0;
    Tsp_cgjhgl_frm *w = openReceipts();
    EXPECT_FALSE(w->DBGridEh1->columnByField(QStringLiteral("zk"))->isVisible());
    EXPECT_FALSE(w->DBGridEh2->columnByField(QStringLiteral("zk"))->isVisible());
    EXPECT_FALSE(w->DBGridEh1->columnByField(QStringLiteral("bbmc"))->isVisible());
    EXPECT_EQ(w->DBGridEh1->frozenColumns(), 2);
    run(QStringLiteral("update sp_kdszb set bt = 'Y'"));
    cur_sz.bbmc = 1;
    // Both switches are read when the list is built, so a new window is opened to see the columns
    // come back.
    w = openReceipts();
    EXPECT_TRUE(w->DBGridEh2->columnByField(QStringLiteral("zk"))->isVisible());
    EXPECT_TRUE(w->DBGridEh1->columnByField(QStringLiteral("bbmc"))->isVisible());
}

// 打印 lays the current document out with its lines and the total in words.
TEST_F(PurchaseList, PrintShowsTheDocumentWithItsTotalInWords)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    cur_company.gsmc = QStringLiteral("示例商行");
    cur_company.lxdh = QStringLiteral("0571-1234567");
    // 100.5 over 10 bottles prints the price 10.05, and 100.5 + 4 = 104.5 is the total that
    // appears in figures and as 壹佰零肆元伍角.
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010001"), {{"G1", "瓶", "10", "100.5"}, {"G2", "瓶", "2", "4"}});
    setPayment(QStringLiteral("sp_cgddb"), QStringLiteral("CD2612010001"), QStringLiteral("104.5"), QStringLiteral("0"));
    // This newer order is the one the list opens on. Without the locate below it would be printed
    // instead, and its absence from the texts is checked at the end.
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010002"), {{"G2", "瓶", "1", "2"}});
    orders = new Tsp_cgddgl_frm;
    ASSERT_TRUE(orders->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("CD2612010001")}));
    const QStringList texts = printed(host, orders);
    // The host is a local object registered by address, so it is taken out before the function
    // ends and leaves the pointer dangling.
    qv::setReportHost(nullptr);
    // QStringList::contains compares whole entries, so each of these must be the complete text of
    // one printed object and not a part of a longer one.
    for (const char *t : {"示例商行", "采购订单", "CD2612010001", "东方批发", "G1", "10.05", "G2", "壹佰零肆元伍角",
                          "0571-1234567", "104.5"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("CD2612010002")));
}

// A template sees every field of the header and the lines under its label,
// whether a grid shows the field or not (经办人编号 and 分类编号 show in none);
// a template written for the bare field names still prints them.
TEST_F(PurchaseList, TemplatesPrintFieldsThatNoGridShowsUnderTheirLabels)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010001"), {{"G1", "瓶", "10", "100.5"}});
    // Gives the three hidden fields values that occur nowhere else in the document, so a match in
    // the print can come from them alone.
    run(QStringLiteral("update sp_cgddb set czybh = 'OP77', jbrbh = 'ST05'; update sp_cgddjlb set spflbh = 'FL09'"));
    // Starts from the template stored for the order list and not from an empty one, so its bands
    // and datasets are those that real printing uses.
    qv::ReportTemplate t = qv::ReportTemplate::fromBytes(
        qv::scalar(db(), QStringLiteral("select zdybb from sp_reportb where bbbh = 'sp_cgddgl_frm'")).toByteArray());
    struct Added {
        const char *name, *text;
        bool header;
    };
    // The header flag says which band an entry goes into. Three read the header dataset 主, by
    // label or by the field name czybh, and two read the lines, by label or by the bare name
    // spflbh.
    const Added added[] = {{"HandlerNo", "经办[主.\"经办人编号\"]", true},
                           {"OperatorNo", "操作员[主.\"操作员编号\"]", true},
                           {"OldOperatorNo", "旧名[主.\"czybh\"]", true},
                           {"CategoryNo", "类别[明细.\"分类编号\"]", false},
                           {"OldCategoryNo", "旧类别[spflbh]", false}};
    int placed = 0;
    for (qv::ReportBand &b : t.bands) {
        const bool header = b.type == qv::BandType::PageHeader;
        const bool lines = b.type == qv::BandType::Data && b.dataset == QStringLiteral("明细");
        if (!header && !lines)
            continue;
        // Starts again at 0 for each band. Objects are 30 wide and placed 32 apart, at 0, 32 and
        // 64, so they do not overlap.
        double x = 0;
        for (const Added &a : added)
            if (a.header == header) {
                qv::ReportObject o;
                o.rect = QRectF(x, 0, 30, 5);
                x += 32;
                o.name = QString::fromLatin1(a.name);
                o.text = QString::fromUtf8(a.text);
                b.objects << o;
                ++placed;
            }
    }
    // One page header takes 3 objects and one 明细 band takes 2. A template with a missing or a
    // doubled band gives another count and stops the test here, before a confusing failure in the
    // print.
    ASSERT_EQ(placed, 5);
    // The changed template is stored before the window is opened, so printing picks it up from
    // sp_reportb as it would an operator's own template.
    qv::exec(db(), QStringLiteral("update sp_reportb set zdybb = :t where bbbh = 'sp_cgddgl_frm'"), {{"t", t.toBytes()}});
    orders = new Tsp_cgddgl_frm;
    ASSERT_TRUE(orders->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("CD2612010001")}));
    // The premise of the test: no grid has a column for these fields, so the printed values cannot
    // have come by way of the grids.
    EXPECT_EQ(orders->DBGridEh1->columnByField(QStringLiteral("czybh")), nullptr);
    EXPECT_EQ(orders->DBGridEh1->columnByField(QStringLiteral("jbrbh")), nullptr);
    EXPECT_EQ(orders->DBGridEh2->columnByField(QStringLiteral("spflbh")), nullptr);
    const QStringList texts = printed(host, orders);
    qv::setReportHost(nullptr);
    // The fixed text and the value share one object, so 经办 followed by the reference to 经办人编号
    // prints as 经办ST05. The last two entries show label and bare name giving the same FL09.
    for (const char *s : {"经办ST05", "操作员OP77", "旧名OP77", "类别FL09", "旧类别FL09"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s << " in " << texts.join('|').toStdString();
}

// The receipt's print takes the account set's decimals as the grids do: a
// price of four decimals prints with four once the price decimals are 4, the
// quantity and the amounts by their own decimals, whatever the shipped
// template held.
TEST_F(PurchaseList, PrintTakesTheAccountSetsDecimals)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    // The price comes from the amount: 2.4692 / 2 = 1.2346, which needs four decimals to print
    // whole.
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "2", "2.4692"}});
    receipts = openReceipts();
    ASSERT_TRUE(receipts->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("CJ2612010001")}));
    const struct {
        // Decimals of quantity, price and amount, then the texts expected. With 2, 4, 2 the amount
        // 2.4692 rounds to 2.47; with 3, 2, 4 the price 1.2346 becomes 1.23; with 0, 0, 0 they
        // print as 2 and 1. The quantity stays 2 even with three decimals, without trailing zeros.
        int sl, dj, je;
        std::vector<const char *> shown;
    } cases[] = {{2, 4, 2, {"2", "1.2346", "2.47"}}, {3, 2, 4, {"2", "1.23", "2.4692"}}, {0, 0, 0, {"2", "1", "2"}}};
    for (const auto &c : cases) {
        // The same window prints all three cases, so the decimals must be taken at each print and
        // not once when the list is opened.
        cur_sz.sl = decimals_mask(c.sl);
        cur_sz.dj = decimals_mask(c.dj);
        cur_sz.je = decimals_mask(c.je);
        const QStringList texts = printed(host, receipts);
        for (const char *t : c.shown)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << c.dj << ": " << t << " in " << texts.join('|').toStdString();
    }
    qv::setReportHost(nullptr);
}

// The program's own start-up (not a host made by the test) gives every print
// menu its report services: 打印 previews the receipt and exports it as PDF,
// whose text reads back as the page shows it; 设计 opens the designer, whose
// bands carry Chinese names and whose 预览 shows what printing shows (company
// name, amount in words) while the template being designed keeps its own
// texts. Without the services the operator is told, never ignored.
TEST_F(PurchaseList, PrintAndDesignWorkAfterTheProgramsOwnStartUp)
{
    const QString company = cur_company.gsmc;
    // Restores the name on each way out, also when an ASSERT or the skip near the end returns
    // early.
    const auto restoreCompany = qScopeGuard([&] { cur_company.gsmc = company; });
    cur_company.gsmc = QStringLiteral("示例商行");
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "2", "5.5"}});
    // Goods name and size are chosen for the PDF check: Chinese characters next to a digit and a
    // Latin letter, which must come back from the file as text.
    run(QStringLiteral("update sp_cgjhjlb set spmc = '日用入门装', spgg = '1L'"));
    // The first part needs a process without a report host. One left over from another test would
    // hide the missing messages.
    ASSERT_EQ(qv::reportHost(), nullptr);
    openReceipts()->N60Click();
    EXPECT_EQ(rec().texts(), QStringList{qv::kMsgNoReportHost});
    receipts->N61Click();
    EXPECT_EQ(rec().texts(), (QStringList{qv::kMsgNoReportHost, qv::kMsgNoReportHost}));
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    // Makes room for the list that the menu action opens later, and clears the pointer so that
    // TearDown does not delete the window twice.
    delete receipts;
    receipts = nullptr;
    rec().clear();

    // A finished start-up is stated by hand, without a login. Building the main window from it is
    // what installs the report host.
    qv::StartupResult started;
    started.outcome = qv::StartupOutcome::Ok;
    std::unique_ptr<Tsp_main_frm> main = qv::createMainWindow(started);
    ASSERT_NE(qv::reportHost(), nullptr);
    main->action(QStringLiteral("cggl_cgjhgl"))->trigger();
    // Guarded because this list goes away with the main window and not through the fixture. The
    // pointer turning null is checked after main is reset.
    QPointer<Tsp_cgjhgl_frm> list = sp_cgjhgl_frm;
    ASSERT_FALSE(list.isNull());
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("CJ2612010001")}));

    const QString pdf = qvtest::tempDir() + QStringLiteral("/receipt.pdf");
    QStringList shown;
    QStringList printed;
    QStringList previewedInDesigner;
    QStringList bandTitles;
    QString pageNumber;
    bool keptOwnTexts = false;
    // Runs for each dialog and also inside itself: previewClick in the designer opens a preview,
    // which calls this again before the first call returns. The class name is therefore noted
    // first, so the inner call can see that a designer is open.
    rec().onModal = [&](QDialog *d) {
        shown << QString::fromLatin1(d->metaObject()->className());
        if (auto *designer = qobject_cast<qv::ReportDesigner *>(d)) {
            for (int b = 0; b < designer->report()->tmpl().bands.size(); ++b)
                bandTitles << designer->bandTitle(b);
            // The page number object shows how the designer displays expressions: with the Chinese
            // names 页码 and 总页数 in the brackets.
            if (designer->selectByName(QStringLiteral("PageNumber")))
                pageNumber = designer->shownText(designer->selectedBand(), designer->selectedObject());
            designer->previewClick();
            // Read after the preview has run. The object must still be empty and the report
            // unmodified, otherwise texts filled in for one document would be saved into the
            // template.
            const qv::ReportObject *memo = designer->report()->findObject(QStringLiteral("YMemo100"));
            keptOwnTexts = memo && memo->text.isEmpty() && !designer->report()->isModified();
        } else if (auto *preview = qobject_cast<qv::ReportPreview *>(d)) {
            // A designer in the list means this preview came from it. The preview of the plain
            // print comes earlier and is the one exported, so the PDF is written once.
            if (shown.contains(QStringLiteral("qv::ReportDesigner"))) {
                previewedInDesigner = preview->prepared().texts();
            } else {
                printed = preview->prepared().texts();
                EXPECT_TRUE(preview->exportPdf(pdf));
            }
        }
        return 0;
    };
    list->N60Click();
    list->N61Click();
    // The callback refers to locals of this test, and nothing after this point may open a dialog
    // through it.
    rec().onModal = nullptr;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("qv::ReportPreview"), QStringLiteral("qv::ReportDesigner"),
                                  QStringLiteral("qv::ReportPreview")}));
    for (const QString &t : {QStringLiteral("示例商行"), QStringLiteral("CJ2612010001"), QStringLiteral("日用入门装"),
                             QStringLiteral("1L"), QStringLiteral("伍元伍角")})
        EXPECT_TRUE(printed.contains(t)) << t.toStdString() << " in " << printed.join('|').toStdString();
    // Compares the whole list of texts, so company name, amount in words and their order must be
    // the same by both ways.
    EXPECT_EQ(previewedInDesigner, printed);
    EXPECT_TRUE(keptOwnTexts);
    EXPECT_EQ(bandTitles, (QStringList{QStringLiteral("页头"), QStringLiteral("主项数据  [明细]"),
                                       QStringLiteral("报表合计"), QStringLiteral("页脚")}));
    // The words around the two brackets belong to the object; the bracketed names are filled in
    // when the report is prepared.
    EXPECT_EQ(pageNumber, QStringLiteral("第[页码]页 共[总页数]页"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The five characters are the signature of a PDF file. Together with the size they tell a real
    // document from an empty file.
    EXPECT_EQ(file.read(5), QByteArray("%PDF-"));
    EXPECT_GT(file.size(), 1000);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    // Closing the main window takes its report services and its child windows along, so the host
    // is null again as the test found it.
    main.reset();
    EXPECT_EQ(qv::reportHost(), nullptr);
    EXPECT_TRUE(list.isNull());

    // the PDF sent to a supplier reads back as printed: number, goods, "1L", 入, 日
    const QString text = qvtest::pdfText(pdf);
    // A null text means the reading tool is missing, not that the file is empty. The skip comes
    // last, so the checks above have run on such a machine too.
    if (text.isNull())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Here contains searches inside one long string, so the layout of the extracted text does not
    // matter. The amount 5.5 must read back as 伍元伍角.
    for (const QString &t : {QStringLiteral("示例商行"), QStringLiteral("CJ2612010001"), QStringLiteral("日用入门装"),
                             QStringLiteral("1L"), QStringLiteral("入库仓库"), QStringLiteral("进货日期"),
                             QStringLiteral("伍元伍角")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in\n" << text.toStdString();
}

TEST_F(PurchaseList, MenuActionsOpenOneWindowEach)
{
    // Registers the actions without building a main window, so the openers below can be called
    // directly.
    qv_register_purchase_windows();
    for (const char *action : {"cggl_cgjhgl", "cggl_cgddgl", "cggl_cgsqgl"})
        ASSERT_TRUE(qv::isActionRegistered(QString::fromLatin1(action))) << action;
    qv::actionOpener(QStringLiteral("cggl_cgjhgl"))();
    Tsp_cgjhgl_frm *first = sp_cgjhgl_frm;
    ASSERT_NE(first, nullptr);
    // The second call must bring back the open window; the global sp_cgjhgl_frm still holds the
    // same address.
    qv::actionOpener(QStringLiteral("cggl_cgjhgl"))();
    EXPECT_EQ(sp_cgjhgl_frm, first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("采购进货管理"));
    EXPECT_EQ(first->N60->text(), QStringLiteral("采购进货打印"));
    EXPECT_EQ(first->N64->text(), QStringLiteral("采购进货商品信息(有默认图)"));
    // This window is not in the fixture's pointers, so the test deletes it. The global must be
    // null afterwards, or the next opening would use a dead window.
    delete first;
    EXPECT_EQ(sp_cgjhgl_frm, nullptr);
}

// 添加, 修改 and 查看 hand the edit window the list's rows (the lines in look
// mode only); 查询 and 设置 show the family's dialogs.
TEST_F(PurchaseList, OpenersHandTheEditWindowTheListsRows)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "1", "2"}});
    Tsp_cgjhgl_frm *w = openReceipts();
    // What one dialog was given. The pointers are compared with the list's own datasets and never
    // followed.
    struct Seen {
        QString cls{}, lx{};
        qv::Dataset *header = nullptr, *lines = nullptr;
        qv::docs::DocListLink *list = nullptr;
    };
    QList<Seen> seen;
    rec().onModal = [&seen](QDialog *d) {
        Seen s{QString::fromLatin1(d->metaObject()->className())};
        // The query and settings dialogs are not edit windows, so the cast fails for them and
        // their entry keeps the class name alone.
        if (auto *e = qobject_cast<qv::docs::DocEditWindow *>(d))
            s = {s.cls, e->lx, e->ADOQuery_gd_temp, e->ADOQuery_mx_temp, e->list};
        seen << s;
        return 0;
    };
    w->SpeedButton2Click();
    w->SpeedButton3Click();
    w->SpeedButton82Click();
    w->SpeedButton5Click();
    w->SpeedButton12Click();
    rec().onModal = nullptr;
    // Add, change, view, query and settings give one dialog each, in the order of the clicks. The
    // entries are read by index below, so the count must be right first.
    ASSERT_EQ(seen.size(), 5) << rec().texts().join('|').toStdString();
    const char *modes[] = {"add", "update", "look"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(modes[i]);
        EXPECT_EQ(seen[i].cls, QStringLiteral("Tsp_cgjhgladd_frm"));
        EXPECT_EQ(seen[i].lx, QString::fromLatin1(modes[i]));
        EXPECT_EQ(seen[i].header, w->headerQuery());
        // Index 2 is the look mode, the one that shares the line dataset of the list. Add and
        // update get a null pointer there.
        EXPECT_EQ(seen[i].lines, i == 2 ? w->lineQuery() : nullptr);
        // The edit window keeps the list as its DocListLink, the way back to the list that opened
        // it.
        EXPECT_EQ(seen[i].list, w);
    }
    EXPECT_EQ(seen[3].cls, QStringLiteral("Tsp_cgjhglfind_frm"));
    EXPECT_EQ(seen[4].cls, QStringLiteral("Tsp_cgjhglsz_frm"));
}

// A list that cannot load its layouts says so and closes itself.
TEST_F(PurchaseList, ALayoutFailureClosesTheWindow)
{
    // With the layout table gone, loading the columns fails while the window is being built.
    run(QStringLiteral("alter table sp_jmwgxslb rename to sp_jmwgxslb_gone"));
    // A QPointer, because the window deletes itself and a plain pointer would not show that it is
    // gone.
    QPointer<Tsp_cgddgl_frm> w = new Tsp_cgddgl_frm;
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!")});
    QCoreApplication::processEvents();
    // Deferred deletes wait for control to return to an event loop, which does not happen inside a
    // test, so they are sent here by hand after the close has been processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Does nothing when the window is gone, as expected; if the check above failed, it cleans up.
    delete w.data();
}

TEST_F(PurchaseList, DocumentNumbersAndDatesShowWholeUnlessALayoutSaysOtherwise)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612140001"), {{"G1", "瓶", "2", "5"}});
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612140002"), {{"G1", "瓶", "1", "5"}});
    Tsp_cgjhgl_frm *w = openReceipts();
    qv::DataGrid *g = w->DBGridEh1;
    for (const char *field : {"djbh", "kdrq"}) {
        const qv::DataGridColumn *c = g->columnByField(QString::fromLatin1(field));
        ASSERT_NE(c, nullptr) << field;
        // Measures the text as the grid shows it, in the grid's own font, so the check holds
        // whatever font the machine has.
        const int shown = g->fontMetrics().horizontalAdvance(g->cellText(0, c->index()));
        EXPECT_GE(c->width(), shown) << field << " " << g->cellText(0, c->index()).toStdString();
        // The width kept in the column and the width used by the grid must agree, or the column
        // could be wide enough on paper and still cut the text.
        EXPECT_EQ(g->columnWidth(c->index()), c->width()) << field;
    }
    EXPECT_EQ(g->cellText(0, g->columnByField(QStringLiteral("djbh"))->index()), QStringLiteral("CJ2612140002"));

    // the width an operator saved stays, however narrow
    run(QStringLiteral("insert into sp_jmwgxslb (jmbh, nr) values ('sp_cgjhgl_frm', ';djbh/000401')"));
    // Layouts are read when the list opens, so a new window is needed. The saved layout gives 40,
    // and the fitting to the contents must not widen it.
    w = openReceipts();
    EXPECT_EQ(w->DBGridEh1->columnByField(QStringLiteral("djbh"))->width(), 40);
}

// A family that names no window classes is served by the frames themselves:
// its menu action opens one generic list window built from the descriptor
// (columns, formats and sums, statements, dialogs), and registering it again
// replaces it without a second edit configuration.
TEST_F(PurchaseList, AFamilyWithoutClassesOfItsOwnGetsTheFrames)
{
    // The quantities 3 and 2 are the 5 expected in the footer of the generic window.
    saveDoc(QStringLiteral("sp_cgsq"), QStringLiteral("CS2612010001"), {{"G1", "瓶", "3", "6"}, {"G2", "瓶", "2", "4"}});
    qv::docs::DocFamily f;
    // A copy of the requisition kind, so the statements work on its tables. The code, the edit
    // window and the window class are then replaced to make it a family of its own.
    f.kind = qv::purchase::requisitionKind();
    f.kind.code = QStringLiteral("framecheck");
    f.kind.openEditWindow = nullptr; // the edit frame itself
    f.kind.listWindow = QStringLiteral("Tsp_framecheck_frm"); // the frame class stands for it
    f.listName = QStringLiteral("framecheck_frm");
    f.listCaption = QStringLiteral("框架检查");
    f.menuAction = QStringLiteral("test_framecheck");
    using qv::docs::ColumnFormat;
    // The format and the final true feed the window's configuration: ze is summed, hsl goes to the
    // common fields, and sl and ddsl together become the quantity fields.
    f.headerColumns = {{"djbh", "单据编号", 88}, {"ze", "总额", 70, ColumnFormat::Amount, true},
                       {"hsl", "税率(%)", 50, ColumnFormat::Common}};
    f.lineColumns = {{"spbh", "商品编号", 60},
                     {"sl", "数量", 70, ColumnFormat::Quantity, true},
                     {"ddsl", "已订数量", 70, ColumnFormat::Quantity},
                     {"dj", "单价", 70, ColumnFormat::Price},
                     {"je", "金额", 70, ColumnFormat::Amount, true}};
    // The edit configuration carries the same code as the family's kind, which keeps it apart from
    // that of the real requisitions.
    f.edit = [] {
        qv::docs::DocEditConfig c = qv::purchase::requisitionEditConfig();
        c.kind.code = QStringLiteral("framecheck");
        return c;
    };
    f.queryName = QStringLiteral("framecheckfind_frm");
    f.query = qv::purchase::requisitionQuery();
    f.settings = qv::purchase::requisitionSettings();

    // Counted before and after, because other families may be registered already. Two
    // registrations under one code must add 1.
    const int before = qv::docs::registeredDocFamilies().size();
    qv::docs::registerFamily(f);
    qv::docs::registerFamily(f);
    EXPECT_EQ(qv::docs::registeredDocFamilies().size(), before + 1);
    ASSERT_NE(qv::docs::findFamily(QStringLiteral("framecheck")), nullptr);

    qv::actionOpener(QStringLiteral("test_framecheck"))();
    auto *w = qobject_cast<qv::docs::DocListWindow *>(MdiChild::findByKey(
        QStringLiteral("Tsp_framecheck_frm|framecheck_frm")));
    if (!w) // no main window: find the top-level list
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<qv::docs::DocListWindow *>(top); l && l->objectName() == f.listName)
                w = l;
    ASSERT_NE(w, nullptr);
    // The fixture does not know this window. The owner deletes it on each way out, also when a
    // later ASSERT returns early.
    std::unique_ptr<qv::docs::DocListWindow> owner(w);
    qv::actionOpener(QStringLiteral("test_framecheck"))(); // one window per family
    // Counts by object name over the top-level windows; a second window from the repeated opening
    // would make it 2.
    int lists = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        lists += top->objectName() == f.listName ? 1 : 0;
    EXPECT_EQ(lists, 1);

    // The class is the frame itself. Tsp_framecheck_frm is just the name it goes by in its window
    // key.
    EXPECT_STREQ(w->metaObject()->className(), "qv::docs::DocListWindow");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("框架检查"));
    EXPECT_EQ(w->DBGridEh1->columnCount(), 3);
    EXPECT_EQ(w->config().headerSumFields, QStringLiteral("ze"));
    EXPECT_EQ(w->config().headerCommonFields, QStringLiteral("hsl"));
    // Both quantity columns are listed in column order, although sl alone is summed.
    EXPECT_EQ(w->config().lineQuantityFields, QStringLiteral("sl,ddsl"));
    EXPECT_EQ(column(w->headerQuery(), "djbh"), QStringList{QStringLiteral("CS2612010001")});
    EXPECT_EQ(w->DBGridEh2->footerText(w->DBGridEh2->columnByField(QStringLiteral("sl"))->index(), 1),
              QStringLiteral("5"));

    QStringList shown;
    rec().onModal = [&shown](QDialog *d) {
        // Records class and object name together, since generic dialogs share their classes and
        // the name tells which family they serve.
        shown << QString::fromLatin1(d->metaObject()->className()) + QLatin1Char('|') + d->objectName();
        return 0;
    };
    w->SpeedButton2Click();
    w->SpeedButton5Click();
    w->SpeedButton12Click();
    rec().onModal = nullptr;
    ASSERT_EQ(shown.size(), 3) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("qv::docs::DocEditWindow|"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("qv::docs::DocQueryDialog|framecheckfind_frm"));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("qv::docs::DocSettingsDialog|"))) << shown[2].toStdString();
    // The action registry outlives the test, so the trial entry is taken out again.
    qv::unregisterAction(QStringLiteral("test_framecheck"));
}
