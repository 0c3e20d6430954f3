// The edit window of the loans, gifts and outside processing kinds driven
// through its handlers: the save's refusals in the window and without it,
// the settings rows of the kind, the line bar and the grid's posting rules,
// the link pickers without a partner, printing while the list stands
// elsewhere and a save that fails in mode add.
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_list_window.h"
#include "goods/link_register.h"
#include "goods/sp_spselect.h"
#include "platform/report/report.h"
#include "shell/sp_report_services.h"
#include "stock/partner_stock.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using qv::docs::DocEditWindow;
using qv::docs::DocListWindow;

class PartnerStockWindow : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        qv::stock::registerPartnerStockFamilies();
        run("update sp_spb set spjj = 12.5, spsj = 20 where spbh = 'G1';"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R02', '王停', 'Y')");
    }

    static const qv::docs::DocFamily &family(const char *code)
    {
        return *qv::docs::findFamily(QString::fromLatin1(code));
    }
    static qv::docs::DocEditConfig editConfig(const char *code)
    {
        return qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove(QString::fromLatin1(code)));
    }
    /// The edit window of `code` in `mode` over `list` (standing on its
    /// document in modes update and look), shown as the list shows it.
    std::unique_ptr<DocEditWindow> open(const char *code, DocListWindow *list, const char *mode = "add")
    {
        auto w = std::make_unique<DocEditWindow>(family(code).edit(), QString::fromLatin1(mode));
        w->lx = QString::fromLatin1(mode);
        w->ADOQuery_gd_temp = list ? list->headerQuery() : nullptr;
        w->list = list;
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
    /// A new document of P01 in 主仓库 with one line of G1.
    static void fill(DocEditWindow &w, const char *sl = "4")
    {
        qvtest::child<QComboBox>(&w, "ComboBox120")->setEditText("主仓库");
        qvtest::child<QLineEdit>(&w, "Edit3")->setText("P01");
        w.Edit3Exit();
        w.lines()->codeBox()->setText("G1");
        w.lines()->SpeedButton7Click();
        qv::Dataset *ds = w.lines()->lines();
        ds->edit();
        ds->setValue("sl", QString::fromLatin1(sl));
        ds->post();
    }
    void setting(const char *gjz, const char *bt, const char *sz)
    {
        qv::exec(db(), "insert into sp_kdszb (gjz, mc, bt, sz) values (:g, :g, :bt, :sz)",
                 {{"g", QString::fromLatin1(gjz)}, {"bt", QString::fromLatin1(bt)},
                  {"sz", sz ? QVariant(QString::fromUtf8(sz)) : QVariant()}});
    }
    QString documents(const char *code)
    {
        return value(QStringLiteral("select count(*) from sp_%1b").arg(QLatin1String(code)));
    }
    static QString line(qv::Dataset *ds)
    {
        return ds->str("spbh") + "=" + ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je");
    }
};

