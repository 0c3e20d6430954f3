#pragma once
// Tsp_gqt_frm — the HD picture viewer ("高清图"): downloads the eighteen HD
// pictures of a goods from their web addresses, six per page, each page once
// per opening; hovering over a thumbnail shows it at full size below.
#include <QDialog>
#include <QStringList>

class QScrollArea;
class QTabWidget;

namespace qv {
class PicturePanel;
class PictureImage;
} // namespace qv

class Tsp_gqt_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_gqt_frm(QWidget *parent = nullptr);

    QString spbh;
    QStringList wz; ///< wz01 … wz18: addresses of HD pictures 1 to 18 (slots 02 to 19)
    QString str_yd_gqt0106, str_yd_gqt0712, str_yd_gqt1318;

    QTabWidget *PageControl3;
    QWidget *TabSheet6, *TabSheet9, *TabSheet10;
    QList<qv::PicturePanel *> thumbnails; ///< Image12 … Image29
    QScrollArea *ScrollBox88;
    qv::PictureImage *Image88;

    /// Loads the page on screen unless it was loaded for this goods already.
    void pageShow(int page);
    /// Shows thumbnail `index` (0 … 17) at full size below.
    void thumbnailHover(int index);
    void Image88Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
extern Tsp_gqt_frm *sp_gqt_frm;
