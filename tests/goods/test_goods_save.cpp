// The goods edit window's save: one transaction over the goods, its units,
// links, attribute values and pictures; its checks and refusals.
#include "goods_fixture.h"

#include "documents/doc_list_window.h"
#include "goods/goods_store.h"
#include "purchase/purchase_families.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/handler_guard.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>

using qvtest::child;

namespace {
const QString kMore = QStringLiteral("还要添加数据吗?");
}

class GoodsSave : public GoodsFixture {
protected:
    void defineAttributes()
    {
        define(QStringLiteral("zd0001"), QStringLiteral("重量"), QStringLiteral("数字"), kTssxGoods);
        define(QStringLiteral("zd0002"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), kTssxGoods,
               QStringLiteral("Y"), QStringLiteral(" 上海 \n\n北京\n"));
        define(QStringLiteral("zd0003"), QStringLiteral("上市日期"), QStringLiteral("日期"), kTssxGoods);
        define(QStringLiteral("zd0004"), QStringLiteral("批号"), QStringLiteral("文字(100以内)"), kTssxLine);
        qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0001 numeric, add column zd0002 citext,"
                                            " add column zd0003 timestamp(3)"));
        login();
    }
    void setAttribute(int row, const QString &value)
    {
        win->ClientDataSet44->moveTo(row);
        win->ClientDataSet44->edit();
        win->ClientDataSet44->setValue(QStringLiteral("zdnr"), value);
        win->ClientDataSet44->post();
    }
    void addUnit(const QString &one, const QString &unit, const QString &two)
    {
        win->SpeedButton50Click();
        win->Edit94->setText(one);
        win->ComboBox95->setCurrentText(unit);
        win->Edit96->setText(two);
        win->SpeedButton53Click();
    }
    void addLink(bool customer, const QString &bh, const QString &price)
    {
        win->linkAdd(customer);
        (customer ? win->Edit13 : win->Edit10)->setText(bh);
        (customer ? win->Edit81 : win->Edit91)->setText(price);
        win->linkSave(customer);
    }
};

