// The header line of a hand or tournament summary: recognising and normalising it,
// real money, the US daylight-saving correction of the Eastern Time stamp, the table type
// of a tournament from its entrants, and the check every section reader makes for a hand
// or summary that ends without its closing lines.
#include <cmath>
#include <cstring>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsText.h"

using PokerStarsText::startsWith;

using PokerStarsText::equals;
using PokerStarsText::has;
using PokerStarsText::matchesIgnoreCase;

namespace
{
// Tournament flag letters and speed texts of tournament detection.
const char kFlagSng = 'S';
const char kFlagFifty50 = 'F';
const char kFlagSatellite = 's';
const char kSpeedNormal[] = "N";
const char kSpeedTurbo[] = "T";
const char kSpeedHyperTurbo[] = "H";

bool startsWithSign(const wxString& text, const wxString& sign)
{
    // A sign the currency manager has not filled yet matches nothing.
    return !sign.empty() && text.StartsWith(sign);
}

struct BuyinFee
{
    double buyin;
    double fee;
};

// Ten-player fifty50 sit-and-goes, recognised by their exact buy-in and fee in dollars.
const BuyinFee kTurboFifty50[] = {
    {1, 0.08},      {5, 0.24},      {10, 0.48},     {20, 0.96},    {30, 1.44},
    {50, 2.4},      {100, 4.32},    {1.39, 0.11},   {3.3, 0.2},    {6.68, 0.32},
    {14.31, 0.69},  {28.63, 1.37},  {57.25, 2.75},  {95.86, 4.14}, {193.05, 6.95},
};
const BuyinFee kNormalFifty50[] = {
    {1, 0.11},      {5, 0.3},      {10, 0.6},      {20, 1.2},    {30, 1.8},
    {50, 3},        {100, 5.4},    {1.35, 0.15},   {3.26, 0.24}, {6.6, 0.4},
    {14.15, 0.85},  {28.3, 1.7},   {56.6, 3.4},    {94.9, 5.1},  {191.35, 8.65},
};
}

wxString PokerStarsHandHistory::parseHeaderLine(const wxString& line, bool& ok)
{
    wxString result = line;
    // Folded once; the markers are then found in it as they stand.
    const wxString lower = PokerStarsText::foldedCopy(line);

    if (has(lower, "pokerstars home game"))
    {
        // The club name in braces goes, with the blank before it.
        const wxString club = wxGetBetween(line, " {", "} ", 0, 0);
        if (!club.empty())
            result.Replace(" {" + club + "}", wxString());
        ok = true;
        return result;
    }

    if (has(lower, "pokerstars zoom hand") || has(lower, "zoom tournament") || has(m_fileName, "Zoom") ||
        has(lower, "full tilt rush hand") || has(lower, "full tilt zoom hand") || has(lower, "sisal zoom hand"))
    {
        fast_fold = true;
        ok = true;
        return result;
    }

    ok = has(lower, "pokerstars hand") || has(lower, "pokerstars game") || has(lower, "poker hand") ||
         has(lower, "pokerstars casino hand") || has(lower, "full tilt hand") || has(lower, "sisal hand");
    return result;
}

bool PokerStarsHandHistory::tourneyHeader(const wxString& line)
{
    const wxString lower = PokerStarsText::foldedCopy(line);
    bool summary;
    if (has(lower, "tournament"))
    {
        language = 0;
        summary = has(lower, "pokerstars tournament #");
    }
    else if (has(lower, "tourneo"))
    {
        language = 1;
        summary = has(lower, "pokerstars tourneo");
    }
    else if (has(lower, "torneo"))
    {
        language = 2;
        summary = has(lower, "pokerstars torneo");
    }
    else
        summary = has(lower, "pokerstars tournament #");
    return summary || has(lower, "full tilt tournament #") || has(lower, "sisal tournament #");
}

bool PokerStarsHandHistory::isRealMoney(const wxString& money)
{
    return startsWith(money, "$") || startsWithSign(money, euro_sign) || startsWithSign(money, pound_sign) ||
           startsWithSign(money, yuan_sign) || startsWithSign(money, rupee_sign) || startsWithSign(money, cad_sign);
}

void PokerStarsHandHistory::adjustForDST(wxDateTime& time)
{
    if (!time.IsValid())
        return;
    const int year = time.GetYear();
    // The toolkit works the dates out through the C library's mktime, which looks at the
    // zone file every time; a file's hands nearly always fall in one or two years.
    const DstPeriod* period = nullptr;
    for (const DstPeriod& p : m_dstPeriods)
        if (p.year == year)
            period = &p;
    if (!period)
    {
        DstPeriod& p = m_dstPeriods[m_dstNext];
        m_dstNext = (m_dstNext + 1) % 4;
        p.begin = wxDateTime::GetBeginDST(year, wxDateTime::USA);
        p.end = wxDateTime::GetEndDST(year, wxDateTime::USA);
        p.year = year;
        period = &p;
    }
    if (time > period->begin && time < period->end)
        time -= wxTimeSpan::Milliseconds(3600000);
}

