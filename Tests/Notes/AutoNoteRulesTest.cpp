// The Jotwell rules without a database: validation, the rules file with its backup, the
// single-rule files, the stored forms of the per-database options, and the note variables.
#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wfstream.h>

#include "Core/Digests.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Filters/FilterManager.h"
#include "Notes/NotesManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// Turns the text into a std::string so that gtest compares bytes and prints readable text on
// failure. The copy is made before the temporary buffer goes away.
std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

class AutoNoteRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Held in an optional so that TearDown decides when the log folder ends, instead of
        // leaving it to the fixture's destructor.
        m_user.emplace();
        wxMkdir(m_app.file("Data"));
        wxMkdir(m_app.file("Data/Filters"));
        wxMkdir(m_app.file("Data/Notes"));
        // Validation checks filter names against these definitions, so they must be in place
        // before loadFilters. No rules file is copied, so tests that need installed rules write
        // their own.
        wxCopyFile(VN_SOURCE_DIR "/Data/Filters/FilterDefinitions.xml", m_app.file("Data/Filters/FilterDefinitions.xml"));
        Options::setAppDirectory(m_app.path());
        FilterManager::inst()->loadFilters(false);
        // The manager is a single object shared by all tests in the program, so its list is
        // emptied before and after each of them.
        NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
    }
    void TearDown() override
    {
        NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
        m_user.reset();
        // Later tests in the same program expect the source tree as application directory, not the
        // temporary one.
        Options::setAppDirectory(VN_SOURCE_DIR);
    }

    // Builds a rule that validates as long as it has a name and a game flag. The id stays unset,
    // since validation derives it. The single VPIP entry lets tests see whether the player's own
    // filter entries survive a change.
    static AutoNoteRule rule(const wxString& name, uint32_t flags, const wxString& text = "note")
    {
        AutoNoteRule r;
        r.name = name;
        r.text = text;
        r.flags = flags;
        // Filters made by the filter dialog carry the section of the rule's kind.
        const Filter section((flags & AutoNoteRule::tournament) ? "Tournament" : "Cash");
        r.playerFilter = section;
        r.opponentFilter = section;
        r.playerFilter.appendFilter("VPIP", Array<wxString>(), "Voluntarily Put Money In Pot");
        return r;
    }
    // Counts the entries in the outermost group only; adding the comparison result adds 1 for each
    // match.
    static int countEntries(const Filter& filter, const wxString& name)
    {
        Filter::group root;
        filter.getFilters(root);
        int n = 0;
        for (const Filter::info& entry : root.filters)
            n += entry.name == name;
        return n;
    }
    // Writes rules as a container with the given header and version.
    void writeContainer(const wxString& path, const Array<AutoNoteRule>& rules, const wxString& header = "VN4.AutoNotes",
                        uint32_t version = 1)
    {
        // The stream is declared after the file, so it is destroyed first and the file is complete
        // when the function returns. Freely chosen header and version values let a test write
        // containers that the manager has to refuse.
        wxFileOutputStream file(path);
        wxSerialize stream(file, version, header);
        NotesManager::m_inst.saveAutoNotes(stream, rules);
    }
    // Counts log lines that equal the text as a whole, so the expected count also catches a
    // message logged twice.
    int logged(const wxString& text) const
    {
        const auto lines = m_user->logged("NotesManager");
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    TestSupport::TempDir m_app;
    std::optional<TestSupport::LoggedUserFolder> m_user;
};
} // namespace

