// The export of a Holdem Manager 2 database through the conversion worker, apart from the
// import (the free-space check is made to fail, so the run ends after the export and
// removes the files): an HM2-shaped database of VN_BENCH_CONVERT_HANDS hands (default
// 200,000; the figure is for 1,000,000) of one PokerStars hand text, on the test
// server. Reported: hands a second over the whole export, and over the first and the last
// tenth of it (a slowdown in the late pages shows as a lower last rate).
#include "BenchToolkit.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "DatabaseBenchServer.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Setup/ConvertHM.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Every row of the source holds this same text; only the gamenumber column differs. It is put into
// the SQL between $hand$ marks, so its apostrophes need no escaping, but it must not contain
// $hand$ itself.
const char* const kHand =
    "PokerStars Game #14732633821:  Hold'em No Limit ($0.25/$0.50 USD) - 2010/05/23 22:39:16 WET [2010/05/23 "
    "17:39:16 ET]\nTable '99999999 II' 2-max Seat #1 is the button\nSeat 1: Hero ($20 in chips)\nSeat 2: Player1 "
    "($50.50 in chips)\nHero: posts small blind $0.25\nPlayer1: posts big blind $0.50\n*** HOLE CARDS ***\nDealt to "
    "Hero [2h Th]\nHero: calls $0.25\nPlayer1: checks\n*** FLOP *** [4c 8c Ac]\nPlayer1: checks\nHero: checks\n*** "
    "TURN *** [4c 8c Ac] [7s]\nPlayer1: checks\nHero: bets $1\nPlayer1: folds\nUncalled bet ($1) returned to "
    "Hero\nHero collected $0.95 from pot\nHero: doesn't show hand\n*** SUMMARY ***\nTotal pot $1 | Rake "
    "$0.05\nBoard [4c 8c Ac 7s]\nSeat 1: Hero (button) (small blind) collected ($0.95)\nSeat 2: Player1 (big "
    "blind) folded on the Turn";

int handCount()
{
    // atoi gives 0 for text that does not start with a number, so an unset, unreadable, zero or
    // negative value falls back to 200,000, while "50k" is taken as 50.
    const char* text = std::getenv("VN_BENCH_CONVERT_HANDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200000;
}

// Builds the source database from nothing. On failure it returns false, with the cause left in
// reason for the caller to show.
bool makeSource(const std::string& name, int hands, std::string& reason)
{
    // Drop and create go as two calls because PostgreSQL refuses CREATE DATABASE inside a
    // transaction, and several statements sent in one string run as one. IF EXISTS covers both a
    // first run and a leftover of a run that was cut short.
    if (!DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + name, reason) ||
        !DatabaseBenchServer::adminStatement("CREATE DATABASE " + name, reason))
        return false;
    PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(name).c_str());
    if (PQstatus(conn) != CONNECTION_OK)
    {
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed connection has to be finished too.
        reason = PQerrorMessage(conn);
        PQfinish(conn);
        return false;
    }
    // All hands get gametype 1, the row with istourney false, so the source holds cash hands only.
    // generate_series numbers them from 1 to hands. ANALYZE gives the planner statistics on the
    // freshly filled tables before the export queries them.
    const std::string sql =
        "CREATE TABLE gametypes (gametype_id integer PRIMARY KEY, istourney boolean NOT NULL);"
        "CREATE TABLE handhistories (handhistory_id serial PRIMARY KEY, pokersite_id integer NOT NULL, gametype_id "
        "integer NOT NULL, gamenumber bigint NOT NULL, handhistory text);"
        "CREATE TABLE players (player_id integer PRIMARY KEY, playername text, pokersite_id integer);"
        "CREATE TABLE player_notes (player_note_id serial PRIMARY KEY, player_id integer, note text);"
        "CREATE TABLE hand_notes (hand_note_id serial PRIMARY KEY, pokersite_id integer, gamenumber bigint, note "
        "text);"
        "CREATE TABLE error_hands (id integer); CREATE TABLE hand_markings (id integer); CREATE TABLE "
        "tourneysummaries (id integer);"
        "INSERT INTO gametypes VALUES (1, false), (2, true);"
        "INSERT INTO handhistories (pokersite_id, gametype_id, gamenumber, handhistory) SELECT 2, 1, g, " +
        std::string("$hand$") + kHand + "$hand$ FROM generate_series(1, " + std::to_string(hands) +
        ") g; ANALYZE;";
    const bool ok = DatabaseBenchServer::run(conn, sql, reason);
    PQfinish(conn);
    return ok;
}

