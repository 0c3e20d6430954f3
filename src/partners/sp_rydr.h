#pragma once
// Tsp_rydr_frm — "导入人员信息": the staff import from a workbook.
// Tsp_wldwdr_frm — "导入往来单位信息": the partner import, one contact a row.
#include "shell/sp_excel_import.h"

#include <QDateTime>

class Tsp_rydr_frm : public qv::ExcelImportDialog {
    Q_OBJECT
public:
    explicit Tsp_rydr_frm(QWidget *parent = nullptr);

protected:
    QStringList titles() const override;
    bool importRow(QSqlDatabase db, const qv::ImportRow &row) override;
};

class Tsp_wldwdr_frm : public qv::ExcelImportDialog {
    Q_OBJECT
public:
    explicit Tsp_wldwdr_frm(QWidget *parent = nullptr);

protected:
    QStringList titles() const override;
    void beginRun(QSqlDatabase db) override;
    bool importRow(QSqlDatabase db, const qv::ImportRow &row) override;

private:
    QDateTime m_now;
};

extern Tsp_rydr_frm *sp_rydr_frm;
extern Tsp_wldwdr_frm *sp_wldwdr_frm;
