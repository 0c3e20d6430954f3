#pragma once
// Finding widgets by object name, as the windows name them.
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace qvtest {

template <class T>
T *child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        ADD_FAILURE() << "no child " << name.toStdString() << " of type " << T::staticMetaObject.className();
    return w;
}

/// Processes pending events (deferred deletes included).
void pump(int times = 3);

} // namespace qvtest
