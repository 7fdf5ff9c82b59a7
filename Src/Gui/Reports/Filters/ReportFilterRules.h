#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Filters/Filter.h"

// What the choices of the report filter bar write into a section's filters and how the
// bar reads its choices back from them. The section's filters are two global filters:
// the one keyed by the section name ("Cash", "Tournament") holds a quick filter or the
// filters of "More Filters...", the one keyed by the section name + " Quick" the bar's
// own lists and pickers. These functions touch no window, so the bar and its tests share
// them.
namespace ReportFilterRules
{
// "Cash" or "Tournament"; any section but "Cash" counts as the tournament one.
inline bool isCash(const wxString& section) { return section == "Cash"; }
inline wxString quickKey(const wxString& section) { return section + " Quick"; }

// "Limits" or "Blinds", and the prefix of the bet-type filters ("Limits - ", "Blinds - ").
wxString stakeFilterName(const wxString& section);

// The flag words the flags list offers and their letters, in list order.
const Array<wxString>& flagWords();
const Array<wxString>& flagLetters();

// ---- From the controls to the filter ----

// Game list index 0 to 4.
void applyGame(Filter& quick, int index);
// Date list index 0 to 8 with the two pickers' dates (only their days count).
void applyDate(Filter& quick, int index, const wxDateTime& first, const wxDateTime& second);
// A picker changed while the date list shows `index`: only that choice's filter is
// written again.
void applyDateChange(Filter& quick, int index, const wxDateTime& first, const wxDateTime& second);
// The stakes list's item text; the empty text for the first item (all stakes).
void applyStake(Filter& quick, const wxString& section, const wxString& stakeName);
// Bet-type list index 0 to 4; in a tournament section the blind level goes too.
void applyBetType(Filter& quick, const wxString& section, int index);
void applyTourneyType(Filter& quick, int index);
void applyTourneySpeed(Filter& quick, int index);
// The letters of the checked flags, in list order.
void applyTourneyFlags(Filter& quick, const Array<wxString>& letters);
// A buy-in text of the list ("$1,050.00"); the empty text for the first item.
void applyTourneyBuyin(Filter& quick, const wxString& buyinText);

// The start and end of the date's day as the date filters hold them, each quoted:
// "'2026/12/28 00:00:00'", "'2026/12/28 23:59:59'".
wxString dayStart(const wxDateTime& date);
wxString dayEnd(const wxDateTime& date);

// ---- From the filter to the controls ----

// The game list index (0 when nothing matches); `present` tells whether "Game Type" is there.
int gameIndex(const Filter& quick, bool& present);

struct DateChoice
{
    int index = 0;
    bool showFirst = false;
    bool showSecond = false;
    // A date filter that uses the pickers is present.
    bool pickers = false;
    // Any date filter is present.
    bool present = false;
    // The pickers' days read from the parameters; invalid when absent or unreadable.
    wxDateTime first;
    wxDateTime second;
};
DateChoice dateChoice(const Filter& quick);

// The stake filter's description (the item text to select); empty without one.
// `present` tells whether the stake filter is there at all.
wxString stakeName(const Filter& quick, const wxString& section, bool& present);
int betTypeIndex(const Filter& quick, const wxString& section);
int tourneyTypeIndex(const Filter& quick);
int tourneySpeedIndex(const Filter& quick);
// The flag letters named by "Tournament Flag"; `present` tells whether it is there.
Array<wxString> tourneyFlagLetters(const Filter& quick, bool& present);
// The list text of the stored buy-in without thousands separators ("$1050.00"); empty
// when the entry cannot be read. `present` tells whether "Tournament Buyin" is there.
wxString tourneyBuyinText(const Filter& quick, bool& present);
// The list index whose text, thousands separators dropped, equals `text`; -1 for none.
int findBuyin(const Array<wxString>& items, const wxString& text);

// ---- The active-filters file ----

// The file of a section in the configuration folder.
wxString activeFiltersFile(const wxString& configDirectory, const wxString& section);
// The file's content: Base64 of the two saved filters, each line a space when empty.
wxString encodeActiveFilters(const Filter& section, const Filter& quick);
// False, filters untouched, unless the text decodes to exactly two lines.
bool decodeActiveFilters(const wxString& content, Filter& section, Filter& quick);
} // namespace ReportFilterRules
