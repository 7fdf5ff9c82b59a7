/*
 * Turns text lines of poker hands into calls on the HandHistory parser, one line at a time.
 * m_section picks the method that reads the next line: 1 waits for a hand start, 2 takes seats and
 * blinds, 3 to 6 are the betting rounds from preflop to river, and 7 follows the first win. Blinds
 * are queued and posted together when play starts, and board cards are remembered so that they can
 * be taken out of shown hands. Wins and rake add up to the pot that closes the hand.
 */
#include "Sites/Boss/BossNativeTextReader.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"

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

double number(const wxString& text)
{
    return wxGetAsDouble(text, 0);
}

// The texts between "Card{" and the next "}", up to the first empty one.
Array<wxString> cardsOf(const wxString& line)
{
    Array<wxString> cards;
    for (const wxString& c : vnTokenizeBetween(line, L"Card{", L"}", false))
        cards.add(c);
    return cards;
}

// The number a hand gets when its start line has no "Hand:" part. It must equal what
// processGameInfoTxt makes of the text it inserts, because processSummaryTxt compares against it:
// "999999999.hand.999" becomes "999999999-999".
const wchar_t* const PLACEHOLDER_HAND = L"999999999-999";
}

// The parser is kept by reference, so it must outlive this reader.
BossNativeTextReader::BossNativeTextReader(HandHistory& parser)
    : m_parser(parser)
    , m_symbolEur(CurrencyManager::sm_eur)
{
}

void BossNativeTextReader::nextLineNativeTxt(wxString line)
{
    // A new start line while a hand number is still set means the previous hand had no end line.
    // After the first win (section 7) its totals are known and it can be closed; earlier it is
    // reported as an error and dropped.
    if (!m_handNumber.empty() && contains(line, L"started on Table"))
    {
        if (m_section == 7)
            m_parser.onHandEnd(m_wonTotal + m_rake, m_rake, false, m_jackpotContribution);
        else
        {
            m_parser.onError(L"Unexpected end of hand");
            m_parser.onReset();
        }
        // Both the section and the number must be cleared before the line is handed back, or the
        // line would be taken for an interrupted hand again.
        m_section = 1;
        m_handNumber.clear();
        m_parser.pushLine(line, false, false);
        return;
    }
    switch (m_section)
    {
    case 1:
        if (!processGameInfoTxt(line))
            return;
        break;
    case 2:
        processPlayersTxt(line);
        break;
    case 3:
        processPreflopTxt(line);
        break;
    case 4:
    case 5:
    case 6:
        processStreetTxt(line, m_section);
        break;
    case 7:
        processSummaryTxt(line);
        break;
    default:
        break;
    }
    // The section methods have read the line by now, so this changes just the text passed to
    // onLine. The parameter is taken by value for this reason.
    line.Replace(L"\r", L"\\r");
    m_parser.onLine(line);
}

