/*
 * Fills a one-sheet workbook through libxlsxwriter and hands it over as a finished file. The
 * constructor picks a temporary name and creates the book; the write, size and merge calls then
 * fill the sheet, turning a CellFormat into a shared library format on the way. Closing the book
 * is what puts it on disk, and both save() and discard() do so: the first renames the result to
 * the target, the second deletes it. After either one the handles are null, so isOpen() is false
 * and further sheet calls do nothing.
 */
#include "platform/excel/xlsx_writer.h"

#include "platform/picture/picture_bound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace qv {

struct XlsxWriter::Impl {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    // Formats belong to the book and die with it; the entries stay in the map after closing, but
    // format() checks the book before it looks here.
    std::map<QString, lxw_format *> formats;
};

XlsxWriter::XlsxWriter(const QString &file, const QString &sheetName) : d(std::make_unique<Impl>()), m_file(file)
{
    // a unique name beside the target, so the final rename stays on one file system
    QTemporaryFile probe(QFileInfo(file).absolutePath() + QStringLiteral("/.qvxlsx-XXXXXX.xlsx"));
    if (!probe.open()) {
        m_error = QStringLiteral("不能在%1中创建文件!").arg(QFileInfo(file).absolutePath());
        return;
    }
    // Only the name is kept: the probe is deleted, and the library creates the file itself when
    // the book is closed.
    m_temp = probe.fileName();
    probe.close();
    probe.remove();
    d->book = workbook_new(QFile::encodeName(m_temp).constData());
    if (!d->book) {
        m_error = QStringLiteral("不能创建Excel工作簿!");
        return;
    }
    d->sheet = workbook_add_worksheet(d->book, sheetName.toUtf8().constData());
}

XlsxWriter::~XlsxWriter() { discard(); }

bool XlsxWriter::isOpen() const { return d->book && d->sheet; }

void *XlsxWriter::format(const CellFormat &f)
{
    if (!d->book)
        return nullptr;
    // A null format means the library's default look, so plain cells add no format to the book.
    if (f.isPlain())
        return nullptr;
    // The key holds all six fields, so equal looks share one library format: bold, centred, with
    // four borders gives "1|2|0|0|15|". numFormat is free text and comes last, where a "|" or "%1"
    // in it can't disturb the other fields.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(int(f.bold))
                            .arg(int(f.align))
                            .arg(f.fontSize)
                            .arg(int(f.valign))
                            .arg(f.borders)
                            .arg(f.numFormat);
    auto it = d->formats.find(key);
    if (it != d->formats.end())
        return it->second;
    lxw_format *fmt = workbook_add_format(d->book);
    if (f.bold)
        format_set_bold(fmt);
    if (!f.numFormat.isEmpty())
        format_set_num_format(fmt, f.numFormat.toUtf8().constData());
    switch (f.align) {
    case CellFormat::Left: format_set_align(fmt, LXW_ALIGN_LEFT); break;
    case CellFormat::Center: format_set_align(fmt, LXW_ALIGN_CENTER); break;
    case CellFormat::Right: format_set_align(fmt, LXW_ALIGN_RIGHT); break;
    case CellFormat::Default: break;
    }
    if (f.fontSize > 0)
        format_set_font_size(fmt, f.fontSize);
    // The library keeps horizontal and vertical alignment apart, so this second call doesn't undo
    // the first.
    switch (f.valign) {
    case CellFormat::Top:
        format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
        break;
    case CellFormat::VCenter:
        format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
        break;
    case CellFormat::Bottom:
        format_set_align(fmt, LXW_ALIGN_VERTICAL_BOTTOM);
        break;
    case CellFormat::VDefault:
        break;
    }
    if (f.borders & CellFormat::BorderLeft)
        format_set_left(fmt, LXW_BORDER_THIN);
    if (f.borders & CellFormat::BorderTop)
        format_set_top(fmt, LXW_BORDER_THIN);
    if (f.borders & CellFormat::BorderRight)
        format_set_right(fmt, LXW_BORDER_THIN);
    if (f.borders & CellFormat::BorderBottom)
        format_set_bottom(fmt, LXW_BORDER_THIN);
    d->formats.emplace(key, fmt);
    return fmt;
}

void XlsxWriter::writeString(int row, int col, const QString &text, const CellFormat &f)
{
    if (!isOpen())
        return;
    // The library turns an empty text into a blank cell when there is a format, and writes nothing
    // when there is none.
    worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(),
                           static_cast<lxw_format *>(format(f)));
}

void XlsxWriter::writeNumber(int row, int col, double value, const CellFormat &f)
{
    if (isOpen())
        worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(col), value, static_cast<lxw_format *>(format(f)));
}

// The cell stores a serial number, so it reads as a date or time only if the format carries a
// matching numFormat.
void XlsxWriter::writeDateTime(int row, int col, const QDateTime &v, const CellFormat &f)
{
    if (!isOpen())
        return;
    lxw_datetime dt;
    dt.year = v.date().year();
    dt.month = v.date().month();
    dt.day = v.date().day();
    dt.hour = v.time().hour();
    dt.min = v.time().minute();
    // Milliseconds become a fraction: 5 s and 250 ms give 5.25.
    dt.sec = v.time().second() + v.time().msec() / 1000.0;
    // With year 0 the library stores just the fraction of the day, so 18:00 becomes 0.75.
    if (!v.date().isValid() || v.date() == QDate(1899, 12, 30))
        dt.year = 0, dt.month = 0, dt.day = 0; // a time of day only
    worksheet_write_datetime(d->sheet, lxw_row_t(row), lxw_col_t(col), &dt, static_cast<lxw_format *>(format(f)));
}

