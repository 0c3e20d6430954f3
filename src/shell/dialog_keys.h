#pragma once
// The keys of the dialogs: Enter in an input runs the dialog's 确定, except
// in a memo (a new line) and in a combo box whose list is open (Enter then
// only closes the list); Esc closes the dialog. Where a dialog's boxes do not
// all confirm, the dialog names the ones that do.
#include <QObject>

#include <functional>

class QWidget;

namespace qv {

/// What a key pressed in `input` does by the dialogs' rule (an editable
/// combo box's line edit counts as its combo box).
enum class DialogKeyAction { None, Confirm, Close };
DialogKeyAction dialogKeyAction(const QObject *input, int key);

class DialogKeys : public QObject {
public:
    /// Watches every input below `dialog` that exists now.
    DialogKeys(QWidget *dialog, std::function<void()> ok, std::function<void()> close);
    /// Watches `inputs` only; owned by `parent`.
    DialogKeys(const QList<QWidget *> &inputs, QObject *parent, std::function<void()> ok, std::function<void()> close);
    /// Watches one more input.
    void watch(QWidget *input);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_ok, m_close;
};

} // namespace qv
