#include "shell/tool_bar.h"

#include "shell/query_helpers.h"

#include <QLayout>

namespace qv {

QToolButton *addToolButton(QWidget *bar, const char *name, const char *caption)
{
    QToolButton *b = toolButton(bar, QString::fromUtf8(name), QString::fromUtf8(caption));
    bar->layout()->addWidget(b);
    return b;
}

} // namespace qv
