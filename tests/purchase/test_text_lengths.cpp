// Text lengths: every box, grid cell and imported cell takes at most its
// column's length, and the database refuses a longer text on any path. The
// places: the company's, a partner's, a goods item's (its link tabs too) and a
// staff member's edit windows, the shop, the points and recharge entries, the
// attribute definition, an order's header and its lines grid, the barcode
// window's cells, the goods import, and direct statements; a save tells the
// database's length message, never a generic one; the upgrade of an older
// account set keeps a text that was longer, cut in place and whole in
// qv_text_overflow, and tells the administrator once.
#include "support/sheets.h"
#include "purchase/purchase_edit_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "goods/sp_spadd.h"
#include "goods/goods_import_titles.h"
#include "goods/sp_spdr.h"
#include "goods/sp_txmadd.h"
#include "login/sp_gsxxadd.h"
#include "login/sp_tssxadd.h"
#include "partners/sp_ryadd.h"
#include "partners/register_import_titles.h"
#include "partners/sp_rydr.h"
#include "partners/sp_wldwadd.h"
#include "pos/member_entry.h"
#include "pos/sp_sdxx.h"
#include "platform/dataset/dataset.h"
#include "platform/db/text_lengths.h"
#include "platform/excel/xls_writer.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/text_bound.h"
#include "purchase/sp_cgddgladd.h"
#include "registers/sp_bm.h"
#include "registers/sp_zhxx.h"
#include "registers/tree_register.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

namespace {

/// 20 000 characters, as the operator pasted them.
const QString kPasted = QString(20000, QChar(0x5907)); // 备

class TextLengthsTest : public PurchaseEditDb {
protected:
    /// Pastes `text` into `box` (a line edit, an editable combo box or a
    /// memo) through the clipboard, and answers what the box holds.
    static QString paste(QWidget *box, const QString &text)
    {
        const QString held = qvtest::pasteInto(box, text);
        if (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QComboBox *>(box) && !qobject_cast<QPlainTextEdit *>(box))
            ADD_FAILURE() << "no text box " << box->objectName().toStdString();
        return held;
    }

