/*
 * Polls the clients' folders from a worker thread and turns fast-fold JSON lines into hands for
 * TableManager. Entry runs init once, then alternates pollDirectory, which fills m_pending with
 * loaded feeders, and pollDatFiles, which drains them through processLine, parseLine, newHand and
 * submitHand. m_tables keeps, per table key, the window found for the table and a hand template
 * built at that moment, so later hands change just the player list. The owner and the thread both
 * write m_running; the watches, the pending feeders and the table map are worked on by the thread
 * alone.
 */
#include "Sites/Winning/TruePokerHandGrabber.h"

#include <nlohmann/json.hpp>

#include <wx/utils.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/Grabber.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/Common/SiteText.h"
#include "Sites/DatFileTimer.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Sites/Common/GrabbedHand.h"

using namespace SiteText;

namespace
{
const char* const kComponent = "TruePokerBlitz";
constexpr int SITE_ID = 2400;

// A JSON string comes back without its quotes, any other value as its JSON text, so true and
// "true" read the same, as do 123 and "123".
wxString textOf(const nlohmann::json& value)
{
    if (value.is_string())
        return wxString::FromUTF8(value.get<std::string>());
    return wxString::FromUTF8(value.dump());
}
}

TruePokerHandGrabber::TruePokerHandGrabber()
    : wxThread(wxTHREAD_JOINABLE)
{
    // m_started records that there is a thread to join. If either call fails, m_running is cleared
    // so that isRunning tells the owner.
    if (Create() == wxTHREAD_NO_ERROR && Run() == wxTHREAD_NO_ERROR)
        m_started = true;
    else
        m_running = false;
}

TruePokerHandGrabber::~TruePokerHandGrabber()
{
    stopAndWait();
}

void TruePokerHandGrabber::stopAndWait()
{
    // The flag must fall before Wait, because Entry leaves its loop on nothing else.
    m_running = false;
    if (m_started)
    {
        // Cleared before the join, so the destructor does not wait a second time after an explicit
        // stopAndWait.
        m_started = false;
        Wait();
    }
}

wxThread::ExitCode TruePokerHandGrabber::Entry()
{
    _vnThreadInitialize(kComponent);
    logMessage(kComponent, "Thread Start");
    // Read once per thread: a changed setting takes effect when the next grabber starts.
    m_debug = Options::getBoolean(TruePokerOptions::GROUP, "BlitzDebug", false);
    const bool ok = init();
    // A stop asked for while init ran stays in force.
    bool expected = true;
    if (!ok)
        m_running.compare_exchange_strong(expected, false);
    while (m_running)
    {
        pollDirectory();
        pollDatFiles();
        // The 250 ms pause is cut into 50 ms steps so that a stop request is noticed after about
        // one step.
        for (int i = 0; i < 5 && m_running; ++i)
            wxMilliSleep(50);
    }
    m_pending = Array<SmartPointer<HandHistoryFeederDat>>();
    // The watches end with the thread.
    for (int id : m_watches)
        DirectoryMonitor::inst()->stopMonitoring(id);
    m_watches = Array<int>();
    m_tables.clear();
    logMessage(kComponent, "Thread End");
    return nullptr;
}

// One folder that cannot be watched fails the whole start. Watches added before that stay in
// m_watches, and Entry stops them on its way out.
bool TruePokerHandGrabber::init()
{
    const Array<wxString> folders = TruePokerOptions::detectFastFoldDirectories();
    if (folders.getCount() == 0)
    {
        logMessage(kComponent, "Error: Unable to detect installed WPN clients");
        Grabber::showGrabberErrorMessage(Grabber::ERR_NO_CLIENT, "Winning Poker Network", "Blitz");
        return false;
    }
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, false);
        if (id == -1)
        {
            logMessage(kComponent, wxString::Format("Error: Unable to monitor: %s", folder));
            return false;
        }
        DirectoryMonitor::inst()->addInclusion(id, "*.osf");
        m_watches.add(id);
    }
    return true;
}

