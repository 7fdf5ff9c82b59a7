// The filter tree: building, combining, searching and removing entries, copies that share
// nothing, the readable forms, validity against the definitions and the cache decision.
#include <gtest/gtest.h>

#include "Database/LogCapture.h"
#include "FilterTestSupport.h"
#include "Filters/FilterManager.h"

using namespace FilterTest;

namespace
{
// Each test gets a new fixture, while the definitions sit in the store that FilterManager::inst()
// hands out. Cash and Tournament hold two definitions apiece and share no name, which the validity
// test relies on: a name known in one section must be unknown in the other.
class FilterModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Definitions in memory only; the empty data folder makes every load find nothing.
        FilterManager* store = FilterManager::inst();
        store->addFilter("Cash", "Hero", "Hero", "cash_hand_player_statistics.id_player = {int:player}", 1, "", false);
        store->addFilter("Cash", "Stakes", "Stakes", "cash_hand_summary.id_limit = {int:limit}", 5, "", false);
        // Both tournament templates read tourney_summary, but only this one reads id_tourney. The
        // cache test needs that difference, since it shows that the column decides and not the
        // table.
        store->addFilter("Tournament", "Tourney Id", "Tournament", "tourney_summary.id_tourney = {int:id}", 4, "",
                         false);
        store->addFilter("Tournament", "Buy-in", "Buy-in", "tourney_summary.amt_buyin > {dbl:buyin}", 6, "", false);
    }

    // Built with the fixture, so before SetUp, and destroyed after the test body. A store call
    // made outside that span would run against the previous application folder.
    DataFolder m_data;
};

// The section argument becomes the filter's default, while root goes in with whatever section it
// already has, even an empty one. The two may differ.
Filter filterOf(const Filter::group& root, const wxString& section = "Cash")
{
    Filter filter(section);
    filter.setFilters(root);
    return filter;
}

// Counts g itself, so a root without subgroups gives 1. Empty groups count as well, which lets a
// test see whether a copy has dropped them.
int countGroups(const Filter::group& g)
{
    int n = 1;
    for (const Filter::group& child : g.groups)
        n += countGroups(child);
    return n;
}
} // namespace

// With no entries there is no unknown name to make the filter invalid and no template to refuse
// the cache, so both checks answer true. No tree was set either, so the section read back is the
// constructor's argument.
TEST_F(FilterModel, NewFilterIsEmptyEverywhere)
{
    const Filter filter("Cash");
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_EQ("", utf8(filter.getFilterList(false)));
    EXPECT_EQ("", utf8(filter.getFilterList(true)));
    EXPECT_EQ("", utf8(filter.getFilterNames()));
    EXPECT_TRUE(filter.cacheAllowed("Cash"));
    EXPECT_TRUE(filter.isValid());
    Filter::group root;
    filter.getFilters(root);
    EXPECT_EQ("Cash", utf8(root.section));
    EXPECT_EQ(Filter::GROUP_AND, root.type);
}

