#pragma once
// The goods detail panel in its two forms, on one base:
//
// - Tsp_sp01_frm ("商品小精灵"), the frame that document, list and report
//   windows place beside their goods grid: basic data and special attributes,
//   stock per warehouse, extra barcodes, the default picture and the eighteen
//   HD pictures. The host hands it the goods number (setGoods, or the text of
//   Edit1).
// - qv::goods::GoodsListDetail, the detail area at the bottom of the goods
//   list window and the goods pickers: stock, customer and supplier links,
//   units, extra barcodes, HD pictures and their addresses, the default
//   picture right of the tabs. It follows the host's goods list (attachTo).
//
// Every part loads lazily, only while it is on screen, and remembers the goods
// number it last loaded, so switching tabs or a repeated notification for the
// same goods reads nothing again. The panel never shows a message: a part that
// fails stays empty and is read again on a later event.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace qv {
class Dataset;
class DataGrid;
class PicturePanel;
class PictureImage;
} // namespace qv

namespace qv::goods {

/// What both forms share: the nineteen picture slots (01 the default picture,
/// 02-19 the HD pictures on the three pages of PageControl3), the stock and
/// barcode lists, and how each is read.
class DetailPanelBase : public QWidget {
    Q_OBJECT
public:
    explicit DetailPanelBase(QWidget *parent = nullptr);

    /// The goods the panel shows (empty: none).
    virtual QString currentGoods() const = 0;

    qv::Dataset *ADOQuery9, *ADOQuery20; ///< stock rows, extra barcodes
    qv::DataGrid *DBGridEh9, *DBGridEh20;
    QTabWidget *PageControl3; ///< the HD picture pages (the list form adds its address pages)
    QWidget *TabSheet6, *TabSheet9, *TabSheet10;
    QList<qv::PicturePanel *> picturePanels; ///< slot NN at index NN-1
    qv::PictureImage *slotImage(int slot) const;

    // load marks
    QString yd_mrt, yd_kcxx, yd_sptxm, yd_wz, yd_gqt0106, yd_gqt0712, yd_gqt1318;

    /// Database reads made so far (lets hosts and tests see the lazy loading).
    int queryCount() const { return m_queries; }

protected:
    /// Stock display format, warehouse attribute columns of the stock and
    /// barcode lists. Throws on a database error.
    void setupStockAndBarcodes();
    QString stockSql(bool empty) const;
    /// (Re)opens a part's list; a failure leaves it closed. True when open.
    bool reopen(qv::Dataset *ds, const QString &sql, const QString &spbh);
    /// The default picture (slot 01) of `spbh`, unless already loaded.
    void loadDefaultPicture(const QString &spbh);
    /// The 19 addresses of the goods' pictures; throws on a database error.
    QStringList readAddresses(const QString &spbh);
    /// The six slots of HD page `page` (0..2), unless already loaded; `urls`
    /// are the addresses of slots 01..19 (address storage).
    void loadPicturePage(int page, const QString &spbh, const QStringList &urls);
    void emptySlot(int slot);
    QString *pageMark(int page);

    int m_queries = 0;
};

/// The detail area below a goods list (goods list window, goods picker, goods
/// copy picker). The host calls attachTo with its goods list and grid; the
/// panel then reacts to row changes (detail tab of the new goods, pictures
/// reset), cell clicks (pictures), closing and editing of the list (detail
/// tabs forgotten) and to its own tab changes.
class GoodsListDetail : public DetailPanelBase {
    Q_OBJECT
public:
    explicit GoodsListDetail(QWidget *parent = nullptr);

    /// Follows `goods` (column spbh) and the clicks of `grid`.
    void attachTo(qv::Dataset *goods, qv::DataGrid *grid);
    /// Formats, attribute columns and the pages the settings leave out (no
    /// address pages unless pictures are kept as addresses; no HD tab and no
    /// default picture while pictures are off). Throws on a database error.
    void setup();
    /// Column layouts of the five lists: listKey + "kcxx", "khspgl",
    /// "gysspgl", "ddw", and barcodeKey + "dtxm"; false at the first failure.
    bool loadLayouts(const QString &listKey, const QString &barcodeKey);
    /// Title sorting and record-count footers of the five lists.
    void setupGrids();
    /// Shows or hides the customer-link and supplier-link tabs.
    void setLinkTabsVisible(bool visible);

    /// The default picture of the current goods.
    void mrt_show();
    /// The detail tab on screen.
    void mx_show();
    /// The default picture, then the addresses and the HD page on screen.
    void gqt_show();
    /// Empties the marks of the detail tabs (the host list closed or is edited).
    void forgetDetailTabs();
    /// After a row change: every picture and address emptied and forgotten.
    void resetPictures();

    QString currentGoods() const override;

    QTabWidget *Ribsetpage;
    QWidget *TabSheet5, *TabSheet2, *TabSheet4, *TabSheet23, *TabSheet1, *TabSheet3;
    QWidget *TabSheet11, *TabSheet12, *TabSheet13; ///< address pages
    qv::Dataset *ADOQuery5, *ADOQuery3, *ADOQuery23; ///< customer links, supplier links, units
    qv::DataGrid *DBGridEh5, *DBGridEh3, *DBGridEh23;
    QList<QLineEdit *> urlEdits; ///< Edit61..Edit78: addresses of slots 02..19
    QString yd_ddw, yd_khspgl, yd_gysspgl;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onScreen(QWidget *page) const;
    void showTab(qv::Dataset *ds, QString &mark, const QString &sql, const QString &emptySql,
                 const QString &spbh);
    qv::Dataset *m_goods = nullptr;
    bool m_tabEvents = false; ///< tab changes load only once the host has been shown
};

} // namespace qv::goods

/// Tsp_sp01_frm — the goods detail frame ("商品小精灵").
class Tsp_sp01_frm : public qv::goods::DetailPanelBase {
    Q_OBJECT
public:
    explicit Tsp_sp01_frm(QWidget *parent = nullptr);

    /// The host's input: the goods of its current row (empty: none).
    void setGoods(const QString &spbh);
    /// Refreshes every part on screen for the goods in Edit1.
    void spdow_mrt();
    QString currentGoods() const override;

    QTabWidget *PageControl1, *PageControl2;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet7, *TabSheet8;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QPlainTextEdit *Memo1;
    qv::Dataset *ClientDataSet33;
    qv::DataGrid *DBGridEh33;
    QWidget *Panel11Area;

    QString yd_spxx;
    QStringList wz; ///< the goods' 19 picture addresses (address storage)

    /// Shows or hides a top page (the settings window's preview).
    void setPageVisible(QWidget *page, bool visible);

private:
    void loadBasic(const QString &spbh);
    bool onScreen(QWidget *page) const;
};

namespace qv::goods {

/// The goods view beside a list: a panel 315 wide (`panelName`, "Panel99")
/// holding a Tsp_sp01_frm (`viewName`, "sp_sp01_frm1"). The caller adds the
/// panel to its layout or splitter; `panel` receives it.
Tsp_sp01_frm *addGoodsView(QWidget *parent, QWidget *&panel, const QString &panelName = QStringLiteral("Panel99"),
                           const QString &viewName = QStringLiteral("sp_sp01_frm1"));

} // namespace qv::goods
