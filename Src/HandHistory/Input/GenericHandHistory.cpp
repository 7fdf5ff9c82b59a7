/*
 * Turns hand and tournament summary texts, fed in line by line, into calls to the on... event
 * methods. supportsHistory recognises the text and fixes the input kind, then nextLineVN sends
 * each non-empty line to the method for the current state, while empty lines close sections. A
 * method that finds a line belonging to the next state changes m_state first and then hands the
 * same line on, so one line may pass through several methods. Values read from early lines wait in
 * members until a later line or the closing empty line reports them, which makes the order of the
 * input lines matter. The replaceable lookups are shared by all readers and guarded by a mutex.
 */
#include "HandHistory/Input/GenericHandHistory.h"

#include <mutex>

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

// Reading states:
//   1 awaiting a header        headers and the hand-information lines
//   2 seats and posts          players, posts, down cards, "<HandAction>"
//   3 preflop ... 6 river      the street's actions and board cards
//   7 hand end                 pot, action end, winners, "</Hand>"
//   8 summary header           key and value lines
//   10 summary places          "Place: " lines
// A hand ends with the empty line after "</Hand>", a summary with the empty line after
// its places; both go back to state 1.

namespace
{
// The flag word of bounty tournaments in table-type descriptions (the tournament
// detector's word for the kind).
const char* const kBountyFlagWord = "BOUNTY";

// Guards g_lookups; setLookups and currentLookups hold it just long enough to copy.
std::mutex g_lookupsLock;
GenericHandHistory::Lookups g_lookups;

// Returns a copy, so that a lookup function is called after the lock is released. It could then
// call setLookups itself without blocking on the non-recursive mutex.
GenericHandHistory::Lookups currentLookups()
{
    std::lock_guard<std::mutex> lock(g_lookupsLock);
    return g_lookups;
}

bool startsWith(const wxString& line, const char* prefix)
{
    return line.StartsWith(prefix);
}

// The value of the attribute `name` of a normalised line: the text after name="
// up to the next double quote; empty when either is missing. The writer escapes the
// quotes of every name it writes, so an attribute starts where an even number of quotes
// stands before it; matching only there keeps a player called, say, `seat=` from being
// read as the seat. A line whose quotes do not pair up is read at the first occurrence
// of the marker.
wxString attribute(const wxString& line, const wxString& name)
{
    // The leading blank makes the whole attribute name match: looking for type must not stop at
    // bet_type="NL", where an underscore stands before "type".
    const wxString marker = " " + name + "=\"";
    size_t from = 0;
    size_t quotes = 0;
    size_t counted = 0;
    while (true)
    {
        const size_t at = line.find(marker, from);
        if (at == wxString::npos)
            break;
        // Counts on from the previous candidate instead of from the start of the line. In <Player
        // name="x seat=" seat="3" the first match for seat has one quote before it and is passed
        // over as part of the name; the second has two, so 3 is returned.
        for (; counted < at; ++counted)
            if (line[counted] == '"')
                ++quotes;
        if (quotes % 2 == 0)
        {
            const size_t start = at + marker.length();
            const size_t end = line.find('"', start);
            if (end == wxString::npos)
                return wxString();
            return line.substr(start, end - start);
        }
        from = at + 1;
    }
    // Quotes that pair up make the search above reliable, so the attribute is simply absent. An
    // odd count leads to the looser search, which also does without the leading blank.
    if (line.Freq('"') % 2 == 0)
        return wxString();
    return wxGetBetween(line, name + "=\"", "\"", 0, 0);
}

// A player name as the writer encoded it.
wxString nameAttribute(const wxString& line, const wxString& name)
{
    return Xml::decode(attribute(line, name));
}

int intAttribute(const wxString& line, const wxString& name)
{
    return wxGetAsInt(attribute(line, name), 10, 0);
}

double doubleAttribute(const wxString& line, const wxString& name)
{
    return wxGetAsDouble(attribute(line, name), 0);
}

Array<wxString> cardsAttribute(const wxString& line)
{
    return vnTokenizeByString(attribute(line, "cards"), " ");
}

// Above 0.001. The number reader moves what it reads 1e-10 away from zero, so a value
// written as 0.001 must not count as above it.
bool positive(double amount)
{
    // A written 0.001 arrives as 0.0010000001 and leaves 1e-10, which is below the 1e-9 margin, so
    // it does not count. A written 0.01 leaves about 0.009 and does.
    return amount - 0.001 > 1e-9;
}

wxString twoDecimals(double amount)
{
    return wxString::Format("%.2f", amount);
}
}

