#pragma once

// What the import benchmarks share: generated PokerStars cash hands, a tracker database
// made as the program makes one and configured as the active database, its count of
// stored hands, a manual import run waited for to its end, and the steps that undo what
// the benchmarks made.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <libpq-fe.h>

#include "Core/Array.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "DatabaseBenchServer.h"
#include "Import/ImportManual.h"

namespace ImportBenchSupport
{
// What a benchmark leaves behind (a running import, database connections, its databases,
// its folders) is undone by the benchmark program's main once every benchmark has run, in
// the reverse order of the calls, while the process is whole. An exit handler would run
// after the libraries' own (OpenSSL cleans up at exit), and a database connection made
// then crashes the process.
inline std::vector<std::function<void()>>& endSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

inline void atEnd(std::function<void()> step)
{
    endSteps().push_back(std::move(step));
}

inline void runEndSteps()
{
    std::vector<std::function<void()>> steps;
    steps.swap(endSteps());
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        (*step)();
}

// A cash hand: three of twelve players at one of four tables, a minute after the hand of
// the index before.
inline std::string cashHand(long long number, long long index)
{
    static const char* const names[] = {"Ann", "Bob", "Cy", "Dee", "Eli", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kim", "Lu"};
    static const char* const tables[] = {"Aludra", "Bellatrix", "Castor", "Deneb"};
    const int table = static_cast<int>(index % 4);
    const long long minutes = index;
    const int day = static_cast<int>(1 + (minutes / 1440) % 28);
    const int month = static_cast<int>(1 + (minutes / (1440 * 28)) % 12);
    const int year = static_cast<int>(2020 + minutes / (1440 * 28 * 12));
    char when[64];
    std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d:00", year, month, day,
                  static_cast<int>((minutes % 1440) / 60), static_cast<int>(minutes % 60));
    const std::string a = names[(index + table) % 12];
    const std::string b = names[(index + table + 4) % 12];
    const std::string c = names[(index + table + 8) % 12];
    return "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10) - " + when +
           " ET\nTable '" + tables[table] + "' 6-max Seat #1 is the button\n"
           "Seat 1: " + a + " ($10 in chips)\nSeat 2: " + b + " ($10 in chips)\nSeat 3: " + c + " ($10 in chips)\n" +
           b + ": posts small blind $0.05\n" + c + ": posts big blind $0.10\n*** HOLE CARDS ***\n" + a +
           ": raises $0.20 to $0.30\n" + b + ": folds\n" + c + ": folds\nUncalled bet ($0.20) returned to " + a +
           "\n" + a + " collected $0.25 from pot\n" + a + ": doesn't show hand\n*** SUMMARY ***\n"
           "Total pot $0.25 | Rake $0\nSeat 1: " + a + " (button) collected ($0.25)\nSeat 2: " + b +
           " (small blind) folded before Flop\nSeat 3: " + c + " (big blind) folded before Flop\n\n\n";
}

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The corpus's PokerStars files of one kind (no-limit Hold'em cash, or every cash and
// tournament file), from its list of files with their encodings; only 8-bit files, whose
// hand numbers can be rewritten byte by byte. Empty without VN_CORPUS_DIR.
inline std::vector<std::filesystem::path> corpusFiles(bool holdemCashOnly)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    const char* corpus = std::getenv("VN_CORPUS_DIR");
    if (!corpus || !*corpus)
        return out;
    std::istringstream list(readAll(fs::path(corpus) / "fpdb-stars-counts.tsv"));
    std::string line;
    std::getline(list, line);
    while (std::getline(list, line))
    {
        std::istringstream fields(line);
        std::string file, encoding, sections;
        std::getline(fields, file, '\t');
        std::getline(fields, encoding, '\t');
        std::getline(fields, sections, '\t');
        if (std::atoi(sections.c_str()) <= 0 || encoding.rfind("utf-16", 0) == 0)
            continue;
        const bool cash = file.find("/cash/") != std::string::npos;
        const bool holdem = file.find("/Flop/NLHE") != std::string::npos;
        if (holdemCashOnly && !(cash && holdem))
            continue;
        if (!cash && file.find("/tour/") == std::string::npos)
            continue;
        if (fs::exists(fs::path(corpus) / file))
            out.push_back(fs::path(corpus) / file);
    }
    return out;
}

// Writes each file with its copies one after another into the folder, as a player's file
// of many sessions: copy k gets k (two digits) before every hand number, so each copy's
// hands are new to the database.
inline std::vector<wxString> writeCopies(const std::vector<std::filesystem::path>& files, int copies,
                                         const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<wxString> out;
    fs::create_directories(folder);
    const std::regex number("((?:Hand|Game) #)([0-9]+)");
    int index = 0;
    for (const fs::path& file : files)
    {
        const std::string text = readAll(file);
        const fs::path target = fs::path(folder) / (std::to_string(index++) + "-" + file.filename().string());
        std::ofstream copy(target, std::ios::binary);
        for (int k = 10; k < 10 + copies; ++k)
            copy << std::regex_replace(text, number, "$01" + std::to_string(k) + "$2") << "\n\n\n";
        out.push_back(wxString::FromUTF8(target.string()));
    }
    return out;
}

// Drops and makes the database as the program makes one, and configures it as settings
// entry 0 under `entry`, the active database and the manual import's target.
inline bool makeTrackerDatabase(const std::string& database, const char* entry, std::string& reason)
{
    ConnectionManager::inst()->clearConnections(true);
    std::string ignored;
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", ignored);
    const std::string host =
        DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
    const int port = std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str());
    const wxString user = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER"));
    const wxString password = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD"));
    wxString error;
    if (!PostgresConnection::createDatabase(wxString::FromUTF8(database), wxString::FromUTF8(host), port, user,
                                            password, error))
    {
        reason = error.utf8_string();
        return false;
    }
    DatabaseBenchServer::setDatabaseEntry(entry, database);
    ConnectionManager::inst()->setActiveDatabaseName(entry);
    ImportManual::m_inst.setImportDatabases(wxString(), wxString());
    return true;
}

inline long long storedCashHands(const std::string& database)
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(database).c_str());
    PGresult* result = PQexec(db, "SELECT count(*) FROM cash_hand_summary");
    const long long count = PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(db);
    return count;
}

// Waits until the manual import's run has ended and its thread object is gone.
inline void waitManualImport()
{
    for (;;)
    {
        bool gone;
        {
            std::lock_guard<std::recursive_mutex> guard(ImportManual::m_inst.lock);
            gone = ImportManual::m_inst.feederThread == nullptr;
        }
        if (ImportManual::m_inst.running.load() == 0 && gone)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Imports the files with the program's manual import; false when the run did not start.
inline bool importFiles(const std::vector<wxString>& paths)
{
    Array<wxString> list;
    for (const wxString& path : paths)
        list.add(path);
    if (ImportManual::m_inst.startImportingFiles(&list, false, false) != wxOK)
        return false;
    waitManualImport();
    return true;
}
} // namespace ImportBenchSupport
