/*
 * Turns the lines of the GoFast folder into live hands for the HUD. After init() has set the
 * watches, Entry() loops: new files get a feeder, the feeders are drained, and the last line of
 * each table goes through parseLine(), newHand() and submitHand(). m_tables keeps each table's
 * window and fixed hand data from one line to the next. The watches, feeders and tables are
 * touched by the grabber's thread alone and so need no lock; the window hooks can be replaced from
 * outside and have one.
 */
#include "Sites/Winamax/WinamaxHandGrabber.h"

#include <mutex>
#include <set>

#include <wx/utils.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/Grabber.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/DatFileTimer.h"
#include "Sites/Winamax/WinamaxHandHistory.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApi.h"
#include "Sites/Winamax/WinamaxText.h"
#include "Sites/Common/GrabbedHand.h"

using namespace WinamaxText;

namespace
{
const char* const kComponent = "WinamaxGoFast";

// The literal sign stands in while sm_eur is empty. parseLine() builds a stake only when there is
// a currency symbol, so an empty one would leave cash tables without a stake.
wxString euroSign()
{
    return CurrencyManager::sm_eur.empty() ? wxString(L"\u20AC") : CurrencyManager::sm_eur;
}

// The text between the first "[" and the next "]"; the whole value without brackets.
wxString unbracket(const wxString& value)
{
    const size_t open = value.find('[');
    if (open == wxString::npos)
        return value;
    const size_t close = value.find(']', open + 1);
    if (close == wxString::npos)
        return value;
    return value.Mid(open + 1, close - open - 1);
}

uint32_t findCover(const wxString& title)
{
    return Grabber::findWindow(wxString(), title, 257);
}

bool coverValid(uint32_t windowId)
{
    return Grabber::isValidWindow(windowId);
}

std::mutex s_hooksLock;
WinamaxHandGrabber::WindowHooks s_hooks{&findCover, &coverValid};

WinamaxHandGrabber::WindowHooks windowHooks()
{
    // Returns a copy, so the lock is not held during a window search and one hand works with a
    // matching pair of hooks.
    std::lock_guard<std::mutex> guard(s_hooksLock);
    return s_hooks;
}

// Brings an amount to at least two decimals, so that parseLine() can strip a plain ".00": "0.1"
// gives "0.10", ".5" gives "0.50" and "2." gives "2.00". A longer fraction is kept as it is.
wxString normaliseBigBlind(const wxString& value)
{
    const size_t dot = value.find('.');
    wxString whole = dot == wxString::npos ? value : value.Left(dot);
    wxString fraction = dot == wxString::npos ? wxString() : value.Mid(dot + 1);
    if (dot == wxString::npos)
    {
        // No "." at all: 0.00, as the client's own reading gives.
        whole = "0";
        fraction = "00";
    }
    if (whole.empty())
        whole = "0";
    if (fraction.empty())
        fraction = "00";
    else if (fraction.length() == 1)
        fraction += "0";
    return whole + "." + fraction;
}
}

// Each hook is replaced on its own, so a caller may set one and leave the other null. The former
// pair is returned so that it can be put back later.
WinamaxHandGrabber::WindowHooks WinamaxHandGrabber::setWindowHooks(WindowHooks hooks)
{
    std::lock_guard<std::mutex> guard(s_hooksLock);
    const WindowHooks former = s_hooks;
    s_hooks.find = hooks.find ? hooks.find : &findCover;
    s_hooks.valid = hooks.valid ? hooks.valid : &coverValid;
    return former;
}

// m_started tells stopAndWait() that there is a thread to join. When creation or start fails it
// stays false, and m_running is cleared as no loop will run.
WinamaxHandGrabber::WinamaxHandGrabber() : wxThread(wxTHREAD_JOINABLE)
{
    if (Create() == wxTHREAD_NO_ERROR && Run() == wxTHREAD_NO_ERROR)
        m_started = true;
    else
        m_running = false;
}

WinamaxHandGrabber::~WinamaxHandGrabber()
{
    // The thread uses the members of this object, so it has to be joined before they are
    // destroyed.
    stopAndWait();
}

bool WinamaxHandGrabber::stop()
{
    // True only for the call that ended the run; a repeated call gets false.
    return m_running.exchange(false);
}

void WinamaxHandGrabber::stopAndWait()
{
    stop();
    if (m_started)
    {
        // Cleared before the wait, so that a second call, such as the destructor's after an
        // explicit stopAndWait(), does not join the thread again.
        m_started = false;
        Wait();
    }
}