// Returns true when the caller should still pass the line to onLine, false when the line was
// handed back or the game type is unknown. The start line fills the table fields, but the hand
// itself begins with the first ";Player:" line, whose stamp gives the start time.
bool BossNativeTextReader::processGameInfoTxt(const wxString& given)
{
    if (contains(given, L"started on Table"))
    {
        wxString line = given;
        if (!contains(line, L"Hand:"))
            line = L"20150505013450;Hand: 999999999.hand.999 " + line;
        const wxString handText = between(line, L"Hand: ", L" started");
        m_tableName = between(line, L"Name: ", L" - ");
        const wxString type = between(line, L"Type: ", L" - ");
        m_currency = between(line, L"Currency: ", L" - ");
        m_gameType = between(line, L"Game Type: ", L" - ");
        m_limitType = between(line, L"Limit Type: ", L" - ");
        m_stakes = between(line, L"Stakes: ", L" - ");
        m_tourneyNumber = between(line, L"Tournament Id: ", wxString());

        // "table-12-34.hand.5" gives "12-34-5", as just the prefix is cut. Without the prefix the
        // text after the last "-" counts, so "abc-77.hand.5" gives "77-5".
        if (handText.StartsWith(L"table-"))
            m_handNumber = handText.Mid(handText.find(L"table-") + 6);
        else if (contains(handText, L"-"))
            m_handNumber = handText.AfterLast(L'-');
        else
            m_handNumber = handText;
        m_handNumber.Replace(L".hand.", L"-");
        if (m_tableName.StartsWith(L"table-"))
            m_tableName = m_tableName.Mid(6);

        // m_amountUnit scales the amounts read later in the hand: cash amounts come in cents,
        // tournament chips are taken as written.
        if (m_tourneyNumber.empty() && type != L"SCHEDULED" && type != L"SITANDGO")
            m_amountUnit = 0.01;
        else
        {
            m_amountUnit = 1;
            // A tournament without an id gets one from the date and the table part of the hand
            // text: a line starting "20150505013450" with "table-12-34.hand.5" gives
            // "20150505-12". From here on a non-empty m_tourneyNumber is what marks a tournament.
            if (m_tourneyNumber.empty())
                m_tourneyNumber = line.Left(8) + L"-" + between(handText, L"table-", L"-");
        }

        const bool noLimit = m_limitType == L"NOLIMIT";
        const bool potLimit = m_limitType == L"POTLIMIT";
        const wxString big = m_stakes.AfterFirst(L'/');
        // Stakes are named after the big blind. A euro cash game with "50/100" and NOLIMIT gives
        // 100 * 0.01 = "1.00", shortened to "1", then the euro symbol in front and " NL" behind.
        // Tournament blinds are not divided, and other combinations keep the stakes text as read.
        if (m_tourneyNumber.empty() && m_currency == L"EUR" && (noLimit || potLimit))
        {
            wxString amount = wxString::Format(L"%.2f", number(big) * 0.01);
            amount.Replace(L".00", wxString());
            m_stakes = m_symbolEur + amount + (noLimit ? L" NL" : L" PL");
        }
        else if (!m_tourneyNumber.empty() && (noLimit || potLimit))
            m_stakes = m_symbolEur + big + (noLimit ? L" NL" : L" PL");
        m_gameInfoLine = line;
        return true;
    }
    if (!contains(given, L";Player:"))
        return true;

    const wxString stamp = given.BeforeFirst(L';');
    auto part = [&stamp](size_t from, size_t length) { return wxGetAsInt(stamp.Mid(from, length), 10, 0); };
    wxDateTime start;
    // The stamp is cut by position: "20150505013450" is 5 May 2015, 01:34:50. wxDateTime counts
    // months from 0, hence the - 1; a month outside 1 to 12 leaves the start time invalid instead
    // of casting a bad enum value.
    const int month = part(4, 2);
    if (month >= 1 && month <= 12)
        start.Set(part(6, 2), wxDateTime::Month(month - 1), part(0, 4), part(8, 2), part(10, 2), part(12, 2), 0);

    // The names are translated in place, so a hand begun again without a new start line meets its
    // own results here. Those are accepted as they are, which also keeps " Hi/Lo" from being added
    // to the stakes twice.
    if (m_gameType == L"TEXASHOLDEM")
        m_gameType = L"Holdem";
    else if (m_gameType == L"OMAHAHILO")
    {
        m_gameType = L"Omaha Hi/Lo";
        m_stakes += L" Hi/Lo";
    }
    else if (m_gameType == L"OMAHA")
        m_gameType = L"Omaha Hi";
    else if (m_gameType != L"Holdem" && m_gameType != L"Omaha Hi/Lo" && m_gameType != L"Omaha Hi")
    {
        m_parser.onFileWarning(L"Unknown gametype:" + m_gameType);
        return false;
    }
    const wxString kind = m_tourneyNumber.empty() ? L"Cash" : L"Tournament";
    m_handFlags = 0x10102;
    m_parser.onHandBegin(m_handNumber, start, m_handFlags);
    m_parser.onLine(m_gameInfoLine);
    m_parser.onHandInfo(m_gameType, kind, m_tableName, m_stakes, m_tourneyNumber, 0);
    // The section and the totals must be set before the seat line is handed back, since it has to
    // be read by processPlayersTxt. m_bigBlind in particular must be 0, or that method would not
    // take it as a seat.
    m_section = 2;
    m_wonTotal = m_rake = m_jackpotContribution = m_bigBlind = 0;
    m_boardCards = Array<wxString>();
    m_pendingBlinds.clear();
    m_parser.pushLine(given, false, false);
    return false;
}

