// PokerStars tournament summaries: the header, the information lines (buy-in, players,
// prize pool, start and finish), the place lines and the report of the places. Spanish and
// Italian summaries are first translated word by word into the English forms, so one set
// of readers serves all three languages.
#include <atomic>
#include <cmath>
#include <mutex>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Sites/PokerStars/PokerStarsText.h"

using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

namespace
{
// Reads a tournament summary line by line into member state and reports it through the onTnySum
// callbacks. processTnySumInfo resets that state at the header, processTnySumBuyin takes the
// information lines up to the first place line, and processTnySumPlace buffers places in m_places.
// processBufferedTournamentSummaryPlaces has to run after the last place line, since it shares out
// seats and settles ties by comparing the records. Values recorded for the same tournament number
// come from sm_tourneyInfos, which is read under its mutex.
std::atomic<PokerStarsHandHistory::TourneyTypeLookup> g_tourneyTypeLookup{nullptr};

// The flags are strings so that they can be appended to m_tourneyFlags and tested with Contains.
// That test respects letter case, which keeps "B" and "b" apart.
const char kFlagBounty[] = "B";
const char kFlagProgressiveBounty[] = "b";
const char kFlagSatellite[] = "s";
const char kFlagSteps[] = "T";
const char kFlagReEntry[] = "E";

// Tolerance for money held in doubles, a tenth of a cent: rounding residue counts as zero, while a
// single cent still counts as money.
const double kCent = 0.001;

// Buy-in and fee pairs of the fixed-price tournaments: their prize pool never hides a bounty.
const char* const kFixedPrice[][2] = {
    {"$0.91", "$0.09"},  {"$2.73", "$0.27"},  {"$4.55", "$0.45"}, {"$4.60", "$0.40"},
    {"$6.44", "$0.56"},  {"$9.10", "$0.90"},  {"$13.95", "$1.05"}, {"$18.40", "$1.60"},
    {"$28.05", "$1.95"}, {"$56.70", "$3.30"}, {"$94.50", "$5.50"},
};

wxString stripped(wxString text)
{
    text.Trim(true);
    text.Trim(false);
    return text;
}

wxString rightTrimmed(wxString text)
{
    text.Trim(true);
    return text;
}

// Text that ends in a blank gives an empty word, so callers trim the right side first. Text
// without a blank comes back whole.
wxString lastWord(const wxString& text)
{
    const size_t blank = text.find_last_of(' ');
    return blank == wxString::npos ? text : text.substr(blank + 1);
}

int countOf(const wxString& text, wxUniChar c)
{
    int n = 0;
    for (wxUniChar x : text)
        if (x == c)
            ++n;
    return n;
}

// The whole text has to be a number with a decimal point, whatever the locale: "12.50" passes,
// "1,200" does not, so callers remove grouping commas first.
bool isNumber(const wxString& text)
{
    if (text.empty())
        return false;
    double value = 0.0;
    return text.ToCDouble(&value);
}

// The text after the marker word ("started " or "finished "), or from the fallback
// position when the word is missing, with every " -" removed.
wxString dateAfter(const wxString& line, const wxString& word, size_t fallback)
{
    const int pos = wxFind(line, word, 0);
    const size_t from = pos >= 0 ? static_cast<size_t>(pos) + word.length() : fallback;
    const wxString text = from < line.length() ? line.substr(from) : wxString();
    return wxReplace(text, " -", wxString());
}

// The date of a start or finish line: the bracketed Eastern time when there is one.
wxString dateText(const wxString& line, const wxString& word, size_t fallback, const wxString& bare)
{
    if (!line.Contains("["))
        return dateAfter(line, word, fallback);
    wxString text = wxGetBetween(line, "[", "]", 0, 0);
    if (text.empty())
        text = wxGetBetween(line, bare, "[", 0, 0);
    return text;
}

// Spanish and Italian summaries write the day first: "26/05/2013 15:00:00 ET" becomes
// "2013/05/26 15:00:00 ET".
wxString yearFirst(const wxString& text)
{
    // The cuts go by fixed positions and check no separators, so day and month need two digits
    // each. Shorter text, such as the empty finish of a running tournament, comes back unchanged.
    if (text.length() < 10)
        return text;
    return wxString::Format("%s/%s/%s %s", text.substr(6, 4), text.substr(3, 2), text.substr(0, 2), text.substr(10));
}

// Only words are exchanged here. The day-first dates and the decimal commas of these languages
// stay as they are until yearFirst and processTnySumPlace turn them.
wxString translated(const wxString& line, int language)
{
    wxString text = line;
    if (language == 1)
    {
        text = wxReplace(text, "ourneo", "ournament");
        text = wxReplace(text, "Entrada", "Buy-In");
        text = wxReplace(text, wxString("empez") + wxUniChar(0x00D3), "started");
        text = wxReplace(text, wxString("finaliz") + wxUniChar(0x00D3), "finished");
        text = wxReplace(text, "jugadores", "players");
        text = wxReplace(text, "Premio acumulado total:", "Total Prize Pool:");
    }
    else if (language == 2)
    {
        text = wxReplace(text, "orneo", "ournament");
        text = wxReplace(text, "Buy-in", "Buy-In");
        text = wxReplace(text, "iniziato", "started");
        text = wxReplace(text, "finito", "finished");
        text = wxReplace(text, "giocatori", "players");
        text = wxReplace(text, "Montepremi totale:", "Total Prize Pool:");
        text = wxReplace(text, "aggiunti al montepremi da", "added to the prize pool by");
    }
    return text;
}

// Used to take the currency mark off an amount: "$4.60" gives "$". An empty text gives an empty
// mark instead of an access past its end.
wxString firstChar(const wxString& text)
{
    return text.empty() ? wxString() : wxString(text[0]);
}
}

