#pragma once
// An account set for the other stock receipts (KR) and issues (KC): two
// warehouses, goods sold by the bottle and by the case of 12 with stock in
// warehouse 01, staff, the registers of the header, partners with contacts,
// one category of each kind and the goods links that give the partners'
// article numbers; helpers that type a document and save it through the
// document service.
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_state.h"
#include "login/login_state.h"
#include "shell/sp_main.h"
#include "platform/db/db.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"
#include "stock/partner_stock.h"
#include "stock/stock_moves.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class StockMoveDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.spxjl = 0;
        cur_sz.spfkcstx = 0;
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.##");
        partner_filter = Tgl_bs{};
        run(QStringLiteral(
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库'), ('02', '门店仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spsj, sptxm) values"
            " ('G1', '可乐', '瓶', 2.1, 2.6, 3.5, '6901'), ('G2', '雪碧', '瓶', 1.5, 1.8, 2.5, '6902'),"
            " ('A120', '苹果汁', '瓶', 1, 4, 5, '6903');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2), ('01', 'G2', 5, 1.5);"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_jzfsb (jzfs) values ('月结'), ('现金');"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1);"
            "insert into sp_rklbb (rklb) values ('盘盈'), ('退料');"
            "insert into sp_cklbb (cklb) values ('领用'), ('报损');"
            "insert into sp_wldwb (wldwbh, wldwmc, dz, dh, hsl, jzfs, bbmc, ty) values"
            " ('P01', '供应甲', '北京路1号', '010-1', 13, '月结', '人民币', 'N'),"
            " ('P02', '停用单位', '', '', null, '', '', 'Y'),"
            " ('P03', '客户丙', '', '', null, '', '', 'N');"
            "insert into sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) values"
            " ('P01', '张三', '采购', '88', '137'), ('P03', '赵六', '仓库', '77', '136');"
            "insert into sp_sp_gysb (spbh, gysbh, gyslh) values ('G1', 'P01', 'GY-1');"
            "insert into sp_sp_khb (spbh, khbh, khlh) values ('G1', 'P01', 'KH-1'), ('G1', 'P03', 'KH-3');"));
    }

    QString value(const QString &sql) { return rows(sql).value(0); }
    /// Defines zd0001 批次, a text attribute kept per warehouse, and loads
    /// the definitions as a login does; dropBatch() takes them away again
    /// (they are the process's: none for the next test).
    /// With a main window the windows made afterwards show the column too.
    void defineBatch()
    {
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_sp_columnb (zdbh, zdmc, zdnx, nx, zdcd, xskd, bt, sjlrfs) values"
            " ('zd0001', '批次', 'nvarchar', '文字(100以内)', 100, 90, 'N', '在单据中录入(仓库要区分)')");
        qv::login::load_special_attributes(db(), sp_main_frm ? sp_main_frm->ClientDataSet_all : nullptr);
    }
    void dropBatch()
    {
        run("delete from sp_sp_columnb");
        qv::login::load_special_attributes(db(), sp_main_frm ? sp_main_frm->ClientDataSet_all : nullptr);
    }
    /// The questions the operator was asked since the recorder was cleared.
    QStringList questions()
    {
        QStringList out;
        for (const qv::Message &m : rec().messages)
            if (m.kind == qv::Message::Question || m.kind == qv::Message::Confirm)
                out << m.text;
        return out;
    }

    static const qv::stock::StockMove &move(bool receipt)
    {
        return receipt ? qv::stock::StockMove::receipt() : qv::stock::StockMove::issue();
    }
    static qv::docs::DocEditConfig config(bool receipt)
    {
        return receipt ? qv::stock::otherReceiptEditConfig() : qv::stock::otherIssueEditConfig();
    }
    static const qv::DocKind &kind(bool receipt)
    {
        return receipt ? qv::stock::otherReceiptKind() : qv::stock::otherIssueKind();
    }

    /// A settings row of the kind ("sprkgl_" or "spckgl_" + item).
    void setting(bool receipt, const QString &item, const QString &bt, const QString &sz)
    {
        const QString gjz = QString::fromLatin1(move(receipt).code) + QStringLiteral("gl_") + item;
        qv::exec(db(), QStringLiteral("delete from sp_kdszb where gjz = :g"), {{"g", gjz}});
        qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values (:g, :g, :bt, :sz)"),
                 {{"g", gjz}, {"bt", bt}, {"sz", sz}});
    }

    /// A document as typed into warehouse 主仓库 for P01, with lines {goods, unit, sl, dj}.
    static qv::docs::DocDraft draft(const std::vector<std::array<const char *, 4>> &lines)
    {
        qv::docs::DocDraft d;
        d.values = {{"DateTimePicker1", QStringLiteral("2026-12-14")},
                    {"ComboBox120", QStringLiteral("主仓库")},
                    {"Edit3", QStringLiteral("P01")}};
        for (const auto &l : lines) {
            const double sl = QString::fromLatin1(l[2]).toDouble(), dj = QString::fromLatin1(l[3]).toDouble();
            d.lines << QVariantMap{{"spbh", QString::fromLatin1(l[0])},
                                   {"spmc", QString::fromLatin1(l[0])},
                                   {"spdwmc", QString::fromUtf8(l[1])},
                                   {"sl", sl},
                                   {"dj", dj},
                                   {"je", sl * dj}};
        }
        return d;
    }
    std::optional<qv::Refusal> save(bool receipt, qv::docs::DocDraft &d, QList<qv::docs::DocQuestion> *asked = nullptr,
                                     bool yes = true)
    {
        return qv::docs::saveDraft(db(), qv::currentLogin(), config(receipt), d,
                                   qv::docs::tableAnswerer({}, yes, asked));
    }

    /// A new edit window of class `Window` in mode "add", shown.
    template <class Window> std::unique_ptr<Window> addWindow() { return qvtest::addWindow<Window>(rec()); }
    static QString box(QWidget &window, const char *name) { return qvtest::boxText(window, name); }
};

/// The family of the stock move with the partner `code` ("jrd", "zsd" …),
/// made once per test program.
inline const qv::docs::DocFamily &partnerMoveFamily(const char *code)
{
    static std::map<std::string, qv::docs::DocFamily> made;
    auto it = made.find(code);
    if (it == made.end())
        it = made.emplace(code, qv::stock::partnerStockFamily(*qv::stock::partnerStockMove(QString::fromLatin1(code))))
                 .first;
    return it->second;
}

/// The report window captioned `caption`, holding its query dialog (查询
/// made it; the recorder closed it at once).
inline std::unique_ptr<QWidget> reportWithQuery(const QString &caption)
{
    for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
        if (d.caption == caption) {
            auto w = std::make_unique<qv::reports::ReportWindow>(d);
            w->SpeedButton1Click();
            return w;
        }
    ADD_FAILURE() << "no report " << caption.toStdString();
    return std::make_unique<QWidget>();
}
