#pragma once
// Tsp_djdr_sppd_frm — the Excel import of counted quantities into the
// 商品盘点 edit window: a sheet row's count goes onto the line of its goods
// (StocktakeCounts), a goods the lines lack gets a line.
#include "stock/stocktake.h"
#include "stock/stocktake_counts.h"

#include <optional>

class Tsp_djdr_sppd_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_sppd_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::stocktakeFamily().import, parent) {}

protected:
    void beginRun(QSqlDatabase db) override;
    bool importRow(QSqlDatabase db, const qv::ImportRow &row) override;
    void runEnded(bool kept) override;

private:
    std::optional<qv::stock::StocktakeCounts> m_counts;
};
