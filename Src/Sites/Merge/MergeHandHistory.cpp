/*
 * Reads Merge hand histories and tournament summaries line by line and reports what it finds
 * through the callbacks of HandHistory. nextLine is a state machine: m_section picks the method
 * for a line, and those methods move m_section on. The header and table line must come first, as
 * they set the limit, date and seat count that later steps use. Settings from Merge.cfg are shared
 * by the instances under a mutex. When a seat has no known name, lines are held and replayed after
 * a later hand may have revealed it.
 */
#include "Sites/Merge/MergeHandHistory.h"

#include <map>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"

// Held while the shared statics are loaded or cleared and while isH2H walks the table names.
std::mutex MergeHandHistory::sm_merge_cs;
bool MergeHandHistory::sm_mergeInit = false;
wxString MergeHandHistory::sm_configFilename;
// An unparsable change date stays invalid, and comparisons with it are false, so the branches for
// its era are skipped.
wxDateTime MergeHandHistory::sm_dateChangeApr2010;
wxDateTime MergeHandHistory::sm_dateChangeOct2010;
wxDateTime MergeHandHistory::sm_dateChangeJun2012;
Array<wxString> MergeHandHistory::sm_2MaxTableNames;

namespace
{
const char* const kTables = "(2 max) Table Names";
const char* const kHistory = "History Format";
const char* const kVip = "VIP Point";

// The text between `from` and the next `to`; up to the end when `to` is missing or empty.
wxString after(const wxString& text, const wxString& from)
{
    const size_t a = text.find(from);
    return a == wxString::npos ? wxString() : text.substr(a + from.length());
}

// Needs both markers: if either is missing the result is empty, which callers take as an absent
// field. " Post SB $0.50" between " Post " and a space gives "SB".
wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    const size_t a = text.find(from);
    if (a == wxString::npos)
        return wxString();
    const size_t start = a + from.length();
    const size_t b = text.find(to, start);
    return b == wxString::npos ? wxString() : text.substr(start, b - start);
}

wxString stripped(wxString text)
{
    return text.Trim(true).Trim(false);
}

// Date comparisons of the eras: an invalid date makes the comparison false.
bool earlier(const wxDateTime& a, const wxDateTime& b)
{
    return a.IsValid() && b.IsValid() && a.IsEarlierThan(b);
}

// Not the negation of earlier(): with an invalid date both are false.
bool notEarlier(const wxDateTime& a, const wxDateTime& b)
{
    return a.IsValid() && b.IsValid() && !a.IsEarlierThan(b);
}

bool later(const wxDateTime& a, const wxDateTime& b)
{
    return a.IsValid() && b.IsValid() && a.IsLaterThan(b);
}
}

MergeHandHistory::MergeHandHistory()
    : HandHistory(SITE_ID, "Merge", "Merge Network")
{
    loadConfig();
}

MergeHandHistory::~MergeHandHistory() = default;

wxString MergeHandHistory::configFileName()
{
    return Options::getConfigDirectory() + "/Merge.cfg";
}

void MergeHandHistory::loadConfig()
{
    std::lock_guard<std::mutex> lock(sm_merge_cs);
    if (sm_mergeInit)
        return;
    // Set before the work is done, but another thread sees it only after the load, since it has to
    // wait for the lock.
    sm_mergeInit = true;
    sm_configFilename = configFileName();
    const wxString& file = sm_configFilename;
    if (!wxFileExists(file))
    {
        {
            // The inner scope closes the new file before Options writes to it.
            wxFFile created(file, "w");
        }
        Options::setBoolean(kTables, "Edinburgh Castle", true, file);
        Options::setBoolean(kTables, "Kookaburra Room", true, file);
        Options::setString(kHistory, "APR-2010", "2010/4/15 06:00:00", file);
        Options::setString(kHistory, "OCT-2010", "2010/10/14 06:00:00", file);
    }
    // Tested by key, not by file, so an existing Merge.cfg without these entries gets them too.
    if (Options::getString(kVip, "100", wxString(), file).empty())
    {
        Options::setString(kVip, "100", "$1+$.05", file);
        Options::setString(kVip, "265", "$2.50+$.15", file);
        Options::setString(kVip, "500", "$5+$.25", file);
    }
    if (Options::getString(kHistory, "JUN-2012", wxString(), file).empty())
        Options::setString(kHistory, "JUN-2012", "2012/06/05 06:00:00", file);

    const struct
    {
        const char* key;
        wxDateTime* date;
    } dates[] = {{"APR-2010", &sm_dateChangeApr2010},
                 {"OCT-2010", &sm_dateChangeOct2010},
                 {"JUN-2012", &sm_dateChangeJun2012}};
    for (const auto& each : dates)
    {
        const wxString value = Options::getString(kHistory, each.key, wxString(), file);
        *each.date = Time::LegacyParseDate(value, false);
        if (!each.date->IsValid())
            wxMessageBoxVN3(wxString("Invalid Date: ") + each.key + "=" + value, "Merge.cfg err", wxOK | wxICON_ERROR,
                            nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
    }
    sm_2MaxTableNames = Array<wxString>();
    // Entries come as name=value lines; one that does not end in =Y is switched off and left out.
    for (const wxString& line : Options::getKeys(kTables, file))
        if (line.EndsWith("=Y"))
        {
            // The raw line keeps the store's escapes ("Edinburgh\ Castle").
            const wxString key = line.Left(line.length() - 2);
            wxString name;
            // Drops the escaping backslash and keeps the character after it, giving "Edinburgh
            // Castle", which isH2H can compare with a table name.
            for (size_t i = 0; i < key.length(); ++i)
            {
                if (key[i] == '\\' && i + 1 < key.length())
                    ++i;
                name += key[i];
            }
            sm_2MaxTableNames.add(name);
        }
}

void MergeHandHistory::reloadConfig()
{
    {
        std::lock_guard<std::mutex> lock(sm_merge_cs);
        sm_mergeInit = false;
        sm_dateChangeApr2010 = wxDateTime();
        sm_dateChangeOct2010 = wxDateTime();
        sm_dateChangeJun2012 = wxDateTime();
    }
    // Runs after the block has released the lock: loadConfig takes the same non-recursive mutex
    // and would deadlock.
    loadConfig();
}

wxDateTime MergeHandHistory::dateChangeApr2010()
{
    return sm_dateChangeApr2010;
}

wxDateTime MergeHandHistory::dateChangeOct2010()
{
    return sm_dateChangeOct2010;
}

wxDateTime MergeHandHistory::dateChangeJun2012()
{
    return sm_dateChangeJun2012;
}

bool MergeHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return (text.Contains("gametype=") && text.Contains("<game id=")) || text.Contains("MERGE_GAME #") ||
           text.Contains("Merge Tournament Summary") || text.Contains("Merge Game #");
}