// Each refusal of 保存, typed into the window: the window-free save of the
// window's own draft refuses with the same text, the window shows it and
// puts the focus on its box; nothing is written. The accepted bounds save.
TEST_F(PartnerStockWindow, SaveRefusalsInTheWindowAndWithoutIt)
{
    const QString other = value("select id::text from sp_wldw_lxrb where xm = '赵六'");
    auto box = [](const char *name, const char *text) {
        return [name, text](DocEditWindow &w) {
            QWidget *b = w.findChild<QWidget *>(QString::fromLatin1(name));
            if (auto *c = qobject_cast<QComboBox *>(b))
                c->setEditText(QString::fromUtf8(text));
            else
                qobject_cast<QLineEdit *>(b)->setText(QString::fromUtf8(text));
        };
    };
    struct Case {
        const char *name, *code;
        std::function<void(DocEditWindow &)> type;
        const char *message, *focus; ///< empty message: saved
    };
    const Case cases[] = {
        {"NoWarehouseIn", "jrd", box("ComboBox120", ""), "入库仓库不能为空!", "ComboBox120"},
        {"NoWarehouseOut", "jcd", box("ComboBox120", ""), "出库仓库不能为空!", "ComboBox120"},
        {"UnknownWarehouseIn", "jrd", box("ComboBox120", "后仓"), "入库仓库不存在!", "ComboBox120"},
        {"UnknownWarehouseOut", "jcd", box("ComboBox120", "后仓"), "出库仓库不存在!", "ComboBox120"},
        {"UnknownStaff", "jrd", box("Edit1", "R99"), "人员信息中没有这个人员编号!", "Edit1"},
        {"StoppedStaff", "jcd", box("Edit1", "R02"), "这个人员信息已经被停用,不能再用!", "Edit1"},
        {"UnknownPartner", "jcd", box("Edit3", "P99"), "往来单位信息中没有这个往来单位编号!", "Edit3"},
        {"StoppedPartner", "jrd", box("Edit3", "P02"), "这个往来单位编号已经被停用,不能再用!", "Edit3"},
        {"ContactOfAnotherPartner", "jrd",
         [other](DocEditWindow &w) {
             qvtest::child<QComboBox>(&w, "ComboBox51")->setEditText("赵六[" + other + "]");
         },
         "没有这个联系人,请从下拉框中选择!", "ComboBox51"},
        {"TaxZero", "jrd", box("Edit91", "0"), "", ""},
        {"Tax1000", "jcd", box("Edit91", "1000"), "", ""},
        {"TaxAbove1000", "jrd", box("Edit91", "1000.01"), "税率(%)不能大于1000!", "Edit91"},
        {"TaxBelowZero", "jcd", box("Edit91", "-1"), "税率(%)不能小于零!", "Edit91"},
        {"TaxNotANumber", "jrd", box("Edit91", "abc"), "您输入的不是小数类型的税率(%)!", "Edit91"},
        {"UnknownSettlement", "jcd", box("ComboBox92", "季结"), "没有这个结帐方式,请从下拉框中选择!", "ComboBox92"},
        {"LineWithoutUnit", "jrd",
         [](DocEditWindow &w) {
             qv::Dataset *ds = w.lines()->lines();
             ds->edit();
             ds->setValue("spdwmc", QString());
             ds->post();
         },
         "商品编号G1的单位不能为空!", ""},
        // last: it gives P01 a second contact
        {"ContactTypedInAnotherCase", "jcd",
         [this](DocEditWindow &w) {
             run("insert into sp_wldw_lxrb (wldwbh, xm, bm) values ('P01', 'Tom', '销售')");
             w.Edit3Exit();
             qvtest::child<QComboBox>(&w, "ComboBox51")
                 ->setEditText("tom[" + value("select id::text from sp_wldw_lxrb where xm = 'Tom'") + "]");
             w.ComboBox51Change();
             EXPECT_EQ(qvtest::boxText(w, "Edit56"), "销售");
         },
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_jrdjlb; delete from sp_jrdb; delete from sp_jcdjlb; delete from sp_jcdb");
        DocListWindow list(family(c.code));
        auto w = open(c.code, &list);
        fill(*w);
        c.type(*w);
        const QString message = QString::fromUtf8(c.message);
        if (!message.isEmpty()) {
            qv::docs::DocDraft d = w->draft();
            const std::optional<qv::Refusal> r =
                qv::docs::saveDraft(db(), qv::currentLogin(), editConfig(c.code), d, qv::docs::tableAnswerer({}, true));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->text, message);
        }
        rec().clear();
        w->SpeedButton2Click();
        if (message.isEmpty()) {
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_EQ(documents(c.code), "1");
            continue;
        }
        EXPECT_EQ(rec().texts(), QStringList{message});
        if (*c.focus)
            EXPECT_EQ(w->focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(documents(c.code), "0");
        EXPECT_EQ(qvtest::boxText(*w, "Edit6"), "");
    }
}

// With currencies off the currency box is hidden, a stored required flag
// is not asked for and the document keeps no currency; a zero quantity
// answered 否 writes nothing.
TEST_F(PartnerStockWindow, CurrenciesOffAndAZeroQuantity)
{
    cur_sz.bbmc = 0;
    setting("jrdgl_bbmc", "Y", "人民币");
    DocListWindow list(family("jrd"));
    auto w = open("jrd", &list);
    EXPECT_TRUE(w->findChild<QWidget *>("ComboBox93")->isHidden());
    fill(*w, "0");
    rec().answers = {false};
    w->SpeedButton2Click();
    EXPECT_EQ(questions(), QStringList{"存在着一些商品的数量等于零,是否真的要保存?"});
    EXPECT_EQ(documents("jrd"), "0");
    rec().clear();
    rec().answers = {true};
    w->SpeedButton2Click();
    EXPECT_EQ(value("select coalesce(bbmc, '~') || '=' || wldwbh from sp_jrdb"), "=P01");
}

// The kind's settings rows in the window: the default partner fills its
// block in mode add and leaves a stored document alone; a required contact
// is red in both modes and asked for; the barcode box takes the cursor; the
// price source is the row's.
TEST_F(PartnerStockWindow, SettingsRowsOfTheKind)
{
    qv::exec(db(), "insert into sp_jrdb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze) values"
                   " ('KJ2612010001', '2026-12-01', '01', '主仓库', 'P03', '客户丙', 0)");
    setting("jrdgl_wldw", "N", "P01");
    setting("jrdgl_lxr", "Y", nullptr);
    setting("jrdgl_gbwz", "N", "2");
    setting("jrdgl_dj", "N", "6");
    DocListWindow list(family("jrd"));
    {
        auto w = open("jrd", &list);
        EXPECT_EQ(qvtest::boxText(*w, "Edit4"), "供应甲");
        EXPECT_EQ(qvtest::boxText(*w, "Edit50"), "北京路1号");
        EXPECT_EQ(qvtest::child<QComboBox>(w.get(), "ComboBox51")->count(), 1);
        EXPECT_EQ(qvtest::boxText(*w, "Edit91") + qvtest::boxText(*w, "ComboBox92") + qvtest::boxText(*w, "ComboBox93"),
                  "13月结人民币");
        EXPECT_TRUE(w->isRequired("ComboBox51"));
        EXPECT_EQ(w->focusWidget(), w->lines()->barcodeBox());
        w->lines()->codeBox()->setText("G1");
        w->lines()->SpeedButton7Click();
        EXPECT_EQ(w->lines()->lines()->str("dj"), "20");
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{"联系人不能为空!"});
        EXPECT_EQ(w->focusWidget()->objectName(), "ComboBox51");
        rec().answers = {true};
    }
    ASSERT_TRUE(list.headerQuery()->locate("djbh", {QStringLiteral("KJ2612010001")}));
    auto w = open("jrd", &list, "update");
    EXPECT_EQ(qvtest::boxText(*w, "Edit3") + qvtest::boxText(*w, "Edit4"), "P03客户丙");
    EXPECT_TRUE(w->isRequired("ComboBox51"));
}

