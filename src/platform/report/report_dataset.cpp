/*
 * Turns any item model into the named rows and columns a template reads. bind() takes the model,
 * its field list and the labels; a name from a template then goes through fieldOfAlias() to a
 * field and columnOf() to a column number, which value() reads. A field's position in m_fields is
 * its model column, so the list must follow the model's column order. While the dataset is
 * disabled or its model is gone, it answers with no rows, no columns and invalid values.
 */
#include "platform/report/report_dataset.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace qv {

QStringList modelFieldNames(const QAbstractItemModel *model)
{
    QStringList out;
    if (!model)
        return out;
    if (auto *sql = qobject_cast<const QSqlQueryModel *>(model)) {
        const QSqlRecord rec = sql->record();
        for (int i = 0; i < rec.count(); ++i)
            out << rec.fieldName(i);
        // A query model whose record has no columns falls through to the header texts.
        if (!out.isEmpty())
            return out;
    }
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

ReportDataset::ReportDataset(const QString &userName, QObject *parent) : QObject(parent), m_userName(userName) {}

void ReportDataset::bind(const ReportSource &source)
{
    m_model = source.model;
    m_currentRow = qMax(0, source.currentRow);
    m_fields = source.fields.isEmpty() ? modelFieldNames(source.model) : source.fields;
    m_labels.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString label = i < source.labels.size() ? source.labels.at(i) : QString();
        m_labels << (label.isEmpty() ? m_fields.at(i) : label);
    }
}

void ReportDataset::addAlias(const QString &field, const QString &alias)
{
    m_aliases << field + QLatin1Char('=') + alias;
}

QStringList ReportDataset::displayNames() const
{
    if (m_aliases.isEmpty())
        return m_fields;
    QStringList out;
    for (const QString &a : m_aliases)
        out << a.mid(a.indexOf(QLatin1Char('=')) + 1);
    return out;
}

QString ReportDataset::fieldOfAlias(const QString &name) const
{
    // Aliases are compared as typed, then ignoring case and surrounding blanks
    // (titles are often entered with a stray space).
    for (const QString &a : m_aliases) {
        // The first "=" splits an entry, so an alias may hold one and a field name may not:
        // "a=b=c" is field "a" with alias "b=c".
        const int eq = a.indexOf(QLatin1Char('='));
        if (a.mid(eq + 1) == name)
            return a.left(eq);
    }
    for (const QString &a : m_aliases) {
        const int eq = a.indexOf(QLatin1Char('='));
        if (a.mid(eq + 1).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return a.left(eq);
    }
    for (const QString &f : m_fields)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    // a template written when two-level titles reached it without their "|"
    // ("本位币未去税金额" for "本位币未去税|金额")
    const QString flat = name.trimmed();
    for (const QString &a : m_aliases) {
        const int eq = a.indexOf(QLatin1Char('='));
        const QString alias = a.mid(eq + 1);
        if (alias.contains(QLatin1Char('|'))
            && QString(alias).remove(QLatin1Char('|')).trimmed().compare(flat, Qt::CaseInsensitive) == 0)
            return a.left(eq);
    }
    return QString();
}

int ReportDataset::columnOf(const QString &name) const
{
    if (!m_enabled || !m_model)
        return -1;
    const QString field = fieldOfAlias(name);
    if (field.isEmpty())
        return -1;
    // A field missing from m_fields, or listed beyond the model's last column, counts as unknown.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i < m_model->columnCount() ? i : -1;
    return -1;
}

int ReportDataset::rowCount() const
{
    if (!m_enabled || !m_model)
        return 0;
    // Models such as QSqlQueryModel load rows in portions; without this loop only the rows loaded
    // so far would be counted.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    return m_model->rowCount();
}

QVariant ReportDataset::value(int row, int column) const
{
    if (!m_enabled || !m_model || column < 0)
        return QVariant();
    const QModelIndex idx = m_model->index(row, column);
    // The edit role comes first to get the raw value where a model formats its display text.
    QVariant v = idx.data(Qt::EditRole);
    if (!v.isValid())
        v = idx.data(Qt::DisplayRole);
    return v;
}

} // namespace qv
