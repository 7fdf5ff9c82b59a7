// The tournament equity engine: the ICM recursion for every seat of a table, an all-in
// hand evaluated again (every piece from the caches), and a report of 1,000 ICM cells
// evaluated cold and again (the second pass runs no SQL; the "statements" counter says
// how many ran per pass).
#include <benchmark/benchmark.h>

#include <atomic>

#include "Database/Expressions/ICMEquityServices.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "DatabaseBenchServer.h"

namespace
{
// One iteration computes the equity of every seat, so the time is per table and not per seat. The
// arguments are the number of players and the number of paid places.
void seatsOfATable(benchmark::State& state)
{
    const int players = static_cast<int>(state.range(0));
    const int paid = static_cast<int>(state.range(1));
    QE_FunctionEquityICM icm(nullptr, false);
    Array<double> stacks;
    Array<double> prizes;
    double total = 0.0;
    for (int i = 0; i < players; ++i)
    {
        // Stacks rise by 350 per seat: nine players hold 1000 to 3800, which makes a total of
        // 21,600.
        stacks.add(1000.0 + 350.0 * i);
        total += stacks[i];
    }
    // Prizes fall by 7 per place: three paid places give 100, 93 and 86, and ten end at 37.
    for (int i = 0; i < paid; ++i)
        prizes.add(100.0 - 7.0 * i);
    const wxString description = "1 Table SNG";
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int seat = 0; seat < players; ++seat)
            sum += icm.calculateEQ(seat, 0, total, prizes, stacks, description, 0.0);
        // Using the sum keeps the compiler from removing the calls.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(seatsOfATable)->Args({9, 3})->Args({9, 9})->Args({10, 10})->Unit(benchmark::kMicrosecond);

// Counts the statements that reach the server.
class CountingConnection : public PostgresConnection
{
public:
    using PostgresConnection::execute;
    // Adds one per call and passes the work on. A text with several statements therefore counts
    // once. The using declaration above keeps the other overloads visible, which this override
    // would otherwise hide.
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info) override
    {
        // Relaxed order is enough, because the counter is only a total and no other data is
        // published through it.
        statements.fetch_add(1, std::memory_order_relaxed);
        return PostgresConnection::execute(sql, error, info);
    }
    std::atomic<long> statements{0};
};