void MergeHandHistory::reset()
{
    m_section = SECTION_GAME_INFO;
    HandHistory::reset();
}

// The line is a copy that processGameInfo and processSummary may alter before onLine gets it.
bool MergeHandHistory::nextLine(wxString line)
{
    // Comes before the blank-line handling, since holdLine uses blank lines to tell this hand from
    // the next.
    if (m_holdMode != HOLD_NONE)
    {
        holdLine(line);
        return true;
    }
    if (line.empty())
    {
        // A blank line does nothing before a header, ends a hand in the summary, and steps a
        // tournament summary on. In the sections left to default it means the hand broke off.
        switch (m_section)
        {
        case SECTION_GAME_INFO:
            break;
        case SECTION_SUMMARY:
            if (m_winnerCount != 0)
                onHandEnd(m_totalPot, m_rake, true, 0);
            else
                onWarning("No winners found.  Hand #" + m_handNumber, false);
            m_section = SECTION_GAME_INFO;
            break;
        case SECTION_TNYSUM_INFO:
            m_section = SECTION_TNYSUM_PLACE;
            break;
        case SECTION_TNYSUM_PLACE:
            m_section = SECTION_GAME_INFO;
            break;
        default:
            onError("Encountered unexpected end of hand history.");
            m_section = SECTION_GAME_INFO;
            break;
        }
        return true;
    }
    if (line.StartsWith("Error: "))
        onError(line.Mid(7));
    else if (line.StartsWith("Warning: "))
    {
        // Hero leaving before any cards were dealt, or a cancelled hand, is reported as
        // information. Either way the rest of the hand is skipped, because the section returns to
        // waiting for a header.
        if ((line.Contains("Hero left ") && !m_heroDealt) || line.Contains("cancelled"))
            onInfo(line);
        else
            onWarning(line.Mid(9), false);
        m_section = SECTION_GAME_INFO;
    }
    else
    {
        switch (m_section)
        {
        case SECTION_GAME_INFO: processGameInfo(line); break;
        case SECTION_TABLE_INFO: processTables(line); break;
        case SECTION_PLAYERS: processPlayers(line); break;
        case SECTION_PREFLOP: processPreflop(line); break;
        case SECTION_FLOP: processFlop(line); break;
        case SECTION_TURN: processTurn(line); break;
        case SECTION_RIVER: processRiver(line); break;
        case SECTION_SUMMARY: processSummary(line); break;
        case SECTION_TNYSUM_INFO: processTnySumInfo(line); break;
        case SECTION_TNYSUM_PLACE: processTnySumPlace(line); break;
        default: break;
        }
    }
    // processPlayers may just have switched holding on; the line that caused it must then be the
    // first one held, since it will be replayed.
    if (m_holdMode != HOLD_NONE)
        m_heldLines.add(line);
    else
        onLine(line);
    return true;
}

// Catches a hand that was cut off: a header found inside it is reported, the state goes back to
// waiting, and the line is pushed again to open its own hand. Callers must return at once on
// false.
bool MergeHandHistory::verifyLine(const wxString& line)
{
    if (line.StartsWith("MERGE_GAME #") || line.StartsWith("Merge Game #"))
    {
        onError("Encountered unexpected end of hand history.");
        m_section = SECTION_GAME_INFO;
        pushLine(line, false, false);
        return false;
    }
    return true;
}

