// The goods copy picker and the 复制 button of the goods edit window: what a
// copy fills and leaves out, what the save then writes, and the refusals.
#include "goods_fixture.h"

#include "goods/sp_spselect02.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Copies a stored goods into the goods edit window and compares the result with what was stored.
// The fixture stores A1 with nearly every part filled and A2 with few, and copy() clicks the
// window's button while the modal hook plays the user inside the picker. The tests then read
// boxes, datasets and picture slots, and some go on to save and query the database. column() lists
// one field over all rows, and gives an empty list for an unknown field too. Tests that change
// cur_sz do so before open(), and open() comes before copy().
QStringList column(qv::Dataset *ds, const char *field)
{
    QStringList out;
    const int f = ds->fieldIndex(QString::fromLatin1(field));
    for (int i = 0; f >= 0 && i < ds->recordCount(); ++i)
        out << ds->valueAt(i, f).toString();
    return out;
}

} // namespace

class GoodsCopy : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        // The attribute keys zd0001 and zd0002 are also the names of the columns added to sp_spb
        // below, which hold the values.
        define(QStringLiteral("zd0001"), QStringLiteral("重量"), QStringLiteral("数字"), kTssxGoods);
        define(QStringLiteral("zd0002"), QStringLiteral("上市"), QStringLiteral("日期"), kTssxGoods);
        // A1 has a null discount and one row in each link table; A2 has a discount, no category
        // and no link rows, so copying it after A1 shows whatever was left behind.
        qv::execScript(db(), QStringLiteral(
            "alter table sp_spb add column zd0001 numeric, add column zd0002 timestamp(3);"
            "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj, sppfj,"
            " spsj, spkcxx, spkcsx, sphlkcl, mrgysbh, mrgysmc, spzk, spbdz, spbjf, spty, spms, spbz, cj_rbh, cj_rxm,"
            " zd0001, zd0002) values"
            " ('A1', '可乐', '330ml', '690001', '箱', '00000001', '饮料', 1.5, 2, 3, 0, 2.5, 3.5, 10, 100, 50,"
            "  'G01', '供应商甲', null, 'Y', 'N', 'N', '甜', '畅销', '00009', '老王', 3.5, '2024-05-06 13:45'),"
            " ('A2', '雪碧', '', '', '个', null, '', 1, 1, 1, 1, 1, 1, 0, 0, 0, '', '', 0.85, 'N', 'Y', 'Y', '', '',"
            "  '00009', '老王', null, null);"
            "insert into sp_sp_khb (spbh, khbh, spdj, jydw, khlh, bz, czybh, czyxm) values"
            " ('A1', 'K01', 2.5, '箱', 'KL-1', '常客', '00009', '老王');"
            "insert into sp_sp_gysb (spbh, gysbh, spdj, jydw, gyslh, czybh, czyxm) values"
            " ('A1', 'G01', 1.25, '个', 'GL-9', '00009', '老王');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A1', 'KG', 1, 12);"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('A1', '770001');"));
        // Filling slots 1 and 5 with a gap between them shows whether pictures keep their slot
        // numbers or are packed together.
        qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01, t05) values ('A1', :a, :b)"),
                 {{"a", jpeg(10, 10)}, {"b", jpeg(12, 12)}});
        // Comes after the attributes are defined; the failure case that defines another one logs
        // in again.
        login();
        // Starting from a value other than 0 gives the later check for 0 after a copy its meaning.
        goods_pick.sp_select_bs = 5;
    }
    void TearDown() override
    {
        freeSpselect02();
        GoodsFixture::TearDown();
    }

    /// 复制 on the open edit window; the picker stands on `spbh` and runs `choose`.
    void copy(const QString &spbh, std::function<void(Tsp_spselect02_frm *)> choose = {})
    {
        // The hook stays installed after copy() returns, so spbh and choose are captured by value.
        // A dialog of another class is answered with 0.
        rec().onModal = [spbh, choose](QDialog *dlg) {
            auto *p = qobject_cast<Tsp_spselect02_frm *>(dlg);
            if (!p)
                return 0;
            // The picker copies the row it stands on, so the row is located before the choice is
            // made.
            p->ADOQuery1.locate(QStringLiteral("spbh"), {spbh});
            if (choose)
                choose(p);
            else
                p->SpeedButton55Click();
            return p->result();
        };
        win->Button7->click();
    }
};

