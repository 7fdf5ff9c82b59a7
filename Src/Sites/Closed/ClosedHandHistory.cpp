/*
 * Supplies the steps that the line parsers of several closed formats share. A derived parser
 * tracks its place in m_state, offers lines to the rebuy step and the header guard, and implements
 * processPlayers, which the rebuy step calls to seat a late player. Both shared steps may push
 * lines back to be read again, so a line can pass through the parser twice.
 */
#include "Sites/Closed/ClosedHandHistory.h"

#include "Core/StringFunctions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
}

ClosedHandHistory::ClosedHandHistory(int siteId, const wxString& siteName, const Settings& settings)
    : HandHistory(siteId, siteName, siteName)
    , m_settings(settings)
{
    // The ten entries are made once, because later code assigns and reads them by index, seat
    // number less one.
    for (int i = 0; i < SEATS; ++i)
        m_seatNames.add(wxString());
}

ClosedHandHistory::~ClosedHandHistory() = default;

void ClosedHandHistory::reset()
{
    m_state = 1;
    HandHistory::reset();
}

bool ClosedHandHistory::getGameType(const wxString& gameText, wxString& suffix)
{
    // The text is lowered here, so the hold'em literal of the settings must be in lower case.
    // Hold'em leaves the caller's suffix as it was.
    const wxString lower = gameText.Lower();
    if (has(lower, m_settings.holdemLiteral))
    {
        m_gameName = "Holdem";
        return true;
    }
    if (has(lower, "omaha"))
    {
        const bool hiLo = has(lower, "hi/lo");
        m_gameName = hiLo ? "Omaha Hi/Lo" : "Omaha Hi";
        suffix = hiLo ? " Hi/Lo" : " Hi";
        return true;
    }
    return false;
}

void ClosedHandHistory::adjustForDST(wxDateTime& when, const wxString& dateText)
{
    if (!when.IsValid())
        return;
    bool summerZone = false;
    for (const char* zone : {"DT", "WEST", "CEST", "EEST", "MSKS", "MSD", "A_ESST"})
        if (dateText.EndsWith(zone))
            summerZone = true;
    // IsDST can also answer -1 for unknown, and then the time stays as it is. A text ending in
    // "EDT" gains an hour when the local zone has no summer time at that moment; one ending in
    // "EST" loses an hour when it has.
    const int localSummer = when.IsDST();
    if (summerZone && localSummer == 0)
        when.Add(wxTimeSpan::Hour());
    else if (!summerZone && localSummer == 1)
        when.Subtract(wxTimeSpan::Hour());
}

bool ClosedHandHistory::processRebuys(const wxString& line)
{
    if (!has(line, " re-buys "))
        return false;
    const wxString player = before(line, " re-buys ");
    const wxString last = afterLast(" " + line, " ");
    double amount = 0;
    double money = 0;
    // A rebuy paid in FPPs counts as a rebuy but adds no money. Otherwise the first character of
    // the last word is dropped as the currency sign, so "$10" is read as 10.
    if (last == "FPPs")
        amount = wxGetAsDouble(wxGetBetween(line, " for ", " FPPs", 0, 0), 0);
    else
    {
        amount = wxGetAsDouble(last.Mid(1), 0);
        money = amount;
    }

    TourneyPlayer* record = nullptr;
    for (TourneyPlayer& each : m_tourneyPlayers)
        if (each.name == player)
            record = &each;
    bool seatLate = false;
    if (!record)
    {
        m_tourneyPlayers.push_back(TourneyPlayer{player});
        record = &m_tourneyPlayers.back();
        // Only a player without a record can be seated late. The record added above makes the
        // pushed-back rebuy line find the player on its second pass and go straight to counting.
        if (m_state >= 4 && m_state <= 7)
        {
            seatLate = true;
            for (int i = 0; i < SEATS; ++i)
                if (m_seatNames[i] == player)
                    seatLate = false;
        }
    }
    if (!seatLate)
    {
        int count = 1;
        // One line may stand for several rebuys: 20.00 paid at a buy-in of 10.00 gives 2000 / 1000
        // = 2. Without a known buy-in the line counts as one.
        if (m_buyIn >= 0.01)
        {
            const long long paid = static_cast<long long>(amount * 100);
            const long long buyIn = static_cast<long long>(m_buyIn * 100);
            count = buyIn ? static_cast<int>(paid / buyIn) : 1;
        }
        record->rebuys += count;
        record->rebuyMoney += money;
        const double chips = wxGetAsDouble(wxGetBetween(line, " receives ", " chips", 0, 0), 0);
        onTnySumRebuys(player, count, money, chips, false);
        return true;
    }

    // Seated late: the seat line first, then the rebuy line again (now of a known player)
    // and the player's fold.
    int seat = 0;
    for (int i = 0; i < SEATS && seat == 0; ++i)
        if (m_seatNames[i].empty())
            seat = i + 1;
    // Every seat taken: the player cannot sit at this table, and the rebuy is not counted.
    if (seat == 0)
    {
        // The last record is the one added above, since seatLate is set only after that push.
        m_tourneyPlayers.pop_back();
        onWarning("No free seat for the player who re-buys: " + player, false);
        return true;
    }
    processPlayers(wxString::Format("Seat %d: %s (0 in chips)", seat, player));
    pushLine(wxString::Format("%s: folds ", player), true, false);
    pushLine(line, true, false);
    return true;
}

bool ClosedHandHistory::verifyLine(const wxString& line, bool unexpectedEnd)
{
    if (!starts(line, m_settings.headerPrefix))
        return true;
    // On false the caller must return at once, as the line will be read again. Only the refused
    // hand is put back to state 1 here; a finished one keeps its state until the parser meets the
    // line break pushed ahead of the header.
    if (unexpectedEnd)
    {
        onError("Encountered unexpected end of hand history.");
        m_state = 1;
        pushLine(line, false, false);
    }
    else
    {
        pushLine("\n", false, false);
        pushLine(line, false, false);
    }
    return false;
}
