#pragma once
// The program's QApplication: an error that no window caught reaches the main
// window's handler (Tsp_main_frm::ApplicationEvents1Exception) instead of
// ending the program.
#include <QApplication>

namespace qv {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace qv
