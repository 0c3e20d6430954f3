// The four sending windows, registered under the names the 发邮件 and 发短信
// buttons of the purchase-order and shipment lists open.
#include "messaging/send_run_window.h"

#include "purchase/sp_cgddgl.h"
#include "sales/sp_xschgl.h"
#include "shell/actionregistry.h"

namespace qv::messaging {

namespace {

// Builds the names of one window from its family and channel. For "cgddgl" and Mail the suffix is
// "fyj", which gives Tsp_cgddgl_fyj_frm, cgddgl_fyj and sp_cgddgl_frmfyj.
SendRunForm form(const char *family, SendChannel channel, const DocWords &words,
                 std::function<docs::DocListWindow *()> list)
{
    const QString suffix = channel == SendChannel::Mail ? QStringLiteral("fyj") : QStringLiteral("fdx");
    const QString name = QString::fromLatin1(family);
    return {QStringLiteral("Tsp_%1_%2_frm").arg(name, suffix),
            channel,
            QStringLiteral("%1_%2").arg(name, suffix),
            QStringLiteral("sp_%1_frm%2").arg(name, suffix),
            suffix,
            words,
            std::move(list)};
}

// The global is read when the function is called, not at registration, so the action gets the list
// window that exists at that moment.
docs::DocListWindow *orderList() { return sp_cgddgl_frm; }
docs::DocListWindow *shipmentList() { return sp_xschgl_frm; }

} // namespace

const QList<SendRunForm> &sendRunForms()
{
    // Static because the registered actions keep references to these elements.
    static const QList<SendRunForm> forms = {
        form("cgddgl", SendChannel::Mail, orderWords(), orderList),
        form("cgddgl", SendChannel::Sms, orderWords(), orderList),
        form("xschgl", SendChannel::Mail, shipmentWords(), shipmentList),
        form("xschgl", SendChannel::Sms, shipmentWords(), shipmentList),
    };
    return forms;
}

const SendRunForm *sendRunForm(const QString &className)
{
    for (const SendRunForm &f : sendRunForms())
        if (f.className == className)
            return &f;
    return nullptr;
}

} // namespace qv::messaging

void qv_register_messaging_windows()
{
    using namespace qv::messaging;
    // Capturing f by reference works since it names an element of the static list, not a loop
    // copy.
    for (const SendRunForm &f : sendRunForms())
        qv::registerAction(f.className, [&f] {
            qv::docs::DocListWindow *list = f.list ? f.list() : nullptr;
            if (!list)
                return;
            SendRunWindow w(f, list, qv::modalParent());
            // created() is tested first: a window whose constructor failed has shown its message
            // and must not be filled or run.
            if (!w.created() || !w.FormShow())
                return;
            qv::showModal(&w);
        });
}
