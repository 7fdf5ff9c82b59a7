/*
 * Reads a hand line by line and reports it through the event calls of its base class. nextLine
 * picks the step by m_state: 1 header, 2 table, 3 seats and blinds, 4 to 6 preflop to turn, 7
 * river, 8 summary. The steps advance the state themselves, with checkNextSection leading from
 * street to street. Stakes and tournament number wait in fields until the table line completes
 * them, and pot and rake wait until a blank line closes the hand.
 */
#include "Sites/Closed/CryptologicHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
constexpr unsigned long long ALL_FLAGS = ~0ULL;
// The literal is in lower case because getGameType searches the lowered game text.
const ClosedHandHistory::Settings kSettings{"Game #", "hold'em"};

// Callers take an empty result to mean that the marks were not found, and then try another
// reading.
wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The text from the last blank to the end.
wxString lastWord(const wxString& text)
{
    const size_t at = text.rfind(' ');
    return at == wxString::npos ? text : text.Mid(at + 1);
}
}

CryptologicHandHistory::CryptologicHandHistory()
    : ClosedHandHistory(SITE_ID, L"Cryptologic", kSettings)
    , m_euroSign(CurrencyManager::sm_eur)
{
}

CryptologicHandHistory::~CryptologicHandHistory() = default;

// Both the header mark and the hole cards heading must occur, in any letter case; the first
// argument plays no part.
bool CryptologicHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "Game #", 0) >= 0 && wxFindIgnoreCase(text, "----- HOLE CARDS -----", 0) >= 0;
}

bool CryptologicHandHistory::nextLine(wxString line)
{
    if (line.empty())
    {
        // Only a hand that reached the summary is handed over, with the pot and rake gathered
        // there. A blank line in states 2 to 7 refuses the hand, and between hands, in state 1, it
        // has no effect.
        if (m_state == 8)
        {
            m_state = 1;
            onHandEnd(m_totalPot, m_rake, false, 0);
        }
        else if (m_state >= 2 && m_state <= 7)
        {
            m_state = 1;
            onError("Encountered unexpected end of hand history.");
        }
        return true;
    }
    // Rebuys are tried first because they can turn up in any state. A line taken as a rebuy skips
    // the step but still reaches onLine.
    if (!processRebuys(line))
    {
        switch (m_state)
        {
        case 1:
            processGameInfo(line);
            break;
        case 2:
            processTableInfo(line);
            break;
        case 3:
            processPlayers(line);
            break;
        case 4:
        case 5:
        case 6:
            processStreet(line, m_state);
            break;
        case 7:
            processRiver(line);
            break;
        case 8:
            processSummary(line);
            break;
        default:
            break;
        }
    }
    onLine(line);
    return true;
}

