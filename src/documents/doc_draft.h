#pragma once
// A document as typed, free of widgets: the header fields' texts, the hidden
// numbers kept beside names, and the lines. The save's checks run on it
// (checkDocument) and the record the save writes is made from it (recordOf),
// so a save without a window (an import, the point of sale, a batch job, a
// test) is checked exactly as the edit window's: saveDraft() does all three.
//
// The edit window fills a draft from its boxes and grid, hands it the
// look-ups it holds already (DocLookups: no register is read twice), calls
// checkDocument, writes back what the checks settled (rounded amounts, the
// partner's copies …), and shows a refusal and puts the focus where it points.
#include "documents/doc_checks.h"
#include "documents/doc_edit_config.h"
#include "documents/doc_lookups.h"
#include "documents/doc_member.h"
#include "documents/doc_questions.h"
#include "documents/doc_save.h"
#include "platform/db/refusal.h"
#include "shell/login_context.h"
#include "shell/sp_doc_settings.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace qv::docs {

struct DocDraft {
    EditMode mode = EditMode::Add;
    /// Update: the stored document. Add: empty, the drawn number after saveDraft.
    QString djbh;
    /// Each header field's text by its object name ("Edit1"), as its box
    /// shows it: dates yyyy-MM-dd (an unticked CheckedDate empty), a contact
    /// "name[id]", amounts in the amount format.
    QHash<QString, QString> values;
    /// The numbers kept hidden beside a name, by field: a Department's code,
    /// a PartyCopy's `codeColumn` value (the customer's salesman number).
    QHash<QString, QString> codes;
    /// The lines as the save writes them (DocLines::lineRows()).
    QList<QVariantMap> lines;
    /// Header columns the family's checks computed (DocEditConfig::
    /// computedColumns), written over the fields' values.
    QVariantMap columns;

    /// The second line set's lines (DocEditConfig::lines2), as `lines` are.
    QList<QVariantMap> lines2;

    /// The field's text, trimmed; never null (an empty box stores '', not NULL).
    QString value(const QString &field) const
    {
        const QString v = values.value(field).trimmed();
        return v.isNull() ? QStringLiteral("") : v;
    }
};

/// The save's checks of `draft` as a document of `config`, in the edit
/// window's order: required fields, the staff member, amounts outside and
/// inside the payment group, the warehouse, the partner, the contact, the
/// tax rate, the register lists, the lines, amounts held against `total`,
/// points and stored value, then the questions (zero and negative lines).
/// `draft` receives what the checks settle (amounts rounded, empty ones 0,
/// the partner's copies and hidden numbers, the staff name, the fields of a
/// hidden payment group, the money due of a stored-value payment).
/// Amounts are rounded and the currency and points rules read by `login`'s
/// settings. Returns the first refusal — its text, the field it points at,
/// the line — or nothing. A question answered No gives a refusal without
/// text. Throws qv::DbError when a look-up fails.
std::optional<qv::Refusal> checkDocument(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config,
                                         DocDraft &draft, double total, const DocAnswerer &answer, DocLookups &lookups);

/// The contact's id ending its text "name[id]" (a name may hold brackets
/// of its own), or nothing.
std::optional<qlonglong> contactIdOfText(const QString &text);

/// The lines' own checks: a goods number and a unit on every line, then
/// the attributes `required` (field, title) filled. The refusal names the
/// line it points at, or nothing.
std::optional<qv::Refusal> checkLineRows(const QList<QVariantMap> &lines,
                                         const QList<std::pair<QString, QString>> &required);
/// A line refusal of a window with two line sets, prefixed with the set's
/// word ("出库"): "出库商品网格中的商品编号不能为空!", "出库商品编号…的单位不能为空!".
QString prefixedLineText(const QString &prefix, const QString &text);
/// The save's refusal of a document of goods lines without a line
/// (DocEditConfig::linesRequired), with the word of the set that has none in
/// a window with two ("出库" gives "出库商品网格中没有商品信息!").
QString noLinesText(const QString &prefix = {});
/// Every required attribute of the document lines, as (field, title).
QList<std::pair<QString, QString>> requiredLineAttributes();

/// Which lines the save asks about: a quantity of 0, a negative quantity or amount.
struct LineSigns {
    bool zeroQuantity = false;
    bool negativeQuantity = false;
    bool negativeAmount = false;
};
/// The quantity is the scheme's quantity column; unpriced lines have no amount.
LineSigns lineSigns(const QList<QVariantMap> &lines, const LineScheme &scheme = {});

/// The document total of `lines`: their amounts (`field`) summed, in the login's amount format.
double draftTotal(const qv::LoginContext &login, const QList<QVariantMap> &lines,
                  const QString &field = QStringLiteral("je"));
/// The lines' `column` summed, in the login's amount format (a voucher's bckje).
double settledTotal(const qv::LoginContext &login, const QList<QVariantMap> &lines, const QString &column);
/// Field `f` is shown for `draft` (its conditions against the draft's lines and fields).
bool draftShows(const DocEditConfig &config, const DocDraft &draft, const HeaderField &f);
/// The total a save of `draft` writes: a shown Total field's amount, else `linesTotal`.
double documentTotal(const qv::LoginContext &login, const DocEditConfig &config, const DocDraft &draft,
                     double linesTotal);

/// The record a save of `draft` writes (header columns of the fields, party
/// copies, the operator of `login`, total, fixed and add-only columns; the
/// lines), numbers in the login's formats.
DocRecord recordOf(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config, const DocDraft &draft,
                   double total, DocLookups &lookups);

/// What a caller of saveDraft may add and learn beyond the draft (the edit
/// window: the total its footer shows, the stored row its list shows).
struct DraftSaveRun {
    /// The lines' total as the caller shows it; unset: summed from the draft's lines.
    std::optional<double> linesTotal{};
    /// Out: the checks passed; a refusal or an error after it is the write's.
    bool checked = false;
    /// Out: the record written (its number, its stored row).
    DocRecord record{};
};

/// Checks `draft`, then saves it in its own transaction as `login`'s
/// operator (through the family's writeDocument where it declares one);
/// `draft.djbh` holds the number afterwards. The refusal of a check or of
/// the save, or nothing. Throws qv::DbError.
std::optional<qv::Refusal> saveDraft(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config,
                                     DocDraft &draft, const DocAnswerer &answer, DocLookups *lookups = nullptr,
                                     DraftSaveRun *run = nullptr);

/// The code beside register name `name` of field `f` (the warehouse's
/// ckbh): from the window's list, else from the register; none when the
/// register has no such name. Throws qv::DbError.
std::optional<QString> registerCode(QSqlDatabase db, const HeaderField &f, const QString &name,
                                    const DocLookups &lookups);

} // namespace qv::docs
