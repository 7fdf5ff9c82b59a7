/*
 * Builds one tournament structure entry, a t element with attributes and a prize list, from a
 * source of plain fields, and checks which field ends up in which attribute. Most cases start from
 * the same nine-seat source, change it, build the entry and take the result apart again with a
 * small parser. The builder returns either an entry or an error text, and its last argument
 * switches the seat count check on. The last test covers finding a stored entry by its name.
 */
#include "Icm/Calc/StructureRule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A source that passes validation: nine entrants at one table make nine seats. Tests change single
// fields of it, so a difference in the result can be traced to that change.
StructureRuleSource nineSeatTurbo()
{
    StructureRuleSource s;
    s.typeDescription = "STT (9 max) Turbo SNG";
    s.speedText = "Turbo";
    s.tables = 1;
    s.entrants = 9;
    s.startingChips = 1500;
    s.buyinText = "10";
    s.feeText = "1";
    s.prizes = {50, 30, 20};
    s.prizesInPercent = true;
    return s;
}

// The attributes of an entry, name and value, in the order they are written, then the content
// under the name "content".
std::vector<std::pair<std::string, std::string>> attributes(const wxString& entry)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::string text = entry.ToStdString();
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test. The loop below begins at 3, just after that prefix.
    EXPECT_EQ(text.rfind("<t ", 0), 0u) << text;
    size_t pos = 3;
    while (pos < text.size() && text[pos] != '>')
    {
        // A name ends at the equals sign with its quote, and a value at the next double quote.
        // Single quotes inside a value, as in RULES, do no harm. For NAME="n" the positions are
        // pos 3, eq 7 and close 10, which gives the value "n".
        const size_t eq = text.find("=\"", pos);
        const size_t close = text.find('"', eq + 2);
        out.emplace_back(text.substr(pos, eq - pos), text.substr(eq + 2, close - eq - 2));
        pos = close + 1;
        if (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    // The closing tag has to be the last four characters, so anything after it fails the check.
    const size_t end = text.find("</t>", pos);
    EXPECT_EQ(end + 4, text.size()) << text;
    out.emplace_back("content", text.substr(pos + 1, end - pos - 1));
    return out;
}

std::string valueOf(const wxString& entry, const std::string& name)
{
    for (const auto& [key, value] : attributes(entry))
        if (key == name)
            return value;
    // A marker of its own keeps a missing attribute apart from one that is present but empty, such
    // as FLAGS without tags.
    return "<absent>";
}
} // namespace

TEST(StructureRule, OneTableTurboSitAndGoGivesTheAttributesInOrder)
{
    const StructureRuleResult r = buildStructureRule("n", nineSeatTurbo(), true);
    ASSERT_TRUE(r.error.empty());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"NAME", "n"},       {"RULES", "entrants='9';starting_chips='1500';"},
        {"TABLES", "1"},     {"SEATS", "9"},
        {"SPEED", "T"},      {"BUYIN", "10.00"},
        {"FEE", "1.00"},     {"FLAGS", "SNG"},
        {"content", "50.00%,30.00%,20.00%"},
    };
    // The pairs are compared as a list, so a changed order fails as well as a changed value.
    EXPECT_EQ(attributes(r.entry), expected);
    EXPECT_EQ(r.entry, "<t NAME=\"n\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" "
                       "SPEED=\"T\" BUYIN=\"10.00\" FEE=\"1.00\" FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>");
}

