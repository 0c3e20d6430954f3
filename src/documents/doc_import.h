#pragma once
// DocImportDialog — the document-line import ("导入"): goods lines read from
// the first worksheet of a workbook are appended to the lines of the document
// being entered (its PickTarget's lines), each posted through that dataset so
// the document's own line rules run on it. Rows are matched to goods by number
// or by name; price and discount come from the sheet or from the target's
// price source and discount rule, priced by the one line pricer
// (doc_line_pricer.h) as a picked line is. A refused row, the stop button or
// an unexpected failure puts the lines back as they were before the run
// (LinesRun), so the document keeps exactly the lines it had.
//
// The options (match by, price and discount from the sheet) live in RedEZ.ini,
// section DR, shared by the import windows of every family; a family
// configures the frame with its template name and quantity/price rules.
#include "documents/doc_family_descriptor.h"
#include "documents/doc_lines_run.h"
#include "shell/doc_pick_target.h"
#include "shell/sp_excel_import.h"

class QRadioButton;
class QLineEdit;

namespace qv::docs {

/// One sheet row handed to a family's line builder (DocImportConfig::buildLine).
struct DocImportLine {
    QSqlDatabase db;
    const qv::Dataset &goods; ///< the goods row (sp_spb) the sheet row matched
    const qv::ImportRow &row; ///< the row's cells by title
    const PickTarget &target; ///< the document's lines, warehouse and pricing
    QString rowText;          ///< "Excel表的第N行": every message of the row begins with it
    bool priceFromSheet = false;    ///< the price option (CheckBox2) is ticked
    bool discountFromSheet = false; ///< the discount option (CheckBox3) is ticked

    /// The trimmed text of the cell titled `title`.
    QString cell(const QString &title) const { return row.value(title); }
    /// The number in the cell `title`, rounded to `mask` when one is given;
    /// an empty cell gives `empty`. A cell that is no number is refused with
    /// rowText + ":" + title + "不是小数类型!".
    double number(const QString &title, double empty = 0, const QString &mask = {}) const;
};

class DocImportDialog : public qv::ExcelImportDialog {
    Q_OBJECT
public:
    explicit DocImportDialog(const DocImportConfig &config, QWidget *parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2;
    QCheckBox *CheckBox3 = nullptr; ///< 折扣从Excel表导入 (CheckBox2 is 单价从Excel表导入); null without a discount

    /// Reads the options from RedEZ.ini (a missing file or key: number, both ticked).
    void FormShow();
    /// Writes the options to RedEZ.ini; runs whenever the window closes.
    void FormCloseQuery();

    /// Shows the dialog modally (FormShow first) and writes the options when it closes.
    int run();

    /// The column titles every sheet must carry: eight, or seven without 折扣.
    static QStringList columnTitles(bool discount = true, const QString &priceWord = QStringLiteral("单价"));

    /// The document the rows go to (its lines, warehouse, header discount and pricing).
    void setTarget(const PickTarget &target) { m_target = target; }
    const PickTarget &target() const { return m_target; }

protected:
    QStringList titles() const override;
    void beginRun(QSqlDatabase db) override;
    bool importRow(QSqlDatabase db, const qv::ImportRow &row) override;
    QString refusalText(int rowNumber, const QString &message) const override;
    void runEnded(bool kept) override;
    qv::Dataset *shownRows() const override { return m_target.lines; }
    void done(int r) override;
    void closeEvent(QCloseEvent *event) override;

private:
    DocImportConfig m_config;
    PickTarget m_target;
    LinesRun m_run; ///< the lines as they were before the run, put back unless it is kept
    double m_total = 0; ///< the amounts of the lines held, kept as each row is added
    bool m_saved = false;
};

/// Shows `dialog` modally for the document `target` and deletes it.
void runDocImport(DocImportDialog *dialog, const PickTarget &target);

} // namespace qv::docs