void CryptologicHandHistory::processGameInfo(const wxString& line)
{
    if (!starts(line, "Game #"))
        return;
    const wxString handNumber = cut(line, " #", ":");
    // The "(ID" tells the two header forms apart. The game text of a cash hand lies between ": "
    // and " -", that of a tournament between two " - ". In both, the date runs up to a "[" or,
    // without one, to the end of the line.
    const bool tournament = wxFindIgnoreCase(line, "(ID", 0) >= 0;
    wxString gameText;
    wxString dateText;
    if (!tournament)
    {
        gameText = cut(line, ": ", " -");
        dateText = has(line, "[") ? cut(line, " - ", "[") : after(line, " - ");
    }
    else
    {
        m_tourneyNumber = cut(line, "(ID", ")");
        gameText = cut(line, " - ", " - ");
        dateText = has(line, "[") ? cut(line, ") - ", "[") : after(line, ") - ");
        // From ", $10+$1" only the $10 before the plus is taken, so the fee does not distort the
        // rebuy count in processRebuys. A buy-in in points ends at "FPP " instead.
        wxString buyIn = cut(line, ", ", "+");
        if (buyIn.empty())
            buyIn = cut(line, ", ", "FPP ");
        if (!buyIn.empty())
            m_buyIn = money(buyIn);
    }
    gameText.Replace(" USD", "");
    gameText.Replace(" EUR", "");
    if (!tournament)
    {
        // The stakes of a cash game stand in the last parentheses of the game text. A leading part
        // that ends in ", " is cut off, and without a proper pair the stakes stay empty.
        const size_t open = gameText.rfind('(');
        const size_t close = gameText.rfind(')');
        m_stakes = open != wxString::npos && close != wxString::npos && close > open
                       ? gameText.Mid(open + 1, close - open - 1)
                       : wxString();
        if (has(m_stakes, ", "))
            m_stakes = after(m_stakes, ", ");
        m_tourneyNumber.clear();
    }
    else
        m_stakes = cut(gameText, "(", ")");

    const wxString lower = gameText.Lower();
    wxString suffix;
    if (!getGameType(lower, suffix))
    {
        m_state = 1;
        onWarning("Unrecognized game type: " + lower, false);
        return;
    }
    // A tournament with a "+" in its game text but no dollar or euro sign is taken as play money.
    // Cash tables are tested later, on the table line.
    if (tournament && !has(lower, "$") && !has(lower, m_euroSign) && has(lower, "+"))
    {
        m_state = 1;
        onFileWarning("Play money hands are not supported.");
        return;
    }
    const wxString limit = has(lower, " nl ") ? " NL" : has(lower, " pl ") ? " PL" : "";
    if (!limit.empty())
    {
        // No-limit and pot-limit cash stakes keep the big blind only: "$0.50/$1.00" becomes
        // "$1.00", then "$1" and finally "$1 NL". Fixed-limit stakes keep both figures, so
        // "$2.00/$4.00" ends as "$2/$4".
        if (!tournament)
        {
            m_stakes = has(m_stakes, "/") ? after(m_stakes, "/") : m_stakes;
            m_stakes.Replace(".00", "");
        }
        m_stakes += limit;
    }
    m_stakes += suffix;
    m_stakes.Replace(".00", "");
    // Adds the missing zero, so that "$.50" and "$0.50" lead to the same stakes text.
    m_stakes.Replace("$.", "$0.");
    m_stakes.Replace(m_euroSign + ".", m_euroSign + "0.");
    m_gameKind = tournament ? "Tournament" : "Cash";

    // The trim is needed by adjustForDST, which looks for the zone name at the very end of this
    // text.
    dateText.Trim(true).Trim(false);
    wxDateTime when = Time::LegacyParseDate(replaced(dateText, "-", ""), true);
    if (!when.IsValid())
    {
        m_state = 1;
        onError("Invalid date specified in hand history");
        return;
    }
    adjustForDST(when, dateText);
    // Called only after the checks above, so a refused header opens no hand.
    onHandBegin(handNumber, when, 16);
    // What belongs to a single hand starts afresh here. processPlayers goes by the number of
    // blinds posted, and names left from the last table would be matched against this hand's
    // lines.
    m_totalPot = 0;
    m_rake = 0;
    m_blindsPosted = 0;
    m_colonInNames = false;
    for (int i = 0; i < SEATS; ++i)
        m_seatNames[i].clear();
    m_state = 2;
}

void CryptologicHandHistory::processTableInfo(const wxString& line)
{
    // Lines ahead of the "Table" line are passed over, while a new header refuses the open hand.
    if (!verifyLine(line, true) || !starts(line, "Table"))
        return;
    if (has(line, "(Play Money)"))
    {
        m_state = 1;
        onFileWarning("Play money hands are not supported.");
        return;
    }
    wxString table = line;
    // The table name is the part in quotes; without a closing quote it runs to the end of the
    // line, and without any quote the whole line serves.
    const size_t quote = line.find('"');
    if (quote != wxString::npos)
    {
        const size_t next = line.find('"', quote + 1);
        table = next == wxString::npos ? line.Mid(quote + 1) : line.Mid(quote + 1, next - quote - 1);
    }
    const wxString& file = getFileName();
    const size_t maxAt = file.find("_max_");
    if (maxAt != wxString::npos && maxAt >= 2)
    {
        // The table size comes from the two characters before "_max_" in the file name: "_6" loses
        // its underscore and adds " (6 max)" to the stakes, while "10" is used as it is. Anything
        // that is not a number is ignored.
        wxString size = file.Mid(maxAt - 2, 2);
        if (starts(size, "_"))
            size = size.Mid(1);
        size.Trim(true).Trim(false);
        if (vnIsSignedInteger(size))
            m_stakes += wxString::Format(" (%ld max)", static_cast<long>(wxGetAsInt(size, 10, 0)));
    }
    const int button = wxGetAsInt(cut(line, "Seat ", " is the "), 10, 0);
    if (button < 0 || button > 10)
    {
        m_state = 1;
        onError("Invalid button value: " + line);
        return;
    }
    // Reported only now, since the table name and the size in the stakes were not known at the
    // header.
    onHandInfo(m_gameName, m_gameKind, table, m_stakes, m_tourneyNumber, 0);
    onSeatButton(button);
    m_state = 3;
}

void CryptologicHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (has(line, ": posts"))
    {
        wxString post = line;
        // The ending has 14 characters and must go first, because the amount is read from the last
        // word.
        if (post.EndsWith(" and is all-in"))
            post.Truncate(post.length() - 14);
        const wxString name = before(post, ": posts");
        double amount = money(lastWord(post));
        // Two posts on one line are added up: "posts big blind $1 + posts dead $0.50" gives 0.50
        // from the last word plus 1 from the part before the plus, 1.50 in all.
        if (has(post, " + posts"))
            amount += money(cut(post, "blind ", " + "));
        const wxString kind = cut(after(post, ": posts "), "", " ").empty() ? after(post, ": posts ")
                                                                          : cut(after(post, ": posts "), "", " ");
        // Antes return before the counter below, so they do not use up the places of the small and
        // big blind.
        if (has(post, " ante "))
        {
            onAntePost(name, amount);
            return;
        }
        // Only the first two posts of a hand can be its small and big blind. From the third on a
        // post is dead whatever it is called, and a post of another kind among the first two is
        // dead but still counted.
        const int before = m_blindsPosted++;
        if (before >= 2)
            onBlindPostDead(name, amount);
        else if (kind == "small")
            onBlindPostSmall(name, amount, 0);
        else if (kind == "big")
            onBlindPostBig(name, amount, 0);
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (has(line, " joins the table "))
    {
        const wxString name = before(line, " joins the table ");
        const int seat = wxGetAsInt(after(line, " at seat #"), 10, 0);
        // Seats outside the table are not taken.
        if (seat < 1 || seat > SEATS)
        {
            onWarning(wxString::Format("Invalid seat number %d: ", seat) + line, false);
            return;
        }
        onPlayerInfo(seat, name, 0, 0, false, wxString(), 0);
        // With the name entered, a later rebuy finds this player seated and the seat taken.
        m_seatNames[seat - 1] = name;
        return;
    }
    for (int seat = 1; seat <= SEATS; ++seat)
    {
        // The colon in the prefix keeps "Seat 1: " from matching a line of seat 10.
        if (!starts(line, wxString::Format("Seat %d: ", seat)))
            continue;
        const size_t colon = line.find(':');
        // The last " (" divides name and stack, so a name may itself contain one. The note on a
        // move has parentheses of its own, hence the step back by one: "Seat 3: abc (1500 in
        // chips) (moved from another table)" gives the name "abc" and the stack 1500.
        size_t end = line.rfind(" (");
        if (has(line, "moved from another table") && end != wxString::npos && end > 0)
            end = line.rfind(" (", end - 1);
        if (end == wxString::npos || end < colon + 2)
            return;
        wxString name = line.Mid(colon + 2, end - colon - 2);
        // The remark is no part of the name; left on, it would keep the player's later lines from
        // matching.
        if (name.EndsWith(" sits out"))
            name = before(name, " sits out");
        const double stack = money(cut(line.Mid(end + 2), "", " ").empty() ? line.Mid(end + 2)
                                                                             : cut(line.Mid(end + 2), "", " "));
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        // From now on the first ": " of a line may lie inside a name, so parseAction compares with
        // the seat names.
        if (has(name, ": "))
            m_colonInNames = true;
        return;
    }
    if (starts(line, "----- "))
    {
        m_state = 4;
        // Relies on the limit that processGameInfo wrote into the stakes: "$1 NL" passes 0,
        // "$2/$4" passes 2.
        onActionBegin(!has(m_stakes, " NL") && !has(m_stakes, " PL") ? 2 : 0);
    }
}

