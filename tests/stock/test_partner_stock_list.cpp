// The lists of the loans, gifts and outside processing kinds: the eight
// declarations against their tables of values, every name one kind derives,
// and each list driven through its handlers (the state refusals, approval
// with the negative-stock warning, failing postings, deletion against a
// second workstation, rights, switches and printing).
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_list_window.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "shell/actionregistry.h"
#include "shell/mdichild.h"
#include "shell/sp_report_services.h"
#include "shell/sp_spfkcstx.h"
#include "stock/partner_stock.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using qv::docs::DocListWindow;

// Each test writes its documents straight into the kind's tables with document(), opens the kind's
// list with open(), and calls the button handlers on that window directly. What the operator would
// see is read back from the recorder rec(), and what was stored from the database. Answers to
// questions must be put in rec().answers before the handler runs. The switches in cur_sz and the
// operator in cur_user are globals the windows read, so a test sets them before the step that
// depends on them.
class PartnerStockList : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        cur_sz.sptp = 1;
        cur_sz.bbmc = 1;
        // family() looks a kind up by its code, so the kinds are registered before a test body can
        // ask for one.
        qv::stock::registerPartnerStockFamilies();
    }
    void TearDown() override
    {
        // The window is destroyed while the base fixture is still set up. Left to the member's own
        // destructor, it would outlive StockMoveDb::TearDown().
        list.reset();
        StockMoveDb::TearDown();
    }

    static const qv::docs::DocFamily &family(const char *code)
    {
        const qv::docs::DocFamily *f = qv::docs::findFamily(QString::fromLatin1(code));
        EXPECT_NE(f, nullptr) << code;
        return *f;
    }
    /// A document `djbh` of kind `code` from warehouse 01 (主仓库) with lines {goods, sl, dj} in 瓶.
    void document(const char *code, const char *djbh, const std::vector<std::array<const char *, 3>> &lines)
    {
        // The kind's code becomes part of the table names, which SQL placeholders cannot supply;
        // the values themselves are bound.
        const QString k = QString::fromLatin1(code);
        // The total starts at 0 and is worked out once the lines are in.
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1b (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze) values"
                                " (:d, '2026-12-14', '01', '主仓库', 'P01', '供应甲', 0)")
                     .arg(k),
                 {{"d", QString::fromLatin1(djbh)}});
        // The goods name is looked up by its number, and the amount is quantity times price:
        // {"G1", "5", "10"} stores je = 50. The casts are there because quantity and price are
        // bound as text.
        for (const auto &l : lines)
            qv::exec(db(),
                     QStringLiteral("insert into sp_%1jlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values (:d, :s,"
                                    " (select spmc from sp_spb where spbh = :s), '瓶', cast(:sl as numeric),"
                                    " cast(:dj as numeric), cast(:sl as numeric) * cast(:dj as numeric))")
                         .arg(k),
                     {{"d", QString::fromLatin1(djbh)}, {"s", QString::fromLatin1(l[0])}, {"sl", l[1]}, {"dj", l[2]}});
        // coalesce keeps the total at 0 for a document without lines, where sum() alone would give
        // null.
        qv::exec(db(), QStringLiteral("update sp_%1b set ze = (select coalesce(sum(je), 0) from sp_%1jlb where djbh = :d)"
                                      " where djbh = :d")
                           .arg(k),
                 {{"d", QString::fromLatin1(djbh)}});
    }
    DocListWindow *open(const char *code)
    {
        // The previous window goes before the next one is built, so two lists are never held at
        // once. A pointer returned by an earlier open() is invalid from here on.
        list.reset();
        list = std::make_unique<DocListWindow>(family(code));
        return list.get();
    }
    QString stock(const char *goods)
    {
        // trim_scale drops trailing zeros, so a stock compares as "100" whatever scale the column
        // keeps.
        return value(QStringLiteral("select trim_scale(kcsl) from sp_spkcb where ckbh = '01' and spbh = '%1'")
                         .arg(QLatin1String(goods)));
    }

    // Owns the window under test; the pointers open() returns only borrow it.
    std::unique_ptr<DocListWindow> list;
};

