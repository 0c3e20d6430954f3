// The edit window of the loans, gifts and outside processing kinds, opened
// from their lists: a document entered, saved under the kind's number and
// approved for a rising and a falling kind; the contact carried by its id;
// a document deleted while the window walks the
// list; a change saved after another workstation approved the document; and
// the price of a source code no source answers.
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_list_window.h"
#include "stock/partner_stock.h"

#include <QDate>
#include <QToolButton>

#include <functional>

namespace {

using qv::docs::DocEditWindow;
using qv::docs::DocListWindow;

class PartnerStockEdit : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        qv::stock::registerPartnerStockFamilies();
        run("update sp_spb set spjj = 12.5, spsj = 20 where spbh = 'G1'");
    }

    static const qv::docs::DocFamily &family(const char *code) { return *qv::docs::findFamily(QString::fromLatin1(code)); }
    /// Runs `act` on the edit window `open` shows from `list` (modal), then closes it.
    void inWindow(const std::function<void()> &open, const std::function<void(DocEditWindow &)> &act)
    {
        int shown = 0;
        rec().onModal = [&](QDialog *d) {
            auto *w = qobject_cast<DocEditWindow *>(d);
            if (!w || shown++)
                return 0;
            act(*w);
            return 0;
        };
        open();
        rec().onModal = nullptr;
        EXPECT_EQ(shown, 1) << rec().texts().join('|').toStdString();
    }
    /// Types goods `goods` into the lines with quantity `sl`.
    static void typeLine(DocEditWindow &w, const char *goods, const char *sl)
    {
        w.lines()->codeBox()->setText(QString::fromLatin1(goods));
        w.lines()->SpeedButton7Click();
        qv::Dataset *ds = w.lines()->lines();
        ds->last();
        ds->edit();
        ds->setValue("sl", QString::fromLatin1(sl));
        ds->post();
    }
    QString stock() { return value("select trim_scale(kcsl) from sp_spkcb where ckbh = '01' and spbh = 'G1'"); }
};

