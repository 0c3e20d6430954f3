#pragma once
// Tsp_spdr_frm — "导入商品信息": goods master rows from a workbook, one goods a
// sheet row. Only the sp_spb row is written; units, extra barcodes, pictures,
// attributes and partner links are kept up in the goods edit window.
#include "shell/sp_excel_import.h"

#include <QDateTime>
#include <QList>

#include <utility>

class Tsp_spdr_frm : public qv::ExcelImportDialog {
    Q_OBJECT
public:
    explicit Tsp_spdr_frm(QWidget *parent = nullptr);

    /// What the goods list's 导入 button does: creates the dialog into
    /// sp_spdr_frm, points it at the list's goods rows, shows it modally and
    /// frees it when it returns.
    static void execute(qv::Dataset *goods, QWidget *parent);

protected:
    QStringList titles() const override;
    void beginRun(QSqlDatabase db) override;
    bool importRow(QSqlDatabase db, const qv::ImportRow &row) override;
    /// With automatic numbering the sheet's goods numbers are not used: the
    /// message names the number each numbered row's goods got instead.
    QString successText() const override;

private:
    QDateTime m_now; ///< creation and change time of every row of a run
    QList<std::pair<QString, QString>> m_renumbered; ///< the sheet's number, the goods' number
};

extern Tsp_spdr_frm *sp_spdr_frm;
