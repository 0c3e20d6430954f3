// The advance offsets through their windows: the list's tool bar, 冲款 in the
// offset window (read-only header, lines from the line bar, its save), 删除
// and 完成 from the list, a save refused for a voucher reversed meanwhile or
// a total above the advance, printing after the save, the receipt side's
// words, and the query dialog's selection of advances.
//
// The account set: supplier S01 with the approved purchase documents CJ1
// (500), CJ2 (300, 20 paid) and the return CT1 (200); the approved advance
// YF1 of 800 and the finished advance YF2 of 50. Customer K01 with the
// shipment XC1 (400) and the advance YS1 of 100.
#include "registered_pickers.h"
#include "voucher_window_test.h"

#include "documents/doc_query_dialog.h"
#include "documents/doc_settlement_part.h"
#include "finance/offset_family.h"
#include "finance/offset_side.h"
#include "finance/sp_yfcyfgl.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/editor_commit.h"
#include "support/ui.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

class OffsetWindow : public qvtest::VoucherWindowTest<Tsp_yfcyfglck_frm> {
protected:
    OffsetWindow() : VoucherWindowTest(QStringLiteral("S01"), QStringLiteral("sp_fkdb"), QStringLiteral("sp_fkdjl02b")) {}
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.bbmc = 0;
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S01', '供应甲', 'N'), ('K01', '客户甲', 'N');"
            "insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) values"
            " ('CJ1', '2026-12-01', 'S01', 500, 0, 'Y', 'N', 'N'), ('CJ2', '2026-12-02', 'S01', 300, 20, 'Y', 'N', 'N'),"
            " ('CT1', '2026-12-03', 'S01', 200, 0, 'Y', 'N', 'N');"
            "insert into sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, sfsh, sfzf, sfone) values"
            " ('YF1', '2026-12-04', 'S01', '供应甲', '预付款', 800, '手动生成', 'Y', 'N', 'N'),"
            " ('YF2', '2026-12-04', 'S01', '供应甲', '预付款', 50, '手动生成', 'Y', 'N', 'Y');"
            "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) values"
            " ('XC1', '2026-12-01', 'K01', 400, 0, 'Y', 'N', 'N');"
            "insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, sfsh, sfzf) values"
            " ('YS1', '2026-12-04', 'K01', '客户甲', '预收款', 100, '手动生成', 'Y', 'N');");
    }

    /// The purchase documents' paid amounts and settled flags.
    QStringList documents() { return rows("select djbh || '=' || trim_scale(yje) || sfcw from sp_cgjhb order by djbh"); }
    /// YF1's offset state.
    QString state() { return value("select trim_scale(ycje) || sfone || '=' || coalesce(ckrxm, '-') from sp_fkdb where djbh = 'YF1'"); }

    /// 冲款 on YF1 of `list`: the offset window gets `work`.
    void apply(qv::docs::DocListWindow &list, const std::function<void(Tsp_yfcyfglck_frm &)> &work)
    {
        ASSERT_TRUE(list.headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("YF1")}));
        bool opened = false;
        rec().onModal = [&](QDialog *d) {
            if (auto *w = qobject_cast<Tsp_yfcyfglck_frm *>(d)) {
                opened = true;
                work(*w);
            }
            return 0;
        };
        qvtest::child<QToolButton>(&list, QStringLiteral("SpeedButton3"))->click();
        rec().onModal = nullptr;
        EXPECT_TRUE(opened) << rec().texts().join('|').toStdString();
    }
    static void click(qv::docs::DocListWindow &list, const char *button)
    {
        qvtest::child<QToolButton>(&list, QString::fromLatin1(button))->click();
    }
};

