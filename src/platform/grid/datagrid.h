#pragma once
// qv::DataGrid — the data grid every window shows its rows in: a QTableView
// bound to a qv::Dataset, whose current row is the dataset's cursor. It adds
// what the business windows expect of a grid: declared columns with titles
// (two-level "upper|lower"), widths, visibility and order (saved layouts),
// footer rows (static text, record count, sums), title-click sorting with
// markers, frozen left columns, pick lists, red titles for required columns,
// a colour for editable cells, a find dialog (Ctrl+F) and tooltips for cut
// texts. A number too wide for its cell is never cut: it shows as "###"
// (whatever delegate draws the cell) with the whole value in the tooltip; a
// footer's count or sum is always shown whole, its column widening to it. The
// current row is always in view, whatever moved the dataset's cursor. Sums and counts are cached by the dataset and recomputed once per
// change; rows of a large query are pulled as the view scrolls, and footers
// finish loading in slices so the window never freezes.
//
//   auto *grid = new qv::DataGrid(this);           // objectName "DBGridEh1"
//   grid->setDataset(&m_ds);
//   grid->addColumn("djbh", "单据编号", 100);       // design-time columns
//   grid->addColumn("je", "金额", 80);
//   m_ds.open(db, sql, params);
#include "platform/dataset/dataset.h"
#include "platform/dataset/datasetmodel.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QTimer>

class QCalendarWidget;
class QLineEdit;
class QPainter;
class QScrollBar;

#include <functional>
#include <memory>
#include <vector>

namespace qv {

class DataGrid;
class GridModel;
class GridHeader;
class GridDelegate;
class GridFooter;

/// The background of editable cells (Delphi colour 13368570).
inline const QColor kEditableColor = QColor(250, 252, 203);
/// A Delphi TColor (0x00BBGGRR) as a QColor.
QColor delphiColor(int tcolor);

/// One footer cell of a column.
struct FooterCell {
    enum Kind { None, StaticText, RecordCount, Sum };
    Kind kind = None;
    QString text;                    ///< StaticText; RecordCount: a label before the count ("记录数:5")
    QString displayFormat;           ///< Sum: FormatFloat mask
    Qt::Alignment alignment = Qt::AlignRight;
    QColor color = Qt::blue;
    bool bold = true;
};

/// One column of a grid; owned by the grid.
class DataGridColumn {
public:
    enum SortMarker { NoSort, Ascending, Descending };

    QString fieldName() const { return m_field; }
    /// The bound dataset field, or nullptr.
    Field *field() const;
    /// Position among the grid's columns (display order, hidden ones included).
    int index() const;