TEST_F(GoodsSave, AddWritesGoodsUnitsLinksAttributesAndPictureInOneSave)
{
    defineAttributes();
    const QByteArray picture = jpeg();
    const QString file = writeFile(QStringLiteral("a.JPEG"), picture);
    qv::pictureOpenChooser = [file](QWidget *) { return file; };
    open(QStringLiteral("add"));
    EXPECT_TRUE(win->Edit1->isReadOnly()) << "automatic numbering";
    EXPECT_TRUE(win->Ribsetpage->isTabVisible(win->Ribsetpage->indexOf(win->TabSheet3)));
    EXPECT_EQ(win->ClientDataSet44->recordCount(), 3) << "only goods-entered attributes";
    fillHeader();
    win->Edit7->setText(QStringLiteral("12.345"));
    win->Edit9->setText(QStringLiteral("20"));
    win->Edit88->setText(QString());
    win->Edit86->setText(QStringLiteral("g01"));
    addUnit(QStringLiteral("1"), QStringLiteral("箱"), QStringLiteral("2.345"));
    addLink(true, QStringLiteral("K01"), QStringLiteral("3.456"));
    addLink(false, QStringLiteral("G01"), QString());
    setAttribute(0, QStringLiteral("3.14159265"));
    setAttribute(1, QStringLiteral("上海"));
    setAttribute(2, QStringLiteral("2024-05-01"));
    win->addPicture(1);
    rec().answers = {false}; // 还要添加数据吗? No
    win->SpeedButton1Click();

    EXPECT_EQ(rec().texts(), QStringList{kMore});
    EXPECT_TRUE(win->closeRequested());
    QSqlQuery q = qv::exec(db(), QStringLiteral("select * from sp_spb"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("spbh").toString(), QStringLiteral("SP0001"));
    EXPECT_EQ(q.value("spcbj").toString(), QStringLiteral("12.35"));
    EXPECT_EQ(q.value("spsj").toString(), QStringLiteral("20"));
    EXPECT_TRUE(q.value("spzk").isNull()) << "an empty discount is NULL";
    EXPECT_EQ(q.value("mrgysmc").toString(), QStringLiteral("供应商甲"));
    EXPECT_EQ(q.value("spbdz").toString(), QStringLiteral("N"));
    EXPECT_EQ(q.value("cj_rbh").toString(), QStringLiteral("00001"));
    EXPECT_EQ(q.value("xg_rq"), q.value("cj_rq"));
    EXPECT_EQ(q.value("zd0001").toString(), QStringLiteral("3.14159"));
    EXPECT_EQ(q.value("zd0002").toString(), QStringLiteral("上海"));
    EXPECT_EQ(q.value("zd0003").toDate(), QDate(2024, 5, 1));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(value(QStringLiteral("select sntwo::text || '/' || snone::text || dwmc from sp_sp_dwb where spbh = 'SP0001'")),
              QStringLiteral("2.35/1箱"));
    EXPECT_EQ(value(QStringLiteral("select spdj::text || czybh || jydw from sp_sp_khb where spbh = 'SP0001'")),
              QStringLiteral("3.4600001个"));
    EXPECT_EQ(value(QStringLiteral("select gysbh from sp_sp_gysb where spbh = 'SP0001'")), QStringLiteral("G01"));
    EXPECT_EQ(value(QStringLiteral("select t01 from sp_sp_gqtb where spbh = 'SP0001'")).toByteArray(), picture);
    EXPECT_TRUE(value(QStringLiteral("select t02 is null from sp_sp_gqtb")).toBool());
}

TEST_F(GoodsSave, KeepDataSavesTheSameGoodsAgainUnderTheNextNumber)
{
    open(QStringLiteral("add"));
    fillHeader();
    addUnit(QStringLiteral("1"), QStringLiteral("箱"), QStringLiteral("12"));
    win->CheckBox33->setChecked(true);
    rec().answers = {true, true, false}; // more? yes; same name? yes; more? no
    win->SpeedButton1Click();
    EXPECT_EQ(win->Edit1->text(), QString());
    EXPECT_EQ(win->Edit2->text(), QStringLiteral("可乐"));
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{kMore, QStringLiteral("已经存在这个商品名称了,还要添加吗?"), kMore}));
    EXPECT_EQ(value(QStringLiteral("select string_agg(spbh, ',' order by spbh) from sp_spb")),
              QStringLiteral("SP0001,SP0002"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_sp_dwb where spbh in ('SP0001', 'SP0002')")).toInt(), 2);
}

TEST_F(GoodsSave, AddWithoutKeepingClearsTheWindowForTheNextGoods)
{
    open(QStringLiteral("add"));
    fillHeader();
    addLink(true, QStringLiteral("K01"), QStringLiteral("1"));
    rec().answers = {true};
    win->SpeedButton1Click();
    EXPECT_EQ(win->Edit2->text(), QString());
    EXPECT_EQ(win->ComboBox1->currentText(), QString());
    EXPECT_TRUE(win->ClientDataSet5->isEmpty());
    EXPECT_EQ(count(QStringLiteral("sp_sp_khb")), 1);
}

struct Refusal {
    const char *name;
    std::function<void(Tsp_spadd_frm *)> edit;
    const char *message;
};

TEST_F(GoodsSave, RefusalsWriteNothing)
{
    const Refusal cases[] = {
        {"empty name", [](Tsp_spadd_frm *w) { w->Edit2->setText(QStringLiteral("  ")); }, "商品名称不能为空!"},
        {"no unit", [](Tsp_spadd_frm *w) { w->ComboBox1->setCurrentText(QString()); }, "库存单位不能为空!"},
        {"unit not listed", [](Tsp_spadd_frm *w) { w->ComboBox1->setCurrentText(QStringLiteral("kg")); },
         "没有这个库存单位,请从下拉框中选择!"},
        {"negative price", [](Tsp_spadd_frm *w) { w->Edit8->setText(QStringLiteral("-1")); }, "进价不能小于零!"},
        {"letters in price", [](Tsp_spadd_frm *w) { w->Edit9->setText(QStringLiteral("abc")); },
         "您输入的不是小数类型的零售价!"},
        {"lower above upper",
         [](Tsp_spadd_frm *w) {
             w->Edit6->setText(QStringLiteral("6"));
             w->Edit5->setText(QStringLiteral("5"));
         },
         "库存下限不能大于库存上限!"},
        {"discount above 1", [](Tsp_spadd_frm *w) { w->Edit88->setText(QStringLiteral("1.01")); }, "折扣(0到1)不能大于1!"},
        {"discount letters", [](Tsp_spadd_frm *w) { w->Edit88->setText(QStringLiteral("abc")); },
         "您输入的不是小数类型的折扣(0到1)!"},
        {"unknown supplier", [](Tsp_spadd_frm *w) { w->Edit86->setText(QStringLiteral("NONE")); },
         "供应商信息中没有这个默认供应商编号!"},
        {"disabled supplier", [](Tsp_spadd_frm *w) { w->Edit86->setText(QStringLiteral("X01")); },
         "这个默认供应商编号已经被停用,不能再用!"},
        {"unknown category",
         [](Tsp_spadd_frm *w) {
             w->flbh = QStringLiteral("00000009");
             w->Edit12->setText(QStringLiteral("旧分类"));
         },
         "没有这个分类名称!"},
        {"unsaved unit row", [](Tsp_spadd_frm *w) { w->SpeedButton50Click(); }, "多单位没有保存!"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        open(QStringLiteral("add"));
        fillHeader();
        c.edit(win);
        win->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(win->closeRequested());
    }
    EXPECT_EQ(count(QStringLiteral("sp_spb")), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_lsh where dh = 'SPBH'")).toInt(), 0)
        << "no number drawn";
}

TEST_F(GoodsSave, ManualNumbersMustBeNewAndStayInsideTheirFolder)
{
    cur_sz.spbh = 0;
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc) values ('A1', '旧')"));
    const std::pair<const char *, const char *> cases[] = {
        {"", "商品编号不能为空!"},
        {"a1", "已经存在这个商品编号,请输入另外一个!"},
        {"../x", "商品编号不能含有/或\\,也不能是.或..!"},
        {"..", "商品编号不能含有/或\\,也不能是.或..!"},
        {"a\\b", "商品编号不能含有/或\\,也不能是.或..!"},
    };
    for (const auto &[number, message] : cases) {
        SCOPED_TRACE(number);
        rec().clear();
        open(QStringLiteral("add"));
        EXPECT_FALSE(win->Edit1->isReadOnly());
        fillHeader();
        win->Edit1->setText(QString::fromUtf8(number));
        win->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)});
    }
    EXPECT_EQ(count(QStringLiteral("sp_spb")), 1);
}

