/*
 * Reads the attribute definitions from a dataset supplied by a callback, and holds the rules for
 * selecting attributes by entry mode and for checking and formatting single values. The callback
 * is asked again on each call of tssx_definitions, so a caller gets a copy of the rows as they
 * stand at that moment. Checking reports through its result text while formatting throws; both
 * read numbers with the same parser.
 */
#include "shell/sp_tssx_defs.h"

#include "platform/core/format.h"
#include "platform/core/typed_number.h"
#include "platform/dataset/dataset.h"
#include "shell/cur_sz.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace {

// The static is created on first use and handed out by reference, so the setter and the reader
// share one function regardless of initialisation order.
std::function<qv::Dataset *()> &rowsSource()
{
    static std::function<qv::Dataset *()> rows;
    return rows;
}

} // namespace

void set_tssx_definition_rows(std::function<qv::Dataset *()> rows) { rowsSource() = std::move(rows); }

QList<TssxDefinition> tssx_definitions() {
  QList<TssxDefinition> defs;
  // Calling an empty std::function would throw, so it is tested before it is asked for the
  // dataset.
  qv::Dataset *all = rowsSource() ? rowsSource()() : nullptr;
  if (!all || !all->isOpen())
    return defs;
  const int n = all->recordCount();
  const auto text = [all](int row, const char *name) {
    // A column the dataset lacks reads as empty text, or as 0 in the number reader below, so one
    // missing column does not lose the definition.
    const int i = all->fieldIndex(QString::fromLatin1(name));
    return i < 0 ? QString() : all->valueAt(row, i).toString();
  };
  const auto number = [all](int row, const char *name) {
    const int i = all->fieldIndex(QString::fromLatin1(name));
    return i < 0 ? 0 : all->valueAt(row, i).toInt();
  };
  for (int row = 0; row < n; ++row) {
    TssxDefinition d;
    d.zdbh = text(row, "zdbh");
    d.zdmc = text(row, "zdmc");
    d.nx = text(row, "nx");
    d.zdnx = text(row, "zdnx");
    d.zdcd = number(row, "zdcd");
    d.xskd = number(row, "xskd");
    d.bt = text(row, "bt");
    d.cyz = text(row, "cyz");
    d.sjlrfs = text(row, "sjlrfs");
    defs << d;
  }
  return defs;
}

bool tssx_selects(const QString &mode, const QString &sjlrfs) {
  if (mode == QLatin1String("sp"))
    return sjlrfs == kTssxGoods;
  if (mode == QLatin1String("djmx"))
    return true;
  // This is a test for inequality, so an empty or unknown entry mode is also selected here, while
  // "sp" and "ck" need an exact match.
  if (mode == QLatin1String("djhz"))
    return sjlrfs != kTssxLine;
  if (mode == QLatin1String("ck"))
    return sjlrfs == kTssxWarehouse;
  return false;
}

// A number as the attribute columns store it: the typed-number rules of every
// number cell; "1,000" is refused rather than read as 1000.
static double plainNumber(const QString &value, bool *ok) {
  return qv::parseTypedNumber(value, ok);
}

void check_tssx_value(const QString &nx, const QString &value,
                      QString &result) {
  try {
    if (nx == kTssxNumber) {
      bool ok = false;
      const double d = plainNumber(value, &ok);
      result = ok && std::isfinite(d)
                   ? QStringLiteral("Y")
                   : value + QStringLiteral(",请输入小数类型!");
    } else if (nx == kTssxDate) {
      // The length test demands padded digits: "2024-1-5" is refused here although
      // format_tssx_value accepts it. "2024-02-30" has the right length but is no valid day, and
      // an empty value fails too.
      const bool ok =
          value.size() == 10 &&
          QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid();
      result =
          ok ? QStringLiteral("Y") : value + QStringLiteral(",请输入日期类型!");
    } else {
      result = QStringLiteral("Y");
    }
  } catch (...) {
    result = value + QStringLiteral(",判断数据时出现错误");
  }
}

void format_tssx_value(const QString &nx, const QString &value,
                       QString &result) {
  // Empty means no value and stays empty; it must not reach the parsers below, whose failure
  // throws.
  if (value.isEmpty()) {
    result.clear();
    return;
  }
  if (nx == kTssxNumber) {
    bool ok = false;
    const double d = plainNumber(value, &ok);
    if (!ok || !std::isfinite(d))
      throw qv::DatasetError(
          QStringLiteral("\"%1\"不是有效的数字!").arg(value));
    result = qv::formatFloat(cur_sz.common, d);
  } else if (nx == kTssxDate) {
    // The ISO reading is tried first, then the part before the first space with unpadded month and
    // day: "2024-1-5 08:30" fails the first, passes the second and becomes "2024-01-05". On a
    // throw, result keeps what it held before.
    QDateTime t = QDateTime::fromString(value.trimmed(), Qt::ISODate);
    if (!t.isValid())
      t = QDateTime(
          QDate::fromString(value.trimmed().section(QLatin1Char(' '), 0, 0),
                            QStringLiteral("yyyy-M-d")),
          QTime(0, 0));
    if (!t.isValid())
      throw qv::DatasetError(
          QStringLiteral("\"%1\"不是有效的日期!").arg(value));
    result = t.date().toString(QStringLiteral("yyyy-MM-dd"));
  } else {
    result = value;
  }
}
