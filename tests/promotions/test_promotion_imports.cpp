// The line imports of the four promotion kinds, each row a case: the kind,
// the sheet, the price option, the message and the lines the edit window
// holds afterwards; the shipped templates carry each kind's titles.
#include "promotions/promotions_fixture.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "promotions/sp_djdr_gwj.h"
#include "promotions/sp_djdr_spcx.h"
#include "promotions/sp_djdr_tjsp.h"
#include "promotions/sp_djdr_zp.h"
#include "promotions/sp_gwjgladd.h"
#include "promotions/sp_spcxgladd.h"
#include "promotions/sp_tjspgladd.h"
#include "promotions/sp_zpgladd.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

namespace {

/// One promotion kind's import: its window, dialog and the line fields shown.
struct ImportKind {
    // Each call builds a new window, so lines brought in by one import cannot show up in the
    // result of the next.
    std::function<std::unique_ptr<qv::docs::DocEditWindow>(const qv::MessageRecorder &)> window;
    std::function<qv::docs::DocImportDialog *(QWidget *)> dialog;
    // The order matters as well as the names: the test joins the values in this order, so every
    // expected line in the case table is written to match it. Changing a list means rewriting that
    // kind's expectations.
    QStringList fields;
    const char *workbook;
    // Held as a function and called only when the titles are compared, so building the table does
    // not build a configuration.
    std::function<qv::docs::DocImportConfig()> config;
};

// Returns the table entry for a kind. The index is used as it comes, so it must be one of the Kind
// values, 0 to 3.
const ImportKind &importKind(int i)
{
    // Built once, on the first call, and kept for the whole run, so the returned references stay
    // valid. The entries must stand in the order of the Kind enumerators, which serve as the
    // indexes.
    static const ImportKind kinds[] = {
        {[](const qv::MessageRecorder &r) -> std::unique_ptr<qv::docs::DocEditWindow> {
             return qvtest::addWindow<Tsp_tjspgladd_frm>(r);
         },
         [](QWidget *p) -> qv::docs::DocImportDialog * { return new Tsp_djdr_tjsp_frm(p); },
         {"spbh", "sl", "dj", "je", "ydj", "yh", "yhe", "spdwmc", "sptxm", "bz"}, "特价商品.xls",
         qv::promotions::specialPriceImport},
        {[](const qv::MessageRecorder &r) -> std::unique_ptr<qv::docs::DocEditWindow> {
             return qvtest::addWindow<Tsp_spcxgladd_frm>(r);
         },
         [](QWidget *p) -> qv::docs::DocImportDialog * { return new Tsp_djdr_spcx_frm(p); },
         {"spbh", "sl", "dj", "ydj", "yh"}, "商品促销.xls", qv::promotions::goodsPromotionImport},
        {[](const qv::MessageRecorder &r) -> std::unique_ptr<qv::docs::DocEditWindow> {
             return qvtest::addWindow<Tsp_zpgladd_frm>(r);
         },
         [](QWidget *p) -> qv::docs::DocImportDialog * { return new Tsp_djdr_zp_frm(p); },
         {"spbh", "sl", "spdwmc"}, "赠品管理.xls", qv::promotions::giftImport},
        {[](const qv::MessageRecorder &r) -> std::unique_ptr<qv::docs::DocEditWindow> {
             return qvtest::addWindow<Tsp_gwjgladd_frm>(r);
         },
         [](QWidget *p) -> qv::docs::DocImportDialog * { return new Tsp_djdr_gwj_frm(p); },
         {"spbh", "mz"}, "购物卷管理.xls", qv::promotions::voucherImport},
    };
    return kinds[i];
}

// The numbers are indexes into the table of importKind. Their order carries meaning too: the last
// test loops from Special to Voucher and takes the kinds up to Promotion as those with a price
// option.
enum Kind { Special = 0, Promotion = 1, Gift = 2, Voucher = 3 };

// Differs from the promotion titles only in the sixth column, 特价 against 促销价. The cases swap the
// two lists to show that one wrong title is enough for a refusal.
const QStringList kSpecialTitles{"商品编号", "商品名称", "单位", "数量", "原价", "特价", "备注", "条码"};
const QStringList kPromotionTitles{"商品编号", "商品名称", "单位", "数量", "原价", "促销价", "备注", "条码"};
const QStringList kGiftTitles{"商品编号", "商品名称", "单位", "数量", "备注", "条码"};
const QStringList kVoucherTitles{"商品编号", "商品名称", "单位", "面值", "备注", "条码"};

class PromotionImports : public PromotionsDb {};

TEST_F(PromotionImports, RowsByKind)
{
    // One folder serves all cases; each round writes its sheet to the same a.xls, and the folder
    // is removed when the test ends.
    QTemporaryDir dir;
    struct Case {
        const char *name;
        Kind kind;
        QStringList titles;
        QList<QStringList> rows;
        bool priceTicked;
        QString message;
        QStringList lines; ///< the kind's fields joined by "="
    };
    // The titles take row 1 of the sheet, so a fault in the first data row is reported as 第2行.
    // With prices ticked, quantity 2, special price 4 and no regular price give je 8.00, yh 0 - 4
    // = -4.00 and yhe -8.00. Unticked, the sheet's 9 is ignored and 3 pieces at 3.50 give 10.50. A
    // refusal expects no lines at all, even when a good row B12 comes before the bad one.
    const QList<Case> cases = {
        {"special price without 条码", Special, kSpecialTitles.mid(0, 7), {{"A12", "", "", "1", "", "", ""}}, true,
         "Excel的列不规范!", {}},
        {"special price with 促销价", Special, kPromotionTitles, {{"A12", "", "", "1", "", "", "", ""}}, true,
         "Excel的列不规范!", {}},
        {"goods promotion with 特价", Promotion, kSpecialTitles, {{"A12", "", "", "1", "", "", "", ""}}, true,
         "Excel的列不规范!", {}},
        {"empty regular price from the sheet", Special, kSpecialTitles, {{"A12", "", "", "2", "", "4", "备", ""}},
         true, "数据导入成功!", {"A12=2=4.00=8.00=0.00=-4.00=-8.00=瓶=6901=备"}},
        {"the system price, the sheet's unit and barcode", Special, kSpecialTitles,
         {{"A12", "", "箱", "3", "9", "9", "", "123"}}, false, "数据导入成功!",
         {"A12=3=3.50=10.50=3.50=0.00=0.00=箱=123="}},
        {"a negative quantity refused by the line rules", Special, kSpecialTitles,
         {{"B12", "", "", "1", "", "", "", ""}, {"A12", "", "", "-1", "", "", "", ""}}, false, "导入数据时出现错误!",
         {}},
        {"a quantity that is no number", Special, kSpecialTitles, {{"A12", "", "", "x", "", "", "", ""}}, false,
         "Excel表的第2行:数量不是小数类型!", {}},
        {"a negative regular price", Special, kSpecialTitles, {{"A12", "", "", "1", "-1", "2", "", ""}}, true,
         "Excel表的第2行:原价不能小于零!", {}},
        {"a promotion price from the sheet, the count row ends", Promotion, kPromotionTitles,
         {{"A12", "", "", "2", "6", "5", "", ""}, {"记录数", "", "", "", "", "", "", ""},
          {"B12", "", "", "1", "", "", "", ""}},
         true, "数据导入成功!", {"A12=2=5.00=6.00=1.00"}},
        {"a negative promotion price", Promotion, kPromotionTitles, {{"A12", "", "", "1", "2", "-1", "", ""}}, true,
         "Excel表的第2行:促销价不能小于零!", {}},
        {"a negative gift quantity", Gift, kGiftTitles, {{"A12", "", "", "-1", "", ""}}, false,
         "Excel表的第2行:数量不能小于零!", {}},
        {"an empty gift quantity takes the default", Gift, kGiftTitles, {{"A12", "", "盒", "", "", ""}}, false,
         "数据导入成功!", {"A12=1=盒"}},
        {"an empty face value is 0", Voucher, kVoucherTitles, {{"A12", "", "", "", "", ""}, {"B12", "", "", "10.005", "", ""}},
         false, "数据导入成功!", {"A12=0.00", "B12=10.01"}},
        {"a face value that is no number", Voucher, kVoucherTitles, {{"A12", "", "", "abc", "", ""}}, false,
         "Excel表的第2行:面值不是小数类型!", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ImportKind &k = importKind(c.kind);
        // Every case runs on two differently written workbooks, so the import is checked against
        // more than the project's own writer.
        for (const bool xls : {false, true}) {
            const QString path = xls ? qvtest::writeXls(dir.filePath(QStringLiteral("a.xls")), c.titles, c.rows)
                                     : qvtest::writeBook(dir.filePath(QStringLiteral("a.xls")), c.titles, c.rows);
            if (path.isEmpty())
                continue; // no python3-xlwt here
            auto w = k.window(rec());
            // Drops whatever opening the window recorded, so that the comparison below sees the
            // import's messages alone.
            rec().clear();
            // The dialog is a child of the window but owned here. Being declared after the window
            // it is destroyed first, and Qt then takes it off the parent's list; in the other
            // order it would be deleted twice.
            std::unique_ptr<qv::docs::DocImportDialog> dlg(k.dialog(w.get()));
            dlg->setTarget(w->lines()->pickTarget(1));
            dlg->FormShow();
            // Path and tick are entered after FormShow and before the click, so the import runs
            // with the values of this case.
            dlg->Edit20->setText(path);
            dlg->CheckBox2->setChecked(c.priceTicked);
            dlg->SpeedButton1Click();
            // Compares the whole list of messages: a second message fails the case as surely as a
            // wrong one.
            EXPECT_EQ(rec().texts(), QStringList{c.message}) << (xls ? "xlwt" : "own writer");
            QStringList got;
            qv::Dataset *ds = w->lines()->lines();
            for (int i = 0; i < ds->recordCount(); ++i) {
                ds->moveTo(i);
                QStringList values;
                // Reads the formatted text and not the raw value, which is why the cases expect
                // 4.00 for a typed 4 and 10.01 for 10.005.
                for (const QString &f : k.fields)
                    values << ds->text(f);
                got << values.join(QLatin1Char('='));
            }
            EXPECT_EQ(got, c.lines) << (xls ? "xlwt" : "own writer");
        }
    }
}

// The templates shipped in the program folder carry each kind's titles;
// gifts and vouchers offer no price option and leave its key alone.
TEST_F(PromotionImports, TemplatesAndOptions)
{
    for (int i = Special; i <= Voucher; ++i) {
        const ImportKind &k = importKind(i);
        SCOPED_TRACE(k.workbook);
        // Ties the shipped workbook to the titles the import demands; if only one of them changed,
        // users filling in the template would be refused.
        EXPECT_EQ(qvtest::templateTitles(k.workbook), k.config().titles);
        auto w = k.window(rec());
        std::unique_ptr<qv::docs::DocImportDialog> dlg(k.dialog(w.get()));
        dlg->FormShow();
        // isVisibleTo asks whether the box would show if the dialog did, so the dialog need not be
        // on screen. Only Special and Promotion, the first two kinds, have the option.
        EXPECT_EQ(dlg->CheckBox2->isVisibleTo(dlg.get()), i <= Promotion);
    }
    // The caption is already there after construction, so neither a parent window nor FormShow is
    // needed here.
    std::unique_ptr<qv::docs::DocImportDialog> special(importKind(Special).dialog(nullptr));
    EXPECT_EQ(special->CheckBox2->text(), QStringLiteral("原价/特价从Excel表导入"));
    std::unique_ptr<qv::docs::DocImportDialog> promotion(importKind(Promotion).dialog(nullptr));
    EXPECT_EQ(promotion->CheckBox2->text(), QStringLiteral("原价/促销价从Excel表导入"));
}

} // namespace