void BossNativeTextReader::processPlayersTxt(const wxString& line)
{
    // "Dealt to Player: " also contains "Player: ". Once a big blind is known such lines are no
    // longer seats and must fall through to the code that starts play.
    if (contains(line, L"Player: ") && m_bigBlind == 0)
    {
        const wxString name = between(line, L"Player: ", L" - ");
        // Seats are written from 0 and reported from 1, so "Seat: 0" becomes seat 1.
        const int seat = wxGetAsInt(between(line, L"Seat: ", L" - "), 10, 0);
        const double chips = number(between(line, L"Amount: ", L" - ")) * m_amountUnit;
        const wxString dealer = between(line, L"Dealer: ", wxString());
        m_parser.onPlayerInfo(seat + 1, name, chips, 0, false, wxString(), 0);
        if (dealer == L"Y")
            m_parser.onSeatButton(seat + 1);
        return;
    }
    if (contains(line, L"makes an Ante"))
    {
        m_parser.onAntePost(between(line, L"Player ", L" makes"), number(between(line, L"of ", wxString())) * m_amountUnit);
        return;
    }
    if (contains(line, L" Blind of "))
    {
        wxString name = between(line, L"Player ", L" paid");
        if (name.empty())
            name = between(line, L"Player ", L" pays");
        const wxString type = between(line, L" type ", wxString());
        wxString amount = between(line, L" of ", L" type");
        if (amount.empty())
            amount = between(line, L"of ", wxString());
        const double value = number(amount) * m_amountUnit;
        const std::wstring key = name.ToStdWstring();
        // A blind without a type waits in m_pendingBlinds under the player's name. A later type 0
        // line of the same player is joined with it: 50 untyped and 100 of type 0 in cents queue
        // one dead blind of 1.50. The pending amount is then zeroed so that it is not posted a
        // second time.
        if (type.empty())
            m_pendingBlinds[key] = value;
        else if (type == L"0")
        {
            const auto pending = m_pendingBlinds.find(key);
            m_queuedDeadBlinds.add({name, value + (pending == m_pendingBlinds.end() ? 0 : pending->second)});
            m_pendingBlinds[key] = 0;
        }
        else if (type == L"1")
            m_queuedSmallBlinds.add({name, value});
        else if (type == L"2")
        {
            m_queuedBigBlinds.add({name, value});
            m_bigBlind = value;
        }
        return;
    }
    // These lines can stand between seats and blinds without starting play. Without this return
    // they would flush the queues below too early.
    if (contains(line, L"jackpotAmount") || contains(line, L" limits min ") || contains(line, L"makes a buy in") ||
        contains(line, L"took seat") || contains(line, L"left seat") ||
        (contains(line, L" nickname ") && contains(line, L" Joined")))
        return;

    // A line not recognised above posts the queued blinds: small, then big, then dead ones, with
    // the last queued of a kind first. Untyped amounts left in m_pendingBlinds are posted as dead.
    for (int i = m_queuedSmallBlinds.getCount() - 1; i >= 0; --i)
        m_parser.onBlindPostSmall(m_queuedSmallBlinds[i].name, m_queuedSmallBlinds[i].amount, 0);
    m_queuedSmallBlinds = Array<NamedAmount>();
    // The count is taken before the queue is emptied because it decides below whether play begins.
    const int bigBlinds = m_queuedBigBlinds.getCount();
    for (int i = bigBlinds - 1; i >= 0; --i)
        m_parser.onBlindPostBig(m_queuedBigBlinds[i].name, m_queuedBigBlinds[i].amount, 0);
    m_queuedBigBlinds = Array<NamedAmount>();
    if (!m_queuedDeadBlinds.isEmpty() || !m_pendingBlinds.empty())
    {
        for (int i = m_queuedDeadBlinds.getCount() - 1; i >= 0; --i)
            m_parser.onBlindPostDead(m_queuedDeadBlinds[i].name, m_queuedDeadBlinds[i].amount);
        m_queuedDeadBlinds = Array<NamedAmount>();
        for (const auto& [name, amount] : m_pendingBlinds)
            if (amount > 0.0001)
                m_parser.onBlindPostDead(wxString(name), amount);
        m_pendingBlinds.clear();
    }
    // Without a queued big blind the reader stays in the seats section. Otherwise this same line
    // is read again as the first preflop line, so that no deal or action is lost.
    if (bigBlinds > 0)
    {
        m_parser.onActionBegin(0);
        m_section = 3;
        processPreflopTxt(line);
    }
}

void BossNativeTextReader::processPreflopTxt(const wxString& line)
{
    if (contains(line, L"Dealt to Player:"))
    {
        playerCardsTxt(line);
        return;
    }
    if (contains(line, L"Community Card Dealt"))
    {
        processStreetTxt(line, 3);
        return;
    }
    // Straddles are handled here because parseActionTxt does not know them and would drop the
    // line.
    if (contains(line, L"makes a Straddle"))
    {
        m_parser.onStraddle(between(line, L"Player ", L" makes"), number(between(line, L"of ", wxString())) * m_amountUnit);
        return;
    }
    processStreetTxt(line, 3);
}

