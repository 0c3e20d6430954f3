#include "platform/dataset/dataset.h"

#include "platform/core/format.h"
#include "platform/core/typed_number.h"
#include "platform/db/db.h"
#include "platform/db/text_lengths.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>

namespace qv {

namespace {

FieldType typeOf(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Delphi date/time format letters to Qt's: "yyyy-mm-dd hh:nn:ss".
QString qtDateFormat(const QString &delphi)
{
    QString out;
    bool afterHour = false;
    for (int i = 0; i < delphi.size(); ++i) {
        const QChar c = delphi.at(i);
        const QChar lc = c.toLower();
        if (lc == QLatin1Char('m')) {
            int n = 1;
            while (i + n < delphi.size() && delphi.at(i + n).toLower() == QLatin1Char('m'))
                ++n;
            out += QString(n, afterHour ? QLatin1Char('m') : QLatin1Char('M'));
            i += n - 1;
            afterHour = false;
        } else if (lc == QLatin1Char('n')) {
            out += QLatin1Char('m');
        } else if (lc == QLatin1Char('h')) {
            out += QLatin1Char('h');
            afterHour = true;
        } else if (lc == QLatin1Char('z')) {
            out += QLatin1Char('z');
        } else {
            out += lc == QLatin1Char('y') || lc == QLatin1Char('d') || lc == QLatin1Char('s') ? lc : c;
        }
    }
    return out;
}

QString generalNumber(double v)
{
    // Delphi FloatToStr: up to 15 significant digits, no exponent for
    // everyday magnitudes.
    return formatFloat(QStringLiteral("0.##############"), v);
}

} // namespace

DatasetError::DatasetError(const QString &msg) : std::runtime_error(msg.toStdString()), message(msg) {}

bool isNumeric(FieldType t) { return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency; }

// --- Field -------------------------------------------------------------------

Field::Field(Dataset *ds, QString name, FieldType type, int index)
    : m_ds(ds), m_name(std::move(name)), m_type(type), m_index(index)
{
}

void Field::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    if (m_ds)
        m_ds->notifyFields();
}

void Field::setGetText(GetText handler)
{
    m_getText = std::move(handler);
    if (m_ds)
        m_ds->notifyFields();
}

QString Field::plainNumber(double v) { return generalNumber(v); }

QVariant Field::value() const { return m_ds->currentValues().value(m_index); }
void Field::setValue(const QVariant &v) { m_ds->setFieldValue(this, v); }
bool Field::isNull() const { return value().isNull(); }
QString Field::text() const { return displayText(value()); }
double Field::num() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? parseNumber(v.toString(), &ok) : v.toDouble(&ok);
    return ok ? d : 0;
}
QString Field::str() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (m_type == FieldType::Float || m_type == FieldType::Currency)
        return generalNumber(v.toDouble());
    if (m_type == FieldType::Date)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (m_type == FieldType::DateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v.toString();
}

QString Field::displayText(const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (m_getText)
        return m_getText(*this, v);
    switch (m_type) {
    case FieldType::Integer:
        return m_displayFormat.isEmpty() ? QString::number(v.toLongLong())
                                         : formatFloat(m_displayFormat, double(v.toLongLong()));
    case FieldType::Float:
    case FieldType::Currency:
        return m_displayFormat.isEmpty() ? generalNumber(v.toDouble()) : formatFloat(m_displayFormat, v.toDouble());
    case FieldType::Date:
        return v.toDate().toString(m_displayFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd")
                                                             : qtDateFormat(m_displayFormat));
    case FieldType::Time:
        return v.toTime().toString(m_displayFormat.isEmpty() ? QStringLiteral("hh:mm:ss")
                                                             : qtDateFormat(m_displayFormat));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!m_displayFormat.isEmpty())
            return dt.toString(qtDateFormat(m_displayFormat));
        // as the short formats show it: the time only when there is one
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::String:
        break;
    }
    return v.toString();
}