// The list shows the unfinished advances, with its own tool bar; 冲款 opens
// the offset window whose save books the lines; 删除 takes them back; 完成
// marks a partly used advance finished.
TEST_F(OffsetWindow, ApplyRemoveAndFinishFromTheList)
{
    auto list = std::make_unique<Tsp_yfcyfgl_frm>();
    EXPECT_EQ(list->windowTitle(), "预付冲应付管理");
    EXPECT_EQ(list->headerQuery()->recordCount(), 1); // YF2 is finished
    for (const char *hidden : {"SpeedButton2", "SpeedButton60", "SpeedButton7", "SpeedButton8"})
        EXPECT_TRUE(qvtest::child<QToolButton>(list.get(), QString::fromLatin1(hidden))->isHidden()) << hidden;
    EXPECT_EQ(qvtest::child<QToolButton>(list.get(), QStringLiteral("SpeedButton33"))->text(), "完成&B");
    EXPECT_EQ(list->N60->text(), "预付冲应付打印");
    EXPECT_EQ(list->N63->text(), "预付冲应付明细信息");
    click(*list, "SpeedButton66");
    EXPECT_EQ(list->headerQuery()->recordCount(), 2);

    apply(*list, [&](Tsp_yfcyfglck_frm &w) {
        EXPECT_EQ(w.windowTitle(), "冲款");
        EXPECT_FALSE(qvtest::child<QWidget>(&w, QStringLiteral("Edit3"))->isEnabled());
        EXPECT_TRUE(qvtest::child<QWidget>(&w, QStringLiteral("SpeedButton60"))->isHidden());
        EXPECT_EQ(w.captionOf(QStringLiteral("Edit70"))->text(), "预付款总额");
        addLine(w, QStringLiteral("CJ1"));
        addLine(w, QStringLiteral("CJ2"));
        addLine(w, QStringLiteral("CT1"));
        EXPECT_EQ(part(w).lines()->recordCount(), 3) << rec().texts().join('|').toStdString();
        part(w).settlement().setThisTime(1, 200);
        part(w).settlement().setThisTime(2, -100);
        rec().clear();
        w.SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{});
    });
    EXPECT_EQ(documents(), (QStringList{"CJ1=500Y", "CJ2=220N", "CT1=100N"}));
    EXPECT_EQ(state(), "600N=管理员");
    EXPECT_EQ(list->headerQuery()->str(QStringLiteral("ycje")).toDouble(), 600);
    EXPECT_EQ(list->lineQuery()->recordCount(), 3);

    // changed again: one line taken out, the rest booked once
    apply(*list, [&](Tsp_yfcyfglck_frm &w) {
        EXPECT_EQ(part(w).lines()->recordCount(), 3);
        ASSERT_TRUE(part(w).lines()->locate(QStringLiteral("dh"), {QStringLiteral("CT1")}));
        rec().answers = {true};
        part(w).SpeedButton10Click();
        w.SpeedButton2Click();
    });
    EXPECT_EQ(documents(), (QStringList{"CJ1=500Y", "CJ2=220N", "CT1=0N"}));
    EXPECT_EQ(state(), "700N=管理员");

    rec().clear();
    rec().answers = {true};
    click(*list, "SpeedButton4");
    EXPECT_EQ(rec().texts(), QStringList{"删除单据,相关采购单据的付款金额将会相应的调整,真的要删除吗?"});
    EXPECT_EQ(documents(), (QStringList{"CJ1=0N", "CJ2=20N", "CT1=0N"}));
    EXPECT_EQ(state(), "0N=管理员");
    EXPECT_EQ(value("select count(*) from sp_fkdjl02b"), "0");
    rec().clear();
    click(*list, "SpeedButton4");
    EXPECT_EQ(rec().texts(), QStringList{"此单据没有冲款,不用删除!"});

    rec().clear();
    rec().answers = {true};
    click(*list, "SpeedButton33");
    EXPECT_EQ(rec().texts(), QStringList{"真的要标识此单据为完成状态吗?"});
    EXPECT_EQ(state(), "0Y=管理员");
    EXPECT_EQ(list->headerRowColor(list->headerQuery()->currentRow()), QColor(Qt::blue));
    rec().clear();
    click(*list, "SpeedButton33");
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经处于完成状态了!"});
}

