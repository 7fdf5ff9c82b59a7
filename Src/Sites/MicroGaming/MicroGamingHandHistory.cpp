#include "Sites/MicroGaming/MicroGamingHandHistory.h"

#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Common/SiteText.h"
#include "Sites/MicroGaming/MicroGamingInterface.h"
#include "Sites/MicroGaming/MicroGamingOptions.h"

using namespace SiteText;

namespace
{
int readInt(const wxString& text)
{
    return wxGetAsInt(trimmed(text), 10, 0);
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(trimmed(text));
}

// The text before the first blank; empty when there is none.
wxString beforeBlank(const wxString& text)
{
    const size_t at = text.find(' ');
    return at == wxString::npos ? wxString() : text.Mid(0, at);
}
}

MicroGamingHandHistory::MicroGamingHandHistory()
    : HandHistory(SITE_ID, "MicroGaming", "MicroGaming (MPN)")
    , m_seatNames(10)
    , m_flagCutoff(29, wxDateTime::Nov, 2011, 0, 0, 0)
{
    m_interface = dynamic_cast<MicroGamingInterface*>(SiteInterfaceManager::sm_inst.getInterfaceFromID(SITE_ID));
}

MicroGamingHandHistory::~MicroGamingHandHistory() = default;

bool MicroGamingHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    if ((has(text, "** Game ID ") && has(text, " starting - ")) || (has(text, "** Hand # ") && has(text, "starting - ")))
    {
        m_version = 0;
        return true;
    }
    if (starts(text, "----PRIMA.DAT----"))
        return true;
    if (fileName.Lower().EndsWith(".dat"))
        return starts(text, "SQLite format 3");
    return false;
}

void MicroGamingHandHistory::reset()
{
    m_actionAmounts.clear();
    m_prevSeatNames.clear();
    m_olderSeatNames.clear();
    m_winLines.clear();
    m_seatNames.assign(10, wxString());
    m_version = 0;
    m_headerBuyin.clear();
    m_state = 1;
    m_inHand.clear();
    m_allIn.clear();
    m_smallBlindPlayer.clear();
    m_bigBlindPlayer.clear();
    m_blindWonAllIn = false;
    HandHistory::reset();
}

int MicroGamingHandHistory::retry()
{
    return onRetry(m_handNo);
}

void MicroGamingHandHistory::addTo(std::vector<wxString>& set, const wxString& name)
{
    if (!holds(set, name))
        set.push_back(name);
}

void MicroGamingHandHistory::removeFrom(std::vector<wxString>& set, const wxString& name)
{
    set.erase(std::remove(set.begin(), set.end(), name), set.end());
}

bool MicroGamingHandHistory::holds(const std::vector<wxString>& set, const wxString& name)
{
    return std::find(set.begin(), set.end(), name) != set.end();
}

bool MicroGamingHandHistory::seated(const wxString& name) const
{
    return !name.empty() && holds(m_seatNames, name);
}

wxString MicroGamingHandHistory::seatedPrefix(const std::vector<wxString>& names, const wxString& line)
{
    // The longest fitting name wins, so that "Bob" never takes the lines of "Bob Smith".
    wxString best;
    for (const wxString& name : names)
    {
        if (name.empty() || name.length() <= best.length() || line.length() <= name.length())
            continue;
        if (line.StartsWith(name) && line[name.length()] == ' ')
            best = name;
    }
    return best;
}

Array<wxString> MicroGamingHandHistory::extractCards(wxString text)
{
    const size_t semi = text.find(';');
    if (semi != wxString::npos)
        text = text.Mid(0, semi);
    Array<wxString> cards;
    for (const wxString& raw : wxTokenize(text, ",", false))
    {
        wxString piece = trimmed(raw);
        if (piece.empty())
            continue;
        if (piece.length() != 6)
            piece = replaced(piece, "10", "T");
        if (piece.length() != 6)
        {
            static const char* const words[][2] = {{"Ace", "A"},    {"King", "K"},     {"Queen", "Q"},  {"Jack", "J"},
                                                   {"Clubs", "c"},  {"Diamonds", "d"}, {"Hearts", "h"}, {"Spades", "s"}};
            for (const auto& word : words)
                piece = replaced(piece, word[0], word[1]);
        }
        if (piece.length() == 6)
            cards.add(wxString(piece[0]) + wxString(piece[5]).Lower());
        else
            cards.add(piece);
    }
    return cards;
}

