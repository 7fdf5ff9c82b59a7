/*
 * Runs a polling thread that turns the client's data files into live hands for the HUD. A cycle
 * first queues a feeder per file, then reads one line from it, and parseLine splits that line into
 * a hand_info. Lines judged to be fast-fold go to newHand, which ties the table name to a window,
 * builds a template when that window is first found, and submits a copy of it with the current
 * seats. Tables are remembered by name for the life of the thread, while the two name caches are
 * shared by the whole process under one lock. The window must be known before a hand is submitted,
 * since it identifies the HUD to draw.
 */
#include "Sites/PokerStars/PokerStarsGrabber.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/DirectoryMonitor.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Platform/WindowList.h"
#include "Core/Platform/WindowManager.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/Grabber.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/DatFileTimer.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/Common/GrabbedHand.h"

// Guards the two maps below. It is not recursive, so a thread that holds it must release it before
// it locks again.
std::mutex PokerStarsHandGrabber::sm_cacheLock;
// Only the presence of a key counts here; it lets isZoomTable log an ignored name once instead of
// at each hand.
std::map<wxString, bool> PokerStarsHandGrabber::sm_ignoredTables;
// Here the value is the verdict: a stored false is an answer too, and spares the next window
// search.
std::map<wxString, bool> PokerStarsHandGrabber::sm_knownZoomTables;

namespace
{
const char* const kComponent = "PokerStarsZoom";
// Scrambles unsupported lines in the log: they carry player names.
const char* const kScrambleKey = "vN4-zoom-line-scramble-2f8c1e7a90d3b5";
// Counts pauses of 100 ms in processDatFiles, so one file gets 24 x 100 ms = 2.4 s to show its
// line.
constexpr int kReadWaits = 24;

// Cuts at the first '=', as itemValue does, so a value may hold further '=' signs and still arrive
// whole.
wxString itemKey(const wxString& item)
{
    wxString key = item.BeforeFirst('=');
    return key.Trim(true).Trim(false);
}

wxString itemValue(const wxString& item)
{
    wxString value = item.AfterFirst('=');
    return value.Trim(true).Trim(false);
}

// Returns -1 for a character that is no hex digit, which is how decodeValue tells an escape from a
// plain percent sign.
int hexDigit(wxUniChar c)
{
    const unsigned v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    return -1;
}

// The two accented table names of the client, from the content file.
const std::pair<wxString, wxString>& accentedNames()
{
    // The file is read once, on the first call, and the pair is kept until the process ends; later
    // edits to the file have no effect. Without the file both names are empty, and beginsLike
    // refuses an empty name, so nothing is repaired.
    static const std::pair<wxString, wxString> names = [] {
        const wxString file = PokerStarsCommon::contentFile();
        if (!wxFileExists(file))
            return std::pair<wxString, wxString>();
        return std::make_pair(Options::getString("AccentedTable", "1", wxString(), file),
                              Options::getString("AccentedTable", "2", wxString(), file));
    }();
    return names;
}

// Whether the name begins with `accented` with any single character at `accentAt`.
bool beginsLike(const wxString& name, const wxString& accented, size_t accentAt)
{
    // Keeps the loop inside both strings, and makes an accented name too short to hold the accent
    // match nothing, which covers the empty one.
    if (accented.length() <= accentAt || name.length() < accented.length())
        return false;
    for (size_t i = 0; i < accented.length(); ++i)
        if (i != accentAt && name[i] != accented[i])
            return false;
    return true;
}
}

PokerStarsHandGrabber::PokerStarsHandGrabber()
    : wxThread(wxTHREAD_JOINABLE)
{
    // Run comes from the constructor body, when the member initialisers are done, so the new
    // thread finds its fields ready. If Create fails, no thread runs and Entry is not reached.
    if (Create() == wxTHREAD_NO_ERROR)
        Run();
}

PokerStarsHandGrabber::~PokerStarsHandGrabber() = default;

