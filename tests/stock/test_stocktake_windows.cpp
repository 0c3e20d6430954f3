// The stocktake's windows: the scope picker's checks and answer, and a
// stocktake through the windows from 添加 to 反审 and a second save. The
// account set is the stock documents' (warehouses 主仓库 01 and 门店仓 02, G1
// 100 at 2 and G2 5 at 1.5 in 01).
#include "stock_fixture.h"
#include "support/ui.h"

#include "shell/cur_sz.h"
#include "shell/sp_public_unit.h"
#include "stock/sp_ckandspflselect.h"
#include "stock/sp_sppdgl.h"
#include "stock/sp_sppdgladd.h"
#include "stock/stocktake.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <vector>

namespace {

class StocktakeWindows : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("update sp_spb set spflbh = '00000001', spflmc = '饮料';"
            "insert into sp_ckb (ckbh, ckmc, sfpd) values ('03', '空白仓', ''), ('04', '小写仓', 'y'),"
            " ('05', '关闭仓', 'N');"
            "update sp_ckb set sfpd = 'Y' where ckbh = '01';");
    }
    void TearDown() override
    {
        qv::freePicker(sp_ckandspflselect_frm);
        StockMoveDb::TearDown();
    }
    /// The scope picker answers 确定 on warehouse `ckmc` of type `type` (0 … 2).
    void answerScope(const QString &ckmc, int type = 0)
    {
        rec().onModal = [ckmc, type](QDialog *d) {
            auto *p = qobject_cast<Tsp_ckandspflselect_frm *>(d);
            if (!p)
                return 0;
            p->items[type]->setChecked(true);
            p->ComboBox1->setEditText(ckmc);
            p->SpeedButton1Click();
            return p->result();
        };
    }
};

struct ScopeCase {
    const char *name;
    const char *ckmc;
    int type;
    const char *category; ///< Edit23 as chosen ("" none)
    const char *message;  ///< "" when chosen
    const char *answer;   ///< ckbh/ckmc/flbh/flmc/pdlx when chosen
};