// A group's type is written between its entries and its subgroups. Whether a subgroup gets
// parentheses depends on how many subgroups there are, not on how many write something: one alone
// gives "A AND X OR Y", but an empty one beside it makes two and gives "A AND (X OR Y)". A NOT
// group writes NOT and parentheses round its contents and also joins its entries with NOT.
TEST_F(FilterModel, ReadableListTable)
{
    // The two sides of the length limit. Shortened, the 25 letters a to y stay whole, while the 26
    // lose the z and gain "...", so the cut text ends up longer than the one it replaces.
    const wxString exactly25 = "abcdefghijklmnopqrstuvwxy";
    const wxString of26 = exactly25 + "z";
    Filter::group heroStakes;
    heroStakes.section = "Cash";
    heroStakes.filters.add(entry("Hero", "Hero"));
    heroStakes.filters.add(entry("Stakes", "Stakes"));
    Filter::group longTexts;
    longTexts.filters.add(entry("A", exactly25));
    longTexts.filters.add(entry("B", of26));
    Filter::group badType = group(Filter::GROUP_AND, "AB");
    // A value that no named type has. The entries are still written, but with nothing between
    // them, so A and B come out as "AB".
    badType.type = static_cast<Filter::group_type_e>(7);

    struct Case
    {
        const char* what;
        Filter::group root;
        bool shorten;
        wxString expected;
    };
    // In the first case the root joins four parts with AND: two entries by their descriptions,
    // then two subgroups. The NOT subgroup is wrapped like its neighbour and adds its own
    // parentheses inside, hence "(NOT (Z))".
    const Case cases[] = {
        {"entries, an OR and a NOT subgroup",
         withChildren(heroStakes, {group(Filter::GROUP_OR, "XY"), group(Filter::GROUP_NOT, "Z")}), false,
         "Hero AND Stakes AND (X OR Y) AND (NOT (Z))"},
        {"a NOT root with one entry", group(Filter::GROUP_NOT, "H"), false, "NOT (H)"},
        {"a NOT root with two entries", group(Filter::GROUP_NOT, "AB"), false, "NOT (A NOT B)"},
        {"one subgroup is not wrapped", withChildren(group(Filter::GROUP_AND, "A"), {group(Filter::GROUP_OR, "XY")}),
         false, "A AND X OR Y"},
        {"an empty subgroup adds nothing",
         withChildren(group(Filter::GROUP_AND, "A"), {group(Filter::GROUP_OR, ""), group(Filter::GROUP_OR, "XY")}),
         false, "A AND (X OR Y)"},
        {"25 characters whole, 26 cut when shortened", longTexts, true,
         exactly25 + " AND " + exactly25 + "..."},
        {"nothing cut without shortening", longTexts, false, exactly25 + " AND " + of26},
        {"a join outside the three writes nothing", badType, false, "AB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8(c.expected), utf8(filterOf(c.root).getFilterList(c.shorten)));
    }
}

// The list is built from names, not descriptions, so "Stakes 1-2" does not show. Names from
// subgroups follow those of the parent with no separator, and the result cannot be split back into
// names.
TEST_F(FilterModel, FilterNamesRunTogether)
{
    Filter one("Cash");
    one.appendFilter("Stakes", Array<wxString>(), "Stakes 1-2");
    EXPECT_EQ("Stakes", utf8(one.getFilterNames()));

    const Filter two = filterOf(withChildren(group(Filter::GROUP_AND, "A"), {group(Filter::GROUP_OR, "B")}));
    EXPECT_EQ("AB", utf8(two.getFilterNames()));
}

// Appending a non-empty filter makes a new AND root with two subgroups: the former root first, the
// other filter's root second. The former root is kept even when it is empty, so the readable form
// sees two subgroups and puts parentheses round the single text.
TEST_F(FilterModel, AppendingFiltersCombinesWithAnd)
{
    Filter base("Cash");
    base.appendFilter("Hero", list({"1"}), "Hero");
    // Comparing the saved text also catches an extra level of grouping, which a check on the
    // entries alone would miss.
    const wxString before = base.save();
    base.appendFilter(Filter("Cash"));
    EXPECT_EQ(utf8(before), utf8(base.save())) << "an empty filter changes nothing";

    Filter other("Tournament");
    other.appendFilter("Buy-in", list({"5"}), "Buy-in over 5");
    Filter empty("Cash");
    empty.appendFilter(other);
    Filter::group root;
    empty.getFilters(root);
    EXPECT_EQ(Filter::GROUP_AND, root.type);
    EXPECT_EQ(0, root.filters.getCount());
    ASSERT_EQ(2, root.groups.getCount());
    EXPECT_TRUE(root.groups[0].isEmpty());
    EXPECT_EQ("Tournament", utf8(root.groups[1].section)) << "the other's root keeps its section";
    EXPECT_EQ("(Buy-in over 5)", utf8(empty.getFilterList(false)));

    // Before the copy there are three groups: the new root, the empty former root and the
    // Tournament group. The copy keeps the first and the last.
    const Filter copy(empty);
    Filter::group copied;
    copy.getFilters(copied);
    EXPECT_EQ(2, countGroups(copied)) << "the copy drops the empty group";
}

// The tree has three levels: a root with two Hero entries, a middle group without entries, and an
// OR group with X and Stakes. Lookup and removal both have to pass through the empty middle group
// to reach the last one.
TEST_F(FilterModel, RemoveFindAndSearchOrder)
{
    Filter::group root = group(Filter::GROUP_AND, "");
    root.filters.add(entry("Hero", "first"));
    root.filters.add(entry("Hero", "second"));
    Filter::group nested = group(Filter::GROUP_OR, "X");
    nested.filters.add(entry("Stakes", "nested"));
    root.groups.add(withChildren(group(Filter::GROUP_AND, ""), {nested}));
    Filter filter = filterOf(root);

    Filter::info found;
    ASSERT_TRUE(filter.getFilterInfo("Hero", found));
    EXPECT_EQ("second", utf8(found.description)) << "a group's later entry is found first";
    ASSERT_TRUE(filter.getFilterInfo("Stakes", found));
    EXPECT_EQ("nested", utf8(found.description));
    // A failed lookup must leave the caller's info as it was, so it starts with a recognisable
    // name.
    Filter::info untouched = entry("keep", "keep");
    EXPECT_FALSE(filter.getFilterInfo("hero", untouched)) << "names are compared with case";
    EXPECT_EQ("keep", utf8(untouched.name));

    // Stakes now stands in the root and in the innermost group. One removeFilter call has to take
    // out both, or hasFilter would still find the other.
    filter.appendFilter("Stakes", Array<wxString>(), "root");
    filter.removeFilter("Stakes");
    EXPECT_FALSE(filter.hasFilter("Stakes"));
    EXPECT_TRUE(filter.hasFilter("X"));
    // X was the last entry of the OR group. The root still holds its two Hero entries, so it alone
    // survives the copy below.
    filter.removeFilter("X");
    Filter::group after;
    filter.getFilters(after);
    EXPECT_EQ(3, countGroups(after)) << "emptied groups stay until the next copy";
    // Groups left without any entry below them read back as nothing: the first copy drops
    // the whole emptied branch, and a copy of the copy is the same.
    const Filter once(filter);
    const Filter twice(once);
    Filter::group onceRoot, twiceRoot;
    once.getFilters(onceRoot);
    twice.getFilters(twiceRoot);
    EXPECT_EQ(1, countGroups(onceRoot));
    EXPECT_EQ(dump(onceRoot), dump(twiceRoot));
}

// The source has what a copy leaves out, a disabled entry and an empty subgroup, next to what it
// must keep: parameters, a subgroup with another section, and the root's own empty section.
TEST_F(FilterModel, CopiesAreNormalisedAndShareNothing)
{
    Filter::group root = group(Filter::GROUP_OR, "AB", "");
    root.filters.add(entry("Off", "switched off", false));
    root.filters[0].params = list({"1", "2"});
    root.groups.add(group(Filter::GROUP_AND, ""));
    root.groups.add(group(Filter::GROUP_NOT, "C", "Tournament"));
    Filter source = filterOf(root, "Cash");

    const Filter copy(source);
    Filter::group copied;
    copy.getFilters(copied);
    // Checked on the saved text because getFilters would fill in the default section and hide that
    // the stored one is empty.
    EXPECT_TRUE(copy.save().StartsWith(tokens("BEG|SEC:|TYP:OR|"))) << "an empty section stays empty in the copy";
    EXPECT_FALSE(copy.hasFilter("Off"));
    EXPECT_EQ(2, copied.filters.getCount());
    ASSERT_EQ(1, copied.groups.getCount()) << "the empty subgroup is gone";
    EXPECT_EQ("Tournament", utf8(copied.groups[0].section));

    // A group from getFilters and every entry copy are independent of the filter.
    copied.filters[0].params.add("changed");
    // The rename must not reach the filter, and hasFilter("B") is the check that shows it.
    // Comparing copy with a copy of itself shows that a second pass changes nothing more.
    copied.filters[1].name = "renamed";
    EXPECT_EQ(utf8(copy.save()), utf8(Filter(copy).save()));
    EXPECT_TRUE(copy.hasFilter("B"));
    Filter::info paramsCopy(copied.filters[0]);
    paramsCopy.params[0] = "x";
    EXPECT_EQ("1", utf8(copied.filters[0].params[0]));

    // Source and target are the same tree here, so an assignment that emptied its target before
    // reading would lose the entries. Equal texts rule that out.
    Filter self = source;
    self = self;
    EXPECT_EQ(utf8(copy.save()), utf8(self.save())) << "assigning to itself only normalises";
}

// The default section is filled in on reading, not on setting. After clear, the same root variable
// is passed again while it still holds entry A, so getFilters must replace its contents and not
// add to them.
TEST_F(FilterModel, GetFiltersGivesTheDefaultSectionToASectionlessRoot)
{
    Filter filter("Tournament");
    filter.setFilters(group(Filter::GROUP_AND, "A", ""));
    Filter::group root;
    filter.getFilters(root);
    EXPECT_EQ("Tournament", utf8(root.section));
    filter.clear();
    filter.getFilters(root);
    EXPECT_TRUE(root.isEmpty());
    EXPECT_EQ("Tournament", utf8(root.section));
}

// Each entry is looked up in the section of its own group, so Hero is known under the Cash root
// and unknown in the Tournament subgroup. The check goes on after the first unknown name, and a
// parent's entries are reported before those of its subgroups.
TEST_F(FilterModel, ValidityLogsEveryUnknownName)
{
    LogCapture log;
    Filter::group root;
    root.section = "Cash";
    root.filters.add(entry("Hero", "Hero"));
    root.filters.add(entry("Nobody", "Nobody"));
    Filter::group tournament = group(Filter::GROUP_OR, "", "Tournament");
    tournament.filters.add(entry("Hero", "Hero"));
    tournament.filters.add(entry("Buy-in", "Buy-in"));
    root.groups.add(tournament);
    EXPECT_FALSE(filterOf(root).isValid());
    // Messages are picked by their prefix because the manager may log other things under the same
    // name. rfind with position 0 matches only at the start of the text.
    EXPECT_EQ((std::vector<std::string>{"Invalid Filter: Cash - Nobody", "Invalid Filter: Tournament - Hero"}),
              [&] {
                  std::vector<std::string> out;
                  for (const std::string& text : log.texts("FilterManager"))
                      if (text.rfind("Invalid Filter: ", 0) == 0)
                          out.push_back(text);
                  return out;
              }());

    Filter known("Cash");
    known.appendFilter("Hero", list({"7"}), "Hero");
    known.appendFilter("Stakes", list({"2"}), "Stakes");
    EXPECT_TRUE(known.isValid());
    Filter literal("Cash");
    literal.appendFilter("@(cash_hand_summary.amt_pot > 10)", Array<wxString>(), "Pot");
    EXPECT_FALSE(literal.isValid()) << "a literal condition is not a definition";
}

// The decision rests on the SQL condition, whether it comes from a definition's template or from a
// literal "@(...)" name. A name without a definition has no condition to look at and does not
// refuse the cache, although isValid would reject it.
TEST_F(FilterModel, CacheIsRefusedWhenAnyEntryReadsTheTournamentId)
{
    struct Case
    {
        const char* what;
        // The arrays behind these lists live as long as cases because the table is
        // brace-initialised in place. A Case returned from a function would be left with dangling
        // lists.
        std::initializer_list<const char*> names;
        bool allowed;
    };
    const Case cases[] = {
        {"no entries", {}, true},
        {"a template without the tournament id", {"Buy-in"}, true},
        {"the tournament id alone", {"Tourney Id"}, false},
        {"the tournament id beside another entry", {"Buy-in", "Tourney Id"}, false},
        {"a literal condition on the tournament id", {"@(tourney_summary.id_tourney > 5)"}, false},
        {"a name without a definition", {"Nobody"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Filter filter("Tournament");
        for (const char* name : c.names)
            filter.appendFilter(name, Array<wxString>(), name);
        EXPECT_EQ(c.allowed, filter.cacheAllowed("Tournament"));
    }
    Filter nested("Tournament");
    Filter inner("Tournament");
    inner.appendFilter("Tourney Id", list({"1"}), "Tournament 1");
    nested.appendFilter("Buy-in", list({"5"}), "Buy-in");
    // Appending a filter puts its root into a subgroup, so the refusal here depends on the check
    // going below the root.
    nested.appendFilter(inner);
    EXPECT_FALSE(nested.cacheAllowed("Tournament")) << "entries of subgroups count";
}

// Copying must give the same tree as saving and loading, even where the text form loses or changes
// something. The expected side is therefore computed through the text for each case, and not
// written out by hand.
TEST_F(FilterModel, CopiesReadAsTheirTextFormWould)
{
    Filter::group disabledOnly = group(Filter::GROUP_OR, "");
    disabledOnly.filters.add(entry("Off", "off", false));
    Filter::group badType = group(Filter::GROUP_AND, "AB");
    badType.type = static_cast<Filter::group_type_e>(5);
    Filter::group tabbed = group(Filter::GROUP_AND, "A");
    tabbed.filters.add(entry("Tab\tName", "x"));
    // The saved form separates tokens with tabs, so a tab inside a value splits it and the rest is
    // read as a token of its own. Here that rest looks like the start of another entry, and the
    // copy has to come out the same way.
    Filter::group tabbedParam = group(Filter::GROUP_AND, "A");
    tabbedParam.filters[0].params = list({"1", "2\tFLT:injected"});
    Filter::group tabbedSection = group(Filter::GROUP_OR, "AB", "Cash\tTYP:NOT");
    // Each turn wraps the tree so far in another group, giving 301 levels, with an entry on each
    // so that none is dropped as empty.
    Filter::group deep = group(Filter::GROUP_AND, "A");
    for (int i = 0; i < 300; ++i)
        deep = withChildren(group(Filter::GROUP_OR, "B"), {deep});
    // An allocated list without elements is not the same as no list, and dump writes the two
    // differently. The second entry adds empty texts and a parameter with a colon, the character
    // that follows the tags in the saved form.
    Filter::group emptyParams = group(Filter::GROUP_AND, "A");
    emptyParams.filters[0].params.allocate(0, 10);
    emptyParams.filters.add(entry("", ""));
    emptyParams.filters[1].params = list({"", "a:b"});

    struct Case
    {
        const char* what;
        Filter::group root;
    };
    const Case cases[] = {
        {"an empty root", group(Filter::GROUP_OR, "", "Tournament")},
        {"a group of disabled entries only", withChildren(group(Filter::GROUP_AND, "A"), {disabledOnly})},
        {"a root of disabled entries only", disabledOnly},
        {"a subgroup whose only subgroup holds disabled entries",
         withChildren(group(Filter::GROUP_AND, "A"), {withChildren(group(Filter::GROUP_OR, ""), {disabledOnly})})},
        {"a join outside the three", withChildren(group(Filter::GROUP_NOT, "C"), {badType})},
        {"a tab in a name", tabbed},
        {"a tab in a parameter", tabbedParam},
        {"a tab in a section", withChildren(group(Filter::GROUP_AND, "Z"), {tabbedSection})},
        {"nesting beyond what the reader takes", deep},
        {"empty and absent parameter lists, empty texts", emptyParams},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Filter source = filterOf(c.root, "Cash");
        Filter throughText("Cash");
        throughText.load(source.save());
        EXPECT_EQ(dump(throughText), dump(Filter(source)));
        // The target starts with another section, so anything left over from before the assignment
        // would show in the dump.
        Filter assigned("Other");
        assigned = source;
        EXPECT_EQ(dump(throughText), dump(assigned));
        // Storing and reading a global filter are two copies.
        Filter twiceThroughText("Cash");
        twiceThroughText.load(throughText.save());
        // The same key is used for each case, so a stored filter must replace the one from the
        // case before.
        Filter::setGlobalFilter("copies", source);
        Filter global("Cash");
        Filter::getGlobalFilter("copies", global);
        EXPECT_EQ(dump(twiceThroughText), dump(global));
    }
}