bool PokerStarsHandGrabber::stop()
{
    // The exchange sets the flag and reads the old value in one step, so of several callers only
    // one can see true.
    return running.exchange(false);
}

wxThread::ExitCode PokerStarsHandGrabber::Entry()
{
    _vnThreadInitialize(kComponent);
    logMessage(kComponent, "Thread Start");
    // Read once per thread: a changed setting counts from the next grabber on.
    debug_timing = Options::getBoolean("Site.PokerStars", "ZoomDebug", false);
    // A failed init only clears the flag, so the loop is skipped but the cleanup below still runs,
    // with no watches to stop.
    if (!init())
        running = false;
    while (running)
    {
        pollDirectory();
        processDatFiles();
        wxMilliSleep(250);
    }
    // Feeders and table templates are released here, on the thread that used them, before the
    // directory watches end.
    feeders = Array<SmartPointer<HandHistoryFeederDat>>();
    tables.clear();
    for (const watch_info& watch : watches)
        DirectoryMonitor::inst()->stopMonitoring(watch.watch_id);
    logMessage(kComponent, "Thread End");
    return nullptr;
}

bool PokerStarsHandGrabber::init()
{
    const wxString path = PokerStarsCommon::getStarsZoomPath();
    // An empty path and a refused watch both end as -1, so one branch below handles the two cases.
    const int id = path.empty() ? -1 : DirectoryMonitor::inst()->monitorDirectory(path, false);
    if (id == -1)
    {
        logMessage(kComponent, "Error: Unable to detect installed PokerStars client");
        // The option is on by default and most users have no client here: a box would
        // stand in the way of the HUD's start, so the import page's status says it.
        AutoImporter::StatusEvent event;
        event.kind = AutoImporter::StatusEvent::INFO;
        event.message = "PokerStars: No installed PokerStars client was found, so the Zoom HUD is not running.";
        AutoImporter::postStatus(event);
        return false;
    }
    DirectoryMonitor::inst()->addInclusion(id, "*.dat");
    watch_info watch;
    watch.watch_id = id;
    // Makes the first poll take the files that are already in the folder; later polls ask for new
    // ones only.
    watch.initial = true;
    watches.add(watch);
    return true;
}

void PokerStarsHandGrabber::pollDirectory()
{
    for (watch_info& watch : watches)
    {
        const Array<wxString> files = watch.initial ? DirectoryMonitor::inst()->getAllFiles(watch.watch_id, true)
                                                    : DirectoryMonitor::inst()->getNewFiles(watch.watch_id);
        for (const wxString& file : files)
        {
            // A file gets a feeder of its own and joins the queue only if it loads;
            // processDatFiles empties that queue in the same cycle.
            SmartPointer<HandHistoryFeederDat> feeder(new HandHistoryFeederDat(true));
            wxString error;
            if (feeder->loadFile(file, false, error))
                feeders.add(feeder);
        }
        // Cleared only after the full listing was used, so the files found at the start are not
        // listed again.
        watch.initial = false;
    }
}

void PokerStarsHandGrabber::processDatFiles()
{
    DatFileTimer timer(kComponent);
    for (SmartPointer<HandHistoryFeederDat>& feeder : feeders)
    {
        if (debug_timing)
            timer.start(feeder->getFileName());
        int waits = 0;
        // The file may be seen before its line is written, so an empty read means waiting and
        // trying again. Testing the flag here lets stop() cut the wait short.
        while (running)
        {
            wxString line;
            if (feeder->canProcessNow() && feeder->getNextLine(line) && !line.empty())
            {
                processLine(line);
                // One line per file; the rest is read unused so that the feeder, having
                // read the whole file, deletes it.
                while (feeder->getNextLine(line))
                {
                }
                break;
            }
            // The test follows the read, so a file is tried 25 times with 24 pauses between before
            // it is given up.
            if (waits >= kReadWaits)
            {
                logMessage("PokerStarsHandGrabber", "Error: Timeout reading Zoom update");
                break;
            }
            ++waits;
            wxMilliSleep(100);
        }
        if (debug_timing)
            timer.log();
    }
    // Drops the whole queue, including files skipped because the thread was told to stop.
    feeders = Array<SmartPointer<HandHistoryFeederDat>>();
}