TEST_F(GoodsSave, RequiredAttributeBlocksTheSave)
{
    defineAttributes();
    open(QStringLiteral("add"));
    fillHeader();
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("产地是必填项!")});
    EXPECT_EQ(win->Ribsetpage->currentWidget(), win->TabSheet1);
    EXPECT_EQ(count(QStringLiteral("sp_spb")), 0);
}

// The value cell's button: a text attribute's common values dropped down, a
// date attribute's calendar on the stored date or today writing the day
// picked; required rows in red; no button in mode "look".
TEST_F(GoodsSave, AttributeGridOffersCommonValuesACalendarAndRedRequiredRows)
{
    defineAttributes();
    open(QStringLiteral("add"));
    win->Ribsetpage->setCurrentWidget(win->TabSheet1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    qv::DataGrid *grid = win->DBGridEh44;
    qv::DataGridColumn *valueColumn = grid->columnByField(QStringLiteral("zdnr"));
    auto press = [grid](int row) {
        const QModelIndex cell = grid->gridModel()->index(row, 1);
        grid->setCurrentIndex(cell);
        const QRect button = grid->editButtonRect(cell);
        EXPECT_FALSE(button.isEmpty()) << row;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    };
    auto redPixels = [grid](int row) {
        const QImage cell = grid->viewport()->grab(grid->visualRect(grid->gridModel()->index(row, 0))).toImage();
        int n = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = cell.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    grid->setCurrentIndex(grid->gridModel()->index(0, 1));
    EXPECT_EQ(redPixels(0), 0) << "重量 is not required";
    EXPECT_GT(redPixels(1), 0) << "产地 is required";

    // a text attribute: its common values, trimmed, after one empty item
    press(1);
    EXPECT_EQ(valueColumn->buttonStyle(), qv::DataGridColumn::AutoButton);
    auto *combo = qobject_cast<QComboBox *>(grid->openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(comboItems(combo), (QStringList{QString(), QStringLiteral("上海"), QStringLiteral("北京")}));
    combo->hidePopup();
    combo->setCurrentIndex(2);
    ASSERT_TRUE(grid->commitEditor());
    win->ClientDataSet44->post();
    EXPECT_EQ(win->ClientDataSet44->str(QStringLiteral("zdnr")), QStringLiteral("北京"));

    // a date attribute: a drop-down button and the calendar, first on today
    const struct {
        const char *stored; // the value before the button (typed, not posted)
        QDate opensOn;
        QDate picked;
    } dates[] = {
        {"", QDate::currentDate(), QDate(2024, 5, 1)},
        {"2024-05-01", QDate(2024, 5, 1), QDate(2024, 6, 2)},
        {"2024-6", QDate::currentDate(), QDate::currentDate()}, // six characters: today, picked as it is
    };
    for (const auto &c : dates) {
        SCOPED_TRACE(c.stored);
        win->ClientDataSet44->moveTo(2);
        if (win->ClientDataSet44->str(QStringLiteral("zdnr")) != QLatin1String(c.stored)) {
            win->ClientDataSet44->edit();
            win->ClientDataSet44->setValue(QStringLiteral("zdnr"), QString::fromLatin1(c.stored));
        }
        press(2);
        EXPECT_EQ(valueColumn->buttonStyle(), qv::DataGridColumn::DropDownButton);
        QCalendarWidget *cal = grid->calendar();
        ASSERT_NE(cal, nullptr);
        EXPECT_TRUE(cal->isVisible());
        EXPECT_EQ(cal->selectedDate(), c.opensOn);
        EXPECT_EQ(win->DateTimePicker44->date(), c.opensOn);
        cal->setSelectedDate(c.picked);
        QTest::keyClick(cal->findChild<QTableView *>(), Qt::Key_Return);
        EXPECT_FALSE(cal->isVisible());
        EXPECT_EQ(win->ClientDataSet44->str(QStringLiteral("zdnr")), c.picked.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_FALSE(win->ClientDataSet44->isEditing()) << "posted";
    }
    win->ClientDataSet44->moveTo(1);
    EXPECT_EQ(valueColumn->buttonStyle(), qv::DataGridColumn::AutoButton);

    fillHeader();
    rec().clear();
    rec().answers = {false};
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{kMore});
    EXPECT_EQ(value(QStringLiteral("select zd0002 || '/' || zd0003::date::text from sp_spb")).toString(),
              QStringLiteral("北京/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // mode "look": read-only, no button
    open(QStringLiteral("look"), goodsRows());
    const QModelIndex cell = win->DBGridEh44->gridModel()->index(1, 1);
    win->DBGridEh44->setCurrentIndex(cell);
    EXPECT_TRUE(win->DBGridEh44->editButtonRect(cell).isEmpty());
}

// After 确定 and 还要添加数据吗? 是 the first tab shown is selected, the
// attribute tab when there are attributes, else the customer links.
TEST_F(GoodsSave, AddingMoreSelectsTheFirstTabShown)
{
    for (const bool attributes : {false, true}) {
        SCOPED_TRACE(attributes);
        if (attributes)
            defineAttributes();
        open(QStringLiteral("add"));
        QWidget *first = attributes ? win->TabSheet1 : win->TabSheet2;
        EXPECT_EQ(win->Ribsetpage->isTabVisible(win->Ribsetpage->indexOf(win->TabSheet1)), attributes);
        EXPECT_EQ(win->Ribsetpage->currentWidget(), first);
        fillHeader(attributes ? QStringLiteral("雪碧") : QStringLiteral("可乐"));
        if (attributes)
            setAttribute(1, QStringLiteral("上海"));
        win->Ribsetpage->setCurrentWidget(win->TabSheet23);
        rec().clear();
        rec().answers = {true};
        win->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{kMore});
        EXPECT_EQ(win->Ribsetpage->currentWidget(), first);
        EXPECT_TRUE(win->Ribsetpage->isTabVisible(win->Ribsetpage->currentIndex()));
    }
}

TEST_F(GoodsSave, AttributeValuesAreCheckedRowByRow)
{
    defineAttributes();
    open(QStringLiteral("add"));
    win->ClientDataSet44->moveTo(0);
    win->ClientDataSet44->edit();
    win->ClientDataSet44->setValue(QStringLiteral("zdnr"), QStringLiteral("1x"));
    EXPECT_THROW(win->ClientDataSet44->post(), qv::DatasetError);
    win->ClientDataSet44->cancel();
    win->ClientDataSet44->moveTo(2);
    win->ClientDataSet44->edit();
    win->ClientDataSet44->setValue(QStringLiteral("zdnr"), QStringLiteral("2024-5-1"));
    EXPECT_THROW(win->ClientDataSet44->post(), qv::DatasetError);
}

// Errors that no handler of a window catches, and the refusals a window
// leaves to them, reach the one error display: an error box reading
// "发生如下异常：", a line break and the text, never the information box.
TEST_F(GoodsSave, UncaughtErrorsAndLeftRefusalsReachTheErrorDisplay)
{
    defineAttributes();
    open(QStringLiteral("add"));
    struct Case {
        const char *place;
        std::function<void()> raise;
        QString text; ///< after "发生如下异常：\n"
    };
    const QList<Case> cases{
        {"goods window: an attribute value the grid posts",
         [this] {
             qv::DataGrid *grid = win->DBGridEh44;
             grid->setCurrentIndex(grid->gridModel()->index(0, 1));
             grid->gridModel()->setData(grid->gridModel()->index(0, 1), QStringLiteral("1x"), Qt::EditRole);
             grid->setCurrentIndex(grid->gridModel()->index(1, 1)); // leaving the row posts it
             win->ClientDataSet44->cancel();
         },
         QStringLiteral("重量,1x,请输入小数类型!")},
        {"a button's handler: a database error",
         [this] {
             qv::runGuarded(win, [] { qv::exec(qv::conn(), QStringLiteral("select no_such_column from sp_spb")); });
         },
         {}},
        {"a button's handler: any other error",
         [this] { qv::runGuarded(win, [] { throw std::runtime_error("出错了"); }); }, QStringLiteral("出错了")},
        {"a document list's 最近 when its table cannot be read",
         [this] {
             qv::docs::DocListWindow list(qv::purchase::orderFamily());
             qv::execScript(db(), QStringLiteral("alter table sp_cgddb rename to sp_cgddb_away"));
             list.SpeedButton66->click();
             qv::execScript(db(), QStringLiteral("alter table sp_cgddb_away rename to sp_cgddb"));
         },
         {}},
        {"a posting function's answer nobody caught",
         [this] { qv::reportUncaught(qv::ProcError(QStringLiteral("库存不足")), win); }, QStringLiteral("库存不足")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        rec().clear();
        c.raise();
        ASSERT_EQ(rec().messages.size(), 1) << rec().texts().join('|').toStdString();
        const qv::Message &m = rec().messages.first();
        EXPECT_EQ(m.kind, qv::Message::Error);
        EXPECT_EQ(m.caption, qv::kErrorCaption);
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("发生如下异常：\n"))) << m.text.toStdString();
        if (!c.text.isEmpty())
            EXPECT_EQ(m.text, QStringLiteral("发生如下异常：\n") + c.text);
        else
            EXPECT_GT(m.text.size(), QStringLiteral("发生如下异常：\n").size());
    }
}

TEST_F(GoodsSave, AFailureInsideTheTransactionRollsEverythingBack)
{
    // The picture row fails after the goods, its units and links were written.
    qv::execScript(db(), QStringLiteral(
        "create function fail_gqt() returns trigger language plpgsql as $$ begin raise exception 'boom'; end $$;"
        "create trigger fail_gqt before insert on sp_sp_gqtb for each row execute function fail_gqt();"));
    open(QStringLiteral("add"));
    fillHeader();
    addUnit(QStringLiteral("1"), QStringLiteral("箱"), QStringLiteral("6"));
    addLink(false, QStringLiteral("G01"), QStringLiteral("1"));
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("保存数据时出现错误!")});
    EXPECT_FALSE(win->closeRequested());
    for (const char *t : {"sp_spb", "sp_sp_dwb", "sp_sp_gysb", "sp_sp_gqtb"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_lsh where dh = 'SPBH' and lsh <> '0'")).toInt(), 0);
    EXPECT_EQ(win->ClientDataSet23->recordCount(), 1) << "the operator's rows stay for another try";
}

TEST_F(GoodsSave, UnitTabRoundsAndRefuses)
{
    open(QStringLiteral("add"));
    fillHeader();
    const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
        {"0.004", "箱", "1", "数量1必须大于零!"},
        {"", "箱", "1", "数量1不能为空!"},
        {"x", "箱", "1", "您输入的不是小数类型的数量1!"},
        {"1", "个", "1", "这个单位是商品的库存单位,没有必要再添加!"},
        {"1", "斤", "1", "没有这个单位,请从下拉框中选择!"},
        {"1", "箱", "0", "数量2必须大于零!"},
    };
    for (const auto &[one, unit, two, message] : cases) {
        SCOPED_TRACE(message);
        rec().clear();
        win->SpeedButton54Click();
        addUnit(QString::fromUtf8(one), QString::fromUtf8(unit), QString::fromUtf8(two));
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(win->unitTab.editing());
    }
    win->SpeedButton54Click();
    rec().clear();
    addUnit(QStringLiteral("2.345"), QStringLiteral("kg"), QStringLiteral("1"));
    EXPECT_EQ(win->Edit94->text(), QStringLiteral("2.35"));
    addUnit(QStringLiteral("1"), QStringLiteral("KG"), QStringLiteral("2"));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("此单位已经与这个商品关联过了!")});
    win->SpeedButton54Click();
    EXPECT_EQ(win->ClientDataSet23->recordCount(), 1);
}