// The tables the computation reads, with 200 three-handed hands of one nine-player
// sit-and-go (results 50, 30, 20) whose first hand is a preflop all-in.
bool fillDatabase(SmartPointer<Connection>& connection, std::string& reason)
{
    // The raw pointer is kept because open is called on the concrete object, while the smart
    // pointer already owns it. Nothing here may delete it.
    CountingConnection* db = new CountingConnection();
    connection = SmartPointer<Connection>(db);
    if (!DatabaseBenchServer::open(*db, reason))
        return false;
    // The whole script goes to the server in one call. It drops the tables first, so it can run
    // again on a database that already has them. In hand 1 the starting stacks, 1000 * (6 - p) +
    // h, are 5001 for Alice, 4001 for Bob and 3001 for Carol. The two updates at the end then turn
    // this hand into an all-in of Alice against Carol for 2000 each.
    wxString sql =
        "DROP TABLE IF EXISTS tourney_summary, tourney_hand_player_statistics, player, tourney_results, "
        "tourney_table_type, tourney_hand_summary, tourney_hand_histories;"
        "CREATE TABLE tourney_summary (id_tourney int, tourney_no text, amt_buyin numeric, amt_fee numeric, "
        "amt_bounty numeric, cnt_players int, id_table_type int, val_curr_conv numeric, currency text, "
        "id_gametype int, amt_prize_pool numeric);"
        "CREATE TABLE tourney_hand_player_statistics (id_hand int, id_tourney int, id_player int, amt_before "
        "numeric, amt_won numeric, amt_expected_won numeric, amt_bet_ttl numeric, amt_ante numeric, val_equity "
        "numeric, date_played timestamp, holecard_1 int, holecard_2 int, holecard_3 int, holecard_4 int, "
        "enum_allin char(1), id_gametype int, flg_hero boolean);"
        "CREATE TABLE player (id_player int, player_name text);"
        "CREATE TABLE tourney_results (id_tourney int, id_player int, val_finish int, amt_won numeric);"
        "CREATE TABLE tourney_table_type (id_table_type int, description text, val_seats int, val_tables int);"
        "CREATE TABLE tourney_hand_summary (id_hand int, id_tourney int, date_played timestamp, card_1 int, "
        "card_2 int, card_3 int, card_4 int, card_5 int);"
        "CREATE TABLE tourney_hand_histories (id_hand int, history text);"
        "INSERT INTO tourney_summary VALUES (1, '5001', 10, 1, 0, 9, 1, 1, 'USD', 1, 0);"
        "INSERT INTO player VALUES (1, 'Alice'), (2, 'Bob'), (3, 'Carol');"
        "INSERT INTO tourney_results VALUES (1, 1, 1, 50), (1, 2, 2, 30), (1, 3, 3, 20);"
        "INSERT INTO tourney_table_type VALUES (1, '1 Table (9-max) Turbo SNG', 9, 1);"
        "INSERT INTO tourney_hand_summary SELECT h, 1, timestamp '2024-03-01' + h * interval '1 minute', 0, 0, 0, "
        "0, 0 FROM generate_series(1, 200) h;"
        "INSERT INTO tourney_hand_player_statistics SELECT h, 1, p, 1000 * (6 - p) + h, 0, 0, 0, 0, 0, "
        "timestamp '2024-03-01' + h * interval '1 minute', 0, 0, 0, 0, 'N', 1, p = 1 FROM generate_series(1, 200) "
        "h, generate_series(1, 3) p;"
        "UPDATE tourney_hand_player_statistics SET amt_won = 2000, amt_bet_ttl = 2000, val_equity = 0.8, "
        "holecard_1 = 52, holecard_2 = 51, enum_allin = 'P' WHERE id_hand = 1 AND id_player = 1;"
        "UPDATE tourney_hand_player_statistics SET amt_won = -2000, amt_bet_ttl = 2000, val_equity = 0.2, "
        "holecard_1 = 25, holecard_2 = 24, enum_allin = 'P' WHERE id_hand = 1 AND id_player = 3;";
    wxString error;
    // An empty result means failure, and the error text becomes the reason shown for the skipped
    // benchmark.
    if (!connection->execute(sql, error, nullptr))
    {
        reason = error.utf8_string();
        return false;
    }
    // The all-in outcomes are the engine's; only the cached path is measured here.
    ICMEquityServices services = ICMEquityServices::get();
    // Replaces one service and keeps the others as get returned them. The cards are ignored: the
    // answer is always two equities, 0.8 and 0.2, which are the val_equity values stored for Alice
    // and Carol. The outcomes carry 8 and 2, the same proportion.
    services.holdemEquities = [](const Array<wxString>&, const Array<wxString>&, const Array<wxString>&, unsigned,
                                 Array<double>& equities, ICMEquity::outcomes& outcomes) {
        equities.add(0.8);
        equities.add(0.2);
        outcomes = {{8, {1, 0}, {-1, -1}}, {2, {0, 1}, {-1, -1}}};
        return true;
    };
    ICMEquityServices::set(services);
    return true;
}

// Sets up the database on the first call and hands the same connection to every benchmark in this
// file that needs it. An empty pointer means the setup failed, and reason then says why.
SmartPointer<Connection>& benchConnection(std::string& reason)
{
    static SmartPointer<Connection> connection;
    static std::string failure;
    // A failed setup is remembered too, so later benchmarks skip with the same reason instead of
    // trying again.
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        // The pointer may already hold a connection when a later step fails. Clearing it lets
        // callers test the pointer alone.
        if (!fillDatabase(connection, failure))
            connection = SmartPointer<Connection>();
    }
    reason = failure;
    return connection;
}

