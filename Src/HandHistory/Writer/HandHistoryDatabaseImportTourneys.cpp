// Tournaments at import: the per-database writer's cache of tournaments, the tournament
// of each stored hand and the tournament summaries merged into it.
//
// Every statement that changes the database goes to the writer's queue and runs later on
// the writer thread, in order; the few reads run at once on the writer's connection. A
// tournament's INSERT is always queued before anything that names its id.

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;
using hand_info = HandHistoryDatabase::hand_info;
using tourney_summary_info = HandHistoryDatabase::tourney_summary_info;

namespace
{
constexpr double kEpsilon = 0.001;
const char* const kInvalidTimes = "Tournament has an invalid start or end time.";
const char* const kNotRetrieved = "Unable to retrieve tournament summary.";
// The flag words of bounty and progressive-bounty tournaments in table-type descriptions.
const char* const kFlagBounty = "BOUNTY";
// The word ends in BOUNT, without the Y, so it does not contain the plain bounty word.
// retainTableType depends on that: it deletes the plain word from a description that holds both,
// and the progressive word must come through whole.
const char* const kFlagProgressiveBounty = "PROGBOUNT";

// Guards g_hooks, which setTourneyHooks may replace while an import is running on another thread.
std::mutex g_hooksLock;
DatabaseVariables::TourneyHooks g_hooks;

// Hands out a copy taken under the lock, so that a hook is called with the lock released. A hook
// that takes long, or that calls setTourneyHooks itself, then blocks nobody, and one caller works
// with one consistent set even when the hooks are replaced meanwhile.
DatabaseVariables::TourneyHooks hooks()
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    return g_hooks;
}

// Without a hook the answer is 0, the value that processTourney and processTourneySummary read as
// "betting structure not known yet".
int tourneyType(const wxString& description)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    return h.tourneyType ? h.tourneyType(description) : 0;
}

// Finds the id of a table-type description by exact match. A missing connection, a failed query
// and an unknown description all give -1; retainTableType takes a negative id as the signal to add
// the description.
int tableType(const SmartPointer<Connection>& connection, const wxString& description)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    if (h.tableType)
        return h.tableType(connection, description);
    if (!connection)
        return -1;
    SmartPointer<ResultSet> result = connection->execute(
        "SELECT id_table_type FROM tourney_table_type WHERE description=E'" + vnxSqlSafe(description) + "';");
    if (result && result->next())
        return result->getInt(0);
    return -1;
}

wxString tableTypeDesc(int id)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    return h.tableTypeDesc ? h.tableTypeDesc(id) : HandHistoryDatabase::tableTypeDesc(id);
}

void tableTypeInfo(const wxString& description, int& tables, int& seats, wxString& speed, wxString& flags)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    if (h.tableTypeInfo)
        h.tableTypeInfo(description, tables, seats, speed, flags);
    else
        HandHistoryDatabase::tourneyTableTypeInfo(description, tables, seats, speed, flags);
}

// Without a hook no description matches. The speed step of retainTableType then finds neither the
// old description nor a shortest one and leaves the new description as it is.
Array<wxString> tableTypeMatches(int tables, int seats, const wxString& speed, const wxString& flags)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    return h.tableTypeMatches ? h.tableTypeMatches(tables, seats, speed, flags) : Array<wxString>();
}

int addTableType(const wxString& description, int tables, int seats, const wxString& speed, const wxString& flags)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    if (h.addTableType)
        return h.addTableType(description, tables, seats, speed, flags);
    return HandHistoryDatabase::addTableType(description, tables, seats, speed, flags);
}

// Reports a buy-in to the hook, which gets the currency's symbol and not its code. Without a hook
// nothing happens, and the tournament is stored in the same way.
void newBuyin(double amount, const wxString& currency)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    if (h.newBuyin)
        h.newBuyin(amount, CurrencyManager::getSymbol(currency));
}

// The rate of the currency on that date, downloaded first when the store has none.
double rateFor(const wxDateTime& date, const wxString& currency)
{
    const DatabaseVariables::TourneyHooks h = hooks();
    return HandHistoryDatabaseImport::rateOfDay(date, currency, h.hasRate, h.getRate, h.downloadHistoricalRates);
}

// The game text of a stored game code.
wxString gameFromCode(int code)
{
    // A code outside 1 to 3 gives an empty text, not an error, so a tournament read back with such
    // a code has no game name in the cache.
    switch (code)
    {
    case 1:
        return "Holdem";
    case 2:
        return "Omaha Hi";
    case 3:
        return "Omaha Hi/Lo";
    default:
        return wxString();
    }
}

// A time in a statement: quoted in the writer's format, NULL when not set, so that an
// unknown time never becomes an empty text the server refuses.
wxString sqlDate(const wxDateTime& date)
{
    if (!date.IsValid())
        return "NULL";
    return "'" + HandHistoryDatabaseImport::fmt(date) + "'";
}

const char* sqlBool(bool value)
{
    return value ? "true" : "false";
}
} // namespace

// Swaps the new set in and returns the previous one, so that a caller can put it back later. The
// swap happens under the lock, and hooks() therefore copies either the old set or the new one,
// never a mixture.
DatabaseVariables::TourneyHooks DatabaseVariables::setTourneyHooks(TourneyHooks replacement)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    std::swap(g_hooks, replacement);
    return replacement;
}

// ---- The cache --------------------------------------------------------------------------

