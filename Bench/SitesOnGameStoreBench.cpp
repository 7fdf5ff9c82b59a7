// A generated OnGame client store of 100,000 cash hands read to its end by the site's
// feeder (the quiet waits and the pause before each hand on an injected clock, counted but
// not slept), then the store text through the registered parser and the hand record
// builder. The counters give the text and parse rates and the wall time the real waits
// would add.
#include <benchmark/benchmark.h>

#include <chrono>

#include <wx/filename.h>
#include <wx/init.h>

#include "Database/SQLiteConnection.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/OnGame/OnGameHandHistory.h"
#include "Sites/OnGame/OnGameHandHistoryFeeder.h"
#include "Sites/ProgramSites.h"

namespace
{
// This must equal the number of rows the WITH RECURSIVE statement in makeStore puts into n. That
// statement has its own literal: it counts from 0 while i < 99999, so i runs from 0 to 99999,
// which is 100,000 rows. Changing one without the other makes the final hand check fail.
constexpr int kStoreHands = 100000;

bool run(SQLiteConnection& db, const wxString& sql)
{
    // Success is judged only by the error text staying empty after the statement.
    wxString error;
    db.execute(sql, error, nullptr);
    return error.empty();
}

// Every hand as the store tests make it: three players, blinds 25/50, checked to the river.
bool makeStore(const wxString& path)
{
    // The connection is local, so it is destroyed on return, before the benchmark opens the same
    // file through the feeder.
    SQLiteConnection db;
    wxString error;
    if (!db.connect(path, error, true))
        return false;
    // Order matters: tables first, then n is filled, and only then the INSERT ... SELECT
    // statements that turn each i into one hand. Hand i = 45000 gets year 2010 + 1 = 2011, month 1
    // + 15 % 12 = 4, day 1 + 450 % 28 = 3 and time 06:00. Days stop at 28, so every date exists in
    // every month. The dates do not rise with i throughout: at 36000 the month falls back to 1
    // while the year is still 2010.
    const char* const schema[] = {
        "CREATE TABLE PokerTable (id TEXT, name TEXT, gameType INTEGER, moneyType INTEGER, maxPlayers INTEGER, ante INTEGER)",
        "CREATE TABLE Hand (id TEXT, dealerPosition INTEGER, rake INTEGER, pot INTEGER, tableID TEXT, endedAtYear INTEGER,"
        " endedAtMonth INTEGER, endedAtDay INTEGER, endedAtHour INTEGER, endedAtMinute INTEGER, endedAtSecond INTEGER)",
        "CREATE TABLE TournamentHand (handID TEXT, tournamentID INTEGER)",
        "CREATE TABLE Tournament (id INTEGER, moneyType INTEGER, entryFeePot INTEGER, entryFeeRake INTEGER,"
        " playerHasBeenKnockedOut INTEGER, startedAtYear INTEGER, startedAtMonth INTEGER, startedAtDay INTEGER,"
        " startedAtHour INTEGER, startedAtMinute INTEGER, startedAtSecond INTEGER, duration INTEGER, name TEXT,"
        " nrOfContestants INTEGER, tournamentType INTEGER)",
        "CREATE TABLE TournamentResult (tournamentID INTEGER, name TEXT, finalPosition INTEGER, winAmount INTEGER)",
        "CREATE TABLE BlindInfo (tableID TEXT, counter INTEGER, amount INTEGER)",
        "CREATE TABLE LimitInfo (tableID TEXT, isNoLimit INTEGER, isPotLimit INTEGER, lowLimit INTEGER, highLimit INTEGER,"
        " round INTEGER)",
        "CREATE TABLE Player (handid TEXT, name TEXT, position INTEGER, relativePosition INTEGER, cash INTEGER,"
        " betamount INTEGER, isActiveUser INTEGER, potShare INTEGER, netResult INTEGER)",
        "CREATE TABLE PlayerCard (handID TEXT, playerName TEXT, cardColor INTEGER, cardValue INTEGER, counter INTEGER)",
        "CREATE TABLE CommunityCard (handID TEXT, cardValue INTEGER, cardColor INTEGER, counter INTEGER)",
        "CREATE TABLE Action (handID TEXT, counter INTEGER, action INTEGER, time INTEGER, amount INTEGER, phase INTEGER,"
        " playerRelativeSeat INTEGER, isActiveUser INTEGER, playerName TEXT)",
        "CREATE INDEX p_hand ON Player(handid)",
        "CREATE INDEX c_hand ON PlayerCard(handID)",
        "CREATE INDEX b_hand ON CommunityCard(handID)",
        "CREATE INDEX a_hand ON Action(handID)",
        "INSERT INTO PokerTable VALUES ('T1', 'Oslo', 0, 1, 6, 0)",
        "INSERT INTO BlindInfo VALUES ('T1', 0, 25)",
        "INSERT INTO BlindInfo VALUES ('T1', 1, 50)",
        "INSERT INTO LimitInfo VALUES ('T1', 1, 0, 50, 100, 0)",
        "CREATE TABLE n (i INTEGER)",
        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 99999) INSERT INTO n SELECT i FROM k",
        "INSERT INTO Hand SELECT 'H' || i, 0, 5, 95, 'T1', 2010 + i / 40000, 1 + (i / 3000) % 12, 1 + (i / 100) % 28,"
        " (i / 60) % 24, i % 60, 0 FROM n",
        "INSERT INTO Player SELECT 'H' || i, 'Ann', 0, 0, 1000, 0, 1, 0, 0 FROM n",
        "INSERT INTO Player SELECT 'H' || i, 'Bob', 1, 1, 1000, 50, 0, 95, 45 FROM n",
        "INSERT INTO Player SELECT 'H' || i, 'Cid', 2, 2, 1000, 50, 0, 0, -50 FROM n",
        "INSERT INTO PlayerCard SELECT 'H' || i, 'Ann', 1, 12, 0 FROM n",
        "INSERT INTO PlayerCard SELECT 'H' || i, 'Ann', 2, 8, 1 FROM n",
        "INSERT INTO PlayerCard SELECT 'H' || i, 'Bob', 3, 11, 0 FROM n",
        "INSERT INTO PlayerCard SELECT 'H' || i, 'Bob', 3, 10, 1 FROM n",
        "INSERT INTO CommunityCard SELECT 'H' || i, 0, 0, 0 FROM n",
        "INSERT INTO CommunityCard SELECT 'H' || i, 3, 1, 1 FROM n",
        "INSERT INTO CommunityCard SELECT 'H' || i, 7, 2, 2 FROM n",
        "INSERT INTO CommunityCard SELECT 'H' || i, 9, 3, 3 FROM n",
        "INSERT INTO CommunityCard SELECT 'H' || i, 1, 0, 4 FROM n",
    };
    // Stops at the first failing statement, since later ones build on the earlier tables.
    for (const char* statement : schema)
        if (!run(db, statement))
            return false;
    // Each row is action, phase, player, amount, all as text so that one format string fits them.
    // The amounts 25 + 50 + 25 make 100, which matches the Hand row's pot of 95 plus its rake of
    // 5, and Bob's net result of 95 - 50 = 45.
    const char* const actions[][4] = {{"3", "0", "Bob", "25"}, {"3", "0", "Cid", "50"}, {"0", "1", "Ann", "0"},
                                      {"2", "1", "Bob", "25"}, {"1", "1", "Cid", "0"},  {"1", "2", "Bob", "0"},
                                      {"1", "2", "Cid", "0"},  {"1", "3", "Bob", "0"},  {"1", "3", "Cid", "0"},
                                      {"1", "4", "Bob", "0"},  {"1", "4", "Cid", "0"},  {"9", "4", "Bob", "0"},
                                      {"0", "4", "Cid", "0"}};
    int counter = 0;
    // One statement writes the same action for all hands, so the 13 rows become 1,300,000. The
    // arguments follow the table's column order, not the array's: a[3], the amount, comes before
    // a[1], the phase. The counter is raised first, so the actions of a hand are numbered 1 to 13.
    for (const auto& a : actions)
        if (!run(db, wxString::Format("INSERT INTO Action SELECT 'H' || i, %d, %s, 0, %s, %s, 0, 0, '%s' FROM n",
                                      ++counter, a[0], a[3], a[1], a[2])))
            return false;
    // The helper table goes last, because the action inserts still select from it.
    return run(db, "DROP TABLE n");
}