TEST_F(GoodsSave, LinkTabRefusesDisabledPartnersAndAsksOnDuplicates)
{
    open(QStringLiteral("add"));
    fillHeader();
    for (const char *bh : {"X01", "NONE"}) {
        addLink(true, QString::fromLatin1(bh), QStringLiteral("1"));
        win->linkCancel(true);
    }
    addLink(true, QStringLiteral("K01"), QStringLiteral("-1"));
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("这个客户编号已经被停用,不能再用!"),
                                          QStringLiteral("客户信息中没有这个客户编号!"), QStringLiteral("单价不能小于零!")}));
    EXPECT_TRUE(win->customerTab.editing()) << "a refusal keeps the row in editing";
    win->linkCancel(true);
    rec().clear();
    addLink(true, QStringLiteral("K01"), QStringLiteral("12.345"));
    EXPECT_EQ(win->Edit81->text(), QStringLiteral("12.35"));
    rec().answers = {false};
    addLink(true, QStringLiteral("k01"), QStringLiteral("1"));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("此客户已经与这个商品关联过了,是否还要关联?")});
    EXPECT_TRUE(win->customerTab.editing());
    win->linkCancel(true);
    EXPECT_EQ(win->ClientDataSet5->recordCount(), 1);
}

TEST_F(GoodsSave, UpdateAppliesTabChangesAndKeepsPicturesUntouched)
{
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc, cj_rbh) values ('A1', '雪碧', '个', '00000'), ('A2', '芬达', '个', '00000');"
        "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A1', '箱', 1, 12);"
        "insert into sp_sp_khb (spbh, khbh, spdj, jydw) values ('A1', 'K01', 5, '个');"
        "insert into sp_sp_gqtb (spbh) values ('A1');"));
    qv::exec(db(), QStringLiteral("update sp_sp_gqtb set t01 = :t"), {{"t", jpeg(8, 8, Qt::blue)}});
    const QByteArray stored = value(QStringLiteral("select t01 from sp_sp_gqtb")).toByteArray();
    open(QStringLiteral("update"), goodsRows(QStringLiteral("A1")));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("修改商品信息"));
    EXPECT_FALSE(win->Edit1->isEnabled());
    EXPECT_FALSE(win->slotImage(1)->isEmpty());
    EXPECT_EQ(win->ClientDataSet23->recordCount(), 1);
    win->Edit2->setText(QStringLiteral("芬达"));
    rec().answers = {true};
    win->SpeedButton52Click(); // delete the 箱 row
    win->linkChange(true);
    win->Edit81->setText(QStringLiteral("6"));
    win->linkSave(true);
    rec().answers = {true, true};
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("真的要删除这条数据吗?"),
                                          QStringLiteral("已经存在这个商品名称了,还要修改吗?")}));
    EXPECT_EQ(value(QStringLiteral("select spmc || cj_rbh || xg_rbh from sp_spb where spbh = 'A1'")),
              QStringLiteral("芬达0000000001"));
    EXPECT_EQ(count(QStringLiteral("sp_sp_dwb")), 0);
    EXPECT_EQ(value(QStringLiteral("select spdj::text || czybh from sp_sp_khb")), QStringLiteral("600001"));
    EXPECT_EQ(value(QStringLiteral("select t01 from sp_sp_gqtb")).toByteArray(), stored);
}

