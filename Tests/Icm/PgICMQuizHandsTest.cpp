// Quiz hands are made up: however many a quiz deals and reads, none reaches the tracker
// database that is active meanwhile.
#include <gtest/gtest.h>

#include "HandHistory/Input/HandHistoryParseText.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Icm/ICMQuiz.h"
#include "Sites/ProgramSites.h"

class PgICMQuizHands : public ImportWriterFixture
{
};

// The tables are counted before and after. The zeros at the start matter: without them, rows found
// at the end could not be put down to the quiz.
TEST_F(PgICMQuizHands, DealingAndReadingAQuizStoresNoHand)
{
    ProgramSites::registerAll();
    const char* const tables[] = {"tourney_hand_summary", "tourney_hand_histories", "tourney_hand_player_statistics",
                                  "tourney_summary", "player"};
    for (const char* table : tables)
        ASSERT_EQ(scalar(std::string("SELECT count(*) FROM ") + table), "0") << table;

    ICMQuizParams params;
    params.nMinPlayers = 2;
    params.nMaxPlayers = 9;
    params.arrHeroHands.add("AsKd");
    params.arrHeroHands.add("8h8c");
    // One hand is dealt per blind level, so 40 levels and two hero positions make 80 hands. The
    // levels cycle through 50/100, 100/200, 150/300 and 200/400.
    for (int i = 0; i < 40; ++i)
        params.arrBlindLevels.add(ICMQuizBlindLevel{50 * (1 + i % 4), 100 * (1 + i % 4), 0});
    for (ICMQuiz::position_e position : {ICMQuiz::POS_RANDOM, ICMQuiz::POS_BIG_BLIND})
    {
        params.nHeroPosition = position;
        const ICMQuizHandGenerator generator(params);
        for (int i = 0; i < params.arrBlindLevels.getCount(); ++i)
        {
            HandHistoryDatabase::hand_info hand;
            // Each parse has to succeed, since a refused hand would leave the tables empty too and
            // prove nothing.
            ASSERT_TRUE(vnHandHistoryParse(generator.createHand(i), hand, true)) << i;
        }
    }

    for (const char* table : tables)
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM ") + table), "0") << table;
}
