// The site's cash-game rake rules: the rake of hands whose summary states none, and the
// list of stakes the site deals, against which the posted blinds are checked.

#include <cfloat>
#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"

namespace
{
// The start of a dated row: midnight of that day in the computer's zone, as UTC.
wxDateTime dayStart(const char* date)
{
    return Time::ParseAsLocal(wxString(date) + " 00:00:00");
}

// One millisecond after the epoch, because calculateGGPokerRake starts its search at the epoch
// itself and takes only rows that are later. At exactly 0 the undated rows would never be chosen.
wxDateTime undated()
{
    wxDateTime epoch((time_t)0);
    epoch.SetMillisecond(1);
    return epoch;
}

void addRow(Array<GGPokerHandHistory::rake_info>& rows, const char* key, const char* game, double small, double big,
            double percentage, double cap, const wxDateTime& from)
{
    GGPokerHandHistory::rake_info row;
    row.tableKey = key;
    row.game = game;
    row.smallBlind = small;
    row.bigBlind = big;
    row.percentage = percentage;
    row.cap = cap;
    row.validFrom = from;
    rows.add(row);
}

// Of two rows that fit a hand, the later validFrom wins, and with equal dates the one added first.
// The rake search does not compare the game; that works for RushAndCash because its Omaha and
// Holdem rows have the same percentages and caps.
Array<GGPokerHandHistory::rake_info> buildTable()
{
    Array<GGPokerHandHistory::rake_info> rows;
    const wxDateTime always = undated();
    const wxDateTime august2020 = dayStart("2020/08/12");
    const wxDateTime april2021 = dayStart("2021/04/01");
    // As the upper limit in std::min it leaves the rake as it is.
    constexpr double noCap = DBL_MAX;

    // Each entry is small blind, big blind and cap.
    static const double rush[][3] = {{1, 2, 6},       {0.5, 1, 3},      {0.25, 0.5, 1.5}, {0.1, 0.25, 0.75},
                                     {0.05, 0.1, 0.3}, {0.02, 0.05, 0.15}, {0.01, 0.02, 0.06}};
    for (const auto& s : rush)
        addRow(rows, "RushAndCash", "Omaha Hi", s[0], s[1], 5, s[2], always);
    addRow(rows, "AFORed5", "Omaha Hi", 0.1, 0.2, 0, 0, always);
    for (const auto& s : rush)
        addRow(rows, "RushAndCash", "Holdem", s[0], s[1], 5, s[2], always);

    static const double vh[][3] = {{500, 1000, 80}, {200, 400, 50}, {100, 200, 40}, {50, 100, 35}, {25, 50, 25}};
    for (const auto& s : vh)
        for (const char* key : {"VHD", "VHA", "VHS", "VH Standard", "VH Deep", "VH Ante"})
            addRow(rows, key, "Holdem", s[0], s[1], 5, s[2], always);

    // The names and the stakes below belong together by position, so a change to one list needs
    // the same change in the other.
    static const char* nlh[] = {"NLHDiamond", "NLHPlatinum", "NLHGold",   "NLHSilver",
                                "NLHBronze",  "NLHPurple",   "NLHRed",    "NLHBlue"};
    static const double nlhStakes[][3] = {{5, 10, 10},    {2.5, 5, 8},     {1, 2, 6},       {0.5, 1, 5},
                                          {0.25, 0.5, 4}, {0.1, 0.25, 2},  {0.05, 0.1, 1},  {0.02, 0.05, 0.5}};
    for (int i = 0; i < 8; ++i)
        addRow(rows, nlh[i], "Holdem", nlhStakes[i][0], nlhStakes[i][1], 5, nlhStakes[i][2], always);
    addRow(rows, "AFHGold8", "Holdem", 2, 4, 0, 0, always);

    static const double vo[][2] = {{500, 1000}, {200, 400}, {100, 200}, {50, 100}, {25, 50}};
    // Adds the group for one period. When capped, the cap is one big blind: 50 at stakes of 25/50.
    auto voGroup = [&](double percentage, bool capped, const wxDateTime& from) {
        for (const auto& s : vo)
            for (const char* key : {"VOD", "VOA", "VOS"})
                addRow(rows, key, "Omaha", s[0], s[1], percentage, capped ? s[1] : noCap, from);
        addRow(rows, "VO Standard", "Omaha", 25, 50, percentage, capped ? 50 : noCap, from);
        addRow(rows, "VO Deep", "Omaha", 25, 50, percentage, capped ? 50 : noCap, from);
    };
    static const char* plo[] = {"PLODiamond", "PLOPlatinum", "PLOGold",   "PLOSilver",
                                "PLOBronze",  "PLOPurple",   "PLORed",    "PLOBlue"};
    static const double ploStakes[][2] = {{10, 20},     {5, 10},       {2.5, 5},     {1, 2},
                                          {0.5, 1},     {0.25, 0.5},   {0.1, 0.25},  {0.05, 0.1}};
    static const double ploCaps[] = {30, 15, 7.5, 4, 2, 1, 0.75, 0.3};

    voGroup(3, false, always);
    for (int i = 0; i < 8; ++i)
        addRow(rows, plo[i], "Omaha", ploStakes[i][0], ploStakes[i][1], 3, noCap, always);
    // The same tables again from this day on, with a new percentage and a cap. A pot of 2000 at
    // 25/50 pays 60 before it; after it 5 percent would be 100, which the cap lowers to 50.
    voGroup(5, true, august2020);
    for (int i = 0; i < 8; ++i)
        addRow(rows, plo[i], "Omaha", ploStakes[i][0], ploStakes[i][1], 5, ploCaps[i], august2020);

    addRow(rows, "NLHYellow", "Holdem", 0.01, 0.02, 5, 0.2, always);
    addRow(rows, "PLOYellow", "Omaha", 0.02, 0.05, 5, 0.15, always);
    addRow(rows, "PLOWhite", "Omaha", 0.01, 0.02, 5, 0.06, always);
    addRow(rows, "AFOPurple1", "Omaha", 0.2, 0.4, 0, 0.06, always);
    // Has the same big blind, percentage and cap as the 2.5/5 row of this table, so the rake comes
    // out equal whichever row is found.
    addRow(rows, "PLOGold", "Omaha", 2, 5, 5, 7.5, april2021);
    return rows;
}

// Built once: the dated rows depend on the computer's zone as the first parser finds it.
const Array<GGPokerHandHistory::rake_info>& table()
{
    static const Array<GGPokerHandHistory::rake_info> rows = buildTable();
    return rows;
}
}