// Undoes URL-style escaping: '+' is a blank and %XX is one byte. The bytes are gathered first and
// read as UTF-8 at the end, because one character can span several escapes: "Caf%C3%A9+II" gives
// the bytes C3 A9 for the accented letter and becomes "Café II". A '%' without two hex digits
// after it stays as it is.
wxString PokerStarsHandGrabber::decodeValue(const wxString& value)
{
    if (value.empty())
        return value;
    std::string bytes;
    for (size_t i = 0; i < value.length(); ++i)
    {
        const wxUniChar c = value[i];
        if (c == '+')
            bytes += ' ';
        else if (c == '%' && i + 2 < value.length() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0)
        {
            bytes += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        }
        else if (c.GetValue() < 128)
            bytes += static_cast<char>(c.GetValue());
        else
        {
            // Characters beyond ASCII go through the platform's 8-bit set.
            const wxCharBuffer narrow = wxString(c).mb_str(wxCSConv(wxFONTENCODING_CP1252));
            // A character the 8-bit set cannot hold becomes a question mark, so it still takes up
            // one place in the name.
            bytes += narrow.length() > 0 ? narrow.data() : "?";
        }
    }
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8; the undecoded value is
    // then better than no name.
    return decoded.empty() ? value : decoded;
}

// Puts the right spelling over the start of the name and keeps what follows. If the accented name
// were "Abcé", with the accent at index 3, then "Abc? II" would become "Abcé II".
wxString PokerStarsHandGrabber::repairAccentedName(const wxString& name)
{
    const std::pair<wxString, wxString>& names = accentedNames();
    if (beginsLike(name, names.first, 3))
        return names.first + name.Mid(names.first.length());
    if (beginsLike(name, names.second, 2))
        return names.second + name.Mid(names.second.length());
    return name;
}

