// The prize structure of real PokerStars sit-and-gos of the corpus, imported through the
// registered PokerStars site into the test database.
#include <gtest/gtest.h>

#include <vector>

#include "Core/CoreHooks.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Icm/ICMPrize.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

namespace
{
// Together the two files yield the two tournament numbers that the first test expects, 16150855
// and 16609627.
const char* const kFiles[] = {"fpdb/tour/Stars/Flop/NLHE-9max-USD-10-STT-200512.hero.cannot.raise.pf.txt",
                              "fpdb/tour/Stars/Flop/NLHE-9-max-USD-10-STT-200512.player.sitting.out.txt"};
} // namespace

// Each test begins with both files imported and with a scripted message box: the hook records the
// question and the caption, then returns answer. Errors shown by prizes are collected in errors.
// The tests change database rows with exec and call prepPrizes again to see what it makes of them.
class CorpusPgICMPrizes : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be tested here before the import goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_corpus = TestSupport::corpusDir();
        if (m_corpus.empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        // The lambda holds this, so it may not stay installed after the fixture is gone. The call
        // returns the former hook, which TearDown puts back.
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& r) {
            questions.push_back(r.message);
            captions.push_back(r.caption);
            return answer;
        });
        m_hooked = true;
        for (const char* file : kFiles)
            ImportStarsRun::importFile(m_corpus + "/" + file);
        // This display belongs to the member prizes alone; another ICMPrizes object, such as fresh
        // in the split test, does not report into errors.
        prizes.setErrorDisplay([this](const wxString& m) { errors.push_back(m); });
    }
    void TearDown() override
    {
        if (m_hooked)
            CoreHooks::setMessageDialog(m_previous);
        ImportWriterFixture::TearDown();
    }

    // Makes an SQL literal by doubling each single quote: 161'50855 becomes '161''50855'.
    static std::string quoted(const std::string& text)
    {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    // The hand record of the tournament's first stored hand: site, numbers and stacks.
    HandHistoryDatabase::hand_info firstHand(const std::string& tourneyNo)
    {
        HandHistoryDatabase::hand_info hand;
        hand.site_id = PokerStarsHandHistory::SITE_ID;
        hand.tourney_number = wxString::FromUTF8(tourneyNo);
        // The lowest id_hand stands for the first hand. The id is kept as text because it is
        // pasted into the two queries below.
        const std::string id = scalar("SELECT min(h.id_hand) FROM tourney_hand_summary h JOIN tourney_summary s ON "
                                      "s.id_tourney = h.id_tourney WHERE s.tourney_no = " + quoted(tourneyNo));
        hand.hand_number = wxString::FromUTF8(scalar("SELECT hand_no FROM tourney_hand_summary WHERE id_hand = " + id));
        // The stacks arrive as one text, split at '|' below, and in the order of the player ids,
        // which need not be the seat order.
        const std::string stacks =
            rows("SELECT amt_before FROM tourney_hand_player_statistics WHERE id_hand = " + id + " ORDER BY id_player");
        for (const wxString& s : wxSplit(wxString::FromUTF8(stacks), '|', 0))
        {
            // Only the stack is filled in. ToCDouble reads a decimal point whatever the locale of
            // the machine is.
            HandHistoryDatabase::player_info p;
            s.ToCDouble(&p.stack);
            hand.players.add(p);
        }
        return hand;
    }
    std::vector<std::string> tournaments()
    {
        std::vector<std::string> out;
        for (const wxString& t : wxSplit(wxString::FromUTF8(rows("SELECT tourney_no FROM tourney_summary ORDER BY 1")), '|', 0))
            out.push_back(t.utf8_string());
        return out;
    }

    ICMPrizes prizes;
    std::vector<wxString> errors;
    std::vector<wxString> questions;
    std::vector<wxString> captions;
    // Read by the hook at the moment a question is asked, so a test can change it between two
    // calls.
    int answer = wxYES;

private:
    wxString m_corpus;
    CoreHooks::MessageDialogFn m_previous;
    // TearDown also runs after a skipped or failed SetUp; while this is false, m_previous holds
    // nothing that could be restored.
    bool m_hooked = false;
};

