/*
 * Decodes a picture from the program folder into a scaling label; a null pixmap is skipped, so
 * callers get a label either way.
 */
#include "shell/program_picture.h"

#include "platform/core/paths.h"
#include "platform/picture/picture_bound.h"

#include <QLabel>
#include <QPixmap>

namespace qv {

QLabel *programPicture(const char *name, const QString &file, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setScaledContents(true);
    const QPixmap pm = QPixmap::fromImage(decodePictureFileWithin(programFile(file)));
    if (!pm.isNull())
        l->setPixmap(pm);
    return l;
}

} // namespace qv