bool MicroGamingHandHistory::nextLine(wxString line)
{
    if (line.empty() && m_state == 10)
    {
        endHand();
        return true;
    }
    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processTables(line);
        break;
    case 3:
        processPlayers(line);
        break;
    case 4:
        processPreflop(line);
        break;
    case 5:
        processFlop(line);
        break;
    case 6:
        processTurn(line);
        break;
    case 7:
        processRiver(line);
        break;
    case 9:
        processSummary(line);
        break;
    case 11:
        processTnySumInfo(line);
        break;
    case 12:
        processTnySumBuyin(line);
        break;
    case 13:
        processTnySumPlace(line);
        break;
    default:
        break;
    }
    if (has(line, "quickfolded"))
    {
        const size_t pot = line.find("-pot:");
        line = pot == wxString::npos ? wxString() : replaced(line.Mid(0, pot), "quickfolded", "folded");
    }
    onLine(line.empty() ? wxString("..") : line);
    return true;
}

bool MicroGamingHandHistory::verifyLine(wxString& line)
{
    if (m_state != 5 && starts(line, "** Dealing the flop:"))
    {
        m_state = 5;
        processFlop(line);
        return false;
    }
    if (m_state != 6 && starts(line, "** Dealing the turn:"))
    {
        m_state = 6;
        processTurn(line);
        return false;
    }
    if (m_state != 7 && starts(line, "** Dealing the river:"))
    {
        m_state = 7;
        processRiver(line);
        return false;
    }
    bool shown = false;
    wxString shower;
    if (has(line, " shows:"))
    {
        shower = before(line, " shows: ");
        onShowdown(shower, extractCards(after(line, "shows: ")), false);
        shown = true;
    }
    else if (has(line, " mucks:"))
    {
        shower = before(line, " mucks: ");
        onShowdown(shower, extractCards(after(line, "mucks: ")), true);
        shown = true;
    }
    if (shown)
    {
        // A last card of a one-letter suit ("A of s") gets the made hand written behind it.
        if (!line.empty() && line.Mid(0, line.length() - 1).EndsWith(" of "))
        {
            const wxString description = getHandDesc(shower);
            if (!description.empty())
                line += "; " + description;
        }
        return false;
    }
    if (m_state != 9 && has(line, " wins "))
    {
        onActionEnd();
        m_state = 9;
        processSummary(line);
        return false;
    }
    if (starts(line, "** Game ID "))
    {
        onWarning("Skipping incomplete hand history.", false);
        m_state = 1;
        pushLine(line, false, false);
        return false;
    }
    return true;
}

void MicroGamingHandHistory::processGameInfo(wxString& line)
{
    if (line.empty())
        return;
    if (starts(line, "** TNYSUM START **"))
    {
        m_state = 11;
        processTnySumInfo(line);
        return;
    }
    if (starts(line, "** Hand # "))
    {
        m_handNumberDialect = true;
        m_handNo = between(line, " # ", " starting");
    }
    else if (starts(line, "** Game ID "))
    {
        m_handNumberDialect = false;
        if (has(line, "Version:"))
        {
            m_version = readInt(between(line, "Version:", " "));
            m_handNo = between(line, " ID ", " ");
            m_headerBuyin = between(line, "buyin:", " ");
            if (m_headerBuyin == "Freeroll")
                m_headerBuyin = "$0.0";
        }
        else
            m_handNo = between(line, " ID ", " starting");
    }
    else
        return;
    m_dateText = after(line, " starting - ");
    m_headerLine = line;
    m_state = 2;
}

