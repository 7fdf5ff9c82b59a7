/*
 * Reads poker hand texts and reports them through the HandHistory base class. supportsHistory
 * settles the input form; game text and session text are parsed here, the two other forms are
 * passed to m_svenska and m_native. nextLineVn4 drives a section by section machine from header to
 * summary. Posts are read twice: queued while seats are listed, then replayed by beginPreflop once
 * the players have been reported. The bits of m_retry, asked for at the header, choose between
 * readings of the same text. Winners are gathered in the summary and sent by endHand.
 */
#include "Sites/Boss/BossHandHistory.h"

#include <cmath>

#include <wx/datetime.h>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
const char* const GAME_PREFIXES[] = {"BossMedia Game #", "GTech G2 Game #"};
const char* const UNEXPECTED_END = "Encountered unexpected end of hand history.";

bool isHeader(const wxString& line)
{
    return starts(line, GAME_PREFIXES[0]) || starts(line, GAME_PREFIXES[1]);
}

double dollars(const wxString& text)
{
    return markedMoney(trimmed(text));
}

// The position of the marker at or after `from`, or npos.
size_t findFrom(const wxString& text, const wxString& marker, size_t from)
{
    return from > text.length() ? wxString::npos : text.find(marker, from);
}
}

BossHandHistory::BossHandHistory()
    : HandHistory(SITE_ID, L"Boss Media", L"GTECH G2 (Boss)")
{
    for (int i = 0; i < SEATS; ++i)
    {
        m_seatNames.add(wxString());
        m_seatStacks.add(0.0);
    }
    treatAsAllowSH(true, true);
    m_euroSymbol = CurrencyManager::sm_eur;
}

BossHandHistory::~BossHandHistory() = default;

// Beyond the answer, a match sets m_inputForm, which nextLine then relies on. The tests run in
// order and the first hit decides; a ".db" file with the SQLite signature that getSvenskHandCount
// turns down is refused at once, without trying the text marks below.
bool BossHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    if (wxFindIgnoreCase(text, L"BossMedia Game #", 0) >= 0 || wxFindIgnoreCase(text, L"GTech G2 Game #", 0) >= 0)
    {
        m_inputForm = gameText;
        return true;
    }
    if (has(text, "<HISTORY") && has(text, "GAMETYPE=\"GAMETYPE_"))
    {
        m_inputForm = sessionXml;
        return true;
    }
    if (fileName.EndsWith(L".db") && text.StartsWith(L"SQLite format 3"))
    {
        if (!getSvenskHandCount(fileName))
            return false;
        m_inputForm = svenskaRecords;
        return true;
    }
    if (has(text, "GTechG2"))
    {
        m_inputForm = svenskaRecords;
        return true;
    }
    if (has(text, " Table - Name: ") || has(text, "Card Dealt to Player: ") ||
        (has(text, ";Player: ") && has(text, " Seat: ") && has(text, " Amount: ") && has(text, " Dealer: ")))
    {
        m_inputForm = nativeText;
        return true;
    }
    return false;
}

bool BossHandHistory::getSvenskHandCount(const wxString& file)
{
    return SvenskaRecordReader::isCanadianStore(file);
}

void BossHandHistory::reset()
{
    m_section = headerSection;
    m_native.resetSection();
}

bool BossHandHistory::nextLine(wxString line)
{
    // When no form has been found yet, the line itself is used for detection. Lines that match
    // nothing are dropped, and the line that matches is also parsed. With an empty file name the
    // ".db" test cannot succeed here.
    if (m_inputForm == unknownForm && !supportsHistory(wxString(), line))
        return true;
    if (m_inputForm == sessionXml || m_inputForm == gameText)
        nextLineVn4(line);
    else if (m_inputForm == svenskaRecords)
        m_svenska.nextLineSvenska(line);
    else if (m_inputForm == nativeText)
        m_native.nextLineNativeTxt(line);
    return true;
}