TEST_F(AutoNoteRules, ValidationNamesTheFirstFault)
{
    NotesManager& notes = NotesManager::m_inst;
    wxString error;
    // Validation stops at the first fault. The name is checked first, then the id is set, then
    // come the game, the player filter and the opponent filter. A rule without a name therefore
    // keeps an empty id.
    AutoNoteRule unnamed = rule("", AutoNoteRule::holdem);
    EXPECT_FALSE(notes.validateAutoNoteRule(unnamed, error));
    EXPECT_EQ("Name is not valid.", utf8(error));
    EXPECT_TRUE(unnamed.id.IsEmpty());

    // The active flag is set but names no game, so the rule is still refused.
    AutoNoteRule noGame = rule("Limper", AutoNoteRule::active);
    EXPECT_FALSE(notes.validateAutoNoteRule(noGame, error));
    EXPECT_EQ("No game type selected.", utf8(error));
    EXPECT_EQ(utf8(Md5::generateChecksum("Limper")), utf8(noGame.id)) << "the id is set before the game check";
    EXPECT_EQ(32u, noGame.id.length());

    AutoNoteRule badPlayer = rule("Bad one", AutoNoteRule::omaha);
    badPlayer.playerFilter.appendFilter("No Such Filter", Array<wxString>(), "x");
    EXPECT_FALSE(notes.validateAutoNoteRule(badPlayer, error));
    EXPECT_EQ("Player Filter is Invalid", utf8(error));
    // The error text for the user names only the kind of filter, while the log line also names the
    // rule.
    EXPECT_EQ(1, logged("Invalid AutoNote: Bad one (Player)"));

    AutoNoteRule badOpponent = rule("Bad two", AutoNoteRule::omahaHiLo);
    badOpponent.opponentFilter.appendFilter("No Such Filter", Array<wxString>(), "x");
    EXPECT_FALSE(notes.validateAutoNoteRule(badOpponent, error));
    EXPECT_EQ("Opponent Filter is Invalid", utf8(error));
    EXPECT_EQ(1, logged("Invalid AutoNote: Bad two (Opponent 1)"));

    AutoNoteRule good = rule("Good", AutoNoteRule::holdem | AutoNoteRule::active);
    error.clear();
    EXPECT_TRUE(notes.validateAutoNoteRule(good, error)) << utf8(error);
    // The id is the checksum of the name alone. Two rules with the same name share it even though
    // their game and tournament flags differ.
    AutoNoteRule twin = rule("Good", AutoNoteRule::omaha | AutoNoteRule::tournament);
    EXPECT_TRUE(notes.validateAutoNoteRule(twin, error));
    EXPECT_EQ(utf8(good.id), utf8(twin.id)) << "one name, one identity";
}

TEST_F(AutoNoteRules, KnownHoleCardsEntryFollowsTheText)
{
    wxString error;
    AutoNoteRule r = rule("Shows", AutoNoteRule::holdem, "Showed {cardrange}");
    ASSERT_TRUE(NotesManager::m_inst.validateAutoNoteRule(r, error)) << utf8(error);
    // Validation changes the rule it is given: a text that uses {cardrange} needs hands whose
    // cards are known, so the matching filter entry is added to the player filter.
    EXPECT_EQ(1, countEntries(r.playerFilter, kKnownHolecardsFilter));
    ASSERT_TRUE(NotesManager::m_inst.validateAutoNoteRule(r, error));
    EXPECT_EQ(1, countEntries(r.playerFilter, kKnownHolecardsFilter)) << "added once only";
    EXPECT_EQ(1, countEntries(r.playerFilter, "VPIP"));

    // A longer name such as "{cardranges" does not count as the variable. The entry added before
    // is taken out again, and the user's own VPIP entry stays.
    r.text = "Showed {cardranges";
    ASSERT_TRUE(NotesManager::m_inst.validateAutoNoteRule(r, error));
    EXPECT_EQ(0, countEntries(r.playerFilter, kKnownHolecardsFilter));
    EXPECT_EQ(1, countEntries(r.playerFilter, "VPIP"));
}

