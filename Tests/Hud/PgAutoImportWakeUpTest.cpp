// The first leg of a played hand's way to the HUD: automatic import's worker starts its
// rounds when there is something to read, not when its pause is over. The pause is made an
// hour long here, so each hand below is only stored because something woke the worker: the
// client's write in the watched folder, the writer's committed batch (which the worker
// waits for before it reports the hand, also while it is busy at other tables' files), an
// add-on app's hand, and the stop.

#include "Import/ImportAutoTestSupport.h"

using namespace ImportAutoTests;
using Kind = AutoImporter::StatusEvent;

namespace
{
constexpr int kHour = 3600 * 1000;

// The worker's pause for the test's run, back to what it was at the end.
struct LongPause
{
    int previous = ImportAuto::setRoundPause(kHour);
    ~LongPause() { ImportAuto::setRoundPause(previous); }
};

class PgAutoImportWakeUp : public AutoImportFixture
{
};
} // namespace

TEST_F(PgAutoImportWakeUp, WrittenFilesAndHandedOverHandsEndTheWorkersPause)
{
    const wxString first = m_stars.file("HH20240115 Aludra.txt");
    ASSERT_TRUE(TestSupport::writeFile(first, starsHand(910001)));
    startStars();
    ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, "Hand Imported (#910001)"); }));
    // From here on the worker's own pause outlasts the test.
    const LongPause pause;

    struct Case
    {
        const char* what;
        std::function<void()> write;
        const char* number;
        int stored;
    };
    const std::vector<Case> cases = {
        {"a hand appended to a file being followed",
         [&] { appendFromProcess(first, starsHand(910002, "Aludra", false, "06"), m_scratch); }, "910002", 2},
        {"a new file of another table",
         [&] { appendFromProcess(m_stars.file("HH20240115 Bellatrix.txt"), starsHand(910003, "Bellatrix"), m_scratch); },
         "910003", 3},
        {"the first table again, after the new file joined the list",
         [&] { appendFromProcess(first, starsHand(910004, "Aludra", false, "07"), m_scratch); }, "910004", 4},
        {"a hand an add-on app hands over",
         [&] {
             EXPECT_TRUE(ImportAuto::inst()->importHand(wxString::FromUTF8(starsHand(910005, "Castor")), 100));
         },
         "910005", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.write();
        const std::string line = std::string("Hand Imported (#") + c.number + ")";
        ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, line); })) << line;
        EXPECT_EQ(storedHands(), c.stored);
    }
    // Several tables at once: each batch committed while the worker is at another file
    // still has its hand reported.
    const char* const tables[] = {"Aludra", "Bellatrix", "Deneb", "Electra", "Fomalhaut", "Gemma"};
    for (int round = 0; round < 3; ++round)
        for (int t = 0; t < 6; ++t)
            appendFromProcess(m_stars.file(wxString::Format("HH20240115 %s.txt", tables[t])),
                              starsHand(911000 + round * 10 + t, tables[t], false, wxString::Format("%02d", 20 + round).ToStdString()),
                              m_scratch);
    for (int round = 0; round < 3; ++round)
        for (int t = 0; t < 6; ++t)
        {
            const std::string line = "Hand Imported (#" + std::to_string(911000 + round * 10 + t) + ")";
            ASSERT_TRUE(waitFor([&] { return m_recorder->hasLine(Kind::INFO, line); })) << line;
        }
    EXPECT_EQ(storedHands(), 5 + 18);

    // The newest hand of each followed file still reaches the HUD's hand manager.
    bool appended = false;
    for (const Recorder::HandCall& call : m_recorder->hands())
        appended = appended || call.handNo == "910004";
    EXPECT_TRUE(appended);

    // The stop does not wait for the pause either.
    ImportAuto::inst()->stopImport();
    EXPECT_EQ(ImportAuto::inst()->getState(), ImportAuto::STOPPED);
    EXPECT_TRUE(m_recorder->hasLine(Kind::INFO, "Auto-Import stopped."));
}
