#include "Sites/Boss/BossHandHistoryFeeder.h"

#include <ctime>
#include <langinfo.h>
#include <string>

#include <wx/filefn.h>
#include <wx/strconv.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
const char* const CRLF = "\r\n";
const char* const RECORD_END = "</HISTORY>";
constexpr size_t RECORD_END_LENGTH = 10;

struct SeatedPlayer
{
    wxString name;
    int seat = 0;
};

// The cards joined by single blanks.
wxString joined(const Array<wxString>& cards, int from = 0, int to = -1)
{
    if (to < 0)
        to = cards.getCount();
    wxString text;
    for (int i = from; i < to; ++i)
    {
        if (!text.empty())
            text += " ";
        text += cards[i];
    }
    return text;
}

// The first held-back blind line stays a big blind, every other one becomes a dead blind;
// the first is the post of the first player in seat order after the small blind (after the
// button without one).
void orderBlinds(Array<wxString>& lines, const Array<SeatedPlayer>& players, const wxString& smallBlind,
                 const wxString& button)
{
    if (lines.getCount() < 2)
        return;
    const wxString reference = smallBlind.empty() ? button : smallBlind;
    int referenceSeat = -1;
    for (const SeatedPlayer& p : players)
        if (p.name == reference)
        {
            referenceSeat = p.seat;
            break;
        }
    for (int i = 0; i < 10; ++i)
    {
        const int seat = ((referenceSeat + i) % 10 + 10) % 10 + 1;
        const SeatedPlayer* seated = nullptr;
        for (const SeatedPlayer& p : players)
            if (p.seat == seat)
            {
                seated = &p;
                break;
            }
        if (!seated)
            continue;
        for (int k = 0; k < lines.getCount(); ++k)
        {
            if (before(lines[k], " posts ") != seated->name || !has(lines[k], " posts "))
                continue;
            if (k != 0)
            {
                const wxString first = lines[0];
                lines[0] = lines[k];
                lines[k] = first;
            }
            for (int j = 1; j < lines.getCount(); ++j)
                lines[j] = replaced(lines[j], " big ", " dead ");
            return;
        }
    }
}
}

BossHandHistoryFeeder::BossHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8)
    , m_euroSymbol(CurrencyManager::sm_eur)
    , m_poundSymbol(CurrencyManager::sm_gbp)
{
}

BossHandHistoryFeeder::~BossHandHistoryFeeder() = default;

bool BossHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    m_feedMode = plainText;
    m_cp1252Logged = false;
    const wxMemoryBuffer head = wxReadFileMB(path, 512);
    const wxString start(static_cast<const char*>(head.GetData()), wxConvISO8859_1, head.GetDataLen());
    // A session file the client has only just created is still empty: its records come.
    if (has(start, "<HISTORY") || (start.empty() && path.Lower().EndsWith(".xml")))
        m_feedMode = xmlRecords;
    m_consumedLength = 0;
    m_readWhole = wholeFile;
    return HandHistoryFeederText::loadFile(path, wholeFile, error);
}

wxString BossHandHistoryFeeder::readMore()
{
    if (m_feedMode != xmlRecords)
        return HandHistoryFeederText::readMore();
    if (!m_file.IsOpened())
    {
        if (m_fileName.empty())
            return wxString();
        FILE* fp = wxFopen(m_fileName, "rbe");
        if (!fp)
            return wxString();
        m_file.Attach(fp, m_fileName);
    }
    m_file.Seek(0);
    const wxMemoryBuffer bytes = wxReadFileMB(m_file, 0);
    const size_t count = bytes.GetDataLen();
    if (count == 0)
        return wxString();
    const char* data = static_cast<const char*>(bytes.GetData());
    wxString text = wxString::FromUTF8(data, count);
    if (text.empty())
    {
        // Not UTF-8: the client wrote a name in its Windows code page.
        text = wxString(data, wxCSConv("windows-1252"), count);
        if (!m_cp1252Logged)
        {
            m_cp1252Logged = true;
            logMessage("BossHandHistoryFeeder", "Not UTF-8, read as Windows-1252: " + m_fileName);
        }
    }
    return convertSession(text, m_consumedLength, m_readWhole);
}

