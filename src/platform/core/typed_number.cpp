#include "platform/core/typed_number.h"

#include <QLocale>

#include <cmath>

namespace qv {

double parseTypedNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.replace(QChar(0x2212), QLatin1Char('-'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool good = false;
    const double v = t.isEmpty() ? 0 : c.toDouble(t, &good);
    good = good && std::isfinite(v);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace qv
