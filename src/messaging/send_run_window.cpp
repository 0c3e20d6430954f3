/*
 * Copies the documents of an order or shipment list into a grid of its own and sends an e-mail or
 * SMS for the ticked ones. FormShow fills the grid; SpeedButton_okClick counts the rows to send,
 * asks, creates a Channel and calls its start. Only when that succeeds does run go through the
 * rows, placing the list's header on each document before the channel sends it. The result, "Y" or
 * "N", goes to the database, the header's row and the grid. The channel keeps the settings read in
 * start for its send calls.
 */
#include "messaging/send_run_window.h"
#include "platform/ui/child_links.h"

#include "documents/doc_list_window.h"
#include "documents/doc_source_picker.h"
#include "messaging/send_settings_dialog.h"
#include "messaging/sms_gateway.h"
#include "messaging/sp_mail.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/tool_button.h"
#include "shell/cur_sz.h"
#include "shell/help_window.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_jdt.h"
#include "shell/sp_report_services.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <stdexcept>

namespace qv::messaging {

namespace {

const QString kChecked = QStringLiteral("checkbox");
const QString kStatus = QStringLiteral("zt");
const QString kShowFailed = QStringLiteral("写数据时出现错误,可能是数据库连接中断引起的!");
const QString kOpenFailed = QStringLiteral("打开时出现错误,可能是数据库连接中断引起的!");

/// The document the list's header stands on.
SendDocument currentDocument(Dataset *header)
{
    // The caller must have placed the header on the document first. The fields are copied, so
    // moving the header later does not change the result.
    SendDocument d;
    d.djbh = header->str(QStringLiteral("djbh"));
    d.kdrq = header->value(QStringLiteral("kdrq"));
    d.wldwbh = header->str(QStringLiteral("wldwbh"));
    d.wldwmc = header->str(QStringLiteral("wldwmc"));
    d.ze = header->num(QStringLiteral("ze"));
    return d;
}

} // namespace

// --- the channels --------------------------------------------------------------------------

/// What a channel does in a run: start() before the progress dialog (the
/// settings, the connection or the balance; false after its message, nothing
/// sent), then send() per document with the list standing on it.
class SendRunWindow::Channel {
public:
    // Sent and Refused are both counted and the run goes on; Ended stops it at once, without the
    // closing summary and without marking the document.
    enum Outcome { Sent, Refused, Ended };
    virtual ~Channel() = default;
    // n is the number of messages the run will attempt. SMS compares it with the remaining
    // balance, mail ignores it.
    virtual bool start(int n) = 0;
    /// Ended: the run stops here after the channel's message.
    virtual Outcome send(const SendDocument &doc, const QString &address) = 0;
    /// Any other failure inside the run.
    virtual QString failure() const = 0;
    // The column of the document table that takes the "Y" or "N" of this channel.
    virtual QString statusColumn() const = 0;

protected:
    /// The settings row `key` into m_settings; false after a message: the
    /// channel's failure, or `missing` when the row has no account.
    bool readSettings(const QString &key, const QString &missing, QWidget *window)
    {
        try {
            m_settings = read_send_settings(conn(kConnAccountSet), key);
        } catch (const std::exception &) {
            ensureConnected(kConnAccountSet);
            showInfo(failure(), window);
            return false;
        }
        // A row without an account name counts as not set up, so the user is pointed to the
        // settings instead of getting an error.
        if (m_settings.fjyxzh.isEmpty()) {
            showInfo(missing, window);
            return false;
        }
        return true;
    }
    // Filled by readSettings during start; send relies on it, so start has to succeed first.
    SendSettings m_settings;
};

namespace {

// Sends each document as an e-mail, with its printout attached as a spreadsheet, a picture, both
// or neither. start settles what can fail for the whole run, in order: settings, mail connection,
// attachment folder, report template. send then only prints and mails.
class MailChannel : public SendRunWindow::Channel {
public:
    MailChannel(const SendRunForm &form, docs::DocListWindow *list, QWidget *window)
        : m_form(form), m_list(list), m_window(window)
    {
    }

