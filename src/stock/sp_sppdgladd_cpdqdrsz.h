#pragma once
// Tsp_sppdgladd_cpdqdrsz_frm — 从盘点枪导入设置: where the scanner's file of
// counts lies and which of its columns holds each line field; its pd_dr
// reads that file into a stocktake's lines.
#include "shell/doc_pick_target.h"
#include "stock/scanner_settings_window.h"

class Tsp_sppdgladd_cpdqdrsz_frm : public qv::stock::ScannerSettingsWindow {
    Q_OBJECT
public:
    explicit Tsp_sppdgladd_cpdqdrsz_frm(QWidget *parent = nullptr);

    /// Reads the file of these settings into `target`'s lines (its
    /// stocktake warehouse and price source) with the progress dialog.
    qv::stock::ScannerRun pd_dr(const qv::docs::PickTarget &target);
};