QVariant Field::convert(const QVariant &v) const
{
    if (v.isNull())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString s = isText ? v.toString().trimmed() : QString();
    if (isText && s.isEmpty() && m_type != FieldType::String)
        return {};
    bool ok = true;
    switch (m_type) {
    case FieldType::String:
        return v.toString();
    case FieldType::Integer: {
        qint64 n = 0;
        if (isText) {
            const double d = parseTypedNumber(s, &ok);
            ok = ok && d == double(qint64(d));
            n = qint64(d);
        } else if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            ok = d == double(qint64(d));
            n = qint64(d);
        } else {
            n = v.toLongLong(&ok);
        }
        if (!ok)
            throw DatasetError(QStringLiteral("\"%1\"不是有效的整数!").arg(v.toString()));
        return n;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        // text comes from a cell the operator typed in: "1,5" is refused
        // rather than read as 15
        const double d = isText ? parseTypedNumber(s, &ok) : v.toDouble(&ok);
        if (!ok)
            throw DatasetError(QStringLiteral("\"%1\"不是有效的数字!").arg(v.toString()));
        // a typed number past the limit is refused at its cell; values the
        // program sets or reads (stored stock) are taken as they are
        if (isText && !withinNumberLimit(d))
            throw DatasetError(numberTooLargeMessage(QStringLiteral("输入的") + (m_label.isEmpty() ? QStringLiteral("数值") : m_label)));
        return d;
    }
    case FieldType::Boolean:
        if (isText) {
            const QString l = s.toLower();
            if (l == QLatin1String("true") || l == QLatin1String("y") || l == QLatin1String("1"))
                return true;
            if (l == QLatin1String("false") || l == QLatin1String("n") || l == QLatin1String("0"))
                return false;
            throw DatasetError(QStringLiteral("\"%1\"不是有效的逻辑值!").arg(s));
        }
        return v.toBool();
    case FieldType::Date: {
        QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (isText)
            d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw DatasetError(QStringLiteral("\"%1\"不是有效的日期!").arg(v.toString()));
        return d;
    }
    case FieldType::Time: {
        QTime t = v.toTime();
        if (isText) {
            t = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(s, QStringLiteral("hh:mm"));
        }
        if (!t.isValid())
            throw DatasetError(QStringLiteral("\"%1\"不是有效的时间!").arg(v.toString()));
        return t;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (isText) {
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm"));
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
                if (d.isValid())
                    dt = QDateTime(d, QTime(0, 0));
            }
        } else
            dt = v.toDateTime();
        if (!dt.isValid())
            throw DatasetError(QStringLiteral("\"%1\"不是有效的日期时间!").arg(v.toString()));
        return dt;
    }
    case FieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

// --- RowRef ------------------------------------------------------------------

QVariant RowRef::value(const QString &field) const
{
    const int i = m_ds->fieldIndex(field);
    if (i < 0)
        throw DatasetError(QStringLiteral("字段%1不存在!").arg(field));
    return m_values->value(i);
}
QString RowRef::str(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}
double RowRef::num(const QString &field) const { return value(field).toDouble(); }

// --- Dataset -----------------------------------------------------------------

Dataset::Dataset(QObject *parent) : QObject(parent) {}
Dataset::~Dataset() { dropPending(); }

void Dataset::setTextTable(const QString &table)
{
    m_textTable = table;
    for (auto &f : m_fields)
        takeTextLength(f.get());
}

void Dataset::takeTextLength(Field *f) const
{
    if (!m_textTable.isEmpty() && f->type() == FieldType::String && f->size() <= 0)
        f->setSize(qv::textLength(m_textTable, f->name()));
}

void Dataset::dropPending()
{
    if (m_pending)
        qv::releaseOpenResult(m_connection, this);
    m_pending.reset();
}

Field *Dataset::addField(const QString &name, FieldType type, const QString &label, int size)
{
    if (Field *existing = field(name))
        return existing;
    m_fields.emplace_back(new Field(this, name, type, int(m_fields.size())));
    Field *f = m_fields.back().get();
    f->setLabel(label);
    f->setSize(size);
    takeTextLength(f);
    // rows already there get a null value for the new column
    for (auto &r : m_store) {
        r->values.resize(int(m_fields.size()));
        if (!r->original.isEmpty())
            r->original.resize(int(m_fields.size()));
    }
    if (!m_buffer.isEmpty())
        m_buffer.resize(int(m_fields.size()));
    if (m_state != Inactive) {
        beginReset();
        endReset();
    }
    return f;
}

Field *Dataset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_fields[size_t(i)].get();
}

Field *Dataset::fieldByName(const QString &name) const
{
    Field *f = field(name);
    if (!f)
        throw DatasetError(QStringLiteral("字段%1不存在!").arg(name));
    return f;
}

int Dataset::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Dataset::clearRows()
{
    dropPending();
    m_pendingMap.clear();
    m_view.clear();
    m_deleted.clear();
    m_store.clear();
    m_buffer.clear();
    m_inserted = nullptr;
    m_cur = -1;
    m_bof = m_eof = true;
    m_sums.clear();
}

void Dataset::open(QSqlDatabase db, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> params)
{
    QVariantMap map;
    for (const auto &p : params)
        map.insert(QString::fromLatin1(p.first), p.second);
    open(db, sql, map);
}

