// The edit windows of the slips and production receipts: the frame's window
// run with each kind's row. The header of each kind and its defaults, the
// settings rows, the save's refusals in their order, what a save writes, a
// stale update, and the list opening the frame in its modes. The account set
// is the stock documents' (warehouse 01 主仓库, goods G1 可乐 at purchase
// price 2.6 and retail price 3.5) with a department and a stopped handler.
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_list_window.h"
#include "platform/grid/datagrid.h"
#include "stock/slips.h"

#include <QDate>
#include <QLabel>
#include <QToolButton>
#include <QRegularExpression>

#include <functional>

namespace {

using qv::docs::DocDraft;
using qv::docs::DocEditWindow;
using qv::stock::Slip;

class SlipEdit : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '车间');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R02', '王五', 'Y');");
    }

    // the rows in menu order: 领料单, 领料归还单, 生产入库, 领用单, 领用归还单
    static const Slip &row(int i) { return qv::stock::slips()[size_t(i)]; }
    static const Slip &usage() { return row(3); }
    static const Slip &production() { return row(2); }

    void slipSetting(const Slip &s, const char *item, const char *bt, const char *sz)
    {
        const QString gjz = QString::fromLatin1(s.code) + QStringLiteral("gl_") + QString::fromLatin1(item);
        qv::exec(db(), "delete from sp_kdszb where gjz = :g", {{"g", gjz}});
        qv::exec(db(), "insert into sp_kdszb (gjz, mc, bt, sz) values (:g, :g, :bt, :sz)",
                 {{"g", gjz}, {"bt", bt}, {"sz", sz}});
    }
    std::unique_ptr<DocEditWindow> window(const Slip &s)
    {
        auto w = std::make_unique<DocEditWindow>(qv::stock::slipEditConfig(s), QStringLiteral("add"));
        w->lx = QStringLiteral("add");
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
    /// A slip as typed into 主仓库 with one line of G1, 2 bottles at 3.
    static DocDraft typed(QHash<QString, QString> header = {{"ComboBox120", "主仓库"}})
    {
        DocDraft d;
        d.values = std::move(header);
        d.values.insert(QStringLiteral("DateTimePicker1"), QStringLiteral("2026-12-14"));
        d.lines << QVariantMap{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", 2.0}, {"dj", 3.0},
                               {"je", 6.0}};
        return d;
    }
    std::optional<qv::Refusal> saveSlip(const Slip &s, DocDraft &d, bool yes = true,
                                        QList<qv::docs::DocQuestion> *asked = nullptr)
    {
        return qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::slipEditConfig(s), d, qv::docs::tableAnswerer({}, yes, asked));
    }
    static QStringList headerOrder(const qv::docs::DocEditConfig &c)
    {
        QStringList out;
        for (const qv::docs::HeaderField &f : c.fields)
            out << f.name;
        return out;
    }
};

