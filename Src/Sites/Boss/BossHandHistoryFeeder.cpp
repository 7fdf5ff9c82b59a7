/*
 * Turns what the Boss client leaves on disk into text that BossHandHistory can read. loadFile
 * picks one of four feed modes from the file name and the first bytes, and readMore then follows
 * that mode: plain text goes to the base class, XML records through convertSession and
 * convertRecord, and the SQLite store and the script form through readMoreSvenska and
 * parseSvenska. The mode, the count of consumed characters and the time of the last store read are
 * shared by these methods, so loadFile has to reset them before reading starts. XML sessions are
 * read from the start each time and cut by the consumed count, while a store is read again when
 * its modification time has moved on.
 */
#include "Sites/Boss/BossHandHistoryFeeder.h"

#include <algorithm>
#include <ctime>
#include <langinfo.h>
#include <string>
#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/strconv.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/SQLiteConnection.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
const wchar_t* const CRLF = L"\r\n";
const wchar_t* const RECORD_END = L"</HISTORY>";
// The number of characters in RECORD_END; it has to change with that text, because record ends are
// computed as the tag's position plus this length.
constexpr size_t RECORD_END_LENGTH = 10;

// A player as listed in the record. orderBlinds visits seats 1 to 10 only, so a player with
// another seat number is never chosen there.
struct SeatedPlayer
{
    wxString name;
    int seat = 0;
};