// Installs new lookups and returns the ones they replace, so that a caller can put them back
// later. Both steps happen under one lock, so no other call can slip in between.
GenericHandHistory::Lookups GenericHandHistory::setLookups(const Lookups& lookups)
{
    std::lock_guard<std::mutex> lock(g_lookupsLock);
    const Lookups previous = g_lookups;
    g_lookups = lookups;
    return previous;
}

GenericHandHistory::GenericHandHistory()
    : HandHistory(0, "ZQW History", "ZQW History")
{
}

GenericHandHistory::~GenericHandHistory() = default;

bool GenericHandHistory::nextLine(wxString line)
{
    nextLineVN(line);
    return true;
}

// Summaries are recognised anywhere in the text and in any letter case, a hand just by its exact
// opening at the very start. The resulting kinds are 0 for a version 3 summary, 1 for version 4
// and 3 for hands; version 4 wins if both titles occur. A refused text leaves kind and state
// untouched.
bool GenericHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    const wxString lower = text.Lower();
    if (lower.Contains("velvane 4 tournament summary"))
        m_inputKind = 1;
    else if (lower.Contains("velvane 3 tournament summary"))
        m_inputKind = 0;
    else if (text.StartsWith("<Hand site="))
        m_inputKind = 3;
    else
        return false;
    m_state = 1;
    return true;
}

// Abandons the current hand or summary. With state 1 and no open hand, processGameInfo skips the
// remaining lines until the next header. The input kind stays, since it belongs to the whole text.
void GenericHandHistory::reset()
{
    m_state = 1;
    m_handOpen = false;
    HandHistory::reset();
}

void GenericHandHistory::nextLineVN(const wxString& line)
{
    // Empty lines are structure, not content, so they are dealt with before the state methods,
    // which therefore receive none.
    if (line.empty())
    {
        switch (m_state)
        {
        case 10:
            onTnySumEnd();
            m_state = 1;
            break;
        case 8:
            // The first empty line of a summary ends its key lines and opens the places; the next
            // one ends the summary. Two empty lines in a row before the first place would
            // therefore close it without places.
            m_state = 10;
            onLine(line);
            break;
        case 7:
            // The reader is back in its starting state before onHandEnd runs. The pot, rake and
            // jackpot values stay in their members for that call and are zeroed by the next hand
            // header.
            m_state = 1;
            m_handOpen = false;
            onHandEnd(m_pot, m_rake, false, m_badBeatJackpot);
            break;
        default:
            break;
        }
        return;
    }

    // Summary lines are kept because the summary cannot begin until its "Started" line has
    // confirmed the tournament number. The line is added before it is processed, so during
    // processing it is the last entry; the replay loop in processTnySumInfo relies on that.
    if (m_inputKind != 3 && (m_state == 1 || m_state == 8))
    {
        // A title line starts the collection afresh, so lines of an earlier summary are not
        // replayed into this one.
        if (line.Contains("Velvane"))
            m_summaryLines.release();
        m_summaryLines.add(line);
    }

    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processPlayers(line);
        break;
    case 3:
        processPreflop(line);
        break;
    case 4:
        processFlop(line);
        break;
    case 5:
        processTurn(line);
        break;
    case 6:
        processRiver(line);
        break;
    case 7:
        processSummary(line);
        break;
    case 8:
        processTnySumInfo(line);
        break;
    case 10:
        processTnySumPlace(line);
        break;
    default:
        break;
    }
    // Comes after the state method, so for a hand header onHandBegin has already been called when
    // onLine receives the line.
    onLine(line);
}

// ---- Hand text ------------------------------------------------------------------------------

