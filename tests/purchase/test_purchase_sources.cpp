// The line sources of the purchase edit windows: the Excel line import (all
// or nothing, its row messages, its options), the purchase-plan picker
// (quantities to buy, the default supplier's trading unit) and the
// supplier's recent receipts (newest positive line of approved receipts).
#include "purchase_fixture.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/peak_memory.h"
#include "support/crafted_imports.h"
#include "support/sheets.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "platform/grid/datagrid.h"
#include "purchase/sp_djdr_cgdd.h"
#include "purchase/sp_djdr_cgjh.h"
#include "purchase/sp_djdr_cgsq.h"
#include "goods/sp_gysspzjjhjlselect.h"
#include "purchase/sp_spcgjhfxbselect.h"
#include "shell/sp_jdt.h"

#include <QTreeView>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>

#include <ctime>

namespace {

const QStringList kSourceTitles{"商品编号", "商品名称", "单位", "数量", "单价", "折扣", "备注", "条码"};

} // namespace

class PurchaseSources : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        m_filter = partner_filter;
        target.pricing.priceSource = QStringLiteral("2");
        target.pricing.quantity = QStringLiteral("1");
        target.pricing.discountRule = QStringLiteral("1");
        partner_filter = {};
        cur_sz.je = QStringLiteral("0.00");
        run(QStringLiteral("update sp_spb set sptxm = '690' || spbh, spflbh = '0001', spflmc = '饮料'"));
        for (const char *f :
             {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "sl", "dj", "zk", "je", "bz", "wldwlh"})
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        lines.createDataset();
        target.lines = &lines;
        target.mode = 1;
    }
    void TearDown() override
    {
        qv::purchase::freePlanPicker();
        qv::goods::freeRecentLines(qv::goods::RecentLinesConfig::supplier());
        partner_filter = m_filter;
        PurchaseDb::TearDown();
    }

    /// A line already in the document before any source runs.
    void existingLine()
    {
        lines.append();
        lines.setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
        lines.setValue(QStringLiteral("sl"), QStringLiteral("7"));
        lines.post();
    }

    QString at(int row, const char *f) { return lines.textAt(row, lines.fieldIndex(QString::fromLatin1(f))); }
    /// The lines as "spbh/unit sl×dj×zk=je".
    QStringList listing()
    {
        QStringList out;
        for (int i = 0; i < lines.recordCount(); ++i)
            out << QStringLiteral("%1/%2 %3×%4×%5=%6")
                       .arg(at(i, "spbh"), at(i, "spdwmc"), at(i, "sl"), at(i, "dj"), at(i, "zk"), at(i, "je"));
        return out;
    }

    /// An .xls sheet: the titles (in `titles` order), then the rows.
    QString book(const QStringList &titles, const QList<QStringList> &rows, const QString &name = "lines.xls")
    {
        return qvtest::writeBook(m_home + QLatin1Char('/') + name, titles, rows);
    }

    /// Runs one import of `path` with the options given; the sheet rows it looked at.
    template <class Dialog = Tsp_djdr_cgjh_frm>
    int import(const QString &path, bool byNumber = true, bool price = true, bool discount = true)
    {
        Dialog dlg;
        dlg.setTarget(callerTarget());
        dlg.FormShow();
        (byNumber ? dlg.RadioButton1 : dlg.RadioButton2)->setChecked(true);
        dlg.CheckBox2->setChecked(price);
        dlg.CheckBox3->setChecked(discount);
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
        return dlg.rowsWalked();
    }

    /// The document's target as it stands: `lines`, its header discount from `header`.
    qv::docs::PickTarget callerTarget()
    {
        qv::docs::PickTarget t = target;
        t.headerDiscount = header.text().trimmed();
        return t;
    }

    qv::Dataset lines;
    QLineEdit header;
    qv::docs::PickTarget target;

private:
    Tgl_bs m_filter;
};

// --- Excel line import ------------------------------------------------------------------

