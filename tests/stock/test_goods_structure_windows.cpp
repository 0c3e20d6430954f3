// The goods-structure windows: the edit window in its three modes (the
// components in the goods-line editor, saved through the structure save),
// the list's buttons that open it and the query dialog, the query
// dialog's conditions, and the structure picker writing the product line
// and the scaled component lines into a caller's lines.
#include "structure_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "goods/sp_sp01.h"
#include "login/login_state.h"
#include "platform/ui/text_bound.h"
#include "platform/grid/datagrid.h"
#include "stock/goods_structure_list.h"
#include "stock/sp_slselect.h"
#include "stock/sp_spgz.h"
#include "stock/sp_spgzadd.h"
#include "stock/sp_spgzfind.h"
#include "stock/sp_spgzselect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class StructureWindows : public qvtest::StructureGoodsTest {
protected:
    void SetUp() override
    {
        StructureGoodsTest::SetUp();
        cur_sz.gzbh = 0; // typed numbers
        run(QStringLiteral(
            "insert into sp_spgzb (gzbh, spbh, spdwmc, sl, bz) values ('H1', 'AB01', '台', 1, '整机'),"
            " ('H2', 'P1', '个', 2, ''), ('H0', 'AB01', '台', 0.001, ''), ('BARE', 'AB01', '台', 1, ''),"
            " ('OFF', 'AB01', '台', 1, '');"
            "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl, bz) values ('H1', 'P1', '个', 2, ''),"
            " ('H1', 'P2', '米', 0.5, '红'), ('H2', 'P2', '米', 3, ''), ('H0', 'P1', '个', 3, ''),"
            " ('OFF', 'P1', '个', 1, ''), ('OFF', 'D1', '个', 1, '');"));
        openers.open(db(), qv::stock::structureHeaderSql(false, {}, true));
    }

    /// An edit window in `lx` on the opener's rows (standing on `gzbh`).
    std::unique_ptr<Tsp_spgzadd_frm> window(const QString &lx, const QString &gzbh = {})
    {
        if (!gzbh.isEmpty())
            EXPECT_TRUE(openers.locate(QStringLiteral("gzbh"), {gzbh})) << gzbh.toStdString();
        auto w = std::make_unique<Tsp_spgzadd_frm>();
        w->lx = lx;
        w->ADOQuery_gd_temp = &openers;
        w->FormShow();
        return w;
    }

    /// The lines of the window as "spbh=spmc=sl=spdwmc".
    static QStringList linesOf(Tsp_spgzadd_frm &w)
    {
        QStringList out;
        qv::Dataset &ds = *w.lines->lines();
        for (int r = 0; r < ds.recordCount(); ++r) {
            ds.moveTo(r);
            out << ds.str("spbh") + "=" + ds.str("spmc") + "=" + ds.text("sl") + "=" + ds.str("spdwmc");
        }
        return out;
    }

    /// Adds a component by its code through 增行, then sets its quantity.
    static void addLine(Tsp_spgzadd_frm &w, const QString &code, double sl)
    {
        w.lines->codeBox()->setText(code);
        w.lines->SpeedButton7Click();
        qv::Dataset &ds = *w.lines->lines();
        ds.last();
        ds.edit();
        ds.setValue("sl", sl);
        ds.post();
    }

    QString stored(const QString &gzbh)
    {
        return value(QStringLiteral("select h.spbh || '/' || h.sl::float8 || h.spdwmc || '/' || h.bz || '|' ||"
                                    " (select string_agg(spbh || '=' || sl::float8 || spdwmc, ',' order by id)"
                                    " from sp_spgzjlb where gzbh = h.gzbh) from sp_spgzb as h where h.gzbh = '")
                     + gzbh + QStringLiteral("'"));
    }
    QString value(const QString &sql) { return rows(sql).value(0); }

    qv::Dataset openers;
};

