// What the filter bar's choices write into the section's filters and what it reads back,
// on the functions the bar's handlers and its population share; and the active-filters
// file's text.
#include <gtest/gtest.h>

#include "Core/Digests.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Reports/Filters/ReportFilterRules.h"
#include "Gui/Reports/Filters/TourneyBuyinMonitor.h"

using namespace ReportFilterRules;

namespace
{
// Checks the rules that turn filter bar choices into named entries of a Filter, and those entries
// back into list indexes, dates and texts. The apply functions replace the entry of an earlier
// choice, and index 0 or an empty value removes it where that is tested. The reading functions
// work on the same Filter, several of them also telling through a present flag whether an entry
// was there. The last test joins a section filter and a quick filter into one encoded text and
// reads both back.
std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

// A missing entry records a failure but does not stop the test, and an info without the entry's
// data is returned. Callers therefore assert the parameter count before they index into params.
Filter::info entry(const Filter& filter, const wxString& name)
{
    Filter::info info;
    EXPECT_TRUE(filter.getFilterInfo(name, info)) << utf8(name);
    return info;
}

// The bar stands only between items, so {"S", "R"} gives "S|R" and an empty list gives an empty
// text.
wxString joined(const Array<wxString>& list)
{
    wxString text;
    for (const wxString& item : list)
        text += (text.IsEmpty() ? "" : "|") + item;
    return text;
}

Array<wxString> strs(std::initializer_list<const char*> items)
{
    Array<wxString> list;
    for (const char* item : items)
        list.add(item);
    return list;
}

// The time is 12:30 on purpose: filters that begin at 00:00:00 or end at 23:59:59 show that the
// time of day was replaced. The wxDateTime constructor takes the day first, then month and year.
wxDateTime day(int year, wxDateTime::Month month, int d) { return wxDateTime(d, month, year, 12, 30, 0); }
} // namespace

TEST(ReportFilterRules, GameChoicesWriteTheGameTypeListAndReadBackToTheirIndex)
{
    // Index 2 covers two game types in a single parameter, "2,3", which is why the count below is
    // 1 for every row.
    const struct
    {
        int index;
        const char* param;
    } rows[] = {{1, "1"}, {2, "2,3"}, {3, "2"}, {4, "3"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.index);
        Filter quick;
        // A choice is already in place when the row's own is applied, so a rule that only appended
        // would fail the name check.
        applyGame(quick, 2);
        applyGame(quick, row.index);
        const Filter::info info = entry(quick, "Game Type");
        ASSERT_EQ(info.params.getCount(), 1);
        EXPECT_EQ(info.params[0], row.param);
        EXPECT_EQ(info.description, "");
        EXPECT_EQ(quick.getFilterNames(), "Game Type") << "the earlier choice is replaced";
        // The flag starts with the opposite of the expected value, so the call has to write it.
        // The same holds for the true further down.
        bool present = false;
        EXPECT_EQ(gameIndex(quick, present), row.index);
        EXPECT_TRUE(present);
    }
    Filter quick;
    applyGame(quick, 1);
    applyGame(quick, 0);
    EXPECT_TRUE(quick.isEmpty()) << "\" All Games\" removes the filter";
    bool present = true;
    EXPECT_EQ(gameIndex(quick, present), 0);
    EXPECT_FALSE(present);
    // A parameter the list has no item for: index 0, but the label still shows a filter.
    quick.appendFilter("Game Type", strs({"7"}), "");
    EXPECT_EQ(gameIndex(quick, present), 0);
    EXPECT_TRUE(present);
}