// Reads the items from left to right, and some depend on earlier ones: blinds and ante need the
// currency, hi-lo needs the game, and the hero is found by comparing seats with the user. Unknown
// keys are passed over. The text after its replacements goes back through `line`, which
// processLine tests and logs.
PokerStarsHandGrabber::hand_info PokerStarsHandGrabber::parseLine(const wxString& input, bool& supported,
                                                                  wxString& line)
{
    line = input;
    line.Replace(L" smallblind=", L", smallblind=");
    line.Replace(L" 500/1,000 ", L" 500/1%2C000 ");
    line.Replace(L" 1,000/2,000 ", L" 1%2C000/2%2C000 ");
    hand_info hand;
    supported = true;
    size_t at = 0;
    // An item ends at a comma and a blank. In "a=1, b=2" the first ends at 3 and the next starts
    // at 5; that one ends at the length, 8, and moves `at` to 10, which stops the loop.
    while (at <= line.length())
    {
        size_t end = line.find(L", ", at);
        if (end == wxString::npos)
            end = line.length();
        const wxString item = line.Mid(at, end - at);
        at = end + 2;
        if (!item.Contains(L"="))
            continue;
        const wxString key = itemKey(item);
        const wxString value = itemValue(item);
        if (key == L"tablenumber")
        {
            hand.table = repairAccentedName(decodeValue(value));
            hand.cap = hand.table.Contains(L"(Cap)");
        }
        else if (key == L"hand")
            hand.hand_number = value;
        else if (key == L"format")
        {
            // LIMIT is known but leaves limit_kind empty, and limitText then writes neither kind
            // nor ante nor game suffix.
            if (value == L"NO_LIMIT")
                hand.limit_kind = L"NL";
            else if (value == L"POT_LIMIT")
                hand.limit_kind = L"PL";
            else if (value != L"LIMIT")
                supported = false;
        }
        else if (key == L"game")
        {
            if (value == L"TEXAS_HOLDEM")
                hand.game = L"Holdem";
            else if (value == L"OMAHA")
            {
                hand.game = L"Omaha Hi";
                hand.game_suffix = L" Hi";
            }
            else
                supported = false;
        }
        else if (key == L"currency")
        {
            hand.tournament = false;
            if (value == L"USD")
                hand.currency = L"$";
            else if (value == L"EUR")
                hand.currency = wxString::FromUTF8("\xE2\x82\xAC");
            else if (value == L"TOURNAMENT")
            {
                hand.tournament = true;
                // The empty currency makes the bigblind and ante items below do nothing, so a
                // tournament line carries no money amounts.
                hand.currency.clear();
            }
            else if (value.empty())
                hand.currency = L"P";
            else
                supported = false;
        }
        else if (key == L"maxseats")
        {
            long seats = 0;
            hand.max_seats = value.ToLong(&seats) ? static_cast<int32_t>(seats) : 0;
        }
        else if (key == L"bigblind")
        {
            // With USD read before it, "0,50" gives "$0.50" and "2.00" gives "$2".
            if (!hand.currency.empty())
            {
                wxString amount = value;
                amount.Replace(L",", L".");
                hand.big_blind = hand.currency + amount;
                hand.big_blind.Replace(L".00", L"");
            }
        }
        else if (key == L"ante")
        {
            if (!hand.currency.empty())
            {
                const double amount = convertCurrencyToDollars(value);
                // Above 0.001, not equal to it: a text of "0.001" reads back a hair above.
                if (amount > 0.001 + 1e-9)
                {
                    wxString money = wxFormatMoney(amount, 2, false, hand.currency);
                    money.Replace(L".00", L"");
                    // The blank at the end is needed, because limitText puts the limit kind
                    // straight after this text.
                    hand.ante = wxString::Format(L"Ante %s ", money);
                }
            }
        }
        else if (key == L"zoom")
            hand.zoom = value.Lower() == L"true";
        else if (key == L"hi-lo")
        {
            // Counts only once the game has been read as OMAHA; for other games the item changes
            // nothing.
            if (hand.game == L"Omaha Hi" && value.Lower() == L"true")
            {
                hand.game_suffix = L" Hi/Lo";
                hand.game = L"Omaha Hi/Lo";
            }
        }
        else if (key == L"user")
            hand.user = decodeValue(value);
        else if (key.StartsWith(L"seat"))
        {
            // Stack items share the "seat" prefix but hold no name, so they must not become
            // players.
            if (key.Contains(L"stack"))
                continue;
            const wxString name = decodeValue(value);
            if (name.empty())
                continue;
            seat_info seat;
            long number = 0;
            // The number follows the four letters: "seat3" gives 3, and a rest that is not a
            // number gives 0.
            seat.seat = key.Mid(4).ToLong(&number) ? static_cast<int32_t>(number) : 0;
            seat.name = name;
            seat.is_hero = name == hand.user;
            hand.seats.add(seat);
        }
    }
    // Splits the name at its first blank: "987 12" becomes tournament 987, table 12. Without a
    // blank both parts end up empty, and processLine logs the line as unsupported. This waits
    // until the loop is done, since the currency item that marks a tournament may follow the table
    // name.
    if (hand.tournament)
    {
        const int blank = hand.table.Find(' ');
        hand.table_number = blank == wxNOT_FOUND ? wxString() : hand.table.Mid(static_cast<size_t>(blank) + 1);
        hand.table = blank == wxNOT_FOUND ? wxString() : hand.table.Left(static_cast<size_t>(blank));
    }
    return hand;
}

void PokerStarsHandGrabber::processLine(const wxString& text)
{
    bool supported = true;
    wxString line;
    hand_info hand = parseLine(text, supported, line);
    if (line.empty())
        return;
    // Only a tournament line that does not itself say zoom=true needs the window title to decide.
    if (!hand.zoom && hand.tournament)
        hand.zoom = detectZoomTournament(hand.table, hand.table_number);
    // Logging does not end the work: the fast-fold test below still decides whether the line goes
    // on.
    if (hand.table.empty() || !supported)
        logMessage(kComponent, "Unsupported: " + vnxBase64Encode(wxEncryptXOR(Buffer(line), kScrambleKey)));
    if (hand.zoom || isZoomTable(hand.table))
        newHand(hand);
}