TEST_F(GoodsCopy, FillsTheNewGoodsAndTheSaveWritesItUnderANewNumber)
{
    open(QStringLiteral("add"), goodsRows());
    ASSERT_TRUE(win->Button7->isVisible());
    // What the window held before is replaced, tabs included.
    win->Edit3->setText(QStringLiteral("旧规格"));
    // This unit row must vanish: after the copy the tab is expected to hold KG alone, and the
    // saved goods one unit.
    win->ClientDataSet23->append();
    win->ClientDataSet23->setValue(QStringLiteral("dwmc"), QStringLiteral("个"));
    win->ClientDataSet23->post();

    copy(QStringLiteral("A1"));
    EXPECT_EQ(rec().modalClasses, QStringList{QStringLiteral("Tsp_spselect02_frm")});
    EXPECT_EQ(goods_pick.sp_select_bs, 0);
    // The picker is still there after being accepted; its result can be read here because the copy
    // does not free it.
    ASSERT_TRUE(sp_spselect02_frm);
    EXPECT_EQ(sp_spselect02_frm->result(), QDialog::Accepted);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    EXPECT_TRUE(win->Edit1->text().isEmpty()) << "automatic numbering: the number box stays";
    EXPECT_EQ(win->Edit2->text(), QStringLiteral("可乐"));
    EXPECT_EQ(win->Edit3->text(), QStringLiteral("330ml"));
    EXPECT_EQ(win->ComboBox1->currentText(), QStringLiteral("箱"));
    EXPECT_EQ(win->Label88->text(), QStringLiteral("箱"));
    EXPECT_EQ(win->flbh, QStringLiteral("00000001"));
    EXPECT_EQ(win->Edit12->text(), QStringLiteral("饮料"));
    // Amounts are shown with two decimals, 1.5 as 1.50 and the lowest price 0 as 0.00, while A1's
    // null discount gives an empty box and not 0.00.
    EXPECT_EQ(win->Edit7->text(), QStringLiteral("1.50"));
    EXPECT_EQ(win->Edit16->text(), QStringLiteral("0.00"));
    EXPECT_EQ(win->Edit85->text(), QStringLiteral("50.00"));
    EXPECT_EQ(win->Edit86->text(), QStringLiteral("G01"));
    EXPECT_EQ(win->Edit88->text(), QString()) << "an empty discount stays empty";
    EXPECT_EQ(win->Edit89->text(), QStringLiteral("690001"));
    EXPECT_EQ(win->Memo4->toPlainText(), QStringLiteral("甜"));
    EXPECT_TRUE(win->CheckBox2->isChecked());
    EXPECT_FALSE(win->CheckBox3->isChecked());
    EXPECT_EQ(column(win->ClientDataSet5, "khbh"), QStringList{QStringLiteral("K01")});
    // The customer's name is not among the values inserted for A1's link, so it has to be looked
    // up through K01.
    EXPECT_EQ(column(win->ClientDataSet5, "khmc"), QStringList{QStringLiteral("客户乙")});
    // The copied links carry no goods number yet; the queries after the save find them under the
    // new one.
    EXPECT_EQ(column(win->ClientDataSet5, "spbh"), QStringList{QString()});
    EXPECT_EQ(column(win->ClientDataSet5, "czyxm"), QStringList{QString()}) << "no operator copied";
    EXPECT_EQ(column(win->ClientDataSet3, "gyslh"), QStringList{QStringLiteral("GL-9")});
    EXPECT_EQ(column(win->ClientDataSet23, "dwmc"), QStringList{QStringLiteral("KG")});
    EXPECT_EQ(win->Edit13->text(), QStringLiteral("K01")) << "the link tab stands on its first row";
    EXPECT_FALSE(win->slotImage(1)->isEmpty());
    EXPECT_TRUE(win->slotImage(2)->isEmpty());
    EXPECT_FALSE(win->slotImage(5)->isEmpty());
    // The attribute rows come in the order zd0001, zd0002, and the date drops its time: 2024-05-06
    // 13:45 becomes 2024-05-06.
    EXPECT_EQ(column(win->ClientDataSet44, "zdnr"), (QStringList{QStringLiteral("3.5"), QStringLiteral("2024-05-06")}));
    // The flag stays N although two slots were filled, yet the saved row is expected to hold both
    // pictures.
    EXPECT_EQ(win->pictures_changed, QStringLiteral("N"));
    EXPECT_EQ(count(QStringLiteral("sp_spb")), 2) << "the copy writes nothing";

    // The save asks about the existing name, writes the goods under a drawn number.
    rec().answers = {true, false};
    // The answers are used in turn: true accepts the repeated name, as A1 is already called 可乐,
    // and false declines to add another goods.
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{"已经存在这个商品名称了,还要添加吗?", "还要添加数据吗?"}));
    const QString spbh = value(QStringLiteral("select spbh from sp_spb where spbh not in ('A1', 'A2')")).toString();
    EXPECT_EQ(spbh, QStringLiteral("SP0001"));
    QSqlQuery g = qv::exec(db(), QStringLiteral("select spmc, spcbj, spbdz, cj_rxm, zd0001, zd0002::date"
                                                " from sp_spb where spbh = :s"), {{"s", spbh}});
    ASSERT_TRUE(g.next());
    EXPECT_EQ(g.value(0).toString(), QStringLiteral("可乐"));
    EXPECT_DOUBLE_EQ(g.value(1).toDouble(), 1.5);
    EXPECT_EQ(g.value(2).toString(), QStringLiteral("Y"));
    EXPECT_EQ(g.value(3).toString(), QStringLiteral("张三")) << "the creator is the operator, not the original's";
    EXPECT_DOUBLE_EQ(g.value(4).toDouble(), 3.5);
    EXPECT_EQ(g.value(5).toDate(), QDate(2024, 5, 6));
    // In SQL a null operand makes the whole || result null, so this one comparison also proves
    // that all four columns were written.
    EXPECT_EQ(value(QStringLiteral("select khbh || '/' || khlh || '/' || spdj || '/' || czyxm from sp_sp_khb"
                                   " where spbh = :s"), {{"s", spbh}}).toString(),
              QStringLiteral("K01/KL-1/2.5/张三"));
    EXPECT_EQ(value(QStringLiteral("select gysbh from sp_sp_gysb where spbh = :s"), {{"s", spbh}}).toString(),
              QStringLiteral("G01"));
    EXPECT_EQ(value(QStringLiteral("select sntwo from sp_sp_dwb where spbh = :s and dwmc = 'KG'"), {{"s", spbh}}).toDouble(), 12);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_sp_dwb where spbh = :s"), {{"s", spbh}}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_sp_sptxmb where spbh = :s"), {{"s", spbh}}).toInt(), 0)
        << "extra barcodes are not copied";
    // Each test yields the text true when it holds, so the joined string confirms slots 1 and 5
    // filled and slot 2 empty.
    EXPECT_EQ(value(QStringLiteral("select (t01 is not null)::text || (t02 is null)::text || (t05 is not null)::text"
                                   " from sp_sp_gqtb where spbh = :s"), {{"s", spbh}}).toString(),
              QStringLiteral("truetruetrue"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_sp_khb where spbh = 'A1'")).toInt(), 1) << "original untouched";
}

TEST_F(GoodsCopy, ManualNumberIsCopiedAndRefusedOnSave)
{
    // With 0 the number is typed and not drawn, so the copy brings A1's own number along.
    cur_sz.spbh = 0;
    open(QStringLiteral("add"), goodsRows());
    copy(QStringLiteral("A1"));
    EXPECT_EQ(win->Edit1->text(), QStringLiteral("A1"));
    rec().answers = {true};
    win->SpeedButton1Click();
    // The refusal is the sole message: the save stops at the number before asking about the
    // repeated name.
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("已经存在这个商品编号,请输入另外一个!")});
    EXPECT_EQ(count(QStringLiteral("sp_spb")), 2);
}