void ExportHM2(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
    {
        state.SkipWithError("no test server (VN_TEST_PGPORT)");
        return;
    }
    const int hands = handCount();
    const std::string name = DatabaseBenchServer::databaseName() + "_hm2";
    std::string reason;
    if (!makeSource(name, hands, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "convert bench");
    auto receiver = std::make_unique<GuiExecutorReceiver>(frame);
    receiver->setReady();
    // The check is set on the class, not on one item, so it stays in force until it is replaced by
    // an empty one after the loop.
    vnSetupItemConvertDbThruHH::setDiskCheck([](const wxString&, unsigned long long) { return false; });

    double total = 0;
    double early = 0;
    double late = 0;
    for (auto _ : state)
    {
        vnSetupItemConvertHM item(false);
        const std::string host = DatabaseBenchServer::env("VN_TEST_PGHOST");
        // libpq reads a host that starts with a slash as the directory of a Unix socket, so the
        // default means a local server.
        item.server = wxString::FromUTF8(host.empty() ? "/tmp" : host);
        item.port = std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str());
        item.user = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER"));
        item.password = wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD"));
        item.databases.add(wxString::FromUTF8(name));
        item.importDatabase = "Main";
        // When the progress line reached each thousand hands.
        std::vector<Clock::time_point> marks;
        SlotContainer slots;
        struct Marker
        {
            std::vector<Clock::time_point>* marks;
            void message(vnSetupItemBase*, const wxString& text, bool)
            {
                // Other progress messages pass through the same signal and must not count as
                // marks.
                if (text.StartsWith("Extracting cash hand "))
                    marks->push_back(Clock::now());
            }
        } marker{&marks};
        slots.addSlot(item.sigProgressMessage.connect(
            new Slot_3_MemFunc<Marker, vnSetupItemBase*, const wxString&, bool>(&item.sigProgressMessage, &marker,
                                                                                  &Marker::message)));
        const Clock::time_point start = Clock::now();
        item.start();
        // Completion alone is not enough: the item is local to this iteration and must outlive the
        // work it still counts as pending.
        while (!item.completed() || item.getPendingCount() > 0)
        {
            // No event loop is run here, so there may be no active one; queued events are then
            // still handled by ProcessPendingEvents.
            wxEventLoopBase* loop = wxEventLoopBase::GetActive();
            if (loop)
                while (loop->Pending())
                    loop->Dispatch();
            wxTheApp->ProcessPendingEvents();
            wxMilliSleep(1);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        total = hands / seconds;
        // The progress marks come every 1,000 hands of a page (5 per page).
        const size_t tenth = marks.size() / 10;
        // With 200 marks a tenth is 20. Twenty marks enclose 19 intervals of 1,000 hands, so the
        // early rate is 19,000 hands over marks[19] - marks[0], and the late one 19,000 over
        // marks[199] - marks[180]. Below 20 marks a tenth has no interval to measure, and both
        // rates stay 0.
        if (tenth > 1)
        {
            early = 1000.0 * (tenth - 1) / std::chrono::duration<double>(marks[tenth - 1] - marks[0]).count();
            late = 1000.0 * (tenth - 1) /
                   std::chrono::duration<double>(marks.back() - marks[marks.size() - tenth]).count();
        }
        // The marker is destroyed before the slots and the item, so its slot is disconnected while
        // it still exists.
        slots.disconnectAll();
    }
    vnSetupItemConvertDbThruHH::setDiskCheck({});
    // The receiver was built on the frame, so it goes first.
    receiver.reset();
    frame->Destroy();
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)", reason);
    state.counters["hands"] = hands;
    state.counters["hands_per_s"] = total;
    state.counters["first_tenth_hands_per_s"] = early;
    state.counters["last_tenth_hands_per_s"] = late;
}
// The fixed single iteration keeps the library from calling the function again with larger counts,
// each call rebuilding the whole source database.
BENCHMARK(ExportHM2)->Name("Convert/ExportHM2")->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
