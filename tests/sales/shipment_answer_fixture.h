#pragma once
// The documents that answer shipment lines — returns (XT, counted in thsl,
// done by sfone, goods coming in) and exchanges (XH, hhsl, sftwo, goods going
// out) — run the same cases with their own figures: approval money and its
// voucher, the shipment picker's quantity rule, its refusals and header fill,
// its 审核 and 查看, and the cycle shipment → documents → reversal through
// the windows. A family's fixture names its classes and columns.
#include "sales/sales_fixture.h"
#include "shell/cur_user.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "documents/doc_state.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <utility>

using AnswerMoneyCase = ShipmentTableMoneyCase;

template <class Window, class Picker, class List>
class ShipmentAnswerDb : public SalesDb {
protected:
    /// `kind` of the family and its window's `edit` configuration, its
    /// executed column ("thsl", "hhsl"), its done flag on the shipment
    /// ("sfone", "sftwo") and the other one, its picker's instance and the
    /// number of its saved document in the money cases.
    ShipmentAnswerDb(const qv::DocKind &kind, qv::docs::DocEditConfig (*edit)(), const char *executed,
                     const char *done, const char *otherDone, QPointer<Picker> &picker, const char *number)
        : m_kind(kind), m_edit(edit), m_executed(QString::fromLatin1(executed)), m_done(QString::fromLatin1(done)),
          m_otherDone(QString::fromLatin1(otherDone)), m_picker(picker), m_number(QString::fromLatin1(number))
    {}

    void SetUp() override
    {
        SalesDb::SetUp();
        membersAndStock();
    }
    void TearDown() override
    {
        delete m_picker.data();
        SalesDb::TearDown();
    }

    const qv::DocKind &m_kind;
    qv::docs::DocEditConfig (*m_edit)();
    const QString m_executed, m_done, m_otherDone;
    QPointer<Picker> &m_picker;
    const QString m_number;

    std::vector<qint64> shipment(const QString &djbh, const QString &flags,
                                 const std::vector<std::array<const char *, 5>> &lines)
    {
        return answeredShipment(m_executed, djbh, flags, lines);
    }
    qv::docs::DocStepResult step(qv::docs::DocStep s, const QHash<QString, bool> &answers = {})
    {
        return qv::docs::runStep(db(), qv::currentLogin(), m_kind, s, m_number, qv::docs::tableAnswerer(answers, true));
    }
    QString state() { return shipmentTableState(m_number); }
    /// saveDraft with the family's configuration, questions answered by
    /// `answers` or else `otherwise`.
    std::optional<qv::Refusal> save(qv::docs::DocDraft &d, QList<qv::docs::DocQuestion> *asked = nullptr,
                                     QHash<QString, bool> answers = {}, bool otherwise = true)
    {
        return qv::docs::saveDraft(db(), qv::currentLogin(), m_edit(), d,
                                   qv::docs::tableAnswerer(std::move(answers), otherwise, asked));
    }