    QString book(const QList<QStringList> &cells)
    {
        return qvtest::writeBook(m_home + QStringLiteral("/lengths.xls"), cells.value(0), cells.mid(1));
    }
};

TEST_F(TextLengthsTest, TheListGivesEachColumnItsLength)
{
    EXPECT_EQ(qv::textLength("sp_cgddb", "bz"), 250);
    EXPECT_EQ(qv::textLength("SP_CGDDJLB", "BZ"), 250); // names in any case
    EXPECT_EQ(qv::textLength("sp_wldwb", "bz"), 1000);  // the partner's remark is longer
    EXPECT_EQ(qv::textLength("sp_spb", "spmc"), 100);
    EXPECT_EQ(qv::textLength("sp_spb", "spflbh"), 250);
    EXPECT_EQ(qv::textLength("sp_spb", "spcbj"), 0);    // a number
    EXPECT_EQ(qv::textLength("sp_kdszb", "cs"), 0);     // a settings value: unbounded
    EXPECT_EQ(qv::textLength("no_such_table", "bz"), 0);
    // every listed column is held by the database: one constraint each
    EXPECT_EQ(value("select count(*) from qv_text_lengths l"
                    " where to_regclass(l.tbl) is not null and not exists (select 1 from pg_constraint k"
                    " where k.conname = l.tbl || '_' || l.col || '_len')"),
              "0");
}

TEST_F(TextLengthsTest, EveryBoxTakesAtMostItsColumnsLength)
{
    qv::Dataset companies, partners, staff;
    companies.open(db(), "select * from sp_gsxxb");
    partners.open(db(), "select * from sp_wldwb");
    staff.open(db(), "select * from sp_ryb");
    struct Place {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> open;
        const char *box;
        int bound;
    };
    auto company = [&] {
        auto w = std::make_unique<Tsp_gsxxadd_frm>();
        w->lx = "add";
        w->ADOQuery_gd_temp = &companies;
        w->FormShow();
        return std::unique_ptr<QWidget>(std::move(w));
    };
    auto partner = [&] {
        auto w = std::make_unique<Tsp_wldwadd_frm>();
        w->lx = "add";
        w->ADOQuery_gd_temp = &partners;
        w->FormShow();
        return std::unique_ptr<QWidget>(std::move(w));
    };
    auto goods = [] {
        auto w = std::make_unique<Tsp_spadd_frm>();
        w->lx = "add";
        return std::unique_ptr<QWidget>(std::move(w));
    };
    auto person = [&] {
        auto w = std::make_unique<Tsp_ryadd_frm>();
        w->lx = "add";
        w->ADOQuery_gd_temp = &staff;
        w->FormShow();
        return std::unique_ptr<QWidget>(std::move(w));
    };
    auto order = [this] { return std::unique_ptr<QWidget>(open<Tsp_cgddgladd_frm>("add")); };
    auto account = [] { return std::unique_ptr<QWidget>(std::make_unique<Tsp_zhxxadd_frm>()); };
    auto departments = [] { return std::unique_ptr<QWidget>(std::make_unique<Tsp_bm_frm>()); };
    auto shop = [] { return std::unique_ptr<QWidget>(std::make_unique<Tsp_sdxxadd_frm>()); };
    auto points = [] { return std::unique_ptr<QWidget>(std::make_unique<Tsp_jftzadd_frm>()); };
    auto recharge = [] { return std::unique_ptr<QWidget>(std::make_unique<Tsp_khczadd_frm>()); };
    auto attribute = [] { return std::unique_ptr<QWidget>(std::make_unique<Tsp_tssxadd_frm>()); };
    const Place places[] = {
        {"company 公司名称", company, "Edit1", 100},
        {"company 备注", company, "Memo1", 250},
        {"partner 往来单位名称", partner, "Edit51", 100},
        {"partner 结帐方式 (a drop-down typed into)", partner, "ComboBox60", 100},
        {"partner 备注", partner, "Memo2", 1000},
        {"partner contact 姓名", partner, "DBEdit1", 100},
        {"goods 商品名称", goods, "Edit2", 100},
        {"goods 商品描述", goods, "Memo4", 1000},
        {"staff 人员姓名", person, "Edit21", 100},
        {"purchase order 备注", order, "Edit10", 250},
        {"purchase order 供应商编号", order, "Edit3", 100},
        {"account register 账户名称 (a flat register's name)", account, "Edit1", 100},
        {"account register 备注", account, "Memo1", 250},
        {"department tree 名称", departments, "Edit1", 100},
        {"goods 客户--商品关联 客户编号", goods, "Edit13", 100},
        {"goods 客户--商品关联 客户料号", goods, "Edit82", 100},
        {"goods 客户--商品关联 交易单位", goods, "ComboBox71", 100},
        {"goods 客户--商品关联 备注", goods, "Memo3", 250},
        {"goods 供应商--商品关联 供应商料号", goods, "Edit92", 100},
        {"goods 供应商--商品关联 备注", goods, "Memo2", 250},
        {"goods 多单位 单位", goods, "ComboBox95", 100},
        {"shop 商店编号 (a flat register's further box)", shop, "Edit20", 100},
        {"shop 所属仓库", shop, "ComboBox120", 100},
        {"shop 早班 班次名称", shop, "ComboBox11", 100},
        {"shop 备注", shop, "Memo1", 250},
        {"points adjustment 客户编号", points, "Edit20", 100},
        {"points adjustment 备注", points, "Edit1", 1000},
        {"recharge 客户编号", recharge, "Edit20", 100},
        {"recharge 备注", recharge, "Edit1", 1000},
        {"attribute definition 特殊属性名称", attribute, "Edit11", 100},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.what);
        std::unique_ptr<QWidget> w = p.open();
        auto *box = w->findChild<QWidget *>(QString::fromLatin1(p.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(qv::textBound(box), p.bound);
        // a box the window shows read-only until a row is taken: its bound only
        const auto *memo = qobject_cast<QPlainTextEdit *>(box);
        const auto *line = qobject_cast<QLineEdit *>(box);
        if (!box->isEnabled() || (memo && memo->isReadOnly()) || (line && line->isReadOnly()))
            continue;
        EXPECT_EQ(paste(box, kPasted).size(), p.bound);
        EXPECT_EQ(paste(box, QStringLiteral("短")), QStringLiteral("短")); // a short text is left alone
    }
    // a box of a number is left alone
    auto w = open<Tsp_cgddgladd_frm>("add");
    EXPECT_EQ(qv::textBound(edit(w.get(), "Edit77")), 0);
}

// A grid's cells take their column's length: the barcode window's goods
// number and barcode.
TEST_F(TextLengthsTest, TheBarcodeWindowsCellsTakeTheirColumnsLength)
{
    Tsp_txmadd_frm w;
    ASSERT_TRUE(w.created());
    for (const char *field : {"spbh", "sptxm"}) {
        SCOPED_TRACE(field);
        const qv::Field *f = w.ClientDataSet1.field(QString::fromLatin1(field));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->size(), qv::textLength("sp_sp_sptxmb", QString::fromLatin1(field)));
        EXPECT_EQ(f->size(), 100);
    }
}

// A save that the database refuses for a text longer than its column tells
// the database's message, whatever the window's own message for a failed
// save is; any other failure keeps the window's message. The bounds are
// narrowed under the windows' boxes, as another program or an older box
// could leave them.
TEST_F(TextLengthsTest, ASaveTellsTheLengthMessage)
{
    run("insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '客户');"
        "insert into sp_ckb (ckbh, ckmc) values ('W9', '测仓');"
        "insert into sp_bcmcb (bcmc, kssj, jssj) values ('早班', '08:00', '14:00');"
        "insert into sp_wldw_jfb (wldwbh, kyjf) values ('K1', 0);"
        "alter table sp_wldw_jftzb drop constraint sp_wldw_jftzb_bz_len,"
        " add constraint sp_wldw_jftzb_bz_len check (char_length(bz::text) <= 3);"
        "alter table sp_sdxxb drop constraint sp_sdxxb_bz_len,"
        " add constraint sp_sdxxb_bz_len check (char_length(bz::text) <= 3)");
    // the helper every save uses: the length message, any other failure the window's own
    const std::pair<const char *, QString> failures[] = {
        {"insert into sp_sdxxb (sdbh, sdmc, bz) values ('S9', '店', 'abcd')",
         "文字超过了允许的长度,不能保存!(sp_sdxxb_bz_len)"},
        {"insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '重复')", "保存数据时出现错误!"},
    };
    for (const auto &[statement, told] : failures) {
        SCOPED_TRACE(statement);
        try {
            qv::exec(db(), QString::fromUtf8(statement));
            ADD_FAILURE() << "stored";
        } catch (const qv::DbError &e) {
            EXPECT_EQ(qv::textTooLong(e), told != QStringLiteral("保存数据时出现错误!"));
            EXPECT_EQ(qv::saveFailureText(e, "保存数据时出现错误!"), told);
        }
    }

    // windows whose boxes hold more than the narrowed bounds: each save says why
    qv::Dataset journal, shops;
    journal.open(db(), "select * from sp_wldw_jftzb");
    shops.open(db(), "select * from sp_sdxxb");
    struct Window {
        const char *what;
        std::function<void()> save; ///< opens the window in "add", fills it and presses 确定
        const char *table;
        QString told;
    };
    const Window windows[] = {
        {"points adjustment (its journal's remark)",
         [&] {
             Tsp_jftzadd_frm w;
             w.lx = "add";
             w.ADOQuery_gd_temp = &journal;
             w.FormShow();
             w.Edit20->setText("K1");
             w.Edit20Exit();
             w.Edit9->setText("5");
             w.Edit1->setText("abcd");
             w.SpeedButton1Click();
         },
         "sp_wldw_jftzb", "文字超过了允许的长度,不能保存!(sp_wldw_jftzb_bz_len)"},
        {"shop (a flat register's further box)",
         [&] {
             Tsp_sdxxadd_frm w;
             w.lx = "add";
             w.ADOQuery_gd_temp = &shops;
             w.FormShow();
             w.Edit20->setText("S1");
             w.Edit1->setText("一店");
             w.ComboBox120->setCurrentText("测仓");
             w.shifts[0].name->setCurrentText("早班");
             w.Memo1->setPlainText("abcd");
             w.SpeedButton1Click();
         },
         "sp_sdxxb", "文字超过了允许的长度,不能保存!(sp_sdxxb_bz_len)"},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.what);
        rec().clear();
        rec().answers = {false};
        w.save();
        EXPECT_EQ(rec().last(), w.told);
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(w.table))), "0");
    }
}