// ---- Unknown players --------------------------------------------------------------------

void MergeHandHistory::holdLine(const wxString& line)
{
    // Holding has two stages. The blank line ending this hand starts the second, and the first
    // "*** " line of the next hand releases the lines, because its seat lines, which may name the
    // player, are held by then.
    m_heldLines.add(line);
    if (m_holdMode == HOLD_THIS_HAND)
    {
        if (line.empty())
            m_holdMode = HOLD_NEXT_HAND;
        return;
    }
    if (line.StartsWith("*** "))
        releaseHeldLines(true);
}

// Replays the held lines in order. With repair, "Seat 3: _Unknown3 ($20 in chips) UNKNOWN" takes
// its name from a later "Seat 3: Bob ($18 in chips)"; without it the placeholder stays and just
// the mark is cut off.
void MergeHandHistory::releaseHeldLines(bool repair)
{
    // Holding ends and the buffer is emptied before anything is pushed, so the replayed lines are
    // parsed and not held again.
    m_holdMode = HOLD_NONE;
    const Array<wxString> held = std::move(m_heldLines);
    m_heldLines = Array<wxString>();
    std::map<wxString, wxString> found;
    for (size_t i = 0; i < static_cast<size_t>(held.getCount()); ++i)
    {
        wxString line = held[i];
        // Names found apply to one hand, so the blank line between hands drops them.
        if (line.empty())
            found.clear();
        if (line.Contains("Seat ") && line.EndsWith(" UNKNOWN"))
        {
            const wxString key = between(line, "_Unknown", " ");
            const wxString unknown = "_Unknown" + key;
            const wxString search = "Seat " + key + ": ";
            if (repair)
                for (size_t j = static_cast<size_t>(held.getCount()); j-- > i + 1;)
                {
                    // The search runs backwards from the last held line, so the newest line naming
                    // the seat decides.
                    const wxString& other = held[j];
                    if (!other.Contains(search) || other.EndsWith(" UNKNOWN"))
                        continue;
                    const wxString name = between(other, search, " (");
                    if (!name.empty())
                    {
                        line.Replace(unknown, name);
                        line = line.Left(line.length() - 8);
                        found[unknown] = name;
                    }
                    break;
                }
            if (line.EndsWith(" UNKNOWN"))
            {
                // The mark has to go even without a name: processPlayers starts holding at a seat
                // line that ends with it, so the replay would be held again.
                onInfo("Can't repair unknown player:" + line);
                line = line.Left(line.length() - 8);
            }
        }
        // The colon keeps _Unknown1 from also matching _Unknown10.
        for (const auto& [unknown, name] : found)
            line.Replace(unknown + ":", name + ":");
        pushLine(line, false, false);
    }
}

// ---- Header and table line ----------------------------------------------------------