void BossHandHistory::nextLineVn4(wxString line)
{
    if (line.empty())
    {
        // The meaning of a blank line depends on the section. It is ignored before a header and
        // between a header and its first counted seat, closes a finished hand in the summary, and
        // elsewhere is an error because the text broke off.
        switch (m_section)
        {
        case headerSection:
            return;
        case seatsSection:
            if (m_seatCount == 0)
                return;
            onError(UNEXPECTED_END);
            m_section = headerSection;
            return;
        case summarySection:
            endHand();
            m_section = headerSection;
            return;
        default:
            onError(UNEXPECTED_END);
            m_section = headerSection;
            return;
        }
    }
    if (starts(line, "\"***"))
        line.Remove(0, 1);
    switch (m_section)
    {
    case headerSection:
        processGameInfo(line);
        break;
    case seatsSection:
        processPlayers(line);
        break;
    case preflopSection:
        processPreflop(line);
        break;
    case flopSection:
    case turnSection:
    case riverSection:
        processStreet(line, m_section);
        break;
    case summarySection:
        processSummary(line);
        break;
    default:
        break;
    }
    onLine(line);
}

// False tells the caller to leave the line alone. Lines with a mark such as " 3: " that do not
// begin with "Seat " are skipped quietly. A header in the middle of a hand is an error; the
// section is reset before the line goes back through pushLine, so that the new hand is not lost
// with the broken one.
bool BossHandHistory::verifyLine(wxString& line)
{
    static const char* const seatMarks[] = {" 1: ", " 2: ", " 3: ", " 4: ", " 5: ",
                                            " 6: ", " 7: ", " 8: ", " 9: ", " 10: "};
    if (!starts(line, "Seat "))
        for (const char* mark : seatMarks)
            if (has(line, mark))
                return false;
    if (isHeader(line))
    {
        onError(UNEXPECTED_END);
        m_section = headerSection;
        pushLine(line, false, false);
        return false;
    }
    return true;
}

