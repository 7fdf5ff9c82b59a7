// The results editor's statements on tournaments stored by the real PokerStars import: a
// changed buy-in and fee, the currency with its rate, the rebuy period, a player's result
// with a prize in another currency, places and prizes cleared, and a failing statement.
#include "Database/Lookups/CurrencyManager.h"
#include "Filters/FilterManager.h"
#include "Gui/Tournaments/TourneyResultsEdit.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
// Two tournaments, so that a test can save to both at once, or edit one and prove the other
// unchanged. The paths are appended to the corpus directory as they stand, hence the leading
// slash.
const char* const kTourneyFiles[] = {
    "/fpdb/tour/Stars/Flop/NLHE-USD-HUSNG-20-201003.Hero.Wins.txt",
    "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt",
};

// Imports both files before each test and keeps the stored ids, so the tests edit rows the
// importer wrote rather than rows made up for them.
class PgGuiTourneyResultsEdit : public PlayersFixture
{
protected:
    void SetUp() override
    {
        PlayersFixture::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked about here before the import starts.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "no corpus";
        CurrencyManager::m_inst.init();
        for (const char* file : kTourneyFiles)
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            ASSERT_GT(tally.stored, 0) << file;
        }
        // The ids come back joined with '|' and in ascending order, so ids[0] is the smaller one
        // in each test.
        for (const wxString& id : wxSplit(wxString::FromUTF8(rows("SELECT id_tourney FROM tourney_summary ORDER BY 1")), '|'))
            ids.add(wxAtoi(id));
        // Fatal, because the tests index ids[1] without asking again.
        ASSERT_EQ(ids.getCount(), 2);
    }

    // Static, so that &run can be passed to tourneySaveAll as its executor. A lost connection is
    // reported as a failure of its own: otherwise the test that expects a refused statement would
    // take it for the refusal.
    static bool run(const wxString& sql, wxString& error)
    {
        bool noConnection = false;
        const bool done = TourneyResultsDb::execute(sql, "wdTourneyResults", error, noConnection);
        EXPECT_FALSE(noConnection) << utf8(error);
        return done;
    }

    // Rebuilds the editor's texts from the database to serve as the "before" side of
    // tourneyCompose. Fields not set here keep their defaults on both sides of the comparison, so
    // they never count as edited.
    TourneyFieldTexts stored(int id)
    {
        TourneyFieldTexts t;
        t.buyin = "$" + wxString::FromUTF8(scalar("SELECT amt_buyin FROM tourney_summary WHERE id_tourney=" + std::to_string(id)));
        t.fee = "$" + wxString::FromUTF8(scalar("SELECT amt_fee FROM tourney_summary WHERE id_tourney=" + std::to_string(id)));
        t.currency = wxString::FromUTF8(scalar("SELECT currency FROM tourney_summary WHERE id_tourney=" + std::to_string(id)));
        t.entrants = wxString::FromUTF8(scalar("SELECT cnt_players FROM tourney_summary WHERE id_tourney=" + std::to_string(id)));
        // A fixed text, not read back. It stays "0" even after a save has set 45 minutes, which
        // does no harm as long as both sides are built from this method.
        t.rebuyMinutes = "0";
        return t;
    }

    Array<int> ids;
};
} // namespace

TEST_F(PgGuiTourneyResultsEdit, TournamentStatementsChangeOnlyTheEditedFields)
{
    const int id = ids[0];
    const std::string where = " FROM tourney_summary WHERE id_tourney=" + std::to_string(id);
    // The columns the edit must leave alone, joined into one string to be compared again after the
    // save.
    const std::string before = scalar("SELECT cnt_players || '|' || currency || '|' || amt_prize_pool" + where);
    const TourneyFieldTexts old = stored(id);
    TourneyFieldTexts now = old;
    now.buyin = "$10";
    now.fee = "$1";
    now.rebuyMinutes = "45";
    // The currency is unchanged, so empty lookups will do: no rate is asked for.
    const TourneyChange change = tourneyCompose(old, now, old.currency, {});
    // "$10" becomes 10.00 without its sign, and 45 minutes becomes a point in time counted from
    // date_start. Entrants and currency were not edited and so are missing from the SET list.
    EXPECT_EQ(change.statement(id), wxString::Format("UPDATE tourney_summary SET amt_buyin=10.00, amt_fee=1.00, "
                                                     "date_rebuy_period_over=date_start+ 45 * interval '1 minute' "
                                                     "WHERE id_tourney=%d;",
                                                     id));
    int last = 0;
    // One change goes to both ids, and last ends as the id of the second.
    ASSERT_TRUE(tourneySaveAll(ids, change, &run, nullptr, nullptr, last));
    EXPECT_EQ(last, ids[1]);
    EXPECT_EQ(scalar("SELECT amt_buyin || '+' || amt_fee" + where), "10.00+1.00");
    // The difference is 2700 seconds, and 2700 / 60 = 45.
    EXPECT_EQ(scalar("SELECT extract(epoch FROM date_rebuy_period_over - date_start)::int / 60" + where), "45");
    EXPECT_EQ(scalar("SELECT cnt_players || '|' || currency || '|' || amt_prize_pool" + where), before);
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_summary WHERE amt_buyin=10 AND amt_fee=1"), "2");

    // The currency with the rate of its day.
    now = stored(id);
    now.currency = "EUR";
    TourneySaveLookups lookups;
    // Answers 1.0833 whatever it is asked, so the stored rate can be compared exactly.
    lookups.rate = [](const wxString&) { return 1.0833; };
    const TourneyChange currency = tourneyCompose(stored(id), now, stored(id).currency, lookups);
    Array<int> one;
    one.add(id);
    ASSERT_TRUE(tourneySaveAll(one, currency, &run, nullptr, nullptr, last));
    EXPECT_EQ(scalar("SELECT currency || ' ' || val_curr_conv" + where), "EUR 1.0833");
}

