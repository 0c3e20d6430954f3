#pragma once
// The options of the document windows, one row of sp_kdszb per option: the key
// is the window's prefix ("cgjhgl_") followed by the item ("dj"). A missing row
// means the option's default, so readers start from the defaults and override
// them row by row, and writers delete the row of an option back at its default.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>

namespace qv {

/// The columns of one option row, all text: `bt` a flag whose meaning depends on
/// the item, `sz` the value as the window shows it, `cs` a second value (only
/// the uniform discount; NULL elsewhere).
struct DocSettingRow {
    QString mc, bt, sz, cs;
};

class DocSettings {
public:
    DocSettings() = default;
    /// Every row of `prefix` in one query; each row counts under its full key.
    /// `defaultPriceSource` is the family's price source of new lines when no
    /// row names one ("2" purchase price, "6" retail price for sales orders,
    /// "3" quoted price for quotations).
    /// `table` is the settings table: sp_kdszb (the document windows) or
    /// sp_pos_kdszb (the POS of the account set); any other name throws.
    static DocSettings load(QSqlDatabase db, const QString &prefix,
                            const QString &defaultPriceSource = QStringLiteral("2"),
                            const QString &table = QStringLiteral("sp_kdszb"));

    QString prefix() const { return m_prefix; }
    bool has(const QString &item) const { return m_rows.contains(item); }
    DocSettingRow row(const QString &item) const { return m_rows.value(item); }
    /// The row's flag is "Y" (a required header field, …).
    bool required(const QString &item) const;
    /// `sz` of the row, or `fallback` without one.
    QString value(const QString &item, const QString &fallback = {}) const;

    // The items every document window reads the same way.
    QString defaultQuantity() const { return value(QStringLiteral("sl"), QStringLiteral("0")); }
    /// Price source of new lines, "1" … "8"; the family's default without a row.
    QString priceSource() const { return value(QStringLiteral("dj"), m_defaultPriceSource); }
    /// False when the window hides its discount (zk with bt "N").
    bool discountShown() const;
    /// Discount rule "1" … "4"; "1" (none) while the discount is hidden.
    QString discountRule() const;
    /// The uniform discount of rule "2"; "1" otherwise.
    QString uniformDiscount() const;
    /// False while payment handling is closed (a cw row with bt "N").
    bool paymentOn() const;
    /// Where line entry starts: "1" goods-number box, "2" barcode box.
    QString cursorStart() const { return value(QStringLiteral("gbwz"), QStringLiteral("1")); }
    /// After a save: "1" new document, "2" print, "3" nothing.
    QString afterSave() const { return value(QStringLiteral("bcwdjh"), QStringLiteral("3")); }

    /// The rows whose item begins with `stem` ("wgl": the numbered rows
    /// "wgl0001", "wgl0002" … of a column grid), in key order, as (item, row).
    QList<std::pair<QString, DocSettingRow>> numbered(const QString &stem) const;

private:
    QString m_prefix;
    QString m_defaultPriceSource = QStringLiteral("2");
    QHash<QString, DocSettingRow> m_rows; // by item
};

/// One option as a settings window leaves it: kept (its row written with
/// `row`) or dropped (its row deleted).
/// One settings row to write. A kept row that already exists gets `mc` and
/// the columns of `row` that are set (not null): a writer that owns only
/// the flag (a ticked 联系人) or only the value (the POS button sizes) leaves
/// the others as they are; an empty text is a value and is stored. A new
/// row leaves the unset columns NULL.
struct DocSettingWrite {
    QString item;
    bool keep = false;
    DocSettingRow row;
};

/// `text` as a value a write sets: null (no widget, nothing chosen) becomes
/// the empty text, which a write stores in place of what was there.
inline QString settingText(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

/// The refusal of a typed uniform discount rate (rule "2"), or empty when it is
/// a number from 0 to 1. The rate is stored as typed.
QString uniformDiscountRefusal(const QString &typed);

/// Writes the options in the given order inside the caller's transaction,
/// into `table` (as for DocSettings::load). Throws qv::DbError.
void writeDocSettings(QSqlDatabase db, const QString &prefix, const QList<DocSettingWrite> &writes,
                      const QString &table = QStringLiteral("sp_kdszb"));

/// Replaces the numbered rows of `prefix` + `stem` with `rows`, numbered from
/// 0001 in their order ("%.4d"): one delete of every row whose key begins
/// with prefix + stem (matched literally) and one insert of all rows, inside
/// the caller's transaction. Throws qv::DbError.
void replaceNumberedDocSettings(QSqlDatabase db, const QString &prefix, const QString &stem,
                                const QList<DocSettingRow> &rows, const QString &table = QStringLiteral("sp_kdszb"));

/// Deletes every row of `prefix` except those whose key continues with one
/// of `keep` (the export settings "sppdgladd_" keep the import's
/// "cpdqdrsz_"); prefixes match literally. Throws qv::DbError.
void clearDocSettings(QSqlDatabase db, const QString &prefix, const QStringList &keep = {},
                      const QString &table = QStringLiteral("sp_kdszb"));

} // namespace qv
