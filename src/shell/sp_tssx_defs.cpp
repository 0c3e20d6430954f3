#include "shell/sp_tssx_defs.h"

#include "platform/dataset/dataset.h"

namespace {

std::function<qv::Dataset *()> &rowsSource()
{
    static std::function<qv::Dataset *()> rows;
    return rows;
}

} // namespace

void set_tssx_definition_rows(std::function<qv::Dataset *()> rows) { rowsSource() = std::move(rows); }

QList<TssxDefinition> tssx_definitions() {
  QList<TssxDefinition> defs;
  qv::Dataset *all = rowsSource() ? rowsSource()() : nullptr;
  if (!all || !all->isOpen())
    return defs;
  const int n = all->recordCount();
  const auto text = [all](int row, const char *name) {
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
  if (mode == QLatin1String("djhz"))
    return sjlrfs != kTssxLine;
  if (mode == QLatin1String("ck"))
    return sjlrfs == kTssxWarehouse;
  return false;
}