TEST_F(GoodsCopy, SecondCopyReplacesTheFirstAndThePickerLivesWithItsEditWindow)
{
    open(QStringLiteral("add"), goodsRows());
    copy(QStringLiteral("A1"));
    // A QPointer turns null when its object is destroyed, which is how the end of this test sees
    // that the picker is gone.
    QPointer<Tsp_spselect02_frm> first = sp_spselect02_frm;
    first->Edit2->setText(QStringLiteral("雪"));
    copy(QStringLiteral("A2"));
    EXPECT_EQ(sp_spselect02_frm, first) << "one picker per edit window";
    EXPECT_EQ(first->Edit2->text(), QStringLiteral("雪")) << "search texts stay between uses";
    EXPECT_EQ(win->Edit2->text(), QStringLiteral("雪碧"));
    EXPECT_EQ(win->Edit88->text(), QStringLiteral("0.85"));
    EXPECT_TRUE(win->CheckBox1->isChecked());
    EXPECT_TRUE(win->Edit12->text().isEmpty());
    // A1 had filled all three tabs, so any row here would be left from the first copy.
    for (qv::Dataset *ds : {win->ClientDataSet5, win->ClientDataSet3, win->ClientDataSet23})
        EXPECT_EQ(ds->recordCount(), 0) << "a goods without rows leaves the tab empty";
    for (int slot : {1, 5})
        EXPECT_TRUE(win->slotImage(slot)->isEmpty());
    // Both attribute rows remain, with their values emptied.
    EXPECT_EQ(column(win->ClientDataSet44, "zdnr"), (QStringList{QString(), QString()}));

    delete win;
    // Cleared so that the teardown does not meet a dangling pointer.
    win = nullptr;
    EXPECT_FALSE(first) << "the edit window frees its copy picker";
}