double seconds(std::chrono::steady_clock::time_point since)
{
    // The steady clock cannot jump when the system time is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
}

void BM_OnGameStoreTextAndParse100k(benchmark::State& state)
{
    // Static, so wxWidgets stays initialised until the process ends.
    static wxInitializer init;
    ProgramSites::registerAll();
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(OnGameHandHistory::SITE_ID);
    // CreateTempFileName creates a file to reserve a unique name; that file has to go before a
    // folder can take the name.
    const wxString dir = wxFileName::CreateTempFileName("ongame-bench");
    wxRemoveFile(dir);
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    const wxString path = dir + "/Hands.db";
    if (!site || !makeStore(path))
    {
        state.SkipWithError("the store could not be made");
        return;
    }
    // These three add up over all iterations and are divided by their number at the end, while
    // hands and textHands keep only the last pass.
    double textSeconds = 0, parseSeconds = 0, waitedMs = 0;
    int hands = 0;
    size_t textHands = 0;
    for (auto _ : state)
    {
        // Milliseconds, since sleep adds its argument to it. The lambdas hold it by reference, so
        // it is declared before the clock and the feeder and outlives both.
        int64_t now = 4000000000000LL;
        StoreSnapshot::Clock clock = StoreSnapshot::Clock::real();
        clock.now = [&now] { return now; };
        // Moving the time on lets code that compares now() before and after a wait see the wait
        // pass, although nothing sleeps.
        clock.sleep = [&now, &waitedMs](int ms) {
            now += ms;
            waitedMs += ms;
        };
        OnGameHandHistoryFeeder feeder(false);
        // The clock goes in before loadFile, so that waits during loading are counted instead of
        // slept.
        feeder.setClock(clock);
        feeder.moveProcessed(false);
        const auto textStart = std::chrono::steady_clock::now();
        wxString error;
        feeder.loadFile(path, true, error);
        wxString text;
        wxString line;
        // The lines as the feeder hands them to a parser (trailing white space removed),
        // until the store has nothing left.
        for (;;)
        {
            while (feeder.getNextLine(line))
                text += line.Trim(true) + "\n";
            // Reached only when the current lines are used up; either condition ends the reading,
            // otherwise readMore's text is added.
            if (feeder.isComplete() || !feeder.canProcessNow())
                break;
            text += feeder.readMore();
        }
        textSeconds += seconds(textStart);
        textHands = 0;
        // Counts hand headers in the text. This runs between the two time spans, so it is in
        // neither text_s nor parse_s.
        for (size_t at = text.find("(real money), hand #"); at != wxString::npos; at = text.find("(real money), hand #", at + 1))
            ++textHands;

        const auto parseStart = std::chrono::steady_clock::now();
        SmartPointer<HandHistory> parser = site->getHandHistory();
        HandHistoryDatabase builder;
        // The builder has to listen before the first line is fed. It is declared after the parser
        // and so destroyed before it.
        builder.listenTo(parser.get(), false, false);
        hands = 0;
        // The '\0' turns off wxSplit's escape character, so a backslash in the text stays an
        // ordinary character.
        for (const wxString& l : wxSplit(text, '\n', '\0'))
        {
            parser->nextLine(l);
            while (parser->hasLine())
            {
                const wxString queued = parser->popLine();
                // A queued "\n" stands for a blank line, which the split text gives as an empty
                // string.
                parser->nextLine(queued == "\n" ? wxString() : queued);
            }
            if (builder.isHandComplete())
            {
                ++hands;
                builder.reset(false, true, true, true);
            }
        }
        // Covers the splitting, the parser and the builder together.
        parseSeconds += seconds(parseStart);
    }
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    // Compares the last pass only. Together with text_hands it shows where hands were lost: a full
    // text count with a low parse count points to the parser or the builder.
    if (hands != kStoreHands)
        state.SkipWithError(("hands read to their end: " + std::to_string(hands)).c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["text_s"] = textSeconds / n;
    state.counters["parse_s"] = parseSeconds / n;
    state.counters["text+parse_s"] = (textSeconds + parseSeconds) / n;
    // Total hands over total seconds: one iteration parsed in 4 seconds gives 25,000.
    state.counters["parse_hands/s"] = kStoreHands * n / parseSeconds;
    state.counters["text_hands"] = static_cast<double>(textHands);
    state.counters["waits_s"] = waitedMs / 1000.0 / n;
}
// One fixed iteration, reported as wall time. Making the store comes before the loop and is not
// timed.
BENCHMARK(BM_OnGameStoreTextAndParse100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