TEST_F(TextLengthsTest, AMemoCutsWhatCameInLastAndKeepsWhatWasThere)
{
    QPlainTextEdit memo;
    qv::setTextBound(&memo, 10);
    memo.setPlainText(QStringLiteral("abcdef"));
    QTextCursor c = memo.textCursor();
    c.setPosition(3);
    memo.setTextCursor(c);
    memo.insertPlainText(QStringLiteral("123456789")); // typed or pasted in the middle
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abc1234def"));
    memo.setPlainText(QString(30, QLatin1Char('x'))); // a load cuts the end
    EXPECT_EQ(memo.toPlainText().size(), 10);
}

TEST_F(TextLengthsTest, AnOrdersRemarkAndLineRemarkAreStoredAtTheirLength)
{
    auto w = open<Tsp_cgddgladd_frm>("add");
    paste(edit(w.get(), "Edit10"), kPasted);
    addLine(*w, "G1", 1, 5);
    // the lines grid: the remark cell's editor takes 250 characters
    qv::DataGrid *grid = w->lines()->grid();
    const QModelIndex cell = grid->gridModel()->index(0, grid->columnByField("bz")->index());
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(paste(editor, kPasted).size(), 250);
    grid->commitEditor();
    EXPECT_EQ(w->lines()->lines()->str("bz").size(), 250);
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(rows("select char_length(h.bz), char_length(l.bz) from sp_cgddb h join sp_cgddjlb l using (djbh)"),
              QStringList{"250=250"});
}

