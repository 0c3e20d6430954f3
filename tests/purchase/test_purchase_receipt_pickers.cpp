// The receipt pickers of purchase returns (thsl, sfone) and exchanges (hhsl,
// sftwo): what a receipt line gives, the refusals of 选中 and 选中全部, the
// supplier filled into an empty header, 完成 on the locked row, and 审核 of
// a saved receipt from the picker with its payment voucher.
#include "purchase_edit_fixture.h"
#include "shell/cur_user.h"
#include "support/source_picker_ui.h"

#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "purchase/purchase_families.h"
#include "purchase/sp_cghhgladd.h"
#include "purchase/sp_cgthgl.h"
#include "purchase/sp_cgjhglselect.h"
#include "purchase/sp_cgthgladd.h"
#include "purchase/sp_djdr_cgth.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

const QString kDoneG1 = QStringLiteral("选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");

struct ReceiptLine {
    const char *spbh, *sl, *dj, *zk, *je, *taken;
};

class ReceiptPickers : public PurchaseEditDb {
protected:
    void TearDown() override
    {
        delete sp_cgjhglselect_frm.data();
        delete sp_cgjhglselect02_frm.data();
        PurchaseEditDb::TearDown();
    }

    /// A receipt of S01 (contact 张三) with its approval and void flags
    /// (`flags` "YN": approved, not void) and lines whose returned and
    /// exchanged quantities are `taken`; the ids of its lines.
    std::vector<qint64> receipt(const QString &djbh, const QString &flags, const std::vector<ReceiptLine> &lines)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, lxr_xm, lxr_bh, hsl,"
                                " jzfs, bbmc, sfsh, sfzf, sfone, sftwo) values (:d, '2026-12-01', '01', '主仓库', 'S01',"
                                " '大华公司', '张三', :c, 13, '月结', '人民币', :sh, :zf, 'N', 'N')"),
                 {{"d", djbh}, {"c", contactS01}, {"sh", flags.left(1)}, {"zf", flags.mid(1, 1)}});
        std::vector<qint64> ids;
        for (const ReceiptLine &l : lines) {
            QSqlQuery q = qv::exec(db(),
                                   QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je,"
                                                  " thsl, hhsl) values (:d, :s, (select spmc from sp_spb where spbh = :s),"
                                                  " '瓶', cast(:sl as numeric), cast(:dj as numeric), cast(:zk as numeric),"
                                                  " cast(:je as numeric), cast(:t as numeric), cast(:t as numeric))"
                                                  " returning id"),
                                   {{"d", djbh}, {"s", l.spbh}, {"sl", l.sl}, {"dj", l.dj}, {"zk", l.zk}, {"je", l.je},
                                    {"t", l.taken}});
            q.next();
            ids.push_back(q.value(0).toLongLong());
        }
        return ids;
    }

    template <class Window> std::unique_ptr<Window> answerWindow()
    {
        auto w = open<Window>("add");
        w->lines()->openEmpty();
        return w;
    }

    /// Takes the first line of `djbh` through the window's 采购进货, 省略已完成
    /// set to `skipDone`: "sl/je" of the new line, or the refusal shown.
    template <class Picker>
    QString takeFirstLine(qv::docs::DocEditWindow &w, const QString &djbh, bool skipDone)
    {
        qv::Dataset *lines = w.lines()->lines();
        const int before = lines->recordCount();
        rec().clear();
        qvtest::inSourcePicker<Picker>(rec(), w, "N2", [&](Picker &p) {
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {djbh}));
            p.CheckBox2->setChecked(skipDone);
            p.SpeedButton55Click();
        });
        if (lines->recordCount() == before)
            return rec().texts().join(QLatin1Char('|'));
        lines->last();
        EXPECT_EQ(lines->str(QStringLiteral("yddh")), djbh);
        return QString::number(lines->num(QStringLiteral("sl"))) + QLatin1Char('/')
               + QString::number(lines->num(QStringLiteral("je")));
    }
};