// ---- Class-wide helpers ----------------------------------------------------------------------

PokerStarsHandHistory::TourneyTypeLookup PokerStarsHandHistory::setTourneyTypeLookup(TourneyTypeLookup lookup)
{
    // The exchange installs the new function and hands back the previous one in a single step, so
    // a caller can restore it later.
    return g_tourneyTypeLookup.exchange(lookup);
}

int PokerStarsHandHistory::lookupTourneyType(const wxString& description)
{
    // The pointer is loaded once, so the null test and the call see the same function even if
    // another thread replaces it in between. Without a function the type is 0.
    const TourneyTypeLookup lookup = g_tourneyTypeLookup.load();
    return lookup ? lookup(description) : 0;
}

double PokerStarsHandHistory::getBountyFeeFromMap(const wxString& tourneyNumber)
{
    // 0.0 stands both for an unknown tournament and for one without a bounty; the caller's test
    // against kCent treats them alike.
    std::lock_guard<std::recursive_mutex> lock(sm_tourneyInfos_cs);
    const auto it = sm_tourneyInfos.find(tourneyNumber);
    return it == sm_tourneyInfos.end() ? 0.0 : it->second.bounty;
}

// ---- Header ------------------------------------------------------------------------------------

void PokerStarsHandHistory::processTnySumInfo(const wxString& line, bool flag)
{
    if (!tourneyHeader(line))
        return;

    // What the previous summary left has to go before any line of the new one is read: a leftover
    // start text would make the first place line report a wrong date, and leftover places would
    // join the new ones.
    m_tsPlayers = 0;
    m_tsPrizePool = 0.0;
    m_tsPrizeLeft = 0.0;
    m_tourneyFlags.clear();
    m_tsStartText.clear();
    m_tsFinishText.clear();
    m_places.release();
    m_tsHeroPlace = -1;

    // The number is cut off at ", ", so a header that runs on as #123,"Name" first gets its
    // missing blank.
    const wxString L = wxReplace(line, ",\"", ", \"");
    const wxString marker = m_tsLanguage == 1 ? wxString("n.") + wxUniChar(0x00BA) + " " : wxString("#");
    m_tourneyNumber = wxGetBetween(L, marker, ", ", 0, 0);
    if (m_tourneyNumber.empty())
        return;

    onTnySumBegin(m_tourneyNumber, false, false, flag, true, m_fileKind != 0);
    wxString suffix;
    if (getGameType(L, suffix))
    {
        wxString kind;
        if (has(L, ", No Limit"))
            kind = "No Limit";
        else if (has(L, ", Pot Limit"))
            kind = "Pot Limit";
        else if (has(L, ", Limit"))
            kind = "Limit";
        if (!kind.empty())
            onTnySumTourneyType(lookupTourneyType(kind), m_gameName);
        // State 10 stands for the information lines and becomes 11 at the first place line. State
        // 1 is set where a summary is given up, here for an unknown game and later for a missing
        // player count.
        m_state = 10;
    }
    else
    {
        onWarning("Unrecognized game type: " + L, false);
        m_state = 1;
    }
}

