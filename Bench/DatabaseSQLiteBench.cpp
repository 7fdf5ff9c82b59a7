// Reading a poker client's SQLite store of one million hands: one execute that fetches
// every row into memory, then a walk over the rows reading each value.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "Database/SQLiteConnection.h"

namespace
{
// Must equal the limit written into the statement that fills the store, as the row count is
// checked against it.
const int kRows = 1000000;

// Empty until a store has been filled completely; makeStore and removeStore both go by that.
std::string& storePath()
{
    static std::string path;
    return path;
}

// The file goes first because rmdir removes only empty folders. The folder is the path up to its
// last slash.
void removeStore()
{
    if (storePath().empty())
        return;
    std::remove(storePath().c_str());
    const std::string folder = storePath().substr(0, storePath().rfind('/'));
    ::rmdir(folder.c_str());
}

// Made once per run in a temporary folder with the library's own API.
bool makeStore(std::string& reason)
{
    if (!storePath().empty())
        return true;
    // A writable array, as mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/vn-sqlite-bench.XXXXXX";
    if (!::mkdtemp(folder))
    {
        reason = "cannot make a temporary folder";
        return false;
    }
    const std::string path = std::string(folder) + "/store.db";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        reason = "cannot create the store";
        // SQLite may hand out a handle even when opening fails, so it is closed here as well.
        sqlite3_close(db);
        return false;
    }
    // For i = 1 the row is 4000000001, 'Table 1', 'player1', 0.25, 3 seats. The identifiers exceed
    // a signed 32-bit integer.
    const char* sql = "CREATE TABLE HandHistory (HandID INTEGER PRIMARY KEY, TableName TEXT, Player TEXT, "
                      "Amount REAL, Seats INTEGER, Played TEXT);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                      "INSERT INTO HandHistory SELECT 4000000000 + i, 'Table ' || (i % 977), 'player' || (i % 5003), "
                      "(i % 1000) / 4.0, 2 + i % 8, '2024-03-05 09:07:03' FROM n;";
    char* message = nullptr;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    // The message is copied before it is freed; freeing a null message does nothing.
    if (!ok)
        reason = message ? message : "cannot fill the store";
    sqlite3_free(message);
    sqlite3_close(db);
    if (!ok)
        return false;
    // Recorded only on success, so a failed attempt is tried again by the next call.
    storePath() = path;
    // Registered after the static path was constructed, so the handler runs before that string is
    // destroyed.
    std::atexit(removeStore);
    return true;
}
}

static void BM_SQLiteReadMillionRows(benchmark::State& state)
{
    std::string reason;
    if (!makeStore(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SQLiteConnection db;
    wxString error;
    if (!db.connect(wxString::FromUTF8(storePath()), error))
    {
        state.SkipWithError(error.utf8_str().data());
        return;
    }
    // The identifier is read as text. It is the table's integer primary key, so SQLite can deliver
    // this order without sorting.
    const wxString sql = "SELECT CAST(HandID AS TEXT), TableName, Player, Amount, Seats FROM HandHistory "
                         "ORDER BY HandID ASC;";
    for (auto _ : state)
    {
        SmartPointer<ResultSet> rows = db.execute(sql, error, nullptr);
        // A short result ends the run, so that a partial read is not reported as a fast one.
        if (!rows || rows->getRowCount() != kRows)
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        // The sums make use of each value read, so the compiler cannot drop the reads.
        double total = 0;
        size_t characters = 0;
        while (rows->next())
        {
            characters += rows->getString(0).length() + rows->getString(1).length() + rows->getString(2).length();
            total += rows->getDouble(3) + rows->getInt(4);
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SQLiteReadMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime();