QVector<int> Dataset::fieldsOf(const QSqlRecord &rec)
{
    QVector<int> map(rec.count(), -1);
    for (int c = 0; c < rec.count(); ++c) {
        const QSqlField sf = rec.field(c);
        int i = fieldIndex(sf.name());
        if (i < 0) {
            m_fields.emplace_back(new Field(this, sf.name(), typeOf(sf), int(m_fields.size())));
            i = int(m_fields.size()) - 1;
            takeTextLength(m_fields.back().get());
        }
        map[c] = i;
    }
    return map;
}

void Dataset::opened()
{
    m_state = Browse;
    if (!m_view.isEmpty())
        m_cur = 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
    endReset();
    emit stateChanged(m_state);
    if (afterOpen)
        afterOpen(*this);
    fireScroll();
}

void Dataset::open(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    // a rerun of this dataset's own query needs none of its unread rows
    if (m_pending && m_connection == db.connectionName())
        dropPending();
    // the text lengths are read (once per account set) before this query's
    // rows wait on the connection: a statement after it would drop them
    if (!m_textTable.isEmpty())
        qv::textLength(m_textTable, QStringLiteral("id"));
    QSqlQuery q = qv::exec(db, sql, params); // throws DbError before anything changes
    beginReset();
    clearRows();
    m_sql = sql;
    m_params = params;
    m_connection = db.connectionName();
    m_pendingMap = fieldsOf(q.record());
    m_pending = std::make_unique<QSqlQuery>(std::move(q));
    m_state = Browse;
    fetchInternal(m_fetchBlock, false);
    // the next statement on the connection would drop the rows not read yet
    if (m_pending)
        qv::keepOpenResult(m_connection, this, [this] { fetchAll(); });
    opened();
}

void Dataset::openRecords(const QList<QSqlRecord> &records) { openRecords(records, QSqlRecord()); }

void Dataset::openRecords(const QList<QSqlRecord> &records, const QSqlRecord &shape)
{
    beginReset();
    clearRows();
    m_sql.clear();
    m_params.clear();
    const QVector<int> map = fieldsOf(records.isEmpty() ? shape : records.first());
    for (const QSqlRecord &r : records)
        loadValues([&r](int c) { return r.value(c); }, map);
    for (const auto &row : m_store)
        if (accepts(*row))
            m_view.append(row.get());
    opened();
}

void Dataset::createDataset()
{
    beginReset();
    clearRows();
    m_sql.clear();
    m_params.clear();
    m_state = Browse;
    endReset();
    emit stateChanged(m_state);
}

void Dataset::refresh()
{
    if (m_sql.isEmpty())
        return;
    const int row = m_cur;
    open(conn(m_connection), m_sql, m_params);
    if (row > 0) {
        fetchAll();
        if (!m_view.isEmpty())
            moveTo(qMin(row, int(m_view.size()) - 1));
    }
}

void Dataset::close()
{
    beginReset();
    clearRows();
    m_state = Inactive;
    endReset();
    emit stateChanged(m_state);
}

void Dataset::loadRow(const QSqlQuery &q, const QVector<int> &map)
{
    loadValues([&q](int c) { return q.value(c); }, map);
}

void Dataset::loadValues(const std::function<QVariant(int)> &value, const QVector<int> &map)
{
    auto row = std::make_unique<Row>();
    row->values.resize(int(m_fields.size()));
    for (int c = 0; c < map.size(); ++c) {
        const QVariant v = value(c);
        if (v.isNull())
            continue;
        Field *f = m_fields[size_t(map[c])].get();
        // the driver's own type matches for columns the query declared;
        // declared fields of another type are converted once here
        const FieldType t = f->type();
        if ((t == FieldType::Float || t == FieldType::Currency) && v.typeId() == QMetaType::Double)
            row->values[map[c]] = v;
        else if (t == FieldType::String && v.typeId() == QMetaType::QString)
            row->values[map[c]] = v;
        else {
            try {
                row->values[map[c]] = f->convert(v);
            } catch (const DatasetError &) {
                row->values[map[c]] = v;
            }
        }
    }
    m_store.push_back(std::move(row));
}

int Dataset::fetchInternal(int rows, bool notify)
{
    if (!m_pending)
        return 0;
    const int firstStore = int(m_store.size());
    int n = 0;
    while (n < rows && m_pending->next()) {
        loadRow(*m_pending, m_pendingMap);
        ++n;
    }
    if (n < rows)
        dropPending();
    QVector<Row *> added;
    for (int i = firstStore; i < int(m_store.size()); ++i)
        if (accepts(*m_store[size_t(i)]))
            added.append(m_store[size_t(i)].get());
    if (!added.isEmpty()) {
        const int first = int(m_view.size());
        const bool tell = notify && !m_disabled;
        if (tell)
            emit rowsAboutToBeInserted(first, first + int(added.size()) - 1);
        m_view += added;
        if (tell)
            emit rowsInserted();
        else if (notify)
            m_dirtyWhileDisabled = true;
        if (m_cur < 0 && m_state == Browse) {
            m_cur = 0;
            m_eof = false;
        }
    }
    if (n > 0)
        invalidateAggregates();
    return n;
}

