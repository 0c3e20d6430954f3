#pragma once
// DocLines — the goods-line editor of every document edit window: the line bar
// (goods-number box Edit5, barcode box Edit7, the line buttons, the 其它信息
// button with its menu), the lines grid DBGridEh1 and the in-memory lines
// ClientDataSet1 with their post rules (goods lookup, supplier item number,
// value checks, amounts), deletion, button states and the goods view frame.
//
// A document family configures it with DocLinesConfig; the edit window hands
// it the header values it reads (DocLinesContext) and saves its rows through
// lineRows() (a widget-free save writes them with writeDocLines / saveDocument).
// insertAll() / applyChanges() write them inside the caller's transaction.
//
// Every picker and import the lines open gets the lines' PickTarget
// (pickTarget()): these lines, the header's warehouse, partner and discount
// as they stand, and the pricing the settings gave these lines (applySettings);
// nothing of it passes through process-wide records.
#include "documents/doc_lines_config.h"
#include "documents/doc_lines_part.h"
#include "platform/dataset/dataset.h"
#include "shell/doc_kind.h"
#include "shell/doc_pick_target.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class Tsp_sp01_frm;

namespace qv {
class Dataset;
class DataGrid;
class DocSettings;
class PickerRegistry;
} // namespace qv

namespace qv::docs {


/// What the lines read of the edit window's header, asked at the moment of use.
struct DocLinesContext {
    std::function<QString()> warehouse;      ///< warehouse name (ComboBox120); empty without one
    /// The warehouse's code (a stocktake's pickers read its stock rows); empty without one.
    std::function<QString()> warehouseCode;
    std::function<QString()> partyCode;      ///< the partner's number box (Edit3)
    std::function<QString()> documentNumber; ///< document number box (Edit6)
    QLineEdit *headerDiscount = nullptr;     ///< the partner's discount box (the header field of that role)
    Tsp_sp01_frm *goodsView = nullptr;       ///< goods view frame following the current line; may be null
    /// The window's registry of the pickers it opened; null: the lines' own,
    /// freed with the lines.
    qv::PickerRegistry *pickers = nullptr;
};

class DocLines : public DocLinesPart {
    Q_OBJECT
public:
    DocLines(const DocLinesConfig &config, QWidget *parent);
    ~DocLines() override;

    const DocLinesConfig &config() const;
    void setContext(const DocLinesContext &context);

    // --- widgets (owned by the parent widget) ---------------------------------
    QWidget *lineBar() const override;       ///< Panel3 with Edit5, Edit7, SpeedButton7, SpeedButton10, SpeedButton_delall, SpeedButton8, SpeedButton34, SpeedButton111
    qv::DataGrid *grid() const override;     ///< DBGridEh1
    qv::Dataset *lines() const override;     ///< ClientDataSet1
    QMenu *sourceMenu() const;      ///< PopupMenu4, dropped by SpeedButton111 (其它信息)
    QLineEdit *codeBox() const;     ///< Edit5
    QLineEdit *barcodeBox() const;  ///< Edit7