void GenericHandHistory::processGameInfo(const wxString& line)
{
    if (startsWith(line, "Velvane 4 Tournament Summary") || startsWith(line, "Velvane 3 Tournament Summary"))
    {
        m_state = 8;
        m_handOpen = false;
        // Places without amounts of their own fall back on these two values, so they must not
        // survive from an earlier summary.
        m_rebuyAmount = 0;
        m_addonAmount = 0;
        return;
    }
    if (startsWith(line, "<Hand site="))
    {
        const wxString site = attribute(line, "site");
        m_currency = attribute(line, "currency");
        // The tournament number belongs to one hand: a cash hand after a tournament hand
        // must not inherit it.
        m_tourneyNumber.clear();
        // The "<Tournament " line puts its text in front of m_limit, so whatever a previous hand
        // left there has to go.
        m_limit.clear();
        m_pot = 0;
        m_rake = 0;
        m_badBeatJackpot = 0;
        m_actionBegun = false;
        m_handOpen = false;
        // The hand is begun before its site is looked up, so an unknown site is reported as an
        // error after onHandBegin. m_handOpen is still false at that point, and the rest of such a
        // hand is skipped.
        onHandBegin(attribute(line, "hand_no"), Time::LegacyParseDate(attribute(line, "date"), false), 0);

        SiteInterface* found = SiteInterfaceManager::sm_inst.getInterface(site, true);
        if (!found)
        {
            // Hands of the generic site itself are found under its own name.
            SiteInterface* generic = SiteInterfaceManager::sm_inst.getGenericInterface();
            if (site == generic->getSiteName() || site == generic->getSiteAbbr())
                found = generic;
        }
        if (!found)
        {
            // Without its site the hand cannot be stored under the right site id.
            m_state = 1;
            onError("Unable to locate interface for site: " + site);
            return;
        }
        setSiteInfo(found->getSiteID(), found->getSiteName(), found->getSiteDisplayName());
        // From here on the table, game, tournament and player lines of this hand are let through.
        m_handOpen = true;
        return;
    }
    // The rest of a hand that was abandoned (reset) or never began is skipped.
    if (!m_handOpen)
        return;
    // The lines build on each other: "<Game " uses the seat count read here, and "<Tournament "
    // extends the limit text that "<Game " assigns. A game line after the tournament line would
    // overwrite the buy-in part.
    if (startsWith(line, "<Table "))
    {
        // The table name carries entities but no percent escapes.
        m_tableName = Xml::decodeAmpersand(attribute(line, "name"));
        m_tableType = attribute(line, "type");
        m_seats = intAttribute(line, "seats");
        return;
    }
    if (startsWith(line, "<Game "))
    {
        m_gameType = attribute(line, "type");
        const wxString betType = attribute(line, "bet_type");
        const wxString bigBlind = attribute(line, "big_blind");
        const double ante = doubleAttribute(line, "ante");
        m_badBeatJackpot = doubleAttribute(line, "bbj");

        // Tables of 1 to 8 seats get a size label; with 9 or more, or no usable seat count, the
        // label is left out.
        const wxString sizePart = (m_seats >= 1 && m_seats <= 8) ? wxString::Format(" (%d max)", m_seats) : wxString();
        const wxString antePart = positive(ante) ? " Ante " + twoDecimals(ante) : wxString();
        // With big blind 2, type NL, ante 0.25 and 6 seats the text after the currency symbol is
        // "2 NL Ante 0.25 (6 max)". For FL the blind and type run together, as in "2FL".
        if (betType != "FL")
            m_limit = CurrencyManager::getSymbol(m_currency) + bigBlind + " " + betType + antePart + sizePart;
        else
            m_limit =
                CurrencyManager::getCurrencyFromCurrency(m_currency) + bigBlind + betType + " " + antePart + sizePart;
        return;
    }
    if (startsWith(line, "<Tournament "))
    {
        const wxString symbol = CurrencyManager::getSymbol(m_currency);
        m_tourneyNumber = attribute(line, "number");
        const wxString bounty = attribute(line, "bounty");
        // With $ as the symbol, a buy-in of 10, a bounty of 2 and a fee of 1 give "$10+$2+$1",
        // followed by "|" and the limit text. Without a bounty the middle part is missing, giving
        // "$10+$1".
        wxString buyin = symbol + attribute(line, "buyin") + "+";
        if (positive(wxGetAsDouble(bounty, 0)))
            buyin += symbol + bounty + "+";
        buyin += symbol + attribute(line, "entry_fee");
        m_limit = buyin + "|" + m_limit;
        return;
    }
    // The first player line shows that the header lines are complete, so the collected values are
    // reported now. The same line is then passed on, or the first player would be lost.
    if (startsWith(line, "<Player "))
    {
        onHandInfo(m_gameType, m_tableType, m_tableName, m_limit, m_tourneyNumber, m_seats);
        m_state = 2;
        processPlayers(line);
    }
}

