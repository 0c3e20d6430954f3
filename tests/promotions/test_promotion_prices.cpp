// The special-price and goods-promotion edit windows: the lines at a special
// price beside their regular price, the goods promotion's kinds at the save,
// the free combination's zeroed lines (on screen only after the commit), an
// update of a document approved meanwhile, saving and approving through the
// windows, and the four query dialogs against the server's clock.
#include "promotions/promotions_fixture.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_family.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "documents/doc_query_dialog.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "promotions/sp_spcxgladd.h"
#include "promotions/sp_tjspgladd.h"
#include "shell/checked_date_edit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

#include <memory>

namespace {

// Adds one product with an awkward price to the shared promotion database, and helpers that read a
// line as text, type into it and open a stored document.
class PromotionPrices : public PromotionsDb {
protected:
    // The base class must run first, because the insert needs the database it sets up.
    void SetUp() override
    {
        PromotionsDb::SetUp();
        // The price has three decimals on purpose: the windows must show 12.345 as 12.35 and go on
        // calculating with the rounded figure, as in 3 x 12.35 = 37.05.
        run(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, spty) values"
                           " ('E5', '橙汁', '瓶', '6905', 12.345, 'N')"));
    }

    /// The fields of the current line as "name=text|…" in the grid's formats.
    static QString lineText(qv::Dataset *ds, const QStringList &fields)
    {
        // Keeps the order of the given fields, so the result can be compared with one fixed
        // string, and a failure shows every figure of the line at once.
        QStringList out;
        for (const QString &f : fields)
            out << f + QLatin1Char('=') + ds->text(f);
        return out.join(QLatin1Char('|'));
    }

    /// Types `values` into the current line and posts it.
    static bool typeInto(qv::docs::DocLines *lines, const QVariantMap &values)
    {
        // Sets the values straight in the dataset, in the key order of the map: dj always goes in
        // before sl, however the caller wrote them. A false result means the post was refused and
        // the line is still being edited, so the caller has to cancel before going on.
        qv::Dataset *ds = lines->lines();
        ds->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds->setValue(it.key(), it.value());
        return lines->postPending(true);
    }

    // Opens a stored document for changing, in the window type W. The window keeps only a pointer
    // to the header dataset, so the caller owns it and must declare it before the window that this
    // returns.
    template <class W> std::unique_ptr<W> openStored(const QString &table, const QString &djbh, qv::Dataset &header)
    {
        // The table name is put into the text because SQL cannot bind one; the document number
        // goes in as a bound parameter.
        header.open(db(), QStringLiteral("select * from %1 where djbh = :d").arg(table), {{"d", djbh}});
        auto w = std::make_unique<W>(QStringLiteral("update"));
        w->lx = QStringLiteral("update");
        w->ADOQuery_gd_temp = &header;
        // On failure the recorded messages are printed, since they say why the window did not
        // open. The window is returned either way.
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
};

// Quantity, price and amount first, then the regular price, the saving per piece, the regular
// amount and the total saving. All the figure strings of the line rule test follow this order.
const QStringList kFigures{"sl", "dj", "je", "ydj", "yh", "yje", "yhe"};