void BossHandHistory::processGameInfo(wxString& line)
{
    if (!isHeader(line))
        return;
    // The last four " - " from the end, so that a table name may hold one.
    int cuts[4];
    int limit = -1;
    bool complete = true;
    for (int k = 3; k >= 0; --k)
    {
        const int at = wxFindReverse(line, L" - ", limit);
        if (at < 0)
        {
            complete = false;
            break;
        }
        cuts[k] = at;
        limit = at > 0 ? at : -2; // the next hit ends where this one begins

    }
    // In "Game #123: Oslo - North - $1/$2 - No Limit Hold'em - time - date" the cut before the
    // stakes is the fourth from the end, so the table is "Oslo - North". The colon test also makes
    // sure that the table name does not get a negative length.
    const size_t colon = line.find(L": ");
    if (!complete || colon == wxString::npos || static_cast<int>(colon) + 2 > cuts[0])
    {
        m_section = headerSection;
        onError(L"Invalid hand history line: " + line);
        return;
    }
    const wxString prefix = line.Mid(0, colon);
    m_tableName = trimmed(line.Mid(colon + 2, cuts[0] - colon - 2));
    const wxString stakesField = trimmed(line.Mid(cuts[0] + 3, cuts[1] - cuts[0] - 3));
    const wxString gameField = trimmed(line.Mid(cuts[1] + 3, cuts[2] - cuts[1] - 3));
    const wxString timeField = trimmed(line.Mid(cuts[2] + 3, cuts[3] - cuts[2] - 3));
    const wxString dateField = trimmed(line.Mid(cuts[3] + 3));
    const wxString game = gameField.Lower();
    m_handNumber = after(prefix, L"Game #");

    m_smallBlindPosted = false;
    m_bigBlindPosted = false;
    m_queuedDeadBlinds = Array<wxString>();
    // Every hand states its own cap and blinds; a header without them starts from none.
    m_capBigBlinds = 0;
    if (starts(m_tableName, "Table "))
    {
        m_tableName.Remove(0, 6);
        m_capBigBlinds = starts(m_tableName, "CAP ") ? 30 : 0;
    }
    if ((starts(m_tableName, "Practice ") || has(line, " Play Money ") || has(line, " For Fun:")) && !has(line, "$"))
    {
        m_section = headerSection;
        onFileWarning(L"Play money hands are not supported.");
        return;
    }
    // An opening bracket at the start of the table name is what marks a tournament; endHand
    // repeats the same test, so m_tableName must keep it.
    const bool tournament = starts(m_tableName, "(");
    wxString gameName;
    wxString suffix;
    if (has(game, "hold'em"))
        gameName = L"Holdem";
    else if (has(game, "omaha"))
    {
        const bool hiLo = has(game, "hi/lo");
        gameName = hiLo ? L"Omaha Hi/Lo" : L"Omaha Hi";
        suffix = hiLo ? L" Hi/Lo" : L" Hi";
    }
    else
    {
        onWarning(L"Unrecognized game type: " + gameField, false);
        m_section = headerSection;
        return;
    }
    wxString stakes = stakesField;
    if (tournament && has(stakes, " Ante"))
        stakes = before(stakes, L" Ante");
    m_smallBlind = 0;
    m_bigBlind = 0;
    if (has(stakes, "/"))
    {
        m_smallBlind = dollars(before(stakes, L"/"));
        m_bigBlind = dollars(after(stakes, L"/"));
    }
    wxString limitWord;
    if (has(game, "no limit"))
        limitWord = L" NL";
    else if (has(game, "pot limit"))
        limitWord = L" PL";
    else
    {
        // For fixed limit the two figures are bet sizes: from "$2/$4" the big blind becomes 2 and
        // the small blind 1.
        m_bigBlind = m_smallBlind;
        m_smallBlind = m_bigBlind / 2;
    }
    wxString limitText = stakes;
    if (!limitWord.empty())
    {
        if (tournament)
            limitText += limitWord;
        else
            limitText = replaced(has(stakes, "/") ? after(stakes, L"/") : stakes, L".00", L"") + limitWord;
    }
    // Turns "$.50" into "$0.50". The euro symbol is tested for being empty because the pattern
    // would then be a bare "." and "1.50" would become "10.50".
    auto leadingZeros = [this](wxString& text) {
        text = replaced(text, L"$.", L"$0.");
        if (!m_euroSymbol.empty())
            text = replaced(text, m_euroSymbol + L".", m_euroSymbol + L"0.");
    };
    leadingZeros(limitText);
    // Cutting ".00" comes after the zeros are filled in: in stakes kept whole, "$.00" passes
    // through "$0.00" to "$0", where the reverse order would leave a lone "$".
    limitText = replaced(limitText, L".00", L"");
    leadingZeros(limitText);
    limitText += suffix;

    wxString tournamentNumber;
    if (tournament)
    {
        // The number is the bracket group that ends in "), ": "(98765), Table 2" has the close at
        // 6 and the open at 0, which leaves the five characters between them. The search for the
        // open bracket cannot fail, as the name begins with one.
        const size_t close = m_tableName.find(L"), ");
        if (close != wxString::npos)
        {
            const size_t open = m_tableName.Mid(0, close).rfind(L"(");
            tournamentNumber = m_tableName.Mid(open + 1, close - open - 1);
        }
        else
            tournamentNumber = afterLast(m_tableName, L"(");
        const wxString mark = (!m_euroSymbol.empty() && has(limitText, m_euroSymbol)) ? m_euroSymbol : wxString(L"$");
        limitText = replaced(limitText, mark, L"");
        wxString buyIn;
        if (has(m_tableName, " Sit & Go"))
            buyIn = replaced(before(m_tableName, L" Sit & Go"), L" ", L"");
        if (buyIn.empty())
        {
            // Looks for a pair such as "$10 + $1 ". The text starts at the last currency mark
            // before the plus, and the search for its closing blank skips " + " and the second
            // mark, so that the blanks around the plus do not end it early.
            const size_t plus = line.find(L" + " + mark);
            if (plus != wxString::npos)
            {
                const size_t from = line.Mid(0, plus + 1).rfind(mark);
                const size_t space = findFrom(line, L" ", plus + 3 + mark.length());
                buyIn = line.Mid(from, space == wxString::npos ? wxString::npos : space - from);
            }
            else
                buyIn = wxString::Format(L"%s0+%s0", mark, mark);
        }
        limitText = buyIn + L"|" + limitText;
    }
    // "Oslo (Deep, 6 max)" is narrowed to "Deep, 6" and then to "6", which adds " (6 max)" to the
    // limit. Nine seats and more, or text that is no number, add nothing.
    const size_t maxAt = m_tableName.find(L" max");
    if (maxAt != wxString::npos)
    {
        const wxString head = m_tableName.Mid(0, maxAt);
        const size_t open = head.rfind(L"(");
        if (open != wxString::npos)
        {
            wxString inner = head.Mid(open + 1);
            if (has(inner, ", "))
                inner = afterLast(inner, L", ");
            const int seats = wxGetAsInt(trimmed(inner), 10, 0);
            if (seats >= 1 && seats <= 8)
                limitText += wxString::Format(L" (%d max)", seats);
        }
    }
    const wxString kind = tournament ? L"Tournament" : L"Cash";
    const wxDateTime start = Time::LegacyParseDate(dateField + L" " + timeField, true);
    if (!start.IsValid())
    {
        onError(L"Invalid date specified in hand history");
        m_section = headerSection;
        return;
    }
    const int year = start.GetYear();
    // A cash hand number of up to 8 characters gets a 9 in front and is padded to 15 digits:
    // "123456" becomes "900000000123456". This has to come before onHandBegin and onRetry, which
    // both take the number.
    if (!tournament && year >= 2010 && m_handNumber.length() <= 8)
        m_handNumber = wxString::Format(L"9%014d", wxGetAsInt(m_handNumber, 10, 0));
    onHandBegin(m_handNumber, start, year < 2009 ? 32 : 0);
    onHandInfo(gameName, kind, m_tableName, limitText, tournament ? tournamentNumber : wxString(), 0);
    // The bits select a reading of the hand: 1 and 2 the jackpot amount of a cash hand, 4 and 8
    // the action flags, 16 adds posts back to the stacks, 32 reports small blinds as dead, and 64
    // lets further small blinds stay live.
    m_retry = onRetry(m_handNumber);
    m_smallBlindAsDead = (m_retry & 32) != 0;
    m_jackpotRetryBits = tournament ? 0 : static_cast<unsigned>(m_retry & 3);
    if (tournament && has(line, "Cooler"))
        onTnyEndAtXPlayers(has(line, "Quick") ? 4 : 5);

    m_jackpotAmount = 0;
    // Counted up by the seat lines and down again by those of the summary, where it tells when the
    // last seat has been read.
    m_seatCount = 0;
    m_winnerCount = 0;
    m_postedBigBlind = 0;
    m_totalPot = 0;
    m_rake = 0;
    m_buttonSeat = 0;
    m_preflopBegun = false;
    m_queuedPostLines = Array<wxString>();
    m_winners = Array<NamedAmount>();
    m_straddlePlayer.clear();
    m_straddleAmount.clear();
    m_heroDealtLine.clear();
    for (int i = 0; i < SEATS; ++i)
    {
        m_seatNames[i].clear();
        m_seatStacks[i] = 0;
    }
    m_section = seatsSection;
}

