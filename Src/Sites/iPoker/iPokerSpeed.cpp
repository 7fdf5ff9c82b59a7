/*
 * Turns the session files of the fast-fold tables into live hands for the HUD. The grabber's
 * thread polls the watched folders, keeps one feeder per accepted file, and asks each feeder in
 * turn for a text line describing one game. parseLine() reads that line back into a record,
 * newHand() ties it to the table's window, and submitHand() passes it to TableManager. loadFile()
 * must succeed before a feeder is polled, because it sets the table, stakes and start offset that
 * readMore() relies on. Watches, feeders and tables belong to the thread alone; other threads see
 * only the two atomics, the run flag and the feeder count.
 */
#include "Sites/iPoker/iPokerSpeed.h"

#include <algorithm>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/DirectoryMonitor.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/Grabber.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Sites/Common/GrabbedHand.h"

namespace
{
const char* const kComponent = "iPokerHandGrabber";

wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

// Strips currency signs and thousands commas from a stake, so "€0.04" becomes "0.04". A text
// without digits or dots gives an empty result, which loadFile() treats as an unsupported game.
wxString digitsAndDots(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
        if ((c >= '0' && c <= '9') || c == '.')
            out += c;
    return out;
}

// Gives -1 when the size can't be read, a value no real length has, so canProcessNow() sees a
// difference from any length stored for an existing file.
int64_t fileLength(const wxString& path)
{
    const wxULongLong size = wxFileName::GetSize(path);
    return size == wxInvalidSize ? -1 : static_cast<int64_t>(size.GetValue());
}
}

// ---- Feeder -----------------------------------------------------------------------------

iPokerSpeedHandHistoryFeeder::iPokerSpeedHandHistoryFeeder()
    : HandHistoryFeederText("iPoker", FLAG_DETECT_UTF8)
{
    m_buffer.reserve(1024);
}

iPokerSpeedHandHistoryFeeder::~iPokerSpeedHandHistoryFeeder() = default;

// Reads the header fields once from the first READ_BYTES of the file; they are repeated in each
// line readMore() builds. m_seenLength is left at 0, so games already in the file count as unread
// on the first poll. On false the feeder is not fit for use, and pollDirectory() lets go of it.
bool iPokerSpeedHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    if (!vnxReadRetry(m_file, path, error))
    {
        error = "Unable to open file: " + path;
        return false;
    }
    m_fileName = path;
    m_lineNumber = 0;
    m_bytesRead = 0;
    m_wholeFile = wholeFile;
    m_moveProcessed = false;
    m_buffer.resize(READ_BYTES);
    const size_t got = m_file.Read(&m_buffer[0], READ_BYTES);
    if (got == 0)
    {
        error = "Unable to read file: " + path;
        return false;
    }
    const std::string bytes = m_buffer.substr(0, got);
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    const wxString general = between(text, "<general>", "</general>");
    m_table = between(general, "<tablename>", "</tablename>");
    // Keeps only the part before the first ", ", so "Speed Alpha, 123" becomes "Speed Alpha". The
    // shortened name is what the line carries and what the window search later uses.
    if (m_table.Contains(", "))
        m_table = m_table.Left(m_table.find(", "));
    if (!iPokerCommon::isSpeedTable(m_table, static_cast<int*>(nullptr)))
    {
        error = "Unsupported Table: " + m_table;
        return false;
    }
    if (m_table.StartsWith("Football"))
    {
        // Only the first word after "Football " is kept: "Football Arena 12" becomes "Football
        // Arena". With a single word there is no closing blank to find, so everything after the
        // nine characters of the prefix is taken.
        const wxString word = between(m_table, "Football ", " ");
        m_table = "Football " + (word.empty() ? m_table.Mid(9) : word);
    }
    const wxString gameType = between(general, "<gametype>", "</gametype>");
    if (gameType.StartsWith("Holdem "))
        m_game = "HOLDEM";
    if (gameType.Contains(" NL "))
        m_format = "NO_LIMIT";
    // The stakes are the last word of the game type: "Holdem NL €0.02/€0.04" gives the blinds 0.02
    // and 0.04. Without a slash the big blind stays empty and the file is refused below.
    const wxString stakes = gameType.AfterLast(' ');
    m_smallBlind = digitsAndDots(stakes.BeforeFirst('/'));
    m_bigBlind = stakes.Contains("/") ? digitsAndDots(stakes.AfterFirst('/')) : wxString();
    m_currency = between(general, "<tablecurrency>", "</tablecurrency>");
    m_hero = between(general, "<nickname>", "</nickname>");
    if (m_game.empty() || m_format.empty() || m_smallBlind.empty() || m_bigBlind.empty())
    {
        error = "Unsupported Game or Format: " + gameType;
        return false;
    }
    if (m_currency.empty())
    {
        error = "Unsupported Currency: " + gameType;
        return false;
    }
    // The blank in "<game " matters, since "<gametype>" in the header would match without it. The
    // search runs over the raw bytes because m_start is a file offset. With no game yet, reading
    // starts at 0 and the first "</session>" found moves it on.
    const size_t game = bytes.find("<game ");
    m_start = game == std::string::npos ? 0 : static_cast<int64_t>(game);
    return true;
}