int Dataset::fetchMore(int rows) { return fetchInternal(rows, true); }

void Dataset::fetchAll()
{
    while (m_pending)
        fetchInternal(8192, true);
}

int Dataset::recordCount()
{
    fetchAll();
    return int(m_view.size());
}

bool Dataset::accepts(const Row &r) const
{
    if (r.status == Row::Deleted)
        return false;
    if (!m_filter || &r == m_inserted)
        return true;
    return m_filter(RowRef(this, &r.values));
}

void Dataset::rebuildView()
{
    m_view.clear();
    for (auto &r : m_store)
        if (accepts(*r))
            m_view.append(r.get());
    sortView();
}

void Dataset::sortView()
{
    if (m_sortKeys.isEmpty())
        return;
    const int n = int(m_view.size());
    QCollator coll(QLocale(QLocale::Chinese, QLocale::China));
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    coll.setNumericMode(false);
    // sort keys once per text column, then an index sort
    // Chinese text sorts by pinyin, after Latin letters and digits as the
    // account sets' database collation had it
    struct TextKey {
        bool han;
        QCollatorSortKey key;
    };
    auto isHan = [](const QString &s) {
        return !s.isEmpty() && s.at(0).script() == QChar::Script_Han;
    };
    std::vector<std::vector<TextKey>> keys;
    QVector<int> keySlot(m_sortKeys.size(), -1);
    for (int k = 0; k < m_sortKeys.size(); ++k) {
        const int fi = m_sortKeys[k].first;
        if (m_fields[size_t(fi)]->type() != FieldType::String)
            continue;
        std::vector<TextKey> col;
        col.reserve(size_t(n));
        for (Row *r : std::as_const(m_view)) {
            const QString s = r->values[fi].toString();
            col.push_back({isHan(s), coll.sortKey(s)});
        }
        keySlot[k] = int(keys.size());
        keys.push_back(std::move(col));
    }
    std::vector<int> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    auto cmp = [&](int a, int b) {
        for (int k = 0; k < m_sortKeys.size(); ++k) {
            const int fi = m_sortKeys[k].first;
            const bool desc = m_sortKeys[k].second;
            const QVariant &va = m_view[a]->values[fi];
            const QVariant &vb = m_view[b]->values[fi];
            int c = 0;
            if (va.isNull() || vb.isNull())
                c = va.isNull() == vb.isNull() ? 0 : (va.isNull() ? -1 : 1); // nulls first
            else if (keySlot[k] >= 0) {
                const TextKey &ka = keys[size_t(keySlot[k])][size_t(a)];
                const TextKey &kb = keys[size_t(keySlot[k])][size_t(b)];
                c = ka.han != kb.han ? (ka.han ? 1 : -1) : ka.key.compare(kb.key);
            }
            else
                c = QVariant::compare(va, vb) == QPartialOrdering::Less
                        ? -1
                        : (QVariant::compare(va, vb) == QPartialOrdering::Greater ? 1 : 0);
            if (c != 0)
                return desc ? c > 0 : c < 0;
        }
        return false;
    };
    std::stable_sort(idx.begin(), idx.end(), cmp);
    QVector<Row *> sorted;
    sorted.reserve(n);
    for (int i : idx)
        sorted.append(m_view[i]);
    m_view = sorted;
}

void Dataset::setSort(const QString &sort)
{
    QVector<QPair<int, bool>> keys;
    for (const QString &part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty() || words.first().isEmpty())
            continue;
        const int fi = fieldIndex(words.first());
        if (fi < 0)
            throw DatasetError(QStringLiteral("字段%1不存在!").arg(words.first()));
        const bool desc = words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        keys.append({fi, desc});
    }
    post();
    fetchAll();
    Row *cur = m_cur >= 0 && m_cur < m_view.size() ? m_view[m_cur] : nullptr;
    beginReset();
    m_sortText = sort;
    m_sortKeys = keys;
    if (keys.isEmpty())
        rebuildView();
    else
        sortView();
    m_cur = cur ? int(m_view.indexOf(cur)) : (m_view.isEmpty() ? -1 : 0);
    endReset();
}

