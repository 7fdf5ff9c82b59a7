/*
 * Reads hand records written as JSON-like text and reports them to the HandHistory parser, finding
 * fields by text search instead of a JSON parser. m_section leads from the header through seats
 * and the streets to the summary, which closes the hand and returns to the header. All-in lines
 * before the deal may be antes or blinds, so they are held and replayed as the right kind once
 * that is known. Amounts per player are tracked to turn street totals into call sizes. Separate
 * static functions look into an SQLite store to tell its currency.
 */
#include "Sites/Boss/SvenskaRecordReader.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/SQLiteConnection.h"

namespace
{
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

bool contains(const wxString& text, const wchar_t* part)
{
    return text.find(part) != wxString::npos;
}

// The "link" values of the text, in order.
Array<wxString> linkCards(const wxString& text)
{
    Array<wxString> cards;
    for (const wxString& card : vnTokenizeBetween(text, L"link\":\"", L"\"", false))
        cards.add(card);
    return cards;
}

Array<wxString> cardNames(const Array<wxString>& codes)
{
    Array<wxString> names;
    for (const wxString& code : codes)
        names.add(SvenskaRecordReader::cardName(code));
    return names;
}

const wchar_t* const GAME_INFO_LOG = L"BossHandHistory::processGameInfoSvenska";
const wchar_t* const MISPLACED_LOG = L"BossHandHistory (HAND HISTORY ERROR)";
}

SvenskaRecordReader::SvenskaRecordReader(HandHistory& parser, Host host)
    : m_parser(parser)
    , m_host(host)
    , m_euroSymbol(CurrencyManager::sm_eur)
    , m_kronaSymbol(CurrencyManager::getSymbol(L"SEK"))
{
}

// Codes 0 to 51 run through the 13 ranks suit by suit: 25 has rank index 25 % 13 = 12, 'A', and
// suit index 25 / 13 = 1, 'd', so it is "Ad". Codes that are not numbers come back unchanged, and
// numbers outside the range give "XX".
wxString SvenskaRecordReader::cardName(const wxString& code)
{
    if (code.empty() || !code.IsNumber())
        return code;
    long index = -1;
    if (!code.ToLong(&index) || index < 0 || index > 51)
        return L"XX";
    static const wchar_t ranks[] = L"23456789TJQKA";
    static const wchar_t suits[] = L"cdhs";
    wxString name;
    name += ranks[index % 13];
    name += suits[index / 13];
    return name;
}

// Cuts the name at its first blank: "abc def" becomes "abc". A name that starts with a blank is
// left alone, as cutting would empty it. The maps of amounts and cards use the shortened name as
// key, so lookups must shorten it too.
void SvenskaRecordReader::repairPlayerName(wxString& name)
{
    const size_t blank = name.find(L' ');
    if (blank != wxString::npos && blank > 0)
        name = name.Left(blank);
}

// Returns an empty text when the store can't be opened, the query fails or there is no row.
wxString SvenskaRecordReader::firstStoredRecord(const wxString& file)
{
    SQLiteConnection store;
    wxString error;
    if (!store.connectReadOnly(file, error))
    {
        logMessage(L"SvenskaRecordReader", L"Store not readable: " + error);
        return wxString();
    }
    wxString record;
    {
        SmartPointer<ResultSet> rows = store.execute(L"SELECT xml_data FROM hands_data", error, nullptr);
        if (!rows || !rows->next())
            return wxString();
        record = rows->getString(0);
    }
    store.disconnect();
    return record;
}

// Judges the whole store by its first record.
bool SvenskaRecordReader::isCanadianStore(const wxString& file)
{
    return contains(firstStoredRecord(file), L"\"tableCurrency\":\"CAD\"");
}

bool SvenskaRecordReader::isSvenskaSpelStore(const wxString& file)
{
    const wxString record = firstStoredRecord(file);
    // A record without a currency field, and so also an empty one from an unreadable store, is
    // accepted by neither this check nor isCanadianStore.
    return !contains(record, L"\"tableCurrency\":\"CAD\"") && contains(record, L"\"tableCurrency\":\"");
}

// Adds one more flag while onRetry() is 0 or 1; from 2 on the hand begins with the plain action
// flags.
unsigned long long SvenskaRecordReader::beginFlags()
{
    return m_actionFlags | (m_parser.onRetry() < 2 ? 0x200ull : 0ull);
}

