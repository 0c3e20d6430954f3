#pragma once
// Tsp_czrzfind_frm — the operation log's query dialog ("查询"): exact operator
// number and name, substring description, computer name and address, and a
// date range whose last day is included whole.
#include <QDialog>

#include "shell/pickers.h"
#include "shell/query_helpers.h"

#include <functional>

class QLineEdit;
class QToolButton;
namespace qv {
class CheckedDateEdit;
}

class Tsp_czrzfind_frm : public QDialog {
  Q_OBJECT
public:
  /// `openLog` shows the log of the statement the dialog built.
  explicit Tsp_czrzfind_frm(qv::QueryRunner openLog, QWidget *parent = nullptr);

  void SpeedButton1Click(); ///< 确定&Y: runs the query into the log window,
                            ///< stays open
  void SpeedButton4Click(); ///< ▼: the staff picker puts a person's number into
                            ///< 操作员编号

  /// Shows the staff picker (Tsp_ryselect_frm) modally, registered with
  /// `pickers` (the dialog's: freed each time the dialog closes), and answers
  /// the chosen person's number, nothing on a cancel. The staff windows
  /// install it (qv_register_partners_windows); the login folder cannot reach
  /// them.
  static std::function<std::optional<QString>(qv::PickerRegistry &pickers)> staffPicker;

  QLineEdit *Edit5, *Edit6, *Edit1, *Edit12, *Edit2;
  qv::CheckedDateEdit *DateTimePicker1, *DateTimePicker2;
  QToolButton *SpeedButton4, *SpeedButton1, *SpeedButton2;

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  /// Frees the staff picker, then closes; the boxes keep their entries.
  void done(int r) override;

private:
  qv::QueryRunner m_openLog;
  qv::PickerRegistry m_pickers;
  bool m_shownOnce = false;
};