int DatabaseVariables::findTourney(int siteId, const wxString& tourneyNo)
{
    // The writer queue reports lost tournaments through rolledBackTourneys, which queueLock
    // guards. The lock is held just for this look. Erasing the key consumes the notice: it is
    // acted on once, and a tournament created again under the same number is not dropped a second
    // time.
    bool rolledBack = false;
    {
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        rolledBack = !rolledBackTourneys.empty() && rolledBackTourneys.erase(std::make_pair(siteId, tourneyNo)) > 0;
    }
    const auto found = tourneyIndex.find(std::make_pair(siteId, tourneyNo));
    if (found == tourneyIndex.end())
        return -1;
    if (!rolledBack)
        return static_cast<int>(found->second);
    // What the entry holds was never stored: it names no tournament any more, and the
    // tournament is read from the database again.
    tourney_info& lost = tourneys[found->second];
    // The entry is blanked but stays in tourneys, because tourneyIndex holds positions: removing
    // an element would shift the later ones and make their index entries point at other
    // tournaments. With the index key gone, the callers get -1 and retrieve or create the
    // tournament anew, under a new position.
    lost.id_site = -1;
    lost.tourney_no.Empty();
    tourneyIndex.erase(found);
    return -1;
}

// Appends the tournament and points its site and number at the new last position. processTourney
// and processTourneySummary rely on the append: after a successful retrieve or add they take the
// last element as theirs. A key that is already indexed is moved to the newer entry.
void DatabaseVariables::cacheTourney(const tourney_info& tourney)
{
    tourneys.push_back(tourney);
    tourneyIndex[std::make_pair(tourney.id_site, tourney.tourney_no)] = tourneys.size() - 1;
}

// Keeps the set and the list of names in step: the set answers "seen already?", the list gives the
// count. The name must be lower case, or one player in two spellings would count twice. False
// means the name was known, and processTourney uses that to queue one result row per new name.
bool DatabaseVariables::addTourneyPlayer(tourney_info& tourney, const wxString& lowerName)
{
    if (!tourney.playerIndex.insert(lowerName).second)
        return false;
    if (!tourney.players.hasStorage())
        tourney.players.allocate(0, 10);
    tourney.players.add(lowerName);
    return true;
}

// Depends on both the start date and the currency of the entry, so it has to run after either has
// been changed.
void DatabaseVariables::setTourneyRate(tourney_info& tourney)
{
    tourney.val_curr_conv = rateFor(tourney.date_start, tourney.currency);
}

// Spares a query per tournament when many new ones are imported. The set is a snapshot from the
// first question about a site and is not extended afterwards; tournaments this writer adds later
// are found in tourneyIndex before anyone asks here.
bool DatabaseVariables::tourneyMayBeStored(int siteId, const wxString& tourneyNo)
{
    auto known = storedTourneyNumbers.find(siteId);
    if (known == storedTourneyNumbers.end())
    {
        // One read of the site's numbers answers every later tournament of an archive.
        SmartPointer<ResultSet> numbers = connection->execute(
            wxString::Format("SELECT tourney_no FROM tourney_summary WHERE id_site=%d;", siteId));
        // A failed read counts as "may be stored" and is not remembered. The caller then asks for
        // the single tournament, and the next call tries to load the numbers again. Answering
        // false here could create a second row for a tournament that exists.
        if (!numbers)
            return true;
        std::set<wxString> loaded;
        while (numbers->next())
            loaded.insert(numbers->getString(0));
        known = storedTourneyNumbers.emplace(siteId, std::move(loaded)).first;
    }
    return known->second.count(tourneyNo) > 0;
}

// Loads a tournament with the names of its players from the database into the cache. False covers
// no connection, a number that is not in the snapshot, a failed query and no row; the callers then
// go on to tourneyAdd. The mutex is recursive because they already hold it when they come here.
bool DatabaseVariables::tourneyRetrieve(int siteId, const wxString& tourneyNo, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(tourneysLock);
    // Every tournament queued for insertion is in the cache, and the caller looked there
    // first: nothing queued can change what this reads, so the queue is not waited for.
    if (!connection || !tourneyMayBeStored(siteId, tourneyNo))
    {
        error = kNotRetrieved;
        return false;
    }
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, tourney_no, "
                         "date_start, date_end, amt_buyin, amt_fee, amt_bounty, amt_bounty_val, amt_rebuy, "
                         "amt_addon, summary, tourney_no_target, cnt_players, currency, val_curr_conv, "
                         "amt_prize_pool, amt_starting_stack FROM tourney_summary WHERE id_site=%d AND "
                         "tourney_no=E'",
                         siteId) +
        vnxSqlSafe(tourneyNo) + "';");
    if (!result || !result->next())
    {
        error = kNotRetrieved;
        return false;
    }

    tourney_info tourney;
    tourney.id_tourney = result->getInt(0);
    tourney.game = gameFromCode(result->getInt(1));
    tourney.id_site = result->getInt(2);
    tourney.id_table_type = result->getInt(3);
    tourney.id_tourney_type = result->getInt(4);
    tourney.tourney_no = result->getString(5);
    tourney.date_start = result->getDateTime(6);
    tourney.date_end = result->getDateTime(7);
    tourney.amt_buyin = result->getDouble(8);
    tourney.amt_fee = result->getDouble(9);
    tourney.amt_bounty = result->getDouble(10);
    tourney.amt_bounty_val = result->getDouble(11);
    tourney.amt_rebuy = result->getDouble(12);
    tourney.amt_addon = result->getDouble(13);
    tourney.summary = result->getString(14);
    tourney.tourney_no_target = result->getString(15);
    tourney.cnt_players = result->getInt(16);
    tourney.currency = result->getString(17);
    tourney.val_curr_conv = result->getDouble(18);
    tourney.amt_prize_pool = result->getDouble(19);
    tourney.amt_starting_stack = result->getInt(20);
    // The count of a stored row stands: players met in later hands no longer raise it in
    // processTourney. A summary that states its own count can still replace it.
    tourney.cnt_players_fixed = true;

    // The names of players who have a result row already go into the player index. Without them
    // the next hand would take each player for a new one and queue a second INSERT for the same
    // result. They are read through the real player's id, so an alias appears under the name of
    // the player behind it.
    SmartPointer<ResultSet> names = connection->execute(
        wxString::Format("SELECT DISTINCT p.player_name_search FROM player p, tourney_results thr WHERE "
                         "thr.id_tourney = %d AND p.id_player = thr.id_player_real;",
                         tourney.id_tourney));
    while (names && names->next())
        addTourneyPlayer(tourney, names->getString(0));
    cacheTourney(tourney);
    return true;
}