// The cards joined by single blanks.
wxString joined(const Array<wxString>& cards, int from = 0, int to = -1)
{
    // A negative end means all cards from the start index on; the end is exclusive, so 0 and 3
    // give the first three cards.
    if (to < 0)
        to = cards.getCount();
    wxString text;
    for (int i = from; i < to; ++i)
    {
        if (!text.empty())
            text += L" ";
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
    // Only the name is known here; its seat is looked up in the player list below.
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
        // Walks the ten seats from the one after the reference and comes to the reference itself
        // last. With seat 3 the order is 4, 5 and so on to 10, then 1, 2, 3; with seat 10 it
        // begins at 1. The -1 of an unknown reference gives 10 first, then 1 to 9.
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
        // An occupied seat without a held-back line is passed over and the walk goes on. When no
        // seat matches, the lines keep their order and wording.
        for (int k = 0; k < lines.getCount(); ++k)
        {
            if (before(lines[k], L" posts ") != seated->name || !has(lines[k], " posts "))
                continue;
            // Swapping keeps both lines: the one that was first moves to the place of the chosen
            // one and is reworded with the rest below.
            if (k != 0)
            {
                const wxString first = lines[0];
                lines[0] = lines[k];
                lines[k] = first;
            }
            // Starts at 1 to leave the chosen line alone. "posts the big blind of" becomes "posts
            // the dead blind of"; lines that already say dead are not changed by this.
            for (int j = 1; j < lines.getCount(); ++j)
                lines[j] = replaced(lines[j], L" big ", L" dead ");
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
    m_storeFileName.clear();
    m_storeFileTime = wxDateTime();
    if (path.Lower().EndsWith(L".db"))
    {
        m_feedMode = svenskaStore;
        m_storeFileName = path;
        // The epoch, not an invalid time: isComplete compares valid times only, so with this value
        // a store that has not been read yet counts as having something new, and the first read is
        // not skipped.
        m_storeFileTime = wxDateTime(static_cast<time_t>(0));
    }
    else
    {
        // The beginning is enough to tell the forms apart. ISO 8859-1 gives each byte one
        // character, so the conversion also works when the 512 bytes end in the middle of a
        // multi-byte character.
        const wxMemoryBuffer head = wxReadFileMB(path, 512);
        const wxString start(static_cast<const char*>(head.GetData()), wxConvISO8859_1, head.GetDataLen());
        // A session file the client has only just created is still empty: its records come.
        if (has(start, "<HISTORY") || (start.empty() && path.Lower().EndsWith(L".xml")))
            m_feedMode = xmlRecords;
        else if (start.StartsWith(L"var hand"))
            m_feedMode = svenskaScript;
    }
    // Counts characters of the decoded session from its first "<HISTORY " on, not bytes of the
    // file.
    m_consumedLength = 0;
    // Handed to convertSession as its finished flag, which lets a last record without an end tag
    // through.
    m_readWhole = wholeFile;
    return HandHistoryFeederText::loadFile(path, wholeFile, error);
}

// A store that changed after the last read is reported as incomplete even if the base class would
// see nothing more to read. For the other modes, and for an unchanged store, the base class
// decides.
bool BossHandHistoryFeeder::isComplete()
{
    if (m_feedMode == svenskaStore)
    {
        const wxDateTime now = storeModificationTime();
        if (now.IsValid() && m_storeFileTime.IsValid() && now > m_storeFileTime)
            return false;
    }
    return HandHistoryFeederText::isComplete();
}

wxString BossHandHistoryFeeder::readMore()
{
    if (m_feedMode == svenskaStore || m_feedMode == svenskaScript)
        return readMoreSvenska();
    if (m_feedMode != xmlRecords)
        return HandHistoryFeederText::readMore();
    if (!m_file.IsOpened())
    {
        if (m_fileName.empty())
            return wxString();
        // The "e" in the mode closes the descriptor on exec, so programs started from this process
        // do not inherit it.
        FILE* fp = wxFopen(m_fileName, L"rbe");
        if (!fp)
            return wxString();
        m_file.Attach(fp, m_fileName);
    }
    // The whole file is read on every call, because a record may have been half written last time.
    // What has been converted already is skipped by m_consumedLength, which only fits text that
    // starts at the same place each time.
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
        text = wxString(data, wxCSConv(L"windows-1252"), count);
        // The file is decoded anew on every call, so without this flag the same message would be
        // logged at each read.
        if (!m_cp1252Logged)
        {
            m_cp1252Logged = true;
            logMessage(L"BossHandHistoryFeeder", L"Not UTF-8, read as Windows-1252: " + m_fileName);
        }
    }
    return convertSession(text, m_consumedLength, m_readWhole);
}

// Converts the records after the first `consumed` characters and moves that count on. The text
// must be the whole session from its beginning. If two records end at 200 and a third is begun,
// the first call converts both and sets 200; once the third ends at 300, the next call converts
// 200 to 300 only.
wxString BossHandHistoryFeeder::convertSession(const wxString& text, size_t& consumed, bool finished) const
{
    const size_t first = text.find(L"<HISTORY ");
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
        // convertRecord needs a showdown and at least one result to give a hand, so a tail without
        // them is not counted as consumed.
        if (has(tail, "<SHOWDOWN") && has(tail, "</RESULT"))
        {
            unfinished = tail;
            completeLength = session.length();
        }
    }
    if (completeLength <= consumed)
        return wxString();
    // End of the records that have their end tag. The tail has none and would not be found by the
    // loop, so it is converted separately after it.
    const size_t stop = completeLength - unfinished.length();
    size_t at = std::min(consumed, stop);
    // Set before the conversion, so a record that fails is not tried again at the next read.
    consumed = completeLength;
    wxString out;
    while (at < stop)
    {
        const size_t end = session.find(RECORD_END, at);
        if (end == wxString::npos || end >= stop)
            break;
        const wxString record = session.Mid(at, end - at);
        at = end + RECORD_END_LENGTH;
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

// The search text includes the equals sign and the quote, so asking for GAME does not stop at
// GAMEKIND. The value comes back as written in the file; names and tables still have to go through
// decodeXmlText.
wxString BossHandHistoryFeeder::attribute(const wxString& text, const wxString& name)
{
    return between(text, name + L"=\"", L"\"");
}

// Four suits of thirteen cards, each starting with the ace: 0 is "Ad", 12 is "Kd", 13 is "Ac", 27
// is "2h" (27 % 13 = 1, 27 / 13 = 2) and 51 is "Ks". An index outside 0 to 51 gives an empty text,
// which readCards leaves out.
wxString BossHandHistoryFeeder::cardText(int index)
{
    if (index < 0 || index > 51)
        return wxString();
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "dchs";
    wxString card;
    card += wxUniChar(ranks[index % 13]);
    card += wxUniChar(suits[index / 13]);
    return card;
}

wxString BossHandHistoryFeeder::decodeXmlText(const wxString& value)
{
    wxString text = value;
    // Only a single-byte locale turns UTF-8 read byte by byte back into its characters.
    // The locale is the process's, set at start.
    static const bool utf8Locale = std::string(::nl_langinfo(CODESET)) == "UTF-8";
    if (!utf8Locale && !value.empty())
    {
        // Writes the characters back to bytes in the locale's encoding and reads those as UTF-8.
        // If they are not valid UTF-8 the result is empty and the value stays as it was.
        const wxCharBuffer bytes = value.mb_str(wxConvLibc);
        if (bytes.data() && bytes.length() > 0)
        {
            const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.length());
            if (!decoded.empty())
                text = decoded;
        }
    }
    if (text.find(L'&') == wxString::npos)
        return text;
    text = replaced(text, L"&amp;", L"&");
    text = replaced(text, L"&apos;", L"'");
    text = replaced(text, L"&gt;", L">");
    text = replaced(text, L"&lt;", L"<");
    return text;
}

// Adds each piece from "<name" up to the marker, with the marker left out, so the pieces still
// hold the opening tag and its attributes. The name is compared as a prefix, and an element
// without a marker ends the search. Nested elements of the same name are not told apart.
void BossHandHistoryFeeder::splitElements(const wxString& text, const wxString& name, const wxString& marker,
                                          Array<wxString>& elements)
{
    const wxString open = L"<" + name;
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
        // A marker found at the tag itself would make the next search find the same place again;
        // one step forward keeps the loop from running for ever.
        if (e == s)
            ++at;
    }
}

