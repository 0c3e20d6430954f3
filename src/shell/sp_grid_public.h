#pragma once
// Shared grid routines: every window gives its grids the same look and
// behaviour through these — the saved column layout, title sorting, the
// record-count and sum footers, number display by the account set's decimal
// places (cur_sz), hiding the staff-performance columns, the read-only mode of
// edit windows opened to look, small dataset tests, and the export button.
//
// Usual order in a window's showing:
//   set_field_formats(&ds, "sl", "sl");   set_field_formats(&ds, "je", "je,ze");
//   setup_grid(grid, "", "ado", true);
//   add_count_footer(grid, false);
//   set_footer_format(grid, "合计", "sl,je", cur_sz.je);
//   hide_staff_columns(grid);             // windows with staff columns
// and, when the window is created, applyGridLayout(this, grid) (or
// load_grid_layout) before it is shown.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// --- layouts (sp_jmwgxslb) ---------------------------------------------------

/// Applies the stored layout of `jmbh` (the window's object name, "mx"
/// appended for a lines grid) to the grid: widths, hidden columns, order;
/// then freezes 2 columns when 4 or more are shown. True also when nothing is
/// stored; false after a database error (the connection is repaired for the
/// next try).
bool load_grid_layout(const QString &jmbh, qv::DataGrid *grid, bool keep_visibility);

/// The window convention around load_grid_layout: on failure shows
/// "加载网格列时出现错误,可能是数据库连接中断引起的!" and answers false (the
/// window then closes itself). jmbh defaults to window->objectName() + suffix.
bool applyGridLayout(QWidget *window, qv::DataGrid *grid, const QString &suffix = {});

/// The layout text of a grid: ";field/WWWWWV" per column in display order.
QString grid_layout_text(qv::DataGrid *grid);

/// Opens the grid-columns dialog for a window's grid (the "网格列&T" button).
/// `takesScans`: a scanner types at the window (the counter), so the
/// restore question preselects 否 and a code's Enter keeps the layout.
void show_grid_columns(qv::DataGrid *grid, const QString &jmbh, const QString &jmmc, bool takesScans = false);

inline const QString kGridLayoutLoadError = QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!");

// --- setup, sorting, footers ---------------------------------------------------

/// Row height 17; title buttons on every column but `fields` (title_buttons
/// true) or only on `fields` (false); kind "ado" binds sort_grid_by_titles to
/// the sort markers, "cli" lets the grid sort itself. Throws qv::DatasetError
/// for a listed name without a column. Always true otherwise.
bool setup_grid(qv::DataGrid *grid, const QString &fields, const QString &kind, bool title_buttons);
/// Sorts the grid's dataset by its marked titles ("f1 DESC, f2"); errors ignored.
void sort_grid_by_titles(qv::DataGrid *grid);
/// The record count in the first shown column (or the first column of all).
bool add_count_footer(qv::DataGrid *grid, bool first_column_of_all);
/// mode "合计": sum footers (and thousands separators on float columns);
/// "千分位": thousands separators only. fields comma-separated; fmt a mask.
bool set_footer_format(qv::DataGrid *grid, const QString &mode, const QString &fields, const QString &fmt);
/// Hides the staff-performance columns unless cur_sz.xsyj is 1.
bool hide_staff_columns(qv::DataGrid *grid);

// --- number display ------------------------------------------------------------

/// "0.##" for 2 places …; "0" for anything but 1 to 9.
QString decimals_mask(int places);
/// "0.00" for 2 places …; "0" for anything but 1 to 9.
QString fixed_decimals_mask(int places);
/// Binds the display handler of kind "sl", "dj", "je", "common" or "int" to
/// each listed field; false at the first missing field.
bool set_field_formats(qv::Dataset *dataset, const QString &kind, const QString &fields);
/// A coded field: its stored integer n shown as names[n] (other values as
/// stored); the field is declared as an integer when the dataset has none
/// yet. Sorting still follows the stored value.
void set_coded_field(qv::Dataset *dataset, const QString &field, const QStringList &names);

// Display handlers (empty text for null), reading cur_sz when called.
QString get_text_common(const qv::Field &field, const QVariant &value);
QString get_text_int(const qv::Field &field, const QVariant &value);
QString get_text_sl(const qv::Field &field, const QVariant &value);
QString get_text_dj(const qv::Field &field, const QVariant &value);
QString get_text_je(const qv::Field &field, const QVariant &value);
QString get_text_time(const qv::Field &field, const QVariant &value); ///< "hh:nn:ss"
QString get_text_date(const qv::Field &field, const QVariant &value); ///< "yyyy-mm-dd"