TEST(ReportFilterRules, DateChoicesWriteTheirFiltersAndTheDayTexts)
{
    // Choices 1 to 4 name a period and carry no parameter. Choice 7 has one picker but two
    // parameters, the start and the end of that day, so the parameter count does not tell how many
    // pickers are shown.
    const struct
    {
        int index;
        const char* name;
        int params;
        bool first;
        bool second;
    } rows[] = {
        {1, "Game Details - Dates - Today", 0, false, false},
        {2, "Game Details - Dates - Yesterday", 0, false, false},
        {3, "Game Details - Dates - This Month", 0, false, false},
        {4, "Game Details - Dates - This Year", 0, false, false},
        {5, "Game Details - Dates - Since a Date", 1, true, false},
        {6, "Game Details - Dates - Before a Date", 1, true, false},
        {7, "Game Details - Dates - On a Date", 2, true, false},
        {8, "Game Details - Dates - Between Dates", 2, true, true},
    };
    const wxDateTime first = day(2026, wxDateTime::Mar, 5);
    const wxDateTime second = day(2026, wxDateTime::Mar, 9);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Filter quick;
        // The two-day choice goes in first, so each row must remove an entry with a different
        // name, except row 8, which replaces its own kind.
        applyDate(quick, 8, first, second);
        applyDate(quick, row.index, first, second);
        EXPECT_EQ(quick.getFilterNames(), row.name) << "every other date filter goes";
        EXPECT_EQ(entry(quick, row.name).params.getCount(), row.params);
        const DateChoice choice = dateChoice(quick);
        EXPECT_EQ(choice.index, row.index);
        EXPECT_EQ(choice.showFirst, row.first);
        EXPECT_EQ(choice.showSecond, row.second);
        // pickers is true for choices 5 to 8, those with at least one day to show, and so equals
        // the first flag in every row.
        EXPECT_EQ(choice.pickers, row.first);
        EXPECT_TRUE(choice.present);
        if (row.first)
        {
            ASSERT_TRUE(choice.first.IsValid());
            EXPECT_EQ(choice.first.FormatISODate(), "2026-03-05");
        }
    }
    Filter quick;
    applyDate(quick, 7, first, second);
    const Filter::info on = entry(quick, "Game Details - Dates - On a Date");
    ASSERT_EQ(on.params.getCount(), 2);
    // The single quotes are part of the parameter. One day at 12:30 becomes the range from
    // 00:00:00 to 23:59:59 of that same day.
    EXPECT_EQ(on.params[0], "'2026/03/05 00:00:00'");
    EXPECT_EQ(on.params[1], "'2026/03/05 23:59:59'");
    applyDate(quick, 0, first, second);
    EXPECT_TRUE(quick.isEmpty());
    EXPECT_FALSE(dateChoice(quick).present);
}

TEST(ReportFilterRules, BetweenDatesStoresTheEarlierDayFirstAndPickerChangesReplaceOnlyIt)
{
    const wxDateTime later = day(2026, wxDateTime::Jul, 20);
    const wxDateTime earlier = day(2025, wxDateTime::Dec, 31);
    Filter quick;
    applyGame(quick, 1);
    applyStake(quick, "Cash", "$0.05/$0.10 NL");
    // The later day is passed first. The days must be swapped before the times are attached, or
    // the range would start in July 2026 and end in December 2025 and match nothing.
    applyDate(quick, 8, later, earlier);
    Filter::info between = entry(quick, "Game Details - Dates - Between Dates");
    ASSERT_EQ(between.params.getCount(), 2);
    EXPECT_EQ(between.params[0], "'2025/12/31 00:00:00'");
    EXPECT_EQ(between.params[1], "'2026/07/20 23:59:59'");
    const DateChoice choice = dateChoice(quick);
    EXPECT_EQ(choice.first.FormatISODate(), "2025-12-31") << "the pickers come back swapped";
    EXPECT_EQ(choice.second.FormatISODate(), "2026-07-20");

    applyDateChange(quick, 8, earlier, day(2026, wxDateTime::Jan, 2));
    // getFilterNames joins the names without a separator, in the order of the entries. The game
    // and stake filters keep their places and the date filter appears once.
    EXPECT_EQ(quick.getFilterNames(), "Game TypeLimitsGame Details - Dates - Between Dates");
    between = entry(quick, "Game Details - Dates - Between Dates");
    EXPECT_EQ(between.params[1], "'2026/01/02 23:59:59'");
    EXPECT_EQ(entry(quick, "Game Type").params[0], "1");

    // A picker change under a choice without pickers changes nothing.
    Filter today;
    applyDate(today, 1, earlier, later);
    // The saved text covers the whole filter, so comparing it also catches a changed parameter
    // that the names would not show.
    const wxString before = today.save();
    applyDateChange(today, 1, later, later);
    EXPECT_EQ(today.save(), before);
}

