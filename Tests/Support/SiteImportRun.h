#pragma once

// An import run into the fixture's database "Main", as the storing tests of every site use
// it: whole files read by the feeder and parser of the site the program registers at start
// (then builder and writer, as an import reads them), or hand records placed in the builder
// one at a time; and a tally of every outcome the run gives back, with each hand turned
// down named by file and hand, and the money of each hand handed to the writer judged.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Sites/ProgramSites.h"
#include "Support/SiteTestKit.h"

namespace SiteImportRun
{
using ImportRun = SmartPointer<HandHistoryDatabaseImport>;

struct Tally
{
    int completed = 0;   // hands the builder completed and the run was given
    int notImported = 0; // of those, marked not to be imported
    int refused = 0;     // hands turned down: by an error, or by a warning no finished hand followed
    int stored = 0;
    int duplicates = 0;
    int errors = 0;
    int summaries = 0;
    std::vector<std::string> errorTexts;
    // Each hand the builder refused: "<file>: #<hand> (Line #n): <message>", without the
    // hand when the parser had not begun one (a header it refused).
    std::vector<std::string> refusals;
    std::vector<std::string> warnings; // every warning, named the same way
    // The hands handed to the writer whose money does not add up: "#<hand>: why".
    std::vector<std::string> moneyFaults;
    int judged = 0;          // hands whose money was judged
    std::string openError;   // the feeder could not open the file
};

inline std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Takes every outcome the run has ready.
inline void drain(HandHistoryDatabaseImport& run, Tally& tally)
{
    for (;;)
    {
        wxString text;
        const int code = run.checkResults(text);
        if (code == 1)
            return;
        if (code == 2)
            ++tally.stored;
        else if (code == 6)
            ++tally.duplicates;
        else if (code == 7)
            ++tally.summaries;
        else
        {
            ++tally.errors;
            tally.errorTexts.push_back(std::to_string(code) + ":" + utf8(text));
        }
    }
}

// Hands the run the builder's completed item, as the import's reading loop does. Gives the
// run's code.
inline int dispatch(HandHistoryDatabaseImport& run, Tally& tally)
{
    wxString error;
    const int code = run.process(error);
    if (code == 2 || code == 3 || code == 9)
        ++tally.completed;
    else if (code == 8)
    {
        ++tally.completed;
        ++tally.notImported;
    }
    drain(run, tally);
    return code;
}

// Waits until the run has written and reported everything, then ends it.
inline void finish(ImportRun& run, Tally& tally)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!run->isFlushed() && std::chrono::steady_clock::now() < until)
    {
        drain(*run, tally);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    drain(*run, tally);
    wxString error;
    EXPECT_TRUE(run->processEnd(run, error)) << utf8(error);
    drain(*run, tally);
}

inline ImportRun begin(bool automatic, HandHistoryDatabase& builder, HandHistory* parser)
{
    ImportRun run(new HandHistoryDatabaseImport(automatic));
    run->listenTo(&builder, parser, "Main", "Main");
    wxString error;
    EXPECT_TRUE(run->processBegin(run, 1, error)) << utf8(error);
    return run;
}

// One file of the site imported end to end in manual mode, through the parser and feeder
// of the site the program registers at start. The money of every hand handed to the
// writer is judged within the rounding.
inline Tally importFile(int siteId, const wxString& path, double rounding = 0.01)
{
    Tally tally;
    SiteInterface* site = SiteTestKit::registeredSite(siteId);
    if (!site)
        return tally;
    SmartPointer<HandHistory> parser = site->getHandHistory();
    SmartPointer<HandHistoryFeeder> feeder = site->getHandHistoryFeeder();
    // The corpus is read where it lies: nothing may move it.
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SiteTestKit::MessageWatch watch(*parser);
    ImportRun run = begin(false, builder, parser.get());
    parser->setFileName(path);
    parser->initFile(path);
    const std::string file = utf8(path);
    const auto named = [&file](const SiteTestKit::Message& m) {
        std::string at = m.hand.empty() ? std::string() : "#" + m.hand;
        if (!m.where.empty())
            at += (at.empty() ? "" : " ") + m.where;
        return file + ": " + (at.empty() ? std::string() : at + ": ") + m.text;
    };
    wxString error;
    const bool opened = feeder->loadFile(path, true, error);
    if (!opened)
        tally.openError = utf8(error);
    while (opened && !feeder->isComplete() && feeder->canProcessNow())
    {
        feeder->process(parser.get());
        const wxString where = feeder->getInfoProgress();
        watch.stamp(where);
        SiteTestKit::Message refusal;
        if (watch.takeRefusal(builder, where, refusal))
        {
            ++tally.refused;
            tally.refusals.push_back(named(refusal));
        }
        // What the run takes is the builder's record as it stands now: a finished hand,
        // or a summary alone (no hand number).
        const bool finished = builder.complete != 0 && !builder.hand.hand_number.IsEmpty();
        const HandHistoryDatabase::hand_info& hand = builder.hand;
        const int code = dispatch(*run, tally);
        if (code != 1)
            watch.handTaken();
        if (finished && code != 1)
        {
            ++tally.judged;
            const std::string problem = SiteTestKit::judgeMoney(hand, rounding);
            if (!problem.empty())
                tally.moneyFaults.push_back("#" + utf8(hand.hand_number) + ": " + problem);
        }
    }
    watch.finish();
    for (const SiteTestKit::Message& warning : watch.warnings)
        tally.warnings.push_back(named(warning));
    for (const SiteTestKit::Message& drop : watch.dropped)
    {
        ++tally.refused;
        tally.refusals.push_back(named(drop));
    }
    feeder->closeFile();
    finish(run, tally);
    return tally;
}

// Every table of the database as a row count and a digest of all its rows, by name: two
// dumps are equal only when no row of any table was added, removed or changed.
template <typename Query>
std::map<std::string, std::string> dumpTables(Query&& scalar)
{
    std::map<std::string, std::string> dump;
    const std::string names = scalar("SELECT string_agg(table_name, ',' ORDER BY table_name) FROM "
                                     "information_schema.tables WHERE table_schema = 'public' AND "
                                     "table_type = 'BASE TABLE'");
    std::string name;
    std::istringstream list(names);
    while (std::getline(list, name, ','))
        dump[name] = scalar("SELECT count(*) || ' ' || coalesce(md5(string_agg(t::text, E'\\n' ORDER BY t::text)), '') "
                            "FROM \"" + name + "\" t");
    return dump;
}

// The tables whose rows differ between two dumps, with both digests.
inline std::string changedTables(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after)
{
    std::string out;
    for (const auto& [table, digest] : after)
    {
        const auto found = before.find(table);
        if (found == before.end() || found->second != digest)
            out += table + " (" + (found == before.end() ? "new" : found->second) + " -> " + digest + ") ";
    }
    return out;
}

// A hand record handed to the run as if the builder had just completed it.
inline void offer(HandHistoryDatabaseImport& run, HandHistoryDatabase& builder, const HandHistoryDatabase::hand_info& hand,
                  Tally& tally)
{
    HandHistoryDatabase::copyHandInfo(hand, builder.hand);
    builder.complete = 1;
    dispatch(run, tally);
}
} // namespace SiteImportRun
