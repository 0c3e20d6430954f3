#pragma once
// What a step does with an error it does not handle itself: a value the
// windows and the frames' configurations declare, told by
// qv::reportFailure / qv::runReporting (shell/handler_guard.h).
#include <QString>

namespace qv {

/// What a step does with an error it does not handle itself, declared by the
/// window (or the frame's configuration) that runs the step:
/// - message(text): the information box "信息框" with the window's own text
///   (a refusal still shows its own);
/// - errorDisplay(): the step catches nothing; the error goes on to the
///   application's error display with its own text (reportUncaught), a
///   refusal or a posting function's answer to 信息框 as with runGuarded;
/// - ignored(): nothing is said (a lost connection is still opened again);
///   a refusal, the step's own message, still shows its text.
class OnFailure {
public:
    enum class Kind { Message, ErrorDisplay, Ignored };
    static OnFailure message(const QString &text) { return OnFailure(Kind::Message, text); }
    static OnFailure errorDisplay() { return OnFailure(Kind::ErrorDisplay, {}); }
    static OnFailure ignored() { return OnFailure(Kind::Ignored, {}); }
    Kind kind() const { return m_kind; }
    const QString &text() const { return m_text; }
    bool operator==(const OnFailure &) const = default;

private:
    OnFailure(Kind kind, const QString &text) : m_kind(kind), m_text(text) {}
    Kind m_kind;
    QString m_text;
};

} // namespace qv
