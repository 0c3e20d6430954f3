#pragma once
// Tsp_sp01_frm — the goods detail panel ("商品小精灵") that document, list and
// report windows place beside their goods grid: basic data and special
// attributes, stock per warehouse, extra barcodes, the default picture and the
// eighteen HD pictures of one goods. The host hands it the goods number
// (setGoods, or the text of Edit1); every part loads lazily, only while it is
// on screen, and remembers the goods number it last loaded.
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace qv {
class Dataset;
class DataGrid;
class PicturePanel;
class PictureImage;
} // namespace qv

class Tsp_sp01_frm : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_sp01_frm(QWidget *parent = nullptr);

    /// The host's input: the goods of its current row (empty: none).
    void setGoods(const QString &spbh);
    /// Refreshes every part on screen for the goods in Edit1.
    void spdow_mrt();

    QTabWidget *PageControl1, *PageControl2, *PageControl3;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet7, *TabSheet8;
    QWidget *TabSheet6, *TabSheet9, *TabSheet10;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QPlainTextEdit *Memo1;
    qv::Dataset *ClientDataSet33, *ADOQuery9, *ADOQuery20;
    qv::DataGrid *DBGridEh33, *DBGridEh9, *DBGridEh20;
    QWidget *Panel11Area;
    QList<qv::PicturePanel *> picturePanels; ///< slot NN at index NN-1
    qv::PictureImage *slotImage(int slot) const;

    // load marks
    QString yd_mrt, yd_spxx, yd_kcxx, yd_sptxm, yd_wz, yd_gqt0106, yd_gqt0712, yd_gqt1318;
    QStringList wz; ///< the goods' 19 picture addresses (URL storage)

    /// Database reads made so far (lets hosts and tests see the lazy loading).
    int queryCount() const { return m_queries; }

    /// Shows or hides a top page (the settings window's preview).
    void setPageVisible(QWidget *page, bool visible);

private:
    void loadDefaultPicture(const QString &spbh);
    void loadBasic(const QString &spbh);
    void loadGrid(qv::Dataset *ds, QString &mark, const QString &spbh, bool stock);
    void loadHdPages(const QString &spbh);
    void emptySlot(int slot);
    bool onScreen(QWidget *page) const;
    QString stockSql(bool empty) const;
    int m_queries = 0;
};