// The advances' upper grid in its order on both sides: the currency between
// the type and the total, the offset state after the total.
TEST_F(OffsetWindow, AdvanceColumnsInTheirOrder)
{
    const QStringList expected = {
        "djbh",   "kdrq",   "wldwbh", "wldwmc",     "lx",    "bbmc",  "ze",    "ycje",  "sfone", "ckrxm",
        "ckrq",   "zffs",   "zhmc",   "ysdh",       "dz",    "yb",    "dh",    "shouji", "zk",   "cz",
        "lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji", "sfsh", "shrxm", "sfzf", "zfrxm", "jbrxm", "czyxm",
        "czrq",   "shrq",   "zfrq",   "dddh",       "djlx",  "yddh",  "bz"};
    std::unique_ptr<qv::docs::DocListWindow> lists[] = {std::make_unique<Tsp_yfcyfgl_frm>(),
                                                        std::make_unique<Tsp_yscysgl_frm>()};
    for (const auto &list : lists) {
        QStringList shown;
        for (int i = 0; i < list->DBGridEh1->columnCount(); ++i)
            shown << list->DBGridEh1->column(i)->fieldName();
        EXPECT_EQ(shown, expected) << list->objectName().toStdString();
    }
}

// The save's refusals keep the window open and write nothing: a total above
// the advance (checked before the transaction) and a voucher reversed at
// another workstation (found on the locked row).
TEST_F(OffsetWindow, RefusedSavesWriteNothing)
{
    auto list = std::make_unique<Tsp_yfcyfgl_frm>();
    apply(*list, [&](Tsp_yfcyfglck_frm &w) {
        addLine(w, QStringLiteral("CJ1"));
        addLine(w, QStringLiteral("CJ2"));
        part(w).settlement().setThisTime(1, 301);
        rec().clear();
        w.SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{"本次冲款金额不能大于预付款总额!"});
        part(w).settlement().setThisTime(1, 100);
        run("update sp_fkdb set sfsh = 'N' where djbh = 'YF1'");
        rec().clear();
        w.SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{"此单据还没有审核!"});
        EXPECT_TRUE(qvtest::child<QWidget>(&w, QStringLiteral("SpeedButton2"))->isEnabled());
    });
    EXPECT_EQ(documents(), (QStringList{"CJ1=0N", "CJ2=20N", "CT1=0N"}));
    EXPECT_EQ(value("select count(*) from sp_fkdjl02b"), "0");
}

// A save the database fails tells the operator what failed, keeps the window
// open and writes nothing: a document's paid amount names the document, the
// offset lines their records, the advance's own row the save.
TEST_F(OffsetWindow, FailedSaveNamesWhatFailed)
{
    struct Case {
        const char *refused; ///< the constraint that fails the write
        const char *message;
    };
    static const Case kCases[] = {
        {"alter table sp_cgjhb add constraint refused check (djbh <> 'CJ2' or yje <= 100)", "保存采购单据CJ2时出现错误!"},
        {"alter table sp_fkdjl02b add constraint refused check (bckje < 400)", "保存预付冲应付记录时出现错误!"},
        {"alter table sp_fkdb add constraint refused check (coalesce(ycje, 0) < 700)", "保存数据时出现错误!"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.message);
        run(c.refused);
        auto list = std::make_unique<Tsp_yfcyfgl_frm>();
        apply(*list, [&](Tsp_yfcyfglck_frm &w) {
            addLine(w, QStringLiteral("CJ1"));
            addLine(w, QStringLiteral("CJ2"));
            part(w).settlement().setThisTime(1, 200);
            rec().clear();
            w.SpeedButton2Click();
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(qvtest::child<QWidget>(&w, QStringLiteral("SpeedButton2"))->isEnabled());
        });
        EXPECT_EQ(documents(), (QStringList{"CJ1=0N", "CJ2=20N", "CT1=0N"}));
        EXPECT_EQ(value("select coalesce(trim_scale(ycje), 0) || sfone || coalesce(ckrxm, '-') from sp_fkdb"
                        " where djbh = 'YF1'"),
                  "0N-");
        EXPECT_EQ(value("select count(*) from sp_fkdjl02b"), "0");
        list.reset();
        run("alter table sp_cgjhb drop constraint if exists refused;"
            "alter table sp_fkdjl02b drop constraint if exists refused;"
            "alter table sp_fkdb drop constraint if exists refused");
    }
}

// The header is only shown: an advance whose partner or handler was stopped
// since, or whose payment method left its register, still takes its offsets.
struct StaleHeaderCase {
    const char *name;
    const char *change; ///< SQL run before 冲款
};

class OffsetStaleHeader : public OffsetWindow, public ::testing::WithParamInterface<StaleHeaderCase> {};

