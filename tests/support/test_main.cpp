// main() of every test binary: an offscreen QApplication, the program folder
// pointed at the build's bin/, a temporary data folder, and the private
// cluster stopped at the end, also when a test crashes.
#include "support/harness.h"

#include <QApplication>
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
    QApplication app(argc, argv);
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