// Builds a separate list on every call; the calculations in this class use the shared table()
// instead.
Array<GGPokerHandHistory::rake_info> GGPokerHandHistory::ggPokerRakes()
{
    return buildTable();
}

// Finds the newest row in force at handTime whose key occurs in the table name and whose big blind
// is the one posted. Without a valid handTime no row is taken, and best keeps the defaults of
// rake_info. Besides returning the rake it may set jackpotTotal, even when the rake returned is 0.
double GGPokerHandHistory::calculateGGPokerRake()
{
    rake_info best;
    best.validFrom = wxDateTime((time_t)0);
    for (const rake_info& row : table())
    {
        if (!tableName.Contains(row.tableKey))
            continue;
        if (std::abs(row.bigBlind - bigBlindPosted) >= 0.001)
            continue;
        if (handTime.IsValid() && row.validFrom.IsLaterThan(handTime))
            continue;
        if (!handTime.IsValid())
            continue;
        if (row.validFrom.IsLaterThan(best.validFrom))
            best = row;
    }
    // The percentage is a whole number such as 5, so the product is in cents and the cast drops
    // the fraction: 5 times 12.35 is 61.75, giving 0.61.
    double rake = static_cast<int32_t>(best.percentage * potTotal) * 0.01;
    // In cash games a pot above 30 big blinds gives one big blind to the jackpot: with a big blind
    // of 2, a pot over 60 gives 2.
    if (tournamentNumber.empty() && potTotal > 30 * bigBlindPosted)
        jackpotTotal = bigBlindPosted;
    rake = std::min(rake, best.cap);
    // A hand that ends before the flop pays rake only if it was raised more than once.
    if (preflopRaiseCount > 1 || flopSeen)
        return rake;
    return 0;
}