TEST_F(GoodsSave, ContinueWithTheNextGoodsStopsAtTheLastRow)
{
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc, spzk) values ('A1', '甲', '个', 0), ('A2', '乙', '个', null)"));
    open(QStringLiteral("update"), goodsRows(QStringLiteral("A2"))); // newest first: A2, then A1
    EXPECT_EQ(win->Edit88->text(), QString()) << "NULL discount shows empty";
    win->CheckBox34->setChecked(true);
    win->SpeedButton1Click();
    EXPECT_EQ(win->Edit1->text(), QStringLiteral("A1"));
    EXPECT_EQ(win->Edit88->text(), QStringLiteral("0")) << "a stored 0 shows 0";
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("数据保存成功!"), QStringLiteral("数据保存成功!"),
                                          QStringLiteral("已经是最后一笔数据了!")}));
    EXPECT_TRUE(win->closeRequested());
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_spb where xg_rbh = '00001'")).toInt(), 2);
}

TEST_F(GoodsSave, LookModeNavigatesReadOnly)
{
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('A1', '甲', '个')"));
    open(QStringLiteral("look"), goodsRows(QStringLiteral("A1")));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("查看商品信息"));
    EXPECT_FALSE(win->SpeedButton57->isEnabled());
    EXPECT_FALSE(win->SpeedButton58->isEnabled());
    EXPECT_TRUE(win->Edit2->isReadOnly());
    win->SpeedButton1Click();
    EXPECT_EQ(value(QStringLiteral("select xg_rbh is null from sp_spb")).toBool(), true);
}

