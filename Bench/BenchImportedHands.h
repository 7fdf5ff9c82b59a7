#pragma once

// What the benchmarks on imported hands share: generated PokerStars cash hands, the
// program started as it is for an import, and a tracker database that the program's
// manual import (its registered sites and its writer) filled with the generated hands.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "Filters/FilterManager.h"
#include "Filters/FilterQueryServices.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "ImportBenchSupport.h"
#include "Sites/ProgramSites.h"

namespace BenchImportedHands
{
// A PokerStars cash hand a minute after the hand of the index before, at one of 50
// tables, three of `players` players ("Player0" on) seated: one limps from the button and
// the big blind checks, or one raises and the others fold, or the small blind 3-bets.
inline std::string cashHand(long long number, long long index, int players)
{
    const long long minutes = index;
    char when[64];
    std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d:00", static_cast<int>(2021 + minutes / (1440 * 28 * 12)),
                  static_cast<int>(1 + (minutes / (1440 * 28)) % 12), static_cast<int>(1 + (minutes / 1440) % 28),
                  static_cast<int>((minutes % 1440) / 60), static_cast<int>(minutes % 60));
    const long long seat = (index * 7) % players;
    const std::string a = "Player" + std::to_string(seat);
    const std::string b = "Player" + std::to_string((seat + 501) % players);
    const std::string c = "Player" + std::to_string((seat + 1003) % players);
    std::string text = "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10) - " + when +
                       " ET\nTable 'Table " + std::to_string(index % 50) + "' 6-max Seat #1 is the button\n"
                       "Seat 1: " + a + " ($10 in chips)\nSeat 2: " + b + " ($10 in chips)\nSeat 3: " + c +
                       " ($10 in chips)\n" + b + ": posts small blind $0.05\n" + c + ": posts big blind $0.10\n"
                       "*** HOLE CARDS ***\n";
    switch (index % 3)
    {
    case 0:
        text += a + ": calls $0.10\n" + b + ": folds\n" + c + ": checks\n*** FLOP *** [2c 7d Jh]\n" + c +
                ": checks\n" + a + ": bets $0.20\n" + c + ": folds\nUncalled bet ($0.20) returned to " + a + "\n" +
                a + " collected $0.25 from pot\n" + a + ": doesn't show hand\n*** SUMMARY ***\n"
                "Total pot $0.25 | Rake $0\nBoard [2c 7d Jh]\nSeat 1: " + a + " (button) collected ($0.25)\nSeat 2: " +
                b + " (small blind) folded before Flop\nSeat 3: " + c + " (big blind) folded on the Flop\n\n\n";
        break;
    case 1:
        text += a + ": raises $0.20 to $0.30\n" + b + ": folds\n" + c + ": folds\nUncalled bet ($0.20) returned to " +
                a + "\n" + a + " collected $0.25 from pot\n" + a + ": doesn't show hand\n*** SUMMARY ***\n"
                "Total pot $0.25 | Rake $0\nSeat 1: " + a + " (button) collected ($0.25)\nSeat 2: " + b +
                " (small blind) folded before Flop\nSeat 3: " + c + " (big blind) folded before Flop\n\n\n";
        break;
    default:
        text += a + ": raises $0.20 to $0.30\n" + b + ": raises $0.70 to $1\n" + c + ": folds\n" + a +
                ": folds\nUncalled bet ($0.70) returned to " + b + "\n" + b + " collected $0.70 from pot\n" + b +
                ": doesn't show hand\n*** SUMMARY ***\nTotal pot $0.70 | Rake $0\nSeat 1: " + a +
                " (button) folded before Flop\nSeat 2: " + b + " (small blind) collected ($0.70)\nSeat 3: " + c +
                " (big blind) folded before Flop\n\n\n";
        break;
    }
    return text;
}

// A file `name` in `folder` of `count` generated cash hands numbered from `first`, the
// first of them at `index`.
inline wxString writeHands(const std::string& folder, const std::string& name, long long first, int count,
                           long long index, int players)
{
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < count; ++i)
        out << cashHand(first + i, index + i, players);
    return wxString::FromUTF8(path.string());
}