void MicroGamingHandHistory::processTables(wxString& line)
{
    if (!verifyLine(line) || !starts(line, "** "))
        return;
    wxString L = line;

    wxString game = betweenLast(L, "[", "]");
    if (!has(game, "Hold'em") && !has(game, "Hold 'em") && !has(game, "Omaha"))
    {
        onWarning("Unrecognized game type: " + game + " (hand #" + m_handNo + ")", false);
        m_state = 1;
        return;
    }
    const wxString bracketed = "[" + game + "]";
    game = has(game, "Omaha") ? "Omaha" : "Holdem";

    wxString P = betweenLast(L, "(", ")");
    m_jackpotFee = 0;
    int seats = 0;
    if (m_version >= 3 && has(P, " seats:"))
    {
        const wxString count = between(P, " seats:", " ");
        seats = readInt(count);
        P = replaced(P, " seats:" + count + " ", "");
    }
    if (has(P, "badbeat"))
    {
        if (retry() & 8)
            m_jackpotFee = 0.5;
        P = replaced(P, "badbeat ", "");
    }
    if (seats == 0)
    {
        const size_t max = L.find(" max)");
        if (max != wxString::npos)
        {
            const size_t open = L.rfind('(', max);
            if (open != wxString::npos)
                seats = readInt(L.Mid(open + 1, max - open - 1));
        }
        else if (has(L, "Cash Game seats:5"))
            seats = 5;
    }

    m_tableName = between(L, "** ", " [");
    L = replaced(L, bracketed, "");

    const wxString K = after(P, " - ");
    if (has(P, " - "))
        P = P.Mid(0, P.length() - K.length() - 3);

    const bool tournament = K == "MTT" || K == "STT" || K == "Tournament";
    m_tourneyNo.clear();
    if (tournament)
    {
        m_tourneyNo = has(L, " GTD][") ? between(L, " GTD][", "]") : between(L, "[", "]");
        if (m_tourneyNo.empty() && m_version >= 3)
        {
            const wxStringArray pieces = wxTokenize(L, ")", false);
            for (int i = 0; i < static_cast<int>(pieces.getCount()) && i < 3 && m_tourneyNo.empty(); ++i)
            {
                const wxString number = trimmed(after(pieces[i], "("));
                if (wxGetAsInt(number, 10, 0) > 0)
                    m_tourneyNo = number;
            }
            if (m_tourneyNo.empty())
            {
                onError("No tournament identifier found in hand #" + m_handNo);
                m_state = 1;
                return;
            }
        }
    }

    if (has(line, "Play Money"))
        m_currency = "P";
    else
        m_currency = beforeBlank(K);
    if (!tournament && K == "Cash Game")
        m_currency = "$";
    if (tournament && m_currency.empty())
    {
        const auto known = m_tourneyBuyins.find(m_tourneyNo);
        if (known != m_tourneyBuyins.end() && !known->second.empty())
            m_currency = known->second.Mid(0, 1);
    }

    const wxString smallText = before(P, "|");
    wxString R = has(P, "|") ? after(P, "|") : P;
    wxString limitWord;
    const size_t blank = R.find(' ');
    if (blank != wxString::npos)
    {
        limitWord = R.Mid(blank);
        R = R.Mid(0, blank);
    }
    const wxString bigText = R;
    if (limitWord == " No Limit")
        limitWord = " NL";
    else if (limitWord == " Pot Limit")
        limitWord = " PL";
    else if (limitWord == " Fixed" || limitWord == " Fixed Limit" || limitWord == " FL")
        limitWord.clear();

    wxString suffix;
    if (game == "Omaha")
    {
        const bool hiLo = has(bracketed, " H/L");
        suffix = hiLo ? " Hi/Lo" : " Hi";
        game = hiLo ? "Omaha Hi/Lo" : "Omaha Hi";
    }

    m_smallBlind = money(smallText);
    m_bigBlind = money(bigText);

    const wxString Q = tournament ? wxString() : m_currency;
    const wxString small = fixChips(smallText, 4);
    const wxString big = fixChips(bigText, 4);
    wxString limit = (tournament || limitWord.empty()) ? Q + small + "/" + Q + big + limitWord + suffix
                                                       : Q + big + limitWord + suffix;
    limit = replaced(limit, ".00", "");
    if (!m_currency.empty())
        limit = replaced(limit, m_currency + ".", m_currency + "0.");
    if (seats > 0 && seats != 9 && seats != 10)
        limit += wxString::Format(" (%d max)", seats);

    m_gameName = game;
    m_gameKind = tournament ? "Tournament" : "Cash";
    m_limit = limit;

    m_blindsPosted = 0;
    m_largestBlind = 0;
    m_reuseEnded = false;
    m_actionAmounts.clear();
    m_winLines.clear();
    m_inHand.clear();
    m_allIn.clear();
    m_smallBlindPlayer.clear();
    m_bigBlindPlayer.clear();
    m_tourneyName.clear();
    m_seatNames.assign(10, wxString());

    m_handTime = Time::LegacyParseDate(m_dateText, true);
    if (!m_handTime.IsValid())
    {
        onError("Invalid date encountered: " + m_dateText);
        m_state = 1;
        return;
    }

    if (tournament)
    {
        generateUniqueTourneyNo();
        m_limit = (m_headerBuyin.empty() ? m_currency + "0|" : m_headerBuyin + "|") + m_limit;
    }

    unsigned long long flags;
    if (m_version < 5)
        flags = (onRetry(m_handNo) & 2) ? 0x110 : 0x10;
    else
        flags = 0x1000002;
    onHandBegin(m_handNo, m_handTime, flags);

    if (m_tableName.empty())
        logMessage("MPN", "unknown table name:" + line);
    if (has(m_tableName, "Anon"))
        onSetAnon(true);

    onHandInfo(m_gameName, m_gameKind, m_tableName, m_limit, m_tourneyNo, seats);

    if (tournament)
    {
        if (has(L, "Double Up 10 Seat") || has(L, "DU 10 Seat"))
            onTnyEndAtXPlayers(5);
        else if (has(L, "DU 6 Seat"))
            onTnyEndAtXPlayers(3);
    }

    line = m_headerLine + "\n" + line;
    m_state = 3;
}

void MicroGamingHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    const wxString prefix = m_handNumberDialect ? wxString() : wxString("- ");

    if (starts(line, prefix) && has(line, " sitting "))
    {
        const wxString name = prefix.empty() ? before(line, " sitting ") : between(line, prefix, " sitting ");
        const int seat = std::clamp(readInt(between(line, " seat ", " with")), 1, 10);
        wxString rest = after(line, "with ");
        if (has(rest, "[") && !has(rest, " ["))
            rest = replaced(rest, "[", " [");
        if (has(rest, " ["))
        {
            if (has(rest, "[Dealer]"))
                onSeatButton(seat);
            rest = before(rest, " [");
        }
        double endStack = 0;
        if (has(rest, " at end "))
        {
            endStack = money(after(rest, " at end "));
            rest = before(rest, " at end ");
        }
        if (has(rest, "100000.00"))
            m_bigStackMarker = true;
        onPlayerInfo(seat, name, money(rest), endStack, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        return;
    }

    if (has(line, " went all-in") && m_blindsPosted < 2)
    {
        const wxString name = before(line, " went all");
        const wxString amount = after(line, "all-in - ");
        line = name + (m_blindsPosted == 0 ? " posted the small blind - " : " posted the big blind - ") + amount;
    }
    if (has(line, " ante'd "))
        line = replaced(line, " ante'd ", " posted ante ");

    if (has(line, " posted "))
    {
        const wxString poster = trimmed(before(line, " posted "));
        if (poster.empty())
            return;
        double amount = money(afterLast(line, " - "));
        if (!seated(poster))
        {
            onError("Invalid player encountered: " + poster + " (hand #" + m_handNo + ")");
            m_state = 1;
            return;
        }
        const wxString kind = between(line, " posted the ", " blind");
        if (kind.empty() && has(line, " ante - "))
        {
            onAntePost(poster, amount);
            addTo(m_inHand, poster);
            return;
        }
        if (has(line, " to play - ") && (retry() & 1) && std::fabs(amount - m_bigBlind) < 0.001)
            amount = m_bigBlind + m_smallBlind;
        ++m_blindsPosted;
        if (kind == "small")
        {
            onBlindPostSmall(poster, amount, 0);
            m_smallBlindPlayer = poster;
            addTo(m_inHand, poster);
        }
        else if (kind == "big")
        {
            onBlindPostBig(poster, amount, 0);
            m_bigBlindPlayer = poster;
            addTo(m_inHand, poster);
            if (m_bigStackMarker && (retry() & 1))
                for (const wxString& name : m_seatNames)
                    if (!name.empty() && !holds(m_olderSeatNames, name))
                        onBlindPostDead(name, amount);
        }
        else
            onBlindPostDead(poster, amount);
        m_largestBlind = std::max(m_largestBlind, amount);
        return;
    }

    const bool oneCard = starts(line, "** Dealing card to ");
    if (oneCard || starts(line, "** Dealing cards to "))
    {
        const wxString player = between(line, oneCard ? "card to " : "cards to ", ":");
        if (oneCard)
            m_hero = player;
        if (m_state == 3)
        {
            onActionBegin(getHandFlags());
            m_state = 4;
        }
        onDownCards(player, extractCards(afterLast(line, ":")), true);
        return;
    }

    if (has(line, " folded") || has(line, " raised") || has(line, " returned") || has(line, " called") ||
        has(line, " bet") || has(line, " went all-in") || has(line, " quickfolded"))
    {
        if (!has(line, " returned"))
        {
            unsigned long long flags = getHandFlags();
            const int method = MicroGamingOptions::raiseMethod();
            if (method == 2)
                flags &= ~0x2ULL;
            else if (method == 1)
                flags |= 0x2ULL;
            else if (retry() & 0x20)
                flags &= ~0x2ULL;
            if (m_state == 3)
            {
                onActionBegin(m_version < 5 ? flags | 0x1000000ULL : 0x1000002ULL);
                m_state = 4;
            }
        }
        processPreflop(line);
        return;
    }

    if (has(line, "contributed to the BBJ"))
        onJackpotContrib(before(line, " contributed"), money(after(line, " BBJ - ")));
}

