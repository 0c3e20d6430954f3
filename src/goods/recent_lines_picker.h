#pragma once
// The partner's recent-prices picker: for the partner of the document being
// edited, every goods it traded with that partner, each with the price,
// discount, unit, partner article number and date of its most recent line —
// the highest line id (the line saved last, not the latest document date)
// among the positive lines of approved, not void documents of one kind
// (receipts "CJ…", shipments "XC…"; returns and exchanges share the tables
// and never count). A choice appends a line at the caller's default quantity
// in the recent line's unit, priced and discounted as last time (discount 1
// while the caller shows no discount), with the partner's article number.
//
// A RecentLinesConfig declares everything that differs between the roles;
// the supplier and customer pickers (Tsp_gysspzjjhjlselect_frm,
// Tsp_khspzjjhjlselect_frm and their query dialogs) are configurations.
//
// Each role has one shared picker. It remembers the partner it was filled
// for: runRecentLines() refills it with that partner's first hundred goods
// only when the caller's partner differs, so reopening for the same partner
// keeps the operator's last filter (全部, the tree, the query dialog).
#include "goods/goods_line_picker.h"
#include "goods/stock_query_dialog.h"

#include <QPointer>

class QLineEdit;

namespace qv::goods {

class RecentLinesPicker;
class RecentLinesQueryDialog;

/// What differs between the supplier's and the customer's recent-prices pickers.
struct RecentLinesConfig {
    QString headerTable;          ///< the documents ("sp_xschb")
    QString lineTable;            ///< their lines ("sp_xschjlb")
    QString numberPrefix;         ///< the kind that counts ("XC")
    QString partnerColumn;        ///< the documents' partner number column ("wldwbh")
    QString windowName;           ///< object name and grid layout key ("sp_khspzjjhjlselect_frm")
    QString queryName;            ///< object name of the query dialog
    QString caption;              ///< "客户--商品最近出货记录"
    QString iniSection;           ///< RedEZ.ini section of 连续选择 ("khspzjjhjl")
    QString emptyPartner;         ///< "客户编号不能为空!"
    const char *itemNoTitle = ""; ///< grid title of wldwlh ("客户料号")
    const char *dateTitle = "";   ///< grid title of zjkdrq ("最近出货日期")
    /// What a failing 全部, tree or refill says; empty: the connection message.
    QString queryFailure;
    /// The instance the document windows share.
    QPointer<RecentLinesPicker> *shared = nullptr;
    /// The role's own window classes.
    RecentLinesPicker *(*newWindow)(const QString &partner) = nullptr;
    RecentLinesQueryDialog *(*newQueryDialog)(std::function<void(const qv::SqlWhere &)> run, QWidget *parent) = nullptr;

    static const RecentLinesConfig &supplier();
    static const RecentLinesConfig &customer();
    /// The picker whose lines are in `lineTable` (the calling document's), or null.
    static const RecentLinesConfig *ofLineTable(const QString &lineTable);
};

class RecentLinesPicker : public GoodsLinePicker {
    Q_OBJECT
public:
    /// Loads the first hundred goods of `partner`; when that fails:
    /// "出现错误,可能是数据库连接中断引起的!", an empty list, and the picker
    /// closes as soon as it shows. A failing 全部, tree or refill shows the
    /// config's `queryFailure` and leaves the list closed.
    RecentLinesPicker(const RecentLinesConfig &config, const QString &partner, QWidget *parent = nullptr);

    const RecentLinesConfig &recentConfig() const { return m_recent; }
    /// The partner the list was filled for.
    const QString &partner() const { return m_partner; }

    QString statement(bool firstHundred, const qv::SqlWhere &where) const override;

    /// Refills the first hundred goods for `partner`; a failure leaves the
    /// list closed with the config's `queryFailure`.
    void loadPartner(const QString &partner);
    /// Shows or hides the 最近折扣 column as the caller shows its discount
    /// (frozen columns: none, then two when more than three stay visible).
    void setDiscountShown(bool shown);
    bool discountShown() const;

    qv::Dataset &ADOQuery1 = rows;
    qv::DataGrid *&DBGridEh1 = grid;

protected:
    void fixedConditions(qv::SqlWhere &where) const override;
    bool writesMode(int mode) const override;
    GoodsLineRule lineRule() const override;
    QDialog *makeQueryDialog() override;

private:
    /// The first hundred goods of `partner`; a failure closes the list and
    /// shows `failure`: false.
    bool fillFor(const QString &partner, const QString &failure);

    const RecentLinesConfig &m_recent;
    QString m_partner;
};

/// The picker's query dialog ("查询"): goods conditions within the partner's
/// documents; the partner itself cannot be changed here.
class RecentLinesQueryDialog : public StockQueryDialog {
    Q_OBJECT
public:
    RecentLinesQueryDialog(const RecentLinesConfig &config, std::function<void(const qv::SqlWhere &)> run,
                           QWidget *parent = nullptr);
};

/// What a document edit window hands the recent-prices picker.
struct RecentLinesCall {
    /// The document: its lines and partner (Edit3); the picker appends priced
    /// lines (mode 1) whatever the target's mode.
    qv::docs::PickTarget target;
    bool discountShown = true; ///< the document's zk column is visible
};

/// The document window's recent prices: the role's empty-partner message
/// without a partner; else refills an existing picker for another partner,
/// creates the picker on first use, follows the caller's discount column and
/// shows it for the call's target while partner_filter.wldwlh is "N" (set
/// back to "Y" also after a failure). Returns the dialog's result.
int runRecentLines(const RecentLinesConfig &config, const RecentLinesCall &call, QWidget *parent = nullptr);
/// Frees the role's shared picker (the calling window's close).
void freeRecentLines(const RecentLinesConfig &config);

} // namespace qv::goods