// From "Returned uncalled bets $5 to abc" it reports 5 for "abc". True tells the street steps that
// the line is used up.
bool CryptologicHandHistory::processUncalled(const wxString& line)
{
    if (!starts(line, "Returned uncalled bets "))
        return false;
    onUncalledBet(after(line, " to "), money(cut(line, "bets ", " to ")), true);
    return true;
}

Array<wxString> CryptologicHandHistory::extractCards(const wxString& text)
{
    Array<wxString> cards;
    // Starts at the last "[", so a bracket in a player's name does no harm. A missing "]" reads to
    // the end of the text, and no bracket at all gives an empty list; the street steps check the
    // count.
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return cards;
    const wxString rest = text.Mid(open + 1);
    const size_t close = rest.find(']');
    for (const wxString& card : wxTokenize(close == wxString::npos ? rest : rest.Mid(0, close), " ", false))
        cards.add(card);
    return cards;
}

// Splits a line into name, verb and amount. Shown or mucked cards are reported from within, with
// e_none returned so that emitAction adds nothing; processSummary calls it for that report alone.
HandHistory::e_action CryptologicHandHistory::parseAction(wxString line, wxString& name, double& amount, bool& allIn)
{
    size_t verbAt = wxString::npos;
    const size_t colon = line.find(": ");
    name = colon == wxString::npos ? line : line.Mid(0, colon);
    verbAt = colon == wxString::npos ? line.length() : colon + 2;
    // For a player "a: b" the line "a: b: calls $2" would split into the name "a" and the verb
    // "b:". The seat name puts the verb at 4 + 2 = 6, which is "calls".
    if (m_colonInNames)
        for (int i = 0; i < SEATS; ++i)
            if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + ": "))
            {
                name = m_seatNames[i];
                verbAt = name.length() + 2;
                break;
            }
    const wxString rest = line.Mid(verbAt);
    const wxString verb = has(rest, " ") ? before(rest, " ") : rest;
    e_action kind = e_none;
    // A line whose verb is the word "is" counts as an all-in call, with its last word as the
    // amount.
    if (verb == "is")
    {
        kind = e_call;
        allIn = true;
    }
    else if (verb == "folds")
        kind = e_fold;
    else if (verb == "checks")
        kind = e_check;
    else if (verb == "calls")
        kind = e_call;
    else if (verb == "bets")
        kind = e_bet;
    else if (verb == "raises")
        kind = e_raise;
    else if (verb == "shows" || verb == "mucks")
    {
        // Without cards in brackets nothing is reported and the kind stays e_none.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
        {
            onShowdown(name, cards, false);
            name.clear();
            return e_none;
        }
    }
    else
    {
        name.clear();
        return e_none;
    }
    // Cut off before the amount is read, or the last word would be "all-in". The line is the
    // method's own copy, so the caller's text is unchanged.
    if (line.EndsWith(" and is all-in"))
    {
        allIn = true;
        line.Truncate(line.length() - 14);
    }
    amount = kind == e_call || kind == e_bet || kind == e_raise ? money(lastWord(line)) : 0;
    return kind;
}

void CryptologicHandHistory::emitAction(int street, const wxString& line)
{
    wxString name;
    double amount = 0;
    bool allIn = false;
    const e_action kind = parseAction(line, name, amount, allIn);
    // A line that names no action of a seated player changes nothing.
    if (kind == e_none)
        return;
    switch (street)
    {
    case 4:
        onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case 5:
        onFlopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case 6:
        onTurnAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    default:
        onRiverAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    }
}