// Each kind's window with no settings rows: its caption, object name and
// header in tab order (the production receipt without a department), the
// captions' colours, the goods columns' widths, the warehouse list dropping
// down on typing, nothing required but the warehouse, and a new line priced
// by the kind's default.
TEST_F(SlipEdit, EachKindsWindowWithoutSettings)
{
    struct Case {
        int row;
        const char *caption, *object, *dateLabel, *warehouseLabel, *price;
        bool department;
    };
    const Case cases[] = {
        {0, "添加领料单", "sp_lldgladd_frm", "领料日期", "出库仓库", "2.6", true},
        {1, "添加领料归还单", "sp_llghdgladd_frm", "归还日期", "入库仓库", "2.6", true},
        {2, "添加生产入库", "sp_scrkgladd_frm", "入库日期", "入库仓库", "2.6", false},
        {3, "添加领用单", "sp_lydgladd_frm", "领用日期", "出库仓库", "3.5", true},
        {4, "添加领用归还单", "sp_lyghdgladd_frm", "归还日期", "入库仓库", "3.5", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const QStringList order = headerOrder(qv::stock::slipEditConfig(row(c.row)));
        const QStringList expected = c.department ? QStringList{"DateTimePicker1", "Edit1", "Edit2", "ComboBox120",
                                                                "Edit25", "Edit6", "Edit10"}
                                                  : QStringList{"DateTimePicker1", "Edit1", "Edit2", "ComboBox120",
                                                                "Edit6", "Edit10"};
        EXPECT_EQ(order, expected);
        auto w = window(row(c.row));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.object));
        QStringList captions;
        for (const QLabel *l : w->findChildren<QLabel *>())
            captions << l->text();
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c.dateLabel))) << captions.join('|').toStdString();
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c.warehouseLabel))) << captions.join('|').toStdString();
        EXPECT_EQ(w->findChild<QLineEdit *>("Edit25") != nullptr, c.department);
        EXPECT_TRUE(w->isRequired("ComboBox120"));
        EXPECT_FALSE(w->isRequired("Edit1"));
        if (c.department)
            EXPECT_FALSE(w->isRequired("Edit25"));
        EXPECT_EQ(box(*w, "ComboBox120"), "");
        EXPECT_EQ(box(*w, "Edit1"), "");
        // the captions under their own names: blue, the warehouse's red, the number's bold
        QStringList shown;
        for (const char *name : {"Label4", "Label6", "Label1", "Label120", "Label13", "Label5", "Label23"})
            if (const auto *l = w->findChild<QLabel *>(QString::fromLatin1(name)))
                shown << QString::fromLatin1(name) + "=" + l->palette().color(QPalette::WindowText).name()
                             + (l->font().bold() ? " bold" : "");
        QStringList colours{"Label4=#0000ff", "Label6=#0000ff", "Label1=#0000ff", "Label120=#ff0000"};
        if (c.department)
            colours << "Label13=#0000ff";
        colours << "Label5=#0000ff bold"
                << "Label23=#0000ff";
        EXPECT_EQ(shown, colours);
        QStringList widths;
        const qv::DataGrid *grid = w->lines()->grid();
        for (int i = 0; i < grid->columnCount(); ++i)
            widths << grid->column(i)->fieldName() + "=" + QString::number(grid->column(i)->width());
        EXPECT_EQ(widths.join(','),
                  QStringLiteral("spbh=80,spmc=150,spgg=80,spflmc=80,sl=70,dj=70,je=70,spdwmc=60,bz=90,sptxm=120"));
        w->show();
        EXPECT_EQ(qvtest::dropDownOnTypingFaults(qvtest::child<QComboBox>(w.get(), "ComboBox120"), "主", 20), "");
        w->lines()->codeBox()->setText("G1");
        w->lines()->SpeedButton7Click();
        qv::Dataset *ds = w->lines()->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        ds->first();
        EXPECT_EQ(ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je"), QStringLiteral("0=%1=0").arg(c.price));
        EXPECT_EQ(ds->field("zk"), nullptr);
        EXPECT_EQ(ds->field("wldwlh"), nullptr);
    }
}

// The usage slip's settings rows: required handler and department, the
// default department looked up by its code (an unknown code leaves it empty),
// a default warehouse that does not exist standing in the box until the save.
TEST_F(SlipEdit, SettingsRowsOfTheKind)
{
    slipSetting(usage(), "jbr", "Y", "R01");
    slipSetting(usage(), "bmmc", "Y", "00000001");
    slipSetting(usage(), "ckmc", "N", "后仓");
    slipSetting(usage(), "dj", "N", "2");
    auto w = window(usage());
    EXPECT_TRUE(w->isRequired("Edit1"));
    EXPECT_TRUE(w->isRequired("Edit25"));
    EXPECT_EQ(box(*w, "Edit2"), "李四");
    EXPECT_EQ(box(*w, "Edit25"), "车间");
    EXPECT_EQ(box(*w, "ComboBox120"), "后仓");
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(w->lines()->lines()->str("dj"), "2.6");
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"出库仓库不存在!"});
    EXPECT_EQ(value("select count(*) from sp_lydb"), "0");

    slipSetting(usage(), "bmmc", "N", "00009999");
    auto other = window(usage());
    EXPECT_EQ(box(*other, "Edit25"), "");
    EXPECT_FALSE(other->isRequired("Edit25"));
}

