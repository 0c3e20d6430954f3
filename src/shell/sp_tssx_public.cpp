/*
 * Turns the attribute definitions into dataset fields and grid columns at run time, and carries
 * their values through copying, rounding and the required check. Adding can be repeated, because a
 * field or column already present is left as it is. The title colour is the state shared by
 * marking and checking: mark_tssx_required paints it red and check_tssx_required goes by it, so a
 * check before the marking finds nothing required by that route. The adders swallow exceptions,
 * whereas copy_tssx_values lets them out.
 */
#include "shell/sp_tssx_public.h"

#include "platform/core/format.h"
#include "platform/core/typed_number.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

/// Re-enables a dataset's views however the walk ends.
struct ControlsDisabled {
  qv::Dataset *ds;
  explicit ControlsDisabled(qv::Dataset *d) : ds(d) { ds->disableControls(); }
  ~ControlsDisabled() { ds->enableControls(); }
};

bool shownColumn(qv::DataGrid *grid, const QString &field,
                 qv::DataGridColumn **out = nullptr) {
  // A hidden column is still handed out through out, while the answer is false; without a grid or
  // a matching column out becomes null.
  qv::DataGridColumn *c = grid ? grid->columnByField(field) : nullptr;
  if (out)
    *out = c;
  return c && c->isVisible();
}

QString upper(const QString &s) { return s.toUpper(); }

} // namespace

void copy_tssx_values(const QString &mode, qv::Dataset *source,
                      qv::Dataset *target) {
  for (const TssxDefinition &d : tssx_definitions()) {
    if (!tssx_selects(mode, d.sjlrfs))
      continue;
    const QVariant v = source->fieldByName(d.zdbh)->value();
    // The result is dropped on purpose: the call is there for the error a missing target field
    // raises. Attributes earlier in the loop have been copied by then and are not undone.
    target->fieldByName(d.zdbh);
    target->setValue(d.zdbh, v);
  }
}

void add_tssx_field(const QString &nx, const QString &zdbh, const QString &zdnx,
                    int length, qv::Dataset *dataset,
                    const QString &flag_mode) {
  try {
    // An existing field keeps its type, length and update flag, even when flag_mode differs this
    // time.
    if (!dataset || zdbh.isEmpty() || dataset->field(zdbh))
      return;
    const QString type = upper(zdnx);
    // Types other than float and datetime, nvarchar among them, become strings, and only strings
    // take the defined length.
    qv::FieldType ft = qv::FieldType::String;
    if (type == QLatin1String("FLOAT"))
      ft = qv::FieldType::Float;
    else if (type == QLatin1String("DATETIME"))
      ft = qv::FieldType::DateTime;
    qv::Field *f = dataset->addField(zdbh, ft, zdbh,
                                     ft == qv::FieldType::String ? length : 0);
    // "Z": shown only, never written back; "N" and "Y" are written
    f->setInUpdate(flag_mode != QLatin1String("Z"));
    if (ft == qv::FieldType::Float)
      f->setGetText(get_text_common);
    else if (ft == qv::FieldType::DateTime && nx == kTssxDate)
      f->setGetText(get_text_date);
  } catch (...) {
    // the field is left out; the window goes on without it
  }
}

void fill_tssx_picklist(qv::DataGrid *grid, const QString &field,
                        const QString &cyz) {
  try {
    qv::DataGridColumn *c = grid ? grid->columnByField(field) : nullptr;
    if (!c)
      return;
    // The empty item comes first so that the operator can choose no value. Common values of "A", a
    // blank line and " B " give three items: empty, "A" and "B".
    QStringList items{QString()};
    const QStringList lines =
        QString(cyz)
            .replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
      const QString t = line.trimmed();
      if (!t.isEmpty())
        items << t;
    }
    c->setPickList(items);
  } catch (...) {
  }
}

void show_tssx_value_button(qv::DataGrid *grid, const QString &field, const QString &zdnx, const QString &cyz)
{
    qv::DataGridColumn *c = grid ? grid->columnByField(field) : nullptr;
    if (!c)
        return;
    c->setButtonStyle(zdnx == QLatin1String("datetime") ? qv::DataGridColumn::DropDownButton
                                                        : qv::DataGridColumn::AutoButton);
    // the list a typed cell offers is this row's, not the last pressed one's
    fill_tssx_picklist(grid, field, cyz);
}

QDate press_tssx_value_button(qv::DataGrid *grid, const QString &field, const QString &zdnx, const QString &cyz,
                              const QString &typed, std::function<void(const QDate &)> picked)
{
    if (!grid)
        return {};
    fill_tssx_picklist(grid, field, cyz);
    // The list was refilled just above, so the drop-down shows the values of this row rather than
    // those of the row pressed before.
    if (zdnx != QLatin1String("datetime")) {
        grid->dropDownPickList();
        return {};
    }
    const QString stored = typed.trimmed();
    QDate day;
    // "2024-1-5" fails the padded format and is read by the second one. "2024-1" is too short to
    // be tried, and "2024-01-05 00:00:00" fits neither format because of its time part, so both
    // open the calendar on today.
    if (stored.size() > 6) {
        day = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            day = QDate::fromString(stored, QStringLiteral("yyyy-M-d"));
    }
    if (!day.isValid())
        day = QDate::currentDate();
    grid->dropDownCalendar(grid->currentIndex(), day, std::move(picked));
    return day;
}