// Mode "add": the product looked up as it is typed, components by code and
// barcode, 保存 enabled only while one exists; the save writes the
// structure, asks for another and the opener shows it when the window closes.
TEST_F(StructureWindows, AddSavesTheStructureAndItsComponents)
{
    auto w = window("add");
    EXPECT_EQ(w->windowTitle(), "添加商品构造表");
    EXPECT_FALSE(w->SpeedButton1->isEnabled());
    EXPECT_TRUE(w->CheckBox33->isHidden());
    w->Edit20->setText(" GZ9 ");
    w->Edit21->setText("AB01");
    w->Edit21Exit();
    EXPECT_EQ(w->Edit22->text() + w->Edit23->text() + w->Edit24->text() + w->Edit25->text(), "风扇F1电器6901");
    EXPECT_EQ(w->ComboBox70->currentText(), "台");
    EXPECT_EQ(w->Edit26->text(), "1");

    addLine(*w, "P1", 2);
    EXPECT_TRUE(w->SpeedButton1->isEnabled());
    w->lines->codeBox()->clear(); // a goods number wins over a barcode
    w->lines->barcodeBox()->setText("6903");
    w->lines->SpeedButton7Click();
    EXPECT_EQ(linesOf(*w), QStringList({"P1=电机=2=个", "P2=导线=0=米"}));
    qv::Dataset &ds = *w->lines->lines();
    ds.last();
    ds.edit();
    ds.setValue("sl", 0.504);
    ds.post();
    EXPECT_EQ(ds.text("sl"), "0.5");

    rec().answers = {true, false}; // AB01 has structures already; no further structure
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(),
              QStringList({"已经存在商品编号AB01的构造明细了,是否真的要保存?", "还要添加数据吗?"}));
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    EXPECT_EQ(stored("GZ9"), "AB01/1台/|P1=2个,P2=0.5米");
    EXPECT_EQ(value("select cj_rxm || xg_rxm from sp_spgzb where gzbh = 'GZ9'"), "管理员管理员");
    openers.first();
    EXPECT_EQ(openers.str("gzbh"), "GZ9");

    // 是: the window empties for the next one, which is drawn automatically
    cur_sz.gzbh = 1;
    cur_sz.gz_qz = "GZ";
    cur_sz.gz_lshws = 3;
    auto next = window("add");
    EXPECT_TRUE(next->Edit20->isReadOnly());
    next->Edit21->setText("P1");
    next->Edit21Exit();
    addLine(*next, "P2", 1);
    rec().clear();
    rec().answers = {true, true};
    next->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList({"已经存在商品编号P1的构造明细了,是否真的要保存?", "还要添加数据吗?"}));
    EXPECT_EQ(stored("GZ001"), "P1/1个/|P2=1米");
    EXPECT_EQ(next->Edit20->text() + next->Edit21->text(), "");
    EXPECT_TRUE(next->lines->lines()->isEmpty());
    EXPECT_FALSE(next->SpeedButton1->isEnabled());
}

// The save's refusals as the window shows them: the message, the box it
// points at, the quantity box rewritten in its format; nothing written.
TEST_F(StructureWindows, SaveRefusalsShowTheirMessageAndPointAtTheirBox)
{
    const struct Case {
        const char *gzbh, *spbh, *sl, *unit, *line;
        QString message, focus, quantityShown;
    } cases[] = {
        {"", "AB01", "1", "台", "P1", "构造编号不能为空!", "Edit20", "1"},
        {"H1", "AB01", "1", "台", "P1", "已经存在这个构造编号,请输入另外一个!", "Edit20", "1"},
        {"N1", "ZZ", "1", "台", "P1", "商品信息中没有这个商品编号!", "Edit21", "1"},
        {"N1", "D1", "1", "台", "P1", "这个商品编号已经被停用,不能再用!", "Edit21", "1"},
        {"N1", "AB01", "0.004", "台", "P1", "数量要大于零!", "Edit26", "0"},
        {"N1", "AB01", "x", "台", "P1", "您输入的不是小数类型的数量!", "Edit26", "x"},
        {"N1", "AB01", "1", "吨", "P1", "没有这个单位,请从下拉框中选择!", "ComboBox70", "1"},
        {"N1", "AB01", "1", "台", "ab01", "商品编号ab01不应出现在商品构造明细里面!", "", "1"},
    };
    for (const Case &c : cases) {
        auto w = window("add");
        w->Edit20->setText(c.gzbh);
        w->Edit21->setText(c.spbh);
        w->Edit26->setText(c.sl);
        w->ComboBox70->setCurrentText(c.unit);
        w->lines->lines()->append();
        w->lines->lines()->setValue("spbh", QString::fromUtf8(c.line));
        w->lines->lines()->setValue("spdwmc", "个");
        w->lines->lines()->setValue("sl", 1);
        // a typed code the lookup does not know stays as typed: the save judges it
        w->lines->lines()->setValue("spmc", "x");
        ASSERT_TRUE(w->lines->postPending(false)) << c.line;
        rec().clear();
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message}) << c.gzbh << c.spbh << c.sl;
        if (!c.focus.isEmpty()) {
            ASSERT_NE(w->focusWidget(), nullptr) << c.focus.toStdString();
            EXPECT_EQ(w->focusWidget()->objectName(), c.focus);
        }
        EXPECT_EQ(w->Edit26->text(), c.quantityShown);
        EXPECT_NE(w->result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(value("select count(*) from sp_spgzb"), "5");
}