Array<wxString> BossHandHistory::extractCards(const wxString& text)
{
    Array<wxString> cards;
    const size_t open = text.rfind(L"[");
    if (open == wxString::npos)
        return cards;
    wxString inner = text.Mid(open + 1);
    const size_t close = inner.find(L"]");
    if (close != wxString::npos)
        inner = inner.Mid(0, close);
    for (const wxString& card : wxTokenize(inner, L" ", false))
        cards.add(card);
    return cards;
}

wxString BossHandHistory::playerOf(const wxString& text) const
{
    // The longest seated name that the text begins with as a whole word, so that of
    // "Player1" and "Player12" the line of "Player12" is his; without one, the first name
    // the text begins with.
    wxString best;
    wxString prefix;
    for (int i = 0; i < SEATS; ++i)
    {
        const wxString& name = m_seatNames[i];
        if (name.empty() || !text.StartsWith(name))
            continue;
        if (prefix.empty())
            prefix = name;
        const bool whole = text.length() == name.length() || text[name.length()] == ' ';
        if (whole && name.length() > best.length())
            best = name;
    }
    return best.empty() ? prefix : best;
}

void BossHandHistory::addToStack(const wxString& player, double amount)
{
    for (int i = 0; i < SEATS; ++i)
        if (m_seatNames[i] == player)
        {
            m_seatStacks[i] += amount;
            return;
        }
}

// Called twice for a post: when the line is read and when beginPreflop replays it. On the first
// pass nothing is reported; with bit 16 the amount goes back on the stack, so a listed $98 and a
// $2 post give a starting stack of $100. The blind methods below follow the same pattern.
void BossHandHistory::onAntePostLocal(const wxString& player, double amount)
{
    if (firstPass())
    {
        if (m_retry & 16)
            addToStack(player, amount);
        return;
    }
    onAntePost(player, amount);
}