// --- read-only forms --------------------------------------------------------------

/// Makes every input of the form read-only or disabled and drops its change
/// handlers (edit windows opened to look); grids become read-only, datasets
/// lose their after-scroll and before-post hooks. The boxes and grids lose
/// their key handling: a key does what the box itself does with it (moving,
/// selecting, copying) and nothing else, so Esc, Enter and F1 in a box do
/// nothing (no look-up, no closing, no help); Ctrl and Alt keys still reach
/// the window's buttons. The caller re-enables the buttons it keeps.
///
/// What a window declares beforehand stays:
/// - the insides of an embedded frame (markEmbeddedFrame): the goods view
///   beside a document's lines keeps loading the goods the window hands it;
/// - a dataset whose current row the window shows in boxes
///   (keepFollowingInLookMode): its after-scroll hook stays, so the boxes
///   follow the grid;
/// - keys the window still answers in look mode (keepLookModeKeys): Esc
///   that closes a view dialog reaches the window's own handling.
bool set_form_readonly(QWidget *form);

/// `frame` is a frame embedded in windows: set_form_readonly leaves it and
/// everything inside it alone.
void markEmbeddedFrame(QWidget *frame);
/// Whether `w` stands inside a frame marked by markEmbeddedFrame below `form`.
bool insideEmbeddedFrame(const QObject *w, const QObject *form);
/// The after-scroll hook of `dataset` only shows the current row: it stays
/// in look mode.
void keepFollowingInLookMode(qv::Dataset *dataset);
/// Keys (Qt::Key) that keep the handling of `form` in look mode.
void keepLookModeKeys(QWidget *form, const QList<int> &keys);

// --- dataset tests (whole dataset, controls disabled) -------------------------------

/// True at the first row whose field is below limit (cursor stays there);
/// false and the cursor back where it was otherwise.
bool ado_has_value_below(qv::Dataset *query, const QString &field, const QString &limit);
bool cds_has_value_below(qv::Dataset *dataset, const QString &field, const QString &limit);
/// True at the first row whose field text equals value ignoring case.
bool cds_has_value(qv::Dataset *dataset, const QString &field, const QString &value);
/// True when every row's field formatted with fmt equals the first row's.
bool all_values_equal(qv::Dataset *dataset, const QString &field, const QString &fmt);
/// Deletes the rows after the first n.
void keep_first_rows(int n, qv::Dataset *dataset);

// --- export ------------------------------------------------------------------------

/// The export button: with_pictures "Y" asks first and offers only the
/// Excel 97-2003 workbook (.xls) with a picture per row; otherwise the
/// operator picks that workbook, text, HTML, CSV or RTF. The chosen type's
/// extension is added unless the name ends with it in any letter case
/// (qv::exportFileName: a typed "x.xlsx" is written as the workbook
/// "x.xlsx.xls"). The file name offered is name + today as yyyymmdd. dialog may be null
/// (a dialog is made for the call); it is shown through qv::showModal.
void export_grid(const QString &with_pictures, const QString &name, QFileDialog *dialog, qv::DataGrid *grid);
/// Writes the workbook with the progress dialog, as .xls when the file's name
/// ends so, as .xlsx otherwise; reports its own outcome. With pictures the
/// picture cache is emptied first and each row's default picture is fetched
/// into it (qv::cache_goods_picture: the database, the web address or the
/// shared folder, as the account set keeps pictures) and placed in the cell
/// after the last column; a failed fetch shows "处理商品编号为…的图片时出现错误!"
/// and abandons the export.
void export_grid_excel(const QString &with_pictures, const QString &file, qv::DataGrid *grid,
                       const QString &with_header, const QString &with_footers);
/// export_grid_excel's outcome messages, for the exports that write their
/// workbook their own way and tell it in the same words.
inline const QString kExportDone = QStringLiteral("数据导出成功!");
inline const QString kExcelExportFailed = QStringLiteral("出现错误,可能是因为您没有安装Microsoft Office 办公软件!");

/// images/<spbh>.jpg in the data folder (goods numbers that could leave the
/// folder give an empty path).
QString goodsPictureCacheFile(const QString &spbh);