    /// Title caption; "upper|lower" draws a two-level title.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    /// The title with its first "|" removed ("销售|数量" -> "销售数量").
    QString flatTitle() const;
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &c); ///< red marks a required column
    int width() const { return m_width; }
    /// A width chosen for the column (a saved layout, the operator): from
    /// now on it stays, whatever the content.
    void setWidth(int px);
    /// Whether the grid still widens the column to its content: a column
    /// whose width nobody chose (see DataGrid::fitColumnsToContent()).
    bool fitsToContent() const { return m_fitContent; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    /// Cell background; invalid: the grid's own.
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    /// Whether the column's cells are drawn in bold (a column the operator
    /// reads first, the stock quantity of a stock list).
    bool isBold() const { return m_bold; }
    void setBold(bool on);
    /// Overrides the field's format for this column's cells and sums.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &mask);

    QStringList pickList() const { return m_pickList; }
    void setPickList(const QStringList &items) { m_pickList = items; }
    bool autoDropDown() const { return m_autoDropDown; }
    void setAutoDropDown(bool on) { m_autoDropDown = on; }
    int dropDownRows() const { return m_dropDownRows; }
    void setDropDownRows(int n) { m_dropDownRows = n; }
    /// Whether the open pick list carries a size grip in its bottom-right
    /// corner, so the operator can widen or lengthen it while it is open.
    bool dropDownSizable() const { return m_dropDownSizable; }
    void setDropDownSizable(bool on) { m_dropDownSizable = on; }
    /// Whether the column shows its edit button in the cell of every row in
    /// view (drawn by the grid where the cell takes typing; see
    /// DataGrid::editButtonRect()).
    bool alwaysShowEditButton() const { return m_alwaysShowEditButton; }
    void setAlwaysShowEditButton(bool on);
    /// How the edit button looks: Auto draws a drop-down arrow over a pick
    /// list or a date field and an ellipsis otherwise.
    enum ButtonStyle { AutoButton, EllipsisButton, DropDownButton };
    ButtonStyle buttonStyle() const { return m_buttonStyle; }
    void setButtonStyle(ButtonStyle style);
    /// The style drawn: Auto resolved by the pick list and the field.
    ButtonStyle shownButtonStyle() const;
    /// What a click on the edit button does (the column's picker, as a double
    /// click on the cell). Empty: the grid's own, which drops the pick list
    /// down or, for a date field, the calendar.
    void setEditButtonAction(std::function<void()> action) { m_editButtonAction = std::move(action); }
    const std::function<void()> &editButtonAction() const { return m_editButtonAction; }

    /// Whether a title click sorts by this column.
    bool titleButton() const { return m_titleButton; }
    void setTitleButton(bool on) { m_titleButton = on; }
    bool toolTips() const { return m_toolTips; }
    void setToolTips(bool on) { m_toolTips = on; }
    SortMarker sortMarker() const { return m_sort; }

    const QList<FooterCell> &footers() const { return m_footers; }
    void clearFooters();
    void addFooter(const FooterCell &cell);

private:
    friend class DataGrid;
    explicit DataGridColumn(DataGrid *grid, QString field) : m_grid(grid), m_field(std::move(field)) {}
    DataGrid *m_grid;
    QString m_field;
    QString m_title;
    QColor m_titleColor;
    int m_width = 80;
    bool m_fitContent = true;
    bool m_visible = true;
    bool m_readOnly = false;
    QColor m_color;
    bool m_bold = false;
    QString m_displayFormat;
    QStringList m_pickList;
    bool m_autoDropDown = false;
    int m_dropDownRows = 7;
    bool m_dropDownSizable = false;
    bool m_alwaysShowEditButton = false;
    ButtonStyle m_buttonStyle = AutoButton;
    std::function<void()> m_editButtonAction;
    bool m_titleButton = false;
    bool m_toolTips = false;
    SortMarker m_sort = NoSort;
    QList<FooterCell> m_footers;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_ds; }
    using QTableView::edit; // edit(index) stays public beside the override below

    // --- columns ------------------------------------------------------------
    /// Declares a column (the window's design-time columns). When a grid has
    /// none, opening the dataset makes one column per field.
    DataGridColumn *addColumn(const QString &field, const QString &title = {}, int width = 80);
    int columnCount() const { return int(m_columns.size()); }
    DataGridColumn *column(int index) const { return m_columns[size_t(index)].get(); }
    /// The column bound to a field (case-insensitive), or nullptr.
    DataGridColumn *columnByField(const QString &field) const;
    /// Moves a column to a position (display order); the current cell stays
    /// on its column. Dragging a title does the same (see columnMoved()).
    void moveColumn(int from, int to);
    /// Where a title dragged from `from` and dropped at `to` lands: frozen
    /// columns stay among the frozen ones and the others after them, so a
    /// drag moves no column into or out of the frozen area.
    int dropPosition(int from, int to) const;
    /// Columns shown, in display order.
    QList<DataGridColumn *> visibleColumns() const;
    int visibleColumnCount() const { return int(visibleColumns().size()); }
    /// Removes every column (auto columns come back on the next open).
    void clearColumns();

    // --- look and behaviour -------------------------------------------------
    void setRowHeight(int px);
    int rowHeightPx() const { return m_rowHeight; }
    /// Freezes the first n shown columns at the left. The others then scroll
    /// by whole columns: the first ones leave the view while the frozen ones
    /// stay, so a scrolled cell is never hidden behind a frozen one.
    void setFrozenColumns(int n);
    int frozenColumns() const { return m_frozen; }
    /// The width the frozen columns take at the left (0 without any).
    int frozenWidth() const;
    /// How many unfrozen columns are scrolled off at the left.
    int scrolledOffColumns() const { return m_scrolledOff; }
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    // --- the current row marked as a whole ----------------------------------
    // Three ways, as a window declares: whole-row selection (the row in the
    // selection colour, no cell of it set apart: lists, registers, pickers),
    // row highlight (every cell of the current row on a light tint of the
    // selection colour, the current cell selected: grids whose cells are typed
    // into or read one by one), and whole-row selection switched on by a click
    // on a cell until the current row or the rows change. They combine, and
    // the read-only cell editor works under each.