void BossHandHistory::onBlindPostSmallLocal(const wxString& player, double amount)
{
    if (firstPass())
    {
        if (m_retry & 16)
            addToStack(player, amount);
        return;
    }
    if (!m_smallBlindPosted || (m_retry & 64))
    {
        onBlindPostSmall(player, amount, 0.0);
        m_smallBlindPosted = true;
        return;
    }
    onBlindPostDeadLocal(player, amount);
}

void BossHandHistory::onBlindPostDeadLocal(const wxString& player, double amount)
{
    if (firstPass())
    {
        if (m_retry & 16)
            addToStack(player, amount);
        return;
    }
    // A dead post that comes before the big blind waits in the queue, and onBlindPostBigLocal
    // sends it right after the big blind.
    if (m_bigBlindPosted)
        onBlindPostDead(player, amount);
    else
        m_queuedDeadBlinds.add(wxString::Format(L"%s|%.2f", player, amount));
}

void BossHandHistory::onBlindPostBigLocal(const wxString& player, double amount)
{
    if (firstPass())
    {
        if (m_retry & 16)
            addToStack(player, amount);
        return;
    }
    onBlindPostBig(player, amount, 0.0);
    m_bigBlindPosted = true;
    for (const wxString& queued : m_queuedDeadBlinds)
    {
        // The amount follows the last "|", so a name holding one stays whole.
        const size_t bar = queued.rfind(L"|");
        if (bar != wxString::npos)
            onBlindPostDead(queued.Mid(0, bar), wxGetAsDouble(queued.Mid(bar + 1), 0));
    }
    m_queuedDeadBlinds = Array<wxString>();
}

void BossHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    // False during the replay from beginPreflop, when posts and antes are handled again but must
    // not be queued a second time.
    const bool seats = m_section == seatsSection;
    if (starts(line, "Seat "))
    {
        if (!seats)
            return;
        const size_t space = line.find(L" ");
        const size_t colon = line.find(L":", space);
        const size_t nameAt = line.find(L": ");
        const size_t open = line.rfind(L"(");
        // In "Seat 3: Bob ($20)" the name starts 2 past the colon and stops one before the last
        // "(", so a name may hold brackets. The bracket has to be at least 3 past the colon, or
        // the length of the name would be negative.
        if (colon == wxString::npos || nameAt == wxString::npos || open == wxString::npos || open < nameAt + 3)
        {
            onError(L"Invalid seat line encountered: " + line);
            m_section = headerSection;
            return;
        }
        const int seat = wxGetAsInt(line.Mid(space + 1, colon - space - 1), 10, 0);
        const wxString name = line.Mid(nameAt + 2, open - 1 - (nameAt + 2));
        const double stack = dollars(line.Mid(open + 1, line.length() - open - 2));
        // Such a seat is left out of m_seatCount too, so the countdown in the summary does not
        // wait for it.
        if (name == L"UNKNOWN")
            return;
        if (seat < 1 || seat > SEATS)
        {
            onError(L"Invalid seat number encountered: " + line);
            m_section = headerSection;
            return;
        }
        ++m_seatCount;
        m_seatNames[seat - 1] = name;
        m_seatStacks[seat - 1] = stack;
        return;
    }
    if (has(line, " posts"))
    {
        if (seats)
            m_queuedPostLines.add(line);
        const wxString player = before(line, L" posts");
        wxString rest = line.Mid(player.length() + 1);
        if (rest.EndsWith(L", and is all in"))
            rest.RemoveLast(15);
        // "posts the small blind of $1" gives the kind "small blind" and the amount "$1". The
        // short form "posts $3" has no kind and takes the amount behind the verb.
        const wxString kindText = between(rest, L" the ", L" of");
        wxString amountText = after(rest, L"of ");
        if (amountText.empty())
            amountText = after(rest, L"posts ");
        double amount = dollars(amountText);
        if (has(rest, " ante "))
        {
            onAntePostLocal(player, amount);
            return;
        }
        wxString kind = kindText;
        // A dead blind of twice the posted big blind, such as $4 after $2, is taken as a straddle.
        // beginPreflop sets m_postedBigBlind back to 0, so that the replay meets the posts under
        // the same conditions.
        if (kind == L"dead blind" && std::fabs(amount - 2 * m_postedBigBlind) < 0.0001)
            kind = L"straddle";
        if (kind == L"small blind")
        {
            if (m_smallBlindAsDead)
                onBlindPostDeadLocal(player, amount);
            else
                onBlindPostSmallLocal(player, amount);
        }
        else if (kind == L"big blind")
        {
            onBlindPostBigLocal(player, amount);
            m_postedBigBlind = amount;
        }
        else if (kind == L"straddle")
        {
            m_straddlePlayer = player;
            m_straddleAmount = amountText;
        }
        else
        {
            // A post of no kind named above that comes before the big blind covers both blinds:
            // with a small blind of 1, a post of 3 becomes a big blind of 2 and a dead post of 1.
            // After a big blind the whole amount is dead.
            if (m_postedBigBlind < 0.0001)
            {
                const double big = amount - m_smallBlind;
                onBlindPostBigLocal(player, big);
                m_postedBigBlind = big;
                amount = m_smallBlind;
            }
            onBlindPostDeadLocal(player, amount);
        }
        return;
    }
    if (has(line, " antes "))
    {
        if (seats)
            m_queuedPostLines.add(line);
        onAntePostLocal(before(line, L" antes "), dollars(after(line, L" antes ")));
        return;
    }
    if (!seats)
        return;
    auto reportCap = [this] {
        // For a cap table with a $2 big blind this is 30 * 2 = 60. The button line and the first
        // "***" line, the two regular ways out of the seats section, both call it.
        if (m_capBigBlinds > 0.001)
            onSetCap(m_capBigBlinds * m_bigBlind);
    };
    if (line.EndsWith(L" is the button"))
    {
        // The seat comes from the digits after "#", or failing that from the name before " is
        // the"; 0 remains when neither fits. beginPreflop is left to the next line, through
        // processPreflop.
        m_buttonSeat = 0;
        const size_t hash = line.find(L"#");
        if (hash != wxString::npos)
        {
            size_t end = hash + 1;
            while (end < line.length() && wxIsdigit(line[end]))
                ++end;
            if (end > hash + 1)
                m_buttonSeat = wxGetAsInt(line.Mid(hash + 1, end - hash - 1), 10, 0);
        }
        if (m_buttonSeat == 0)
        {
            const wxString player = before(line, L" is the");
            for (int i = 0; i < SEATS; ++i)
                if (!m_seatNames[i].empty() && m_seatNames[i] == player)
                {
                    m_buttonSeat = i + 1;
                    break;
                }
        }
        reportCap();
        m_section = preflopSection;
        return;
    }
    if (starts(line, "***"))
    {
        reportCap();
        // No button line: the players, posts and the action begin go out now, and the
        // line itself may already open a street or the summary.
        m_section = preflopSection;
        beginPreflop();
        checkNextSection(line);
        return;
    }
    onError(L"Invalid action line encountered.");
    m_section = headerSection;
}

// The order is players with their stacks, posts, straddle, button, action begin. The caller has
// left seatsSection by now; otherwise the replay would queue the posts again.
void BossHandHistory::beginPreflop()
{
    m_preflopBegun = true;
    m_postedBigBlind = 0;
    for (int i = 0; i < SEATS; ++i)
        if (!m_seatNames[i].empty())
            onPlayerInfo(i + 1, m_seatNames[i], m_seatStacks[i], 0.0, false, wxString(), 0.0);
    const Array<wxString> queued = m_queuedPostLines;
    for (wxString post : queued)
        processPlayers(post);
    if (!m_straddlePlayer.empty())
        onStraddle(m_straddlePlayer, dollars(m_straddleAmount));
    onSeatButton(m_buttonSeat);
    unsigned long long flags = 0x2800080;
    // With m_retry 0 the flags end as 0x2840280, with bit 8 alone as 0x2800284; with bit 4 alone
    // neither of the two choices below is added.
    if (m_retry != 127)
        flags |= 0x200;
    const bool four = (m_retry & 4) != 0;
    const bool eight = (m_retry & 8) != 0;
    if (eight && !four)
        flags |= 4;
    else if (four == eight)
        flags |= 0x40000;
    m_actionFlags = flags;
    onActionBegin(flags);
    m_queuedPostLines = Array<wxString>();
}

