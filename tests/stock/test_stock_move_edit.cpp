// The edit windows of other stock receipts (KR) and issues (KC): the save's
// checks in their order, the numbers of the two kinds, the negative-quantity
// question, a stale update, the settings' defaults of a new document and the
// line entry (price source, the partner's article number, refusals).
#include "stock_fixture.h"
#include "support/ui.h"

#include "stock/partner_stock.h"
#include "stock/sp_spckgladd.h"
#include "stock/sp_sprkgladd.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

namespace {

using qv::docs::DocDraft;

class StockMoveEdit : public StockMoveDb {};

TEST_F(StockMoveEdit, SaveChecksRefuseInTheirOrder)
{
    struct Case {
        const char *name;
        bool receipt;
        std::function<void(DocDraft &)> type;
        const char *message, *field;
    };
    auto set = [](const char *box, const char *text) {
        return [box, text](DocDraft &d) {
            d.values.insert(QString::fromLatin1(box), QString::fromUtf8(text));
        };
    };
    const Case cases[] = {
        {"RequiredHandler", true, [this](DocDraft &) { setting(true, "jbr", "Y", ""); },
         "经办人编号不能为空!", "Edit1"},
        {"RequiredCategory", true, [this](DocDraft &) { setting(true, "rklb", "Y", ""); },
         "入库类别不能为空!", "ComboBox13"},
        {"RequiredIssueCategory", false, [this](DocDraft &) { setting(false, "cklb", "Y", ""); },
         "出库类别不能为空!", "ComboBox13"},
        {"UnknownHandler", true, set("Edit1", "R99"), "人员信息中没有这个人员编号!", "Edit1"},
        {"NoWarehouse", true, set("ComboBox120", ""), "入库仓库不能为空!", "ComboBox120"},
        {"NoIssueWarehouse", false, set("ComboBox120", ""), "出库仓库不能为空!", "ComboBox120"},
        {"UnknownWarehouse", false, set("ComboBox120", "后仓"), "出库仓库不存在!", "ComboBox120"},
        {"UnknownPartner", true, set("Edit3", "P99"), "往来单位信息中没有这个往来单位编号!", "Edit3"},
        {"StoppedPartner", false, set("Edit3", "P02"), "这个往来单位编号已经被停用,不能再用!", "Edit3"},
        {"ContactOfAnotherPartner", true,
         [this](DocDraft &d) {
             d.values.insert("ComboBox51",
                             "赵六[" + value("select id::text from sp_wldw_lxrb where xm = '赵六'") + "]");
         },
         "没有这个联系人,请从下拉框中选择!", "ComboBox51"},
        {"TaxRateNotANumber", true, set("Edit91", "abc"), "您输入的不是小数类型的税率(%)!", "Edit91"},
        {"TaxRateAbove1000", false, set("Edit91", "1001"), "税率(%)不能大于1000!", "Edit91"},
        {"TaxRateBelowZero", true, set("Edit91", "-1"), "税率(%)不能小于零!", "Edit91"},
        {"UnknownSettlement", true, set("ComboBox92", "季结"), "没有这个结帐方式,请从下拉框中选择!", "ComboBox92"},
        {"UnknownCategory", true, set("ComboBox13", "报损"), "没有这个入库类别,请从下拉框中选择!", "ComboBox13"},
        {"UnknownIssueCategory", false, set("ComboBox13", "盘盈"), "没有这个出库类别,请从下拉框中选择!",
         "ComboBox13"},
        {"LineWithoutUnit", true, [](DocDraft &d) { d.lines[0].insert("spdwmc", QString()); },
         "商品编号G1的单位不能为空!", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_kdszb");
        DocDraft d = draft({{"G1", "瓶", "2", "3"}});
        c.type(d);
        const std::optional<qv::Refusal> r = save(c.receipt, d);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromUtf8(c.message));
        if (*c.field)
            EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    }
    EXPECT_EQ(value("select (select count(*) from sp_sprkb) + (select count(*) from sp_spckb)"), "0");
}

// Both kinds draw from their own series; the header carries the category,
// the warehouse's code and the partner's copies; nothing moves stock yet.
TEST_F(StockMoveEdit, SavesDrawTheirOwnNumbersAndWriteTheHeader)
{
    for (bool receipt : {true, false}) {
        DocDraft d = draft({{"G1", "箱", "2", "30"}});
        d.values.insert("ComboBox13", receipt ? "盘盈" : "领用");
        d.values.insert("Edit77", "W-7");
        d.values.insert("Edit91", "13");
        d.values.insert("ComboBox92", "月结");
        ASSERT_FALSE(save(receipt, d));
        const QString prefix = receipt ? "KR" : "KC";
        EXPECT_TRUE(QRegularExpression("^" + prefix + QDate::currentDate().toString("yyMMdd") + "0001$")
                        .match(d.djbh)
                        .hasMatch())
            << d.djbh.toStdString();
    }
    EXPECT_EQ(rows("select rklb, ckbh, ckmc, wldwmc, dz, wldwdh, trim_scale(hsl), jzfs, trim_scale(ze), sfsh, sfzf"
                   " from sp_sprkb union all select cklb, ckbh, ckmc, wldwmc, dz, wldwdh, trim_scale(hsl), jzfs,"
                   " trim_scale(ze), sfsh, sfzf from sp_spckb"),
              (QStringList{"盘盈=01=主仓库=供应甲=北京路1号=W-7=13=月结=60=N=N",
                           "领用=01=主仓库=供应甲=北京路1号=W-7=13=月结=60=N=N"}));
    EXPECT_EQ(rows("select spbh || spdwmc || trim_scale(sl) || '=' || trim_scale(je) from sp_sprkjlb"
                   " union all select spbh || spdwmc || trim_scale(sl) || '=' || trim_scale(je) from sp_spckjlb"),
              (QStringList{"G1箱2=60", "G1箱2=60"}));
    EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"), "100");
}

// A negative line asks the kind's one question (none about its amount); No saves nothing.
TEST_F(StockMoveEdit, NegativeLinesAskTheKindsQuestion)
{
    for (bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "KR" : "KC");
        QList<qv::docs::DocQuestion> asked;
        DocDraft no = draft({{"G1", "瓶", "-2", "3"}, {"G2", "瓶", "0", "1"}});
        const std::optional<qv::Refusal> declined = save(receipt, no, &asked, false);
        ASSERT_TRUE(declined);
        EXPECT_EQ(declined->text, QString());
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, "存在着一些商品的数量等于零,是否真的要保存?");
        asked.clear();
        DocDraft d = draft({{"G1", "瓶", "-2", "3"}});
        ASSERT_FALSE(save(receipt, d, &asked));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, receipt ? "存在着一些商品的数量为负数,代表商品出库的意思,是否真的要保存?"
                                         : "存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?");
    }
    EXPECT_EQ(value("select (select count(*) from sp_sprkb) || '=' || (select count(*) from sp_spckb)"), "1=1");
}