void MergeHandHistory::processGameInfo(wxString& line)
{
    m_headerFormat = 0;
    if (line.Contains("MERGE_GAME #"))
        m_headerFormat = line.Contains("(BETA5)") ? HEADER_BETA5 : HEADER_MERGE_GAME;
    else if (line.Contains("Merge Game #"))
        m_headerFormat = HEADER_PIPED;
    else
    {
        if (line == "MERGE SUMMARY")
            m_section = SECTION_TNYSUM_INFO;
        return;
    }

    bool tournament = false;
    wxString handNumber, words, stakes;
    wxDateTime date;
    const auto missing = [this, &line] {
        onError("Invalid hand history line: " + line);
        m_section = SECTION_GAME_INFO;
    };
    if (m_headerFormat != HEADER_PIPED)
    {
        if (line.Contains(" Tournament"))
        {
            tournament = true;
            line.Replace("Tournament", " ");
        }
        // The header is cut from its end. In "MERGE_GAME #77: Holdem NL $1/$2 2011/01/05 20:15:00"
        // b1 stands before the time, b2 before the day and b3 before the stakes, which leaves
        // "holdem nl" as the words. Starting at b1 - 2 steps over a doubled space.
        const int b1 = line.rfind(' ');
        const int b2 = b1 > 1 ? static_cast<int>(line.rfind(' ', b1 - 2)) : -1;
        const int b3 = b2 > 1 ? static_cast<int>(line.rfind(' ', b2 - 2)) : -1;
        const int colonBefore = b3 > 2 ? static_cast<int>(line.rfind(": ", b3 - 3)) : -1;
        const int f = line.find(": ");
        if (b1 < 0 || b2 < 0 || b3 < 0 || colonBefore < 0 || f < 0)
            return missing();
        handNumber = after(line.Left(f), "MERGE_GAME #");
        words = stripped(line.substr(f + 2, b3 > f + 2 ? b3 - f - 2 : 0)).Lower();
        stakes = stripped(line.substr(b3, b2 - b3));
        const wxString day = stripped(line.substr(b2, b1 - b2));
        const wxString time = stripped(line.substr(b1));
        date = Time::LegacyParseDate(day + " " + time + " EST", true);
    }
    else
    {
        Array<wxString> fields;
        // Empty pieces are dropped, so doubled bars do not shift the fields: number, game with
        // stakes, time and an optional version.
        for (const wxString& piece : wxSplit(line, '|', '\0'))
            if (!piece.empty())
                fields.add(piece);
        if (fields.getCount() < 3)
            return missing();
        handNumber = after(fields[0], "Merge Game #");
        if (handNumber.Contains("Tournament"))
        {
            tournament = true;
            handNumber.Replace("(Tournament)", "");
        }
        handNumber = stripped(handNumber);
        words = stripped(fields[1].BeforeFirst('(')).Lower();
        stakes = between(fields[1], "(", ")");
        if (stakes.empty() && line.Contains(" Limit "))
            stakes = stripped(fields[1]).AfterLast(' ');
        wxString when = fields[2];
        when.Trim(true);
        // The last word is the zone. A field of one word leaves rest empty and so gives an invalid
        // date.
        const wxString zone = when.AfterLast(' ');
        wxString rest = when;
        if (!zone.empty())
            rest.Replace(zone, "");
        rest = stripped(rest);
        date = rest.empty() ? wxDateTime() : Time::LegacyParseDate(rest + " " + zone, true);
        m_version = fields.getCount() == 4 ? after(fields[3], "Version:") : wxString("0");
    }
    if (!date.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_section = SECTION_GAME_INFO;
        return;
    }
    wxString game;
    if (words.Contains("holdem") || words.Contains("hold'em"))
        game = "Holdem";
    else if (words.Contains("omaha"))
        game = "Omaha";
    else
    {
        // The refusal belongs to its hand: the hand begins, and the warning ends it.
        onHandBegin(handNumber, date, 0);
        onWarning("Unrecognized game type: " + words, false);
        m_section = SECTION_GAME_INFO;
        return;
    }
    // Cash NL and PL keep the big blind alone: "$0.50/$1.00" becomes "$1 NL". Fixed limit keeps
    // both, so "$.50/$1.00" becomes "$0.50/$1". Tournaments use "<>" instead of the stakes, and
    // processTables puts the buy-in in front.
    wxString limit = tournament ? wxString("<>") : stakes;
    wxString word;
    if (words.Contains(" nl"))
        word = " NL";
    else if (words.Contains(" pl"))
        word = " PL";
    if (!word.empty())
    {
        if (tournament)
            limit = "<>" + word;
        else
        {
            wxString big = stakes.Contains("/") ? stakes.AfterFirst('/') : stakes;
            big.Replace(".00", "");
            limit = big + word;
        }
    }
    limit.Replace(".00", "");
    limit.Replace("$.", "$0.");
    if (game == "Omaha")
    {
        if (words.Contains(" hi-lo") || words.Contains(" h/l8"))
        {
            limit += " Hi/Lo";
            game = "Omaha Hi/Lo";
        }
        else
        {
            limit += " Hi";
            game = "Omaha Hi";
        }
    }
    m_handNumber = handNumber;
    m_handDate = date;
    m_gameName = game;
    m_limit = limit;
    m_gameClass = tournament ? "Tournament" : "Cash";
    // Version 0 tells tournaments from cash games by the 0x100 bit; other versions use one value
    // for both.
    const int v = wxGetAsInt(m_version, 10, 0);
    const unsigned long long flags = v == 0 ? (tournament ? 0x1000130ULL : 0x1000030ULL) : 0x1000010ULL;
    onHandBegin(m_handNumber, m_handDate, flags);

    // Cleared so that seats, dealt cards and totals of the previous hand do not leak into this
    // one.
    m_activePlayers = 0;
    m_winnerCount = 0;
    m_postedTotal = 0;
    m_totalPot = 0;
    m_rake = 0;
    m_flopSeen = m_turnSeen = m_riverSeen = m_heroDealt = false;
    for (int n = 0; n < 10; ++n)
    {
        m_seatNames[n].clear();
        m_seatDealtLines[n].clear();
        m_seatAllIn[n] = 0;
        m_seatStacks[n] = 0;
    }
    m_section = SECTION_TABLE_INFO;
}

