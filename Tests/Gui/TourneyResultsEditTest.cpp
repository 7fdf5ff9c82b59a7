// What the tournament results editor writes: the tournament statement from the changed
// fields, the currency rule, the rebuy period's bounds, the loop over several tournaments,
// the player's result and the clearing statements.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Filters/Filter.h"
#include "Gui/Tournaments/TourneyResultsEdit.h"

namespace
{
// Builds the id array from a braced list, keeping the order, which is the order tourneySaveAll
// works through.
Array<int> ids(std::initializer_list<int> list)
{
    Array<int> out;
    for (int i : list)
        out.add(i);
    return out;
}

// The stored row that the tests copy and then edit. The amounts mix "$5" with a bare "0" and an
// empty bounty fee, so a test has to change a text for it to count as an edit.
TourneyFieldTexts row()
{
    TourneyFieldTexts t;
    t.buyin = "$5";
    t.fee = "$0.50";
    t.rebuyCost = "0";
    t.addonCost = "0";
    t.bountyFee = "";
    t.bountyPrize = "0";
    t.type = "Standard";
    t.desc = "STT";
    t.entrants = "9";
    t.currency = "USD";
    t.rebuyMinutes = "0";
    t.prizePool = "45";
    return t;
}

TourneySaveLookups lookups(std::vector<wxString>* rates = nullptr, double rate = 1.25)
{
    TourneySaveLookups l;
    l.tourneyType = [](const wxString& d) { return d == "Knockout" ? 3 : 0; };
    l.tableType = [](const wxString& d) { return d == "MTT" ? 17 : -1; };
    l.rate = [rates, rate](const wxString& c) {
        if (rates)
            rates->push_back(c);
        return rate;
    };
    return l;
}
} // namespace