class StocktakeScopePicker : public StocktakeWindows, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(StocktakeScopePicker, Choose)
{
    const ScopeCase &c = GetParam();
    Tsp_ckandspflselect_frm picker;
    picker.FormShow();
    picker.items[1]->setChecked(true); // a category chosen first ...
    picker.flbh = QStringLiteral("00000001");
    picker.Edit23->setText(QStringLiteral("饮料"));
    picker.items[c.type]->setChecked(true); // ... then the type of the case
    if (c.type == 1) {
        picker.flbh = QString::fromLatin1(c.category).isEmpty() ? QString() : QStringLiteral("00000001");
        picker.Edit23->setText(QString::fromUtf8(c.category));
    }
    picker.ComboBox1->setEditText(QString::fromUtf8(c.ckmc));
    rec().clear();
    picker.SpeedButton1Click();
    if (*c.message) {
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(picker.answered());
        return;
    }
    EXPECT_EQ(rec().texts(), QStringList{});
    const auto ck = picker.answer<Tsp_ck>();
    ASSERT_TRUE(ck);
    EXPECT_EQ(QStringList({ck->ckbh, ck->ckmc, ck->flbh, ck->flmc, ck->pdlx}).join('/'),
              QString::fromUtf8(c.answer));
    EXPECT_EQ(picker.Edit23->isVisibleTo(&picker), c.type == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeScopePicker,
    ::testing::Values(
        ScopeCase{"WholeWarehouse", "主仓库", 0, "", "", "01/主仓库///按整个仓库盘点"},
        ScopeCase{"LowerCaseOpen", "小写仓", 2, "", "", "04/小写仓///按仓库的商品编号盘点"},
        // switching away from the category type answers no category
        ScopeCase{"CategoryDropped", "主仓库", 0, "", "", "01/主仓库///按整个仓库盘点"},
        ScopeCase{"Category", "主仓库", 1, "饮料", "", "01/主仓库/00000001/饮料/按仓库的商品分类盘点"},
        ScopeCase{"CategoryRequired", "主仓库", 1, "", "商品分类名称不能为空!", ""},
        ScopeCase{"NoWarehouse", "", 0, "", "盘点仓库不能为空!", ""},
        ScopeCase{"UnknownWarehouse", "后仓", 0, "", "盘点仓库不存在!", ""},
        ScopeCase{"ClosedN", "关闭仓", 0, "", "此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!", ""},
        ScopeCase{"ClosedEmpty", "空白仓", 0, "", "此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!", ""},
        ScopeCase{"ClosedNull", "门店仓", 0, "", "此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!", ""}),
    [](const ::testing::TestParamInfo<ScopeCase> &info) { return std::string(info.param.name); });

// 开新单 in a blank window: 退出 of the picker leaves the window blank; a
// chosen scope fills the book stock and opens the entry. Counts typed, 保存,
// 审核 from the edit window (the stock follows), 反审 from the list (the stock
// goes back), then 修改 and a second save.
TEST_F(StocktakeWindows, ThroughTheWindows)
{
    Tsp_sppdgl_frm list;
    ASSERT_TRUE(list.headerQuery()->isOpen()) << rec().texts().join('|').toStdString();
    int saved = 0;
    {
        auto w = addWindow<Tsp_sppdgladd_frm>();
        w->list = &list; // its 审核 is the list's
        auto *btnNew = qvtest::child<QToolButton>(w.get(), "SpeedButton1");
        auto *btnSave = qvtest::child<QToolButton>(w.get(), "SpeedButton2");
        EXPECT_TRUE(btnNew->isEnabled());
        EXPECT_FALSE(btnSave->isEnabled());
        EXPECT_FALSE(w->lines()->codeBox()->isEnabled()) << "no entry before a scope is chosen";

        // 退出 of the picker: nothing changes
        rec().onModal = [](QDialog *) { return 0; };
        w->SpeedButton1Click();
        ASSERT_NE(sp_ckandspflselect_frm, nullptr);
        EXPECT_FALSE(sp_ckandspflselect_frm->answered());
        EXPECT_FALSE(btnSave->isEnabled());
        EXPECT_EQ(w->lines()->lines()->recordCount(), 0);

        answerScope(QStringLiteral("主仓库"));
        w->SpeedButton1Click();
        EXPECT_EQ(box(*w, "Edit120"), "主仓库");
        EXPECT_EQ(box(*w, "Edit3"), "按整个仓库盘点");
        EXPECT_TRUE(btnSave->isEnabled());
        EXPECT_TRUE(w->lines()->codeBox()->isEnabled());
        qv::Dataset *ds = w->lines()->lines();
        ASSERT_EQ(ds->recordCount(), 2);
        ds->first();
        EXPECT_EQ(ds->str("spbh"), "G1");
        EXPECT_DOUBLE_EQ(ds->num("pdsl"), 100);
        // counted 103 of G1: the post computes the difference and amounts
        ds->edit();
        ds->setValue(QStringLiteral("pdsl"), 103);
        ds->post();
        EXPECT_DOUBLE_EQ(ds->num("sysl"), 3);
        EXPECT_DOUBLE_EQ(ds->num("pdje"), 216.3); // 103 × 2.1 (cost price)

        // 开新单 stays at hand and now asks first; No keeps the counts
        ASSERT_TRUE(btnNew->isEnabled());
        rec().answers = {false};
        btnNew->click();
        EXPECT_EQ(rec().texts().last(), "此次盘点的数据没有保存,是否要开新单?");
        EXPECT_DOUBLE_EQ(ds->num("pdsl"), 103);

        rec().clear();
        w->SpeedButton2Click(); // 保存
        EXPECT_EQ(rec().texts(), QStringList{});
        const QString djbh = box(*w, "Edit6");
        EXPECT_TRUE(djbh.startsWith("KF"));
        EXPECT_EQ(value("select trim_scale(ze)::text || pdlx || ckbh from sp_sppdb"), "223.8按整个仓库盘点01");
        EXPECT_EQ(value("select string_agg(spbh || '=' || trim_scale(sysl), ',' order by id) from sp_sppdjlb"),
                  "G1=3,G2=0");

        rec().answers = {true};
        w->SpeedButton60Click(); // 审核
        EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb where ckbh = '01' and spbh = 'G1'"), "103");
        saved = 1;
    }
    ASSERT_EQ(saved, 1);
    list.SpeedButton66Click();
    ASSERT_EQ(list.headerQuery()->str("sfsh"), "Y");
    rec().answers = {true};
    list.SpeedButton7Click(); // 反审
    EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb where ckbh = '01' and spbh = 'G1'"), "100");
    EXPECT_EQ(list.headerQuery()->str("sfsh"), "N");

    // 修改: the stored stocktake, its scope fixed, a count changed and saved again
    Tsp_sppdgladd_frm w(QStringLiteral("update"));
    w.lx = QStringLiteral("update");
    w.ADOQuery_gd_temp = list.headerQuery();
    w.list = &list;
    ASSERT_TRUE(w.FormShow()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(box(w, "Edit3"), "按整个仓库盘点");
    qv::Dataset *ds = w.lines()->lines();
    ASSERT_TRUE(ds->locate(QStringLiteral("spbh"), {QStringLiteral("G2")}));
    ds->edit();
    ds->setValue(QStringLiteral("pdsl"), 4);
    ds->post();
    rec().clear();
    w.SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(value("select string_agg(spbh || '=' || trim_scale(sysl), ',' order by id) from sp_sppdjlb"),
              "G1=3,G2=-1");
    EXPECT_EQ(value("select trim_scale(ze)::text || sfsh from sp_sppdb"), "222.3N");
}

// A whole-warehouse stocktake whose lines were all deleted keeps 保存 and is
// saved without lines.
TEST_F(StocktakeWindows, EmptiedStocktakeStillSaves)
{
    Tsp_sppdgl_frm list;
    auto w = addWindow<Tsp_sppdgladd_frm>();
    w->ADOQuery_gd_temp = list.headerQuery();
    w->list = &list;
    answerScope(QStringLiteral("主仓库"));
    w->SpeedButton1Click();
    ASSERT_EQ(w->lines()->lines()->recordCount(), 2);
    rec().answers = {true};
    w->lines()->SpeedButton_delallClick();
    auto *btnSave = qvtest::child<QToolButton>(w.get(), "SpeedButton2");
    ASSERT_TRUE(btnSave->isEnabled());
    rec().clear();
    btnSave->click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(value("select trim_scale(ze)::text || pdlx from sp_sppdb"), "0按整个仓库盘点");
    EXPECT_EQ(value("select count(*) from sp_sppdjlb"), "0");
}

// 开新单 with a scope leaves the focus where the settings put the cursor:
// the goods number, or the barcode with 光标位置 "2".
TEST_F(StocktakeWindows, NewStocktakeFocusesTheEntryBox)
{
    for (const char *gbwz : {"", "2"}) {
        SCOPED_TRACE(gbwz);
        run("delete from sp_kdszb");
        if (*gbwz)
            run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('sppdgl_gbwz', '光标位置', 'N', '%1')")
                    .arg(QString::fromLatin1(gbwz)));
        auto w = addWindow<Tsp_sppdgladd_frm>();
        w->show();
        w->activateWindow();
        qvtest::pump();
        answerScope(QStringLiteral("主仓库"));
        w->SpeedButton1Click();
        qvtest::pump();
        QLineEdit *expected = *gbwz ? w->lines()->barcodeBox() : w->lines()->codeBox();
        ASSERT_TRUE(expected->isEnabled());
        EXPECT_TRUE(expected->hasFocus()) << (QApplication::focusWidget()
                                                  ? QApplication::focusWidget()->objectName().toStdString()
                                                  : std::string("no focus"));
    }
}

// A stocktake of goods by hand: 增行 with a goods number and a goods number
// typed into a new grid line take the goods and the warehouse's book figures,
// the count starting at the book quantity (a goods without a stock row there:
// 0); an unknown number adds nothing, typed it keeps the line open with its
// message; several goods containing the text open the goods picker.
TEST_F(StocktakeWindows, TypedAndAddedGoodsTakeTheBookFigures)
{
    const QString savedMethod = cur_sz.spcbjsfs;
    cur_sz.spcbjsfs = QStringLiteral("商品成本价"); // price source 8: the cost price
    using Step = std::function<void(Tsp_sppdgladd_frm &)>;
    const auto added = [](const char *code) -> Step {
        return [code](Tsp_sppdgladd_frm &w) {
            w.lines()->codeBox()->setText(QString::fromLatin1(code));
            w.lines()->SpeedButton7Click();
        };
    };
    const auto typed = [](const char *code, bool refused = false) -> Step {
        return [code, refused](Tsp_sppdgladd_frm &w) {
            w.lines()->lines()->append();
            w.lines()->lines()->setValue(QStringLiteral("spbh"), QString::fromLatin1(code));
            EXPECT_EQ(w.lines()->postPending(true), !refused);
        };
    };
    const struct {
        const char *name;
        std::vector<Step> steps;
        const char *lines; ///< spbh=spmc=kcsl=pdsl=sysl=dj=kcje=pdje of each line, "|"-joined
        QStringList messages;
        QStringList modals;
    } cases[] = {
        {"AddedByNumber", {added("G2")}, "G2=雪碧=5=5=0=1.5=7.5=7.5", {}, {}},
        {"TypedInANewLine", {typed("G1")}, "G1=可乐=100=100=0=2.1=210=210", {}, {}},
        {"NoStockRowInTheWarehouse", {added("A120")}, "A120=苹果汁=0=0=0=1=0=0", {}, {}},
        {"AddedAndTyped",
         {added("G2"), typed("G1")},
         "G2=雪碧=5=5=0=1.5=7.5=7.5|G1=可乐=100=100=0=2.1=210=210",
         {},
         {}},
        {"UnknownAdded", {added("Z9")}, "", {QStringLiteral("没有这个商品编号!")}, {}},
        {"UnknownTyped",
         {typed("Z9", true)},
         "Z9=======",
         {QStringLiteral("发生如下异常：\n没有这个商品编号的商品信息!")},
         {}},
        {"SeveralContainTheText", {added("2")}, "", {}, {QStringLiteral("Tsp_spselect_frm")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = addWindow<Tsp_sppdgladd_frm>();
        answerScope(QStringLiteral("主仓库"), 2); // 按仓库的商品编号盘点: no lines filled
        w->SpeedButton1Click();
        rec().onModal = [](QDialog *) { return 0; };
        qv::Dataset *ds = w->lines()->lines();
        ASSERT_EQ(ds->recordCount(), 0);
        rec().clear();
        for (const Step &step : c.steps)
            step(*w);
        QStringList lines;
        for (int r = 0; r < ds->recordCount(); ++r) {
            QStringList v;
            for (const char *f : {"spbh", "spmc", "kcsl", "pdsl", "sysl", "dj", "kcje", "pdje"}) {
                const QVariant x = ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(f)));
                v << (x.isNull()                        ? QString()
                      : x.typeId() == QMetaType::Double ? QString::number(x.toDouble())
                                                        : x.toString());
            }
            lines << v.join(QLatin1Char('='));
        }
        EXPECT_EQ(lines.join(QLatin1Char('|')), QString::fromUtf8(c.lines));
        EXPECT_EQ(rec().texts(), c.messages);
        EXPECT_EQ(rec().modalClasses, c.modals);
        ds->cancel();
        rec().onModal = nullptr;
    }
    cur_sz.spcbjsfs = savedMethod;
}

// A batch kept per warehouse: G1 has 100 at 2 of batch P2 and 40 at 2.5 of
// P1 in 主仓库; its extra barcodes B-1, B-2 and B-9 carry P1, P2 and P9 (no
// stock of P9 there). A main window (not shown) holds the definitions the
// edit window's lines take their attribute columns from.
class StocktakeBatches : public StocktakeWindows {
protected:
    void SetUp() override
    {
        StocktakeWindows::SetUp();
        m_end = Tsp_main_frm::endApplication;
        Tsp_main_frm::endApplication = [] {};
        m_sql = tssx_sql;
        m_main = new Tsp_main_frm;
        sp_main_frm = m_main;
        defineBatch();
        run("update sp_spkcb set zd0001 = 'P2' where ckbh = '01' and spbh = 'G1';"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, zd0001) values ('01', 'G1', 40, 2.5, 'P1');"
            "insert into sp_sp_sptxmb (spbh, sptxm, zd0001) values ('G1', 'B-1', 'P1'), ('G1', 'B-2', 'P2'),"
            " ('G1', 'B-9', 'P9')");
        qv::login::load_special_attributes(db(), nullptr); // the extra barcodes' values
    }
    void TearDown() override
    {
        dropBatch();
        delete m_main;
        sp_main_frm = nullptr;
        qvtest::pump();
        Tsp_main_frm::endApplication = m_end;
        tssx_sql = m_sql;
        StocktakeWindows::TearDown();
    }

private:
    Tsp_main_frm *m_main = nullptr;
    std::function<void()> m_end;
    std::array<QString, 8> m_sql;
};

