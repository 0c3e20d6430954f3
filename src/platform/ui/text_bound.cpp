/*
 * Limits how many characters an edit box holds, often to the length looked up for a database
 * column. The limit is stored on the box as a dynamic property, which textBound reads back. Line
 * edits and editable combos enforce it through their maximum length; memos are trimmed after each
 * change.
 */
#include "platform/ui/text_bound.h"

#include "platform/db/text_lengths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>

namespace qv {

namespace {

const char *const kBound = "qvTextBound";

/// Cuts a memo's text to its bound after a change: the excess right before
/// the cursor (what was just typed or pasted) when it is there, else the end.
template <class Memo> void cutMemo(Memo *memo)
{
    const int bound = memo->property(kBound).toInt();
    if (bound <= 0)
        return;
    const QString text = memo->toPlainText();
    if (text.size() <= bound)
        return;
    const int excess = int(text.size()) - bound;
    const int pos = memo->textCursor().position();
    QTextCursor cut(memo->document());
    // With bound 10, 13 characters and the cursor at 8, the excess is 3 and the text between
    // positions 5 and 8 goes; with the cursor at 2, the tail from 10 goes.
    if (pos >= excess && pos <= text.size()) {
        cut.setPosition(pos - excess);
        cut.setPosition(pos, QTextCursor::KeepAnchor);
    } else {
        cut.setPosition(bound);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cut.removeSelectedText(); // changes the text once more, now within the bound
}

template <class Memo> void boundMemo(Memo *memo, int length)
{
    // Must be read before the property is set: afterwards it is valid in any case, and the handler
    // would never be connected.
    const bool watched = memo->property(kBound).isValid();
    memo->setProperty(kBound, length);
    if (!watched)
        QObject::connect(memo, &Memo::textChanged, memo, [memo] { cutMemo(memo); });
    cutMemo(memo);
}

} // namespace

void setTextBound(QWidget *box, int length)
{
    // Zero or less lifts the limit; 32767 is QLineEdit's own default maximum.
    length = qMax(0, length);
    if (auto *combo = qobject_cast<QComboBox *>(box)) {
        box->setProperty(kBound, length);
        if (QLineEdit *e = combo->lineEdit())
            e->setMaxLength(length > 0 ? length : 32767);
    } else if (auto *edit = qobject_cast<QLineEdit *>(box)) {
        box->setProperty(kBound, length);
        edit->setMaxLength(length > 0 ? length : 32767);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        boundMemo(plain, length);
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        boundMemo(rich, length);
    }
}

int textBound(const QWidget *box)
{
    return box ? box->property(kBound).toInt() : 0;
}

void boundToColumn(QWidget *box, const QString &table, const QString &column)
{
    if (!box)
        return;
    // A length of zero leaves an earlier bound in place, where setTextBound would lift it.
    if (const int length = textLength(table, column); length > 0)
        setTextBound(box, length);
}

void boundToColumns(QWidget *window, const QString &table,
                    std::initializer_list<std::pair<const char *, const char *>> boxes)
{
    if (!window)
        return;
    // findChild gives null for a name not found, which boundToColumn skips.
    for (const auto &[name, column] : boxes)
        boundToColumn(window->findChild<QWidget *>(QString::fromLatin1(name)), table, QString::fromLatin1(column));
}

} // namespace qv