// What the eight kinds differ in, row by row as the kinds' tables list it.
TEST_F(PartnerStockList, TheEightDeclarations)
{
    // `price` is the code of the default price source for new lines, and `sign` is 1 for a kind
    // that raises the stock and -1 for one that lowers it.
    struct Row {
        const char *code, *name, *prefix, *node, *price, *warehouse, *date;
        int sign;
    };
    // The price source does not follow from the direction. A return keeps the source of the loan
    // it settles while its sign turns round: jrd and jrghd both have "2", jcd and jcghd both have
    // "6".
    const Row table[] = {
        {"jrd", "借入单", "KJ", "06b2", "2", "入库仓库", "借入日期", 1},
        {"jrghd", "借入归还单", "KK", "06b3", "2", "出库仓库", "归还日期", -1},
        {"jcd", "借出单", "KD", "06b4", "6", "出库仓库", "借出日期", -1},
        {"jcghd", "借出归还单", "KE", "06b5", "6", "入库仓库", "归还日期", 1},
        {"zsd", "赠送单", "KZ", "06b6", "6", "出库仓库", "赠送日期", -1},
        {"hzd", "获赠单", "KH", "06b7", "2", "入库仓库", "获赠日期", 1},
        {"wfjgrk", "外发加工入库", "KW", "06a7", "2", "入库仓库", "入库日期", 1},
        {"wfjgck", "外发加工出库", "KQ", "06a6", "6", "出库仓库", "出库日期", -1},
    };
    // A kind added without a row in the table fails here instead of going unchecked.
    ASSERT_EQ(qv::stock::partnerStockMoves().size(), 8);
    for (const Row &r : table) {
        SCOPED_TRACE(r.code);
        const qv::docs::DocFamily &f = family(r.code);
        const QString node = QString::fromLatin1(r.node);
        EXPECT_EQ(f.kind.name, QString::fromUtf8(r.name));
        EXPECT_EQ(f.kind.prefix, QString::fromLatin1(r.prefix));
        // Rights are the menu node followed by a fixed ending, so approving a 借入单 needs 06b2f1k5z.
        EXPECT_EQ(f.kind.approveRight, node + "f1k5z");
        EXPECT_EQ(f.kind.printRight, node + "f1k8z");
        EXPECT_EQ(f.kind.stockSign, r.sign);
        EXPECT_TRUE(f.kind.movesStock);
        EXPECT_EQ(f.kind.negativeLineQuestions, qv::DocKind::NegativeLineQuestions::None);
        EXPECT_EQ(f.menuAction, QStringLiteral("kcgl_%1gl").arg(QLatin1String(r.code)));
        // The edit window's settings are built from the stock move itself, apart from the list's
        // family.
        const qv::docs::DocEditConfig edit = qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove(r.code));
        EXPECT_EQ(edit.lines.defaultPriceSource, QString::fromLatin1(r.price));
        EXPECT_FALSE(edit.lines.negativeAllowed);
        EXPECT_FALSE(edit.askNegative);
        QStringList boxes;
        for (const qv::docs::HeaderField &h : edit.fields)
            boxes << h.name;
        EXPECT_FALSE(boxes.contains("ComboBox13"));
        EXPECT_FALSE(boxes.contains("Edit77"));
        // An unlisted field gives an empty title, which then fails the comparison with the
        // expected one.
        auto title = [&f](const char *field) {
            for (const qv::docs::DocColumn &c : f.headerColumns)
                if (c.field == QLatin1String(field))
                    return c.title;
            return QString();
        };
        EXPECT_EQ(title("ckmc"), QString::fromUtf8(r.warehouse));
        EXPECT_EQ(title("kdrq"), QString::fromUtf8(r.date));
        EXPECT_EQ(f.headerColumns.size(), 28);
        EXPECT_EQ(f.lineColumns.size(), 11);
        // the approval's question by the kind's direction
        run(QStringLiteral("delete from sp_%1b").arg(QLatin1String(r.code)));
        // The kind's headers were just deleted, so D1 is the one document in the list and the row
        // the approval acts on.
        document(r.code, "D1", {{"G1", "1", "1"}});
        DocListWindow *w = open(r.code);
        rec().clear();
        // Answered 否: only the wording of the question matters here, and it must say 增加 for sign 1
        // and 减少 for sign -1.
        rec().answers = {false};
        w->SpeedButton60Click();
        EXPECT_EQ(questions(),
                  QStringList{QStringLiteral("审核过后,商品的库存数量将会相应的%1,单据将不能修改与删除,真的要审核吗?")
                                  .arg(r.sign > 0 ? "增加" : "减少")});
    }
}