// Mode "update": the stored components with their goods columns read
// through the goods; one removed and one added writes one delete and one
// insert, the others keep their id; the window closes and the opener
// stands on its row number again.
TEST_F(StructureWindows, UpdateWritesTheChangedComponentsOnly)
{
    auto w = window("update", "H1");
    const int row = openers.currentRow();
    EXPECT_EQ(w->windowTitle(), "修改商品构造表");
    EXPECT_FALSE(w->Edit20->isEnabled());
    EXPECT_TRUE(w->SpeedButton1->isEnabled());
    EXPECT_EQ(w->Edit20->text() + w->Edit22->text() + w->Edit27->text(), "H1风扇整机");
    EXPECT_EQ(linesOf(*w), QStringList({"P1=电机=2=个", "P2=导线=0.5=米"}));
    const QString keptId = value("select id from sp_spgzjlb where gzbh = 'H1' and spbh = 'P2'");

    w->lines->lines()->moveTo(0);
    rec().answers = {true};
    w->lines->SpeedButton10Click();
    addLine(*w, "P1", 4);
    EXPECT_EQ(linesOf(*w), QStringList({"P2=导线=0.5=米", "P1=电机=4=个"}));
    w->Edit27->setText("改过");
    rec().clear();
    rec().answers = {true}; // a second structure of AB01 exists (H0, BARE, OFF)
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"已经存在商品编号AB01的构造明细了,是否真的要保存?"});
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    EXPECT_EQ(stored("H1"), "AB01/1台/改过|P2=0.5米,P1=4个");
    EXPECT_EQ(value("select id from sp_spgzjlb where gzbh = 'H1' and spbh = 'P2'"), keptId);
    EXPECT_EQ(openers.currentRow(), row);
    EXPECT_EQ(openers.str("bz"), "改过");
}

// The components stand on the page 商品构造明细. Their grid takes the widths
// and order stored for the list's lower grid but shows every column: a 数量
// or 单位 hidden in the list is still there to type into; the list keeps
// hiding them.
TEST_F(StructureWindows, ComponentsStandOnTheirPageWithEveryColumnShown)
{
    run("insert into sp_jmwgxslb (jmbh, nr) values ('sp_spgz_frmmx', ';spbh/000901;sl/000700;spdwmc/000650')");
    for (const char *lx : {"add", "update", "look"}) {
        auto w = window(lx, "H1");
        ASSERT_EQ(w->PageControl1->count(), 1) << lx;
        EXPECT_EQ(w->PageControl1->tabText(0), "商品构造明细") << lx;
        EXPECT_TRUE(w->TabSheet1->isAncestorOf(w->lines->grid())) << lx;
        qv::DataGrid *g = w->lines->grid();
        QStringList columns;
        for (const char *f : {"spbh", "sl", "spdwmc"}) {
            const qv::DataGridColumn *c = g->columnByField(QString::fromLatin1(f));
            ASSERT_NE(c, nullptr) << f;
            columns << QStringLiteral("%1/%2/%3").arg(f).arg(c->width()).arg(c->isVisible() ? "shown" : "hidden");
        }
        EXPECT_EQ(columns, (QStringList{"spbh/90/shown", "sl/70/shown", "spdwmc/65/shown"})) << lx;
    }
    Tsp_spgz_frm list;
    for (const char *f : {"sl", "spdwmc"}) {
        const qv::DataGridColumn *c = list.DBGridEh2->columnByField(QString::fromLatin1(f));
        ASSERT_NE(c, nullptr) << f;
        EXPECT_FALSE(c->isVisible()) << f << " is hidden in the list";
    }
}

// The boxes take no more than their columns hold, so a save never meets the
// database's length check.
TEST_F(StructureWindows, BoxesTakeTheirColumnsLengths)
{
    auto w = window("add");
    QStringList bounds;
    for (QWidget *box : std::initializer_list<QWidget *>{w->Edit20, w->Edit21, w->ComboBox70, w->Edit27})
        bounds << box->objectName() + QLatin1Char('=') + QString::number(qv::textBound(box));
    EXPECT_EQ(bounds, (QStringList{"Edit20=100", "Edit21=100", "ComboBox70=100", "Edit27=1000"}));
    w->Edit27->setText(QString(1001, QLatin1Char('x')));
    EXPECT_EQ(w->Edit27->text().size(), 1000);
}