TEST_F(AutoNoteRules, LoadingRepairsAndDeactivates)
{
    Array<AutoNoteRule> rules;
    // The rule names no game, and 0x100 lies outside the flags the tests name. Loading should add
    // Holdem and clear active, giving holdem | 0x100, without dropping the extra bit.
    rules.add(rule("No game", AutoNoteRule::active | 0x100));
    AutoNoteRule invalid = rule("Broken", AutoNoteRule::omaha | AutoNoteRule::active | AutoNoteRule::tournament);
    invalid.opponentFilter.appendFilter("No Such Filter", Array<wxString>(), "x");
    rules.add(invalid);
    AutoNoteRule good = rule("Fine", AutoNoteRule::omahaHiLo | AutoNoteRule::active);
    good.category = 3;
    good.extraFilter1.appendFilter("Saw Flop", Array<wxString>(), "Saw Flop");
    rules.add(good);
    writeContainer(NotesManager::userRulesFile(), rules);

    NotesManager::m_inst.load();
    const Array<AutoNoteRule> loaded = NotesManager::m_inst.getAutoNotes();
    ASSERT_EQ(3, loaded.getCount());
    EXPECT_EQ(AutoNoteRule::holdem | 0x100u, loaded[0].flags) << "Holdem, inactive, other bits kept";
    // A rule with an invalid filter is kept in the list with its game and tournament flags. Only
    // active is cleared, so the user can still find and repair it.
    EXPECT_EQ(AutoNoteRule::omaha | AutoNoteRule::tournament, loaded[1].flags);
    EXPECT_EQ(1, logged("Invalid AutoNote: Broken (Opponent 1)"));
    EXPECT_EQ(AutoNoteRule::omahaHiLo | AutoNoteRule::active, loaded[2].flags);
    EXPECT_EQ(3, loaded[2].category);
    // The rule was written without being validated, so this shows that an id is present after
    // loading and follows from the name.
    EXPECT_EQ(utf8(Md5::generateChecksum("Fine")), utf8(loaded[2].id));
    // Filters are compared through their saved text, which covers the entries with their values
    // and not just their number.
    EXPECT_EQ(utf8(good.extraFilter1.save()), utf8(loaded[2].extraFilter1.save()));
    EXPECT_EQ(1, logged("AutoNotes loaded."));
    // Of the three rules only "Fine" is still active: the first two were switched off while
    // loading.
    EXPECT_EQ(1, NotesManager::m_inst.countActiveAutoNotes());
}

TEST_F(AutoNoteRules, ForeignHeadersAndNewerVersionsAreRefused)
{
    Array<AutoNoteRule> rules;
    rules.add(rule("One", AutoNoteRule::holdem | AutoNoteRule::active));
    struct Case
    {
        const char* header;
        uint32_t version;
        // Version 1 is what the manager reads as current. An older 0 is accepted, a newer 2 is
        // refused because its layout could differ, and a foreign header is refused whatever the
        // version.
        bool read;
    } cases[] = {{"VN4.AutoNotes", 1, true}, {"VN4.AutoNotes", 0, true}, {"VN4.AutoNotes", 2, false},
                 {"VN4.Other", 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.header) + " " + std::to_string(c.version));
        const wxString path = m_app.file("one.vn4anote");
        writeContainer(path, rules, c.header, c.version);
        AutoNoteRule out;
        EXPECT_EQ(c.read, NotesManager::m_inst.importAutoNote(out, path));
        // A refused file leaves the caller's rule untouched, here with its empty name.
        EXPECT_EQ(c.read ? "One" : "", utf8(out.name));

        writeContainer(NotesManager::userRulesFile(), rules, c.header, c.version);
        NotesManager::m_inst.load();
        // The accepted rows come first, so the manager still holds one rule when the first refused
        // file is loaded. A count of 0 shows that loading replaces the old list even when the file
        // is refused.
        EXPECT_EQ(c.read ? 1 : 0, NotesManager::m_inst.getAutoNotes().getCount());
    }
}