// The header's captions carry the window's own names, whatever the kind.
TEST_F(PartnerStockWindow, HeaderCaptionsCarryTheirNames)
{
    for (const char *code : {"jrd", "zsd", "wfjgck"}) {
        SCOPED_TRACE(code);
        auto w = open(code, nullptr);
        QStringList named;
        for (const char *box : {"DateTimePicker1", "Edit1", "Edit2", "ComboBox120", "Edit6", "Edit3", "Edit4", "Edit50",
                                "Edit31", "Edit51", "Edit32", "Edit52", "ComboBox51", "Edit56", "Edit58", "Edit36",
                                "Edit91", "ComboBox92", "ComboBox93", "Edit10"}) {
            const QLabel *caption = w->captionOf(QString::fromLatin1(box));
            const QString label = caption ? caption->objectName() : QStringLiteral("none");
            named << QString::fromLatin1(box) + "=" + label;
        }
        EXPECT_EQ(named.join(','),
                  "DateTimePicker1=Label4,Edit1=Label6,Edit2=Label1,ComboBox120=Label120,Edit6=Label5,Edit3=Label2,"
                  "Edit4=Label3,Edit50=Label8,Edit31=Label14,Edit51=Label9,Edit32=Label11,Edit52=Label10,"
                  "ComboBox51=Label16,Edit56=Label17,Edit58=Label19,Edit36=Label22,Edit91=Label91,ComboBox92=Label92,"
                  "ComboBox93=Label93,Edit10=Label23");
    }
}