unsigned long long MicroGamingHandHistory::getHandFlags()
{
    const int r = retry();
    unsigned long long flags = 0;
    if (r < 7)
        flags |= 0x200;
    if (r & 0x10)
        flags |= 0x10000;
    if (!(r & 0x20))
        flags |= 0x200000;
    if (m_version < 2)
        flags |= 0x400000;
    if (r & 2)
        flags |= 0x100;
    if (m_version >= 5)
    {
        flags &= ~0x200000ULL;
        flags |= 0x2;
    }
    else if ((r & 0x80) || (m_handTime.IsValid() && m_handTime.IsEarlierThan(m_flagCutoff)))
        flags |= m_bigStackMarker ? 0xC10 : 0xC14;
    else
        flags |= m_bigStackMarker ? 0xD02 : 0x40502;
    if (m_blindWonAllIn)
        flags |= 0x10000000000ULL;
    return flags;
}

bool MicroGamingHandHistory::parseAction(wxString line, wxString& player, e_action& action, double& amount,
                                         bool& allIn, int& flags)
{
    player = seatedPrefix(m_seatNames, line);
    if (player.empty())
        return false;
    const wxString rest = line.Mid(player.length() + 1);
    const wxString verb = rest.find(' ') == wxString::npos ? rest : rest.Mid(0, rest.find(' '));
    wxString amountText = rest;
    if (verb == "folded")
        action = e_fold;
    else if (starts(verb, "quickfolded"))
    {
        action = e_fold;
        fixBlazeTruncatedHand(player, verb);
    }
    else if (verb == "checked")
        action = e_check;
    else if (verb == "called")
        action = e_call;
    else if (verb == "bet")
        action = e_bet;
    else if (verb == "raised")
    {
        action = e_raise;
        if (m_handNumberDialect)
            amountText = replaced(rest, " to ", " - ");
    }
    else if (verb == "went")
    {
        action = e_allin;
        flags = 2;
        allIn = true;
        addTo(m_allIn, player);
    }
    else if (verb == "returned")
    {
        onUncalledBet(player, money(after(rest, " - ")), m_version >= 5);
        return false;
    }
    else
        return false;

    if (action == e_call || action == e_bet || action == e_raise || action == e_allin)
        amount = money(afterLast(amountText, " - "));
    if (action == e_fold)
        removeFrom(m_inHand, player);
    else
        addTo(m_inHand, player);
    if (action == e_fold || action == e_check)
        amount = 0;
    if (action != e_fold)
        m_actionAmounts.insert(m_actionAmounts.begin(), amount);
    return true;
}

void MicroGamingHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    wxString player;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    int flags = -1;
    if (!parseAction(line, player, action, amount, allIn, flags))
        return;
    if (action == e_call && m_actionAmounts.size() == 1 && amount > m_largestBlind)
        action = e_raise;
    else if (action == e_bet)
    {
        action = e_raise;
        if (m_bigStackMarker)
            amount += m_largestBlind;
    }
    onPreflopAction(player, action, amount, allIn, static_cast<unsigned long long>(static_cast<long long>(flags)));
}

void MicroGamingHandHistory::processFlop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "** Dealing the flop:"))
    {
        const Array<wxString> cards = extractCards(after(line, ": "));
        if (cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        else
        {
            onError("Invalid flop line encountered: " + line);
            m_state = 1;
        }
        return;
    }
    wxString player;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    int flags = -1;
    if (parseAction(line, player, action, amount, allIn, flags))
        onFlopAction(player, action, amount, allIn, static_cast<unsigned long long>(static_cast<long long>(flags)));
}

void MicroGamingHandHistory::processTurn(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "** Dealing the turn:"))
    {
        const Array<wxString> cards = extractCards(after(line, ": "));
        if (cards.getCount() == 1)
            onTurn(cards[0], 0);
        else
        {
            onError("Invalid turn line encountered: " + line);
            m_state = 1;
        }
        return;
    }
    wxString player;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    int flags = -1;
    if (parseAction(line, player, action, amount, allIn, flags))
        onTurnAction(player, action, amount, allIn, static_cast<unsigned long long>(static_cast<long long>(flags)));
}

void MicroGamingHandHistory::processRiver(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "** Dealing the river:"))
    {
        const Array<wxString> cards = extractCards(after(line, ": "));
        if (cards.getCount() == 1)
            onRiver(cards[0], 0);
        else
        {
            onError("Invalid river line encountered: " + line);
            m_state = 1;
        }
        return;
    }
    wxString player;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    int flags = -1;
    if (parseAction(line, player, action, amount, allIn, flags))
        onRiverAction(player, action, amount, allIn, static_cast<unsigned long long>(static_cast<long long>(flags)));
}

void MicroGamingHandHistory::fixBlazeTruncatedHand(const wxString& player, const wxString& verb)
{
    wxString other;
    for (const wxString& name : m_seatNames)
        if (!name.empty() && name != player)
        {
            other = name;
            break;
        }
    if (other.empty())
        return;
    pushLine(other + " wins " + m_currency + after(verb, ":") + " from the main pot (Blaze)", false, false);
}

void MicroGamingHandHistory::processSummary(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (has(line, " wins "))
    {
        m_winLines.push_back(line);
        return;
    }
    bool ends;
    if (m_handNumberDialect)
        ends = m_tourneyNo.empty() ? starts(line, "Rake:") : line.empty();
    else
        ends = starts(line, "End of game ");
    if (!ends)
        return;

    const int r = retry();
    for (const wxString& win : m_winLines)
    {
        const wxString player = before(win, " wins ");
        const double amount = money(between(win, " wins ", " from "));
        const bool fast = has(win, "(Blaze)");
        m_laterVersionWins = m_version >= 5;
        if ((player == m_smallBlindPlayer || player == m_bigBlindPlayer) && holds(m_inHand, player) &&
            m_inHand.size() == 1 && holds(m_allIn, player))
        {
            onWinner(player, amount, !fast || m_version < 5, false, -1);
            m_blindWonAllIn = true;
        }
        else
            onWinner(player, amount, m_version < 5 ? (r & 4) != 0 : !fast, false, -1);
    }
    if (m_handNumberDialect)
        pushLine(wxString(), true, false);
    m_state = 10;
}