// 添加 in the list, one line typed, 保存 and 审核 in the window: a borrowing
// raises the stock at the purchase price, a gift lowers it at the retail price.
TEST_F(PartnerStockEdit, EnteredSavedAndApprovedThroughTheWindows)
{
    struct Case {
        const char *code, *caption, *prefix, *name, *warehouse, *price, *amount, *question, *stockAfter;
    };
    const Case cases[] = {
        {"jrd", "添加借入单", "KJ", "借入单", "入库仓库", "12.5", "50",
         "审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?", "104"},
        {"zsd", "添加赠送单", "KZ", "赠送单", "出库仓库", "20", "80",
         "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?", "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        DocListWindow list(family(c.code));
        EXPECT_TRUE(list.SpeedButton2->isEnabled());
        EXPECT_TRUE(list.SpeedButton3->isEnabled());
        EXPECT_TRUE(list.SpeedButton82->isEnabled());
        QString djbh;
        inWindow([&] { list.SpeedButton2Click(); },
                 [&](DocEditWindow &w) {
                     EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
                     EXPECT_EQ(w.findChild<QWidget *>("ComboBox13"), nullptr);
                     EXPECT_EQ(w.findChild<QWidget *>("Edit77"), nullptr);
                     w.lines()->codeBox()->setText("G1");
                     w.lines()->SpeedButton7Click();
                     qv::Dataset *ds = w.lines()->lines();
                     ASSERT_EQ(ds->recordCount(), 1);
                     EXPECT_EQ(ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je"),
                               "0=" + QString::fromLatin1(c.price) + "=0");
                     // never negative: refused at the post
                     ds->edit();
                     ds->setValue("sl", "-1");
                     EXPECT_THROW(ds->post(), qv::DatasetError);
                     ds->cancel();
                     ds->edit();
                     ds->setValue("sl", "4");
                     ds->post();
                     EXPECT_EQ(ds->str("je"), QString::fromLatin1(c.amount));
                     qvtest::child<QComboBox>(&w, "ComboBox120")->setEditText("主仓库");
                     rec().clear();
                     w.SpeedButton2Click();
                     EXPECT_EQ(rec().texts(), QStringList{});
                     djbh = qvtest::boxText(w, "Edit6");
                     rec().answers = {true};
                     w.SpeedButton60Click();
                     EXPECT_EQ(questions(), QStringList{QString::fromUtf8(c.question)});
                     EXPECT_FALSE(w.findChild<QToolButton *>("SpeedButton60")->isEnabled());
                 });
        EXPECT_EQ(djbh, QString::fromLatin1(c.prefix) + QDate::currentDate().toString("yyMMdd") + "0001");
        EXPECT_EQ(value(QStringLiteral("select dh || '=' || mc from sp_lsh where dh = '%1'").arg(c.prefix)),
                  QString::fromLatin1(c.prefix) + "=" + QString::fromUtf8(c.name));
        EXPECT_EQ(value(QStringLiteral("select sfsh || sfzf || '=' || trim_scale(ze) || '=' || ckbh from sp_%1b")
                            .arg(QLatin1String(c.code))),
                  "YN=" + QString::fromLatin1(c.amount) + "=01");
        EXPECT_EQ(stock(), QString::fromLatin1(c.stockAfter));
    }
}

// The contact travels by the id its list item keeps, not by the text shown:
// chosen in the window it is saved and loaded as itself, and the draft hands
// its id beside the name; a text naming another partner's contact is refused,
// in the window and without it.
TEST_F(PartnerStockEdit, TheContactTravelsByItsId)
{
    const QString id = value("select id::text from sp_wldw_lxrb where xm = '张三'");
    const QString other = value("select id::text from sp_wldw_lxrb where xm = '赵六'");
    DocListWindow list(family("jcd"));
    inWindow([&] { list.SpeedButton2Click(); },
             [&](DocEditWindow &w) {
                 qvtest::child<QLineEdit>(&w, "Edit3")->setText("P01");
                 w.Edit3Exit();
                 auto *box = qvtest::child<QComboBox>(&w, "ComboBox51");
                 ASSERT_EQ(box->count(), 1);
                 EXPECT_EQ(box->itemText(0), "张三[" + id + "]");
                 EXPECT_EQ(box->itemData(0).toString(), id);
                 qvtest::child<QComboBox>(&w, "ComboBox120")->setEditText("主仓库");
                 typeLine(w, "G1", "1");
                 // another partner's contact typed in: not an item, no id handed on
                 box->setEditText("赵六[" + other + "]");
                 w.ComboBox51Change();
                 EXPECT_EQ(qvtest::boxText(w, "Edit56"), "");
                 EXPECT_FALSE(w.draft().codes.contains("ComboBox51"));
                 rec().clear();
                 w.SpeedButton2Click();
                 EXPECT_EQ(rec().texts(), QStringList{"没有这个联系人,请从下拉框中选择!"});
                 box->setEditText("张三[" + id + "]");
                 w.ComboBox51Change();
                 EXPECT_EQ(qvtest::boxText(w, "Edit56"), "采购");
                 EXPECT_EQ(w.draft().codes.value("ComboBox51"), id);
                 rec().clear();
                 w.SpeedButton2Click();
                 EXPECT_EQ(rec().texts(), QStringList{});
             });
    EXPECT_EQ(value("select lxr_xm || '=' || lxr_bh || '=' || lxr_bm from sp_jcdb"), "张三=" + id + "=采购");

    list.SpeedButton66Click();
    inWindow([&] { list.SpeedButton3Click(); },
             [&](DocEditWindow &w) {
                 auto *box = qvtest::child<QComboBox>(&w, "ComboBox51");
                 EXPECT_EQ(box->currentText(), "张三[" + id + "]");
                 EXPECT_EQ(box->itemData(box->findText(box->currentText())).toString(), id);
             });

    // without a window the text "name[id]" names the contact
    const qv::docs::DocEditConfig c = qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove("jcd"));
    qv::docs::DocDraft d = draft({{"G1", "瓶", "1", "1"}});
    d.values.insert("ComboBox51", "张三[" + id + "]");
    ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), c, d, qv::docs::tableAnswerer({}, true)));
    EXPECT_EQ(value(QStringLiteral("select lxr_xm || '=' || lxr_bh from sp_jcdb where djbh = '%1'").arg(d.djbh)),
              "张三=" + id);
    qv::docs::DocDraft refused = draft({{"G1", "瓶", "1", "1"}});
    refused.values.insert("ComboBox51", "赵六[" + other + "]");
    const std::optional<qv::Refusal> r = qv::docs::saveDraft(db(), qv::currentLogin(), c, refused, qv::docs::tableAnswerer({}, true));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "没有这个联系人,请从下拉框中选择!");
    // the text names its contact whatever its letter case
    run("insert into sp_wldw_lxrb (wldwbh, xm) values ('P01', 'Tom')");
    const QString tom = value("select id::text from sp_wldw_lxrb where xm = 'Tom'");
    qv::docs::DocDraft typed = draft({{"G1", "瓶", "1", "1"}});
    typed.values.insert("ComboBox51", "TOM[" + tom + "]");
    ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), c, typed, qv::docs::tableAnswerer({}, true)));
    EXPECT_EQ(value(QStringLiteral("select lxr_bh from sp_jcdb where djbh = '%1'").arg(typed.djbh)), tom);
}

