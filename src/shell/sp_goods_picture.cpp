/*
 * Shows goods pictures in boxes on a panel and moves them between the database, a shared folder, a
 * local cache and web addresses. A box keeps three things together: the image decoded for its
 * size, the bytes it came from and the picture's full size, so it can decode again when it grows
 * and can export the bytes unchanged. Replacing or clearing a box's content raises its marker; a
 * download notes the marker when it is created and drops its result once the marker has moved on.
 * Files are measured before they are read, and headers before pixels are decoded.
 */
#include "shell/sp_goods_picture.h"

#include "platform/core/messages.h"
#include "platform/core/desktop.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "platform/net/net.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/window_placement.h"
#include "shell/sp_public_unit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QThreadPool>
#include <QVBoxLayout>

#include <stdexcept>

namespace qv {

namespace {
const QString kNoPicture = QStringLiteral("无图");
const QString kClickHint = QStringLiteral("单击查看清晰图片");

// Falls back to the data folder when no folder is configured, and adds the separator only when it
// is absent: "/srv/p" and "/srv/p/" both give "/srv/p/sp_picture".
QString sharedRoot()
{
    QString lj = cur_sz.lj;
    if (lj.isEmpty())
        lj = dataDir();
    if (!lj.endsWith(QLatin1Char('/')))
        lj += QLatin1Char('/');
    return lj + QStringLiteral("sp_picture");
}

// A box's decoding bound: its panel's size (the box never shows more), or
// its own size when it sits elsewhere.
QSize boxBound(const QWidget *box)
{
    const QWidget *w = box->parentWidget() ? box->parentWidget() : box;
    // A panel that has not been laid out may have no width or height; at least 1×1 keeps the bound
    // usable as a target for scaling.
    return w->size().expandedTo(QSize(1, 1));
}

} // namespace

// Shrinks in proportion and does not enlarge: with a largest side of S, a picture of 2S×S becomes
// S×S/2, while one that already fits comes back unchanged.
QSize largestShownSize(const QSize &size)
{
    const QSize bound(kLargestShownSide, kLargestShownSide);
    return size.width() > bound.width() || size.height() > bound.height() ? size.scaled(bound, Qt::KeepAspectRatio)
                                                                           : size;
}

namespace {

// Reads at most kMaxPictureBytes of a file; false (nothing read) when the
// file is larger or cannot be read.
bool readPictureFile(const QString &file, QByteArray *bytes)
{
    QFile f(file);
    if (f.size() > kMaxPictureBytes || !f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.read(qMin(f.size(), kMaxPictureBytes) + 1); // it may have grown since
    // The extra byte asked for above makes growth visible at the limit: a file that was exactly at
    // the limit and has grown yields limit + 1 bytes and is refused, an unchanged one yields the
    // limit and passes.
    return bytes->size() <= kMaxPictureBytes;
}

} // namespace

// --- decoding -------------------------------------------------------------------

QSize pictureSizeOf(const QByteArray &bytes, const char *format)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    // The size is taken without decoding the pixels. Bytes the reader does not recognise give an
    // invalid size, which callers test with isValid().
    return reader.canRead() ? reader.size() : QSize();
}

QImage decodePicture(const QByteArray &bytes, const QSize &bound, PictureHeader *header)
{
    return decodePictureWithin(bytes, bound, header);
}

QString pictureDecodeTooLargeText(const PictureHeader &header)
{
    // The need is rounded up to whole MB and the limit down, so the text shows a larger number for
    // the need than for the limit even when they differ by one byte: 10 MB plus one byte reads as
    // 11.
    return QStringLiteral("这个图片有%1×%2像素,打开它要占用约%3 MB内存,超过了%4 MB的上限,不能添加!")
        .arg(header.size.width())
        .arg(header.size.height())
        .arg((header.decodeBytes + (1 << 20) - 1) >> 20)
        .arg(kMaxPictureDecodeBytes >> 20);
}

qint64 picturesDecoded() { return picturesDecodedWithin(); }

// --- picture boxes ----------------------------------------------------------

PictureImage::PictureImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Downloads still running hold this marker too; raising it makes them obsolete, so their transfer
// ends and nothing is delivered to the destroyed box.
PictureImage::~PictureImage() { ++*m_mark; }

QByteArray PictureImage::jpegBytes() const
{
    if (isEmpty())
        return {};
    // The stored bytes go out exactly as they came in, whatever their format, so saving a picture
    // again costs no quality. Encoding below is for a box that was given a bare image without
    // bytes.
    if (!m_original.isEmpty())
        return m_original;
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    m_image.save(&buf, "JPEG", 100);
    return out;
}

// Without original bytes the box cannot decode again when it grows; it then stretches the image it
// has, and jpegBytes() has to encode it.
void PictureImage::setPicture(const QImage &image)
{
    ++*m_mark;
    m_image = image;
    m_original.clear();
    m_size = image.size();
    repaintPixmap();
}

void PictureImage::setPicture(const QImage &shown, const QByteArray &original, const QSize &size)
{
    ++*m_mark;
    m_image = shown;
    m_original = original;
    // The full size is kept apart from the decoded one: a 4000×3000 picture decoded at 800×600
    // still reports 4000×3000, which fit_picture() lays out by. Without a valid size the decoded
    // one stands in.
    m_size = shown.isNull() ? QSize() : size.isValid() ? size : shown.size();
    repaintPixmap();
}

bool PictureImage::setPictureBytes(const QByteArray &bytes, const QSize &bound, PictureHeader *header)
{
    PictureHeader h;
    const QImage shown = decodePicture(bytes, bound.isValid() ? bound : boxBound(this), &h);
    // Filled in before the failure exit below, so a caller that gets false can tell a picture
    // whose decode is too large (pastBound()) from bytes that are no picture.
    if (header)
        *header = h;
    if (shown.isNull()) {
        // A failed decode empties the box instead of leaving the former picture; a caller that
        // must keep the old one tries the bytes in a spare box first, as choose_picture() does.
        clearPicture();
        return false;
    }
    setPicture(shown, bytes, h.size);
    return true;
}

void PictureImage::setPictureFrom(const PictureImage &other)
{
    if (other.isEmpty()) {
        clearPicture();
        return;
    }
    // decoded again for this box when it is larger than the other one
    setPicture(other.m_image, other.m_original, other.m_size);
}

void PictureImage::clearPicture()
{
    // Clearing counts as new content, so a download under way for this box is given up as well.
    ++*m_mark;
    m_image = QImage();
    m_original.clear();
    m_size = QSize();
    clear();
}

void PictureImage::repaintPixmap()
{
    if (isEmpty()) {
        clear();
        return;
    }
    // A box grown past what was decoded decodes again from the bytes (never
    // past the picture's own size or the largest shown).
    const QSize want = size().boundedTo(largestShownSize(m_size));
    // Both sides must fall short, because a proportional decode normally fills just one. An image
    // of 400×300 in a 400×400 box is wide enough and stays; in an 800×600 box both sides are too
    // small and the bytes are decoded again, as far as the cap allows.
    if (!m_original.isEmpty() && m_image.width() < want.width() && m_image.height() < want.height()) {
        const QImage better = decodePicture(m_original, want);
        // Assigned directly: setPicture() would call back into this method and raise the marker,
        // although the content is the same. If the decode fails, the smaller image stays in use.
        if (!better.isNull())
            m_image = better;
    }
    setPixmap(QPixmap::fromImage(m_image).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureImage::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

void PictureImage::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    // The pixmap was scaled for the former size, so it has to be made again; this is also where a
    // grown box gets its sharper decode.
    if (!m_image.isNull())
        repaintPixmap();
}

PicturePanel::PicturePanel(const QString &panelName, const QString &imageName, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(panelName);
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    // Created after the caption and therefore stacked above it. While empty, the box covers the
    // panel but draws no picture, so the caption shows through.
    m_image = new PictureImage(this);
    m_image->setObjectName(imageName);
    connect(m_image, &PictureImage::clicked, this, &PicturePanel::clicked);
}

QString PicturePanel::caption() const { return m_caption->text(); }
void PicturePanel::setCaption(const QString &text) { m_caption->setText(text); }

void PicturePanel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QFrame::mousePressEvent(e);
}

void PicturePanel::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    m_caption->setGeometry(rect());
    // The picture's place depends on the panel's size, so it is computed again here; the box's own
    // resize event then redraws it.
    fit_picture(m_image);
}

