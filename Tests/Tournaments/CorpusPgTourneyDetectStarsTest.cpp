// Real PokerStars tournaments of the corpus, each imported with its summary (where the
// corpus has one) through the registered PokerStars site and run through the detector
// with the shipped rule file: the table type says what the file and the summary say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Tournaments/TourneyDetectHands.h"
#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
struct Detected
{
    std::string number;
    std::string file;
    std::string description;
    std::string flags;
    std::string speed;
    int tables = 0;
    int seats = 0;
    double score = -1;
    std::string profile;
    std::string message;
};

// The shipped rule file, read from the user's Config folder as the program reads it.
void installShippedRules()
{
    const std::string bytes = TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Data/Config/TournamentDetect.cfg");
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/TournamentDetect.cfg", bytes));
    std::lock_guard<std::mutex> lock(TourneyDetect::sm_init_cs);
    std::lock_guard<std::recursive_mutex> siteLock(TourneyDetect::sm_siteDataCache_cs);
    TourneyDetect::sm_init = false;
    TourneyDetect::sm_tdXML.clear();
    TourneyDetect::sm_tdUserXML.clear();
    TourneyDetect::sm_siteDataCache.clear();
}
} // namespace

class CorpusPgTourneyDetectStars : public ImportWriterFixture
{
protected:
    // A run up to the completed type, as the detection run makes it before writing.
    Detected detect(const std::string& number, int id)
    {
        Detected out;
        out.number = number;
        TourneyDetect d;
        wxString error;
        d.setConn(manager().getConnectionWait("Main", error, "test", false));
        d.init(wxString::FromUTF8(number), id, "PokerStars", false, false, true, true);
        if (!d.initHH(PokerStarsHandHistory::SITE_ID, error))
        {
            out.message = utf8(error);
            return out;
        }
        wxString message = d.loadVariablesFromHHs();
        int best = -1;
        if (message.empty())
        {
            message = d.xmlTest(0xFFFFFFFFu, wxString());
            if (message.empty())
                best = d.findBestResult();
        }
        out.message = utf8(message);
        if (best >= 0)
        {
            out.score = d.candidates[best].score;
            out.profile = utf8(TourneyDetect::getToken(d.candidates[best].line, "NAME", "?"));
        }
        d.touchupResult(message.empty() && best >= 0 && d.candidates[best].score > 90 ? best : -1);
        out.description = utf8(d.description);
        out.flags = utf8(d.resultFlags);
        out.speed = utf8(d.resultSpeed);
        out.tables = d.tables;
        out.seats = d.tableSeats;
        std::printf("%-12s %-48s tables %d seats %2d speed %s score %6.1f  %-28s | %s | %s | e=%d s=%d sc=%d mpr=%d b=%.2f f=%.2f bf=%.2f\n",
                    number.c_str(), out.description.c_str(), out.tables, out.seats, out.speed.c_str(), out.score,
                    out.profile.c_str(), out.flags.c_str(), out.message.c_str(), d.entrants, d.seats,
                    d.starting_chips, d.minsPerRound, d.buyin, d.fee, d.bounty_fee);
        return out;
    }

    // The PokerStars summaries first, then the tournament hands, all into one database.
    void importCorpus(const wxString& corpus)
    {
        for (const char* folder : {"fpdb/summaries/Stars", "fpdb/tour/Stars/Flop"})
        {
            wxArrayString files;
            wxDir::GetAllFiles(corpus + "/" + folder, &files, "*.txt");
            files.Sort();
            for (const wxString& path : files)
            {
                ImportStarsRun::importFile(path);
            }
        }
    }
};