wxThread::ExitCode WinamaxHandGrabber::Entry()
{
    _vnThreadInitialize(kComponent);
    logMessage(kComponent, "Thread Start");
    m_debug = Options::getBoolean(WinamaxOptions::GROUP, "GoFastDebug", false);
    if (init())
        while (m_running)
        {
            pollDirectory();
            pollDatFiles();
            // The pause is cut into steps of 50 ms, so a stop request is noticed after one step
            // and not after the whole 250 ms.
            for (int i = 0; i < 5 && m_running; ++i)
                wxMilliSleep(50);
        }
    // Reached also when init() failed, so that watches set before the failure are given back as
    // well.
    m_feeders = Array<SmartPointer<HandHistoryFeederDat>>();
    for (int id : m_watches)
        DirectoryMonitor::inst()->stopMonitoring(id);
    m_watches = Array<int>();
    m_tables.clear();
    logMessage(kComponent, "Thread End");
    return nullptr;
}

void WinamaxHandGrabber::addFeeder(const wxString& file)
{
    // A file may be named both by the listing at the start and by a later poll; a second feeder
    // would read its lines again.
    for (const SmartPointer<HandHistoryFeederDat>& feeder : m_feeders)
        if (feeder->getFileName() == file)
            return;
    SmartPointer<HandHistoryFeederDat> feeder(new HandHistoryFeederDat(true));
    wxString error;
    if (!feeder->loadFile(file, false, error))
        return;
    logMessage(kComponent, "Monitoring " + file);
    m_feeders.add(feeder);
}

bool WinamaxHandGrabber::init()
{
    Array<wxString> folders;
    folders.add(WinamaxOptions::goFastDirectory());
    for (const wxString& folder : WinamaxOptions::detectHandHistoryDirectories())
        folders.add(folder);
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, false);
        if (id == -1)
        {
            // One folder that cannot be watched is enough to end the grabber: Entry() skips its
            // loop when init() returns false.
            logMessage(kComponent, "Unable to monitor Winamax GoFast tables, check configuration");
            return false;
        }
        DirectoryMonitor::inst()->addInclusion(id, "*.dat");
        m_watches.add(id);
        if (m_debug)
            DirectoryMonitor::inst()->setDebug(id, true);
    }
    // The existing files are listed only after all watches are set, so that a file created
    // meanwhile is not missed; addFeeder() ignores a name it already has.
    for (int id : m_watches)
        for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(id, true))
            addFeeder(file);
    return true;
}

void WinamaxHandGrabber::pollDirectory()
{
    for (int id : m_watches)
        for (const wxString& file : DirectoryMonitor::inst()->getNewFiles(id))
            addFeeder(file);
}

// Drains every feeder before it handles a line, so a backlog gives one hand per table with its
// latest seating. Three lines of one table and two of another make two lines processed and three
// skipped.
void WinamaxHandGrabber::pollDatFiles()
{
    DatFileTimer timer(kComponent);
    std::map<wxString, wxString> newest;
    int lines = 0;
    for (SmartPointer<HandHistoryFeederDat>& feeder : m_feeders)
    {
        if (m_debug)
            timer.start(feeder->getFileName());
        wxString line;
        while (feeder->canProcessNow() && feeder->getNextLine(line))
        {
            if (line.empty())
                continue;
            ++lines;
            const wxString table = between(line, "tablename=[", "]");
            // The last line read wins, across feeders too; the lines are not compared by any time
            // of their own.
            if (!table.empty())
                newest[WinamaxTableApi::decodeLineValue(table)] = line;
        }
        if (m_debug)
            timer.log();
    }
    for (const auto& [table, line] : newest)
        processLine(line);
    if (m_debug && lines > 0)
        logMessage(kComponent, wxString::Format("Lines Processed: %i, Skipped: %i", static_cast<int>(newest.size()),
                                                lines - static_cast<int>(newest.size())));
}

