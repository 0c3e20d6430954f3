#pragma once
// Tsp_server_frm — the connection window ("连接数据库"): chooses the database
// server (the program's own local instance, a server of this computer or of
// another computer), proves the login, makes sure an account set of this
// system exists there, stores the connection and hands over to the
// account-set window.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class Tsp_server_frm : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_server_frm(QWidget *parent = nullptr);
    ~Tsp_server_frm() override;

    QString qd = QStringLiteral("N"); ///< "Y" once a connection succeeded
    QString fh = QStringLiteral("N"); ///< "N": opened at start-up; "YY": by the account-set window

    void FormShow();
    void get_server();
    /// Shows, once the automatic database exists here, what other computers
    /// type to share it (addresses, port, login and its password).
    void showSharing();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void TabSheet2Show();
    void SpeedButton_helpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QFrame *Panel4;
    QComboBox *ComboBox1;
    QLineEdit *Edit20;
    QLineEdit *Edit1;
    QCheckBox *CheckBox1;
    QPlainTextEdit *sharingNote;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit21;
    QLineEdit *Edit4;
    QCheckBox *CheckBox2;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QPushButton *SpeedButton_help;
};

/// The single instance (created on first use, cleared when it closes).
extern Tsp_server_frm *sp_server_frm;
