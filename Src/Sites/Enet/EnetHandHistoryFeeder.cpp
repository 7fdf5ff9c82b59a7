/*
 * Turns the record files of two poker networks into hand text that EnetHandHistory can read, and
 * passes plain text files through. loadFile picks the mode by extension; for a ".phh" file,
 * readDhh takes currency, limit name and tournament number from the ".dhh" file of the same name,
 * because parseHistory writes them into the hands. readMore gathers whole record lines, keeps an
 * unfinished tail in m_pendingText and hands the rest to parseHistory. When the object is
 * destroyed, a completely read pair of files may be moved to the processed folder.
 */
#include "Sites/Enet/EnetHandHistoryFeeder.h"

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/ProcessedFileArchive.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
const char* const kMoveLog = "HandHistoryFeederText";
const char* const kMoveError = "HandHistoryFeederText (Error)";
const wxString kEol = "\r\n";

// Falls back to the literal sign while the currency manager has none.
wxString euroSign()
{
    return CurrencyManager::sm_eur.empty() ? wxString::FromUTF8("\xE2\x82\xAC") : CurrencyManager::sm_eur;
}

// The fields of one record line; a position past the end reads as the empty text.
struct Fields
{
    Array<wxString> items;
    int count() const { return items.getCount(); }
    wxString at(int index) const { return index >= 0 && index < count() ? items[index] : wxString(); }
    int integer(int index) const { return wxGetAsInt(at(index), 10, 0); }
    double number(int index) const { return wxGetAsDouble(at(index), 0); }
};

wxString joinCards(const Array<wxString>& cards, int from, int count)
{
    wxString text;
    for (int i = from; i < from + count && i < cards.getCount(); ++i)
        text += (i > from ? " " : "") + cards[i];
    return text;
}
}

// Whole amounts lose their decimals: 5 reads "€5", while 5.5 reads "€5.50".
wxString prv::FormatMoney(double amount, const wxString& currency)
{
    return replaced(wxFormatMoney(amount, 2, true, currency), ".00", "");
}

// A card list is a count followed by three fields a card: rank, suit and one that is not read. The
// result is the index just behind the list, also when cards were dropped, so callers can walk on:
// a list at 5 with 2 cards returns 5 + 1 + 3 * 2 = 12, and an empty one returns 6.
int prv::ReadCards(const Array<wxString>& tokens, int index, Array<wxString>& cards)
{
    static const char ranks[] = "XA23456789TJQKA";
    static const char suits[] = "Xcdhs";
    cards = Array<wxString>();
    auto token = [&tokens](int at) { return at >= 0 && at < tokens.getCount() ? tokens[at] : wxString(); };
    const int count = wxGetAsInt(token(index), 10, 0);
    if (count <= 0)
        return index + 1;
    for (int i = 0; i < count; ++i)
    {
        const int rank = wxGetAsInt(token(index + 1 + 3 * i), 10, 0);
        const int suit = wxGetAsInt(token(index + 2 + 3 * i), 10, 0);
        // Ranks 1 and 14 both give an ace; a value out of range gives X.
        const char r = rank >= 0 && rank <= 14 ? ranks[rank] : 'X';
        const char s = suit >= 0 && suit <= 4 ? suits[suit] : 'X';
        // A card with neither rank nor suit is left out, so callers may get fewer cards than the
        // count says.
        if (r == 'X' && s == 'X')
            continue;
        cards.add(wxString::Format("%c%c", r, s));
    }
    return index + 1 + 3 * count;
}

EnetHandHistoryFeeder::EnetHandHistoryFeeder(enet_network_e network)
    : HandHistoryFeederText(FLAG_DETECT_UTF8 | FLAG_DETECT_UTF16)
    , m_network(network)
{
    if (network == WINNING_POKER)
    {
        m_networkName = "Winning Poker Network";
        m_currency = "$";
    }
    else
    {
        m_networkName = "Enet Network";
        m_currency = euroSign();
    }
}

EnetHandHistoryFeeder::~EnetHandHistoryFeeder()
{
    // Called while this object is still whole: the base destructor could no longer reach the
    // ".dhh" path.
    moveProcessedFilesOverride();
}