TEST(TourneyResultsEdit, ChangedFieldsMakeOneStatementInTheirOrder)
{
    const TourneyFieldTexts old = row();
    // Each case edits a copy of the row, and `sql` is the whole statement expected for tournament
    // 42. An empty text means that there is nothing to write.
    const struct
    {
        const char* what;
        std::function<void(TourneyFieldTexts&)> edit;
        const char* sql;
    } cases[] = {
        {"nothing", [](TourneyFieldTexts&) {}, ""},
        {"buy-in and fee",
         [](TourneyFieldTexts& t) {
             t.buyin = "$10";
             t.fee = "$1";
         },
         "UPDATE tourney_summary SET amt_buyin=10.00, amt_fee=1.00 WHERE id_tourney=42;"},
        {"type, description, entrants",
         [](TourneyFieldTexts& t) {
             // The ids come from the lookups above: "Knockout" gives 3 and "MTT" gives 17. The
             // entrants are written as a plain number.
             t.type = "Knockout";
             t.desc = "MTT";
             t.entrants = "180";
         },
         "UPDATE tourney_summary SET id_tourney_type=3, id_table_type=17, cnt_players=180 WHERE id_tourney=42;"},
        {"rebuy period before the prize pool",
         [](TourneyFieldTexts& t) {
             // The edits are made in the reverse of the expected column order, so the order in the
             // statement has to come from the composer. The cost "1.5" is written with two
             // decimals as 1.50, and the 60 minutes are added to date_start by the database.
             t.prizePool = "50";
             t.rebuyMinutes = "60";
             t.rebuyCost = "1.5";
         },
         "UPDATE tourney_summary SET amt_rebuy=1.50, date_rebuy_period_over=date_start+ 60 * interval '1 minute', "
         "amt_prize_pool=50.00 WHERE id_tourney=42;"},
        {"entrants not a number", [](TourneyFieldTexts& t) { t.entrants = "many"; },
         "UPDATE tourney_summary SET cnt_players=-1 WHERE id_tourney=42;"},
        {"a choice left empty counts as unchanged",
         [](TourneyFieldTexts& t) {
             t.type.clear();
             t.desc.clear();
             t.currency.clear();
         },
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TourneyFieldTexts now = old;
        c.edit(now);
        const TourneyChange change = tourneyCompose(old, now, "USD", lookups());
        EXPECT_EQ(change.statement(42), c.sql);
        // The first character of `sql` is zero only for the empty text, so any() has to be true
        // exactly when a statement is expected.
        EXPECT_EQ(change.any(), *c.sql != 0);
    }
}

TEST(TourneyResultsEdit, CurrencyFollowsTheChoiceOrTheSymbolsOfTheAmounts)
{
    // The symbol is a static of CurrencyManager and has to be set before composing, because a euro
    // prefix is recognised by comparing with it. The value stays set after the test.
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    const wxString euro = wxString::FromUTF8("\xE2\x82\xAC");
    const TourneyFieldTexts old = row();

    // The buy-in in another currency, the choice left alone.
    {
        std::vector<wxString> asked;
        TourneyFieldTexts now = old;
        now.buyin = euro + "10";
        const TourneyChange change = tourneyCompose(old, now, "USD", lookups(&asked));
        EXPECT_TRUE(change.currencyChanged);
        EXPECT_EQ(change.currency, "EUR");
        // The rate is asked for once only, and for the new currency rather than the stored one.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "EUR");
        EXPECT_EQ(change.statement(7),
                  "UPDATE tourney_summary SET amt_buyin=10.00, currency='EUR', val_curr_conv=1.2500 WHERE id_tourney=7;");
    }
    // The choice changed: its code is written, the buy-in's symbol not consulted.
    {
        TourneyFieldTexts now = old;
        now.currency = "GBP";
        const TourneyChange change = tourneyCompose(old, now, "USD", lookups());
        EXPECT_EQ(change.statement(7), "UPDATE tourney_summary SET currency='GBP', val_curr_conv=1.2500 WHERE id_tourney=7;");
    }
    // The last amount naming another currency wins over the choice.
    {
        TourneyFieldTexts now = old;
        now.currency = "GBP";
        now.prizePool = euro + "45";
        EXPECT_EQ(tourneyCompose(old, now, "USD", lookups()).currency, "EUR");
    }
    // A buy-in without a symbol leaves the currency as it was.
    {
        TourneyFieldTexts now = old;
        // "5.00" and "$5" are the same amount but different texts. Fields are compared as texts,
        // so the amount is written again even though its value is unchanged.
        now.buyin = "5.00";
        const TourneyChange change = tourneyCompose(old, now, "USD", lookups());
        EXPECT_FALSE(change.currencyChanged);
        EXPECT_EQ(change.statement(7), "UPDATE tourney_summary SET amt_buyin=5.00 WHERE id_tourney=7;");
    }
    // Typed text before the number never reaches the statement as a currency: only defined
    // codes do.
    {
        TourneyFieldTexts now = old;
        now.buyin = "x'; DROP TABLE tourney_summary; --10";
        const TourneyChange change = tourneyCompose(old, now, "USD", lookups());
        EXPECT_FALSE(change.currencyChanged);
        // The amount goes into the statement as a formatted number, here 0.00, so none of the
        // typed text appears in it.
        EXPECT_EQ(change.statement(7), "UPDATE tourney_summary SET amt_buyin=0.00 WHERE id_tourney=7;");
    }
    // No rate known: the save is refused rather than storing -1.
    {
        TourneyFieldTexts now = old;
        now.currency = "SEK";
        // A rate of -1 stands for "not known" and sets rateUnknown. A small but real rate such as
        // 0.1 has to pass.
        EXPECT_TRUE(tourneyCompose(old, now, "USD", lookups(nullptr, -1)).rateUnknown);
        EXPECT_FALSE(tourneyCompose(old, now, "USD", lookups(nullptr, 0.1)).rateUnknown);
        // The message has to name both the currency and the day, the day written as year, month,
        // day.
        EXPECT_NE(unknownRateText("SEK", wxDateTime(1, wxDateTime::Mar, 2024)).Find("SEK"), wxNOT_FOUND);
        EXPECT_NE(unknownRateText("SEK", wxDateTime(1, wxDateTime::Mar, 2024)).Find("2024-03-01"), wxNOT_FOUND);
    }
}

TEST(TourneyResultsEdit, RebuyMinutesOutsideTheirRangeAreLeftOut)
{
    const TourneyFieldTexts old = row();
    const struct
    {
        const char* minutes;
        // Both ends of the range count as valid: 0 and 300 are accepted, 301 and -1 are not.
        bool valid;
    } cases[] = {{"0", true}, {"300", true}, {"301", false}, {"-1", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.minutes);
        TourneyFieldTexts now = old;
        now.rebuyMinutes = c.minutes;
        // The fee changes along with the period, to show that a refused period does not take the
        // other changes with it.
        now.fee = "$1";
        const TourneyChange change = tourneyCompose(old, now, "USD", lookups());
        EXPECT_EQ(change.rebuyValid, c.valid);
        const wxString sql = change.statement(3);
        // "0" is valid but equals the stored value, so it is not written. Of the four cases only
        // "300" puts the period into the statement.
        EXPECT_EQ(sql.Contains("date_rebuy_period_over"), c.valid && wxString(c.minutes) != "0");
        EXPECT_TRUE(sql.Contains("amt_fee=1.00"));
        // The invalid period as the only change writes nothing.
        now.fee = old.fee;
        if (!c.valid)
        {
            EXPECT_EQ(tourneyCompose(old, now, "USD", lookups()).statement(3), "");
        }
    }
    // Only whole minutes count: 90 minutes and 59 seconds give 90. If either date cannot be read,
    // the result is 0.
    EXPECT_EQ(tourneyRebuyMinutes("2024-03-01 20:00:00", "2024-03-01 21:30:59"), 90);
    EXPECT_EQ(tourneyRebuyMinutes("2024-03-01 20:00:00", "not a date"), 0);
    EXPECT_EQ(tourneyRebuyMinutes("", "2024-03-01 21:30:00"), 0);
}

TEST(TourneyResultsEdit, AllSettingsWritesEveryFilledFieldButFeePoolAndPeriod)
{
    TourneyFieldTexts old = row();
    TourneyFieldTexts now = old;
    // The fee is edited by hand because tourneyAllSettings does not force it. It appears below as
    // 1.00 only because of this edit.
    now.fee = "$1";
    // This alters the old values so that the filled fields of `now` compare as changed. It has to
    // come after `now` was copied, or both sides would carry the same marks and nothing would
    // differ. The type 0 and table type -1 below are the lookups' answers for "Standard" and
    // "STT".
    tourneyAllSettings(old);
    const TourneyChange change = tourneyCompose(old, now, "USD", lookups());
    EXPECT_EQ(change.statement(1),
              "UPDATE tourney_summary SET amt_buyin=5.00, amt_fee=1.00, amt_rebuy=0.00, amt_addon=0.00, "
              "amt_bounty_val=0.00, id_tourney_type=0, id_table_type=-1, cnt_players=9, currency='USD', "
              "val_curr_conv=1.2500 WHERE id_tourney=1;");
}

TEST(TourneyResultsEdit, SavingSeveralStopsAtTheFirstFailure)
{
    TourneyFieldTexts old = row();
    TourneyFieldTexts now = old;
    // One valid and one invalid change together: the entrants give a statement for each
    // tournament, while the period of 301 minutes has to be reported as invalid.
    now.entrants = "10";
    now.rebuyMinutes = "301";
    const TourneyChange change = tourneyCompose(old, now, "USD", lookups());

    std::vector<wxString> sent;
    int invalid = 0;
    wxString failure;
    // The value -7 matches none of the ids, so the later check shows that tourneySaveAll sets
    // `last` itself.
    int last = -7;
    const bool done = tourneySaveAll(
        ids({1, 2, 3}), change,
        [&](const wxString& sql, wxString& error) {
            sent.push_back(sql);
            // The statement for tournament 2 fails. The closing semicolon in the search text keeps
            // ids such as 20 from matching.
            if (sql.Contains("id_tourney=2;"))
            {
                error = "deadlock detected";
                return false;
            }
            return true;
        },
        [&] { ++invalid; }, [&](const wxString& e) { failure = e; }, last);
    EXPECT_FALSE(done);
    // Tournaments 1 and 2 were sent and 3 was never tried. The invalid period was reported once
    // for each tournament reached, the failing one included, hence 2 as well.
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(failure, "deadlock detected");
    // `last` holds the last tournament that was saved, not the one that failed.
    EXPECT_EQ(last, 1);

    sent.clear();
    // Both callbacks may be null. The invalid period then passes without a report and the entrants
    // are still saved for 4 and 5.
    EXPECT_TRUE(tourneySaveAll(
        ids({4, 5}), change,
        [&](const wxString& sql, wxString&) {
            sent.push_back(sql);
            return true;
        },
        nullptr, nullptr, last));
    EXPECT_EQ(last, 5);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "UPDATE tourney_summary SET cnt_players=10 WHERE id_tourney=5;");
}

