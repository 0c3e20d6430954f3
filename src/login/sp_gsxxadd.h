#pragma once
// Tsp_gsxxadd_frm — the company edit window: modes "add" (several companies
// one after another), "update" (optionally walking on to the next row) and
// "look" (browsing both ways). It works on the list window's rows.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
namespace qv {
class Dataset;
class DataGrid;
class NameSuggestions;
} // namespace qv

class Tsp_gsxxadd_frm : public QDialog {
  Q_OBJECT
public:
  explicit Tsp_gsxxadd_frm(QWidget *parent = nullptr);

  /// Captions, boxes and buttons for `lx` on the current row of
  /// ADOQuery_gd_temp.
  void FormShow();
  void SpeedButton1Click();  ///< 确定&Y
  void SpeedButton57Click(); ///< 上一笔&F
  void SpeedButton58Click(); ///< 下一笔&N
  void SpeedButton_helpClick();
  /// F1 in the name box: up to five similar names in the drop-down.
  void showSimilarNames();
  /// Enter or a double click in the drop-down: the name box takes the name.
  void takeSimilarName();

  QString lx = QStringLiteral("add");
  qv::Dataset *ADOQuery_gd_temp = nullptr; ///< the list window's rows

  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
  QPlainTextEdit *Memo1;
  QCheckBox *CheckBox33, *CheckBox34;
  qv::Dataset *ADOQuery2;  ///< rows of the drop-down
  qv::DataGrid *DBGridEh1; ///< drop-down of similar names under the name box
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton57, *SpeedButton58,
      *SpeedButton_help;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool nameTaken(const QString &name);
  qv::NameSuggestions *m_names;
  void updateBrowseButtons();
};

extern Tsp_gsxxadd_frm *sp_gsxxadd_frm;
