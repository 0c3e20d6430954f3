#pragma once
// The activity choosers of the sale window: running gifts, vouchers, special
// prices and goods promotions (the documents of the promotion tables) added
// to the sale being rung up. Each choice appends its lines through the sale lines' one
// way to add a batch (pos_sale_lines.h), so the lines pass the posting rule,
// carry the sale kind xslb and the activity fields yd_*, share one batch
// stamp, and "删行" takes the choice back as a whole. The rules of each
// activity (threshold, stacking, multiples, end dates) are checked at payment
// (pos_activity_check.h), not here.
//
// Only documents running now by the server's clock are listed
// (qv::docs::runningCondition). A chooser is made on the first use of its
// button, lives as a child of the sale window until it closes, and reads its
// list at the first showing only.
#include "platform/dataset/dataset.h"
#include "pos/pos_sale_lines.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

#include <functional>

class Tsp_posxs_frm;

namespace qv {
class DataGrid;
}

namespace qv::pos {

/// How a chooser lists its activity.
enum class ActivityLayout {
    DocumentsAndLines, ///< documents above, the current document's lines below; a choice takes them all
    Flat,              ///< one list over document, line and goods; a choice takes the current line
};

/// One kind of activity at the counter.
struct ActivityKind {
    SaleKind kind;
    const char *button;      ///< the function button's set-up name
    const char *dialogName;  ///< object name, key of the stored grid layouts
    const char *caption;
    const char *headerTable;
    const char *lineTable;
    ActivityLayout layout;
    const char *lineColumns; ///< flat lists: the columns read from the line (alias b)
};

/// The kinds the counter offers: gifts, vouchers, special prices, goods
/// promotions and points exchange.
const ActivityKind &activityKind(SaleKind kind);

/// The running documents of a documents-and-lines kind, newest first.
QString activityDocumentsSql(const ActivityKind &kind);
/// The lines of the document bound as :djbh, in their order.
QString activityLinesSql(const ActivityKind &kind);
/// The flat list of a flat kind: document (a), lines (b), goods (hh, for
/// spty) and the special attributes of the line, running documents only.
QString activityFlatSql(const ActivityKind &kind);

/// The sale line made from an activity line: `header` on the document
/// (for a flat list the same row as `line`), `posSl` the window's default
/// quantity, `firstLine` whether `line` is the document's first. The stamp
/// is not set here (the batch sets it).
QVariantMap activityLineValues(SaleKind kind, const qv::Dataset &header, const qv::Dataset &line,
                               const QString &posSl, bool firstLine);

/// One choice: the lines of `source` (every row for a documents-and-lines
/// kind, the current row for a flat one) appended to `saleLines` as one
/// batch, each with the special attributes of its source row. Returns the
/// stamp. A refused line ends the choice: the lines posted before it stay on
/// the sale (one batch, "删行" takes them back) and qv::DatasetError is
/// rethrown.
QString addActivityChoice(qv::Dataset &saleLines, const ActivityKind &kind, qv::Dataset &header,
                          qv::Dataset &source, const QString &posSl);

/// Runs `add`, a choice appended to the sale from the rows of `source`, and
/// puts `source` back on the row it was on; a failure (a refused line too)
/// is dropped without a word. True when the choice was added.
bool addKeepingRow(QWidget *parent, qv::Dataset &source, const std::function<void()> &add);

/// The promotion type whose goods the cashier picks one unit at a time, up
/// to whole multiples of the document's total quantity zsl.
inline const QString kFreeCombination = QStringLiteral("随意组合");

/// The sale line of one pick of a free combination: the picked goods line's
/// goods and price, its quantity (1), the amount of that quantity at that
/// price by the line amount rule (the goods line's stored amount is 0 for
/// this type), yd_sl the document's zsl, yd_djzs its cxlx.
QVariantMap promotionPickValues(const qv::Dataset &header, const qv::Dataset &pick);
/// Every row of `picks` appended to `saleLines` as one batch, each with the
/// special attributes of its pick. Returns the stamp; all lines or none.
QString addPromotionPicks(qv::Dataset &saleLines, const qv::Dataset &header, qv::Dataset &picks);

/// The columns of promotion goods lines, and their formats and footers.
void addPromotionLineColumns(qv::DataGrid *grid);
void setPromotionLineFormats(qv::Dataset *lines, qv::DataGrid *grid);

/// The keys between the two grids of a chooser: F5 to the upper grid, F6 to
/// the lower, Up on the first row and Down on the last row of one grid to
/// the other. True when the key was taken.
bool moveBetweenGrids(QObject *grid, int key, qv::DataGrid *upper, qv::Dataset &upperRows, qv::DataGrid *lower,
                      qv::Dataset &lowerRows);

/// Binds the buttons "赠品", "购物卷", "特价商品", "商品促销" and "积分兑换"
/// of the sale window (the window refuses "积分兑换" for a sale without a
/// member).
void registerActivityChoosers();

} // namespace qv::pos

/// The chooser frame of one activity kind over the sale window `sale`.
class Tsp_posxs_activityselect : public QDialog {
    Q_OBJECT
public:
    Tsp_posxs_activityselect(Tsp_posxs_frm *sale, const qv::pos::ActivityKind &kind);

    /// Opens the list when it is not open (the first showing).
    void FormShow();
    /// Appends the current choice to the sale; true when the dialog may
    /// close (also when there was nothing to choose), false when it stays.
    virtual bool addgdposxs();
    /// Documents-and-lines: loads the current document's lines unless they
    /// are loaded already.
    void get_mx();
    /// Keys of the grids: Enter chooses, F5/F6 and the arrows at the ends
    /// move between the grids. True when the key was taken.
    bool make_focus(QObject *grid, int key);

    const qv::pos::ActivityKind &kind() const { return m_kind; }
    /// False when making the dialog failed (its message shown): it is not
    /// shown, and the next use makes a new one.
    bool created() const { return m_created; }

    qv::Dataset ADOQuery1;     ///< documents, or the flat list
    qv::Dataset ClientDataSet1; ///< the current document's lines
    qv::DataGrid *DBGridEh1;
    qv::DataGrid *DBGridEh2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    void chooseAndClose();

private:
    /// Columns, formats, stored layouts, sorting and footers of the grids;
    /// false when a stored layout could not be read.
    bool setupGrids();

    Tsp_posxs_frm *m_sale;
    const qv::pos::ActivityKind &m_kind;
    QString m_loaded; ///< the document whose lines are loaded
    bool m_loadedValid = false;
    bool m_created = false;
};

/// 赠品管理: the running gift documents and their lines.
class Tsp_posxs_zpselect_frm : public Tsp_posxs_activityselect {
    Q_OBJECT
public:
    explicit Tsp_posxs_zpselect_frm(Tsp_posxs_frm *sale);
};

/// 购物卷管理: the running voucher lines.
class Tsp_posxs_gwjselect_frm : public Tsp_posxs_activityselect {
    Q_OBJECT
public:
    explicit Tsp_posxs_gwjselect_frm(Tsp_posxs_frm *sale);
};

/// 特价商品管理: the running special-price lines.
class Tsp_posxs_tjspselect_frm : public Tsp_posxs_activityselect {
    Q_OBJECT
public:
    explicit Tsp_posxs_tjspselect_frm(Tsp_posxs_frm *sale);
};

/// 积分兑换商品管理: the running points-exchange documents and their goods.
class Tsp_posxs_jfdhspselect_frm : public Tsp_posxs_activityselect {
    Q_OBJECT
public:
    explicit Tsp_posxs_jfdhspselect_frm(Tsp_posxs_frm *sale);
};
