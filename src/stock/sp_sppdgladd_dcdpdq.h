#pragma once
// Tsp_sppdgladd_dcdpdq_frm — 导出到盘点枪设置: the file of the goods list for
// the scanner, its columns, aliases and widths; its pd_dc writes that file.
#include "stock/scanner_settings_window.h"

class Tsp_sppdgladd_dcdpdq_frm : public qv::stock::ScannerSettingsWindow {
    Q_OBJECT
public:
    explicit Tsp_sppdgladd_dcdpdq_frm(QWidget *parent = nullptr);

    /// Writes the goods list of these settings with the book stock of
    /// warehouse `ckbh`, priced by `priceSource`, with the progress dialog.
    qv::stock::ScannerRun pd_dc(const QString &ckbh, const QString &priceSource);
};