// Walks the leading header (19) and seat (2) records of the first line and stops at any other
// code. The text is ENET when each seat's name has a dash as its fourth character; one name
// without it gives WINNING_POKER, and no seats at all gives ENET, as 0 equals 0.
EnetHandHistoryFeeder::enet_network_e EnetHandHistoryFeeder::quickParse(const wxString& text)
{
    const size_t end = text.find("\r\n");
    const wxString first = end == wxString::npos || end == 0 ? text : text.Mid(0, end);
    Fields fields{wxTokenize(first, "~", false)};
    int seats = 0;
    int marked = 0;
    int p = 0;
    while (p < fields.count())
    {
        const int code = fields.integer(p);
        if (code == 19)
            p += 15;
        else if (code == 2)
        {
            ++seats;
            const wxString name = fields.at(p + 3);
            if (name.length() >= 4 && name[3] == '-')
                ++marked;
            p += 8;
        }
        else
            break;
    }
    return marked == seats ? ENET : WINNING_POKER;
}

bool EnetHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    const wxString lower = path.Lower();
    if (lower.EndsWith(".phh"))
    {
        // Mode 0 is a record file, 1 plain text and 2 a ".db" file, for which readMore returns
        // nothing.
        m_fileMode = 0;
        m_flags = FLAG_DETECT_UTF16;
        const wxFileName name(path);
        m_dhhPath = name.GetPathWithSep() + name.GetName() + ".dhh";
        m_dhhRead = false;
        // During automatic import a missing ".dhh" file is no error, as it may still arrive;
        // readMore tries again before it reads any records.
        if (!readDhh() && !HandHistory::isAutoImportRunning())
        {
            error = "Missing Required DHH file: " + wxFileName(m_dhhPath).GetFullName();
            return false;
        }
        return HandHistoryFeederText::loadFile(path, wholeFile, error);
    }
    m_fileMode = lower.EndsWith(".db") ? 2 : 1;
    return HandHistoryFeederText::loadFile(path, wholeFile, error);
}

bool EnetHandHistoryFeeder::readDhh()
{
    if (m_dhhPath.empty() || !wxFileExists(m_dhhPath))
        return false;
    wxFFile file;
    if (!file.Open(m_dhhPath, "rb"))
        return false;
    m_dhhRead = true;

    const wxString base = wxFileName(m_dhhPath).GetName();
    // A base name with " T123-" gives tournament "123"; without " T" the text is empty, which
    // marks a cash game from here on.
    m_tournamentText = has(base, " T") ? between(base, " T", "-") : wxString();

    unsigned char prefix[4];
    file.Read(prefix, 4);
    // Zero-filled, so a file shorter than this reads as text that ends early.
    unsigned char header[512] = {};
    file.Read(header, sizeof header);
    file.Close();

    // The euro sign can be stored with its bytes out of place: 00 A0 00 AC 20 is rewritten as 00
    // A0 20 AC 00, so that the big-endian decoding below can find 20AC.
    for (size_t i = 0; i + 5 <= sizeof header; ++i)
        if (header[i] == 0x00 && header[i + 1] == 0xA0 && header[i + 2] == 0x00 && header[i + 3] == 0xAC &&
            header[i + 4] == 0x20)
        {
            header[i + 2] = 0x20;
            header[i + 3] = 0xAC;
            header[i + 4] = 0x00;
        }
    bool euro = false;
    std::wstring decoded;
    bool ended = false;
    for (size_t i = 0; i + 1 < sizeof header; i += 2)
    {
        const wchar_t unit = static_cast<wchar_t>((header[i] << 8) | header[i + 1]);
        if (unit == 0x20AC)
            euro = true;
        // The text stops at the first zero unit, but the euro sign is looked for in the whole
        // block.
        if (unit == 0)
            ended = true;
        if (!ended)
            decoded.push_back(unit);
    }
    m_dhhHeader = wxString(decoded);

    if (has(m_dhhHeader, "No Limit"))
        m_limitName = "No Limit";
    else if (has(m_dhhHeader, "Pot Limit"))
        m_limitName = "Pot Limit";
    else if (has(m_dhhHeader, "Fixed"))
        m_limitName = "Limit";

    if (m_network == ENET)
    {
        if (!euro)
            m_currency = "P";
    }
    else
    {
        bool play = has(m_dhhHeader, "Play Money");
        // A stake whose second amount has no currency sign, as in " / 5", also counts as play
        // money. Tournaments are left out of this test.
        if (!play && m_tournamentText.empty())
            for (int digit = 0; digit <= 9 && !play; ++digit)
                play = has(m_dhhHeader, wxString::Format(" / %d", digit));
        if (play && !has(m_dhhHeader, "mite"))
            m_currency = "P";
    }
    // Comes last, so that tournament amounts carry neither a currency sign nor "P".
    if (!m_tournamentText.empty())
        m_currency.clear();
    return true;
}