// Creates a tournament that neither the cache nor the database knows. The times are checked before
// an id is taken, so a refusal uses up no id and leaves the cache unchanged. The entry is usable
// at once, while its INSERT is still waiting in the queue; if that is rolled back later,
// findTourney discards the entry.
bool DatabaseVariables::tourneyAdd(int siteId, const wxString& tourneyNo, const wxString& game,
                                   const wxDateTime& start, const wxDateTime& end, const wxString& currency,
                                   wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(tourneysLock);
    if (!start.IsValid() || !end.IsValid())
    {
        error = kInvalidTimes;
        return false;
    }

    tourney_info tourney;
    tourney.id_tourney = nextTourneyId.fetch_add(1);
    tourney.id_site = siteId;
    tourney.game = game;
    tourney.tourney_no = tourneyNo;
    tourney.date_start = start;
    tourney.date_end = end;
    tourney.currency = currency;
    tourney.val_curr_conv = rateFor(start, currency);
    // Tells processTourneySummary that there are no result rows to read, which saves it a flush
    // and a query. Whoever queues a result row for the tournament must clear this flag, or the
    // summary would miss that row.
    tourney.resultsNone = true;
    cacheTourney(tourney);

    const wxString when = sqlDate(start);
    queueExecute(wxString::Format("INSERT INTO tourney_summary VALUES (%d, %d, %d, 0, 0, E'%s', %s, %s, %s, 0.0, "
                                  "0.0, 0.0, 0, '', 0, 0, 'f', 'f', 0, E'%s', %.8f, 0.0, 0.0, 0.0, 0.0, 0);",
                                  tourney.id_tourney, HandHistoryDatabaseImport::gameClass(game), siteId,
                                  vnxSqlSafe(tourneyNo), when, sqlDate(end), when, vnxSqlSafe(currency),
                                  tourney.val_curr_conv));
    return true;
}

// Splits a buy-in text by its plus signs. "$20" is a buy-in of 20 without fee; "$10+$1" is buy-in
// 10 and fee 1; "$5+$4+$1" is buy-in 5, bounty 4 and fee 1, the bounty standing in the middle. All
// three results are set on each path, so the caller needs no defaults.
void DatabaseVariables::parseTourneyBuyin(const hand_info& hand, double& buyin, double& fee, double& bounty)
{
    const wxString& text = hand.tourney_buyin_text;
    const size_t plus = text.Freq('+');
    bounty = 0;
    if (plus == 0)
    {
        buyin = convertCurrencyToDollars(text);
        fee = 0;
        return;
    }
    if (plus == 2)
    {
        // The '\0' switches off wxSplit's escape character, so a backslash in the text is plain
        // text. Two plus signs give exactly three parts, which makes the three indexes below
        // valid.
        const wxArrayString parts = wxSplit(text, '+', '\0');
        buyin = convertCurrencyToDollars(parts[0]);
        bounty = convertCurrencyToDollars(parts[1]);
        fee = convertCurrencyToDollars(parts[2]);
        return;
    }
    buyin = convertCurrencyToDollars(text.BeforeFirst('+'));
    fee = convertCurrencyToDollars(text.AfterFirst('+'));
}

// ---- The tournament of a hand -----------------------------------------------------------