TEST_F(PurchaseSources, ImportAppendsEveryRowUpToTheCountRow)
{
    existingLine();
    // Titles padded and in another order, an extra column; a blank row; "记录数" ends the data.
    const QStringList titles{" 数量 ", "条码", "商品编号", "多余", "商品名称", "单位", "单价", "折扣", "备注 "};
    const QString path = book(titles, {
        {"2", "", "G1", "x", "", "", "10.5", "0.8", "首批"},
        {"", "", "", "", "", "", "", "", ""},
        {"-3", "BC9", "G2", "", "", "半打", "2", "", ""},
        {"1", "", "G1", "", "", "", "", "0.5", ""},
        {"记录数", "", "", "", "", "", "", "", ""},
        {"5", "", "G1", "", "", "", "1", "1", ""},
    });
    import(path);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // A receipt takes a negative quantity; an empty price cell is 0, an empty discount 1.
    EXPECT_EQ(listing(),
              QStringList({"G2/ 7××=", "G1/瓶 2×10.5×0.8=16.80", "G2/半打 -3×2×1=-6.00", "G1/瓶 1×0×0.5=0.00"}));
    EXPECT_EQ(at(1, "bz"), QStringLiteral("首批"));
    EXPECT_EQ(at(1, "sptxm"), QStringLiteral("690G1"));
    EXPECT_EQ(at(2, "sptxm"), QStringLiteral("BC9"));
    EXPECT_EQ(at(1, "spflmc"), QStringLiteral("饮料"));
    EXPECT_EQ(lines.state(), qv::Dataset::Browse);
}

TEST_F(PurchaseSources, ImportRefusesABadRowAndLeavesTheDocumentAsItWas)
{
    struct Case {
        QStringList row; // 商品编号, 商品名称, 单位, 数量, 单价, 折扣, 备注, 条码
        bool order;
        const char *message;
    };
    const Case cases[] = {
        {{"X9", "", "", "1", "", "", "", ""}, false,
         "Excel表的第5行:商品信息中没有商品编号为:X9的信息,请先将它加入到商品信息界面中!"},
        {{"", "可乐", "", "1", "", "", "", ""}, false, "Excel表的第5行的商品编号不能为空!"},
        {{"G1", "", "", "两个", "", "", "", ""}, false, "Excel表的第5行:数量不是小数类型!"},
        {{"G1", "", "", "-1", "", "", "", ""}, true, "Excel表的第5行:数量不能小于零!"},
        {{"G1", "", "", "1", "abc", "", "", ""}, false, "Excel表的第5行:单价不是小数类型!"},
        {{"G1", "", "", "1", "-2", "", "", ""}, false, "Excel表的第5行:单价不能小于零!"},
        {{"G1", "", "", "1", "2", "九折", "", ""}, false, "Excel表的第5行:折扣不是小数类型!"},
        {{"G1", "", "", "1", "2", "-0.1", "", ""}, false, "Excel表的第5行:折扣不能小于零!"},
        {{"G1", "", "", "1", "2", "1.5", "", ""}, false, "Excel表的第5行:折扣不能大于1!"},
        {{"G1", "", "", "1e12", "", "", "", ""}, false,
         "Excel表的第5行:数量太大了,绝对值不能达到一万亿(1,000,000,000,000)!"},
        {{"G1", "", "", "1000000", "1000000", "", "", ""}, false,
         "Excel表的第5行:金额太大了,绝对值不能达到一万亿(1,000,000,000,000)!"},
        {{"G1", "", "", "1", "999999999999.99", "", "", ""}, false, // the three rows before it bring 6.00
         "Excel表的第5行:单据总额太大了,绝对值不能达到一万亿(1,000,000,000,000)!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        lines.removeAll();
        existingLine();
        rec().clear();
        const QStringList good{"G1", "", "", "1", "2", "1", "", ""};
        const QString path = book(kSourceTitles, {good, good, good, c.row});
        if (c.order)
            import<Tsp_djdr_cgdd_frm>(path);
        else
            import(path);
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(listing(), QStringList{"G2/ 7××="});
    }
}

TEST_F(PurchaseSources, ImportChecksThePathAndTheTitles)
{
    QFile other(m_home + "/lines.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    QStringList noBarcode = kSourceTitles;
    noBarcode.removeLast();
    const std::pair<QString, const char *> cases[] = {
        {QString(), "文件所在路径不能为空!"},
        {m_home + "/none.xls", "路径所指向的文件不存在!"},
        {other.fileName(), "路径所指向的文件不是Excel表!"},
        {book(noBarcode, {{"G1", "", "", "1", "", "", ""}}), "Excel的列不规范!"},
    };
    for (const auto &[path, message] : cases) {
        rec().clear();
        import(path);
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)}) << path.toStdString();
    }
    EXPECT_EQ(lines.recordCount(), 0);
}