// 增行 with an extra barcode adds a line of the barcode's variant: its batch
// and the book figures of the stock row of that batch, whichever row the
// warehouse lists first or last; a batch without a stock row there counts
// against 0. The lines save as the variants they are.
TEST_F(StocktakeBatches, ExtraBarcodeAddsItsVariant)
{
    auto w = addWindow<Tsp_sppdgladd_frm>();
    answerScope(QStringLiteral("主仓库"), 2); // 按仓库的商品编号盘点: no lines filled
    w->SpeedButton1Click();
    rec().onModal = [](QDialog *d) {
        ADD_FAILURE() << "no picker for an extra barcode: " << d->metaObject()->className();
        return 0;
    };
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 0);
    rec().clear();
    for (const char *barcode : {"B-1", "B-2", "B-9"}) {
        w->lines()->barcodeBox()->setText(QString::fromLatin1(barcode));
        w->lines()->SpeedButton7Click();
    }
    EXPECT_EQ(rec().texts(), QStringList{});
    QStringList got;
    for (int r = 0; r < ds->recordCount(); ++r) {
        ds->moveTo(r);
        QStringList v{ds->str("spbh"), ds->str("zd0001")};
        for (const char *f : {"kcsl", "kcdj", "pdsl", "sysl"})
            v << QString::number(ds->num(QString::fromLatin1(f)));
        got << v.join('=');
    }
    EXPECT_EQ(got, (QStringList{"G1=P1=40=2.5=40=0", "G1=P2=100=2=100=0", "G1=P9=0=0=0=0"}));
    rec().onModal = nullptr;

    rec().clear();
    w->SpeedButton2Click(); // 保存: three stock keys, no duplicate
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(value("select string_agg(zd0001 || '=' || trim_scale(kcsl), ',' order by zd0001) from sp_sppdjlb"),
              "P1=40,P2=100,P9=0");
}