void MergeHandHistory::processTables(const wxString& line)
{
    if (!verifyLine(line) || !line.StartsWith("Table "))
        return;
    m_tableName = line.Mid(6);
    const size_t tail = m_tableName.find(" (Tournament");
    if (tail != wxString::npos)
    {
        const wxString rest = m_tableName.substr(tail);
        m_tableName = stripped(m_tableName.Left(tail));
        wxString copy = m_tableName;
        // Commas inside brackets would look like separators below. "Open [A, B], 12345, Seats 9"
        // is searched as "Open [A B], 12345, Seats 9", so the text between the first two
        // separators is 12345.
        const wxString bracket = between(copy, "[", "]");
        if (!bracket.empty())
        {
            wxString plain = bracket;
            plain.Replace(",", "");
            copy.Replace("[" + bracket + "]", "[" + plain + "]");
        }
        if (copy.Contains(", Seats"))
            m_tourneyNumber = between(copy, ", ", ", ");
        else
            m_tourneyNumber = copy.Contains(", ") ? copy.substr(copy.rfind(", ") + 2) : copy;
        wxString buyIn = between(rest, "Buy-In: ", ")");
        if (buyIn.empty())
            buyIn = "$0+$0";
        // Entries paid in points get their price from the settings: "100 VIP Point Satellite"
        // looks up 100, by default "$1+$.05".
        if (m_tableName.Contains("VIP Point"))
        {
            const size_t vip = m_tableName.find(" VIP");
            buyIn = Options::getString(kVip, vip == wxString::npos ? wxString() : m_tableName.Left(vip), "0",
                                       sm_configFilename);
        }
        m_limit = buyIn + "|" + m_limit;
        m_limit.Replace(",", "");
        const wxString lower = m_tableName.Lower();
        if (lower.Contains("double or nothing"))
        {
            // These end with half the seats left: 5 of 10, or 3 of 6.
            if (m_tableName.Contains("Seats 10"))
                onTnyEndAtXPlayers(5);
            else if (m_tableName.Contains("Seats 6"))
                onTnyEndAtXPlayers(3);
        }
    }
    if (m_tableName.Contains("Play Money"))
    {
        m_section = SECTION_GAME_INFO;
        onFileWarning("Play money hands are not supported.");
        return;
    }
    m_headsUp = false;
    int seats = 0;
    if (m_tableName.Contains(", Seats"))
    {
        const wxString seatsText = after(m_tableName, ", Seats ");
        const int n = wxGetAsInt(seatsText, 10, 0);
        // Sizes up to 8 go into the limit, so ", Seats 6" adds " (6 max)" while 9 and 10 add
        // nothing. The part is cut from the name after the tournament number was read with its
        // help.
        if (n <= 8)
            m_limit += " (" + seatsText + " max)";
        m_tableName.Replace(", Seats " + seatsText, "");
        if (n == 2)
            m_headsUp = true;
        seats = n;
    }
    else if (isH2H(m_tableName))
    {
        m_headsUp = true;
        m_limit += " (2 max)";
        seats = 2;
    }
    onHandInfo(m_gameName, m_gameClass, m_tableName, m_limit, m_tourneyNumber, seats);
    m_section = SECTION_PLAYERS;
}

// Decides for a table line without a seat count. Apart from "Heads Up", the name must equal a
// configured one once a part in parentheses is removed.
bool MergeHandHistory::isH2H(wxString name)
{
    if (name.Contains("Heads Up"))
        return true;
    if (name.Contains("("))
    {
        const size_t at = name.find(" (");
        name = at == wxString::npos ? wxString() : name.Left(at);
    }
    // Another thread may be reloading the list.
    std::lock_guard<std::mutex> lock(sm_merge_cs);
    for (const wxString& entry : sm_2MaxTableNames)
        if (entry == name)
            return true;
    return false;
}

// ---- Seats, posts and streets ---------------------------------------------------------

unsigned long long MergeHandHistory::actionFlags()
{
    // Relies on m_limit, m_tableName and m_headsUp from processTables, so it must not run before
    // the table line. With the default dates a hand of 2010/05/01 falls in the second era.
    const bool nlpl = m_limit.Contains("NL") || m_limit.Contains("PL");
    const bool nl = m_limit.Contains("NL");
    const bool t = !m_tourneyNumber.empty();
    const bool h = m_headsUp;
    const int v = wxGetAsInt(m_version, 10, 0);
    const int r = onRetry();
    const wxDateTime& d = m_handDate;
    if (m_headerFormat == HEADER_BETA5)
        return t && (nlpl || !h) ? 0x1000010ULL : 0x1000012ULL;
    if (earlier(d, sm_dateChangeApr2010))
        return nlpl ? 0x1100032ULL : 0x1100030ULL;
    // The retry count steers this era: a no limit table that is not heads-up gets 0x1100232 below
    // 4, 0x1100230 at 4 and 0x1100070 above.
    if (notEarlier(d, sm_dateChangeApr2010) && earlier(d, sm_dateChangeOct2010))
    {
        if (nl && h)
            return 0x1100030ULL;
        if (nl && r < 4)
            return 0x1100232ULL;
        if (nl && r == 4)
            return 0x1100230ULL;
        if (nl)
            return 0x1100070ULL;
        if (h && !m_tableName.Contains("Heads Up") && r == 0)
            return 0x1100230ULL;
        // Last variant of this era. A heads-up table whose name lacks "Heads Up" gets here only
        // when the count is no longer 0.
        onResetRetry();
        return 0x1100032ULL;
    }
    // From the second change date on, and wherever a change date is unreadable.
    return (v == 0 ? 0x1100130ULL : 0x1100010ULL) | (r < 4 ? 0x200ULL : 0x40ULL);
}

void MergeHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("Seat "))
    {
        const wxString seatText = between(line, " ", ":");
        const long seat = wxGetAsInt(seatText, 10, 0);
        // The seat arrays have ten entries indexed by seat - 1, so other numbers must stop here.
        if (seat < 1 || seat > 10)
        {
            onError("Invalid seat specified: " + seatText + " (hand #" + m_handNumber + ")");
            m_section = SECTION_GAME_INFO;
            return;
        }
        const wxString name = between(line, ": ", " (");
        const double stack = convertCurrencyToDollars(between(line, " (", " in chips)"));
        if (line.EndsWith(" UNKNOWN"))
        {
            // Leaves before the seat is registered. nextLine holds the line, and as m_section
            // stays here, the replay resumes at this point with the mark removed.
            m_holdMode = HOLD_THIS_HAND;
            return;
        }
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        ++m_activePlayers;
        m_seatNames[seat - 1] = name;
        m_seatStacks[seat - 1] = stack;
        if (line.EndsWith(" DEALER"))
            onSeatButton(seat);
        return;
    }
    if (line.Contains(": Post "))
    {
        // For "Bob: Post SB $0.50" rest is " Post SB $0.50", kind is "SB" and the last word is the
        // amount. Kinds other than SB, BB and ante count as dead posts.
        const wxString name = line.Left(line.find(": Post "));
        const wxString rest = line.Mid(name.length() + 1);
        const wxString kind = between(rest, " Post ", " ");
        const double amount = convertCurrencyToDollars(rest.AfterLast(' '));
        // processSummary adds this sum to a win at retry count 4.
        m_postedTotal += amount;
        if (rest.Contains(" Ante "))
            onAntePost(name, amount);
        else if (kind == "SB")
            onBlindPostSmall(name, amount, 0);
        else if (kind == "BB")
            onBlindPostBig(name, amount, 0);
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (line.StartsWith("***"))
    {
        if (m_activePlayers == 0)
        {
            pushLine("\n", false, false);
            return;
        }
        m_section = SECTION_PREFLOP;
        onActionBegin(actionFlags());
    }
}

void MergeHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line))
        return;
    // The first such line is taken as the hero's. Later ones are kept per seat and reported when
    // processSummary meets the Total line.
    if (line.StartsWith("Dealt to "))
    {
        const size_t end = line.find(" [", 9);
        const wxString name = line.substr(9, end == wxString::npos ? wxString::npos : end - 9);
        if (!m_heroDealt)
        {
            onDownCards(name, extractCards(line), true);
            m_heroDealt = true;
        }
        else
            for (int n = 0; n < 10; ++n)
                if (m_seatNames[n] == name)
                    m_seatDealtLines[n] = line;
        return;
    }
    if (line.StartsWith("*** "))
        return checkNextSection(line);
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    unsigned long long flags = ~0ULL;
    if (parseAction(line, name, kind, amount, allIn, flags))
        onPreflopAction(name, kind, amount, allIn, flags);
}

void MergeHandHistory::processFlop(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("*** FLOP "))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 3)
        {
            onError("Invalid flop line encountered: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
        // A repeated flop is not reported, but each flop line clears m_turnSeen, so the turn after
        // it is.
        if (!m_flopSeen)
            onFlop(cards[0], cards[1], cards[2], 0);
        m_flopSeen = true;
        m_turnSeen = false;
        return;
    }
    if (line.StartsWith("*** "))
        return checkNextSection(line);
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    unsigned long long flags = ~0ULL;
    if (parseAction(line, name, kind, amount, allIn, flags))
        onFlopAction(name, kind, amount, allIn, flags);
}

void MergeHandHistory::processTurn(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("*** TURN "))
    {
        // Streets must come in order; the river checks both earlier streets in the same way.
        if (!m_flopSeen)
        {
            onError("Turn with no flop cards");
            m_section = SECTION_GAME_INFO;
            return;
        }
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid turn line encountered: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
        if (!m_turnSeen)
            onTurn(cards[0], 0);
        m_turnSeen = true;
        m_riverSeen = false;
        return;
    }
    if (line.StartsWith("*** "))
        return checkNextSection(line);
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    unsigned long long flags = ~0ULL;
    if (parseAction(line, name, kind, amount, allIn, flags))
        onTurnAction(name, kind, amount, allIn, flags);
}

void MergeHandHistory::processRiver(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("*** RIVER "))
    {
        if (!m_flopSeen || !m_turnSeen)
        {
            onError(!m_flopSeen ? "River with no flop cards" : "River with no turn card");
            m_section = SECTION_GAME_INFO;
            return;
        }
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid river line encountered: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
        if (!m_riverSeen)
            onRiver(cards[0], 0);
        m_riverSeen = true;
        return;
    }
    if (line.StartsWith("*** "))
        return checkNextSection(line);
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    unsigned long long flags = ~0ULL;
    if (parseAction(line, name, kind, amount, allIn, flags))
        onRiverAction(name, kind, amount, allIn, flags);
}