void SvenskaRecordReader::nextLineSvenska(const wxString& line)
{
    switch (m_section)
    {
    case headerSection:
        processGameInfoSvenska(line);
        break;
    case seatsSection:
        processPlayersSvenska(line, true);
        break;
    case preflopSection:
    case flopSection:
    case turnSection:
    case riverSection:
        processStreetSvenska(line, m_section);
        break;
    case summarySection:
        processSummarySvenska(line);
        break;
    default:
        break;
    }
    m_parser.onLine(line);
}

// ---- Header ----------------------------------------------------------------------------

void SvenskaRecordReader::processGameInfoSvenska(const wxString& line)
{
    // Lines without an "id" field are skipped, and the reader stays in the header section.
    if (!contains(line, L"\"id\""))
        return;
    m_handNumber = between(line, L"\"handId\":\"", L"\",");
    // "table-12.hand.5" becomes "12-5".
    m_handNumber.Replace(L".hand.", L"-");
    m_handNumber.Replace(L"table-", wxString());

    const wxString type = between(line, L"\"gameType\":\"", L"\",");
    if (contains(type, L"HOLDEM"))
        m_gameTypeText = L"Holdem";
    else if (contains(type, L"OMAHA"))
        m_gameTypeText = contains(type, L"HI/LO") ? L"Omaha Hi/Lo" : L"Omaha Hi";
    else
    {
        m_parser.onFileWarning(L"Unknown Game Type: " + between(line, L"gameType\":\"", L"\""));
        m_section = headerSection;
        m_parser.reset();
        return;
    }
    const wxString tableName = between(line, L"\"table\":\"", L"\",");
    m_currencyText = between(line, L"\"tableCurrency\":\"", L"\",");

    const wxString limit = between(line, L"\"limit\":\"", L"\",");
    wxString suffix;
    if (limit == L"No Limit")
        suffix = L" NL";
    else if (limit == L"Pot Limit")
        suffix = L" PL";
    else
        logMessage(GAME_INFO_LOG, L"UNK limit type:" + limit);

    const bool tournament = contains(line, L"\"tournamentTable\":true");
    if (tournament)
    {
        // The prefix is dropped, so "TRN_123" is reported as "123".
        m_tournamentNumber = between(line, L"\"tableTourneyId\":\"", L"\",");
        m_tournamentNumber.Replace(L"TRN_", wxString());
    }
    else
    {
        // A cash hand read after a tournament hand is no part of that tournament.
        m_tournamentNumber.clear();
    }
    const wxString tableType = tournament ? L"Tournament" : L"Cash";

    const wxString stake = between(line, L"\"stake\":\"", L"\",");
    m_limitText = stake;
    // The stake normally reads "small/big". Without it the separate "small" and "large" fields are
    // used, provided both are filled. With other than two parts an error is reported, the hand
    // goes on and the raw stake text remains the limit.
    wxStringArray tokens = wxTokenize(stake, L"/", false);
    if (tokens.isEmpty())
    {
        const wxString small = between(line, L"\"small\":\"", L"\",");
        const wxString large = between(line, L"\"large\":\"", L"\",");
        if (!small.empty() && !large.empty())
        {
            tokens.add(small);
            tokens.add(large);
        }
    }
    if (tokens.getCount() != 2)
        m_parser.onError(L"Bad Limit:" + stake);
    else
    {
        // Whole amounts lose their ".0": "0.5/1.0" in a No Limit game becomes "0.5/1 NL". An
        // amount such as "0.5" stays as it is.
        for (int i = 0; i < 2; ++i)
            if (tokens[i].EndsWith(L".0"))
            {
                tokens[i].Replace(L".0", wxString());
                if (m_tournamentNumber.empty() && (m_currencyText == L"SEK" || m_currencyText.empty()))
                    tokens[i] = m_kronaSymbol + tokens[i];
            }
        m_limitText = tokens[0] + L"/" + tokens[1] + suffix;
        const wxString ante = between(line, L"\"ante\":\"", L"\",");
        if (wxGetAsDouble(ante, 0) > 0.001)
            m_limitText += L" Ante " + ante;
    }

    wxString date = between(line, L"\"date\":\"", L"\",");
    // Thirteen digits are milliseconds since 1970; the first ten are the seconds that time_t
    // takes, so 1430789690123 becomes 1430789690.
    if (date.length() == 13)
        date = date.Left(10);
    const int seconds = wxGetAsInt(date, 10, 0);
    const wxDateTime start = seconds == -1 ? wxDateTime() : wxDateTime(static_cast<time_t>(seconds));

    wxString symbol = L"$";
    if (m_currencyText == L"EUR")
        symbol = m_euroSymbol;
    else if (m_currencyText == L"TRY")
        symbol = L"TL";
    else if (m_currencyText == L"SEK")
        symbol = L"kr";
    else if (m_currencyText == L"CAD")
        symbol = L"C$";

    if (tournament)
    {
        // For this host a tournament limit gets a zero buy-in in front, as in "$0+$0|10/20 NL".
        if (m_host == bossHost)
            m_limitText = symbol + L"0+" + symbol + L"0|" + m_limitText;
    }
    else
    {
        // No limit and pot limit cash games are named by the big blind alone: "0.5/1 NL" in euros
        // becomes "1 NL" and then gets the euro symbol in front, unless the text already starts
        // with it. Limits without such a suffix keep both amounts.
        if ((contains(m_limitText, L" NL") || contains(m_limitText, L"PL")) && contains(m_limitText, L"/"))
        {
            m_limitText = m_limitText.AfterFirst(L'/');
            if (!m_limitText.StartsWith(symbol))
                m_limitText = symbol + m_limitText;
        }
        m_limitText.Replace(L".00", wxString());
    }

    m_parser.onHandBegin(m_handNumber, start, beginFlags());
    m_parser.onHandInfo(m_gameTypeText, tableType, tableName, m_limitText, m_tournamentNumber, 0);
    // -1 stands for a hand without antes; otherwise this counts the antes read so far. Comparing
    // it with m_playerCount later tells whether an all-in line can still be an ante.
    m_anteCount = contains(line, L"\"ante\":") ? 0 : -1;

    // State of the previous hand must be gone before the seats are read, as blinds are classified
    // by whether m_smallBlind and m_bigBlind are still 0.
    m_totalPot = m_rake = m_jackpotAmount = m_smallBlind = m_bigBlind = m_pendingDeadAmount = 0;
    m_playerCount = 0;
    m_playerAmounts.clear();
    m_heldLines = Array<wxString>();
    m_winners = Array<NamedAmount>();
    m_playerCards.clear();
    m_heldBigBlindLine.clear();
    m_pendingDeadName.clear();
    m_dealSeen = false;
    m_section = seatsSection;
}

