#pragma once
// A document family described once: its number prefix and series, its header
// and line tables, its posting functions, the prefix of its option rows, its
// rights and window names, and the hooks through which the frames reach the
// family's own pickers, import, edit window and automatic voucher. The
// document frames (edit window, list window, approval, pickers) read these
// instead of carrying the family in code: nothing compares family codes.
#include "shell/sp_numbering.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qv {
class Dataset;
}
namespace qv::docs {
class DocEditWindow;
class DocListWindow;
struct VoucherPolicy;
struct DocStepExtension;
} // namespace qv::docs

namespace qv {

struct DocKind {
    QString code;          ///< "cgjh": names the family in logs and layouts, never chooses behaviour
    QString name;          ///< "采购进货": also the series name in sp_lsh
    QString prefix;        ///< "CJ": document numbers and reads of shared tables
    QString headerTable;   ///< "sp_cgjhb"
    QString lineTable;     ///< "sp_cgjhjlb"
    /// A second line table with the first one's columns (an assembly's IN
    /// lines, "sp_zzycxjl02b"): saved, listed, deleted and posted beside
    /// the first. Empty: the kind has one.
    QString lineTable2;
    QString approveProc;   ///< "cgjh_sh"; empty: approval only sets the header
    QString reverseProc;   ///< "cgjh_fs"
    QString voidProc;      ///< "cgjh_zf"
    QString settingsPrefix; ///< "cgjhgl_": option rows in sp_kdszb
    QString listWindow;    ///< "Tsp_cgjhgl_frm"
    QString editWindow;    ///< "Tsp_cgjhgladd_frm"
    QString importWindow;  ///< "Tsp_djdr_cgjh_frm"
    /// The list window's rights node ("04a3f1"): its buttons test node +
    /// pair + "z" (k1z 添加 … l6z 网格列). Empty: the family declares its
    /// tool bar with a node of its own.
    QString rightsNode;
    /// Right code of 审核 in the list window; by default node + "k5z". A kind
    /// whose approval has a code of its own ("69y3k9i2r" of sales orders)
    /// sets it here, and the edit window and the pickers test the same code.
    QString approveRight;
    /// The right code of 审核 in the edit window and the source-line pickers
    /// when it differs from the list's ("73i7l0b8p" of purchase orders, whose
    /// list approves by "04a2f1k5z"); empty: approveRight, one right for every
    /// place the document is approved.
    QString windowApproveRight;
    QString printRight;    ///< right code of 打印
    QString linesLayoutKey; ///< grid layout key of the edit window's lines
    QString helpTopic;     ///< "采购管理\采购进货\采购进货管理"
    QString documentWord;  ///< "采购进货单": "上一笔不是采购进货单!"

    /// The line column that counts what later documents executed of a line
    /// ("jhsl" of order lines); the list shows sl minus it as hssl. Empty: none.
    QString executedColumn;
    /// The table of the document's payment rows, one per payment type, joined
    /// on djbh (the counter's sales and recharges: "sp_posskb"). Empty: none.
    QString paymentTable;
    /// The tables hold other families too (receipts with returns and
    /// exchanges): reads select this family's rows by its number prefix.
    bool sharedTables = false;

