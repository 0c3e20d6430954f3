#pragma once
// The settings window of a stocktaking scanner's file, one class for both
// files (Tsp_sppdgladd_cpdqdrsz_frm, the counts read from the scanner;
// Tsp_sppdgladd_dcdpdq_frm, the goods list written for it): the file's name,
// format, folder, delimiter and header flag above the column grid. They
// differ in the key prefix, the grid's columns and checks, the trailing-
// delimiter box, 全选/反选 and the folder picker's caption. The loading
// fills the controls from the saved settings; the scanner runs read them
// back through settings().
#include "stock/stocktake_scanner.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {
class Dataset;
class DataGrid;
} // namespace qv

namespace qv::stock {

class ScannerSettingsWindow : public QDialog {
    Q_OBJECT
public:
    ScannerSettingsWindow(ScannerFile file, QWidget *parent = nullptr);

    ScannerFile file() const { return m_file; }
    /// False when the loading failed (its message shown; the window closes).
    bool loaded() const { return m_loaded; }
    /// The settings as the controls hold them.
    ScannerSettings settings() const;

    QLineEdit *Edit20;     ///< 文件名称
    QComboBox *ComboBox1;  ///< 文件格式
    QLineEdit *Edit181;    ///< 文件路径
    QToolButton *SpeedButton181; ///< 选择路径
    QLabel *Label4;        ///< 列分隔符
    QComboBox *ComboBox2;  ///< 列分隔符
    QCheckBox *CheckBox1;  ///< 导入第一行为列名称 / 导出第一行为列别名
    QCheckBox *CheckBox2 = nullptr; ///< export: 行尾含列分隔符
    qv::Dataset *ClientDataSet1;
    qv::DataGrid *DBGridEh1;

    void FormCreate();
    void SpeedButton1Click();   ///< 確定: checks and save
    void SpeedButton2Click();   ///< 退出
    void SpeedButton181Click(); ///< 选择路径
    void SpeedButton4Click();   ///< 上移
    void SpeedButton5Click();   ///< 下移
    void SpeedButton6Click();   ///< 恢复初始
    void SpeedButton7Click();   ///< export: 全选
    void SpeedButton8Click();   ///< export: 反选
    void SpeedButton_helpClick();
    void set_delimiter_visible();
    /// Posts the row being edited; its refusal shown, false.
    bool postPending();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ClientDataSet1BeforePost(qv::Dataset &ds);
    void swapWith(int offset);
    bool exportFile() const { return m_file == ScannerFile::Export; }

    ScannerFile m_file;
    bool m_loaded = false;
};

} // namespace qv::stock