// ---- Seats, blinds, antes and the deal -------------------------------------------------

void SvenskaRecordReader::processPlayersSvenska(const wxString& line, bool hold)
{
    if (contains(line, L"STATE_PLAYING") || contains(line, L"STATE_SITOUT"))
    {
        wxString name = between(line, L"\"name\":\"", L"\",");
        repairPlayerName(name);
        wxString amount = between(line, L"\"amount\":\"", L"\",");
        // When the amount is the last field, no comma follows its closing quote, so the shorter
        // end mark is tried.
        if (amount.empty())
            amount = between(line, L"\"amount\":\"", L"\"");
        const int seat = wxGetAsInt(between(line, L"\"seat\":\"", L"\","), 10, 0);
        m_parser.onPlayerInfo(seat, name, wxGetAsDouble(amount, 0), 0, false, wxString(), 0);
        if (contains(line, L"dealer\":\"Y\""))
            m_parser.onSeatButton(seat);
        // Players sitting out are counted too.
        ++m_playerCount;
        return;
    }
    if (contains(line, L"BLINDS\""))
    {
        wxString name = between(line, L"\"player\":\"", L"\",");
        repairPlayerName(name);
        // The end mark depends on the field order: with "bankRoll" after "value" the amount is
        // followed by a quote and a comma, otherwise the quote alone ends it.
        const size_t bankRoll = line.find(L"bankRoll");
        const size_t value = line.find(L"value");
        const wxString end = (bankRoll == wxString::npos || bankRoll < value) ? L"\"" : L"\",";
        const double amount = wxGetAsDouble(between(line, L"\"value\":\"", end), 0);
        if (contains(line, L"HAND_BB"))
        {
            // The first big blind after a small blind is the real one, and a further one is dead.
            // With blinds of 1 and 2, a third player posting 2 gets a dead blind of 2. A big blind
            // read before the small one is held for processQueuedBlinds.
            if (m_bigBlind > 0.001)
                m_parser.onBlindPostDead(name, amount);
            else if (m_smallBlind > 0.001)
            {
                m_parser.onBlindPostBig(name, amount, 0);
                m_bigBlind = amount;
            }
            else
                m_heldBigBlindLine = line;
            // Remembered as money already put in, which parseActionSvenska subtracts from a later
            // call.
            m_playerAmounts[name.ToStdWstring()] = amount;
        }
        else if (contains(line, L"HAND_SB"))
        {
            m_parser.onBlindPostSmall(name, amount, 0);
            m_smallBlind = amount;
            m_playerAmounts[name.ToStdWstring()] = amount;
        }
        else if (contains(line, L"HAND_DB") || contains(line, L"HAND_DSB"))
        {
            // A dead small blind that comes before the small blind waits here and is posted right
            // after the action begins.
            if (contains(line, L"HAND_DSB") && m_smallBlind < 0.001)
            {
                m_pendingDeadName = name;
                m_pendingDeadAmount = amount;
            }
            else
            {
                m_parser.onBlindPostDead(name, amount);
                m_playerAmounts[name.ToStdWstring()] = amount;
            }
        }
        else
            m_parser.onError(L"UNK Blind:" + line);
        return;
    }
    if (contains(line, L"HAND_ANTE"))
    {
        // An ante line shows that the all-in lines held so far were antes as well. They are
        // replayed first to keep the order. The list is emptied before the replay, and hold =
        // false keeps the replayed antes from running this loop again.
        if (hold)
        {
            const Array<wxString> held = m_heldLines;
            m_heldLines = Array<wxString>();
            for (wxString h : held)
            {
                h.Replace(L"ACTION_ALLIN", L"HAND_ANTE");
                processPlayersSvenska(h, false);
            }
        }
        wxString name = between(line, L"\"player\":\"", L"\",");
        repairPlayerName(name);
        const size_t key = line.find(L"\"value\":\"");
        double amount = 0;
        if (key != wxString::npos)
        {
            // The end mark is looked for from the value on, as a comma earlier in the line says
            // nothing about how the value ends.
            const wxString rest = line.Mid(key);
            amount = wxGetAsDouble(between(rest, L"\"value\":\"", contains(rest, L"\",") ? L"\"," : L"\""), 0);
        }
        m_parser.onAntePost(name, amount);
        ++m_anteCount;
        return;
    }
    if (contains(line, L"HAND_DEAL"))
    {
        // From here on all-in lines are no longer held. The queue is worked off before the cards,
        // so that forced bets are posted ahead of them.
        m_dealSeen = true;
        processQueuedBlinds();
        playerCardsSvenska(line);
        return;
    }
    if (!contains(line, L"ACTION"))
        return;
    if (contains(line, L"ACTION_ALLIN"))
    {
        // Before the deal an all-in may be an ante, a blind or part of neither, so the decision is
        // put off. A replay passes hold = false and goes on to the choice below.
        if (hold && !m_dealSeen)
        {
            m_heldLines.add(line);
            return;
        }
        // With no big blind yet, the all-in is taken as the next missing forced bet: the small
        // blind first, then the big blind if no antes are due or all players have paid theirs, and
        // otherwise an ante. Replacing ACTION_ALLIN and adding the "kind" text sends the line into
        // the matching branch above, so the call does not come back here.
        if (m_bigBlind < 0.001)
        {
            if (m_smallBlind < 0.001)
            {
                wxString blind = line;
                blind.Replace(L"ACTION_ALLIN", L"HAND_BLINDS");
                processPlayersSvenska(blind + L" \"kind\":\"HAND_SB\",", true);
                return;
            }
            if (m_smallBlind > 0.001)
            {
                if (m_anteCount == -1 || m_anteCount == m_playerCount)
                {
                    if (hold)
                        processQueuedBlinds();
                    wxString blind = line;
                    blind.Replace(L"ACTION_ALLIN", L"HAND_BLINDS");
                    processPlayersSvenska(blind + L" \"kind\":\"HAND_BB\",", true);
                    return;
                }
                m_parser.onActionBegin(beginFlags());
                wxString ante = line;
                ante.Replace(L"ACTION_ALLIN", L"HAND_ANTE");
                processPlayersSvenska(ante, true);
                return;
            }
        }
    }
    // The first real action opens the betting. The line is passed on to the street method, because
    // it is itself the first preflop action.
    m_parser.onActionBegin(beginFlags());
    if (!m_pendingDeadName.empty())
        m_parser.onBlindPostDead(m_pendingDeadName, m_pendingDeadAmount);
    m_section = preflopSection;
    processStreetSvenska(line, preflopSection);
}