TEST_P(OffsetStaleHeader, OffsetsSaved)
{
    run("insert into sp_ryb (rybh, ryxm) values ('R01', '经办甲'); insert into sp_zffsb (zffs) values ('转帐');"
        "update sp_fkdb set jbrbh = 'R01', jbrxm = '经办甲', zffs = '转帐' where djbh = 'YF1'");
    run(GetParam().change);
    auto list = std::make_unique<Tsp_yfcyfgl_frm>();
    apply(*list, [&](Tsp_yfcyfglck_frm &w) {
        addLine(w, QStringLiteral("CJ1"));
        addLine(w, QStringLiteral("CJ2"));
        part(w).settlement().setThisTime(1, 100);
        rec().clear();
        w.SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{});
    });
    EXPECT_EQ(documents(), (QStringList{"CJ1=500Y", "CJ2=120N", "CT1=0N"}));
    EXPECT_EQ(state(), "600N=管理员");
}

INSTANTIATE_TEST_SUITE_P(
    Header, OffsetStaleHeader,
    ::testing::Values(StaleHeaderCase{"StoppedPartner", "update sp_wldwb set ty = 'Y' where wldwbh = 'S01'"},
                      StaleHeaderCase{"StoppedHandler", "update sp_ryb set ryty = 'Y' where rybh = 'R01'"},
                      StaleHeaderCase{"DeletedPaymentMethod", "delete from sp_zffsb where zffs = '转帐'"}),
    [](const ::testing::TestParamInfo<StaleHeaderCase> &info) { return std::string(info.param.name); });

// With the setting "2" the advance prints right after its offsets are saved,
// for an operator who may print; one without the print right saves and
// nothing prints.
TEST_F(OffsetWindow, PrintsAfterSavingWhenSetAndAllowed)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('yfcyfgl_bcwdjh', '保存完单据后', 'N', '2')");
    const qv::DocKind kind = qv::finance::offsetKind(qv::finance::offsetPaymentSide());
    const QString browse = kind.approveRight.chopped(3) + QStringLiteral("k4z_2/");
    struct Operator {
        const char *czybh, *czyxm;
        QString rights;
        bool prints;
    };
    const Operator operators[] = {
        {"00000", "管理员", {}, true},
        {"00002", "冲款员", kind.approveRight + "_2/" + browse, false},
        {"00003", "打印员", kind.approveRight + "_2/" + browse + kind.printRight + "_2/", true},
    };
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    for (const Operator &o : operators) {
        SCOPED_TRACE(o.czybh);
        run("delete from sp_fkdjl02b; update sp_cgjhb set yje = case djbh when 'CJ2' then 20 else 0 end, sfcw = 'N';"
            "update sp_fkdb set ycje = 0, sfone = 'N', ckrxm = null where djbh = 'YF1'");
        cur_user.czybh = QString::fromLatin1(o.czybh);
        cur_user.czyxm = QString::fromUtf8(o.czyxm);
        cur_user.czyqx = o.rights;
        auto list = std::make_unique<Tsp_yfcyfgl_frm>();
        QStringList texts;
        bool previewed = false;
        apply(*list, [&](Tsp_yfcyfglck_frm &w) {
            addLine(w, QStringLiteral("CJ1"));
            rec().onModal = [&](QDialog *) {
                previewed = true;
                texts = host.frxReport1->prepare().texts();
                return 0;
            };
            rec().clear();
            w.SpeedButton2Click();
            EXPECT_EQ(rec().texts(), QStringList{});
        });
        EXPECT_EQ(previewed, o.prints);
        if (o.prints)
            EXPECT_TRUE(texts.join('|').contains(QStringLiteral("YF1"))) << texts.join('|').toStdString();
        EXPECT_EQ(state(), "500N=" + QString::fromUtf8(o.czyxm));
    }
    qv::setReportHost(nullptr);
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// A line typed with a document number no document has, not posted yet: 导入
// ends without a word, while the document picker (采购单据) and the ellipsis
// tell the refusal; none of them opens anything and the line stays in edit.
// The same with "abc" typed in 本次冲款金额, the buttons clicked.
TEST_F(OffsetWindow, ImportEndsQuietlyOnARefusedPendingLine)
{
    auto list = std::make_unique<Tsp_yfcyfgl_frm>();
    const qvtest::RegisteredVoucherPickers registered;
    apply(*list, [&](Tsp_yfcyfglck_frm &w) {
        auto &p = part(w);
        qv::Dataset *ds = p.lines();
        const std::pair<std::function<void()>, bool> actions[] = {
            {[&p] { p.SpeedButton34Click(); }, false},
            {[&p] { p.SpeedButton8Click(); }, true},
            {[&p] { p.DBGridEh1Columns0EditButtonClick(); }, true}};
        for (const auto &[act, told] : actions) {
            ds->append();
            ds->setValue(QStringLiteral("dh"), QStringLiteral("NOSUCH"));
            rec().clear();
            act();
            EXPECT_EQ(rec().texts(), told ? QStringList{"发生如下异常：\n没有这个采购单据!"} : QStringList{});
            EXPECT_EQ(rec().modalClasses, QStringList{});
            EXPECT_TRUE(ds->isEditing());
            EXPECT_EQ(ds->str(QStringLiteral("dh")), QStringLiteral("NOSUCH"));
            ds->cancel();
        }
        // "abc" typed in 本次冲款金额 and not left, the buttons clicked: 导入
        // ends without a word and the text stays in its cell's editor; the
        // document picker tells the cell's refusal
        addLine(w, QStringLiteral("CJ1"));
        ASSERT_EQ(ds->recordCount(), 1) << rec().texts().join('|').toStdString();
        w.show();
        QApplication::setActiveWindow(&w);
        qv::DataGrid *grid = p.grid();
        const QModelIndex cell = grid->gridModel()->index(0, grid->columnByField(QStringLiteral("bckje"))->index());
        for (const auto &[button, told] : {std::pair{"SpeedButton34", false}, std::pair{"SpeedButton8", true}}) {
            SCOPED_TRACE(button);
            const QString before = ds->str(QStringLiteral("bckje"));
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
            ASSERT_TRUE(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("abc"));
            rec().clear();
            QTest::mouseClick(qvtest::child<QToolButton>(&w, QString::fromLatin1(button)), Qt::LeftButton);
            EXPECT_EQ(rec().texts(), told ? QStringList{"发生如下异常：\n\"abc\"不是有效的数字!"} : QStringList{});
            EXPECT_EQ(rec().modalClasses, QStringList{});
            EXPECT_EQ(ds->str(QStringLiteral("bckje")), before);
            if (!told)
                EXPECT_TRUE(editor && editor->isVisible() && editor->text() == QLatin1String("abc"));
            qvtest::pump(); // a told refusal opens its cell's editor again
            qv::discardGridEditors(&w);
            ds->cancel();
        }
    });
}