// A save whose components the database does not take names them, and
// writes nothing: a new structure its first component's number, a changed
// one "保存明细时出现错误!"; a header refused is the general message, or the
// length message when its remark is longer than its column takes (the bound
// narrowed under the window's box, as another program could leave it).
TEST_F(StructureWindows, AFailedSaveNamesWhatFailed)
{
    run("create function qv_test_refuse() returns trigger language plpgsql as $$"
        " begin raise exception 'refused'; end $$");
    const struct Case {
        const char *lx, *gzbh, *table, *message;
        bool tooLong = false; ///< refused by the remark's length, not by a trigger
    } cases[] = {
        {"add", "", "sp_spgzjlb", "保存商品编号P1时出现错误!"},
        {"update", "H2", "sp_spgzjlb", "保存明细时出现错误!"},
        {"add", "", "sp_spgzb", "保存数据时出现错误!"},
        {"update", "H2", "sp_spgzb", "保存数据时出现错误!"},
        {"add", "", "sp_spgzb", "文字超过了允许的长度,不能保存!(sp_spgzb_bz_len)", true},
        {"update", "H2", "sp_spgzb", "文字超过了允许的长度,不能保存!(sp_spgzb_bz_len)", true},
    };
    // new and changed rows only: the rows there keep their remarks
    run("alter table sp_spgzb drop constraint sp_spgzb_bz_len,"
        " add constraint sp_spgzb_bz_len check (char_length(bz::text) <= 3) not valid");
    const QString all = "select (select string_agg(gzbh || spbh || sl::float8, ',' order by gzbh) from sp_spgzb)"
                        " || '|' || (select string_agg(gzbh || spbh || sl::float8, ',' order by id) from sp_spgzjlb)";
    const QString before = value(all);
    for (const Case &c : cases) {
        if (!c.tooLong)
            run(QStringLiteral("create trigger qv_test_refuse before insert or update or delete on %1"
                               " for each statement execute function qv_test_refuse()")
                    .arg(QString::fromLatin1(c.table)));
        auto w = window(c.lx, c.gzbh);
        if (c.tooLong)
            w->Edit27->setText(QStringLiteral("abcd"));
        if (QLatin1String(c.lx) == QLatin1String("add")) {
            w->Edit20->setText("N9");
            w->Edit21->setText("P2");
            w->Edit21Exit();
            addLine(*w, "P1", 2);
            addLine(*w, "AB01", 1);
        } else {
            qv::Dataset &ds = *w->lines->lines();
            ds.first();
            ds.edit();
            ds.setValue("sl", 5);
            ds.post();
        }
        rec().clear();
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.lx << c.table;
        EXPECT_NE(w->result(), int(QDialog::Accepted)) << c.lx << c.table;
        EXPECT_TRUE(w->SpeedButton1->isEnabled()) << "the entries stay for another try";
        if (!c.tooLong)
            run(QStringLiteral("drop trigger qv_test_refuse on %1").arg(QString::fromLatin1(c.table)));
        EXPECT_EQ(value(all), before) << c.lx << c.table;
    }
}

// A goods number or barcode with one match adds its component at once, also
// while warehouse-distinguished attributes are defined (the documents then
// choose the variant in the picker; a structure's components have none).
TEST_F(StructureWindows, OneMatchIsAddedAtOnceWhateverTheWarehouseAttributes)
{
    qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
    run("insert into sp_sp_columnb (zdbh, zdmc, zdnx, nx, sjlrfs) values"
        " ('zd0001', '批次', 'nvarchar', '文字(100以内)', '在单据中录入(仓库要区分)')");
    qv::login::load_special_attributes(db(), nullptr);
    // the attributes are the process's: none for the next test
    struct Forget {
        ~Forget()
        {
            qv::exec(qv::conn(), QStringLiteral("delete from sp_sp_columnb"));
            qv::login::load_special_attributes(qv::conn(), nullptr);
        }
    } forget;

    auto w = window("add");
    int modals = 0;
    rec().onModal = [&modals](QDialog *) {
        ++modals;
        return int(QDialog::Rejected);
    };
    w->lines->codeBox()->setText("P1");
    w->lines->SpeedButton7Click();
    w->lines->codeBox()->clear();
    w->lines->barcodeBox()->setText("6903");
    w->lines->SpeedButton7Click();
    // typed into the grid
    qv::Dataset &ds = *w->lines->lines();
    ds.append();
    ds.setValue("spbh", "AB01");
    EXPECT_TRUE(w->lines->postPending(false));
    rec().onModal = nullptr;
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(linesOf(*w), QStringList({"P1=电机=0=个", "P2=导线=0=米", "AB01=风扇=0=台"}));
    EXPECT_TRUE(rec().messages.isEmpty()) << rec().texts().join(' ').toStdString();
}

// Mode "look": read-only, the opener's components, 上一笔/下一笔 walk the
// opener's rows; closing asks nothing.
TEST_F(StructureWindows, LookShowsTheOpenersComponentsAndWalksItsRows)
{
    ASSERT_TRUE(openers.locate("gzbh", {"H2"}));
    qv::Dataset mx;
    mx.open(db(), qv::stock::structureLinesSql(false), {{"gzbh", "H2"}});
    auto w = std::make_unique<Tsp_spgzadd_frm>();
    w->lx = "look";
    w->ADOQuery_gd_temp = &openers;
    w->ADOQuery_mx_temp = &mx;
    w->FormShow();
    EXPECT_EQ(w->windowTitle(), "查看商品构造表");
    EXPECT_EQ(linesOf(*w), QStringList{"P2=导线=3=米"});
    EXPECT_TRUE(w->Edit21->isReadOnly());
    EXPECT_TRUE(w->lines->grid()->isReadOnly());
    EXPECT_TRUE(w->SpeedButton1->isHidden());
    const QString before = openers.str("gzbh");
    w->SpeedButton58Click();
    EXPECT_NE(w->Edit20->text(), before);
    EXPECT_EQ(w->Edit20->text(), openers.str("gzbh"));
    rec().clear();
    w->reject();
    EXPECT_TRUE(rec().messages.isEmpty());
}