// What a receipt line (sl 10, dj 2.5, zk 0.9) gives: nothing taken → its own
// sl and je as stored (30, not 22.50); partly taken → the rest with je
// recomputed; fully or over-taken → refused while 省略已完成 is ticked, else 0
// and 0; a negative taken quantity → the line's own.
TEST_F(ReceiptPickers, QuantityRule)
{
    struct Case {
        const char *taken;
        bool skipDone;
        QString given;
    };
    const Case cases[] = {
        {"0", true, "10/30"},  {"4", true, "6/13.5"}, {"10", true, kDoneG1}, {"10", false, "0/0"},
        {"12", false, "0/0"}, {"-2", true, "10/30"},
    };
    auto returned = answerWindow<Tsp_cgthgladd_frm>();
    auto exchanged = answerWindow<Tsp_cghhgladd_frm>();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.taken) + (c.skipDone ? " skip" : ""));
        const QString djbh = QStringLiteral("CJ261201%1").arg(++n, 4, 10, QLatin1Char('0'));
        const auto ids = receipt(djbh, QStringLiteral("YN"), {{"G1", "10", "2.5", "0.9", "30", c.taken}});
        EXPECT_EQ(takeFirstLine<Tsp_cgjhglselect_frm>(*returned, djbh, c.skipDone), c.given);
        if (c.given.contains(QLatin1Char('/')))
            EXPECT_EQ(returned->lines()->lines()->value(QStringLiteral("ydid")).toLongLong(), ids[0]);
        EXPECT_EQ(takeFirstLine<Tsp_cgjhglselect02_frm>(*exchanged, djbh, c.skipDone), c.given) << "hhsl";
    }
}

// 选中 and 选中全部 on a receipt: the checks in order, negative lines worded
// for a receipt (goods going out, money coming back) and skipped by 选中全部;
// the supplier filled only while the header has none, the warehouse kept.
TEST_F(ReceiptPickers, ChecksAndHeaderFill)
{
    receipt(QStringLiteral("CJ2612010001"), QStringLiteral("YN"),
            {{"G1", "-2", "2", "1", "-4", "0"}, {"G2", "3", "-1", "1", "-3", "0"}, {"G1", "4", "2", "1", "8", "0"}});
    receipt(QStringLiteral("CJ2612010002"), QStringLiteral("NN"), {{"G1", "1", "2", "1", "2", "0"}});
    receipt(QStringLiteral("CJ2612010003"), QStringLiteral("YY"), {{"G1", "1", "2", "1", "2", "0"}});
    receipt(QStringLiteral("CJ2612010004"), QStringLiteral("YN"), {});
    receipt(QStringLiteral("CJ2612010005"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "2", "0"}});
    run(QStringLiteral("update sp_cgjhb set wldwbh = 'S03', wldwmc = '远方公司', lxr_xm = '', lxr_bh = '', hsl = 5"
                       " where djbh = 'CJ2612010005';"
                       "insert into sp_cgjhb (djbh, kdrq, wldwbh, sfsh, sfzf, sfone, sftwo) values"
                       " ('CT2612010009', '2026-12-01', 'S01', 'Y', 'N', 'N', 'N')"));
    auto w = answerWindow<Tsp_cgthgladd_frm>();
    combo(w.get(), "ComboBox120")->setEditText(QStringLiteral("门店仓"));
    rec().clear();
    qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *w, "N2", [&](Tsp_cgjhglselect_frm &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("采购进货管理"));
        EXPECT_EQ(p.config().iniSection, QStringLiteral("cgjhgl"));
        ASSERT_NE(p.DBGridEh2->columnByField(QStringLiteral("thsl")), nullptr);
        EXPECT_EQ(p.DBGridEh2->columnByField(QStringLiteral("thsl"))->title(), QStringLiteral("已退数量"));
        ASSERT_NE(p.DBGridEh1->columnByField(QStringLiteral("sfone")), nullptr);
        EXPECT_EQ(p.DBGridEh1->columnByField(QStringLiteral("sftwo")), nullptr);
        EXPECT_EQ(p.ADOQuery1.recordCount(), 3) << "approved, not void receipts only";
        p.SpeedButton1Click(); // 全部: every receipt, never a return
        ASSERT_EQ(p.ADOQuery1.recordCount(), 5);
        for (const char *djbh : {"CJ2612010002", "CJ2612010003", "CJ2612010004"}) {
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QString::fromLatin1(djbh)}));
            p.SpeedButton55Click();
            p.SpeedButton2Click();
        }
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("CJ2612010001")}));
        for (int row = 0; row < 2; ++row) {
            p.ClientDataSet1.moveTo(row);
            p.SpeedButton55Click();
        }
        p.SpeedButton2Click(); // the one positive line
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("CJ2612010005")}));
        p.SpeedButton2Click(); // another supplier's lines, the header untouched
    });
    EXPECT_EQ(rec().texts(), (QStringList{"此单据还没有审核!", "此单据还没有审核!", "此单据已经被作废!",
                                          "此单据已经被作废!", "没有选中数据!", "没有选中数据!",
                                          "选中的商品编号为G1的商品的数量为负数,代表商品出库的意思,不能选择!",
                                          "选中的商品编号为G2的商品的金额为负数,代表收款的意思,不能选择!"}));
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    EXPECT_EQ(lines->text(QStringLiteral("sl")), QStringLiteral("4"));
    EXPECT_EQ(qvtest::boxText(*w, "Edit3"), QStringLiteral("S01"));
    EXPECT_EQ(qvtest::boxText(*w, "ComboBox51"), QStringLiteral("张三[") + contactS01 + QLatin1Char(']'));
    EXPECT_EQ(qvtest::boxText(*w, "ComboBox120"), QStringLiteral("门店仓"));
}

