// Every PokerStars file of the real corpus (cash, tournament and summary folders) read by
// the PokerStars parser as an import reads it: nothing may crash, every hand begun must end
// either complete or with a message, and no file may give more complete hands than it has
// hand summaries. Per file the hands read and the messages are listed.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/strconv.h>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Sites/StarsCorpus.h"
#include "Support/TestSupport.h"

namespace
{
using StarsCorpus::CorpusFile;
using StarsCorpus::decode;
using StarsCorpus::readCounts;
// What one file gave.
struct Outcome
{
    bool supported = false;
    int complete = 0;   // hands ended with onHandEnd
    int failed = 0;     // hands begun and ended by an error or warning
    int refused = 0;    // messages outside a hand (refused headers, unsupported games)
    int silent = 0;     // hands begun that neither ended nor were reported
    int strayEnds = 0;  // onHandEnd without a hand
    int negativePots = 0;
    std::map<std::string, int> messages;
};

Outcome readEvents(const std::vector<wxString>& events)
{
    Outcome o;
    bool open = false;
    for (const wxString& e : events)
    {
        if (e.StartsWith("onHandBegin("))
        {
            if (open)
                ++o.silent;
            open = true;
        }
        else if (e.StartsWith("onHandEnd("))
        {
            // The pot after rake is never below zero.
            if (e.Mid(10).StartsWith("-"))
                ++o.negativePots;
            if (open)
                ++o.complete;
            else
                ++o.strayEnds;
            open = false;
        }
        else if (e.StartsWith("onError(") || e.StartsWith("onWarning("))
        {
            if (open)
                ++o.failed;
            else
                ++o.refused;
            open = false;
            // The message without its hand number, so that equal messages group.
            wxString text = e.BeforeFirst('(') + ": " + e.AfterFirst('(');
            const int hand = text.Find(" (Hand #");
            if (hand != wxNOT_FOUND)
                text = text.Left(hand);
            if (text.length() > 90)
                text = text.Left(90) + "...";
            ++o.messages[text.utf8_string()];
        }
    }
    if (open)
        ++o.silent;
    return o;
}

wxString leadingText(const std::string& bytes)
{
    const std::string head = bytes.substr(0, 8192);
    wxString text = wxString::FromUTF8(head.data(), head.size());
    if (text.empty() && !head.empty())
        text = wxString(head.data(), wxCSConv("CP1252"), head.size());
    return text;
}
}

TEST(CorpusPokerStars, EveryFileIsReadAndEveryHandAccountedFor)
{
    const wxString folder = TestSupport::corpusDir();
    if (folder.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const std::vector<CorpusFile> files = readCounts(folder);
    ASSERT_FALSE(files.empty()) << "no fpdb-stars-counts.tsv in " << folder;

    // The signs as the program's start-up fills them.
    CurrencyManager::m_inst.init();

    int totalSummaries = 0;
    int totalComplete = 0;
    int totalReported = 0;
    std::printf("%-92s %5s %5s %5s %5s\n", "file", "sum", "read", "fail", "refus");
    for (const CorpusFile& f : files)
    {
        const wxString path = folder + "/" + wxString::FromUTF8(f.path);
        SCOPED_TRACE(f.path);
        const std::string bytes = TestSupport::readFile(path);
        ASSERT_FALSE(bytes.empty()) << "cannot read " << f.path;

        PokerStarsHandHistory parser;
        ParseEventRecorder recorder(parser);
        recorder.skip("onLine");
        Outcome o;
        o.supported = parser.supportsHistory(path, leadingText(bytes));

        // As an import reads a file: the text feeder with the encodings the client writes,
        // and the corpus file left where it is.
        HandHistoryFeederText feeder(HandHistoryFeederText::FLAG_DETECT_UTF8 | HandHistoryFeederText::FLAG_DETECT_UTF16 |
                                     HandHistoryFeederText::FLAG_FALLBACK_CP1252);
        feeder.moveProcessed(false);
        parser.setFileName(path);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
        while (!feeder.isComplete() && feeder.canProcessNow())
            feeder.process(&parser);
        feeder.closeFile();

        const Outcome events = readEvents(recorder.events());
        o.complete = events.complete;
        o.failed = events.failed;
        o.refused = events.refused;
        o.silent = events.silent;
        o.strayEnds = events.strayEnds;
        o.negativePots = events.negativePots;
        o.messages = events.messages;

        std::printf("%-92s %5d %5d %5d %5d%s\n", f.path.substr(0, 92).c_str(), f.summaries, o.complete, o.failed,
                    o.refused, o.supported ? "" : "  (not claimed by supportsHistory)");
        for (const auto& [message, count] : o.messages)
            std::printf("      %3dx %s\n", count, message.c_str());

        // No hand lost without a word, none invented.
        EXPECT_EQ(0, o.silent) << "hands begun without an end or a message";
        EXPECT_EQ(0, o.strayEnds);
        EXPECT_EQ(0, o.negativePots) << "hands whose pot after rake is below zero";
        EXPECT_LE(o.complete, f.summaries) << "more complete hands than hand summaries";
        // Every summary section is a hand read complete or one reported (refused headers
        // and errors); cut-off hands may add reports without a summary. Files the parser
        // does not claim (other networks' "Poker Hand #" texts, PokerStars India) go to
        // other parsers in an import: here they need only pass without harm.
        if (o.supported)
        {
            EXPECT_GE(o.complete + o.failed + o.refused, f.summaries) << "hands lost without a message";
        }
        totalSummaries += f.summaries;
        totalComplete += o.complete;
        totalReported += o.failed + o.refused;
    }
    std::printf("total: %d hand summaries, %d hands read complete, %d reported\n", totalSummaries, totalComplete,
                totalReported);
}