PicturePanel *panelOf(PictureImage *image)
{
    // Null for a box on another kind of parent, such as Image1 of the view window, which sits on a
    // plain frame; callers test the result before they set a caption.
    return image ? qobject_cast<PicturePanel *>(image->parentWidget()) : nullptr;
}

// --- paths --------------------------------------------------------------------

QString shared_picture_file(const QString &spbh, const QString &name)
{
    // Both parts become path components, so both are checked. An empty result means refused, and
    // callers must test it before they touch the disk. "A1" with "A1-01" ends in
    // "sp_picture/A1/A1-01.jpg".
    if (!goodsNumberIsSafePath(spbh) || !goodsNumberIsSafePath(name))
        return {};
    return sharedRoot() + QLatin1Char('/') + spbh + QLatin1Char('/') + name + QStringLiteral(".jpg");
}

QString picture_cache_dir() { return dataFile(QStringLiteral("images")); }

void reset_picture_cache(int recreate)
{
    removeFolder(picture_cache_dir());
    // With any other value the folder stays away until cache_goods_picture() creates it again for
    // its next file.
    if (recreate == 1)
        QDir().mkpath(picture_cache_dir());
}

// True means that nothing failed, not that a file is there: goods without a picture, or with one
// past the size limit, also give true. A caller has to look for the file itself.
bool cache_goods_picture(const QString &spbh)
{
    if (!goodsNumberIsSafePath(spbh))
        return false;
    const QString file = picture_cache_dir() + QLatin1Char('/') + spbh + QStringLiteral(".jpg");
    // A cached file is taken as it is, without comparing it with its source; a changed picture
    // shows up here after the cache has been reset.
    if (QFileInfo::exists(file))
        return true;
    auto writeFile = [&](const QByteArray &bytes) {
        QDir().mkpath(picture_cache_dir());
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        return f.write(bytes) == bytes.size();
    };
    try {
        // The setting wz chooses the source: 0 reads the picture from the database, 1 downloads it
        // from the address stored for the goods, and any other value copies the goods' "-01" file
        // from the shared folder.
        if (cur_sz.wz == 0) {
            // a picture past the bound is no picture here either
            const QList<StoredPicture> stored = read_stored_pictures(conn(kConnAccountSet), spbh, {1});
            if (stored.isEmpty() || stored[0].state != StoredPicture::Held)
                return true;
            return writeFile(stored[0].bytes);
        }
        if (cur_sz.wz == 1) {
            QSqlQuery q = exec(conn(kConnAccountSet),
                               QStringLiteral("select wz01 from sp_sp_gqtb where spbh = :spbh limit 1"), {{"spbh", spbh}});
            if (!q.next() || q.value(0).isNull())
                return true;
            const QString url = q.value(0).toString().trimmed();
            if (url.isEmpty())
                return true;
            QString error;
            const QByteArray body = httpGet(url, &error);
            if (!error.isEmpty())
                return false;
            return writeFile(body);
        }
        const QString source = shared_picture_file(spbh, spbh + QStringLiteral("-01"));
        if (!QFileInfo::exists(source) || QFileInfo(source).size() > kMaxPictureBytes)
            return true;
        // QFile::copy() refuses to overwrite, so a file that appeared since the check above has to
        // go first.
        QFile::remove(file);
        QDir().mkpath(picture_cache_dir());
        return QFile::copy(source, file);
    } catch (const std::exception &) {
        return false;
    }
}