// Reports the start of the action at most once per hand, since both processPlayers and
// processStreet may meet the "<HandAction>" line. The hand header clears the flag.
void GenericHandHistory::beginActions()
{
    if (m_actionBegun)
        return;
    m_actionBegun = true;
    onActionBegin(0);
}

void GenericHandHistory::processPlayers(const wxString& line)
{
    if (startsWith(line, "<Player "))
    {
        onPlayerInfo(intAttribute(line, "seat"), nameAttribute(line, "name"), doubleAttribute(line, "chips"), 0.0,
                     false, wxString(), 0.0);
        return;
    }
    // The prefix has no trailing blank, so "<ActionEnd " lands here too. Its missing type sends it
    // on to processPreflop, and processStreet then moves to state 7; a hand without any voluntary
    // action ends that way.
    if (startsWith(line, "<Action"))
    {
        const wxString type = attribute(line, "type");
        // The writer names the jackpot contribution "JackpotContrib", without "Post": it is
        // one of the forced bets all the same.
        if (type.StartsWith("Post") || type == "JackpotContrib")
        {
            const wxString player = nameAttribute(line, "player");
            const double amount = doubleAttribute(line, "amount");
            if (type.Contains("SB"))
                onBlindPostSmall(player, amount, 0.0);
            else if (type.Contains("BB"))
                onBlindPostBig(player, amount, 0.0);
            else if (type.Contains("DSB") || type.Contains("DB") || type.Contains("DS"))
                onBlindPostDead(player, amount);
            else if (type.Contains("Ante"))
                onAntePost(player, amount);
            else if (type.Contains("JackpotContrib"))
                onJackpotContrib(player, amount);
            return;
        }
        // The state must change before the line is handed on: processStreet reads it and may move
        // it further, and a later assignment would undo that.
        m_state = 3;
        processPreflop(line);
        return;
    }
    if (startsWith(line, "<HandAction>"))
    {
        beginActions();
        return;
    }
    if (startsWith(line, "<Cards player"))
        onDownCards(nameAttribute(line, "player"), cardsAttribute(line), true);
}

// Splits an action line into its parts and returns true when the caller should report it as a
// street action. A "returned" type is reported from here as an uncalled bet and gives false, as
// does an unknown type, which raises no event; `kind` is then left unset.
bool GenericHandHistory::parseAction(const wxString& line, wxString& player, e_action& kind, double& amount,
                                     bool& allIn)
{
    player = nameAttribute(line, "player");
    const wxString type = attribute(line, "type");
    amount = doubleAttribute(line, "amount");
    allIn = line.Contains("allin=\"true\"");
    if (type == "fold")
        kind = e_fold;
    else if (type == "check")
        kind = e_check;
    else if (type == "call")
        kind = e_call;
    else if (type == "bet")
        kind = e_bet;
    else if (type == "raise")
        kind = e_raise;
    else
    {
        if (type == "returned")
            onUncalledBet(player, amount, false);
        return false;
    }
    return true;
}

