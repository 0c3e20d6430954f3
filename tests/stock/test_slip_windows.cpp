// The slips' edit windows at work: goods entry in the line bar and the
// grid, the close question, walking the list in look mode, 审核 and 打印
// through the list, what follows a save, the rights of the tool bar, and an
// update that is refused or fails and is saved again from the same window.
// The account set is the stock documents' with goods for the line bar.
#include "stock_fixture.h"
#include "shell/cur_user.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "shell/sp_report_services.h"
#include "stock/slips.h"

#include <QAbstractItemView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using qv::docs::DocDraft;
using qv::docs::DocEditWindow;
using qv::stock::Slip;

class SlipWindows : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj, sptxm, spty) values"
            " ('B01', '饼干', '包', 8, 10.5, '', 'N'), ('S1', '停用糖', '包', 1, 2, '', 'Y'),"
            " ('D1', '豆甲', '包', 1, 2, '7777', 'N'), ('D2', '豆乙', '包', 1, 3, '7777', 'N');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('G2', '6901')");
    }

    static const Slip &usage() { return qv::stock::slips()[3]; }
    static const Slip &production() { return qv::stock::slips()[2]; }

    std::unique_ptr<DocEditWindow> open(const Slip &s, const char *mode, qv::Dataset *header = nullptr,
                                        qv::docs::DocListLink *list = nullptr)
    {
        auto w = std::make_unique<DocEditWindow>(qv::stock::slipEditConfig(s), QString::fromLatin1(mode));
        w->lx = QString::fromLatin1(mode);
        w->ADOQuery_gd_temp = header;
        w->list = list;
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
    /// A usage slip of G1 ×2 and G2 ×1 in 主仓库, saved; its number.
    QString savedUsage()
    {
        DocDraft d;
        d.values = {{"DateTimePicker1", "2026-12-14"}, {"ComboBox120", "主仓库"}};
        d.lines << QVariantMap{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", 2.0}, {"dj", 3.0},
                               {"je", 6.0}}
                << QVariantMap{{"spbh", "G2"}, {"spmc", "雪碧"}, {"spdwmc", "瓶"}, {"sl", 1.0}, {"dj", 2.0},
                               {"je", 2.0}};
        EXPECT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::slipEditConfig(usage()), d,
                                         qv::docs::tableAnswerer({}, true)));
        return d.djbh;
    }
    static QString line(qv::Dataset *ds)
    {
        return ds->str("spbh") + "=" + ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je");
    }
    static QToolButton *button(QWidget *w, const char *name) { return qvtest::child<QToolButton>(w, name); }
    /// A new usage slip over `list` in 主仓库 with one line of G1.
    std::unique_ptr<DocEditWindow> typedUsage(qv::docs::DocListWindow &list)
    {
        auto w = open(usage(), "add", list.headerQuery(), &list);
        warehouse(*w, "主仓库");
        w->lines()->codeBox()->setText("G1");
        w->lines()->SpeedButton7Click();
        return w;
    }
    /// The dialogs `act` shows (a print preview among them), each closed at once.
    int dialogsOf(const std::function<void()> &act)
    {
        qv::ReportHost host(nullptr);
        qv::setReportHost(&host);
        int shown = 0;
        rec().onModal = [&shown](QDialog *) {
            ++shown;
            return 0;
        };
        act();
        rec().onModal = nullptr;
        qv::setReportHost(nullptr);
        return shown;
    }
    static void warehouse(DocEditWindow &w, const char *name)
    {
        qvtest::child<QComboBox>(&w, "ComboBox120")->setEditText(QString::fromUtf8(name));
    }
};