// --- stored pictures ------------------------------------------------------------

bool show_stored_picture(PictureImage *image, const StoredPicture &picture)
{
    if (!image)
        return false;
    switch (picture.state) {
    // The box is left untouched here, so whatever it showed or its caption said remains; a caller
    // that reuses boxes clears them beforehand.
    case StoredPicture::Empty:
        return true;
    case StoredPicture::TooLarge:
        image->clearPicture();
        if (PicturePanel *panel = panelOf(image))
            panel->setCaption(kNoPicture);
        return true;
    case StoredPicture::Held:
        break;
    }
    PictureHeader header;
    // The empty bound is an invalid size, which makes the box decode for its own panel. False is
    // returned for bytes that are no picture, while one too large to decode counts as handled.
    if (!image->setPictureBytes(picture.bytes, {}, &header)) {
        if (!header.pastBound())
            return false;
        // one whose decode would hold too much is shown as none
        if (PicturePanel *panel = panelOf(image))
            panel->setCaption(kNoPicture);
    }
    fit_picture(image);
    return true;
}

// --- routines on boxes ----------------------------------------------------------

void fit_picture(PictureImage *image)
{
    if (!image)
        return;
    QWidget *parent = image->parentWidget();
    if (!parent)
        return;
    const int pw = parent->width(), ph = parent->height();
    if (image->isEmpty()) {
        // An empty box takes the whole panel, so a click anywhere on it still reaches the box.
        image->setGeometry(0, 0, pw, ph);
        return;
    }
    // Uses the picture's full size, not that of the decoded image; otherwise a box once decoded
    // small would stay small after its panel had grown.
    const int iw = image->pictureSize().width(), ih = image->pictureSize().height();
    int w = iw, h = ih;
    // A picture that fits keeps its size and is merely centred. In a 400×300 panel a 1000×500
    // picture is relatively wider (2 against 1.33), so the width becomes 400, the height 500 × 400
    // / 1000 = 200, and the box sits at (0, 50). The divisions are done in double, since whole
    // numbers would lose the ratio.
    if (iw > pw || ih > ph) {
        // Proportional fit: the box's free dimension follows the picture's ratio.
        if (double(pw) / ph > double(iw) / ih) {
            h = ph;
            w = int(double(iw) * ph / ih);
        } else {
            w = pw;
            h = int(double(ih) * pw / iw);
        }
    }
    image->setGeometry((pw - w) / 2, (ph - h) / 2, w, h);
}