// A workbook in the zip format named .xls whose title row and first line are
// good but whose sheet unpacks to 80 MB, a thousand times the file: refused
// at once with the reader's reason through the error display, the document's lines as they were, and
// the process never holding the sheet.
TEST_F(PurchaseSources, ImportRefusesAWorkbookPastItsBoundLeavingTheLines)
{
    existingLine();
    QByteArray head = "<worksheet><sheetData><row r=\"1\">";
    for (int c = 0; c < kSourceTitles.size(); ++c)
        head += "<c t=\"inlineStr\"><is><t>" + kSourceTitles[c].toUtf8() + "</t></is></c>";
    head += "</row><row><c t=\"inlineStr\"><is><t>G1</t></is></c><c/><c/><c><v>1</v></c></row>";
    const QString path = m_home + QStringLiteral("/huge.xls");
    qvtest::writeDeflatedPackage(
        path, qvtest::workbookParts({head, "<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c><c><v>4</v></c></row>",
                                     qint64(80) << 20 >> 6, "</sheetData></worksheet>"}));
    const QStringList before = listing();
    qvtest::PeakMemory peak;
    ASSERT_TRUE(peak.reset());
    rec().clear();
    import(path);
    ASSERT_EQ(rec().messages.size(), 1);
    EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
    EXPECT_TRUE(rec().last().contains(QStringLiteral("无法打开Excel文件:") + qv::xlread::reasonUnpacksTooFar()))
        << rec().last().toStdString();
    EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(200));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(listing(), QStringList{"G2/ 7××="});
}

// Every crafted workbook offered to a document's line import: the reader's
// refusal through the error display, or, for a sheet that reads, what the
// table says an import says of it (the titles over one cell at XFD1048576:
// "数据导入成功!", the run stepping from the titles to that one row, no line
// added); within seconds of work (not minutes) and a bounded peak, the
// document's lines as they were.
TEST_F(PurchaseSources, CraftedWorkbooksLeaveTheLinesAsTheyWere)
{
    existingLine();
    const QStringList before = listing();
    const QString path = m_home + QStringLiteral("/crafted.xls");
    qvtest::expectCraftedImportsAnswer(path, rec(), [this](const QString &p) { return import(p); },
                                       [&] { EXPECT_EQ(listing(), before); });
}