TEST(TourneyResultsEdit, PlayerResultAndItsCurrency)
{
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    PlayerResultFields f;
    f.finish = "2";
    f.prize = "$12.50";
    f.rebuys = "1";
    f.addons = "0";
    f.bounties = "0.5";
    f.satelliteSeat = true;
    // `changed` starts as true, so finding it false after the first call shows that the call
    // resets it.
    bool changed = true, unknown = true;
    wxString currency;
    auto rate = [](const wxString&) { return 1.1; };
    EXPECT_EQ(playerResultStatement(f, "USD", 42, 9, rate, changed, unknown, currency),
              "UPDATE tourney_results SET val_finish=2, amt_won=12.50, cnt_rebuy=1, cnt_addon=0, "
              "val_bounty=0.50000000, flg_sat_seat=true WHERE id_tourney=42 AND id_player=9;");
    EXPECT_FALSE(changed);

    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows, so the "20" would become part of the last byte's escape. With a euro prize and USD
    // stored, a second statement for tourney_summary follows the first.
    f.prize = wxString::FromUTF8("\xE2\x82\xAC" "20");
    f.satelliteSeat = false;
    EXPECT_EQ(playerResultStatement(f, "USD", 42, 9, rate, changed, unknown, currency),
              "UPDATE tourney_results SET val_finish=2, amt_won=20.00, cnt_rebuy=1, cnt_addon=0, "
              "val_bounty=0.50000000, flg_sat_seat=false WHERE id_tourney=42 AND id_player=9;"
              "UPDATE tourney_summary SET currency='EUR', val_curr_conv=1.1000 WHERE id_tourney=42;");
    EXPECT_TRUE(changed);
    EXPECT_EQ(currency, "EUR");

    // Without a rate the whole text is empty, so the player's result is not written either,
    // instead of being saved without its currency.
    EXPECT_EQ(playerResultStatement(f, "USD", 42, 9, [](const wxString&) { return -1.0; }, changed, unknown, currency),
              "");
    EXPECT_TRUE(unknown);

    EXPECT_EQ(clearPlacesStatement(8), "UPDATE tourney_results SET val_finish=0.0 WHERE id_tourney=8");
    EXPECT_EQ(clearPrizesStatement(8), "UPDATE tourney_results SET amt_won=0 WHERE id_tourney=8");
}