    bool start(int) override
    {
        if (!readSettings(m_form.settingsKey, QStringLiteral("请先到邮件设置里面进行设置!"), m_window))
            return false;
        QString password;
        bool connected = false;
        // Decoding the password and connecting share one try block, so a failure of either ends in
        // the same connection message.
        try {
            password = m_settings.password();
            connected = mail_connect(m_settings.fjyxfwq, smtp_port(m_settings.dk), m_settings.ssl,
                                     smtp_user_name(m_settings.fjyxzh), password);
        } catch (const std::exception &) {
            connected = false; // a stored password that is no scrambled form
        }
        if (!connected) {
            showInfo(QStringLiteral("连接发件邮箱服务器失败!"), m_window);
            return false;
        }
        // Done once per run and only after the connection stands, so a failed connection leaves
        // the files of the previous run in place.
        if (!reset_attachment_folder()) {
            showInfo(failure(), m_window);
            return false;
        }
        m_excel = m_settings.flag(QStringLiteral("excel"));
        m_jpg = m_settings.flag(QStringLiteral("jpg"));
        if (!m_excel && !m_jpg)
            return true; // nothing is printed: no template needed
        // Without a host the run does not start, and this method adds no message of its own.
        m_host = reportHostFor(m_window);
        if (!m_host)
            return false;
        if (!m_host->loadForFiles(m_list->printJob())) {
            showInfo(kReportError, m_window);
            return false;
        }
        return true;
    }

    Outcome send(const SendDocument &doc, const QString &address) override
    {
        // One time serves subject and body, so [当前时间] reads the same in both.
        const QDateTime now = QDateTime::currentDateTime();
        const QString subject = fill_placeholders(m_settings.fjzt, doc, m_form.words, now);
        const QString body = fill_placeholders(m_settings.fjzw, doc, m_form.words, now);
        // An unwanted format leaves its path empty, and mail_send receives the empty text.
        QString xls, jpg;
        if (m_excel || m_jpg) {
            try {
                // Works on the document on which run has placed the list. A failure here ends the
                // whole run instead of counting as a refusal.
                m_list->get_mx();
            } catch (const std::exception &e) {
                ensureConnected(kConnAccountSet);
                showInfo(qv::failureText(e, QStringLiteral("查询出现错误,可能是数据库连接中断引起的!")), m_window);
                return Ended;
            }
            // the list's own print: its key, datasets and memos, the
            // customer's copy without prices included (it tells a failure)
            const std::optional<ReportJob> job = m_list->documentPrintJob();
            // An empty job has already been reported by the list, hence no second message.
            if (!job)
                return Ended;
            // A file that cannot be produced stops the run before the mail goes out, so no message
            // is sent without an attachment the settings ask for.
            if (m_excel && !write(*job, ReportFileFormat::Xls, doc.djbh, QStringLiteral(".xls"), &xls)) {
                showInfo(QStringLiteral("生成单据编号") + doc.djbh + QStringLiteral("excel格式时出错!"), m_window);
                return Ended;
            }
            if (m_jpg && !write(*job, ReportFileFormat::Jpeg, doc.djbh, QStringLiteral(".jpg"), &jpg)) {
                showInfo(QStringLiteral("生成单据编号") + doc.djbh + QStringLiteral("jpg格式时出错!"), m_window);
                return Ended;
            }
        }
        // A mail that is not accepted counts as failed for this document only; the run continues
        // with the next one.
        return mail_send(m_settings.fjyxzh, address, xls, jpg, body, subject) ? Sent : Refused;
    }