// The line rules in the formats 0.## / 0.00 / 0.00, step by step on one
// line: what is typed, then the refusal or the figures the post leaves.
TEST_F(PromotionPrices, SpecialPriceLineRules)
{
    auto w = qvtest::addWindow<Tsp_tjspgladd_frm>(rec());
    qv::docs::DocLines *lines = w->lines();
    qv::Dataset *ds = lines->lines();
    lines->codeBox()->setText(QStringLiteral("E5"));
    lines->SpeedButton7Click();
    ASSERT_EQ(ds->recordCount(), 1);
    // A new line starts with quantity 1 and the regular price as its special price, so both
    // savings are zero.
    EXPECT_EQ(lineText(ds, kFigures), "sl=1|dj=12.35|je=12.35|ydj=12.35|yh=0.00|yje=12.35|yhe=0.00");

    struct Step {
        const char *what;
        QVariantMap typed;
        QString refusal; ///< empty: posted
        QString figures; ///< after the post (or after cancelling a refusal)
    };
    // The steps build on each other, so their order cannot be changed freely. For 3 pieces at 9.50
    // against 12.35: je 28.50, yh 2.85, yje 37.05, yhe 37.05 - 28.50 = 8.55. Typing 20 as the
    // amount moves only yhe, to 17.05. Quantity 2 then replaces the typed amount by 19.00. A price
    // of 15 is accepted although the savings turn negative, yh -2.65 and yhe -5.30.
    const QList<Step> steps = {
        {"special price and quantity", {{"dj", "9.5"}, {"sl", "3"}}, {},
         "sl=3|dj=9.50|je=28.50|ydj=12.35|yh=2.85|yje=37.05|yhe=8.55"},
        {"a typed amount stays", {{"je", "20"}}, {}, "sl=3|dj=9.50|je=20.00|ydj=12.35|yh=2.85|yje=37.05|yhe=17.05"},
        {"the remark leaves it", {{"bz", "备"}}, {}, "sl=3|dj=9.50|je=20.00|ydj=12.35|yh=2.85|yje=37.05|yhe=17.05"},
        {"a new quantity recomputes it", {{"sl", "2"}}, {},
         "sl=2|dj=9.50|je=19.00|ydj=12.35|yh=2.85|yje=24.70|yhe=5.70"},
        {"above the regular price", {{"dj", "15"}}, {},
         "sl=2|dj=15.00|je=30.00|ydj=12.35|yh=-2.65|yje=24.70|yhe=-5.30"},
        // (a typed amount first: a refused quantity or price leaves the
        // line marked changed, so the next post recomputes the amount)
        {"negative amount", {{"je", "-1"}}, "必须为不能小于零的小数类型的特价金额!",
         "sl=2|dj=15.00|je=30.00|ydj=12.35|yh=-2.65|yje=24.70|yhe=-5.30"},
        {"negative quantity", {{"sl", "-1"}}, "必须为不能小于零的小数类型的数量!",
         "sl=2|dj=15.00|je=30.00|ydj=12.35|yh=-2.65|yje=24.70|yhe=-5.30"},
        {"negative price", {{"dj", "-1"}}, "必须为不能小于零的小数类型的特价!",
         "sl=2|dj=15.00|je=30.00|ydj=12.35|yh=-2.65|yje=24.70|yhe=-5.30"},
        {"a partial goods number", {{"spbh", "A1"}}, "没有这个商品编号的商品信息!",
         "sl=2|dj=15.00|je=30.00|ydj=12.35|yh=-2.65|yje=24.70|yhe=-5.30"},
        {"other goods refill the line", {{"spbh", "A12"}}, {},
         "sl=1|dj=3.50|je=3.50|ydj=3.50|yh=0.00|yje=3.50|yhe=0.00"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // Only the messages of this step may count, because the refusal is read as the last one
        // recorded.
        rec().clear();
        const bool posted = typeInto(lines, s.typed);
        EXPECT_EQ(posted, s.refusal.isEmpty());
        if (!posted) {
            EXPECT_EQ(rec().last(), QStringLiteral("发生如下异常：\n") + s.refusal);
            // Puts back the last posted values. Without it the refused figure would stay in the
            // line and spoil the comparison here and in the steps that follow.
            ds->cancel();
        }
        EXPECT_EQ(lineText(ds, kFigures), s.figures);
    }
    // The last step changed the goods number from E5 to A12; name and price now come from the new
    // product, and the remark typed earlier is gone.
    EXPECT_EQ(ds->str(QStringLiteral("spmc")), QStringLiteral("可乐"));
    EXPECT_EQ(ds->str(QStringLiteral("bz")), QString()); // refilled
    // the read-only columns and the captions of the special price
    const qv::DataGrid *grid = lines->grid();
    // These four are worked out from the other fields, so the user may not type into them.
    for (const char *c : {"ydj", "yh", "yje", "yhe"})
        EXPECT_TRUE(grid->columnByField(QString::fromLatin1(c))->isReadOnly()) << c;
    EXPECT_EQ(grid->columnByField(QStringLiteral("dj"))->title(), QStringLiteral("特价"));
    EXPECT_EQ(grid->columnByField(QStringLiteral("je"))->title(), QStringLiteral("特价金额"));
}

// The goods promotion's kinds at the save: (kind, lines, 组合数量) to the
// refusal or the stored header and lines.
TEST_F(PromotionPrices, GoodsPromotionKinds)
{
    // Builds a line as the window would hand it over, with numbers as text. The regular price
    // equals the price, so there is no saving, and the amounts are rounded to two decimals: 1 x
    // 5.004 gives 5.00.
    auto line = [](const char *spbh, const char *sl, const char *dj) {
        const double q = QString::fromLatin1(sl).toDouble(), p = QString::fromLatin1(dj).toDouble();
        return QVariantMap{{"spbh", spbh}, {"spmc", "品"}, {"spdwmc", "瓶"}, {"sl", sl}, {"dj", dj},
                           {"je", QString::number(q * p, 'f', 2)}, {"ydj", dj}, {"yh", "0"},
                           {"yje", QString::number(q * p, 'f', 2)}, {"yhe", "0"}};
    };
    // The texts themselves are stored in cxlx and checked at the save, so they must match the
    // captions of the choices character for character.
    const QString single = QStringLiteral("单品促销"), fixed = QStringLiteral("固定组合"),
                  free = QStringLiteral("随意组合");
    struct Case {
        QString kind;
        QList<QVariantMap> lines;
        QString count;
        QString refusal, field;
        QString header;     ///< cxlx=zsl=ze when saved
        QStringList stored; ///< spbh=sl=dj=je=yje=yhe when saved
    };
    // The kind is checked against the number of lines before the quantities and the count are
    // looked at. A fixed combination adds up its lines: 2 x 5 + 1 x 8 gives zsl 3 and ze 18. A
    // free one takes the count instead: 2.126 becomes 2.13, and 2.13 x 5 = 10.65. Its prices 5.00
    // and 5.004 pass as equal, 5.00 and 5.01 do not.
    const QList<Case> cases = {
        {single, {line("A12", "1", "5"), line("B12", "1", "5")}, "", "促销类型为单品促销的商品信息应该为一笔!", "", "", {}},
        // without lines the kind's own message, never the frame's "网格中没有商品信息!"
        {single, {}, "", "促销类型为单品促销的商品信息应该为一笔!", "", "", {}},
        {fixed, {}, "", "促销类型为固定组合的商品信息应该为多笔!", "", "", {}},
        {free, {}, "2", "促销类型为随意组合的商品信息应该为多笔!", "", "", {}},
        {"", {}, "", "请选择促销类型!", "", "", {}},
        {fixed, {line("A12", "1", "5")}, "", "促销类型为固定组合的商品信息应该为多笔!", "", "", {}},
        {free, {line("A12", "1", "5")}, "2", "促销类型为随意组合的商品信息应该为多笔!", "", "", {}},
        {single, {line("A12", "0", "5")}, "", "商品编号A12的数量要大于零!", "", "", {}},
        {free, {line("A12", "1", "5"), line("B12", "1", "5")}, "", "组合数量不能为空!", "Edit30", "", {}},
        {free, {line("A12", "1", "5"), line("B12", "1", "5")}, "abc", "您输入的不是小数类型的组合数量!", "Edit30", "", {}},
        {free, {line("A12", "1", "5"), line("B12", "1", "5")}, "0", "组合数量要大于零!", "Edit30", "", {}},
        {free, {line("A12", "1", "5.00"), line("B12", "1", "5.01")}, "2", "促销类型为随意组合的每款商品的促销价应该相等!", "", "", {}},
        {"", {line("A12", "1", "5")}, "", "请选择促销类型!", "", "", {}},
        {single, {line("A12", "2", "5")}, "", "", "", "单品促销=2=10", {"A12=2=5=10=10=0"}},
        {fixed, {line("A12", "2", "5"), line("B12", "1", "8")}, "", "", "", "固定组合=3=18",
         {"A12=2=5=10=10=0", "B12=1=8=8=8=0"}},
        {free, {line("A12", "3", "5.00"), line("B12", "1", "5.004")}, "2.126", "", "", "随意组合=2.13=10.65",
         {"A12=0=5=0=0=0", "B12=0=5.004=0=0=0"}},
        {free, {line("A12", "3", "5"), line("B12", "2", "5")}, "3", "", "", "随意组合=3=15", {"A12=0=5=0=0=0", "B12=0=5=0=0=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kind + " " + c.refusal + c.header).toStdString());
        // Empties both tables, so that whatever the queries below find was stored by this case.
        run(QStringLiteral("delete from sp_spcxjlb; delete from sp_spcxb"));
        qv::docs::DocDraft d;
        // The draft is keyed by control names: GroupBox4 carries the chosen kind and Edit30 the
        // 组合数量. No window is needed, as the save works on the draft alone.
        d.values = {{"Edit99", "促"}, {"GroupBox4", c.kind}, {"Edit30", c.count}, {"Edit10", ""}};
        d.lines = c.lines;
        // An empty result means the document was saved; otherwise the refusal holds the message
        // and the name of the control it concerns, which is blank when no single box is at fault.
        const std::optional<qv::Refusal> r =
            qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::goodsPromotionEditConfig(), d, {});
        EXPECT_EQ(r ? r->text : QString(), c.refusal);
        EXPECT_EQ(r ? r->field : QString(), c.field);
        // trim_scale drops trailing zeros, so the expected numbers do not depend on the scale of
        // the columns. For a refused draft the table must be empty: nothing may be stored beside
        // the message.
        EXPECT_EQ(rows(QStringLiteral("select cxlx, trim_scale(zsl), trim_scale(ze) from sp_spcxb")),
                  c.header.isEmpty() ? QStringList() : QStringList{c.header});
        // For a free combination the price stays as entered, 5.004 included, while quantity and
        // amounts are stored as 0; the totals are then found in the header only.
        EXPECT_EQ(rows(QStringLiteral("select spbh, trim_scale(sl), trim_scale(dj), trim_scale(je), trim_scale(yje),"
                                      " trim_scale(yhe) from sp_spcxjlb order by id")),
                  c.stored);
        if (c.count == QLatin1String("2.126")) { // the box shows it rounded
            EXPECT_EQ(d.values.value(QStringLiteral("Edit30")), QStringLiteral("2.13"));
        }
    }
}

// An update of a special price or goods promotion approved or deleted
// meanwhile is refused on the locked row, whether or not the list is open.
TEST_F(PromotionPrices, UpdateOfAChangedDocumentIsRefused)
{
    const QVariantMap line{{"spbh", "A12"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", "1"}, {"dj", "3"},
                           {"je", "3"}, {"ydj", "3.5"}, {"yh", "0.5"}, {"yje", "3.5"}, {"yhe", "0.5"}};
    // Both kinds go through the same steps, each pair joining the edit configuration to the header
    // table that the test changes behind the draft's back.
    const std::pair<qv::docs::DocEditConfig, const char *> kinds[] = {
        {qv::promotions::specialPriceEditConfig(), "sp_tjspb"},
        {qv::promotions::goodsPromotionEditConfig(), "sp_spcxb"},
    };
    for (const auto &[config, table] : kinds) {
        SCOPED_TRACE(table);
        qv::docs::DocDraft d;
        d.values = {{"Edit99", "特"}, {"GroupBox4", "单品促销"}};
        d.lines = {line};
        // The first save creates the document and has to succeed, or the refusals below would
        // prove nothing.
        ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), config, d, {}));
        // The same draft is sent again as an update, just as a window left open would do it.
        d.mode = qv::docs::EditMode::Update;
        // Plain SQL plays the other workstation. The draft knows nothing of the approval, so the
        // refusal can only come from reading the stored row again.
        run(QStringLiteral("update %1 set sfsh = 'Y'").arg(QLatin1String(table)));
        std::optional<qv::Refusal> r = qv::docs::saveDraft(db(), qv::currentLogin(), config, d, {});
        // Asserted and not merely expected, because the next line reads the refusal.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QStringLiteral("此单据已经审核了,不能修改!"));
        // Now the header is gone altogether, which has to give its own message and must not create
        // the document anew.
        run(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        r = qv::docs::saveDraft(db(), qv::currentLogin(), config, d, {});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QStringLiteral("此单据已经删除了,不能修改!"));
    }
}

