#pragma once
// Special-attribute columns in datasets and grids. The attributes (columns
// zd0001, zd0002, … defined in sp_sp_columnb) are known only at run time; the
// login copies their definitions into sp_main_frm->ClientDataSet_all, and
// these routines turn them into dataset fields and grid columns, copy their
// values between records, and check and format single values. Without a main
// window or before a login the definitions are empty and the routines do
// nothing.
//
// Mode words select the attributes a record type carries:
//   "sp"    entered with the goods record                     (goods lists and
//   pickers) "djmx"  every attribute (document lines) "djhz"  all but those
//   entered per line, warehouse-blind   (summaries, stock lists) "ck" entered
//   per line and kept per warehouse           (stock rows) other   none
//
// Calling order in a window: add_tssx_columns (edit windows also
// mark_tssx_required) while it is built, before its datasets open;
// copy_tssx_values when a line is filled from a goods item, a document or a
// stock row; normalize_tssx_values in the lines' beforePost;
// check_tssx_required when saving (an empty message lets the save go on).
#include "shell/sp_tssx_defs.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace qv {
class DataGrid;
class Dataset;
} // namespace qv

/// Copies each selected attribute's value from the source's current row to
/// the target's. Throws qv::DatasetError when either lacks a field.
void copy_tssx_values(const QString &mode, qv::Dataset *source,
                      qv::Dataset *target);

/// Adds a field per selected attribute to `dataset` (and `second`, when
/// given) and a column to `grid`; a number column gets a sum footer.
/// editable "N": read-only columns. flag_mode: "N" or "Y" the fields are
/// written back by applyUpdates, "Z" they are only shown. Never throws.
void add_tssx_columns(const QString &mode, qv::Dataset *dataset,
                      qv::DataGrid *grid, const QString &editable,
                      const QString &flag_mode, qv::Dataset *second = nullptr);
/// One persistent field for an attribute, placed last. Never throws.
void add_tssx_field(const QString &nx, const QString &zdbh, const QString &zdnx,
                    int length, qv::Dataset *dataset, const QString &flag_mode);
/// One grid column for an attribute, appended. Never throws.
void add_tssx_column(const QString &zdbh, const QString &zdmc,
                     const QString &cyz, int width, qv::DataGrid *grid,
                     const QString &zdnx, const QString &editable);
/// The pick list of the column bound to `field`: one empty item, then each
/// non-empty trimmed line of the common values. Never throws.
void fill_tssx_picklist(qv::DataGrid *grid, const QString &field,
                        const QString &cyz);
/// The value column bound to `field` follows the current attribute row: a
/// drop-down button for a date attribute (zdnx "datetime", its calendar) and
/// the automatic one otherwise, offering the row's common values. Never throws.
void show_tssx_value_button(qv::DataGrid *grid, const QString &field, const QString &zdnx, const QString &cyz);
/// The value button of the current attribute row pressed: a date attribute
/// drops the calendar down under the current cell on the day `typed` names
/// (at least 7 characters that read as a date; today otherwise), handing the
/// day chosen to `picked`, and answers that first day; any other attribute
/// drops its common values down and answers an invalid date.
QDate press_tssx_value_button(qv::DataGrid *grid, const QString &field, const QString &zdnx, const QString &cyz,
                              const QString &typed, std::function<void(const QDate &)> picked);
/// Whether the grid has a column bound to `field` (ignoring case).
bool grid_has_column(const QString &field, qv::DataGrid *grid);

/// Red titles on the shown columns of required attributes.
void mark_tssx_required(qv::DataGrid *grid);
/// The shown red-titled attribute columns the lines carry, as (field, title).
QList<std::pair<QString, QString>> tssx_required_columns(qv::DataGrid *grid,
                                                        qv::Dataset *lines);
/// Finds the first row with an empty shown red-titled attribute column:
/// message "商品编号<spbh>的<title>不能为空!" (the dataset stays on that row),
/// else empty. The message also goes to lszfc.ls_str03.
void check_tssx_required(qv::DataGrid *grid, qv::Dataset *lines,
                         QString &message);
/// On the current row: numbers shown in the grid are rounded to
/// cur_sz.common; document attributes not shown in the grid are cleared.
void normalize_tssx_values(qv::DataGrid *grid, qv::Dataset *lines,
                           QString &message);
