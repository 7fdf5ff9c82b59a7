// Automatic notes in the real program: Velvane4 runs on a fresh user folder against the
// test server with a watched PokerStars folder; automatic import, started from the import
// page, starts the automatic-notes thread (Tools > Jotwell opens its window before); the
// hands the client writes are imported and the installed rules note them in the
// background; closing the main window stops the thread with the import.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Support/GuiFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
const char* const kTable = "Castor";

// The time stamp of a hand played `minutesAgo` minutes ago, as the client writes it; the
// automatic notes take hands of this year only (the since-date starts at 1 January).
std::string playedAgo(int minutesAgo)
{
    const std::time_t when = std::time(nullptr) - 60 * minutesAgo;
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// Ann folds on the button, Bob limps from the small blind, Cy checks; on the flop Cy bets
// and Bob folds.
std::string bobLimps(long long number, int minutesAgo)
{
    return "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10 USD) - " +
           playedAgo(minutesAgo) + " ET\n"
           "Table '" + kTable + "' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($10 in chips)\n"
           "Seat 2: Bob ($10 in chips)\n"
           "Seat 3: Cy ($10 in chips)\n"
           "Bob: posts small blind $0.05\n"
           "Cy: posts big blind $0.10\n"
           "*** HOLE CARDS ***\n"
           "Ann: folds\n"
           "Bob: calls $0.05\n"
           "Cy: checks\n"
           "*** FLOP *** [2c 7d Jh]\n"
           "Bob: checks\n"
           "Cy: bets $0.20\n"
           "Bob: folds\n"
           "Uncalled bet ($0.20) returned to Cy\n"
           "Cy collected $0.20 from pot\n"
           "Cy: doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot $0.20 | Rake $0\n"
           "Board [2c 7d Jh]\n"
           "Seat 1: Ann (button) folded before Flop (didn't bet)\n"
           "Seat 2: Bob (small blind) folded on the Flop\n"
           "Seat 3: Cy (big blind) collected ($0.20)\n\n\n";
}

class GuiAutoNotesRoad : public ProgramRoadFixture
{
protected:
    GuiAutoNotesRoad() : ProgramRoadFixture("vn_notes_road") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        setUpRoad(m_stars.path());
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(wxFileName::Mkdir(m_stars.path() + "/Ann", 0755, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    // Opens Tools > `title` from the keyboard (Alt+T, then Down to the entry, Return): the
    // entries before it are tried in turn and whatever else they open is closed. The
    // window, or 0.
    Window openToolsEntry(Display* display, pid_t pid, Window main, const std::string& title, int entries)
    {
        for (int downs = 0; downs <= entries; ++downs)
        {
            xdotool({"windowfocus", "--sync", std::to_string(main)});
            xdotool({"key", "alt+t"});
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            for (int i = 0; i < downs; ++i)
                xdotool({"key", "Down"});
            xdotool({"key", "Return"});
            Window opened = 0;
            std::string openedTitle;
            eventually(
                [&] {
                    for (const auto& [window, shown] : shownWindows(display, pid))
                        if (window != main)
                        {
                            opened = window;
                            openedTitle = shown;
                            return true;
                        }
                    return false;
                },
                2500);
            if (opened && openedTitle == title)
                return opened;
            for (const auto& [window, shown] : shownWindows(display, pid))
                if (window != main)
                    closeBox(display, window);
            eventually(
                [&] {
                    for (const auto& [window, shown] : shownWindows(display, pid))
                        if (window != main)
                            return false;
                    return true;
                },
                2500);
        }
        return 0;
    }
    wxString historyFile() const
    {
        return m_stars.path() + "/Ann/HH20240115 " + kTable + " - $0.05-$0.10 - USD No Limit Hold'em.txt";
    }
};
} // namespace

TEST_F(GuiAutoNotesRoad, HandsImportedWhilePlayingGetAutomaticNotesInTheBackground)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // Tools > Jotwell opens the window on the database; it closes with the program's other
    // windows' close box.
    const Window jotwell = openToolsEntry(display, run.pid(), main, "Jotwell", 3);
    ASSERT_NE(jotwell, 0u) << logTail();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(picture(display, jotwell, pictures() + "/jotwell.png"));
    const wxRect place = screenRect(display, jotwell);
    EXPECT_GE(place.width, 700) << "the window opens at its size";
    closeBox(display, jotwell);
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Jotwell") == 0; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    ASSERT_TRUE(clickGetHandsWhilePlaying(display, main, mainLog(), m_user.path() + "/main.ppm")) << run.output();
    ASSERT_TRUE(TestSupport::eventually(
        [&] { return lineOf(logLines(mainLog()), "AutoImport: Start Importing: PokerStars") >= 0; },
        std::chrono::milliseconds(10000)));
    // Automatic import starts the thread, which runs the installed rules.
    EXPECT_TRUE(TestSupport::eventually(
        [&] { return lineOf(logLines(mainLog()), "[NotesManager] Starting Auto Notes Thread") >= 0; },
        std::chrono::milliseconds(10000)))
        << logTail();
    EXPECT_TRUE(TestSupport::eventually(
        [&] { return lineOf(logLines(mainLog()), "[AutoNoteThread] Beginning thread.") >= 0; },
        std::chrono::milliseconds(10000)))
        << logTail();
    EXPECT_LT(lineOf(logLines(mainLog()), "[AutoNoteThread] Ending thread. (No Active AutoNote Rules)"), 0)
        << "the installed rules are active";

    // Two hands in which Bob limps.
    append(historyFile(), bobLimps(260000000001, 3));
    append(historyFile(), bobLimps(260000000002, 2));
    ProgramDatabase db(utf8(m_database));
    EXPECT_TRUE(TestSupport::eventually([&] { return db.scalar("SELECT count(*) FROM cash_hand_summary") == "2"; },
                                        std::chrono::milliseconds(20000)))
        << db.scalar("SELECT count(*) FROM cash_hand_summary") << importLog();

    // The thread takes the new hands at its next round (it rests up to a minute between
    // rounds once it has caught up): Bob's limps become one note counted twice, naming the
    // hand that matched last; both hands are marked done and Bob is marked as noted.
    const std::string bobsNote = "SELECT n.note || '|' || n.cnt_times || '|' || n.id_hands FROM notes_auto n JOIN "
                                 "player p ON p.id_player = n.id_player WHERE p.player_name = 'Bob'";
    EXPECT_TRUE(TestSupport::eventually(
        [&] { return db.scalar("SELECT count(*) FROM cash_hand_summary WHERE flg_autonote") == "2"; },
        std::chrono::milliseconds(90000)))
        << logTail();
    const std::string note = db.scalar(bobsNote);
    EXPECT_EQ(0u, note.find("Limps preflop|2|")) << note;
    const std::string last = note.substr(note.rfind('|') + 1);
    EXPECT_EQ("1", db.scalar("SELECT count(*) FROM cash_hand_summary WHERE id_hand::text || ';' = '" + last + "'"))
        << note;
    EXPECT_EQ("t", db.scalar("SELECT flg_note FROM player WHERE player_name = 'Bob'"));
    EXPECT_EQ("", db.scalar("SELECT n.note FROM notes_auto n JOIN player p ON p.id_player = n.id_player WHERE "
                            "p.player_name = 'Ann'"))
        << "Ann folded";

    // The user closes the main window and agrees to stop the import: the thread stops with it.
    closeBox(display, main);
    Window asked = 0;
    EXPECT_TRUE(TestSupport::eventually([&] { return (asked = windowOf(display, run.pid(), "Importing")) != 0; },
                                        std::chrono::milliseconds(10000)));
    if (asked)
    {
        xdotool({"mousemove", "--window", std::to_string(asked), "20", "20"});
        xdotool({"key", "Return"});
    }
    ASSERT_EQ(run.wait(60000), 0) << run.output();
    const std::vector<std::string> lines = logLines(mainLog());
    const int stopping = lineOf(lines, "[NotesManager] Stopping Auto Notes Thread");
    EXPECT_GE(stopping, 0) << logTail();
    EXPECT_GT(lineOf(lines, "[AutoNoteThread] Ending thread.", stopping), stopping) << logTail();
}