// Appends to the array without clearing it. Cards that cardText does not know are dropped, so the
// count may be lower than the number of CARD elements; callers choose the street and the showdown
// wording by that count.
void BossHandHistoryFeeder::readCards(const wxString& element, Array<wxString>& cards)
{
    Array<wxString> pieces;
    splitElements(element, L"CARD", L"</CARD", pieces);
    for (const wxString& piece : pieces)
    {
        const wxString card = cardText(wxGetAsInt(attribute(piece, L"LINK"), 10, -1));
        if (!card.empty())
            cards.add(card);
    }
}

// Writes one record as a "GTech G2 Game #" hand in the order header, seats, actions, summary.
// Missing players, actions or showdown set the error flag, which makes convertSession stop; a
// record without results gives an empty text and no error, so the next record is still converted.
wxString BossHandHistoryFeeder::convertRecord(const wxString& record, bool& error) const
{
    error = false;
    const wxString id = attribute(record, L"ID");
    wxString table = decodeXmlText(attribute(record, L"TABLE"));
    const wxString gameKind = attribute(record, L"GAMEKIND");
    const bool tournament = gameKind == L"GAMEKIND_SITGO" || gameKind == L"GAMEKIND_TOURNAMENT";
    if (gameKind == L"GAMEKIND_SITGO")
        table += L" [SNG]";
    if (tournament)
    {
        // The number between "session" and the first dot goes in front of the table:
        // SESSION="session123.4" and table Foo in a sit and go become "(123), Foo [SNG]".
        const wxString session = between(record, L"SESSION=\"session", L".");
        table = L"(" + session + L"), " + table;
    }
    const wxString currency = attribute(record, L"TABLECURRENCY");
    // The dollar sign stays for each currency not listed below.
    wxString sign = L"$";
    if (currency == L"EUR")
        sign = m_euroSymbol;
    else if (currency == L"TRY")
        sign = L"TL";
    else if (currency == L"GBP")
        sign = m_poundSymbol;
    else if (currency == L"SEK")
        sign = L"kr";
    else if (currency == L"CAD")
        sign = L"C$";
    const wxString stakesValue = attribute(record, L"STAKES");
    // With the dollar sign "1/2" becomes "$1/$2". Stakes of zero get a placeholder that is filled
    // in from the first big blind post; the sign is already in front of it.
    const wxString stakes =
        stakesValue == L"0.00/0.00" ? sign + L"UNKNOWN_STAKES" : sign + replaced(stakesValue, L"/", L"/" + sign);
    const wxString gameValue = attribute(record, L"GAME");
    wxString game = gameValue;
    if (gameValue == L"GAME_THM")
        game = L"Hold'em";
    else if (gameValue == L"GAME_OMAHL")
        game = L"Omaha Hi/Lo";
    else if (gameValue == L"GAME_OMA")
        game = L"Omaha";
    const wxString limit = attribute(record, L"LIMIT");
    const wxString limitWord = limit == L"NL" ? L"No Limit " : limit == L"PL" ? L"Pot Limit " : L"Limit ";
    const time_t seconds = static_cast<time_t>(wxGetAsInt64(attribute(record, L"DATE"), 0));
    struct tm local = {};
    // DATE is taken as seconds since the epoch and written in the time zone of this process. The
    // year counts from 1900 and the month from 0, hence the additions below.
    localtime_r(&seconds, &local);
    const wxString time = wxString::Format(L"%02d:%02d:%02d - %04d/%02d/%02d", local.tm_hour, local.tm_min,
                                           local.tm_sec, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);

    wxString hand = L"GTech G2 Game #" + id + L": Table " + table + L" - " + stakes + L" - " + limitWord + game + L" - " +
                    time + CRLF;

    const size_t playersAt = record.find(L"<PLAYER");
    const size_t actionsAt = record.find(L"<ACTION");
    if (playersAt == wxString::npos || actionsAt == wxString::npos)
    {
        logMessage(L"BossHandHistoryFeeder (Error)", L"Unable to locate player information in XML for hand #" + id);
        error = true;
        return wxString();
    }
    // Ends before the first action, so that only the seat list is searched for players.
    const wxString playerPart = actionsAt > playersAt ? record.Mid(playersAt, actionsAt - playersAt) : wxString();
    Array<wxString> playerElements;
    splitElements(playerPart, L"PLAYER", L"</PLAYER>", playerElements);
    // Players may be written as self-closing elements, which have no "</PLAYER>"; then "/>" is the
    // end to look for.
    if (playerElements.isEmpty())
        splitElements(playerPart, L"PLAYER", L"/>", playerElements);
    Array<SeatedPlayer> seated;
    for (const wxString& element : playerElements)
    {
        const wxString name = decodeXmlText(attribute(element, L"NAME"));
        const wxString seat = attribute(element, L"SEAT");
        hand += L"Seat " + seat + L": " + name + L" (" + sign + attribute(element, L"AMOUNT") + L")" + CRLF;
        seated.add(SeatedPlayer{name, wxGetAsInt(seat, 10, 0)});
    }
    const size_t showdownAt = record.find(L"<SHOWDOWN");
    if (showdownAt == wxString::npos)
    {
        logMessage(L"BossHandHistoryFeeder (Error)", L"Unable to find showdown results in XML for hand #" + id);
        error = true;
        return wxString();
    }
    // Both names are known only after the actions have been read: the small blind from its post,
    // the button from the last deal. The blind order and the button line are therefore settled
    // after the loop.
    wxString button;
    wxString smallBlind;
    Array<wxString> heldBack;
    wxString board;
    bool holeCardsWritten = false;
    // Where the held-back blinds go in: after the last blind post. Lines are held back only in the
    // HAND_BLINDS branch, which also sets this, so the 0 is not used for an insertion.
    size_t insertAt = 0;
    Array<wxString> actions;
    const wxString actionPart = showdownAt > actionsAt ? record.Mid(actionsAt, showdownAt - actionsAt) : wxString();
    splitElements(actionPart, L"ACTION", L"</ACTION>", actions);
    for (const wxString& action : actions)
    {
        const wxString type = attribute(action, L"TYPE");
        const wxString player = decodeXmlText(attribute(action, L"PLAYER"));
        const wxString value = attribute(action, L"VALUE");
        if (type == L"HAND_BLINDS")
        {
            const wxString kind = after(attribute(action, L"KIND"), L"HAND_");
            const wxString kindWord = kind == L"BB"    ? L"big blind"
                                      : kind == L"SB"  ? L"small blind"
                                      : kind == L"STB" ? L"straddle"
                                                      : L"dead blind";
            const wxString line = player + L" posts the " + kindWord + L" of " + sign + value;
            if (kind == L"BB")
            {
                if (has(hand, "UNKNOWN_STAKES"))
                {
                    // Takes the small blind as half of the big blind. A post of 2 gives "1.00",
                    // shortened to "1", and the header reads "$1/$2"; 0.50 gives "$0.25/$0.50".
                    // The placeholder is then gone, so later big blind posts do not change the
                    // stakes.
                    const wxString half =
                        replaced(wxString::Format(L"%.2f", wxGetAsDouble(value, 0) * 0.5), L".00", L"");
                    hand = replaced(hand, L"UNKNOWN_STAKES", half + L"/" + sign + value);
                }
                heldBack.add(line);
            }
            else if (kindWord == L"dead blind")
                heldBack.add(line);
            else
            {
                hand += line + CRLF;
                if (kind == L"SB")
                    smallBlind = player;
            }
            // Measured after the stakes were filled in above, since that changes the length of the
            // header in front of it.
            insertAt = hand.length();
        }
        else if (type == L"HAND_ANTE")
            hand += player + L" antes " + sign + value + CRLF;
        else if (type == L"HAND_DEAL")
        {
            // The button line must stand before the hole cards, but the button is not known yet,
            // so a mark is written and replaced at the end.
            if (!holeCardsWritten)
            {
                holeCardsWritten = true;
                hand += wxString(L"<<<button>>> is the button") + CRLF + L"*** HOLE CARDS ***" + CRLF;
            }
            // Overwritten at each deal, so the last player dealt to remains, and that player is
            // taken as the button. This is done even when the deal has no readable cards and no
            // "Dealt to" line is written.
            button = player;
            Array<wxString> cards;
            readCards(action, cards);
            if (cards.getCount() > 0)
                hand += L"Dealt to " + player + L" [" + joined(cards) + L"]" + CRLF;
        }
        else if (type == L"ACTION_FOLD")
            hand += player + L" folds" + CRLF;
        else if (type == L"ACTION_CHECK")
            hand += player + L" checks" + CRLF;
        else if (type == L"ACTION_CALL")
            hand += player + L" calls " + sign + value + CRLF;
        else if (type == L"ACTION_BET")
            hand += player + L" bets " + sign + value + CRLF;
        else if (type == L"ACTION_RAISE")
            hand += player + L" raises " + sign + value + CRLF;
        else if (type == L"ACTION_ALLIN")
            hand += player + L" goes all-in with " + sign + value + CRLF;
        else if (type == L"HAND_BOARD")
        {
            Array<wxString> cards;
            readCards(action, cards);
            // Each board action is expected to carry all board cards so far, and their number
            // tells the street. Four cards give the first three in one bracket and the turn card
            // in a second; other counts than 3, 4 and 5 write no street line.
            const int n = cards.getCount();
            if (n == 3)
                hand += L"*** FLOP *** [" + joined(cards) + L"]" + CRLF;
            else if (n == 4)
                hand += L"*** TURN *** [" + joined(cards, 0, 3) + L"] [" + cards[3] + L"]" + CRLF;
            else if (n == 5)
                hand += L"*** RIVER *** [" + joined(cards, 0, 4) + L"] [" + cards[4] + L"]" + CRLF;
            // The last board action wins and supplies the summary's board line.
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
    // Comes after the insertion, because replacing the mark changes the length of the text and
    // insertAt was measured with the mark still in place.
    hand = replaced(hand, L"<<<button>>>", button);

    const wxString showdown = record.Mid(showdownAt);
    hand += wxString(L"*** SUMMARY ***") + CRLF;
    hand += L"Total pot " + sign + attribute(showdown, L"POT") + L" | Rake " + sign + attribute(showdown, L"RAKE") + CRLF;
    if (!board.empty())
        hand += L"Board: [" + board + L"]" + CRLF;
    Array<wxString> results;
    // The marker has no ">" so that it agrees with the test convertSession makes on an unfinished
    // last record.
    splitElements(showdown, L"RESULT", L"</RESULT", results);
    if (results.isEmpty())
    {
        logMessage(L"BossHandHistoryFeeder (Warning)", L"No results found for hand #" + id);
        return wxString();
    }
    for (const wxString& result : results)
    {
        Array<wxString> cards;
        readCards(result, cards);
        hand += decodeXmlText(attribute(result, L"PLAYER")) + L" won (" + sign + attribute(result, L"WIN") + L"), ";
        // Two or four cards are a full Hold'em or Omaha hand. With another number above zero, only
        // the amount won is written.
        if (cards.getCount() == 2 || cards.getCount() == 4)
            hand += L"showed [" + joined(cards) + L"]";
        else if (cards.isEmpty())
            hand += L"mucks";
        hand += CRLF;
    }
    // The empty lines separate this hand from the next one in the joined text.
    hand += wxString(CRLF) + CRLF;
    return hand;
}

// ---- The client's SQLite store ---------------------------------------------------------

namespace
{
wxString betweenText(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

// Each "{...}" object of the text from its "{" up to, not including, its matching "}".
void cutObjects(const wxString& text, wxString& out)
{
    size_t at = 0;
    while (at < text.length())
    {
        const size_t open = text.find(L'{', at);
        if (open == wxString::npos)
            return;
        // Braces are matched by depth, so an object with inner objects stays on one line. One that
        // is not closed ends the cutting, and the objects before it are kept.
        const int close = vnxFindMatching(text, static_cast<int>(open), '{', '}');
        if (close < 0)
            return;
        out += text.Mid(open, close - open);
        out += L"\n";
        at = static_cast<size_t>(close) + 1;
    }
}

// The object that begins at the first "{" of the text, without its closing brace; false
// when there is no "{" with a matching "}".
bool firstObject(const wxString& text, wxString& object)
{
    const size_t open = text.find(L'{');
    if (open == wxString::npos)
        return false;
    const int close = vnxFindMatching(text, static_cast<int>(open), '{', '}');
    if (close < 0)
        return false;
    object = text.Mid(open, close - open);
    return true;
}
}

// Lays one JSON record out as lines: the site with the text after the last "},", the text before
// the first "},", the seats, the actions, the mark HAND_SHOWDOWN, jackpot and results, and the
// showdown. An empty line ends the block, so none may occur inside it.
wxString BossHandHistoryFeeder::parseSvenska(const wxString& record)
{
    const wxStringArray pieces = vnTokenizeByString(record, L"},");
    if (pieces.isEmpty())
        return wxString();

    wxString seats;
    const wxString playerText = betweenText(record, L"\"player\":[", L"]");
    for (const wxString& seat : vnTokenizeBetween(playerText, L"{", L"}", false))
        seats += seat + L"\n";

    wxString events;
    // Bounded by the next key and not by "]", so a bracket inside an action does not cut the list
    // short.
    cutObjects(betweenText(record, L"\"action\":[", L"\"showDown"), events);

    const wxString results = betweenText(record, L"\"result\":[", L"mainpot");
    wxString showdown = betweenText(record, L"\"showDown\":", wxString());
    wxString object;
    if (firstObject(showdown, object))
    {
        // The results get lines of their own further down, so they are taken out here to keep them
        // from appearing twice.
        if (!results.empty())
            object.Replace(results, wxString());
        showdown = L"\"showDown\":" + object;
        // Removing the results can take the rake with it, as it may stand in that stretch of text;
        // it is then added again behind the showdown.
        if (has(results, "\"rake\"") && !has(showdown, "\"rake\""))
            showdown += L",\"rake\":" + betweenText(results, L"\"rake\":", L",");
    }

    wxString tail;
    wxString jackpot;
    if (firstObject(betweenText(record, L"\"jackpot\":", wxString()), jackpot))
        tail += L"\"jackpot\":" + jackpot + L"\n";
    cutObjects(results, tail);

    wxString out = L"\"site\":\"GTechG2\"," + pieces[pieces.getCount() - 1] + L"\n" + pieces[0] + L"\n";
    out += seats;
    out += events;
    out += L"HAND_SHOWDOWN\n";
    out += tail;
    if (!showdown.empty())
        out += showdown + L"\n";
    out += L"\n";
    return out;
}

// The file's modification time in milliseconds, 5 s and 250000000 ns being 5250. An empty name or
// a failed stat gives an invalid time, which readMoreSvenska takes as nothing to read now.
wxDateTime BossHandHistoryFeeder::storeModificationTime() const
{
    struct stat info;
    if (m_storeFileName.empty() || stat(m_storeFileName.fn_str(), &info) != 0)
        return wxDateTime();
    const wxLongLong ms = wxLongLong(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return wxDateTime(ms);
}

wxString BossHandHistoryFeeder::readMoreSvenska()
{
    if (m_feedMode == svenskaStore)
    {
        const wxDateTime changed = storeModificationTime();
        // An unchanged store is not opened at all. After a change all rows are read again, so the
        // text also holds the hands of earlier reads.
        if (!changed.IsValid() || (m_storeFileTime.IsValid() && changed <= m_storeFileTime))
            return wxString();
        SQLiteConnection store;
        wxString error;
        // The client writes its store while it plays: never write to it, never create it,
        // and leave a busy one for the next read.
        if (!store.connectReadOnly(m_storeFileName, error))
        {
            logMessage(L"BossHandHistoryFeeder", L"Store not read now: " + error);
            // The stored time is left as it was, so the next call still sees the change and tries
            // again.
            return wxString();
        }
        wxString out;
        SmartPointer<ResultSet> rows = store.execute(L"SELECT xml_data FROM hands_data", error, nullptr);
        if (rows)
        {
            while (rows->next())
                out += parseSvenska(rows->getString(0));
            rows.release();
        }
        else if (!error.empty())
            logMessage(L"BossHandHistoryFeeder", L"Store without hand records: " + error);
        const wxDateTime after = storeModificationTime();
        m_storeFileTime = after.IsValid() ? after : changed;
        store.disconnect();
        // The rows came through SQLite and not through this handle; its position is moved to the
        // end because its bytes are not hand text to be read.
        if (m_file.IsOpened())
            m_file.SeekEnd();
        return out;
    }
    if (m_feedMode == svenskaScript)
    {
        wxString text = m_file.IsOpened() ? wxReadFile(m_file, 0) : wxString();
        // The line end after the script's last statement would be an empty line inside
        // the block and cut the hand in two.
        text.Trim(true);
        if (m_file.IsOpened())
            m_file.SeekEnd();
        // The script holds one record and is converted once. From here on the file is treated as
        // plain text, and later calls go to the base class.
        m_feedMode = plainText;
        return parseSvenska(text);
    }
    return HandHistoryFeederText::readMore();
}