TEST_F(AutoNoteRules, ImportTakesTheFirstOfSeveralRules)
{
    Array<AutoNoteRule> rules;
    rules.add(rule("First", AutoNoteRule::holdem | AutoNoteRule::active, "a {board-flop}"));
    rules.add(rule("Second", AutoNoteRule::holdem));
    rules.add(rule("Third", AutoNoteRule::omaha));
    const wxString path = m_app.file("three.vn4anote");
    writeContainer(path, rules);
    AutoNoteRule out;
    ASSERT_TRUE(NotesManager::m_inst.importAutoNote(out, path));
    EXPECT_EQ("First", utf8(out.name));
    EXPECT_EQ("a {board-flop}", utf8(out.text));
    // Import sets the id from the name, as validation does, so an imported rule can be matched by
    // name with one already in the list.
    EXPECT_EQ(utf8(Md5::generateChecksum("First")), utf8(out.id));
    EXPECT_EQ(1, logged("AutoNote Imported."));

    // Export and import again give the same rule.
    const wxString again = m_app.file("again.vn4anote");
    ASSERT_TRUE(NotesManager::m_inst.exportAutoNote(out, again));
    AutoNoteRule back;
    ASSERT_TRUE(NotesManager::m_inst.importAutoNote(back, again));
    EXPECT_EQ(utf8(out.playerFilter.save()), utf8(back.playerFilter.save()));
    EXPECT_EQ(out.flags, back.flags);

    // A damaged file, a missing file and a folder that cannot be written to all give false instead
    // of an exception that the caller would have to catch.
    TestSupport::writeFile(m_app.file("damaged.vn4anote"), "not a container");
    AutoNoteRule none;
    EXPECT_FALSE(NotesManager::m_inst.importAutoNote(none, m_app.file("damaged.vn4anote")));
    EXPECT_FALSE(NotesManager::m_inst.importAutoNote(none, m_app.file("missing.vn4anote")));
    EXPECT_FALSE(NotesManager::m_inst.exportAutoNote(out, m_app.file("no/such/folder/x.vn4anote")));
}

TEST_F(AutoNoteRules, SavingKeepsOneBackup)
{
    Array<AutoNoteRule> first;
    first.add(rule("Old", AutoNoteRule::holdem | AutoNoteRule::active));
    NotesManager::m_inst.setAutoNotes(first);
    NotesManager::m_inst.save();
    Array<AutoNoteRule> second;
    second.add(rule("New", AutoNoteRule::holdem | AutoNoteRule::active));
    second.add(rule("Newer", AutoNoteRule::omaha));
    NotesManager::m_inst.setAutoNotes(second);
    NotesManager::m_inst.save();
    EXPECT_EQ(2, logged("AutoNotes saved."));

    NotesManager::m_inst.load();
    Array<AutoNoteRule> now = NotesManager::m_inst.getAutoNotes();
    ASSERT_EQ(2, now.getCount());
    EXPECT_EQ("New", utf8(now[0].name));

    // The second save moved the first file's contents here, so the backup holds "Old" while the
    // rules file holds "New" and "Newer".
    wxFileInputStream backup(NotesManager::userRulesFile() + ".backup");
    ASSERT_TRUE(backup.IsOk());
    // The backup is an ordinary container with the same header and version, so it can be read with
    // the same stream and loader.
    wxSerialize stream(backup, 1, "VN4.AutoNotes");
    Array<AutoNoteRule> old = NotesManager::m_inst.loadAutoNotes(stream);
    ASSERT_EQ(1, old.getCount());
    EXPECT_EQ("Old", utf8(old[0].name));
}

TEST_F(AutoNoteRules, TheListIsCopiedInAndOut)
{
    Array<AutoNoteRule> rules;
    rules.add(rule("A", AutoNoteRule::holdem));
    NotesManager::m_inst.setAutoNotes(rules);
    // Changes the caller's array after handing it over, and then a returned array. Neither change
    // may reach the manager's list, so callers have to pass an edited list back through
    // setAutoNotes.
    rules[0].name = "changed";
    Array<AutoNoteRule> out = NotesManager::m_inst.getAutoNotes();
    out[0].text = "changed too";
    Array<AutoNoteRule> again = NotesManager::m_inst.getAutoNotes();
    EXPECT_EQ("A", utf8(again[0].name));
    EXPECT_EQ("note", utf8(again[0].text));
}