// A missing file and one past a size limit are normal results: the panel says there is no picture
// and the method returns true. False is for a null box, a file that cannot be read, bytes that are
// no picture, or an exception.
bool load_picture_file(PictureImage *image, const QString &file)
{
    if (!image)
        return false;
    PicturePanel *panel = panelOf(image);
    // Emptied before anything can fail, so a failed load does not leave the previous goods'
    // picture or hint on show.
    image->clearPicture();
    image->setToolTip(QString());
    if (panel) {
        panel->setCaption(QString());
        panel->setToolTip(QString());
    }
    try {
        // a file past the bound is not read: no picture
        if (!file.isEmpty() && QFileInfo::exists(file) && QFileInfo(file).size() <= kMaxPictureBytes) {
            QByteArray bytes;
            PictureHeader header;
            if (!readPictureFile(file, &bytes))
                return false;
            if (image->setPictureBytes(bytes, {}, &header)) {
                image->setToolTip(kClickHint);
                if (panel)
                    panel->setToolTip(kClickHint);
            } else if (!header.pastBound()) {
                return false;
            } else if (panel) {
                panel->setCaption(kNoPicture); // its decode would hold too much
            }
        } else if (panel) {
            panel->setCaption(kNoPicture);
        }
        fit_picture(image);
        return true;
    } catch (...) {
        return false;
    }
}

// Failures are reported by throwing std::runtime_error, unlike the loading routines with their
// bool, so a caller has to catch. The goods' folder is created on demand.
void save_shared_picture(PictureImage *image, const QString &spbh, const QString &name)
{
    const QString file = shared_picture_file(spbh, name);
    if (file.isEmpty())
        throw std::runtime_error("unsafe goods number in a picture path");
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw std::runtime_error("cannot create the picture folder");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the picture file");
    const QByteArray bytes = image->jpegBytes();
    if (f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the picture file");
}

void delete_shared_picture(const QString &spbh, const QString &name)
{
    const QString file = shared_picture_file(spbh, name);
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::remove(file);
}

void delete_goods_picture_folder(const QString &spbh)
{
    if (!goodsNumberIsSafePath(spbh))
        return;
    // Resolved to its real path because it is compared with another resolved path below; the
    // shared root may then itself be reached through a link. It is empty when the root does not
    // exist, and nothing is deleted then.
    const QString root = QDir(sharedRoot()).canonicalPath();
    QDir dir(sharedRoot() + QLatin1Char('/') + spbh);
    if (root.isEmpty() || !dir.exists())
        return;
    // A symbolic link could still lead elsewhere: only a real subfolder of the root goes.
    const QString real = dir.canonicalPath();
    // The folder's real parent must be the real root: with root /srv/sp_picture, the folder
    // /srv/sp_picture/A1 passes, while a link that leads to /home/x is left alone.
    if (QFileInfo(dir.absolutePath()).isSymLink() || QFileInfo(real).absolutePath() != root)
        return;
    dir.removeRecursively();
}

// A variable and not a plain function: choose_picture() calls through it, so another chooser can
// be assigned in place of the dialog. An empty result means the operator cancelled.
std::function<QString(QWidget *)> pictureOpenChooser = [](QWidget *parent) {
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("加载图片"), qv::dialogDir(),
                                                      QStringLiteral("JPEG Image File (*.jpg *.jpeg);;所有文件 (*)"));
    qv::rememberDialogDir(file);
    return file;
};
// The dialog's own overwrite question is off, because export_picture() may still add ".jpg" and
// asks about the final name itself.
std::function<QString(QWidget *, const QString &)> pictureSaveChooser = [](QWidget *parent, const QString &name) {
    const QString file =
        QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), QDir(qv::dialogDir()).filePath(name),
                                     QStringLiteral("JPG (*.jpg)"), nullptr, QFileDialog::DontConfirmOverwrite);
    qv::rememberDialogDir(file);
    return file;
};

