#pragma once
// qv::DatasetModel — a table model over a qv::Dataset: one row per visible
// dataset row, one column per field (or per name given to setColumns()).
// Rows of a lazily loaded query are pulled through canFetchMore/fetchMore, so
// a view over 100 000 rows opens at once. Display texts are the fields'
// formatted texts; edits go through Dataset::setValueAt (edit state, hooks).
#include "platform/dataset/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace qv {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_ds; }
    /// The fields shown as columns, in order; an empty name is an unbound
    /// column. Without a call every field of the dataset is a column.
    void setColumns(const QStringList &fieldNames);
    QStringList columns() const;
    /// The dataset field index of a column, or -1.
    int fieldIndex(int column) const;
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }
    /// The message of the last refused setData (a DatasetError's text).
    QString lastError() const { return m_lastError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    /// Rows pulled by one fetchMore() of a view.
    void setFetchBlock(int rows) { m_fetchBlock = qMax(1, rows); }

private:
    void rebindColumns();
    QPointer<Dataset> m_ds;
    QStringList m_names;   ///< explicit columns; empty = all fields
    bool m_explicit = false;
    QVector<int> m_map;    ///< column -> field index
    int m_rows = 0;        ///< rows announced to views
    int m_fetchBlock = 2048;
    bool m_readOnly = false;
    QString m_lastError;
};

} // namespace qv
