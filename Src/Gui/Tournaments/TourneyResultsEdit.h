#pragma once

#include <functional>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"

// What the results editor writes for a tournament and for a player's result, composed from
// the texts of its fields and the texts of the tournament list's active row.

// The tournament fields as texts: what the active row held (the old values) or what the
// fields hold now. "Rebuy Minutes:" is kept as text and read as an integer.
struct TourneyFieldTexts
{
    wxString buyin;
    wxString fee;
    wxString rebuyCost;
    wxString addonCost;
    wxString bountyFee;
    wxString bountyPrize;
    wxString type;
    wxString desc;
    wxString entrants;
    wxString currency;
    wxString rebuyMinutes;
    wxString prizePool;
};

// The whole minutes from the start to the end of the rebuy period, both texts read with the
// free-form date-time parser; 0 when either is not a date-time.
int tourneyRebuyMinutes(const wxString& start, const wxString& rebuyEnd);

// The lookups a save needs: the tournament-type id of a description (0 when none), the
// table-type id of a description (-1 when none) and the exchange rate of a currency on the
// active tournament's date (-1 when none is known).
struct TourneySaveLookups
{
    std::function<int(const wxString&)> tourneyType;
    std::function<int(const wxString&)> tableType;
    std::function<double(const wxString&)> rate;
};

// The outcome of comparing the fields with the old values.
struct TourneyChange
{
    // The statement parts ("amt_buyin=10.00, " ...) of the fields that differ, in their
    // fixed order: those before the rebuy period, its own part (when the minutes differ;
    // valid only from 0 to 300) and the prize pool's after it.
    wxString head;
    wxString rebuyPart;
    wxString tail;
    bool rebuyChanged = false;
    bool rebuyValid = true;
    // The currency the save writes, and whether it differs from the old one.
    wxString currency;
    bool currencyChanged = false;
    // Set when the changed currency has no known rate: the save is refused.
    bool rateUnknown = false;

    bool any() const { return !head.empty() || !tail.empty() || rebuyChanged; }
    // The statement for one tournament, empty when it has nothing to write (an invalid
    // rebuy period alone writes nothing).
    wxString statement(int tourneyId) const;
};

// Compares the fields (`now`) with the old values. `rowCurrency` is the currency of the
// active row, against which currency symbols of the amounts are read; an empty type,
// description or currency choice (a stored value missing from its choice) counts as
// unchanged.
TourneyChange tourneyCompose(const TourneyFieldTexts& old, const TourneyFieldTexts& now,
                             const wxString& rowCurrency, const TourneySaveLookups& lookups);

// "All Settings" of a save over several tournaments: the old values that are emptied so
// that every non-empty field of them is written.
void tourneyAllSettings(TourneyFieldTexts& old);

// Writes the change to each tournament in turn through `execute` (which gives false and
// an error text on failure). An invalid rebuy period calls `invalidRebuy` once per
// tournament. The loop stops at the first failure, reported through `failed`. Gives true
// when every tournament was processed; `lastUpdated` then holds the last id written (or
// stays as it was when none was).
bool tourneySaveAll(const Array<int>& ids, const TourneyChange& change,
                    const std::function<bool(const wxString& sql, wxString& error)>& execute,
                    const std::function<void()>& invalidRebuy, const std::function<void(const wxString&)>& failed,
                    int& lastUpdated);

// The player's result as the fields give it.
struct PlayerResultFields
{
    wxString finish;
    wxString prize;
    wxString rebuys;
    wxString addons;
    wxString bounties;
    bool satelliteSeat = false;
};

// The player save's statement: the result row, and the tournament's currency and rate
// when the prize names another currency than the tournament's. `currencyChanged` says
// which; `rateUnknown` is set (and nothing composed) when that currency has no known rate.
wxString playerResultStatement(const PlayerResultFields& fields, const wxString& tourneyCurrency, int tourneyId,
                               int playerId, const std::function<double(const wxString&)>& rate,
                               bool& currencyChanged, bool& rateUnknown, wxString& currency);

wxString clearPlacesStatement(int tourneyId);
wxString clearPrizesStatement(int tourneyId);

// The message that refuses a currency without a known rate.
wxString unknownRateText(const wxString& currency, const wxDateTime& date);

// The database side of the editor, on the active database.
namespace TourneyResultsDb
{
// Runs the whole text in one call on a connection of its own, waiting while none is free.
// On failure `error` holds the reason and `noConnection` says whether it was the
// connection that could not be had.
bool execute(const wxString& sql, const wxString& requester, wxString& error, bool& noConnection);

// The rate of a currency to the global currency on a day, downloading that day's rates
// first when the store lacks them: 1 for the global currency, 0 for an empty code, -1 when
// still unknown.
double rate(const wxDateTime& date, const wxString& currency);
} // namespace TourneyResultsDb

class Filter;

// One row of the tournament list as the editor reads it: a cell's displayed text or its
// sort value, by column.
struct TourneyRow
{
    std::function<wxString(int column)> text;
    std::function<wxString(int column)> sort;
};

// The old values of a row: the buy-in, bounty and fee parts of column 6, the costs and
// the bounty prize with their inline tags removed, type, description, prize pool and
// currency as shown, the entrants' sort value and the rebuy minutes from columns 3 to 2.
TourneyFieldTexts tourneyRowValues(const TourneyRow& row);

// The tournament list's filter: the saved filter, then either the listed ids (one
// condition naming them from the last to the first) or, without ids, "Results Needed" and
// the active player's tournaments as the two boxes ask.
void tourneyListFilter(Filter& filter, const wxString& savedFilter, const Array<int>& ids, bool onlyNeeding,
                       bool activePlayer);

// The filters of the results and hands lists of one tournament.
void tourneyResultsFilter(Filter& filter, const wxString& tourneyId);
void tourneyHandsFilter(Filter& filter, const wxString& tourneyId);