// 完成 marks the receipt done by the picker's own flag, on the locked row:
// unapproved, void and done rows are refused, also when another workstation
// marked it after the list was loaded; the exchange picker leaves sfone.
TEST_F(ReceiptPickers, CompleteByTheFamilysFlag)
{
    struct Case {
        const char *name, *flags;
        const char *sql; // run before the list is loaded, or after it with `later`
        bool later, exchange;
        QString message;
        const char *stored; // sfone|sftwo afterwards
    };
    const Case cases[] = {
        {"unapproved", "NN", "", false, false, "此单据还没有审核!", "N|N"},
        {"void", "YY", "", false, false, "此单据已经被作废!", "N|N"},
        {"done already", "YN", "update sp_cgjhb set sfone = 'Y'", false, false, "此单据已经处于完成状态了!", "Y|N"},
        {"done elsewhere", "YN", "update sp_cgjhb set sfone = 'Y'", true, false, "此单据已经处于完成状态了!", "Y|N"},
        {"return", "YN", "", false, false, "", "Y|N"},
        {"exchange", "YN", "update sp_cgjhb set sfone = 'Y'", false, true, "", "Y|Y"},
        {"exchange done elsewhere", "YN", "update sp_cgjhb set sftwo = 'Y'", true, true,
         "此单据已经处于完成状态了!", "N|Y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from sp_cgjhjlb; delete from sp_cgjhb"));
        receipt(QStringLiteral("CJ2612010001"), QString::fromLatin1(c.flags), {{"G1", "1", "2", "1", "2", "0"}});
        if (!c.later && *c.sql)
            run(QString::fromLatin1(c.sql));
        auto script = [&](qv::docs::SourcePicker &p) {
            p.SpeedButton1Click();
            ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
            if (c.later && *c.sql)
                run(QString::fromLatin1(c.sql)); // another workstation after the list was loaded
            rec().clear();
            p.SpeedButton12Click();
            EXPECT_EQ(rec().texts(),
                      c.message.isEmpty() ? QStringList{QStringLiteral("真的要标识此单据为完成状态吗?")}
                                          : QStringList{c.message});
            if (c.message.isEmpty()) {
                EXPECT_EQ(p.ADOQuery1.str(p.config().doneColumn), QStringLiteral("Y")); // shown done at once
            }
        };
        if (c.exchange) {
            auto w = answerWindow<Tsp_cghhgladd_frm>();
            qvtest::inSourcePicker<Tsp_cgjhglselect02_frm>(rec(), *w, "N2", script);
        } else {
            auto w = answerWindow<Tsp_cgthgladd_frm>();
            qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *w, "N2", script);
        }
        EXPECT_EQ(value("select sfone || '|' || sftwo from sp_cgjhb"), QString::fromLatin1(c.stored));
    }
}

