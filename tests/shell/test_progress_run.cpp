// Work that cannot look at the stop button itself (reading a workbook) runs
// inside the progress window: 中断 answers at once however long the work
// takes, and a finished piece of work hands back its outcome.
#include "shell/sp_jdt.h"
#include "support/ui.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>

namespace {

TEST(StoppableWork, StopAnswersAtOnceWhileTheWorkIsStuck)
{
    // the work waits until the test lets it go: only 中断 can end the wait
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> open = gate->get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    QString label;
    bool busyBar = false;
    // 中断 is pressed once the work is under way: the work itself asks the
    // interface thread, whose event loop then waits on the stuck work
    QObject context;
    const bool done = qv::runStoppable(QStringLiteral("正在读取Excel文件..."), [open, finished, &context, &label, &busyBar] {
        QMetaObject::invokeMethod(
            &context, [&label, &busyBar] {
                ASSERT_NE(sp_jdt_frm, nullptr);
                label = sp_jdt_frm->Label1->text();
                busyBar = sp_jdt_frm->ProgressBar1->maximum() == 0;
                sp_jdt_frm->SpeedButton2->click();
            },
            Qt::QueuedConnection);
        open.wait();
        *finished = true;
    });
    EXPECT_FALSE(done);
    EXPECT_FALSE(*finished) << "the call waited for the work";
    EXPECT_EQ(label, QStringLiteral("正在读取Excel文件..."));
    EXPECT_TRUE(busyBar);
    EXPECT_EQ(sp_jdt_frm, nullptr) << "the window closes with the run";
    gate->set_value();

    // work that ends hands back its outcome: done, or its exception
    int value = 0;
    EXPECT_TRUE(qv::runStoppable(QStringLiteral("x"), [&value] { value = 7; }));
    EXPECT_EQ(value, 7);
    EXPECT_THROW(qv::runStoppable(QStringLiteral("x"), [] { throw std::runtime_error("unreadable"); }),
                 std::runtime_error);
    EXPECT_EQ(sp_jdt_frm, nullptr);
}

// 中断 pressed the moment the dialog shows, before the run goes on to its
// work: the dialog shows whole, its bar already running, and the work never
// starts.
TEST(StoppableWork, StopWhileTheDialogOpensStartsNoWork)
{
    QString label;
    bool busyBar = false;
    qvtest::OnProgressShown press([&label, &busyBar] {
        label = sp_jdt_frm->Label1->text();
        busyBar = sp_jdt_frm->ProgressBar1->maximum() == 0;
        sp_jdt_frm->SpeedButton2->click();
    });
    auto started = std::make_shared<std::atomic<bool>>(false);
    const bool done = qv::runStoppable(QStringLiteral("正在读取Excel文件..."), [started] { *started = true; });
    ASSERT_EQ(press.shown, 1) << "the dialog showed";
    EXPECT_EQ(label, QStringLiteral("正在读取Excel文件..."));
    EXPECT_TRUE(busyBar) << "the bar runs from the first showing";
    EXPECT_FALSE(done);
    EXPECT_FALSE(*started) << "no work starts once 中断 was pressed";
    EXPECT_EQ(sp_jdt_frm, nullptr);
}

} // namespace
