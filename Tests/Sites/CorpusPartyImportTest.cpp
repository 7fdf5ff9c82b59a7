// The partypoker corpus through the site the program registers: every cash and tournament
// file, in both header layouts and both encodings the client wrote, with stud refused as a
// game the parser does not read.
#include <gtest/gtest.h>

#include "Sites/Party/PartyHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
// The corpus folders of the site.
const std::vector<std::string> kPartyFolders = {"fpdb/cash/PartyPoker/Flop", "fpdb/cash/PartyPoker/Stud",
                                                "fpdb/tour/PartyPoker/Flop", "fpdb/tour/PartyPoker/Stud"};

// A hand begins at a line holding the header, in either case of "for".
int countPartyHands(const wxString& text)
{
    wxString plain = text;
    // Some files carry NUL bytes between their lines; the client's own reader drops them.
    plain.Replace(wxString(wxUniChar(0)), "");
    int count = 0;
    for (const wxString& line : wxSplit(plain, '\n', '\0'))
        if (line.Contains("***** Hand History for Game") || line.Contains("***** Hand History For Game"))
            ++count;
    return count;
}
}

INSTANTIATE_TEST_SUITE_P(
    CorpusParty, CorpusSiteImport,
    testing::Values(SiteCorpus{"Party",
                               PartyHandHistory::SITE_ID,
                               kPartyFolders,
                               {"***** Hand History for Game", "***** Hand History For Game"},
                               {{"/Stud/", "Unrecognized game type: "},
                                {"Short-Deck-", "Unrecognized game type: "},
                                // Another program's conversion, naming the game "Holdem".
                                {"PokerBros", "Unrecognized game type: "},
                                // A game the hand record builder does not keep.
                                {"NLDHE-", "3 card Hold'em is not supported."},
                                // The text's own sums differ by a few chips from its pot line.
                                {"NLHE-MTT-USD-100-9-202104.anon", "Invalid pot size/winnings"},
                                {"NLHE-MTT-USD-50-5-202104.anon", "Invalid pot size/winnings"},
                                {"NLHE-MTT-USD-50-5-202104.bad.math", "Invalid pot size/winnings"},
                                // The button posts both blinds without a post line.
                                {"silent.post.both", "Error. Player information is incomplete."},
                                // Seats cut short in the seat lines beside numbered stand-in names.
                                {"partial.player.names", "Invalid/unresolved anonymous players"},
                                // A named player acts between stand-in seats the text never resolves.
                                {"tourno.missing", "Action by undeclared player: "},
                                // A converted hand whose header names neither stakes nor a tournament.
                                {"unknownBuyin-201812.converted", "Invalid limit/blind information in hand"}},
                               {{"club.wpt.format", "NUL bytes stand before the hand's header line"}}}),
    SiteCorpus::testName);

// The hands of every file counted by lines holding the header (NUL bytes dropped), also
// where the import test's plain count cannot see them, match what the site reads.
TEST(CorpusPartyCount, HeaderLinesOfEveryFileAreCounted)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    SiteCorpus site;
    site.folders = kPartyFolders;
    const std::vector<std::string> files = SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), site);
    ASSERT_GE(files.size(), 45u);
    int total = 0;
    for (const std::string& file : files)
    {
        const wxString text =
            SiteCorpusImport::decodeFile(TestSupport::readFile(TestSupport::corpusDir() + "/" + wxString::FromUTF8(file)));
        const int hands = countPartyHands(text);
        EXPECT_GE(hands, 1) << file;
        total += hands;
    }
    EXPECT_EQ(total, 85);
}