bool WinamaxHandGrabber::parseLine(const wxString& line, hand_info& parsed, bool& supported)
{
    // An unsupported value only clears the flag and the remaining tokens are still read. The stake
    // and the hero marks are filled in only for a line that is accepted.
    supported = true;
    parsed = hand_info();
    // The null character as escape switches escaping off in wxSplit, so a backslash in a value is
    // kept and every comma ends a token.
    for (const wxString& token : wxSplit(line, ',', '\0'))
    {
        if (token.empty() || !has(token, "="))
            continue;
        const wxString key = trimmed(before(token, "=")).Lower();
        const wxString value = trimmed(after(token, "="));
        if (key == "tablename")
            parsed.tableName = WinamaxTableApi::decodeLineValue(unbracket(value));
        else if (key == "hand")
            parsed.handNumber = value;
        else if (key == "format")
        {
            if (value == "no-limit")
                parsed.limitName = "NL";
            else if (value == "pot-limit")
                parsed.limitName = "PL Hi";
            else
                supported = false;
        }
        else if (key == "game")
        {
            if (value == "holdem")
                parsed.gameName = "Holdem";
            else if (value == "omaha")
                parsed.gameName = "Omaha Hi";
            else
                supported = false;
        }
        else if (key == "currency")
        {
            if (value == "EUR")
            {
                parsed.tournament = false;
                parsed.currencySymbol = euroSign();
            }
            else if (value == "TOURNAMENT")
            {
                parsed.tournament = true;
                parsed.currencySymbol.clear();
            }
            else
                supported = false;
        }
        else if (key == "maxseats")
            parsed.seats = static_cast<int32_t>(toLong(value));
        else if (key == "bigblind")
        {
            // An empty value leaves the default of "0.00" in place.
            if (!value.empty())
                parsed.bigBlind = normaliseBigBlind(value);
        }
        else if (key == "fastfold")
            parsed.fastFold = value.Lower() == "true";
        else if (key == "user")
            parsed.user = WinamaxTableApi::decodeLineValue(unbracket(value));
        else if (starts(key, "seat") && !has(key, "stack"))
        {
            // An unoccupied seat has an empty name and is left out of the players.
            const wxString name = WinamaxTableApi::decodeLineValue(unbracket(value));
            if (!name.empty())
            {
                seat_info seat;
                // The digits after "seat" count from zero: "seat0" becomes seat 1 and "seat5" seat
                // 6.
                seat.seat = static_cast<int32_t>(toLong(key.Mid(4))) + 1;
                seat.name = name;
                parsed.players.add(seat);
            }
        }
    }
    if (!supported)
    {
        logMessage(kComponent, "Error: Unsupported: " + line);
        return false;
    }
    if (parsed.players.getCount() > 10)
    {
        logMessage(kComponent, wxString::Format("Error: Too many players [%i]: %s", parsed.players.getCount(), line));
        return false;
    }
    // Built after the loop because the currency and the big blind may come in either order. "0.10"
    // gives "€0.10" and "2.00" gives "€2"; a tournament has no symbol, so its stake stays empty.
    if (!parsed.currencySymbol.empty())
        parsed.stake = replaced(parsed.currencySymbol + parsed.bigBlind, ".00", "");
    // Also left until the end, as the user may be named after the seats. Seat names are never
    // empty here, so a line without a user marks no hero.
    for (seat_info& seat : parsed.players)
        seat.hero = seat.name == parsed.user;
    return true;
}

wxString WinamaxHandGrabber::limitText(const hand_info& line)
{
    wxString limit = line.stake + " " + (line.limitName.empty() ? wxString() : line.limitName + " ") + "FAST";
    // Larger tables get no seat count: a stake of "€0.10" with "NL" and nine seats gives "€0.10 NL
    // FAST".
    if (line.seats <= 8)
        limit += wxString::Format(" (%d max)", line.seats);
    return limit;
}

void WinamaxHandGrabber::processLine(const wxString& line)
{
    hand_info parsed;
    bool supported = true;
    if (!parseLine(line, parsed, supported))
        return;
    // Lines of ordinary tables are read but go no further.
    if (parsed.fastFold)
        newHand(parsed);
}

void WinamaxHandGrabber::newHand(const hand_info& line)
{
    table_info& table = m_tables[line.tableName];
    const WindowHooks hooks = windowHooks();
    // The window is searched for only when none is known or the known one has gone. A failed
    // search leaves the id at 0, so the next line of this table tries again.
    if (table.windowId == 0 || !hooks.valid(table.windowId))
    {
        table.windowId = 0;
        const uint32_t found = hooks.find(wxString(kCoverTitlePrefix) + line.tableName);
        if (found == 0)
        {
            logMessage(kComponent, "Error: Window Not Found: Table: " + line.tableName);
            Grabber::logActiveWindows(kComponent);
            return;
        }
        table.windowId = found;
        table.limit = limitText(line);
        table.seats = line.seats;
        // These values form a template that is reused for each hand until the window has to be
        // found anew; only the players change from line to line.
        table.hand = HandHistoryDatabase::hand_info();
        table.hand.instantHudInit();
        table.hand.site_id = WinamaxHandHistory::SITE_ID;
        table.hand.table_handle = found;
        table.hand.table_name = line.tableName;
        table.hand.table_type = line.tournament ? "Tournament" : "Cash";
        table.hand.game = line.gameName;
        table.hand.limit = table.limit;
        table.hand.max_seats = line.seats;
        logMessage(kComponent, "New Go Fast Table: " + line.tableName + " Limit: " + table.limit);
    }
    wxString text = "Go Fast Hand: Table: " + line.tableName + ", Limit: " + table.limit;
    if (!line.handNumber.empty())
        text += ", Hand #" + line.handNumber;
    logMessage(kComponent, text);
    table.players = Array<seat_info>();
    for (const seat_info& seat : line.players)
    {
        table.players.add(seat);
        logMessage(kComponent, wxString::Format("  Seat %d: %s", seat.seat, seat.name));
    }
    submitHand(table);
}

void WinamaxHandGrabber::submitHand(const table_info& table)
{
    const HandHistoryDatabase::hand_info hand =
        grabbedHand(table.hand, table.players, [](const seat_info& seat) { return seat.hero; });
    // A hand is dropped, not queued, while the table manager is not running; a later line brings
    // the seating of that time.
    if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
        TableManager::processHand(hand);
}