// The goods frame beside the components shows the goods of the line clicked
// or moved to with the keys; switched off at login, its panel is hidden.
TEST_F(StructureWindows, TheGoodsFrameFollowsTheComponentClickedOrMovedTo)
{
    cur_sz.spxjl = 1;
    auto w = window("update", "H1");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(w->Panel99->isVisible());
    auto *frame = w->findChild<Tsp_sp01_frm *>("sp_sp01_frm1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->currentGoods(), "");
    qv::DataGrid *grid = w->lines->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->gridModel()->index(1, 2)).center());
    EXPECT_EQ(frame->currentGoods(), "P2");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(frame->currentGoods(), "P1");
    w->reject();

    cur_sz.spxjl = 0;
    auto off = window("update", "H1");
    off->show();
    EXPECT_FALSE(off->Panel99->isVisible());
}

// Leaving unsaved work asks first; 否 keeps the window open. Unsaved work is
// an enabled 保存: a new structure with its header typed and no line closes
// without a question, 修改 asks at once.
TEST_F(StructureWindows, ClosingUnsavedWorkAsks)
{
    const struct {
        const char *mode, *gzbh;
        bool header, asked;
    } cases[] = {{"add", "", false, false}, {"add", "", true, false}, {"update", "H1", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.header ? " with a header" : ""));
        auto typed = window(c.mode, c.gzbh);
        if (c.header) {
            typed->Edit21->setText("P1");
            typed->Edit26->setText("2");
            typed->Edit27->setText("试制");
        }
        typed->setResult(-1);
        rec().clear();
        rec().answers = {false};
        typed->reject();
        EXPECT_EQ(rec().texts(), c.asked ? QStringList{"数据没有保存,真的要退出吗?"} : QStringList{});
        EXPECT_EQ(typed->result(), c.asked ? -1 : int(QDialog::Rejected));
    }
    rec().clear();

    auto w = window("add");
    addLine(*w, "P1", 1);
    w->setResult(-1);
    rec().answers = {false};
    w->reject();
    EXPECT_EQ(rec().texts(), QStringList{"数据没有保存,真的要退出吗?"});
    EXPECT_EQ(w->result(), -1);
    rec().answers = {true};
    w->reject();
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
}

// The list's 添加/修改/查看/查询 open their windows; 查看 hands over the
// components the list holds.
TEST_F(StructureWindows, ListOpensTheEditWindowAndTheQueryDialog)
{
    Tsp_spgz_frm list;
    qv::RegisterBrowser *b = list.frame();
    for (QToolButton *t : {b->SpeedButton2, b->SpeedButton3, b->SpeedButton82, b->SpeedButton5})
        EXPECT_TRUE(t->isEnabled()) << t->objectName().toStdString();
    ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"H1"}));
    QStringList seen;
    rec().onModal = [&](QDialog *d) {
        if (auto *e = qobject_cast<Tsp_spgzadd_frm *>(d)) {
            seen << e->lx + ":" + e->Edit20->text() + ":" + QString::number(e->lines->lines()->recordCount());
            EXPECT_EQ(e->ADOQuery_mx_temp, e->lx == "look" ? &list.ClientDataSet1 : nullptr);
        } else if (auto *f = qobject_cast<Tsp_spgzfind_frm *>(d)) {
            f->Edit1->setText("H2");
            f->SpeedButton1->click();
            seen << "find";
        }
        return int(QDialog::Rejected);
    };
    b->SpeedButton2Click();
    b->SpeedButton3Click();
    b->SpeedButton82Click();
    b->SpeedButton5Click();
    EXPECT_EQ(seen, QStringList({"add::0", "update:H1:2", "look:H1:2", "find"}));
    ASSERT_EQ(b->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(b->ADOQuery1.str("gzbh"), "H2");
    EXPECT_EQ(list.last_mx_gzbh, "H2");
}