// The member lookups shows when the database is read: 1 after the first call, still 1 for the same
// tournament, 2 for the other one and 3 on going back. Only the latest tournament is remembered.
TEST_F(CorpusPgICMPrizes, ReadsTheSummaryOnceAndAgainForAnotherTournament)
{
    const std::vector<std::string> ts = tournaments();
    ASSERT_EQ((std::vector<std::string>{"16150855", "16609627"}), ts);
    const HandHistoryDatabase::hand_info first = firstHand(ts[0]);
    prizes.icmReady = true;
    ASSERT_TRUE(prizes.prepPrizes(first, true, false)) << (errors.empty() ? wxString() : errors[0]);
    // Five players seen, no known prize list: the 9-player default on the pool of 5 buy-ins.
    ASSERT_EQ((std::vector<wxString>{"We can not confirm that this is a final table. Would you like to proceed?",
                                     "Unknown prize structure. Would you like to use default 9 player 50/30/20?"}),
              questions);
    EXPECT_EQ((std::vector<wxString>{"Final Table Confirmation", "ICM Prize Warning"}), captions);
    ASSERT_EQ(3, prizes.prizes.getCount());
    // The pool of 50 split 50/30/20 gives 25, 15 and 10. The fee of 1 stays out of the pool, which
    // is 5 times the buy-in of 10.
    EXPECT_NEAR(25, prizes.prizes[0], 1e-6);
    EXPECT_NEAR(15, prizes.prizes[1], 1e-6);
    EXPECT_NEAR(10, prizes.prizes[2], 1e-6);
    EXPECT_NEAR(50, prizes.prizePool, 1e-6);
    // After the default is accepted, players holds the size of the default structure, not the five
    // players counted.
    EXPECT_EQ(9, prizes.players);
    EXPECT_NEAR(10, prizes.buyin, 1e-6);
    EXPECT_NEAR(1, prizes.fee, 1e-6);
    EXPECT_TRUE(prizes.icmReady);
    EXPECT_EQ(1, prizes.lookups);

    // The same tournament again: nothing asked.
    questions.clear();
    EXPECT_TRUE(prizes.prepPrizes(first, true, false));
    EXPECT_EQ(1, prizes.lookups);
    EXPECT_TRUE(questions.empty());

    // A hand of another tournament is valued with its own prizes (8 players: 80 in the pool).
    EXPECT_TRUE(prizes.prepPrizes(firstHand(ts[1]), true, false));
    EXPECT_EQ(2, prizes.lookups);
    ASSERT_EQ(3, prizes.prizes.getCount());
    EXPECT_NEAR(40, prizes.prizes[0], 1e-6);
    EXPECT_NEAR(80, prizes.prizePool, 1e-6);
    EXPECT_TRUE(prizes.prepPrizes(first, true, false));
    EXPECT_EQ(3, prizes.lookups);
    EXPECT_NEAR(25, prizes.prizes[0], 1e-6);
    EXPECT_TRUE(errors.empty());
}

