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

const QChar kEllipsis(0x2026);

/// The first `n` characters of `s`, one fewer when the cut would split a
/// surrogate pair.
QString headOf(const QString &s, qsizetype n)
{
    if (n > 0 && n < s.size() && s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

/// The last `n` characters of `s`, one fewer when the cut would split a
/// surrogate pair.
QString tailOf(const QString &s, qsizetype n)
{
    if (n > 0 && n < s.size() && s.at(s.size() - n).isLowSurrogate())
        --n;
    return s.right(n);
}

/// `s` in at most `bound` characters: whole, or its beginning and its end
/// around "…".
QString middleCut(const QString &s, qsizetype bound)
{
    if (s.size() <= bound)
        return s;
    const qsizetype head = bound / 2;
    return headOf(s, head) + kEllipsis + tailOf(s, bound - head - 1);
}

} // namespace

QString messageValue(const QString &value) { return middleCut(value, kMessageMaxValueChars); }

QString messageText(const QString &text)
{
    if (text.size() <= kMessageMaxLineChars && !text.contains(QLatin1Char('\n')))
        return text; // every ordinary message
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > kMessageMaxLines) {
        lines.resize(kMessageMaxLines - 1);
        lines.append(QString(kEllipsis));
    }
    for (QString &line : lines)
        line = middleCut(line, kMessageMaxLineChars);
    QString out = lines.join(QLatin1Char('\n'));
    if (out.size() > kMessageMaxChars)
        out = headOf(out, kMessageMaxChars - 1) + kEllipsis;
    return out;
}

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

void showInfo(const QString &text, QWidget *parent) { messages().info(messageText(text), parent); }
bool askYesNo(const QString &text, QWidget *parent)
{
    return messages().question(messageText(text), kInfoCaption, true, parent);
}
bool askYesNo(const QString &text, bool defaultYes, QWidget *parent)
{
    return messages().question(messageText(text), kInfoCaption, defaultYes, parent);
}
RunAnswer MessageService::runQuestion(const QString &text, QWidget *parent)
{
    return question(text, kInfoCaption, true, parent) ? RunAnswer::Yes : RunAnswer::No;
}
RunAnswer askInRun(const QString &text, QWidget *parent) { return messages().runQuestion(messageText(text), parent); }
bool askConfirm(const QString &text, QWidget *parent)
{
    return messages().question(messageText(text), kConfirmCaption, true, parent);
}
int showModal(QDialog *dialog) { return messages().exec(dialog); }
void showError(const QString &text, QWidget *parent)
{
    messages().error(messageText(kUncaughtPrefix + QLatin1Char('\n') + text), parent);
}
void showConnectionLost(const QString &why, QWidget *parent)
{
    messages().error(messageText(kConnectionLostPrefix + QLatin1Char('\n') + why), parent);
}

} // namespace qv