// 审核 of a saved receipt from the return's picker is the receipt list's
// approval: stock up, the payment voucher's line and the receipt's yje and
// sfcw from the stored row; No to the confirmation changes nothing; 查看
// opens the receipt window; 审核 shown by the receipt's right.
TEST_F(ReceiptPickers, ApprovalAsTheReceiptListRunsIt)
{
    struct Case {
        const char *sl, *ze, *cxyje, *switchBt;
        const char *voucherLine; // ze/yje/wje/bckje/hsje; empty: none
        const char *receipt;     // yje|sfcw
    };
    const Case cases[] = {
        {"10", "100", "100", nullptr, "100/0/100/100/0", "100|Y"},
        {"10", "100", "60", nullptr, "100/0/100/60/40", "60|N"},
        {"-5", "-50", "-50", nullptr, "-50/0/-50/-50/0", "-50|Y"},
        {"-5", "-50", "-20", nullptr, "-50/0/-50/-20/-30", "-20|N"},
        {"10", "100", "100", "N", "", "0|N"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ze) + "/" + c.cxyje);
        run(QStringLiteral("delete from sp_fkdjlb; delete from sp_fkdb; delete from sp_cgjhjlb; delete from sp_cgjhb;"
                           " delete from sp_kdszb where gjz = 'cgjhgl_cw'"));
        if (c.switchBt)
            qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, bt) values ('cgjhgl_cw', :bt)"),
                     {{"bt", c.switchBt}});
        receipt(QStringLiteral("CJ2612010001"), QStringLiteral("NN"), {{"G1", c.sl, "10", "1", c.ze, "0"}});
        qv::exec(db(),
                 QStringLiteral("update sp_cgjhb set ze = cast(:ze as numeric), cxyje = cast(:x as numeric), yje = 0,"
                                " zffs = '现金', zhmc = '工行'"),
                 {{"ze", c.ze}, {"x", c.cxyje}});
        const double stockBefore = value("select coalesce(sum(kcsl), 0) from sp_spkcb where spbh = 'G1'").toDouble();
        auto w = answerWindow<Tsp_cgthgladd_frm>();
        qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *w, "N2", [&](Tsp_cgjhglselect_frm &p) {
            p.SpeedButton1Click();
            ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
            // the picker's copy of the row is stale: the approval goes by the stored one
            run(QStringLiteral("update sp_cgjhb set bz = 'changed'"));
            rec().clear();
            p.SpeedButton60Click();
            EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sfsh")), QStringLiteral("Y")) << rec().texts().join('|').toStdString();
        });
        EXPECT_TRUE(rec().texts().contains(
            QStringLiteral("审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?")));
        EXPECT_EQ(rows(QStringLiteral("select trim_scale(ze) || '/' || trim_scale(yje) || '/' || trim_scale(wje)"
                                      " || '/' || trim_scale(bckje) || '/' || trim_scale(hsje) from sp_fkdjlb")),
                  *c.voucherLine ? QStringList{QString::fromLatin1(c.voucherLine)} : QStringList{});
        EXPECT_EQ(value("select trim_scale(yje) || '|' || sfcw from sp_cgjhb"), QString::fromLatin1(c.receipt));
        EXPECT_DOUBLE_EQ(value("select sum(kcsl) from sp_spkcb where spbh = 'G1'").toDouble() - stockBefore,
                         QString::fromLatin1(c.sl).toDouble()); // the goods come in
    }

    // No to the confirmation changes nothing
    run(QStringLiteral("update sp_cgjhb set sfsh = 'N'"));
    const QString before = value("select sfsh || trim_scale(yje) || coalesce(cwdh, '') from sp_cgjhb");
    auto w = answerWindow<Tsp_cgthgladd_frm>();
    qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *w, "N2", [&](Tsp_cgjhglselect_frm &p) {
        p.SpeedButton1Click();
        rec().answers = {false};
        p.SpeedButton60Click();
        p.SpeedButton82Click(); // 查看: the receipt in its own window
    });
    EXPECT_EQ(value("select sfsh || trim_scale(yje) || coalesce(cwdh, '') from sp_cgjhb"), before);
    EXPECT_TRUE(rec().modalClasses.contains(QStringLiteral("Tsp_cgjhgladd_frm")))
        << rec().modalClasses.join(',').toStdString();

    cur_user.czybh = QStringLiteral("00001");
    for (const auto &[rights, shown] : {std::pair{QStringLiteral("04a4f1k5z_2/"), false},
                                        std::pair{QStringLiteral("04a3f1k5z_2/"), true}}) {
        cur_user.czyqx = rights;
        Tsp_cgjhglselect_frm picker;
        EXPECT_EQ(picker.SpeedButton60->isVisibleTo(&picker), shown) << rights.toStdString();
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// Through the windows: a saved receipt of 10 approved from the return's
// picker (stock up); a return takes 6, is saved and approved in the return
// list (stock down, thsl 6); the picker then offers 4; a second return takes
// them and the receipt turns done (sfone) and leaves the open list; the
// second return reversed opens it again with 4 left.
TEST_F(ReceiptPickers, ReceiptToReturnsAndBack)
{
    receipt(QStringLiteral("CJ2612010001"), QStringLiteral("NN"), {{"G1", "10", "2", "1", "20", "0"}});
    auto list = std::make_unique<Tsp_cgthgl_frm>();
    auto receiptState = [&] {
        return value("select trim_scale(l.thsl) || '|' || h.sfone || '|' || h.sftwo || '|' || h.sfsh || '|'"
                     " || (select trim_scale(sum(kcsl)) from sp_spkcb where spbh = 'G1')"
                     " from sp_cgjhjlb as l join sp_cgjhb as h on h.djbh = l.djbh where h.djbh = 'CJ2612010001'");
    };
    auto enter = [&](const QString &sl, bool approveFirst) {
        auto w = answerWindow<Tsp_cgthgladd_frm>();
        combo(w.get(), "ComboBox120")->setEditText(QStringLiteral("主仓库"));
        edit(w.get(), "Edit1")->setText(QStringLiteral("R01"));
        w->Edit1Exit();
        qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *w, "N2", [&](Tsp_cgjhglselect_frm &p) {
            if (approveFirst) {
                p.SpeedButton1Click();
                p.SpeedButton60Click();
            }
            ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
            p.CheckBox1->setChecked(false);
            p.SpeedButton55Click();
        });
        qv::Dataset *lines = w->lines()->lines();
        EXPECT_EQ(lines->recordCount(), 1);
        lines->first();
        EXPECT_EQ(lines->num(QStringLiteral("sl")), approveFirst ? 10 : 4);
        if (!sl.isEmpty()) {
            lines->edit();
            lines->setValue(QStringLiteral("sl"), sl);
            lines->post();
        }
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{});
        return edit(w.get(), "Edit6")->text();
    };
    auto step = [&](const QString &djbh, bool reverse) {
        list->SpeedButton66Click();
        ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {djbh}));
        rec().clear();
        if (reverse)
            list->SpeedButton7Click();
        else
            list->SpeedButton60Click();
    };

    const QString first = enter(QStringLiteral("6"), true);
    ASSERT_TRUE(first.startsWith(QLatin1String("CT"))) << first.toStdString();
    EXPECT_EQ(receiptState(), "0|N|N|Y|10");
    step(first, false);
    EXPECT_EQ(receiptState(), "6|N|N|Y|4") << rec().texts().join('|').toStdString();

    const QString second = enter(QString(), false);
    ASSERT_TRUE(second.startsWith(QLatin1String("CT"))) << second.toStdString();
    step(second, false);
    EXPECT_EQ(receiptState(), "10|Y|N|Y|0") << rec().texts().join('|').toStdString();
    auto third = answerWindow<Tsp_cgthgladd_frm>();
    qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *third, "N2",
                                                 [](Tsp_cgjhglselect_frm &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 0); });

    step(second, true);
    EXPECT_EQ(receiptState(), "6|N|N|Y|4") << rec().texts().join('|').toStdString();
    qvtest::inSourcePicker<Tsp_cgjhglselect_frm>(rec(), *third, "N2", [](Tsp_cgjhglselect_frm &p) {
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ClientDataSet1.num(QStringLiteral("hssl")), 4);
    });
}