bool DatabaseVariables::processTourney(const wxString& tourneyNo, int* id_tourney, const hand_info& hand,
                                       wxString& error, const tourney_summary_info& summary)
{
    (void)summary;
    // Held to the end, since the reference into tourneys taken below is read and changed
    // throughout. The retrieve and add steps lock the same recursive mutex again.
    std::lock_guard<std::recursive_mutex> guard(tourneysLock);
    const wxDateTime& played = hand.start_time;

    // The tournament is looked for in the cache, then in the database, and is created last. The
    // order matters: tourneyRetrieve does not wait for the queue, so a tournament whose INSERT is
    // still queued can be found only in the cache.
    int index = findTourney(hand.site_id, tourneyNo);
    if (index < 0)
    {
        // Set before anything can fail, so that a caller whose hand is refused does not keep an id
        // from earlier.
        if (id_tourney)
            *id_tourney = -1;
        const wxString previousError = error;
        if (!tourneyRetrieve(hand.site_id, tourneyNo, error))
        {
            wxString currency = CurrencyManager::getCurrencyFromLimit(hand.tourney_buyin_text);
            if (currency.IsEmpty())
                currency = "USD";
            // The first hand supplies both ends of the tournament's time span, and later hands
            // widen it below. A hand without a valid time cannot create a tournament: tourneyAdd
            // refuses it, and the import then refuses the hand.
            if (!tourneyAdd(hand.site_id, tourneyNo, hand.game, played, played, currency, error))
            {
                logMessage("DatabaseVariables", "processTourney: " + error);
                return false;
            }
        }
        // "Not in the database" was only a step on the way to creating it.
        error = previousError;
        index = static_cast<int>(tourneys.size()) - 1;
    }

    // Taken only now, after the steps that may append to tourneys; nothing further down in this
    // method adds an entry.
    tourney_info& tourney = tourneys[static_cast<size_t>(index)];
    if (id_tourney)
        *id_tourney = tourney.id_tourney;
    bool changed = false;

    // The span only widens, whatever order the hands come in. With a first hand at 20:00, one at
    // 20:45 moves the end, one at 19:50 moves the start, and one at 20:10 changes nothing and
    // causes no update by itself.
    if (played.IsValid())
    {
        if (!tourney.date_start.IsValid() || played < tourney.date_start)
        {
            tourney.date_start = played;
            changed = true;
        }
        if (!tourney.date_end.IsValid() || tourney.date_end < played)
        {
            tourney.date_end = played;
            changed = true;
        }
    }

    // The betting structure: a no-limit or pot-limit hand names it; any other hand says
    // "Limit" only while nothing is known.
    const wxString& limit = hand.limit;
    if (limit.Contains(" NL") || limit.Contains(" PL"))
    {
        // The leading space in the searched words keeps them from matching inside a longer word.
        // No-limit is tested first, so a text that held both would count as no-limit.
        const int id = tourneyType(limit.Contains(" NL") ? "No Limit" : "Pot Limit");
        if (tourney.id_tourney_type != id)
        {
            tourney.id_tourney_type = id;
            changed = true;
        }
    }
    else if (tourney.id_tourney_type == 0)
    {
        const int id = tourneyType("Limit");
        if (id != 0)
        {
            tourney.id_tourney_type = id;
            changed = true;
        }
    }

    const wxString& buyinText = hand.tourney_buyin_text;
    // The text is read only while no buy-in is known, so figures from a summary or an earlier hand
    // are not overwritten. A text without a plus sign is left alone: it does not separate the fee
    // from the buy-in.
    if (tourney.amt_buyin <= kEpsilon && !buyinText.IsEmpty() && buyinText.Contains("+"))
    {
        double buyin = 0, fee = 0, bounty = 0;
        parseTourneyBuyin(hand, buyin, fee, bounty);
        tourney.amt_buyin = buyin;
        tourney.amt_fee = fee;
        tourney.amt_bounty = bounty;
        tourney.amt_bounty_val = bounty;
        const wxString currency = CurrencyManager::getCurrencyFromLimit(buyinText);
        if (!currency.IsEmpty())
            tourney.currency = currency;
        newBuyin(tourney.amt_buyin, tourney.currency);
        changed = true;
    }

    const int playerCount = hand.players.getCount();
    if (playerCount > 0)
    {
        const int gameCode = HandHistoryDatabaseImport::gameClass(hand.game);
        for (int i = 0; i < playerCount; ++i)
        {
            const HandHistoryDatabase::player_info& player = hand.players[i];
            // The gate for the rest of the loop: a name already listed is skipped, so the
            // hundredth hand at the same table queues no further result rows. Names are compared
            // in lower case.
            if (!addTourneyPlayer(tourney, player.name.Lower()))
                continue;
            // The count follows the number of different names seen but never falls. With 9 names
            // seen, a tenth raises 9 to 10; a count of 50 taken from a summary's entries stays 50.
            // A fixed count is not touched at all.
            if (!tourney.cnt_players_fixed)
                tourney.cnt_players = std::max(tourney.cnt_players, tourney.players.getCount());
            // Two ids go into the row: the player as named in the hand and, with true as third
            // argument, the real one behind it. They differ for an alias. tourneyRetrieve later
            // reads the names back through the second.
            const int id = getPlayerID(player.name, hand.site_id, false, player.is_hero, player.anonymous);
            const int realId = getPlayerID(player.name, hand.site_id, true, player.is_hero, player.anonymous);
            tourney.resultsNone = false;
            tourney.resultsQueued = true;
            queueExecute(wxString::Format("INSERT INTO tourney_results VALUES (%d, %d, %d, %d, %d, %s, %s, 0, 0.0, "
                                          "0, 0, 0, false, NULL);",
                                          tourney.id_tourney, gameCode, tourney.id_site, id, realId, sqlDate(played),
                                          sqlDate(played)));
            changed = true;
        }

        // Rows made earlier (by another hand or a summary) learn this hand's time.
        if (played.IsValid())
        {
            // The list covers all players of the hand and not just the new ones, because those
            // skipped above are the ones whose rows may have to be widened. The separator depends
            // on the position, so the list never starts with a comma; playerCount is above zero
            // here, so IN () cannot arise.
            wxString ids;
            for (int i = 0; i < playerCount; ++i)
            {
                const HandHistoryDatabase::player_info& player = hand.players[i];
                if (i > 0)
                    ids += ",";
                ids += wxString::Format(
                    "%d", getPlayerID(player.name, hand.site_id, false, player.is_hero, player.anonymous));
            }
            // The date replaces {1} wherever it stands, then the id and the list follow. For a row
            // from 20:00 to 20:30 a hand at 20:45 moves only the end, and a hand at 20:10 fails
            // the last condition, so the server rewrites no row for it.
            const wxString date = HandHistoryDatabaseImport::fmt(played);
            const wxString number = wxString::Format("%d", tourney.id_tourney);
            // One statement moves either end: a row whose time is unknown keeps it.
            queueExecute(wxArg(wxArg(wxArg("UPDATE tourney_results SET date_start=CASE WHEN date_start>'{1}' THEN "
                                           "'{1}' ELSE date_start END, date_end=CASE WHEN date_end<'{1}' THEN '{1}' "
                                           "ELSE date_end END WHERE id_tourney={2} AND id_player IN ({3}) AND "
                                           "(date_start>'{1}' OR date_end<'{1}');",
                                           date),
                                     number),
                               ids));
        }
    }

    if (changed)
    {
        // The table type is written only when one is known. A hand does not bring one, so a cached
        // 0 must not be written over what the row holds.
        const wxString tableTypeSet =
            tourney.id_table_type > 0 ? wxString::Format("id_table_type = %d, ", tourney.id_table_type) : wxString();
        queueExecute(wxString::Format(
            "UPDATE tourney_summary SET %sid_tourney_type = %d, date_start = %s, date_end = %s, cnt_players = %d, "
            "amt_buyin = %.2f, amt_fee = %.2f, currency = E'%s', val_curr_conv = %.4f, amt_bounty = %.2f, "
            "amt_bounty_val = %.2f, amt_rebuy = %.2f, amt_addon = %.2f, amt_prize_pool = %.2f, amt_starting_stack = "
            "%d WHERE id_tourney = %d;",
            tableTypeSet, tourney.id_tourney_type, sqlDate(tourney.date_start), sqlDate(tourney.date_end),
            tourney.cnt_players, tourney.amt_buyin, tourney.amt_fee, vnxSqlSafe(tourney.currency),
            tourney.val_curr_conv, tourney.amt_bounty, tourney.amt_bounty_val, tourney.amt_rebuy, tourney.amt_addon,
            tourney.amt_prize_pool, tourney.amt_starting_stack, tourney.id_tourney));
    }
    return true;
}