    QString failure() const override { return QStringLiteral("发送邮件时出现错误!"); }
    QString statusColumn() const override { return QStringLiteral("fyj"); }

private:
    /// append/<djbh><suffix>; a number that is no safe file name is refused.
    bool write(const ReportJob &job, ReportFileFormat format, const QString &djbh, const QString &suffix,
               QString *file)
    {
        // The number becomes part of a file name, so it is tested before the path is formed.
        // Blanks at either end are refused as well: " A1" produces no file.
        if (!goodsNumberIsSafePath(djbh) || djbh != djbh.trimmed())
            return false;
        *file = attachment_folder() + QLatin1Char('/') + djbh + suffix;
        return m_host->writeToFile(job, format, *file);
    }

    const SendRunForm &m_form;
    docs::DocListWindow *m_list;
    QWidget *m_window;
    // Set by start only if at least one format is wanted. write uses it without a test, and send
    // calls write only under the same two flags.
    ReportHost *m_host = nullptr;
    bool m_excel = false, m_jpg = false;
};

// Sends each document as a text message. start decodes the password once and asks for the balance,
// so a run that the account cannot cover is turned down before the first message.
class SmsChannel : public SendRunWindow::Channel {
public:
    SmsChannel(const SendRunForm &form, QWidget *window) : m_form(form), m_window(window) {}

    bool start(int n) override
    {
        const QString queryFailed = QStringLiteral("查询剩余短信数量时发生错误!");
        if (!readSettings(m_form.settingsKey, QStringLiteral("请先到短信设置里面进行设置!"), m_window))
            return false;
        try {
            m_password = m_settings.password();
        } catch (const std::exception &) {
            showInfo(queryFailed, m_window);
            return false;
        }
        // The same account, password and server value that send uses later, so this query also
        // tries out the login.
        const SmsReply reply = sms_query_balance(m_settings.fjyxzh, m_password, m_settings.fjyxfwq);
        // FailedReply has its own short message; a failed request or an unreadable balance gets
        // the detailed one further down.
        if (reply.status == SmsReply::FailedReply) {
            showInfo(QStringLiteral("查询剩余短信数量失败!"), m_window);
            return false;
        }
        bool whole = false;
        // The whole text has to be an integer: " 120 " gives 120, while "12.5" or an empty text
        // leaves whole false and is treated as a failed query.
        const qlonglong balance = reply.balance.trimmed().toLongLong(&whole);
        if (reply.status == SmsReply::FailedRequest || !whole) {
            showInfo(sms_failure_text(queryFailed, reply), m_window);
            return false;
        }
        // A balance equal to n is enough. With 5 left and 6 to send, nothing is sent at all.
        if (balance < n) {
            showInfo(QStringLiteral("剩余短信条数:") + reply.balance + QStringLiteral(",不够用于这次发送!"), m_window);
            return false;
        }
        return true;
    }

    Outcome send(const SendDocument &doc, const QString &address) override
    {
        const QString text = fill_placeholders(m_settings.fjzw, doc, m_form.words, QDateTime::currentDateTime());
        const SmsReply reply = sms_send(m_settings.fjyxzh, m_password, m_settings.fjyxfwq, text, address);
        // A request that failed ends the run, as the following ones would probably fare no better;
        // any other reply than Good counts against this document only.
        if (reply.status == SmsReply::FailedRequest) {
            showInfo(sms_failure_text(failure(), reply), m_window);
            return Ended;
        }
        return reply.status == SmsReply::Good ? Sent : Refused;
    }