// 审核 in the list refuses a negative count with the list's text and stands
// on that line; nothing is posted.
TEST_F(StocktakeWindows, ApprovalRefusesANegativeCount)
{
    run("insert into sp_sppdb (djbh, kdrq, ckbh, ckmc, pdlx) values ('KF1', '2026-12-01', '01', '主仓库', '按整个仓库盘点');"
        "insert into sp_sppdjlb (djbh, spbh, kcsl, pdsl, sysl, dj) values ('KF1', 'G1', 100, 100, 0, 2),"
        " ('KF1', 'G2', 5, -1, -6, 1.5);");
    Tsp_sppdgl_frm list;
    list.SpeedButton66Click();
    rec().clear();
    rec().answers = {true};
    list.SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{"商品编号G2的盘点数量不能小于0!"});
    EXPECT_EQ(list.lineQuery()->str("spbh"), "G2");
    EXPECT_EQ(value("select sfsh from sp_sppdb"), "N");
    EXPECT_EQ(value("select count(*) from sp_spkclslsb"), "0");
    // 查询 and 设置 open the stocktake's query dialog and settings window
    EXPECT_TRUE(list.SpeedButton5->isEnabled());
    EXPECT_TRUE(list.SpeedButton12->isEnabled());
}

// 修改 of a stored stocktake of each type: its type, warehouse and category
// boxes cannot be changed; a save whose boxes were changed underneath keeps
// the stored scope, the approval posts to the stored warehouse only, and no
// other statement can move the stocktake either.
struct StoredScopeCase {
    const char *pdlx;
    const char *spflbh, *spflmc; ///< the category of the category type
    const char *otherType;       ///< put into the type box underneath
};