// Strips the bracket part, then the number, before asking for the name: "Alpha #3 (Cap)" becomes
// "Alpha #3" and then "Alpha", so numbered tables of one pool share one answer and one log entry.
bool PokerStarsHandGrabber::isZoomTable(const wxString& name)
{
    wxString base = name;
    if (base.Contains("("))
    {
        const int cut = base.Find(" (");
        base = cut == wxNOT_FOUND ? wxString() : base.Left(static_cast<size_t>(cut));
    }
    if (base.Contains("#"))
    {
        const int cut = base.Find(" #");
        base = cut == wxNOT_FOUND ? wxString() : base.Left(static_cast<size_t>(cut));
    }
    const bool result = PokerStarsCommon::isZoomTable(base);
    if (!result)
    {
        std::lock_guard<std::mutex> lock(sm_cacheLock);
        // emplace reports an insertion only for a new name, so a repeat is silent.
        if (sm_ignoredTables.emplace(base, true).second)
            logMessage(kComponent, "Ignoring Table: " + base);
    }
    return result;
}

// The verdict is kept by tournament and not by table number, so one search serves the tournament's
// other tables.
bool PokerStarsHandGrabber::detectZoomTournament(const wxString& tournament, const wxString& tableNumber)
{
    {
        // The inner block releases the lock before the window search. Holding it on would block
        // other users of the caches and lock the mutex twice in one thread further down.
        std::lock_guard<std::mutex> lock(sm_cacheLock);
        const auto known = sm_knownZoomTables.find(tournament);
        if (known != sm_knownZoomTables.end())
            return known->second;
    }
    const uint32_t window = findZoomWindow(true, tournament, tableNumber);
    bool zoom = false;
    if (window != 0)
    {
        // Lower case, so that "Zoom" and "ZOOM" in a title both count.
        const wxString title = vnxWindowTitle(window).Lower();
        zoom = title.Contains("zoom");
        logMessage(kComponent, wxString::Format("Table: %s, Zoom: %s, Title: %s", tournament, zoom ? "true" : "false",
                                                title));
    }
    else
    {
        logMessage(kComponent,
                   wxString::Format("Error: Tournament Window Not Found: Table: %s, Num: %s", tournament, tableNumber));
        Grabber::logActiveWindows(kComponent);
    }
    std::lock_guard<std::mutex> lock(sm_cacheLock);
    sm_knownZoomTables[tournament] = zoom;
    return zoom;
}

// Tries the patterns from narrow to wide and returns the first window found, or 0. The blank or
// dash after a name stops it from matching a longer one: tournament 12 does not match "Tournament
// 123 ".
uint32_t PokerStarsHandGrabber::findZoomWindow(bool tournament, const wxString& name, const wxString& number)
{
    const uint32_t startsWith = WindowManager::MATCH_STARTS_WITH;
    const uint32_t contains = WindowManager::MATCH_CONTAINS;
    if (tournament)
    {
        if (const uint32_t id = Grabber::findWindow(wxString(), "Tournament " + name + " Table " + number, contains))
            return id;
        return Grabber::findWindow(wxString(), "Tournament " + name + " ", contains);
    }
    if (const uint32_t id = Grabber::findWindow(wxString(), name + " - ", startsWith))
        return id;
    // The next pattern would match such titles too; asking for this one first gives them
    // precedence.
    if (const uint32_t id = Grabber::findWindow(wxString(), " - " + name + " - ", contains))
        return id;
    if (const uint32_t id = Grabber::findWindow(wxString(), " " + name + " - ", contains))
        return id;
    return Grabber::findWindow(wxString(), "]" + name + " - ", contains);
}