// Shared by the four streets: `street` selects the event for an action, while m_state decides how
// a board line is taken. The callers keep the two in step, with street 0 for state 3 up to street
// 3 for state 6.
void GenericHandHistory::processStreet(const wxString& line, int street)
{
    // The blank after "<Action" keeps "<ActionEnd " out of this branch.
    if (startsWith(line, "<Action "))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (!parseAction(line, player, kind, amount, allIn))
            return;
        const unsigned long long noFlags = ~0ULL;
        switch (street)
        {
        case 0:
            onPreflopAction(player, kind, amount, allIn, noFlags);
            break;
        case 1:
            onFlopAction(player, kind, amount, allIn, noFlags);
            break;
        case 2:
            onTurnAction(player, kind, amount, allIn, noFlags);
            break;
        default:
            onRiverAction(player, kind, amount, allIn, noFlags);
            break;
        }
        return;
    }
    if (startsWith(line, "<Cards "))
    {
        // Down cards never start a street.
        if (startsWith(line, "<Cards player"))
            return;
        // A board line during preflop opens the flop and is read again in state 4. The state has
        // moved on, so the second pass cannot return here. If the line is a turn card, that pass
        // advances once more to state 5 and reports the turn.
        if (m_state == 3)
        {
            m_state = 4;
            processFlop(line);
            return;
        }
        // The further boards of a hand run more than once carry no event.
        if (intAttribute(line, "run2x") > 0)
            return;
        const wxString type = attribute(line, "type");
        const Array<wxString> cards = cardsAttribute(line);
        // The street changes on the card's type alone, before the cards are counted, so the
        // actions that follow go to the new street even if the card itself is not reported.
        if (m_state == 4 && type == "Turn")
        {
            m_state = 5;
            processTurn(line);
            return;
        }
        if (m_state == 5 && type == "River")
        {
            m_state = 6;
            processRiver(line);
            return;
        }
        // A board is reported when its type fits the state and the number of cards is right; the
        // indexing depends on that count. Other board lines are passed over silently.
        if (m_state == 4 && type == "Flop" && cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (m_state == 5 && type == "Turn" && cards.getCount() == 1)
            onTurn(cards[0], 0);
        else if (m_state == 6 && type == "River" && cards.getCount() == 1)
            onRiver(cards[0], 0);
        return;
    }
    // Can come on any street, for instance after everyone folds before the flop. The line is
    // passed on because it also carries the pot.
    if (startsWith(line, "<ActionEnd "))
    {
        m_state = 7;
        processSummary(line);
        return;
    }
    // After a straddle the preflop state begins before the "<HandAction>" line; the
    // action must still begin.
    if (startsWith(line, "<HandAction>"))
        beginActions();
}

void GenericHandHistory::processPreflop(const wxString& line)
{
    processStreet(line, 0);
}

void GenericHandHistory::processFlop(const wxString& line)
{
    processStreet(line, 1);
}

void GenericHandHistory::processTurn(const wxString& line)
{
    processStreet(line, 2);
}

void GenericHandHistory::processRiver(const wxString& line)
{
    processStreet(line, 3);
}

// Collects the totals that nextLineVN hands to onHandEnd once the closing empty line arrives.
void GenericHandHistory::processSummary(const wxString& line)
{
    if (startsWith(line, "<ActionEnd "))
        m_pot = doubleAttribute(line, "pot");
    if (startsWith(line, "</HandAction"))
        onActionEnd();
    else if (startsWith(line, "<Winner "))
    {
        const double rake = doubleAttribute(line, "rake");
        // Rake is added up over the winner lines: 1.50 on one and 0.50 on another give 2.00 for
        // the hand.
        m_rake += rake;
        onWinner(nameAttribute(line, "player"), doubleAttribute(line, "amount"), false, false, -1);
    }
    else if (startsWith(line, "</Hand>"))
        pushLine(wxString(), false, false);
}

// ---- Tournament summary -------------------------------------------------------------------