// ---- Tournament summaries -------------------------------------------------------------

namespace
{
// A money amount as its numeric(14,2) column holds it.
wxString fmt2(double value)
{
    return wxString::Format("%.2f", value);
}
}

// Gives the table type to store when an overwriting summary brings a different one. Some sites
// name words that a summary may leave out; such a word is carried over from the old description
// when it had it. The result is looked up by its text and added if it is new. With no such words,
// or no old type, the summary's type is returned unchanged.
int DatabaseVariables::retainTableType(int siteId, int cachedType, int recordType)
{
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    const wxString retain = site ? site->tableTypeRetainFlags() : wxString();
    if (retain.IsEmpty() || cachedType == 0)
        return recordType;

    const wxString old = tableTypeDesc(cachedType);
    wxString fresh = tableTypeDesc(recordType);
    for (const wxString& word : wxSplit(retain, '|', '\0'))
    {
        if (word.IsEmpty())
            continue;
        // With the retained word "KO", an old "6-max KO" and a new "6-max" give "6-max KO". A word
        // the new description already has is not repeated.
        if (old.Contains(word) && !fresh.Contains(word))
            fresh += " " + word;
        // SPEED stands for a rule as well as for a word: if the new description does not say
        // Turbo, the old speed is tried with the new tables, seats and flags. When the old
        // description is among the matches, it is kept whole. The shortest match is used only when
        // there is no new description at all.
        if (word == "SPEED" && !fresh.Contains("Turbo"))
        {
            int tables = 0, seats = 0, oldTables = 0, oldSeats = 0;
            wxString speed, flags, oldSpeed, oldFlags;
            tableTypeInfo(fresh, tables, seats, speed, flags);
            tableTypeInfo(old, oldTables, oldSeats, oldSpeed, oldFlags);
            const Array<wxString> matches = tableTypeMatches(tables, seats, oldSpeed, flags);
            bool oldMatches = false;
            for (const wxString& match : matches)
                oldMatches = oldMatches || match == old;
            if (oldMatches)
                fresh = old;
            else if (fresh.IsEmpty() && !matches.isEmpty())
            {
                wxString shortest = matches[0];
                for (const wxString& match : matches)
                {
                    if (match.length() < shortest.length())
                        shortest = match;
                }
                fresh = shortest;
            }
        }
    }
    // Words carried over above can leave both bounty words in one description; the progressive one
    // wins. Removing the plain word from "A BOUNTY B" leaves two spaces, and at an end it leaves
    // one. Both are cleaned up, because tableType compares the whole text and a stray space would
    // make it a different type.
    if (fresh.Contains(kFlagBounty) && fresh.Contains(kFlagProgressiveBounty))
    {
        fresh.Replace(kFlagBounty, "");
        // Repeated until nothing is replaced, since one pass over a longer run of spaces can still
        // leave a pair.
        while (fresh.Replace("  ", " ") > 0)
        {
        }
        fresh.Trim(true).Trim(false);
    }

    int id = tableType(connection, fresh);
    if (id < 0)
    {
        int tables = 0, seats = 0, oldTables = 0, oldSeats = 0;
        wxString speed, flags, oldSpeed, oldFlags;
        tableTypeInfo(fresh, tables, seats, speed, flags);
        tableTypeInfo(old, oldTables, oldSeats, oldSpeed, oldFlags);
        id = addTableType(fresh, tables, seats, oldSpeed, flags);
    }
    return id;
}