wxString EnetHandHistoryFeeder::readMore()
{
    if (m_fileMode == 1)
    {
        FILE* fp = m_file.IsOpened() ? m_file.fp() : nullptr;
        // The position before the read is needed in the handler, to tell how many bytes were left.
        const int64_t start = fp ? static_cast<int64_t>(::ftello(fp)) : 0;
        try
        {
            return HandHistoryFeederText::readMore();
        }
        catch (const Exception&)
        {
            // The network's client ends its UTF-16 files with one stray byte after the last
            // line feed: a lone byte at the end of a complete file holds no character.
            const bool utf16 = m_encoding == ENCODING_UTF16LE || m_encoding == ENCODING_UTF16BE;
            if (utf16 && fp && atFileEnd() && static_cast<int64_t>(getFileLength()) - start < 2)
                return wxString();
            throw;
        }
    }
    if (m_fileMode == 2)
        return wxString();
    // No records are read until the ".dhh" file has been, as currency and limit name come from it.
    if (!m_dhhRead && !readDhh())
        return wxString();
    if (m_pendingText.find_first_of("\r\n") == wxString::npos)
        m_pendingText += HandHistoryFeederText::readMore();
    // Only text up to the last line break is parsed; what follows it is kept until the rest of
    // that line arrives, so no record line is parsed in halves.
    const size_t last = m_pendingText.find_last_of("\r\n");
    if (last != wxString::npos)
    {
        const wxString complete = m_pendingText.Mid(0, last + 1);
        m_pendingText = m_pendingText.Mid(last + 1);
        return parseHistory(complete);
    }
    skipCutFile();
    return wxString();
}

void EnetHandHistoryFeeder::skipCutFile()
{
    if (m_fileMode != 0 || !m_file.IsOpened() || !m_file.fp())
        return;
    // A read position beyond the file's length shows that the file has shrunk since.
    const int64_t position = static_cast<int64_t>(::ftello(m_file.fp()));
    const int64_t length = static_cast<int64_t>(m_file.Length());
    if (position <= length)
        return;
    // The file was cut or replaced by a shorter one: go on from its new end.
    ::fseeko(m_file.fp(), 0, SEEK_END);
    m_reopenPos = length;
    // The kept tail came from the old content and must not be joined to new text.
    m_pendingText.clear();
}

bool EnetHandHistoryFeeder::getNextLine(wxString& line)
{
    skipCutFile();
    return HandHistoryFeederText::getNextLine(line);
}

wxString EnetHandHistoryFeeder::recordDate(double days) const
{
    // The record's wall-clock time in the machine's zone: its standard offset, one hour
    // less when daylight saving time applies at that instant.
    ::tzset();
    // Day 25569 is the Unix epoch, so 25569.5 gives 43200 seconds, noon; adding 0.5 before floor
    // rounds to the nearest second. The zone offset then turns local time into UTC: one hour east
    // of UTC, ::timezone is -3600 and noon becomes 11:00, or 10:00 in summer time.
    const double seconds = std::floor((days - 25569.0) * 86400.0 + 0.5);
    time_t instant = static_cast<time_t>(seconds) + static_cast<time_t>(::timezone);
    struct tm local = {};
    ::localtime_r(&instant, &local);
    if (local.tm_isdst > 0)
        instant -= 3600;
    struct tm utc = {};
    ::gmtime_r(&instant, &utc);
    char text[32];
    ::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &utc);
    return wxString::FromAscii(text);
}

