#pragma once
// The sending window of a document list (发邮件 / 发短信): one class
// configured four times, by channel (e-mail, SMS) and by family (purchase
// orders of 采购订单管理, shipments of 销售出货管理). It lists the documents
// the list holds, all ticked; 发送 walks the ticked rows that have an address
// and hands each document to the channel: e-mail fills the subject and body,
// prints the document through the list's template into the attachments and
// sends the mail; SMS fills the text and sends it through the gateway. The
// outcome goes into the document's fyj / fdx and the row's 发送状态, and a
// summary ends the run. Rows, ticks, 删行, 全选, 反选, the count, the
// question, the progress dialog, the pause and the summary are shared.
//
// The network calls wait on the network layer's worker while events flow;
// the pause between documents is a timer wait (pauseMs, one second by
// default), during which the progress dialog repaints and takes 中断.
#include "messaging/send_placeholders.h"
#include "messaging/sp_fsb.h"
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QString>

#include <functional>

class QToolButton;

namespace qv {
class DataGrid;
}
namespace qv::docs {
class DocListWindow;
}

namespace qv::messaging {

/// What one of the four windows declares.
struct SendRunForm {
    QString className;     ///< "Tsp_xschgl_fyj_frm"
    SendChannel channel;
    QString settingsKey;   ///< its sp_fsb row ("xschgl_fyj")
    QString layoutKey;     ///< grid layout ("sp_xschgl_frmfyj")
    QString layoutCaption; ///< "fyj" / "fdx"
    DocWords words;        ///< titles and placeholders of the family
    /// The list the window works on (its global instance); null: none open.
    std::function<docs::DocListWindow *()> list;
};

/// The declaration registered under `className` ("Tsp_cgddgl_fyj_frm",
/// "Tsp_cgddgl_fdx_frm", "Tsp_xschgl_fyj_frm", "Tsp_xschgl_fdx_frm");
/// nullptr for another name.
const SendRunForm *sendRunForm(const QString &className);
/// The four declarations.
const QList<SendRunForm> &sendRunForms();

/// The attachments folder "append" in the data folder.
QString attachment_folder();
/// Empties the attachments folder (made when missing). A link in its place
/// or inside it is removed, never followed. False when it cannot be made.
bool reset_attachment_folder();

class SendRunWindow : public QDialog {
    Q_OBJECT
public:
    /// Creation: formats, grid, stored layout ("加载网格列时出现错误,…" on a
    /// failure; created() is then false).
    SendRunWindow(const SendRunForm &form, docs::DocListWindow *list, QWidget *parent = nullptr);
    ~SendRunWindow() override;

    const SendRunForm &form() const { return m_form; }
    QString declaredClass() const { return m_form.className; }
    bool created() const { return m_created; }
    /// The pause after each document but the last (1000 ms).
    void setPauseMs(int ms) { m_pauseMs = ms; }

    /// Fills the rows from the list's header rows, all ticked. False after
    /// "写数据时出现错误,可能是数据库连接中断引起的!".
    bool FormShow();
    void SpeedButton3Click();      ///< 邮件设置 / 短信设置
    void SpeedButton_wglClick();   ///< 网格列
    void SpeedButton10Click();     ///< 删行 (the window's row only)
    void SpeedButton1Click();      ///< 全选
    void SpeedButton2Click();      ///< 反选
    void SpeedButton_okClick();    ///< 发送
    void SpeedButton_cancelClick(); ///< 退出

    Dataset ClientDataSet1;
    DataGrid *DBGridEh1 = nullptr;
    QToolButton *SpeedButton3 = nullptr, *SpeedButton_wgl = nullptr, *SpeedButton10 = nullptr,
                *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton_ok = nullptr,
                *SpeedButton_cancel = nullptr;

    /// The address field of the rows: "E_mail" or "shouji".
    QString addressField() const;

    class Channel;

private:
    void postPending();
    void setTicks(const std::function<bool(bool)> &tick);
    void run(Channel &channel, int n);
    /// Writes `stored` into `column` (fyj, fdx) of the document the list
    /// stands on: one update committed on its own, then the list's row shows
    /// the stored value.
    void mark(const QString &column, const QString &stored);

    SendRunForm m_form;
    docs::DocListWindow *m_list;
    bool m_created = false;
    int m_pauseMs = 1000;
};

} // namespace qv::messaging

/// Registers the four sending windows under the names the lists' 发邮件 and
/// 发短信 buttons open.
void qv_register_messaging_windows();
