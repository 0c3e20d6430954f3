// Partner-goods links, run for both registers (suppliers in sp_sp_gysb,
// customers in sp_sp_khb): the link edit dialog (checks in order, the
// duplicate question, add and change on the database), the query dialog's
// conditions, the register's search, and the line picker writing chosen goods
// into a document's lines; two callers with different partners never share a list.
#include "goods_fixture.h"

#include "goods/sp_gys_spglselect.h"
#include "goods/sp_gys_spglselectadd.h"
#include "goods/sp_gys_spglselectfind.h"
#include "goods/sp_kh_spglselect.h"
#include "goods/sp_kh_spglselectadd.h"
#include "goods/sp_kh_spglselectfind.h"
#include "goods/sp_sp_tssx_find.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/picker_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>

using qv::goods::LinkEditDialog;
using qv::goods::LinkPickerCall;
using qv::goods::LinkQueryDialog;
using qv::goods::LinkRegisterConfig;
using qv::goods::LinkRegisterWindow;

class GoodsLinks : public GoodsFixture, public ::testing::WithParamInterface<const LinkRegisterConfig *> {
protected:
    static const LinkRegisterConfig &cfg() { return *GetParam(); }
    /// The text with the register's table and columns in place of the supplier's.
    static QString forRole(QString sql)
    {
        return sql.replace(QStringLiteral("sp_sp_gysb"), cfg().table)
            .replace(QStringLiteral("gysbh"), cfg().partnerColumn)
            .replace(QStringLiteral("gyslh"), cfg().itemNoColumn);
    }
    static QPointer<LinkRegisterWindow> &shared() { return *cfg().shared; }

    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_user.czybh = QStringLiteral("00000");
        cur_sz.je = QStringLiteral("0.00");
        m_filter = partner_filter;
        target.pricing.priceSource = QStringLiteral("6");
        target.pricing.quantity = QStringLiteral("2");
        target.pricing.discountRule = QStringLiteral("3");
        target.lines = &lines;
        qv::execScript(db(), forRole(QStringLiteral(
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('G02', '供应商丙', 'N');"
            "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj,"
            " sppfj, spsj, spzk, spbdz, spty, spms) values"
            " ('SP0001', '可乐', '330ml', '690001', '个', '00000001', '饮料', 1.5, 2, 3, 2.8, 2.5, 3.5, 0.9, 'N', 'N', '红罐'),"
            " ('SP0002', '雪碧', '500ml', '690002', '个', '00000001', '饮料', 1, 1.2, 2, 1.8, 1.6, 4, null, 'N', 'N', ''),"
            " ('SP0003', '停用水', '', '690003', '箱', '00000002', '水', 1, 1, 1, 1, 1, 1, null, 'N', 'Y', ''),"
            " ('SP0004', '100%果汁', '1L', '690004', '个', '00000002', '水', 4, 5, 6, 6, 6, 8, 0.8, 'Y', 'N', '');"
            "insert into sp_flb (flbh, flmc) values ('00000002', '水');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('SP0002', '770099');"
            "insert into sp_sp_gysb (gysbh, spbh, spdj, jydw, gyslh, bz, czyxm) values"
            " ('G01', 'SP0001', 12.5, '箱', 'A-1', '', '李四'),"
            " ('G01', 'SP0002', 0, '个', 'B_2', '', '李四'),"
            " ('G01', 'SP0003', 0, '箱', 'C-3', '', '李四'),"
            " ('G01', 'SP0004', 0, '', 'D-4', '', '李四'),"
            " ('G02', 'SP0002', 1.1, 'KG', 'X-9', '', '李四');")));
        for (const char *f : {"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc", "sptxm", "sl", "dj", "zk", "je",
                              "wldwlh"})
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        lines.createDataset();
    }
    void TearDown() override
    {
        qv::goods::freeLinkPickers();
        freeLinkPicker(other);
        partner_filter = m_filter;
        GoodsFixture::TearDown();
    }

    /// The register of partner `gys` standing on goods `spbh` (empty: first row).
    LinkRegisterWindow *reg(const QString &gys = QStringLiteral("G01"), const QString &spbh = {})
    {
        freeLinkPicker(shared());
        shared() = cfg().newWindow(gys);
        if (!spbh.isEmpty()) {
            EXPECT_TRUE(shared()->ADOQuery1.locate(QStringLiteral("spbh"), {spbh}));
        }
        return shared();
    }
    /// The edit dialog in `lx` over the register's list.
    std::unique_ptr<LinkEditDialog> dialog(const QString &lx, LinkRegisterWindow *r)
    {
        std::unique_ptr<LinkEditDialog> d(cfg().newEditDialog(r->wldwbh, nullptr));
        d->lx = lx;
        d->ADOQuery_gd_temp = &r->ADOQuery1;
        d->FormShow();
        return d;
    }
    QStringList listed(LinkRegisterWindow *r)
    {
        QStringList out;
        qv::Dataset &ds = r->ADOQuery1;
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.textAt(i, ds.fieldIndex(QStringLiteral("spbh")));
        return out;
    }
    QStringList links(const QString &gys)
    {
        QStringList out;
        QSqlQuery q = qv::exec(db(), forRole(QStringLiteral("select spbh || '/' || spdj::text || '/' || jydw || '/' || gyslh"
                                                            " from sp_sp_gysb where gysbh = :g order by id")),
                               {{"g", gys}});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QString at(int row, const char *f) { return lines.textAt(row, lines.fieldIndex(QString::fromLatin1(f))); }

    qv::Dataset lines;
    QLineEdit header;
    QPointer<LinkRegisterWindow> other;
    qv::docs::PickTarget target; ///< the calling document's, its header discount from `header`
    Tgl_bs m_filter;

    /// The calling document's target in `mode`.
    qv::docs::PickTarget callerTarget(int mode)
    {
        qv::docs::PickTarget t = target;
        t.mode = mode;
        t.headerDiscount = header.text().trimmed();
        return t;
    }
    /// A document's call of the picker: partner `gys`, `mode`, the lines `lines`.
    LinkPickerCall callFor(const QString &gys, int mode)
    {
        LinkPickerCall call;
        call.target = callerTarget(mode);
        call.target.partner = gys;
        return call;
    }
};

