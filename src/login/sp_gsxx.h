#pragma once
// The company register: the companies whose name, address, telephone and fax
// appear on printed documents; the login window offers them.
// Tsp_gsxx_frm — the list ("公司信息"), a modal window opened by the system
// settings; its edit window is Tsp_gsxxadd_frm, its query dialog
// Tsp_gsxxfind_frm.
#include <QDialog>

class QToolButton;
namespace qv {
class Dataset;
class DataGrid;
} // namespace qv
class Tsp_gsxxfind_frm;

class Tsp_gsxx_frm : public QDialog {
  Q_OBJECT
public:
  explicit Tsp_gsxx_frm(QWidget *parent = nullptr);
  ~Tsp_gsxx_frm() override;

  bool FormCreate();
  void SpeedButton1Click();  ///< 全部&A
  void SpeedButton2Click();  ///< 添加&N
  void SpeedButton3Click();  ///< 修改&E
  void SpeedButton4Click();  ///< 删除&D
  void SpeedButton5Click();  ///< 查询&F
  void SpeedButton82Click(); ///< 查看&V
  void SpeedButton_wglClick();
  void SpeedButton_helpClick();

  qv::Dataset *ADOQuery1;
  qv::DataGrid *DBGridEh1;
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4,
      *SpeedButton5, *SpeedButton82, *SpeedButton_wgl, *SpeedButton_help,
      *SpeedButton7;
  Tsp_gsxxfind_frm *gsxxfind =
      nullptr; ///< kept between queries, freed with the window

private:
  void openEdit(const QString &mode);
};

extern Tsp_gsxx_frm *sp_gsxx_frm;
