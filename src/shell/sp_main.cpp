#include "shell/sp_main.h"

#include <QMdiArea>

Tsp_main_frm *sp_main_frm = nullptr;

Tsp_main_frm::Tsp_main_frm(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("sp_main_frm"));
    setWindowTitle(QStringLiteral("quorvane 进销存管理系统"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    setCentralWidget(m_mdi);
}