TEST_F(CorpusPgICMPrizes, DefaultSplitsByPlayerCount)
{
    // With a buy-in of 10, six players make a pool of 60, and 65/35 pays 39 and 21. Seven have no
    // split of their own: the nine-player default divides their 70 into 35, 21 and 14, and players
    // then reads 9. With percent set, the shares come back as 65 and 35 instead of money.
    struct Case
    {
        int players;
        bool percent;
        std::vector<double> expected;
        int playersAfter;
        const char* question;
    } cases[] = {
        {6, false, {39, 21}, 6, "Unknown prize structure. Would you like to use default 6 player 65/35?"},
        {6, true, {65, 35}, 6, "Unknown prize structure. Would you like to use default 6 player 65/35?"},
        {10, false, {50, 30, 20}, 10, "Unknown prize structure. Would you like to use default 10 player 50/30/20?"},
        {7, false, {35, 21, 14}, 9, "Unknown prize structure. Would you like to use default 9 player 50/30/20?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.players);
        exec("UPDATE tourney_summary SET cnt_players = " + std::to_string(c.players) + " WHERE tourney_no = '16150855'");
        // A new object for each case, because one that remembers this tournament would answer
        // without reading the changed player count.
        ICMPrizes fresh;
        questions.clear();
        ASSERT_TRUE(fresh.prepPrizes(firstHand("16150855"), true, c.percent));
        ASSERT_EQ(2u, questions.size());
        // The first question is the final-table one, so the prize default is asked second.
        EXPECT_EQ(c.question, questions[1]);
        ASSERT_EQ(static_cast<int>(c.expected.size()), fresh.prizes.getCount());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(c.expected[i], fresh.prizes[static_cast<int>(i)], 1e-6);
        EXPECT_EQ(c.playersAfter, fresh.players);
        // The pool follows the real player count even where the nine-player split is used, and it
        // stays an amount of money in the percent case.
        EXPECT_NEAR(c.players * 10.0, fresh.prizePool, 1e-6);
    }

    // No to the default: the message, and the analysis is not ready.
    answer = wxNO;
    int calls = 0;
    // Says yes to the first question and no from the second on, which gets past the final-table
    // check so that the prize default is what is refused.
    CoreHooks::MessageDialogFn scripted = [&](const CoreHooks::MessageDialogRequest& r) {
        questions.push_back(r.message);
        return ++calls == 1 ? wxYES : wxNO;
    };
    // The scripted hook refers to the local calls, so the fixture's own hook must be back before
    // this test returns.
    CoreHooks::MessageDialogFn before = CoreHooks::setMessageDialog(scripted);
    prizes.icmReady = true;
    EXPECT_FALSE(prizes.prepPrizes(firstHand("16150855"), true, false));
    CoreHooks::setMessageDialog(before);
    EXPECT_FALSE(prizes.icmReady);
    EXPECT_TRUE(prizes.prizes.isEmpty());
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Invalid prizes. You can manually enter results via the 'Edit Tournament Results' button.", errors[0]);

    // No to the final-table question: no result and no message.
    errors.clear();
    // The fixture's hook is active again and answer is now wxNO, so the first question already
    // ends the call.
    EXPECT_FALSE(prizes.prepPrizes(firstHand("16150855"), true, false));
    EXPECT_TRUE(errors.empty());
}

// The steps build on one another: the renamed tournament, the player count of 1 and the missing
// hero all stay in the database for the steps after them.
TEST_F(CorpusPgICMPrizes, LookupFailuresAndBoundNumbers)
{
    HandHistoryDatabase::hand_info hand = firstHand("16150855");

    // No stored hand of this tournament is meant to carry this number, so the lookup fails before
    // a question matters.
    hand.hand_number = "1";
    EXPECT_FALSE(prizes.prepPrizes(hand, true, false));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Tourney ID Lookup Error", errors[0]);

    // A tournament number with a quote is a value like any other.
    exec("UPDATE tourney_summary SET tourney_no = '161''50855' WHERE tourney_no = '16150855'");
    hand = firstHand("161'50855");
    EXPECT_EQ("161'50855", hand.tourney_number);
    errors.clear();
    EXPECT_TRUE(prizes.prepPrizes(hand, true, false)) << (errors.empty() ? wxString() : errors[0]);
    // Forgets the accepted result, so that the next call reads the changed count instead of
    // reusing the remembered tournament.
    prizes.clear();

    exec("UPDATE tourney_summary SET cnt_players = 1");
    questions.clear();
    EXPECT_FALSE(prizes.prepPrizes(hand, true, false));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Invalid total player count.", errors[0]);
    EXPECT_EQ(1u, questions.size()) << "after the final-table question";
    EXPECT_TRUE(prizes.prepPrizes(hand, false, false)) << "the calculator does not test the count";
    prizes.clear();

    // Without a hero row the hand is still found by its number, but the summary cannot be used,
    // hence a message other than the lookup error.
    exec("UPDATE tourney_hand_player_statistics SET flg_hero = FALSE");
    errors.clear();
    EXPECT_FALSE(prizes.prepPrizes(hand, true, false));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Invalid tournament summary.", errors[0]);
}