// The parameter is an index into the cases array inside the test. Positions 0 and 5 get special
// handling there, so inserting or moving a case means adjusting those numbers, and adding one
// means widening the range at the instantiation.
class GoodsCopyFailure : public GoodsCopy, public ::testing::WithParamInterface<int> {};

TEST_P(GoodsCopyFailure, ShowsItsMessageAndStops)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        QString message;
        // Whether the picker is expected to emit rejected after showing its message.
        bool closes;
    };
    const Case cases[] = {
        {"empty list", [] {}, QStringLiteral("没有选中数据!"), false},
        {"customer links", [this] { qv::execScript(db(), QStringLiteral("drop table sp_sp_khb")); },
         QStringLiteral("加载客户--商品关联时出现错误!"), false},
        {"supplier links", [this] { qv::execScript(db(), QStringLiteral("drop table sp_sp_gysb")); },
         QStringLiteral("加载供应商-商品关联时出现错误!"), false},
        {"units", [this] { qv::execScript(db(), QStringLiteral("drop table sp_sp_dwb")); },
         QStringLiteral("加载多单位时出现错误!"), false},
        {"undecodable picture",
         [this] { qv::execScript(db(), QStringLiteral("update sp_sp_gqtb set t05 = 'x'::bytea")); },
         QStringLiteral("加截商品图片信息时失败!"), true},
        {"attribute refused",
         [this] {
             // The attribute is declared as a number but its column holds text, so the value abc
             // cannot be taken as one.
             define(QStringLiteral("zd0003"), QStringLiteral("批次"), QStringLiteral("数字"), kTssxGoods);
             qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0003 citext;"
                                                 "update sp_spb set zd0003 = 'abc'"));
             login();
         },
         QStringLiteral("加载特殊属性的值时出现错误!"), false},
    };
    const Case &c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    // The attribute row must exist when the edit window opens; the tables go once it is open.
    const bool attribute = GetParam() == 5;
    if (attribute)
        c.prepare();
    open(QStringLiteral("add"), goodsRows());
    if (!attribute)
        c.prepare();
    win->Edit2->setText(QStringLiteral("原名"));
    const bool emptyList = GetParam() == 0;
    std::unique_ptr<QSignalSpy> rejected;
    copy(QStringLiteral("A1"), [&](Tsp_spselect02_frm *p) {
        // The condition is false for each row, so the picker stands on nothing even though copy()
        // has just called locate() for A1.
        if (emptyList)
            p->ADOQuery1.open(db(), QStringLiteral("select * from sp_spb where 1 = 2"));
        // The spy has to exist before the click, and it lives outside the hook so that its count
        // can be read once copy() has returned. It also stays null if the picker was not shown.
        rejected = std::make_unique<QSignalSpy>(p, &QDialog::rejected);
        p->SpeedButton55Click();
        EXPECT_NE(p->result(), QDialog::Accepted);
    });
    // Lets queued calls run before the count is read, so a late rejection is counted both where
    // one is expected and where none is.
    QCoreApplication::processEvents();
    EXPECT_EQ(rec().texts(), QStringList{c.message});
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->count(), c.closes ? 1 : 0) << "the picker closes itself only after a picture failure";
    // Edit2 tells how far the copy got: 原名 means the window was not touched, an empty box that it
    // was cleared but the header not reached, and 可乐 that the header was filled before the
    // attribute values failed.
    EXPECT_EQ(win->Edit2->text(), emptyList   ? QStringLiteral("原名")
                                  : attribute ? QStringLiteral("可乐")
                                              : QString())
        << "the edit window is emptied first; the header is filled after links, units and pictures";
}