bool PokerStarsHandHistory::testBuyinRake(double buyinAmount, double feeAmount)
{
    return std::fabs(convertCurrencyToDollars(buyin) - buyinAmount) < 0.001 &&
           std::fabs(convertCurrencyToDollars(fee) - feeAmount) < 0.001;
}

void PokerStarsHandHistory::setTableTypeInfo()
{
    const wxString sng = wxString(kFlagSng) + tourney_flags;
    const bool satellite = tourney_flags.Contains(wxString(kFlagSatellite));
    switch (entrants)
    {
    case 2:
        onTnySumTableTypeInfo(1, 2, kSpeedNormal, sng);
        return;
    case 3:
        onTnySumTableTypeInfo(1, 3, kSpeedHyperTurbo, sng);
        return;
    case 6:
        onTnySumTableTypeInfo(1, 6, kSpeedNormal, sng);
        return;
    case 9:
        onTnySumTableTypeInfo(1, 10, kSpeedNormal, sng);
        return;
    case 10:
    {
        const wxString fifty50 = wxString::Format("%c%c", kFlagSng, kFlagFifty50);
        for (const BuyinFee& b : kTurboFifty50)
            if (testBuyinRake(b.buyin, b.fee))
            {
                onTnySumTableTypeInfo(1, 10, kSpeedTurbo, fifty50);
                return;
            }
        for (const BuyinFee& b : kNormalFifty50)
            if (testBuyinRake(b.buyin, b.fee))
            {
                onTnySumTableTypeInfo(1, 10, kSpeedNormal, fifty50);
                return;
            }
        onTnySumTableTypeInfo(1, 10, kSpeedNormal, sng);
        return;
    }
    case 12:
        onTnySumTableTypeInfo(2, 6, kSpeedNormal, sng);
        return;
    case 18:
        onTnySumTableTypeInfo(2, 9, kSpeedNormal, sng);
        return;
    case 27:
        onTnySumTableTypeInfo(3, 9, kSpeedNormal, sng);
        return;
    case 45:
        onTnySumTableTypeInfo(5, 9, kSpeedNormal, satellite ? tourney_flags : sng);
        return;
    case 50:
        if (satellite)
            onTnySumTableTypeInfo(5, 10, kSpeedNormal, sng);
        else
            onTnySumTableTypeInfo(0, 9, kSpeedNormal, tourney_flags);
        return;
    case 63:
        onTnySumTableTypeInfo(7, 9, kSpeedNormal, sng);
        return;
    case 90:
        onTnySumTableTypeInfo(10, 9, kSpeedNormal, sng);
        return;
    case 180:
        onTnySumTableTypeInfo(20, 9, kSpeedNormal, sng);
        return;
    default:
        onTnySumTableTypeInfo(0, 9, kSpeedNormal, tourney_flags);
        return;
    }
}

bool PokerStarsHandHistory::verifyLine(const wxString& line, bool report)
{
    if (equals(line, "Hand cancelled"))
    {
        if (report)
        {
            onWarning("Encountered cancelled hand history.", false);
            section = 1;
        }
        else
        {
            pushLine(wxString(), false, false);
            pushLine(line, false, false);
        }
        return false;
    }

    // The summary header of the file's language: Spanish headers read "PokerStars
    // Tourneo", Italian ones "PokerStars Torneo", all others "PokerStars Tournament #".
    // It must match the language's header, or two summaries written back to back without
    // their closing blank lines would be read as one.
    const char* summaryMarker = "pokerstars tournament #";
    if (language == 1)
        summaryMarker = "pokerstars tourneo";
    else if (language == 2)
        summaryMarker = "pokerstars torneo";
    if (matchesIgnoreCase(line, 0, summaryMarker, std::strlen(summaryMarker)))
    {
        if (report)
        {
            onError("Encountered unexpected end of tournament summary.");
            section = 1;
        }
        else
            pushLine(wxString(), false, false);
        pushLine(line, false, false);
        return false;
    }

    using PokerStarsText::startsWithIgnoreCase;
    if (startsWithIgnoreCase(line, "pokerstars game") || startsWithIgnoreCase(line, "pokerstars home game") ||
        startsWithIgnoreCase(line, "pokerstars hand") || startsWithIgnoreCase(line, "poker hand"))
    {
        if (report)
        {
            // Once per hand: the header is read again as the start of the next hand.
            if (cut_hand_number != hand_number)
            {
                onError("Encountered unexpected end of hand history.");
                pushLine(line, false, false);
            }
            cut_hand_number = hand_number;
            section = 1;
        }
        else
        {
            pushLine(wxString(), false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    return true;
}