// A special-price document entered by number and by barcode, saved and
// approved from its window, running until voided.
TEST_F(PromotionPrices, SpecialPriceThroughTheWindow)
{
    // the list opening the window, whose 审核 the window's runs
    qv::docs::DocListWindow list(qv::promotions::specialPriceFamily());
    // Declared after the list, so the window goes first and its pointer to the list is never left
    // dangling.
    auto w = qvtest::addWindow<Tsp_tjspgladd_frm>(rec());
    w->list = &list;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("添加特价商品"));
    qv::docs::DocLines *lines = w->lines();
    lines->codeBox()->setText(QStringLiteral("E5"));
    lines->SpeedButton7Click();
    // Gives 3 pieces at 9.50 against a regular 12.35, the same figures as the first step of the
    // line rules, this time followed into the database.
    ASSERT_TRUE(typeInto(lines, {{"dj", "9.5"}, {"sl", "3"}}));
    // The number box is emptied so that the next click searches by barcode alone.
    lines->codeBox()->clear();
    lines->barcodeBox()->setText(QStringLiteral("6902"));
    lines->SpeedButton7Click();
    ASSERT_EQ(lines->lines()->recordCount(), 2);
    w->setHeaderValue(QStringLiteral("sm"), QStringLiteral("周末特价"));
    // From here on the save is the only source of messages, and a successful one is expected to be
    // silent.
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList());
    // The box shows the document number after the save; the test checks only its prefix.
    const QString djbh = w->findChild<QLineEdit *>(QStringLiteral("Edit6"))->text();
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("PT"))) << djbh.toStdString();
    // The first line keeps its own price and saving. The second was found by barcode and left as
    // it came: quantity 1 at the regular price 2.5, saving 0.
    EXPECT_EQ(rows(QStringLiteral("select spbh, sptxm, trim_scale(sl), trim_scale(dj), trim_scale(je), trim_scale(ydj),"
                                  " trim_scale(yh), trim_scale(yje), trim_scale(yhe) from sp_tjspjlb order by id")),
              (QStringList{"E5=6905=3=9.5=28.5=12.35=2.85=37.05=8.55", "B12=6902=1=2.5=2.5=2.5=0=2.5=0"}));
    w->SpeedButton60Click();
    // Approved and not voided, the state in which a document can count as running.
    EXPECT_EQ(value(QStringLiteral("select sfsh || sfzf from sp_tjspb")), QStringLiteral("YN"));

    const qv::docs::DocFamily &family = qv::promotions::specialPriceFamily();
    QStringList listed;
    // The dialog only builds the statement and hands it to the callback, which runs it here and
    // replaces the earlier result. The callback writes to the list of results by reference, so
    // that list is declared before the dialog.
    std::unique_ptr<qv::docs::DocQueryDialog> find(qv::docs::makeQueryDialog(
        family,
        [&](const QString &sql, const QVariantMap &params) {
            listed = qvtest::rowsOf(db(), sql, params);
        },
        nullptr));
    // Button 1 asks for running documents. No dates were entered, and a document without a start
    // or an end runs without limit.
    find->runningButton(1)->setChecked(true);
    ASSERT_TRUE(find->SpeedButton1Click());
    EXPECT_EQ(listed.size(), 1);
    // Voiding is the only change between the two searches, so it alone must take the document off
    // the list.
    run(QStringLiteral("update sp_tjspb set sfzf = 'Y'"));
    ASSERT_TRUE(find->SpeedButton1Click());
    EXPECT_TRUE(listed.isEmpty());
}

