// Setup items on an event loop: a report on the GUI thread is delivered before the call
// returns; a report from a worker reaches the slots on the GUI thread, with the log flag
// set; an error is logged before the GUI thread shows it; an item destroyed with reports
// still queued emits none of them.
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <wx/event.h>

#include "Gui/GuiExecutorReceiver.h"
#include "SetupTestKit.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

using SetupTestKit::FakeItem;
using SetupTestKit::SignalRecord;

namespace
{
// Supplies the receiver through which reports from a worker thread reach the GUI thread. Tests can
// hold reports in the queue for as long as they don't pump events.
class GuiSetupItem : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_handler = std::make_unique<wxEvtHandler>();
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_handler.get());
        m_receiver->setReady();
    }
    void TearDown() override
    {
        // The receiver was given a raw pointer to the handler, so it goes first.
        m_receiver.reset();
        m_handler.reset();
    }

    // Runs `work` on a worker thread and waits for it to end (without pumping events).
    static void onWorker(const std::function<void()>& work)
    {
        std::thread worker(work);
        worker.join();
    }

    TestSupport::LoggedUserFolder m_user;
    std::unique_ptr<wxEvtHandler> m_handler;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};
} // namespace

TEST_F(GuiSetupItem, AReportOnTheGuiThreadEmitsBothSignalsBeforeItReturns)
{
    FakeItem item("Configure\nThings");
    SignalRecord record(item);
    item.updateProgress(40, "Halfway", false);
    // One updateProgress gives two signals, the message before the percentage, and the message
    // carries the log flag the caller passed.
    EXPECT_EQ(record.events, (std::vector<std::string>{"message:Halfway:nolog", "percent:40"}));
    item.updateProgress(100, "Done", true);
    ASSERT_EQ(record.events.size(), 4u);
    EXPECT_EQ(record.events[2], "message:Done:log");
    EXPECT_EQ(item.getPendingCount(), 0);
    EXPECT_EQ(item.getTitleOneLine(), "Configure Things");
    EXPECT_EQ(item.getTitle(), "Configure\nThings");
}

TEST_F(GuiSetupItem, ReportsFromAWorkerArriveOnTheGuiThreadInOrderWithTheLogFlagSet)
{
    FakeItem item("Item");
    SignalRecord record(item);
    onWorker([&] {
        item.updateProgress(10, "one", false);
        item.warningMessage("careful");
        item.updateProgress(20, "two", true);
    });
    // The worker has been joined and no events have been pumped since, so all three reports are
    // still waiting and the count is exact.
    EXPECT_TRUE(record.events.empty()) << "nothing is emitted on the worker";
    EXPECT_EQ(item.getPendingCount(), 3);
    // Three reports become five events: two for each progress report and one for the warning.
    // "one" was sent with the log flag off but arrives with it on, unlike a report made on the GUI
    // thread.
    ASSERT_TRUE(pumpUntil([&] { return record.events.size() == 5; }));
    EXPECT_EQ(record.events, (std::vector<std::string>{"message:one:log", "percent:10", "warning:careful",
                                                       "message:two:log", "percent:20"}));
    for (bool main : record.onMainThread)
        EXPECT_TRUE(main);
    EXPECT_EQ(item.getPendingCount(), 0);
}

TEST_F(GuiSetupItem, AnErrorFromAWorkerIsLoggedBeforeTheGuiThreadShowsIt)
{
    FakeItem item("Item");
    SignalRecord record(item);
    onWorker([&] { item.errorMessage("The disk is full."); });
    // The log is read before any event is pumped, so the line must have been written on the
    // worker's side of the call, not when the signal was emitted.
    const std::vector<wxString> logged = m_user.logged("vnSetupItemBase");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "Error: The disk is full.");
    EXPECT_TRUE(record.events.empty());
    ASSERT_TRUE(pumpUntil([&] { return !record.events.empty(); }));
    EXPECT_EQ(record.events, (std::vector<std::string>{"error:The disk is full."}));

    item.warningMessage("On the GUI thread.");
    EXPECT_EQ(record.events.back(), "warning:On the GUI thread.") << "delivered at once";
    EXPECT_EQ(m_user.logged("vnSetupItemBase").back(), "Warning: On the GUI thread.");
}

TEST_F(GuiSetupItem, AnItemDestroyedWithReportsQueuedEmitsNone)
{
    int delivered = 0;
    {
        auto item = std::make_unique<FakeItem>("Item");
        // The record outlives the item, which is reset inside this block, so its events can still
        // be read afterwards.
        SignalRecord record(*item);
        onWorker([&] {
            item->updateProgress(5, "queued", false);
            item->errorMessage("queued error");
            item->warningMessage("queued warning");
        });
        EXPECT_EQ(item->getPendingCount(), 3);
        // The item and the receiver each keep count of the same three reports. Both are checked,
        // so the zero below shows that the receiver's queue was really emptied.
        EXPECT_EQ(m_receiver->getPendingCount(), 3);
        item.reset();
        EXPECT_EQ(m_receiver->getPendingCount(), 0) << "the destructor withdrew every report";
        // Gives a report that was left behind the chance to arrive; without pumping, the zero
        // would prove nothing.
        pumpEvents(100);
        delivered = static_cast<int>(record.events.size());
    }
    EXPECT_EQ(delivered, 0);
}
