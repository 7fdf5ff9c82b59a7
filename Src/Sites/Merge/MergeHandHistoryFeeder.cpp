/*
 * Turns XML hand records into the piped text form that the Merge parser reads, and hands files
 * that already are text to the base class. A read goes from readMore to convertText, which finds
 * where the read starts and remembers the file's description, then to convertRecords, which cuts
 * out the closed game elements, and to convertRecord, which joins header and body. A record
 * without its closing tag stays beyond m_readPosition and is read again later. The seat arrays are
 * refilled per record before a seat is looked up; a seat without a player gets a line ending in
 * UNKNOWN, which makes the parser hold the hand back.
 */
#include "Sites/Merge/MergeHandHistoryFeeder.h"

#include <cstdio>
#include <sys/types.h>

#include <wx/datetime.h>
#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Merge/MergeHandHistory.h"

namespace
{
// The order is the order in which body writes the rounds, and body also tests the positions: 1 to
// 3 are the board streets, 4 to 6 those of a second board, 3 and 7 to 9 may name winners, and 10
// cancels the hand. A new name in the middle would shift these tests.
const char* const kRoundNames[11] = {"PREFLOP",    "POSTFLOP", "POSTTURN",           "POSTRIVER",   "POSTFLOP2",     "POSTTURN2",
                                     "POSTRIVER2", "SHOWDOWN", "END_OF_FOLDED_GAME", "END_OF_GAME", "GAME_CANCELLED"};

// A seat value that is not one decimal digit: the record is given up.
struct BadSeat
{
    // The rejected text, quoted in the warning that convertRecord returns in place of the hand.
    wxString value;
};

// A result is always 0 to 9 and can index the seat arrays directly. Texts such as "10", "-1" or an
// empty string throw, so callers filter out "-1" first where it is a normal value.
int intFromOneCharString(const wxString& text)
{
    if (text.length() != 1 || text[0] < '0' || text[0] > '9')
        throw BadSeat{text};
    return static_cast<int>(text[0].GetValue() - '0');
}

wxString money(double value)
{
    return wxFormatMoney(value, 2, true, "$");
}

wxString plainMoney(double value)
{
    return wxFormatMoney(value, 2, false, "$");
}

// The text between `from` and the next `to` (after `from`); empty when either is missing.
wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    const size_t a = text.find(from);
    if (a == wxString::npos)
        return wxString();
    const size_t start = a + from.length();
    const size_t b = text.find(to, start);
    if (b == wxString::npos)
        return wxString();
    return text.substr(start, b - start);
}

// The text of the round element with the id, after its opening text up to "</round>".
wxString roundText(const wxString& record, const wxString& id)
{
    // The first round with the id is taken. The text starts right behind the id's closing quote,
    // so the rest of the opening tag is still part of it.
    return between(record, wxS("<round id=\"") + id + wxS("\""), wxS("</round>"));
}

// The texts from every start at a `type` attribute to the next "/>".
Array<wxString> typeElements(const wxString& text)
{
    // Attributes written before `type` in the same element are lost: from an element with
    // sequence="1" type="CALL" player="3" the piece begins at type="CALL". What callers read from
    // a piece must therefore follow the type.
    return MergeHandHistoryFeeder::collectElements(text, wxS("type=\""), wxS("/>"));
}

// Empty fields are dropped, and the later ones move up: "a||b" gives two fields, "a" and "b". Code
// that counts positions has to allow for that.
Array<wxString> splitFields(const wxString& text, wxUniChar separator)
{
    Array<wxString> fields;
    size_t at = 0;
    while (at <= text.length())
    {
        size_t next = text.find(separator, at);
        if (next == wxString::npos)
            next = text.length();
        if (next > at)
            fields.add(text.substr(at, next - at));
        at = next + 1;
    }
    return fields;
}

// An empty text or one with other characters in it is refused, which is how header tells a numeric
// type such as "2" from a worded one such as "Holdem".
bool readsAsWholeNumber(const wxString& text, long& value)
{
    return !text.empty() && text.ToLong(&value);
}

// The value of `name="` in a byte text (ASCII values: amounts).
std::string byteAttribute(const std::string& text, const std::string& name)
{
    const std::string key = name + "=\"";
    const size_t a = text.find(key);
    if (a == std::string::npos)
        return std::string();
    const size_t start = a + key.size();
    const size_t b = text.find('"', start);
    // Without a closing quote the value runs to the end of the text. Entities are left undecoded
    // here, unlike in attribute.
    return b == std::string::npos ? text.substr(start) : text.substr(start, b - start);
}

double byteAmount(const std::string& text)
{
    return convertCurrencyToDollars(wxString::FromUTF8(text));
}

// FromUTF8 gives an empty string for bytes that are not valid UTF-8. Those are then read as ISO
// 8859-1, where every byte stands for a character, so the text is not lost.
wxString decodeBytes(const std::string& bytes)
{
    if (bytes.empty())
        return wxString();
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}
}

// The zone is written behind start times that come as bare digits, since these name none of their
// own.
MergeHandHistoryFeeder::MergeHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8)
    , m_timeZone("EST")
{
}

MergeHandHistoryFeeder::~MergeHandHistoryFeeder() = default;

// The format has to be settled before the base class's loadFile runs, because readMore branches on
// m_plainText. Position, format flag and description are cleared so that nothing from the previous
// file reaches the new one.
bool MergeHandHistoryFeeder::loadFile(const wxString& fileName, bool complete, wxString& error)
{
    m_readPosition = 0;
    m_newFormat = false;
    m_description.clear();
    if (fileName.Lower().EndsWith(".xml"))
        m_plainText = 0;
    else
    {
        m_plainText = 1;
        if (FILE* fp = wxFopen(fileName, "rbe"))
        {
            // The extension was not ".xml", so the content decides: an XML declaration or a game
            // element within the first 500 bytes makes the file XML. A file that cannot be opened
            // here stays marked as plain text, and the base class is still asked to load it.
            char head[500];
            const size_t n = std::fread(head, 1, sizeof head, fp);
            std::fclose(fp);
            const std::string start(head, n);
            if (start.find("<?xml") != std::string::npos || start.find("<game id=") != std::string::npos)
                m_plainText = 0;
        }
    }
    return HandHistoryFeederText::loadFile(fileName, complete, error);
}