// Puts the parts together in a fixed order: a big blind of $0.50, NL and six seats give "$0.50 NL
// FAST (6 max)". Nine seats or more add no size. PokerStarsHandHistory::processTableInfo appends
// the same "FAST" and size endings to its limit.
wxString PokerStarsHandGrabber::limitText(const hand_info& line)
{
    wxString limit = line.big_blind + L" ";
    if (!line.limit_kind.empty())
        limit += line.ante + line.limit_kind + line.game_suffix + L" ";
    if (line.cap)
        limit += L"CAP ";
    limit += L"FAST";
    if (line.max_seats <= 8)
        limit += wxString::Format(L" (%d max)", line.max_seats);
    return limit;
}

void PokerStarsHandGrabber::newHand(const hand_info& line)
{
    // Creates the entry on first sight with window 0, which leads into the search below. If that
    // fails the entry stays at 0, so the table's next hand searches again.
    PokerStarsTable& table = tables[line.table];
    if (table.window_id == 0 || !Grabber::isValidWindow(table.window_id))
    {
        table.window_id = 0;
        const uint32_t window = findZoomWindow(line.tournament, line.table, line.table_number);
        if (window == 0)
        {
            logMessage(kComponent, wxString::Format("Error: Window Not Found: Table: %s, Tournament: %s", line.table,
                                                    line.tournament ? "true" : "false"));
            Grabber::logActiveWindows(kComponent);
            return;
        }
        // Done only when a window is newly found, so limit and table size stay as they were then,
        // while the seats change with each hand.
        initTable(table, line, window);
        logMessage(kComponent, "Zoom Table: " + line.table + " Limit: " + table.limit);
    }
    logMessage(kComponent, "Zoom Hand: Table: " + line.table + ", Limit: " + table.limit + ", Hand #" + line.hand_number);
    // Replaced as a whole, so players who left the table do not linger.
    table.seats = line.seats;
    for (const seat_info& seat : table.seats)
        logMessage(kComponent, wxString::Format("  Seat %d: %s", seat.seat, seat.name));
    submitHand(table);
}

void PokerStarsHandGrabber::initTable(PokerStarsTable& table, const hand_info& line, uint32_t window)
{
    table.window_id = window;
    table.limit = limitText(line);
    // Starts from a blank hand so that nothing of a former window survives; the HUD setup has to
    // follow it, or this assignment would wipe it out.
    table.hand = HandHistoryDatabase::hand_info();
    table.hand.instantHudInit();
    table.hand.site_id = PokerStarsHandHistory::SITE_ID;
    table.hand.instant_hud_id = window;
    // Joins again what parseLine split, so that two tables of one tournament have different names.
    table.hand.table_name = line.tournament ? line.table + " " + line.table_number : line.table;
    table.hand.table_type = line.tournament ? "Tournament" : "Cash";
    table.hand.game = line.game;
    table.hand.limit = table.limit;
    table.hand.max_seats = line.max_seats;
    table.hand.max_seats_limit = line.max_seats;
    table.hand.fast = line.zoom;
}

HandHistoryDatabase::hand_info PokerStarsHandGrabber::liveHand(const PokerStarsTable& table)
{
    // The helper is shared code, and the lambda tells it which of this class's seats is the hero.
    return grabbedHand(table.hand, table.seats, [](const seat_info& seat) { return seat.is_hero; });
}

void PokerStarsHandGrabber::submitHand(PokerStarsTable& table)
{
    // While the table manager is not running the hand is dropped, not queued; the table's next
    // line brings a newer one.
    if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
        TableManager::processHand(liveHand(table));
}

void PokerStarsHandGrabber::resetCachesForTests()
{
    // A grabber thread may be using the maps meanwhile. The accented names are not forgotten here,
    // as they sit in a function's static.
    std::lock_guard<std::mutex> lock(sm_cacheLock);
    sm_ignoredTables.clear();
    sm_knownZoomTables.clear();
}