void Dataset::setFilter(Filter filter)
{
    post();
    Row *cur = m_cur >= 0 && m_cur < m_view.size() ? m_view[m_cur] : nullptr;
    beginReset();
    m_filter = std::move(filter);
    rebuildView();
    int at = cur ? int(m_view.indexOf(cur)) : -1;
    if (at < 0)
        at = m_view.isEmpty() ? -1 : 0;
    m_cur = at;
    m_bof = true;
    m_eof = m_view.isEmpty();
    m_sums.clear();
    endReset();
    fireScroll();
}

// --- cursor ------------------------------------------------------------------

void Dataset::setCurrent(int row, bool notify)
{
    const bool moved = row != m_cur;
    m_cur = row;
    if (moved && notify) {
        if (!m_disabled)
            emit currentChanged(m_cur);
        fireScroll();
    }
}

void Dataset::fireScroll()
{
    if (afterScroll && !m_disabled)
        afterScroll(*this);
}

void Dataset::first()
{
    post();
    m_bof = true;
    m_eof = m_view.isEmpty() && !m_pending;
    setCurrent(m_view.isEmpty() ? -1 : 0);
}

void Dataset::last()
{
    post();
    fetchAll();
    m_eof = true;
    m_bof = m_view.isEmpty();
    setCurrent(int(m_view.size()) - 1);
}

void Dataset::next()
{
    post();
    if (m_cur + 1 >= m_view.size() && m_pending)
        fetchMore(m_fetchBlock);
    if (m_cur + 1 < m_view.size()) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    post();
    if (m_cur > 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_cur - 1);
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int row)
{
    while (row >= m_view.size() && m_pending)
        fetchMore(m_fetchBlock);
    if (row < 0 || row >= m_view.size())
        throw DatasetError(QStringLiteral("行号%1超出范围!").arg(row));
    if (row == m_cur)
        return;
    post();
    m_bof = m_eof = false;
    setCurrent(row);
}

void Dataset::requireCursor() const
{
    if (m_state == Inactive)
        throw DatasetError(QStringLiteral("数据集没有打开!"));
    if (m_cur < 0 || m_cur >= m_view.size())
        throw DatasetError(QStringLiteral("数据集没有记录!"));
}

const RowValues &Dataset::currentValues() const
{
    static const RowValues none;
    if (isEditing())
        return m_buffer;
    if (m_cur < 0 || m_cur >= m_view.size())
        return none;
    return m_view[m_cur]->values;
}

// --- values ------------------------------------------------------------------

QVariant Dataset::value(const QString &f) const { return fieldByName(f)->value(); }
void Dataset::setValue(const QString &f, const QVariant &v) { setFieldValue(fieldByName(f), v); }
QString Dataset::text(const QString &f) const { return fieldByName(f)->text(); }
double Dataset::num(const QString &f) const { return fieldByName(f)->num(); }
QString Dataset::str(const QString &f) const { return fieldByName(f)->str(); }
bool Dataset::isNull(const QString &f) const { return fieldByName(f)->isNull(); }

void Dataset::setFieldValue(Field *f, const QVariant &v)
{
    const QVariant converted = f->convert(v);
    if (!isEditing())
        edit();
    m_buffer[f->index()] = converted;
    notifyRow(m_cur);
    if (f->m_onChange)
        f->m_onChange(*this, *f);
}

QVariant Dataset::valueAt(int row, int fi) const
{
    if (row == m_cur && isEditing())
        return m_buffer.value(fi);
    if (row < 0 || row >= m_view.size())
        return {};
    return m_view[row]->values.value(fi);
}

QString Dataset::textAt(int row, int fi) const
{
    if (fi < 0 || fi >= fieldCount())
        return {};
    return m_fields[size_t(fi)]->displayText(valueAt(row, fi));
}

void Dataset::setValueAt(int row, int fi, const QVariant &v)
{
    moveTo(row);
    setFieldValue(fieldAt(fi), v);
}

// --- states ------------------------------------------------------------------

void Dataset::changeState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::edit()
{
    if (isEditing())
        return;
    requireCursor();
    m_buffer = m_view[m_cur]->values;
    changeState(Edit);
}

void Dataset::insert()
{
    if (m_state == Inactive)
        throw DatasetError(QStringLiteral("数据集没有打开!"));
    post();
    auto row = std::make_unique<Row>();
    row->values.resize(fieldCount());
    row->status = Row::Inserted;
    Row *r = row.get();
    int at = m_cur < 0 ? 0 : m_cur;
    if (m_cur >= 0 && m_cur < m_view.size()) {
        Row *before = m_view[m_cur];
        auto it = std::find_if(m_store.begin(), m_store.end(), [&](const auto &p) { return p.get() == before; });
        m_store.insert(it, std::move(row));
    } else {
        m_store.push_back(std::move(row));
    }
    m_inserted = r;
    if (!m_disabled)
        emit rowsAboutToBeInserted(at, at);
    m_view.insert(at, r);
    if (!m_disabled)
        emit rowsInserted();
    else
        m_dirtyWhileDisabled = true;
    m_buffer = r->values;
    m_cur = -2; // force a move notification
    changeState(Insert);
    m_bof = m_eof = false;
    setCurrent(at);
    if (onNewRecord)
        onNewRecord(*this);
}