// One kind's derived names, and the tab key of its list opened from the menu.
TEST_F(PartnerStockList, EveryNameOfTheBorrowingKind)
{
    const qv::docs::DocFamily &f = family("jrd");
    const qv::DocKind &k = f.kind;
    // The names are compared as one list, so the order on both sides must match.
    EXPECT_EQ(QStringList({k.headerTable, k.lineTable, k.approveProc, k.reverseProc, k.voidProc, k.settingsPrefix,
                           k.listWindow, k.editWindow, k.importWindow, k.linesLayoutKey, k.helpTopic, k.documentWord,
                           f.listName, f.listCaption}),
              QStringList({"sp_jrdb", "sp_jrdjlb", "jrd_sh", "jrd_fs", "jrd_zf", "jrdgl_", "Tsp_jrdgl_frm",
                           "Tsp_jrdgladd_frm", "Tsp_djdr_jrd_frm", "sp_jrdgl_frmmx", "库存管理\\借入单\\借入单管理",
                           "借入单", "sp_jrdgl_frm", "借入单管理"}));
    // KR and KC keep theirs
    EXPECT_EQ(qv::stock::otherReceiptKind().documentWord, "其它入库单");
    EXPECT_EQ(qv::stock::otherIssueKind().documentWord, "其它出库单");

    // The menu action creates the window itself and hands back no pointer, so it is looked up
    // among the top-level widgets by its object name.
    qv::actionOpener(QStringLiteral("kcgl_jrdgl"))();
    DocListWindow *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *l = qobject_cast<DocListWindow *>(top); l && l->objectName() == "sp_jrdgl_frm")
            w = l;
    ASSERT_NE(w, nullptr);
    // The fixture takes the window over, so TearDown() destroys it like one made by open().
    list.reset(w);
    // The announcement is the caption, an equals sign and the window's key, which joins the class
    // name and the object name with a bar.
    EXPECT_EQ(w->announcement(), "借入单管理=Tsp_jrdgl_frm|sp_jrdgl_frm");
    EXPECT_EQ(w->windowTitle(), "借入单管理");
}

// The menu opens each of the eight lists, one window each.
TEST_F(PartnerStockList, TheMenuOpensEveryList)
{
    for (const qv::stock::StockMove &m : qv::stock::partnerStockMoves()) {
        SCOPED_TRACE(m.code);
        const QString name = QStringLiteral("sp_%1gl_frm").arg(QLatin1String(m.code));
        // Triggered twice on purpose: the second call has to come back to the window already open,
        // so the search below must find exactly one.
        qv::actionOpener(QString::fromLatin1(m.menuAction))();
        qv::actionOpener(QString::fromLatin1(m.menuAction))();
        QList<DocListWindow *> found;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<DocListWindow *>(top); l && l->objectName() == name)
                found << l;
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first()->windowTitle(), QString::fromUtf8(m.name) + "管理");
        EXPECT_EQ(found.first()->key(), QStringLiteral("Tsp_%1gl_frm|%2").arg(QLatin1String(m.code), name));
        // This window never belonged to `list`, so it is deleted by hand; otherwise it would stay
        // among the top-level widgets for later tests.
        delete found.first();
    }
}

// An empty list refuses every step; its edit, query and settings windows
// are enabled.
TEST_F(PartnerStockList, EmptyListRefusesEveryStep)
{
    DocListWindow *w = open("jcd");
    for (QToolButton *b : {w->SpeedButton2, w->SpeedButton3, w->SpeedButton82, w->SpeedButton5, w->SpeedButton12})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The expected messages follow the order of these calls. Questions are recorded in texts()
    // too, so comparing the whole list also shows that none of the steps asked anything.
    w->SpeedButton3Click();
    w->SpeedButton4Click();
    w->SpeedButton82Click();
    w->SpeedButton60Click();
    w->SpeedButton7Click();
    w->SpeedButton8Click();
    EXPECT_EQ(rec().texts(), (QStringList{"没有要修改的数据!", "没有要删除的数据!", "没有要查看的数据!",
                                          "没有要审核的数据!", "没有要反审的数据!", "没有要作废的数据!"}));
}