// The save's refusals in their order, each with its text and box, nothing written.
TEST_F(SlipEdit, SaveRefusals)
{
    struct Case {
        const char *name;
        int row;
        std::function<void(DocDraft &)> type;
        const char *message, *field;
    };
    auto set = [](const char *box, const char *text) {
        return [box, text](DocDraft &d) { d.values.insert(QString::fromLatin1(box), QString::fromUtf8(text)); };
    };
    const Case cases[] = {
        {"RequiredHandler", 3, [this](DocDraft &) { slipSetting(usage(), "jbr", "Y", ""); }, "经办人编号不能为空!",
         "Edit1"},
        {"RequiredDepartment", 3, [this](DocDraft &) { slipSetting(usage(), "bmmc", "Y", ""); }, "领用部门不能为空!",
         "Edit25"},
        {"RequiredReturnDepartment", 4, [this](DocDraft &) { slipSetting(row(4), "bmmc", "Y", ""); },
         "归还部门不能为空!", "Edit25"},
        {"UnknownHandler", 0, set("Edit1", "R99"), "人员信息中没有这个人员编号!", "Edit1"},
        {"StoppedHandler", 1, set("Edit1", "R02"), "这个人员信息已经被停用,不能再用!", "Edit1"},
        {"NoWarehouse", 3, set("ComboBox120", ""), "出库仓库不能为空!", "ComboBox120"},
        {"UnknownWarehouse", 1, set("ComboBox120", "后仓"), "入库仓库不存在!", "ComboBox120"},
        {"ReceiptWithoutWarehouseBeforeItsLines", 2,
         [](DocDraft &d) {
             d.values.insert("ComboBox120", "");
             d.lines[0].insert("spbh", QString());
         },
         "入库仓库不能为空!", "ComboBox120"},
        {"LineWithoutGoods", 2, [](DocDraft &d) { d.lines[0].insert("spbh", QString()); },
         "网格中的商品编号不能为空!", ""},
        {"LineWithoutUnit", 3, [](DocDraft &d) { d.lines[0].insert("spdwmc", QString()); },
         "商品编号G1的单位不能为空!", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_kdszb");
        DocDraft d = typed();
        c.type(d);
        const std::optional<qv::Refusal> r = saveSlip(row(c.row), d);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromUtf8(c.message));
        if (*c.field)
            EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    }
    EXPECT_EQ(value("select (select count(*) from sp_lldb) + (select count(*) from sp_llghdb)"
                    " + (select count(*) from sp_scrkb) + (select count(*) from sp_lydb) + (select count(*) from sp_lyghdb)"),
              "0");

    // a zero quantity is asked about: No writes nothing, Yes saves
    DocDraft zero = typed();
    zero.lines[0].insert("sl", 0.0);
    zero.lines[0].insert("je", 0.0);
    QList<qv::docs::DocQuestion> asked;
    const std::optional<qv::Refusal> declined = saveSlip(usage(), zero, false, &asked);
    ASSERT_TRUE(declined);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "存在着一些商品的数量等于零,是否真的要保存?");
    EXPECT_EQ(value("select count(*) from sp_lydb"), "0");
    ASSERT_FALSE(saveSlip(usage(), zero));
    EXPECT_EQ(value("select count(*) from sp_lydb"), "1");
}

// A new usage slip is numbered in its own series and written with its
// department and warehouse codes; a production receipt has no department;
// an update of a slip approved meanwhile is refused and writes nothing.
TEST_F(SlipEdit, WhatASaveWritesAndAStaleUpdate)
{
    DocDraft d = typed({{"ComboBox120", "主仓库"}, {"Edit1", "R01"}, {"Edit25", "车间"}});
    d.codes.insert("Edit25", "00000001");
    ASSERT_FALSE(saveSlip(usage(), d));
    EXPECT_TRUE(QRegularExpression("^KL" + QDate::currentDate().toString("yyMMdd") + "0001$").match(d.djbh).hasMatch())
        << d.djbh.toStdString();
    EXPECT_EQ(rows("select ckbh || ckmc || bmbh || bmmc || jbrxm || czybh || czyxm || trim_scale(ze) || sfsh || sfzf"
                   " from sp_lydb"),
              QStringList{"01主仓库00000001车间李四00000管理员6NN"});

    DocDraft receipt = typed();
    ASSERT_FALSE(saveSlip(production(), receipt));
    EXPECT_TRUE(receipt.djbh.startsWith("KA"));
    EXPECT_EQ(value("select count(*) from information_schema.columns where table_name = 'sp_scrkb'"
                    " and column_name in ('bmbh', 'bmmc')"),
              "0");

    DocDraft update = typed({{"ComboBox120", "主仓库"}});
    update.lines[0].insert("sl", 5.0);
    update.mode = qv::docs::EditMode::Update;
    update.djbh = d.djbh;
    run("update sp_lydb set sfsh = 'Y'");
    const std::optional<qv::Refusal> r = saveSlip(usage(), update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
    EXPECT_EQ(rows("select trim_scale(sl)::text from sp_lydjlb"), QStringList{"2"});
}

// The list opens the frame's edit window in the mode of the button pressed.
TEST_F(SlipEdit, TheListOpensTheFrameInItsMode)
{
    DocDraft d = typed();
    ASSERT_FALSE(saveSlip(production(), d));
    qv::docs::DocListWindow list(qv::stock::slipFamily(production()));
    for (QToolButton *b : {list.SpeedButton2, list.SpeedButton3, list.SpeedButton82})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QStringList shown;
    rec().onModal = [&shown](QDialog *dlg) {
        shown << QString::fromLatin1(dlg->metaObject()->className()) + "|" + dlg->objectName() + "|"
                     + dlg->windowTitle();
        return 0;
    };
    list.SpeedButton2Click();
    list.SpeedButton3Click();
    list.SpeedButton82Click();
    rec().onModal = nullptr;
    EXPECT_EQ(shown, (QStringList{"qv::docs::DocEditWindow|sp_scrkgladd_frm|添加生产入库",
                                  "qv::docs::DocEditWindow|sp_scrkgladd_frm|修改生产入库",
                                  "qv::docs::DocEditWindow|sp_scrkgladd_frm|查看生产入库"}));
}

} // namespace