void Dataset::append()
{
    if (m_state == Inactive)
        throw DatasetError(QStringLiteral("数据集没有打开!"));
    post();
    fetchAll();
    auto row = std::make_unique<Row>();
    row->values.resize(fieldCount());
    row->status = Row::Inserted;
    Row *r = row.get();
    m_store.push_back(std::move(row));
    const int at = int(m_view.size());
    m_inserted = r;
    if (!m_disabled)
        emit rowsAboutToBeInserted(at, at);
    m_view.append(r);
    if (!m_disabled)
        emit rowsInserted();
    else
        m_dirtyWhileDisabled = true;
    m_buffer = r->values;
    m_cur = -2;
    changeState(Insert);
    m_bof = m_eof = false;
    setCurrent(at);
    if (onNewRecord)
        onNewRecord(*this);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this); // may throw: the edit stays open
    Row *r = m_view[m_cur];
    if (r->status == Row::Unchanged) {
        r->original = r->values;
        r->status = Row::Modified;
    }
    r->values = m_buffer;
    m_buffer.clear();
    m_inserted = nullptr;
    changeState(Browse);
    invalidateAggregates();
    notifyRow(m_cur);
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const State was = m_state;
    m_buffer.clear();
    if (was == Insert) {
        Row *r = m_view[m_cur];
        const int at = m_cur;
        m_inserted = nullptr;
        changeState(Browse);
        if (!m_disabled)
            emit rowsAboutToBeRemoved(at, at);
        m_view.remove(at);
        m_store.erase(std::find_if(m_store.begin(), m_store.end(), [&](const auto &p) { return p.get() == r; }));
        if (!m_disabled)
            emit rowsRemoved();
        else
            m_dirtyWhileDisabled = true;
        m_cur = -2;
        setCurrent(m_view.isEmpty() ? -1 : qMin(at, int(m_view.size()) - 1));
        m_eof = m_view.isEmpty();
    } else {
        changeState(Browse);
        notifyRow(m_cur);
    }
}

void Dataset::remove()
{
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_state == Edit)
        cancel();
    requireCursor();
    if (beforeDelete)
        beforeDelete(*this);
    Row *r = m_view[m_cur];
    const int at = m_cur;
    if (!m_disabled)
        emit rowsAboutToBeRemoved(at, at);
    m_view.remove(at);
    if (r->status == Row::Inserted) {
        m_store.erase(std::find_if(m_store.begin(), m_store.end(), [&](const auto &p) { return p.get() == r; }));
    } else {
        if (r->status == Row::Unchanged)
            r->original = r->values;
        r->status = Row::Deleted;
        m_deleted.append(r);
    }
    if (!m_disabled)
        emit rowsRemoved();
    else
        m_dirtyWhileDisabled = true;
    invalidateAggregates();
    m_cur = -2;
    setCurrent(m_view.isEmpty() ? -1 : qMin(at, int(m_view.size()) - 1));
    m_eof = m_view.isEmpty();
}