// The cast holds because fillDatabase is the only place that fills this pointer, and it creates a
// CountingConnection. The pointer must not be empty.
long statementsOf(SmartPointer<Connection>& connection)
{
    return static_cast<CountingConnection*>(connection.get())->statements.load();
}

// Evaluates the all-in of hand 1 once to fill the caches, then times the same call with the same
// arguments.
void allInAgain(benchmark::State& state)
{
    std::string reason;
    SmartPointer<Connection>& connection = benchConnection(reason);
    if (!connection)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    QE_FunctionEquityICM icm(nullptr, false);
    // The caches are shared by all instances, so entries left by another benchmark are removed
    // before the first evaluation.
    QE_FunctionEquityICM::clearICMCache();
    const QE_Token first = icm._executeTrueEV(connection, "5001", 1, 1, 1, "Alice", 3, false);
    // A result of another type, such as an error, would otherwise be timed as if it were an
    // equity.
    if (first.type != QE_Token::TYPE_DOUBLE)
    {
        state.SkipWithError(("unexpected result " + first.text.utf8_string()).c_str());
        return;
    }
    // Read after the first evaluation, so its statements are not counted.
    const long before = statementsOf(connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(icm._executeTrueEV(connection, "5001", 1, 1, 1, "Alice", 3, false));
    // This is the sum over all iterations, not an average as in the report benchmarks. It stays 0
    // as long as each repeat is answered without SQL.
    state.counters["statements"] = static_cast<double>(statementsOf(connection) - before);
}
BENCHMARK(allInAgain)->Unit(benchmark::kMicrosecond);

// 200 hands x 3 players x based_on 0 and 1, and 400 more cells of the first 200 players
// again, as a report's columns ask for them: 1,000 cells.
void reportPass(QE_FunctionEquityICM& icm, SmartPointer<Connection>& connection)
{
    static const char* const names[] = {"Alice", "Bob", "Carol"};
    int cells = 0;
    // A full pass is 200 hands of 3 players, 600 cells. Pass 0 asks for all of them with based_on
    // 0; pass 1 asks with based_on 1 and stops after 400 cells, at the first player of hand 134.
    for (int pass = 0; cells < 1000; ++pass)
    {
        for (int hand = 1; hand <= 200 && cells < 1000; ++hand)
        {
            // Each loop tests the cell count, so the total is exactly 1000 although the second
            // pass ends in the middle of a hand.
            for (int p = 0; p < 3 && cells < 1000; ++p, ++cells)
                benchmark::DoNotOptimize(icm._execute(connection, "5001", 1, hand, 1, names[p], pass % 2, false));
        }
    }
}

// The caches are emptied inside the timed loop, so each iteration starts cold and the cost of
// clearing is part of its time.
void reportCold(benchmark::State& state)
{
    std::string reason;
    SmartPointer<Connection>& connection = benchConnection(reason);
    if (!connection)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    QE_FunctionEquityICM icm(nullptr, false);
    const long before = statementsOf(connection);
    for (auto _ : state)
    {
        QE_FunctionEquityICM::clearICMCache();
        reportPass(icm, connection);
    }
    // kAvgIterations divides the total by the number of iterations, which gives the statements per
    // pass.
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(statementsOf(connection) - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(reportCold)->Unit(benchmark::kMillisecond);

// Times the same 1000 cells as reportCold with the caches already filled, so the two can be
// compared directly.
void reportAgain(benchmark::State& state)
{
    std::string reason;
    SmartPointer<Connection>& connection = benchConnection(reason);
    if (!connection)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    QE_FunctionEquityICM icm(nullptr, false);
    QE_FunctionEquityICM::clearICMCache();
    // This untimed pass fills the caches. The counter is read only after it, so a figure above 0
    // means that a repeated pass still ran SQL.
    reportPass(icm, connection);
    const long before = statementsOf(connection);
    for (auto _ : state)
        reportPass(icm, connection);
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(statementsOf(connection) - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(reportAgain)->Unit(benchmark::kMillisecond);
} // namespace