TEST(TourneyResultsEdit, RowValuesAsTheListShowsThem)
{
    // The keys are the list's column numbers. The row's lambdas below hold references to these
    // maps, so later changes to a text are seen on the next read, and a column without an entry
    // reads as an empty text.
    std::map<int, wxString> texts = {
        {2, "2024-03-01 20:45:00"},  {3, "2024-03-01 20:00:00"}, {6, "$10+$5+$1"}, {7, "Knockout"},
        {8, "MTT 2-Table (9 max)"},  {11, "{CLR:999999}$10.00"}, {12, "$5.00"},     {13, "$450.00"},
        {14, "{CLR:FF0000}$5.00"},   {15, "USD"},
    };
    // Column 10 has only a sort value, so the 18 entrants can come from nowhere else.
    std::map<int, wxString> sorts = {{10, "18"}};
    TourneyRow row;
    row.text = [&texts](int c) { return texts[c]; };
    row.sort = [&sorts](int c) { return sorts[c]; };
    TourneyFieldTexts t = tourneyRowValues(row);
    EXPECT_EQ(t.buyin, "$10");
    EXPECT_EQ(t.bountyFee, "$5");
    EXPECT_EQ(t.fee, "$1");
    // The minutes are the difference between column 2, the end, and column 3, the start: 20:45
    // less 20:00 gives 45.
    EXPECT_EQ(t.rebuyMinutes, "45");
    // The colour tag in front of the cell's text is gone, while the dollar sign stays.
    EXPECT_EQ(t.rebuyCost, "$10.00");
    EXPECT_EQ(t.addonCost, "$5.00");
    EXPECT_EQ(t.bountyPrize, "$5.00");
    EXPECT_EQ(t.type, "Knockout");
    EXPECT_EQ(t.desc, "MTT 2-Table (9 max)");
    EXPECT_EQ(t.entrants, "18");
    EXPECT_EQ(t.prizePool, "$450.00");
    EXPECT_EQ(t.currency, "USD");

    // A rebuy end that is not a date shows 0 minutes; a buy-in without "+" leaves the
    // parts empty.
    texts[2] = "-";
    texts[6] = "Freeroll";
    t = tourneyRowValues(row);
    EXPECT_EQ(t.rebuyMinutes, "0");
    EXPECT_EQ(t.buyin, "");
    EXPECT_EQ(t.fee, "");
    EXPECT_EQ(t.bountyFee, "");

    // Untouched fields filled from the row compare as unchanged, markup and all.
    EXPECT_FALSE(tourneyCompose(t, t, "USD", {}).any());
}

