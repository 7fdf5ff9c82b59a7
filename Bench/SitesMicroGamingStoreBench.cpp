// A generated MicroGaming client store of 100,000 hands read to its end by the site's
// feeder (the quiet waits on an injected clock, counted but not slept), then the text
// through the registered parser and the hand record builder. The counters give the text
// and parse times and the wall time the real waits would add.
#include <benchmark/benchmark.h>

#include <chrono>

#include <wx/filename.h>
#include <wx/init.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Database/SQLiteConnection.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"
#include "Sites/ProgramSites.h"

namespace
{
// Must agree with the limit written out in the SQL of makeStore, because the benchmark fails
// unless this many hands are read to their end.
constexpr int kStoreHands = 100000;

// Success is judged by the error text staying empty. No statement here returns rows that matter,
// so no callback is given.
bool run(SQLiteConnection& db, const wxString& sql)
{
    wxString error;
    db.execute(sql, error, nullptr);
    return error.empty();
}

// A six-seat Omaha hand of the client's records: blinds, a raise and two calls, a flop bet
// taken down, the bet's unmatched part returned.
const char* const kRecord =
    "<Game hhversion=\"2\" id=\"@ID@\" date=\"2012-08-10 23:38:09\" unicodetablename=\"\" tablename=\"Deal PLO 251\" "
    "stakes=\"0.05|0.10\" betlimit=\"PL\" tabletype=\"Cash Game\" gametype=\"Omaha\" realmoney=\"true\" "
    "currencysymbol=\"rCA=\" betamount=\"45\" istournament=\"0\" rake=\"0\">\n<Seats>\n"
    "<Seat num=\"1\" alias=\"Player0\" balance=\"10.00\" endbalance=\"9.55\" dealer=\"true\"/>\n"
    "<Seat num=\"2\" alias=\"Player1\" balance=\"10.00\" endbalance=\"9.55\"/>\n"
    "<Seat num=\"3\" alias=\"Hero\" balance=\"10.00\" endbalance=\"9.90\"/>\n"
    "<Seat num=\"4\" alias=\"Player2\" balance=\"10.00\" endbalance=\"11.00\"/>\n"
    "</Seats>\n<Gameplay>\n"
    "<Action seq=\"1\" type=\"SmallBlind\" seat=\"2\" value=\"0.05\"/>\n"
    "<Action seq=\"2\" type=\"BigBlind\" seat=\"3\" value=\"0.10\"/>\n"
    "<Action seq=\"3\" type=\"DealCards\" seat=\"3\"><Card value=\"Q\" suit=\"s\"/><Card value=\"J\" suit=\"c\"/>"
    "<Card value=\"9\" suit=\"c\"/><Card value=\"8\" suit=\"d\"/></Action>\n"
    "<Action seq=\"4\" type=\"Raise\" seat=\"4\" value=\"0.45\"/>\n"
    "<Action seq=\"5\" type=\"Call\" seat=\"1\" value=\"0.45\"/>\n"
    "<Action seq=\"6\" type=\"Call\" seat=\"2\" value=\"0.40\"/>\n"
    "<Action seq=\"7\" type=\"Fold\" seat=\"3\"/>\n"
    "<Action seq=\"8\" type=\"DealFlop\"><Card value=\"7\" suit=\"s\"/><Card value=\"K\" suit=\"s\"/>"
    "<Card value=\"5\" suit=\"h\"/></Action>\n"
    "<Action seq=\"9\" type=\"Check\" seat=\"2\"/>\n"
    "<Action seq=\"10\" type=\"Bet\" seat=\"4\" value=\"1.40\"/>\n"
    "<Action seq=\"11\" type=\"Fold\" seat=\"1\"/>\n"
    "<Action seq=\"12\" type=\"Fold\" seat=\"2\"/>\n"
    "<Action seq=\"13\" type=\"MoneyReturned\" seat=\"4\" value=\"1.40\"/>\n"
    "<Action type=\"Win\"><Seat num=\"4\" amount=\"1.45\" pot=\"0\"/></Action>\n"
    "</Gameplay>\n</Game>\n";

// Creates the store file and fills it inside SQLite from one record, stopping at the first
// statement that fails. The connection is local, so it is gone before the feeder opens the same
// file.
bool makeStore(const wxString& path)
{
    SQLiteConnection db;
    wxString error;
    if (!db.connect(path, error, true))
        return false;
    wxString record = kRecord;
    // The record is placed inside a quoted SQL literal, where a single quote has to be doubled.
    record.Replace("'", "''");
    // Order matters: the helper table n gets the numbers 1 to 100000, the insert makes one hand
    // from each, and then n is dropped so that the store keeps just its own tables. Row 1 has
    // HandID 1, while the id inside its XML becomes 800000001; the last is 800100000. One insert
    // for all rows is also one transaction, far quicker than a transaction per hand.
    const wxString schema[] = {
        "CREATE TABLE HandHistory (HandID INTEGER PRIMARY KEY, XMLDump TEXT, TableName TEXT)",
        "CREATE TABLE TournamentInfo (TournamentID INTEGER, TournamentInfoXML TEXT, PlayerInfoXML TEXT, GameType TEXT,"
        " TournamentDate TEXT)",
        "CREATE TABLE n (i INTEGER)",
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 100000) INSERT INTO n SELECT i FROM k",
        "INSERT INTO HandHistory SELECT i, replace('" + record + "', '@ID@', 800000000 + i), 'Deal PLO 251' FROM n",
        "DROP TABLE n",
    };
    for (const wxString& statement : schema)
        if (!run(db, statement))
            return false;
    return true;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
}