// Each record line is a run of records: a code, then a number of fields that depends on it. p
// stands on a code, and each case must move it by exactly the record's length, or the following
// fields would be read as codes. Text is collected by section and reaches the output only at code
// 13, so a line broken off earlier leaves no hand.
wxString EnetHandHistoryFeeder::parseHistory(const wxString& text)
{
    wxString output;
    const Array<wxString> lines = wxTokenize(text, "\r\n", false);
    output.reserve(static_cast<size_t>(lines.getCount()) * 2048);
    for (const wxString& recordLine : lines)
    {
        Fields fields{wxTokenize(recordLine, "~", false)};
        enum Section
        {
            HEADER,
            SEATS,
            PREDEAL,
            PREFLOP,
            FLOP,
            TURN,
            RIVER,
            SUMMARY,
            SECTIONS
        };
        wxString sections[SECTIONS];
        // Lines written before a street begins, such as blinds, go to the section with the button
        // line.
        int current = PREDEAL;
        wxString names[10];
        double stacks[10] = {};
        int badSlot = -1;
        for (double& total : m_totals)
            total = 0;
        // totals: 0 pot, 1 won, 2 winners' net, 3 losers' net, 4 rake, 5 jackpot
        auto money = [this](double amount) { return prv::FormatMoney(amount, m_currency); };
        // A bad slot is remembered so that it can be reported when the hand is written; until then
        // its name reads as empty.
        auto slotOf = [&badSlot](int slot) {
            if (slot < 0 || slot > 9)
            {
                badSlot = slot;
                return -1;
            }
            return slot;
        };
        auto nameOf = [&names](int slot) { return slot < 0 ? wxString() : names[slot]; };
        auto write = [&sections, &current](const wxString& line) { sections[current] += line + kEol; };

        int p = 0;
        bool skipLine = false;
        while (p < fields.count() && !skipLine)
        {
            const int code = fields.integer(p);
            switch (code)
            {
            case 2:
            {
                const int slot = slotOf(fields.integer(p + 1));
                // A "~" inside a player name splits it into several fields. The first pair of "0"
                // fields shows how many extra parts there are: for "a~b" it lies at p + 7 and p +
                // 8, so k is 1, the name is joined again from p + 3 and p + 4, the stack is at p +
                // 6 and the record is 9 fields long. Without a pair the name stays empty.
                int k = -1;
                for (int candidate = 0; candidate <= 10; ++candidate)
                    if (p + 7 + candidate < fields.count() && fields.at(p + 6 + candidate) == "0" &&
                        fields.at(p + 7 + candidate) == "0")
                    {
                        k = candidate;
                        break;
                    }
                wxString name;
                double stack = 0;
                int length = 7;
                if (k >= 0)
                {
                    name = fields.at(p + 3);
                    for (int i = 0; i < k; ++i)
                        name += "~" + fields.at(p + 4 + i);
                    stack = fields.number(p + 5 + k);
                    length = 8 + k;
                }
                else
                    stack = fields.number(p + 4);
                if (slot >= 0)
                {
                    names[slot] = name;
                    stacks[slot] = stack;
                }
                p += length;
                break;
            }
            case 3:
            {
                const int slot = slotOf(fields.integer(p + 2));
                Array<wxString> cards;
                const int end = prv::ReadCards(fields.items, p + 3, cards);
                // ReadCards drops unknown cards, so a hidden hand writes no "dealt" line.
                if (cards.getCount() == 2 || cards.getCount() == 4)
                    write(nameOf(slot) + ": dealt [" + joinCards(cards, 0, cards.getCount()) + "]");
                p = end;
                break;
            }
            case 6:
            {
                const int slot = slotOf(fields.integer(p + 1));
                const unsigned long flags = static_cast<unsigned long>(wxGetAsInt64(fields.at(p + 2), 0));
                const double amount = fields.number(p + 4);
                const wxString name = nameOf(slot);
                wxString line;
                bool opensPreflop = false;
                // The first matching flag decides, so the order of the tests matters when several
                // are set.
                if (flags & 0x1)
                    line = ": antes " + money(amount);
                else if (flags & 0x4)
                    line = ": checks";
                else if (flags & 0x8)
                    line = ": bets " + money(amount);
                else if (flags & 0x10)
                {
                    line = ": calls " + money(amount);
                    opensPreflop = true;
                }
                else if (flags & 0x20)
                {
                    line = ": raises " + money(amount);
                    opensPreflop = true;
                }
                else if (flags & 0x20000000)
                    line = ": caps " + money(amount);
                else if (flags & 0x40)
                {
                    line = ": folds";
                    opensPreflop = true;
                }
                else if (flags & 0x200)
                    line = ": posts dead blind " + money(amount);
                else if (flags & 0x800)
                    line = ": sits out";
                else if (flags & 0x1000)
                    line = amount > 0.001 ? ": raises all-in " + money(amount) : wxString(": disconnected all-in");
                else if (flags & 0x2000)
                    line = ": posts big blind " + money(amount);
                else if (flags & 0x4000)
                    line = ": posts small blind " + money(amount);
                else if (flags & 0x40000)
                    line = ": mucks";
                else if (flags & 0x100000)
                    line = ": posts a straddle " + money(amount);
                else if (flags & 0x200000)
                    line = ": waits for the big blind";
                else
                    line = wxString::Format(": %lu ", flags) + money(amount);
                // A call, raise or fold opens the preflop section when no street record has done
                // so, since the parser reads actions only after the hole cards heading. An all-in
                // does not, because it may be a blind.
                if (opensPreflop && sections[PREFLOP].empty())
                {
                    sections[PREFLOP] = "*** HOLE CARDS ***" + kEol;
                    current = PREFLOP;
                }
                write(name + line);
                p += 5;
                break;
            }
            case 7:
            {
                const int street = fields.integer(p + 1);
                Array<wxString> cards;
                int length = 4;
                // The board is present only when this field is "4"; the record then ends where its
                // card list ends, and is 4 fields long otherwise.
                if (fields.at(p + 4) == "4")
                    length = prv::ReadCards(fields.items, p + 5, cards) - p;
                const int count = cards.getCount();
                if (street == 1)
                {
                    sections[PREFLOP] = "*** HOLE CARDS ***" + kEol;
                    current = PREFLOP;
                }
                else if (street == 2 && count >= 3)
                {
                    // The board holds all cards so far, so the turn is its fourth card. Turn and
                    // river go into brackets of their own, as the parser takes the cards of the
                    // last bracket.
                    sections[FLOP] = "*** FLOP *** [" + joinCards(cards, 0, 3) + "]" + kEol;
                    current = FLOP;
                }
                else if (street == 3 && count >= 4)
                {
                    sections[TURN] = "*** TURN *** [" + joinCards(cards, 0, 3) + "] [" + cards[3] + "]" + kEol;
                    current = TURN;
                }
                else if (street == 4 && count >= 5)
                {
                    sections[RIVER] = "*** RIVER *** [" + joinCards(cards, 0, 3) + "] [" + cards[3] + "] [" +
                                      cards[4] + "]" + kEol;
                    current = RIVER;
                }
                else if (street == 6 || street > 7)
                {
                    // An unknown street gives up the line: without code 13 its hand is not
                    // written.
                    output += wxString::Format("DEBUG Got: which=%d", street) + kEol;
                    skipLine = true;
                }
                p += length;
                break;
            }
            case 8:
                // The parser skips the hand on this text.
                sections[SUMMARY] = "*** SUMMARY ***" + kEol + "Blinds chopped" + kEol;
                p += 3;
                break;
            case 9:
            case 20:
            {
                const double pot = fields.number(p + 2);
                const double rake = fields.number(p + 4);
                m_totals[0] += pot;
                m_totals[4] += rake;
                wxString line = "Pot: " + money(pot) + " | Rake: " + money(rake) + " |";
                if (code == 20)
                {
                    m_totals[5] = fields.number(p + 6);
                    line += " BBJ: " + money(m_totals[5]) + " |";
                }
                // Starts the summary anew, so board and seat results, which are appended, must
                // come after this record.
                sections[SUMMARY] = "*** SUMMARY ***" + kEol + line + kEol;
                p += code == 20 ? 7 : 5;
                break;
            }
            case 10:
            {
                Array<wxString> cards;
                const int end = prv::ReadCards(fields.items, p + 1, cards);
                sections[SUMMARY] += "Board: [" + joinCards(cards, 0, cards.getCount()) + "]" + kEol;
                p = end;
                break;
            }
            case 11:
            {
                const int slot = slotOf(fields.integer(p + 1));
                Array<wxString> shown;
                const int r = prv::ReadCards(fields.items, p + 2, shown);
                const double won = fields.number(r + 4);
                const double net = fields.number(r + 6);
                Array<wxString> unused;
                // Three more card lists are stepped over, with one field before the last and one
                // after it. With p at 0 and all lists empty, the shown cards end at 3, won is
                // field 7, net is field 9, the other lists lie at 11, 12 and 14, and the next
                // record starts at 16.
                int end = prv::ReadCards(fields.items, r + 8, unused);
                end = prv::ReadCards(fields.items, end, unused);
                end = prv::ReadCards(fields.items, end + 1, unused);
                end += 1;
                wxString result;
                if (won > 0.001)
                {
                    result = " won " + money(won) + " (+" + money(net) + ")";
                    m_totals[1] += won;
                    m_totals[2] += net;
                }
                else if (net >= -0.001 && net <= 0.001)
                    result = " didn't bet";
                else
                {
                    // Net is expected to be negative here; winners' and losers' sums are balanced
                    // against the rake at code 13.
                    result = " lost " + money(net);
                    m_totals[3] += net;
                }
                wxString cards;
                if (shown.getCount() == 2 || shown.getCount() == 4)
                    cards = " [" + joinCards(shown, 0, shown.getCount()) + "]";
                sections[SUMMARY] += wxString::Format("Seat %d: ", fields.integer(p + 1) + 1) + nameOf(slot) + result +
                                     cards + kEol;
                p = end;
                break;
            }
            case 12:
                p += 3;
                break;
            case 14:
                p += 2;
                break;
            case 15:
            {
                const int slot = slotOf(fields.integer(p + 1));
                write(nameOf(slot) + ": pulls back uncalled bet " + money(fields.number(p + 3)));
                p += 4;
                break;
            }
            case 21:
            {
                const int slot = slotOf(fields.integer(p + 1));
                write(nameOf(slot) + ": posts dead blind " + money(fields.number(p + 3)));
                p += 4;
                break;
            }
            case 19:
            {
                const int game = fields.integer(p + 13);
                wxString gameText;
                wxString limit;
                if (game == 1098)
                {
                    gameText = "Holdem";
                    limit = "No Limit";
                }
                else if (game == 2098 || game == 3098)
                {
                    gameText = game == 2098 ? "Omaha" : "Omaha Hi/Lo";
                    limit = "Pot Limit";
                }
                else
                    gameText = wxString::Format("%d", game);
                // The name from the ".dhh" file takes precedence over the one implied by the game
                // number.
                if (!m_limitName.empty())
                    limit = m_limitName;
                m_handId = fields.at(p + 4);
                wxString table = fields.at(p + 12);
                for (const char* game : {"(Hold'em)", "(Omaha)", "(Omaha HiLow)"})
                    table = replaced(table, game, "");
                table.Trim(true);
                sections[HEADER] = m_networkName + " Game #" + m_handId + ": " + limit + " " + gameText + " (" +
                                   money(fields.number(p + 8)) + "/" + money(fields.number(p + 10)) + ") [" +
                                   recordDate(fields.number(p + 3)) + " UTC]" + kEol + "Table: " + table + kEol;
                // Must stand before "Seats:", where the parser completes the header.
                if (!m_tournamentText.empty())
                    sections[HEADER] += "Tournament: " + m_tournamentText + kEol;
                sections[SEATS] = "Seats: " + fields.at(p + 14) + kEol;
                // Slots count from 0, seats from 1.
                sections[PREDEAL] = wxString::Format("Button is seat %d", fields.integer(p + 6) + 1) + kEol;
                p += 15;
                break;
            }
            case 13:
            {
                // Seats are written at the end, in slot order, whatever order their records came
                // in; slots without a name are skipped.
                for (int slot = 0; slot < 10; ++slot)
                    if (!names[slot].empty())
                        sections[SEATS] += wxString::Format("Seat %d: ", slot + 1) + names[slot] + " (" +
                                           money(stacks[slot]) + ")" + kEol;
                if (badSlot != -1)
                    // A slot beyond the table: the parser refuses the hand by this seat line.
                    sections[SEATS] += wxString::Format("Seat %d: slot out of range (0)", badSlot + 1) + kEol;
                // With a jackpot, the winners may get less than the pot record says. The summary
                // then shows what was won: pot 20 and won 19 gives "Pot: €19".
                if (std::fabs(m_totals[1] - m_totals[0]) > 0.001 && m_totals[5] > 0.001)
                    sections[SUMMARY] =
                        replaced(sections[SUMMARY], "Pot: " + money(m_totals[0]), "Pot: " + money(m_totals[1]));
                // Rake plus all net results should add up to zero. A shortfall at a jackpot table
                // is taken as its contribution: rake 1, winner +18 and loser -20 leave -1, so
                // "BBJ: €1" is added to the pot line.
                if (m_totals[4] + m_totals[2] + m_totals[3] < -0.001 && !has(sections[SUMMARY], "BBJ") &&
                    (has(sections[HEADER], "JP)") || has(sections[HEADER], "Beast")))
                {
                    m_totals[5] = -(m_totals[4] + m_totals[2] + m_totals[3]);
                    sections[SUMMARY] = replaced(sections[SUMMARY], " |" + kEol, " | BBJ: " + money(m_totals[5]) + " |" + kEol);
                }
                for (const wxString& section : sections)
                    output += section;
                // The first empty line ends the hand in the parser; the second does nothing in
                // state 1.
                output += kEol + kEol;
                for (wxString& section : sections)
                    section.clear();
                p += 2;
                break;
            }
            default:
                // The length of an unknown record is unknown too, so the rest of the line cannot
                // be read.
                output += wxString::Format("DEBUG Got: cmd=%d", code) + kEol;
                skipLine = true;
                break;
            }
        }
    }
    return output;
}