// The return and exchange windows' line sources and imports.
TEST_F(ReceiptPickers, WindowsOpenTheirPickerAndImport)
{
    auto w = open<Tsp_cgthgladd_frm>("add");
    QStringList items;
    for (QAction *a : w->lines()->sourceMenu()->actions())
        items << a->objectName() + QLatin1Char(a->isEnabled() ? '+' : '-');
    EXPECT_EQ(items, (QStringList{"N2+", "MenuItem2+", "N4+", "N3+"}));
    for (const qv::docs::DocFamily *f : {&qv::purchase::returnFamily(), &qv::purchase::exchangeFamily()}) {
        SCOPED_TRACE(f->kind.code.toStdString());
        EXPECT_FALSE(f->import.negativeQuantity); // "数量不能小于零!"
        EXPECT_TRUE(f->import.stockPrice);
        EXPECT_TRUE(f->kind.importLines);
        std::unique_ptr<QWidget> dialog(f->makeImportDialog(nullptr));
        EXPECT_EQ(dialog->objectName(), QStringLiteral("sp_djdr_%1_frm").arg(f->kind.code));
    }
    EXPECT_EQ(qv::purchase::returnFamily().import.templateFile, QStringLiteral("采购退货.xls"));
    EXPECT_EQ(qv::purchase::exchangeFamily().import.templateFile, QStringLiteral("采购换货.xls"));
}

} // namespace