// An update of a document approved or deleted meanwhile is refused; a fresh
// one replaces the lines.
TEST_F(StockMoveEdit, UpdateRefusesAStaleDocument)
{
    DocDraft d = draft({{"G1", "瓶", "2", "3"}});
    ASSERT_FALSE(save(false, d));
    DocDraft update = draft({{"G2", "瓶", "4", "2"}});
    update.mode = qv::docs::EditMode::Update;
    update.djbh = d.djbh;
    ASSERT_FALSE(save(false, update));
    EXPECT_EQ(rows("select spbh || trim_scale(sl) from sp_spckjlb"), QStringList{"G24"});

    run("update sp_spckb set sfsh = 'Y'");
    std::optional<qv::Refusal> r = save(false, update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
    EXPECT_EQ(rows("select spbh || trim_scale(sl) from sp_spckjlb"), QStringList{"G24"});
    run("delete from sp_spckjlb; delete from sp_spckb");
    r = save(false, update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经删除了,不能修改!");
}

// A new document starts from the settings rows: the default partner brings
// its own tax rate or, without one, the kind's default rate; the warehouse
// and the category come from their rows.
TEST_F(StockMoveEdit, NewDocumentTakesTheSettingsDefaults)
{
    setting(true, "wldw", "N", "P03");
    setting(true, "hsl", "N", "6");
    setting(true, "ckmc", "N", "门店仓");
    setting(true, "rklb", "Y", "退料");
    setting(false, "wldw", "N", "P03");
    {
        auto w = addWindow<Tsp_sprkgladd_frm>();
        EXPECT_EQ(w->windowTitle(), "添加其它入库");
        EXPECT_EQ(box(*w, "Edit4"), "客户丙");
        EXPECT_EQ(box(*w, "Edit91"), "6");
        EXPECT_EQ(box(*w, "ComboBox120"), "门店仓");
        EXPECT_EQ(box(*w, "ComboBox13"), "退料");
        EXPECT_EQ(box(*w, "Edit77"), "");
    }
    {
        auto w = addWindow<Tsp_spckgladd_frm>();
        EXPECT_EQ(w->windowTitle(), "添加其它出库");
        EXPECT_EQ(box(*w, "Edit4"), "客户丙");
        EXPECT_EQ(box(*w, "Edit91"), "");
        EXPECT_EQ(box(*w, "ComboBox13"), "");
    }
}

// The header's drop-downs open their list as the operator types into them,
// 20 rows high, the typing staying in the box.
TEST_F(StockMoveEdit, HeaderDropDownsOpenOnTyping)
{
    struct Case {
        const char *box;
        const char *typed;
    };
    const Case cases[] = {{"ComboBox120", "门"}, {"ComboBox13", "退"}, {"ComboBox92", "月"}};
    // a borrowing (借入单) has no category box; its other drop-downs do the same
    for (const char *kind : {"KR", "KC", "KJ"}) {
        std::unique_ptr<qv::docs::DocEditWindow> w;
        if (kind == std::string("KR"))
            w = addWindow<Tsp_sprkgladd_frm>();
        else if (kind == std::string("KC"))
            w = addWindow<Tsp_spckgladd_frm>();
        else {
            w = std::make_unique<qv::docs::DocEditWindow>(
                qv::stock::partnerStockFamily(*qv::stock::partnerStockMove("jrd")).edit(), QStringLiteral("add"));
            w->lx = QStringLiteral("add");
            ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        }
        w->show();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.box);
            if (kind == std::string("KJ") && c.box == std::string("ComboBox13"))
                continue;
            auto *combo = qvtest::child<QComboBox>(w.get(), QString::fromLatin1(c.box));
            EXPECT_EQ(qvtest::dropDownOnTypingFaults(combo, QString::fromUtf8(c.typed), 20), QString());
        }
    }
}