void BossHandHistory::appendHandDesc(wxString& line, const wxString& player)
{
    const wxString desc = getHandDesc(player);
    if (!desc.empty())
        line += L" " + desc;
}

// True means that the caller has a move to report for its street. A line of shown cards is
// reported here as a showdown and answers false, like a line with no known player or verb. The
// amount is the last word, so "raises to $6" gives 6.
bool BossHandHistory::parseAction(wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn)
{
    player = playerOf(line);
    if (player.empty())
        return false;
    const wxString rest = line.Mid(player.length() + 1);
    const wxString verb = before(rest, L" ");
    amount = 0;
    allIn = false;
    if (verb == L"folds" || verb == L"checks")
    {
        kind = verb == L"folds" ? e_fold : e_check;
        return true;
    }
    if (verb == L"calls" || verb == L"bets" || verb == L"raises" || verb == L"goes")
    {
        kind = verb == L"calls" ? e_call : verb == L"bets" ? e_bet : verb == L"raises" ? e_raise : e_allin;
        allIn = kind == e_allin;
        const size_t space = rest.rfind(L" ");
        amount = dollars(space == wxString::npos ? rest : rest.Mid(space + 1));
        return true;
    }
    if (verb == L"shows")
    {
        const Array<wxString> cards = extractCards(rest);
        if (cards.getCount() > 0)
        {
            onShowdown(player, cards, false);
            if (rest.EndsWith(L"]"))
                appendHandDesc(line, player);
        }
    }
    return false;
}

void BossHandHistory::processPreflop(wxString& line)
{
    if (!m_preflopBegun)
        beginPreflop();
    if (!verifyLine(line))
        return;
    if (starts(line, "Dealt to "))
    {
        const wxString player = between(line, L"Dealt to ", L" [");
        // Kept for the summary, where a muck line without cards can get them from here.
        m_heroDealtLine = line;
        onDownCards(player, extractCards(line), true);
        return;
    }
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    wxString player;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    if (parseAction(line, player, kind, amount, allIn))
        onPreflopAction(player, kind, amount, allIn, ~0ULL);
}

void BossHandHistory::processStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    static const char* const marks[] = {"*** FLOP", "*** TURN", "*** RIVER"};
    static const char* const names[] = {"flop", "turn", "river"};
    const int index = street - flopSection;
    // checkNextSection switches the section and calls back with the same line, so a marker is
    // matched against the section it opens. A later marker fails this test and goes on to
    // checkNextSection below.
    if (starts(line, marks[index]))
    {
        const Array<wxString> cards = extractCards(line);
        const int wanted = street == flopSection ? 3 : 1;
        if (cards.getCount() != wanted)
        {
            onError(wxString::Format(L"Invalid %s line encountered: ", names[index]) + line);
            m_section = headerSection;
            return;
        }
        if (street == flopSection)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == turnSection)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    wxString player;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, player, kind, amount, allIn))
        return;
    if (street == flopSection)
        onFlopAction(player, kind, amount, allIn, ~0ULL);
    else if (street == turnSection)
        onTurnAction(player, kind, amount, allIn, ~0ULL);
    else
        onRiverAction(player, kind, amount, allIn, ~0ULL);
}

void BossHandHistory::checkNextSection(wxString& line)
{
    if (has(line, ": "))
        return;
    if (starts(line, "*** HOLE "))
        m_section = preflopSection;
    else if (starts(line, "*** FLOP"))
    {
        m_section = flopSection;
        processStreet(line, flopSection);
    }
    else if (starts(line, "*** TURN"))
    {
        m_section = turnSection;
        processStreet(line, turnSection);
    }
    else if (starts(line, "*** RIVER"))
    {
        m_section = riverSection;
        processStreet(line, riverSection);
    }
    else if (m_section != summarySection && (starts(line, "*** SUMMARY") || starts(line, "*** SHOW DOWN")))
    {
        m_section = summarySection;
        onActionEnd();
    }
}