// Lines already built are handed out whatever the file does. Otherwise a changed length, in either
// direction, is the sign that reading again is worthwhile.
bool iPokerSpeedHandHistoryFeeder::canProcessNow()
{
    if (!m_pending.empty())
        return true;
    return fileLength(m_fileName) != m_seenLength;
}

wxString iPokerSpeedHandHistoryFeeder::readMore()
{
    // The length is noted before the read. If the client writes in between, the stored length is
    // already out of date and the next poll reads again; noting it afterwards could miss that
    // game.
    m_seenLength = fileLength(m_fileName);
    if (!m_file.IsOpened() || !m_file.Seek(m_start, wxFromStart))
        return wxString();
    m_buffer.resize(READ_BYTES);
    const size_t got = m_file.Read(&m_buffer[0], READ_BYTES);
    if (got == 0)
        return wxString();
    const std::string bytes = m_buffer.substr(0, got);
    wxString work = wxString::FromUTF8(bytes.data(), bytes.size());
    wxString lines;
    // The line is split at commas by parseLine(), so commas in the table name have to be escaped,
    // along with blanks and quotes. decode() reverses this: "Speed Alpha" travels as
    // "Speed%20Alpha".
    wxString tableField = wxReplace(wxReplace(wxReplace(m_table, " ", "%20"), "\"", "%22"), ",", "%2C");
    for (;;)
    {
        const wxString game = between(work, "<game ", "</game>");
        if (game.empty())
            break;
        // Field order is part of the format: parseLine() needs the currency before the big blind
        // and the hero before the seats.
        wxString line = wxString::Format(
            "tablename=%s, hand=%s, format=%s, game=%s, currency=%s, smallblind=%s, bigblind=%s, maxseats=%i, "
            "speed=true, hero=%s, ",
            tableField, between(game, "gamecode=\"", "\""), m_format, m_game, m_currency, m_smallBlind, m_bigBlind,
            m_table.StartsWith("Football ") ? 5 : 6, m_hero);
        for (const wxString& part : vnTokenizeByString(between(game, "<players>", "</players>"), "<player"))
        {
            const wxString seat = between(part, "seat=\"", "\"");
            const wxString name = between(part, "name=\"", "\"");
            if (seat.empty() || name.empty())
                continue;
            line += wxString::Format("seat%d=%s, ", wxGetAsInt(seat, 10, 0), name);
        }
        const size_t comma = line.rfind(", ");
        if (comma != wxString::npos)
            line = line.Left(comma) + " ";
        lines += line + "\n";
        // Drops everything up to and including the seven characters of "</game>", so the next
        // round finds the following game. A game whose end tag has not been written yet yields
        // nothing.
        const size_t end = work.find("</game>");
        work = end == wxString::npos ? wxString() : work.Mid(end + 7);
    }
    // Searched in the bytes and not in the decoded text, where a name with accents would make
    // character positions differ from file positions. The offset is relative to this read, hence
    // the addition. The next game is inserted where "</session>" stood, so reading resumes exactly
    // there; without the tag the offset stays put.
    const size_t session = bytes.find("</session>");
    if (session != std::string::npos)
        m_start += static_cast<int64_t>(session);
    return lines;
}