    /// Whole-row selection instead of single cells.
    void setRowSelect(bool on);
    bool rowSelect() const { return m_rowSelect; }
    /// Row highlight: the current row's cells drawn on rowHighlightColor().
    void setRowHighlight(bool on);
    bool rowHighlight() const { return m_rowHighlight; }
    /// The tint of the current row's cells under row highlight.
    QColor rowHighlightColor() const;
    /// A click on a cell switches whole-row selection on; a change of the
    /// current row or of the rows switches it off again.
    void setRowSelectOnClick(bool on);
    bool rowSelectOnClick() const { return m_rowSelectOnClick; }
    /// Insert key and Down on the last row add rows.
    void setAllowInsert(bool on) { m_allowInsert = on; }
    /// The text colour of every cell of a row (invalid: the default), drawn
    /// by the grid's own delegate, so pick lists and the edit button stay.
    void setRowTextColor(std::function<QColor(int row)> color);

    // --- footers ------------------------------------------------------------
    void setFooterRowCount(int n);
    int footerRowCount() const { return m_footerRows; }
    /// The text a footer cell shows (counts and sums over every row).
    QString footerText(int column, int footerRow);

    // --- sorting ------------------------------------------------------------
    /// When on, a title click sorts the dataset itself; otherwise only the
    /// markers change and sortMarkingChanged() lets the window sort.
    void setSortLocal(bool on) { m_sortLocal = on; }
    bool sortLocal() const { return m_sortLocal; }
    /// Marks a column as a title click does (add: keep other markers, as
    /// with Ctrl held).
    void toggleSortMarker(int column, bool add = false);
    void clearSortMarkers();
    /// Marked columns in marking order.
    QList<DataGridColumn *> sortMarkedColumns() const;
    /// "f1 DESC, f2" from the markers.
    QString sortText() const;

    // --- cells ----------------------------------------------------------------
    /// The text a cell shows (the column's format over the field's).
    QString cellText(int row, int column) const;
    /// The column index of a model index (columns are the model's columns).
    int currentColumnIndex() const;
    void setCurrentColumn(int column);

    /// Opens the find dialog (modal through qv::showModal).
    void showFindDialog();
    /// Finds the next row whose cell text matches; used by the find dialog.
    bool findNext(const QString &text, int column /* -1 all */, bool wholeCell, bool caseSensitive, bool forward);

    /// A value as wide as a column of the field usually needs, as the column
    /// shows it (`mask` overrides the field's number mask): a document number
    /// (djbh, …dh) a prefix, yymmdd and four digits; a date a whole date; a
    /// number an amount of five whole digits and two decimals. Empty for other
    /// texts and codes, whose own values tell.
    static QString representativeText(const Field &field, const QString &mask = {});
    /// Widens the columns nobody chose a width for (no saved layout, not the
    /// operator) to show whole their titles, a representative value of their
    /// format and the texts of the first rows (those at most a few hundred
    /// pixels), never narrower than declared. Runs when rows are loaded,
    /// added or changed and when formats change.
    void fitColumnsToContent();

    GridModel *gridModel() const { return m_model; }
    /// Pulls the rest of the rows now (sums, export).
    void fetchAll();

    // --- the cell editor --------------------------------------------------------
    /// The editor open on the current cell (whatever delegate made it), or null.
    QWidget *openEditor() const;
    /// Takes the open editor's text into the dataset as leaving the cell does
    /// and closes the editor. A text the field refuses is told (as on leaving)
    /// and gives false; true when it was taken or no editor was open. Buttons
    /// take no focus, so an action that reads the rows commits this first.
    /// `tellRefusal` false: the refused text is not told (closing a window).
    bool commitEditor(bool tellRefusal = true);

    // --- a read-only grid's cell text ------------------------------------------
    // A click on a cell of a read-only grid opens a read-only line editor over
    // it (the grid stays read-only): its text can be selected and copied with
    // Ctrl+C, typing changes nothing. Any change of the current cell or of the
    // rows closes it; it opens only where the click left the focus in the
    // grid. Keys other than moving and selecting in its text (Esc, Enter, Up,
    // Down, Delete, function keys, letters …) go to the grid as if it had the
    // focus, and a double click on it is the grid's double click, which
    // closes it. Ctrl+C on a cell without an editor copies the cell's text,
    // in every grid.

    /// The read-only editor open on a cell, or null.
    QLineEdit *cellTextEditor() const;
    /// Opens it on the current cell as a click does: nothing in an editable
    /// grid or over a tick box.
    void openCellTextEditor();
    void closeCellTextEditor();
    /// Puts the current cell's text on the clipboard.
    void copyCellText();