// What follows a save: "1" starts a new document in mode add and does
// nothing in mode update; "2" prints the saved document only for an
// operator who may print: one without the print right saves and nothing
// prints.
TEST_F(PartnerStockWindow, AfterTheSave)
{
    setting("jcdgl_bcwdjh", "N", "1");
    DocListWindow list(family("jcd"));
    {
        auto w = open("jcd", &list);
        fill(*w);
        w->SpeedButton2Click();
        EXPECT_EQ(qvtest::boxText(*w, "Edit6"), "");
        EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
        EXPECT_TRUE(w->findChild<QToolButton *>("SpeedButton2")->isEnabled() == false);
        EXPECT_EQ(documents("jcd"), "1");
    }
    ASSERT_EQ(list.headerQuery()->recordCount(), 1);
    {
        auto w = open("jcd", &list, "update");
        const QString djbh = qvtest::boxText(*w, "Edit6");
        w->lines()->lines()->edit();
        w->lines()->lines()->setValue("sl", "5");
        w->lines()->lines()->post();
        w->SpeedButton2Click();
        EXPECT_EQ(qvtest::boxText(*w, "Edit6"), djbh);
        EXPECT_EQ(w->lines()->lines()->recordCount(), 1);
    }

    run("update sp_kdszb set sz = '2' where gjz = 'jcdgl_bcwdjh'");
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("06b4f1z_2/06b4f1k1z_2/");
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    auto w = open("jcd", &list);
    EXPECT_TRUE(w->findChild<QToolButton *>("SpeedButton9")->isHidden());
    fill(*w, "7");
    const QStringList printed = qvtest::printedTexts(rec(), host, [&] { w->SpeedButton2Click(); });
    qv::setReportHost(nullptr);
    const QString djbh = qvtest::boxText(*w, "Edit6");
    EXPECT_FALSE(djbh.isEmpty());
    EXPECT_EQ(printed, QStringList{});
    EXPECT_EQ(documents("jcd"), "2");
}

// 打印 from a saved window while the list stands on no document reloads the
// list with this document alone and prints it.
TEST_F(PartnerStockWindow, PrintingWhileTheListStandsElsewhere)
{
    DocListWindow list(family("zsd"));
    auto w = open("zsd", &list);
    fill(*w);
    w->SpeedButton2Click();
    const QString djbh = qvtest::boxText(*w, "Edit6");
    ASSERT_TRUE(djbh.startsWith("KZ"));
    list.reopenHeader("select * from sp_zsdb where 1 = 0");
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    const QStringList printed = qvtest::printedTexts(rec(), host, [&] { w->SpeedButton9Click(); });
    qv::setReportHost(nullptr);
    EXPECT_EQ(list.headerQuery()->recordCount(), 1);
    EXPECT_EQ(list.headerQuery()->str("djbh"), djbh);
    EXPECT_TRUE(printed.join('|').contains(djbh)) << printed.join('|').toStdString();
}

