#pragma once
// qv::Dataset — the in-memory table every window works on: rows of typed,
// named fields loaded from a query (or built by hand), one cursor, the states
// browse / edit / insert with post and cancel, change tracking for writing the
// operator's edits back, filters, sorting, locate and cached sums.
//
// Typical use in a window:
//
//   qv::Dataset ds;                                   // or a member
//   ds.open(qv::conn(), "select djbh, kdrq, je from sp_cgjhb where kdrq >= :d",
//           {{"d", from}});
//   ds.field("je")->setDisplayFormat(cur_sz.je);
//   for (ds.first(); !ds.eof(); ds.next())
//       total += ds.num("je");
//
//   ds.edit(); ds.setValue("bz", text); ds.post();    // operator edits
//   qv::Transaction tx(db);
//   ds.applyUpdates(db, "sp_cgjhjlb", {"id"});        // throws DbError
//   tx.commit();
//   ds.commitUpdates();                               // only after the commit
//
// Numbers are double in memory and bound as decimal text when written, so a
// numeric column stores exactly what the operator saw. Every call that needs
// all rows (recordCount, sums, sort, locate, last, applyUpdates) first fetches
// the rest of a lazily loaded query; the grid pulls rows a block at a time.
// The dataset never shows a message box: failures are exceptions.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qv {

class Dataset;

/// The values of one row, in field order.
using RowValues = QList<QVariant>;

/// Thrown by the dataset for a refused operation (bad value, missing field,
/// wrong state) and by hooks that refuse a post; `what()`/message carry the
/// operator text. Grids show it through qv::showInfo and keep the edit open.
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString &message);
    QString message;
};

enum class FieldType {
    String,   ///< text (varchar, citext, text)
    Integer,  ///< whole numbers (qint64)
    Float,    ///< double; numeric columns of the database
    Currency, ///< double shown as money (no thousands separators added by footers)
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,     ///< bytes (pictures, templates)
};

/// True for Integer, Float and Currency.
bool isNumeric(FieldType t);

/// One column of a dataset. Owned by its dataset; pointers stay valid until
/// the field is removed or the dataset destroyed.
class Field {
public:
    using GetText = std::function<QString(const Field &, const QVariant &)>;
    using OnChange = std::function<void(Dataset &, Field &)>;

    const QString &name() const { return m_name; }
    FieldType type() const { return m_type; }
    int index() const { return m_index; }
    Dataset *dataset() const { return m_ds; }

    /// Caption used by grids for a new column (defaults to the name).
    QString label() const { return m_label.isEmpty() ? m_name : m_label; }
    void setLabel(const QString &label) { m_label = label; }
    /// FormatFloat mask for numbers ("0.00", "#,##0.##"), or a date/time
    /// format in Delphi letters ("yyyy-mm-dd", "hh:nn:ss") for dates.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    /// Replaces the formatted text of non-null values (the OnGetText handler).
    void setGetText(GetText handler);
    bool hasGetText() const { return bool(m_getText); }
    /// Called after a value of this field was set on the current row.
    void setOnChange(OnChange handler) { m_onChange = std::move(handler); }

    /// The greatest text length (0: unbounded): the grid's cell editor takes
    /// no more. Set by the declaration or from the dataset's text table.
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isRequired() const { return m_required; }
    void setRequired(bool on) { m_required = on; }
    /// Whether applyUpdates writes this field (off: shown but never stored).
    bool inUpdate() const { return m_inUpdate; }
    void setInUpdate(bool on) { m_inUpdate = on; }

    // Values of the current row (the edit buffer while editing).
    QVariant value() const;
    void setValue(const QVariant &v);
    bool isNull() const;
    QString text() const;  ///< display text (get-text handler, then format)
    double num() const;    ///< as a number, null and non-numbers as 0
    QString str() const;   ///< as plain text, null as ""

    /// Display text of a value of this field (empty for null).
    QString displayText(const QVariant &v) const;
    /// Converts a value to this field's type; throws DatasetError.
    QVariant convert(const QVariant &v) const;
    /// A number as plain text: up to 15 significant digits, no grouping.
    static QString plainNumber(double v);

private:
    friend class Dataset;
    Field(Dataset *ds, QString name, FieldType type, int index);
    Dataset *m_ds;
    QString m_name;
    FieldType m_type;
    int m_index;
    QString m_label;
    QString m_displayFormat;
    GetText m_getText;
    OnChange m_onChange;
    int m_size = 0;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_inUpdate = true;
};