// A goods typed into the line bar: priced by the kind's own default source
// (KR the purchase price, KC the retail price), the partner's article number
// from the supplier link, else from the customer link; a negative price refused.
TEST_F(StockMoveEdit, LineEntryPricesByKindAndTakesTheArticleNumber)
{
    struct Case {
        const char *name;
        bool receipt;
        const char *partner, *code;
        const char *line; ///< spbh=dj=wldwlh of the line added
    };
    const Case cases[] = {
        {"ReceiptSupplierLink", true, "P01", "G1", "G1=2.6=GY-1"},
        {"IssueCustomerLinkWhenNoSupplierLink", false, "P03", "G1", "G1=3.5=KH-3"},
        {"NoLink", true, "P03", "G2", "G2=1.8="},
        {"BarcodeOfTheGoods", false, "P01", "6902", "G2=2.5="},
        {"PartOfANumberFindingOne", true, "", "A12", "A120=4="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<qv::docs::DocEditWindow> w;
        if (c.receipt)
            w = addWindow<Tsp_sprkgladd_frm>();
        else
            w = addWindow<Tsp_spckgladd_frm>();
        qvtest::child<QLineEdit>(w.get(), "Edit3")->setText(QString::fromLatin1(c.partner));
        w->Edit3Exit();
        qv::docs::DocLines *l = w->lines();
        const bool barcode = QString::fromLatin1(c.code).startsWith("69");
        (barcode ? l->barcodeBox() : l->codeBox())->setText(QString::fromLatin1(c.code));
        l->SpeedButton7Click();
        EXPECT_EQ(rec().texts(), QStringList{});
        qv::Dataset *ds = l->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        ds->first();
        EXPECT_EQ(ds->str("spbh") + "=" + ds->str("dj") + "=" + ds->str("wldwlh"), QString::fromUtf8(c.line));
        EXPECT_EQ(ds->field("zk"), nullptr);
        rec().clear();
    }
}

// Typed codes that name more than one goods open the goods picker (nothing
// added while it is closed unchosen); a stock cost price that cannot be had
// (a warehouse typed that does not exist) cancels the line.
TEST_F(StockMoveEdit, AmbiguousCodesOpenThePickerAndAMissingStockPriceCancels)
{
    run("update sp_spb set sptxm = '6901' where spbh = 'G2'");
    struct Case {
        const char *name;
        bool barcode;
        const char *code;
    };
    const Case cases[] = {{"TwoNumbersContainTheCode", false, "G"}, {"TwoGoodsCarryTheBarcode", true, "6901"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = addWindow<Tsp_spckgladd_frm>();
        qv::docs::DocLines *l = w->lines();
        int shown = 0;
        rec().onModal = [&shown](QDialog *d) {
            ++shown;
            EXPECT_STREQ(d->metaObject()->className(), "Tsp_spselect_frm");
            return 0;
        };
        (c.barcode ? l->barcodeBox() : l->codeBox())->setText(QString::fromLatin1(c.code));
        l->SpeedButton7Click();
        rec().onModal = nullptr;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(l->lines()->recordCount(), 0);
    }

    setting(true, "dj", "N", "8");
    auto w = addWindow<Tsp_sprkgladd_frm>();
    qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("无此仓");
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(rec().texts(), QStringList{"没有这个仓库:无此仓,取不到库存成本价!"});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
    rec().clear();
    qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    ASSERT_EQ(w->lines()->lines()->recordCount(), 1);
    EXPECT_EQ(w->lines()->lines()->str("dj"), "2");
}

TEST_F(StockMoveEdit, NegativePriceIsRefusedAtTheLine)
{
    auto w = addWindow<Tsp_sprkgladd_frm>();
    qv::docs::DocLines *l = w->lines();
    l->codeBox()->setText("G1");
    l->SpeedButton7Click();
    qv::Dataset *ds = l->lines();
    ds->first();
    ds->edit();
    ds->setValue("dj", "-1");
    EXPECT_THROW(ds->post(), qv::DatasetError);
    ds->cancel();
    EXPECT_EQ(ds->str("dj"), "2.6");
}

} // namespace