// Hands out one line per call, without its line feed, and reads the file only when no lines are
// left over. Several games found in one read are therefore delivered over several calls.
bool iPokerSpeedHandHistoryFeeder::getNextLine(wxString& line)
{
    if (m_pending.empty())
        m_pending += readMore();
    const size_t feed = m_pending.find('\n');
    if (feed == wxString::npos)
        return false;
    line = m_pending.Left(feed);
    m_pending = m_pending.Mid(feed + 1);
    return true;
}

// ---- Grabber ----------------------------------------------------------------------------

iPokerHandGrabber::iPokerHandGrabber()
    : wxThread(wxTHREAD_JOINABLE)
{
    // The thread may run before the constructor returns, so the members it uses must be set by
    // their initialisers. If creation fails the flag is cleared, and isRunning() tells the owner
    // that nothing was started.
    if (Create() == wxTHREAD_NO_ERROR)
        Run();
    else
        m_running = false;
}

iPokerHandGrabber::~iPokerHandGrabber() = default;

bool iPokerHandGrabber::stop()
{
    return m_running.exchange(false);
}

wxThread::ExitCode iPokerHandGrabber::Entry()
{
    _vnThreadInitialize(kComponent);
    logMessage(kComponent, "Thread Start");
    // A failed init() does not return early: the loop is skipped and the clean-up below still
    // runs.
    if (!init())
        m_running = false;
    while (m_running.load())
    {
        pollDirectory();
        pollDatFiles();
        if (m_running.load())
            wxMilliSleep(250);
    }
    m_feeders = Array<SmartPointer<iPokerSpeedHandHistoryFeeder>>();
    m_feederCount = 0;
    m_tables.clear();
    for (int watch : m_watches)
        DirectoryMonitor::inst()->stopMonitoring(watch);
    m_watches = Array<int>();
    logMessage(kComponent, "Thread End");
    return nullptr;
}

// A folder that can't be monitored is passed over, so one bad skin folder does not stop the
// others. Only when no watch at all could be set does the thread give up.
bool iPokerHandGrabber::init()
{
    m_firstPoll = true;
    for (const wxString& folder : iPokerCommon::detectSpeedPaths())
    {
        vnMkPath(folder);
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
        if (id == -1)
            continue;
        DirectoryMonitor::inst()->addInclusion(id, "*.xml");
        logMessage(kComponent, "Monitoring: " + folder);
        m_watches.add(id);
    }
    if (m_watches.isEmpty())
    {
        logMessage(kComponent, "Unable to monitor iPoker Speed tables, check configuration");
        return false;
    }
    return true;
}

void iPokerHandGrabber::pollDirectory()
{
    for (int watch : m_watches)
    {
        // The first round takes the files that already exist, later rounds only new ones. The flag
        // is cleared after the loop, so that every watch gets its full listing once.
        const Array<wxString> files = m_firstPoll ? DirectoryMonitor::inst()->getAllFiles(watch, true)
                                                  : DirectoryMonitor::inst()->getNewFiles(watch);
        for (const wxString& file : files)
        {
            SmartPointer<iPokerSpeedHandHistoryFeeder> feeder(new iPokerSpeedHandHistoryFeeder());
            wxString error;
            if (feeder->loadFile(file, false, error))
                m_feeders.add(feeder);
        }
    }
    m_firstPoll = false;
    // A copy of the count for feederCount(), which other threads may call; the array itself is not
    // locked.
    m_feederCount = m_feeders.getCount();
}

