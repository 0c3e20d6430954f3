#pragma once
// The keys of the dialogs: Enter in an edit box, check box, radio button,
// spin or date box runs the dialog's 确定; in a combo box only while its list
// is closed (Enter then only closes the list); Esc closes the dialog.
#include <QObject>

#include <functional>

class QWidget;

namespace qv {

class DialogKeys : public QObject {
public:
    /// Watches every input below `dialog` that exists now.
    DialogKeys(QWidget *dialog, std::function<void()> ok, std::function<void()> close);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_ok, m_close;
};

} // namespace qv
