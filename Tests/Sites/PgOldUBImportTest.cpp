// Old UltimateBet hand files imported from disk through the site the program registers, the
// hand record builder and the writer into the test database: the money of each stored hand
// adds up, and a second import of the same file stores nothing new.
#include <gtest/gtest.h>

#include "Sites/Closed/OldUBHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
class PgOldUBImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        CurrencyManager::m_inst.init();
    }
};

// Two hands: one played to the river with an uncalled bet and rake, one won pre-flop and
// ended by the next file's end line.
const char* const kHands =
    "Hand #1234567-89 at Main Street ($1/$2 Hold'em)\n"
    "Started at 25/12/06 21:30:15\n"
    "\n"
    "Bob is at seat 0 with $25.50.\n"
    "Ann is at seat 1 with $100.\n"
    "Joe is at seat 3 with $40.\n"
    "The button is at seat 3\n"
    "Bob posts the small blind of $1.\n"
    "Ann posts the big blind of $2.\n"
    "Pre-flop:\n"
    "Bob:  Ah Kd\n"
    "Joe raises to $4. Bob folds. Ann calls\n"
    "$4.\n"
    "\n"
    "Flop (board: 2c 7d 9h)\n"
    "Ann checks. Joe bets $5.  Ann calls $5.\n"
    "\n"
    "Turn (board: 2c 7d 9h Ts)\n"
    "Ann checks. Joe checks.\n"
    "\n"
    "River (board: 2c 7d 9h Ts 3s)\n"
    "Ann bets $10. Joe folds.\n"
    "Ann is returned $10 (uncalled)\n"
    "\n"
    "Summary:\n"
    "$1 is raked from a pot of $19.\n"
    "Ann wins $18 with high card.\n"
    "--------------\n"
    "\n"
    "Hand #1234568-90 at Main Street ($1/$2 Hold'em)\n"
    "Started at 25/12/06 21:32:00\n"
    "\n"
    "Bob is at seat 0 with $24.50.\n"
    "Ann is at seat 1 with $110.\n"
    "The button is at seat 1\n"
    "Ann posts the small blind of $1.\n"
    "Bob posts the big blind of $2.\n"
    "Pre-flop:\n"
    "Ann folds.\n"
    "Bob is returned $1 (uncalled)\n"
    "\n"
    "Summary:\n"
    "Bob wins $2\n"
    "\n";
}

TEST_F(PgOldUBImport, HandsAreStoredOnceWithTheirMoneyBalanced)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    TestSupport::TempDir dir;
    const wxString path = dir.file("ub hands.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, kHands));
    const SiteImportRun::Tally first = SiteImportRun::importFile(OldUBHandHistory::SITE_ID, path);
    EXPECT_EQ(first.openError, "");
    EXPECT_EQ(first.refusals, std::vector<std::string>{});
    EXPECT_EQ(first.moneyFaults, std::vector<std::string>{});
    EXPECT_EQ(first.judged, 2);
    EXPECT_EQ(first.stored, 2);
    EXPECT_EQ(count("cash_hand_summary"), 2);

    const SiteImportRun::Tally second = SiteImportRun::importFile(OldUBHandHistory::SITE_ID, path);
    EXPECT_EQ(second.stored, 0);
    EXPECT_EQ(second.duplicates, 2);
    EXPECT_EQ(count("cash_hand_summary"), 2);
}