void Dataset::removeAll()
{
    fetchAll();
    disableControls();
    try {
        first();
        while (!m_view.isEmpty())
            remove();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

// --- change tracking ---------------------------------------------------------

bool Dataset::hasChanges() const { return changeCount() > 0 || isEditing(); }

int Dataset::changeCount() const
{
    int n = 0;
    for (const auto &r : m_store)
        if (r->status != Row::Unchanged)
            ++n;
    return n;
}

void Dataset::applyUpdates(QSqlDatabase db, const QString &table, const QStringList &keyFields)
{
    post();
    fetchAll();
    const QString qtable = quoteIdent(table);
    QVector<int> keys;
    for (const QString &k : keyFields)
        keys.append(fieldByName(k)->index());
    auto bindable = [&](int fi, const QVariant &v) -> QVariant {
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QString));
        const FieldType t = m_fields[size_t(fi)]->type();
        if (t == FieldType::Float || t == FieldType::Currency)
            return decimalText(v.toDouble());
        return v;
    };
    auto whereKeys = [&](const Row &r, QVariantMap &params) {
        QStringList parts;
        for (int i = 0; i < keys.size(); ++i) {
            const QString p = QStringLiteral("k%1").arg(i);
            parts << quoteIdent(m_fields[size_t(keys[i])]->name()) + QStringLiteral(" = :") + p;
            params.insert(p, bindable(keys[i], r.original.isEmpty() ? r.values.value(keys[i]) : r.original.value(keys[i])));
        }
        return parts.join(QStringLiteral(" and "));
    };
    auto requireOne = [&](QSqlQuery &q, const QString &sql) {
        if (q.numRowsAffected() < 1)
            throw DbError(QStringLiteral("数据已被其他用户修改或删除,请刷新后再试!"), sql, QString());
    };
    if (keys.isEmpty() && (changeCount() > 0))
        throw DatasetError(QStringLiteral("没有指定关键字段!"));
    for (Row *r : std::as_const(m_deleted)) {
        QVariantMap params;
        const QString sql = QStringLiteral("delete from %1 where %2").arg(qtable, whereKeys(*r, params));
        QSqlQuery q = qv::exec(db, sql, params);
        requireOne(q, sql);
    }
    for (const auto &rp : m_store) {
        const Row &r = *rp;
        if (r.status != Row::Modified)
            continue;
        QStringList sets;
        QVariantMap params;
        for (int fi = 0; fi < fieldCount(); ++fi) {
            if (!m_fields[size_t(fi)]->inUpdate())
                continue;
            const QVariant &a = r.values.value(fi);
            const QVariant &b = r.original.value(fi);
            if (a.isNull() == b.isNull() && (a.isNull() || a == b))
                continue;
            const QString p = QStringLiteral("v%1").arg(fi);
            sets << quoteIdent(m_fields[size_t(fi)]->name()) + QStringLiteral(" = :") + p;
            params.insert(p, bindable(fi, a));
        }
        if (sets.isEmpty())
            continue;
        const QString sql =
            QStringLiteral("update %1 set %2 where %3").arg(qtable, sets.join(QStringLiteral(", ")), whereKeys(r, params));
        QSqlQuery q = qv::exec(db, sql, params);
        requireOne(q, sql);
    }
    for (const auto &rp : m_store) {
        const Row &r = *rp;
        if (r.status != Row::Inserted)
            continue;
        QStringList cols, vals;
        QVariantMap params;
        for (int fi = 0; fi < fieldCount(); ++fi) {
            if (!m_fields[size_t(fi)]->inUpdate() || r.values.value(fi).isNull())
                continue; // column defaults (identity keys) apply
            const QString p = QStringLiteral("v%1").arg(fi);
            cols << quoteIdent(m_fields[size_t(fi)]->name());
            vals << QLatin1Char(':') + p;
            params.insert(p, bindable(fi, r.values.value(fi)));
        }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("insert into %1 default values").arg(qtable)
                                : QStringLiteral("insert into %1 (%2) values (%3)")
                                      .arg(qtable, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
        if (params.isEmpty())
            qv::execScript(db, sql);
        else
            qv::exec(db, sql, params);
    }
}

void Dataset::commitUpdates()
{
    post();
    for (Row *r : std::as_const(m_deleted))
        m_store.erase(std::find_if(m_store.begin(), m_store.end(), [&](const auto &p) { return p.get() == r; }));
    m_deleted.clear();
    for (auto &r : m_store) {
        r->status = Row::Unchanged;
        r->original.clear();
    }
}

void Dataset::setStoredRow(const QVariantMap &values)
{
    if (!isEditing())
        edit();
    // the values go into the buffer first: a view told after each one would
    // measure the row once per column
    QVector<Field *> changed;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        Field *f = field(it.key());
        if (!f)
            continue;
        const QVariant v = f->convert(it.value());
        QVariant &slot = m_buffer[f->index()];
        if (slot.isNull() && v.isNull())
            continue;
        if (slot.isNull() == v.isNull() && slot == v)
            continue;
        slot = v;
        changed.append(f);
    }
    for (Field *f : std::as_const(changed))
        if (f->m_onChange)
            f->m_onChange(*this, *f);
    Row *r = m_view[m_cur];
    post(); // tells the views
    r->status = Row::Unchanged;
    r->original.clear();
}

void Dataset::cancelUpdates()
{
    cancel();
    beginReset();
    for (auto it = m_store.begin(); it != m_store.end();) {
        Row &r = **it;
        if (r.status == Row::Inserted) {
            it = m_store.erase(it);
            continue;
        }
        if (r.status != Row::Unchanged) {
            r.values = r.original;
            r.original.clear();
            r.status = Row::Unchanged;
        }
        ++it;
    }
    m_deleted.clear();
    rebuildView();
    m_cur = m_view.isEmpty() ? -1 : qMin(qMax(m_cur, 0), int(m_view.size()) - 1);
    m_sums.clear();
    endReset();
}

// --- snapshots ---------------------------------------------------------------