class StocktakeStoredScope : public StocktakeWindows, public ::testing::WithParamInterface<StoredScopeCase> {
protected:
    /// Stocktake KF1 of warehouse 01 named `ckmc`, of the case's scope, G1
    /// counted 97 of 100, stored and not approved.
    void storeStocktake(const QString &ckmc = QStringLiteral("主仓库"))
    {
        const StoredScopeCase &c = GetParam();
        qv::exec(db(),
                 QStringLiteral("insert into sp_sppdb (djbh, kdrq, ckbh, ckmc, pdlx, spflbh, spflmc, sfsh, sfzf)"
                                " values ('KF1', '2026-12-01', '01', :ckmc, :pdlx, :spflbh, :spflmc, 'N', 'N');"
                                "insert into sp_sppdjlb (djbh, spbh, spmc, spdwmc, spflbh, spflmc, kcsl, pdsl, sysl, dj)"
                                " values ('KF1', 'G1', '可乐', '瓶', '00000001', '饮料', 100, 97, -3, 2);"),
                 {{"ckmc", ckmc},
                  {"pdlx", QString::fromUtf8(c.pdlx)},
                  {"spflbh", QString::fromUtf8(c.spflbh)},
                  {"spflmc", QString::fromUtf8(c.spflmc)}});
    }
    /// The list's 修改 of its current stocktake, through the edit window `w`.
    void openUpdate(Tsp_sppdgl_frm &list, Tsp_sppdgladd_frm &w)
    {
        ASSERT_TRUE(list.headerQuery()->isOpen()) << rec().texts().join('|').toStdString();
        w.lx = QStringLiteral("update");
        w.ADOQuery_gd_temp = list.headerQuery();
        w.list = &list;
        ASSERT_TRUE(w.FormShow()) << rec().texts().join('|').toStdString();
    }
    /// 修改 → a count corrected to `pdsl` (and, `addsG2`, G2 added by 增行
    /// with the book figures of warehouse 01) → 保存 → 审核 of the stored
    /// stocktake: nothing refused, the correction stored and posted to
    /// warehouse 01 only.
    void correctSaveAndApprove(double pdsl, bool addsG2 = false)
    {
        Tsp_sppdgl_frm list;
        Tsp_sppdgladd_frm w(QStringLiteral("update"));
        openUpdate(list, w);
        qv::Dataset *ds = w.lines()->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        ds->moveTo(0);
        ds->edit();
        ds->setValue(QStringLiteral("pdsl"), pdsl);
        rec().clear();
        EXPECT_TRUE(w.lines()->commitPendingEdit()) << rec().texts().join('|').toStdString();
        if (addsG2) {
            w.lines()->codeBox()->setText(QStringLiteral("G2"));
            w.lines()->SpeedButton7Click(); // 增行
            EXPECT_EQ(rec().texts(), QStringList{});
            ASSERT_EQ(ds->recordCount(), 2);
            EXPECT_EQ(ds->str(QStringLiteral("spbh")) + "=" + QString::number(ds->num(QStringLiteral("kcsl"))) + "="
                          + QString::number(ds->num(QStringLiteral("pdsl"))),
                      "G2=5=5");
        }
        w.SpeedButton2Click(); // 保存
        EXPECT_EQ(rec().texts(), QStringList{});
        EXPECT_EQ(value("select trim_scale(pdsl) || '/' || trim_scale(sysl) from sp_sppdjlb where spbh = 'G1'"),
                  QString::number(pdsl) + "/" + QString::number(pdsl - 100));
        rec().answers = {true};
        w.SpeedButton60Click(); // 审核
        EXPECT_EQ(value("select sfsh from sp_sppdb"), "Y") << rec().texts().join('|').toStdString();
        EXPECT_EQ(value("select string_agg(ckbh || ' ' || spbh || '=' || trim_scale(kcsl), ',' order by ckbh, spbh)"
                        " from sp_spkcb"),
                  "01 G1=" + QString::number(pdsl) + ",01 G2=5");
        EXPECT_EQ(value("select count(*) from sp_spkclslsb where ckbh <> '01'"), "0");
    }
};

