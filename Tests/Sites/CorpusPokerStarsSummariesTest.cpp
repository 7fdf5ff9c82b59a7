// Every PokerStars tournament-summary file of the real corpus read by the PokerStars parser
// as an import reads it: nothing may crash, every summary begun must end or be reported,
// and no file may give fewer summaries than it has summary headers. Per file the
// summaries, places and messages are listed.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/strconv.h>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
// What one file gave. Each summary begun ends up in exactly one of complete, reported or silent,
// so begun is always their sum; places and messages are counted whether or not a summary is open.
struct Outcome
{
    int begun = 0;
    int complete = 0; // ended with onTnySumEnd
    int reported = 0; // ended by a warning or an error
    int silent = 0;   // begun and neither ended nor reported
    int places = 0;
    std::map<std::string, int> messages;
};

// Walks the recorded events in order with one flag, open, that is true from a begin until the end
// or message that closes it. Begin, place, end, begin, error gives begun 2, complete 1, reported
// 1, silent 0 and places 1.
Outcome readEvents(const std::vector<wxString>& events)
{
    Outcome o;
    bool open = false;
    for (const wxString& e : events)
    {
        if (e.StartsWith("onTnySumBegin("))
        {
            // A begin while another summary is open means that the earlier one got neither an end
            // nor a message.
            if (open)
                ++o.silent;
            open = true;
            ++o.begun;
        }
        else if (e.StartsWith("onTnySumEnd("))
        {
            // An end counts only for an open summary: after begin, error, end the summary is
            // already reported and must not count as complete too.
            if (open)
                ++o.complete;
            open = false;
        }
        else if (e.StartsWith("onTnySumPlace("))
            ++o.places;
        else if (e.StartsWith("onError(") || e.StartsWith("onWarning("))
        {
            // Only the first message closes and counts a summary; later ones, or those outside a
            // summary, are just listed.
            if (open)
                ++o.reported;
            open = false;
            wxString text = e.BeforeFirst('(') + ": " + e.AfterFirst('(');
            if (text.length() > 90)
                text = text.Left(90) + "...";
            ++o.messages[text.utf8_string()];
        }
    }
    // The last summary has no following begin to expose it, so it is checked here.
    if (open)
        ++o.silent;
    return o;
}

// The first 8192 bytes as text for the recognition check. FromUTF8 gives an empty string for bytes
// that are not valid UTF-8, and the head is then read as CP1252.
wxString leadingText(const std::string& bytes)
{
    const std::string head = bytes.substr(0, 8192);
    wxString text = wxString::FromUTF8(head.data(), head.size());
    if (text.empty() && !head.empty())
        text = wxString(head.data(), wxCSConv("CP1252"), head.size());
    return text;
}

// Summary headers in the raw text, counted without the parser; a row of a tournament list
// is a summary too.
int countHeaders(const std::string& bytes)
{
    int n = 0;
    // Counts occurrences, not lines. No header text is contained in another, so none is counted
    // twice.
    for (const char* header :
         {"PokerStars Tournament #", "PokerStars Tourneo ", "PokerStars Torneo ", "<tr id=\"row_"})
        for (size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 1))
            ++n;
    return n;
}
}

TEST(CorpusPokerStarsSummaries, EverySummaryIsReadCompleteOrReported)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const wxString folder = corpus + "/fpdb/summaries/Stars";
    ASSERT_TRUE(wxDir::Exists(folder)) << folder;

    // The signs as the program's start-up fills them.
    CurrencyManager::m_inst.init();

    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES);
    std::vector<wxString> paths(found.begin(), found.end());
    // The directory listing has no fixed order; sorting keeps the printed table comparable between
    // runs.
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty());

    int totalHeaders = 0;
    int totalComplete = 0;
    int totalReported = 0;
    std::printf("%-72s %5s %5s %5s %5s %7s\n", "file", "hdrs", "begun", "done", "rep", "places");
    for (const wxString& path : paths)
    {
        const std::string name = path.AfterLast('/').utf8_string();
        SCOPED_TRACE(name);
        const std::string bytes = TestSupport::readFile(path);
        ASSERT_FALSE(bytes.empty()) << "cannot read " << name;

        // A new parser and recorder for each file, so no state or events carry over into the next
        // file's counts.
        PokerStarsHandHistory parser;
        ParseEventRecorder recorder(parser);
        recorder.skip("onLine");
        const bool supported = parser.supportsHistory(path, leadingText(bytes));

        HandHistoryFeederText feeder(HandHistoryFeederText::FLAG_DETECT_UTF8 | HandHistoryFeederText::FLAG_DETECT_UTF16 |
                                     HandHistoryFeederText::FLAG_FALLBACK_CP1252);
        // Keeps the feeder from moving the corpus file once it is read.
        feeder.moveProcessed(false);
        parser.setFileName(path);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
        // The second condition ends the loop when the feeder cannot go on although the file is not
        // complete.
        while (!feeder.isComplete() && feeder.canProcessNow())
            feeder.process(&parser);
        feeder.closeFile();

        const Outcome o = readEvents(recorder.events());
        const int headers = countHeaders(bytes);
        std::printf("%-72s %5d %5d %5d %5d %7d%s\n", name.substr(0, 72).c_str(), headers, o.begun, o.complete,
                    o.reported, o.places, supported ? "" : "  (not claimed by supportsHistory)");
        for (const auto& [message, count] : o.messages)
            std::printf("      %3dx %s\n", count, message.c_str());

        EXPECT_EQ(0, o.silent) << "summaries begun without an end or a message";
        EXPECT_EQ(o.begun, o.complete + o.reported);
        // Only claimed files must begin a summary for each header; the others still have to pass
        // the checks above.
        if (supported)
        {
            EXPECT_GE(o.begun, headers) << "summary headers that began no summary";
        }
        totalHeaders += headers;
        totalComplete += o.complete;
        totalReported += o.reported;
    }
    std::printf("total: %d summary headers, %d summaries complete, %d reported\n", totalHeaders, totalComplete,
                totalReported);
}