void GenericHandHistory::processTnySumInfo(const wxString& line)
{
    // Places may follow the key lines without an empty line between them; the state is then
    // changed here, and this first place is processed at once.
    if (startsWith(line, "Place:"))
    {
        m_state = 10;
        processTnySumPlace(line);
        return;
    }

    wxString key;
    wxString value;
    // Splits at the first colon followed by a blank, so a value may contain colons, as in a time
    // like 10:15:00. A line such as "Fee:" has no such blank and gives its key with an empty
    // value.
    const int colonBlank = line.Find(": ");
    if (colonBlank != wxNOT_FOUND)
    {
        key = line.Left(colonBlank);
        value = line.Mid(colonBlank + 2);
    }
    else
        key = line.BeforeFirst(':');

    if (key == "Site")
    {
        if (value.empty())
        {
            onError("Site is empty.");
            reset();
            return;
        }
        SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
        const int count = sites.getInterfaceCount(false);
        for (int i = 0; i < count; ++i)
        {
            SiteInterface* site = sites.getInterface(i);
            if (site->getSiteName() == value || site->getSiteDisplayName() == value)
            {
                m_summarySite = site;
                setSiteInfo(site->getSiteID(), site->getSiteName(), site->getSiteDisplayName());
                return;
            }
        }
        onError("Unable to locate interface for site: " + value);
        // Back in state 1 with no open hand, the remaining lines of this summary are ignored.
        m_state = 1;
    }
    else if (key == "Game")
    {
        m_gameType = value;
        if (value == "Unknown")
        {
            onError("Game type is unknown.");
            reset();
        }
        else if (value == "Omaha")
            m_gameType = "Omaha Hi";
    }
    else if (key == "Tournament #")
        m_tourneyNumber = value;
    else if (key == "Started")
    {
        // Kept as text because onTnySumWhen needs start and finish together, and the finish comes
        // on a later line.
        m_startText = value;
        if (!m_summarySite)
        {
            // The number can only be confirmed by the summary's site.
            onError("Site is empty.");
            reset();
            return;
        }
        // Needs the site and the tournament number from earlier lines. Input kind 0 is passed on
        // as major version 3, the other summaries as 4. An empty result means the number could not
        // be confirmed, and the summary is given up.
        const wxString number = m_summarySite->fixGenericTourneyNum(
            m_tourneyNumber, Time::LegacyParseDate(value, false), m_inputKind == 0 ? 3 : 4);
        if (number.empty())
        {
            onError("This summary must be imported after the hands #" + m_tourneyNumber);
            reset();
            return;
        }
        m_tourneyNumber = number;
        // Must precede the replay, so that the collected lines arrive inside a summary that has
        // begun.
        onTnySumBegin(m_tourneyNumber, false, true, false, true, false);
        // The lines read so far belong to the summary; this one goes out with the rest.
        for (int i = 0; i + 1 < m_summaryLines.getCount(); ++i)
            onLine(m_summaryLines[i]);
    }
    else if (key == "Finished")
        onTnySumWhen(Time::LegacyParseDate(m_startText, false), Time::LegacyParseDate(value, false));
    else if (key == "Buyin")
        m_buyinText = value;
    else if (key == "Fee")
        m_feeText = value;
    else if (key == "Bounty")
        onTnySumBounty(convertCurrencyToDollars(value));
    else if (key == "Rebuy")
    {
        m_rebuyAmount = convertCurrencyToDollars(value);
        onTnySumRebuy(m_rebuyAmount);
    }
    else if (key == "Addon")
    {
        m_addonAmount = convertCurrencyToDollars(value);
        onTnySumAddon(m_addonAmount);
    }
    else if (key == "Table Type")
        processTableType(value);
    else if (key == "Tourney Type")
    {
        // Works on a copy, so the lookup runs without the lock. With no lookup installed the type
        // is reported as 0. The game type has to come from an earlier "Game" line.
        const Lookups lookups = currentLookups();
        onTnySumTourneyType(lookups.tourneyType ? lookups.tourneyType(value) : 0, m_gameType);
    }
    else if (key == "Players")
        onTnySumPlayerCount(wxGetAsInt(value, 10, 0));
    else if (key == "Prize Pool")
        onTnySumPrizePool(convertCurrencyToDollars(value));
}