void BM_MicroGamingStoreTextAndParse100k(benchmark::State& state)
{
    // Static, so the wxWidgets library is initialised once and stays so until the program ends,
    // even if the benchmark function is called again.
    static wxInitializer init;
    // The currency signs as the program's start-up fills them (the text carries euros).
    CurrencyManager::m_inst.init();
    ProgramSites::registerAll();
    // Can be found only after registerAll; the result is tested for null below, before the store
    // is made.
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(MicroGamingHandHistory::SITE_ID);
    // The call creates a file to reserve a unique name; it is removed so that a folder can take
    // that name.
    const wxString dir = wxFileName::CreateTempFileName("mpn-bench");
    wxRemoveFile(dir);
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    const wxString path = dir + "/HH.dat";
    if (!site || !makeStore(path))
    {
        state.SkipWithError("the store could not be made");
        return;
    }
    double textSeconds = 0, parseSeconds = 0, waitedMs = 0;
    int hands = 0;
    size_t textHands = 0;
    for (auto _ : state)
    {
        int64_t now = 4000000000000LL;
        StoreSnapshot::Clock clock = StoreSnapshot::Clock::real();
        // The clock moves only when the feeder sleeps: a wait of 250 ms adds 250 to now and to
        // waitedMs and returns at once. The feeder sees the time pass, so its waits end as they
        // would in real use. Both lambdas hold references, so now is declared before the feeder
        // and outlives it.
        clock.now = [&now] { return now; };
        clock.sleep = [&now, &waitedMs](int ms) {
            now += ms;
            waitedMs += ms;
        };
        MicroGamingHandHistoryFeeder feeder(false);
        feeder.setClock(clock);
        feeder.moveProcessed(false);
        SmartPointer<HandHistory> parser = site->getHandHistory();
        HandHistoryDatabase builder;
        builder.listenTo(parser.get(), false, false);
        hands = 0;
        textHands = 0;
        double parsing = 0;
        // The lines go to the parser as the feeder makes them, as in an import; the time in
        // the parser and the builder is taken apart from the feeder's.
        auto parse = [&](const wxString& l) {
            // Hands are counted in the text as well as in the builder, so a shortfall shows
            // whether the feeder or the parser lost them.
            if (l.StartsWith("** Game ID "))
                ++textHands;
            const auto at = std::chrono::steady_clock::now();
            parser->nextLine(l);
            // One line can make the parser queue others, and these can queue more, so the queue is
            // emptied before the next line. A queued line feed stands for an empty line and is
            // passed on as one.
            while (parser->hasLine())
            {
                const wxString queued = parser->popLine();
                parser->nextLine(queued == "\n" ? wxString() : queued);
            }
            // Tested after each line, with the builder reset at once, so that a finished hand is
            // counted a single time.
            if (builder.isHandComplete())
            {
                ++hands;
                builder.reset(false, true, true, true);
            }
            parsing += seconds(at);
        };
        const auto allStart = std::chrono::steady_clock::now();
        wxString error;
        feeder.loadFile(path, true, error);
        wxString line;
        // Lines already loaded are taken first; when they run out, readMore brings the next
        // portion, until the feeder is complete or cannot go on. The '\0' turns off wxSplit's
        // escape character, so a backslash in the text stays as it is.
        for (;;)
        {
            while (feeder.getNextLine(line))
                parse(line);
            if (feeder.isComplete() || !feeder.canProcessNow())
                break;
            for (const wxString& l : wxSplit(feeder.readMore(), '\n', '\0'))
                parse(l);
        }
        const double all = seconds(allStart);
        // The feeder's share is what remains: with 20 s in all and 12 s in the parser and builder,
        // 8 s go to the text.
        textSeconds += all - parsing;
        parseSeconds += parsing;
    }
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    state.counters["text_hands"] = static_cast<double>(textHands);
    // Both counts start from zero in each iteration, so this judges the last one, while the
    // seconds add up over all and are divided by n below.
    if (hands != kStoreHands)
        state.SkipWithError(("hands read to their end: " + std::to_string(hands) + " of " + std::to_string(textHands) +
                             " in the text")
                                .c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["text_s"] = textSeconds / n;
    state.counters["parse_s"] = parseSeconds / n;
    state.counters["text+parse_s"] = (textSeconds + parseSeconds) / n;
    // The rate of the parser and builder alone, without the feeder's time.
    state.counters["parse_hands/s"] = kStoreHands * n / parseSeconds;
    state.counters["text_hands"] = static_cast<double>(textHands);
    // Kept apart from the measured seconds, because these waits were counted and not slept.
    state.counters["waits_s"] = waitedMs / 1000.0 / n;
}
BENCHMARK(BM_MicroGamingStoreTextAndParse100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
