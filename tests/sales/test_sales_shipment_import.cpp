// The line imports of the shipment tables: 导入 of the shipment window prices
// from the stock cost of the warehouse in its box, a failing stock price
// refuses its row and undoes the run, workbook prices win when ticked; the
// return's and the exchange's imports take the same lines as the shipment's; the sample
// workbooks carry the titles.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "sales/exchange_families.h"
#include "sales/return_families.h"
#include "sales/sp_djdr_xsch.h"
#include "sales/sp_xschgladd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

namespace {

const QStringList kTitles{"商品编号", "商品名称", "单位", "数量", "单价", "折扣", "备注", "条码"};

class ShipmentImport : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        cur_sz.spxjl = 0;
        cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
        partner_filter = Tgl_bs{};
        // G1 costs 2.25 in the main warehouse and 3 in the second; G3 has stock nowhere
        run(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('02', '副仓库');"
                           "insert into sp_spb (spbh, spmc, spdwmc, spsj, spbdz) values ('G3', '橙汁', '瓶', 4, 'N');"
                           "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 2.25),"
                           " ('02', 'G1', 4, 3), ('02', 'G2', 5, 1.2);"
                           "insert into sp_kdszb (gjz, mc, bt, sz) values ('xschgl_dj', '单价', 'N', '8');"));
    }
    void TearDown() override
    {
        rec().onModal = nullptr;
        SalesDb::TearDown();
    }

    /// An .xls sheet of the eight titles and `rows`.
    QString sheet(const QList<QStringList> &rows)
    {
        return qvtest::writeBook(m_home + QStringLiteral("/lines.xls"), kTitles, rows);
    }

    /// A new shipment to K01 holding one line of G2 entered from the main
    /// warehouse; then the warehouse box is changed to `warehouse`.
    std::unique_ptr<Tsp_xschgladd_frm> shipment(const QString &warehouse)
    {
        auto w = std::make_unique<Tsp_xschgladd_frm>(QStringLiteral("add"));
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        auto *box = qvtest::child<QComboBox>(w.get(), "ComboBox120");
        box->setEditText(QStringLiteral("主仓库"));
        qvtest::child<QLineEdit>(w.get(), "Edit3")->setText(QStringLiteral("K01"));
        w->Edit3Exit();
        w->lines()->codeBox()->setText(QStringLiteral("G2"));
        w->lines()->SpeedButton7Click();
        box->setEditText(warehouse);
        return w;
    }

    /// Presses 导入 of `w` and runs the dialog it shows on `path`; returns
    /// the dialog's object name and note.
    QString importInto(Tsp_xschgladd_frm &w, const QString &path, bool priceFromSheet)
    {
        QString shown;
        rec().onModal = [&](QDialog *d) {
            auto *dlg = qobject_cast<qv::docs::DocImportDialog *>(d);
            if (!dlg)
                return 0;
            shown = dlg->objectName() + QLatin1Char('|') + dlg->Memo1->toPlainText().section(QLatin1Char('\n'), 0, 0);
            dlg->RadioButton1->setChecked(true);
            dlg->CheckBox2->setChecked(priceFromSheet);
            dlg->CheckBox3->setChecked(true);
            dlg->Edit20->setText(path);
            dlg->SpeedButton1Click();
            return 0;
        };
        w.lines()->SpeedButton34Click();
        rec().onModal = nullptr;
        return shown;
    }

    /// The lines as "spbh/unit sl×dj×zk=je".
    static QStringList listing(qv::Dataset *ds)
    {
        QStringList out;
        for (int i = 0; i < ds->recordCount(); ++i) {
            auto at = [ds, i](const char *f) { return ds->textAt(i, ds->fieldIndex(QString::fromLatin1(f))); };
            out << QStringLiteral("%1/%2 %3×%4×%5=%6")
                       .arg(at("spbh"), at("spdwmc"), at("sl"), at("dj"), at("zk"), at("je"));
        }
        return out;
    }
};