// ---- Information lines -------------------------------------------------------------------------

void PokerStarsHandHistory::processTnySumBuyin(const wxString& line)
{
    const wxString L = (m_tsLanguage == 1 || m_tsLanguage == 2) ? translated(line, m_tsLanguage) : line;
    if (!verifyLine(L, true))
        return;

    const wxString noBreak(wxUniChar(0x00A0));
    // The mark is only ever set here, not cleared, so one line with a rupee sign decides for the
    // lines that follow it.
    if (L.Contains(rupee_prefix) || has(L, " Rs. ") || has(L, " (Rs. ") ||
        (!m_rupeeSymbol.empty() && L.Contains(m_rupeeSymbol)) || has(L, "IST ["))
        m_rupees = true;

    // The first place line.
    if (startsWith(L, " ") || startsWith(L, "1:") || L.StartsWith(noBreak) ||
        startsWith(L, "There are no personal statistics"))
    {
        if (!m_tsStartText.empty())
        {
            // A summary without a finish line: its places come right after the start. The
            // day-first dates of the translated summaries are turned as the finish line
            // would turn them.
            wxString text = stripped(m_tsStartText);
            if (m_tsLanguage == 1 || m_tsLanguage == 2)
                text = yearFirst(text);
            wxDateTime date = Time::LegacyParseDate(wxReplace(text, "-", wxString()), true);
            if (date.IsValid())
            {
                adjustForDST(date);
                onTnySumWhen(date, date);
                m_handTime = date;
            }
            m_tsStartText.clear();
        }
        m_state = 11;
        // The line that ends the information part is itself a place line, so it is passed on at
        // once; otherwise the first place would be lost.
        processTnySumPlace(L);
        return;
    }

    // Added money, start and finish written on one line.
    if (has(L, "added to the prize pool") && has(L, "Tournament started") && has(L, "Tournament finished"))
    {
        // The combined line is taken apart and its pieces go through pushLine: S is "Tournament
        // started ..." and R, after its leading blank is dropped, "Tournament finished ...".
        const wxString S = wxGetBetween(L, "by PokerStars ", " Tournament finished", 0, 0);
        pushLine(S, false, false);
        const wxString finish = wxGetBetween(L, "Tournament finished ", " [", 0, 0);
        if (!finish.empty())
            m_handTime = Time::LegacyParseDate(finish, false);
        const int at = S.empty() ? -1 : wxFind(L, S, 0);
        const wxString R = at >= 0 ? L.substr(static_cast<size_t>(at) + S.length()) : wxString();
        if (!R.empty())
            pushLine(R.substr(1), false, false);
        double amount = convertCurrencyToDollars(wxGetBetween(L, "", " ", 0, 0));
        if (has(m_buyin, "SC") && has(L, " EUR "))
            amount = convertSCtoCurr(m_euroSymbol, amount);
        // Added money raises the pool, whereas a "Total Prize Pool:" line replaces it.
        // m_tsPrizeLeft follows the pool so that the place lines can subtract from the full
        // amount.
        m_tsPrizePool += amount;
        m_tsPrizeLeft = m_tsPrizePool;
        onTnySumPrizePool(m_tsPrizePool);
        return;
    }

    if (startsWith(L, "Tournament started"))
    {
        // Only the text is kept, because start and finish are reported together once the finish is
        // known. While it is not empty, the dates count as not yet reported.
        m_tsStartText = dateText(L, "started ", 7, "started");
        onTnySumPrizePool(m_tsPrizePool);
    }
    else if (startsWith(L, "Tournament finished") || startsWith(L, "Tournament is still in progress"))
    {
        const bool finished = startsWith(L, "Tournament finished");
        wxString E = finished ? dateText(L, "finished ", 8, "finished") : wxString();
        if (!m_tsStartText.empty())
        {
            wxString start = stripped(m_tsStartText);
            E = stripped(E);
            if (m_tsLanguage == 1 || m_tsLanguage == 2)
            {
                start = yearFirst(start);
                E = yearFirst(E);
            }
            start = wxReplace(start, "-", wxString());
            E = wxReplace(E, "-", wxString());
            wxDateTime startTime = Time::LegacyParseDate(start, true);
            // A tournament still in progress has no finish text and reports its start as both
            // times.
            wxDateTime finishTime = finished ? Time::LegacyParseDate(E, true) : startTime;
            adjustForDST(startTime);
            adjustForDST(finishTime);
            if (startTime.IsValid() && finishTime.IsValid())
            {
                onTnySumWhen(startTime, finishTime);
                m_handTime = finishTime;
            }
            // m_tsFinishText holds the pool line that processTnySumPrizePool put aside. It is read
            // again now because m_handTime gives the date for the conversion. m_tsStartText must
            // still be filled at this point, or the line would be put aside once more.
            if (!m_tsFinishText.empty() && m_handTime.IsValid())
            {
                const wxString kept = m_tsFinishText;
                m_tsFinishText.clear();
                processTnySumBuyin(kept);
                m_tsFinishText.clear();
            }
            // The player count has to come before the finish line. Without it the summary is
            // closed, reported as truncated and left.
            if (m_tsPlayers == 0)
            {
                onTnySumEnd();
                onWarning("Truncated summary data", false);
                m_state = 1;
                return;
            }
            m_tsStartText.clear();
        }
    }
    else
    {
        if (L == "Super Satellite")
            m_tourneyFlags += kFlagSatellite;
        if (endsWith(L, " players"))
        {
            m_tsPlayers = wxGetAsInt(wxGetBetween(L, "", " ", 0, 0), 10, 0);
            onTnySumPlayerCount(m_tsPlayers);
            // At least ten places are allocated, also for smaller tournaments.
            m_places.allocate(0, m_tsPlayers < 10 ? 10 : m_tsPlayers);
            setTableTypeInfo();
        }
        if (startsWith(L, "Total Prize Pool:"))
            processTnySumPrizePool(L);
    }

    // Buy-in forms.
    if (has(L, "Target Tournament "))
    {
        // This line names the tournament the satellite leads to. Its buy-in and fee are kept as
        // the worth of one seat, used for tickets in the place lines and for sharing out seats in
        // the report. The return keeps it from being read as this tournament's own buy-in.
        wxString targetBuyin;
        wxString targetRake;
        wxString currency;
        if (extractBuyinRakeCurr(L, targetBuyin, targetRake, currency, wxString(), false))
        {
            m_tsBuyinDollars = convertCurrencyToDollars(targetBuyin);
            m_tsFeeDollars = convertCurrencyToDollars(targetRake);
        }
        else
        {
            // Zero also switches off the sharing of seats in the report, which needs a target
            // buy-in above kCent.
            m_tsBuyinDollars = 0.0;
            m_tsFeeDollars = 0.0;
        }
        return;
    }
    if (startsWith(L, "Freeroll") || has(L, "FPP"))
    {
        m_buyin = "$0";
        m_fee = "$0";
        onTnySumBuyin(m_buyin, m_fee, false);
        return;
    }
    if (L.Lower().StartsWith("buy-in"))
        processTnySumBuyinLine(L);
}