TEST_F(PurchaseSources, ImportByNameWithSystemPriceAndDiscount)
{
    // Price source 2 (purchase price), rule 4: the header's discount first; never-discounted goods get 1.
    target.pricing.discountRule = QStringLiteral("4");
    target.pricing.quantity = QStringLiteral("3");
    header.setText(QStringLiteral("0.9"));
    run(QStringLiteral("update sp_spb set spbdz = 'Y' where spbh = 'G2'"));
    const QString path = book(kSourceTitles, {
        {"", "可乐", "", "", "99", "0.5", "", ""},
        {"", "雪碧", "", "2", "", "", "", ""},
    });
    import(path, false, false, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(listing(), QStringList({"G1/瓶 3×2.6×0.9=7.02", "G2/瓶 2×1.8×1=3.60"}));
}

TEST_F(PurchaseSources, ImportStopRemovesTheLinesOfTheRun)
{
    existingLine();
    const QString path = book(kSourceTitles, {{"G1", "", "", "1", "", "", "", ""}, {"G2", "", "", "1", "", "", "", ""}});
    Tsp_djdr_cgsq_frm dlg;
    dlg.setTarget(callerTarget());
    dlg.Edit20->setText(path);
    dlg.afterRow = [](int row) {
        if (row == 3 && sp_jdt_frm)
            sp_jdt_frm->SpeedButton2Click();
    };
    dlg.SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(listing(), QStringList{"G2/ 7××="});
}

TEST_F(PurchaseSources, ImportOptionsAreSharedByEveryFamilyThroughRedEZ)
{
    {
        Tsp_djdr_cgjh_frm first;
        first.FormShow();
        // No file yet: by number, both ticked.
        EXPECT_TRUE(first.RadioButton1->isChecked());
        EXPECT_TRUE(first.CheckBox2->isChecked());
        EXPECT_TRUE(first.CheckBox3->isChecked());
        EXPECT_TRUE(first.Memo1->toPlainText().contains("称为:采购进货.xls,请按里面格式填写相关信息。"));
        first.RadioButton2->setChecked(true);
        first.CheckBox3->setChecked(false);
        first.SpeedButton2Click();
    }
    const QString ini = qv::dataFile("RedEZ.ini");
    EXPECT_EQ(qv::readIni(ini, "DR", "SPBH", ""), QStringLiteral("2"));
    EXPECT_EQ(qv::readIni(ini, "DR", "DJ", ""), QStringLiteral("1"));
    EXPECT_EQ(qv::readIni(ini, "DR", "ZK", ""), QStringLiteral("0"));
    Tsp_djdr_cgdd_frm next;
    next.FormShow();
    EXPECT_TRUE(next.RadioButton2->isChecked());
    EXPECT_TRUE(next.CheckBox2->isChecked());
    EXPECT_FALSE(next.CheckBox3->isChecked());
    EXPECT_TRUE(next.Memo1->toPlainText().contains("称为:采购订单.xls"));
}

TEST_F(PurchaseSources, ImportReadsXlsWorkbooks)
{
    const QString path = m_home + "/lines.xls";
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, t in enumerate(sys.argv[2].split(',')): ws.write(0, c, t)\n"
        "ws.write(1, 0, 'G1'); ws.write(1, 3, 2); ws.write(1, 4, 10.5); ws.write(1, 5, 0.8)\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", script, path, kSourceTitles.join(',')});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-xlwt missing: " << p.readAllStandardError().toStdString();
    import(path);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(listing(), QStringList{"G1/瓶 2×10.5×0.8=16.80"});
}

TEST(PurchaseImportTemplates, CarryTheTitlesTheImportRequires)
{
    for (const char *name : {"采购进货.xls", "采购订单.xls", "采购申请单.xls"}) {
        QString error;
        const qv::Sheet sheet =
            qv::Workbook::open(QStringLiteral(QV_SOURCE_DIR) + "/program/files/excel/" + QString::fromUtf8(name), &error)
                .sheet(0, &error);
        ASSERT_FALSE(sheet.isNull()) << name << error.toStdString();
        QStringList titles;
        for (int col = 0; col < sheet.columnCount(); ++col)
            titles << sheet.cellText(0, col);
        EXPECT_EQ(titles, kSourceTitles) << name;
    }
}

// --- purchase-plan picker ---------------------------------------------------------------