TEST_F(ShipmentImport, PricesComeFromTheStockOfTheWindowsWarehouseOrTheWorkbook)
{
    struct Case {
        const char *name;
        const char *warehouse;
        bool priceFromSheet;
        QStringList lines; ///< after the G2 line entered by hand
    };
    const QList<Case> cases = {
        {"stock cost of the second warehouse", "副仓库", false, {"G1/瓶 2×3×1=6", "G2/箱 1×1.2×0.5=0.6"}},
        {"stock cost of the main warehouse", "主仓库", false, {"G1/瓶 2×2.25×1=4.5", "G2/箱 1×0×0.5=0"}},
        {"workbook prices win", "副仓库", true, {"G1/瓶 2×9×1=18", "G2/箱 1×0×0.5=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        auto w = shipment(QString::fromUtf8(c.warehouse));
        qv::Dataset *ds = w->lines()->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        const QStringList before = listing(ds);
        rec().clear();
        const QString shown =
            importInto(*w, sheet({{"G1", "", "", "2", "9", "", "", ""}, {"G2", "", "箱", "1", "", "0.5", "", ""}}),
                       c.priceFromSheet);
        EXPECT_EQ(shown, QStringLiteral("sp_djdr_xsch_frm|1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:"
                                        "销售出货.xls,请按里面格式填写相关信息。"));
        EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
        EXPECT_EQ(listing(ds), before + c.lines);
    }
}

TEST_F(ShipmentImport, AFailingStockPriceRefusesItsRowAndLeavesTheLinesAsTheyWere)
{
    // The stock price of G3 cannot be had (the procedure answers no result),
    // also when the workbook's prices are taken: it is asked for every row.
    run(QStringLiteral(
        "alter function get_kcdj(text, text) rename to get_kcdj_stored;"
        "create function get_kcdj(a text, b text, out ret integer, out result text) language plpgsql as $$"
        " begin if b = 'G3' then ret := 1; return; end if; select s.ret, s.result into ret, result"
        " from get_kcdj_stored(a, b) as s; end $$;"));
    for (const bool priceFromSheet : {false, true}) {
        SCOPED_TRACE(priceFromSheet ? "workbook prices" : "stock prices");
        auto w = shipment(QStringLiteral("主仓库"));
        qv::Dataset *ds = w->lines()->lines();
        const QStringList before = listing(ds);
        rec().clear();
        importInto(*w,
                   sheet({{"G1", "", "", "1", "5", "", "", ""},
                          {"G2", "", "", "1", "5", "", "", ""},
                          {"G3", "", "", "1", "5", "", "", ""},
                          {"G1", "", "", "1", "5", "", "", ""}}),
                   priceFromSheet);
        EXPECT_EQ(rec().texts(), (QStringList{"执行语句时出现错误,无返回值!", "Excel表的第4行:取单价时出现错误!"}));
        EXPECT_EQ(listing(ds), before);
    }
}

// The return's and the exchange's imports are the shipment's with their own
// templates: the same workbook and settings give the same lines, and all
// refuse a negative quantity.
TEST_F(ShipmentImport, TheReturnAndExchangeImportsTakeTheSameLinesAsTheShipments)
{
    qv::Dataset lines;
    for (const char *f : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "sl", "dj", "zk", "je", "bz"})
        lines.addField(QString::fromLatin1(f), qv::FieldType::String);
    lines.createDataset();
    qv::docs::PickTarget target;
    target.lines = &lines;
    target.mode = 1;
    target.pricing.priceSource = QStringLiteral("8");
    target.pricing.quantity = QStringLiteral("3");
    target.pricing.discountRule = QStringLiteral("3");
    target.warehouse = QStringLiteral("副仓库");
    target.headerDiscount = QStringLiteral("0.95");

    auto import = [&lines, &target](qv::docs::DocImportDialog &&dlg, const QString &path) {
        lines.removeAll();
        dlg.setTarget(target);
        dlg.FormShow();
        dlg.RadioButton2->setChecked(true); // by name
        dlg.CheckBox2->setChecked(false);
        dlg.CheckBox3->setChecked(false);
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
        return dlg.objectName() + QLatin1Char('|') + dlg.Memo1->toPlainText().section(QLatin1Char('\n'), 0, 0);
    };
    const QString good = sheet({{"", "可乐", "", "", "", "", "首批", ""}, {"", "雪碧", "", "0", "", "", "", ""}});
    EXPECT_EQ(import(Tsp_djdr_xsch_frm(), good),
              QStringLiteral("sp_djdr_xsch_frm|1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:销售出货.xls,"
                             "请按里面格式填写相关信息。"));
    const QStringList shipped = listing(&lines);
    // the goods' own discount first; never-discounted goods 1; an empty quantity the default
    EXPECT_EQ(shipped, (QStringList{"G1/瓶 3×3×0.9=8.1", "G2/瓶 0×1.2×1=0"}));
    EXPECT_EQ(import(Tsp_djdr_xsth_frm(), good),
              QStringLiteral("sp_djdr_xsth_frm|1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:销售退货.xls,"
                             "请按里面格式填写相关信息。"));
    EXPECT_EQ(listing(&lines), shipped);
    EXPECT_EQ(import(Tsp_djdr_xshh_frm(), good),
              QStringLiteral("sp_djdr_xshh_frm|1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:销售换货.xls,"
                             "请按里面格式填写相关信息。"));
    EXPECT_EQ(listing(&lines), shipped);
    EXPECT_EQ(rec().texts(), (QStringList{"数据导入成功!", "数据导入成功!", "数据导入成功!"}));

    const QString negative = sheet({{"", "可乐", "", "1", "", "", "", ""}, {"", "雪碧", "", "-1", "", "", "", ""}});
    for (int family = 0; family < 3; ++family) {
        rec().clear();
        if (family == 1)
            import(Tsp_djdr_xsth_frm(), negative);
        else if (family == 2)
            import(Tsp_djdr_xshh_frm(), negative);
        else
            import(Tsp_djdr_xsch_frm(), negative);
        EXPECT_EQ(rec().texts(), QStringList{"Excel表的第3行:数量不能小于零!"});
        EXPECT_EQ(lines.recordCount(), 0);
    }
}

TEST(SalesImportTemplates, CarryTheTitlesTheImportRequires)
{
    for (const char *name : {"销售报价单.xls", "销售订单.xls", "销售出货.xls", "销售退货.xls", "销售换货.xls"})
        EXPECT_EQ(qvtest::templateTitles(name), kTitles) << name;
}

} // namespace
