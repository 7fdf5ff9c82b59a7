// Tournament detection in the real Velvane4: the PokerStars tournament files and
// summaries of the corpus imported from disk are each detected (type, finishes, prizes),
// and a tournament the client writes while automatic import runs is detected by the
// detection thread, which reports it in the import status.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"
#include "Tournaments/StarsTourneyText.h"

using namespace ProgramRoad;

namespace
{
using Database = ProgramDatabase;

class GuiTourneyDetectRoad : public ProgramRoadFixture
{
protected:
    GuiTourneyDetectRoad() : ProgramRoadFixture("vn_tourney_detect") {}

    // Automatic import of PokerStars stays on: the road imports while playing after the disk.
    void SetUp() override
    {
        setUpCorpusRoad({"/fpdb/tour/Stars/Flop", "/fpdb/summaries/Stars"}, "*.txt",
                        [] { ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, true); });
    }

    std::vector<std::string> column(Database& db, const std::string& sql)
    {
        std::vector<std::string> out;
        const std::string joined = db.scalar("SELECT string_agg(x, '|') FROM (" + sql + ") q(x)");
        size_t start = 0;
        while (!joined.empty() && start <= joined.size())
        {
            const size_t bar = joined.find('|', start);
            out.push_back(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        return out;
    }
};
} // namespace

TEST_F(GuiTourneyDetectRoad, TournamentsFromDiskAndWhilePlayingAreDetectedAndWritten)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));
    Database db(utf8(m_database));
    ASSERT_NO_FATAL_FAILURE(awaitImportEnd(display, run, main, db, 240000, "SELECT count(*) FROM tourney_hand_summary"));

    // Every stored tournament with hands went through a detection run.
    const std::vector<std::string> numbers =
        column(db, "SELECT DISTINCT s.tourney_no FROM tourney_summary s JOIN tourney_hand_summary h ON "
                   "h.id_tourney=s.id_tourney");
    ASSERT_FALSE(numbers.empty());
    EXPECT_TRUE(eventually(
        [&] {
            for (const std::string& number : numbers)
                if (lineWith("Total (T#" + number + ")", "Rule:") < 0)
                    return false;
            return true;
        },
        120000))
        << importLog();
    EXPECT_LT(lineWith("Tournament detection is not available", ""), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tourney_summary s WHERE id_table_type=0 AND EXISTS (SELECT 1 FROM "
                        "tourney_hand_summary h WHERE h.id_tourney=s.id_tourney)"),
              "0")
        << "every tournament has a table type";
    EXPECT_NE(db.scalar("SELECT count(DISTINCT id_tourney) FROM tourney_results WHERE val_finish>0"), "0");
    EXPECT_NE(db.scalar("SELECT count(*) FROM tourney_summary WHERE cnt_hands>0"), "0")
        << "the detected summaries hold their hand counts";

    // While playing: once the disk import has ended, the client writes a six-player
    // sit-and-go hand by hand.
    ASSERT_TRUE(eventually([&] { return lineWith("Import complete.", "were imported") >= 0; }, 120000)) << logTail();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    xdotool({"windowfocus", "--sync", std::to_string(main)});
    bool clicked = false;
    for (int attempt = 0; attempt < 3 && !clicked; ++attempt)
        clicked = clickGetHandsWhilePlaying(display, main, mainLog(), pictures() + "/import-page-after.ppm");
    ASSERT_TRUE(clicked) << logTail() << [&] {
        std::string titles;
        for (const auto& [window, title] : shownWindows(display, run.pid()))
            titles += "[" + title + "] ";
        return titles + "\n" + importLog();
    }();
    // The importer may first ask whether the tournaments read from disk are to be
    // detected: the user answers Yes.
    ASSERT_TRUE(eventually(
        [&] {
            for (const auto& [window, title] : shownWindows(display, run.pid()))
                if (window != main && title.find("possibly finished") != std::string::npos)
                {
                    xdotool({"windowfocus", "--sync", std::to_string(window)});
                    xdotool({"key", "Return"});
                }
            return lineOf(logLines(mainLog()), "AutoImport: Start Importing: PokerStars") >= 0;
        },
        30000))
        << logTail();
    const wxString folder = m_stars.path() + "/Watched/Ann";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    const wxString file = folder + "/HH20240305 T3500000950 No Limit Hold'em $10 + $1.txt";
    StarsTourney t("3500000950", 7000);
    const char* names[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"};
    for (int i = 0; i < 6; ++i)
        t.seat(i + 1, names[i], 1500);
    t.walk("09:00:00", 10, 20, "Ann", "Dee");
    t.shove("09:05:00", 10, 20, "Cy", "Dee", {"Ann", "Bob"});
    t.shove("09:12:00", 15, 30, "Eve", "Fay", {"Eve"});
    t.shove("09:20:00", 25, 50, "Cy", "Dee", {"Cy"});
    t.shove("09:31:00", 50, 100, "Fay", "Dee", {"Fay"});
    // The client writes one hand at a time.
    const std::string text = t.text();
    size_t from = 0;
    while (from < text.size())
    {
        size_t end = text.find("\n\n\n", from);
        end = end == std::string::npos ? text.size() : end + 3;
        append(file, text.substr(from, end - from));
        from = end;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // The importer queues the tournament to the detection thread 30 seconds after it ended.
    EXPECT_TRUE(eventually([&] { return lineWith("Processed Tournament #3500000950: ", "") >= 0; }, 120000))
        << importLog();
    const int line = lineWith("Processed Tournament #3500000950: ", "");
    if (line >= 0)
    {
        EXPECT_GE(lineWith("PokerStars", "Processed Tournament #3500000950: "), 0);
    }
    EXPECT_EQ(db.scalar("SELECT r.val_finish FROM tourney_results r JOIN player p ON p.id_player=r.id_player JOIN "
                        "tourney_summary s ON s.id_tourney=r.id_tourney WHERE s.tourney_no='3500000950' AND "
                        "p.player_name='Dee'"),
              "1");
    EXPECT_NE(db.scalar("SELECT id_table_type FROM tourney_summary WHERE tourney_no='3500000950'"), "0");
}