    /// Adds an item to PopupMenu4 (object name `objectName`, e.g. "N2"). Before
    /// `handler` runs the pending line is posted (a refusal is shown when
    /// `showRefusal`, and ends it); the handler opens its picker with pickTarget().
    void addSource(const QString &caption, const QString &objectName, std::function<void()> handler,
                   bool showRefusal = true);
    /// The built-in sources of every family, as menu items: 供应商--商品关联
    /// (MenuItem2), 库存报警信息 (N1), 商品库存信息 (N3); the caller adds them in
    /// its menu order with these. The link picker is the register of
    /// `linkTable` (empty: of the lines' article numbers, itemTable), the stock
    /// and link pickers write lines in `mode` (1 priced, 2 stock document);
    /// `emptyPartnerMessage` refuses a link picker without a partner (empty:
    /// the register's own text). 商品库存信息 tells a refused pending line as
    /// setQuietPendingRefusal said before it was added; the others tell it.
    void addLinkPickerSource(const QString &objectName = QStringLiteral("MenuItem2"), const QString &linkTable = {},
                             int mode = 1, const QString &emptyPartnerMessage = {});
    void addAlarmPickerSource(const QString &objectName = QStringLiteral("N1"));
    void addStockPickerSource(const QString &objectName = QStringLiteral("N3"), int mode = 1);
    /// The partner's recent prices of the family's line table (供应商--商品最近进货记录
    /// of the purchase documents, 客户--商品最近出货记录 of the shipment-table
    /// documents); nothing for a line table without one.
    void addRecentLinesSource(const QString &objectName);
    /// A source whose picker another part of the program provides (积分兑换):
    /// shown disabled until a picker is registered under `picker`
    /// (registerLinePicker), then opening that picker for the edit window
    /// that holds these lines. A refused pending line is told when `showRefusal` (addSource).
    void addWaitingSource(const QString &caption, const QString &objectName, const QString &picker,
                          bool showRefusal = true);
    /// 导入&R (SpeedButton34) runs this after posting the pending line; the
    /// import takes pickTarget() as the document it imports into.
    void setImporter(std::function<void()> importer);

    /// What a picker or import opened for these lines is handed: these lines,
    /// `mode`, the warehouse, partner and header discount as the header shows
    /// them now, and the lines' pricing.
    PickTarget pickTarget(int mode) const;
    /// How new lines are priced (applySettings sets it).
    const LinePricing &pricing() const;
    void setPricing(const LinePricing &pricing);
    /// The registry the pickers these lines open are owned by.
    qv::PickerRegistry &pickers() const;

    // --- creation and showing (each returns false on a database failure; the
    //     window shows its own message) ----------------------------------------
    bool addAttributeColumns(); ///< add_tssx_columns of the config's attributeMode on lines and grid
    bool markRequired();        ///< mark_tssx_required on the grid
    bool loadLayout() override;          ///< load_grid_layout with the kind's lines layout key
    bool setFormats() override;          ///< sl/dj/je/zk display formats
    bool fillUnitList();        ///< pick list of the spdwmc column from sp_dwb
    bool setupGrid() override;           ///< setup_grid (title sorting)
    bool setupFooters() override;        ///< count footer, sums of sl/je, 千分位 dj/zk

    /// The pricing of new lines from the settings (price source, quantity "0",
    /// discount rule and uniform discount "1", then the rows dj, zk, sl); a
    /// hidden discount hides the zk column with the frozen-column rule and
    /// leaves the discount rule and uniform discount at "1".
    void applySettings(const qv::DocSettings &settings);
    bool discountShown() const;

    // --- loading --------------------------------------------------------------
    void openEmpty() override;                           ///< no lines (a new document)
    void openDocument(const QString &djbh) override;     ///< the stored lines of one document, by id
    void openFrom(qv::Dataset *source) override;         ///< look mode: a copy of the opener's lines

    // --- states ---------------------------------------------------------------
    /// Add/update before a save: boxes and 增行/商品信息/其它信息/导入 enabled,
    /// 删行/删除全部 by the line count, grid editable.
    void setEditable(bool on) override;
    /// Look mode: read-only grid, every line control disabled, post rules off.
    void setLookMode() override;
    /// Posts the line being edited or inserted. A refusal is shown as
    /// "发生如下异常：\n<message>" when `showRefusal`; false when refused.
    bool postPending(bool showRefusal = true);
    /// What leaving the cell being typed in does, done now: the open cell
    /// editor's text goes into its line (a text the field refuses is told)
    /// and the line is posted through its rules (amount, checks) as by
    /// postPending. Every action of the line bar, of PopupMenu4 and of the
    /// edit window begins with this (the buttons take no focus, so the cell
    /// is never left by a click on them); false when refused: the action stops.
    /// 其它信息 itself only drops PopupMenu4: its items post the line.
    bool commitPendingEdit(bool showRefusal = true) override;

