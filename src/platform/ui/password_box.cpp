#include "platform/ui/password_box.h"

#include <QLineEdit>

namespace qv {

QLineEdit *passwordBox(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    // the character the style draws for each one typed: "*" (42)
    box->setStyleSheet(box->styleSheet() + QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

} // namespace qv