void TruePokerHandGrabber::pollDirectory()
{
    for (int id : m_watches)
        for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(id, true))
        {
            SmartPointer<HandHistoryFeederDat> feeder(new HandHistoryFeederDat(true));
            wxString error;
            if (feeder->loadFile(file, false, error))
                m_pending.add(feeder);
        }
}

void TruePokerHandGrabber::pollDatFiles()
{
    DatFileTimer timer(kComponent);
    for (SmartPointer<HandHistoryFeederDat>& feeder : m_pending)
    {
        if (m_debug)
            timer.start(feeder->getFileName());
        // A blank line is skipped, not taken for the end of the file: the file is read to
        // its end before it is deleted.
        wxString line;
        while (feeder->canProcessNow())
        {
            if (!feeder->getNextLine(line))
                continue;
            processLine(line);
        }
        if (m_debug)
            timer.log();
    }
    // Released, each feeder deletes its file (unless reading it failed).
    m_pending = Array<SmartPointer<HandHistoryFeederDat>>();
}

// Checks in three stages: JSON syntax, required keys, then values. The result is cleared first and
// filled step by step, so after a false return it may be half filled and must not be used.
bool TruePokerHandGrabber::parseLine(const wxString& line, hand_info& parsed)
{
    parsed = hand_info();
    nlohmann::json json;
    try
    {
        json = nlohmann::json::parse(line.utf8_string());
    }
    catch (const nlohmann::json::parse_error& error)
    {
        logMessage(kComponent, "Error: invalid json: " + line);
        logMessage(kComponent, wxString::Format("JSON Error[%i] %s", 0, wxString::FromUTF8(error.what())));
        return false;
    }
    // Valid JSON may also be a bare number or an array, which the lookups by key below cannot work
    // on.
    if (!json.is_object())
    {
        logMessage(kComponent, "Error: invalid json: " + line);
        return false;
    }
    // Checked up front because operator[] on a non-const JSON object inserts a null for a missing
    // key instead of failing. "tournament" is not in the list: without it the hand counts as a
    // cash hand.
    for (const char* key : {"table_name", "game_number", "game_type", "bet_limit", "currency", "table_size",
                            "fast_fold", "hero_player", "players", "big_blind_amount", "small_blind_amount"})
        if (!json.contains(key))
        {
            logMessage(kComponent, "Unsupported: " + line);
            return false;
        }
    bool supported = true;
    try
    {
        parsed.tournament = json.contains("tournament") && json["tournament"].is_boolean() && json["tournament"].get<bool>();
        if (textOf(json["currency"]).Lower() == "usd")
            parsed.currencySymbol = "$";
        else
            supported = false;
        const wxString bb = wxString::Format("%.2f", json["big_blind_amount"].get<double>());
        const wxString sb = wxString::Format("%.2f", json["small_blind_amount"].get<double>());
        // "Alpha - 12 - Holdem" with blinds 0.05 and 0.1 gives the key "Alpha - 12" and the name
        // "Alpha $0.05/$0.10". Blinds of 1 and 2 give "$1/$2", as ".00" is dropped.
        const wxString name = textOf(json["table_name"]);
        const size_t dash = name.find(" - ");
        const wxString first = dash == wxString::npos ? wxString() : name.Mid(0, dash);
        wxString second;
        if (dash != wxString::npos)
        {
            const wxString rest = name.Mid(dash + 3);
            const size_t next = rest.find(" - ");
            second = next == wxString::npos ? wxString() : rest.Mid(0, next);
        }
        const wxString stakes =
            replaced(wxString::Format("%s%s/%s%s", parsed.currencySymbol, sb, parsed.currencySymbol, bb), ".00", "");
        parsed.tableName = first + " " + stakes;
        parsed.tableKey = first + " - " + second;
        parsed.bigBlind = replaced(parsed.currencySymbol + bb, ".00", "");
        parsed.gameNumber = textOf(json["game_number"]);
        if (textOf(json["game_type"]).Lower() == "holdem")
            parsed.game = "Holdem";
        else
            supported = false;
        const nlohmann::json& limit = json["bet_limit"];
        if (limit.is_object() && limit.contains("bet_type") && textOf(limit["bet_type"]).Lower() == "nl")
            parsed.limitWord = "NL";
        else
            supported = false;
        parsed.tableSize = json["table_size"].get<int>();
        parsed.fastFold = textOf(json["fast_fold"]).Lower() == "true";
        parsed.hero = textOf(json["hero_player"]);
        // An entry without a seat or a name is left out; the hand itself is kept.
        for (const nlohmann::json& player : json["players"])
            if (player.is_object() && player.contains("seat") && player.contains("name"))
                parsed.players.push_back({player["seat"].get<int>(), textOf(player["name"]), false});
    }
    catch (const nlohmann::json::exception&)
    {
        // A value of the wrong type, such as a text for a blind, makes get throw and ends here as
        // an unsupported line.
        supported = false;
    }
    if (!supported)
    {
        logMessage(kComponent, "Unsupported: " + line);
        return false;
    }
    for (player_info& player : parsed.players)
        player.isHero = player.name == parsed.hero;
    return true;
}