TEST_F(GoodsSave, DeleteIsRefusedWhileStockOrDocumentsUseTheGoods)
{
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc) values ('A1', '甲'), ('A2', '乙');"
        "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A1', '箱', 1, 2), ('A2', '箱', 1, 2);"
        "insert into sp_sp_gqtb (spbh) values ('A1');"
        "insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'A2', 0);"));
    const QString folder = cur_sz.lj + QStringLiteral("sp_picture/A1");
    QDir().mkpath(folder);
    writeFile(QStringLiteral("share/sp_picture/A1/A1-01.jpg"), jpeg());
    rec().answers = {true, true};
    EXPECT_FALSE(qv::goods::deleteGoodsAsked(QStringLiteral("A2")));
    EXPECT_TRUE(qv::goods::deleteGoodsAsked(QStringLiteral("A1")));
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("真的要删除这条数据吗?"),
                                          QStringLiteral("这个商品已经有库存或单据记录,不能删除!"),
                                          QStringLiteral("真的要删除这条数据吗?")}));
    EXPECT_EQ(value(QStringLiteral("select string_agg(spbh, ',') from sp_spb")), QStringLiteral("A2"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_sp_dwb")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("sp_sp_gqtb")), 0);
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(GoodsSave, GoodsNumbersAreUniqueIgnoringCase)
{
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc) values ('A1', '甲')"));
    EXPECT_THROW(qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc) values ('a1', '乙')")), qv::DbError);
}

TEST_F(GoodsSave, F1ListsAtMostFiveNamesAndEnterSaves)
{
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc) select 'B' || g, '可乐' || g from generate_series(1, 7) as g;"
        "insert into sp_spb (spbh, spmc) values ('C1', '雪碧'), ('C2', '100%果汁');"));
    open(QStringLiteral("add"));
    win->Edit2->setText(QStringLiteral("乐"));
    QTest::keyClick(win->Edit2, Qt::Key_F1);
    EXPECT_TRUE(win->DBGridEh1->isVisible());
    EXPECT_EQ(win->ADOQuery2->recordCount(), 5);
    // a typed % and _ keep their LIKE meaning
    win->Edit2->setText(QStringLiteral("1_0%汁"));
    QTest::keyClick(win->Edit2, Qt::Key_F1);
    EXPECT_EQ(win->ADOQuery2->recordCount(), 1);
    QTest::keyClick(win->Edit2, Qt::Key_Return);
    EXPECT_EQ(win->Edit2->text(), QStringLiteral("100%果汁"));
    EXPECT_FALSE(win->DBGridEh1->isVisible());
    EXPECT_TRUE(rec().texts().isEmpty()) << "Enter took the name, it did not save";
    win->Edit2->setText(QStringLiteral("新品"));
    win->ComboBox1->setCurrentText(QStringLiteral("个"));
    rec().answers = {false};
    QTest::keyClick(win->Edit9, Qt::Key_Return);
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("还要添加数据吗?")});
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_spb where spmc = '新品'")).toInt(), 1);
}

