#pragma once
// The pictures the program folder ships (images/): the start page's and the
// login window's, drawn for this program.
#include <QString>

class QLabel;
class QWidget;

namespace qv {

/// A label `name` showing the program folder's picture `file`
/// ("images/zjm_bg.png") stretched over the label; empty where the file is
/// missing or unreadable.
QLabel *programPicture(const char *name, const QString &file, QWidget *parent = nullptr);

} // namespace qv