wxString TruePokerHandGrabber::limitText(const hand_info& hand)
{
    wxString limit = hand.bigBlind + " " + (hand.limitWord.empty() ? wxString() : wxString("NL ")) + "FAST";
    // Tables of more than eight seats get no size suffix: nine seats at "$0.10" give "$0.10 NL
    // FAST".
    if (hand.tableSize <= 8)
        limit += wxString::Format(" (%d max)", hand.tableSize);
    return limit;
}

void TruePokerHandGrabber::processLine(const wxString& line)
{
    hand_info parsed;
    if (!parseLine(line, parsed))
        return;
    if (parsed.fastFold)
        newHand(parsed);
}

void TruePokerHandGrabber::newHand(const hand_info& hand)
{
    // The first hand of a key creates an entry with window id 0, which sends it through the search
    // below.
    table_info& table = m_tables[hand.tableKey];
    // A closed window sends the table through the search again, and the template is then rebuilt
    // for the new window.
    if (!Grabber::isValidWindow(table.windowId))
        table.windowId = 0;
    if (table.windowId == 0)
    {
        // The trailing separator keeps the key "Alpha - 1" from finding the window of "Alpha -
        // 12".
        const uint32_t id = Grabber::findWindow(wxString(), hand.tableKey + " - ", 2);
        if (id == 0)
        {
            logMessage(kComponent, wxString::Format("Error: Window Not Found: Search Title: %s", hand.tableKey));
            Grabber::logActiveWindows(kComponent);
            // This hand is dropped, but the entry keeps id 0, so the table's next hand searches
            // again.
            return;
        }
        table.windowId = id;
        table.limit = limitText(hand);
        table.tableSize = hand.tableSize;
        table.hand = HandHistoryDatabase::hand_info();
        table.hand.instantHudInit();
        table.hand.site_id = SITE_ID;
        table.hand.table_handle = id;
        table.hand.table_name = hand.tableName;
        table.hand.table_type = hand.tournament ? "Tournament" : "Cash";
        table.hand.game = hand.game;
        table.hand.limit = table.limit;
        table.hand.max_seats = hand.tableSize;
        logMessage(kComponent, "New Blitz Window: " + hand.tableKey + ", Limit: " + table.limit);
    }
    // Replaced at every hand, since a fast-fold table seats other opponents each time while window
    // and limit stay.
    table.players = hand.players;
    logMessage(kComponent,
               "Blitz Hand: Window: " + hand.tableKey + ", Limit: " + table.limit + ", Hand #" + hand.gameNumber);
    for (const player_info& player : table.players)
        logMessage(kComponent, wxString::Format("  Seat %d: %s", player.seat, player.name));
    submitHand(table);
}

void TruePokerHandGrabber::submitHand(const table_info& table)
{
    const HandHistoryDatabase::hand_info hand =
        grabbedHand(table.hand, table.players, [](const player_info& seat) { return seat.isHero; });
    // Outside the running state the hand is discarded, not queued.
    if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
        TableManager::processHand(hand);
}
