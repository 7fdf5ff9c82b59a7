/*
 * Turns the list positions and dates of a filter bar into named entries of a Filter, and turns
 * such entries back into list positions and dates. The apply functions first remove the entries
 * they are about to replace and then append at most one, so repeating a choice does not pile up
 * entries. The reading functions probe the same names, and where several entries of one group are
 * present, the later probe decides. Names, index numbers and parameter formats are therefore
 * shared by both directions and must change together. The last functions pack two saved filters
 * into one text and unpack them again.
 */
#include "Gui/Reports/Filters/ReportFilterRules.h"

#include "Core/Buffer.h"
#include "Core/DateFunctions.h"
#include "Core/Digests.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace ReportFilterRules
{
namespace
{
// Position i holds the parameter of list index i + 1, so index 2 stores the single text "2,3".
// gameIndex compares whole texts, so a stored "3,2" would read back as 0.
const char* const kGameParams[] = {"1", "2,3", "2", "3"};

const char* const kToday = "Game Details - Dates - Today";
const char* const kYesterday = "Game Details - Dates - Yesterday";
const char* const kThisMonth = "Game Details - Dates - This Month";
const char* const kThisYear = "Game Details - Dates - This Year";
const char* const kSince = "Game Details - Dates - Since a Date";
const char* const kBefore = "Game Details - Dates - Before a Date";
const char* const kOnDate = "Game Details - Dates - On a Date";
const char* const kBetween = "Game Details - Dates - Between Dates";

// Bet-type list index 1 to 4 and the filter suffix it writes.
const char* const kBetTypes[] = {"NL", "PL", "Limit", "NLPL"};

// The order is the list order: applyTourneySpeed writes entry index - 1 and tourneySpeedIndex
// returns position + 1, so index 3 is "Tournament Speed - Turbo" both ways.
const char* const kSpeeds[] = {"Tournament Speed - Normal",      "Tournament Speed - Semi Turbo",
                               "Tournament Speed - Turbo",       "Tournament Speed - Super Turbo",
                               "Tournament Speed - Hyper Turbo", "Tournament Speed - Ultra Turbo"};

// The leading " AND " lets conditions be chained by plain appending. tourneyFlagLetters depends on
// the " AND " separator and on the quote and percent marks around the letter.
const char* const kFlagCondition = " AND tourney_table_type.val_flags like '%{1}%'";

Array<wxString> noParams() { return Array<wxString>(); }

Array<wxString> params(const wxString& a)
{
    Array<wxString> list;
    list.add(a);
    return list;
}

Array<wxString> params(const wxString& a, const wxString& b)
{
    Array<wxString> list;
    list.add(a);
    list.add(b);
    return list;
}

wxDateTime dayAt(const wxDateTime& date, int hour, int minute, int second)
{
    return wxDateTime(date.GetDay(), date.GetMonth(), date.GetYear(), hour, minute, second, 0);
}

// The earlier day first.
void ordered(const wxDateTime& a, const wxDateTime& b, wxDateTime& early, wxDateTime& late)
{
    early = a;
    late = b;
    // Invalid dates keep the order they were given in, because wxDateTime comparisons need two
    // valid dates.
    if (a.IsValid() && b.IsValid() && a.IsLaterThan(b))
    {
        early = b;
        late = a;
    }
}

void appendPickerFilter(Filter& quick, int index, const wxDateTime& first, const wxDateTime& second)
{
    switch (index)
    {
    case 5:
        quick.appendFilter(kSince, params(dayStart(first)), wxString());
        break;
    case 6:
        quick.appendFilter(kBefore, params(dayStart(first)), wxString());
        break;
    case 7:
        quick.appendFilter(kOnDate, params(dayStart(first), dayEnd(first)), wxString());
        break;
    case 8:
    {
        wxDateTime early;
        wxDateTime late;
        // The user may pick the two days in either order. Picking the 28th and then the 3rd of a
        // month stores the 3rd at 00:00:00 and the 28th at 23:59:59.
        ordered(first, second, early, late);
        quick.appendFilter(kBetween, params(dayStart(early), dayEnd(late)), wxString());
        break;
    }
    default:
        break;
    }
}

// The date of a day text "'2026/12/28 00:00:00'"; invalid when it cannot be read.
wxDateTime dayOf(const wxString& text)
{
    // Takes the part between the opening quote and the first space, here 2026/12/28, so texts from
    // dayStart and dayEnd both read back as midnight of their day.
    const wxString day = wxGetBetween(text, "'", " ", 0, 0);
    if (day.IsEmpty())
        return wxDateTime();
    return Time::LegacyParseDate(day + " 00:00:00", false);
}
} // namespace

wxString stakeFilterName(const wxString& section) { return isCash(section) ? "Limits" : "Blinds"; }

const Array<wxString>& flagWords()
{
    static const Array<wxString> words = [] {
        Array<wxString> list;
        for (const char* w : {"SNG", "DON", "BOUNTY", "SHOOTOUT", "REBUY", "MATRIX", "FAST", "POF", "SATELLITE",
                              "STEPS", "DEEP", "MULTIENTRY", "FIFTY50", "ANTEUP", "FLIPOUT", "TRIPLEUP", "LOTTERY",
                              "RE-ENTRY", "PROGBOUNT", "TIMEDALLIN", "SHALLOW"})
            list.add(w);
        return list;
    }();
    return words;
}

const Array<wxString>& flagLetters()
{
    // Letters pair with flagWords by position, so an insertion or removal must be made in both
    // lists. Case matters: "S" stands beside SNG, while "s" stands beside SATELLITE.
    static const Array<wxString> letters = [] {
        Array<wxString> list;
        for (const char* l :
             {"S", "D", "B", "O", "R", "M", "r", "P", "s", "T", "d", "m", "F", "A", "f", "U", "L", "E", "b", "t", "W"})
            list.add(l);
        return list;
    }();
    return letters;
}

wxString dayStart(const wxDateTime& date)
{
    return "'" + wxFormatDateTime(dayAt(date, 0, 0, 0), "datetimes") + "'";
}

wxString dayEnd(const wxDateTime& date)
{
    return "'" + wxFormatDateTime(dayAt(date, 23, 59, 59), "datetimes") + "'";
}

void applyGame(Filter& quick, int index)
{
    quick.removeFilter("Game Type");
    if (index >= 1 && index <= 4)
        quick.appendFilter("Game Type", params(kGameParams[index - 1]), wxString());
}

void applyDate(Filter& quick, int index, const wxDateTime& first, const wxDateTime& second)
{
    // All eight date entries go first, so switching from a picker choice to a fixed one, or to
    // index 0, leaves no earlier date condition behind.
    for (const char* name : {kThisMonth, kThisYear, kToday, kYesterday, kOnDate, kBefore, kSince, kBetween})
        quick.removeFilter(name);
    switch (index)
    {
    case 1:
        quick.appendFilter(kToday, noParams(), wxString());
        break;
    case 2:
        quick.appendFilter(kYesterday, noParams(), wxString());
        break;
    case 3:
        quick.appendFilter(kThisMonth, noParams(), wxString());
        break;
    case 4:
        quick.appendFilter(kThisYear, noParams(), wxString());
        break;
    // Indexes 5 to 8 need the picker dates. For index 0 or an unknown one the helper appends
    // nothing, which leaves the filter without a date entry.
    default:
        appendPickerFilter(quick, index, first, second);
        break;
    }
}

void applyDateChange(Filter& quick, int index, const wxDateTime& first, const wxDateTime& second)
{
    const char* const byIndex[] = {kSince, kBefore, kOnDate, kBetween};
    // Besides skipping choices without pickers, this keeps index - 5 inside the four-element
    // array: index 7 gives position 2, the "On a Date" entry.
    if (index < 5 || index > 8)
        return;
    quick.removeFilter(byIndex[index - 5]);
    appendPickerFilter(quick, index, first, second);
}

void applyStake(Filter& quick, const wxString& section, const wxString& stakeName)
{
    const wxString name = stakeFilterName(section);
    quick.removeFilter(name);
    if (stakeName.IsEmpty())
        return;
    const wxString select = isCash(section) ? "(SELECT id_limit FROM cash_limit WHERE limit_name=E'"
                                            : "(SELECT id_blinds FROM tourney_blinds WHERE blinds_name=E'";
    // The parameter is a subquery that finds the id by name, so it cannot serve as list text. The
    // plain name is stored as the description, which stakeName hands back for selecting the item.
    // The name sits inside a quoted SQL literal, hence the call to vnxSqlSafe.
    quick.appendFilter(name, params(select + vnxSqlSafe(stakeName) + "')"), stakeName);
}

void applyBetType(Filter& quick, const wxString& section, int index)
{
    const wxString prefix = stakeFilterName(section) + " - ";
    // For a tournament section this drops the chosen blind level, whereas a cash section keeps its
    // chosen limit when the bet type changes.
    if (!isCash(section))
        quick.removeFilter(stakeFilterName(section));
    for (const char* suffix : {"NL", "PL", "NLPL", "Limit"})
        quick.removeFilter(prefix + suffix);
    if (index >= 1 && index <= 4)
        quick.appendFilter(prefix + kBetTypes[index - 1], noParams(), wxString());
}

void applyTourneyType(Filter& quick, int index)
{
    quick.removeFilter("Tournament - STT");
    quick.removeFilter("Tournament - MTT");
    if (index == 1)
        quick.appendFilter("Tournament - STT", noParams(), wxString());
    else if (index == 2)
        quick.appendFilter("Tournament - MTT", noParams(), wxString());
}

void applyTourneySpeed(Filter& quick, int index)
{
    for (const char* name : kSpeeds)
        quick.removeFilter(name);
    if (index >= 1 && index <= 6)
        quick.appendFilter(kSpeeds[index - 1], noParams(), wxString());
}

void applyTourneyFlags(Filter& quick, const Array<wxString>& letters)
{
    quick.removeFilter("Tournament Flag");
    wxString condition;
    for (const wxString& letter : letters)
        condition += wxArg(kFlagCondition, letter);
    // Mid(5) cuts the five characters of the first " AND ". Letters S and D thus give one
    // parameter with two conditions joined by a single " AND ", and no letters give no entry.
    if (!condition.IsEmpty())
        quick.appendFilter("Tournament Flag", params(condition.Mid(5)), wxString());
}

void applyTourneyBuyin(Filter& quick, const wxString& buyinText)
{
    quick.removeFilter("Tournament Buyin");
    if (buyinText.IsEmpty())
        return;
    // The amount is stored with two decimals and no thousands separators, so "$1,050.00" becomes
    // "1050.00". The currency goes into the second parameter, and tourneyBuyinText needs both.
    const wxString amount = wxString::Format("%.2f", convertCurrencyToDollars(buyinText));
    quick.appendFilter("Tournament Buyin", params(amount, CurrencyManager::getCurrencyFromLimit(buyinText)),
                       wxString());
}

int gameIndex(const Filter& quick, bool& present)
{
    present = false;
    Filter::info entry;
    if (!quick.getFilterInfo("Game Type", entry))
        return 0;
    // Set before the parameters are examined, so a caller can tell a missing entry from one that
    // matches no list item; both return 0.
    present = true;
    if (entry.params.isEmpty())
        return 0;
    for (int i = 0; i < 4; ++i)
        if (entry.params[0] == kGameParams[i])
            return i + 1;
    return 0;
}

DateChoice dateChoice(const Filter& quick)
{
    DateChoice choice;
    const struct
    {
        const char* name;
        int index;
        bool second;
    } pickers[] = {{kOnDate, 7, false}, {kBetween, 8, true}, {kSince, 5, false}, {kBefore, 6, false}};
    // Each hit overwrites the one before, so with "On a Date" and "Since a Date" both present,
    // index ends at 5 and the second picker stays hidden.
    for (const auto& p : pickers)
    {
        if (!quick.hasFilter(p.name))
            continue;
        choice.index = p.index;
        choice.showFirst = true;
        choice.showSecond = p.second;
        choice.pickers = true;
    }
    choice.present = choice.pickers;
    const struct
    {
        const char* name;
        int index;
    } fixed[] = {{kToday, 1}, {kYesterday, 2}, {kThisMonth, 3}, {kThisYear, 4}};
    // Runs after the pickers so that a fixed period wins: with "Since a Date" and "Today" both
    // present, index goes from 5 to 1 and the first picker is hidden.
    for (const auto& f : fixed)
    {
        if (!quick.hasFilter(f.name))
            continue;
        choice.index = f.index;
        choice.showFirst = false;
        choice.present = true;
    }
    if (choice.pickers)
    {
        const char* const byIndex[] = {kSince, kBefore, kOnDate, kBetween};
        Filter::info entry;
        // When a fixed period has won, index is below 5, so the range test prevents a negative
        // array position and both dates stay invalid.
        if (choice.index >= 5 && choice.index <= 8 && quick.getFilterInfo(byIndex[choice.index - 5], entry))
        {
            if (entry.params.getCount() >= 1)
                choice.first = dayOf(entry.params[0]);
            if (entry.params.getCount() >= 2 && choice.showSecond)
                choice.second = dayOf(entry.params[1]);
        }
    }
    return choice;
}

wxString stakeName(const Filter& quick, const wxString& section, bool& present)
{
    present = false;
    Filter::info entry;
    if (!quick.getFilterInfo(stakeFilterName(section), entry))
        return wxString();
    present = true;
    return entry.params.isEmpty() ? wxString() : entry.description;
}

int betTypeIndex(const Filter& quick, const wxString& section)
{
    const wxString prefix = stakeFilterName(section) + " - ";
    int index = 0;
    // The last match wins, so "Limit" outranks "NLPL" if both are stored. The numbers are the list
    // positions of kBetTypes, not the probing order.
    const struct
    {
        const char* suffix;
        int index;
    } order[] = {{"NL", 1}, {"PL", 2}, {"NLPL", 4}, {"Limit", 3}};
    for (const auto& o : order)
        if (quick.hasFilter(prefix + o.suffix))
            index = o.index;
    return index;
}

int tourneyTypeIndex(const Filter& quick)
{
    int index = 0;
    if (quick.hasFilter("Tournament - STT"))
        index = 1;
    if (quick.hasFilter("Tournament - MTT"))
        index = 2;
    return index;
}

int tourneySpeedIndex(const Filter& quick)
{
    int index = 0;
    for (int i = 0; i < 6; ++i)
        if (quick.hasFilter(kSpeeds[i]))
            index = i + 1;
    return index;
}

Array<wxString> tourneyFlagLetters(const Filter& quick, bool& present)
{
    Array<wxString> letters;
    Filter::info entry;
    present = quick.getFilterInfo("Tournament Flag", entry);
    // applyTourneyFlags writes exactly one parameter, so an entry of another shape yields no
    // letters while present stays true.
    if (!present || entry.params.getCount() != 1)
        return letters;
    // Undoes the joining: each piece such as "tourney_table_type.val_flags like '%S%'" gives back
    // the letter S.
    for (const wxString& piece : vnTokenizeByString(entry.params[0], " AND "))
        letters.add(wxGetBetween(piece, "'%", "%'", 0, 0));
    return letters;
}

wxString tourneyBuyinText(const Filter& quick, bool& present)
{
    Filter::info entry;
    present = quick.getFilterInfo("Tournament Buyin", entry);
    if (!present || entry.params.getCount() != 2)
        return wxString();
    wxString symbol = CurrencyManager::getSymbol(entry.params[1]);
    if (symbol.IsEmpty())
        symbol = "$";
    return symbol + entry.params[0];
}

int findBuyin(const Array<wxString>& items, const wxString& text)
{
    if (text.IsEmpty())
        return -1;
    // Commas are dropped from the list item only, so text must already be without them: the item
    // "$1,050.00" matches "$1050.00".
    for (int i = 0; i < items.getCount(); ++i)
        if (wxReplace(items[i], ",", "") == text)
            return i;
    return -1;
}

wxString activeFiltersFile(const wxString& configDirectory, const wxString& section)
{
    return wxArg(configDirectory + "/ActiveFilters{1}.dat", section);
}

wxString encodeActiveFilters(const Filter& section, const Filter& quick)
{
    wxString first = section.save();
    // Each saved text must be a single line, since decodeActiveFilters splits at line breaks. The
    // space stands in for an empty filter so that its line still counts and the second filter
    // keeps its place.
    wxString second = quick.save();
    if (first.IsEmpty())
        first = " ";
    if (second.IsEmpty())
        second = " ";
    return vnxBase64Encode(Buffer(first + "\n" + second + "\n"));
}

bool decodeActiveFilters(const wxString& content, Filter& section, Filter& quick)
{
    const wxString text = vnxBase64Decode(content).toString();
    const wxStringArray lines = wxTokenize(text, "\n", false);
    // Checked before either load, so rejected content changes neither filter.
    if (lines.getCount() != 2)
        return false;
    section.load(lines[0]);
    quick.load(lines[1]);
    return true;
}
} // namespace ReportFilterRules