// A void 赠送单 refuses every step with the message of its state.
TEST_F(PartnerStockList, AVoidGiftRefusesEveryStep)
{
    document("zsd", "KZ1", {{"G1", "2", "1"}});
    // The flags are set directly, without the posting functions. Both are 'Y', so each handler's
    // message shows which of the two states it reports.
    run("update sp_zsdb set sfsh = 'Y', sfzf = 'Y'");
    DocListWindow *w = open("zsd");
    w->SpeedButton7Click();
    w->SpeedButton8Click();
    w->SpeedButton60Click();
    w->SpeedButton3Click();
    w->SpeedButton4Click();
    // Reversal and voiding name the void state, while approval, change and deletion name the
    // approval that still stands beneath it.
    EXPECT_EQ(rec().texts(), (QStringList{"此单据已经作废,不能进行反审操作!", "此单据已经作废过了,不能再作废了!",
                                          "此单据已经审核过了,不能再审核了!", "审核过的单据不能修改!",
                                          "审核过的单据不能删除!"}));
    // The line is still there, so the refused deletion did not remove the document's lines.
    EXPECT_EQ(value("select count(*) from sp_zsdjlb"), "1");
}

// 审核 of a 借出单 beyond the stock: the warning lists the goods, 否 there
// changes nothing; with the warning off only the question is asked.
TEST_F(PartnerStockList, LendingBeyondTheStockWarns)
{
    // With 2 in stock and 5 to lend, approval would leave -3, which is what the warning is for.
    run("update sp_spkcb set kcsl = 2 where spbh = 'G1'");
    document("jcd", "KD1", {{"G1", "5", "1"}});
    cur_sz.spfkcstx = 1;
    DocListWindow *w = open("jcd");
    QStringList listed;
    // Stands in for the operator: it reads the warning's grid, presses Button2 to decline and
    // returns the dialog's result to the caller.
    rec().onModal = [&](QDialog *d) {
        auto *warning = qobject_cast<Tsp_spfkcstx_frm *>(d);
        EXPECT_NE(warning, nullptr);
        if (!warning)
            return 0;
        // Every cell is collected, so the check does not depend on which column holds the goods
        // number.
        for (int r = 0; r < warning->DBGridEh1->model()->rowCount(); ++r)
            for (int c = 0; c < warning->DBGridEh1->model()->columnCount(); ++c)
                listed << warning->DBGridEh1->model()->index(r, c).data().toString();
        warning->Button2->click();
        return int(d->result());
    };
    w->SpeedButton60Click();
    rec().onModal = nullptr;
    EXPECT_TRUE(listed.contains("G1")) << listed.join('|').toStdString();
    // Declining the warning ends the approval before the usual question comes up.
    EXPECT_EQ(questions(), QStringList{});
    EXPECT_EQ(value("select sfsh || sfzf from sp_jcdb") + "|" + stock("G1"), "NN|2");

    // The same window is used again, so the switch has to be read at each approval and not when
    // the list is opened.
    cur_sz.spfkcstx = 0;
    int warnings = 0;
    rec().onModal = [&](QDialog *) { return ++warnings, 0; };
    rec().answers = {true};
    w->SpeedButton60Click();
    rec().onModal = nullptr;
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(questions(),
              QStringList{"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"});
    // The warning is the only barrier: with it off, the approval goes through and the stock falls
    // to 2 - 5 = -3.
    EXPECT_EQ(value("select sfsh || sfzf from sp_jcdb") + "|" + stock("G1"), "YN|-3");
}