// The receipt side: its own list, words and documents.
TEST_F(OffsetWindow, ReceiptSideAppliesToShipments)
{
    auto list = std::make_unique<Tsp_yscysgl_frm>();
    EXPECT_EQ(list->windowTitle(), "预收冲应收管理");
    ASSERT_EQ(list->headerQuery()->recordCount(), 1);
    bool opened = false;
    QString imported; // the window 导入 opens: the offsets' own import
    const qvtest::RegisteredVoucherPickers registered;
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<Tsp_yscysglck_frm *>(d);
        if (!w) {
            imported = d->objectName();
            return 0;
        }
        opened = true;
        EXPECT_EQ(w->captionOf(QStringLiteral("Edit70"))->text(), "预收款总额");
        auto &p = *static_cast<qv::docs::SettlementLinesPart *>(w->linesPart());
        p.SpeedButton34Click();
        p.numberBox()->setText(QStringLiteral("XC1"));
        p.SpeedButton7Click();
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{"本次冲款金额不能大于预收款总额!"});
        p.settlement().setThisTime(0, 100);
        w->SpeedButton2Click();
        return 0;
    };
    click(*list, "SpeedButton3");
    rec().onModal = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_EQ(imported, "sp_djdr_yscys_frm");
    EXPECT_EQ(value("select trim_scale(yje) || sfcw from sp_xschb"), "100N");
    EXPECT_EQ(value("select trim_scale(ycje) || sfone from sp_skdb"), "100Y");
}

} // namespace

