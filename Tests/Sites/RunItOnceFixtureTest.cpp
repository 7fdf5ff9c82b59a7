// The fixture files of RunItOnce and the converted sites through the registered site's
// feeder, parser and hand record builder: every hand finished, none refused, the money of
// each hand balanced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

struct FixtureRow
{
    int siteId;
    const char* file;
    size_t hands;
    // Stays 0 unless a row sets it; of the files below, just the tournament summary does.
    int summaries = 0;
};

std::string fixture(const std::string& name)
{
    return TestSupport::readFile(wxString(VN_SOURCE_DIR "/Tests/Sites/Fixtures/") + wxString::FromUTF8(name));
}

// Gives each message a line with its hand number and place, and an empty string when there are
// none.
std::string describe(const std::vector<Message>& messages)
{
    std::string out;
    for (const Message& m : messages)
        out += "\n  #" + m.hand + " " + m.where + ": " + m.text;
    return out;
}
}

TEST(RunItOnceFixtures, EveryHandFinishesBalanced)
{
    // Loads the currencies before the first text is parsed.
    CurrencyManager::m_inst.init();
    const FixtureRow rows[] = {
        {3100, "RunItOnce/RIO-cash-NL10.txt", 2},
        {3100, "RunItOnce/RIO-tournament-5005.txt", 1},
        {3100, "RunItOnce/RIO-summary-5005.txt", 0, 1},
        {5400, "Converted/Adda52-cash.txt", 1},
        {3400, "Converted/Chico-ChicoSkin-cash.txt", 1},
        {3400, "Converted/Chico-BetOnlineSkin-cash.txt", 1},
        {5100, "Converted/Spartan-run-twice.txt", 1},
        {6100, "Converted/PokerBaazi-tournament.txt", 1},
        {7600, "Converted/Vbet-cash.txt", 1},
    };
    for (const FixtureRow& row : rows)
    {
        SCOPED_TRACE(row.file);
        // Cuts off the folder, so "Converted/Vbet-cash.txt" is passed as "Vbet-cash.txt". The name
        // goes along with the text because a parser can take data from it, such as a buy-in.
        const std::string name = std::string(row.file).substr(std::string(row.file).find('/') + 1);
        const Build built = build(Source::site(row.siteId), fixture(row.file), name);
        EXPECT_EQ(built.feedError, "");
        // On a mismatch the errors and warnings are printed, which tell why a hand was dropped.
        EXPECT_EQ(built.hands.size(), row.hands) << describe(built.errors) << describe(built.warnings);
        EXPECT_TRUE(built.errors.empty()) << describe(built.errors);
        EXPECT_EQ(built.summaries, row.summaries);
        // Reports a fault as a failure and goes on, so one run shows the faults of the whole
        // table.
        for (const std::string& fault : built.moneyFaults())
            ADD_FAILURE() << fault;
    }
}