/// Read access to one row, as handed to filters.
class RowRef {
public:
    QVariant value(const QString &field) const;
    QString str(const QString &field) const;
    double num(const QString &field) const;

private:
    friend class Dataset;
    RowRef(const Dataset *ds, const RowValues *values) : m_ds(ds), m_values(values) {}
    const Dataset *m_ds;
    const RowValues *m_values;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // --- fields -----------------------------------------------------------
    /// Declares a field (before open: the query's column of that name fills
    /// it; a declared field the query lacks stays null). Returns the field.
    Field *addField(const QString &name, FieldType type, const QString &label = {}, int size = 0);
    /// The field of that name (case-insensitive) or nullptr.
    Field *field(const QString &name) const;
    /// As field(), but throws DatasetError("字段…不存在") when missing.
    Field *fieldByName(const QString &name) const;
    Field *fieldAt(int index) const { return m_fields[size_t(index)].get(); }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString &name) const; ///< -1 when missing

    // --- opening ----------------------------------------------------------
    /// Runs a query with bound parameters and loads its rows (the first
    /// block at once, the rest on demand). Query columns not declared become
    /// fields. Throws DbError. Clears the change log.
    void open(QSqlDatabase db, const QString &sql, const QVariantMap &params = {});
    void open(QSqlDatabase db, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> params);
    /// Opens on rows read already (a statement's records): their columns
    /// become fields as open() makes them; no statement of its own.
    void openRecords(const QList<QSqlRecord> &records);
    /// The same; `shape` (a statement's record without rows) makes the
    /// fields when there are no records.
    void openRecords(const QList<QSqlRecord> &records, const QSqlRecord &shape);
    /// Opens empty with the declared fields (an in-memory table).
    void createDataset();
    /// Reruns the last query with the same parameters, keeping the row
    /// position when it still exists.
    void refresh();
    void close();
    bool isOpen() const { return m_state != Inactive; }
    /// Rows fetched per block when loading lazily (default 512).
    void setFetchBlock(int rows) { m_fetchBlock = qMax(1, rows); }
    /// The table whose text columns the fields stand for: every text field
    /// without a size of its own, now and added later (declared or made by a
    /// query), takes the length of its same-named column (qv::textLength).
    void setTextTable(const QString &table);
    QString textTable() const { return m_textTable; }

    // --- lazy loading -----------------------------------------------------
    bool canFetchMore() const { return bool(m_pending); }
    /// Loads up to `rows` more rows; returns how many.
    int fetchMore(int rows);
    void fetchAll();

    // --- rows and cursor --------------------------------------------------
    /// Visible rows (after filter), fetching everything first.
    int recordCount();
    /// Visible rows loaded so far (what a model shows without fetching).
    int loadedCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty() && !m_pending; }
    int currentRow() const { return m_cur; } ///< -1 when empty
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    /// Moves to a visible row (posting a pending edit first, as moving does).
    void moveTo(int row);

    // --- values of the current row (the edit buffer while editing) ---------
    QVariant value(const QString &field) const;
    /// Sets a value, entering edit state first when browsing. Runs the
    /// field's change hook. Throws DatasetError for a value of the wrong kind.
    void setValue(const QString &field, const QVariant &v);
    QString text(const QString &field) const;
    double num(const QString &field) const;
    QString str(const QString &field) const;
    bool isNull(const QString &field) const;

    // --- values of any visible row ----------------------------------------
    QVariant valueAt(int row, int fieldIndex) const;
    QString textAt(int row, int fieldIndex) const;
    /// Sets a value of a row: moves there, edits, sets (used by grids).
    void setValueAt(int row, int fieldIndex, const QVariant &v);

    // --- states -----------------------------------------------------------
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }
    void edit();
    /// Inserts a new row before the current one and enters insert state.
    void insert();
    /// Appends a new row at the end and enters insert state.
    void append();
    /// Writes the edit buffer into the row (beforePost may refuse by
    /// throwing). No-op when browsing.
    void post();
    /// Drops the edit buffer (and the new row when inserting).
    void cancel();
    /// Deletes the current row (cancels an insert instead).
    void remove();
    /// Deletes every row (tracked as deletions).
    void removeAll();

    // --- change tracking --------------------------------------------------
    bool hasChanges() const;
    int changeCount() const; ///< inserted + changed + deleted rows
    /// Writes inserted, changed and deleted rows to `table`, identifying rows
    /// by the original values of `keyFields`; only fields with inUpdate()
    /// are written and only changed ones are updated. Run it inside the
    /// caller's Transaction; the change log is kept until commitUpdates(),
    /// so a rolled-back save keeps the operator's edits for another try.
    /// Throws DbError (also when a changed or deleted row no longer exists).
    void applyUpdates(QSqlDatabase db, const QString &table, const QStringList &keyFields);
    /// Forgets the change log (call after the transaction committed).
    void commitUpdates();
    /// Writes `values` (by field name; names without a field are skipped)
    /// into the current row as the values stored in the database: one edit
    /// (the row being inserted, when inserting), the views told once, the
    /// change hooks of the fields whose value changed run, and the row
    /// posted as unchanged (nothing of it is an edit to save). Other rows
    /// keep their changes. Throws DatasetError without a current row.
    void setStoredRow(const QVariantMap &values);
    /// Undoes every change since the last commitUpdates()/open.
    void cancelUpdates();

    // --- snapshots --------------------------------------------------------
    /// The rows at one moment: their values, their change states (deleted
    /// rows included, so a save after restore() writes what it would have
    /// written then) and the current row. A run that changes many rows and
    /// must leave nothing behind when it fails takes one before it starts.
    class Snapshot {
    public:
        bool isValid() const { return m_valid; }

    private:
        friend class Dataset;
        struct SavedRow {
            RowValues values, original;
            int status = 0;
        };
        QList<SavedRow> m_rows; ///< load/insert order, deleted rows included
        QList<int> m_deleted;   ///< indexes into m_rows, in the order of deletion
        QList<int> m_view;      ///< indexes into m_rows, in the order shown
        int m_current = -1;
        bool m_valid = false;
    };
    /// Posts an edit in progress (beforePost may refuse by throwing), loads
    /// every row and copies them.
    Snapshot snapshot();
    /// Puts back the rows of `s` with their change states, in the order they
    /// were shown, and the current row, dropping an edit in progress; the
    /// views are told once. No-op for an invalid snapshot.
    void restore(const Snapshot &s);

    // --- finding, filtering, sorting, sums --------------------------------
    /// Moves to the first visible row whose fields equal the values (text
    /// compare ignoring case when caseInsensitive; prefix match when
    /// partial). `fields` may list several names separated by ';'.
    bool locate(const QString &fields, const QVariantList &values, bool caseInsensitive = false,
                bool partial = false);
    using Filter = std::function<bool(const RowRef &)>;
    /// Shows only rows the predicate accepts (nullptr: all rows).
    void setFilter(Filter filter);
    bool isFiltered() const { return bool(m_filter); }
    /// Sorts the visible rows: "f1, f2 DESC" (ascending by default; nulls
    /// first; text ignoring case in Chinese collation). Empty: load order.
    void setSort(const QString &sort);
    QString sort() const { return m_sortText; }
    /// Sum of a field over the visible rows (cached until the next change).
    double sum(const QString &field);

    // --- hooks (plain callbacks; set to nullptr to remove) ----------------
    std::function<void(Dataset &)> beforePost; ///< throw DatasetError to refuse
    std::function<void(Dataset &)> afterPost;
    std::function<void(Dataset &)> onNewRecord; ///< defaults of a new row
    std::function<void(Dataset &)> beforeDelete; ///< throw to refuse
    std::function<void(Dataset &)> afterScroll; ///< the cursor moved
    std::function<void(Dataset &)> afterOpen;

    /// While disabled (nesting), views are not told about moves and
    /// changes; enabling again refreshes them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    /// The statement and parameters of the last open().
    QString sql() const { return m_sql; }

