#pragma once
// A box a password is typed into: it shows one "*" for each character typed,
// whatever the style would draw (a bullet under most of them).
class QLineEdit;

namespace qv {

/// Makes `box` a password box. Returns `box`.
QLineEdit *passwordBox(QLineEdit *box);

} // namespace qv
