// Moves the hands of a detected tournament to the blind levels named with its table size
// (" (6 max)" for eight seats or fewer, no suffix above), creating the levels that do not
// exist yet.
//
// The ids of new levels come from the import writer's counter of the database, the one
// place that hands out blind-level ids while import runs beside detection; the lookup
// cache learns a new level only once its row is stored.
#include <map>


#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Tournaments/TourneyDetectHands.h"

namespace
{
const char* const kComponent = "TourneyDetect";

// The table size of a level name: the digits just before its first " max)", or -1.
int sizeBefore(const wxString& name, size_t at)
{
    // In "NL (6 max)" the position given is that of " max)"; the walk goes back over the 6 and
    // stops at the bracket, giving 6. With no digit there, start never moves and the answer is -1.
    size_t start = at;
    while (start > 0 && (name[start - 1] >= '0' && name[start - 1] <= '9'))
        --start;
    return start == at ? -1 : wxGetAsInt(name.Mid(start, at - start), 10, -1);
}

// The values of one new tourney_blinds row, kept until the batch has been stored and then passed
// on to the lookup cache.
struct new_level
{
    int id = 0;
    wxString name;
    int gameType = 0;
    double smallBlind = 0;
    double bigBlind = 0;
    bool nlpl = false;
    bool nl = false;
    bool pl = false;
    bool lo = false;
    bool fr = false;
    bool sh = false;
    bool hu = false;
    int filterId = 0;
};
} // namespace

int TourneyDetect::allocateBlindId()
{
    const wxString database = ConnectionManager::inst()->getDatabaseName(connection);
    SmartPointer<HandHistoryDatabaseImport> none;
    HandHistoryDatabaseImport::DatabaseVariables* writer =
        database.empty() ? nullptr : HandHistoryDatabaseImport::DatabaseVariables::get(database, none, false);
    int id = -1;
    if (writer)
    {
        // The counter is read and raised in one step, so an import running at the same time cannot
        // draw the same id.
        id = writer->nextBlindsId.fetch_add(1);
        // Pairs with the get above and must run for each writer obtained.
        HandHistoryDatabaseImport::DatabaseVariables::release(writer, none);
    }
    return id > 0 ? id : LookupManager::sm_inst.getBlindIdMax() + 1;
}

