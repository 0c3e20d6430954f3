#pragma once
// The dialog side of the pickers (the caller side is pickers.h). A picker
// keeps its own answer: empty while it shows and after any close without a
// choice, the chosen record after a choice. Each picker window answers only
// the caller that showed it, so two windows with their pickers open never
// read each other's choice.
#include <QDialog>

#include <any>
#include <functional>
#include <optional>
#include <utility>

namespace qv {

/// The answer slot of one picker window. A picker class names the record it
/// answers as `Answer`; qv::pick() hands it back typed.
class PickAnswer {
public:
    /// The record of the last choice, nothing when none was made (or the
    /// record is not an `R`).
    template <class R> std::optional<R> answer() const
    {
        if (const R *r = std::any_cast<R>(&m_answer))
            return *r;
        Q_ASSERT_X(!m_answer.has_value(), "PickAnswer", "a picker answered another record than its caller reads");
        return std::nullopt;
    }
    bool answered() const { return m_answer.has_value(); }

protected:
    void clearAnswer() { m_answer.reset(); }
    void setAnswer(std::any answer) { m_answer = std::move(answer); }

private:
    std::any m_answer;
};

class PickerDialog : public QDialog, public PickAnswer {
    Q_OBJECT
public:
    /// Showing: the answer of an earlier showing goes. Pickers extend it.
    virtual void FormShow() { clearAnswer(); }
    /// Shows the picker modally (FormShow first); closes it when the modal
    /// loop ended without a close. A picker that asked to close while it was
    /// made (closeAtShowing) closes at once instead of showing.
    int run();
    void done(int r) override;

protected:
    explicit PickerDialog(QWidget *parent);
    ~PickerDialog() override;
    /// A choice: keeps `answer` and closes with accept.
    void acceptChoice(std::any answer);
    /// Enter in `boxes` runs `ok` (the picker's 确定; in a combo box only
    /// while its list is closed), Esc there closes the picker.
    void confirmOnEnter(const QList<QWidget *> &boxes, std::function<void()> ok);
    /// A failure while the picker is made (or in FormShow): the next run()
    /// closes the picker without a choice and without showing it, as a close
    /// request the picker posts itself ends the showing at once. Later
    /// showings open normally.
    void closeAtShowing() { m_closeAtShowing = true; }

private:
    bool m_closed = false;
    bool m_closeAtShowing = false;
};

} // namespace qv