void XlsxWriter::writeBlank(int row, int col, const CellFormat &f)
{
    // Without a format the library ignores a blank cell, so a plain one writes nothing.
    if (isOpen())
        worksheet_write_blank(d->sheet, lxw_row_t(row), lxw_col_t(col), static_cast<lxw_format *>(format(f)));
}

void XlsxWriter::setColumnWidth(int col, double width)
{
    if (isOpen())
        worksheet_set_column(d->sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr);
}

void XlsxWriter::setRowHeight(int row, double points)
{
    if (isOpen())
        worksheet_set_row(d->sheet, lxw_row_t(row), points, nullptr);
}

void XlsxWriter::setRowFormat(int row, const CellFormat &f)
{
    // The library call sets height and format together, so on one row the later of this and
    // setRowHeight() decides both.
    if (isOpen())
        worksheet_set_row(d->sheet, lxw_row_t(row), LXW_DEF_ROW_HEIGHT, static_cast<lxw_format *>(format(f)));
}

void XlsxWriter::mergeRange(int row, int firstCol, int lastCol, const QString &text, const CellFormat &f)
{
    // The library refuses to merge a single cell, so lastCol must differ from firstCol.
    if (isOpen())
        worksheet_merge_range(d->sheet, lxw_row_t(row), lxw_col_t(firstCol), lxw_row_t(row), lxw_col_t(lastCol),
                              text.toUtf8().constData(), static_cast<lxw_format *>(format(f)));
}

void XlsxWriter::freezePanes(int row, int col)
{
    if (isOpen())
        worksheet_freeze_panes(d->sheet, lxw_row_t(row), lxw_col_t(col));
}

bool XlsxWriter::insertImage(int row, int col, const QString &imageFile, double xScale, double yScale)
{
    if (!isOpen())
        return false;
    lxw_image_options opt{};
    opt.x_scale = xScale;
    opt.y_scale = yScale;
    opt.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
    // The library reads the picture again when the book is closed, so imageFile must stay in place
    // until save().
    const lxw_error rc = worksheet_insert_image_opt(d->sheet, lxw_row_t(row), lxw_col_t(col),
                                                    QFile::encodeName(imageFile).constData(), &opt);
    if (rc != LXW_NO_ERROR) {
        m_error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

bool XlsxWriter::save()
{
    if (!isOpen())
        return false;
    // Closing frees the book even when it fails, so the handles are cleared before the result is
    // looked at.
    const lxw_error rc = workbook_close(d->book);
    d->book = nullptr;
    d->sheet = nullptr;
    if (rc != LXW_NO_ERROR) {
        m_error = QString::fromUtf8(lxw_strerror(rc));
        QFile::remove(m_temp);
        return false;
    }
    // QFile::rename doesn't replace an existing file, so the old target has to go first.
    QFile::remove(m_file);
    if (!QFile::rename(m_temp, m_file)) {
        m_error = QStringLiteral("不能写入文件%1!").arg(m_file);
        QFile::remove(m_temp);
        return false;
    }
    return true;
}

void XlsxWriter::discard()
{
    // Closing writes the temporary file, so the removal must come after it. After a successful
    // save() there is no book and no temporary file left, and the destructor's call does nothing.
    if (d->book) {
        workbook_close(d->book); // frees it; the temporary file goes next
        d->book = nullptr;
        d->sheet = nullptr;
    }
    if (!m_temp.isEmpty() && QFile::exists(m_temp))
        QFile::remove(m_temp);
}

QSizeF XlsxWriter::imagePointSize(const QString &imageFile)
{
    // the size from the header, checked for what its decode would hold; the
    // density needs a decode: a picture of more than 4 million pixels is
    // decoded small (the reader scales while it decodes, though some formats
    // then lose their density: 96 dpi is taken)
    QFile file(imageFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QSize pixels = readPictureHeader(&file).size;
    if (!pixels.isValid())
        return {};
    // The product is taken in 64 bits so large sides can't overflow. 2000 x 2000 is decoded whole,
    // 3000 x 2000 within 16 x 16; the result still uses the header's pixels, and the decoded image
    // gives only the density.
    const QSize bound = qint64(pixels.width()) * pixels.height() > qint64(2048) * 2048 ? QSize(16, 16) : QSize();
    const QImage img = decodePictureWithin(&file, bound);
    if (img.isNull())
        return {};
    // Dots per metre to dots per inch: 11811 gives 300, while 0 falls back to 96.
    auto dpi = [](int dotsPerMeter) {
        const double v = dotsPerMeter * 0.0254;
        return v > 1 ? qRound(v) : 96;
    };
    // A point is 1/72 inch, so 600 pixels at 300 dpi make 144 points.
    return QSizeF(pixels.width() * 72.0 / dpi(img.dotsPerMeterX()), pixels.height() * 72.0 / dpi(img.dotsPerMeterY()));
}

} // namespace qv