    /// An update keeps the money a voucher booked (yje, cwdh, sfcw); sfone,
    /// sftwo and e_mail are never written (a new document leaves the table's
    /// defaults, an update what the posting and the pickers put there); an
    /// update of a document approved or deleted meanwhile is refused.
    void expectUpdateKeepsTheMoneyBookedAndRefusesAStaleDocument()
    {
        run(QStringLiteral("update sp_wldwb set e_mail = 'k01@example.com' where wldwbh = 'K01'"));
        bool updated = false;
        auto afterUpdate = [&] {
            EXPECT_EQ(rows(QStringLiteral("select sfone, sftwo, coalesce(e_mail, '') from sp_xschb")),
                      QStringList{updated ? "Y=Y=old" : "N=N="});
            if (!updated)
                run(QStringLiteral("update sp_xschb set sfone = 'Y', sftwo = 'Y', e_mail = 'old'"));
            updated = true;
        };
        qv::docs::DocDraft d = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("0"),
                                                  QStringLiteral("0"), {{"G1", "2", "5", "0"}});
        ASSERT_FALSE(save(d));
        run(QStringLiteral("update sp_xschb set yje = 7, cwdh = 'YS2612010001', sfcw = 'Y'"));
        afterUpdate(); // before the update too: what the save first wrote
        qv::docs::DocDraft update = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"),
                                                       QStringLiteral("0"), QStringLiteral("0"), {{"G1", "3", "5", "0"}});
        update.mode = qv::docs::EditMode::Update;
        update.djbh = d.djbh;
        ASSERT_FALSE(save(update));
        EXPECT_EQ(rows(QStringLiteral("select trim_scale(ze), trim_scale(yje), cwdh, sfcw from sp_xschb")),
                  QStringList{"15=7=YS2612010001=Y"});
        afterUpdate();

        run(QStringLiteral("update sp_xschb set sfsh = 'Y'"));
        std::optional<qv::Refusal> r = save(update);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
        run(QStringLiteral("delete from sp_xschjlb; delete from sp_xschb"));
        r = save(update);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, "此单据已经删除了,不能修改!");
    }
    std::unique_ptr<Window> answerWindow()
    {
        auto w = addWindow<Window>();
        w->lines()->openEmpty();
        return w;
    }
    /// A points-exchange line (yddh "PJ…") may be edited here; only the
    /// shipment window puts such an edit back.
    void expectPointsExchangeLineEditable(Window &w)
    {
        qv::Dataset *ds = w.lines()->lines();
        ds->append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"spbh", "G2"}, {"spmc", "兑换品"}, {"spdwmc", "瓶"}, {"sl", 1}, {"dj", 0}, {"zk", 1},
                 {"yddh", "PJ2612010001"}, {"ydid", 7}, {"jf", 20}, {"str_time", "20261201101010001"}, {"xslb", 3}})
            ds->setValue(QString::fromLatin1(f), v);
        ds->post();
        ds->edit();
        ds->setValue(QStringLiteral("sl"), 2);
        rec().clear();
        EXPECT_TRUE(w.lines()->postPending()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(ds->num(QStringLiteral("sl")), 2);
    }
    void inPicker(Window &window, const std::function<void(Picker &)> &script)
    {
        inSourcePicker<Picker>(window, "N1", script);
    }

    /// Each case: approve (one question, the confirmation `question`), then
    /// reverse (money, stock and the voucher back), approve again and void.
    template <size_t N> void expectApprovalMoney(const AnswerMoneyCase (&cases)[N], const QString &question)
    {
        const QString switchRow = m_kind.settingsPrefix + QStringLiteral("cw");
        for (const AnswerMoneyCase &c : cases) {
            SCOPED_TRACE(c.name);
            run(QStringLiteral("delete from sp_skdjlb; delete from sp_skdb; delete from sp_xschjlb;"
                               " delete from sp_xschb; update sp_spkcb set kcsl = 100;"));
            qv::exec(db(), QStringLiteral("delete from sp_kdszb where gjz = :g"), {{"g", switchRow}});
            const QString sl = QString::fromLatin1(c.sl);
            shipmentTableDoc(m_number, sl, QString::number(QString::fromLatin1(c.ze).toDouble() / sl.toDouble(), 'g', 15),
                             QString::fromLatin1(c.ze), QString::fromLatin1(c.cxyje), QString::fromLatin1(c.jfzfje));
            if (c.switchOff)
                moneySwitch(switchRow, QStringLiteral("收款"), QStringLiteral("N"));
            QList<qv::docs::DocQuestion> asked;
            const qv::docs::DocStepResult r =
                qv::docs::runStep(db(), qv::currentLogin(), m_kind, qv::docs::DocStep::Approve, m_number,
                                  qv::docs::tableAnswerer({}, true, &asked));
            ASSERT_TRUE(r.done) << r.message.toStdString();
            ASSERT_EQ(asked.size(), 1) << "no question about negative lines";
            EXPECT_EQ(asked[0].text, question);
            EXPECT_EQ(state(), c.approved);
            EXPECT_EQ(receiptVouchers(), *c.voucher ? QStringList{QString::fromUtf8(c.voucher)} : QStringList{});
            EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), "0"); // never a payment voucher

            ASSERT_TRUE(step(qv::docs::DocStep::Reverse).done);
            EXPECT_EQ(state(), "NN|0|N|false|100");
            EXPECT_EQ(receiptVouchers(), QStringList{});
            ASSERT_TRUE(step(qv::docs::DocStep::Approve).done);
            ASSERT_TRUE(step(qv::docs::DocStep::Void).done);
            EXPECT_EQ(state(), "YY|0|N|false|100");
            EXPECT_EQ(value(QStringLiteral("select count(*) from sp_skdb")), "0");
        }
    }

    /// What one shipment line gives: nothing executed yet its own sl and je,
    /// partly the rest with je recomputed, over-executed 0 and 0 (refused
    /// while 省略已完成 is ticked); the new line names its shipment line.
    void expectPickerQuantityRule()
    {
        const QString doneG1 =
            QStringLiteral("选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");
        struct Case {
            const char *executed;
            bool skipDone;
            QString taken;
        };
        const Case cases[] = {
            {"0", true, "10/29.97"}, {"4", true, "6/17.98"}, {"10", true, doneG1},
            {"12", true, doneG1},    {"12", false, "0/0.00"},
        };
        auto w = answerWindow();
        int n = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.executed) + (c.skipDone ? " skip" : ""));
            const QString djbh = QStringLiteral("XC261201%1").arg(++n, 4, 10, QLatin1Char('0'));
            const auto ids = shipment(djbh, QStringLiteral("YN"), {{"G1", "10", "3.33", "0.9", c.executed}});
            EXPECT_EQ(takeFirstLine<Picker>(*w, "N1", djbh, c.skipDone), c.taken);
            if (c.taken.contains(QLatin1Char('/')))
                EXPECT_EQ(w->lines()->lines()->value(QStringLiteral("ydid")).toLongLong(), ids[0]);
        }
    }

    /// Negative shipment lines are refused by 选中 and skipped by 选中全部;
    /// the header is filled from the first shipment only while the document
    /// has no customer; unapproved shipments, shipments done by the family's
    /// flag (whatever the other flag says), returns and exchanges are not
    /// offered; the lines show the executed column, the headers the done flag.
    void expectPickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce()
    {
        shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"),
                 {{"G1", "-2", "3", "1", "0"}, {"G2", "3", "-2", "1", "0"}, {"G1", "4", "3", "1", "0"}});
        shipment(QStringLiteral("XC2612010002"), QStringLiteral("NN"), {{"G1", "1", "3", "1", "0"}});
        shipment(QStringLiteral("XC2612010003"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
        shipment(QStringLiteral("XC2612010004"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
        run(QStringLiteral("update sp_xschb set wldwbh = 'K03', wldwmc = '远方客户', hsl = 5, jzfs = '月结', %1 = 'Y'"
                           " where djbh = 'XC2612010003';"
                           "update sp_xschb set %2 = 'Y' where djbh = 'XC2612010004';"
                           "insert into sp_xschb (djbh, kdrq, wldwbh, sfsh, sfzf, sfone, sftwo) values"
                           " ('XT2612010009', '2026-12-01', 'K01', 'Y', 'N', 'N', 'N'),"
                           " ('XH2612010009', '2026-12-01', 'K01', 'Y', 'N', 'N', 'N')")
                .arg(m_otherDone, m_done));
        auto w = answerWindow();
        inPicker(*w, [&](Picker &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("销售出货管理"));
            EXPECT_EQ(p.config().iniSection, QStringLiteral("xschgl"));
            EXPECT_NE(p.DBGridEh2->columnByField(m_executed), nullptr);
            ASSERT_NE(p.DBGridEh1->columnByField(m_done), nullptr);
            EXPECT_EQ(p.DBGridEh1->columnByField(m_done)->title(), QStringLiteral("已完成"));
            EXPECT_EQ(p.DBGridEh1->columnByField(m_otherDone), nullptr);
            ASSERT_EQ(p.ADOQuery1.recordCount(), 2) << "approved, open shipments only";
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010001")}));
            for (int row = 0; row < 2; ++row) {
                p.ClientDataSet1.moveTo(row);
                p.SpeedButton55Click();
            }
            p.SpeedButton2Click();
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010003")}));
            p.SpeedButton2Click();
            p.SpeedButton1Click(); // 全部: shipments only
            EXPECT_EQ(p.ADOQuery1.recordCount(), 4);
        });
        EXPECT_EQ(rec().texts(), (QStringList{"选中的商品编号为G1的商品的数量为负数,代表商品入库的意思,不能选择!",
                                              "选中的商品编号为G2的商品的金额为负数,代表付款的意思,不能选择!"}));
        qv::Dataset *lines = w->lines()->lines();
        ASSERT_EQ(lines->recordCount(), 2);
        lines->first();
        EXPECT_EQ(lines->text(QStringLiteral("sl")), QStringLiteral("4"));
        EXPECT_EQ(box(*w, "Edit3"), QStringLiteral("K01"));
        EXPECT_EQ(box(*w, "Edit91"), QStringLiteral("9"));
        EXPECT_EQ(box(*w, "ComboBox92"), QStringLiteral("现金"));
        EXPECT_EQ(box(*w, "ComboBox51"), QStringLiteral("钱七[7]"));
    }

    /// The picker's 审核 is the shipment list's approval: the same receipt
    /// voucher; shown by the one shipment approval code (29w1s6s4i) the list
    /// and the windows share, not by the family's own 审核 nor by the code
    /// the shipment list had before (05a3f1k5z); 查看 opens the shipment
    /// window.
    void expectPickerApprovesAShipmentAsTheShipmentListDoes()
    {
        shipment(QStringLiteral("XC2612010001"), QStringLiteral("NN"), {{"G1", "2", "3", "1", "0"}});
        run(QStringLiteral(
            "update sp_xschb set cxyje = 5, zffs = '现金', zhmc = '工行', bbmc = '人民币', czkh = 'N'"));
        auto w = answerWindow();
        inPicker(*w, [&](Picker &p) {
            EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
            p.SpeedButton66Click(); // 最近
            ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
            p.SpeedButton60Click();
            EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sfsh")), QStringLiteral("Y"));
            p.SpeedButton82Click();
        });
        EXPECT_EQ(rec().texts(),
                  QStringList{"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"});
        EXPECT_TRUE(rec().modalClasses.contains(QStringLiteral("Tsp_xschgladd_frm")))
            << rec().modalClasses.join(',').toStdString();
        EXPECT_EQ(rows(QStringLiteral("select v.lx, trim_scale(v.ze), trim_scale(l.ze), trim_scale(l.bckje),"
                                      " trim_scale(h.yje), h.cwdh = v.djbh, (select trim_scale(kcsl) from sp_spkcb"
                                      " where spbh = 'G1') from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh"
                                      " cross join sp_xschb as h")),
                  QStringList{"应收款=5=6=5=5=true=98"});

        cur_user.czybh = QStringLiteral("00001");
        for (const auto &[rights, shown] :
             {std::pair{m_kind.approveRight + QStringLiteral("_2/"), false},
              std::pair{QStringLiteral("05a3f1k5z_2/"), false}, std::pair{QStringLiteral("29w1s6s4i_2/"), true}}) {
            cur_user.czyqx = rights;
            Picker picker;
            EXPECT_EQ(picker.SpeedButton60->isVisibleTo(&picker), shown) << rights.toStdString();
        }
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyqx.clear();
    }

    /// A shipment of 10 approved; a document takes 4 of its line, takes
    /// money (5) and is approved in the family's list (stock moved, the
    /// executed quantity 4, a receipt voucher of the family's sign); a second
    /// takes the 6 left, its approval marks the shipment done and the picker
    /// no longer offers it; the first one's reversal (its voucher removed)
    /// opens the shipment again. `caption`: the edit window's in mode "add";
    /// `voucher`: the receipt voucher's ze, line ze, bckje, the document's
    /// yje and sfcw after the first approval.
    void expectShipmentToDocumentsAndBack(const QString &caption, const QString &voucher)
    {
        const auto ids = shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"), {{"G1", "10", "3", "1", "0"}});
        run(QStringLiteral("update sp_xschb set bbmc = '人民币', lxr_xm = '', lxr_bh = ''"));
        auto list = std::make_unique<List>();
        const int sign = m_kind.stockSign;

        auto enter = [&](const QString &sl, const QString &money) {
            auto w = answerWindow();
            EXPECT_EQ(w->windowTitle(), caption);
            qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText(QStringLiteral("主仓库"));
            inPicker(*w, [&](Picker &p) {
                ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
                p.CheckBox1->setChecked(false);
                p.SpeedButton55Click();
            });
            qv::Dataset *lines = w->lines()->lines();
            EXPECT_EQ(lines->recordCount(), 1);
            lines->first();
            if (!sl.isEmpty()) {
                lines->edit();
                lines->setValue(QStringLiteral("sl"), sl);
                lines->post();
            }
            qvtest::child<QLineEdit>(w.get(), "Edit70")->setText(money);
            rec().clear();
            w->SpeedButton2Click();
            EXPECT_EQ(rec().texts(), QStringList{});
            return qvtest::child<QLineEdit>(w.get(), "Edit6")->text();
        };
        auto approve = [&](const QString &djbh) {
            list->SpeedButton66Click();
            ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {djbh}));
            rec().clear();
            rec().answers = {true};
            list->SpeedButton60Click();
        };
        // the executed quantity, the family's done flag, the other flag, the stock
        auto shipmentState = [&] {
            return value(QStringLiteral("select trim_scale(l.%1) || '|' || h.%2 || '|' || h.%3 || '|'"
                                        " || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1')"
                                        " from sp_xschjlb as l join sp_xschb as h on h.djbh = l.djbh"
                                        " where h.djbh = 'XC2612010001'")
                             .arg(m_executed, m_done, m_otherDone));
        };
        auto expected = [sign](const char *executed, const char *done, int moved) {
            return QStringLiteral("%1|%2|N|%3").arg(QString::fromLatin1(executed), QString::fromLatin1(done)).arg(100 + sign * moved);
        };

        const QString first = enter(QStringLiteral("4"), QStringLiteral("5"));
        ASSERT_TRUE(first.startsWith(m_kind.prefix)) << first.toStdString();
        EXPECT_EQ(rows(QStringLiteral("select yddh, ydid, trim_scale(sl), trim_scale(je) from sp_xschjlb"
                                      " where djbh = '%1'")
                           .arg(first)),
                  QStringList{QStringLiteral("XC2612010001=%1=4=12").arg(ids[0])});
        approve(first);
        EXPECT_EQ(shipmentState(), expected("4", "N", 4)) << rec().texts().join('|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("select trim_scale(v.ze), trim_scale(l.ze), trim_scale(l.bckje),"
                                      " trim_scale(h.yje), h.sfcw from sp_skdb as v join sp_skdjlb as l"
                                      " on l.djbh = v.djbh join sp_xschb as h on h.cwdh = v.djbh")),
                  QStringList{voucher});

        const QString second = enter(QString(), QStringLiteral("0"));
        ASSERT_TRUE(second.startsWith(m_kind.prefix)) << second.toStdString();
        EXPECT_EQ(value(QStringLiteral("select trim_scale(sl) from sp_xschjlb where djbh = '%1'").arg(second)), "6");
        approve(second);
        EXPECT_EQ(shipmentState(), expected("10", "Y", 10));
        auto third = answerWindow();
        inPicker(*third, [&](Picker &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 0); });

        list->SpeedButton66Click();
        ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {first}));
        rec().clear();
        rec().answers = {true, true};
        list->SpeedButton7Click(); // 反审, the voucher question answered Yes
        EXPECT_EQ(shipmentState(), expected("6", "N", 6)) << rec().texts().join('|').toStdString();
        EXPECT_EQ(value(QStringLiteral("select sfsh || '|' || trim_scale(yje) || '|' || coalesce(cwdh, '')"
                                       " || '|' || (select count(*) from sp_skdb) from sp_xschb where djbh = '%1'")
                            .arg(first)),
                  "N|0||0");
        inPicker(*third, [&](Picker &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 1); });
    }
};