// A posting function that fails leaves the document saved and the stock as it
// was; the list row shows what is stored.
TEST_F(PartnerStockList, AFailingPostingChangesNothing)
{
    document("jrd", "KJ1", {{"G1", "4", "1"}});
    struct Case {
        const char *name, *body, *message;
    };
    // The two ways a posting can fail: a non-zero return gets the general message, a raised
    // exception shows its own text.
    const Case cases[] = {
        {"returns 1", "begin return 1; end", "执行语句时出现错误,无返回值!"},
        {"raises", "begin raise exception 'X'; end", "X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the kind's real approval function, and the second case replaces the first.
        // PostgreSQL refuses such a replacement if the return type or a named parameter changes,
        // so the signature has to stay as it is.
        run(QStringLiteral("create or replace function jrd_sh(a text) returns integer language plpgsql as $f$ %1 $f$")
                .arg(QLatin1String(c.body)));
        DocListWindow *w = open("jrd");
        rec().clear();
        rec().answers = {true};
        w->SpeedButton60Click();
        // The approval question is recorded first, so the failure is the last text.
        EXPECT_EQ(rec().texts().last(), QString::fromUtf8(c.message));
        // The '-' stands for a null approver: nobody was entered although the approval had been
        // confirmed.
        EXPECT_EQ(value("select sfsh || coalesce(shrbh, '-') from sp_jrdb") + "|" + stock("G1"), "N-|100");
        EXPECT_EQ(w->headerQuery()->str("sfsh"), "N");
    }
}

// Approval names the approver; reversal empties it and the approval time.
TEST_F(PartnerStockList, ReversalEmptiesTheApprover)
{
    document("hzd", "KH1", {{"G1", "4", "1"}});
    DocListWindow *w = open("hzd");
    rec().answers = {true, true, true};
    w->SpeedButton60Click();
    // Reads as flag Y, approver number 00000, name 管理员 and a time that is set; the stock went from
    // 100 to 104.
    EXPECT_EQ(value("select sfsh || shrbh || shrxm || (shrq is not null) from sp_hzdb") + "|" + stock("G1"),
              "Y00000管理员true|104");
    w->SpeedButton7Click();
    // coalesce is needed because joining a null with || makes the whole text null. The brackets
    // make an empty approver visible.
    EXPECT_EQ(value("select sfsh || '[' || coalesce(shrbh, '') || coalesce(shrxm, '') || ']' || (shrq is null)"
                    " from sp_hzdb") + "|" + stock("G1"),
              "N[]true|100");
    EXPECT_EQ(w->headerQuery()->str("shrbh"), "");
    w->SpeedButton60Click();
    w->SpeedButton8Click();
    // Voiding keeps the approval: both flags are Y, and 00000 appears once as approver and once as
    // the one who voided. The stock is back at 100, so voiding an approved document takes its 4
    // off again.
    EXPECT_EQ(value("select sfsh || sfzf || shrbh || zfrbh || (zfrq is not null) from sp_hzdb") + "|" + stock("G1"),
              "YY0000000000true|100");
}

// 删除 after a second workstation approved the document is refused.
TEST_F(PartnerStockList, DeleteAfterAnotherApprovalIsRefused)
{
    document("jcghd", "KE1", {{"G1", "1", "1"}});
    // Opened before the other connection approves, so the list's row still shows the document as
    // unapproved.
    DocListWindow *w = open("jcghd");
    QSqlDatabase second = openSecond(QStringLiteral("second"));
    {
        qv::Transaction tx(second);
        qv::callPosting(second, QStringLiteral("jcghd_sh"), {QStringLiteral("KE1")});
        qv::exec(second, "update sp_jcghdb set sfsh = 'Y' where djbh = 'KE1'");
        // The approval has to be committed, or the window's own connection could not see it.
        tx.commit();
    }
    rec().answers = {true};
    w->SpeedButton4Click();
    // The question still comes, as the list's row is out of date; the refusal after 是 shows that
    // the state is read again from the database before deleting.
    EXPECT_EQ(rec().texts(), (QStringList{"真的要删除这条数据吗?", "审核过的单据不能删除!"}));
    // One header and one line remain, and the stock is 100 + 1 from the other workstation's
    // approval alone.
    EXPECT_EQ(value("select count(*) from sp_jcghdb") + value("select count(*) from sp_jcghdjlb") + "|" + stock("G1"),
              "11|101");
}

// The print and export items by the operator's rights; the switches for
// pictures and currencies.
TEST_F(PartnerStockList, RightsAndSwitches)
{
    document("jrd", "KJ1", {{"G1", "1", "1"}});
    struct Case {
        const char *name, *rights;
        bool print, design, list, pictures;
    };
    // 06b2f1k8z is this kind's print right, the one its declaration derives. A null string stands
    // for the administrator, who gets every item with no rights listed.
    const Case cases[] = {
        {"print without design", "06b2f1z_2/06b2f1k8z_2/", true, false, false, false},
        {"pictures without the list", "06b2f1z_2/06b2f1l2z_2/", false, false, false, true},
        {"administrator", nullptr, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cur_user.czybh = c.rights ? QStringLiteral("00001") : QStringLiteral("00000");
        cur_user.czyqx = c.rights ? QString::fromLatin1(c.rights) : QString();
        DocListWindow *w = open("jrd");
        // isHidden() tells whether the button itself was hidden, while isVisible() on a widget
        // also depends on its window being shown. The button follows print and design only: the
        // pictures case has an item of its own and still no button.
        EXPECT_EQ(!w->SpeedButton9->isHidden(), c.print || c.design);
        EXPECT_EQ(w->N60->isVisible(), c.print);
        EXPECT_EQ(w->N61->isVisible(), c.design);
        EXPECT_EQ(w->N611->isVisible(), c.design);
        EXPECT_EQ(w->N62->isVisible(), c.list);
        EXPECT_EQ(w->N63->isVisible(), c.list);
        EXPECT_EQ(w->N64->isVisible(), c.pictures);
        EXPECT_EQ(w->N63->text(), "借入单商品信息(无默认图)");
    }
    // The last case left the administrator signed in, so what disappears now is due to the
    // switches and not to missing rights.
    cur_sz.sptp = 0;
    cur_sz.bbmc = 0;
    DocListWindow *w = open("jrd");
    EXPECT_EQ(w->N63->text(), "借入单商品信息");
    EXPECT_FALSE(w->N64->isVisible());
    EXPECT_FALSE(w->DBGridEh1->columnByField("bbmc")->isVisible());
    rec().onModal = [](QDialog *d) {
        d->accept();
        return int(QDialog::Accepted);
    };
    // Accepting the dialog must not bring back the currency column while its switch is off.
    w->N7Click();
    rec().onModal = nullptr;
    EXPECT_FALSE(w->DBGridEh1->columnByField("bbmc")->isVisible());
}

// 打印 binds the current document and its lines; the capital total is the lines'.
TEST_F(PartnerStockList, PrintShowsTheDocumentWithItsCapitalTotal)
{
    // The lines come to 5 × 10 + 1 × 12.5 = 62.5, printed as 陆拾贰元伍角. KD2 has no lines and prints
    // 零元.
    document("jcd", "KD1", {{"G1", "5", "10"}, {"G2", "1", "12.5"}});
    document("jcd", "KD2", {});
    qv::ReportHost host(nullptr);
    // The host is a local object behind a global pointer, so the pointer is set back to null
    // before the test ends.
    qv::setReportHost(&host);
    DocListWindow *w = open("jcd");
    auto printed = [&](const char *djbh) {
        // Printing takes the list's current row, so the document is chosen by moving the query to
        // it.
        EXPECT_TRUE(w->headerQuery()->locate("djbh", {QString::fromLatin1(djbh)}));
        return qvtest::printedTexts(rec(), host, [&] { w->N60Click(); });
    };
    // Looks for a part of a text, as a printed text may hold more than the word sought.
    auto shows = [](const QStringList &texts, const char *part) {
        return std::any_of(texts.begin(), texts.end(),
                           [part](const QString &t) { return t.contains(QString::fromUtf8(part)); });
    };
    const QStringList first = printed("KD1");
    for (const char *t : {"借出单", "KD1", "供应甲", "主仓库", "借出日期", "出库仓库", "可乐", "雪碧", "陆拾贰元伍角"})
        EXPECT_TRUE(shows(first, t)) << t << " in " << first.join('|').toStdString();
    // Words of the other receipt kinds, which would appear if the 借出单 were printed with their
    // layout.
    for (const char *t : {"其它入库", "入库类别", "采购进货单", "供应商", "折扣"})
        EXPECT_FALSE(shows(first, t)) << t << " in " << first.join('|').toStdString();
    // Printed from the same window after KD1, so lines kept from the first document would show in
    // the total.
    const QStringList second = printed("KD2");
    EXPECT_TRUE(shows(second, "零元")) << second.join('|').toStdString();
    qv::setReportHost(nullptr);
}

// The gifts' and outside processing's 打印 drop what escapes the print once
// the lines are read (here the preview failing) without a word, as the other
// receipts and issues do.
TEST_F(PartnerStockList, PrintDropsAFailureAfterTheLinesAreRead)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    for (const char *code : {"zsd", "hzd", "wfjgrk", "wfjgck"}) {
        SCOPED_TRACE(code);
        // The number K1 can serve all four kinds because each has its own tables.
        document(code, "K1", {{"G1", "5", "10"}});
        DocListWindow *w = open(code);
        ASSERT_TRUE(w->headerQuery()->locate("djbh", {QStringLiteral("K1")}));
        int previews = 0;
        // The exception is thrown from inside the preview's modal call, after the lines have been
        // read. The return type is written out because the body never returns a value.
        rec().onModal = [&previews](QDialog *) -> int {
            ++previews;
            throw std::runtime_error("the preview failed");
        };
        rec().clear();
        w->N60Click();
        // The handler holds a reference to this round's counter, so it is removed before the
        // counter goes out of scope.
        rec().onModal = nullptr;
        // Shows that the print really reached the preview; without it, an empty message list would
        // also pass if nothing had been printed.
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(rec().texts(), QStringList{});
    }
    qv::setReportHost(nullptr);
}

} // namespace