void PokerStarsHandHistory::processTnySumPrizePool(const wxString& L)
{
    // The amount ends at the next blank; when nothing follows it, the second attempt takes
    // everything up to the end of the line.
    wxString P = wxGetBetween(L, "Pool: ", " ", 0, 0);
    if (P.empty())
        P = wxGetBetween(L, "Pool: ", "", 0, 0);
    if (has(L, "Stadium Series"))
        m_tourneyFlags += kFlagSatellite;
    if (P.empty())
        return;

    if (startsWith(m_buyin, "SC") && isRealMoney(P))
    {
        // A StarsCoin pool in real money is converted at the rate of the tournament's
        // date, which the finish line gives when the start line has not.
        if (!m_tsStartText.empty())
            m_tsPrizePool = m_tsPrizeLeft = convertSCtoCurr(firstChar(P), convertCurrencyToDollars(P));
        else
            m_tsFinishText = L;
    }
    else
    {
        P = fixCurrency(P);
        m_tsPrizePool = m_tsPrizeLeft = convertCurrencyToDollars(P);
    }

    const double B = convertCurrencyToDollars(m_buyin);
    const double expected = m_tsPlayers * B;

    // The prices are compared as texts, so "$4.60" with "$0.40" matches and "$4.6" does not. The
    // same pairs count with the euro sign in place of the dollar.
    bool fixedPrice = false;
    for (const auto& pair : kFixedPrice)
    {
        const wxString b(pair[0]);
        const wxString f(pair[1]);
        if ((m_buyin == b && m_fee == f) ||
            (!m_euroSymbol.empty() && m_buyin == wxReplace(b, "$", m_euroSymbol) && m_fee == wxReplace(f, "$", m_euroSymbol)))
        {
            fixedPrice = true;
            break;
        }
    }

    if (m_rupees && m_buyin == "$0" && m_fee == "$0")
    {
        m_buyin = wxReplace(m_buyin, "$", m_rupeeSymbol);
        onTnySumBuyin(m_buyin, m_fee, false);
    }

    // A pool short of players x buy-in hides a bounty the hands of the tournament named.
    if (!fixedPrice && expected - m_tsPrizePool > kCent && m_tsPlayers >= 4 && m_tsPrizePool > B &&
        getBountyFeeFromMap(m_tourneyNumber) > kCent && !m_tourneyFlags.Contains(kFlagBounty))
    {
        {
            // The lock of getBountyFeeFromMap is already released, so the entry is looked up
            // again. Should it be gone, the shortfall is spread over the players: 100 players at
            // $10 with a pool of $800 give (1000 - 800) / 100 = $2.
            std::lock_guard<std::recursive_mutex> lock(sm_tourneyInfos_cs);
            const auto it = sm_tourneyInfos.find(m_tourneyNumber);
            m_bounty = it != sm_tourneyInfos.end() ? it->second.bounty : (expected - m_tsPrizePool) / m_tsPlayers;
        }
        // The bounty was part of the buy-in and is taken out of it: $10 with a bounty of $2
        // becomes "$8.00". The flag set below keeps another pool line from subtracting it again.
        m_buyin = wxString::Format("%s%.2f", firstChar(m_fee), B - m_bounty);
        onTnySumBuyin(m_buyin, m_fee, false);
        onTnySumBounty(m_bounty);
        m_tourneyFlags += kFlagBounty;
        setTableTypeInfo();
    }
    if (m_tsPlayers == 3)
        setTableTypeInfo();
}

