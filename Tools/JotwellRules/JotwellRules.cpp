// Writes the automatic-note rules file installed with the program from its readable
// source: JotwellRules <source.txt> <JotwellRules.vn4>. The format of the source is
// described at its top.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <wx/init.h>
#include <wx/wfstream.h>

#include "Core/Serialize.h"
#include "Notes/NotesManager.h"

namespace
{
// Strips spaces, tabs and carriage returns from both ends, so a source with CRLF line ends reads
// the same as one with LF.
std::string prvTrim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone has no first character to keep, and substr would throw on npos, so it
    // becomes an empty string here.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Splits the value at the first " | " into filter name and description, so "A | B" adds name A
// with description B. Without a bar, substr(0, npos) takes the whole value and the name serves as
// the description too.
void prvAddEntry(Filter& filter, const std::string& value)
{
    const size_t bar = value.find(" | ");
    const wxString name = wxString::FromUTF8(prvTrim(value.substr(0, bar)));
    const wxString description = bar == std::string::npos ? name : wxString::FromUTF8(prvTrim(value.substr(bar + 3)));
    filter.appendFilter(name, Array<wxString>(), description);
}

// Returns the exit code 1, so main can report and stop in one statement.
int prvFail(int line, const std::string& message)
{
    std::cerr << "line " << line << ": " << message << "\n";
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: JotwellRules <source.txt> <JotwellRules.vn4>\n";
        return 2;
    }
    wxInitializer toolkit;
    std::ifstream source(argv[1]);
    if (!source)
    {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    Array<AutoNoteRule> rules;
    AutoNoteRule* rule = nullptr;
    std::string line;
    int number = 0;
    const char* categories[AutoNoteRule::kCategoryCount] = {"Overall", "Preflop", "Flop", "Turn", "River"};
    while (std::getline(source, line))
    {
        // Counted before blank lines and # comments are skipped, so messages give the true line of
        // the source.
        ++number;
        line = prvTrim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first colon separates, so a value may contain more of them. The key itself is
        // not trimmed at its end: "rule :" is an unknown key.
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            return prvFail(number, "no key");
        const std::string key = line.substr(0, colon);
        const std::string value = prvTrim(line.substr(colon + 1));
        if (key == "rule")
        {
            rules.add(AutoNoteRule());
            // Taken anew after each add, so the pointer is never kept across a change of the
            // array, and the keys that follow go to the newest rule.
            rule = &rules[rules.getCount() - 1];
            rule->name = wxString::FromUTF8(value);
            continue;
        }
        // Keeps the branches below from using a null pointer when a key comes before the first
        // rule.
        if (!rule)
            return prvFail(number, "a rule starts with \"rule:\"");
        if (key == "kind")
        {
            if (value != "cash" && value != "tournament")
                return prvFail(number, "kind is cash or tournament");
            rule->setFlag(AutoNoteRule::tournament, value == "tournament");
            // Assigning the section replaces all four filters whole, so "kind" has to stand before
            // the rule's "player" and "opponent" lines, or their entries are lost.
            const Filter section(value == "cash" ? "Cash" : "Tournament");
            rule->playerFilter = section;
            rule->opponentFilter = section;
            rule->extraFilter1 = section;
            rule->extraFilter2 = section;
        }
        else if (key == "games")
        {
            // The padding lets each name match as a whole word, also at the ends: "holdem
            // omahahilo" sets holdem and omahaHiLo but not omaha. Names must be separated by
            // spaces.
            std::string rest = " " + value + " ";
            rule->setFlag(AutoNoteRule::holdem, rest.find(" holdem ") != std::string::npos);
            rule->setFlag(AutoNoteRule::omaha, rest.find(" omaha ") != std::string::npos);
            rule->setFlag(AutoNoteRule::omahaHiLo, rest.find(" omahahilo ") != std::string::npos);
        }
        else if (key == "category")
        {
            // The place in categories is the number stored, so "Flop" gives 2, and reordering that
            // list would change the files.
            int found = -1;
            for (int i = 0; i < AutoNoteRule::kCategoryCount; ++i)
                if (value == categories[i])
                    found = i;
            if (found < 0)
                return prvFail(number, "unknown category");
            rule->category = found;
        }
        else if (key == "active")
            rule->setFlag(AutoNoteRule::active, value == "yes");
        else if (key == "text")
            rule->text = wxString::FromUTF8(value);
        else if (key == "player")
            prvAddEntry(rule->playerFilter, value);
        else if (key == "opponent")
            prvAddEntry(rule->opponentFilter, value);
        else
            return prvFail(number, "unknown key " + key);
    }
    // The validation adds the known-hole-cards entry to rules that show cards; the
    // installed file carries it already.
    for (AutoNoteRule& each : rules)
        if (each.text.Contains(kAutoNoteVariables[0]) && !each.playerFilter.hasFilter(kKnownHolecardsFilter))
            each.playerFilter.appendFilter(kKnownHolecardsFilter, Array<wxString>(), wxString());

    // Opened only after the whole source has parsed, so a faulty source leaves an existing output
    // file untouched.
    wxFileOutputStream file(wxString::FromUTF8(argv[2]));
    if (!file.IsOk())
    {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    wxSerialize stream(file, 1, "VN4.AutoNotes");
    NotesManager::m_inst.saveAutoNotes(stream, rules);
    // Close is part of the test because a write can still fail there.
    if (!stream.IsOk() || !file.Close())
    {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << rules.getCount() << " rules written\n";
    return 0;
}