    // --- behaviour, declared by the family (empty: the family has none) ------
    /// Approval moves stock: the questions name the stock, the lines' signs
    /// are asked about and the negative-stock check runs.
    bool movesStock = false;
    /// The way approval moves the stock: 1 in (receipts), -1 out (shipments);
    /// reversal and void move it back. The questions and checks follow it.
    int stockSign = 1;
    /// The lines move stock both ways (signed adjustments, transfers between
    /// two warehouses): the step questions say the stock is adjusted
    /// (调整) instead of raised or lowered.
    bool movesBothWays = false;
    /// A warehouse of the header the lines move stock in, for the
    /// negative-stock check: its code and name columns and the way approval
    /// moves it (1 in, -1 out); reversal and void move it back.
    struct StockLeg {
        QString codeColumn; ///< "ckbh"
        QString nameColumn; ///< "ckmc"
        int sign = 1;
        QString lineTable; ///< the lines moved there; empty: lineTable
    };
    /// The warehouses the check runs over, in one statement; empty: one,
    /// the header's ckbh/ckmc in the direction of stockSign.
    QList<StockLeg> stockLegs;
    /// The negative-stock check runs whatever cur_sz.spfkcstx says (the
    /// transfer's two-warehouse check); false: the switch can turn it off.
    bool stockCheckAlways = false;
    /// The questions 审核 of a stock-moving kind asks about lines that move
    /// against the document (a negative quantity or amount).
    enum class NegativeLineQuestions {
        Both,         ///< quantity and amount (shipments, receipts)
        QuantityOnly, ///< only the quantity
        None,         ///< none (the lines cannot be negative: returns)
    };
    NegativeLineQuestions negativeLineQuestions = NegativeLineQuestions::Both;
    /// The steps check for stock left below zero (as cur_sz.spfkcstx and
    /// stockCheckAlways say); false: never (a stocktake, whose lines carry
    /// no sl).
    bool negativeStockCheck = true;
    /// The automatic voucher the approval writes for money paid or received
    /// with the document; null: none.
    std::shared_ptr<const qv::docs::VoucherPolicy> voucher;
    /// The family's own part of 审核, 反审 and 作废 (checks, questions, work on
    /// the locked row before the voucher: the shipment's points); null: none.
    /// The stock checks and the voucher above run without it.
    std::shared_ptr<const qv::docs::DocStepExtension> ownStep;
    /// Opens the family's edit window in mode "add"/"update"/"look" on the
    /// current row of `header` (look mode: `lines` may hold its lines).
    std::function<void(const QString &mode, qv::Dataset *header, qv::Dataset *lines, qv::docs::DocListWindow *list)>
        openEditWindow;
    /// The source-document line picker of the edit window (订单 of a receipt).
    std::function<void(qv::docs::DocEditWindow *)> sourceLines;
    /// The copy picker: lines of an earlier document of the same family.
    std::function<void(qv::docs::DocEditWindow *)> copyLines;
    /// 导入: the family's Excel line import.
    std::function<void(qv::docs::DocEditWindow *)> importLines;

    /// A LIKE pattern that selects this family's rows in shared tables ("CJ%").
    QString numberPattern() const { return prefix + QLatin1Char('%'); }
    /// The code the edit window and the pickers test for 审核.
    QString editApproveRight() const { return windowApproveRight.isEmpty() ? approveRight : windowApproveRight; }

    /// Draws the next document number (prefix, yymmdd, four digits) inside the
    /// caller's transaction; empty on failure.
    QString drawNumber(QSqlDatabase db, const QDateTime &when = QDateTime()) const
    {
        return next_doc_number(2, 4, prefix, prefix, name, headerTable, QStringLiteral("djbh"), when, db);
    }
};

/// The names a family's kind takes from its code, so that a kind declares
/// only what it does not share: code "cgjh" gives the tables sp_cgjhb and
/// sp_cgjhjlb, the option rows "cgjhgl_", the windows Tsp_cgjhgl_frm,
/// Tsp_cgjhgladd_frm and Tsp_djdr_cgjh_frm, the lines' grid layout
/// "sp_cgjhgl_frmmx", the help topic "<module>\<name>\<name>管理" and, for a
/// posted kind, the functions cgjh_sh, cgjh_fs and cgjh_zf; the rights stem
/// "04a3f1" gives 审核 "04a3f1k5z" and 打印 "04a3f1k8z".
struct KindConventions {
    QString code;         ///< "cgjh"
    QString name;         ///< "采购进货"
    QString prefix;       ///< "CJ"
    QString module;       ///< "采购管理": first part of the help topic
    QString rights;       ///< "04a3f1"
    QString documentWord; ///< "采购进货单"; empty: the name
    /// The code of the tables when the family keeps its rows in another
    /// family's tables ("xsch" for returns and exchanges); empty: the code.
    QString tables;
    /// Approval, reversal and void run the code's posting functions; false:
    /// approval only sets the header (requisitions, quotations).
    bool posted = true;
};

/// The kind `c` describes, every name derived by the conventions above;
/// the family sets its behaviour (stock, voucher, hooks) on the result.
DocKind kindOf(const KindConventions &c);

} // namespace qv