// The list and the picker: the goods view right of the lists (hidden while
// the login shows none) follows a click in either grid, the components stand
// on their page, and a picker that cannot read the components of the
// structure clicked says so.
TEST_F(StructureWindows, TheGoodsViewFollowsAClickInEitherGrid)
{
    cur_sz.spxjl = 1;
    Tsp_spgz_frm list;
    Tsp_spgzselect_frm picker;
    struct Host {
        const char *name;
        QWidget *window;
        qv::RegisterBrowser *frame;
        qv::DataGrid *components;
        QWidget *panel;
        Tsp_sp01_frm *view;
    };
    const Host hosts[] = {
        {"list", &list, list.frame(), list.DBGridEh2, list.Panel99, list.sp_sp01_frm1},
        {"picker", &picker, picker.frame(), picker.DBGridEh2, picker.Panel99, picker.sp_sp01_frm1},
    };
    auto click = [](qv::DataGrid *grid, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->gridModel()->index(row, 1)).center());
    };
    for (const Host &h : hosts) {
        SCOPED_TRACE(h.name);
        h.window->resize(1200, 700);
        h.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window));
        EXPECT_EQ(h.panel->objectName(), "Panel99");
        EXPECT_EQ(h.view->objectName(), "sp_sp01_frm1");
        EXPECT_TRUE(h.panel->isVisible());
        EXPECT_EQ(h.frame->detailPages()->tabText(h.frame->detailPages()->indexOf(h.components)), "商品构造明细");
        qv::Dataset &rows = h.frame->ADOQuery1;
        ASSERT_TRUE(rows.locate("gzbh", {"H2"}));
        click(h.frame->DBGridEh1, rows.currentRow());
        EXPECT_EQ(h.view->currentGoods(), "P1"); // the product
        ASSERT_TRUE(rows.locate("gzbh", {"H1"}));
        click(h.frame->DBGridEh1, rows.currentRow());
        EXPECT_EQ(h.view->currentGoods(), "AB01");
        click(h.components, 1);
        EXPECT_EQ(h.view->currentGoods(), "P2"); // the component
        EXPECT_TRUE(rec().messages.isEmpty());
    }

    picker.last_mx_gzbh.clear();
    run("alter table sp_spgzjlb rename to sp_spgzjlb_gone");
    click(picker.frame()->DBGridEh1, picker.frame()->ADOQuery1.currentRow());
    run("alter table sp_spgzjlb_gone rename to sp_spgzjlb");
    EXPECT_EQ(rec().texts(), QStringList{"加载商品构造表记录时出现错误!"});
    list.hide();
    picker.hide();

    cur_sz.spxjl = 0;
    Tsp_spgz_frm listOff;
    Tsp_spgzselect_frm pickerOff;
    EXPECT_TRUE(listOff.Panel99->isHidden());
    EXPECT_TRUE(pickerOff.Panel99->isHidden());
}

// 添加 and 修改 open the edit window maximised (as the document windows: a
// window manager taking the state back as it opens is answered), 查看 the
// screen less 100 wide and 50 high: from the list and from the picker.
TEST_F(StructureWindows, TheEditWindowFillsTheScreen)
{
    Tsp_spgz_frm list;
    Tsp_spgzselect_frm picker;
    const QSize screen = list.screen()->availableGeometry().size();
    const QString look = QStringLiteral("look:%1x%2").arg(screen.width() - 100).arg(screen.height() - 50);
    for (qv::RegisterBrowser *b : {list.frame(), picker.frame()}) {
        ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"H1"}));
        QStringList seen;
        rec().onModal = [&seen](QDialog *d) {
            auto *e = qobject_cast<Tsp_spgzadd_frm *>(d);
            if (!e)
                return int(QDialog::Rejected);
            if (e->windowState() & Qt::WindowMaximized) {
                e->show();
                qvtest::pump();
                // the window manager's first word: not maximised
                e->overrideWindowState(Qt::WindowNoState);
                qvtest::pump();
                seen << e->lx + ((e->windowState() & Qt::WindowMaximized) ? QStringLiteral(":max")
                                                                           : QStringLiteral(":lost"));
                e->hide();
            } else {
                e->show(); // sized again as it shows
                qvtest::pump();
                seen << e->lx + QStringLiteral(":%1x%2").arg(e->frameGeometry().width()).arg(e->frameGeometry().height());
                e->hide();
            }
            return int(QDialog::Rejected);
        };
        b->SpeedButton2Click();
        b->SpeedButton3Click();
        b->SpeedButton82Click();
        rec().onModal = nullptr;
        EXPECT_EQ(seen, (QStringList{"add:max", "update:max", look}));
    }
}