// A save failing in mode add stores nothing and empties the number; the
// next save draws the first number again.
TEST_F(PartnerStockWindow, AFailedSaveInModeAddLeavesNoNumber)
{
    run("create function refuse_loan() returns trigger language plpgsql as $$ begin raise exception 'no'; end $$;"
        "create trigger refuse_loan before insert on sp_jrdb for each row execute function refuse_loan()");
    DocListWindow list(family("jrd"));
    auto w = open("jrd", &list);
    fill(*w);
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!\nno"}); // the database's own words below
    EXPECT_EQ(qvtest::boxText(*w, "Edit6"), "");
    EXPECT_EQ(documents("jrd") + value("select count(*) from sp_jrdjlb"), "00");
    EXPECT_TRUE(w->findChild<QToolButton *>("SpeedButton2")->isEnabled());
    run("drop trigger refuse_loan on sp_jrdb");
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(qvtest::boxText(*w, "Edit6"), "KJ" + QDate::currentDate().toString("yyMMdd") + "0001");
}

// The line bar and the grid's posting rules of a never-negative kind: each
// case on a new window, the lines it leaves and the messages shown.
TEST_F(PartnerStockWindow, LineEntry)
{
    run("insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj, sptxm) values"
        " ('0012', '红茶', '瓶', 3, 4, '7001'), ('1203', '绿茶', '瓶', 5, 6, '7002');"
        "insert into sp_sp_sptxmb (spbh, sptxm) values ('0012', '7002')");
    auto typed = [](const char *code, const char *barcode = "") {
        return [code, barcode](DocEditWindow &w) {
            w.lines()->codeBox()->setText(QString::fromLatin1(code));
            w.lines()->barcodeBox()->setText(QString::fromLatin1(barcode));
            w.lines()->SpeedButton7Click();
        };
    };
    auto edited = [](const char *field, const char *text, bool refused = false) {
        return [field, text, refused](DocEditWindow &w) {
            qv::Dataset *ds = w.lines()->lines();
            ds->edit();
            ds->setValue(QString::fromLatin1(field), QString::fromLatin1(text));
            EXPECT_EQ(w.lines()->postPending(true), !refused);
            EXPECT_EQ(ds->isEditing(), refused); // a refused line stays in edit, as typed
            if (refused) {
                EXPECT_EQ(ds->str(QString::fromLatin1(field)), QString::fromLatin1(text));
                ds->cancel();
            }
        };
    };
    using Step = std::function<void(DocEditWindow &)>;
    struct Case {
        const char *name;
        std::vector<Step> steps;
        const char *lines;    ///< spbh=sl=dj=je of each line, "|"-joined
        const char *messages; ///< "|"-joined
        const char *offered = ""; ///< the goods the picker offered
    };
    const Case cases[] = {
        {"RoundedOnAnEditedLine", {typed("G1"), edited("sl", "1.236"), edited("dj", "10.004")}, "G1=1.24=10=12.4", ""},
        {"NegativeQuantityRefused", {typed("G1"), edited("sl", "-1", true)}, "G1=0=12.5=0",
         "发生如下异常：\n必须为不能小于零的小数类型的数量!"},
        {"TypedAmountStaysUntilQuantityChanges",
         {typed("G1"), edited("sl", "2"), edited("je", "30"), edited("bz", "x"), edited("sl", "3")}, "G1=3=12.5=37.5", ""},
        {"SeveralNumbersContainTheCode", {typed("12")}, "", "", "0012|1203|A120"},
        {"OneNumberContainsTheCode", {typed("001")}, "0012=0=3=0", ""},
        {"TypedPercentKeepsItsMeaning", {typed("1%3")}, "1203=0=5=0", ""},
        {"ExtraBarcodeBeforeOwnBarcode", {typed("", "7002")}, "0012=0=3=0", ""},
        {"UnknownCode", {typed("Z9")}, "", "没有这个商品编号!"},
        {"CodeChangedToAnotherGoods", {typed("G1"), edited("spbh", "G2")}, "G2=0=1.8=0", ""},
        {"CodeChangedToAnUnknownGoods", {typed("G1"), edited("spbh", "Z9", true)}, "G1=0=12.5=0",
         "发生如下异常：\n没有这个商品编号的商品信息!"},
        {"NewGridLineLikeTheOneAbove",
         {typed("G2"),
          [](DocEditWindow &w) {
              w.lines()->lines()->append();
              w.lines()->lines()->setValue("spbh", "G2");
              EXPECT_TRUE(w.lines()->postPending(true));
          }},
         "G2=0=1.8=0|G2=0=1.8=0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open("jrd", nullptr);
        QStringList offered;
        rec().clear();
        rec().onModal = [&offered](QDialog *d) {
            if (auto *p = qobject_cast<Tsp_spselect_frm *>(d))
                for (int i = 0; i < p->ADOQuery1.recordCount(); ++i)
                    offered << p->ADOQuery1.valueAt(i, p->ADOQuery1.fieldIndex("spbh")).toString();
            return 0;
        };
        for (const Step &s : c.steps)
            s(*w);
        rec().onModal = nullptr;
        QStringList lines;
        qv::Dataset *ds = w->lines()->lines();
        for (int i = 0; i < ds->recordCount(); ++i) {
            ds->moveTo(i);
            lines << line(ds);
        }
        EXPECT_EQ(lines.join('|'), QString::fromLatin1(c.lines));
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.messages));
        EXPECT_EQ(offered.join('|'), QString::fromLatin1(c.offered));
        rec().answers = {true};
    }
}