void MergeHandHistory::checkNextSection(const wxString& line)
{
    if (line.Contains(": "))
        return;
    if (line.StartsWith("*** HOLE "))
        m_section = SECTION_PREFLOP;
    else if (line.StartsWith("*** FLOP "))
    {
        // The same line is handled again after the switch, because the marker line also carries
        // the cards.
        m_section = SECTION_FLOP;
        processFlop(line);
    }
    else if (line.StartsWith("*** TURN "))
    {
        m_section = SECTION_TURN;
        processTurn(line);
    }
    else if (line.StartsWith("*** RIVER "))
    {
        m_section = SECTION_RIVER;
        processRiver(line);
    }
    else if (m_section != SECTION_SUMMARY && (line.StartsWith("*** SUMMARY") || line.StartsWith("*** SHOW DOWN")))
    {
        // SHOW DOWN or SUMMARY, whichever comes first, ends the action; what follows goes to
        // processSummary.
        m_section = SECTION_SUMMARY;
        onActionEnd();
    }
}

// Returns true if the caller has an action to report. False covers unknown names, ignored words
// and empty actions, though a seat mark may still have been set. For "Bob: Raise (NF) $4" the
// amount is 4 and flags becomes 0; a plain raise keeps the caller's default.
bool MergeHandHistory::parseAction(const wxString& line, wxString& name, e_action& kind, double& amount, bool& allIn,
                                   unsigned long long& flags)
{
    int seat = -1;
    // Matching the registered names, not cutting at a colon, lets a name contain colons or spaces.
    for (int n = 0; n < 10 && seat < 0; ++n)
        if (!m_seatNames[n].empty() && line.StartsWith(m_seatNames[n] + ":"))
            seat = n;
    if (seat < 0)
        return false;
    name = m_seatNames[seat];
    const wxString rest = line.Mid(name.length() + 2);
    const wxString word = rest.BeforeFirst(' ');
    const double value = convertCurrencyToDollars(rest.AfterLast(' '));
    if (word == "Fold" || word == "Sits")
    {
        kind = e_fold;
        --m_activePlayers;
        return true;
    }
    if (word == "Check")
    {
        // A seat that sat down with nothing cannot act: the client lists a check of a
        // player dealt out with an empty stack after the others went all-in.
        if (m_seatStacks[seat] < 0.001)
        {
            onInfo("Check by a player without chips ignored: " + line);
            return false;
        }
        kind = e_check;
        return true;
    }
    if (word == "Call" || word == "Bet" || word == "Raise" || word == "Complete")
    {
        kind = word == "Call" ? e_call : word == "Bet" ? e_bet : e_raise;
        amount = value;
        if ((word == "Raise" && rest.Contains(" (NF) ")) || word == "Complete")
            flags = 0;
        return true;
    }
    if (word == "Allin")
    {
        kind = e_allin;
        allIn = true;
        amount = value;
        // Marked even if the amount is zero and nothing is reported; processSummary reads the mark
        // together with the starting stack.
        m_seatAllIn[seat] = 1;
        return value > 0.001;
    }
    if (word == "Deal_it_twice" || word == "Disconnected" || word == "Reconnected" || word == "LEAVE")
        return false;
    onInfo("Unknown Action " + word);
    return false;
}

Array<wxString> MergeHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    // The last bracket group counts: "[Ah Kd 10c] [5s]" gives 5s, the new card. Tens are rewritten
    // to T so that each card has two characters; a piece of another length empties the result, and
    // the street methods then reject the line.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString group = line.substr(open + 1);
    const size_t close = group.find(']');
    if (close != wxString::npos)
        group = group.Left(close);
    group.Replace("10", "T");
    for (const wxString& piece : wxSplit(group, ' ', '\0'))
    {
        if (piece.empty())
            continue;
        if (piece.length() != 2)
            return Array<wxString>();
        cards.add(piece);
    }
    return cards;
}

// ---- Summary and tournament summaries -------------------------------------------------