wxString BossHandHistoryFeeder::convertSession(const wxString& text, size_t& consumed, bool finished) const
{
    const size_t first = text.find("<HISTORY ");
    if (first == wxString::npos)
        return wxString();
    const wxString session = text.Mid(first);
    // Only complete records count as consumed: the one the client is still writing is
    // converted once its end tag is there.
    const size_t lastEnd = session.rfind(RECORD_END);
    size_t completeLength = lastEnd == wxString::npos ? 0 : lastEnd + RECORD_END_LENGTH;
    wxString unfinished;
    if (finished)
    {
        // A file that is not written any more may end inside its last record.
        const wxString tail = session.Mid(completeLength);
        if (has(tail, "<SHOWDOWN") && has(tail, "</RESULT"))
        {
            unfinished = tail;
            completeLength = session.length();
        }
    }
    if (completeLength <= consumed)
        return wxString();
    wxString rest = session.Mid(consumed, completeLength - consumed - unfinished.length());
    consumed = completeLength;
    wxString out;
    while (true)
    {
        const size_t end = rest.find(RECORD_END);
        if (end == wxString::npos)
            break;
        const wxString record = rest.Mid(0, end);
        rest = rest.Mid(end + RECORD_END_LENGTH);
        bool error = false;
        const wxString hand = convertRecord(record, error);
        if (error)
            return out;
        out += hand;
    }
    if (!unfinished.empty())
    {
        bool error = false;
        out += convertRecord(unfinished, error);
    }
    return out;
}

wxString BossHandHistoryFeeder::attribute(const wxString& text, const wxString& name)
{
    return between(text, name + "=\"", "\"");
}

wxString BossHandHistoryFeeder::cardText(int index)
{
    if (index < 0 || index > 51)
        return wxString();
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "dchs";
    return wxString::Format("%c%c", ranks[index % 13], suits[index / 13]);
}

wxString BossHandHistoryFeeder::decodeXmlText(const wxString& value)
{
    wxString text = value;
    // Only a single-byte locale turns UTF-8 read byte by byte back into its characters.
    const std::string codeset = ::nl_langinfo(CODESET);
    if (codeset != "UTF-8" && !value.empty())
    {
        const wxCharBuffer bytes = value.mb_str(wxConvLibc);
        if (bytes.data() && bytes.length() > 0)
        {
            const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.length());
            if (!decoded.empty())
                text = decoded;
        }
    }
    text = replaced(text, "&amp;", "&");
    text = replaced(text, "&apos;", "'");
    text = replaced(text, "&gt;", ">");
    text = replaced(text, "&lt;", "<");
    return text;
}

void BossHandHistoryFeeder::splitElements(const wxString& text, const wxString& name, const wxString& marker,
                                          Array<wxString>& elements)
{
    const wxString open = "<" + name;
    size_t at = 0;
    while (at < text.length())
    {
        const size_t s = text.find(open, at);
        if (s == wxString::npos)
            return;
        const size_t e = text.find(marker, s);
        if (e == wxString::npos)
            return;
        elements.add(text.Mid(s, e - s));
        at = e;
        if (e == s)
            ++at;
    }
}

void BossHandHistoryFeeder::readCards(const wxString& element, Array<wxString>& cards)
{
    Array<wxString> pieces;
    splitElements(element, "CARD", "</CARD", pieces);
    for (const wxString& piece : pieces)
    {
        const wxString card = cardText(wxGetAsInt(attribute(piece, "LINK"), 10, -1));
        if (!card.empty())
            cards.add(card);
    }
}