TEST(ReportFilterRules, StakeNamesAreEscapedInsideTheLiteralAndKeptInTheDescription)
{
    // The section picks both the filter name and the table the stake is looked up in. Each select
    // text stops just after the opening quote, and the check below adds the escaped name and the
    // closing quote and bracket.
    const struct
    {
        const char* section;
        const char* filter;
        const char* select;
    } rows[] = {
        {"Cash", "Limits", "(SELECT id_limit FROM cash_limit WHERE limit_name=E'"},
        {"Tournament", "Blinds", "(SELECT id_blinds FROM tourney_blinds WHERE blinds_name=E'"},
    };
    const wxString name = "O'Brien \\ 5/10";
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.section);
        Filter quick;
        applyStake(quick, row.section, name);
        const Filter::info info = entry(quick, row.filter);
        ASSERT_EQ(info.params.getCount(), 1);
        EXPECT_EQ(info.params[0], wxString(row.select) + "O\\'Brien \\\\ 5/10')");
        // The description keeps the name unescaped, the same text that stakeName must return.
        EXPECT_EQ(info.description, name);
        bool present = false;
        EXPECT_EQ(stakeName(quick, row.section, present), name);
        EXPECT_TRUE(present);
        applyStake(quick, row.section, wxString());
        EXPECT_TRUE(quick.isEmpty());
    }
}

TEST(ReportFilterRules, BetTypesUseTheSectionsPrefixAndOnlyTheTournamentOneDropsTheBlindLevel)
{
    // Slot 0 is a filler that lets the choice index select its suffix directly, so the loop starts
    // at 1.
    const char* suffixes[] = {"", "NL", "PL", "Limit", "NLPL"};
    for (int index = 1; index <= 4; ++index)
    {
        Filter cash;
        // A cash stake and a bet type live side by side: for index 1 the names read "Limits"
        // followed by "Limits - NL". The bet type applied next is there to be replaced.
        applyStake(cash, "Cash", "NL10");
        applyBetType(cash, "Cash", 3);
        applyBetType(cash, "Cash", index);
        EXPECT_EQ(cash.getFilterNames(), wxString("Limits") + "Limits - " + suffixes[index]);
        EXPECT_EQ(betTypeIndex(cash, "Cash"), index);
        Filter tourney;
        // In the tournament section the bet type removes the blind level set here, leaving only
        // "Blinds - " and the suffix.
        applyStake(tourney, "Tournament", "10/20");
        applyBetType(tourney, "Tournament", index);
        EXPECT_EQ(tourney.getFilterNames(), wxString("Blinds - ") + suffixes[index]);
        EXPECT_EQ(betTypeIndex(tourney, "Tournament"), index);
        // A tournament bet type is invisible when asked for with the cash prefix, so the section
        // passed to the reader must match the one used for writing.
        EXPECT_EQ(betTypeIndex(tourney, "Cash"), 0);
    }
}

TEST(ReportFilterRules, TournamentTypeSpeedAndFlags)
{
    Filter quick;
    applyTourneyType(quick, 2);
    EXPECT_EQ(quick.getFilterNames(), "Tournament - MTT");
    EXPECT_EQ(tourneyTypeIndex(quick), 2);
    applyTourneyType(quick, 1);
    EXPECT_EQ(tourneyTypeIndex(quick), 1);
    applyTourneyType(quick, 0);
    EXPECT_TRUE(quick.isEmpty());

    const char* speeds[] = {"Normal", "Semi Turbo", "Turbo", "Super Turbo", "Hyper Turbo", "Ultra Turbo"};
    for (int index = 1; index <= 6; ++index)
    {
        // The same Filter serves the whole loop, so each step also proves that the previous speed
        // was removed.
        applyTourneySpeed(quick, index);
        EXPECT_EQ(quick.getFilterNames(), wxString("Tournament Speed - ") + speeds[index - 1]);
        EXPECT_EQ(tourneySpeedIndex(quick), index);
    }
    applyTourneySpeed(quick, 0);
    EXPECT_TRUE(quick.isEmpty());

    // The two lists are parallel: a word and its letter share an index, as "REBUY" and "R" do at
    // 4. An item added to one needs its partner at the same place in the other.
    ASSERT_EQ(flagWords().getCount(), 21);
    ASSERT_EQ(flagLetters().getCount(), 21);
    EXPECT_EQ(flagWords()[4], "REBUY");
    EXPECT_EQ(flagLetters()[4], "R");
    // Letters are passed here, not words. They become one condition joined with AND, so a table
    // type must have both flags, and they read back in the order given.
    applyTourneyFlags(quick, strs({"S", "R"}));
    const Filter::info flags = entry(quick, "Tournament Flag");
    ASSERT_EQ(flags.params.getCount(), 1);
    EXPECT_EQ(flags.params[0],
              "tourney_table_type.val_flags like '%S%' AND tourney_table_type.val_flags like '%R%'");
    bool present = false;
    EXPECT_EQ(joined(tourneyFlagLetters(quick, present)), "S|R");
    EXPECT_TRUE(present);
    applyTourneyFlags(quick, Array<wxString>());
    EXPECT_FALSE(quick.hasFilter("Tournament Flag")) << "the last flag removes the filter";
    EXPECT_TRUE(tourneyFlagLetters(quick, present).isEmpty());
    EXPECT_FALSE(present);
}