// Reports a board line or an action for the given street, numbered like m_section (3 preflop to 6
// river).
void BossNativeTextReader::processStreetTxt(const wxString& line, int street)
{
    if (street != 6 && contains(line, L"Community Card Dealt"))
    {
        // The section advances even when the number of cards is wrong; the board call is then left
        // out, but later actions still land on the right street. The line holds just the new
        // cards, so three are expected for the flop and one afterwards.
        m_section = street + 1;
        Array<wxString> cards = cardsOf(line);
        const int expected = street == 3 ? 3 : 1;
        if (cards.getCount() != expected)
            return;
        fixupCards(cards);
        if (street == 3)
            m_parser.onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == 4)
            m_parser.onTurn(cards[0], 0);
        else
            m_parser.onRiver(cards[0], 0);
        for (const wxString& c : cards)
            m_boardCards.add(c);
        return;
    }
    wxString player;
    HandHistory::e_action kind = HandHistory::e_none;
    double amount = 0;
    if (!parseActionTxt(line, player, kind, amount))
        return;
    switch (street)
    {
    case 3:
        m_parser.onPreflopAction(player, kind, amount, false, m_handFlags);
        break;
    case 4:
        m_parser.onFlopAction(player, kind, amount, false, m_handFlags);
        break;
    case 5:
        m_parser.onTurnAction(player, kind, amount, false, m_handFlags);
        break;
    default:
        m_parser.onRiverAction(player, kind, amount, false, m_handFlags);
        break;
    }
}

// Returns true for folds, raises, calls, checks and bets, which the caller reports for its street.
// Other known lines take effect here through m_rake, m_wonTotal, the jackpot or a parser call, and
// return false.
bool BossNativeTextReader::parseActionTxt(const wxString& line, wxString& player, HandHistory::e_action& kind,
                                          double& amount)
{
    const auto scaledAfterOf = [&] { return number(between(line, L" of ", wxString())) * m_amountUnit; };
    if (line.EndsWith(L" Folds"))
    {
        player = between(line, L"Player ", L" Folds");
        kind = HandHistory::e_fold;
        return true;
    }
    if (contains(line, L"makes a Raise") || contains(line, L"makes a Call"))
    {
        player = between(line, L"Player ", L" makes ");
        amount = scaledAfterOf();
        kind = contains(line, L"makes a Raise") ? HandHistory::e_raise : HandHistory::e_call;
        return true;
    }
    if (contains(line, L"makes a Check"))
    {
        player = between(line, L"Player ", L" makes ");
        kind = HandHistory::e_check;
        return true;
    }
    if (contains(line, L"places a Bet"))
    {
        player = between(line, L"Player ", L" places ");
        amount = scaledAfterOf();
        kind = HandHistory::e_bet;
        return true;
    }
    // This text contains "makes an All In", so it is tested before the shorter one. Neither gives
    // an action.
    if (contains(line, L"makes an All In Adjustment"))
    {
        player = between(line, L"Player ", L" makes ");
        amount = scaledAfterOf();
        return false;
    }
    if (contains(line, L"moves a Bet of"))
    {
        player = between(line, L"Player ", L" moves ");
        amount = scaledAfterOf();
        return false;
    }
    if (contains(line, L"makes an All In"))
        return false;
    if (contains(line, L" Rake of "))
    {
        m_rake += number(between(line, L"of ", L" has ")) * m_amountUnit;
        return false;
    }
    if (contains(line, L" Win of "))
    {
        player = between(line, L"Player ", L" makes ");
        amount = number(between(line, L" of ", L" winning")) * m_amountUnit;
        m_wonTotal += amount;
        // The first win ends the action and moves to section 7. Further wins find the section
        // already changed, so onActionEnd is called once per hand while m_wonTotal keeps growing.
        if (m_section != 7)
        {
            m_parser.onActionEnd();
            m_section = 7;
        }
        m_parser.onWinner(player, amount, false, false, -1);
        return false;
    }
    if (contains(line, L"Shows Card") || contains(line, L"Shows High Hand") || contains(line, L"Shows On Hand"))
    {
        showCards(line);
        return false;
    }
    if (contains(line, L"Mucks Card"))
    {
        player = between(line, L"Player ", L" Mucks ");
        muckCards(line);
        return false;
    }
    if (contains(line, L"Contribution"))
        m_jackpotContribution = number(between(line, L"tion ", wxString())) * m_amountUnit;
    return false;
}