TEST_P(GoodsLinks, AddRefusesInOrderAndAsksBeforeASecondLinkOfTheSameGoods)
{
    struct Case {
        const char *spbh, *unit, *price, *message;
    };
    const Case cases[] = {
        {"", "个", "1", "商品编号不能为空!"},
        {"SP9999", "个", "1", "没有这个商品编号的商品信息!"},
        {"SP0003", "箱", "1", "此商品信息已停用!"},
        {"SP0002", "", "1", "交易单位不能为空!"},
        {"SP0002", "斤", "1", "没有这个交易单位,请从下拉框中选择!"},
        {"SP0002", "箱", "1.2.3", "您输入的不是小数类型的单价!"},
        {"SP0002", "箱", "-1", "单价不能小于零!"},
    };
    LinkRegisterWindow *r = reg(QStringLiteral("G02"));
    for (const Case &c : cases) {
        auto d = dialog(QStringLiteral("add"), r);
        rec().clear();
        d->Edit50->setText(QString::fromUtf8(c.spbh));
        d->ComboBox71->setCurrentText(QString::fromUtf8(c.unit));
        d->Edit81->setText(QString::fromUtf8(c.price));
        d->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.spbh << c.unit << c.price;
    }
    EXPECT_EQ(links(QStringLiteral("G02")), QStringList{QStringLiteral("SP0002/1.1/KG/X-9")});

    // Already linked: No keeps the dialog as it is, Yes stores a second link;
    // an empty price is 0, a typed one is rounded to the price format, the unit takes the list's spelling.
    auto d = dialog(QStringLiteral("add"), r);
    EXPECT_EQ(d->windowTitle(), "添加" + cfg().caption);
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("G02"));
    EXPECT_EQ(d->Edit4->text(), QStringLiteral("供应商丙"));
    d->Edit50->setText(QStringLiteral("SP0002"));
    d->ComboBox71->setCurrentText(QStringLiteral("kg"));
    d->Edit81->setText(QStringLiteral("2.345"));
    d->Edit82->setText(QStringLiteral("Z-1"));
    rec().clear();
    rec().answers = {false};
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{cfg().duplicateQuestion});
    EXPECT_EQ(links(QStringLiteral("G02")).size(), 1);
    EXPECT_EQ(d->Edit51->text(), QStringLiteral("雪碧"));

    rec().clear();
    rec().answers = {true, true}; // link again, then 还要添加数据吗? yes
    d->CheckBox33->setChecked(true);
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{cfg().duplicateQuestion,
                                          QStringLiteral("还要添加数据吗?")}));
    EXPECT_EQ(links(QStringLiteral("G02")),
              (QStringList{QStringLiteral("SP0002/1.1/KG/X-9"), QStringLiteral("SP0002/2.35/KG/Z-1")}));
    EXPECT_EQ(value(forRole(QStringLiteral("select czyxm || czybh from sp_sp_gysb where gyslh = 'Z-1'"))).toString(),
              QStringLiteral("张三00000"));
    // 保存后保留数据 keeps price, article number and remark; the goods boxes start empty.
    EXPECT_EQ(d->Edit50->text(), QString());
    EXPECT_EQ(d->ComboBox71->currentText(), QString());
    EXPECT_EQ(d->Edit81->text(), QStringLiteral("2.35"));
    EXPECT_EQ(d->Edit82->text(), QStringLiteral("Z-1"));

    // A fresh goods: no question, an empty price stored as 0.
    d->Edit50->setText(QStringLiteral("SP0001"));
    d->Edit50Exit();
    EXPECT_EQ(d->ComboBox71->currentText(), QStringLiteral("个"));
    d->Edit81->clear();
    rec().clear();
    rec().answers = {false};
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("还要添加数据吗?")});
    EXPECT_EQ(links(QStringLiteral("G02")).last(), QStringLiteral("SP0001/0/个/Z-1"));
}