    QString failure() const override { return QStringLiteral("发送手机时出现错误!"); }
    QString statusColumn() const override { return QStringLiteral("fdx"); }

private:
    const SendRunForm &m_form;
    QWidget *m_window;
    QString m_password;
};

} // namespace

// --- the attachments folder -------------------------------------------------------------

QString attachment_folder() { return dataFile(QStringLiteral("append")); }

// Leaves an empty attachment folder behind or returns false, whatever stood at the path before.
bool reset_attachment_folder()
{
    const QString dir = attachment_folder();
    const QFileInfo info(dir);
    // A plain file at this path is deleted as a file. A folder, a symbolic link or nothing at all
    // goes to removeFolder.
    if (info.exists() && !info.isDir() && !info.isSymLink())
        QFile::remove(dir);
    else
        removeFolder(dir);
    // Creating the folder is not enough: it must also prove empty, hidden and system entries
    // included, so a file that could not be removed makes the reset fail.
    return makePrivateFolder(dir) && QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// --- the window ---------------------------------------------------------------------------

SendRunWindow::SendRunWindow(const SendRunForm &form, docs::DocListWindow *list, QWidget *parent)
    : QDialog(parent), m_form(form), m_list(list)
{
    const bool mail = form.channel == SendChannel::Mail;
    // Drops the leading T of the class name: "Tsp_cgddgl_fyj_frm" becomes "sp_cgddgl_fyj_frm".
    setObjectName(form.className.mid(1));
    setWindowTitle(mail ? QStringLiteral("发邮件") : QStringLiteral("发短信"));
    resize(900, 500);

    ClientDataSet1.addField(kChecked, FieldType::Boolean, QStringLiteral("发送(选中则发送)"));
    ClientDataSet1.addField(QStringLiteral("djbh"), FieldType::String, QStringLiteral("单据编号"), 100);
    ClientDataSet1.addField(QStringLiteral("kdrq"), FieldType::DateTime, form.words.date);
    ClientDataSet1.addField(QStringLiteral("wldwbh"), FieldType::String, form.words.partnerNo, 100);
    ClientDataSet1.addField(QStringLiteral("wldwmc"), FieldType::String, form.words.partnerName, 100);
    ClientDataSet1.addField(QStringLiteral("ze"), FieldType::Float, QStringLiteral("总额"));
    ClientDataSet1.addField(kStatus, FieldType::String, QStringLiteral("发送状态"), 100);
    ClientDataSet1.addField(addressField(), FieldType::String, mail ? QStringLiteral("E_mail") : QStringLiteral("手机"),
                            100);
    // Comes after the last addField, since the dataset is created from the fields declared so far.
    ClientDataSet1.createDataset();

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(kChecked, QStringLiteral("发送(选中则发送)"), 100)->setColor(kEditableColor);
    // Every column added here is read-only, which leaves the tick as the only cell the user can
    // change. The status is shown last, after the address.
    for (const Field *f : {ClientDataSet1.field(QStringLiteral("djbh")), ClientDataSet1.field(QStringLiteral("kdrq")),
                           ClientDataSet1.field(QStringLiteral("wldwbh")), ClientDataSet1.field(QStringLiteral("wldwmc")),
                           ClientDataSet1.field(QStringLiteral("ze")), ClientDataSet1.field(addressField()),
                           ClientDataSet1.field(kStatus)})
        DBGridEh1->addColumn(f->name(), f->label(), f->name() == QLatin1String("wldwmc") ? 160 : 100)->setReadOnly(true);
    DBGridEh1->setDataset(&ClientDataSet1);
    DBGridEh1->setAllowInsert(false);
    // Esc closes the window even while a tick is being changed
    docs::closeOnEscape(DBGridEh1, this);

    SpeedButton3 = qv::toolBarButton(this, QStringLiteral("SpeedButton3"), mail ? QStringLiteral("邮件设置&C") : QStringLiteral("短信设置&C"));
    SpeedButton_wgl = qv::toolBarButton(this, QStringLiteral("SpeedButton_wgl"), QStringLiteral("网格列&T"));
    SpeedButton10 = qv::toolBarButton(this, QStringLiteral("SpeedButton10"), QStringLiteral("删行&D"));
    SpeedButton1 = qv::toolBarButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("全选&B"));
    SpeedButton2 = qv::toolBarButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("反选&F"));
    SpeedButton_ok = qv::toolBarButton(this, QStringLiteral("SpeedButton_ok"), QStringLiteral("发送&Y"));
    SpeedButton_cancel = qv::toolBarButton(this, QStringLiteral("SpeedButton_cancel"), QStringLiteral("退出Q"));
    auto *buttons = new QHBoxLayout;
    for (QToolButton *b : {SpeedButton3, SpeedButton_wgl, SpeedButton10, SpeedButton1, SpeedButton2})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(SpeedButton_ok);
    buttons->addWidget(SpeedButton_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    layout->addLayout(buttons);

    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton_wgl, &QToolButton::clicked, this, [this] { SpeedButton_wglClick(); });
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton_ok, &QToolButton::clicked, this, [this] { SpeedButton_okClick(); });
    connect(SpeedButton_cancel, &QToolButton::clicked, this, [this] { SpeedButton_cancelClick(); });
    // The partner word tells the two families apart, because e-mail and SMS windows of one family
    // share the same words.
    help::setWindowTopic(this, m_form.words.partnerNo == orderWords().partnerNo
                                   ? QStringLiteral("采购管理\\采购订单\\发送单据")
                                   : QStringLiteral("销售管理\\销售出货\\发送单据"));

    // If the formats or the layout cannot be loaded, m_created stays false and the opener drops
    // the window without showing it.
    try {
        set_field_formats(&ClientDataSet1, QStringLiteral("je"), QStringLiteral("ze"));
        if (!load_grid_layout(m_form.layoutKey, DBGridEh1, false)) {
            showInfo(kGridLayoutLoadError, this);
            return;
        }
        m_created = true;
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kOpenFailed), this);
    }
}