wxString BossHandHistoryFeeder::convertRecord(const wxString& record, bool& error) const
{
    error = false;
    const wxString id = attribute(record, "ID");
    wxString table = decodeXmlText(attribute(record, "TABLE"));
    const wxString gameKind = attribute(record, "GAMEKIND");
    const bool tournament = gameKind == "GAMEKIND_SITGO" || gameKind == "GAMEKIND_TOURNAMENT";
    if (gameKind == "GAMEKIND_SITGO")
        table += " [SNG]";
    if (tournament)
    {
        const wxString session = between(record, "SESSION=\"session", ".");
        table = "(" + session + "), " + table;
    }
    const wxString currency = attribute(record, "TABLECURRENCY");
    wxString sign = "$";
    if (currency == "EUR")
        sign = m_euroSymbol;
    else if (currency == "TRY")
        sign = "TL";
    else if (currency == "GBP")
        sign = m_poundSymbol;
    else if (currency == "SEK")
        sign = "kr";
    else if (currency == "CAD")
        sign = "C$";
    const wxString stakesValue = attribute(record, "STAKES");
    const wxString stakes =
        stakesValue == "0.00/0.00" ? sign + "UNKNOWN_STAKES" : sign + replaced(stakesValue, "/", "/" + sign);
    const wxString gameValue = attribute(record, "GAME");
    wxString game = gameValue;
    if (gameValue == "GAME_THM")
        game = "Hold'em";
    else if (gameValue == "GAME_OMAHL")
        game = "Omaha Hi/Lo";
    else if (gameValue == "GAME_OMA")
        game = "Omaha";
    const wxString limit = attribute(record, "LIMIT");
    const wxString limitWord = limit == "NL" ? "No Limit " : limit == "PL" ? "Pot Limit " : "Limit ";
    const time_t seconds = static_cast<time_t>(wxGetAsInt64(attribute(record, "DATE"), 0));
    struct tm local = {};
    localtime_r(&seconds, &local);
    const wxString time = wxString::Format("%02d:%02d:%02d - %04d/%02d/%02d", local.tm_hour, local.tm_min,
                                           local.tm_sec, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);

    wxString hand = "GTech G2 Game #" + id + ": Table " + table + " - " + stakes + " - " + limitWord + game + " - " +
                    time + CRLF;

    const size_t playersAt = record.find("<PLAYER");
    const size_t actionsAt = record.find("<ACTION");
    if (playersAt == wxString::npos || actionsAt == wxString::npos)
    {
        logMessage("BossHandHistoryFeeder (Error)", "Unable to locate player information in XML for hand #" + id);
        error = true;
        return wxString();
    }
    const wxString playerPart = actionsAt > playersAt ? record.Mid(playersAt, actionsAt - playersAt) : wxString();
    Array<wxString> playerElements;
    splitElements(playerPart, "PLAYER", "</PLAYER>", playerElements);
    if (playerElements.isEmpty())
        splitElements(playerPart, "PLAYER", "/>", playerElements);
    Array<SeatedPlayer> seated;
    for (const wxString& element : playerElements)
    {
        const wxString name = decodeXmlText(attribute(element, "NAME"));
        const wxString seat = attribute(element, "SEAT");
        hand += "Seat " + seat + ": " + name + " (" + sign + attribute(element, "AMOUNT") + ")" + CRLF;
        seated.add(SeatedPlayer{name, wxGetAsInt(seat, 10, 0)});
    }
    const size_t showdownAt = record.find("<SHOWDOWN");
    if (showdownAt == wxString::npos)
    {
        logMessage("BossHandHistoryFeeder (Error)", "Unable to find showdown results in XML for hand #" + id);
        error = true;
        return wxString();
    }
    wxString button;
    wxString smallBlind;
    Array<wxString> heldBack;
    wxString board;
    bool holeCardsWritten = false;
    size_t insertAt = 0;
    Array<wxString> actions;
    const wxString actionPart = showdownAt > actionsAt ? record.Mid(actionsAt, showdownAt - actionsAt) : wxString();
    splitElements(actionPart, "ACTION", "</ACTION>", actions);
    for (const wxString& action : actions)
    {
        const wxString type = attribute(action, "TYPE");
        const wxString player = decodeXmlText(attribute(action, "PLAYER"));
        const wxString value = attribute(action, "VALUE");
        if (type == "HAND_BLINDS")
        {
            const wxString kind = after(attribute(action, "KIND"), "HAND_");
            const wxString kindWord = kind == "BB"    ? "big blind"
                                      : kind == "SB"  ? "small blind"
                                      : kind == "STB" ? "straddle"
                                                      : "dead blind";
            const wxString line = player + " posts the " + kindWord + " of " + sign + value;
            if (kind == "BB")
            {
                if (has(hand, "UNKNOWN_STAKES"))
                {
                    const wxString half =
                        replaced(wxString::Format("%.2f", wxGetAsDouble(value, 0) * 0.5), ".00", "");
                    hand = replaced(hand, "UNKNOWN_STAKES", half + "/" + sign + value);
                }
                heldBack.add(line);
            }
            else if (kindWord == "dead blind")
                heldBack.add(line);
            else
            {
                hand += line + CRLF;
                if (kind == "SB")
                    smallBlind = player;
            }
            insertAt = hand.length();
        }
        else if (type == "HAND_ANTE")
            hand += player + " antes " + sign + value + CRLF;
        else if (type == "HAND_DEAL")
        {
            if (!holeCardsWritten)
            {
                holeCardsWritten = true;
                hand += wxString("<<<button>>> is the button") + CRLF + "*** HOLE CARDS ***" + CRLF;
            }
            button = player;
            Array<wxString> cards;
            readCards(action, cards);
            if (cards.getCount() > 0)
                hand += "Dealt to " + player + " [" + joined(cards) + "]" + CRLF;
        }
        else if (type == "ACTION_FOLD")
            hand += player + " folds" + CRLF;
        else if (type == "ACTION_CHECK")
            hand += player + " checks" + CRLF;
        else if (type == "ACTION_CALL")
            hand += player + " calls " + sign + value + CRLF;
        else if (type == "ACTION_BET")
            hand += player + " bets " + sign + value + CRLF;
        else if (type == "ACTION_RAISE")
            hand += player + " raises " + sign + value + CRLF;
        else if (type == "ACTION_ALLIN")
            hand += player + " goes all-in with " + sign + value + CRLF;
        else if (type == "HAND_BOARD")
        {
            Array<wxString> cards;
            readCards(action, cards);
            const int n = cards.getCount();
            if (n == 3)
                hand += "*** FLOP *** [" + joined(cards) + "]" + CRLF;
            else if (n == 4)
                hand += "*** TURN *** [" + joined(cards, 0, 3) + "] [" + cards[3] + "]" + CRLF;
            else if (n == 5)
                hand += "*** RIVER *** [" + joined(cards, 0, 4) + "] [" + cards[4] + "]" + CRLF;
            board = joined(cards);
        }
    }
    orderBlinds(heldBack, seated, smallBlind, button);
    if (!heldBack.isEmpty())
    {
        wxString lines;
        for (const wxString& line : heldBack)
            lines += line + CRLF;
        hand.insert(insertAt, lines);
    }
    hand = replaced(hand, "<<<button>>>", button);

    const wxString showdown = record.Mid(showdownAt);
    hand += wxString("*** SUMMARY ***") + CRLF;
    hand += "Total pot " + sign + attribute(showdown, "POT") + " | Rake " + sign + attribute(showdown, "RAKE") + CRLF;
    if (!board.empty())
        hand += "Board: [" + board + "]" + CRLF;
    Array<wxString> results;
    splitElements(showdown, "RESULT", "</RESULT", results);
    if (results.isEmpty())
    {
        logMessage("BossHandHistoryFeeder (Warning)", "No results found for hand #" + id);
        return wxString();
    }
    for (const wxString& result : results)
    {
        Array<wxString> cards;
        readCards(result, cards);
        hand += decodeXmlText(attribute(result, "PLAYER")) + " won (" + sign + attribute(result, "WIN") + "), ";
        if (cards.getCount() == 2 || cards.getCount() == 4)
            hand += "showed [" + joined(cards) + "]";
        else if (cards.isEmpty())
            hand += "mucks";
        hand += CRLF;
    }
    hand += wxString(CRLF) + CRLF;
    return hand;
}
