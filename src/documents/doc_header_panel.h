#pragma once
// DocHeaderPanel — the header of a document edit window: one box per
// declared HeaderField (with its caption, its picker button, the time box of
// a moment), laid out on rows 1 to 4 of the window, and the money group
// GroupBox53 holding the fields of row 0. It reads and writes the boxes as
// texts (a date yyyy-MM-dd, a flag "Y"/"N", a choice its item), empties them
// for a new document and fills them from a stored header row. The boxes are
// direct children of the window (of the money group for row 0), so a look-up
// by object name finds them before the goods view's boxes of the same names.
#include "documents/doc_edit_config.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QString>

#include <functional>

class QColor;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QTimeEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace qv::docs {

class DocHeaderPanel {
public:
    /// The panel of `fields`, which outlive it (the window's configuration).
    explicit DocHeaderPanel(const QList<HeaderField> &fields) : m_fields(fields) {}

    /// Makes the boxes: rows 1 to 4 as four rows of `main` (with `hints`),
    /// row 0 in the money group captioned `moneyCaption` (made only when a
    /// field is on row 0; the window places it). `watcher` filters the keys
    /// and focus of the staff and partner boxes; `choiceChanged` runs when
    /// the operator picks another item of a Choice field.
    void build(QWidget *window, QVBoxLayout *main, const QString &moneyCaption, const QList<HeaderHint> &hints,
               QObject *watcher, std::function<void()> choiceChanged);

    /// The money group GroupBox53, or null without fields on row 0.
    QGroupBox *moneyGroup() const { return m_money; }
    bool moneyShown() const;
    /// The field is in the money group.
    static bool inMoneyGroup(const HeaderField &f) { return f.row == 0; }

    QWidget *box(const QString &field) const { return m_boxes.value(field); }
    QLabel *caption(const QString &field) const { return m_captions.value(field); }
    QToolButton *button(const QString &name) const { return m_buttons.value(name); }
    QLineEdit *edit(const QString &field) const;
    QComboBox *combo(const QString &field) const;
    /// The field whose box is `box`, or null.
    const HeaderField *fieldOfBox(const QObject *box) const;

    /// The box's text, trimmed (a drop-down's text, a choice's item).
    QString text(const HeaderField &f) const;
    /// Puts `value` into the box (a flag ticks on "Y", a choice picks its item).
    void setText(const HeaderField &f, const QString &value) const;
    /// The box as a draft takes it: dates yyyy-MM-dd (unticked: empty), a
    /// moment in ISO form, texts as typed, flags "Y"/"N".
    QString value(const HeaderField &f) const;
    /// Like setText, a date box taking yyyy-MM-dd (an invalid one unticks it).
    void setValue(const HeaderField &f, const QString &value) const;
    /// Replaces the items of a drop-down, keeping its text.
    void setItems(const HeaderField &f, const QStringList &items) const;
    /// The items of a drop-down.
    QStringList items(const HeaderField &f) const;

    /// Every box empty, dates `today`, moments unticked at their default time.
    void clear(const QDate &today) const;
    /// The boxes from stored header row `row` (a missing date: `today`); the
    /// contact is left to its list. `codes` receives the hidden numbers of
    /// the partner's copies by field, `deptCode` the department's.
    void load(const QSqlRecord &row, const QDate &today, QHash<QString, QString> &codes, QString &deptCode) const;
    /// The stored code of a read-only register field (the stocktake's
    /// warehouse) as load() read it; empty before a load and after clear().
    /// A register entry renamed since still names its code here.
    QString storedCode(const HeaderField &f) const { return m_storedCodes.value(f.name); }

    /// The boxes an operator types into enabled or not; a picker button
    /// follows its box where its picker exists.
    void setEnabled(bool on) const;
    /// Caption, box and picker button shown or hidden.
    void showField(const HeaderField &f, bool on) const;
    /// Hides `f` for good and gives its box's width, plus `extra` pixels, to
    /// the next field of its row (the remark takes the hidden currency's place).
    void hideGivingWidth(const HeaderField &f, int extra) const;
    /// The caption's colour; red marks a required field.
    void setCaptionColour(const QString &field, const QColor &colour) const;
    bool isRequired(const QString &field) const;

    /// True while the program fills the boxes: their change handlers stay quiet.
    bool loading = false;

private:
    QWidget *makeBox(const HeaderField &f, QWidget *host, QLabel *label, QObject *watcher,
                     const std::function<void()> &choiceChanged);

    const QList<HeaderField> &m_fields;
    QHash<QString, QLabel *> m_captions;
    QHash<QString, QWidget *> m_boxes;
    mutable QHash<QString, QString> m_storedCodes; ///< storedCode(), by field name
    QHash<QString, QToolButton *> m_buttons; ///< picker buttons by name
    QHash<QString, QTimeEdit *> m_times;     ///< the time boxes of DateTime fields, by field name
    QGroupBox *m_money = nullptr;
};

/// A number as a box shows it: empty for null, else in `mask`.
QString shownNumber(const QVariant &v, const QString &mask);

} // namespace qv::docs