// A stock price that cannot be had (a warehouse typed that does not exist)
// adds no line; price sources of no source price at 0, in the line bar and
// from the goods picker.
TEST_F(PartnerStockWindow, PriceSourcesOfTheLine)
{
    setting("jrdgl_dj", "N", "8");
    {
        auto w = open("jrd", nullptr);
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("无此仓");
        w->lines()->codeBox()->setText("G1");
        w->lines()->SpeedButton7Click();
        EXPECT_EQ(rec().texts(), QStringList{"没有这个仓库:无此仓,取不到库存成本价!"});
        EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
    }
    run("update sp_kdszb set sz = '9' where gjz = 'jrdgl_dj'");
    auto w = open("jrd", nullptr);
    rec().onModal = [](QDialog *d) {
        auto *p = qobject_cast<Tsp_spselect_frm *>(d);
        if (!p || !p->ADOQuery1.locate("spbh", {QStringLiteral("G1")}))
            return 0;
        p->SpeedButton55Click();
        return p->result();
    };
    w->lines()->codeBox()->setText("G");
    w->lines()->SpeedButton7Click();
    rec().onModal = nullptr;
    ASSERT_EQ(w->lines()->lines()->recordCount(), 1);
    EXPECT_EQ(line(w->lines()->lines()), "G1=0=0=0");
    rec().answers = {true};
}

// The link pickers need a partner: the supplier link in the partner's words,
// the customer link in the customer's. A line taken from a link keeps that
// link's number, though the partner's supplier link would give another.
TEST_F(PartnerStockWindow, LinkPickers)
{
    auto w = open("wfjgck", nullptr);
    for (const auto &[item, message] : {std::pair{"MenuItem2", "往来单位编号不能为空!"}, std::pair{"N1", "客户编号不能为空!"}}) {
        rec().clear();
        QAction *a = w->lines()->sourceMenu()->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(rec().modalClasses.isEmpty());
    }
    qvtest::child<QLineEdit>(w.get(), "Edit3")->setText("P01");
    w->Edit3Exit();
    int shown = 0;
    rec().onModal = [&shown](QDialog *d) {
        auto *p = qobject_cast<qv::goods::LinkRegisterWindow *>(d);
        if (!p)
            return 0;
        ++shown;
        p->SpeedButton55Click();
        return 0;
    };
    w->lines()->sourceMenu()->findChild<QAction *>("N1")->trigger();
    rec().onModal = nullptr;
    EXPECT_EQ(shown, 1);
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->str("spbh") + "=" + ds->str("wldwlh"), "G1=KH-1");
    rec().answers = {true};
}

} // namespace
