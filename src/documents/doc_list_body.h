#pragma once
// DocListBody — the grid body of a document list: the header rows
// (ADOQuery1, DBGridEh1), the lines of the current header (ClientDataSet1,
// DBGridEh2) and the payment rows or second lines (ADOQuery3, DBGridEh3 in
// GroupBox3), with the family's columns, special-attribute columns, display
// formats, grid layouts, footers, row colours and the loading of the lines
// that follow the current header (get_mx).
//
// The MDI list window (DocListWindow) hosts one beside its tool bar and goods
// panel; a modal dialog that shows the same documents (the counter's shift
// lists) hosts one too and only chooses its header statement:
//
//   auto *body = new DocListBody(posSaleListFamily(), this);
//   body->setupColumns();
//   if (!body->loadLayouts(QStringLiteral("sp_posgl_frm"))) … // kGridLayoutLoadError
//   body->reopenHeader(sql, params);   // the lines and payments follow
//   body->applyColumnRules(true);
//   body->setupFooters();
#include "documents/doc_columns.h"
#include "documents/doc_family_descriptor.h"
#include "shell/doc_kind.h"

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace qv {
class Dataset;
class DataGrid;
}

namespace qv::docs {

struct DocFamily;

class DocListBody : public QWidget {
    Q_OBJECT
public:
    /// The body of `family`'s list with the family's list configuration
    /// (listConfigOf); nothing is read until the header is opened.
    DocListBody(const DocFamily &family, QWidget *parent = nullptr);
    ~DocListBody() override;

    const DocFamily &family() const;
    /// The list's statements and formats (a scope may narrow them before the
    /// first open).
    DocListConfig &config();
    const DocListConfig &config() const;

    qv::Dataset *headerQuery() const; ///< ADOQuery1
    qv::Dataset *lineQuery() const;   ///< ClientDataSet1
    qv::Dataset *paymentQuery() const; ///< ADOQuery3: payments or second lines
    /// The kind has a line table / a payment table or second lines / second lines.
    bool hasLines() const;
    bool hasPayments() const;
    bool hasSecondLines() const;

    /// The family's columns in the three grids, the special-attribute columns
    /// of the lines and the display formats of the fields (declared before the
    /// first open).
    void setupColumns();
    /// Grid layouts: the header grid under `name`, the lines under name +
    /// "mx", the payments under name + "mx02". False when one fails.
    bool loadLayouts(const QString &name);
    /// Grid set-up, count footers and sums of the grids. Throws on a database error.
    void setupFooters();
    /// Hides the zk columns when the family's discount setting says so and
    /// (with `currency`) the currency column when currencies are off. Throws
    /// on a database error.
    void applyColumnRules(bool currency);

    /// Replaces the header statement and opens it; the lines follow the
    /// current row. Throws on a database error.
    void reopenHeader(const QString &sql, const QVariantMap &params = {});
    /// Loads the lines and payments of the current header (not again while
    /// the number is unchanged and the header was not written). Throws on a
    /// database error.
    void get_mx();
    /// While held the lines do not follow the header's row (a row written
    /// through other rows loads its lines once, at the end).
    void setHoldLines(bool hold);

    /// Font colour of a header row / a line (invalid: the grid's own).
    QColor headerRowColor(int row) const;
    QColor lineRowColor(int row) const;

    /// The number whose lines ClientDataSet1 holds (empty: none).
    QString last_mx_djbh;

    qv::DataGrid *DBGridEh1 = nullptr;
    qv::DataGrid *DBGridEh2 = nullptr;
    /// The lines' group box where DocListConfig::linesBox (or linesCaption beside second lines) names one.
    QWidget *GroupBox1 = nullptr;
    /// The payments grid (null without a payment table) and its group box,
    /// named GroupBox2 beside a lines box, else GroupBox3.
    qv::DataGrid *DBGridEh3 = nullptr;
    QWidget *GroupBox3 = nullptr;

private:
    bool reloadLinesNeeded(const QString &djbh) const;
    struct Private;
    Private *d;
};

/// Grid set-up, count footers and sum footers of a document list's header
/// grid and line grid (list windows and pickers over documents alike).
void setupDocGrids(qv::DataGrid *headers, qv::DataGrid *lines, const GridFormats &formats);
/// The display formats of the header and line fields.
void setDocFieldFormats(qv::Dataset *headers, qv::Dataset *lines, const GridFormats &formats);

/// Sets the list's statements of `config` from the family's descriptor: the
/// header table (filtered by the number prefix where tables are shared),
/// newest first, 最近 the newest 100; the lines of one document with hssl =
/// sl minus the executed column when the family has one.
void deriveListStatements(DocListConfig &config, const qv::DocKind &kind);

/// The list window's configuration of `family`: its options with the
/// statements derived from its kind and the formats from its columns.
DocListConfig listConfigOf(const DocFamily &family);

} // namespace qv::docs