void CryptologicHandHistory::processStreet(const wxString& line, int street)
{
    // The header guard comes first, as a new header must end the reading of this line in any
    // street.
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (street == 4 && starts(line, "dealt to "))
    {
        const wxString rest = line.Mid(9);
        onDownCards(has(rest, " [") ? before(rest, " [") : rest, extractCards(line), true);
        return;
    }
    // checkNextSection sets the state and then passes the heading in again, so the cards are read
    // here. A flop without exactly three cards refuses the hand.
    if (street == 5 && starts(line, "----- FLOP"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        else
        {
            m_state = 1;
            onError("Invalid flop line encountered: " + line);
        }
        return;
    }
    if (street == 6 && starts(line, "----- TURN"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 1)
            onTurn(cards[0], 0);
        else
        {
            m_state = 1;
            onError("Invalid turn line encountered: " + line);
        }
        return;
    }
    // A line without ": " cannot be an action, so it is tried as a heading or as the start of the
    // payout.
    if (!has(line, ": "))
        checkNextSection(line);
    else
        emitAction(street, line);
}

void CryptologicHandHistory::processRiver(const wxString& line)
{
    // Returned bets are reported on the river as on the other streets.
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (starts(line, "----- RIVER"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 1)
            onRiver(cards[0], 0);
        else
        {
            m_state = 1;
            onError("Invalid river line encountered: " + line);
        }
        return;
    }
    // On the river a ": shows" line begins the showdown, so it goes to checkNextSection, which
    // ends the action and passes it on to processSummary.
    if (has(line, ": ") && !has(line, ": shows"))
        emitAction(7, line);
    else
        checkNextSection(line);
}

void CryptologicHandHistory::checkNextSection(const wxString& line)
{
    // Chat is skipped first, since its text could contain words such as " collected " and end the
    // action too early.
    if (has(line, "said, \""))
        return;
    if (starts(line, "----- "))
    {
        if (starts(line, "----- HOLE "))
            m_state = 4;
        else if (starts(line, "----- FLOP"))
        {
            m_state = 5;
            // The street step handles its heading and returns, so this mutual call goes no deeper.
            processStreet(line, 5);
        }
        else if (starts(line, "----- TURN"))
        {
            m_state = 6;
            processStreet(line, 6);
        }
        else if (starts(line, "----- RIVER"))
        {
            m_state = 7;
            processRiver(line);
        }
        else if (starts(line, "----- SUMMARY"))
        {
            m_state = 8;
            onActionEnd();
        }
    }
    // A hand may reach its payout without a summary heading; the first shown, mucked or collecting
    // line then ends the action and is itself read as summary. The state test keeps onActionEnd
    // from being called twice.
    if (m_state != 8 &&
        (has(line, ": shows") || has(line, ": mucks") || has(line, " collected ") || has(line, " collects ")))
    {
        m_state = 8;
        onActionEnd();
        processSummary(line);
    }
}

void CryptologicHandHistory::processSummary(const wxString& line)
{
    // The next hand's header: the hand ends as at its end marker and the header is read
    // again, so that the next hand's collect lines are not credited to this one.
    if (!verifyLine(line, false))
        return;
    if ((has(line, " collected ") || has(line, " collects ")) && has(line, " pot"))
    {
        const wxString verb = has(line, "collected") ? " collected " : " collects ";
        // Each collect line is reported by itself, so a player who takes a main and a side pot is
        // reported twice.
        onWinner(before(line, verb), money(cut(line, verb, " from ")), false, false, -1);
        return;
    }
    if (starts(line, "Total "))
    {
        // The ten characters are those of "Total pot ". "Total pot $12 Rake $0.60" gives a pot of
        // 12 and a rake of 0.60, which nextLine passes to onHandEnd.
        const wxString rest = line.length() > 10 ? line.Mid(10) : wxString();
        m_totalPot = money(has(rest, " ") ? before(rest, " ") : rest);
        if (has(line, " Rake"))
            m_rake = money(after(line, " Rake"));
        return;
    }
    if (line == "****HAND ENDS****" || line.Lower().StartsWith("cryptologic tournament"))
    {
        // The line break closes the hand and returns the state to 1, where the repeated line is no
        // header and is passed over.
        pushLine("\n", false, false);
        pushLine(line, false, false);
        return;
    }
    if (has(line, " shows ") || has(line, " mucks "))
    {
        wxString name;
        double amount = 0;
        bool allIn = false;
        // Called for the cards it reports; the values it fills in are not needed.
        parseAction(line, name, amount, allIn);
    }
}