class PlanPicker : public PurchaseSources {
protected:
    void SetUp() override
    {
        PurchaseSources::SetUp();
        // G1: 100 wanted, 30 + 40 in stock, default supplier S1 with two links (the first counts).
        // G2: no reasonable stock; G3: S1 without a link row; G4: S2; G5: S1, disabled.
        run(QStringLiteral(
            "update sp_spb set sphlkcl = 100, mrgysbh = 'S1', mrgysmc = '甲' where spbh = 'G1';"
            "insert into sp_spb (spbh, spmc, spdwmc, spjj, sphlkcl, mrgysbh, mrgysmc, spty) values"
            " ('G3', '橙汁', '瓶', 3, 10, 'S1', '甲', 'N'), ('G4', '矿泉水', '瓶', 1, 5, 'S2', '乙', 'N'),"
            " ('G5', '旧货', '瓶', 1, 5, 'S1', '甲', 'Y');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 30, 2), ('02', 'G1', 40, 2);"
            "insert into sp_sp_gysb (spbh, gysbh, spdj, jydw, gyslh) values"
            " ('G1', 'S1', 60, '箱', 'L-60'), ('G1', 'S1', 70, '瓶', 'L-70'), ('G1', 'S2', 50, '瓶', '');"));
    }
    Tsp_spcgjhfxbselect_frm *picker(const QString &supplier)
    {
        qv::docs::PickTarget t = callerTarget();
        t.partner = supplier;
        qv::purchase::runPlanPicker(t);
        return sp_spcgjhfxbselect_frm;
    }
    static bool standOn(qv::Dataset &rows, const QString &spbh)
    {
        for (int i = 0; i < rows.recordCount(); ++i) {
            rows.moveTo(i);
            if (rows.str(QStringLiteral("spbh")) == spbh)
                return true;
        }
        return false;
    }
    static QStringList shown(qv::Dataset &rows)
    {
        QStringList out;
        for (int i = 0; i < rows.recordCount(); ++i) {
            rows.moveTo(i);
            out << rows.str("spbh") + "=" + rows.text("sumkcsl") + "/" + rows.text("cysl") + "/" + rows.text("jydw")
                    + "/" + rows.text("gyssumsl") + "/" + rows.text("gysje");
        }
        return out;
    }
};

TEST_F(PlanPicker, ListsGoodsBelowTheirReasonableStockForTheSupplierOrAny)
{
    Tsp_spcgjhfxbselect_frm *p = picker("S1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_spcgjhfxbselect_frm"});
    EXPECT_EQ(shown(p->ADOQuery1), QStringList({"G1=70/30/箱/2.5/150.00", "G3=0/10//10/0.00", "G5=0/5//5/0.00"}));
    // Opening again for no supplier refills the list with every default supplier.
    p = picker(QString());
    EXPECT_EQ(shown(p->ADOQuery1).size(), 4);
    // Without a supplier only the first hundred goods; 全部 shows them all.
    run(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, sphlkcl) select 'Z' || lpad(i::text, 3, '0'), '批量',"
                       " '瓶', 1 from generate_series(1, 120) as i"));
    p = picker("S2");
    p = picker(QString());
    EXPECT_EQ(p->ADOQuery1.recordCount(), 100);
    p->SpeedButton1Click();
    EXPECT_EQ(p->ADOQuery1.recordCount(), 124);
    // a double click in the category tree keeps the first hundred
    p->TreeView1->setCurrentIndex(p->TreeView1->model()->index(0, 0));
    p->TreeView1DblClick();
    EXPECT_EQ(p->ADOQuery1.recordCount(), 100);
}