// The query dialog's boxes, each alone: exact number and product, remark and
// name anywhere, category subtree, unit; all that match, newest first.
TEST_F(StructureWindows, QueryDialogConditions)
{
    Tsp_spgzfind_frm f;
    qv::Dataset found;
    f.ADOQuery_gd_temp = &found;
    f.setStatement(qv::stock::structureSelectSql(true), "a.id desc");
    const struct Case {
        QLineEdit *box;
        const char *text;
        QString flbh;
        QStringList found;
    } cases[] = {
        {f.Edit1, "H1", {}, {"H1"}},
        {f.Edit1, "H", {}, {}},
        {f.Edit2, "整", {}, {"H1"}},
        {f.Edit21, "P1", {}, {"H2"}},
        {f.Edit21, "p", {}, {}},
        {f.Edit22, "风", {}, {"OFF", "BARE", "H0", "H1"}},
        {f.Edit23, "电器", "0001", {"OFF", "BARE", "H0", "H2", "H1"}},
        {f.Edit23, "配件", "000101", {"H2"}},
        {f.Edit22, "'", {}, {}},
    };
    for (const Case &c : cases) {
        c.box->setText(QString::fromUtf8(c.text));
        f.flbh = c.flbh;
        f.SpeedButton1->click();
        QStringList numbers;
        for (found.first(); !found.eof(); found.next())
            numbers << found.str("gzbh");
        EXPECT_EQ(numbers, c.found) << c.text;
        c.box->clear();
    }
    f.ComboBox22->setCurrentText("个");
    f.SpeedButton1->click();
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.str("gzbh"), "H2");
    EXPECT_EQ(found.str("spsj"), "30"); // the picker's prices come along
    EXPECT_TRUE(rec().messages.isEmpty()) << rec().last().toStdString();
}

// The picker: 选中 asks for a quantity and writes the product line and the
// component lines, scaled and priced, into the caller's two lines.
class StructurePickerWindow : public StructureWindows {
protected:
    void SetUp() override
    {
        StructureWindows::SetUp();
        for (qv::Dataset *ds : {&product, &parts}) {
            for (const char *f : {"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc", "sptxm"})
                ds->addField(QString::fromLatin1(f), qv::FieldType::String);
            for (const char *f : {"sl", "dj", "je"})
                ds->addField(QString::fromLatin1(f), qv::FieldType::Float);
            ds->createDataset();
        }
    }
    void TearDown() override
    {
        qv::stock::freeStructurePicker();
        StructureWindows::TearDown();
    }
    qv::stock::StructurePickTargets targets(const QString &source, int mode = 2)
    {
        qv::stock::StructurePickTargets t;
        t.product.lines = &product;
        t.parts.lines = &parts;
        t.product.mode = t.parts.mode = mode;
        t.product.pricing.priceSource = t.parts.pricing.priceSource = source;
        t.product.warehouse = "成品库";
        t.parts.warehouse = "材料库";
        t.proposedQuantity = "1";
        return t;
    }
    /// Chooses `gzbh` in a picker for `t`, typing `typed` into the prompt
    /// (empty: 退出); what the prompt was shown is counted.
    void choose(Tsp_spgzselect_frm &p, const QString &gzbh, const QString &typed)
    {
        ASSERT_TRUE(p.frame()->ADOQuery1.locate("gzbh", {gzbh})) << gzbh.toStdString();
        rec().onModal = [&](QDialog *d) {
            auto *prompt = qobject_cast<Tsp_slselect_frm *>(d);
            if (!prompt)
                return int(QDialog::Rejected);
            ++prompts;
            if (typed.isEmpty()) {
                prompt->SpeedButton2Click();
                return int(QDialog::Rejected);
            }
            prompt->Edit1->setText(typed);
            prompt->SpeedButton1Click();
            return prompt->result();
        };
        p.SpeedButton10Click();
    }
    static QStringList linesOf(qv::Dataset &ds)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            ds.moveTo(r);
            out << ds.str("spbh") + "=" + ds.text("sl") + "=" + ds.text("dj") + "=" + ds.text("je");
        }
        return out;
    }
    qv::Dataset product, parts;
    int prompts = 0;
};

TEST_F(StructurePickerWindow, ChoosingWritesScaledAndPricedLines)
{
    const struct Case {
        const char *gzbh, *typed, *source;
        QStringList product, parts;
    } cases[] = {
        {"H1", "3", "7", {"AB01=3=0=0"}, {"P1=6=0=0", "P2=1.5=0=0"}},
        {"H2", "5", "6", {"P1=5=30=150"}, {"P2=7.5=2=15"}},
        {"H0", "4", "7", {"AB01=4=0=0"}, {"P1=0=0=0"}},
        {"H1", "0", "1", {"AB01=0=50=0"}, {"P1=0=20=0", "P2=0=1.5=0"}},
        {"BARE", "2", "7", {"AB01=2=0=0"}, {}},
        // the stock price of each line's own warehouse
        {"H1", "1", "8", {"AB01=1=48=48"}, {"P1=2=19=38", "P2=0.5=1.25=0.63"}},
    };
    for (const Case &c : cases) {
        product.removeAll();
        parts.removeAll();
        Tsp_spgzselect_frm p;
        p.targets = targets(QString::fromUtf8(c.source));
        p.CheckBox1->setChecked(true);
        choose(p, QString::fromUtf8(c.gzbh), QString::fromUtf8(c.typed));
        EXPECT_EQ(linesOf(product), c.product) << c.gzbh << " " << c.typed << " " << c.source;
        EXPECT_EQ(linesOf(parts), c.parts) << c.gzbh << " " << c.typed << " " << c.source;
    }
    product.first();
    EXPECT_EQ(product.str("spmc") + product.str("spflbh") + product.str("spdwmc"), "风扇0001台");
    EXPECT_TRUE(rec().messages.isEmpty()) << rec().last().toStdString();
}