// its children's handlers end first (docs/window-rules.md)
SendRunWindow::~SendRunWindow() { qv::cutChildLinks(this); }

QString SendRunWindow::addressField() const
{
    // The name of the field in this window's dataset. The list's own mail column is written
    // e_mail, so FormShow keeps a separate name for reading it.
    return m_form.channel == SendChannel::Mail ? QStringLiteral("E_mail") : QStringLiteral("shouji");
}

bool SendRunWindow::FormShow()
{
    try {
        // Controls stay disabled while the rows are rebuilt, so the grid does not follow each
        // append. The handler below enables them again only if the failure came before the regular
        // call.
        ClientDataSet1.disableControls();
        ClientDataSet1.removeAll();
        ClientDataSet1.commitUpdates();
        // the list's rows are read where they stand: the list does not move
        Dataset *header = m_list ? m_list->headerQuery() : nullptr;
        // A missing or closed list is no error: the grid just stays empty and the window opens.
        if (header && header->isOpen()) {
            const QString listAddress = m_form.channel == SendChannel::Mail ? QStringLiteral("e_mail")
                                                                            : QStringLiteral("shouji");
            const QStringList copied = {QStringLiteral("djbh"), QStringLiteral("kdrq"), QStringLiteral("wldwbh"),
                                        QStringLiteral("wldwmc"), QStringLiteral("ze")};
            // Rows are read by number, so the header's current row, which the list window shows,
            // is left where it is.
            const int rows = header->recordCount();
            for (int row = 0; row < rows; ++row) {
                ClientDataSet1.append();
                // Every row starts ticked, also one without an address; the count before sending
                // passes over those.
                ClientDataSet1.setValue(kChecked, true);
                for (const QString &f : copied)
                    ClientDataSet1.setValue(f, header->valueAt(row, header->fieldIndex(f)));
                ClientDataSet1.setValue(addressField(),
                                        header->valueAt(row, header->fieldIndex(listAddress)).toString());
                ClientDataSet1.post();
            }
        }
        ClientDataSet1.enableControls();
        ClientDataSet1.first();
        setup_grid(DBGridEh1, QStringLiteral("checkbox,zt"), QStringLiteral("cli"), true);
        add_count_footer(DBGridEh1, false);
        set_footer_format(DBGridEh1, QStringLiteral("合计"), QStringLiteral("ze"), cur_sz.je);
        return true;
    } catch (const std::exception &e) {
        if (ClientDataSet1.controlsDisabled())
            ClientDataSet1.enableControls();
        // Before the message, so that the connection has been seen to by the time the user
        // continues.
        ensureConnected(kConnAccountSet);
        showInfo(qv::failureText(e, kShowFailed), this);
        return false;
    }
}

