#pragma once
// The dialog side of the picker protocol (the caller side is pickers.h): the
// caller's counter `efficient` is 0 while the picker shows, goes up once for
// a choice and once when the picker closes, however it closes; so 2 means a
// choice was made.
#include <QDialog>

namespace qv {

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    /// Showing: the counter starts again. Pickers extend it.
    virtual void FormShow() { resetCount(); }
    /// Shows the picker modally (FormShow first) and counts its closing.
    int run();
    void done(int r) override;

protected:
    /// `efficient` may be null (a picker whose caller does not count).
    PickerDialog(int *efficient, QWidget *parent);
    void resetCount();
    /// A choice: counts it and closes with accept.
    void acceptChoice();

private:
    int *m_efficient;
    bool m_closed = false;
};

} // namespace qv
