// main() of every test binary: an offscreen QApplication with the program's
// message boxes (tests install their recorder over them), the program folder
// pointed at the build's bin/, a temporary data folder, and the private
// cluster stopped at the end, also when a test crashes. Built with
// QV_TEST_HEADLESS for the binaries of the layers without windows: a
// QCoreApplication, and messages only through a test's own service. A
// lazily read result that the database driver drops because another
// statement ran on its connection fails the running test.
#include "support/harness.h"

#ifdef QV_TEST_HEADLESS
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include "platform/ui/box_width.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/window_placement.h"

#include <QApplication>
using TestApplication = QApplication;
#endif
#include <QDir>
#include <QFile>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler g_qtMessages = nullptr;

/// Qt's driver says so when a forward-only result still being read was
/// discarded by a later statement on the same connection: its unread rows
/// are lost without an error, so a list or a check reads short.
void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("Query results lost")))
        ADD_FAILURE() << "the database driver dropped unread rows: " << text.toStdString();
    if (g_qtMessages)
        g_qtMessages(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void onFatal(int sig)
{
    std::signal(sig, SIG_DFL);
    qvtest::shutdown();
    std::raise(sig);
}
} // namespace

int main(int argc, char **argv)
{
#ifndef QV_TEST_HEADLESS
    // the windows open on a 1366 × 768 screen, the smallest an office desk has
    QTemporaryDir screenDir(QDir::tempPath() + QStringLiteral("/qvtest-screen-XXXXXX"));
    if (const QByteArray platform = qgetenv("QT_QPA_PLATFORM"); platform.isEmpty() || platform == "offscreen") {
        const QString config = screenDir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        // QV_TEST_SCREEN=WxH gives another screen: the counter's 1024 × 768
        QSize size(1366, 768);
        if (const QStringList wh = QString::fromLatin1(qgetenv("QV_TEST_SCREEN")).split(QLatin1Char('x'));
            wh.size() == 2 && wh.at(0).toInt() > 0 && wh.at(1).toInt() > 0)
            size = QSize(wh.at(0).toInt(), wh.at(1).toInt());
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(size.width())
                        .arg(size.height())
                        .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUORVANE_PROGRAM_DIR", QV_BIN_DIR);
    qputenv("QUORVANE_DB_SCRIPTS", QV_SOURCE_DIR "/db");
    TestApplication app(argc, argv);
#ifndef QV_TEST_HEADLESS
    qv::useMessageBoxes();
    qv::useWindowPlacement();
    qv::useBoxWidths();
    qv::useIconTheme();
#endif
    // A data folder of the binary's own until a fixture sets the test's: no
    // test reads or writes the user's, whatever an earlier run left there.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qvtest-home-XXXXXX"));
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    for (int sig : {SIGSEGV, SIGABRT, SIGTERM, SIGINT, SIGBUS, SIGFPE})
        std::signal(sig, onFatal);
    g_qtMessages = qInstallMessageHandler(onQtMessage);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    qvtest::shutdown();
    return rc;
}