// Merges a summary into its tournament and into the players' results. The tournament is found or
// created, its fields are filled or overwritten, and one UPDATE is queued if the row differs; then
// each listed place is compared with its stored result. Returns 2 when something was queued here,
// 6 when it was all stored already, and 4 when the tournament could not be found or created, which
// the import keeps for a retry.
int DatabaseVariables::processTourneySummary(const tourney_summary_info& summary, const hand_info& hand,
                                             bool standalone, const wxString& text, wxString& error)
{
    (void)hand;
    std::lock_guard<std::recursive_mutex> guard(tourneysLock);
    const int siteId = summary.site_id;
    // The statements below are this summary's: in a summary batch they are gathered under
    // its tournament number.
    const SummaryTag tag(siteId, summary.tourney_number);
    const bool batching = summaryBatching();

    int index = findTourney(siteId, summary.tourney_number);
    if (index < 0)
    {
        const wxString previousError = error;
        // Creation is tried only if the retrieve fails. It needs both times from the summary, so
        // one without them succeeds only for a tournament that is known already; hence the hint
        // below to import the hands first.
        if (!tourneyRetrieve(siteId, summary.tourney_number, error) &&
            !tourneyAdd(siteId, summary.tourney_number, summary.game, summary.start_time, summary.end_time,
                        summary.currency, error))
        {
            logMessage("DatabaseVariables", "processTourneySummary: " + error);
            // Summaries rebuilt from a site's audit data come without the hint.
            if (!summary.tny_flag_b)
                HandHistoryDatabaseImport::postStatus(
                    HandHistoryDatabaseImport::MSG_WARNING,
                    error + " This site may require hand import prior to summary import.\n");
            return 4;
        }
        error = previousError;
        index = static_cast<int>(tourneys.size()) - 1;
    }
    tourney_info& tourney = tourneys[static_cast<size_t>(index)];

    // Either the user's setting or the summary itself can ask for overwriting. Otherwise the
    // summary mostly fills fields that are still empty.
    const bool overwrite = overwriteTournamentSummary || summary.force_update;
    bool changed = false;
    const int entries = summary.places.getCount();
    // Builds the UPDATE from the cached entry. The same text also serves for comparison: two
    // entries that give the same statement are the same to the database. A buy-in of 10.004
    // against a stored 10.00 prints as 10.00 both times and causes no write. A field added to the
    // statement therefore takes part in the duplicate check automatically.
    const auto summaryUpdate = [](const tourney_info& t) {
        return wxString::Format(
            "UPDATE tourney_summary SET amt_buyin = %.2f, amt_fee = %.2f, amt_bounty = %.2f, amt_bounty_val = %.2f, "
            "amt_rebuy = %.2f, amt_addon = %.2f, cnt_players = %d, id_table_type = %d, id_tourney_type = %d, "
            "date_start = %s, date_end = %s, currency = E'%s', val_curr_conv = %.4f, amt_prize_pool = %.2f, "
            "amt_starting_stack = %d WHERE id_tourney = %d;",
            t.amt_buyin, t.amt_fee, t.amt_bounty, t.amt_bounty_val, t.amt_rebuy, t.amt_addon, t.cnt_players,
            t.id_table_type, t.id_tourney_type, sqlDate(t.date_start), sqlDate(t.date_end), vnxSqlSafe(t.currency),
            t.val_curr_conv, t.amt_prize_pool, t.amt_starting_stack, t.id_tourney);
    };
    // A summary imported again finds what it would write stored already: it writes
    // nothing and is a duplicate.
    const wxString storedRow = summaryUpdate(tourney);
    int written = 0;

    // A fee of -1 or below is "not given": it never replaces a known fee.
    const bool feeGiven = summary.fee > -0.999;
    if (overwrite)
    {
        // A buy-in or a fee is enough to replace the pair. With buy-in 10 and fee -1 the buy-in
        // becomes 10 and the known fee stays; with fee 0 the fee becomes 0, since 0 is a given
        // fee.
        if (summary.buyin > kEpsilon || summary.fee > kEpsilon)
        {
            tourney.amt_buyin = summary.buyin;
            if (feeGiven)
                tourney.amt_fee = summary.fee;
            newBuyin(summary.buyin, summary.currency);
            changed = true;
        }
        // The bounty first serves as its own value; a separate bounty value, handled next, then
        // replaces that. The order of the two blocks matters: reversed, the plain bounty would
        // overwrite the more exact figure.
        if (summary.bounty > kEpsilon)
        {
            tourney.amt_bounty = summary.bounty;
            tourney.amt_bounty_val = summary.bounty;
            changed = true;
        }
        if (summary.bounty_value > kEpsilon)
        {
            tourney.amt_bounty_val = summary.bounty_value;
            changed = true;
        }
        if (summary.rebuy_amount > kEpsilon)
        {
            tourney.amt_rebuy = summary.rebuy_amount;
            changed = true;
        }
        if (summary.addon_amount > kEpsilon)
        {
            tourney.amt_addon = summary.addon_amount;
            changed = true;
        }
        // The number of listed places can only raise the count, while a count stated by the
        // summary replaces it in either direction. With 50 cached, 90 places and 100 stated, it
        // goes from 50 to 90 to 100; with 80 stated it ends at 80.
        if (entries > tourney.cnt_players)
        {
            tourney.cnt_players = entries;
            changed = true;
        }
        if (summary.player_count > 0 && summary.player_count != tourney.cnt_players)
        {
            tourney.cnt_players = summary.player_count;
            changed = true;
        }
        if (summary.table_type_id != 0 && summary.table_type_id != tourney.id_table_type)
        {
            tourney.id_table_type = retainTableType(siteId, tourney.id_table_type, summary.table_type_id);
            changed = true;
        }
        if (summary.game_type_id != 0)
        {
            tourney.id_tourney_type = summary.game_type_id;
            changed = true;
        }
    }
    else
    {
        // Without overwriting, an amount is taken only where none is known, so that importing a
        // poorer summary later does not spoil what is there.
        if (tourney.amt_buyin <= kEpsilon && summary.buyin > kEpsilon)
        {
            tourney.amt_buyin = summary.buyin;
            if (feeGiven)
                tourney.amt_fee = summary.fee;
            newBuyin(summary.buyin, summary.currency);
            changed = true;
        }
        if (tourney.amt_fee <= kEpsilon && summary.fee > kEpsilon)
        {
            tourney.amt_buyin = summary.buyin;
            tourney.amt_fee = summary.fee;
            changed = true;
        }
        if (tourney.amt_bounty_val <= kEpsilon && summary.bounty_value > kEpsilon)
        {
            tourney.amt_bounty_val = summary.bounty_value;
            changed = true;
        }
        if (tourney.amt_bounty <= kEpsilon && summary.bounty > kEpsilon)
        {
            tourney.amt_bounty = summary.bounty;
            if (tourney.amt_bounty_val <= kEpsilon)
                tourney.amt_bounty_val = summary.bounty_value;
            changed = true;
        }
        if (tourney.amt_rebuy <= kEpsilon && summary.rebuy_amount > kEpsilon)
        {
            tourney.amt_rebuy = summary.rebuy_amount;
            changed = true;
        }
        if (tourney.amt_addon <= kEpsilon && summary.addon_amount > kEpsilon)
        {
            tourney.amt_addon = summary.addon_amount;
            changed = true;
        }
        // The stated player count is the exception to filling only empty fields: it replaces the
        // cached one and fixes it, since the hands show only the tables that were played. Without
        // it the listed places may raise a count that is not fixed yet.
        if (summary.player_count >= 1)
        {
            if (tourney.cnt_players != summary.player_count)
            {
                tourney.cnt_players = summary.player_count;
                changed = true;
            }
            tourney.cnt_players_fixed = true;
        }
        else if (!tourney.cnt_players_fixed && entries > tourney.cnt_players)
        {
            tourney.cnt_players = entries;
            changed = true;
        }
        if (tourney.id_table_type == 0 && summary.table_type_id != 0)
        {
            tourney.id_table_type = summary.table_type_id;
            changed = true;
        }
        if (tourney.id_tourney_type == 0 && summary.game_type_id != 0)
        {
            tourney.id_tourney_type = summary.game_type_id;
            changed = true;
        }
    }

    // In both modes the times only widen the span, as they do for hands. A summary whose start is
    // later than the first stored hand leaves the start alone.
    if (summary.start_time.IsValid() && (!tourney.date_start.IsValid() || summary.start_time < tourney.date_start))
    {
        tourney.date_start = summary.start_time;
        changed = true;
    }
    if (summary.end_time.IsValid() && (!tourney.date_end.IsValid() || tourney.date_end < summary.end_time))
    {
        tourney.date_end = summary.end_time;
        changed = true;
    }
    // Trimmed in a copy, so that a currency of nothing but spaces counts as empty and can be
    // filled.
    wxString cachedCurrency = tourney.currency;
    cachedCurrency.Trim(true).Trim(false);
    if (!summary.currency.IsEmpty() && (overwrite || cachedCurrency.IsEmpty()))
    {
        tourney.currency = summary.currency;
        // The rate belongs to the currency and the start date. It is worked out here, after the
        // start may have moved just above, so that it is the rate of the final date.
        setTourneyRate(tourney);
        changed = true;
    }
    if (summary.prize_pool > kEpsilon && std::fabs(summary.prize_pool - tourney.amt_prize_pool) > kEpsilon)
    {
        tourney.amt_prize_pool = summary.prize_pool;
        changed = true;
    }
    // The summary record carries no starting stack: the stored one stays.

    wxString statement = summaryUpdate(tourney);
    const bool newText = !text.IsEmpty() && text != tourney.summary;
    // Changed alone is not enough: overwriting sets it even when a field gets the value it had.
    // The statements are compared as well, and a new text also counts as a difference.
    if (changed && (statement != storedRow || newText))
    {
        // The text goes through an E'' literal: each quote and backslash is doubled once,
        // and the server stores the text exactly as given.
        if (!text.IsEmpty())
        {
            // The false replaces only the first " WHERE ", the statement's own, and puts one more
            // assignment in front of it. A summary text that contains the same word is therefore
            // not taken for the clause.
            statement.Replace(" WHERE ", ", summary = E'" + vnxSqlSafe(text) + "' WHERE ", false);
            tourney.summary = text;
        }
        queueExecute(statement);
        ++written;
    }

    // The stored results of the tournament's players, read in one look-up once the queued
    // rows have run; what the entries below write is kept here as well, so that an entry
    // of a player named twice sees what the first one stored.
    struct stored_result
    {
        // The zero defaults equal those used below for a player without a stored row.
        int rebuy = 0, addon = 0, finish = 0;
        double bounty = 0, won = 0;
        bool seat = false;
    };
    std::map<int, stored_result> storedResults;
    // A tournament this writer added, with no result queued for it since, has none stored.
    if (connection && entries > 0 && !tourney.resultsNone)
    {
        // Only rows queued for this tournament can change what is read.
        if (tourney.resultsQueued)
            flushExecute();
        // Cleared once the queue has run; the entries below set it again when they queue a row, so
        // that the next summary of this tournament flushes before it reads.
        tourney.resultsQueued = false;
        SmartPointer<ResultSet> rows = connection->execute(
            wxString::Format("SELECT id_player, cnt_rebuy, cnt_addon, val_bounty, val_finish, amt_won, flg_sat_seat "
                             "FROM tourney_results WHERE id_tourney=%d AND id_site=%d",
                             tourney.id_tourney, siteId));
        while (rows && rows->next())
        {
            // The first row of a player is the one a look-up by player finds.
            if (storedResults.count(rows->getInt(0)) > 0)
                continue;
            stored_result& stored = storedResults[rows->getInt(0)];
            stored.rebuy = rows->getInt(1);
            stored.addon = rows->getInt(2);
            stored.bounty = rows->getDouble(3);
            stored.finish = rows->getInt(4);
            // ToCDouble expects a point as decimal separator whatever the user's locale, which is
            // how the server writes the amount. A text that is no number counts as no winnings.
            if (!rows->getString(5).ToCDouble(&stored.won))
                stored.won = 0;
            stored.seat = rows->getBool(6);
        }
    }

    const int gameCode = HandHistoryDatabaseImport::gameClass(tourney.game);
    // Every new row of the tournament carries its two times.
    const wxString rowStart = sqlDate(tourney.date_start);
    const wxString rowEnd = sqlDate(tourney.date_end);
    for (int i = 0; i < entries; ++i)
    {
        if (i >= 1000 && i % 1000 == 0)
            HandHistoryDatabaseImport::postStatus(HandHistoryDatabaseImport::MSG_INFO,
                                                  wxString::Format("\t\t\t%d players processed", i));
        const HandHistoryDatabase::place_entry& entry = summary.places[i];
        const wxString lower = entry.player.Lower();
        // Decides between UPDATE and INSERT: a listed name came from a stored result, an earlier
        // hand or an earlier entry. The name must be put in lower case as in processTourney for
        // the look-up to match.
        const bool listed = tourney.playerIndex.count(lower) > 0;
        if (listed)
        {
            if (!playerExists(entry.player, siteId))
                continue;
            const int id = getPlayerID(entry.player, siteId, false, false, false);
            int storedRebuy = 0, storedAddon = 0, storedFinish = 0;
            double storedBounty = 0, storedWon = 0;
            bool storedSeat = false;
            const auto stored = storedResults.find(id);
            if (stored != storedResults.end())
            {
                storedRebuy = stored->second.rebuy;
                storedAddon = stored->second.addon;
                storedBounty = stored->second.bounty;
                storedFinish = stored->second.finish;
                storedWon = stored->second.won;
                storedSeat = stored->second.seat;
            }

            // Only a summary imported on its own may replace results; one found inside a hand
            // history is merged, even when overwriting is switched on. A single entry can ask for
            // replacement through its own flag.
            const bool replace = standalone && (overwriteTournamentSummary || summary.force_update || entry.extra_flag);
            int finish, rebuy, addon;
            double won;
            bool seat;
            if (replace)
            {
                // When replacing, winnings and the seat are taken as they are, so 0 winnings clear
                // a stored amount. Place, rebuys and add-ons use 0 for "not given" and then keep
                // the stored value.
                finish = entry.place > 0 ? entry.place : storedFinish;
                won = entry.winnings;
                rebuy = entry.rebuy_count > 0 ? entry.rebuy_count : storedRebuy;
                addon = entry.addon_count > 0 ? entry.addon_count : storedAddon;
                seat = entry.place_flag;
            }
            else
            {
                // When merging, the better place, the smaller number above zero, stays. Stored 3
                // and new 5 give 3; stored 5 and new 3 give 3; stored 0 and new 7 give 7; stored 3
                // and new 0 give 3.
                finish = storedFinish > 0 && (storedFinish < entry.place || entry.place <= 0) ? storedFinish
                                                                                            : entry.place;
                // A stored amount or count stands and is not added to, so reading the same summary
                // twice does not double a player's winnings or rebuys.
                won = storedWon > kEpsilon ? storedWon : entry.winnings;
                rebuy = storedRebuy > 0 ? storedRebuy : entry.rebuy_count;
                addon = storedAddon > 0 ? storedAddon : entry.addon_count;
                seat = storedSeat || entry.place_flag;
            }
            // The larger bounty is kept in both modes, so an entry without one cannot erase what
            // is stored.
            const double bounty = std::max(storedBounty, entry.bounty_won);
            // An entry that would change nothing is skipped and not counted, which is how a
            // summary imported again comes out as a duplicate. Winnings are compared as text with
            // two decimals, the form in which they are written: 12.504 equals a stored 12.50. The
            // bounty is written with eight decimals and needs the finer bound.
            if (finish == storedFinish && fmt2(won) == fmt2(storedWon) && rebuy == storedRebuy &&
                addon == storedAddon && std::fabs(bounty - storedBounty) < 1e-9 && seat == storedSeat)
                continue;
            ++written;
            if (stored != storedResults.end())
                stored->second = stored_result{rebuy, addon, finish, bounty, won, seat};
            tourney.resultsQueued = true;
            queueExecute(wxString::Format("UPDATE tourney_results SET val_finish=%d, amt_won=%.2f, cnt_rebuy=%d, "
                                          "cnt_addon=%d, val_bounty=%.8f, flg_sat_seat=%s WHERE id_tourney=%d AND "
                                          "id_player=%d;",
                                          finish, won, rebuy, addon, bounty, sqlBool(seat), tourney.id_tourney, id));
        }
        else if (entry.extra_flag || playerExists(entry.player, siteId))
        {
            // Reached for a name not listed yet, and only if the entry's flag asks for it or the
            // player is known; other names are passed over without a row. Listing the name now
            // sends a second entry for it to the UPDATE branch instead of a second INSERT.
            addTourneyPlayer(tourney, lower);
            const int id = getPlayerID(entry.player, siteId, false, false, false);
            const int realId = getPlayerID(entry.player, siteId, true, false, false);
            ++written;
            // Recorded as if it were read from the database, so that a repeated name is compared
            // with this row. emplace does not replace a result already held under the same id, as
            // can happen when two names lead to one player.
            storedResults.emplace(id, stored_result{entry.rebuy_count, entry.addon_count, entry.place,
                                                    entry.bounty_won, entry.winnings, entry.place_flag});
            tourney.resultsNone = false;
            tourney.resultsQueued = true;
            queueExecute(wxString::Format("INSERT INTO tourney_results VALUES (%d, %d, %d, %d, %d, %s, %s, %d, %.2f, "
                                          "%d, %d, %4.8f, %s, NULL);",
                                          tourney.id_tourney, gameCode, siteId, id, realId, rowStart, rowEnd,
                                          entry.place,
                                          entry.winnings, entry.rebuy_count, entry.addon_count, entry.bounty_won,
                                          sqlBool(entry.place_flag)));
        }
    }

    // In a summary batch the statements wait for the batch; else they have run on return.
    if (!batching)
        flushExecute();
    // Counts the statements queued for the tournament's fields and for the results. The import
    // reports 2 as a stored summary and, for one imported on its own, 6 as a duplicate.
    return written > 0 ? 2 : 6;
}
