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
// A picture is at most kMaxPictureBytes, the bound of a download, wherever it
// comes from: a chosen file larger is refused before it is read, a stored one
// larger is not fetched (its slot shows "无图"), a shared-folder file larger
// is not read. Its decode holds at most kMaxPictureDecodeBytes, read from its
// header before anything is decoded (platform/picture/picture_bound.h): past
// that a chosen file is refused at 添加 with the limit named, and a stored,
// shared or downloaded one shows "无图" as a picture too large does. A box decodes its picture no larger than it shows it; the
// original bytes (compressed) are kept for saving and for the larger views,
// which decode again at most kLargestShownSide on a side.
//
// Downloads run on a few shared workers (kPictureWorkers) in the order they
// were asked for; a download whose box moved on before it started is never
// started, one that is running ends at its next chunk, and its bytes are
// never decoded.
//
// Goods numbers become parts of file paths (cache file, shared folder): a
// number that could leave its folder (a '/', '\\', "." or "..") is never used
// in a path; the routines then act as if there were no picture.
#include "platform/picture/picture_bound.h"
#include "shell/goods_picture_store.h"
#include "shell/sp_numbering.h"

#include <QByteArray>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QPushButton;

namespace qv {

/// The largest side a picture is decoded at for the views that show it
/// large (the picture window, the HD viewer's large picture).
inline constexpr int kLargestShownSide = 2048;
/// Downloads of picture addresses that run at once.
inline constexpr int kPictureWorkers = 3;

/// The size a picture's bytes announce (its header; nothing decoded); an
/// invalid size when they are no picture of `format` (any format when null).
QSize pictureSizeOf(const QByteArray &bytes, const char *format = nullptr);
/// Decodes a picture no larger than `bound` (a larger one in proportion; a
/// smaller one at its own size) through decodePictureWithin: null when the
/// bytes are no picture or their decode would hold more than
/// kMaxPictureDecodeBytes (`header` tells which).
QImage decodePicture(const QByteArray &bytes, const QSize &bound, PictureHeader *header = nullptr);
/// The refusal at 添加 of a picture whose decode would hold too much (its
/// size, what it would hold and the limit named).
QString pictureDecodeTooLargeText(const PictureHeader &header);
/// A picture's size in the large views: its own, or smaller in proportion
/// so that no side passes kLargestShownSide.
QSize largestShownSize(const QSize &picture);
/// Pictures decoded so far in this process (the tests check that a
/// download nobody waits for is never decoded).
qint64 picturesDecoded();

/// The picture box (TImage): holds the picture's original bytes, so a stored
/// JPEG is written back as it was read, and the picture decoded no larger
/// than the box shows it (decoded again when the box grows).
class PictureImage : public QLabel {
    Q_OBJECT
public:
    explicit PictureImage(QWidget *parent = nullptr);
    ~PictureImage() override;
    bool isEmpty() const { return m_size.isEmpty(); }
    /// The picture as decoded for the box: at most the box's size when the
    /// picture is larger.
    const QImage &image() const { return m_image; }
    /// The picture's own size (what fit_picture and the views lay out).
    QSize pictureSize() const { return m_size; }
    /// The bytes to store: the original JPEG when known, else a quality-100 JPEG.
    QByteArray jpegBytes() const;
    /// A picture made in memory (no original bytes).
    void setPicture(const QImage &image);
    /// A picture decoded for this box (`shown`) from the bytes `original`,
    /// whose own size is `size`.
    void setPicture(const QImage &shown, const QByteArray &original, const QSize &size);
    /// The picture of `bytes`, decoded no larger than the box's panel (or
    /// `bound` when given); false (the box empty) when they are no picture
    /// or one past the decode's bound (`header`, when given, tells which).
    bool setPictureBytes(const QByteArray &bytes, const QSize &bound = {}, PictureHeader *header = nullptr);
    /// The same picture as `other` (its bytes; decoded anew at this box's size).
    void setPictureFrom(const PictureImage &other);
    void clearPicture();
    /// The box's download marker: it changes whenever the box is emptied
    /// or given another picture, so a download for its earlier content
    /// knows it is no longer wanted (read on any thread).
    std::shared_ptr<std::atomic<quint64>> requestMark() const { return m_mark; }
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
private:
    void repaintPixmap();
    QImage m_image;
    QByteArray m_original;
    QSize m_size;
    std::shared_ptr<std::atomic<quint64>> m_mark = std::make_shared<std::atomic<quint64>>(0);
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

/// Shows a stored picture in a box: nothing for an empty slot, "无图" on its
/// panel for one too large; false when the bytes are no picture.
bool show_stored_picture(PictureImage *image, const StoredPicture &picture);

/// Shows a picture file in a box: "无图" when it does not exist (or is
/// larger than kMaxPictureBytes). False on an error.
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

/// Ttpthread — one download of a picture address into a picture box, run
/// by the shared picture workers (kPictureWorkers at once, in the order
/// asked). Every change of a control is made on the user-interface thread,
/// and only while the box's panel still waits for this address; a download
/// whose box moved on is dropped undecoded. It frees itself when it ends.
class Ttpthread : public QObject {
    Q_OBJECT
public:
    /// Queues (unless `suspended`) a download of `wz` into `image`.
    static Ttpthread *create(bool suspended, qv::PictureImage *image, const QString &wz);
    /// Queues a download created suspended.
    void start();
    QString wz1;
    QPointer<qv::PictureImage> image1;
private:
    Ttpthread(qv::PictureImage *image, const QString &wz);
    std::shared_ptr<std::atomic<quint64>> m_mark;
    quint64 m_wanted = 0;
    QSize m_bound;
    bool m_started = false;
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