// Range excludes its end, so this gives 0 to 5, one index for each of the six cases.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsCopyFailure, ::testing::Range(0, 6));

TEST_F(GoodsCopy, OnlyQueryModeCopiesAddressesAndFolderPictures)
{
    // A picker called in another mode does nothing.
    open(QStringLiteral("add"), goodsRows());
    win->Edit2->setText(QStringLiteral("原名"));
    copy(QStringLiteral("A1"), [](Tsp_spselect02_frm *p) {
        // The mode is changed once the picker is open, because the click that opens it sets the
        // mode itself: a copy works from 5 as well as from 0.
        goods_pick.sp_select_bs = 1;
        p->SpeedButton55Click();
    });
    EXPECT_EQ(win->Edit2->text(), QStringLiteral("原名"));
    EXPECT_TRUE(rec().texts().isEmpty());

    // Addresses: the nineteen boxes take wz01..wz19, nothing is fetched.
    cur_sz.wz = 1;
    qv::execScript(db(), QStringLiteral("update sp_sp_gqtb set wz01 = 'http://127.0.0.1:9/1.jpg',"
                                        " wz19 = 'http://127.0.0.1:9/19.jpg'"));
    open(QStringLiteral("add"), goodsRows());
    copy(QStringLiteral("A1"));
    // The boxes count from zero, so wz01 goes to urls[0] and wz19 to urls[18].
    EXPECT_EQ(win->urls[0]->text(), QStringLiteral("http://127.0.0.1:9/1.jpg"));
    EXPECT_EQ(win->urls[18]->text(), QStringLiteral("http://127.0.0.1:9/19.jpg"));
    EXPECT_TRUE(win->urls[1]->text().isEmpty());

    // Shared folder: a missing file shows "无图" and the copy goes on.
    cur_sz.wz = 2;
    // The folder name is joined to lj directly, so lj has to end with its own separator. Within it
    // a picture is named by goods number and two-digit slot: A1-03 belongs to slot 3.
    QDir().mkpath(cur_sz.lj + QStringLiteral("sp_picture/A1"));
    writeFile(QStringLiteral("share/sp_picture/A1/A1-03.jpg"), jpeg());
    // Drops the picker of the address run, so the folder run starts with a new one.
    freeSpselect02();
    open(QStringLiteral("add"), goodsRows());
    copy(QStringLiteral("A1"));
    EXPECT_FALSE(win->slotImage(3)->isEmpty());
    // The database still holds a picture for slot 1, so an empty slot here shows that folder mode
    // does not fall back on it.
    EXPECT_TRUE(win->slotImage(1)->isEmpty());
    EXPECT_EQ(win->picturePanels[0]->caption(), QStringLiteral("无图"));
    EXPECT_EQ(win->Edit2->text(), QStringLiteral("可乐"));
}