void SvenskaRecordReader::processQueuedBlinds()
{
    if (contains(m_heldBigBlindLine, L"HAND_SB"))
    {
        const wxString held = m_heldBigBlindLine;
        processPlayersSvenska(held, true);
        m_heldBigBlindLine.clear();
    }
    // The list is copied and emptied first, since the replay goes through processPlayersSvenska,
    // which works with the same member.
    const Array<wxString> held = m_heldLines;
    m_heldLines = Array<wxString>();
    // Of two or more held all-ins the first is the small and the second the big blind; the rest
    // are replayed unchanged.
    if (held.getCount() >= 2)
    {
        for (int i = 0; i < held.getCount(); ++i)
        {
            wxString h = held[i];
            if (i == 0)
            {
                h.Replace(L"ACTION_ALLIN", L"HAND_BLINDS");
                h += L" \"kind\":\"HAND_SB\",";
            }
            else if (i == 1)
            {
                h.Replace(L"ACTION_ALLIN", L"HAND_BLINDS");
                h += L" \"kind\":\"HAND_BB\",";
            }
            processPlayersSvenska(h, false);
        }
    }
    else if (held.getCount() == 1)
    {
        wxString h = held[0];
        // A single held all-in is an ante while antes are still due: five antes read for six
        // players make it the sixth. Otherwise it stays an all-in, and the blinds already known
        // decide its kind.
        if (!(m_anteCount < 0 || m_anteCount >= m_playerCount))
            h.Replace(L"ACTION_ALLIN", L"HAND_ANTE");
        processPlayersSvenska(h, false);
    }
    // The held big blind comes after the held all-ins, because one of them may have been the small
    // blind it was waiting for.
    if (!m_heldBigBlindLine.empty())
    {
        const wxString bigBlind = m_heldBigBlindLine;
        processPlayersSvenska(bigBlind, true);
        m_heldBigBlindLine.clear();
    }
}

