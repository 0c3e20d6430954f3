#pragma once
// A report dataset: a named view ("主", "明细", "明细2") of a window's data
// that templates read by alias. The data is any QAbstractItemModel whose
// columns are the fields; the caller names the fields and their labels, so
// the report does not depend on how the window holds its data.
#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

/// A window's dataset as the report sees it.
struct ReportSource {
    QAbstractItemModel *model = nullptr;
    /// Field name of each model column, in field order. Empty: taken from the
    /// model (a QSqlQueryModel's record, else the horizontal header texts).
    QStringList fields;
    /// Display label of each field (parallel to `fields`); a missing or empty
    /// label is the field name.
    QStringList labels;
    /// The row that texts outside this dataset's data band print (the
    /// window's current record, as a list window prints the selected document).
    int currentRow = 0;
};

/// One column of a grid as the operator sees it: its field and title caption.
struct GridColumn {
    QString field;
    QString title;
};
using GridColumns = QList<GridColumn>;

/// Field names of a model: a QSqlQueryModel's record, else the header texts.
QStringList modelFieldNames(const QAbstractItemModel *model);

class ReportDataset : public QObject {
    Q_OBJECT
public:
    explicit ReportDataset(const QString &userName, QObject *parent = nullptr);

    /// The name templates use ("明细").
    QString userName() const { return m_userName; }
    /// A disabled dataset offers no rows and no fields to the report.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    /// Binds the dataset to a window's data (replaces the previous binding).
    void bind(const ReportSource &source);
    QAbstractItemModel *model() const { return m_model; }
    QStringList fieldNames() const { return m_fields; }
    QStringList fieldLabels() const { return m_labels; }
    /// The window's current record (see ReportSource::currentRow).
    int currentRow() const { return m_currentRow; }

    /// The alias list, one "field=alias" entry per aliased field.
    QStringList fieldAliases() const { return m_aliases; }
    void clearAliases() { m_aliases.clear(); }
    void addAlias(const QString &field, const QString &alias);
    /// The names a template uses for the fields, in alias order (the field
    /// names when there are no aliases).
    QStringList displayNames() const;
    /// The field an alias stands for (its alias list entry, else a field of
    /// that name, else an alias that reads `name` once its "|" is taken out);
    /// empty when none exists.
    QString fieldOfAlias(const QString &name) const;

    /// Model column of an alias or field name, -1 when unknown or disabled.
    int columnOf(const QString &name) const;
    /// Rows of the bound model (all of them are fetched first).
    int rowCount() const;
    QVariant value(int row, int column) const;

private:
    QString m_userName;
    bool m_enabled = true;
    QPointer<QAbstractItemModel> m_model;
    QStringList m_fields;
    QStringList m_labels;
    QStringList m_aliases;
    int m_currentRow = 0;
};

} // namespace qv