TEST_F(PlanPicker, ChosenLinesTakeTheTradeUnitOnlyFromTheirDefaultSupplier)
{
    struct Case {
        const char *supplier, *spbh, *line;
    };
    const Case cases[] = {
        {"S1", "G1", "G1/箱 2.5×60×1=150.00"}, // the default supplier's first link
        {"S1", "G3", "G3/瓶 10×3×1=30.00"},    // no link row: stock unit, price source
        {"S2", "G1", "G1/瓶 30×2.6×1=78.00"},  // another supplier: the quantity to buy in the stock unit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        lines.removeAll();
        Tsp_spcgjhfxbselect_frm *p = picker(QString::fromUtf8(c.supplier));
        if (QString::fromUtf8(c.supplier) == "S2") {
            // G1 belongs to S1: the query dialog's own supplier box lists it, the document stays S2's.
            p->SpeedButton2Click();
            auto *find = qobject_cast<Tsp_spcgjhfxbselectfind_frm *>(p->queryDialog());
            ASSERT_NE(find, nullptr);
            EXPECT_EQ(find->Edit3->text(), QStringLiteral("S2"));
            find->Edit3->setText(QStringLiteral("S1"));
            find->SpeedButton1Click();
        }
        ASSERT_TRUE(standOn(p->ADOQuery1, QString::fromUtf8(c.spbh)));
        p->SpeedButton55Click();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(listing(), QStringList{QString::fromUtf8(c.line)});
    }
}

TEST_F(PlanPicker, ChoosingAllSkipsDisabledGoodsSilently)
{
    Tsp_spcgjhfxbselect_frm *p = picker("S1");
    p->CheckBox1->setChecked(false);
    p->SpeedButton3Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(listing(), QStringList({"G1/箱 2.5×60×1=150.00", "G3/瓶 10×3×1=30.00"}));
    EXPECT_EQ(p->result(), int(QDialog::Accepted));
    // A disabled goods chosen alone is refused.
    ASSERT_TRUE(standOn(p->ADOQuery1, "G5"));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts(), QStringList{"此商品信息已停用!"});
}

// --- supplier's recent receipts -----------------------------------------------------------
// The cases both recent-prices pickers share are one table in tests/sales
// (test_sales_recent_prices); here the supplier's query dialog and the
// receipt window's menu item.

class RecentReceipts : public PurchaseSources {
protected:
    void SetUp() override
    {
        PurchaseSources::SetUp();
        run(QStringLiteral(
            "insert into sp_cgjhb (djbh, kdrq, wldwbh, sfsh, sfzf) values"
            " ('CJ1', '2026-12-05', 'S1', 'Y', 'N'), ('CJ2', '2026-12-01', 'S1', 'Y', 'N'),"
            " ('CJ5', '2026-12-06', 'S2', 'Y', 'N');"
            "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je, wldwlh) values"
            " ('CJ1', 'G1', '瓶', 10, 5, 0.9, 45, 'L1'), ('CJ2', 'G1', '箱', 1, 5.5, 0.95, 5.23, 'L2'),"
            " ('CJ5', 'G2', '瓶', 1, 9, 1, 9, '');"));
        target.pricing.quantity = QStringLiteral("2");
    }
    qv::goods::RecentLinesPicker *picker(const QString &supplier)
    {
        qv::goods::RecentLinesCall call;
        call.target = callerTarget();
        call.target.partner = supplier;
        qv::goods::runRecentLines(qv::goods::RecentLinesConfig::supplier(), call);
        return sp_gysspzjjhjlselect_frm;
    }
};

TEST_F(RecentReceipts, QueryDialogFiltersWithinTheSuppliersReceipts)
{
    run(QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je) values"
                       " ('CJ1', 'G2', '瓶', 3, 4.2, 1, 12.6);"
                       "update sp_spb set spflbh = '0002' where spbh = 'G2'"));
    qv::goods::RecentLinesPicker *p = picker("S1");
    ASSERT_EQ(p->ADOQuery1.recordCount(), 2);
    p->SpeedButton2Click();
    auto *find = qobject_cast<Tsp_gysspzjjhjlselect_find_frm *>(p->queryDialog());
    ASSERT_NE(find, nullptr);
    find->Edit21->setText(QStringLiteral("G2"));
    find->SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p->ADOQuery1.text("avgwqszjdj"), QStringLiteral("4.2"));
    // The supplier stays: S2's G2 line at 9 never shows.
    find->Edit21->setText(QString());
    find->Edit22->setText(QStringLiteral("雪"));
    find->SpeedButton1Click();
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p->ADOQuery1.text("avgwqszjdj"), QStringLiteral("4.2"));
}