void SvenskaRecordReader::playerCardsSvenska(const wxString& line)
{
    const Array<wxString> cards = linkCards(line);
    const int expected = m_gameTypeText == L"Holdem" ? 2 : 4;
    // A wrong number of cards is reported but does not stop the method. A first card "b" does, and
    // nothing is stored for the player.
    if (cards.getCount() != expected)
        m_parser.onError(line);
    if (cards.isEmpty() || cards[0] == L"b")
        return;
    wxString name = between(line, L"player\":\"", L"\"");
    repairPlayerName(name);
    // The codes are kept as written and turned into names when needed, so showCardsSvenska can use
    // them in place of the cards on its line.
    m_playerCards[name.ToStdWstring()] = cards;
    m_parser.onDownCards(name, cardNames(cards), true);
}

// ---- Streets, actions and the summary --------------------------------------------------

void SvenskaRecordReader::processStreetSvenska(const wxString& line, int street)
{
    wxString name;
    HandHistory::e_action kind = HandHistory::e_action(0);
    double amount = 0;
    bool allIn = false;
    // parseActionSvenska returns false for lines it has dealt with itself, such as jackpots and
    // adjustments; those must not be reported as street actions.
    if (actionLineSvenska(line))
    {
        if (parseActionSvenska(line, name, kind, amount, allIn))
        {
            switch (street)
            {
            case preflopSection:
                m_parser.onPreflopAction(name, kind, amount, allIn, m_actionFlags);
                break;
            case flopSection:
                m_parser.onFlopAction(name, kind, amount, allIn, m_actionFlags);
                break;
            case turnSection:
                m_parser.onTurnAction(name, kind, amount, allIn, m_actionFlags);
                break;
            default:
                m_parser.onRiverAction(name, kind, amount, allIn, m_actionFlags);
                break;
            }
        }
        return;
    }
    // The river has no next board. The section is checked as well because actionLineSvenska may
    // have just moved to the summary while reading this line.
    if (street == riverSection || m_section == summarySection)
        return;
    const wchar_t* board = street == preflopSection ? L"BOARD_FLOP" : street == flopSection ? L"BOARD_TURN" : L"BOARD_RIVER";
    // A board line repeats the earlier cards, so 3, 4 and 5 cards are expected, and for the turn
    // and river just the last one is new.
    const int expected = street == preflopSection ? 3 : street == flopSection ? 4 : 5;
    if (!contains(line, board))
        return;
    const Array<wxString> cards = cardNames(linkCards(line));
    if (cards.getCount() == expected)
    {
        if (street == preflopSection)
            m_parser.onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == flopSection)
            m_parser.onTurn(cards[3], 0);
        else
            m_parser.onRiver(cards[4], 0);
    }
    // Call values are totals for the street, so the amounts start again at 0 on the next one. The
    // streets are consecutive section numbers, and the section moves on even if the card count was
    // wrong.
    m_playerAmounts.clear();
    m_section = street + 1;
}