Dataset::Snapshot Dataset::snapshot()
{
    post();
    fetchAll();
    Snapshot s;
    QHash<const Row *, int> index;
    for (const auto &r : m_store) {
        index.insert(r.get(), int(s.m_rows.size()));
        s.m_rows.append({r->values, r->original, int(r->status)});
    }
    for (const Row *r : std::as_const(m_deleted))
        s.m_deleted.append(index.value(r));
    for (const Row *r : std::as_const(m_view))
        s.m_view.append(index.value(r));
    s.m_current = m_cur;
    s.m_valid = m_state != Inactive;
    return s;
}

void Dataset::restore(const Snapshot &s)
{
    if (!s.m_valid || m_state == Inactive)
        return;
    cancel();
    beginReset();
    dropPending();
    m_store.clear();
    m_deleted.clear();
    m_buffer.clear();
    m_inserted = nullptr;
    for (const Snapshot::SavedRow &saved : s.m_rows) {
        auto row = std::make_unique<Row>();
        row->values = saved.values;
        if (row->values.size() < fieldCount()) // a field added since
            row->values.resize(fieldCount());
        row->original = saved.original;
        if (!row->original.isEmpty() && row->original.size() < fieldCount())
            row->original.resize(fieldCount());
        row->status = Row::Status(saved.status);
        m_store.push_back(std::move(row));
    }
    for (const int i : s.m_deleted)
        m_deleted.append(m_store[size_t(i)].get());
    m_view.clear();
    for (const int i : s.m_view)
        m_view.append(m_store[size_t(i)].get());
    m_cur = m_view.isEmpty() ? -1 : qBound(0, s.m_current, int(m_view.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_view.isEmpty();
    m_sums.clear();
    endReset();
    fireScroll();
}

// --- finding and sums --------------------------------------------------------

bool Dataset::locate(const QString &fields, const QVariantList &values, bool caseInsensitive, bool partial)
{
    QVector<Field *> fs;
    for (const QString &n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fs.append(fieldByName(n.trimmed()));
    if (fs.size() != values.size())
        throw DatasetError(QStringLiteral("查找的字段与值的个数不同!"));
    post();
    fetchAll();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < m_view.size(); ++row) {
        bool match = true;
        for (int i = 0; i < fs.size() && match; ++i) {
            const QVariant &have = m_view[row]->values[fs[i]->index()];
            const QVariant &want = values.at(i);
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (fs[i]->type() == FieldType::String) {
                const QString h = have.toString(), w = want.toString();
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                try {
                    match = fs[i]->convert(want) == have;
                } catch (const DatasetError &) {
                    match = false;
                }
            }
        }
        if (match) {
            m_bof = m_eof = false;
            setCurrent(row);
            return true;
        }
    }
    return false;
}

double Dataset::sum(const QString &fieldName)
{
    const int fi = fieldByName(fieldName)->index();
    fetchAll();
    const auto it = m_sums.constFind(fi);
    if (it != m_sums.cend())
        return *it;
    double total = 0;
    const bool isText = m_fields[size_t(fi)]->type() == FieldType::String;
    for (Row *r : std::as_const(m_view)) {
        const QVariant &v = r->values[fi];
        if (v.isNull())
            continue;
        total += isText ? parseNumber(v.toString()) : v.toDouble();
    }
    // sums of money are shown rounded; strip binary noise of long additions
    total = roundTo(total, 10);
    m_sums.insert(fi, total);
    return total;
}

void Dataset::invalidateAggregates()
{
    m_sums.clear();
    if (m_disabled)
        m_dirtyWhileDisabled = true;
    else
        emit aggregatesChanged();
}

// --- notifications -----------------------------------------------------------

void Dataset::notifyRow(int row)
{
    if (row < 0)
        return;
    if (m_disabled)
        m_dirtyWhileDisabled = true;
    else
        emit rowChanged(row);
}

void Dataset::beginReset()
{
    if (!m_disabled)
        emit aboutToReset();
}

void Dataset::endReset()
{
    if (m_disabled) {
        m_dirtyWhileDisabled = true;
        return;
    }
    emit reset();
    emit aggregatesChanged();
    emit currentChanged(m_cur);
}

void Dataset::notifyFields()
{
    if (m_disabled)
        m_dirtyWhileDisabled = true;
    else
        emit fieldsChanged();
}

void Dataset::disableControls() { ++m_disabled; }

void Dataset::enableControls()
{
    if (m_disabled == 0)
        return;
    if (--m_disabled > 0)
        return;
    if (m_dirtyWhileDisabled) {
        m_dirtyWhileDisabled = false;
        emit aboutToReset();
        emit reset();
        emit aggregatesChanged();
    }
    emit currentChanged(m_cur);
    fireScroll();
}

} // namespace qv