TEST_F(TextLengthsTest, TheCompanysRemarkIsStoredAtItsLength)
{
    qv::Dataset companies;
    companies.open(db(), "select * from sp_gsxxb");
    Tsp_gsxxadd_frm w;
    w.lx = "add";
    w.ADOQuery_gd_temp = &companies;
    w.FormShow();
    w.Edit1->setText("长备注公司");
    paste(w.Memo1, kPasted);
    rec().answers = {false};
    w.SpeedButton1Click();
    EXPECT_EQ(rows("select char_length(bz) from sp_gsxxb where gsmc = '长备注公司'"), QStringList{"250"});
}

TEST_F(TextLengthsTest, AnImportRefusesTheRowWithALongerText)
{
    run("insert into sp_dwb (dwmc) values ('瓶')");
    cur_sz.spbh = 0; // numbers from the sheet
    // the template's columns; the rows fill the first four (number, name, unit, remark)
    const QStringList titles{"商品编号", "商品名称", "库存单位", "备注", "商品规格", "分类名称", "成本价", "进价",
                             "报价", "最低报价", "批发价", "零售价", "折扣(0到1)", "不打折", "不积分", "条码",
                             "商品描述", "库存上限", "库存下限", "合理库存量", "默认供应商编号", "默认供应商名称"};
    struct Case {
        const char *what;
        QStringList row3;
        QString message; ///< empty: both rows stored
    };
    const Case cases[] = {
        {"a name at its length", {"N3", QString(100, QChar(0x540D)), "瓶", ""}, {}},
        {"a name one longer", {"N3", QString(101, QChar(0x540D)), "瓶", ""},
         "Excel第3行:商品名称的长度不能超过100个字符!"},
        {"a remark one longer", {"N3", "乙", "瓶", QString(1001, QLatin1Char('r'))},
         "Excel第3行:备注的长度不能超过1000个字符!"},
        {"a number one longer", {QString(101, QLatin1Char('9')), "乙", "瓶", ""},
         "Excel第3行:商品编号的长度不能超过100个字符!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run("delete from sp_spb where spbh in ('N2', 'N3')");
        rec().clear();
        qv::Dataset goods;
        goods.open(db(), "select * from sp_spb");
        Tsp_spdr_frm dlg;
        dlg.ADOQuery_gd_temp = &goods;
        dlg.CheckBox2->setChecked(false);
        dlg.Edit20->setText(book({titles, {"N2", "甲", "瓶", ""}, c.row3}));
        dlg.SpeedButton1Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
            EXPECT_EQ(value("select count(*) from sp_spb where spbh in ('N2', 'N3')"), "2");
        } else {
            EXPECT_EQ(rec().texts(), QStringList{c.message});
            EXPECT_EQ(value("select count(*) from sp_spb where spbh in ('N2', 'N3')"), "0"); // all or nothing
        }
    }
}