// Only the supplier's dialog shows a ▼ beside 库存单位 (one that opens
// nothing); the customer's has the box alone.
TEST_P(GoodsLinks, StockUnitButtonOnlyOnTheSupplierDialog)
{
    auto d = dialog(QStringLiteral("add"), reg());
    const bool supplier = &cfg() == &LinkRegisterConfig::supplier();
    EXPECT_EQ(d->findChild<QToolButton *>(QStringLiteral("SpeedButton3")) != nullptr, supplier);
    EXPECT_EQ(d->SpeedButton3 != nullptr, supplier);
}

TEST_P(GoodsLinks, AnUnknownOrDisabledSupplierGetsNoLink)
{
    for (const char *gys : {"X01", "NOPE"}) {
        LinkRegisterWindow *r = reg(QString::fromLatin1(gys));
        rec().clear();
        auto d = dialog(QStringLiteral("add"), r);
        EXPECT_EQ(rec().texts(), QStringList{qstrcmp(gys, "X01") == 0 ? cfg().stopped : cfg().notFound});
        d->Edit50->setText(QStringLiteral("SP0001"));
        d->ComboBox71->setCurrentText(QStringLiteral("个"));
        rec().clear();
        d->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{cfg().emptyPartner});
    }
    EXPECT_EQ(count(cfg().table), 5);
}

