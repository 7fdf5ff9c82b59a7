/*
 * Composes the tagged rule entry of a tournament structure from the editor's figures and finds
 * such entries again by name. buildStructureRule settles the table count first, because the seat
 * count depends on it, then appends the attributes one by one and closes with the prize list. The
 * lookup at the end reads the NAME attribute back out of the entry text.
 */
#include "Icm/Calc/StructureRule.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"

#include <wx/crt.h>
#include <wx/tokenzr.h>

namespace
{
// Longer words first: "Turbo" is part of four of the others.
struct SpeedLetter
{
    const char* word;
    wxChar letter;
};
const SpeedLetter kSpeedLetters[] = {
    {"Ultra-Turbo", 'U'}, {"Hyper-Turbo", 'H'}, {"Super-Turbo", 'S'},
    {"Semi-Turbo", 'E'},  {"Turbo", 'T'},       {"Normal", 'N'},
};

// Table sizes and speeds have attributes of their own, so words holding them are kept out of the
// flags even where the lookup knows them.
bool isTagWord(const wxString& word)
{
    if (LookupManager::getTourneyTagsFromFlags(word).empty())
        return false;
    for (const char* part : {"Table", "max", "Turbo", "Normal"})
        if (word.Find(part) != wxNOT_FOUND)
            return false;
    return word != "STT" && word != "MTT";
}

wxString tagFlags(const wxString& description)
{
    wxString flags;
    wxStringTokenizer words(description, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens())
    {
        const wxString word = words.GetNextToken();
        if (!isTagWord(word))
            continue;
        if (!flags.empty())
            flags << "|";
        flags << word;
    }
    return flags;
}

// With tables the division drops the remainder: 45 entrants at 5 tables give 9 seats, 50 at 6 give
// 8. Otherwise the number must open the description, as in "6-max"; text without one falls back to
// 10.
int seatCount(const wxString& description, int tables, int entrants)
{
    if (tables >= 1)
        return entrants / tables;
    const int end = description.Find("-max");
    const wxString head = end == wxNOT_FOUND ? wxString() : description.Left(static_cast<size_t>(end));
    const int seats = wxAtoi(head);
    return seats == 0 ? 10 : seats;
}

// The first prize under 0.001 ends the list, even if larger ones follow: 50, 30, 0, 20 in percent
// gives "50.00%,30.00%".
wxString prizeList(const StructureRuleSource& source)
{
    wxString list;
    if (source.prizes.empty() || source.prizes.front() < 0.001)
        return list;
    for (const double prize : source.prizes)
    {
        if (prize < 0.001)
            break;
        if (!list.empty())
            list << ",";
        list << wxString::Format("%.2f", prize);
        if (source.prizesInPercent)
            list << "%";
    }
    return list;
}
} // namespace

wxChar structureSpeedLetter(const wxString& speedText)
{
    for (const SpeedLetter& speed : kSpeedLetters)
        if (speedText.Find(speed.word) != wxNOT_FOUND)
            return speed.letter;
    return 0;
}

StructureRuleResult buildStructureRule(const wxString& name, const StructureRuleSource& source, bool validate)
{
    StructureRuleResult result;
    int tables = source.tables;
    // A single table makes the seat count equal to the entrants, so an STT with 12 entrants fails
    // validation.
    if (tables == 0 && source.typeDescription.Find("STT") != wxNOT_FOUND)
        tables = 1;
    const wxString flags = tagFlags(source.typeDescription);
    result.seats = seatCount(source.typeDescription, tables, source.entrants);
    if (validate && (result.seats < 2 || result.seats > 10))
    {
        result.error = wxString::Format(
            "Number of seats is evaluated to %d. Please check your Entrants and Total Tables parameters.",
            result.seats);
        return result;
    }

    wxString entry = "<t ";
    entry << "NAME=\"" << name << "\" ";
    entry << wxString::Format("RULES=\"entrants='%d';", source.entrants);
    // The cast drops fractions, so a value below 1 leaves the attribute out.
    const int startingChips = static_cast<int>(source.startingChips);
    if (startingChips > 0)
        entry << wxString::Format("starting_chips='%d';", startingChips);
    entry << "\" ";
    entry << wxString::Format("TABLES=\"%d\" ", tables);
    if (result.seats > 0)
        entry << wxString::Format("SEATS=\"%d\" ", result.seats);
    if (const wxChar letter = structureSpeedLetter(source.speedText))
        entry << "SPEED=\"" << wxString(letter) << "\" ";
    if (!source.buyinText.empty())
        entry << wxString::Format("BUYIN=\"%.2f\" ", wxGetAsDouble(source.buyinText, 0));
    if (!source.feeText.empty())
        entry << wxString::Format("FEE=\"%.2f\" ", wxGetAsDouble(source.feeText, 0));
    if (!source.bountyText.empty())
        entry << wxString::Format("BOUNTY_FEE=\"%.2f\" ", wxGetAsDouble(source.bountyText, 0));
    entry << "FLAGS=\"" << flags << "\"";
    entry << ">" << prizeList(source) << "</t>";
    result.entry = entry;
    return result;
}

wxString structureRuleName(const wxString& entry)
{
    const int start = entry.Find("NAME=");
    if (start == wxNOT_FOUND)
        return wxString();
    wxString rest = entry.Mid(static_cast<size_t>(start) + 5);
    // StartsWith also strips the quote from `rest`, leaving the value at its start.
    if (!rest.StartsWith("\"", &rest))
        return wxString();
    const int end = rest.Find('"');
    // Without a closing quote the whole remainder counts as the name.
    return end == wxNOT_FOUND ? rest : rest.Left(static_cast<size_t>(end));
}

// Entries without a NAME read as empty, so an empty `name` matches the first of them.
int wxFindStringContainedInArray(const wxString& name, const wxArrayString& entries)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (structureRuleName(entries[i]) == name)
            return static_cast<int>(i);
    return -1;
}
