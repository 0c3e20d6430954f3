#include "platform/core/messages.h"

#include <QDebug>

namespace qv {

namespace {

// Without windows nobody can answer: what would have been shown is logged,
// and a question is declined so nothing goes on that the operator did not
// agree to.
class LogService : public MessageService {
public:
    void info(const QString &text, QWidget *) override { qInfo().noquote() << kInfoCaption << text; }
    bool question(const QString &text, const QString &caption, bool, QWidget *) override
    {
        qWarning().noquote() << caption << text << "(no one to answer: No)";
        return false;
    }
    int exec(QDialog *) override { return 0; }
    void error(const QString &text, QWidget *) override { qWarning().noquote() << kErrorCaption << text; }
};

std::function<std::unique_ptr<MessageService>()> &defaultService()
{
    static std::function<std::unique_ptr<MessageService>()> make;
    return make;
}

std::unique_ptr<MessageService> makeDefault()
{
    if (defaultService())
        return defaultService()();
    return std::make_unique<LogService>();
}

std::unique_ptr<MessageService> &current()
{
    static std::unique_ptr<MessageService> service = makeDefault();
    return service;
}

/// Whether the installed service is the default one (not a caller's own).
bool currentIsDefault = true;

} // namespace

MessageService &messages() { return *current(); }

std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service)
{
    currentIsDefault = !service;
    if (!service)
        service = makeDefault();
    std::swap(current(), service);
    return service;
}

void setDefaultMessageService(std::function<std::unique_ptr<MessageService>()> make)
{
    defaultService() = std::move(make);
    // a service a caller installed (a test's recorder) stays
    if (currentIsDefault)
        current() = makeDefault();
}

void showInfo(const QString &text, QWidget *parent) { messages().info(text, parent); }
bool askYesNo(const QString &text, QWidget *parent) { return messages().question(text, kInfoCaption, true, parent); }
bool askYesNo(const QString &text, bool defaultYes, QWidget *parent)
{
    return messages().question(text, kInfoCaption, defaultYes, parent);
}
bool askConfirm(const QString &text, QWidget *parent)
{
    return messages().question(text, kConfirmCaption, true, parent);
}
int showModal(QDialog *dialog) { return messages().exec(dialog); }
void showError(const QString &text, QWidget *parent)
{
    messages().error(kUncaughtPrefix + QLatin1Char('\n') + text, parent);
}
void showConnectionLost(const QString &why, QWidget *parent)
{
    messages().error(kConnectionLostPrefix + QLatin1Char('\n') + why, parent);
}

} // namespace qv
