#pragma once
// Goods pictures: picture boxes on their panels, the shared picture folder,
// the local cache of default pictures, the background download of pictures
// kept as web addresses (the program's only worker thread) and the picture
// view window Tsp_t008_frm.
//
// A picture box (PictureImage) always sits alone on its panel (PicturePanel):
// the panel's caption carries the status texts ("正在加载图片", "无图",
// "加载图片失败") and the panel's tool tip is the address being downloaded, so
// a late download for a box that moved on to another goods is dropped.
//
// Goods numbers become parts of file paths (cache file, shared folder): a
// number that could leave its folder (a '/', '\\', "." or "..") is never used
// in a path; the routines then act as if there were no picture.
#include "shell/sp_numbering.h"

#include <QByteArray>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QThread>

#include <functional>

class QPushButton;

namespace qv {

/// The picture box (TImage): holds the picture and, when it came from a file
/// or the database, its original bytes, so a stored JPEG is written back as
/// it was read.
class PictureImage : public QLabel {
    Q_OBJECT
public:
    explicit PictureImage(QWidget *parent = nullptr);
    bool isEmpty() const { return m_image.isNull(); }
    const QImage &image() const { return m_image; }
    /// The bytes to store: the original JPEG when known, else a quality-100 JPEG.
    QByteArray jpegBytes() const;
    void setPicture(const QImage &image, const QByteArray &original = {});
    void clearPicture();
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
private:
    void repaintPixmap();
    QImage m_image;
    QByteArray m_original;
};

/// The white panel a picture box sits on: caption for status texts, tool tip
/// as the download marker.
class PicturePanel : public QFrame {
    Q_OBJECT
public:
    PicturePanel(const QString &panelName, const QString &imageName, QWidget *parent = nullptr);
    PictureImage *image() const { return m_image; }
    QString caption() const;
    void setCaption(const QString &text);
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
private:
    QLabel *m_caption;
    PictureImage *m_image;
};

/// The panel of a picture box (nullptr when it sits elsewhere).
PicturePanel *panelOf(PictureImage *image);

/// The shared file of a goods picture slot (cur_sz.lj + "sp_picture/" + spbh +
/// "/" + name + ".jpg"); empty when spbh or name is not a safe file name.
QString shared_picture_file(const QString &spbh, const QString &name);
/// The local cache folder of default pictures ("images/" in the data folder).
QString picture_cache_dir();

/// Deletes the cache folder with its files; recreate 1 creates it again empty.
void reset_picture_cache(int recreate);
/// Makes sure the cache file images/<spbh>.jpg exists when the goods has a
/// default picture. True when no error occurred (also when there is no picture).
bool cache_goods_picture(const QString &spbh);

/// Shows a picture file in a box: "无图" when it does not exist. False on an error.
bool load_picture_file(PictureImage *image, const QString &file);
/// Saves a box's picture as the shared file of `name`; creates the folders.
/// Throws std::runtime_error on a failure (the caller's save fails).
void save_shared_picture(PictureImage *image, const QString &spbh, const QString &name);
/// Deletes a shared file when it exists; errors are ignored.
void delete_shared_picture(const QString &spbh, const QString &name);
/// Removes the goods' picture folder (a deleted goods); never a folder
/// outside cur_sz.lj + "sp_picture".
void delete_goods_picture_folder(const QString &spbh);
/// Sizes and centres a box's picture in its panel.
void fit_picture(PictureImage *image);
/// Lets the operator load a JPEG file into a box. True when the box changed.
bool choose_picture(PictureImage *image);
/// Empties a box after confirmation. True when it was emptied.
bool clear_picture(PictureImage *image);
/// Saves a box's picture to a file the operator chooses.
void export_picture(PictureImage *image, const QString &name);
/// Shows a box's picture in the view window (nothing for an empty box).
void show_picture_window(PictureImage *image, const QString &caption);

/// File choosers of choose_picture and export_picture; tests replace them.
/// Return the chosen path, empty for Cancel.
extern std::function<QString(QWidget *parent)> pictureOpenChooser;
extern std::function<QString(QWidget *parent, const QString &name)> pictureSaveChooser;

} // namespace qv

/// Ttpthread — downloads one picture address into one picture box on a
/// worker thread; every change of a control is made on the user-interface
/// thread, and only while the box's panel still waits for this address. The
/// thread frees itself when it ends.
class Ttpthread : public QThread {
    Q_OBJECT
public:
    /// Starts (unless `suspended`) a download of `wz` into `image`.
    static Ttpthread *create(bool suspended, qv::PictureImage *image, const QString &wz);
    QString wz1;
    QPointer<qv::PictureImage> image1;
protected:
    void run() override;
private:
    Ttpthread(qv::PictureImage *image, const QString &wz);
    QByteArray m_bytes;
    QImage m_decoded;
};

/// Tsp_t008_frm — the picture view window ("图"): the picture at full size
/// with an 导出 button; not modal, hidden when it loses the focus.
class Tsp_t008_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_t008_frm(QWidget *parent = nullptr);
    QFrame *Panel7;
    qv::PictureImage *Image1;
    QPushButton *Button1;
    void Button1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
};
extern Tsp_t008_frm *sp_t008_frm;