// Takes at most one line from each feeder per pass, so a file with many games can't hold up the
// other tables. An idle feeder is tried ten times with nine pauses of 100 ms, about 0.9 s, before
// the next one gets its turn; the run flag is checked at each attempt to keep a stop quick.
void iPokerHandGrabber::pollDatFiles()
{
    for (int i = 0; i < m_feeders.getCount() && m_running.load(); ++i)
    {
        SmartPointer<iPokerSpeedHandHistoryFeeder> feeder = m_feeders[i];
        // A file the client has removed is done with: its feeder would only cost waits.
        if (!wxFileExists(feeder->getFileName()))
        {
            // The index steps back because the following feeder moves into the freed place.
            m_feeders.removeAt(i--);
            m_feederCount = m_feeders.getCount();
            continue;
        }
        for (int attempt = 0; attempt < 10 && m_running.load(); ++attempt)
        {
            wxString line;
            if (feeder->canProcessNow() && feeder->getNextLine(line) && !line.empty())
            {
                processLine(line);
                break;
            }
            if (attempt < 9)
                wxMilliSleep(100);
        }
    }
}

wxString iPokerHandGrabber::decode(const wxString& text)
{
    wxString out;
    for (size_t i = 0; i < text.length(); ++i)
    {
        // Both digits must be present: "a%20" ends in a blank, while "%2" at the end of the text
        // or "%zz" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.length() + 0 && wxIsxdigit(text[i + 1]) && wxIsxdigit(text[i + 2]))
        {
            unsigned long code = 0;
            text.Mid(i + 1, 2).ToULong(&code, 16);
            out += wxUniChar(static_cast<unsigned int>(code));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

// Fields are handled in the order they appear, and unknown keys are ignored. Format, game and the
// speed flag must be present and valid; a missing currency is accepted, an unknown one is not. On
// false the record may be partly filled, so the caller must discard it.
bool iPokerHandGrabber::parseLine(const wxString& line, hand_info& hand)
{
    bool formatOk = false;
    bool gameOk = false;
    bool currencyOk = true;
    for (const wxString& field : wxTokenize(line, ",", false))
    {
        if (!field.Contains("="))
            continue;
        wxString key = field.BeforeFirst('=');
        wxString value = field.AfterFirst('=');
        key.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        if (key == "tablename")
            hand.table = decode(value);
        else if (key == "format")
        {
            formatOk = value == "NO_LIMIT" || value == "POT_LIMIT";
            hand.format = value == "NO_LIMIT" ? "NL" : value == "POT_LIMIT" ? "PL" : "";
        }
        else if (key == "game")
        {
            gameOk = value == "HOLDEM" || value == "OMAHA";
            hand.game = value == "HOLDEM" ? "Holdem" : value == "OMAHA" ? "Omaha Hi" : "";
            hand.game_suffix = value == "OMAHA" ? " Hi" : "";
        }
        else if (key == "currency")
        {
            currencyOk = value == "USD" || value == "EUR" || value == "TOURNAMENT" || value.empty();
            hand.tournament = value == "TOURNAMENT";
            hand.currency = value == "USD"   ? wxString("$")
                            : value == "EUR" ? wxString::FromUTF8("\xE2\x82\xAC")
                            : value.empty()  ? wxString("P")
                                             : wxString();
        }
        else if (key == "maxseats")
            hand.max_seats = wxGetAsInt(value, 10, 0);
        else if (key == "bigblind")
        {
            // Depends on the currency having been read already. "$" and "2.00" give "$2", while
            // "0.04" keeps its decimals. Tournaments have an empty currency here, so their big
            // blind stays empty.
            if (!hand.currency.empty())
                hand.big_blind = wxReplace(hand.currency + value, ".00", wxString());
        }
        else if (key == "speed")
            hand.speed = value.Lower() == "true";
        else if (key == "hero")
            hand.hero = decode(value);
        else if (key.StartsWith("seat") && !key.Contains("stack"))
        {
            const wxString name = decode(value);
            if (name.empty())
                continue;
            seat_info seat;
            seat.seat = wxGetAsInt(key.Mid(4), 10, 0);
            seat.name = name;
            // Compares with the hero read so far; a seat placed before the hero field would not be
            // marked.
            seat.is_hero = name == hand.hero;
            hand.seats.add(seat);
        }
    }
    if (!formatOk || !gameOk || !currencyOk || !hand.speed)
        return false;
    std::vector<seat_info> sorted(hand.seats.begin(), hand.seats.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const seat_info& a, const seat_info& b) { return a.seat < b.seat; });
    hand.seats = Array<seat_info>();
    for (const seat_info& s : sorted)
        hand.seats.add(s);
    return true;
}

// A pot-limit Omaha hand with big blind "$2" and six seats gives "$2 PL Hi FAST (6 max)". Above
// eight seats the part in brackets is left out.
wxString iPokerHandGrabber::limitName(const hand_info& hand)
{
    wxString limit = hand.big_blind + " ";
    if (!hand.format.empty())
        limit += hand.format + hand.game_suffix + " ";
    limit += "FAST";
    if (hand.max_seats <= 8)
        limit += wxString::Format(" (%d max)", hand.max_seats);
    return limit;
}

void iPokerHandGrabber::processLine(const wxString& line)
{
    hand_info hand;
    if (parseLine(line, hand))
        newHand(hand);
}

void iPokerHandGrabber::newHand(const hand_info& hand)
{
    // Creates an empty entry for a table seen for the first time. Its window id of 0 leads into
    // the search below, as does a window that has since been closed.
    iPokerTable& table = m_tables[hand.table];
    if (table.window_id == 0 || !Grabber::isValidWindow(table.window_id))
    {
        // Reset before the search, so that after a failure the next hand of this table searches
        // again. The current hand is then dropped.
        table.window_id = 0;
        const unsigned int window = Grabber::findWindow(wxString(), wxReplace(hand.table, ", ", " "), 2);
        if (window == 0)
        {
            logMessage(kComponent, "Error: Table Not Found: " + hand.table);
            return;
        }
        table.window_id = window;
        table.limit = limitName(hand);
        table.table = hand.table;
        table.max_seats = hand.max_seats;
        table.hand = HandHistoryDatabase::hand_info();
        table.hand.instantHudInit();
        table.hand.site_id = 400;
        // A nonzero table handle is what makes iPokerTableLocate look for this very window instead
        // of comparing titles.
        table.hand.table_handle = window;
        table.hand.instant_hud_id = window;
        table.hand.table_name = hand.table;
        table.hand.table_type = hand.tournament ? "Tournament" : "Cash";
        table.hand.game = hand.game;
        table.hand.limit = table.limit;
        table.hand.max_seats = hand.max_seats;
        logMessage(kComponent, "Speed Table: " + hand.table + " Limit: " + table.limit);
    }
    logMessage(kComponent, "Speed Hand: " + hand.table + "  Limit: " + table.limit);
    // The seats are replaced as a whole with each hand, so players who have left don't linger,
    // while limit and window stay as found.
    table.seats = Array<seat_info>();
    for (const seat_info& seat : hand.seats)
    {
        table.seats.add(seat);
        logMessage(kComponent, wxString::Format("  Seat %d: %s", seat.seat, seat.name));
    }
    submitHand(table);
}

HandHistoryDatabase::hand_info iPokerHandGrabber::liveHand(const iPokerTable& table)
{
    return grabbedHand(table.hand, table.seats, [](const seat_info& seat) { return seat.is_hero; });
}

void iPokerHandGrabber::submitHand(iPokerTable& table)
{
    // Outside the running state the hand is dropped, not queued; the table's next game brings a
    // fresh one.
    if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
        TableManager::processHand(liveHand(table));
}