TEST_F(PgGuiTourneyResultsEdit, PlayerResultsAndClearing)
{
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    const int id = ids[1];
    const std::string tid = std::to_string(id);
    const int player = std::stoi(scalar("SELECT min(id_player) FROM tourney_results WHERE id_tourney=" + tid));
    PlayerResultFields f;
    f.finish = "2";
    // The literal is split after \xAC because a hex escape takes all hex digits that follow:
    // joined up, the 7 would become part of it.
    f.prize = wxString::FromUTF8("\xE2\x82\xAC" "7.25");
    f.rebuys = "1";
    f.addons = "1";
    f.bounties = "0.5";
    f.satelliteSeat = true;
    bool changed = false, unknown = false;
    wxString code;
    // The tournament is in USD but the prize is in euros, so the one string of SQL also has to
    // update the currency and rate in tourney_summary. Both tables are read back below.
    const wxString sql = playerResultStatement(f, "USD", id, player, [](const wxString&) { return 1.1; }, changed,
                                               unknown, code);
    ASSERT_TRUE(changed);
    wxString error;
    ASSERT_TRUE(run(sql, error)) << utf8(error);
    EXPECT_EQ(scalar("SELECT val_finish || '|' || amt_won || '|' || cnt_rebuy || '|' || cnt_addon || '|' || flg_sat_seat "
                     "FROM tourney_results WHERE id_tourney=" + tid + " AND id_player=" + std::to_string(player)),
              "2|7.25|1|1|true");
    EXPECT_EQ(scalar("SELECT currency || ' ' || val_curr_conv FROM tourney_summary WHERE id_tourney=" + tid), "EUR 1.1000");

    // Clearing touches only the given tournament.
    const std::string otherBefore =
        rows("SELECT val_finish || ',' || amt_won FROM tourney_results WHERE id_tourney=" + std::to_string(ids[0]) +
             " ORDER BY id_player");
    ASSERT_TRUE(run(clearPlacesStatement(id), error)) << utf8(error);
    ASSERT_TRUE(run(clearPrizesStatement(id), error)) << utf8(error);
    // One count covers both clearing statements: a row left with either a place or a prize makes
    // it nonzero.
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_results WHERE id_tourney=" + tid + " AND (val_finish<>0 OR amt_won<>0)"),
              "0");
    EXPECT_EQ(rows("SELECT val_finish || ',' || amt_won FROM tourney_results WHERE id_tourney=" + std::to_string(ids[0]) +
                   " ORDER BY id_player"),
              otherBefore);

    // A statement the server refuses gives its error text.
    EXPECT_FALSE(run("UPDATE tourney_summary SET no_such_column=1 WHERE id_tourney=" + tid + ";", error));
    EXPECT_NE(error.Find("no_such_column"), wxNOT_FOUND) << utf8(error);
}

TEST_F(PgGuiTourneyResultsEdit, ResultsNeededListsTournamentsWithoutFinishesOrEntrants)
{
    Array<FilterManager::st_filter> shipped;
    FilterManager store;
    // The condition is taken from the shipped definitions, so the test runs the same SQL text that
    // users get.
    store.serializeFilters(VN_SOURCE_DIR "/Data/Filters/FilterDefinitions.xml", shipped);
    wxString condition;
    for (const FilterManager::st_filter& filter : shipped)
        if (filter.game == "Tournament" && filter.name == "Results Needed")
            condition = filter.filter;
    // Without this, a renamed filter would only show up as a broken WHERE clause further down.
    ASSERT_FALSE(condition.empty());
    // string_agg over no rows gives null, which coalesce turns into the empty text expected when
    // nothing is needed.
    const std::string needing = "SELECT coalesce(string_agg(id_tourney::text, ',' ORDER BY id_tourney), '') "
                                "FROM tourney_summary WHERE " + utf8(condition);

    // Every place known and entrants counted: nothing to enter.
    exec("UPDATE tourney_results SET val_finish = 1 WHERE val_finish <= 0");
    exec("UPDATE tourney_summary SET cnt_players = 2 WHERE cnt_players <= 0");
    EXPECT_EQ(scalar(needing), "");

    wxString error;
    ASSERT_TRUE(run(clearPlacesStatement(ids[1]), error)) << utf8(error);
    // Cleared places alone are enough to list a tournament, and only the one that was cleared.
    EXPECT_EQ(scalar(needing), std::to_string(ids[1]));
    // The first tournament still has its places, so it can be listed only for its missing
    // entrants.
    exec("UPDATE tourney_summary SET cnt_players = 0 WHERE id_tourney = " + std::to_string(ids[0]));
    EXPECT_EQ(scalar(needing), std::to_string(ids[0]) + "," + std::to_string(ids[1]));
}
