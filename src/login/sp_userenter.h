#pragma once
// Tsp_userenter_frm — the login window ("操作员登录"): checks that the account
// set belongs to this system and version, offers the companies and the last
// operator, verifies the operator's password and loads the logged-in state
// (operator, rights, company, settings, special attributes, operation log,
// status bar, menu and navigation tree) before handing over to the main window.
// Closing it before a successful login ends the program.
//
// choose_first_window decides, at start-up, which of the connection window,
// the account-set window and this window comes first.
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tsp_userenter_frm : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_userenter_frm(QWidget *parent = nullptr);
    ~Tsp_userenter_frm() override;

    /// "Y" once a login has succeeded: closing then leaves the program running.
    QString q_d = QStringLiteral("N");

    void FormCreate();
    void FormShow();
    /// Always lets the window close; before a successful login it ends the program.
    bool FormCloseQuery();
    /// 确定: the whole login sequence.
    void SpeedButton1Click();
    void SpeedButton3Click();

    /// Shows the main window after a successful login (maximised, by default).
    static std::function<void()> showMainWindow;

    /// The file holding the last operator's number (data folder, GBK text).
    static QString userFile();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Runs a handler, handing errors nobody caught to the main window's handler.
    void guarded(const std::function<void()> &handler);
    bool checkVersion();
    /// The opening's reads gave up on another connection's lock: 确定 tries them again first.
    bool m_openingBusy = false;
    void fillCompanies();
    void fail(QWidget *focus, const QString &message);

    QLabel *Label1;
    QLabel *Label5;
    QLabel *Label4;
    QComboBox *ComboBox1;
    QLabel *Label2;
    QLineEdit *Edit1;
    QLabel *Label7;
    QLabel *Label3;
    QLineEdit *password_EDT;
    QLabel *Label6;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton3;
    QPushButton *SpeedButton2;
};

/// The single instance (created on first use, kept while the program runs).
extern Tsp_userenter_frm *sp_userenter_frm;
/// Wrong passwords typed since the login window was last shown.
extern int login_failures;

namespace qv::login {

/// Creates the login window when needed and shows it (ADOConnection1 is open).
void showLoginWindow();
/// Start-up: shows exactly one of the connection window, the account-set
/// window and the login window, from the stored connection and account set.
void choose_first_window();

// Operator texts of the login.
inline const QString kMsgWrongVersion = QStringLiteral("数据库与此系统版本不符合,请与供应商联系!");
inline const QString kMsgNoCompany = QStringLiteral("公司名称不能为空!");
inline const QString kMsgUnknownCompany = QStringLiteral("没有这个公司名称,请从下拉框中选择!");
inline const QString kMsgNoOperator = QStringLiteral("操作员编号不能为空!");
inline const QString kMsgUnknownOperator = QStringLiteral("没有这个操作员编号!");
inline const QString kMsgWrongPassword = QStringLiteral("操作员编号或密码不对!");
inline const QString kMsgThreeFailures = QStringLiteral("登录错误超过三次,本系统将关闭!");
inline const QString kMsgCompanyFailed = QStringLiteral("处理公司信息时出现错误!");
inline const QString kMsgSettingsFailed =
    QStringLiteral("处理公用变量时出现异常,可能是网络连接失败引起的,请重新启动尝试!");
inline const QString kMsgAttributesFailed = QStringLiteral("添加特殊属性时错误,可能是数据库连接中断引起的!");
inline const QString kMsgLogFailed = QStringLiteral("写入操作日志时出现异常,可能是网络连接失败引起的,请重新启动尝试!");
/// The company a new account set gets when it has none.
inline const QString kFirstCompany = QStringLiteral("您的公司名称");
inline const QString kLogLogin = QStringLiteral("登录系统");

} // namespace qv::login
