#pragma once
// SettlementImportDialog — 导入 of a settling voucher: the documents a
// workbook lists (number, this time's amount, remark, by their titles in
// row 1) become settlement lines of the voucher being entered. Each row is
// checked in order — already among the lines (ignoring case, this run's
// lines included), unknown, another partner's (exact comparison), not
// approved, void, an amount that is no number — and refused with
// "Excel表的第N行:" and its text; a refusal, the stop button or a failure
// puts the lines back as they were (LinesRun). The document's total and settled
// amount enter signed as the lines carry them (returns negated); the amount
// cell is taken as written. Nothing is written to the database.
#include "documents/doc_lines_run.h"
#include "documents/doc_settlement_picker.h"
#include "platform/core/on_failure.h"
#include "shell/sp_excel_import.h"

namespace qv::docs {

struct SettlementImportConfig {
    QString windowName;   ///< "sp_djdr_skd_frm"
    QString numberTitle;  ///< "销售单据": the documents' column and the messages' word
    QString amountTitle;  ///< "本次收款金额"
    QString voucherWord;  ///< "收款单": "…已经在收款单中存在了!"
    QString templateFile; ///< "收款单.xls", named in the instructions
    /// A "记录数" row ends the rows (false: it is skipped and the rows go on).
    bool countRowEnds = true;
    /// What escapes the import window as it is made and shown: the error
    /// display, or nothing (the advance offsets' 导入).
    qv::OnFailure openFailure = qv::OnFailure::errorDisplay();
    /// The message of a workbook that cannot be read (empty: the reader's own text).
    QString unreadableText;
};

class SettlementImportDialog : public qv::ExcelImportDialog {
    Q_OBJECT
public:
    SettlementImportDialog(const SettlementImportConfig &config, const SettlementPickTarget &target,
                           QWidget *parent = nullptr);

protected:
    QStringList titles() const override;
    void beginRun(QSqlDatabase db) override;
    bool importRow(QSqlDatabase db, const qv::ImportRow &row) override;
    QString refusalText(int rowNumber, const QString &message) const override;
    void runEnded(bool kept) override;
    qv::Dataset *shownRows() const override { return m_target.lines ? m_target.lines->dataset() : nullptr; }

private:
    SettlementImportConfig m_config;
    SettlementPickTarget m_target;
    LinesRun m_run; ///< the lines as they were before the run, put back unless it is kept
};

/// Shows the import of `config` for `target` modally and frees it afterwards.
void runSettlementImport(const SettlementImportConfig &config, const SettlementPickTarget &target,
                         QWidget *parent);

} // namespace qv::docs
