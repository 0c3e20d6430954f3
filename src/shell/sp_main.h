#pragma once
// Tsp_main_frm — the MDI main window: holds the menu, the tab strip of open
// windows and the services every other window uses.
#include <QMainWindow>

class QMdiArea;

class Tsp_main_frm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tsp_main_frm(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_mdi; }

private:
    QMdiArea *m_mdi;
};

/// The main window instance (created by the program's main block).
extern Tsp_main_frm *sp_main_frm;
