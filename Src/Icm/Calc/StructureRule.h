#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The figures of a tournament structure as the structure editor reads them from its controls.
struct StructureRuleSource
{
    wxString typeDescription; // table-type description, such as "STT (6 max) Turbo SNG BOUNTY"
    wxString speedText;       // a speed word or "Unknown"
    int tables = 0;           // 0 for MTT, 1 for STT, else the number of tables
    int entrants = 0;
    double startingChips = 0;
    wxString buyinText; // the fields' texts; an empty text leaves the attribute out
    wxString feeText;
    wxString bountyText;
    std::vector<double> prizes; // each prize row's typed number, repeated by the row's count
    bool prizesInPercent = false; // the first prize row's text ends with "%"
};

struct StructureRuleResult
{
    wxString entry; // "<t ...>prizes</t>", empty when validation failed
    wxString error; // the validation message when it failed
    int seats = 0;
};

// Builds the rule entry of a structure named `name`. With `validate`, a seat count outside 2..10
// gives an empty entry and the message to show.
StructureRuleResult buildStructureRule(const wxString& name, const StructureRuleSource& source, bool validate);

// The speed letter of tournament detection for a speed text ("Hyper-Turbo" gives 'H'), or 0 when the
// text names no speed.
wxChar structureSpeedLetter(const wxString& speedText);

// The NAME value of an entry's inner text (empty when it has none).
wxString structureRuleName(const wxString& entry);

// The index of the first entry (inner text between "<t " and "</t>") whose NAME equals `name`
// exactly, case-sensitive; -1 when none does.
int wxFindStringContainedInArray(const wxString& name, const wxArrayString& entries);
