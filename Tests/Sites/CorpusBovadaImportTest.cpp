// The Bovada, Ignition and Bodog corpus through the site the program registers: the old
// and new formats, Zone Poker, the tournament kinds named by the file names, damaged and
// partial hands; stud refused as a game the parser does not read. The cash files of the
// corpus lost the client's "RING - <stakes> - " part of their names, so their hands are
// refused for missing stakes; copies under the client's name form are stored.
#include <gtest/gtest.h>

#include <regex>

#include <wx/filename.h>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Bovada/BovadaHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
const std::vector<std::string> kBovadaFolders = {"fpdb/cash/Bovada/Flop", "fpdb/cash/Bovada/Stud",
                                                 "fpdb/tour/Bovada/Flop", "fpdb/tour/Bovada/Stud"};
const std::vector<std::string> kBovadaHeaders = {"Bovada Hand #", "Ignition Hand #", "Bodog Hand #",
                                                 "Bodog.com Hand #"};

// The stakes of a corpus cash file's name ("$0.25-$0.50", "0.10-0.25", "5-10") in the
// client's form, each amount with its "$"; empty when the name holds none.
std::string clientStakes(const std::string& name)
{
    static const std::regex stakes(R"(USD[^0-9$]*\$?([0-9]+(?:\.[0-9]+)?)-\$?([0-9]+(?:\.[0-9]+)?))");
    std::smatch found;
    if (!std::regex_search(name, found, stakes))
        return std::string();
    return "$" + found[1].str() + "-$" + found[2].str();
}
}

INSTANTIATE_TEST_SUITE_P(
    CorpusBovada, CorpusSiteImport,
    testing::Values(SiteCorpus{
        "Bovada",
        BovadaHandHistory::SITE_ID,
        kBovadaFolders,
        kBovadaHeaders,
        {{"/Stud/", "Unrecognized game type: "},
         // Cash files whose names lost the client's stakes part (those that carry a
         // "Table Info:" line, and the one named in the client's form, are stored).
         {"FLHE-6max-USD - $30-$60", "Invalid or missing stakes/blinds information"},
         {"cash/Bovada/Flop/LHE-", "Invalid or missing stakes/blinds information"},
         {"NLHE-6max-USD-ZONE", "Invalid or missing stakes/blinds information"},
         {"201308.ZonePoker", "Invalid or missing stakes/blinds information"},
         {"201608.Ignition", "Invalid or missing stakes/blinds information"},
         {"raise.to.format.change", "Invalid or missing stakes/blinds information"},
         {"concatenated.partial", "Invalid or missing stakes/blinds information"},
         {"NLHE-USD-ZONE", "Invalid or missing stakes/blinds information"},
         {"cash/Bovada/Flop/PLO", "Invalid or missing stakes/blinds information"},
         // Hands whose lines the client wrote several times over.
         {"Double-Up Turbo", "", false},
         {"corrupted.lines", "", false},
         // The client of 2012 wrote no board lines, so the streets' bets run together.
         {"PLO8-9max-USD-10-MTT", "Invalid pot size"},
         {"allin.call.pf", "Invalid pot size"},
         // The hand ends before its seats were all dealt.
         {"partial.hand", "Can't find player:"}},
        {}}),
    SiteCorpus::testName);

// Every cash file of the corpus whose name lacks the client's stakes part, copied under
// the client's name form with the stakes of its corpus name: its hands are stored, with
// their money balanced.
class CorpusBovadaClientNames : public ImportWriterFixture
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
};

TEST_F(CorpusBovadaClientNames, CashFilesUnderTheClientsNamesAreStored)
{
    SiteCorpus site;
    site.folders = {"fpdb/cash/Bovada/Flop"};
    const std::vector<std::string> files = SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), site);
    ASSERT_FALSE(files.empty());
    TestSupport::TempDir dir;
    int copies = 0;
    int total = 0;
    for (const std::string& file : files)
    {
        const std::string name = wxFileName(wxString::FromUTF8(file)).GetFullName().utf8_string();
        if (name.find("RING - ") != std::string::npos || name.find("Bodog.UK") != std::string::npos)
            continue;
        const std::string stakes = clientStakes(name);
        ASSERT_FALSE(stakes.empty()) << name;
        const bool zone = name.find("ZONE") != std::string::npos || name.find("ZonePoker") != std::string::npos;
        const std::string copyName = zone ? "HH - ZonePoker - ZONE - " + stakes + " - " + name
                                          : "HH - RING - " + stakes + " - " + name;
        const std::string bytes = TestSupport::readFile(TestSupport::corpusDir() + "/" + wxString::FromUTF8(file));
        const wxString copy = dir.file(wxString::FromUTF8(copyName));
        TestSupport::writeFile(copy, bytes);
        SCOPED_TRACE(copyName);
        const int hands = SiteCorpusImport::countHands(SiteCorpusImport::decodeFile(bytes), kBovadaHeaders);
        const SiteImportRun::Tally t = SiteImportRun::importFile(BovadaHandHistory::SITE_ID, copy);
        for (const std::string& refusal : t.refusals)
            std::printf("      refused %s\n", refusal.substr(0, 240).c_str());
        // Damaged hands of these files are refused with their reason; all else is stored.
        static const std::vector<std::pair<std::string, std::string>> damaged = {
            {"limit.blinds", "Invalid pot size/winnings"},     // its flop line is missing
            {"concatenated.partial", "Invalid pot size/winnings"}, // a hand cut short
            {"old.format", "Can't find player:"},              // a hand cut short
            {"new.format", "Invalid pot size"}, // the client wrote no board lines
            {"corrupted.lines", ""}};
        std::string allowed = "-";
        for (const auto& entry : damaged)
            if (name.find(entry.first) != std::string::npos)
                allowed = entry.second;
        if (allowed == "-")
        {
            EXPECT_EQ(t.refused, 0);
        }
        for (const std::string& refusal : t.refusals)
            EXPECT_NE(refusal.find(allowed == "-" ? std::string("\x01") : allowed), std::string::npos) << refusal;
        if (name.find("limit.blinds") == std::string::npos && name.find("concatenated.partial") == std::string::npos)
        {
            EXPECT_GT(t.stored, 0);
        }
        EXPECT_EQ(t.errors, 0);
        EXPECT_EQ(t.stored + t.duplicates + t.refused, hands);
        EXPECT_TRUE(t.moneyFaults.empty());
        for (const std::string& fault : t.moneyFaults)
            std::printf("      money %s\n", fault.c_str());
        total += t.stored;
        ++copies;
    }
    EXPECT_GE(copies, 10);
    EXPECT_EQ(count("cash_hand_summary"), total);
}