// The base class feeds the parser first, and held lines are looked at afterwards, when nothing is
// pending and the text and the file are both used up. The base class's result is returned even if
// lines were released.
int MergeHandHistoryFeeder::process(HandHistory* parser)
{
    const int result = HandHistoryFeederText::process(parser);
    // A whole file fed to its end: a hand held back for an unknown player waits for no
    // further text, so it goes out with the placeholder name.
    if (m_wholeFile && m_pending.empty() && m_pos >= m_data.length() && atFileEnd())
        if (auto* merge = dynamic_cast<MergeHandHistory*>(parser); merge && merge->isHolding())
        {
            merge->releaseHeldLines(false);
            // What the parser gives back becomes pending text. The test above found m_pending
            // empty, so no waiting text is overtaken.
            if (parser->hasLine())
                m_pending = parser->popLine() + m_pending;
        }
    return result;
}

wxString MergeHandHistoryFeeder::readMore()
{
    if (m_plainText)
        return HandHistoryFeederText::readMore();

    // The file is opened at the first read and kept in m_file for the later ones. Failing to open
    // gives an empty text.
    if (!m_file.IsOpened())
    {
        if (m_fileName.empty())
            return wxString();
        FILE* fp = wxFopen(m_fileName, "rbe");
        if (!fp)
            return wxString();
        m_file.Attach(fp, m_fileName);
    }
    FILE* fp = m_file.fp();
    // The read starts at the end of the last converted record, not where the last fread stopped. A
    // record that was still unfinished is thus read again as a whole, and the seek also clears the
    // end-of-file state, so text appended meanwhile is seen.
    if (::fseeko(fp, static_cast<off_t>(m_readPosition), SEEK_SET) != 0)
        return wxString();
    std::string bytes;
    char buffer[65536];
    for (;;)
    {
        const size_t n = std::fread(buffer, 1, sizeof buffer, fp);
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    // convertText moves m_readPosition itself, so the count it returns is not needed here.
    int64_t consumed = 0;
    return convertText(bytes, m_fileName, m_readPosition == 0, consumed);
}

wxString MergeHandHistoryFeeder::convertText(const std::string& input, const wxString& fileName, bool atStart,
                                             int64_t& consumed)
{
    m_convertName = fileName;
    // `consumed` is counted from here, in bytes of the file and not in decoded characters.
    const int64_t start = atStart ? 0 : m_readPosition;
    if (atStart)
        m_readPosition = 0;
    std::string_view bytes(input);
    int64_t base = start;
    if (base > 0)
    {
        // After the first read the position lies just behind a closed record or the description,
        // so the next record must begin within 20 bytes. A single line break gives p = 1; it is
        // cut off and m_readPosition moves with it.
        const size_t p = bytes.find("<game ");
        if (p == std::string_view::npos || p >= 20)
        {
            logMessage("MergeFeeder", wxString::Format("can't find start of hand ms:%d",
                                                       p == std::string_view::npos ? -1 : static_cast<int>(p)));
            if (m_readPosition > 20)
                m_readPosition -= 20;
            consumed = 0;
            return "Warning: can't find start of hand.\n";
        }
        bytes.remove_prefix(p);
        base += static_cast<int64_t>(p);
        m_readPosition = base;
    }
    // Stays empty when the bytes begin with the description themselves, as the first record would
    // otherwise have it in front twice. In the other case it carries the remembered one, since a
    // later read starts behind it.
    wxString prefix;
    if (bytes.substr(0, 13) == "<description ")
    {
        const size_t end = bytes.find("/>", 13);
        const std::string inner(bytes.substr(13, end == std::string_view::npos ? bytes.size() - 13 : end - 13));
        m_description = "<description " + decodeBytes(inner) + "/>";
        // The length is taken from the raw bytes: an element holding just type="9" has 13 + 8 + 2
        // = 23. The position set from it matters when no closed record follows yet; otherwise
        // convertRecords moves it further.
        const int64_t length = static_cast<int64_t>(13 + inner.size() + (end == std::string_view::npos ? 0 : 2));
        m_readPosition = base + length;
    }
    else
        prefix = m_description;
    const wxString result = convertRecords(std::string(bytes), base, prefix);
    consumed = m_readPosition - start;
    return result;
}

// Converts the closed records one after another. `state` lives for one read and carries the game,
// stakes and tournament flag from record to record, because the description is given to the first
// one alone.
wxString MergeHandHistoryFeeder::convertRecords(const std::string& bytes, int64_t base, const wxString& prefix)
{
    wxString result;
    ReadState state;
    size_t at = 0;
    bool first = true;
    while (at < bytes.size())
    {
        const size_t s = bytes.find("<game ", at);
        if (s == std::string::npos)
            break;
        const size_t e = bytes.find("</game>", s);
        // An open record ends the loop with m_readPosition still in front of it, so the next read
        // begins there.
        if (e == std::string::npos)
            break;
        // A start never closed belongs to a broken record: convert from the last start.
        const size_t last = bytes.rfind("<game ", e);
        // With two starts before one closing tag, as in a record cut off and followed by a
        // complete one, the later start is used and the cut-off text is skipped.
        const size_t recordStart = last != std::string::npos && last > s ? last : s;
        // 7 is the length of the closing tag.
        const size_t recordEnd = e + 7;
        // Set before the conversion, so a record that ends in a warning is also passed and does
        // not come back with the next read.
        m_readPosition = base + static_cast<int64_t>(recordEnd);

        wxString descriptionText;
        if (first)
        {
            // The description in front of the first record: the element, reaching into the
            // record by as many characters as the record lies from the text's start.
            const wxString front = prefix + decodeBytes(bytes.substr(at, recordStart - at));
            const wxString head = front + decodeBytes(bytes.substr(recordStart, recordEnd - recordStart));
            const size_t d = front.find("<description ");
            if (d != wxString::npos)
            {
                const size_t close = head.find("/>", d);
                // With a front of 100 characters that is just the element, d is 0 and close is 98,
                // so the piece is 98 + 2 - 0 + 100 = 200 long and takes in the record's first 100
                // characters. header's search for numholecards sees them too.
                if (close != wxString::npos)
                    descriptionText = head.substr(d, close + 2 - d + front.length());
            }
            if (!descriptionText.empty())
                state.hasDescription = true;
            first = false;
        }
        const wxString record = decodeBytes(bytes.substr(recordStart, recordEnd - recordStart));
        // The view reaches from this record to the end of the read, not just to the record's end,
        // because header may look ahead for blinds and raises.
        result += convertRecord(record, descriptionText, std::string_view(bytes).substr(recordStart), state);
        at = recordEnd;
    }
    return result;
}

// Returns the hand's text or a warning, either one closed by an empty line, which is what ends a
// hand for the parser. `record` is a copy because body rewrites parts of it.
wxString MergeHandHistoryFeeder::convertRecord(wxString record, const wxString& descriptionText,
                                               std::string_view following, ReadState& state)
{
    const wxString gameId = attribute(record, wxS("id"));
    wxString data = attribute(record, wxS("data"));
    if (data.empty())
        data = dataFromFileName(m_convertName, gameId);
    Array<wxString> fields = splitFields(data, '|');
    if (fields.getCount() <= 1)
        fields = splitFields(data, ':');
    // The text built from the file name has at least its first and last field, so this is reached
    // with a data attribute that gives fewer than two fields with either separator.
    if (fields.getCount() <= 1)
        return wxS("Warning: hand #") + gameId + wxS(" skipped: its data field has no fields\n\n");
    try
    {
        const wxString top = header(record, descriptionText, fields, following, state);
        bool cancelled = false;
        const wxString hand = body(record, gameId, top, cancelled);
        if (cancelled)
            return wxS("Warning: hand #") + gameId + wxS(" cancelled\n\n");
        // body returns an empty text without setting `cancelled` when it counts fewer than two
        // players; such a record leaves no trace in the output.
        if (hand.empty())
            return wxString();
        return hand + wxS("\n");
    }
    catch (const BadSeat& bad)
    {
        // The half-written hand is dropped with the exception, and convertRecords goes on with the
        // next record.
        return wxS("Warning: hand #") + gameId + wxS(" skipped: the seat \"") + bad.value + wxS("\" is not one digit\n\n");
    }
}

// Builds the hand's first two lines, the piped game line and the table line. Game and stakes come
// from the description, or are worked out from the records where there is none. `state` lasts for
// one read, while m_newFormat, once set, stays until the next file is loaded.
wxString MergeHandHistoryFeeder::header(const wxString& record, const wxString& descriptionText,
                                        const Array<wxString>& fields, std::string_view followingBytes, ReadState& state)
{
    // Fields are counted from 1, and a missing one reads as empty. Used below are 2 for the table,
    // 3 for the id and 5 for the tournament flag.
    const auto field = [&fields](int n) { return n <= fields.getCount() ? fields[n - 1] : wxString(); };

    if (!descriptionText.empty())
    {
        state.gameType = attribute(descriptionText, wxS("type"));
        const wxString start = attribute(descriptionText, wxS("starttime"));
        long day = 0;
        // The first eight digits are compared as one number, which orders days correctly because
        // the year comes first. The limit day itself does not count as new.
        if (!start.empty() && readsAsWholeNumber(start.Left(8), day) && day > 20140717)
            m_newFormat = true;
        long type = 0;
        // A type given as a nonzero number also marks the new format. A worded type fails the
        // conversion and is kept as it is.
        if (readsAsWholeNumber(state.gameType, type) && type != 0)
        {
            m_newFormat = true;
            // Codes outside both lists are decided by the hole cards named in the description
            // text: two give Holdem, anything else Omaha.
            if (type == 2 || type == 9 || type == 23)
                state.gameType = wxS("Holdem");
            else if (type == 35 || type == 37)
                state.gameType = wxS("Omaha H/L8");
            else
                state.gameType = descriptionText.Contains(wxS("numholecards=\"2\"")) ? wxS("Holdem") : wxS("Omaha");
        }
        state.stakes = attribute(descriptionText, wxS("stakes"));
        // The word is taken out of the type, so "Holdem Tournament" goes on as "Holdem" and the
        // tournament is remembered in the flag. In the new format, stakes ending in "t" mark one
        // as well.
        if (state.gameType.Contains(wxS("Tournament")) || (m_newFormat && state.stakes.EndsWith(wxS("t"))))
        {
            state.gameType.Replace(wxS(" Tournament"), wxS(""));
            state.tournament = true;
        }
        state.gameDescription = state.gameType + wxS(" ") + state.stakes;
        state.hasDescription = true;
    }

    wxString table = field(2);
    // Puts back a closing bracket that was written as a parenthesis: "A [B) (5)" becomes "A [B]
    // (5)".
    if (table.Contains(wxS("[")) && !table.Contains(wxS("]")))
        table.Replace(wxS(") ("), wxS("] ("));
    const wxString id = field(3);

    // Without a description the game is worked out when the table changes; further records of the
    // same table in this read use the stored result.
    if (!state.hasDescription && table != state.previousTable)
    {
        state.gameType = attribute(record, wxS("numholecards")) == wxS("4") ? wxS("Omaha") : wxS("Holdem");
        state.tournament = field(5) == wxS("true");
        if (!state.tournament)
        {
            // The stakes of a file without a description: the blinds and the largest raise
            // of the records of this table that follow in the read.
            const std::string following(followingBytes);
            // The marker has no closing quote, so the id "123" also finds the hands "123-1" and
            // "123-2" of the same table. With an empty id the whole remaining text is one piece.
            const std::string marker = "game id=\"" + std::string(id.utf8_str());
            std::vector<std::string> pieces;
            size_t at = 0;
            while (at <= following.size())
            {
                size_t next = id.empty() ? std::string::npos : following.find(marker, at);
                if (next == std::string::npos)
                    next = following.size();
                if (next > at)
                    pieces.push_back(following.substr(at, next - at));
                at = next + marker.size();
            }
            // The first big and the first small blind found are kept, while the raise is the
            // largest one in all pieces.
            std::string big, small;
            double raise = 0;
            for (const std::string& piece : pieces)
            {
                if (big.empty())
                {
                    const size_t b = piece.find("BIG_BLIND");
                    if (b != std::string::npos)
                        big = byteAttribute(piece.substr(b, piece.find("/>", b) - b), "amount");
                }
                if (small.empty())
                {
                    const size_t b = piece.find("SMALL_BLIND");
                    if (b != std::string::npos)
                        small = byteAttribute(piece.substr(b, piece.find("/>", b) - b), "amount");
                }
                // Takes the first amount in each stretch between two RAISE words, the stretch
                // before the first one included, and keeps the largest. The 5 added below steps
                // over the word itself.
                size_t r = 0;
                for (;;)
                {
                    const size_t next = piece.find("RAISE", r);
                    const std::string part = piece.substr(r, next == std::string::npos ? std::string::npos : next - r);
                    const std::string value = byteAttribute(part, "amount");
                    if (!value.empty())
                        raise = std::max(raise, byteAmount(value));
                    if (next == std::string::npos)
                        break;
                    r = next + 5;
                }
            }
            const double bigBlind = big.empty() ? 0 : byteAmount(big);
            const double smallBlind = small.empty() ? 0 : byteAmount(small);
            // A raise above four big blinds is taken as the sign of No Limit. With blinds of 0.25
            // and 0.50 a raise of 2.50 exceeds 2.00 and gives No Limit with 0.25/0.50; with 2.00
            // as the largest raise it is Limit with 0.50/1.00, the big blind and its double.
            if (raise > 4 * bigBlind)
                state.stakes = wxS("No Limit (") + plainMoney(smallBlind) + wxS("/") + plainMoney(bigBlind) + wxS(")");
            else
                state.stakes = wxS("Limit (") + plainMoney(bigBlind) + wxS("/") + plainMoney(2 * bigBlind) + wxS(")");
        }
        else
            state.stakes = wxS("No Limit (") + plainMoney(0) + wxS("/") + plainMoney(0) + wxS(")");
        state.gameDescription = state.gameType + wxS(" ") + state.stakes;
        state.previousTable = table;
    }
    // A copy is shortened here, because the stored description serves the following records too.
    wxString description = state.gameDescription;
    description.Replace(wxS("No Limit"), wxS("NL"));
    description.Replace(wxS("Pot Limit"), wxS("PL"));

    wxString buyIn;
    if (state.tournament)
    {
        // An id such as "123-4" belongs to tournament "123"; an id without a hyphen is used whole.
        wxString tournament = id.BeforeFirst('-');
        if (tournament.empty() || !id.Contains(wxS("-")))
            tournament = id;
        if (m_newFormat)
        {
            // Cuts the number in parentheses out of the table name, up to the closing one, so
            // "Daily (123-4) Turbo" loses "(123-4)". The number is put back behind a comma further
            // down. If the parenthesis is never closed, the rest of the name goes.
            const size_t open = table.find(wxS("(") + tournament);
            if (open != wxString::npos)
            {
                const size_t close = table.find(')', open);
                wxString after = close == wxString::npos ? wxString() : table.substr(close + 1);
                after.Trim(true);
                table = table.substr(0, open) + after;
            }
        }
        // The buy-in is first guessed from the table name: "$5 Turbo" starts with "$5". A guess
        // that begins with a letter, or a name with one of the words tested below, clears it, and
        // then the record's own buyIn attribute is used if there is one.
        wxString b;
        if (table.StartsWith(wxS("Dollar ")))
            b = wxS("$1");
        else if (table.StartsWith(wxS("Fast Fifty ")))
            b = wxS("$.50");
        else if (table.Contains(wxS("Freeroll")) || table.Contains(wxS("Free Roll")))
            b = wxS("$0");
        else
            b = table.Contains(wxS(" ")) ? table.BeforeFirst(' ') : wxString();
        // The next step reads the first character, so the text must not be empty.
        if (b.empty())
            b = wxS("$0");
        const wxUniChar firstChar = wxString(b[0]).Upper()[0];
        if (firstChar >= 'A' && firstChar <= 'Z')
            b.clear();
        else if (table.Contains(wxS("Guaranteed")) || table.Contains(wxS("Gtd")) || table.Contains(wxS("Coupon")) ||
                 table.Contains(wxS("Freezeout")) || table.Contains(wxS("Satellite")))
            b.clear();
        if (b.length() >= 4)
            b.clear();
        if (b.empty() && record.Contains(wxS("buyIn=")))
        {
            const wxString value = attribute(record, wxS("buyIn"));
            if (!value.empty())
                b = wxS("$") + value;
        }
        if (!b.empty())
        {
            // The fee is estimated, not read: a tenth of the buy-in from one dollar up, a fifth
            // below that, and four fifths of this for Double Up. "$5 Double Up" gives 5 * 0.1 *
            // 0.8 = 0.40, written as "$5+$0.40".
            const double v = convertCurrencyToDollars(b);
            double fee = v >= 1 ? v * 0.1 : v * 0.2;
            if (table.Contains(wxS("Double Up")))
                fee *= 0.8;
            buyIn = b + wxS("+") + money(fee);
        }
        table = table + wxS(", ") + tournament;
    }
    // Reached by cash games alone, as a tournament's name already has its comma and number. The
    // name is then made from the clock.
    if (table.empty())
    {
        const wxDateTime now = wxDateTime::Now();
        // GetMonth counts from 0, hence the + 1.
        table = wxString::Format("Merge Table %04d%02d%02d%02d%02d%02d", now.GetYear(), now.GetMonth() + 1,
                                 now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    }
    if (!state.tournament)
    {
        // A name that already ends in a parenthesis is left alone; the others get the id, so that
        // tables of the same name can be told apart.
        if (!table.EndsWith(wxS(")")))
            table += wxS(" (") + id + wxS(")");
        const size_t open = description.find('(');
        const size_t close = open == wxString::npos ? wxString::npos : description.find(')', open);
        if (close != wxString::npos)
        {
            // Writes both stakes in one money form and then drops whole-dollar decimals:
            // "$1.00/$2.00" becomes "$1/$2", while "$0.25/$0.50" stays. Stakes that are not two
            // values around a slash are left as they are.
            const wxString old = description.substr(open + 1, close - open - 1);
            const Array<wxString> parts = splitFields(old, '/');
            if (parts.getCount() == 2)
            {
                description.Replace(old, plainMoney(convertCurrencyToDollars(parts[0])) + wxS("/") +
                                             plainMoney(convertCurrencyToDollars(parts[1])));
                description.Replace(wxS(".00"), wxS(""));
            }
        }
    }

    const wxString gameId = attribute(record, wxS("id"));
    const wxString start = attribute(record, wxS("starttime"));
    const wxString seats = attribute(record, wxS("seats"));
    // In the new format the version stands in the file's description, in the older one in the
    // record itself.
    const wxString version = m_newFormat ? attribute(m_description, wxS("version")) : attribute(record, wxS("version"));
    double versionNumber = 0;
    // ToCDouble reads the point as decimal sign whatever the user's locale is. For Knockout tables
    // the bounty goes between buy-in and fee: with a bounty of 1, "$5+$0.50" becomes
    // "$5+$1+$0.50".
    if (version.ToCDouble(&versionNumber) && versionNumber >= 2.1 && table.Contains(wxS("Knockout")))
    {
        const wxString bounty = attribute(record, wxS("bounty"));
        if (!bounty.empty())
            buyIn.Replace(wxS("+"), wxS("+$") + bounty + wxS("+"));
    }
    wxString date;
    // A start with slashes is already in the written form. Fourteen digits in the order
    // YYYYMMDDhhmmss are rearranged to MM/DD/YYYY hh:mm:ss with the zone behind.
    if (start.Contains(wxS("/")))
        date = start;
    else if (start.length() == 14)
        date = start.substr(4, 2) + wxS("/") + start.substr(6, 2) + wxS("/") + start.substr(0, 4) + wxS(" ") + start.substr(8, 2) +
               wxS(":") + start.substr(10, 2) + wxS(":") + start.substr(12, 2) + wxS(" ") + m_timeZone;
    else
        // Not a start time: the parser reports the hand's date as invalid.
        date = start + wxS(" ") + m_timeZone;
    const wxString seatsText = seats.empty() ? wxString() : wxS(", Seats ") + seats;
    wxString marker, note;
    if (state.tournament)
    {
        marker = " (Tournament)";
        note = wxS(" (Tournament: ") + table + (buyIn.empty() ? wxString() : wxS(" Buy-In: ") + buyIn) + wxS(")");
    }
    return "Merge Game #" + gameId + marker + " | " + description + " | " + date +
           (version.empty() ? wxString() : wxS(" | Version:") + version) + wxS("\n") + wxS("Table ") + table + seatsText + note +
           wxS("\n");
}

// Stores name and stack under the seat's digit and adds the named players to `count`. The first
// pass takes the players dealt in; body asks for the second, which takes the others too, when the
// first has found fewer than two.
int MergeHandHistoryFeeder::playerPass(const wxString& players, const wxString& rounds, bool second, int count)
{
    size_t at = 0;
    for (;;)
    {
        const size_t s = players.find(wxS("<player "), at);
        if (s == wxString::npos)
            break;
        const size_t e = players.find(wxS("/>"), s);
        if (e == wxString::npos)
            break;
        const wxString element = players.substr(s, e - s);
        at = e + 2;
        // One element lacking any of the four attributes ends the pass with 0. The second pass
        // stops at the same element, so such a record gives no hand.
        if (!element.Contains(wxS("nickname=")) || !element.Contains(wxS("seat=")) || !element.Contains(wxS("balance=")) ||
            !element.Contains(wxS("dealtin=")))
            return 0;
        const wxString nickname = attribute(element, wxS("nickname"));
        const wxString seat = attribute(element, wxS("seat"));
        const wxString balance = attribute(element, wxS("balance"));
        wxString dealtIn = attribute(element, wxS("dealtin"));
        // A player marked as not dealt in who still appears in a round did take part, and counts
        // as dealt in.
        if (dealtIn == wxS("false") && rounds.Contains(wxS("player=\"") + seat + wxS("\"")))
            dealtIn = wxS("true");
        if (dealtIn != wxS("false") || second)
        {
            const int n = intFromOneCharString(seat);
            m_playerNames[n] = nickname;
            m_playerStacks[n] = balance;
            // An empty name or "SHOW" is stored but does not count as a player.
            if (!nickname.empty() && nickname != wxS("SHOW"))
                ++count;
        }
    }
    return count;
}

// Appends to the header's lines what the parser expects next: seats, posts, hole cards, streets
// and summary. The seat lines have to be in `hand` before a seat is turned into a name, because
// seatToName inserts a line for an unknown player in front of them. `cancelled` tells the caller
// to write a warning instead of a hand.
wxString MergeHandHistoryFeeder::body(wxString& record, const wxString& gameId, wxString hand, bool& cancelled)
{
    // The arrays are members and still hold the previous record's players.
    for (int n = 0; n < 10; ++n)
    {
        m_playerNames[n].clear();
        m_playerStacks[n].clear();
    }
    const wxString players = between(record, wxS("<players "), wxS("</players>"));
    const wxString dealer = attribute(players, wxS("dealer"));
    const wxString rounds = between(record, wxS("<round"), wxS("</game>"));
    int count = playerPass(players, rounds, false, 0);
    if (count <= 1)
        count = playerPass(players, rounds, true, count);
    if (count <= 1)
        return wxString();

    long d = 0;
    if (!dealer.empty())
        dealer.ToLong(&d);
    int button = -1;
    // Walks down from the dealer's seat to the nearest one with a player. With dealer 1 and seats
    // 1 and 0 empty it tries 1, 0 and then 9. The + 10 is needed because the remainder of a
    // negative number is negative in C++.
    for (int i = 0; i < 10 && button < 0; ++i)
    {
        const int seat = static_cast<int>(((d - i) % 10 + 10) % 10);
        if (!m_playerNames[seat].empty())
            button = seat;
    }
    int smallSeat = -1, bigSeat = -1;
    if (button < 0)
        logMessage("MergeHandHistoryFeeder", "Button Not Found");
    else
    {
        // Finds the next named seat upwards, going round after 9. The tenth step reaches the
        // starting seat itself, so with a button found there is always a result.
        const auto nextNamed = [this](int from) {
            for (int i = 1; i <= 10; ++i)
                if (!m_playerNames[(from + i) % 10].empty())
                    return (from + i) % 10;
            return -1;
        };
        const int s1 = nextNamed(button);
        const int s2 = s1 < 0 ? -1 : nextNamed(s1);
        // With two players the button posts the small blind: s1 is the opponent and s2 comes back
        // to the button. With more players the two seats after the button post, so button 2 and
        // players at 2, 5 and 8 give small blind 5 and big blind 8.
        if (count == 2)
        {
            smallSeat = s2;
            bigSeat = s1;
        }
        else
        {
            smallSeat = s1;
            bigSeat = s2;
        }
    }

    // The record counts seats from 0 and the text from 1, so digit 0 is written as "Seat 1".
    for (int n = 0; n < 10; ++n)
        if (!m_playerNames[n].empty())
            hand += wxString::Format("Seat %d: ", n + 1) + m_playerNames[n] + " (" +
                    money(convertCurrencyToDollars(m_playerStacks[n])) + wxS(" in chips)") +
                    (n == button ? wxS(" DEALER\n") : wxS("\n"));

    bool smallPosted = false, bigPosted = false, left = false;
    wxString blinds = roundText(record, wxS("BLINDS"));
    // Some records keep the posts in a round named "NA"; it is read when the blinds round holds no
    // big blind.
    if (!blinds.Contains(wxS("BIG_BLIND")) && record.Contains(wxS("<round id=\"NA\"")))
        blinds = roundText(record, wxS("NA"));
    for (const wxString& element : typeElements(blinds))
    {
        const wxString player = attribute(element, wxS("player"));
        wxString type = attribute(element, wxS("type"));
        const wxString amountText = attribute(element, wxS("amount"));
        if (type == wxS("LEAVE"))
        {
            left = true;
            continue;
        }
        // A post that takes the whole stack does not say which blind it is, so the seat decides.
        // If it is neither blind seat, a marker is written, to be replaced once it is known which
        // blinds were posted.
        if (type == wxS("ALL_IN"))
        {
            const int seat = intFromOneCharString(player);
            if (seat == smallSeat)
                type = wxS("SMALL_BLIND");
            else if (seat == bigSeat)
                type = wxS("BIG_BLIND");
            else
                type = wxS("*BLIND_NOT_FOUND*");
        }
        wxString label;
        if (type == wxS("SMALL_BLIND"))
        {
            label = wxS("SB");
            smallPosted = true;
        }
        else if (type == wxS("BIG_BLIND"))
        {
            label = wxS("BB");
            bigPosted = true;
        }
        else if (type == wxS("RETURN_BLIND") || type == wxS("INITIAL_BLIND"))
            label = wxS("DB");
        else if (type == wxS("ANTE"))
            label = wxS("Ante");
        else if (type == wxS("*BLIND_NOT_FOUND*"))
            label = type;
        else if (type == wxS("FOLD") || type == wxS("RAISE") || type == wxS("CALL"))
        {
            // The blinds round already holds the first betting round.
            record.Replace(wxS("<round id=\"BLINDS\""), wxS("<round id=\"PREFLOP\""));
            // The posts are written by this loop, but the renamed round is read again as preflop.
            // Retyping them to IGNORE, which the street loop skips, keeps them from appearing
            // twice.
            for (const char* posted : {"SMALL_BLIND", "BIG_BLIND", "ANTE"})
                record.Replace(wxString(wxS("type=\"")) + posted + wxS("\""), wxS("type=\"IGNORE\""));
            break;
        }
        else
            continue;
        const wxString name = seatToName(player, hand, wxS("$"));
        double amount = convertCurrencyToDollars(amountText);
        // An amount that reads as zero is replaced with the player's whole stack: an all-in post
        // without an amount from a stack of 0.30 is written as a post of 0.30.
        if (amount < 0.001)
            for (int n = 0; n < 10; ++n)
                if (m_playerNames[n] == name)
                {
                    amount = convertCurrencyToDollars(m_playerStacks[n]);
                    break;
                }
        hand += name + wxS(": Post ") + label + wxS(" ") + money(amount) + wxS("\n");
    }

    wxString hero;
    const size_t holeAt = record.find(wxS("HOLE\" cards="));
    if (holeAt != wxString::npos)
    {
        // 12 is the length of the searched text, so the rest starts at the quoted cards and the
        // next `player` attribute names the seat. The player of the first hole cards in the record
        // is taken as the hero.
        const wxString after = record.substr(holeAt + 12);
        const size_t end = after.find(wxS(" hand"));
        hero = seatToName(attribute(end == wxString::npos ? after : after.substr(0, end), wxS("player")), hand, wxS("$"));
    }
    hand += wxS("*** HOLE CARDS ***\n");

    bool holeWritten = false, flopWritten = false, turnWritten = false;
    // Shown cards and wins turn up in several rounds but belong below the summary line, so they
    // are gathered here and written at the end.
    Array<wxString> shows, wins;
    for (int index = 0; index < 11; ++index)
    {
        const wxString round = roundText(record, kRoundNames[index]);
        // The cards come before the round's actions, because the street's heading must stand above
        // what was played on it.
        for (const wxString& element : collectElements(round, wxS("cards"), wxS("/>")))
        {
            // A single digit is turned into the seat's name, "-1" means no player, and other texts
            // are kept as names. An unnamed seat stays empty here and adds no unknown player,
            // unlike in seatToName.
            wxString player = attribute(element, wxS("player"));
            if (player == wxS("-1"))
                player.clear();
            else if (player.length() == 1 && player[0] >= '0' && player[0] <= '9')
                player = m_playerNames[player[0].GetValue() - '0'];
            wxString cards = attribute(element, wxS("cards"));
            cards.Replace(wxS(","), wxS(" "));
            const wxString last = cards.Contains(wxS(" ")) ? cards.AfterLast(' ') : wxString();
            const wxString type = attribute(element, wxS("type"));
            // A list that is empty or starts with X shows no cards and is passed over.
            if (cards.empty() || cards.StartsWith(wxS("X")))
                continue;
            if (type != wxS("SHOWN") && type != wxS("HOLE") && type != wxS("MUCKED"))
            {
                // A street whose list holds the whole board so far writes the streets
                // the record left out before it.
                const Array<wxString> board = splitFields(cards, ' ');
                // The count needed is 4 on the turn and 5 on the river. If the river lists "Ah Kd
                // 2c 9s 5h" and no street has been written, the flop "Ah Kd 2c" and the turn "9s"
                // are added first, then the river line follows with "5h".
                if (type == wxS("COMMUNITY") && index >= 2 && index <= 3 && !flopWritten && board.getCount() >= 3 + index - 1)
                {
                    hand += wxS("*** FLOP *** [") + board[0] + wxS(" ") + board[1] + wxS(" ") + board[2] + wxS("]\n");
                    flopWritten = true;
                }
                if (type == wxS("COMMUNITY") && index == 3 && !turnWritten && board.getCount() >= 5)
                {
                    hand += wxS("*** TURN *** [") + board[3] + wxS("]\n");
                    turnWritten = true;
                }
                if (index == 1 && type == wxS("COMMUNITY"))
                {
                    hand += wxS("*** FLOP *** [") + cards + wxS("]\n");
                    flopWritten = true;
                }
                else if (index == 2 && type == wxS("COMMUNITY"))
                {
                    hand += wxS("*** TURN *** [") + last + wxS("]\n");
                    turnWritten = true;
                }
                else if (index == 3 && type == wxS("COMMUNITY"))
                    hand += wxS("*** RIVER *** [") + last + wxS("]\n");
                else if (index == 4 && type == wxS("COMMUNITY2"))
                    hand += wxS("*** FLOP2 *** [") + cards + wxS("]\n");
                else if (index == 5 && type == wxS("COMMUNITY2"))
                    hand += wxS("*** TURN2 *** [") + last + wxS("]\n");
                else if (index == 6 && type == wxS("COMMUNITY2"))
                    hand += wxS("*** RIVER2 *** [") + last + wxS("]\n");
            }
            else if (!player.empty())
            {
                // Cards of other players can only go into the summary, whatever their type. The
                // hero's are written once as dealt, even if later rounds repeat them, and go into
                // the summary as well when shown or mucked.
                if (player != hero)
                    shows.add(player + wxS(": Shows [") + cards + wxS("]"));
                else
                {
                    if (!holeWritten)
                    {
                        hand += wxS("Dealt to ") + hero + wxS(" [") + cards + wxS("]\n");
                        holeWritten = true;
                    }
                    if (type == wxS("SHOWN"))
                        shows.add(hero + wxS(": Shows [") + cards + wxS("]"));
                    else if (type == wxS("MUCKED"))
                        shows.add(hero + wxS(": Mucks [") + cards + wxS("]"));
                }
            }
        }
        // A single typed element in the cancelled round is enough to give up the hand.
        if (index == 10 && round.Contains(wxS("type=\"")))
        {
            cancelled = true;
            break;
        }
        for (const wxString& element : typeElements(round))
        {
            const wxString player = attribute(element, wxS("player"));
            const wxString type = attribute(element, wxS("type"));
            if (player.empty() || player == wxS("-1"))
                continue;
            // Cards and shows are handled by the loop above, IGNORE marks posts already written,
            // and the other words are no betting actions.
            static const wxString skipped[] = {wxS("COMMUNITY"), wxS("MUCK"),   wxS("SHOWS"),      wxS("SHOWN"),
                                               wxS("SHOW"),      wxS("CHAT"),   wxS("HOLE"),       wxS("MUCKED"),
                                               wxS("PLAYER_OUT"), wxS("RABBIT"), wxS("SIT_IN"),    wxS("IGNORE")};
            bool skip = false;
            for (const wxString& word : skipped)
                if (type == word)
                    skip = true;
            if (skip)
                continue;
            const wxString name = seatToName(player, hand, wxS("$"));
            const wxString amount = money(convertCurrencyToDollars(attribute(element, wxS("amount"))));
            wxString word;
            if (type == wxS("LEAVE"))
            {
                word = wxS("LEAVE");
                left = true;
            }
            else if (type == wxS("ALL_IN"))
                word = wxS("Allin");
            else if (type == wxS("SIT_OUT"))
                word = wxS("Sits out");
            else
                word = type.Left(1).Upper() + type.Mid(1).Lower();
            // The type is written with a capital and small letters, "FOLD" as "Fold". An amount
            // follows just for the words that put money in.
            hand += name + wxS(": ") + word;
            if (word == wxS("Call") || word == wxS("Bet") || word == wxS("Raise") || word == wxS("Allin") || word == wxS("Complete"))
                hand += wxS(" ") + amount;
            hand += wxS("\n");
        }
        if (index == 3 || index == 7 || index == 8 || index == 9)
        {
            // Settles the markers in the order they appear: the first becomes the small blind if
            // none was posted, the next the big blind, and the rest antes. With the small blind
            // posted, two markers become BB and ANTE. Every turn removes one marker of 17
            // characters, so the loop ends.
            for (size_t at = hand.find(wxS("*BLIND_NOT_FOUND*")); at != wxString::npos; at = hand.find(wxS("*BLIND_NOT_FOUND*")))
            {
                wxString label = wxS("ANTE");
                if (!smallPosted)
                {
                    label = wxS("SB");
                    smallPosted = true;
                }
                else if (!bigPosted)
                {
                    label = wxS("BB");
                    bigPosted = true;
                }
                hand.replace(at, 17, label);
            }
            // In a round with a jackpot winner the player attribute is used as a name. seatToName
            // would throw on it unless it were a single digit.
            const bool jackpot = round.Contains(wxS("jackpotwinner"));
            for (const wxString& element : collectElements(round, wxS("winner"), wxS("/>")))
            {
                const wxString player = attribute(element, wxS("player"));
                if (player == wxS("-1"))
                    continue;
                const wxString name = jackpot ? player : seatToName(player, hand, wxS("$"));
                const wxString amount = money(convertCurrencyToDollars(attribute(element, wxS("amount"))));
                if (amount == wxS("$0.00"))
                    continue;
                wins.add(name + wxS(": wins ") + amount + (attribute(element, wxS("uncalled")) == wxS("true") ? wxS(" (uncalled)") : wxS("")));
                if (jackpot)
                    wins.add(wxS(" (jackpot)"));
            }
        }
    }
    if (cancelled)
        return wxString();

    hand += wxS("*** SUMMARY ***\n");
    for (const wxString& show : shows)
        hand += show + wxS("\n");
    for (const wxString& win : wins)
        hand += win + wxS("\n");
    // Without a win the hand ends in a message instead: a warning if a player left, an error if at
    // least the big blind was posted. Without a big blind there was no real play, and the record
    // counts as cancelled.
    if (wins.getCount() == 0)
    {
        if (left)
            hand += wxS("Warning: Hero left table - cannot import hand #") + gameId + wxS("\n");
        else if (bigPosted)
            hand += wxS("Error: No winner found in hand #") + gameId + wxS("\n");
        else
        {
            cancelled = true;
            return wxString();
        }
    }
    return hand;
}

// Gives the name at a seat digit and invents one for a seat the players list left out, which
// changes both the seat arrays and `hand`.
wxString MergeHandHistoryFeeder::seatToName(const wxString& seat, wxString& hand, const wxString& currency)
{
    if (seat.empty())
        return wxString();
    const int n = intFromOneCharString(seat);
    if (m_playerNames[n].empty())
    {
        // The name is stored, so later calls find it and the seat line is inserted just once.
        // Digit 3 becomes "_Unknown4" on a line for seat 4.
        m_playerNames[n] = wxString::Format("_Unknown%d", n + 1);
        m_playerStacks[n] = wxS("999999");
        // The blank after the word matters: ", Seats 6" in the table line does not match, so the
        // new line goes in front of the first seat line.
        const size_t at = hand.find(wxS("Seat "));
        if (at != wxString::npos)
            hand.insert(at, wxString::Format("Seat %d: ", n + 1) + m_playerNames[n] + " (" +
                                wxFormatMoney(999999, 2, true, currency) + wxS(" in chips) UNKNOWN\n"));
    }
    return m_playerNames[n];
}

// The first match counts, so for a whole record `id` gives the game element's own id, which comes
// before those of the rounds. A missing attribute and an empty one both read as empty.
wxString MergeHandHistoryFeeder::attribute(const wxString& text, const wxString& name)
{
    const wxString key = name + wxS("=\"");
    const size_t a = text.find(key);
    if (a == wxString::npos)
        return wxString();
    const size_t start = a + key.length();
    const size_t b = text.find('"', start);
    const wxString value = b == wxString::npos ? text.substr(start) : text.substr(start, b - start);
    return value.Contains(wxS("&")) ? decodeEntities(value) : value;
}

// Decodes in one pass and does not look at its own output again: "&amp;lt;" becomes "&lt;" and not
// "<".
wxString MergeHandHistoryFeeder::decodeEntities(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c != '&')
        {
            out += c;
            continue;
        }
        const size_t semi = text.find(';', i + 1);
        // An ampersand without a semicolon within ten characters is plain text. The longest
        // numeric form, "&#x10FFFF;", has its semicolon at distance 9 and still fits.
        if (semi == wxString::npos || semi - i > 10)
        {
            out += c;
            continue;
        }
        const wxString name = text.substr(i + 1, semi - i - 1);
        wxString replaced;
        if (name == wxS("amp"))
            replaced = wxS("&");
        else if (name == wxS("lt"))
            replaced = wxS("<");
        else if (name == wxS("gt"))
            replaced = wxS(">");
        else if (name == wxS("quot"))
            replaced = wxS("\"");
        else if (name == wxS("apos"))
            replaced = wxS("'");
        else if (name.StartsWith(wxS("#")))
        {
            unsigned long code = 0;
            const bool hex = name.length() > 1 && (name[1] == 'x' || name[1] == 'X');
            const wxString digits = name.Mid(hex ? 2 : 1);
            // Zero, surrogates and values beyond the Unicode range are not characters and stay
            // undecoded. "&#65;" and "&#x41;" both give "A".
            if (!digits.empty() && digits.ToULong(&code, hex ? 16 : 10) && code > 0 && code <= 0x10FFFF &&
                (code < 0xD800 || code > 0xDFFF))
                replaced = wxString(wxUniChar(static_cast<wxUint32>(code)));
        }
        // An unknown entity keeps its ampersand, and the characters after it are copied by the
        // following turns, so it comes out unchanged.
        if (replaced.empty())
        {
            out += c;
            continue;
        }
        out += replaced;
        // The loop's own increment then steps past the semicolon.
        i = semi;
    }
    return out;
}