void BossNativeTextReader::processSummaryTxt(const wxString& line)
{
    // Reached once a win has been read. The pot is the sum of wins and rake: wins of 9.50 and a
    // rake of 0.50 close a pot of 10.00. Clearing the number marks the hand as finished for the
    // check in nextLineNativeTxt.
    if (contains(line, L"Hand: ") && contains(line, L" ended"))
    {
        if (m_handNumber == PLACEHOLDER_HAND)
        {
            m_handNumber = between(line, L"Hand: ", L" ended");
            m_handNumber.Replace(L".hand.", L"-");
            m_parser.onHandNumber(m_handNumber);
        }
        m_parser.onLine(line);
        m_parser.onHandEnd(m_wonTotal + m_rake, m_rake, false, m_jackpotContribution);
        m_section = 1;
        m_handNumber.clear();
        return;
    }
    if (contains(line, L"Shows Card"))
    {
        showCards(line);
        return;
    }
    wxString player;
    HandHistory::e_action kind = HandHistory::e_none;
    double amount = 0;
    parseActionTxt(line, player, kind, amount);
}

void BossNativeTextReader::fixupCards(Array<wxString>& cards)
{
    for (int i = 0; i < cards.getCount(); ++i)
    {
        wxString& card = cards[i];
        if (card.IsNumber())
        {
            wxString decoded;
            // Two digits make one character: "6583" splits into 65 'A' and 83 'S', and the second
            // character is lowered to give "As". "8888" gives "XX", whose X must stay upper case
            // for the hidden-card checks. An odd last digit is ignored.
            for (size_t at = 0; at + 1 < card.length(); at += 2)
            {
                wxChar c = static_cast<wxChar>(wxGetAsInt(card.Mid(at, 2), 10, 0));
                if ((at / 2) % 2 == 1 && c != L'X')
                    c = wxTolower(c);
                decoded += c;
            }
            card = decoded;
        }
        else if (card.length() >= 2 && wxIsupper(card[1]) && card[1] != L'X')
            card[1] = wxTolower(card[1]);
    }
}

void BossNativeTextReader::playerCardsTxt(const wxString& line)
{
    Array<wxString> cards = cardsOf(line);
    fixupCards(cards);
    // The count is tested first, so cards[0] exists when it is compared. Hidden cards are not
    // reported.
    if ((cards.getCount() == 2 || cards.getCount() == 4) && cards[0] != L"XX")
        m_parser.onDownCards(between(line, L"Player: ", L" Card"), cards, true);
}

// Compares by text, so the cards must have gone through fixupCards like the board cards. The
// result is in reverse order: As, Kd, 7c with 7c on the board gives Kd, As.
Array<wxString> BossNativeTextReader::notOnBoard(const Array<wxString>& cards) const
{
    Array<wxString> shown;
    for (int i = cards.getCount() - 1; i >= 0; --i)
    {
        bool onBoard = false;
        for (const wxString& b : m_boardCards)
            onBoard = onBoard || b == cards[i];
        if (!onBoard)
            shown.add(cards[i]);
    }
    return shown;
}

void BossNativeTextReader::showCards(const wxString& line)
{
    wxString name = between(line, L"Player ", L" Shows");
    if (name.empty())
        name = between(line, L"Player: ", L" Shows");
    if (name.empty())
        return;
    Array<wxString> cards;
    for (const wxString& c : vnTokenizeBetween(line, L"Card {", L"}", false))
        cards.add(c);
    if (cards.isEmpty())
        cards = cardsOf(line);
    // In a seven-card "On Hand" line the first two cards are kept as the player's own.
    if (cards.getCount() == 7 && contains(line, L"On Hand"))
    {
        Array<wxString> two;
        two.add(cards[0]);
        two.add(cards[1]);
        cards = two;
    }
    fixupCards(cards);
    const int n = cards.getCount();
    // Five cards are accepted because a shown hand may include board cards, which notOnBoard
    // removes: As Kd Ah 7c 2d on a board with Ah 7c 2d leaves Kd, As.
    if ((n == 2 || n == 4 || n == 5) && cards[0] != L"XX")
        m_parser.onShowdown(name, notOnBoard(cards), false);
}

void BossNativeTextReader::muckCards(const wxString& line)
{
    const wxString name = between(line, L"Player ", L" Mucks");
    if (name.empty())
        return;
    Array<wxString> cards;
    for (const wxString& c : vnTokenizeBetween(line, L"Card {", L"}", false))
        cards.add(c);
    if (cards.isEmpty())
        cards = cardsOf(line);
    fixupCards(cards);
    const int n = cards.getCount();
    // Five-card hands are not taken here, unlike in showCards.
    if ((n == 2 || n == 4) && cards[0] != L"XX")
        m_parser.onShowdown(name, notOnBoard(cards), true);
}
