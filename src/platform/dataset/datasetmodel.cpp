/*
 * Keeps Qt item views in step with a Dataset by turning its signals into the begin/end calls a
 * table model must make. The row count given to views is a cached number, changed only inside a
 * reset, insert or remove, so it never runs ahead of what was announced. Columns reach fields
 * through an index map rebuilt on each reset and column change. Reads and edits go straight to the
 * dataset, and dataChanged is emitted only from its signals.
 */
#include "platform/dataset/datasetmodel.h"

namespace qv {

DatasetModel::DatasetModel(Dataset *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    rebindColumns();
    m_rows = ds->loadedCount();
    connect(ds, &Dataset::aboutToReset, this, [this] { beginResetModel(); });
    // Columns and count are renewed before endResetModel(), because views read both again as soon
    // as the reset ends.
    connect(ds, &Dataset::reset, this, [this] {
        rebindColumns();
        m_rows = m_ds->loadedCount();
        endResetModel();
    });
    connect(ds, &Dataset::rowsAboutToBeInserted, this, [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(ds, &Dataset::rowsInserted, this, [this] {
        m_rows = m_ds->loadedCount();
        endInsertRows();
    });
    connect(ds, &Dataset::rowsAboutToBeRemoved, this, [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(ds, &Dataset::rowsRemoved, this, [this] {
        m_rows = m_ds->loadedCount();
        endRemoveRows();
    });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        // A row outside the announced range, or a model without columns, would give invalid
        // indexes.
        if (row >= 0 && row < m_rows && !m_map.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_map.size()) - 1));
    });
    connect(ds, &Dataset::fieldsChanged, this, [this] {
        if (m_rows > 0 && !m_map.isEmpty())
            emit dataChanged(index(0, 0), index(m_rows - 1, int(m_map.size()) - 1));
        emit headerDataChanged(Qt::Horizontal, 0, qMax(0, int(m_map.size()) - 1));
    });
}

void DatasetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_names = fieldNames;
    // The flag, not the content of the list, selects explicit mode: an empty list gives a model
    // with no columns.
    m_explicit = true;
    rebindColumns();
    m_rows = m_ds ? m_ds->loadedCount() : 0;
    endResetModel();
}

QStringList DatasetModel::columns() const
{
    if (m_explicit)
        return m_names;
    QStringList out;
    for (int i = 0; m_ds && i < m_ds->fieldCount(); ++i)
        out << m_ds->fieldAt(i)->name();
    return out;
}

void DatasetModel::rebindColumns()
{
    m_map.clear();
    if (!m_ds)
        return;
    if (!m_explicit) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            m_map.append(i);
        return;
    }
    // Unbound and unknown names keep their place as -1, so later columns do not shift: "je", "",
    // "bz" with fields 2 and 5 maps to 2, -1, 5.
    for (const QString &n : std::as_const(m_names))
        m_map.append(n.isEmpty() ? -1 : m_ds->fieldIndex(n));
}

int DatasetModel::fieldIndex(int column) const
{
    if (column < 0 || column >= m_map.size())
        return -1;
    const int fi = m_map[column];
    // fields may have been added after binding (declared later)
    if (fi < 0 && m_explicit && m_ds && column < m_names.size() && !m_names[column].isEmpty())
        return m_ds->fieldIndex(m_names[column]);
    return fi;
}

// Table rows have no children, hence 0 for a valid parent.
int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_map.size()); }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Checks the live count, not m_rows: while the dataset's controls are disabled its rows can go
    // without views being told.
    if (!m_ds || !index.isValid() || index.row() >= m_ds->loadedCount())
        return {};
    const int fi = fieldIndex(index.column());
    if (fi < 0)
        return {};
    const Field *f = m_ds->fieldAt(fi);
    switch (role) {
    case Qt::DisplayRole:
        // The check box stands for the value; with a text handler the column shows text and no
        // box.
        if (f->type() == FieldType::Boolean && !f->hasGetText())
            return {};
        return m_ds->textAt(index.row(), fi);
    case Qt::EditRole: {
        const QVariant v = m_ds->valueAt(index.row(), fi);
        if (v.isNull())
            return QString();
        switch (f->type()) {
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Integer:
            // Editors get the number without its display mask: 1234.5 shown as "1,234.50" is
            // edited as "1234.5".
            return Field::plainNumber(v.toDouble());
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Time:
            return f->displayText(v);
        default:
            return v;
        }
    }
    case Qt::CheckStateRole:
        if (f->type() == FieldType::Boolean && !f->hasGetText())
            return m_ds->valueAt(index.row(), fi).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((isNumeric(f->type()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::UserRole:
        return m_ds->valueAt(index.row(), fi);
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    m_lastError.clear();
    if (!m_ds || !index.isValid() || m_readOnly)
        return false;
    const int fi = fieldIndex(index.column());
    if (fi < 0)
        return false;
    QVariant v = value;
    // The check state arrives as a number, while the field takes a bool; a partial check becomes
    // false.
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    try {
        // Only a DatasetError becomes a refusal with a message; other exceptions pass through to
        // the caller.
        m_ds->setValueAt(index.row(), fi, v);
    } catch (const DatasetError &e) {
        m_lastError = e.message;
        return false;
    }
    return true;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int fi = fieldIndex(index.column());
    if (!m_ds || fi < 0)
        return fl;
    const Field *f = m_ds->fieldAt(fi);
    if (f->type() == FieldType::Boolean && !f->hasGetText())
        fl |= Qt::ItemIsUserCheckable;
    if (!m_readOnly && !f->isReadOnly())
        fl |= Qt::ItemIsEditable;
    else
        fl &= ~Qt::ItemIsUserCheckable;
    return fl;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const int fi = fieldIndex(section);
        return fi < 0 || !m_ds ? QVariant() : QVariant(m_ds->fieldAt(fi)->label());
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_ds && m_ds->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    // The new rows are announced by the insert handlers connected in the constructor, so no
    // begin/end calls belong here.
    if (!parent.isValid() && m_ds)
        m_ds->fetchMore(m_fetchBlock);
}

} // namespace qv