void MicroGamingHandHistory::endHand()
{
    onHandEnd(0, 0, m_laterVersionWins, m_jackpotFee);
    m_state = 1;
    if (onRetry(m_handNo) > 1)
        return;
    m_olderSeatNames = m_prevSeatNames;
    m_prevSeatNames = m_seatNames;
    if (m_tourneyNo.empty())
        return;
    const auto waiting = m_pendingPlaces.find(m_tourneyNo);
    if (waiting == m_pendingPlaces.end() || waiting->second.empty())
        return;
    wxString place = waiting->second;
    onTnySumBegin(m_tourneyNo, false, true, true, true, false);
    const wxString buyin = m_tourneyBuyins[m_tourneyNo];
    onTnySumBuyin(before(buyin, "+"), after(buyin, "+"), false);
    processTnySumPlace(place);
    onTnySumEnd();
    waiting->second.clear();
}

void MicroGamingHandHistory::processTnySumInfo(wxString& line)
{
    if (has(line, "TNYSUM START"))
    {
        m_tourneyNo = between(line, "[", "]");
        onTnySumBegin(m_tourneyNo, true, false, false, true, false);
    }
    else if (starts(line, "name:"))
    {
        if (has(line, "when two players have joined"))
            onTnySumTableTypeInfo(1, 2, "T", TourneyDetect::TFLAG_SNG);
        m_tourneyName = line;
    }
    else if (starts(line, "gametype:"))
    {
        const wxString limit = has(line, "NL") ? "No Limit" : has(line, "PL") ? "Pot Limit" : "Fixed";
        const wxString game = has(line, " H/L") ? "Omaha Hi/Lo" : has(line, "Omaha ") ? "Omaha Hi" : "Holdem";
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(limit), game);
    }
    else if (starts(line, "date:"))
    {
        const wxDateTime when = Time::LegacyParseDate(after(line, "date:"), true);
        onTnySumWhen(when, when);
        m_state = 12;
    }
}

void MicroGamingHandHistory::processTnySumBuyin(wxString& line)
{
    wxString buyin;
    wxString fee = "0";
    if (has(line, "buyin:"))
    {
        if (has(line, "+"))
        {
            buyin = between(line, "buyin:", "+");
            fee = after(line, "+");
        }
        else
            buyin = after(line, "buyin:");
        if (buyin == "Freeroll")
            buyin = "$0.0";
        m_tourneyBuyins[m_tourneyNo] = buyin + "+" + fee;
    }
    if (!buyin.empty())
        onTnySumBuyin(buyin, fee, false);
    m_state = 13;
}

void MicroGamingHandHistory::processTnySumPlace(wxString& line)
{
    if (line == "** TNYSUM END **")
    {
        onTnySumEnd();
        m_state = 1;
        return;
    }
    const bool heroLine = has(line, "heroplace");
    const wxString placeText = between(line, "place=\"", "\"");
    if (placeText.empty() && !has(line, "place=\""))
        return;
    const int place = readInt(placeText);
    wxString prize = between(line, "prize=\"", "\"");
    bool paired = false;
    if (has(prize, "(") && has(prize, ")"))
    {
        paired = true;
        const wxString inside = between(prize, "(", ")");
        if (has(inside, "+"))
            prize = wxString::Format("%s%.2f", inside.Mid(0, 1),
                                     money(before(inside, "+")) + money(after(inside, "+")));
        else
            prize = "0";
    }
    else if (has(prize, "%"))
        prize = beforeBlank(prize);
    else if (prize == "No prize won")
        prize = "0";

    if (!heroLine)
    {
        if (starts(line, "place=\"1\"") && has(m_tourneyName, "Fish Party"))
            onTnySumPrizePool(money(prize));
        return;
    }
    if (!m_hero.empty())
        onTnySumPlace(m_hero, place, money(prize), paired, 0, false);
    else
        m_pendingPlaces[m_tourneyNo] = line;
}

void MicroGamingHandHistory::generateUniqueTourneyNo()
{
    const long number = wxGetAsInt(m_tourneyNo, 10, 0);
    if (number <= 999999 && m_version <= 2 && m_interface)
        m_tourneyNo = m_interface->generateUniqueTourneyNo(m_tourneyNo, m_dateText, m_bigBlind, m_reuseEnded);
}