// Collects the inserts and updates in one batch and sends it at the end. execute calls this only
// for a detected tournament whose site allows it.
void TourneyDetect::adjustHands()
{
    // Without a known table size there is no name to move to.
    if (!connection || tableSeats < 1)
        return;
    SmartPointer<ResultSet> rs = connection->execute(wxString::Format(
        "SELECT id_hand, id_blinds FROM tourney_hand_player_statistics WHERE id_tourney = %d", tourneyId));
    if (!rs)
    {
        logMessage(kComponent, "Unable to get tournament results information");
        return;
    }
    std::vector<std::pair<int, int>> rows;
    while (rs->next())
        rows.emplace_back(rs->getInt(0), rs->getInt(1));

    LookupManager& lookups = LookupManager::sm_inst;
    std::map<wxString, new_level> created;
    // The map is sorted by name; this list keeps the order in which the levels were made.
    std::vector<wxString> createdOrder;
    wxString batch;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        const int hand = row->first;
        const int blinds = row->second;
        const wxString current = lookups.getBlindDesc(blinds);
        wxString wanted;
        // The result is tested before the cast below, since the not-found value is negative and
        // would become a huge position.
        const int at = current.Find(" max)");
        if (at != wxNOT_FOUND)
        {
            const int n = sizeBefore(current, static_cast<size_t>(at));
            // With 6 seats, "(6 max)" already fits and wanted stays empty, while "(8 max)" becomes
            // "(6 max)". With 9 or 10 seats the suffix is dropped and none is added.
            if (tableSeats == 9 || tableSeats == 10 || tableSeats != n)
            {
                wanted = current;
                wanted.Replace(wxString::Format(" (%d max)", n), wxString());
                if (tableSeats <= 8)
                    wanted += wxString::Format(" (%d max)", tableSeats);
            }
        }
        else if (tableSeats <= 8)
            wanted = current + wxString::Format(" (%d max)", tableSeats);
        // wanted is still empty when the present name already suits the table, so the hand stays
        // where it is.
        if (wanted.empty() || wanted == current)
            continue;

        int id = lookups.getBlindId(wanted);
        if (id == -1)
        {
            // The lookups do not know levels made earlier in this loop, so without this search
            // each further hand of such a level would insert it again.
            const auto known = created.find(wanted);
            if (known != created.end())
                id = known->second.id;
        }
        if (id == -1)
        {
            new_level level;
            level.id = allocateBlindId();
            level.name = wanted;
            // Game type and stakes are copied from the hand's present level, because the new one
            // differs only in table size.
            level.gameType = lookups.getBlindGameType(blinds);
            level.smallBlind = lookups.getBlindBetSmall(blinds);
            level.bigBlind = lookups.getBlindBetBig(blinds);
            level.nl = current.Contains("NL");
            level.pl = current.Contains("PL");
            level.nlpl = level.nl || level.pl;
            level.lo = current.Contains(" Hi/Lo");
            const int v = wxGetAsInt(wxGetBetween(wanted, "(", " max)", 0, 0), 10, 0);
            // One of the three flags is set for any size: 1 or 2 gives hu, 3 to 6 gives sh, and
            // the rest gives fr. A name without a suffix yields 0 and so counts as fr, as do 7 and
            // 8.
            level.fr = !(v >= 1 && v <= 6);
            level.sh = v >= 3 && v <= 6;
            level.hu = v == 1 || v == 2;
            level.filterId = LookupManager::getFilterId(level.gameType, level.nl, level.pl, level.fr, level.sh, level.hu);
            auto flag = [](bool b) { return b ? 't' : 'f'; };
            // The statement names no columns, so the values must keep the column order of
            // tourney_blinds. It enters the batch ahead of the updates that use the new id.
            batch += wxString::Format("INSERT INTO tourney_blinds VALUES (%d, E'%s', %d, %.2f, %.2f, '%c', '%c', '%c', "
                                      "'%c', '%c', '%c', '%c', %d);",
                                      level.id, vnxSqlSafe(wanted), level.gameType, level.smallBlind, level.bigBlind,
                                      flag(level.nlpl), flag(level.nl), flag(level.pl), flag(level.lo), flag(level.fr),
                                      flag(level.sh), flag(level.hu), level.filterId);
            id = level.id;
            created[wanted] = level;
            createdOrder.push_back(wanted);
        }
        batch += wxString::Format("UPDATE tourney_hand_player_statistics SET id_blinds = %d WHERE id_hand = %d;", id,
                                  hand);
        // Both tables hold the level of a hand, so they are changed together to stay in agreement.
        batch += wxString::Format("UPDATE tourney_hand_summary SET id_blinds = %d WHERE id_hand = %d;", id, hand);
    }
    // No hand needs to move, so nothing is sent to the database.
    if (batch.empty())
        return;
    wxString error;
    const bool stored = static_cast<bool>(connection->execute(batch, error, nullptr));
    logMessage(kComponent, "updateHands: sql:" + batch + " Err:" + error);
    // After a failure the new levels are dropped, and the lookups never offer an id that has no
    // row.
    if (!stored)
        return;
    for (const wxString& name : createdOrder)
    {
        // The entry is sure to exist, because a name joins createdOrder only right after its level
        // is put in the map.
        const new_level& level = created[name];
        lookups.setBlind(level.id, level.name, level.gameType, level.smallBlind, level.bigBlind, level.nlpl, level.lo,
                         level.fr, level.sh, level.hu, level.filterId, true);
    }
}
