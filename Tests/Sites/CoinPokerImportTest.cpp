// A CoinPoker file in the client's own layout stored through the site the program
// registers: the registered parser recognises the text first, as an import from disk asks
// it, then its feeder, the builder and the writer store every hand with its money
// balanced, also hands that follow each other without an empty line; a second import adds
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/CoinPoker/CoinPokerInterface.h"
#include "Support/SiteImportRun.h"

namespace
{
using namespace SiteImportRun;

const std::string kTug = "\xE2\x82\xAE";

std::string cashHand(int number, const std::string& endLine)
{
    return "CoinPoker Hand #" + std::to_string(number) + ": Hold'em No Limit (" + kTug + "0.05/" + kTug +
           "0.10) 2023/05/01 10:0" + std::to_string(number % 10) + ":00 GMT\n"
           "Table 'Cobra' 6-max Seat #1 is the button\n"
           "Seat 1: Ann (10.00 in chips)\nSeat 2: Bob (10.00 in chips)\nSeat 3: Cid (5.00 in chips)\n"
           "Bob: posts small blind 0.05\nCid: posts big blind 0.10\n*** HOLE CARDS ***\n"
           "Ann: raises 0.20 to 0.30\nBob: folds\nCid: calls 0.20\n*** FLOP *** [2c 7d 9h]\n"
           "Cid: checks\nAnn: bets 0.40\nCid: folds\nUncalled bet (0.40) returned to Ann\n"
           "*** SUMMARY ***\nTotal pot 0.65 | Rake 0.02\nBoard [2c 7d 9h]\n"
           "Seat 1: Ann (button) collected (0.63)\nSeat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cid (big blind) folded on the Flop\n" +
           endLine;
}

// importFile with the recognition an import from disk makes before it feeds a file.
Tally importRecognised(const wxString& path, const std::string& text)
{
    Tally tally;
    SiteInterface* site = SiteTestKit::registeredSite(CoinPokerInterface::SITE_ID);
    if (!site)
        return tally;
    SmartPointer<HandHistory> parser = site->getHandHistory();
    EXPECT_TRUE(parser->supportsHistory(path, wxString::FromUTF8(text)));
    SmartPointer<HandHistoryFeeder> feeder = site->getHandHistoryFeeder();
    if (auto* textFeeder = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        textFeeder->moveProcessed(false);
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SiteTestKit::MessageWatch watch(*parser);
    ImportRun run = begin(false, builder, parser.get());
    parser->setFileName(path);
    wxString error;
    EXPECT_TRUE(feeder->loadFile(path, true, error)) << utf8(error);
    while (!feeder->isComplete() && feeder->canProcessNow())
    {
        feeder->process(parser.get());
        const wxString where = feeder->getInfoProgress();
        watch.stamp(where);
        SiteTestKit::Message refusal;
        if (watch.takeRefusal(builder, where, refusal))
            tally.refusals.push_back(refusal.text);
        const bool finished = builder.complete != 0 && !builder.hand.hand_number.IsEmpty();
        const HandHistoryDatabase::hand_info hand = builder.hand;
        const int code = dispatch(*run, tally);
        if (code != 1)
            watch.handTaken();
        if (finished && code != 1)
        {
            const std::string problem = SiteTestKit::judgeMoney(hand);
            if (!problem.empty())
                tally.moneyFaults.push_back("#" + utf8(hand.hand_number) + ": " + problem);
        }
    }
    watch.finish();
    feeder->closeFile();
    finish(run, tally);
    return tally;
}

class PgCoinPokerImport : public ImportWriterFixture
{
protected:
    TestSupport::TempDir m_folder;
};

TEST_F(PgCoinPokerImport, HandsAreStoredOnce)
{
    CurrencyManager::m_inst.init();
    // The second hand follows the first without an empty line.
    const std::string text = cashHand(1, "") + cashHand(2, "\n") + cashHand(3, "\n");
    const wxString path = m_folder.file("CoinPoker hands.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, text));

    const Tally first = importRecognised(path, text);
    EXPECT_EQ(first.stored, 3) << (first.refusals.empty() ? "" : first.refusals.front());
    EXPECT_EQ(first.errors, 0) << (first.errorTexts.empty() ? "" : first.errorTexts[0]);
    EXPECT_TRUE(first.refusals.empty()) << first.refusals.front();
    EXPECT_TRUE(first.moneyFaults.empty()) << first.moneyFaults.front();
    EXPECT_EQ(count("cash_hand_summary"), 3);

    const Tally again = importRecognised(path, text);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.duplicates, 3);
    EXPECT_EQ(count("cash_hand_summary"), 3);
}
} // namespace