void PokerStarsHandHistory::processTnySumBuyinLine(const wxString& L)
{
    wxString T = wxGetBetween(L, ":", "", 0, 0);
    if (T.Contains(rupee_prefix))
    {
        m_rupees = true;
        T = fixCurrency(T);
    }
    else if (has(T, "CAD"))
        T = wxReplace(T, "$", m_canadianMark);

    setBuyinFee(T, "/");
    // A slash left in the fee means the line had three parts. From "$2/$1" the $2 is reported as
    // the bounty and "$1" stays as the fee.
    const int slash = wxFind(m_fee, "/", 0);
    if (slash >= 0)
    {
        onTnySumBounty(convertCurrencyToDollars(m_fee.substr(0, static_cast<size_t>(slash))));
        m_tourneyFlags += kFlagBounty;
        m_fee = m_fee.substr(static_cast<size_t>(slash) + 1);
    }
    {
        // Buy-in and fee recorded for this tournament number take precedence over the line. The
        // inner block releases the lock before onTnySumBuyin is called.
        std::lock_guard<std::recursive_mutex> lock(sm_tourneyInfos_cs);
        const auto it = sm_tourneyInfos.find(m_tourneyNumber);
        if (it != sm_tourneyInfos.end())
        {
            m_buyin = it->second.buyin;
            m_fee = it->second.fee;
        }
    }
    // Play money has no currency mark.
    if (!m_buyin.empty() && m_buyin[0] >= '0' && m_buyin[0] <= '9')
    {
        m_buyin = m_playMoneyMark + m_buyin;
        m_fee = m_playMoneyMark + m_fee;
    }
    onTnySumBuyin(m_buyin, m_fee, false);
}

// ---- Place lines -------------------------------------------------------------------------------

