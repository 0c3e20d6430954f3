#pragma once
// Tsp_spcbjsfs_frm — goods cost method ("商品成本计算方式"): the method row
// "spcbjsfs" of sp_szb and, for the two computed methods, which document
// kinds enter the cost calculation (the bs flags of sp_spcbjsfsb).
#include "login/settings_dialog.h"

class QComboBox;
namespace qv {
class Dataset;
class DataGrid;
} // namespace qv

class Tsp_spcbjsfs_frm : public qv::login::SettingsDialog {
  Q_OBJECT
public:
  explicit Tsp_spcbjsfs_frm(QWidget *parent = nullptr);

  bool FormCreate();
  /// The method rule: the grid shows only for "移动平均法" and "最新进价法".
  void ComboBox1Change();
  void SpeedButton1Click() override; ///< 确定&Y

  QComboBox *ComboBox1;
  qv::Dataset *ClientDataSet1;
  qv::DataGrid *DBGridEh1;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

extern Tsp_spcbjsfs_frm *sp_spcbjsfs_frm;