TEST(StructureRule, OptionalAttributesFollowTheirFields)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(StructureRuleSource&);
        const char* attribute;
        const char* value;
    };
    // An empty buy-in, fee or bounty text leaves its attribute out, while a bounty that is not a
    // number is still written, as 0.00. Starting chips are cut to whole chips, so 1500.7 gives
    // 1500 and 0.9 counts as none. Prizes are written up to the first zero, so 50, 0, 20 keeps
    // only the 50.
    const Case cases[] = {
        {"no starting chips", [](StructureRuleSource& s) { s.startingChips = 0; }, "RULES", "entrants='9';"},
        {"fractional chips truncate", [](StructureRuleSource& s) { s.startingChips = 0.9; }, "RULES",
         "entrants='9';"},
        {"chips truncated", [](StructureRuleSource& s) { s.startingChips = 1500.7; }, "RULES",
         "entrants='9';starting_chips='1500';"},
        {"no bounty", [](StructureRuleSource&) {}, "BOUNTY_FEE", "<absent>"},
        {"bounty", [](StructureRuleSource& s) { s.bountyText = "2.5"; }, "BOUNTY_FEE", "2.50"},
        {"bounty not a number", [](StructureRuleSource& s) { s.bountyText = "$2"; }, "BOUNTY_FEE", "0.00"},
        {"empty buy-in", [](StructureRuleSource& s) { s.buyinText.clear(); }, "BUYIN", "<absent>"},
        {"empty fee", [](StructureRuleSource& s) { s.feeText.clear(); }, "FEE", "<absent>"},
        {"no tags", [](StructureRuleSource& s) { s.typeDescription = "STT (9 max) Turbo"; }, "FLAGS", ""},
        {"tags joined", [](StructureRuleSource& s) { s.typeDescription = "STT (6 max) Turbo SNG BOUNTY REBUY"; },
         "FLAGS", "SNG|BOUNTY|REBUY"},
        {"money prizes",
         [](StructureRuleSource& s) {
             // Without the percent flag the amounts keep two decimals but lose the percent sign.
             s.prizes = {100, 50};
             s.prizesInPercent = false;
         },
         "content", "100.00,50.00"},
        {"a zero prize ends the list", [](StructureRuleSource& s) { s.prizes = {50, 0, 20}; }, "content", "50.00%"},
        {"a first prize of zero gives none", [](StructureRuleSource& s) { s.prizes = {0, 50}; }, "content", ""},
        {"no prizes", [](StructureRuleSource& s) { s.prizes.clear(); }, "content", ""},
        {"Hyper-Turbo", [](StructureRuleSource& s) { s.speedText = "Hyper-Turbo"; }, "SPEED", "H"},
        {"Ultra-Turbo", [](StructureRuleSource& s) { s.speedText = "Ultra-Turbo"; }, "SPEED", "U"},
        {"Super-Turbo", [](StructureRuleSource& s) { s.speedText = "Super-Turbo"; }, "SPEED", "S"},
        {"Semi-Turbo", [](StructureRuleSource& s) { s.speedText = "Semi-Turbo"; }, "SPEED", "E"},
        {"Normal", [](StructureRuleSource& s) { s.speedText = "Normal"; }, "SPEED", "N"},
        {"Unknown", [](StructureRuleSource& s) { s.speedText = "Unknown"; }, "SPEED", "<absent>"},
        {"two tables of 18", [](StructureRuleSource& s) {
             // 18 entrants at 2 tables make 9 seats each.
             s.tables = 2;
             s.entrants = 18;
         },
         "SEATS", "9"},
        {"STT with no table count", [](StructureRuleSource& s) { s.tables = 0; }, "TABLES", "1"},
        {"multi-table seats stay 10",
         [](StructureRuleSource& s) {
             // The 180 entrants are not divided here, and the "9 max" in the description does not
             // set the seats either.
             s.typeDescription = "MTT (9 max) Turbo";
             s.tables = 0;
             s.entrants = 180;
         },
         "SEATS", "10"},
    };
    for (const Case& c : cases)
    {
        // A fresh source for each case keeps one change from carrying over into the next.
        StructureRuleSource s = nineSeatTurbo();
        c.change(s);
        const StructureRuleResult r = buildStructureRule("n", s, true);
        // Validation is on, so an empty entry would mean a refusal; the error text is printed to
        // show why.
        ASSERT_FALSE(r.entry.empty()) << c.what << ": " << r.error;
        EXPECT_EQ(valueOf(r.entry, c.attribute), c.value) << c.what << ": " << r.entry;
    }
}

TEST(StructureRule, ValidationRefusesSeatCountsOutsideTwoToTen)
{
    StructureRuleSource s = nineSeatTurbo();
    // One table is still set, so 12 entrants mean 12 seats, two above the limit.
    s.entrants = 12;
    const StructureRuleResult refused = buildStructureRule("n", s, true);
    EXPECT_TRUE(refused.entry.empty());
    EXPECT_EQ(refused.error, "Number of seats is evaluated to 12. Please check your Entrants and Total Tables "
                             "parameters.");

    // One seat is just below the lower limit of two.
    s.entrants = 1;
    EXPECT_TRUE(buildStructureRule("n", s, true).entry.empty());

    // Without validation the entry is built all the same; no seats leaves SEATS out.
    s.entrants = 12;
    // The same 12 seats that were refused above are now written as they are.
    EXPECT_EQ(valueOf(buildStructureRule("n", s, false).entry, "SEATS"), "12");
    s.entrants = 0;
    const StructureRuleResult none = buildStructureRule("n", s, false);
    EXPECT_TRUE(none.error.empty());
    EXPECT_EQ(valueOf(none.entry, "SEATS"), "<absent>");
}

TEST(StructureRule, NameIsWrittenUnchangedAndFoundCaseSensitively)
{
    // The accented letter shows that the name passes through building and reading back without
    // being altered.
    const wxString built = buildStructureRule("My \u00e9 SNG", nineSeatTurbo(), false).entry;
    EXPECT_EQ(structureRuleName(built), "My \u00e9 SNG");

    // These entries hold only the part after the tag's opening and have no closing tag.
    wxArrayString entries;
    entries.push_back("RULES=\"entrants='2';\" TABLES=\"1\" FLAGS=\"\">100.00%");
    entries.push_back("NAME=\"Heads-Up\" TABLES=\"1\" FLAGS=\"\">100.00%");
    entries.push_back("NAME=\"Six\" TABLES=\"1\" FLAGS=\"\">65.00%,35.00%");
    entries.push_back("NAME=\"Heads-Up\" TABLES=\"1\" FLAGS=\"SNG\">100.00%");
    // Two entries carry this name, at 1 and 3, and the first one is returned.
    EXPECT_EQ(wxFindStringContainedInArray("Heads-Up", entries), 1);
    EXPECT_EQ(wxFindStringContainedInArray("Six", entries), 2);
    EXPECT_EQ(wxFindStringContainedInArray("heads-up", entries), -1);
    // The whole name has to match; a leading part of it is not enough.
    EXPECT_EQ(wxFindStringContainedInArray("Heads", entries), -1);
    EXPECT_EQ(wxFindStringContainedInArray("", entries), 0); // an entry without NAME has an empty name
    EXPECT_EQ(wxFindStringContainedInArray("Six", wxArrayString()), -1);
}