// The goods promotion's window: the kind shows 组合数量 and hides the
// quantities and amounts; a free combination whose save fails keeps the
// typed quantities, a saved one shows its lines zeroed; a stored free
// combination loads with 组合数量 and the columns hidden; approval.
TEST_F(PromotionPrices, GoodsPromotionThroughTheWindow)
{
    // the list opening the window, whose 审核 the window's runs
    qv::docs::DocListWindow list(qv::promotions::goodsPromotionFamily());
    auto w = qvtest::addWindow<Tsp_spcxgladd_frm>(rec());
    w->list = &list;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("添加商品促销"));
    auto *group = w->findChild<QGroupBox *>(QStringLiteral("GroupBox4"));
    auto *freeButton = w->findChild<QRadioButton *>(QStringLiteral("RadioButton2"));
    auto *fixedButton = w->findChild<QRadioButton *>(QStringLiteral("RadioButton1"));
    auto *count = w->findChild<QLineEdit *>(QStringLiteral("Edit30"));
    // Stops the test before a missing control is used through a null pointer.
    ASSERT_TRUE(group && freeButton && fixedButton && count);
    EXPECT_EQ(group->title(), QStringLiteral("促销类型"));
    // the kind is required: its caption red, the buttons' texts as ever
    EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(freeButton->palette().color(QPalette::WindowText), QColor(Qt::red));
    // the promotions take their lines from no other source: no 其它信息
    EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("SpeedButton111"))->isVisibleTo(w.get()));
    qv::docs::DocLines *lines = w->lines();
    const qv::DataGrid *grid = lines->grid();
    // Sums up in one string what the user can see: the visible columns in a fixed order, then
    // +Edit30 when the count box shows. A change of kind can so be checked with a single
    // comparison.
    auto shown = [&] {
        QStringList out;
        for (const char *c : {"sl", "je", "yje", "yhe", "dj"})
            if (grid->columnByField(QString::fromLatin1(c))->isVisible())
                out << QString::fromLatin1(c);
        return out.join(QLatin1Char(',')) + (count->isVisibleTo(w.get()) ? "+Edit30" : "");
    };
    EXPECT_EQ(shown(), QStringLiteral("sl,je,yje,yhe,dj"));
    // For a free combination the quantities of the single lines mean nothing, so only the price
    // and the count remain; going back to the fixed kind must bring the columns back.
    freeButton->setChecked(true);
    EXPECT_EQ(shown(), QStringLiteral("dj+Edit30"));
    fixedButton->setChecked(true);
    EXPECT_EQ(shown(), QStringLiteral("sl,je,yje,yhe,dj"));
    EXPECT_EQ(grid->columnByField(QStringLiteral("dj"))->title(), QStringLiteral("促销价"));

    lines->codeBox()->setText(QStringLiteral("A12"));
    lines->SpeedButton7Click();
    // Both lines get the price 3, because a free combination demands equal prices. The quantities
    // 3 and 2 are there to show later whether the lines were zeroed.
    ASSERT_TRUE(typeInto(lines, {{"dj", "3"}, {"sl", "3"}}));
    lines->codeBox()->setText(QStringLiteral("B12"));
    lines->SpeedButton7Click();
    ASSERT_TRUE(typeInto(lines, {{"dj", "3"}, {"sl", "2"}}));
    w->setHeaderValue(QStringLiteral("sm"), QStringLiteral("任选"));
    freeButton->setChecked(true);
    // The count replaces the quantities in the totals: 4 x 3 = 12 is expected in the header, not
    // the 15 of the two lines.
    count->setText(QStringLiteral("4"));
    // a failure inside the transaction leaves the lines as typed
    run(QStringLiteral("alter table sp_spcxb add constraint no_free check (cxlx <> '随意组合')"));
    rec().clear();
    w->SpeedButton2Click();
    // Exactly one message, from the save itself. The draft passes every check, so only the
    // database constraint can have stopped it.
    ASSERT_EQ(rec().texts().size(), 1);
    EXPECT_TRUE(rec().texts().first().startsWith(QStringLiteral("保存"))) << rec().texts().first().toStdString();
    qv::Dataset *ds = lines->lines();
    ds->first();
    // Had the lines been zeroed before the commit, the failed save would have cost the user the
    // typed 3 pieces and 9.00.
    EXPECT_EQ(lineText(ds, {"sl", "je"}), QStringLiteral("sl=3|je=9.00"));
    run(QStringLiteral("alter table sp_spcxb drop constraint no_free"));
    rec().clear();
    // The second attempt uses the same window with nothing typed again, which works only because
    // the failure left the lines whole.
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList());
    ds->first();
    // Only now, with the document stored, does the screen follow the database and show zeros.
    EXPECT_EQ(lineText(ds, {"sl", "je", "yje", "yhe"}), QStringLiteral("sl=0|je=0.00|yje=0.00|yhe=0.00"));
    EXPECT_EQ(rows(QStringLiteral("select cxlx, trim_scale(zsl), trim_scale(ze) from sp_spcxb")),
              QStringList{QStringLiteral("随意组合=4=12")});
    EXPECT_EQ(rows(QStringLiteral("select sum(sl) + sum(je) + sum(yje) + sum(yhe) from sp_spcxjlb")),
              QStringList{QStringLiteral("0")});
    w->SpeedButton60Click();
    EXPECT_EQ(value(QStringLiteral("select sfsh from sp_spcxb")), QStringLiteral("Y"));

    // the stored free combination, loaded
    run(QStringLiteral("update sp_spcxb set sfsh = 'N'"));
    const QString djbh = value(QStringLiteral("select djbh from sp_spcxb"));
    // Must outlive the window opened below, which keeps a pointer to it.
    qv::Dataset header;
    auto u = openStored<Tsp_spcxgladd_frm>(QStringLiteral("sp_spcxb"), djbh, header);
    auto *storedCount = u->findChild<QLineEdit *>(QStringLiteral("Edit30"));
    EXPECT_TRUE(u->findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->isChecked());
    EXPECT_TRUE(storedCount->isVisibleTo(u.get()));
    // The count is read back from the stored total, since the lines hold only zeros.
    EXPECT_EQ(storedCount->text(), QStringLiteral("4"));
    EXPECT_FALSE(u->lines()->grid()->columnByField(QStringLiteral("sl"))->isVisible());
    // a stored kind that is no choice chooses none
    run(QStringLiteral("update sp_spcxb set cxlx = '别的'"));
    // A second dataset is needed because the first window is still open and still points to its
    // own.
    qv::Dataset other;
    auto v = openStored<Tsp_spcxgladd_frm>(QStringLiteral("sp_spcxb"), djbh, other);
    // An unknown kind must not fall back on one of the three choices; the user has to pick one.
    for (const char *b : {"RadioButton1", "RadioButton2", "RadioButton3"})
        EXPECT_FALSE(v->findChild<QRadioButton *>(QString::fromLatin1(b))->isChecked()) << b;
}