// The pieces include the start text but not the end text. A last start without an end gives no
// piece.
Array<wxString> MergeHandHistoryFeeder::collectElements(const wxString& text, const wxString& start,
                                                        const wxString& end)
{
    Array<wxString> elements;
    size_t at = 0;
    for (;;)
    {
        const size_t s = text.find(start, at);
        if (s == wxString::npos)
            break;
        const size_t e = text.find(end, s);
        if (e == wxString::npos)
            break;
        elements.add(text.substr(s, e - s));
        // The search goes on from the end text, so pieces do not overlap, and a second start
        // inside a piece does not open another one.
        at = e;
    }
    return elements;
}

// Builds the five fields that header expects when a record has no data attribute. The first one
// must not be empty, since splitFields drops empty fields and the positions would shift.
wxString MergeHandHistoryFeeder::dataFromFileName(const wxString& fileName, const wxString& gameId)
{
    wxString name = wxFileName(fileName).GetName();
    wxString id = gameId;
    // A hand id with a part behind a hyphen takes its table id from the parentheses in the file
    // name, if there are any. Hand "55-7" in a file named "Daily (123-4)" gives the name "Daily "
    // and the id "123"; without parentheses the id is "55".
    if (!id.AfterFirst('-').empty())
    {
        if (name.Contains(wxS("(")))
            id = name.AfterFirst('(').BeforeFirst(')');
        if (id.Contains(wxS("-")))
        {
            name.Replace(wxS("(") + id + wxS(")"), wxS(""));
            id = id.BeforeLast('-');
        }
    }
    return wxS("Unused|") + name + wxS("|") + id + wxS("|") + gameId + wxS("|true");
}