// A row without number and name is passed over without a word in every
// register import, before any of its cells is checked: a text in it longer
// than its column refuses nothing, and the rows around it are stored.
TEST_F(TextLengthsTest, ARowWithoutNumberAndNameIsPassedOverWhateverItsTexts)
{
    run("insert into sp_dwb (dwmc) values ('瓶')");
    cur_sz.rybh = cur_sz.wldwbh = cur_sz.spbh = 0; // numbers from the sheet
    const QString tooLong(1001, QChar(0x957F));     // past the bound of each of these columns
    struct Case {
        const char *what;
        std::function<qv::ExcelImportDialog *()> make;
        QStringList titles;
        const char *table, *key; ///< the register's table, its number=name
        QMap<QString, QString> first, passed, last; ///< rows 2, 3 (no number, no name) and 4
        const char *stored;                         ///< number=name of the table's rows
    };
    const Case cases[] = {
        {"staff", [] { return new Tsp_rydr_frm; }, qv::staffImportTitles(), "sp_ryb", "rybh || '=' || ryxm",
         {{"人员编号", "A1"}, {"人员姓名", "张三"}}, {{"职位名称", tooLong}, {"备注", tooLong}},
         {{"人员编号", "A4"}, {"人员姓名", "李四"}}, "A1=张三|A4=李四"},
        {"partners", [] { return new Tsp_wldwdr_frm; }, qv::partnerImportTitles(), "sp_wldwb", "wldwbh || '=' || wldwmc",
         {{"往来单位编号", "A1"}, {"往来单位名称", "甲公司"}}, {{"地址", tooLong}, {"备注", tooLong}},
         {{"往来单位编号", "A4"}, {"往来单位名称", "乙公司"}}, "A1=甲公司|A4=乙公司"},
        {"goods", [] { return new Tsp_spdr_frm; }, qv::goodsImportTitles(), "sp_spb", "spbh || '=' || spmc",
         {{"商品编号", "A1"}, {"商品名称", "笔"}, {"库存单位", "瓶"}}, {{"商品规格", tooLong}, {"备注", tooLong}},
         {{"商品编号", "A4"}, {"商品名称", "纸"}, {"库存单位", "瓶"}}, "A1=笔|A4=纸"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rec().clear();
        auto sheetRow = [&c](const QMap<QString, QString> &values) {
            QStringList row;
            for (const QString &t : c.titles)
                row << values.value(t);
            return row;
        };
        const QString table = QString::fromLatin1(c.table);
        qv::Dataset target;
        target.open(db(), QStringLiteral("select * from %1").arg(table));
        std::unique_ptr<qv::ExcelImportDialog> dlg(c.make());
        dlg->ADOQuery_gd_temp = &target;
        dlg->CheckBox2->setChecked(false);
        dlg->Edit20->setText(book({c.titles, sheetRow(c.first), sheetRow(c.passed), sheetRow(c.last)}));
        dlg->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
        const QString sheetRows = QStringLiteral("select %1 from %2 where %1 like 'A%' order by 1"); // not the fixture's
        EXPECT_EQ(rows(sheetRows.arg(QString::fromUtf8(c.key), table)).join(QLatin1Char('|')),
                  QString::fromUtf8(c.stored));
    }
}

TEST_F(TextLengthsTest, TheDatabaseRefusesALongerTextOnAnyPath)
{
    struct Case {
        const char *table;
        const char *column;
        int bound;
        const char *others; ///< the row's other columns
        const char *values; ///< and their values
    };
    const Case cases[] = {
        {"sp_gsxxb", "bz", 250, "gsmc", "'甲'"},
        {"sp_cgddb", "bz", 250, "djbh", "'CD1'"},
        {"sp_cgddjlb", "bz", 250, "djbh", "'CD1'"},
        {"sp_spb", "spmc", 100, "spbh", "'P1'"},
        {"sp_wldwb", "wldwmc", 100, "wldwbh", "'W1'"},
        {"sp_wldwb", "bz", 1000, "wldwbh, wldwmc", "'W2', '乙'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString insert = QStringLiteral("insert into %1 (%2, %3) values (%4, repeat('x', :n))")
                                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.others),
                                        QString::fromLatin1(c.column), QString::fromUtf8(c.values));
        try {
            qv::exec(db(), insert, {{"n", c.bound + 1}});
            ADD_FAILURE() << "a longer text was stored";
        } catch (const qv::DbError &e) {
            EXPECT_EQ(e.sqlState, "23514");
            // the operator reads it in words, naming the bound
            EXPECT_EQ(e.message, QStringLiteral("文字超过了允许的长度,不能保存!(%1_%2_len)").arg(c.table, c.column));
        }
        EXPECT_NO_THROW(qv::exec(db(), insert, {{"n", c.bound}}));
    }
    // the bound leaves citext alone: other capitals still compare equal
    EXPECT_EQ(value("select count(*) from sp_spb where spmc = upper(repeat('x', 100))::citext"), "1");
    EXPECT_EQ(value("select count(*) from sp_spb where spmc like 'XX%'"), "1");
}

