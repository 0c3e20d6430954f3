#pragma once
// Tsp_czrz_frm — the operation log ("操作日志"): who entered and left the
// system, from which computer, newest first. Read-only; only the data
// clearing empties the log.
#include "shell/mdichild.h"

#include <QVariantMap>

class QToolButton;
class Tsp_czrzfind_frm;
namespace qv {
class Dataset;
class DataGrid;
} // namespace qv

class Tsp_czrz_frm : public MdiChild {
  Q_OBJECT
public:
  Tsp_czrz_frm();
  ~Tsp_czrz_frm() override;

  void FormCreate();
  void SpeedButton3Click();    ///< 全部&A
  void SpeedButton5Click();    ///< 查询&F
  void SpeedButton2Click();    ///< 导出&C
  void SpeedButton_wglClick(); ///< 网格列&T
  void SpeedButton_helpClick();

  /// Reopens ADOQuery1 with a statement of this window (the query dialog's way
  /// in).
  void openLog(const QString &sql, const QVariantMap &params = {});

  qv::Dataset *ADOQuery1;
  qv::DataGrid *DBGridEh1;
  QToolButton *SpeedButton3, *SpeedButton5, *SpeedButton2, *SpeedButton_wgl,
      *SpeedButton_help, *SpeedButton7;
  /// The query dialog, created by the first 查询 and kept until this window
  /// closes.
  Tsp_czrzfind_frm *czrzfind = nullptr;

protected:
  void closing() override;
};

extern Tsp_czrz_frm *sp_czrz_frm;