void BossHandHistory::processSummary(wxString& line)
{
    wxString text = line;
    if (starts(text, "*** SUMMARY"))
    {
        // Winners already read from the show down part may be listed again by the seat lines; -1
        // stops further ones from being added.
        if (m_winnerCount > 0)
            m_winnerCount = -1;
        return;
    }
    if (starts(text, "Total "))
    {
        const wxString pot = text.Mid(10);
        m_totalPot = dollars(before(pot, L" "));
        if (has(text, " Rake"))
            m_rake = dollars(after(text, L" Rake"));
        return;
    }
    if (starts(text, "BossPoker Game #"))
    {
        pushLine(wxString(), false, false);
        pushLine(text, false, false);
        return;
    }
    wxString player;
    if (starts(text, "Seat "))
    {
        text = after(text, L": ");
        // Two seats may share a line; the part from the second "Seat " on is handed back as a line
        // of its own.
        const size_t next = text.find(L" Seat ");
        if (next != wxString::npos && findFrom(text, L": ", next) != wxString::npos)
        {
            pushLine(text.Mid(next + 1), false, false);
            text = text.Mid(0, next);
        }
        player = playerOf(text);
        if (!player.empty())
        {
            // The last seat pushes a blank line, which makes nextLineVn4 close the hand without
            // waiting for one in the text. With two seats, the first line leaves 1 and the second
            // triggers it.
            const int before = m_seatCount--;
            if (before <= 1)
                pushLine(wxString(), false, false);
        }
    }
    else
        player = playerOf(text);
    if (player.empty())
        return;
    const wxStringArray pieces = wxTokenize(text, L",", false);
    const int count = static_cast<int>(pieces.getCount());
    for (int i = 0; i < count; ++i)
    {
        wxString piece = pieces[i];
        // Commas inside an amount are put back: "Bob won ($1,250)" splits in two and is joined
        // again, since the second piece has no " won (" of its own.
        while (i + 1 < count && !has(pieces[i + 1], " won ("))
            piece += L"," + pieces[++i];
        const size_t won = piece.find(L" won (");
        if (won != wxString::npos && m_winnerCount != -1)
        {
            const size_t open = won + 5;
            const size_t close = findFrom(piece, L")", open);
            const double amount =
                dollars(piece.Mid(open + 1, close == wxString::npos ? wxString::npos : close - open - 1));
            if (amount > 0.001)
            {
                m_winners.add(NamedAmount{player, amount});
                ++m_winnerCount;
            }
            else if (has(piece, "mucks") && !has(piece, " ["))
            {
                // 9 skips "Dealt to ". The muck line has no cards, so they are known just for the
                // player whose deal was kept.
                if (!m_heroDealtLine.empty() && between(m_heroDealtLine.Mid(9), L"", L" [") == player)
                    onShowdown(player, extractCards(m_heroDealtLine), true);
            }
        }
        if (has(piece, " ["))
        {
            onShowdown(player, extractCards(piece), false);
            if (text.EndsWith(L"]"))
                appendHandDesc(line, player);
        }
    }
}

void BossHandHistory::endHand()
{
    // Saved before the split remainder can raise m_rake: the pot sum below uses the rake as
    // stated, while the rake argument gets the raised one.
    const double savedRake = m_rake;
    const bool tournament = starts(m_tableName, "(");
    auto difference = [this] {
        double sum = 0;
        for (const NamedAmount& winner : m_winners)
            sum += winner.amount;
        const double diff = m_totalPot - sum;
        // A remainder counts when it is above 0.001 and at most about one unit per winner. A pot
        // of 100 split as 49.50 twice leaves 1, which is below 2.001 and is returned; a larger gap
        // gives 0.
        return (diff > 0.001 && diff < m_winnerCount + 0.001) ? diff : 0.0;
    };
    if (tournament)
    {
        // In a tournament the remainder goes to the first winner; in a cash hand it is added to
        // the rake.
        if (m_winnerCount >= 2)
            m_winners[0].amount += difference();
    }
    else if (!(m_jackpotRetryBits != 0 && m_winnerCount <= 0))
    {
        if (m_jackpotRetryBits != 0)
            m_jackpotAmount = m_jackpotRetryBits == 3 ? 0.5 : m_jackpotRetryBits == 1 ? 0.02 : 0.01;
        if (m_winnerCount >= 2)
            m_rake += difference();
    }
    for (const NamedAmount& winner : m_winners)
        onWinner(winner.name, winner.amount, false, false, -1);
    // With a pot of 20, a stated rake of 1 and a jackpot of 0.50 the first argument is 20.50.
    onHandEnd(m_totalPot + savedRake - m_jackpotAmount, m_rake, false, m_jackpotAmount);
    m_section = headerSection;
}
