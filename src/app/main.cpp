#include "scrambler/sp_public_cndj.h"
#include "shell/sp_main.h"

#include <QApplication>

void qv_register_all_windows();

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qv_register_all_windows();
    Tsp_main_frm w;
    sp_main_frm = &w;
    w.showMaximized();
    const int rc = app.exec();
    sp_main_frm = nullptr;
    return rc;
}