// Enter in the barcode box does nothing (a scanner ends its code with Enter,
// and no button of the window is clicked by it); in the two save-option boxes
// it saves; in the stock-unit box only while its list is closed.
TEST_F(GoodsSave, EnterSavesFromTheSaveOptionBoxesButNotFromTheBarcode)
{
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('A1', '甲', '个')"));
    const struct {
        const char *mode;
        QCheckBox *Tsp_spadd_frm::*box;
        QStringList saved; // what the save says
    } cases[] = {
        {"add", &Tsp_spadd_frm::CheckBox33, {QStringLiteral("还要添加数据吗?")}},
        {"update", &Tsp_spadd_frm::CheckBox34, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const QString mode = QString::fromLatin1(c.mode);
        open(mode, goodsRows(QStringLiteral("A1")));
        if (mode == QLatin1String("add"))
            fillHeader(QStringLiteral("新品"));
        win->Edit89->setText(QStringLiteral("6901234567892"));
        rec().clear();
        win->Edit89->setFocus();
        QTest::keyClick(win->Edit89, Qt::Key_Return);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_TRUE(rec().modalClasses.isEmpty()) << rec().modalClasses.join('|').toStdString();
        win->ComboBox1->showPopup();
        QTest::keyClick(win->ComboBox1->lineEdit() ? static_cast<QWidget *>(win->ComboBox1->lineEdit())
                                                   : static_cast<QWidget *>(win->ComboBox1),
                        Qt::Key_Return);
        win->ComboBox1->hidePopup();
        EXPECT_TRUE(rec().texts().isEmpty()) << "Enter in the open unit list saved";
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_spb where sptxm = '6901234567892'")).toInt(), 0);
        rec().answers = {false};
        (win->*c.box)->setFocus();
        QTest::keyClick(win->*c.box, Qt::Key_Return);
        EXPECT_EQ(rec().texts(), c.saved);
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_spb where sptxm = '6901234567892'")).toInt(), 1);
        EXPECT_TRUE(win->closeRequested());
        qv::execScript(db(), QStringLiteral("update sp_spb set sptxm = null"));
    }
}

// 查看商品信息 walks the opener's goods: the link and unit tabs' boxes show
// the first row of the goods shown (or nothing), as their grids do, and they
// follow a row chosen in the grid.
TEST_F(GoodsSave, LookModeTabBoxesFollowTheGoodsShown)
{
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc) values ('A1', '可乐', '个'), ('A2', '雪碧', '个'), ('A3', '芬达', '个');"
        "insert into sp_sp_khb (spbh, khbh, spdj, jydw, khlh, bz) values"
        " ('A3', 'K01', 3.5, '箱', 'KH-3', '三号'), ('A1', 'K01', 9, '个', 'KH-1', '一号');"
        "insert into sp_sp_gysb (spbh, gysbh, spdj, jydw, gyslh, bz) values ('A3', 'G01', 2.25, '箱', 'GY-3', '');"
        "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A3', '箱', 1, 12), ('A1', 'KG', 2, 5);"));
    login();
    open(QStringLiteral("look"), goodsRows(QStringLiteral("A3")));
    ASSERT_EQ(win->Edit1->text(), QStringLiteral("A3"));
    auto shown = [this] {
        return QStringList{win->Edit13->text(), win->Edit14->text(), win->Edit81->text(), win->ComboBox71->currentText(),
                           win->Edit10->text(), win->Edit91->text(), win->Edit94->text(), win->ComboBox95->currentText(),
                           win->Edit96->text()};
    };
    EXPECT_EQ(shown(), (QStringList{"K01", "客户乙", "3.5", "箱", "G01", "2.25", "1", "箱", "12"}));
    win->SpeedButton58Click(); // A2: no links, no units
    ASSERT_EQ(win->Edit1->text(), QStringLiteral("A2"));
    EXPECT_EQ(shown(), (QStringList{"", "", "", "", "", "", "", "", ""}));
    win->SpeedButton58Click(); // A1
    ASSERT_EQ(win->Edit1->text(), QStringLiteral("A1"));
    EXPECT_EQ(shown(), (QStringList{"K01", "客户乙", "9", "个", "", "", "2", "KG", "5"}));
    // the boxes still read-only
    EXPECT_TRUE(win->Edit13->isReadOnly());
    EXPECT_FALSE(win->ComboBox95->isEnabled());
}