void SendRunWindow::postPending()
{
    // The open cell editor goes first, then the row. Without this a tick changed a moment ago
    // would be missing when the rows are counted or altered.
    DBGridEh1->commitEditor();
    ClientDataSet1.post();
}

// Replaces each row's tick with what the given function makes of the old one. Select all ignores
// the old value, invert negates it.
void SendRunWindow::setTicks(const std::function<bool(bool)> &tick)
{
    postPending();
    const int f = ClientDataSet1.fieldIndex(kChecked);
    ClientDataSet1.disableControls();
    for (int row = 0; row < ClientDataSet1.recordCount(); ++row)
        ClientDataSet1.setValueAt(row, f, tick(ClientDataSet1.valueAt(row, f).toBool()));
    ClientDataSet1.post();
    ClientDataSet1.enableControls();
    // Puts the cursor back on the first row, whichever row was current before.
    ClientDataSet1.first();
}

void SendRunWindow::SpeedButton1Click() { setTicks([](bool) { return true; }); }
void SendRunWindow::SpeedButton2Click() { setTicks([](bool on) { return !on; }); }

void SendRunWindow::SpeedButton10Click()
{
    postPending();
    // Both tests are needed: there may be no rows, or rows without a current one.
    if (ClientDataSet1.isEmpty() || ClientDataSet1.currentRow() < 0) {
        showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    // Takes the row out of this window's copy only; the document itself and the list are not
    // touched.
    ClientDataSet1.remove();
    ClientDataSet1.commitUpdates();
}

// start reads the settings row anew for each run, so a change made here applies to the next
// sending without reopening the window.
void SendRunWindow::SpeedButton3Click() { open_send_settings(m_form.settingsKey, this); }

void SendRunWindow::SpeedButton_wglClick()
{
    show_grid_columns(DBGridEh1, m_form.layoutKey, m_form.layoutCaption);
}

void SendRunWindow::SpeedButton_cancelClick() { reject(); }

void SendRunWindow::SpeedButton_okClick()
{
    const bool mail = m_form.channel == SendChannel::Mail;
    int n = 0;
    try {
        postPending();
        const int f = ClientDataSet1.fieldIndex(kChecked);
        const int a = ClientDataSet1.fieldIndex(addressField());
        // A row counts if it is ticked and has an address, the same test run uses to collect its
        // rows. Of 10 rows with 8 ticked, 2 of those without an address, n is 6.
        for (int row = 0; row < ClientDataSet1.recordCount(); ++row)
            if (ClientDataSet1.valueAt(row, f).toBool() && !ClientDataSet1.valueAt(row, a).toString().isEmpty())
                ++n;
        ClientDataSet1.first();
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("计算有多少数据时出现错误!")), this);
        return;
    }
    if (n == 0) {
        showInfo(mail ? QStringLiteral("请至少选择1项有E_mail的数据进行发送!")
                      : QStringLiteral("请至少选择1项有手机的数据进行发送!"),
                 this);
        return;
    }
    if (!askYesNo(mail ? QStringLiteral("将会发送网格中的%1封邮件,真的要继续吗?").arg(n)
                       : QStringLiteral("将会向网格中的%1项发送短信,真的要继续吗?").arg(n),
                  this))
        return;
    // Checked once here, since run and MailChannel use the list without testing it again.
    if (!m_list)
        return;
    std::unique_ptr<Channel> channel;
    if (mail)
        channel = std::make_unique<MailChannel>(m_form, m_list, this);
    else
        channel = std::make_unique<SmsChannel>(m_form, this);
    // When start returns false the user has been told why and nothing has been sent, so there is
    // nothing to clean up.
    if (channel->start(n))
        run(*channel, n);
}