// 下一笔 onto a document deleted meanwhile shows the message and closes the window.
TEST_F(PartnerStockEdit, WalkingOntoADeletedDocumentCloses)
{
    for (const char *djbh : {"KE2612010001", "KE2612010002"}) {
        qv::exec(db(), "insert into sp_jcghdb (djbh, kdrq, ckbh, ckmc, ze) values (:d, '2026-12-01', '01', '主仓库', 0)",
                 {{"d", QString::fromLatin1(djbh)}});
    }
    DocListWindow list(family("jcghd"));
    ASSERT_EQ(list.headerQuery()->str("djbh"), "KE2612010002");
    bool closed = false;
    inWindow([&] { list.SpeedButton82Click(); },
             [&](DocEditWindow &w) {
                 run("delete from sp_jcghdb where djbh = 'KE2612010001'");
                 rec().clear();
                 w.SpeedButton58Click();
                 closed = w.result() == QDialog::Rejected && !w.isVisible();
                 EXPECT_EQ(rec().texts(), QStringList{"无此单据,可能已被删除,请重新打开试试!"});
             });
    EXPECT_TRUE(closed);
}

// A change saved after another workstation approved the document is refused;
// the stock moved once and the lines stay as they were.
TEST_F(PartnerStockEdit, SavingAChangeOfADocumentApprovedElsewhereIsRefused)
{
    qv::docs::DocDraft d = draft({{"G1", "瓶", "2", "1"}});
    const qv::docs::DocEditConfig c = qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove("jcd"));
    ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), c, d, qv::docs::tableAnswerer({}, true)));
    DocListWindow list(family("jcd"));
    inWindow([&] { list.SpeedButton3Click(); },
             [&](DocEditWindow &w) {
                 QSqlDatabase second = openSecond(QStringLiteral("second"));
                 {
                     qv::Transaction tx(second);
                     qv::callPosting(second, QStringLiteral("jcd_sh"), {d.djbh});
                     tx.commit();
                 }
                 typeLine(w, "G2", "1");
                 rec().clear();
                 w.SpeedButton2Click();
                 EXPECT_TRUE(rec().texts().contains("此单据已经审核了,不能修改!")) << rec().texts().join('|').toStdString();
             });
    EXPECT_EQ(rows("select spbh || trim_scale(sl) from sp_jcdjlb"), QStringList{"G12"});
    EXPECT_EQ(stock(), "98");
}

// A price source no source answers prices a new line at 0, as "7" does.
TEST_F(PartnerStockEdit, APriceCodeOfNoSourcePricesAtZero)
{
    for (const char *code : {"7", "9"}) {
        SCOPED_TRACE(code);
        run("delete from sp_kdszb");
        qv::exec(db(), "insert into sp_kdszb (gjz, mc, sz) values ('jrdgl_dj', '单价', :s)",
                 {{"s", QString::fromLatin1(code)}});
        DocListWindow list(family("jrd"));
        inWindow([&] { list.SpeedButton2Click(); },
                 [&](DocEditWindow &w) {
                     w.lines()->codeBox()->setText("G1");
                     w.lines()->SpeedButton7Click();
                     ASSERT_EQ(w.lines()->lines()->recordCount(), 1);
                     EXPECT_EQ(w.lines()->lines()->str("dj"), "0");
                     rec().answers = {true};
                 });
    }
}