TEST_F(AutoNoteRules, WithoutAUserFileTheInstalledRulesLoad)
{
    Array<AutoNoteRule> rules;
    rules.add(rule("Installed", AutoNoteRule::holdem | AutoNoteRule::active));
    writeContainer(NotesManager::defaultRulesFile(), rules);
    NotesManager::m_inst.load();
    ASSERT_EQ(1, NotesManager::m_inst.getAutoNotes().getCount());
    // With neither file present, loading gives an empty list; the rule loaded a moment ago is not
    // kept.
    wxRemoveFile(NotesManager::defaultRulesFile());
    NotesManager::m_inst.load();
    EXPECT_EQ(0, NotesManager::m_inst.getAutoNotes().getCount());
}

TEST_F(AutoNoteRules, ShippedDefaultRulesAreValid)
{
    wxCopyFile(VN_SOURCE_DIR "/Data/Notes/JotwellRules.vn4", NotesManager::defaultRulesFile());
    NotesManager::m_inst.load();
    const Array<AutoNoteRule> rules = NotesManager::m_inst.getAutoNotes();
    // The shipped file must offer several rules and cover both kinds of game.
    ASSERT_GE(rules.getCount(), 4);
    bool cash = false;
    bool tourney = false;
    for (const AutoNoteRule& r : rules)
    {
        SCOPED_TRACE(utf8(r.name));
        EXPECT_TRUE(r.isActive()) << "a shipped rule that fails validation loads inactive";
        (r.isTournament() ? tourney : cash) = true;
    }
    EXPECT_TRUE(cash);
    EXPECT_TRUE(tourney);
}

TEST(AutoNoteOptions, StoredForms)
{
    // The time of day, 13:04, is dropped, and month and day are padded to two digits.
    EXPECT_EQ("2026/03/05", utf8(AutoNotesOptions::formatSinceDate(wxDateTime(5, wxDateTime::Mar, 2026, 13, 4))));
    const wxDateTime read = AutoNotesOptions::parseSinceDate("2025/11/30");
    EXPECT_EQ("2025-11-30 00:00:00", utf8(read.Format("%Y-%m-%d %H:%M:%S")));
    // An empty setting means midnight on 1 January of the current year.
    const wxDateTime unset = AutoNotesOptions::parseSinceDate(wxString());
    EXPECT_EQ(utf8(wxString::Format("%d-01-01 00:00:00", wxDateTime::Now().GetYear())),
              utf8(unset.Format("%Y-%m-%d %H:%M:%S")));

    struct Case
    {
        const char* stored;
        std::vector<int> ids;
    } cases[] = {{"12;;34;", {12, 34}}, {"abc;", {0}}, {"", {}}, {"12;345;", {12, 345}}, {"7", {7}}};
    // Empty entries between semicolons are skipped, text that is not a number becomes 0, and a
    // last entry without its semicolon is still read.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Array<int> ids = AutoNotesOptions::parseIgnoreList(c.stored);
        std::vector<int> got(ids.begin(), ids.end());
        EXPECT_EQ(c.ids, got);
    }
    Array<int> two;
    two.add(12);
    two.add(345);
    // Writing ends every id with a semicolon, including the last, and parsing this form gives the
    // same ids back.
    EXPECT_EQ("12;345;", utf8(AutoNotesOptions::formatIgnoreList(two)));
}

