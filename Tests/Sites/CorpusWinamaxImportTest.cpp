// The Winamax corpus through the site the program registers, as "Get Hands From Disk" reads
// it: every file goes to the first registered site that recognises it; the five-card Omaha
// files and a saved web page are recognised by none. Hold'em and Omaha hands are stored
// with their money balanced, stud, razz and draw hands are refused by name, the summaries
// are stored with their buy-ins, fees, bounties, rebuys, add-ons and places, and a second
// import adds no row.
#include <gtest/gtest.h>

#include <set>

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Winamax/WinamaxHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
const std::vector<std::string> kWinamaxFolders = {"fpdb/cash/Winamax/Flop", "fpdb/cash/Winamax/Stud",
                                                  "fpdb/cash/Winamax/Draw", "fpdb/tour/Winamax/Flop",
                                                  "fpdb/summaries/Winamax"};

// The registered site that reads the file as the manual import picks it; -1 for none.
int recognisingSite(const wxString& path)
{
    ProgramSites::registerAll();
    const wxString text = HandHistoryFeeder::readFileDetectData(path);
    const int count = SiteInterfaceManager::sm_inst.getInterfaceCount(true);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
        if (!site)
            continue;
        SmartPointer<HandHistory> parser = site->getHandHistory();
        if (parser && parser->supportsHistory(path, text))
            return site->getSiteID();
    }
    return -1;
}

int countHands(const wxString& text)
{
    int hands = 0;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        if (line.StartsWith("Winamax Poker - ") && !line.StartsWith("Winamax Poker - Tournament summary"))
            ++hands;
    return hands;
}

// The files whose every hand is refused, by a part of their path, with the refusal.
const char* refusedBy(const std::string& file)
{
    static const std::vector<std::pair<std::string, const char*>> rules = {
        // Half chips: the client's collected amount is rounded, so the text's own sums
        // differ from its pot by half a chip.
        {"NLHE-Ticket-MTT-201010.", "Invalid pot size/winnings"},
        // A raise written among the posts and a collected amount that holds the uncalled
        // bet: the text's own sums do not meet.
        {"PLO-5max-EUR-1.00-2.00-201407.ante.raise", "Invalid pot size/winnings"},
        // "Omaha5": a game the hand record builder does not keep.
        {"5-Card-PLO-6max-EUR-5.00-10.00-201703.format2", "5 card Omaha is not supported."},
    };
    for (const auto& [part, why] : rules)
        if (file.find(part) != std::string::npos)
            return why;
    return nullptr;
}

class CorpusWinamaxImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CurrencyManager::m_inst.init();
    }

    struct Outcome
    {
        std::set<std::string> unrecognised;
        SiteImportRun::Tally total;
    };

    Outcome importAll(bool check)
    {
        using namespace SiteImportRun;
        SiteCorpus site;
        site.folders = kWinamaxFolders;
        const wxString corpus = TestSupport::corpusDir();
        Outcome out;
        for (const std::string& file : SiteCorpusImport::corpusFiles(corpus, site))
        {
            SCOPED_TRACE(file);
            const wxString path = corpus + "/" + wxString::FromUTF8(file);
            const int siteId = recognisingSite(path);
            if (siteId == -1)
            {
                out.unrecognised.insert(wxFileName(path).GetFullName().utf8_string());
                continue;
            }
            EXPECT_EQ(siteId, WinamaxHandHistory::SITE_ID);
            const Tally t = importFile(WinamaxHandHistory::SITE_ID, path);
            out.total.stored += t.stored;
            out.total.summaries += t.summaries;
            out.total.refused += t.refused;
            out.total.duplicates += t.duplicates;
            if (!check)
                continue;
            const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
            const int hands = countHands(text);
            std::printf("%-72s %3d stored %3d dup %3d refused %3d summaries %d\n", file.substr(0, 72).c_str(),
                        hands, t.stored, t.duplicates, t.refused, t.summaries);
            for (const std::string& refusal : t.refusals)
                std::printf("      refused %s\n", refusal.substr(0, 240).c_str());
            for (const std::string& line : t.errorTexts)
                std::printf("      error %s\n", line.substr(0, 240).c_str());
            EXPECT_EQ(t.errors, 0) << "the writer turned hands down";
            EXPECT_TRUE(t.moneyFaults.empty()) << "hands whose money does not add up";
            const bool otherGame = file.find("/Stud/") != std::string::npos || file.find("/Draw/") != std::string::npos;
            if (otherGame)
            {
                EXPECT_EQ(t.refused, hands);
                EXPECT_EQ(t.stored, 0);
                for (const std::string& refusal : t.refusals)
                    EXPECT_NE(refusal.find("Unrecognized game type: "), std::string::npos) << refusal;
            }
            else if (file.find("summaries/") != std::string::npos)
            {
                EXPECT_EQ(t.summaries, 1) << "the summary is stored";
                EXPECT_EQ(t.refused, 0);
            }
            else if (const char* why = refusedBy(file))
            {
                EXPECT_EQ(t.refused, hands);
                for (const std::string& refusal : t.refusals)
                    EXPECT_NE(refusal.find(why), std::string::npos) << refusal;
            }
            else
            {
                EXPECT_EQ(t.stored + t.duplicates, hands) << "every hand of the file is stored";
                EXPECT_EQ(t.refused, 0);
            }
        }
        return out;
    }
};
}

TEST_F(CorpusWinamaxImport, EveryFileIsReadAndASecondImportAddsNoRow)
{
    const Outcome first = importAll(true);
    EXPECT_EQ(first.unrecognised,
              (std::set<std::string>{"5-Card-PLO-6max-EUR-2.00-4.00-201611.raiseTo.txt",
                                     "5-Card-PLO8-6max-EUR-1.00-2.00-201611.txt",
                                     "17045686.Freeroll.Ticket.with.no.specified.value.txt"}));
    EXPECT_GT(first.total.stored, 0);
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), first.total.stored);
    EXPECT_EQ(first.total.summaries, 5);

    // The summaries as stored: the rebuy and add-on tournament with its place, and the
    // buy-ins and fees of the others.
    EXPECT_EQ(scalar("SELECT amt_buyin || ' ' || amt_fee || ' ' || amt_rebuy || ' ' || amt_addon FROM "
                     "tourney_summary WHERE tourney_no = '7949467'"),
              "9.00 1.00 10.00 10.00");
    EXPECT_EQ(scalar("SELECT r.val_finish || ' ' || r.cnt_rebuy || ' ' || r.cnt_addon FROM tourney_results r JOIN "
                     "tourney_summary s ON s.id_tourney = r.id_tourney WHERE s.tourney_no = '7949467'"),
              "9 4 2");
    EXPECT_EQ(scalar("SELECT amt_buyin || ' ' || amt_fee FROM tourney_summary WHERE tourney_no = '193493816'"),
              "23.25 1.75");
    // Results are kept for players the database knows (here the hero of the hands).
    EXPECT_EQ(scalar("SELECT r.val_finish || ' ' || r.amt_won FROM tourney_results r JOIN tourney_summary s ON "
                     "s.id_tourney = r.id_tourney WHERE s.tourney_no = '28101157'"),
              "1 0.00");
    EXPECT_EQ(scalar("SELECT amt_buyin || ' ' || amt_fee || ' ' || cnt_players FROM tourney_summary WHERE tourney_no = "
                     "'338672173'"),
              "46.75 3.25 2");

    const int stored = count("cash_hand_summary") + count("tourney_hand_summary");
    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const auto before = SiteImportRun::dumpTables(scalarOf);
    const Outcome again = importAll(false);
    EXPECT_EQ(again.total.stored, 0);
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), stored);
    EXPECT_EQ(SiteImportRun::changedTables(before, SiteImportRun::dumpTables(scalarOf)), "");
}