    // --- the cell's edit button ------------------------------------------------
    // A column that always shows its edit button draws it at the right of its
    // cell in every row in view where the cell takes typing (grid, column and
    // field not read-only), whatever delegate draws the cells. A click on the
    // button of any row makes that row current and at once runs the column's
    // action (its picker), drops its pick list down, or opens the calendar of
    // a date field, writing the day picked into the cell. The click runs on
    // the button's release, so the list or calendar it opens stays open.

    /// The button's rectangle in the viewport; empty when the cell shows none.
    QRect editButtonRect(const QModelIndex &index) const;
    /// Whether the cell shows the button (also while scrolled out of view).
    bool showsEditButton(const QModelIndex &index) const;
    /// Presses the current cell's button as a click on it does; nothing when
    /// the cell shows none. A text typed into the cell is taken first.
    void clickEditButton();
    /// Presses the button of `cell` as a click on it does: the cell becomes
    /// current first (the move posts the line being typed; when the line is
    /// refused the cursor stays and nothing is pressed).
    void clickEditButton(const QModelIndex &cell);
    /// Opens the current cell's editor on its pick list and drops it down.
    void dropDownPickList();
    /// The calendar under `cell`, starting on `start`; `picked` takes the day
    /// chosen (click or Enter), after which the calendar closes. Esc closes it.
    QCalendarWidget *dropDownCalendar(const QModelIndex &cell, const QDate &start,
                                      std::function<void(const QDate &)> picked);
    /// The calendar dropped down now, or null.
    QCalendarWidget *calendar() const;

    // --- posting the line being typed ------------------------------------------
    // An editable grid whose dataset has a before-post hook posts the line
    // being typed when the cursor leaves a column of that line and when focus
    // leaves the grid (its editors included), so the hook's rules (checks,
    // amounts, differences) follow every entry. Moving to another row posts
    // through the dataset's own move. The post is the dataset's, a refusal
    // told and the line left in edit, unless the window gives its own.

    /// The window's own post of the line (checks and look-ups of its own);
    /// empty: the dataset's. A window that gives one is taken to want the rule.
    void setLinePost(std::function<void()> post);
    /// Off: the window declares that leaving a column or the grid posts nothing.
    void setPostsLineOnExit(bool on) { m_postsOnExit = on; }
    /// Whether leaving a column or the grid posts the line being typed.
    bool postsLineOnExit() const;
    /// Posts the line being typed as leaving it does (nothing when none is).
    /// One post at a time: while a refusal's message is open (it takes the
    /// focus from the grid) no other post of the grid runs, so each post
    /// tells its refusal once.
    void postLine();

signals:
    /// Every key press before the grid handles it; accept() the event to
    /// stop the grid's own handling.
    void keyDown(QKeyEvent *event);
    /// The sort markers changed by a title click.
    void sortMarkingChanged();
    /// A column was moved by dragging its title (display order, hidden
    /// columns counted).
    void columnMoved(int from, int to);
    /// The current column changed (the previous one is left).
    void columnExited(int oldColumn);
    /// Focus left the grid (its editors included).
    void exited();
    void doubleClickedRow(int row);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void updateGeometries() override;
    void showEvent(QShowEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) override;
    void updateEditorGeometries() override;

private:
    friend class DataGridColumn;
    friend class GridModel;
    friend class GridHeader;
    friend class GridFooter;
    friend class GridDelegate;
    void rebuildModelColumns();
    void applyColumnGeometry();
    bool fitColumn(int index, int firstRow, int lastRow); ///< true when the column was widened
    void fitColumnsToRows(int firstRow, int lastRow);
    void columnChanged(DataGridColumn *c);
    void footersChanged();
    /// Widens each column whose footer count or sum is wider than the column.
    void fitColumnsToFooters();
    /// Puts the rows' offset at the first row the scroll bar names.
    void alignRowOffset();
    void ensureAutoColumns();
    void syncFromDataset();
    int frozenCount() const;
    bool scrollsByColumn() const;
    bool shownInView(int column) const;
    /// How many unfrozen columns can scroll off in a viewport that wide (0: they all fit).
    int columnsToScrollOff(int viewportWidth) const;
    void updateColumnBar();
    void scrollToColumn(int column);
    /// The scroll bars the grid shows: `rows` the vertical one, `columns` the
    /// horizontal one or, with frozen columns, the column bar.
    struct Bars {
        bool rows = false;
        bool columns = false;
    };
    /// The fewest bars that leave room for what they do not show, from the grid's size alone.
    Bars settledBars() const;
    /// The width (vertical) or height (horizontal) a shown scroll bar takes from the viewport.
    int scrollBarRoom(Qt::Orientation o) const;
    void updateHeaderHeight();
    int columnOfField(const QString &field) const;
    void scheduleBackgroundFetch();
    void backgroundFetch();
    int footerHeight() const;
    void applySort();
    /// A title dragged by the operator: the header's move undone, the column moved.
    void titleDragged(int logical, int oldVisual, int newVisual);
    /// Switches the clicked row's whole-row selection off again.
    void endClickedRowSelect();
    QString footerText(int column, int footerRow, bool complete);
    /// Whether the cell's `text` is drawn cut or as "###" and so belongs in its tooltip.
    bool cellTextCut(const QModelIndex &index, const QString &text) const;
    /// The view whose editor is open (the grid), or null.
    QAbstractItemView *editingView() const;
    /// Closes the open editor; with `commit` its text is taken first.
    void endEditor(bool commit);
    /// Leaves the button of the current cell uncovered by a text editor.
    void fitEditorBesideButton();
    void paintEditButton(QPainter &p, const QRect &r, DataGridColumn::ButtonStyle look) const;
    /// Draws the buttons of every row in view.
    void paintEditButtons(QPainter &p) const;
    /// Lays the read-only cell editor over its cell (hidden while the cell is out of view).
    void placeCellTextEditor();
    /// Whether a key pressed in the read-only cell editor is its own (moving and selecting in the text, copying).
    static bool cellTextEditorKey(const QKeyEvent *e);