TEST_P(GoodsLinks, UpdateAsksOnlyWhenTheGoodsMovesToAnotherLinkedGoods)
{
    LinkRegisterWindow *r = reg(QStringLiteral("G01"), QStringLiteral("SP0001"));
    auto d = dialog(QStringLiteral("update"), r);
    EXPECT_EQ(d->windowTitle(), "修改" + cfg().caption);
    EXPECT_EQ(d->Edit81->text(), QStringLiteral("12.50"));
    EXPECT_EQ(d->ComboBox71->currentText(), QStringLiteral("箱"));
    d->Edit50->setText(QStringLiteral("sp0001")); // same goods, other case
    d->Edit81->setText(QStringLiteral("13"));
    rec().clear();
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(links(QStringLiteral("G01")).first(), QStringLiteral("sp0001/13/箱/A-1"));
    EXPECT_EQ(value(forRole(QStringLiteral("select czyxm from sp_sp_gysb where gyslh = 'A-1'"))).toString(),
              QStringLiteral("张三"));

    // Moving the link to goods the supplier already has asks; No changes nothing.
    r->ADOQuery1.refresh();
    ASSERT_TRUE(r->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0001")}, true));
    d = dialog(QStringLiteral("update"), r);
    d->Edit50->setText(QStringLiteral("SP0002"));
    d->Edit50Exit(); // leaving the box resets the trade unit to the stock unit
    EXPECT_EQ(d->ComboBox71->currentText(), QStringLiteral("个"));
    rec().clear();
    rec().answers = {false};
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{cfg().duplicateQuestion});
    EXPECT_EQ(links(QStringLiteral("G01")).first(), QStringLiteral("sp0001/13/箱/A-1"));

    // A link deleted elsewhere meanwhile is not written back.
    qv::exec(db(), forRole(QStringLiteral("delete from sp_sp_gysb where gyslh = 'A-1'")));
    rec().clear();
    rec().answers = {true};
    d->SpeedButton1Click();
    EXPECT_EQ(rec().last(), QStringLiteral("保存数据时出现错误!"));
    EXPECT_EQ(count(cfg().table), 4);

    // 继续修改下一笔 on the last row of the list.
    r->ADOQuery1.refresh();
    r->ADOQuery1.moveTo(r->ADOQuery1.recordCount() - 1);
    d = dialog(QStringLiteral("update"), r);
    d->ComboBox71->setCurrentText(QStringLiteral("个")); // the last link has no trade unit yet
    d->CheckBox34->setChecked(true);
    rec().clear();
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("数据保存成功!"), QStringLiteral("已经是最后一笔数据了!")}));
}

// Every showing ends with the cursor in 单价, 添加's too; while the link can
// be changed each showing reads the trade units again, so 继续修改下一笔 lists
// a unit added since the dialog opened. 下一笔 in 查看 ends in 单价 as well.
TEST_P(GoodsLinks, EachShowingEndsInThePriceAndReadsTheUnitsAgain)
{
    LinkRegisterWindow *r = reg();
    const auto shownWithFocus = [](LinkEditDialog &d) {
        d.show();
        QApplication::setActiveWindow(&d);
        return QApplication::focusWidget();
    };
    for (const char *lx : {"add", "update", "look"}) {
        SCOPED_TRACE(lx);
        r->ADOQuery1.moveTo(0);
        auto d = dialog(QString::fromLatin1(lx), r);
        EXPECT_EQ(shownWithFocus(*d), d->Edit81);
    }

    r->ADOQuery1.moveTo(0);
    auto d = dialog(QStringLiteral("update"), r);
    EXPECT_EQ(shownWithFocus(*d), d->Edit81);
    qv::exec(db(), QStringLiteral("insert into sp_dwb (dwmc) values ('桶')"));
    EXPECT_EQ(d->ComboBox71->findText(QStringLiteral("桶")), -1);
    d->CheckBox34->setChecked(true); // 继续修改下一笔
    d->Edit82->setFocus();
    rec().clear();
    d->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
    EXPECT_EQ(d->Edit50->text(), QStringLiteral("SP0002"));
    EXPECT_EQ(d->ComboBox71->currentText(), QStringLiteral("个"));
    EXPECT_GE(d->ComboBox71->findText(QStringLiteral("桶")), 0);
    EXPECT_EQ(QApplication::focusWidget(), d->Edit81);

    r->ADOQuery1.moveTo(0);
    d = dialog(QStringLiteral("look"), r);
    shownWithFocus(*d);
    d->Edit82->setFocus();
    d->SpeedButton58Click(); // 下一笔
    EXPECT_EQ(d->Edit50->text(), QStringLiteral("SP0002"));
    EXPECT_EQ(QApplication::focusWidget(), d->Edit81);
}