// The checks run from cheap to costly: extension, file size, header, question, decode. The slot
// changes only after all of them have passed, so each refusal leaves the old picture in place.
bool choose_picture(PictureImage *image)
{
    const QString file = pictureOpenChooser(image ? image->window() : nullptr);
    if (file.isEmpty())
        return false;
    // The extension is what follows the last dot: "a.jpg.png" is a PNG file.
    const QString suffix = QLatin1Char('.') + QFileInfo(file).suffix().toLower();
    if (!suffix.contains(QLatin1String(".jpg")) && !suffix.contains(QLatin1String(".jpeg"))) {
        showInfo(QStringLiteral("请选择JPG或JPEG图!"));
        return false;
    }
    // Past the bound nothing of the file is read.
    if (QFileInfo(file).size() > kMaxPictureBytes) {
        showInfo(pictureTooLargeText());
        return false;
    }
    QByteArray bytes;
    if (!readPictureFile(file, &bytes)) {
        showInfo(pictureTooLargeText());
        return false;
    }
    // one whose decode would hold too much is refused from its header, before the question
    if (const PictureHeader header = readPictureHeader(bytes); header.pastBound()) {
        showInfo(pictureDecodeTooLargeText(header));
        return false;
    }
    // The question concerns pictures kept in the database (wz 0); 204800 is 200 × 1024, so a file
    // of exactly 200 KB passes without it and one byte more asks.
    if (cur_sz.wz == 0 && bytes.size() > 204800 &&
        !askYesNo(QStringLiteral("保存到数据库的图片超过了200KB,太大会变慢,建议图片控制在100KB以下,真的要添加吗?")))
        return false;
    // decoded into a spare box first: a file that is no picture leaves the slot as it was
    PictureImage probe;
    // The spare box takes the size of the target's panel, so its decode is normally large enough
    // to be handed over without decoding again.
    if (image)
        probe.resize(boxBound(image));
    if (!probe.setPictureBytes(bytes, probe.size())) {
        showError(QStringLiteral("图片格式不正确!"));
        return false;
    }
    image->setPictureFrom(probe);
    fit_picture(image);
    return true;
}

// Empties the box and nothing else: no file or database row is touched here. True tells the caller
// that the operator agreed.
bool clear_picture(PictureImage *image)
{
    if (!image || image->isEmpty()) {
        showInfo(QStringLiteral("没有图片可以删除!"));
        return false;
    }
    if (!askYesNo(QStringLiteral("真的要删除这张图吗?")))
        return false;
    image->clearPicture();
    return true;
}