    QPointer<Dataset> m_ds;
    QPointer<QWidget> m_calendar; ///< the calendar dropped down (a QCalendarWidget)
    QPointer<QLineEdit> m_textEditor;     ///< the read-only cell editor
    QPersistentModelIndex m_textCell;     ///< the cell it stands on
    QPersistentModelIndex m_pressedCell;  ///< the cell the left button went down on
    QPersistentModelIndex m_buttonCell;   ///< the cell whose edit button is held down
    GridModel *m_model = nullptr;
    GridHeader *m_header = nullptr;
    GridFooter *m_footer = nullptr;
    QScrollBar *m_columnBar = nullptr;
    std::vector<std::unique_ptr<DataGridColumn>> m_columns;
    QList<DataGridColumn *> m_sortOrder;
    bool m_autoColumns = false;
    int m_rowHeight = 17;
    int m_frozen = 0;
    int m_scrolledOff = 0;
    std::pair<int, int> m_insertedRows{0, -1};
    bool m_shown = false;
    int m_footerRows = 0;
    bool m_readOnly = false;
    bool m_sortLocal = false;
    bool m_allowInsert = false;
    bool m_rowSelect = false;
    bool m_rowHighlight = false;
    bool m_rowSelectOnClick = false;
    bool m_clickedRowSelected = false; ///< whole-row selection switched on by a click
    bool m_undoingTitleDrag = false;
    bool m_syncing = false;
    bool m_rebuilding = false;
    bool m_inGeometry = false;
    int m_rowsInView = 0; ///< the whole rows the viewport held at the last layout (updateGeometries)
    bool m_cellRefused = false; ///< the model refused a typed text since commitEditor began
    bool m_tellCellRefusal = true; ///< the model tells a refused text (not while a window closes)
    bool m_postsOnExit = true;
    bool m_postingLine = false; ///< a refusal's message takes the focus: no second post meanwhile
    std::function<void()> m_linePost;
    std::function<QColor(int)> m_rowTextColor;
    QTimer m_fetchTimer;
    /// A click on the cell already selected opens its editor once no double
    /// click followed (edit); a key typed meanwhile opens it at once.
    QTimer m_clickEditTimer;
    QPersistentModelIndex m_clickEditCell;
    EditTrigger m_lastEditTrigger = NoEditTriggers;
    QList<QMetaObject::Connection> m_dsConnections;
    QMetaObject::Connection m_focusConnection;
    /// Text widths already measured, per font: fitting columns to rows asks
    /// for the same titles, samples and most cell texts again on every
    /// added or changed row, and shaping a text is the dearest part of it.
    class TextWidths {
    public:
        int of(const QFont &font, const QString &text);

    private:
        QFont m_font;
        QHash<QString, int> m_widths;
    };
    TextWidths m_titleWidths;
    TextWidths m_cellWidths;
};

/// The grid's model: the dataset model with the columns' colours, formats
/// and read-only flags. A typed value the dataset refuses ("1,5" in a number
/// cell) is told to the operator with the field's message, whatever delegate
/// a window gives the grid.
class GridModel : public DatasetModel {
    Q_OBJECT
public:
    GridModel(DataGrid *grid, Dataset *ds);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DataGrid *m_grid;
};

} // namespace qv