// The program as it starts for an import: a user folder of its own (made from `pattern`,
// removed when the benchmarks end), the build's data folder, the shipped statistics, the
// sites, the currencies and the filters, every question answered. False with the reason
// (no test server, no folder).
inline bool startProgram(const char* pattern, std::string& folder, std::string& reason)
{
    static wxInitializer initializer;
    std::string made = pattern;
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
    {
        reason = "no test server (VN_TEST_PGPORT)";
        return false;
    }
    if (!::mkdtemp(made.data()))
    {
        reason = "cannot make a folder";
        return false;
    }
    folder = made;
    ImportBenchSupport::atEnd([made] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    Options::setUserDirectory(wxString::FromUTF8(folder));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    CurrencyManager::m_inst.init();
    FilterManager::inst()->loadFilters(false);
    // The filters' SQL reaches the queries as the program installs it at start.
    FilterQueryServices::install();
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    return true;
}

// Makes `database` afresh as the program makes one, the active database under `entry`,
// and imports the files into it; false with the reason unless it then holds `hands` cash
// hands.
inline bool importedDatabaseFilled(const std::string& database, const char* entry, const std::vector<wxString>& files,
                                   long long hands, std::string& reason)
{
    if (!ImportBenchSupport::makeTrackerDatabase(database, entry, reason))
    {
        reason = "the database: " + reason;
        return false;
    }
    if (!ImportBenchSupport::importFiles(files))
    {
        reason = "the import did not start";
        return false;
    }
    HandHistoryDatabaseImport::waitForMaintenance();
    const long long stored = ImportBenchSupport::storedCashHands(database);
    if (stored != hands)
    {
        reason = "the import stored " + std::to_string(stored) + " hands";
        return false;
    }
    return true;
}

// The mark a kept database carries once its import and its maintenance have ended.
constexpr const char* kKeptMark = "vn bench import complete";

// VN_BENCH_KEEP_DATABASE names a database of the test server that the benchmark keeps
// between runs instead of its own throwaway one: the first run imports into it and leaves
// it in place, later runs on the same server reuse it as it stands (the import, most of
// the set-up's time, is skipped). Empty when unset.
inline std::string keptDatabase()
{
    return DatabaseBenchServer::env("VN_BENCH_KEEP_DATABASE");
}

// The database the benchmark imports into: `own`, or the kept database when one is named.
inline std::string databaseFor(const std::string& own)
{
    return keptDatabase().empty() ? own : keptDatabase();
}

// Whether `database` is a kept database whose import ended, with `hands` cash hands.
inline bool keptDatabaseReady(const std::string& database, long long hands)
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(database).c_str());
    bool ready = false;
    if (PQstatus(db) == CONNECTION_OK)
    {
        PGresult* result =
            PQexec(db, "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = current_database()");
        ready = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
                std::string(PQgetvalue(result, 0, 0)) == kKeptMark;
        PQclear(result);
    }
    PQfinish(db);
    return ready && ImportBenchSupport::storedCashHands(database) == hands;
}

// The tracker database `database`, made as the program makes one and the active database
// under `entry`, holding the `hands` cash hands of the files after the manual import; it is
// dropped when the benchmarks end (after `beforeDrop`). When `database` is the kept one
// (databaseFor), it is reused when an earlier run filled it and never dropped
// (`beforeDrop` still runs). False with the reason.
inline bool importedDatabase(const std::string& database, const char* entry, const std::vector<wxString>& files,
                             long long hands, std::string& reason, std::function<void()> beforeDrop = {})
{
    const std::string kept = keptDatabase();
    if (!kept.empty() && kept == database)
    {
        ImportBenchSupport::atEnd([beforeDrop] {
            if (beforeDrop)
                beforeDrop();
            ConnectionManager::inst()->clearConnections(true);
        });
        if (keptDatabaseReady(kept, hands))
        {
            ConnectionManager::inst()->clearConnections(true);
            DatabaseBenchServer::setDatabaseEntry(entry, kept);
            ConnectionManager::inst()->setActiveDatabaseName(entry);
            ImportManual::m_inst.setImportDatabases(wxString(), wxString());
            return true;
        }
        if (!importedDatabaseFilled(kept, entry, files, hands, reason))
            return false;
        DatabaseBenchServer::adminStatement("COMMENT ON DATABASE " + kept + " IS '" + kKeptMark + "'", reason);
        return true;
    }
    ImportBenchSupport::atEnd([database, beforeDrop] {
        if (beforeDrop)
            beforeDrop();
        std::string ignored;
        ConnectionManager::inst()->clearConnections(true);
        DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", ignored);
    });
    return importedDatabaseFilled(database, entry, files, hands, reason);
}
} // namespace BenchImportedHands