TEST_P(GoodsLinks, LookWalksTheListReadOnly)
{
    LinkRegisterWindow *r = reg();
    auto d = dialog(QStringLiteral("look"), r);
    EXPECT_EQ(d->windowTitle(), "查看" + cfg().caption);
    EXPECT_TRUE(d->SpeedButton1->isHidden());
    EXPECT_TRUE(d->Edit81->isReadOnly());
    EXPECT_FALSE(d->SpeedButton57->isEnabled());
    d->SpeedButton58Click();
    EXPECT_EQ(d->Edit50->text(), QStringLiteral("SP0002"));
    EXPECT_EQ(d->Edit82->text(), QStringLiteral("B_2"));
    d->SpeedButton1Click();
    EXPECT_EQ(links(QStringLiteral("G01")).size(), 4);
}

TEST_P(GoodsLinks, RegisterListsOnlyItsSupplierAndSearchesLiterally)
{
    LinkRegisterWindow *r = reg();
    EXPECT_EQ(listed(r), (QStringList{"SP0001", "SP0002", "SP0003", "SP0004"}));
    struct Case {
        QLineEdit *box;
        const char *text;
        QStringList expected;
    };
    const Case cases[] = {
        {r->Edit1, "0002", {"SP0002"}},
        {r->Edit2, "1%汁", {"SP0004"}},      // a typed % keeps its LIKE meaning
        {r->Edit3, "770099", {"SP0002"}},    // an extra barcode finds its goods
        {r->Edit3, "69000", {"SP0001", "SP0002", "SP0003", "SP0004"}},
        {r->Edit4, "A_1", {"SP0001"}},       // and so does a typed _
        {r->Edit4, "X-9", {}},               // another supplier's link
    };
    for (const Case &c : cases) {
        for (QLineEdit *e : {r->Edit1, r->Edit2, r->Edit3, r->Edit4})
            e->clear();
        c.box->setText(QString::fromUtf8(c.text));
        r->SpeedButton20Click();
        EXPECT_EQ(listed(r), c.expected) << c.text;
    }
    // The tree filters by category and the categories below it.
    r->TreeView1->setCurrentIndex(r->treeModel.index(0, 0, r->treeModel.index(0, 0)));
    r->TreeView1DblClick();
    EXPECT_EQ(listed(r), (QStringList{"SP0001", "SP0002"}));

    // An empty list: 选中, 修改 and 查看 say so.
    LinkRegisterWindow *empty = reg(QStringLiteral("K01"));
    rec().clear();
    empty->SpeedButton55Click();
    empty->SpeedButton3Click();
    empty->SpeedButton82Click();
    EXPECT_EQ(rec().texts(), (QStringList{"没有选中数据!", "没有数据!", "没有数据!"}));
}

