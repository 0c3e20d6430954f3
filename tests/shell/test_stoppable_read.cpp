// A workbook read in the progress window ends with 中断 itself: the run hands
// its work the stop (qv::StopAsked), which turns true the moment 中断 ends
// the run, and the reader, asking it between rows, ends its read there and
// lets go what it read, instead of reading on to the end unseen.
#include "platform/excel/workbook_reader.h"
#include "shell/sp_jdt.h"
#include "support/harness.h"
#include "support/sheets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

TEST(StoppableRead, StopEndsTheReadItself)
{
    // 20 000 rows of three numbers
    const QString path = qvtest::tempDir() + QStringLiteral("/rows.xlsx");
    qvtest::writeDeflatedPackage(path, qvtest::workbookParts({"<worksheet><sheetData>",
                                                              "<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>",
                                                              20000, "</sheetData></worksheet>"}));

    struct Outcome {
        std::mutex mutex;
        bool done = false;
        bool stopSeen = false;
        QString error;
        qv::Sheet sheet;
    };
    auto outcome = std::make_shared<Outcome>();
    const bool finished = qv::runStoppable(QStringLiteral("正在读取Excel文件..."), [outcome, path](const qv::StopAsked &stopped) {
        // the work under way, 中断 is pressed as the run's window takes its next events
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (sp_jdt_frm)
                    sp_jdt_frm->SpeedButton2->click();
            },
            Qt::QueuedConnection);
        // the read begins once the run has given up on it: the stop it asks
        // says yes from its first question
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!stopped() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        QString error;
        const qv::Workbook book = qv::Workbook::open(path, &error, stopped);
        const qv::Sheet sheet = book.isOpen() ? book.sheet(0, &error) : qv::Sheet();
        const std::lock_guard lock(outcome->mutex);
        outcome->stopSeen = stopped();
        outcome->error = error;
        outcome->sheet = sheet;
        outcome->done = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(sp_jdt_frm, nullptr) << "the window closes with the run";
    // the work, given up on, ends on its own thread
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        {
            const std::lock_guard lock(outcome->mutex);
            if (outcome->done)
                break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the work never ended";
        std::this_thread::yield();
    }
    EXPECT_TRUE(outcome->stopSeen);
    EXPECT_TRUE(outcome->sheet.isNull()) << "the read went on to its end";
    EXPECT_EQ(outcome->error, QStringLiteral("无法打开Excel文件:") + qv::xlread::reasonStopped());

    // a run let finish hands the work a stop that never says yes
    bool stopAsked = true;
    EXPECT_TRUE(qv::runStoppable(QStringLiteral("x"), [&stopAsked](const qv::StopAsked &stopped) { stopAsked = stopped(); }));
    EXPECT_FALSE(stopAsked);
}

} // namespace