TEST(ReportFilterRules, BuyinsStoreTheAmountAndCurrencyAndFindTheirListItem)
{
    // The currencies must be ready before a buyin is applied, as the test expects "$" to become
    // "USD" and to come back as "$".
    CurrencyManager::m_inst.init();
    Filter quick;
    applyTourneyBuyin(quick, "$1,050.00");
    const Filter::info info = entry(quick, "Tournament Buyin");
    ASSERT_EQ(info.params.getCount(), 2);
    EXPECT_EQ(info.params[0], "1050.00");
    EXPECT_EQ(info.params[1], "USD");
    bool present = false;
    // The thousands comma is lost on the way: "$1,050.00" is stored as "1050.00" and comes back as
    // "$1050.00". A plain text search in the list would miss it, hence findBuyin.
    EXPECT_EQ(tourneyBuyinText(quick, present), "$1050.00");
    EXPECT_TRUE(present);
    const Array<wxString> items = strs({" All Tournament Buyins", "$10.00", "$1,050.00"});
    // Index 2 counts the " All Tournament Buyins" item at 0. A buyin without an item gives -1,
    // which is not a valid selection to confuse with that first item.
    EXPECT_EQ(findBuyin(items, "$1050.00"), 2);
    EXPECT_EQ(findBuyin(items, "$5.00"), -1);
    applyTourneyBuyin(quick, wxString());
    EXPECT_TRUE(quick.isEmpty());

    EXPECT_EQ(TourneyBuyinMonitor::buyinText(1050, "$"), "$1,050.00");
    EXPECT_EQ(TourneyBuyinMonitor::buyinText(10, "$"), "$10.00");
    EXPECT_EQ(TourneyBuyinMonitor::buyinText(10, ""), "$10.00") << "no symbol reads as \"$\"";
}

TEST(ReportFilterRules, TheActiveFiltersTextHoldsTwoLinesAndAnythingElseChangesNothing)
{
    // An empty filter is written as one space, and each line ends with a newline. The four bytes
    // 20 0A 20 0A encode to "IAogCg==".
    EXPECT_EQ(encodeActiveFilters(Filter(), Filter()), vnxBase64Encode(Buffer(wxString(" \n \n"))));
    EXPECT_EQ(encodeActiveFilters(Filter(), Filter()), "IAogCg==");
    EXPECT_EQ(activeFiltersFile("/cfg", "Cash"), "/cfg/ActiveFiltersCash.dat");

    Filter section;
    section.appendFilter("Hero", strs({"12"}), "me");
    Filter quick;
    applyGame(quick, 2);
    const wxString text = encodeActiveFilters(section, quick);
    // The encoded text must not be wrapped: it stays on one line however long the filters are
    // here.
    EXPECT_EQ(text.Find('\n'), wxNOT_FOUND);
    Filter readSection;
    Filter readQuick;
    ASSERT_TRUE(decodeActiveFilters(text, readSection, readQuick));
    EXPECT_EQ(readSection.save(), section.save());
    EXPECT_EQ(readQuick.save(), quick.save());

    // Both filters still hold the entries decoded above, so this shows that decoding replaces
    // their content and does not add to it.
    ASSERT_TRUE(decodeActiveFilters("IAogCg==", readSection, readQuick));
    EXPECT_TRUE(readSection.isEmpty());
    EXPECT_TRUE(readQuick.isEmpty());

    // The four bad inputs are one line instead of two, three lines, text that is not base64, and
    // an empty text.
    for (const wxString& bad : {vnxBase64Encode(Buffer(quick.save() + "\n")),
                                vnxBase64Encode(Buffer(wxString("a\nb\nc\n"))), wxString("***not base64***"),
                                wxString()})
    {
        Filter kept;
        applyGame(kept, 1);
        Filter keptQuick = kept;
        EXPECT_FALSE(decodeActiveFilters(bad, kept, keptQuick)) << utf8(bad);
        // A refused text must leave the caller's filter as it was, so decoding may write to it
        // only after the whole text has been accepted.
        EXPECT_EQ(kept.getFilterNames(), "Game Type");
    }
}