TEST(TourneyResultsEdit, TheListFilterTakesIdsOrTheTwoBoxes)
{
    Filter saved("Tournament");
    saved.appendFilter("Date Range", Array<wxString>(), "Dates");
    // The saved text is the base to which the filter must return once ids and boxes are off.
    const wxString savedText = saved.save();

    Array<int> ids;
    for (int id : {5, 7, 9})
        ids.add(id);
    Filter filter("Tournament");
    // Both boxes are on, yet only one condition results: a list of ids takes the place of the
    // boxes. The ids are joined from the last to the first.
    tourneyListFilter(filter, wxString(), ids, true, true);
    Filter::group root;
    filter.getFilters(root);
    ASSERT_EQ(root.filters.getCount(), 1);
    EXPECT_EQ(root.filters[0].name,
              "@tourney_summary.id_tourney=9 OR tourney_summary.id_tourney=7 OR tourney_summary.id_tourney=5");

    // With no ids the saved filter is loaded and each box that is on adds one condition after it.
    // The same `filter` and `root` are used throughout, so both have to be replaced and not added
    // to.
    tourneyListFilter(filter, savedText, Array<int>(), true, true);
    filter.getFilters(root);
    EXPECT_EQ(root.section, "Tournament");
    ASSERT_EQ(root.filters.getCount(), 3);
    EXPECT_EQ(root.filters[0].name, "Date Range");
    EXPECT_EQ(root.filters[1].name, "Results Needed");
    EXPECT_TRUE(root.filters[1].enabled);
    EXPECT_TRUE(root.filters[2].name.StartsWith("@tourney_summary.id_tourney IN (SELECT tr.id_tourney"));
    EXPECT_TRUE(root.filters[2].name.Contains("{active player}"));

    // With the first box off, "Results Needed" goes and the player's condition moves up to index
    // 1.
    tourneyListFilter(filter, savedText, Array<int>(), false, true);
    filter.getFilters(root);
    ASSERT_EQ(root.filters.getCount(), 2);
    EXPECT_TRUE(root.filters[1].name.Contains("{active player}"));

    // With both boxes off the filter saves to exactly the text it was loaded from, so nothing is
    // left from the earlier calls.
    tourneyListFilter(filter, savedText, Array<int>(), false, false);
    EXPECT_EQ(filter.save(), savedText);
    tourneyListFilter(filter, wxString(), Array<int>(), false, false);
    EXPECT_TRUE(filter.isEmpty());

    Filter results, hands;
    tourneyResultsFilter(results, "42");
    tourneyHandsFilter(hands, "42");
    results.getFilters(root);
    EXPECT_EQ(root.filters[0].name, "@tourney_results.id_tourney=42");
    hands.getFilters(root);
    EXPECT_EQ(root.filters[0].name, "@id_tourney=42");
}
