#pragma once
// The header of a document edit window as data: each field names its widget,
// caption, header column and kind, and the frame (DocEditWindow) builds the
// panel, loads a stored document, empties it for a new one, applies the
// settings rows and writes the header row from this list alone.
#include "documents/doc_lines.h"
#include "shell/doc_kind.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace qv::docs {

enum class FieldKind {
    Date,         ///< QDateEdit; the column holds the date part
    CheckedDate,  ///< qv::CheckedDateEdit; unticked stores NULL
    Text,         ///< typed text
    Money,        ///< typed amount in the amount format; empty stores 0
    Rate,         ///< tax rate in per cent, 0 … 1000; empty stores NULL
    Number,       ///< the document number, read-only
    Staff,        ///< staff number: looked up on leaving, picker
    StaffName,    ///< read-only, from the staff register
    Supplier,     ///< supplier number: looked up on leaving, picker
    SupplierCopy, ///< read-only copy of the supplier's column `source`
    Contact,      ///< the supplier's contacts as "name[id]" (column: name, code column: id)
    ContactCopy,  ///< read-only copy of the contact's column `source`
    Register,     ///< drop-down of a register's names, typing allowed, picker
    Department,   ///< read-only department name; its code goes to `codeColumn`
};

/// How a Money field is held against the document total T.
enum class MoneyRule {
    WithinTotal,       ///< between 0 and T (T below 0: between T and 0), checked with the payment group
    NotAboveTotal,     ///< never negative; above T refused after the line checks
};

struct HeaderField {
    QString name;        ///< widget object name ("Edit1")
    QString caption;     ///< caption above the box ("经办人编号"); also the message texts
    QString column;      ///< header column ("jbrbh"); empty: not stored
    FieldKind kind = FieldKind::Text;
    int row = 1;         ///< header row 1 … 4; 0: the payment group GroupBox53
    QString button;      ///< picker button ("SpeedButton5"), empty without one
    QString item;        ///< settings item: bt "Y" marks it required, sz is its default ("jbr")
    bool alwaysRequired = false; ///< caption red whatever the settings (the warehouse)
    bool numeric = false;  ///< bound as a number (zk of the supplier)
    QString source;        ///< SupplierCopy / ContactCopy: the register's column
    QString codeColumn;    ///< Register: the code stored beside the name ("ckbh"); Contact: "lxr_bh"; Department: "bmbh"
    QString table;         ///< Register: the register table ("sp_jzfsb")
    QString tableColumn;   ///< Register: its name column ("jzfs"); with codeColumn the code column has the same name
    bool currency = false; ///< Register: hidden and cleared while currencies are off
    /// Filled from the supplier's same-named column when a supplier is chosen,
    /// else from the settings row of `item` (tax rate, settlement, currency).
    bool fromSupplier = false;
    MoneyRule money = MoneyRule::WithinTotal;
    /// Register / Department: runs the picker; true with a choice, filling
    /// `name` (and `code` for a department).
    std::function<bool(QString &name, QString &code)> pick;
    int width = 110;
};

/// A field of `kind` on header row `row`, the rest as HeaderField's defaults.
HeaderField headerField(const QString &name, const QString &caption, const QString &column, FieldKind kind,
                        int row);
/// A register drop-down whose stored name is the register's `column` in
/// `table`, chosen with `button`'s picker.
HeaderField registerField(const QString &name, const QString &caption, const QString &column, int row,
                          const QString &button, const QString &table,
                          std::function<bool(QString &name, QString &code)> pick);

/// What a family declares: its kind, captions, header fields, line options
/// and the columns the save writes with fixed values.
struct DocEditConfig {
    qv::DocKind kind;
    QString captionAdd, captionUpdate, captionLook; ///< "添加采购进货" …
    QList<HeaderField> fields;
    DocLinesConfig lines;
    /// Columns every save writes as given (sfsh "N", yje "0" …).
    QVariantMap fixedColumns;
    /// The save asks about negative quantities and amounts too (not only zero ones).
    bool askNegative = true;

    /// The fields every purchase-like document has: date, staff, number,
    /// supplier block, contact block, tax rate, settlement method, currency,
    /// remark. `dateCaption` is the caption of the document date.
    static QList<HeaderField> standardFields(const QString &dateCaption);
    /// The kind with the standard fields and fixed columns.
    static DocEditConfig standard(const qv::DocKind &kind);
};

/// A field of `fields` by widget name, or null.
const HeaderField *findField(const QList<HeaderField> &fields, const QString &name);

} // namespace qv::docs