void MergeHandHistory::processSummary(wxString& line)
{
    const wxString copy = line;
    if (copy.StartsWith("*** SUMMARY"))
    {
        if (m_winnerCount > 0)
            m_winnerCount = -1;
        return;
    }
    if (copy.StartsWith("Merge Tournament Result"))
    {
        const wxString name = between(copy, ": ", " came in");
        const wxString place = between(copy, "came in ", " ");
        const wxString winnings = after(copy, " winning ");
        onTnySumPlace(name, wxGetAsInt(place, 10, 0), convertCurrencyToDollars(winnings), false, 0, false);
        return;
    }
    if (copy.StartsWith("Total "))
    {
        // Cards kept by processPreflop are reported here, once the action has ended.
        for (int n = 0; n < 10; ++n)
            if (!m_seatDealtLines[n].empty())
                onShowdown(m_seatNames[n], extractCards(m_seatDealtLines[n]), false);
        // Ten characters cover a label such as "Total Pot ", so "Total Pot $12.50 Rake $0.50"
        // gives 12.50 and 0.50.
        const wxString pot = copy.Mid(10).BeforeFirst(' ');
        m_totalPot = convertCurrencyToDollars(pot);
        if (copy.Contains(" Rake"))
            m_rake = convertCurrencyToDollars(after(copy, " Rake"));
        return;
    }
    if (copy.StartsWith("MERGE_GAME #") || copy.StartsWith("Merge Game #"))
    {
        // The line break goes first so that this hand closes before the header opens the next;
        // unlike in verifyLine, no error is due.
        pushLine("\n", false, false);
        pushLine(copy, false, false);
        return;
    }
    if (!copy.Contains(": "))
        return;
    const wxString name = copy.Left(copy.find(": "));
    if (name.empty())
        return;
    // The amount ends at the next space, as in ": wins $12.50 (uncalled)", or with the line if
    // nothing follows.
    wxString amountText = between(copy, ": wins ", " ");
    if (amountText.empty())
        amountText = after(copy, ": wins ");
    if (!amountText.empty())
    {
        const double amount = convertCurrencyToDollars(amountText);
        // Set when a seat went all-in although it started without chips; the last branch then
        // passes false even at count 0.
        bool z = false;
        for (int n = 0; n < 10; ++n)
            if (m_seatAllIn[n] && m_seatStacks[n] < 0.001)
                z = true;
        ++m_winnerCount;
        const bool uncalled = copy.Contains("(uncalled)");
        const int r = onRetry();
        // After the last change date uncalled amounts are left out. Before it, or if that date is
        // invalid, the retry count decides: 4 adds the posts, so posts of 1 and 2 and a win of 10
        // give 13, 3 reports uncalled bets apart from wins, and other counts treat both alike.
        if (later(m_handDate, sm_dateChangeJun2012))
        {
            if (!uncalled)
                onWinner(name, amount, false, false, -1);
        }
        else if (r == 4)
            onWinner(name, m_postedTotal + amount, true, false, -1);
        else if (r == 3)
        {
            if (uncalled)
                onUncalledBet(name, amount, false);
            else
                onWinner(name, amount, false, false, -1);
        }
        else
            onWinner(name, amount, r == 0 && !z, false, -1);
    }
    if (copy.Contains("["))
    {
        const Array<wxString> cards = extractCards(copy);
        if (cards.getCount() > 0)
        {
            onShowdown(name, cards, copy.Contains("mucked ["));
            // line belongs to nextLine, so the appended description reaches onLine as well.
            if (copy.EndsWith("]"))
            {
                const wxString made = getHandDesc(name);
                if (!made.empty())
                    line += " " + made;
            }
        }
    }
}

void MergeHandHistory::processTnySumInfo(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("Place:"))
    {
        // The first place line ends the info block and is handled at once, or its player would be
        // lost.
        m_section = SECTION_TNYSUM_PLACE;
        processTnySumPlace(line);
        return;
    }
    const size_t colon = line.find(": ");
    if (colon == wxString::npos)
        return;
    const wxString key = line.Left(colon);
    const wxString value = line.Mid(colon + 2);
    if (key == "Tournament #")
    {
        // The order of the lines matters: Started is kept for Finished, Buyin for Fee and Game for
        // Tourney Type. Clearing m_tnyGame keeps the previous tournament's game out of this one.
        onTnySumBegin(value, false, false, false, true, false);
        m_tnyGame.clear();
    }
    else if (key == "Started")
        m_tnyStarted = value;
    else if (key == "Finished")
    {
        const wxDateTime start = Time::LegacyParseDate(m_tnyStarted, true);
        const wxDateTime end = Time::LegacyParseDate(value, true);
        if (start.IsValid() && end.IsValid())
            onTnySumWhen(start, end);
    }
    else if (key == "Buyin")
        m_tnyBuyin = value;
    else if (key == "Fee")
        onTnySumBuyin(m_tnyBuyin, value, false);
    else if (key == "Table Type")
        onTnySumTableType(LookupManager::sm_inst.getTableType(value));
    else if (key == "Game")
        m_tnyGame = value;
    else if (key == "Tourney Type")
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(value), m_tnyGame);
    else if (key == "Players")
        onTnySumPlayerCount(wxGetAsInt(value, 10, 0));
}

void MergeHandHistory::processTnySumPlace(const wxString& line)
{
    if (!verifyLine(line) || !line.StartsWith("Place: "))
        return;
    // The added space turns a comma at the line end into the separator that closes the last field.
    const wxString text = line + " ";
    const auto fieldOf = [&text](const wxString& label) { return stripped(between(text, label, ", ")); };
    const wxString place = fieldOf("Place: ");
    const wxString player = fieldOf("Player: ");
    const wxString winnings = fieldOf("Won: ");
    const wxString rebuys = fieldOf("Rebuys: ");
    if (player.empty())
        return;
    onTnySumPlace(player, wxGetAsInt(place, 10, 0), convertCurrencyToDollars(winnings), false, 0, false);
    if (!rebuys.empty() && rebuys != "0")
    {
        const int n = wxGetAsInt(rebuys, 10, 0);
        // Each rebuy costs the buy-in read earlier, so 2 rebuys at $10 give 20.
        onTnySumRebuys(player, n, n * convertCurrencyToDollars(m_tnyBuyin), 0, false);
    }
}