// The save's checks for a rising and a falling kind, without a window: each
// refusal with its text and field, nothing written.
TEST_F(PartnerStockEdit, SaveChecksRefuseWithTheirTexts)
{
    struct Case {
        const char *name, *code;
        std::function<void(qv::docs::DocDraft &)> type;
        const char *message, *field;
    };
    auto set = [](const char *box, const char *text) {
        return [box, text](qv::docs::DocDraft &d) { d.values.insert(QString::fromLatin1(box), QString::fromUtf8(text)); };
    };
    const Case cases[] = {
        {"NoWarehouseIn", "jrd", set("ComboBox120", ""), "入库仓库不能为空!", "ComboBox120"},
        {"NoWarehouseOut", "jcd", set("ComboBox120", ""), "出库仓库不能为空!", "ComboBox120"},
        {"UnknownWarehouseIn", "jrd", set("ComboBox120", "后仓"), "入库仓库不存在!", "ComboBox120"},
        {"UnknownWarehouseOut", "jcd", set("ComboBox120", "后仓"), "出库仓库不存在!", "ComboBox120"},
        {"UnknownStaff", "jrd", set("Edit1", "R99"), "人员信息中没有这个人员编号!", "Edit1"},
        {"UnknownPartner", "jcd", set("Edit3", "P99"), "往来单位信息中没有这个往来单位编号!", "Edit3"},
        {"StoppedPartner", "jrd", set("Edit3", "P02"), "这个往来单位编号已经被停用,不能再用!", "Edit3"},
        {"TaxAbove1000", "jrd", set("Edit91", "1000.01"), "税率(%)不能大于1000!", "Edit91"},
        {"TaxBelowZero", "jcd", set("Edit91", "-1"), "税率(%)不能小于零!", "Edit91"},
        {"TaxNotANumber", "jrd", set("Edit91", "abc"), "您输入的不是小数类型的税率(%)!", "Edit91"},
        {"UnknownSettlement", "jcd", set("ComboBox92", "季结"), "没有这个结帐方式,请从下拉框中选择!", "ComboBox92"},
        {"LineWithoutUnit", "jrd", [](qv::docs::DocDraft &d) { d.lines[0].insert("spdwmc", QString()); },
         "商品编号G1的单位不能为空!", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::docs::DocDraft d = draft({{"G1", "瓶", "2", "3"}});
        c.type(d);
        const std::optional<qv::Refusal> r = qv::docs::saveDraft(
            db(), qv::currentLogin(), qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove(c.code)), d,
            qv::docs::tableAnswerer({}, true));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromUtf8(c.message));
        if (*c.field)
            EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    }
    // the tax rate's bounds are kept; a zero quantity answered 否 writes nothing
    for (const char *tax : {"0", "1000"}) {
        qv::docs::DocDraft d = draft({{"G1", "瓶", "2", "3"}});
        d.values.insert("Edit91", QString::fromLatin1(tax));
        EXPECT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove("jrd")), d,
                                         qv::docs::tableAnswerer({}, true)));
    }
    QList<qv::docs::DocQuestion> asked;
    qv::docs::DocDraft zero = draft({{"G1", "瓶", "0", "3"}});
    EXPECT_TRUE(qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove("jcd")), zero,
                                    qv::docs::tableAnswerer({}, false, &asked)));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "存在着一些商品的数量等于零,是否真的要保存?");
    EXPECT_EQ(value("select (select count(*) from sp_jrdb) || '=' || (select count(*) from sp_jcdb)"), "2=0");
}

// The partner's own item number on a new line: the supplier link's, else the
// customer link's, else none.
TEST_F(PartnerStockEdit, TheLineTakesThePartnersItemNumber)
{
    struct Case {
        const char *partner, *goods, *item;
    };
    const Case cases[] = {{"P01", "G1", "GY-1"}, {"P03", "G1", "KH-3"}, {"P03", "G2", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.partner) + c.goods);
        DocListWindow list(family("hzd"));
        inWindow([&] { list.SpeedButton2Click(); },
                 [&](DocEditWindow &w) {
                     qvtest::child<QLineEdit>(&w, "Edit3")->setText(QString::fromLatin1(c.partner));
                     w.Edit3Exit();
                     w.lines()->codeBox()->setText(QString::fromLatin1(c.goods));
                     w.lines()->SpeedButton7Click();
                     ASSERT_EQ(w.lines()->lines()->recordCount(), 1);
                     EXPECT_EQ(w.lines()->lines()->str("wldwlh"), QString::fromLatin1(c.item));
                     rec().answers = {true};
                 });
    }
}

// 查看 on the list's only document: no previous and no next.
TEST_F(PartnerStockEdit, LookingAtTheOnlyDocumentWalksNowhere)
{
    run("insert into sp_wfjgrkb (djbh, kdrq, ckbh, ckmc, ze) values ('KW2612010001', '2026-12-01', '01', '主仓库', 0)");
    DocListWindow list(family("wfjgrk"));
    inWindow([&] { list.SpeedButton82Click(); },
             [&](DocEditWindow &w) {
                 EXPECT_EQ(w.windowTitle(), "查看外发加工入库");
                 EXPECT_FALSE(w.findChild<QToolButton *>("SpeedButton57")->isEnabled());
                 EXPECT_FALSE(w.findChild<QToolButton *>("SpeedButton58")->isEnabled());
             });
}

} // namespace