namespace {

// 确定 of the advances' query dialog on both sides: only approved, not void
// advances whatever is filled, newest first without a limit; 冲款日期 leaves
// out the advances never offset and takes the whole last day (a range of one
// day is that day); 执行情况 goes by the finished flag.
TEST_F(OffsetWindow, QuerySelectsAdvancesByTheirOffsets)
{
    // per side: the advance, another kind, and the rows "number/kind/approved/void/finished/offset at"
    struct Side {
        const char *table, *prefix, *advance, *other;
        std::function<std::unique_ptr<qv::docs::DocListWindow>()> list;
    };
    const Side sides[] = {
        {"sp_fkdb", "YF", "预付款", "应付款", [] { return std::make_unique<Tsp_yfcyfgl_frm>(); }},
        {"sp_skdb", "YS", "预收款", "应收款", [] { return std::make_unique<Tsp_yscysgl_frm>(); }},
    };
    const char *advances[] = {
        "1/A/Y/N/N/",                    // never offset
        "2/A/Y/N/Y/",                    // finished by hand, never offset
        "3/A/Y/N/N/2026-05-10 10:00",    // partly offset
        "4/A/Y/N/Y/2026-05-11 23:59:59", // finished on the last day
        "5/A/N/N/N/2026-05-10 10:00",    // not approved
        "6/A/Y/Y/N/2026-05-10 10:00",    // void
        "7/O/Y/N/N/2026-05-10 10:00",    // not an advance
        "8/A/Y/N/N/2026-05-12 00:00",    // the day after the range
    };
    struct Case {
        const char *what;
        const char *from, *to; ///< 冲款日期 ticked when given
        int execution;         ///< 0 全部, 1 已完成, 2 未完成
        QStringList listed;    ///< numbers without the prefix
    };
    const Case cases[] = {
        {"nothing filled", nullptr, nullptr, 0, {"8", "4", "3", "2", "1"}},
        {"offset in the range", "2026-05-10", "2026-05-11", 0, {"4", "3"}},
        {"finished", "2026-05-10", "2026-05-11", 1, {"4"}},
        {"not finished", "2026-05-10", "2026-05-11", 2, {"3"}},
        {"one day", "2026-05-10", "2026-05-10", 0, {"3"}},
        {"not finished, any date", nullptr, nullptr, 2, {"8", "3", "1"}},
    };
    for (const Side &side : sides) {
        SCOPED_TRACE(side.table);
        const QString table = QString::fromLatin1(side.table);
        run(QStringLiteral("delete from %1").arg(table));
        for (const char *a : advances) {
            const QStringList f = QString::fromLatin1(a).split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into %1 (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, sfone, ckrq)"
                                    " values (:d, '2026-05-01', 'S01', :lx, 10, :sh, :zf, :one,"
                                    " cast(nullif(:ck, '') as timestamp))")
                         .arg(table),
                     {{"d", QString::fromLatin1(side.prefix) + f[0]},
                      {"lx", QString::fromUtf8(f[1] == QLatin1String("A") ? side.advance : side.other)},
                      {"sh", f[2]},
                      {"zf", f[3]},
                      {"one", f[4]},
                      {"ck", f[5]}});
        }
        auto list = side.list();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            rec().onModal = [&c](QDialog *d) {
                auto *find = dynamic_cast<qv::docs::DocQueryDialog *>(d);
                if (!find)
                    return 0;
                find->clearBoxes();
                if (c.from) {
                    find->dateBox(QStringLiteral("DateTimePicker5"))->setDate(QDate::fromString(c.from, Qt::ISODate));
                    find->dateBox(QStringLiteral("DateTimePicker5"))->setChecked(true);
                    find->dateBox(QStringLiteral("DateTimePicker6"))->setDate(QDate::fromString(c.to, Qt::ISODate));
                    find->dateBox(QStringLiteral("DateTimePicker6"))->setChecked(true);
                }
                find->executionButton(c.execution)->setChecked(true);
                EXPECT_TRUE(find->SpeedButton1Click());
                return 0;
            };
            rec().clear();
            click(*list, "SpeedButton5");
            rec().onModal = nullptr;
            EXPECT_EQ(rec().texts(), QStringList{});
            QStringList listed;
            qv::Dataset *h = list->headerQuery();
            for (int r = 0; r < h->recordCount(); ++r) {
                h->moveTo(r);
                listed << h->str(QStringLiteral("djbh")).mid(2);
            }
            EXPECT_EQ(listed, c.listed);
        }
    }
}