void export_picture(PictureImage *image, const QString &name)
{
    if (!image || image->isEmpty()) {
        showInfo(QStringLiteral("没有图片可以导出!"));
        return;
    }
    QString file = pictureSaveChooser(image->window(), name);
    if (file.isEmpty())
        return;
    // Completed before the check for an existing file, so the overwrite question concerns the name
    // really written: "pic" is checked as "pic.jpg".
    if (!file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        file += QStringLiteral(".jpg");
    if (QFileInfo::exists(file) && !askConfirm(QStringLiteral("这张图片已经存在,要覆盖吗?")))
        return;
    // the picture as it came when it is a JPEG; else encoded from what the box decoded
    const QByteArray original = image->jpegBytes();
    bool saved = false;
    if (pictureSizeOf(original, "JPEG").isValid()) {
        QFile f(file);
        saved = f.open(QIODevice::WriteOnly) && f.write(original) == original.size();
    } else {
        saved = image->image().save(file, "JPEG", 100);
    }
    if (saved)
        showInfo(QStringLiteral("图片导出成功!"));
    else
        showInfo(QStringLiteral("图片导出时发生错误!"));
}

void show_picture_window(PictureImage *image, const QString &caption)
{
    if (!image || image->isEmpty())
        return;
    // One window serves all pictures. It is handed to the owner of the latest picture below and is
    // destroyed with that owner or when closed; its destroyed handler then resets the pointer, and
    // the next call builds a new one.
    if (!sp_t008_frm) {
        sp_t008_frm = new Tsp_t008_frm(nullptr);
        sp_t008_frm->move(10, 20);
    }
    sp_t008_frm->hide();
    // above the window whose picture it shows, even a modal one (which
    // would otherwise cover it and take its clicks)
    if (QWidget *owner = image->window(); owner != sp_t008_frm->parentWidget())
        sp_t008_frm->setParent(owner, sp_t008_frm->windowFlags());
    sp_t008_frm->setWindowTitle(caption);
    sp_t008_frm->Image1->setPictureFrom(*image);
    // the window's client area is the picture; one larger than the screen
    // is shown smaller in proportion, whole (and decoded at that size)
    QSize s = image->pictureSize();
    // its drawn caption and frame stand round the client area
    const QMargins m = sp_t008_frm->contentsMargins();
    const QSize border(m.left() + m.right(), m.top() + m.bottom());
    const QScreen *screen = sp_t008_frm->screen() ? sp_t008_frm->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // What remains for the picture once the window's frame and its inner margins are taken off
        // the screen. With room for 1500×1200, a 3000×2000 picture is scaled to 1500×1000; one
        // that fits is not enlarged.
        const QSize room = screen->availableGeometry().size() - frameExtent(sp_t008_frm) - border;
        if (s.width() > room.width() || s.height() > room.height())
            s.scale(room, Qt::KeepAspectRatio);
    }
    sp_t008_frm->setFixedSize(s.expandedTo(QSize(1, 1)) + border);
    // Resizing the box redraws it, and decodes again from the bytes when the image taken over from
    // the small box is too coarse.
    sp_t008_frm->Image1->setGeometry(0, 0, s.width(), s.height());
    sp_t008_frm->show();
    sp_t008_frm->raise();
}

} // namespace qv

// --- downloads ----------------------------------------------------------------------------