// Tells whether parseActionSvenska should read the line; deal lines count, since it shows their
// cards. A showdown line ends the action, switches to the summary and is processed there at once.
bool SvenskaRecordReader::actionLineSvenska(const wxString& line)
{
    if (contains(line, L"ACTION") || contains(line, L"HAND_DEAL"))
        return true;
    if (contains(line, L"HAND_SHOWDOWN"))
    {
        m_section = summarySection;
        m_parser.onActionEnd();
        processSummarySvenska(line);
    }
    return false;
}

bool SvenskaRecordReader::parseActionSvenska(const wxString& line, wxString& name, HandHistory::e_action& kind,
                                             double& amount, bool& allIn)
{
    name = between(line, L"player\":\"", L"\"");
    repairPlayerName(name);
    amount = wxGetAsDouble(between(line, L"value\":\"", L"\""), 0);
    const std::wstring key = name.ToStdWstring();
    if (contains(line, L"ACTION_FOLD"))
        kind = HandHistory::e_action(1);
    else if (contains(line, L"ACTION_RAISE"))
    {
        kind = HandHistory::e_action(5);
        m_playerAmounts[key] = amount;
    }
    else if (contains(line, L"ACTION_CALL"))
    {
        kind = HandHistory::e_action(3);
        const double value = amount;
        // The line gives the player's total for the street, while the parser gets the difference:
        // after a big blind of 2, a call to 6 is reported as 4 and 6 is remembered. A player
        // without an entry starts at 0.
        amount = value - m_playerAmounts[key];
        m_playerAmounts[key] = value;
    }
    else if (contains(line, L"ACTION_CHECK"))
        kind = HandHistory::e_action(2);
    else if (contains(line, L"ACTION_BET"))
    {
        kind = HandHistory::e_action(4);
        m_playerAmounts[key] = amount;
    }
    else if (contains(line, L"ACTION_ALLIN"))
    {
        kind = HandHistory::e_action(6);
        allIn = true;
        m_playerAmounts[key] = amount;
    }
    else
    {
        // The adjustment names the amount that stands, so the rest is returned: 50 put in and 30
        // adjusted give an uncalled bet of 20. This happens while onRetry() is 0.
        if (contains(line, L"ACTION_ADJUSTEMENT"))
        {
            if (m_parser.onRetry() == 0)
                m_parser.onUncalledBet(name, m_playerAmounts[key] - amount, true);
        }
        else if (contains(line, L"ACTION_BBJ") || contains(line, L"ACTION_JACKPOT"))
            m_jackpotAmount = amount;
        else if (contains(line, L"HAND_DEAL"))
            showCardsSvenska(line, false);
        return false;
    }
    return true;
}

void SvenskaRecordReader::showCardsSvenska(const wxString& line, bool shown)
{
    Array<wxString> cards = linkCards(between(line, L"card\":", L"],"));
    wxString name = between(line, L"player\":\"", L"\"");
    repairPlayerName(name);
    const auto dealt = m_playerCards.find(name.ToStdWstring());
    // Cards known from the deal take precedence over those in the line.
    if (dealt != m_playerCards.end())
        cards = dealt->second;
    const int expected = m_gameTypeText == L"Holdem" ? 2 : 4;
    // The count is checked before cards[0] is read, so an empty list is dropped here.
    if (cards.getCount() != expected || cards[0] == L"b")
        return;
    m_parser.onShowdown(name, cardNames(cards), shown);
}