// The line bar of a usage slip (retail price): one match adds a line and
// selects the box, two open the goods picker, a stopped goods is refused; an
// extra barcode is found before the goods' own and keeps the typed barcode.
TEST_F(SlipWindows, LineBarEntry)
{
    struct Case {
        const char *name;
        const char *code, *barcode;
        const char *message; ///< "" for none
        int pickers;
        const char *line;    ///< spbh=sl=dj=je=sptxm, "" for no line
    };
    const Case cases[] = {
        {"OneNumberMatch", "B0", "", "", 0, "B01=0=10.5=0="},
        {"TwoNumberMatches", "G", "", "", 1, ""},
        {"StoppedGoods", "S1", "", "此商品信息已停用!", 0, ""},
        {"UnknownNumber", "ZZ", "", "没有这个商品编号!", 0, ""},
        {"NothingTyped", "", "", "请输入商品编号或条码!", 0, ""},
        {"ExtraBarcodeBeforeOwn", "", "6901", "", 0, "G2=0=2.5=0=6901"},
        {"BarcodeOfTwoGoods", "", "7777", "", 1, ""},
        {"NumberBoxWins", "B01", "6901", "", 0, "B01=0=10.5=0="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        auto w = open(usage(), "add");
        qv::docs::DocLines *l = w->lines();
        l->codeBox()->setText(QString::fromLatin1(c.code));
        l->barcodeBox()->setText(QString::fromLatin1(c.barcode));
        EXPECT_EQ(dialogsOf([l] { l->SpeedButton7Click(); }), c.pickers);
        EXPECT_EQ(rec().texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        qv::Dataset *ds = l->lines();
        if (!*c.line) {
            EXPECT_EQ(ds->recordCount(), 0);
            continue;
        }
        ASSERT_EQ(ds->recordCount(), 1);
        EXPECT_EQ(line(ds) + "=" + ds->str("sptxm"), QString::fromLatin1(c.line));
        QLineEdit *typed = *c.code ? l->codeBox() : l->barcodeBox();
        EXPECT_EQ(typed->selectedText(), typed->text());
    }
}

// A line edited in the grid: the amount follows quantity and price unless
// typed, a changed goods number refills the line, blanks around the same
// number change nothing, figures round to their formats, a negative quantity
// stays in editing with its text, and price source "8" without a warehouse
// cancels the line with the stock price's own message.
TEST_F(SlipWindows, GridEditsAndTheLineCheck)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, const char *>> typed; ///< posted one after another
        const char *line;                                   ///< spbh=sl=dj=je=bz after the posts
        const char *refusal = "";
    };
    const Case cases[] = {
        {"QuantityGivesTheAmount", {{"sl", "3"}}, "B01=3=10.5=31.5="},
        {"TypedAmountStaysUntilTheQuantityChanges", {{"sl", "3"}, {"je", "20"}}, "B01=3=10.5=20="},
        {"QuantityAfterATypedAmount", {{"je", "20"}, {"sl", "2"}}, "B01=2=10.5=21="},
        {"ChangedGoodsRefillsTheLine", {{"sl", "3"}, {"bz", "旧"}, {"spbh", "G2"}}, "G2=0=2.5=0="},
        {"BlanksAroundTheSameNumber", {{"sl", "3"}, {"bz", "留"}, {"spbh", " B01 "}}, "B01=3=10.5=31.5=留"},
        {"RoundedFigures", {{"dj", "1.115"}, {"sl", "2.345"}}, "B01=2.35=1.12=2.63="},
        {"NegativeQuantity", {{"sl", "-1"}}, "", "必须为不能小于零的小数类型的数量!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        auto w = open(usage(), "add");
        qv::docs::DocLines *l = w->lines();
        l->codeBox()->setText("B01");
        l->SpeedButton7Click();
        qv::Dataset *ds = l->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        bool posted = true;
        for (const auto &[field, text] : c.typed) {
            ds->edit();
            ds->setValue(QString::fromLatin1(field), QString::fromUtf8(text));
            posted = l->postPending();
        }
        if (*c.refusal) {
            EXPECT_FALSE(posted);
            EXPECT_TRUE(rec().last().endsWith(QString::fromUtf8(c.refusal))) << rec().last().toStdString();
            EXPECT_EQ(ds->state(), qv::Dataset::Edit);
            ds->cancel();
            continue;
        }
        EXPECT_TRUE(posted) << rec().texts().join('|').toStdString();
        EXPECT_EQ(line(ds) + "=" + ds->str("bz"), QString::fromUtf8(c.line));
    }

    // price source "8" of a warehouse that does not exist
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_dj', '单价', 'N', '8')");
    rec().clear();
    auto w = open(usage(), "add");
    warehouse(*w, "无此仓");
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(rec().texts(), QStringList{"没有这个仓库:无此仓,取不到库存成本价!"});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
}

// 删除全部 asks once and leaves nothing to save or delete; the ellipsis of a
// slip looked at opens no picker.
TEST_F(SlipWindows, DeleteAllAndTheEllipsisInLookMode)
{
    auto w = open(usage(), "add");
    for (const char *goods : {"G1", "B01"}) {
        w->lines()->codeBox()->setText(goods);
        w->lines()->SpeedButton7Click();
    }
    rec().clear();
    rec().answers = {true};
    w->lines()->SpeedButton_delallClick();
    EXPECT_EQ(questions(), QStringList{"真的要删除全部数据吗?"});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
    for (const char *b : {"SpeedButton2", "SpeedButton10", "SpeedButton_delall"})
        EXPECT_FALSE(button(w.get(), b)->isEnabled()) << b;

    const QString djbh = savedUsage();
    qv::Dataset header;
    header.open(db(), "select * from sp_lydb where djbh = :d", {{"d", djbh}});
    auto look = open(usage(), "look", &header);
    ASSERT_EQ(look->lines()->lines()->recordCount(), 2);
    EXPECT_EQ(dialogsOf([&look] { look->lines()->DBGridEh1Columns0EditButtonClick(); }), 0);
}

// The unit column's current cell shows a drop-down button whose click drops
// the unit names of the register; the list keeps 20 rows and can be sized.
TEST_F(SlipWindows, UnitColumnDropsTheUnitNames)
{
    run("insert into sp_dwb (dwmc) values ('瓶'), ('包'), ('箱')");
    auto w = open(usage(), "add");
    w->lines()->codeBox()->setText("B01");
    w->lines()->SpeedButton7Click();
    qv::DataGrid *grid = w->lines()->grid();
    qv::DataGridColumn *unit = grid->columnByField(QStringLiteral("spdwmc"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->pickList(), (QStringList{"包", "瓶", "箱"}));
    EXPECT_EQ(unit->dropDownRows(), 20);
    EXPECT_TRUE(unit->autoDropDown());
    EXPECT_TRUE(unit->dropDownSizable());
    w->resize(1400, 700); // the unit cell whole in view
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    int column = 0;
    while (grid->column(column) != unit)
        ++column;
    const QModelIndex cell = grid->model()->index(0, column);
    grid->setCurrentIndex(cell);
    const QRect button = grid->editButtonRect(cell);
    ASSERT_FALSE(button.isEmpty()) << "no button on the unit cell";
    EXPECT_EQ(unit->shownButtonStyle(), qv::DataGridColumn::DropDownButton);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    auto *combo = qobject_cast<QComboBox *>(grid->openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->count(), 3);
    combo->hidePopup();
}

// Closing: an update window left as it came asks, an add window without
// lines closes at once.
TEST_F(SlipWindows, TheCloseQuestion)
{
    savedUsage();
    qv::Dataset header;
    header.open(db(), "select * from sp_lydb");
    auto w = open(usage(), "update", &header);
    int finished = 0;
    QObject::connect(w.get(), &QDialog::finished, [&finished] { ++finished; });
    rec().clear();
    rec().answers = {false};
    w->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据没有保存,真的要退出吗?"});
    EXPECT_EQ(finished, 0);

    auto fresh = open(usage(), "add");
    int freshFinished = 0;
    QObject::connect(fresh.get(), &QDialog::finished, [&freshFinished] { ++freshFinished; });
    rec().clear();
    fresh->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(freshFinished, 1);
}

// 上一笔/下一笔 of a production receipt looked at: disabled at the ends of the
// list, and a row of another number series closes the window with its text.
TEST_F(SlipWindows, WalkingTheList)
{
    run("insert into sp_scrkb (djbh, kdrq, ckbh, ckmc, ze) values ('KA2612140001', '2026-12-14', '01', '主仓库', 0),"
        " ('KA2612140002', '2026-12-14', '01', '主仓库', 0), ('KL2612140001', '2026-12-14', '01', '主仓库', 0)");
    struct Case {
        const char *name;
        const char *sql;
        bool last; ///< opened on the last row, else on the first
        bool previous, next;
    };
    const Case cases[] = {
        {"OneRow", "select * from sp_scrkb where djbh = 'KA2612140001'", false, false, false},
        {"FirstRow", "select * from sp_scrkb where djbh like 'KA%' order by djbh", false, false, true},
        {"LastRow", "select * from sp_scrkb order by djbh desc", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::Dataset header;
        header.open(db(), QString::fromLatin1(c.sql));
        c.last ? header.last() : header.first();
        auto w = open(production(), "look", &header);
        EXPECT_EQ(button(w.get(), "SpeedButton57")->isEnabled(), c.previous);
        EXPECT_EQ(button(w.get(), "SpeedButton58")->isEnabled(), c.next);
        if (!c.last)
            continue;
        int finished = 0;
        QObject::connect(w.get(), &QDialog::finished, [&finished] { ++finished; });
        w->SpeedButton57Click();
        EXPECT_EQ(qvtest::child<QLineEdit>(w.get(), "Edit6")->text(), "KA2612140002");
        EXPECT_TRUE(button(w.get(), "SpeedButton58")->isEnabled());
        rec().clear();
        w->SpeedButton57Click();
        EXPECT_EQ(rec().texts(), QStringList{"上一笔不是生产入库!"});
        EXPECT_EQ(finished, 1);
    }
}

// 审核 and 打印 of a saved slip through its list: 审核 posts it and turns
// itself off; 打印 while the list stands elsewhere reads the slip alone.
TEST_F(SlipWindows, ApproveAndPrintThroughTheList)
{
    qv::docs::DocListWindow list(qv::stock::slipFamily(usage()));
    list.reopenHeader("select * from sp_lydb order by id desc");
    auto w = typedUsage(list);
    rec().clear();
    rec().answers = {true};
    w->SpeedButton2Click();
    rec().answers = {true, true};
    w->SpeedButton60Click();
    const QString djbh = qvtest::child<QLineEdit>(w.get(), "Edit6")->text();
    EXPECT_EQ(value("select sfsh from sp_lydb"), "Y") << rec().texts().join('|').toStdString();
    EXPECT_FALSE(button(w.get(), "SpeedButton60")->isEnabled());
    EXPECT_EQ(list.headerQuery()->str("sfsh"), "Y");

    list.reopenHeader("select * from sp_lydb where false");
    EXPECT_EQ(dialogsOf([&w] { w->SpeedButton9Click(); }), 1);
    EXPECT_EQ(list.headerQuery()->recordCount(), 1);
    EXPECT_EQ(list.headerQuery()->str("djbh"), djbh);
}

// What follows a save: "1" a new empty slip (开新单 off again), "2" the
// print, anything else the slip frozen with 开新单 on.
TEST_F(SlipWindows, AfterSave)
{
    struct Case {
        const char *code;
        bool emptied;
        int previews;
    };
    const Case cases[] = {{"1", true, 0}, {"2", false, 1}, {"3", false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        run("delete from sp_kdszb");
        qv::exec(db(), "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_bcwdjh', '保存完单据后', 'N', :s)",
                 {{"s", QString::fromLatin1(c.code)}});
        qv::docs::DocListWindow list(qv::stock::slipFamily(usage()));
        auto w = typedUsage(list);
        rec().clear();
        rec().answers = {true};
        EXPECT_EQ(dialogsOf([&w] { w->SpeedButton2Click(); }), c.previews) << rec().texts().join('|').toStdString();
        const QString number = qvtest::child<QLineEdit>(w.get(), "Edit6")->text();
        EXPECT_EQ(number.isEmpty(), c.emptied);
        EXPECT_EQ(w->lines()->lines()->recordCount(), c.emptied ? 0 : 1);
        EXPECT_EQ(button(w.get(), "SpeedButton1")->isEnabled(), !c.emptied);
        EXPECT_EQ(button(w.get(), "SpeedButton2")->isEnabled(), false);
    }
    EXPECT_EQ(value("select count(*) from sp_lydb"), "3");
}

// 审核 and 打印 shown by the operator's rights; operator 00000 has them all.
TEST_F(SlipWindows, RightsOfTheToolBar)
{
    struct Case {
        const char *czybh, *rights;
        bool approve, print;
    };
    const Case cases[] = {
        {"00001", "", false, false},
        {"00001", "06a4f1k5z_2/", true, false},
        {"00001", "06a4f1k5z_2/06a4f1k8z_2/", true, true},
        {"00000", "", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.czybh) + c.rights);
        cur_user.czybh = QString::fromLatin1(c.czybh);
        cur_user.czyqx = QString::fromLatin1(c.rights);
        auto w = open(usage(), "add");
        EXPECT_EQ(!button(w.get(), "SpeedButton60")->isHidden(), c.approve);
        EXPECT_EQ(!button(w.get(), "SpeedButton9")->isHidden(), c.print);
    }
}

// An update that deletes one line and changes another, first refused (the
// slip approved elsewhere) or failing in its header write, writes nothing;
// once the obstacle is gone the same window's save writes one delete and
// one update by id and the operator again.
TEST_F(SlipWindows, UpdateRefusedOrFailedThenSaved)
{
    run("create table line_log (op text);"
        "create function log_line() returns trigger language plpgsql as"
        " $$ begin insert into line_log values (tg_op); return null; end $$;"
        "create trigger log_line after insert or update or delete on sp_lydjlb"
        " for each row execute function log_line();"
        "create function refuse_header() returns trigger language plpgsql as"
        " $$ begin raise exception 'header refused'; end $$;");
    struct Case {
        const char *name;
        const char *block, *unblock;
        const char *message;
    };
    const Case cases[] = {
        {"ApprovedElsewhereThenReversed", "update sp_lydb set sfsh = 'Y'", "update sp_lydb set sfsh = 'N'",
         "此单据已经审核了,不能修改!"},
        {"HeaderWriteFails",
         "create trigger refuse_header before update on sp_lydb for each row execute function refuse_header()",
         "drop trigger refuse_header on sp_lydb", "保存数据时出现错误!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_lydjlb; delete from sp_lydb");
        const QString djbh = savedUsage();
        run("update sp_lydb set czybh = 'X', czrq = '2000-01-01'; delete from line_log");
        const QString g1 = value("select id from sp_lydjlb where spbh = 'G1'");
        qv::Dataset header;
        header.open(db(), "select * from sp_lydb");
        auto w = open(usage(), "update", &header);
        qv::Dataset *ds = w->lines()->lines();
        ASSERT_TRUE(ds->locate("spbh", {"G2"}));
        ds->remove();
        ASSERT_TRUE(ds->locate("spbh", {"G1"}));
        ds->edit();
        ds->setValue("sl", "5");
        ASSERT_TRUE(w->lines()->postPending());

        run(c.block);
        rec().clear();
        w->SpeedButton2Click();
        ASSERT_EQ(rec().texts().size(), 1);
        EXPECT_TRUE(rec().last().startsWith(QString::fromUtf8(c.message))) << rec().last().toStdString();
        EXPECT_EQ(rows("select spbh || '=' || trim_scale(sl) from sp_lydjlb order by spbh"),
                  (QStringList{"G1=2", "G2=1"}));
        EXPECT_EQ(value("select czybh from sp_lydb"), "X");

        run(c.unblock);
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{});
        EXPECT_EQ(rows("select id || '=' || spbh || '=' || trim_scale(sl) from sp_lydjlb"),
                  QStringList{g1 + "=G1=5"});
        EXPECT_EQ(rows("select op from line_log order by op"), (QStringList{"DELETE", "UPDATE"}));
        EXPECT_EQ(rows("select djbh || czybh || (czrq > '2000-01-01') || trim_scale(ze) from sp_lydb"),
                  QStringList{djbh + "00000true15"});
    }
}

} // namespace