TEST_P(StocktakeStoredScope, KeptBySaveAndApproval)
{
    const StoredScopeCase &c = GetParam();
    storeStocktake();
    Tsp_sppdgl_frm list;
    Tsp_sppdgladd_frm w(QStringLiteral("update"));
    openUpdate(list, w);
    EXPECT_EQ(box(w, "Edit120"), "主仓库");
    EXPECT_EQ(box(w, "Edit3"), QString::fromUtf8(c.pdlx));
    EXPECT_FALSE(qvtest::child<QWidget>(&w, "Edit3")->isEnabled());
    EXPECT_FALSE(qvtest::child<QWidget>(&w, "Edit120")->isEnabled());
    EXPECT_TRUE(qvtest::child<QLineEdit>(&w, "Edit121")->isReadOnly());

    // the boxes changed underneath the window: the save keeps the stored scope
    w.setHeaderValue(QStringLiteral("ckmc"), QStringLiteral("门店仓"));
    w.setHeaderValue(QStringLiteral("pdlx"), QString::fromUtf8(c.otherType));
    w.setHeaderValue(QStringLiteral("spflmc"), QStringLiteral("果汁"));
    rec().clear();
    w.SpeedButton2Click(); // 保存
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(value("select ckbh || ckmc || pdlx || '/' || coalesce(spflbh, '') || coalesce(spflmc, '') from sp_sppdb"),
              QStringLiteral("01主仓库") + QString::fromUtf8(c.pdlx) + "/" + QString::fromUtf8(c.spflbh)
                  + QString::fromUtf8(c.spflmc));

    // 审核: the counted difference goes to the stored warehouse only
    rec().answers = {true};
    w.SpeedButton60Click();
    EXPECT_EQ(value("select sfsh from sp_sppdb"), "Y");
    EXPECT_EQ(value("select string_agg(ckbh || ' ' || spbh || '=' || trim_scale(kcsl), ',' order by ckbh, spbh)"
                    " from sp_spkcb"),
              "01 G1=97,01 G2=5");
    EXPECT_EQ(value("select count(*) from sp_spkclslsb where ckbh <> '01'"), "0");

    // no other statement moves the stocktake
    EXPECT_THROW(run("update sp_sppdb set ckbh = '02', ckmc = '门店仓'"), qv::DbError);
    EXPECT_THROW(run("update sp_sppdb set pdlx = 'x', spflbh = '9', spflmc = 'y'"), qv::DbError);
    run("update sp_sppdb set bz = '复盘'"); // the rest of the header stays open
    EXPECT_EQ(value("select ckbh || ckmc || bz from sp_sppdb"), "01主仓库复盘");
}

