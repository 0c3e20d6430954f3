#pragma once
// DocImportDialog — the document-line import ("导入"): goods lines read from
// the first worksheet of a workbook are appended to the lines of the document
// being entered (its PickTarget's lines), each posted through that dataset so
// the document's own line rules run on it. Rows are matched to goods by number
// or by name; price and discount come from the sheet or from the target's
// price source and discount rule, priced by the one line pricer
// (doc_line_pricer.h) as a picked line is. A refused row, the stop button or
// an unexpected failure removes every line this run appended, so the
// document keeps exactly the lines it had.
//
// The options (match by, price and discount from the sheet) live in RedEZ.ini,
// section DR, shared by the import windows of every family; a family
// configures the frame with its template name and quantity/price rules.
#include "documents/doc_family_descriptor.h"
#include "shell/doc_pick_target.h"
#include "shell/sp_excel_import.h"

class QRadioButton;
class QLineEdit;

namespace qv::docs {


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
    void done(int r) override;
    void closeEvent(QCloseEvent *event) override;

private:
    DocImportConfig m_config;
    PickTarget m_target;
    int m_startCount = 0;
    bool m_saved = false;
};

/// Shows `dialog` modally for the document `target` and deletes it.
void runDocImport(DocImportDialog *dialog, const PickTarget &target);

} // namespace qv::docs