// Compares game and both blinds and ignores the dates, so stakes listed from a later day also
// count for older hands.
bool GGPokerHandHistory::isValidGGPokerBlinds(wxString& game, double smallBlind, double bigBlind)
{
    for (const rake_info& row : table())
        if (row.game == game && std::abs(row.smallBlind - smallBlind) < 0.001 &&
            std::abs(row.bigBlind - bigBlind) < 0.001)
            return true;
    return false;
}

// Checks the header's stakes against the posted blinds. The big blind must be 2 or 2.5 times the
// small one, as in 0.05/0.10 or 0.10/0.25; otherwise the posted big blind replaces it in the
// limit.
void GGPokerHandHistory::checkLimitAfterBb()
{
    const double s = stakeSmallBlind;
    const double b = stakeBigBlind;
    if ((std::abs(b - 2 * s) > 0.001 && std::abs(b - 2.5 * s) > 0.001) || b < 0.001 || s < 0.001 || s > b)
    {
        forceUsingBlinds(b, bigBlindPosted);
        return;
    }
    const bool listed = isValidGGPokerBlinds(gameName, smallBlindPosted, bigBlindPosted);
    // Fills in only a small blind that nobody posted; an amount really posted is kept even if it
    // differs from the header.
    if (!listed && std::abs(smallBlindPosted - s) >= 0.001 && std::abs(smallBlindPosted) < 0.001)
        smallBlindPosted = s;
}

// Exchanges the big blind inside the limit text and reports the result. With "$5 NL" and a posted
// 10, "$5.00" is not found, so the second try without ".00" turns "$5" into "$10". The limit is
// reported even if neither try changed it.
void GGPokerHandHistory::forceUsingBlinds(double stakeBig, double postedBig)
{
    const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(limitText));
    wxString oldText = wxString::Format("%s%.2f", symbol, stakeBig);
    wxString newText = wxString::Format("%s%.2f", symbol, postedBig);
    const wxString candidate = wxReplace(limitText, oldText, newText);
    if (candidate == limitText)
    {
        oldText = wxReplace(oldText, ".00", "");
        newText = wxReplace(newText, ".00", "");
        limitText = wxReplace(limitText, oldText, newText);
    }
    else
        limitText = candidate;
    onHandLimit(limitText);
}

// Sets directly the fields calculateGGPokerRake reads. jackpotTotal is zeroed because that method
// writes it only for large cash pots and would otherwise leave an old value.
void GGPokerHandHistory::setRakeState(const wxString& table, const wxString& game, const wxDateTime& when,
                                      double bigBlind, double pot, int preflopRaises, bool flop,
                                      const wxString& tournament)
{
    tableName = table;
    gameName = game;
    handTime = when;
    bigBlindPosted = bigBlind;
    potTotal = pot;
    preflopRaiseCount = preflopRaises;
    flopSeen = flop;
    tournamentNumber = tournament;
    jackpotTotal = 0;
}

// Does the same for checkLimitAfterBb and forceUsingBlinds, which compare the header's stakes with
// the posted blinds and rewrite limitText.
void GGPokerHandHistory::setStakeState(const wxString& game, const wxString& limit, double stakeSmall,
                                       double stakeBig, double postedSmall, double postedBig)
{
    gameName = game;
    limitText = limit;
    stakeSmallBlind = stakeSmall;
    stakeBigBlind = stakeBig;
    smallBlindPosted = postedSmall;
    bigBlindPosted = postedBig;
}