// Refusals before the prompt, 退出 in the prompt, a caller whose lines are
// not stock lines: nothing is written.
TEST_F(StructurePickerWindow, NothingIsWrittenWithoutAQuantityOrATarget)
{
    Tsp_spgzselect_frm p;
    p.targets = targets("7");
    p.CheckBox1->setChecked(true);
    choose(p, "OFF", "1");
    EXPECT_EQ(rec().texts(), QStringList{"商品编号D1已经停用!"});
    run("update sp_spb set spty = 'Y' where spbh = 'P1'");
    rec().clear();
    choose(p, "H2", "1");
    EXPECT_EQ(rec().texts(), QStringList{"此商品信息已停用!"});
    EXPECT_EQ(prompts, 0);
    run("update sp_spb set spty = 'N' where spbh = 'P1'");

    choose(p, "H1", "");
    EXPECT_EQ(prompts, 1);
    p.targets = targets("7", 0);
    choose(p, "BARE", "2");
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(p.liv_sl, 2);
    EXPECT_TRUE(product.isEmpty());
    EXPECT_TRUE(parts.isEmpty());
}

// Each showing starts in the structure-number search box (构造编号%).
TEST_F(StructurePickerWindow, ShowingStartsInTheNumberSearchBox)
{
    Tsp_spgzselect_frm p;
    p.frame()->Edit2->setFocus();
    p.FormShow();
    EXPECT_EQ(p.focusWidget(), p.frame()->Edit1);
}

// 连续选择 is remembered for the next picker; unticked, a choice closes it.
TEST_F(StructurePickerWindow, ContinuousChoiceIsRemembered)
{
    {
        Tsp_spgzselect_frm p;
        EXPECT_TRUE(p.CheckBox1->isChecked());
        EXPECT_EQ(p.objectName(), "sp_spgzselect_frm");
        p.CheckBox1->setChecked(false);
        p.CheckBox1Click();
    }
    Tsp_spgzselect_frm p;
    EXPECT_FALSE(p.CheckBox1->isChecked());
    p.targets = targets("7");
    choose(p, "BARE", "1");
    EXPECT_EQ(linesOf(product), QStringList{"AB01=1=0=0"});
    EXPECT_EQ(p.result(), int(QDialog::Accepted));
    p.CheckBox1->setChecked(true);
    p.CheckBox1Click();
}

// Unticked 连续选择: a line that cannot be added ends the choice with its
// message and the picker stays open; the lines already added stay.
TEST_F(StructurePickerWindow, AFailedChoiceKeepsThePickerOpen)
{
    const struct Case {
        const char *why, *source, *warehouse;
        bool refuseP2; ///< the caller's line rules refuse the component P2
        QStringList product, parts;
        const char *told; ///< empty: the stock price's own message
    } cases[] = {
        {"a component the caller's lines refuse", "6", "材料库", true, {"AB01=1=99=99"}, {"P1=2=30=60"},
         "添加商品编号P2时出现错误!"},
        {"no stock price without a warehouse", "8", "", false, {"AB01=1=48=48"}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        product.removeAll();
        parts.removeAll();
        parts.beforePost = nullptr;
        if (c.refuseP2)
            parts.beforePost = [](qv::Dataset &ds) {
                if (ds.str("spbh") == QLatin1String("P2"))
                    throw qv::DatasetError(QStringLiteral("refused"));
            };
        Tsp_spgzselect_frm p;
        p.CheckBox1->setChecked(false);
        p.targets = targets(QString::fromUtf8(c.source));
        p.targets.parts.warehouse = QString::fromUtf8(c.warehouse);
        rec().clear();
        choose(p, "H1", "1");
        EXPECT_EQ(linesOf(product), c.product);
        EXPECT_EQ(linesOf(parts), c.parts);
        ASSERT_EQ(rec().texts().size(), 1) << rec().texts().join('|').toStdString();
        if (*c.told)
            EXPECT_EQ(rec().texts().first(), QString::fromUtf8(c.told));
        EXPECT_NE(p.result(), int(QDialog::Accepted)) << "the picker stays open";
    }
    parts.beforePost = nullptr;
}

} // namespace