namespace {

QThreadPool &pictureWorkers()
{
    // The pool is created on first use and not deleted, so no destructor waits for a running
    // transfer when the program ends. Idle threads leave after 30 seconds.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(qv::kPictureWorkers);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

} // namespace

Ttpthread::Ttpthread(qv::PictureImage *image, const QString &wz) : wz1(wz), image1(image) {}

Ttpthread *Ttpthread::create(bool suspended, qv::PictureImage *image, const QString &wz)
{
    auto *t = new Ttpthread(image, wz);
    // Step 1 on the user-interface thread, before the worker runs.
    if (image) {
        image->clearPicture();
        image->setToolTip(QString());
        if (qv::PicturePanel *panel = qv::panelOf(image)) {
            panel->setCaption(QStringLiteral("正在加载图片"));
            panel->setToolTip(wz);
        }
        // the box's marker as of now: any later content of it makes this download obsolete
        t->m_mark = image->requestMark();
        // Read after clearPicture(), which raises the marker itself; a value taken earlier would
        // make this download obsolete before it began.
        t->m_wanted = t->m_mark->load();
        // Measured here because the worker thread must not touch widgets.
        t->m_bound = (image->parentWidget() ? image->parentWidget()->size() : image->size()).expandedTo(QSize(1, 1));
    }
    picture_thread = t;
    if (wz.trimmed().isEmpty()) {
        if (qv::PicturePanel *panel = qv::panelOf(image))
            panel->setCaption(QStringLiteral("无图"));
        qv::fit_picture(image);
        // Nothing to load, so the object is released without being started. The returned pointer
        // is good only until control returns to the event loop.
        t->deleteLater();
        return t;
    }
    // A suspended download waits for the caller's start(), which also arranges for the object to
    // be deleted.
    if (!suspended)
        t->start();
    return t;
}

void Ttpthread::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_mark) { // no box to download into
        deleteLater();
        return;
    }
    // The worker gets copies, so it needs neither this object nor the box while it runs. Both may
    // be gone by then; their QPointers are examined back on the user-interface thread.
    const auto mark = m_mark;
    const quint64 wanted = m_wanted;
    const QSize bound = m_bound;
    const QString wz = wz1;
    QPointer<qv::PictureImage> image = image1;
    QPointer<Ttpthread> self = this;
    auto obsolete = [mark, wanted] { return mark->load() != wanted; };
    pictureWorkers().start([=] {
        QImage decoded;
        QByteArray bytes;
        qv::PictureHeader header;
        // a box that moved on before its turn costs no request; one that
        // moves on meanwhile ends the transfer, and nothing of it is decoded
        if (!obsolete()) {
            QString error;
            qv::net::HttpLimits limits;
            // Checked during the transfer as well, so a box that gets other content ends a long
            // download early.
            limits.cancelled = obsolete;
            bytes = qv::httpGet(wz, &error, 16000, limits);
            if (error.isEmpty() && !obsolete())
                decoded = qv::decodePicture(bytes, bound, &header);
            if (decoded.isNull())
                bytes.clear();
        }
        const QSize size = header.size;
        const bool pastBound = header.pastBound();
        // Queued to the application object, so the rest runs on the user-interface thread, where
        // widgets may be used.
        QMetaObject::invokeMethod(
            qApp,
            [image, self, decoded, bytes, size, pastBound, wz, obsolete] {
                // Comes before the early exits below, so the object is released for an obsolete
                // download too.
                if (self)
                    self->deleteLater();
                // Tested once more, because the box may have changed between the end of the decode
                // and the moment this call runs.
                if (!image || obsolete())
                    return;
                qv::PicturePanel *panel = qv::panelOf(image);
                // While loading, the panel's tooltip holds the address and serves as a second
                // check. A box that is not on a PicturePanel receives nothing.
                if (!panel || panel->toolTip() != wz)
                    return; // the box moved on to another goods
                if (!decoded.isNull())
                    image->setPicture(decoded, bytes, size);
                panel->setCaption(QString());
                // The empty box is told apart by its header: a picture too large to decode is
                // shown as none, whereas a failed request or unreadable data is shown as a failed
                // load.
                if (image->isEmpty() && pastBound) {
                    panel->setCaption(QStringLiteral("无图")); // its decode would hold too much
                    panel->setToolTip(QString());
                } else if (image->isEmpty()) {
                    panel->setCaption(QStringLiteral("加载图片失败"));
                    panel->setToolTip(QString());
                } else {
                    image->setToolTip(QStringLiteral("单击查看清晰图片"));
                    panel->setToolTip(QStringLiteral("单击查看清晰图片"));
                }
                qv::fit_picture(image);
            },
            Qt::QueuedConnection);
    });
}

// --- view window -------------------------------------------------------------------------

Tsp_t008_frm *sp_t008_frm = nullptr;

Tsp_t008_frm::Tsp_t008_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_t008_frm"));
    setWindowTitle(QStringLiteral("图"));
    qv::setDialogBorder(this, qv::DialogBorder::Fixed); // single border: sized to its picture
    qv::openWhereMoved(this);
    // Closing destroys the window, whereas hiding it, as changeEvent() does, keeps it for the next
    // picture.
    setAttribute(Qt::WA_DeleteOnClose);
    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setAutoFillBackground(true);
    QPalette pal = Panel7->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel7->setPalette(pal);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Panel7);
    Image1 = new qv::PictureImage(Panel7);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Created after the image box, so the button lies on top of the picture's upper left corner.
    Button1 = new QPushButton(QStringLiteral("导出"), Panel7);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->move(0, 0);
    connect(Button1, &QPushButton::clicked, this, &Tsp_t008_frm::Button1Click);
    connect(this, &QObject::destroyed, [] { sp_t008_frm = nullptr; });
}

// show_picture_window() puts the picture's caption in the title, and it serves here as the
// proposed file name.
void Tsp_t008_frm::Button1Click() { qv::export_picture(Image1, windowTitle()); }

void Tsp_t008_frm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tsp_t008_frm::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // The window disappears as soon as another one becomes active. It is hidden and not closed, so
    // the pointer stays valid and show_picture_window() can bring it back.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        hide();
}