// Reports the buy-in and then the table type. It uses the texts of the "Buyin" and "Fee" lines,
// which therefore have to come before "Table Type".
void GenericHandHistory::processTableType(const wxString& value)
{
    wxString description = value;
    const double buyin = convertCurrencyToDollars(m_buyinText);
    const double fee = convertCurrencyToDollars(m_feeText);
    // A fee counts as large above 30 percent of the buy-in: 4 on 10 is 0.4 and does, 1 on 10 is
    // 0.1 and does not. The first test also keeps the division away from a zero buy-in.
    const bool largeFee = buyin > 0.001 && fee > 0.001 && fee / buyin > 0.3;

    if (m_inputKind == 0)
    {
        // The previous major version wrote bounty tournaments, and those whose fee was
        // large, with the bounty folded into the fee.
        if (description.Contains(kBountyFlagWord) || largeFee)
        {
            // With the flag word alone, the buy-in is reported with "-1" in place of the fee text.
            // With a large fee, no buy-in is reported from here.
            if (!largeFee)
                onTnySumBuyin(m_buyinText, wxString::Format("%d", -1), false);
            // The word is added once and set off by a blank if the description already has text,
            // so the lookup below sees the tournament marked as a bounty one.
            if (!description.Contains(kBountyFlagWord))
                description += description.empty() ? wxString(kBountyFlagWord) : " " + wxString(kBountyFlagWord);
        }
        else
            onTnySumBuyin(m_buyinText, m_feeText, false);
    }
    else
        onTnySumBuyin(m_buyinText, m_feeText, false);

    // A negative id means the description is not known yet. It is then taken apart and added as a
    // new table type; if that fails too, the table type goes unreported, but the summary
    // continues.
    int id = HandHistoryDatabase::tableTypeId(description);
    if (id < 0)
    {
        int tables = 0;
        int seats = 0;
        wxString speed;
        wxString flags;
        HandHistoryDatabase::tourneyTableTypeInfo(description, tables, seats, speed, flags);
        id = HandHistoryDatabase::addTableType(description, tables, seats, speed, flags);
        if (id < 0)
        {
            onInfo("Tourney Table Type detect error:" + description);
            return;
        }
    }
    onTnySumTableType(id);
}

void GenericHandHistory::processTnySumPlace(const wxString& line)
{
    if (!startsWith(line, "Place: "))
        return;
    // Fields are cut at a comma followed by a blank. The added blank completes that separator for
    // a last field that ends in a bare comma.
    const wxString text = line + " ";
    auto field = [&text](const char* label) {
        return wxGetBetween(text, wxString(label), ", ", 0, 0).Strip(wxString::both);
    };

    const wxString player = field("Player: ");
    if (player.empty())
        return;
    const wxString bounties = field("Bounties: ");
    int bountyCount = 0;
    double bountyAmount = 0;
    // The bounty amount is read just when a count other than "0" is given, so otherwise both
    // values stay 0 and no bounty event follows.
    if (!bounties.empty() && bounties != "0")
    {
        bountyCount = wxGetAsInt(bounties, 10, 0);
        bountyAmount = convertCurrencyToDollars(field("Bounties Amt: "));
    }
    onTnySumPlace(player, wxGetAsInt(field("Place: "), 10, 0), convertCurrencyToDollars(field("Won: ")),
                  field("Satellite: ") == "true", bountyCount, false);
    if (bountyAmount > 0.001)
        onTnySumBounty(bountyAmount);

    const wxString rebuys = field("Rebuys: ");
    // The test is for the field's presence, so "Rebuys: 0" still raises the event, with a count of
    // 0.
    if (!rebuys.empty())
    {
        const wxString amount = field("Rebuys Amt: ");
        // An amount on the place line takes precedence; otherwise the amount of the summary's
        // "Rebuy" line is used, which is 0 if there was none. Count and amount are passed
        // separately, not multiplied here.
        onTnySumRebuys(player, wxGetAsInt(rebuys, 10, 0),
                       amount.empty() ? m_rebuyAmount : convertCurrencyToDollars(amount), 0.0, false);
    }
    const wxString addons = field("Addons: ");
    if (!addons.empty())
    {
        // Add-ons follow the same rule as rebuys, falling back on the summary's "Addon" amount.
        const wxString amount = field("Addons Amt: ");
        onTnySumAddons(player, wxGetAsInt(addons, 10, 0),
                       amount.empty() ? m_addonAmount : convertCurrencyToDollars(amount), 0);
    }
}