// The offsets' settings hold their one option only: no empty frames of
// required fields and defaults.
TEST_F(OffsetWindow, SettingsShowTheirOneOption)
{
    Tsp_yfcyfglsz_frm settings;
    settings.show();
    for (const char *group : {"GroupBox1", "GroupBox3"})
        EXPECT_FALSE(qvtest::child<QWidget>(&settings, QString::fromLatin1(group))->isVisible()) << group;
    for (const char *radio : {"RadioButton11", "RadioButton12"})
        EXPECT_TRUE(qvtest::child<QRadioButton>(&settings, QString::fromLatin1(radio))->isVisible()) << radio;
}

// Both sides' query dialogs take their boxes in the order 原始单号, 单据类型,
// 采购订单号, 源单单号, the group 执行情况, 交易币别, the dates: the group
// stands in the rows between 源单单号% and 交易币别, where the focus meets it.
TEST_F(OffsetWindow, QueryDialogTakesTheKindAfterTheOriginalNumberAndTheGroupBeforeTheCurrency)
{
    cur_sz.bbmc = 1;
    const auto none = [](const QString &, const QVariantMap &) {};
    std::unique_ptr<QWidget> dialogs[] = {std::make_unique<Tsp_yfcyfglfind_frm>(none),
                                          std::make_unique<Tsp_yscysglfind_frm>(none)};
    for (const std::unique_ptr<QWidget> &dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        const QStringList boxes{"Edit69",       "ComboBox76",   "Edit76",       "Edit77",
                                "RadioButton1", "RadioButton2", "RadioButton3", "ComboBox93", "DateTimePicker1"};
        QStringList order;
        QWidget *w = qvtest::child<QWidget>(dialog.get(), QStringLiteral("Edit69"));
        for (int i = 0; w && i < 200 && order.size() < boxes.size(); ++i, w = w->nextInFocusChain())
            if (boxes.contains(w->objectName()) && !order.contains(w->objectName()))
                order << w->objectName();
        EXPECT_EQ(order, boxes);
        // on the screen: after 源单单号% in reading order, before 交易币别
        auto at = [&dialog](const char *name) {
            const QWidget *c = qvtest::child<QWidget>(dialog.get(), QString::fromLatin1(name));
            const QPoint p = c->mapTo(dialog.get(), QPoint(0, 0));
            return std::pair{p.y() + c->height() / 2, p.x()};
        };
        const auto source = at("Edit77"), group = at("GroupBox1"), currency = at("ComboBox93");
        const auto rowOf = [](std::pair<int, int> p) { return p.first; };
        EXPECT_TRUE(rowOf(group) > rowOf(source) + 5 || (std::abs(rowOf(group) - rowOf(source)) <= 5
                                                          && group.second > source.second));
        EXPECT_TRUE(rowOf(currency) > rowOf(group) + 5 || (std::abs(rowOf(currency) - rowOf(group)) <= 5
                                                            && currency.second > group.second));
        // the group is one cell of the rows, not a band below them
        EXPECT_LT(rowOf(group), at("DateTimePicker5").first);
    }
}

// The advances' query dialog first shows this year, 1 January to 31
// December, on both date ranges, unticked.
TEST_F(OffsetWindow, QueryDialogStartsOnThisYear)
{
    Tsp_yfcyfglfind_frm dialog([](const QString &, const QVariantMap &) {});
    dialog.show();
    const int year = QDate::currentDate().year();
    for (const auto &[from, to] : {std::pair{"DateTimePicker1", "DateTimePicker2"},
                                   std::pair{"DateTimePicker5", "DateTimePicker6"}}) {
        SCOPED_TRACE(from);
        auto *a = qvtest::child<qv::CheckedDateEdit>(&dialog, QString::fromLatin1(from));
        auto *b = qvtest::child<qv::CheckedDateEdit>(&dialog, QString::fromLatin1(to));
        EXPECT_EQ(a->date(), QDate(year, 1, 1));
        EXPECT_EQ(b->date(), QDate(year, 12, 31));
        EXPECT_FALSE(a->isChecked());
        EXPECT_FALSE(b->isChecked());
    }
}

} // namespace
