// The notes and tags on the test server: a seated player's note read as the HUD reads it
// on a database holding 100,000 player notes; a hand tag used on 200,000 hands deleted in
// its one transaction; and the check of 1,000 selected hands for a tag, as the tag menu
// makes it for each of its tags.
//
// Run (test server started by Tests/Support/test-env.sh):
//   build-release/Bench/NotesBench

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <string>

#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "DatabaseBenchServer.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"

namespace
{
// Player ids, the numbers in the player names and the note rows all run from 1 to this value, so
// each name from "Player 1" to "Player 100000" has one note to find.
constexpr int kNotes = 100000;
// The generated hand numbers run from 5000001 to 5200000; the numbers picked in BM_ChkHandsTag
// must stay inside that range.
constexpr int kTaggedHands = 200000;
constexpr int kSelected = 1000;
// The one key for the database entry, the connection request and the tag lookup. All three must
// use the same text, or they would address different entries.
const char* const kEntry = "NotesBench";

using DatabaseBenchServer::run;

// The shipped schema with 100,000 players, each with a note, and 200,000 cash hands.
bool benchDatabase(std::string& failure)
{
    // Static, so the message of a failed first attempt is still there for the benchmarks that ask
    // later.
    static std::string reason;
    // The lambda runs once per process. The benchmarks share the database it fills, and a failed
    // attempt is not repeated: later calls return the same false.
    static const bool made = [] {
        // Static inside the lambda, so wxWidgets stays initialized after the lambda returns and
        // until the process ends.
        static wxInitializer initializer;
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // picked.
        char folder[] = "/tmp/vnbench-notes-XXXXXX";
        if (mkdtemp(folder))
            Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        if (!DatabaseBenchServer::ensureDatabase(reason))
            return false;
        // PQconnectdb hands back an object even when the connection fails, so the status is tested
        // in the chain below and PQfinish is called on either outcome.
        PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
        const wxString script = wxReadFile(DatabaseBenchServer::buildFolder() + "/Data/Schemas/schema.postgres.sql");
        const std::string schema(wxReplace(script, "{postgresuser}",
                                           wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")))
                                     .utf8_str());
        const std::string note(NotesManager::m_inst.validateRTF("limps and folds to 3-bets").utf8_str());
        std::string quoted;
        // The note is spliced into an SQL literal, so each single quote is doubled: it's becomes
        // it''s.
        for (char c : note)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        // The && chain stops at the first step that fails, so no insert runs without the schema.
        // ANALYZE comes last so that the planner's statistics cover all the inserted rows.
        const bool ok =
            PQstatus(conn) == CONNECTION_OK && !schema.empty() && run(conn, schema, reason) &&
            run(conn,
                "INSERT INTO player (id_player, id_site, player_name, player_name_search, flg_note) SELECT g, 100, "
                "'Player ' || g, 'player ' || g, true FROM generate_series(1, " + std::to_string(kNotes) + ") g",
                reason) &&
            run(conn,
                "INSERT INTO notes SELECT g, g, 'P', false, 0, now(), g % 9, '" + quoted +
                    "', '' FROM generate_series(1, " + std::to_string(kNotes) + ") g",
                reason) &&
            run(conn,
                "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                "date_played, date_imported, button) SELECT g, 1, 100, 1, 1, (5000000 + g)::text, now(), now(), 1 "
                "FROM generate_series(1, " + std::to_string(kTaggedHands) + ") g; ANALYZE",
                reason);
        PQfinish(conn);
        if (!ok)
            return false;
        // The entry is registered only after the tables are filled; connection() can ask for
        // kEntry from here on.
        DatabaseBenchServer::setDatabaseEntry(kEntry, DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName(kEntry);
        return true;
    }();
    failure = reason;
    return made;
}

// Returns an empty pointer and sets the failure text when no connection is to be had. Call it
// after benchDatabase has succeeded, since that registers the entry asked for here.
SmartPointer<Connection> connection(std::string& failure)
{
    wxString error;
    SmartPointer<Connection> db = ConnectionManager::inst()->getConnectionWait(kEntry, error, kEntry, true);
    if (!db)
        failure = "no connection: " + error.utf8_string();
    return db;
}

// One seated player's note and rating, as the HUD's table controller reads them.
void BM_GetPlayerNote(benchmark::State& state)
{
    std::string failure;
    SmartPointer<Connection> db;
    // The order matters: benchDatabase registers the entry that connection() looks up, and ||
    // skips the second call when the first has failed.
    if (!benchDatabase(failure) || !(db = connection(failure)))
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    int player = 1;
    size_t length = 0;
    for (auto _ : state)
    {
        int rating = 0;
        wxString note;
        NotesManager::m_inst.getPlayerNote(db, 100, wxString::Format("Player %d", player), rating, note);
        length += note.length();
        // Jumps through the players so that successive lookups are far apart: 1, then 7920, then
        // 18481. The remainder plus 1 stays within 1 to 100000, and the largest product,
        // 791,900,000, fits an int.
        player = player * 7919 % kNotes + 1;
    }
    benchmark::DoNotOptimize(length);
    state.counters["notes"] = kNotes;
}
BENCHMARK(BM_GetPlayerNote)->Unit(benchmark::kMillisecond);

// Sets the tag "Wide" on every generated hand, outside the timing.
bool tagAllHands(SmartPointer<Connection>& db, std::string& failure)
{
    wxString error;
    // The result is ignored on purpose: on a first call there is no such tag, while on later ones,
    // such as a repeated run of BM_ChkHandsTag, the old tag has to go before it is added again.
    TagManager::m_inst.delHandTag(db, "Wide", error);
    if (!TagManager::m_inst.addTag(db, 'H', "Wide", "tag_blue.png", error))
    {
        failure = "the tag was not made: " + error.utf8_string();
        return false;
    }
    TagManager::dbinfo_t* info = TagManager::m_inst.getDatabaseInfo(kEntry, error);
    const int id = TagManager::m_inst.getTagId(info, 'H', "Wide");
    // The uses are written by one set-based insert rather than hand by hand. With no WHERE clause
    // it covers every row of cash_hand_summary, and the flags are set to match the new rows.
    if (!db->execute(wxString::Format("INSERT INTO tags SELECT id_hand, 'H', false, %d FROM cash_hand_summary; "
                                      "UPDATE cash_hand_summary SET flg_tag=true; ANALYZE tags",
                                      id),
                     error, nullptr))
    {
        failure = "the hands were not tagged: " + error.utf8_string();
        return false;
    }
    return true;
}

// The tag deleted with its 200,000 uses: one transaction, the flags of the hands cleared.
void BM_DeleteHandTag(benchmark::State& state)
{
    std::string failure;
    SmartPointer<Connection> db;
    if (!benchDatabase(failure) || !(db = connection(failure)))
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state)
    {
        // Each pass deletes what it measures, so the tag and its 200,000 uses are made again with
        // the timer stopped.
        state.PauseTiming();
        const bool ready = tagAllHands(db, failure);
        state.ResumeTiming();
        if (!ready)
        {
            state.SkipWithError(failure.c_str());
            return;
        }
        wxString error;
        if (!TagManager::m_inst.delHandTag(db, "Wide", error))
        {
            state.SkipWithError(("the tag was not deleted: " + error.utf8_string()).c_str());
            return;
        }
    }
    state.counters["tagged_hands"] = kTaggedHands;
}
// A fixed count keeps the library from adding passes to reach its minimum time; each one needs an
// untimed refill of 200,000 rows.
BENCHMARK(BM_DeleteHandTag)->Unit(benchmark::kMillisecond)->Iterations(3);

// Whether 1,000 selected hands all carry a tag: one statement.
void BM_ChkHandsTag(benchmark::State& state)
{
    std::string failure;
    SmartPointer<Connection> db;
    if (!benchDatabase(failure) || !(db = connection(failure)) || !tagAllHands(db, failure))
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    Array<tag_hand_info> hands;
    // Steps of 197 spread the selection over the table: the first number is 5000001 and the last
    // 5000001 + 999 * 197 = 5196804, still below 5200000. The 100 is the site id the hands were
    // inserted with.
    for (int i = 0; i < kSelected; ++i)
        hands.add(tag_hand_info{100, wxString::Format("%d", 5000000 + 1 + i * 197)});
    int carried = 0;
    for (auto _ : state)
    {
        wxString error;
        // The tag was made as "Wide" and is asked for as "wide", so the answer also depends on how
        // the check treats case.
        carried += TagManager::m_inst.chkHandsTag(db, hands, false, "wide", error) ? 1 : 0;
    }
    benchmark::DoNotOptimize(carried);
    // Becomes 1 as soon as one pass found the tag on all the hands; 0 means that no pass did, and
    // the time then belongs to a negative answer.
    state.counters["all_tagged"] = carried > 0 ? 1 : 0;
    state.counters["hands"] = kSelected;
}
BENCHMARK(BM_ChkHandsTag)->Unit(benchmark::kMillisecond);
} // namespace