// The four query dialogs on the server's clock: the running states, the
// kind's own filter, the description with a typed wildcard, the period
// ranges including their last day.
TEST_F(PromotionPrices, QueryDialogsOverTheFourKinds)
{
    struct Kind {
        const qv::docs::DocFamily *family;
        const char *table;
        QString caption;
    };
    // The families are kept by address, which works because these functions return references to
    // objects that outlast the loop.
    const Kind kinds[] = {{&qv::promotions::giftFamily(), "sp_zpb", "赠品状态"},
                          {&qv::promotions::voucherFamily(), "sp_gwjb", "购物卷状态"},
                          {&qv::promotions::specialPriceFamily(), "sp_tjspb", "特价商品状态"},
                          {&qv::promotions::goodsPromotionFamily(), "sp_spcxb", "商品促销状态"}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.table);
        const QString t = QString::fromLatin1(k.table);
        // One row for each situation: P01 without limits, P02 within its period, P03 just ended,
        // P04 not yet begun, P05 not approved, P06 voided, P07 long over. Margins of one minute
        // show that the time of day counts and not just the date. P01 has an underscore in its
        // description for the wildcard searches.
        run(QStringLiteral(
                "insert into %1 (djbh, sm, bz, sfsh, sfzf, ksrq, jsrq, czybh, czyxm) values"
                " ('P01', '满100_送', '', 'Y', 'N', null, null, '0', 'a'),"
                " ('P02', '满200送', '', 'Y', 'N', clock_timestamp() - interval '2 days',"
                "  clock_timestamp() + interval '2 days', '0', 'a'),"
                " ('P03', '满300送', '', 'Y', 'N', null, clock_timestamp() - interval '1 minute', '0', 'a'),"
                " ('P04', '满400送', '', 'Y', 'N', clock_timestamp() + interval '1 minute', null, '0', 'a'),"
                " ('P05', '满500送', '', 'N', 'N', null, clock_timestamp() - interval '2 days', '0', 'a'),"
                " ('P06', '满600送', '', 'Y', 'Y', null, null, '0', 'a'),"
                " ('P07', '满700送', '', 'Y', 'N', '2020-03-31 23:59:00', '2020-04-30 10:00:00', '0', 'a')")
                .arg(t));
        QStringList listed;
        std::unique_ptr<qv::docs::DocQueryDialog> find(qv::docs::makeQueryDialog(
            *k.family,
            [&](const QString &sql, const QVariantMap &params) {
                // Rows are appended one by one, so the result of the previous search has to go
                // first.
                listed.clear();
                QSqlQuery q = qv::exec(db(), sql, params);
                while (q.next())
                    listed << q.value(QStringLiteral("djbh")).toString();
            },
            nullptr));
        // Index 3 is the last of the four states; the test stops here if the kind does not offer
        // them.
        ASSERT_TRUE(find->runningButton(3));
        EXPECT_EQ(qobject_cast<QGroupBox *>(find->runningButton(0)->parentWidget())->title(), k.caption);
        // the dialog's one group of choices: GroupBox1 with 全部 … 未进行 as RadioButton1 … 4
        EXPECT_EQ(find->findChild<QGroupBox *>(QStringLiteral("GroupBox1")), find->runningButton(0)->parentWidget());
        EXPECT_EQ(find->runningButton(3)->objectName(), QStringLiteral("RadioButton4"));
        // The date range starts switched off, so the searches by state below are not narrowed by
        // it.
        EXPECT_FALSE(find->dateBox(QStringLiteral("DateTimePicker1"))->isChecked());
        struct Query {
            int state;
            QString flag;
            QString described;
            QStringList listed;
        };
        // States 0 to 3 are all, running, ended and not begun. P05 is past its end but not
        // approved, so it is missing under ended; state 1 with flag N finds nothing, as running
        // documents are approved ones. The typed % and _ act as wildcards: 满_00送 stands for
        // exactly one character before 00送 and so misses 满100_送, which has one more before 送.
        const QList<Query> queries = {
            {0, "", "", {"P07", "P06", "P05", "P04", "P03", "P02", "P01"}}, // newest first
            {1, "", "", {"P02", "P01"}},
            {1, "N", "", {}},
            {2, "", "", {"P07", "P03"}},
            {3, "", "", {"P04"}},
            {0, "", "满1%送", {"P01"}},
            {0, "", "满_00送", {"P07", "P06", "P05", "P04", "P03", "P02"}},
        };
        for (const Query &q : queries) {
            SCOPED_TRACE(q.state);
            // All three inputs are set for every search, empty ones included, so no condition is
            // carried over from the search before.
            find->runningButton(q.state)->setChecked(true);
            find->comboBox(QStringLiteral("ComboBox51"))->setEditText(q.flag);
            find->lineEdit(QStringLiteral("Edit3"))->setText(q.described);
            ASSERT_TRUE(find->SpeedButton1Click());
            EXPECT_EQ(listed, q.listed);
        }
        // Takes the last search's conditions away, leaving the date range to decide alone.
        find->runningButton(0)->setChecked(true);
        find->lineEdit(QStringLiteral("Edit3"))->clear();
        find->comboBox(QStringLiteral("ComboBox51"))->setEditText(QString());
        // 开始日期 through 31 March takes the start at 23:59 that day
        auto *from = find->dateBox(QStringLiteral("DateTimePicker1"));
        auto *to = find->dateBox(QStringLiteral("DateTimePicker2"));
        from->setChecked(true);
        from->setDate(QDate(2020, 3, 1));
        to->setChecked(true);
        to->setDate(QDate(2020, 3, 31));
        // P07 starts on 31 March 2020 at 23:59, so a limit compared as midnight at the beginning
        // of that day would miss it. Rows without a start date are not listed either.
        ASSERT_TRUE(find->SpeedButton1Click());
        EXPECT_EQ(listed, QStringList{QStringLiteral("P07")});
        // One day earlier the same row must vanish, which shows that the range takes in its last
        // day and no more.
        to->setDate(QDate(2020, 3, 30));
        ASSERT_TRUE(find->SpeedButton1Click());
        EXPECT_EQ(listed, QStringList());
    }
    // the kinds' own filters
    const std::pair<const qv::docs::DocFamily *, const char *> own[] = {
        {&qv::promotions::giftFamily(), "ComboBox1"}, {&qv::promotions::goodsPromotionFamily(), "ComboBox3"}};
    for (const auto &[family, box] : own) {
        // The callback does nothing because no search is started; only the presence of the extra
        // box is checked.
        std::unique_ptr<qv::docs::DocQueryDialog> find(
            qv::docs::makeQueryDialog(*family, [](const QString &, const QVariantMap &) {}, nullptr));
        EXPECT_TRUE(find->comboBox(QString::fromLatin1(box))) << box;
    }
}

} // namespace
