// Handing work to the thread of a Qt object: at once there, queued from elsewhere, always
// queued when asked, dropped with a destroyed object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

#include "base/GuiThread.h"

namespace {

// Checks when handed-over work runs by looking at a flag before and after processEvents(), which
// stands in for a running event loop. The QObject passed as context belongs to the test's thread,
// so that thread counts as the GUI thread. The suite needs one QCoreApplication, created before
// the first test and shared by all of them.
class GuiThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
        // must outlive this function.
        static int argc = 1;
        static char name[] = "test_gui_thread";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) s_app = new QCoreApplication(argc, argv);
    }
    static QCoreApplication* s_app;
};
QCoreApplication* GuiThreadTest::s_app = nullptr;

TEST_F(GuiThreadTest, RunsAtOnceOnItsThreadAndQueuedFromAnother) {
    QObject context;
    bool ran = false;
    RunOnGuiThread(&context, [&] { ran = true; });
    EXPECT_TRUE(ran);

    std::atomic<bool> fromWorker{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        RunOnGuiThread(&context, [&] {
            ranOn = std::this_thread::get_id();
            fromWorker = true;
        });
    });
    // Joining first proves that the work has been handed over, so a flag still false means queued
    // and not merely late.
    worker.join();
    EXPECT_FALSE(fromWorker);  // waits for the event loop
    QCoreApplication::processEvents();
    EXPECT_TRUE(fromWorker);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(GuiThreadTest, PostAlwaysWaitsForTheEventLoop) {
    QObject context;
    bool ran = false;
    PostToGuiThread(&context, [&] { ran = true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(GuiThreadTest, WorkForADestroyedObjectIsDropped) {
    auto context = std::make_unique<QObject>();
    bool ran = false;
    std::thread worker([&] { RunOnGuiThread(context.get(), [&] { ran = true; }); });
    worker.join();
    PostToGuiThread(context.get(), [&] { ran = true; });
    // Both calls are pending by now, one from each thread; destroying the object must remove them
    // before events are processed.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