TEST_P(GoodsLinks, QueryDialogConditions)
{
    LinkRegisterWindow *r = reg();
    r->SpeedButton5Click();
    LinkQueryDialog *f = r->queryDialog();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Panel_zdyl->isHidden()); // no goods-entered attributes
    struct Case {
        QLineEdit *box;
        const char *text;
        QStringList expected;
    };
    const Case cases[] = {
        {f->Edit21, "SP0002", {"SP0002"}},
        {f->Edit21, "SP000", {}},            // the goods number is exact
        {f->Edit22, "可", {"SP0001"}},
        {f->Edit1, "ml", {"SP0001", "SP0002"}},
        {f->Edit32, "770099", {"SP0002"}},
        {f->Edit29, "-", {"SP0001", "SP0003", "SP0004"}},
        {f->Edit30, "红", {"SP0001"}},
        {nullptr, "", {"SP0001", "SP0002", "SP0003", "SP0004"}},
    };
    for (const Case &c : cases) {
        for (QLineEdit *e : {f->Edit21, f->Edit22, f->Edit1, f->Edit32, f->Edit29, f->Edit30})
            e->clear();
        if (c.box)
            c.box->setText(QString::fromUtf8(c.text));
        f->SpeedButton1Click();
        EXPECT_EQ(listed(r), c.expected) << c.text;
    }
    f->Edit21->clear();
    f->ComboBox22->setCurrentText(QStringLiteral("箱"));
    f->flbh = QStringLiteral("00000002");
    f->Edit23->setText(QStringLiteral("水"));
    f->SpeedButton1Click();
    EXPECT_EQ(listed(r), QStringList{"SP0003"});

    // closing the picker frees the dialog: the next 查询 starts afresh
    r->SpeedButton6Click();
    EXPECT_EQ(r->queryDialog(), nullptr);
    r->SpeedButton5Click();
    ASSERT_TRUE(r->queryDialog());
    EXPECT_TRUE(r->queryDialog()->Edit23->text().isEmpty());
    EXPECT_TRUE(r->queryDialog()->flbh.isEmpty());
}