void PokerStarsHandHistory::processTnySumPlace(const wxString& L)
{
    if (summarySuffix(L) || !verifyLine(L, false))
        return;

    wxString placeText = stripped(wxGetBetween(L, "", ":", 0, 0));

    // A closing bracketed share such as "(50%)" is dropped first, so that the last "(" left in the
    // line belongs to the country.
    wxString B = L;
    if (endsWith(B, ")"))
        B = B.BeforeLast('(');
    B = rightTrimmed(fixCurrency(B));

    const int colon = wxFind(B, ": ", 0);
    const int paren = wxFindReverse(B, "(", -1);
    // The name is paren - colon - 3 characters long, so this test demands at least one and keeps
    // the unsigned length from wrapping. In "1: Hero (Germany), $90.00" the colon is at 1 and the
    // parenthesis at 8, which gives 4 characters from position 3.
    if (colon < 0 || paren < 0 || colon >= paren - 3)
        return;
    const size_t nameStart = static_cast<size_t>(colon) + 2;
    const size_t nameEnd = static_cast<size_t>(paren) - 1;
    wxString name = B.substr(nameStart, nameEnd - nameStart);

    // "name [2]": the second entry of the same player.
    if (endsWith(name, "]"))
    {
        const int entry = wxGetAsInt(wxGetBetween(name, " [", "]", 0, 0), 10, 0);
        // A number outside 1 to 50 leaves the brackets in the name, as they may belong to it.
        if (entry >= 1 && entry <= 50)
        {
            name = name.substr(0, static_cast<size_t>(wxFind(name, " [", 0)));
            double price = convertCurrencyToDollars(m_buyin) + convertCurrencyToDollars(m_fee);
            if (m_tourneyFlags.Contains(kFlagBounty) || m_tourneyFlags.Contains(kFlagProgressiveBounty))
                price += m_bounty;
            onTnySumRebuy(price);
            onTnySumAddon(price);
            onTnySumRebuys(name, 1, price, 0, true);
            // Each such line counts one rebuy, but the flag, the table type and the forced update
            // are needed only once per tournament.
            if (!m_tourneyFlags.Contains(kFlagReEntry))
            {
                m_tourneyFlags += kFlagReEntry;
                setTableTypeInfo();
                onTnySumForceUpdate(true);
            }
        }
    }

    // A country with parentheses of its own leaves a part of it behind the name.
    const wxString after = B.substr(nameEnd);
    // With "Bob (Korea (South)), $5" the name is first cut as "Bob (Korea" and the rest holds two
    // closing against one opening parenthesis. The surplus of 1 removes one piece from the name
    // and leaves "Bob".
    for (int surplus = countOf(after, ')') - countOf(after, '('); surplus > 0 && name.Contains("("); --surplus)
        name = rightTrimmed(name.BeforeLast('('));

    wxString P = wxGetBetweenReverse(B, ", ", " (", 0, 0);
    if (P.empty())
    {
        const wxString marks[] = {"$", m_euroSymbol, m_poundSymbol, m_rupeeSymbol, m_yuanSymbol, "SC"};
        // Empty symbols are skipped because every text contains the empty string.
        auto hasMark = [&marks](const wxString& text) {
            for (const wxString& mark : marks)
                if (!mark.empty() && text.Contains(mark))
                    return true;
            return false;
        };
        if (hasMark(B))
        {
            P = rightTrimmed(lastWord(B));
            if (P.empty())
                P = wxGetBetween(B, ", ", "", 0, 0);
            // The mark may have stood in the player's name. For "4: $hark (Spain)," the last word
            // is "(Spain),", which is no amount and is dropped.
            if (!hasMark(P))
                P.clear();
        }
        else if (endsWith(B, "FPP") && startsWith(m_buyin, "SC"))
            P = "SC" + wxGetBetween(B, ", ", " FPP", 0, 0);
        else
        {
            const wxString W = wxReplace(rightTrimmed(lastWord(B)), ",", wxString());
            if (isNumber(W))
                P = W;
        }
    }
    // Dots group thousands and the comma marks decimals here, so "1.234,50" becomes "1234.50". The
    // dots have to go first, or the new decimal point would be removed with them.
    if (m_tsLanguage == 1 || m_tsLanguage == 2)
        P = wxReplace(wxReplace(P, ".", wxString()), ",", ".");

    bool ticket = false;
    if (has(L, "qualified for the target tournament"))
    {
        // The ticket is worth the target's buy-in and fee on top of any cash: $1.50 with a target
        // of $200 + $15 makes 216.50.
        const double value = P.empty() ? 0.0 : convertCurrencyToDollars(P);
        P = wxString::Format("%s%f", CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(P)),
                             value + m_tsBuyinDollars + m_tsFeeDollars);
        ticket = true;
    }
    else if (has(L, "Tournament Ticket"))
    {
        if ((has(L, "Fast Track Step") || has(L, " Satellite)")) && has(L, "- $"))
        {
            P = wxReplace(wxGetBetween(L, "- $", ")", 0, 0), "Satellite", wxString());
            ticket = false;
        }
        else if (has(L.AfterFirst(','), "Step "))
        {
            // Only the text after the first comma is searched, so a player name with "Step " in
            // front of it does not count.
            ticket = true;
            if (!m_tourneyFlags.Contains(kFlagSteps))
            {
                m_tourneyFlags += kFlagSteps;
                setTableTypeInfo();
            }
        }
        else
            ticket = false;
    }
    else if (has(L, "Series Ticket") && has(L, "), $"))
    {
        P = wxGetBetween(L, "), $", " ", 0, 0);
        ticket = false;
    }
    else
    {
        ticket = false;
        if (has(L, "still playing"))
            P = wxReplace(P, "playing", wxString());
        else
        {
            // Only prizes that reach this branch are taken off the pool. The worth of tickets
            // stays in m_tsPrizeLeft, from which the report works out the seats.
            double value = convertCurrencyToDollars(P);
            if (has(m_buyin, "SC") && !P.empty() && !has(P, "SC"))
                value = convertSCtoCurr(firstChar(P), value);
            m_tsPrizeLeft -= value;
        }
    }

    const int lastComma = wxFindReverse(L, ",", -1);
    // The length from the last comma to the end, comma included. A line that ends in ", " gives 2
    // and names no prize; from 5 on there is enough text for a prize without a money value to
    // count as a ticket.
    const int tail = lastComma >= 0 ? static_cast<int>(L.length()) - lastComma : 0;

    // Anything behind the digits of the place is cut off. If no digit is left, the place becomes
    // 0.
    while (!placeText.empty() && !(placeText.Last() >= '0' && placeText.Last() <= '9'))
        placeText.RemoveLast();
    int place = wxGetAsInt(placeText, 10, 0);

    P = stripped(P);
    double value = convertCurrencyToDollars(P);
    if (!isRealMoney(P) && !startsWith(P, "SC"))
    {
        // A prize without a mark takes that of the buy-in. The number to be recorded is already in
        // value; P serves from here on to settle the currency.
        if (isRealMoney(m_buyin))
            P = firstChar(m_buyin) + P;
        else if (startsWith(m_buyin, "SC"))
        {
            if (!P.empty())
            {
                value = convertSCtoCurr(firstChar(P), value);
                P = wxString::Format("%.2f", value);
            }
            P = "SC" + P;
        }
        else
            P.clear();
    }

    // A freeroll takes the currency of its prizes.
    if (!m_buyin.empty() && convertCurrencyToDollars(m_buyin) == 0.0)
    {
        if (CurrencyManager::getSymbolFromLimit(m_buyin) != "SC")
            fixBuyinCurrency(P, true);
        else
        {
            value = convertSCtoCurr(firstChar(P), value);
            P = wxString::Format("%.2f", value);
        }
    }

    // A prize that is no money is a seat or a ticket.
    if (value == 0.0 && tail >= 5 && has(L, ",") && !endsWith(L, "FPP"))
        ticket = true;

    buffered_place record;
    record.player = name;
    const bool stillPlaying = endsWith(L, "still playing");
    // Place 0 marks a player who has not finished, and the report relies on it.
    record.place = stillPlaying ? 0 : place;
    record.winnings = stillPlaying ? 0.0 : value;
    record.prize_flag = ticket;
    m_places.add(record);

    if (place >= 1000 && place % 1000 == 0)
        PokerStarsServices::statusMessage(1, wxString::Format("\t\t\t%d players read - initial pass", place));
}

