#pragma once
// Pieces the query dialogs and tool bars share: a WHERE builder whose values are
// always bound parameters (the column names are the windows' own literals),
// and a date box with a tick box, as the query dialogs use it.
#include "platform/core/paths.h"
#include "shell/sp_main.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVariantMap>
#include <QWidget>

#include <utility>

namespace qv {

/// Builds " where a = :p1 and b like :p2 …" from the filled boxes; an empty
/// box adds nothing. contains() matches the typed text literally (its % and _
/// are escaped).
class SqlWhere {
public:
  void equals(const QString &column, const QString &value) {
    if (!value.isEmpty())
      add(column + QStringLiteral(" = "), value);
  }
  void contains(const QString &column, const QString &value) {
    if (value.isEmpty())
      return;
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    add(column + QStringLiteral(" like "),
        QLatin1Char('%') + escaped + QLatin1Char('%'));
  }
  /// column >= the day (from its midnight on)
  void fromDay(const QString &column, const QDate &day) {
    add(column + QStringLiteral(" >= "), day.startOfDay());
  }
  /// column < the day after `day`, so `day` is included whole
  void throughDay(const QString &column, const QDate &day) {
    add(column + QStringLiteral(" < "), day.addDays(1).startOfDay());
  }

  /// column like 'code%': a tree code selects its node and the nodes below.
  void startsWith(const QString &column, const QString &code) {
    if (code.isEmpty())
      return;
    QString escaped = code;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    add(column + QStringLiteral(" like "), escaped + QLatin1Char('%'));
  }
  /// column >= low and/or column <= high (bounds swapped when high < low);
  /// an invalid QVariant leaves its side open.
  void range(const QString &column, const QVariant &low, const QVariant &high) {
    QVariant lo = low, hi = high;
    if (lo.isValid() && hi.isValid() && hi.toDouble() <= lo.toDouble())
      std::swap(lo, hi);
    if (lo.isValid())
      add(column + QStringLiteral(" >= "), lo);
    if (hi.isValid())
      add(column + QStringLiteral(" <= "), hi);
  }
  /// A condition of the caller's own text whose values are named ":%1",
  /// ":%2" … in order; they become bound parameters.
  void raw(QString condition, const QVariantList &values) {
    for (int i = values.size(); i >= 1; --i) {
      const QString name = QStringLiteral("p%1").arg(m_params.size() + i);
      condition.replace(QStringLiteral(":%") + QString::number(i), QLatin1Char(':') + name);
    }
    for (int i = 0; i < values.size(); ++i)
      m_params.insert(QStringLiteral("p%1").arg(m_params.size() + 1), values[i]);
    m_parts << condition;
  }
  /// Birthdays (month and day of a date column, years ignored) from `from`
  /// to `to` inclusive; a window that passes the year end (20 Dec to 5 Jan)
  /// wraps round it.
  void dayOfYearWindow(const QString &column, const QDate &from, const QDate &to) {
    const QString key = QStringLiteral("(extract(month from %1) * 100 + extract(day from %1))").arg(column);
    const int lo = from.month() * 100 + from.day();
    const int hi = to.month() * 100 + to.day();
    if (lo <= hi)
      raw(key + QStringLiteral(" between :%1 and :%2"), {lo, hi});
    else
      raw(QStringLiteral("(") + key + QStringLiteral(" >= :%1 or ") + key + QStringLiteral(" <= :%2)"), {lo, hi});
  }

  /// Empty, or " where " followed by the conditions.
  QString text() const {
    return m_parts.isEmpty() ? QString()
                             : QStringLiteral(" where ") +
                                   m_parts.join(QStringLiteral(" and "));
  }
  const QVariantMap &params() const { return m_params; }

private:
  void add(const QString &lhs, const QVariant &value) {
    const QString name = QStringLiteral("p%1").arg(m_params.size() + 1);
    m_parts << lhs + QLatin1Char(':') + name;
    m_params.insert(name, value);
  }
  QStringList m_parts;
  QVariantMap m_params;
};

/// A date box with its tick box: the date only counts while ticked.
class CheckedDateEdit : public QWidget {
public:
  explicit CheckedDateEdit(const QString &name, QWidget *parent = nullptr)
      : QWidget(parent), m_check(new QCheckBox(this)),
        m_date(new QDateEdit(this)) {
    setObjectName(name);
    m_check->setObjectName(name + QStringLiteral("_check"));
    m_date->setObjectName(name + QStringLiteral("_date"));
    m_date->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    m_date->setCalendarPopup(true);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_check);
    lay->addWidget(m_date, 1);
  }
  bool isChecked() const { return m_check->isChecked(); }
  void setChecked(bool on) { m_check->setChecked(on); }
  QDate date() const { return m_date->date(); }
  void setDate(const QDate &d) { m_date->setDate(d); }
  QDateEdit *dateEdit() const { return m_date; }

private:
  QCheckBox *m_check;
  QDateEdit *m_date;
};

/// Opens the help page "<program folder>/help.CHM::" + topic (topic like
/// "系统设置\\操作日志") through the main window.
inline void openHelpTopic(const QString &topic) {
  if (sp_main_frm)
    sp_main_frm->open_help(qv::programDir() + QStringLiteral("/help.CHM::") +
                           topic + QStringLiteral(".htm"));
}

/// A tool-bar button with its component name and caption.
inline QToolButton *toolButton(QWidget *parent, const QString &name,
                               const QString &caption) {
  auto *b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

} // namespace qv
