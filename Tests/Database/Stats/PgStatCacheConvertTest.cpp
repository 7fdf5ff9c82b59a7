// Conversion of the user's statistics between the cash and tournament sections against a
// real database: the statistic and the columns it needs come over with their tables
// rewritten, and a conversion that fails gives back the definitions of before.
#include "Database/Stats/PgStatFixture.h"

// Calls the static conversion directly, so no database is needed. The section pair sets the
// direction: cash to tournament turns cash_hand_player_statistics into
// tourney_hand_player_statistics and cash_limit into tourney_blinds, and the opposite pair
// reverses it. Cash Player to Cash Hand stays within one family and leaves the expression alone.
TEST(StatConvertTables, TableNamesFollowTheDirection)
{
    // The cash_tourney_summary row guards against a plain prefix swap, which would give
    // tourney_tourney_summary. The cnt_hands row has no table name in it and must pass through
    // unchanged.
    const struct
    {
        const char* source;
        const char* destination;
        const char* expression;
        const char* converted;
    } cases[] = {
        {"Cash Player", "Tournament Player", "sum(cash_hand_player_statistics.amt_won)",
         "sum(tourney_hand_player_statistics.amt_won)"},
        {"Cash Player", "Tournament Player", "sum(cash_hand_player_statistics.amt_won / cash_limit.amt_bb)",
         "sum(tourney_hand_player_statistics.amt_won / tourney_blinds.amt_bb)"},
        {"Tournament Player", "Cash Player", "max(tourney_blinds.amt_bb)", "max(cash_limit.amt_bb)"},
        {"Cash Player", "Tournament Player", "count(cash_tourney_summary.id_tourney)",
         "count(tourney_summary.id_tourney)"},
        {"Cash Player", "Tournament Player", "cnt_hands", "cnt_hands"},
        {"Cash Player", "Cash Hand", "sum(cash_hand_player_statistics.amt_won)",
         "sum(cash_hand_player_statistics.amt_won)"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(row.converted, utf8(StatManager::tableConvert(row.source, row.destination, row.expression)));
    }
}

class PgStatCacheConvert : public PgStatFixture
{
protected:
    void SetUp() override
    {
        PgStatFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so this one has to
        // stop by itself before it touches m_stats.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_stats.addColumn("Cash Player", "cnt_won_hands", "sum(if[cash_hand_player_statistics.flg_won_hand, 1, 0])",
                          false, "Sum", "", 4, 0);
        m_stats.addColumn("Cash Player", "amt_bb_won", "sum(cash_hand_player_statistics.amt_won / cash_limit.amt_bb)",
                          false, "Sum", "", 5, 0);
        m_stats.addStat("Cash Player", "Won Hands", "", "", "Won", "cnt_won_hands", "", "", 40, 512, 0);
        m_stats.addStat("Cash Player", "BB Won", "", "", "BB", "amt_bb_won + cnt_won_hands", "", "", 40, 512, 0);
        // Mixes a convertible column with an unknown name, so the conversion has something to undo
        // when it fails.
        m_stats.addStat("Cash Player", "Broken", "", "", "X", "cnt_won_hands + no_such_thing", "", "", 40, 512, 0);
    }
    // Reads the expression from the tournament section only; a column that is not there shows up
    // as an empty string, which the failure test relies on.
    std::string converted(const char* column)
    {
        return utf8(m_stats.getColumnExpr("Tournament Player", column));
    }
};

TEST_F(PgStatCacheConvert, AStatisticComesOverWithTheColumnsItUses)
{
    wxString error;
    ASSERT_TRUE(m_stats.convert("Cash Player", "Tournament Player", "BB Won", error, true)) << utf8(error);
    EXPECT_TRUE(m_stats.getStat("Tournament Player", "BB Won"));
    EXPECT_EQ("sum(tourney_hand_player_statistics.amt_won / tourney_blinds.amt_bb)", converted("amt_bb_won"));
    EXPECT_EQ("sum(if[tourney_hand_player_statistics.flg_won_hand, 1, 0])", converted("cnt_won_hands"));
    // The statistic refers to its columns by name, so its own text stays the same while the
    // expressions behind those names are rewritten.
    EXPECT_EQ("amt_bb_won + cnt_won_hands", utf8(m_stats.getStatValue("Tournament Player", "BB Won")));
    // 512 is the value SetUp passed to addStat, so the display settings travel with the statistic.
    EXPECT_EQ(512, m_stats.getStatAlign("Tournament Player", "BB Won"));

    // Already there: nothing changes.
    EXPECT_TRUE(m_stats.convert("Cash Player", "Tournament Player", "BB Won", error, true));
    EXPECT_FALSE(m_stats.convert("Cash Player", "Tournament Player", "Missing", error, true));
    EXPECT_EQ("This stat needs to be saved before conversion.", utf8(error));
}

TEST_F(PgStatCacheConvert, AFailedConversionGivesBackTheDefinitionsOfBefore)
{
    wxString error;
    // cnt_won_hands is valid and exists only in the cash section at this point, so its absence
    // from the tournament section afterwards shows the rollback and not a refusal to copy it.
    EXPECT_FALSE(m_stats.convert("Cash Player", "Tournament Player", "Broken", error, true));
    EXPECT_EQ("Value expression is NOT valid!", utf8(error));
    EXPECT_EQ("", converted("cnt_won_hands")) << "the column converted on the way is gone again";
    EXPECT_FALSE(m_stats.getStat("Tournament Player", "Broken"));
    EXPECT_TRUE(m_stats.getStat("Cash Player", "Broken")) << "the source is as it was";
    EXPECT_EQ("sum(if[cash_hand_player_statistics.flg_won_hand, 1, 0])",
              utf8(m_stats.getColumnExpr("Cash Player", "cnt_won_hands")));
}