void add_tssx_column(const QString &zdbh, const QString &zdmc,
                     const QString &cyz, int width, qv::DataGrid *grid,
                     const QString &zdnx, const QString &editable) {
  try {
    if (!grid || zdbh.isEmpty() || grid_has_column(zdbh, grid))
      return;
    qv::DataGridColumn *c = grid->addColumn(zdbh, zdmc, width);
    // A read-only column leaves here without the edit colour, pick list or buttons.
    if (editable == QLatin1String("N")) {
      c->setReadOnly(true);
      return;
    }
    c->setReadOnly(false);
    c->setColor(qv::kEditableColor);
    fill_tssx_picklist(grid, zdbh, cyz);
    // A list of one item holds just the empty entry, meaning the attribute has no common values;
    // it is removed so that the cell does not offer a blank drop-down.
    if (c->pickList().size() <= 1) {
      c->setPickList({});
    } else {
      c->setAlwaysShowEditButton(true);
      c->setAutoDropDown(true);
      c->setDropDownRows(20);
      c->setDropDownSizable(true);
    }
    // This comes after the pick list branch so that a date column shows its button even without
    // common values.
    if (zdnx == QLatin1String("datetime"))
      c->setAlwaysShowEditButton(true);
  } catch (...) {
  }
}

void add_tssx_columns(const QString &mode, qv::Dataset *dataset,
                      qv::DataGrid *grid, const QString &editable,
                      const QString &flag_mode, qv::Dataset *second) {
  for (const TssxDefinition &d : tssx_definitions()) {
    if (!tssx_selects(mode, d.sjlrfs))
      continue;
    add_tssx_field(d.nx, d.zdbh, d.zdnx, d.zdcd, dataset, flag_mode);
    if (second)
      add_tssx_field(d.nx, d.zdbh, d.zdnx, d.zdcd, second, flag_mode);
    add_tssx_column(d.zdbh, d.zdmc, d.cyz, d.xskd, grid, d.zdnx, editable);
    // This also runs when the column was there already, so a repeated call sets the footer format
    // again from cur_sz.common.
    if (grid && upper(d.zdnx) == QLatin1String("FLOAT"))
      set_footer_format(grid, QStringLiteral("合计"), d.zdbh, cur_sz.common);
  }
}

bool grid_has_column(const QString &field, qv::DataGrid *grid) {
  if (!grid)
    return false;
  const QString name = upper(field);
  for (int i = 0; i < grid->columnCount(); ++i)
    if (upper(grid->column(i)->fieldName()) == name)
      return true;
  return false;
}

void mark_tssx_required(qv::DataGrid *grid) {
  for (const TssxDefinition &d : tssx_definitions()) {
    qv::DataGridColumn *c = nullptr;
    // When the attribute is not required, shownColumn is not called and c stays null; it is used
    // only after both tests hold, and then it points to a visible column.
    if (d.bt == QLatin1String("Y") && shownColumn(grid, d.zdbh, &c))
      c->setTitleColor(Qt::red);
  }
}

QList<std::pair<QString, QString>> tssx_required_columns(qv::DataGrid *grid,
                                                        qv::Dataset *lines) {
  // only the columns the operator sees and the window marked required
  QList<std::pair<QString, QString>> required;
  for (const TssxDefinition &d : tssx_definitions()) {
    qv::DataGridColumn *c = nullptr;
    // The definition's bt is not asked here: the red title alone decides, so a window that
    // recolours a title changes what the save demands. The field test keeps out columns the lines
    // do not carry, since the check reads each listed field by name.
    if (shownColumn(grid, d.zdbh, &c) && c->titleColor() == QColor(Qt::red) &&
        lines->field(d.zdbh))
      required.append({c->fieldName(), c->flatTitle()});
  }
  return required;
}

void check_tssx_required(qv::DataGrid *grid, qv::Dataset *lines,
                         QString &message) {
  message.clear();
  try {
    const QList<std::pair<QString, QString>> required =
        tssx_required_columns(grid, lines);
    // The guard re-enables the views on the early return and on an exception too. The walk moves
    // the current row and nothing here puts it back: after a pass without gaps the lines stand at
    // their end.
    ControlsDisabled guard(lines);
    for (lines->first(); !lines->eof(); lines->next()) {
      for (const auto &[field, title] : required) {
        if (lines->text(field).isEmpty()) {
          message = QStringLiteral("商品编号") +
                    lines->str(QStringLiteral("spbh")) + QStringLiteral("的") +
                    title + QStringLiteral("不能为空!");
          // The early return skips the assignment at the end of the function, so the shared copy
          // has to be set here as well.
          lszfc.ls_str03 = message;
          return;
        }
      }
    }
  } catch (...) {
    // A failure yields a message instead of an empty text, so a check that could not finish does
    // not let the save go on.
    message = kTssxCheckFailed;
  }
  lszfc.ls_str03 = message;
}

void normalize_tssx_values(qv::DataGrid *grid, qv::Dataset *lines,
                           QString &message) {
  try {
    for (const TssxDefinition &d : tssx_definitions()) {
      qv::Field *f = lines->field(d.zdbh);
      const bool shown = shownColumn(grid, d.zdbh);
      // Empty numbers are skipped so that rounding does not turn a missing value into 0.
      if (d.nx == kTssxNumber && shown && f && !f->text().isEmpty())
        f->setValue(qv::roundByMask(f->num(), cur_sz.common));
      // Attributes entered with the goods record keep their value while hidden; the others are set
      // to null, so no value the operator cannot see is stored. The null test avoids writing to a
      // field that is already clear.
      if (d.sjlrfs != kTssxGoods && !shown && f && !f->isNull())
        f->setValue(QVariant());
    }
    message.clear();
  } catch (...) {
    // Attributes handled before the failure keep their rounded or cleared values; only the message
    // tells the caller that the row is unfinished.
    message = kTssxCheckFailed;
  }
}

