/*
 * Turns line edits into read-only aqua boxes and back, noting the state in a dynamic property so
 * that isAquaBox need not inspect the style sheet.
 */
#include "platform/ui/aqua_box.h"

#include <QLineEdit>

namespace qv {

namespace {

const char *const kAquaProperty = "qvAquaBox";

} // namespace

QLineEdit *aquaBox(QLineEdit *box, const QColor &text, bool bold)
{
    box->setReadOnly(true);
    QString sheet = QStringLiteral("QLineEdit { background: aqua;");
    if (text.isValid())
        sheet += QStringLiteral(" color: %1;").arg(text.name());
    if (bold)
        sheet += QStringLiteral(" font-weight: bold;");
    sheet += QStringLiteral(" }");
    box->setStyleSheet(sheet);
    box->setProperty(kAquaProperty, true);
    return box;
}

void setAquaBox(QLineEdit *box, bool on)
{
    if (on) {
        aquaBox(box);
        return;
    }
    box->setReadOnly(false);
    box->setStyleSheet(QString());
    box->setProperty(kAquaProperty, false);
}

// A box that never went through aquaBox lacks the property, and the invalid QVariant reads as
// false.
bool isAquaBox(const QLineEdit *box) { return box->property(kAquaProperty).toBool(); }

} // namespace qv