// The stored stocktake's warehouse renamed in 仓库信息 (its 修改 changes the
// register's name only): the stocktake's read-only warehouse is not checked
// again, so count corrections still save, a goods added takes the book
// figures of the stored warehouse, and approval posts to it.
TEST_P(StocktakeStoredScope, SavesAndApprovesAfterItsWarehouseIsRenamed)
{
    storeStocktake();
    run("update sp_ckb set ckmc = '主仓库A' where ckbh = '01'");
    correctSaveAndApprove(95, true);
    EXPECT_EQ(value("select ckbh || ckmc from sp_sppdb"), "01主仓库");
}

// An account set from before the text lengths holding a stocktake whose
// warehouse name (and the register's) is longer than its column now takes:
// the upgrade's cut passes the trigger that keeps the stocktake's scope, both
// names are cut alike and kept whole aside, and the stocktake still saves
// and approves. Any other change of the scope is still refused.
TEST_P(StocktakeStoredScope, AnOverLongWarehouseNameIsCutByTheUpgrade)
{
    run("alter table sp_ckb drop constraint sp_ckb_ckmc_len;"
        "alter table sp_sppdb drop constraint sp_sppdb_ckmc_len;"
        "update sp_ckb set ckmc = repeat('仓', 120) where ckbh = '01'");
    storeStocktake(QString(120, QChar(0x4ed3))); // 仓
    EXPECT_NO_THROW(run("select text_lengths_apply()")); // what the upgrade's follow-up runs
    EXPECT_EQ(value("select char_length(a.ckmc) || '/' || (a.ckmc::text = b.ckmc::text)::text"
                    " from sp_sppdb as a join sp_ckb as b on b.ckbh = a.ckbh"),
              "100/true");
    EXPECT_EQ(value("select string_agg(tbl || '.' || col || '=' || char_length(row_data ->> col), ',' order by tbl)"
                    " from qv_text_overflow"),
              "sp_ckb.ckmc=120,sp_sppdb.ckmc=120");
    EXPECT_EQ(value("select count(*) from pg_constraint where conname in ('sp_ckb_ckmc_len', 'sp_sppdb_ckmc_len')"),
              "2");
    EXPECT_THROW(run("update sp_sppdb set ckmc = left(ckmc, 50)"), qv::DbError);
    correctSaveAndApprove(96);
}

INSTANTIATE_TEST_SUITE_P(
    Types, StocktakeStoredScope,
    ::testing::Values(StoredScopeCase{"按整个仓库盘点", "", "", "按仓库的商品编号盘点"},
                      StoredScopeCase{"按仓库的商品分类盘点", "00000001", "饮料", "按整个仓库盘点"},
                      StoredScopeCase{"按仓库的商品编号盘点", "", "", "按整个仓库盘点"}));

} // namespace