// Sends the collected rows one by one and records each result at once, so a run that breaks off
// leaves the documents already handled marked. Only a run that gets through all rows shows the
// summary.
void SendRunWindow::run(Channel &channel, int n)
{
    Dataset *header = m_list->headerQuery();
    const int checked = ClientDataSet1.fieldIndex(kChecked);
    const int address = ClientDataSet1.fieldIndex(addressField());
    int tried = 0, sent = 0, failed = 0;
    // Held in an optional so that the progress display can be ended before the final message; an
    // early return ends it through the destructor.
    std::optional<ProgressRun> progress(std::in_place, n);
    // the window's rows that go, in the order shown
    QList<int> rows;
    for (int row = 0; row < ClientDataSet1.recordCount(); ++row)
        if (ClientDataSet1.valueAt(row, checked).toBool() && !ClientDataSet1.valueAt(row, address).toString().isEmpty())
            rows << row;
    try {
        for (int i = 0; i < rows.size(); ++i) {
            const int row = rows.at(i);
            // Counted before the document is looked up. In the summary tried equals sent plus
            // failed, because the other outcomes return early: 3 rows with one refusal give 3, 2
            // and 1.
            ++tried;
            const QString djbh = ClientDataSet1.valueAt(row, ClientDataSet1.fieldIndex(QStringLiteral("djbh"))).toString();
            // The channel reads the document and its printout from the list's current row, so the
            // list must stand on it. A number no longer found there ends the run.
            if (!header->locate(QStringLiteral("djbh"), {djbh}, true)) {
                showInfo(QStringLiteral("未找到单据编号") + djbh, this);
                return;
            }
            const Channel::Outcome outcome =
                channel.send(currentDocument(header), ClientDataSet1.valueAt(row, address).toString());
            if (outcome == Channel::Ended)
                return;
            const QString stored = outcome == Channel::Sent ? QStringLiteral("Y") : QStringLiteral("N");
            (outcome == Channel::Sent ? sent : failed)++;
            // the document, then the row: both say the last attempt
            header->locate(QStringLiteral("djbh"), {djbh}, true);
            // mark takes the number from the header's current row, and send has worked with the
            // list in the meantime, hence the repeated locate just above.
            mark(channel.statusColumn(), stored);
            ClientDataSet1.setValueAt(row, ClientDataSet1.fieldIndex(kStatus), stored);
            ClientDataSet1.post();
            // Asked only after the result has been stored, so a stop does not leave the document
            // just handled without its mark.
            if (!progress->step())
                return; // 中断: after this document
            // The pause falls between two documents and not after the last: 3 rows mean 2 pauses.
            // A value of 0 or less turns it off.
            if (i + 1 < rows.size() && m_pauseMs > 0) {
                // A local event loop waits without freezing the interface, so the run can be
                // interrupted meanwhile; that is why stopped() is asked afterwards.
                QEventLoop wait;
                QTimer::singleShot(m_pauseMs, &wait, &QEventLoop::quit);
                wait.exec();
                if (progress->stopped())
                    return;
            }
        }
    } catch (const std::exception &) {
        ensureConnected(kConnAccountSet);
        // Ended before the message so that the progress display does not stay open beside it.
        progress.reset();
        showInfo(channel.failure(), this);
        return;
    }
    progress.reset();
    showInfo(QStringLiteral("共需发送%1,已成功发送%2,发送失败%3").arg(tried).arg(sent).arg(failed), this);
}

void SendRunWindow::mark(const QString &column, const QString &stored)
{
    Dataset *header = m_list->headerQuery();
    // The number is bound as a value, while table and column are identifiers and have to be put
    // into the statement text.
    const QString djbh = header->str(QStringLiteral("djbh"));
    // One statement, committed on its own: nothing of the list's copy of the
    // row is written back. The column is the program's own (fyj or fdx), the
    // table the list's kind's.
    qv::exec(conn(kConnAccountSet),
             QStringLiteral("update %1 set %2 = :v where djbh = :djbh").arg(quoteIdent(m_list->kind().headerTable), column),
             {{"v", stored}, {"djbh", djbh}});
    // Reached only if the update went through, so the list's row does not show a result the
    // database has not taken.
    header->setStoredRow({{column, stored}});
}

} // namespace qv::messaging