void SvenskaRecordReader::processSummarySvenska(const wxString& line)
{
    if (contains(line, L"win\"") && contains(line, L"player\""))
    {
        wxString name = between(line, L"player\":\"", L"\"");
        repairPlayerName(name);
        showCardsSvenska(line, false);
        const wxString win = between(line, L"win\":\"", L"\"");
        const double amount = wxGetAsDouble(win, 0);
        // The comparison is with the exact text "0.0", so players who won nothing are not reported
        // as winners. Their cards have been shown by then.
        if (win != L"0.0")
            m_parser.onWinner(name, amount, false, false, -1);
        // Players in the jackpot list also collect their pot wins, so the payout at the end is the
        // sum: 100 from the jackpot and a later win of 20 are paid out as 120.
        for (int i = 0; i < m_winners.getCount(); ++i)
            if (m_winners[i].name == name)
                m_winners[i].amount += amount;
        return;
    }
    if (contains(line, L"jackpot\""))
    {
        // Walks through the name and amount pairs. The offsets 7 and 9 are the lengths of the two
        // keys with quotes and colon, and each search goes on from the last amount. A name without
        // an amount ends the walk, with the earlier winners kept.
        size_t p = line.find(L"\"name\":");
        while (p != wxString::npos)
        {
            const size_t q = line.find(L"\"amount\":", p);
            if (q == wxString::npos)
                return;
            NamedAmount winner;
            winner.amount = wxGetAsDouble(between(line.Mid(q + 9), L"\"", L"\""), 0);
            winner.name = between(line.Mid(p + 7), L"\"", L"\"");
            m_winners.add(winner);
            p = line.find(L"\"name\":", q);
        }
        return;
    }
    if (contains(line, L"mainpot") || contains(line, L"showDown"))
    {
        const double pot = wxGetAsDouble(between(line, L"\"pot\":\"", L"\""), 0);
        if (!(m_totalPot > pot))
            m_totalPot = pot;
        const double rake = wxGetAsDouble(between(line, L"rake\":\"", L"\""), 0);
        if (!(m_rake > rake))
            m_rake = rake;
        const double mainPot = wxGetAsDouble(between(line, L"mainpot\":\"", L"\""), 0);
        const double firstSide = wxGetAsDouble(between(line, L"\"leftpot\":[\"", L"\""), 0);
        m_parser.onLine(line);
        for (const NamedAmount& w : m_winners)
            m_parser.onPayout(w.name, w.amount, 0);
        // The pot is reported differently for each onRetry() value. With a pot of 95, a rake of 5
        // and a jackpot share of 1, the value 0 gives 95 + 5 = 100, while 1 and 2 give 95 - 1 = 94
        // and differ in the third argument.
        const int retry = m_parser.onRetry();
        if (retry == 0)
        {
            // Without a "pot" field the total is built from the main pot and the first side pot:
            // 30 and 10 give 40.
            if (m_totalPot < 0.001 && !contains(line, L"\"pot\"") && mainPot != 0)
                m_totalPot = firstSide + mainPot;
            m_parser.onHandEnd(m_totalPot + m_rake, m_rake, false, m_jackpotAmount);
        }
        else if (retry == 1)
            m_parser.onHandEnd(m_totalPot - m_jackpotAmount, m_rake, true, m_jackpotAmount);
        else if (retry == 2)
            m_parser.onHandEnd(m_totalPot - m_jackpotAmount, m_rake, false, m_jackpotAmount);
        m_section = headerSection;
        m_handNumber.clear();
        return;
    }
    wxString name;
    HandHistory::e_action kind = HandHistory::e_action(0);
    double amount = 0;
    bool allIn = false;
    // Other lines still go through the action parser for its side effects, such as shown cards or
    // a jackpot amount. A real betting action is out of place after the showdown and is logged,
    // not reported.
    if (parseActionSvenska(line, name, kind, amount, allIn))
        logMessage(MISPLACED_LOG, L"Action line misplaced: " + line);
}