signals:
    // For views; not emitted while controls are disabled.
    void aboutToReset();
    void reset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged(qv::Dataset::State state);
    /// Sums or the row count may have changed.
    void aggregatesChanged();
    /// Display formats or text handlers changed (same rows, new texts).
    void fieldsChanged();

private:
    struct Row {
        RowValues values;
        RowValues original; ///< values when first changed (tracked rows only)
        enum Status { Unchanged, Inserted, Modified, Deleted } status = Unchanged;
    };
    friend class Field;
    friend class RowRef;

    void clearRows();
    /// The fields of a statement's columns (made where missing): column -> field index.
    QVector<int> fieldsOf(const QSqlRecord &rec);
    /// After the rows of an opening are loaded: the cursor on the first, the views told.
    void opened();
    void loadRow(const QSqlQuery &q, const QVector<int> &map);
    /// Forgets the query with rows left to load.
    void dropPending();
    void loadValues(const std::function<QVariant(int)> &value, const QVector<int> &map);
    int fetchInternal(int rows, bool notify);
    void rebuildView();
    bool accepts(const Row &r) const;
    void sortView();
    void setCurrent(int row, bool notify = true);
    void requireCursor() const;
    QVariant &bufferValue(int fieldIndex);
    const RowValues &currentValues() const;
    void setFieldValue(Field *f, const QVariant &v);
    void invalidateAggregates();
    void changeState(State s);
    void notifyRow(int row);
    void beginReset();
    void endReset();
    void notifyFields();
    void fireScroll();

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Row>> m_store; ///< load/insert order, deleted rows included
    QVector<Row *> m_view;                      ///< visible rows in display order
    QVector<Row *> m_deleted;                   ///< tracked deletions (in m_store, status Deleted)
    std::unique_ptr<QSqlQuery> m_pending;       ///< a query with rows left to load
    QVector<int> m_pendingMap;                  ///< query column -> field index
    State m_state = Inactive;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    RowValues m_buffer; ///< edit buffer
    Row *m_inserted = nullptr;  ///< the row being inserted
    Filter m_filter;
    QString m_sortText;
    QVector<QPair<int, bool>> m_sortKeys; ///< field index, descending
    QHash<int, double> m_sums;
    int m_disabled = 0;
    bool m_dirtyWhileDisabled = false;
    int m_fetchBlock = 512;
    QString m_textTable;
    void takeTextLength(Field *f) const;
    QString m_sql;
    QVariantMap m_params;
    QString m_connection;
};

} // namespace qv
