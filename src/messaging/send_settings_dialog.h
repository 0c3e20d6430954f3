#pragma once
// The sending settings window (设置) of a document family and channel: one
// class configured four times. Its widgets are bound to sp_fsb columns by
// object name, its required fields are rows {widget, message} checked in
// order, and the channel brings its test action: 连接测试 (mail_connect with
// the typed mailbox) or 查询剩余短信条数 (the gateway's balance with the typed
// account).
#include "messaging/sp_fsb.h"
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {
class DataGrid;
}

namespace qv::messaging {

/// A widget and the column it shows.
struct FieldBinding {
    QString widget;
    QString column;
};

/// A required widget and the message when it is empty (only a text without
/// any character is empty; blanks count).
struct RequiredField {
    QString widget;
    QString message;
};

/// What one of the four windows declares.
struct SendSettingsForm {
    QString className;  ///< "Tsp_cgddgl_fyj_sz_frm"
    QString bh;         ///< its sp_fsb row
    SendChannel channel;
    QStringList placeholders;          ///< listed under 参数, for reference
    QList<FieldBinding> bindings;      ///< loaded and saved; fjyxmm through the scrambler
    QList<RequiredField> testChecks;   ///< before the test action
    QList<RequiredField> saveChecks;   ///< before 确定
};

/// The declaration of the window of `bh` ("cgddgl_fyj", "xschgl_fyj",
/// "cgddgl_fdx", "xschgl_fdx"); nullptr for another key.
const SendSettingsForm *sendSettingsForm(const QString &bh);

class SendSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SendSettingsDialog(const SendSettingsForm &form, QWidget *parent = nullptr);
    ~SendSettingsDialog() override;

    const SendSettingsForm &form() const { return m_form; }
    QString declaredClass() const { return m_form.className; }

    /// The placeholders, then the stored row. False (after
    /// "写数据时出现错误,可能是数据库连接中断引起的!") when reading failed.
    bool FormShow();
    /// The channel's test: 连接测试 or 查询剩余短信条数.
    void SpeedButton11Click();
    /// 确定: the checks, then the row in one transaction; closes on success.
    bool SpeedButton1Click();
    void SpeedButton2Click(); ///< 退出

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton11 = nullptr;
    DataGrid *DBGridEh1 = nullptr;
    Dataset ClientDataSet1;

    /// Esc and 退出; ignored while a network call is waiting.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMail();
    void buildSms();
    /// The channel's two groups on the left, 参数 on the right, the buttons below.
    void arrange(QWidget *settings, QWidget *content);
    /// The first empty widget of `checks` gets its message and the focus.
    bool checked(const QList<RequiredField> &checks);
    QString widgetText(const QString &name) const;
    void setWidgetText(const QString &name, const QString &text);
    void testMailbox();
    void queryBalance();

    SendSettingsForm m_form;
};

/// Creates the window of `bh`, shows it modally and frees it; the dialog's
/// result (QDialog::Accepted after a save).
int open_send_settings(const QString &bh, QWidget *parent = nullptr);

} // namespace qv::messaging