TEST_F(CorpusPgTourneyDetectStars, EveryTournamentGetsTheTypeItsFileAndSummaryShow)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    installShippedRules();
    TourneyDetect first;
    ASSERT_NE(u8(TourneyDetect::getVersion()), "[Error]");
    importCorpus(corpus);

    std::vector<std::pair<std::string, int>> tournaments;
    const std::string rows = scalar("SELECT string_agg(s.tourney_no || ':' || s.id_tourney, ',' ORDER BY s.tourney_no) "
                                    "FROM tourney_summary s WHERE EXISTS (SELECT 1 FROM tourney_hand_summary h WHERE "
                                    "h.id_tourney = s.id_tourney)");
    for (const wxString& row : wxTokenize(wxString::FromUTF8(rows), ",", false))
        tournaments.emplace_back(utf8(row.BeforeFirst(':')), std::atoi(utf8(row.AfterFirst(':')).c_str()));
    ASSERT_FALSE(tournaments.empty());
    // What the files and summaries show. Tables: 1 a sit-and-go, 0 a multi-table tournament,
    // -1 where one stored hand at table 1 cannot tell them apart (files named MTT whose only
    // hand is from table 1).
    struct Expected
    {
        int tables;
        int seats;
        std::vector<std::string> flags;
        const char* speed;
    };
    const std::map<std::string, Expected> expected = {
        {"1407056458", {0, 9, {"REBUY"}, "N"}},          // StarsCoin MTT with re-buys
        {"1537004521", {0, 6, {}, "N"}},                 // Zoom mixed Omaha MTT
        {"1571041343", {1, 6, {"SNG"}, "S"}},            // 6-max play-money STT, 2-minute levels
        {"16150855", {1, 9, {"SNG"}, "N"}},              // 9-max STT, table size not written
        {"16609627", {1, 9, {"SNG"}, "N"}},
        {"1716600424", {0, 9, {"BOUNTY"}, "N"}},         // progressive-bounty format buy-in
        {"18272685271857837393", {0, 6, {}, "N"}},
        {"200909045", {0, 9, {}, "N"}},                  // two-day MTT, table 198
        {"2012090009", {0, 9, {"BOUNTY"}, "N"}},         // split knock-out PLO MTT
        {"2012090038", {0, 9, {}, "N"}},                 // table 14
        {"2416076", {1, 2, {"SNG"}, "N"}},               // heads-up STT
        {"2475523986", {0, 9, {"REBUY"}, "N"}},          // INR MTT whose summary lists re-entries ("[3]")
        {"257640000", {1, 2, {"SNG"}, "N"}},             // heads-up STT
        {"280631121", {1, 9, {"SNG"}, "N"}},
        {"288463329", {0, 9, {}, "N"}},                  // FPP MTT, table 7
        {"294435598", {-1, 6, {}, "N"}},
        {"35055742", {-1, 2, {}, "N"}},                  // heads-up shoot-out, first round
        {"411616316", {-1, 9, {"REBUY"}, "N"}},
        {"447493868", {1, 9, {"SNG", "BOUNTY"}, "N"}},   // knock-out STT
        {"492967531", {-1, 9, {}, "N"}},
        {"518183000", {1, 9, {"SNG"}, "N"}},             // play-money STT
        {"551010441", {0, 9, {}, "N"}},
        {"551010491", {-1, 9, {}, "N"}},
        {"551010531", {0, 9, {}, "N"}},
        {"589688686", {1, 10, {"SNG"}, "N"}},            // 10-max STT
        {"604678566", {0, 9, {}, "N"}},                  // freeroll
        {"63858762", {0, 9, {"REBUY"}, "N"}},            // rebuy MTT
        {"734695129", {0, 9, {"BOUNTY"}, "N"}},          // knock-out MTT with its summary
        {"734703906", {0, 4, {"SHOOTOUT"}, "N"}},        // shoot-out round two with its summary
        {"7817460", {1, 9, {"SNG"}, "N"}},
        {"999999999", {0, 6, {"REBUY"}, "S"}},           // FPP rebuy MTT, 3-minute levels
    };
    int checked = 0;
    for (const auto& [number, id] : tournaments)
    {
        const Detected found = detect(number, id);
        SCOPED_TRACE(number + ": " + found.description + " by " + found.profile);
        auto it = expected.find(number);
        if (it == expected.end())
        {
            ADD_FAILURE() << "a tournament the table does not know";
            continue;
        }
        ++checked;
        const Expected& want = it->second;
        EXPECT_EQ(found.message, "");
        EXPECT_GT(found.score, 90);
        if (want.tables >= 0)
        {
            EXPECT_EQ(found.tables, want.tables);
            EXPECT_EQ(found.flags.find("SNG") != std::string::npos, want.tables == 1);
        }
        EXPECT_EQ(found.seats, want.seats);
        EXPECT_EQ(found.speed, want.speed);
        for (const std::string& flag : want.flags)
            EXPECT_NE(found.flags.find(flag), std::string::npos) << flag;
        if (found.flags.find("REBUY") != std::string::npos || found.flags.find("RE-ENTRY") != std::string::npos)
        {
            EXPECT_TRUE(std::find(want.flags.begin(), want.flags.end(), "REBUY") != want.flags.end())
                << "rebuys where the file shows none";
        }
    }
    EXPECT_EQ(checked, static_cast<int>(expected.size()));
}