void EnetHandHistoryFeeder::moveProcessedFilesOverride()
{
    if (m_fileMode != 0)
        return;
    // A file loaded whole, or not marked for moving, stays where it is. Setting m_wholeFile below
    // makes a second call stop here.
    if (m_wholeFile || !m_moveProcessed)
    {
        m_moveProcessed = false;
        return;
    }
    m_wholeFile = true;
    if (!isComplete() || !ImportOptions::moveProcessedFiles() || m_fileName.empty())
    {
        m_moveProcessed = false;
        return;
    }
    if (m_file.IsOpened())
        m_file.Close();

    wxString folder = ImportOptions::moveProcessedFilesDirectory();
    if (ImportOptions::moveProcessedFilesBySite() && !m_siteName.empty())
    {
        folder += "/" + ProcessedFileArchive::siteFolderName(m_siteName);
        vnMkPath(folder);
    }
    if (ImportOptions::moveProcessedFilesByDate())
    {
        const wxDateTime today = ProcessedFileArchive::now();
        folder += wxString::Format("/%4d", today.GetYear());
        vnMkPath(folder);
        folder += wxString::Format("/%02d-%02d", static_cast<int>(today.GetMonth()) + 1, today.GetDay());
        vnMkPath(folder);
    }
    folder += "/";

    const wxFileName phh(m_fileName);
    const wxFileName dhh(m_dhhPath);
    wxString phhTarget = folder + phh.GetFullName();
    wxString dhhTarget = folder + dhh.GetFullName();
    // Both files share one number, so a moved pair keeps matching names: if either target exists,
    // both get "_1", then "_2".
    int n = 0;
    while (wxFileExists(phhTarget) || wxFileExists(dhhTarget))
    {
        ++n;
        phhTarget = folder + phh.GetName() + wxString::Format("_%d.", n) + phh.GetExt();
        dhhTarget = folder + dhh.GetName() + wxString::Format("_%d.", n) + dhh.GetExt();
    }
    logMessage(kMoveLog, "Moving file '" + m_fileName + "' to '" + phhTarget + "'");
    logMessage(kMoveLog, "Moving file '" + m_dhhPath + "' to '" + dhhTarget + "'");

    const wxString phhSource = m_fileName;
    // The original is removed only once the copy has succeeded; a failed removal is logged and the
    // path is cleared all the same.
    if (vnCopyFile(phhSource, phhTarget, false))
    {
        if (!wxRemoveFile(phhSource))
            logMessage(kMoveError, "Unable to remove original file.");
        m_fileName.clear();
    }
    else
        logMessage(kMoveError, "Unable to copy to new file.");
    if (!m_dhhPath.empty() && wxFileExists(m_dhhPath))
    {
        if (vnCopyFile(m_dhhPath, dhhTarget, false))
        {
            if (!wxRemoveFile(m_dhhPath))
                logMessage(kMoveError, "Unable to remove original file.");
            m_dhhPath.clear();
        }
        else
            logMessage(kMoveError, "Unable to copy to new file.");
    }

    const wxString txtSource = phh.GetPath() + "/" + phh.GetName() + ".txt";
    // The text file takes the same number, and gets "_0" when there was no clash.
    const wxString txtTarget = folder + phh.GetName() + wxString::Format("_%d.", n) + "txt";
    if (wxFileExists(txtSource))
    {
        if (!vnCopyFile(txtSource, txtTarget, false))
            logMessage(kMoveError, "Unable to copy to new file.");
        else if (!wxRemoveFile(txtSource))
            logMessage(kMoveError, "Unable to remove original file.");
    }
    m_moveProcessed = false;
}
