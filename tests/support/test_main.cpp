// main() of every test binary: an offscreen QApplication with the program's
// message boxes (tests install their recorder over them), the program folder
// pointed at the build's bin/, a temporary data folder, and the private
// cluster stopped at the end, also when a test crashes. Built with
// QV_TEST_HEADLESS for the binaries of the layers without windows: a
// QCoreApplication, and messages only through a test's own service.
#include "support/harness.h"

#ifdef QV_TEST_HEADLESS
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include "platform/ui/message_boxes.h"

#include <QApplication>
using TestApplication = QApplication;
#endif
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>

namespace {
void onFatal(int sig)
{
    std::signal(sig, SIG_DFL);
    qvtest::shutdown();
    std::raise(sig);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUORVANE_PROGRAM_DIR", QV_BIN_DIR);
    qputenv("QUORVANE_DB_SCRIPTS", QV_SOURCE_DIR "/db");
    TestApplication app(argc, argv);
#ifndef QV_TEST_HEADLESS
    qv::useMessageBoxes();
#endif
    // A data folder of the binary's own until a fixture sets the test's: no
    // test reads or writes the user's, whatever an earlier run left there.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qvtest-home-XXXXXX"));
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    for (int sig : {SIGSEGV, SIGABRT, SIGTERM, SIGINT, SIGBUS, SIGFPE})
        std::signal(sig, onFatal);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    qvtest::shutdown();
    return rc;
}
