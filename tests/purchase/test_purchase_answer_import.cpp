// The line imports of purchase returns and exchanges: the receipt's import
// with their own templates — the same workbook gives the same lines, a
// negative quantity is refused (the receipt takes it), a discount above 1
// undoes the run; the shipped templates carry the eight titles.
#include "purchase_fixture.h"
#include "support/sheets.h"

#include "documents/doc_import.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "purchase/sp_djdr_cgjh.h"
#include "purchase/sp_djdr_cgth.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Every row literal below follows this column order, so counting from zero the quantity is cell 3,
// the price cell 4 and the discount cell 5. The template test compares against the same list, so a
// changed title affects both tests.
const QStringList kTitles{"商品编号", "商品名称", "单位", "数量", "单价", "折扣", "备注", "条码"};

// Holds one dataset that every dialog imports into, so the lines left by the receipt, return and
// exchange dialogs can be compared as text.
class AnswerImport : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        for (const char *f :
             {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "sl", "dj", "zk", "je", "bz"})
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        lines.createDataset();
        // The target points at the fixture's own dataset, which lives as long as the test; rows an
        // import adds are read back through `lines`.
        target.lines = &lines;
        target.mode = 1;
        target.pricing.priceSource = QStringLiteral("2");
        // Fills in for an empty quantity cell: G1 in the good sheet leaves it blank and comes out
        // as 3.
        target.pricing.quantity = QStringLiteral("3");
        target.warehouse = QStringLiteral("主仓库");
    }

    QString sheet(const char *name, const QList<QStringList> &rows)
    {
        return qvtest::writeBook(m_home + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".xls"),
                                 kTitles, rows);
    }

    /// Runs `dlg` on `path` by goods number, the sheet's prices and
    /// discounts taken; its object name and the first line of its help.
    QString import(qv::docs::DocImportDialog &&dlg, const QString &path)
    {
        // The dataset is shared between runs, so it is emptied first; otherwise a later listing or
        // record count would include an earlier run's lines.
        lines.removeAll();
        dlg.setTarget(target);
        dlg.FormShow();
        // The choices are made after FormShow, so nothing it sets up can override them.
        dlg.RadioButton1->setChecked(true);
        dlg.CheckBox2->setChecked(true);
        dlg.CheckBox3->setChecked(true);
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
        return dlg.objectName() + QLatin1Char('|') + dlg.Memo1->toPlainText().section(QLatin1Char('\n'), 0, 0);
    }

    // Gives one text per line as goods, quantity, price, discount and amount, so a whole import
    // compares in a single list check.
    QStringList listing()
    {
        QStringList out;
        for (int i = 0; i < lines.recordCount(); ++i) {
            auto at = [this, i](const char *f) { return lines.textAt(i, lines.fieldIndex(QString::fromLatin1(f))); };
            out << QStringLiteral("%1 %2×%3×%4=%5").arg(at("spbh"), at("sl"), at("dj"), at("zk"), at("je"));
        }
        return out;
    }

    qv::Dataset lines;
    qv::docs::PickTarget target;
};

TEST_F(AnswerImport, ReturnsAndExchangesTakeTheReceiptsLinesButNoNegativeQuantity)
{
    const QString good = sheet("good", {{"G1", "", "", "", "2.5", "0.9", "首批", ""}, {"G2", "", "", "4", "1.5", "", "", ""}});
    EXPECT_EQ(import(Tsp_djdr_cgjh_frm(), good).section(QLatin1Char('|'), 0, 0), QStringLiteral("sp_djdr_cgjh_frm"));
    const QStringList received = listing();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], QStringLiteral("G1 3×2.5×0.9=6.75")); // the default quantity, the sheet's price and discount
    struct Family {
        // Builds a fresh dialog on each call and hides its type, so one loop can drive both
        // dialogs.
        std::function<QString(const QString &)> run;
        QString shown;
    };
    const QList<Family> families = {
        {[&](const QString &p) { return import(Tsp_djdr_cgth_frm(), p); },
         QStringLiteral("sp_djdr_cgth_frm|1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:采购退货.xls,"
                        "请按里面格式填写相关信息。")},
        {[&](const QString &p) { return import(Tsp_djdr_cghh_frm(), p); },
         QStringLiteral("sp_djdr_cghh_frm|1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:采购换货.xls,"
                        "请按里面格式填写相关信息。")},
    };
    // The first row is valid and the second is not. The titles take sheet row 1, so the bad row is
    // row 3 in the message, and a count of 0 afterwards shows that G1 was not kept either.
    const QString negative = sheet("negative", {{"G1", "", "", "1", "", "", "", ""}, {"G2", "", "", "-1", "", "", "", ""}});
    const QString overDiscount = sheet("discount", {{"G1", "", "", "1", "2", "1", "", ""}, {"G2", "", "", "1", "2", "1.5", "", ""}});
    for (const Family &f : families) {
        SCOPED_TRACE(f.shown.toStdString());
        // Cleared before each run, so the texts compared are that run's messages alone.
        rec().clear();
        EXPECT_EQ(f.run(good), f.shown);
        EXPECT_EQ(listing(), received);
        EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
        rec().clear();
        f.run(negative);
        EXPECT_EQ(rec().texts(), QStringList{"Excel表的第3行:数量不能小于零!"});
        EXPECT_EQ(lines.recordCount(), 0);
        rec().clear();
        f.run(overDiscount);
        EXPECT_EQ(rec().texts(), QStringList{"Excel表的第3行:折扣不能大于1!"});
        EXPECT_EQ(lines.recordCount(), 0);
    }
    // a workbook made by another program (xlwt) reads as our own
    const QString xls = qvtest::writeXls(m_home + QStringLiteral("/good.xls"), kTitles,
                                         {{"G1", "", "", "", "2.5", "0.9", "首批", ""}, {"G2", "", "", "4", "1.5", "", "", ""}});
    // An empty path skips this block, and the test can then pass without having read such a
    // workbook.
    if (!xls.isEmpty()) {
        rec().clear();
        import(Tsp_djdr_cgth_frm(), xls);
        EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
        EXPECT_EQ(listing(), received);
    }
    // The workbook both other dialogs refused goes in whole here, G1 with 1 and G2 with -1, so the
    // refusal depends on the dialog and not on the sheet.
    rec().clear();
    import(Tsp_djdr_cgjh_frm(), negative);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"}); // a receipt may hold negative lines
    EXPECT_EQ(lines.recordCount(), 2);
}

TEST(PurchaseAnswerTemplates, CarryTheTitlesTheImportRequires)
{
    // List equality covers number, order and spelling, so an extra or moved title in a template
    // fails too.
    for (const char *name : {"采购进货.xls", "采购退货.xls", "采购换货.xls"})
        EXPECT_EQ(qvtest::templateTitles(name), kTitles) << name;
}

} // namespace