TEST_P(GoodsLinks, ChosenLinksBecomeDocumentLines)
{
    LinkRegisterWindow *r = reg();
    header.setText(QStringLiteral("0.8"));
    r->CheckBox1->setChecked(true);
    struct Case {
        int mode;
        const char *spbh;
        const char *unit, *dj, *zk, *je, *lh;
    };
    const Case cases[] = {
        // link price 12.5: discount 1 whatever the rule
        {1, "SP0001", "箱", "12.5", "1", "25.00", "A-1"},
        // no link price: price source 6 (retail), rule 3 with no goods discount takes the header's
        {1, "SP0002", "个", "4", "0.8", "6.40", "B_2"},
        // never discounted; a link without a trade unit keeps the stock unit
        {1, "SP0004", "个", "8", "1", "16.00", "D-4"},
        // stock document: no discount
        {2, "SP0002", "个", "4", "", "8.00", "B_2"},
    };
    for (const Case &c : cases) {
        r->setTarget(callerTarget(c.mode));
        ASSERT_TRUE(r->ADOQuery1.locate(QStringLiteral("spbh"), {QString::fromLatin1(c.spbh)}));
        rec().clear();
        r->SpeedButton55Click();
        EXPECT_EQ(rec().texts(), QStringList());
        const int row = lines.recordCount() - 1;
        EXPECT_EQ(at(row, "spbh"), QString::fromLatin1(c.spbh));
        EXPECT_EQ(at(row, "spdwmc"), QString::fromUtf8(c.unit)) << c.spbh;
        EXPECT_EQ(at(row, "sl"), QStringLiteral("2"));
        EXPECT_EQ(at(row, "dj"), QString::fromLatin1(c.dj)) << c.spbh;
        EXPECT_EQ(at(row, "zk"), QString::fromLatin1(c.zk)) << c.spbh;
        EXPECT_EQ(at(row, "je"), QString::fromLatin1(c.je)) << c.spbh;
        EXPECT_EQ(at(row, "wldwlh"), QString::fromLatin1(c.lh));
    }
    EXPECT_EQ(lines.recordCount(), 4);

    // A disabled goods, a price code of no source (priced 0, as "7"), a mode that writes no line.
    ASSERT_TRUE(r->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0003")}));
    rec().clear();
    r->SpeedButton55Click();
    ASSERT_TRUE(r->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0002")}));
    target.pricing.priceSource = QStringLiteral("9");
    r->setTarget(callerTarget(2));
    r->SpeedButton55Click();
    r->setTarget(callerTarget(0));
    r->SpeedButton55Click();
    EXPECT_EQ(rec().texts(), (QStringList{"此商品信息已停用!"}));
    ASSERT_EQ(lines.recordCount(), 5);
    EXPECT_EQ(at(4, "spbh") + "=" + at(4, "dj"), "SP0002=0");
    EXPECT_EQ(lines.state(), qv::Dataset::Browse);
}

TEST_P(GoodsLinks, ContinuousChoiceIsRememberedAndDecidesClosing)
{
    const QString ini = qv::dataFile(QStringLiteral("RedEZ.ini"));
    qv::writeIni(ini, cfg().iniSection, QStringLiteral("bs"), QStringLiteral("0"));
    LinkRegisterWindow *r = reg();
    EXPECT_FALSE(r->CheckBox1->isChecked());
    r->CheckBox1->setChecked(true);
    r->CheckBox1Click();
    EXPECT_EQ(qv::readIni(ini, cfg().iniSection, QStringLiteral("bs"), {}), QStringLiteral("1"));

    // Through a caller: with the box unticked one choice closes the picker.
    int chosen = 0;
    rec().onModal = [&](QDialog *d) {
        auto *p = static_cast<LinkRegisterWindow *>(d);
        p->CheckBox1->setChecked(false);
        p->SpeedButton55Click();
        chosen += p->result() == QDialog::Accepted;
        return p->result();
    };
    LinkPickerCall call = callFor(QStringLiteral("G01"), 2);
    EXPECT_EQ(runLinkPicker(cfg(), call), int(QDialog::Accepted));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(partner_filter.wldwlh, QStringLiteral("Y"));
}

TEST_P(GoodsLinks, EachCallerSeesItsOwnSuppliersLinks)
{
    QStringList seen;
    QString shownFor; // the partner of the target the picker was shown for
    rec().onModal = [&](QDialog *d) {
        if (auto *p = qobject_cast<LinkRegisterWindow *>(d)) {
            seen = listed(p);
            shownFor = p->target().partner;
        }
        return int(QDialog::Rejected);
    };
    // An empty partner number stops before the picker.
    LinkPickerCall none = callFor(QString(), 2);
    EXPECT_EQ(runLinkPicker(cfg(), none), 0);
    none.emptyPartnerMessage = QStringLiteral("往来单位编号不能为空!");
    EXPECT_EQ(runLinkPicker(cfg(), none), 0);
    EXPECT_EQ(rec().texts(), (QStringList{cfg().emptyPartner, QStringLiteral("往来单位编号不能为空!")}));
    EXPECT_FALSE(shared());

    LinkPickerCall g01 = callFor(QStringLiteral("G01"), 1);
    LinkPickerCall g02 = callFor(QStringLiteral("G02"), 2);
    runLinkPicker(cfg(), g01);
    EXPECT_EQ(seen, (QStringList{"SP0001", "SP0002", "SP0003", "SP0004"}));
    // The same supplier again keeps the last search.
    shared()->Edit1->setText(QStringLiteral("0001"));
    shared()->SpeedButton20Click();
    runLinkPicker(cfg(), g01);
    EXPECT_EQ(seen, QStringList{"SP0001"});

    // A second document window with its own picker for another supplier.
    runLinkPicker(cfg(), other, g02);
    EXPECT_EQ(seen, QStringList{"SP0002"});
    EXPECT_EQ(shownFor, QStringLiteral("G02"));
    // The first picker's own queries stay with its supplier.
    shared()->SpeedButton1Click();
    EXPECT_EQ(listed(shared()), (QStringList{"SP0001", "SP0002", "SP0003", "SP0004"}));
    shared()->SpeedButton5Click();
    shared()->queryDialog()->SpeedButton1Click();
    EXPECT_EQ(listed(shared()).size(), 4);
    EXPECT_EQ(listed(other), QStringList{"SP0002"});

    // The shared picker opened for another supplier shows that supplier's links.
    runLinkPicker(cfg(), g02);
    EXPECT_EQ(seen, QStringList{"SP0002"});
    EXPECT_EQ(shared()->wldwbh, QStringLiteral("G02"));
}

TEST_P(GoodsLinks, GoodsAttributesAreListedQueriedAndCopiedIntoLines)
{
    define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxGoods);
    define(QStringLiteral("zd0002"), QStringLiteral("批号"), QStringLiteral("文字(100以内)"), kTssxLine);
    qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0001 citext;"
                                        "update sp_spb set zd0001 = '红' where spbh = 'SP0001';"
                                        "update sp_spb set zd0001 = '绿' where spbh = 'SP0002';"));
    login();
    LinkRegisterWindow *r = reg();
    ASSERT_GE(r->ADOQuery1.fieldIndex(QStringLiteral("zd0001")), 0);
    EXPECT_LT(r->ADOQuery1.fieldIndex(QStringLiteral("zd0002")), 0) << "only goods-entered attributes";

    r->SpeedButton5Click();
    LinkQueryDialog *f = r->queryDialog();
    ASSERT_FALSE(f->Panel_zdyl->isHidden());
    qv::Dataset &rows = f->sp_sp_tssx_find_frm1->ClientDataSet1;
    auto setRow = [&](const char *fh, const char *zdnr) {
        rows.moveTo(0);
        rows.edit();
        rows.setValue(QStringLiteral("zdmc"), QStringLiteral("颜色"));
        rows.setValue(QStringLiteral("fh"), QString::fromUtf8(fh));
        rows.setValue(QStringLiteral("zdnr"), QString::fromUtf8(zdnr));
        return f->sp_sp_tssx_find_frm1->postPending();
    };
    ASSERT_TRUE(setRow("不等于", "红"));
    f->SpeedButton1Click();
    EXPECT_EQ(listed(r), (QStringList{"SP0002", "SP0003", "SP0004"})) << "empty values match 不等于";
    ASSERT_TRUE(setRow("等于", "x' or '1'='1"));
    f->SpeedButton1Click();
    EXPECT_EQ(listed(r), QStringList());
    // A row without a value stops the query and leaves the list as it was.
    ASSERT_TRUE(setRow("包含", "绿"));
    f->SpeedButton1Click();
    EXPECT_EQ(listed(r), QStringList{"SP0002"});
    rows.moveTo(0);
    rows.edit();
    rows.setValue(QStringLiteral("zdnr"), QString());
    rows.post();
    rec().clear();
    f->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("请输入特殊属性内容!")});
    EXPECT_EQ(listed(r), QStringList{"SP0002"});

    // 选中 copies the goods' attribute values into the line.
    lines.close();
    lines.addField(QStringLiteral("zd0001"), qv::FieldType::String);
    lines.createDataset();
    r->setTarget(callerTarget(2));
    r->SpeedButton55Click();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(at(0, "zd0001"), QStringLiteral("绿"));
}

TEST_P(GoodsLinks, AddAndChangeFollowTheGoodsRights)
{
    struct Case {
        const char *czybh, *rights;
        bool add, change;
    };
    const Case cases[] = {
        {"00000", "", true, true},
        {"00001", "", false, false},
        {"00001", "03a3f1k1z_2/03a3f1k2z_1/", true, false},
        {"00001", "03a3f1k2z_2/", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        cur_user.czybh = QString::fromLatin1(c.czybh);
        cur_user.czyqx = QString::fromLatin1(c.rights);
        LinkRegisterWindow *r = reg();
        EXPECT_EQ(!r->SpeedButton2->isHidden(), c.add);
        EXPECT_EQ(!r->SpeedButton3->isHidden(), c.change);
        EXPECT_FALSE(r->SpeedButton55->isHidden());
        EXPECT_FALSE(r->SpeedButton82->isHidden());
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, GoodsLinks,
                         ::testing::Values(&LinkRegisterConfig::supplier(), &LinkRegisterConfig::customer()),
                         [](const ::testing::TestParamInfo<const LinkRegisterConfig *> &info) {
                             return info.param->partnerColumn.toStdString();
                         });