// ---- Report of the places ------------------------------------------------------------------------

void PokerStarsHandHistory::processBufferedTournamentSummaryPlaces()
{
    const int count = m_places.getCount();

    // Seats of a satellite whose place lines name no prize: the pool left, when it is a
    // whole number of seats, goes to the first places.
    if (count > 0 && m_tsBuyinDollars > kCent)
    {
        double left = m_tsPrizeLeft;
        // With nothing left of the pool, the buy-ins of the listed players stand in for it.
        if (left < kCent)
            left = convertCurrencyToDollars(m_buyin) * count;
        double sum = 0.0;
        bool first = false;
        double top = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const buffered_place& record = m_places[i];
            // first ends up true only when a single record carries a prize: a second one finds sum
            // above zero and resets it. Such a lone prize is then not deducted below.
            if (record.winnings > kCent)
                first = sum < kCent;
            sum += record.winnings;
            if (record.place == 1)
                top = record.winnings;
        }
        if (top < kCent)
        {
            if (first)
                sum = 0.0;
            left -= sum;
            if (left > kCent)
            {
                const double seat = m_tsBuyinDollars + m_tsFeeDollars;
                int seats = 0;
                // seat is above zero because of the test on m_tsBuyinDollars, so the loop ends.
                // With seats of $215, $430 leaves 0 after two rounds and is shared out; $450 ends
                // at -195 after three and is not.
                while (left > kCent)
                {
                    left -= seat;
                    ++seats;
                }
                if (std::fabs(left) < kCent)
                    for (int p = 1; p <= seats; ++p)
                        for (int i = 0; i < count; ++i)
                        {
                            buffered_place& record = m_places[i];
                            if (record.place == p && record.winnings < kCent)
                            {
                                record.winnings = seat;
                                record.prize_flag = true;
                                // Each place number gets one seat, even when several records share
                                // that place.
                                break;
                            }
                        }
            }
        }
    }

    int heldBack = 0;
    const bool bounty = m_tourneyFlags.Contains(kFlagBounty);
    const bool satellite = m_tourneyFlags.Contains(kFlagSatellite);
    for (int i = 0; i < count; ++i)
    {
        if (i >= 1000 && i % 1000 == 0)
            PokerStarsServices::statusMessage(1, wxString::Format("\t\t\t%d players read - updating finishes", i));
        buffered_place& record = m_places[i];
        // The first record read serves as the winner. Records with other winnings keep their place
        // and are reported directly.
        if (std::fabs(record.winnings - m_places[0].winnings) < kCent)
        {
            double knownBounty = m_bounty;
            if (std::fabs(knownBounty) < kCent)
            {
                std::lock_guard<std::recursive_mutex> lock(sm_tourneyInfos_cs);
                const auto it = sm_tourneyInfos.find(m_tourneyNumber);
                if (it != sm_tourneyInfos.end())
                    knownBounty = it->second.bounty;
            }
            // Everyone who won what the winner won shares first place (satellite seats),
            // unless a bounty makes the prizes differ anyway.
            if (record.winnings > kCent && std::fabs(knownBounty) < kCent)
                record.place = 1;
            else if (record.prize_flag)
            {
                if (record.place != 0)
                {
                    // Such a ticket has no settled value yet, so its report waits until the seat
                    // price is worked out below.
                    ++heldBack;
                    continue;
                }
                // The second round picks its records by prize_flag, so a player still in the
                // tournament has to lose the flag here or would be reported there with a seat.
                record.prize_flag = false;
            }
        }
        if (bounty && count >= 2 && m_tsPlayers <= 10)
            onTnySumPlace(record.player, record.place, record.winnings, record.prize_flag, 0, true);
        else
            onTnySumPlace(record.player, record.place, record.winnings, record.prize_flag, 0, satellite);
    }

    if (heldBack > 0)
    {
        double seat = m_tsFeeDollars + m_tsBuyinDollars;
        // A StarsCoin tournament without a target price divides what is left of the pool: 3000
        // among 3 held back gives 1000 each. heldBack is above zero here, so the division is
        // defined.
        if (has(m_buyin, "SC") && seat < kCent && m_tsPrizeLeft > kCent)
            seat = m_tsPrizeLeft / heldBack;
        for (int i = 0; i < count; ++i)
        {
            if (i >= 1000 && i % 1000 == 0)
                PokerStarsServices::statusMessage(1,
                                                  wxString::Format("\t\t\t%d players read - updating satellite prizes", i));
            buffered_place& record = m_places[i];
            if (!record.prize_flag)
                continue;
            record.winnings = seat;
            onTnySumPlace(record.player, record.place, seat, true, 0, false);
        }
    }
}