TEST(AutoNoteVariables, TextOperations)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* extracted;
        const char* replaced; // with "X"
        const char* updated;  // with "X"
    } cases[] = {
        {"a {cardrange} b", "cardrange", "", "a {cardrange:X} b", "a {cardrange:X} b"},
        {"a {cardrange:AA} b", "cardrange", "AA", "a {cardrange:X} b", "a {cardrange:X,AA} b"},
        {"{cardrange:AA", "cardrange", "AA", "{cardrange:X", "{cardrange:X,AA"},
        {"{cardranges} {cardrange}", "cardrange", "", "{cardranges} {cardrange}", "{cardranges} {cardrange}"},
        {"{board-flop} {board-flop}", "board-flop", "", "{board-flop:X} {board-flop}", "{board-flop:X} {board-flop}"},
        {"none here", "board-turn", "", "none here", "none here"},
        {"cut {board-turn", "board-turn", "", "cut {board-turn", "cut {board-turn"},
        {"{board-river:}", "board-river", "", "{board-river:X}", "{board-river:X,}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.extracted, utf8(NotesManager::extractVariable(c.text, c.name)));
        EXPECT_EQ(c.replaced, utf8(NotesManager::replaceVariable(c.text, c.name, "X")));
        EXPECT_EQ(c.updated, utf8(NotesManager::updateVariable(c.text, c.name, "X")));
    }
}

TEST(AutoNoteVariables, HandsAccumulate)
{
    // Card indexes: 2c..Ac 1-13, 2d..Ad 14-26, 2h..Ah 27-39, 2s..As 40-52.
    const int akSuited[4] = {13, 12, 0, 0};  // Ac Kc
    // Each suit takes 13 indexes, ending with its ace: 13, 26, 39 and 52. A 0 stands for a card
    // that was not dealt or not used.
    const int aces[4] = {26, 52, 0, 0};      // Ad As
    const int flop1[5] = {1, 2, 3, 0, 0};    // 2c 3c 4c, no turn or river
    const int flop2[5] = {40, 41, 42, 43, 44}; // 2s 3s 4s 5s 6s
    const int noFlop[5] = {0, 0, 0, 0, 0};
    const wxString text = "Range {cardrange} flops {board-flop} turns {board-turn} rivers {board-river}";

    // The indexes 13 and 12 are both clubs, so in Holdem they shorten to "AKs". The missing turn
    // and river still get a colon with an empty value, which marks that a hand has been entered.
    wxString once = NotesManager::fillVariables(text, 1, flop1, akSuited);
    EXPECT_EQ("Range {cardrange:AKs} flops {board-flop:2c3c4c} turns {board-turn:} rivers {board-river:}",
              utf8(once));
    // Newer hands go in front. The first hand had no turn, so its empty entry stays behind the
    // comma in "5s,". That way the entries of flop, turn and river remain in step: the second
    // entry of each belongs to the first hand.
    wxString twice = NotesManager::fillVariables(once, 1, flop2, aces);
    EXPECT_EQ("Range {cardrange:AA,AKs} flops {board-flop:2s3s4s,2c3c4c} turns {board-turn:5s,} rivers "
              "{board-river:6s,}",
              utf8(twice));
    // A hand that ended before the flop adds an empty entry, which shows as the leading comma.
    wxString thrice = NotesManager::fillVariables(twice, 1, noFlop, akSuited);
    // Cuts out just the flop variable, from its opening brace up to and including the next closing
    // one; the final + 1 takes in that brace.
    EXPECT_EQ("{board-flop:,2s3s4s,2c3c4c}", utf8(thrice.substr(thrice.find("{board-flop"),
                                                                    thrice.find("}", thrice.find("{board-flop")) -
                                                                        thrice.find("{board-flop") + 1)));

    // With game type 3 all four cards count. The test fixes only the length of the result, and
    // that entering the same hand again repeats it after a comma instead of merging the two.
    const int quad[4] = {13, 26, 12, 1}; // Ac Ad Kc 2c
    wxString omaha = NotesManager::fillVariables("{cardrange}", 3, noFlop, quad);
    const wxString first = NotesManager::extractVariable(omaha, "cardrange");
    EXPECT_EQ(4u, first.length());
    omaha = NotesManager::fillVariables(omaha, 3, noFlop, quad);
    EXPECT_EQ(utf8(first + "," + first), utf8(NotesManager::extractVariable(omaha, "cardrange")))
        << "no abbreviation outside Holdem";

    // Filling also requires the exact name, so a longer one is left as the user wrote it.
    EXPECT_EQ("{cardranges}", utf8(NotesManager::fillVariables("{cardranges}", 1, flop1, aces)));
}