TEST_F(TextLengthsTest, AnOlderAccountSetsLongerTextsAreKeptAsideAndCut)
{
    // an account set from before the bound, holding a longer remark
    run("alter table sp_gsxxb drop constraint sp_gsxxb_bz_len;"
        "alter table sp_spb drop constraint sp_spb_spmc_len, drop constraint sp_spb_spms_len;"
        "insert into sp_gsxxb (gsmc, bz) values ('旧公司', repeat('备', 20000));"
        "insert into sp_spb (spbh, spmc, spms) values ('OLD', repeat('n', 120), repeat('d', 50))");
    run("select text_lengths_apply()"); // what the upgrade's follow-up runs
    EXPECT_EQ(rows("select char_length(bz) from sp_gsxxb where gsmc = '旧公司'"), QStringList{"250"});
    EXPECT_EQ(rows("select char_length(spmc), char_length(spms) from sp_spb where spbh = 'OLD'"),
              QStringList{"100=50"});
    EXPECT_EQ(rows("select tbl, col, len, char_length(row_data ->> col) from qv_text_overflow order by id"),
              (QStringList{"sp_gsxxb=bz=250=20000", "sp_spb=spmc=100=120"}));
    // bound again, and the cut row can be changed (an approval updates its row)
    EXPECT_EQ(value("select count(*) from pg_constraint where conname in ('sp_gsxxb_bz_len', 'sp_spb_spmc_len',"
                    " 'sp_spb_spms_len')"),
              "3");
    EXPECT_NO_THROW(run("update sp_gsxxb set frdb = '王' where gsmc = '旧公司'"));
    // the administrator is told once how many texts were cut and where the whole ones are
    EXPECT_EQ(qv::cutTextsNotice(db()),
              "账套升级时有2条记录的文字超过了允许的长度,已截短保存:sp_gsxxb.bz(1条),sp_spb.spmc(1条)。\n"
              "完整的文字保存在本账套的数据表qv_text_overflow中。");
    EXPECT_EQ(qv::cutTextsNotice(db()), QString());
    EXPECT_EQ(value("select count(*) from qv_text_overflow where told_at is null"), "0");
}

} // namespace
