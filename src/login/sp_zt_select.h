#pragma once
// Tsp_zt_select_frm — the account-set window ("数据库信息"): lists the account
// sets of this system and version from the catalogue, opens the chosen one as
// ADOConnection1, remembers the choice and hands over to the login window.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class Tsp_zt_select_frm : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_zt_select_frm(QWidget *parent = nullptr);
    ~Tsp_zt_select_frm() override;

    QString qd = QStringLiteral("N"); ///< "Y" once an account set was chosen

    void FormCreate();
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Label1Click();

    /// The row the choice would take (-1 when the list is empty).
    int currentRow() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Column { ColZtmc, ColSjkmc, ColBz };
    QStandardItemModel *ADOQuery1;
    void fitColumns();
    bool m_queryOpen = false;
    bool m_placed = false;
    QTableView *DBGridEh1;
    QCheckBox *CheckBox1;
    QLabel *Label1;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QPushButton *SpeedButton3;
};

/// The single instance (created on first use, cleared when it closes).
extern Tsp_zt_select_frm *sp_zt_select_frm;
