// The statistic registration requests of the add-on apps: statistics whose values the app
// supplies, their removal, and positional variants of existing statistics. Changes are
// saved on the GUI thread by a counted save, so that a burst of changes is written once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

#include "Apps/ApiOps.h"
#include "Apps/ApiUtil.h"
#include "Core/ApiAppManager.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"

namespace ApiOps
{
namespace
{
// These strings are the catalogue's section keys. Each lookup, add and removal below passes one of
// them, and registerStats compares the answer of sectionOf() with them, so a changed spelling
// would leave stats unmatched.
const char* const kCash = "Cash Player";
const char* const kTournament = "Tournament Player";

// Saves that are queued but not yet begun. queueSave adds one and each run of StatSaveGuiExecutor
// takes one off; it is atomic because the threads that serve requests and the GUI thread both
// change it.
std::atomic<int> s_pendingStatSaves{0};

// The statistic type of an app statistic.
constexpr int kApiStatType = 3;

// Builds the text stored as the stat's value, for example _remote('Demo', 'Foo', 'cash', 'flags:
// a,b', id_site_player, ...). The start of this text also marks the owner: removeStats compares it
// with its own prefix, so a change of spacing or quoting here must be made there too.
wxString valueExpression(const wxString& app, const wxString& stat, const wxString& kind, const wxString& flags)
{
    return wxString::Format("_remote('%s', '%s', '%s', 'flags: %s', id_site_player, str_player_name, _remote_filters)",
                            app, stat, kind, flags);
}

// The save of the app catalogue that the last of a burst of changes makes.
class StatSaveGuiExecutor : public GuiThreadExecutor
{
public:
    void execute() override
    {
        // After three quick changes the counter is 3, and the three runs see 2, 1 and 0. The first
        // two return here and the third writes the changes of all three.
        const int left = --s_pendingStatSaves;
        if (left > 0)
        {
            logMessage("VelvaneApiRecv", wxString::Format("Counter is at %d, cannot save stats yet", left));
            return;
        }
        logMessage("VelvaneApiRecv", "About to save stat changes [0]");
        // The catalogue lock is held until the end of the method, so no request changes the
        // definitions between the write, the notification and the reload. A request that queued
        // this save still holds the lock until it returns, which makes the save wait for it.
        std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
        logMessage("VelvaneApiRecv", "About to save stat changes [1]");
        StatManager* catalogue = appCatalogue();
        if (!catalogue)
            return;
        wxString error;
        // The requests do not wait for this save, so a failure can only be logged. The
        // notification and the reload below run in either case.
        if (!catalogue->saveStats(&error))
            logMessage("VelvaneApiRecv (Error)", "Unable to save stat changes: " + error);
        vnApiAppManager::inst()->statsChanged();
        // The global catalogue reads the definitions again (and tells its listeners).
        StatManager::inst()->loadStats();
    }
};

void queueSave()
{
    // The count must rise before ready(), because the executor may run at once on the GUI thread.
    // Counted afterwards, it could fall below zero and write in the middle of a burst.
    ++s_pendingStatSaves;
    (new StatSaveGuiExecutor())->ready();
}

// What a worker waiting for a GUI step shares with it. The step may never run: the
// program is ending, or the executor is dropped unrun.
struct GuiWait
{
    // Guards the fields below, which the worker, the GUI step and endGuiWaits share. The worker
    // sleeps on the condition variable with this lock.
    std::mutex lock;
    std::condition_variable changed;
    // Set once error and made hold their final contents. The other flag, abandoned, means that
    // nobody should wait any longer; either one ends the wait.
    bool done = false;
    bool abandoned = false;
    // Empty when every requested stat was made, otherwise the text that the request returns as its
    // error.
    wxString error;
    Array<wxString> made;
};

// Guards the set and the stop flag together. A new request therefore either enters its wait before
// endGuiWaits walks the set, or sees the flag and gives up. Where both locks are needed, this one
// is taken before the lock of a single wait.
std::mutex s_waitsLock;
std::set<std::shared_ptr<GuiWait>> s_waits;
bool s_guiStopped = false;

// Makes the positional stats on the GUI thread for registerPositionalStats and hands the outcome
// back through the shared GuiWait. It works on its own copies of the section and the list, and its
// shared pointer keeps the wait alive even if the worker has already returned.
class PositionalStatGuiExecutor : public GuiThreadExecutor
{
public:
    PositionalStatGuiExecutor(const wxString& section, const Array<wxString>& stats,
                              StatManager::position_type_e position, StatManager::has_position_e hasPosition,
                              std::shared_ptr<GuiWait> wait)
        : m_section(section)
        , m_stats(stats)
        , m_position(position)
        , m_hasPosition(hasPosition)
        , m_wait(std::move(wait))
    {
    }
    ~PositionalStatGuiExecutor() override
    {
        // Dropped without running: the worker must not wait for it.
        std::lock_guard<std::mutex> guard(m_wait->lock);
        // The destructor also runs after a normal execute(). Then done is set, and the finished
        // result must not be marked as abandoned.
        if (!m_wait->done)
            m_wait->abandoned = true;
        m_wait->changed.notify_all();
    }
    void execute() override
    {
        // The outcome is gathered in locals and published at the end in one step. The catalogue
        // lock is released by then, so this method never holds it together with the lock of the
        // wait.
        wxString error;
        Array<wxString> made;
        {
            std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
            StatManager* catalogue = appCatalogue();
            for (const char* section : {kCash, kTournament})
            {
                // The value "both" is no section of its own but lets both passes through. For
                // stats A and B the names are then made in the order cash A, cash B, tournament A,
                // tournament B.
                if (m_section != section && m_section != "both")
                    continue;
                for (int i = 0; i < m_stats.getCount(); ++i)
                {
                    // A missing catalogue gives an empty name and so takes the same error path as
                    // a stat that could not be made.
                    const wxString name = catalogue ? catalogue->makeStatPositional(section, m_stats[i], m_position,
                                                                                    m_hasPosition,
                                                                                    StatManager::BETS_IN_POT_ANY)
                                                    : wxString();
                    if (name.empty())
                    {
                        error = "could not make stat positional: " + m_stats[i];
                        // Leaves only the loop over the stats; with "both" the pass for the other
                        // section still follows.
                        break;
                    }
                    made.add(name);
                }
            }
        }
        std::lock_guard<std::mutex> guard(m_wait->lock);
        m_wait->error = error;
        m_wait->made = made;
        // Set under the same lock as the two results, so a worker that sees done also sees the
        // complete error and list.
        m_wait->done = true;
        m_wait->changed.notify_all();
    }

private:
    wxString m_section;
    Array<wxString> m_stats;
    StatManager::position_type_e m_position;
    StatManager::has_position_e m_hasPosition;
    std::shared_ptr<GuiWait> m_wait;
};
} // namespace

// Zero means that no save is waiting to start. It does not mean that the last one is on disk,
// because execute() lowers the counter before it writes.
int pendingStatSaves()
{
    return s_pendingStatSaves.load();
}

// Releases the workers that wait for a GUI step when the GUI thread will run no more of them. The
// flag and the walk share one lock, so no wait can slip in between; until resumeGuiWaits is
// called, new positional requests are refused.
void endGuiWaits()
{
    std::lock_guard<std::mutex> guard(s_waitsLock);
    s_guiStopped = true;
    for (const std::shared_ptr<GuiWait>& wait : s_waits)
    {
        std::lock_guard<std::mutex> inner(wait->lock);
        // This may also hit a wait that is already done. That does no harm, as the worker goes by
        // done and still returns the finished result.
        wait->abandoned = true;
        wait->changed.notify_all();
    }
}

// Only lets new requests in again. A wait that was abandoned before stays abandoned, and its
// request fails.
void resumeGuiWaits()
{
    std::lock_guard<std::mutex> guard(s_waitsLock);
    s_guiStopped = false;
}

// Works in two passes: first the required fields of all entries are checked, then the stats are
// added under the catalogue lock. The save is left to the GUI thread, so success means registered
// in memory, not yet written.
bool registerStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                   const ApiConnectionValues& connection)
{
    if (ConnectionManager::inst()->isUpdating())
    {
        error = "The database is currently being updated";
        code = ERR_REFUSED;
        return false;
    }
    if (!params.HasMember("stats"))
    {
        error = "Missing required parameters: stats";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    // The name of the field that holds the table type depends on the API version of the
    // connection. The check and the later read must use the same key.
    const wxString key = prvTableTypeLabel(connection.apiVersion);
    const wxJSONValue& list = params["stats"];
    // An entry without its name or table type fails the request here, before the first stat is
    // touched, so the list is not left half registered.
    for (int i = 0; i < list.Size(); ++i)
    {
        const wxJSONValue& entry = list[static_cast<unsigned>(i)];
        if (!entry.HasMember("name") || !entry.HasMember(key))
        {
            error = "Missing required parameters: name, " + key;
            code = ERR_INVALID_PARAMS;
            return false;
        }
    }

    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* catalogue = appCatalogue();
    if (!catalogue)
    {
        error = "No statistic catalogue for apps";
        code = ERR_INTERNAL;
        return false;
    }
    for (int i = 0; i < list.Size(); ++i)
    {
        const wxJSONValue& entry = list[static_cast<unsigned>(i)];
        const wxString name = entry["name"].AsString();
        const wxString type = entry[key].AsString();
        const wxString description = entry.HasMember("description") ? entry["description"].AsString() : name;
        const wxString detail = entry["detail"].AsString();
        const wxString title = entry.HasMember("title") ? entry["title"].AsString() : name;
        const wxString format = entry["format"].AsString();
        // A missing width counts as 100, while a text that is not a whole decimal number, such as
        // "80px", gives 0. The reset after the failed call is needed because ToLong may have
        // changed the variable already.
        long width = 0;
        if (!(entry.HasMember("width") ? entry["width"].AsString() : wxString("100")).ToLong(&width, 10))
            width = 0;
        wxString flags;
        if (entry.HasMember("flags"))
        {
            // Versions 1.0 and 1.1 send the flags as one text, which is taken as it is. Later
            // versions send a list, which is joined with commas: "a" and "b" become "a,b".
            if (connection.apiVersion == "1.0" || connection.apiVersion == "1.1")
                flags = entry["flags"].AsString();
            else
            {
                const Array<wxString> items = asTextList(entry["flags"]);
                for (int f = 0; f < items.getCount(); ++f)
                    flags += (f ? "," : "") + items[f];
            }
        }
        const bool both = type == "both";
        const wxString section = sectionOf(type);
        for (const char* current : {kCash, kTournament})
        {
            if (!both && section != current)
                continue;
            const bool cash = wxString(current) == kCash;
            const wxString other = cash ? kTournament : kCash;
            const wxString value = valueExpression(connection.name, name, cash ? "cash" : "tournament", flags);
            const wxString otherValue = valueExpression(connection.name, name, cash ? "tournament" : "cash", flags);
            // Stays true for a new stat and for an app stat that is replaced. A stat of another
            // type keeps its definition, and the request goes on with the next section or entry
            // without an error.
            bool add = true;
            if (!catalogue->getStatValue(current, name).empty())
            {
                if (catalogue->getStatType(current, name) == kApiStatType)
                {
                    logMessage("VelvaneApiRecv", wxString::Format("[%s] %s stat already exists and is being replaced",
                                                                  current, name));
                    catalogue->remStat(current, name);
                }
                else
                {
                    logMessage("VelvaneApiRecv",
                               wxString::Format("[%s] %s stat already exists as a non-api stat", current, name));
                    add = false;
                }
            }
            // With a single section, the stat of the same name in the other section is compared
            // with the value this app would have given it with the same flags. A difference is
            // only logged. With "both" the same entry serves the two sections, so the check is
            // left out.
            if (!both)
            {
                const wxString existing = catalogue->getStatValue(other, name);
                if (!existing.empty() && existing != otherValue)
                    logMessage("VelvaneApiRecv",
                               "Stat mismatch between cash/tournament: " + wxString(current) + " / " + name);
            }
            if (!add)
                continue;
            catalogue->addApiStat(current, name, description, detail, title, static_cast<int>(width), value, format);
            if (entry.HasMember("categories"))
                catalogue->setStatCategories(current, name, asTextList(entry["categories"]));
        }
    }
    // One save is queued for the whole request, however many stats it holds, and also when each of
    // them was skipped.
    queueSave();
    logMessage("VelvaneApiRecv::registerStats", "Stats successfully registered");
    result = wxJSONValue();
    return true;
}

bool removeStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues& connection)
{
    if (ConnectionManager::inst()->isUpdating())
    {
        error = "The database is currently being updated";
        code = ERR_REFUSED;
        return false;
    }
    if (!params.HasMember("stats"))
    {
        error = "Missing required parameters: stats";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const wxString key = prvTableTypeLabel(connection.apiVersion);
    const wxJSONValue& list = params["stats"];

    // Held over the check and the removal, so what the first pass found is still true when the
    // second one acts on it.
    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* catalogue = appCatalogue();
    if (!catalogue)
    {
        error = "No statistic catalogue for apps";
        code = ERR_INTERNAL;
        return false;
    }
    // Every entry is checked before anything is removed: a request that fails removes
    // nothing, so memory, the saved files and the global catalogue stay in step.
    struct Removal
    {
        wxString section;
        wxString name;
    };
    std::vector<Removal> removals;
    for (int i = 0; i < list.Size(); ++i)
    {
        const wxJSONValue& entry = list[static_cast<unsigned>(i)];
        if (!entry.HasMember("name") || !entry.HasMember(key))
        {
            error = "Missing required parameters: name, " + key;
            code = ERR_INVALID_PARAMS;
            return false;
        }
        const wxString name = entry["name"].AsString();
        const wxString type = entry[key].AsString();
        // The prefix ends after the quote and comma that follow the stat name, so 'Foo' does not
        // match 'Foo2'. The kind and the flags come later in the value and play no part in
        // deciding who owns the stat.
        const wxString prefix = wxString::Format("_remote('%s', '%s',", connection.name, name);
        std::vector<wxString> sections;
        // The table type is compared without regard to case. An unknown type leaves the list of
        // sections empty and ends in the error for found == 0 below.
        if (type.CmpNoCase("cash") == 0 || type.CmpNoCase("both") == 0)
            sections.push_back(kCash);
        if (type.CmpNoCase("tournament") == 0 || type.CmpNoCase("both") == 0)
            sections.push_back(kTournament);
        int found = 0;
        for (const wxString& section : sections)
        {
            const wxString value = catalogue->getStatValue(section, name);
            const wxString where = "Unable to remove stat: [" + section + "] " + name;
            if (value.StartsWith(prefix))
            {
                removals.push_back({section, name});
                ++found;
            }
            else if (!value.empty())
            {
                logMessage("ApiRequest",
                           where + "; App (" + connection.name + ") not originator of the stat: " + value);
                error = where + "; App not originator of the stat.  Command aborted.";
                code = ERR_INVALID_PARAMS;
                return false;
            }
            else
            {
                logMessage("ApiRequest", where + "; Stat does not exist.");
                // A stat missing from the only section asked for is an error at once. With "both"
                // it is enough that one of the two sections has it.
                if (sections.size() == 1)
                {
                    error = where + "; Stat does not exist.  Command aborted.";
                    code = ERR_INVALID_PARAMS;
                    return false;
                }
            }
        }
        if (found == 0)
        {
            error = "Unable to remove stat: " + name + "; Stat does not exist.  Command aborted.";
            code = ERR_INVALID_PARAMS;
            return false;
        }
    }
    for (const Removal& removal : removals)
    {
        logMessage("ApiRequest", "Removed stat: [" + removal.section + "] " + removal.name);
        catalogue->remStat(removal.section, removal.name);
    }
    // An empty list of stats succeeds without queuing a save.
    if (!removals.empty())
        queueSave();
    result = wxJSONValue();
    return true;
}

// Checks the request on the calling thread, hands the work to PositionalStatGuiExecutor and blocks
// until that step is done or abandoned.
bool registerPositionalStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                             const ApiConnectionValues&)
{
    if (!params.HasMember("stats") || !params.HasMember("table_type"))
    {
        error = "stat and table_type are required fields";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    if (!params.HasMember("position_type") && !params.HasMember("has_position"))
    {
        error = "position_type, has_position, or both must be provided";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const wxString positionText = params["position_type"].AsString().Lower();
    const wxString hasPositionText = params["has_position"].AsString().Lower();
    // The index of a text in these tables is cast to the StatManager enum further down: "co" gives
    // position 5 and "inpos_river" gives 3. The order must match the enums, and index 0 stands for
    // a field left empty.
    static const char* const kPositions[] = {"", "bb", "sb", "ep", "mp", "co", "btn"};
    static const char* const kHasPositions[] = {"",           "inpos_flop",  "inpos_turn",  "inpos_river",
                                                "outpos_flop", "outpos_turn", "outpos_river"};
    int position = -1;
    int hasPosition = -1;
    // One loop serves both tables because each has seven entries. An index that is still -1
    // afterwards means an unknown text.
    for (int i = 0; i < 7; ++i)
    {
        if (positionText == kPositions[i])
            position = i;
        if (hasPositionText == kHasPositions[i])
            hasPosition = i;
    }
    if (position < 0)
    {
        error = "invalid position_type: " + positionText;
        code = ERR_INVALID_PARAMS;
        return false;
    }
    if (hasPosition < 0)
    {
        error = "invalid has_position: " + hasPositionText;
        code = ERR_INVALID_PARAMS;
        return false;
    }
    if (position == 0 && hasPosition == 0)
    {
        error = "A valid 'position_type' or 'has_position' must be provided";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const wxString type = params["table_type"].AsString();
    // Only the exact texts "both" and "tournament" are told apart; any other table type is taken
    // as cash.
    const wxString section = type == "both" ? "both" : (type == "tournament" ? kTournament : kCash);

    auto wait = std::make_shared<GuiWait>();
    {
        std::lock_guard<std::mutex> guard(s_waitsLock);
        // Tested under the same lock that enters the wait. Tested outside it, a stop could fall in
        // between and this wait would be missed by endGuiWaits.
        if (s_guiStopped)
        {
            error = "Program is shutting down";
            code = ERR_INTERNAL;
            return false;
        }
        s_waits.insert(wait);
    }
    (new PositionalStatGuiExecutor(section, asTextList(params["stats"]),
                                   static_cast<StatManager::position_type_e>(position),
                                   static_cast<StatManager::has_position_e>(hasPosition), wait))
        ->ready();
    bool done = false;
    {
        std::unique_lock<std::mutex> guard(wait->lock);
        // The flags are tested again after each wake-up, so a spurious one does no harm. The 31
        // milliseconds only limit a single sleep, not the whole wait.
        while (!wait->done && !wait->abandoned)
            wait->changed.wait_for(guard, std::chrono::milliseconds(31));
        done = wait->done;
    }
    {
        std::lock_guard<std::mutex> guard(s_waitsLock);
        // Removes only this reference; the executor may still hold its own and use the wait in its
        // destructor.
        s_waits.erase(wait);
    }
    if (!done)
    {
        error = "Program is shutting down";
        code = ERR_INTERNAL;
        return false;
    }
    // Read without the lock, which is sound once done is set: execute() has then written the
    // results and does not touch them again.
    if (!wait->error.empty())
    {
        error = wait->error;
        code = ERR_INVALID_PARAMS;
        return false;
    }
    result = ApiUtil::asJSONValue(wait->made);
    return true;
}
} // namespace ApiOps