    // --- handlers (public so tests drive them) --------------------------------
    void SpeedButton7Click();       ///< 增行: add from Edit5 / Edit7
    void SpeedButton10Click();      ///< 删行
    void SpeedButton_delallClick(); ///< 删除全部
    void SpeedButton8Click();       ///< 商品信息: goods picker, continuous choice
    void SpeedButton34Click();      ///< 导入
    void DBGridEh1Columns0EditButtonClick(); ///< ellipsis of spbh: the picker replaces the line
    /// False while a button of the grid has the goods picker open: a line
    /// posted then is the picker's, and no goods are looked up for it.
    bool lineCheckOn() const;
    void setLineCheckOn(bool on);

    // --- saving (inside the caller's transaction) -----------------------------
    /// The first refusal of the save's line checks (empty goods number, empty
    /// unit, a required attribute left empty), or empty.
    QString checkLines() const;
    /// The attribute columns the grid shows and marks required, as (field, title).
    QList<std::pair<QString, QString>> requiredAttributes() const;
    /// Whether some line has a quantity of 0, a negative quantity, a negative amount.
    bool anyQuantityZero() const;
    bool anyQuantityNegative() const;
    bool anyAmountNegative() const;
    /// The document total: the sum of je in the amount format's rounding.
    double total() const override;
    /// The lines as the save writes them: column -> bound value (amounts
    /// rounded to their formats, numbers as decimal text), "id" for a stored line.
    QList<QVariantMap> lineRows() const override;
    /// Mode add: every line as a new row of the line table with `djbh`, in one
    /// statement (writeDocLines). Throws qv::Refusal naming the goods.
    void insertAll(QSqlDatabase db, const QString &djbh);
    /// Mode update: the lines of the opened document as they stand now (changed,
    /// added, deleted), in a fixed number of statements. Throws qv::Refusal.
    void applyChanges(QSqlDatabase db);
    /// After the commit: forget the change log.
    void commitChanges() override;

    QWidget *entryBox() const override; ///< Edit5

public:
    /// The amount rule: quantity and price rounded to their formats, times
    /// the unrounded discount, rounded to the amount format.
    static double lineAmount(double quantity, double price, double discount);
    /// The goods view beside the lines shows the current line's goods (none
    /// without a current line); nothing without a view or with it switched off.
    void followCurrentLine();

private:
    void ClientDataSet1BeforePost();
    void postRules();
    /// The rules of lines without price and amount (LineScheme::pricedLines false).
    void unpricedRules();
    /// Refuses a line whose quantity, price, discount or `amount`, or the
    /// document total with it, reaches the number limit.
    void checkNumberLimit(double amount) const;
    void ClientDataSet1AfterPost();
    void ClientDataSet1AfterDelete();
    void DataSource2DataChange();
    void updateButtons();
    static QStringList warehouseAttributes();
    bool fillScratch(const qv::Dataset &goods, qv::Dataset *stock, const QString &barcode, qv::Dataset &scratch);
    void copyLine(const qv::Dataset &scratch);
    void fillLine(const qv::Dataset &goods, qv::Dataset *stock, const QString &barcode);
    void fillFromPicker(const QString &sql, const QVariantMap &params);
    void openSinglePicker(const QString &sql, const QVariantMap &params, const QString &barcode);
    void appendFromGoods(const qv::Dataset &goods, qv::Dataset *stock, const QString &barcode);

    struct Private;
    Private *d;
};

class DocEditWindow;

/// What the lines ask of the window that holds them (their parent): the
/// edit window a waiting source's picker takes lines into. A parent that is
/// no such host leaves those sources disabled.
class DocLinesHost {
public:
    virtual ~DocLinesHost() = default;
    virtual DocEditWindow *lineTargetWindow() = 0;
};

/// A picker that takes lines into an edit window, known by name to the
/// windows that wait for it (DocLines::addWaitingSource).
using LinePicker = std::function<void(DocEditWindow *window)>;
void registerLinePicker(const QString &name, LinePicker open);
/// The picker registered under `name`, or an empty function.
LinePicker linePicker(const QString &name);

} // namespace qv::docs
