#pragma once
// What the goods query dialogs share: boxes laid out as label/box pairs, the
// unit list, the category and goods pickers behind their ▼ buttons, the
// special-attribute rows under the boxes, Enter running the dialog's own 确定,
// and the goods conditions (category subtree, barcode own or extra,
// attributes) with bound values.
#include "shell/sp_register_browser.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;
class Tsp_sp_tssx_find_frm;

namespace qv::goods {

/// An empty box with its object name.
QLineEdit *newEdit(QWidget *owner, const char *name);
/// An editable combo box with its object name and items.
QComboBox *newCombo(QWidget *owner, const char *name, const QStringList &items = {});
/// Fills `box` from the first column of `sql` and leaves it empty; a failing
/// query leaves the list empty (the box still takes typed text).
void fillList(QComboBox *box, const QString &sql);
/// Fills `box` with the units of sp_dwb.
void fillUnits(QComboBox *box);

/// Runs the goods picker without a target for a query box: the chosen goods
/// number goes into `box`.
void pickGoodsNumber(QLineEdit *box);

/// Label/box pairs in a grid, `perRow` pairs a row, each pair taking `stride`
/// columns (label, box, up to two extras).
class FormGrid {
public:
    explicit FormGrid(QWidget *owner, int perRow = 1, int stride = 3);
    void add(const char *label, QWidget *box, QWidget *extra = nullptr, QWidget *extra2 = nullptr);
    QGridLayout *layout() const { return m_grid; }

private:
    QWidget *m_owner;
    QGridLayout *m_grid;
    int m_perRow, m_stride, m_cell = 0;
};

/// The like pattern of a box that searches part of a column: "%typed%",
/// the typed % and _ keeping their LIKE meaning (the pattern is bound).
QString containsPattern(const QString &typed);

/// The barcode condition: the goods' own barcode or one of its extra
/// barcodes contains the typed text; `goods` is the goods table's alias with
/// its dot ("hh.") or empty for the bare table sp_spb.
void barcodeCondition(SqlWhere &where, const QString &goods, const QString &typed);

/// A goods query dialog: the derived dialog creates its boxes, lays them out
/// in `grid()` (`perRow` pairs a row) and calls finishLayout() with its 确定.
class GoodsQueryDialog : public RegisterQueryDialog {
    Q_OBJECT
public:
    GoodsQueryDialog(const QString &table, QWidget *parent = nullptr, int perRow = 1, int stride = 3);

    QWidget *Panel_zdyl = nullptr;
    Tsp_sp_tssx_find_frm *sp_sp_tssx_find_frm1 = nullptr;
    QString flbh; ///< the category chosen with ▼

protected:
    FormGrid &grid() { return m_grid; }
    /// The attribute rows under the boxes, the buttons, Enter and 确定 running
    /// `query`; the attribute rows are hidden when none is on offer.
    void finishLayout(std::function<void()> query);
    /// ▼ category: the chosen category's name into `box`, its code into flbh.
    /// The picker is freed when the dialog closes (pickers()).
    void pickCategory(QLineEdit *box);
    /// ▼ goods: the goods picker in its query mode, the chosen number into
    /// `box`; the caller's line mode is kept. Freed when the dialog closes.
    void pickGoods(QLineEdit *box);
    /// The category subtree of flbh when `box` shows a category.
    void categoryCondition(SqlWhere &where, const QString &column, const QLineEdit *box) const;
    /// The filled attribute rows as one condition, each attribute's column
    /// prefixed by `alias(sjlrfs)`; false after a refusal (message shown).
    bool attributeCondition(const std::function<QString(const QString &)> &alias, QString &text,
                            QVariantList &values);
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool m_usedGoodsPicker = false;

private:
    FormGrid m_grid;
    std::function<void()> m_query;
};

} // namespace qv::goods
