// The PKR text feeder of the automatic import, closed between its operations and reading on
// where it stopped as the client writes more; and the watched-folder importer that hands
// such feeders out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PKR/PKRAutoImporter.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Sites/PKR/PKRHandHistoryFeederText.h"
#include "Sites/PKR/PKROptions.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
// Builds one complete two-player hand, from the table line to the blank line after the end line.
// The number goes into both the start and the end line, so two calls with different numbers give
// two separate hands. The test adds up the sizes of these strings to know the expected file
// length, so the text has to be written to disk unchanged.
std::string pkrHand(const std::string& number)
{
    return "Table #1 - Top Pair\nStarting Hand #" + number +
           "\nStart time of hand: 26 Aug 2011 17:39:25\nGame Type: HOLD'EM\nLimit Type: NO LIMIT\nTable Type: RING\n"
           "Blinds are now $1 / $2\nButton is at seat 1\nSeat 1: Ann - $200\nSeat 2: Bob - $100\n"
           "Moving Button to seat 1\nAnn posts small blind ($1)\nBob posts big blind ($2)\nDealing Cards\n"
           "Ann folds\nBob wins $3\nEnd of Hand #" + number + "\n\n";
}

// Counts over everything recorded so far, since the recorder is not emptied between drains. The
// count therefore grows over the test: 1 after the first hand and 2 after the second.
int handEnds(const ParseEventRecorder& recorder)
{
    int ends = 0;
    for (const wxString& event : recorder.events())
        if (event.StartsWith("onHandEnd"))
            ++ends;
    return ends;
}

// Drives the feeder as the automatic import does, checking that the file is closed after
// every operation.
void drain(PKRHandHistoryFeederText& feeder, HandHistory& parser)
{
    // The bound of 10000 rounds keeps a feeder that goes on reporting work from hanging the test.
    // Running into it fails nothing by itself; the caller's count of hand ends has to show the
    // trouble.
    for (int guard = 0; guard < 10000 && feeder.canProcessNow(); ++guard)
    {
        EXPECT_FALSE(feeder.isOpen());
        feeder.process(&parser);
        EXPECT_FALSE(feeder.isOpen()) << "closed between operations";
    }
}
}

TEST(PKRFeeder, ClosedBetweenOperationsAndReadsOnAsTheFileGrows)
{
    CurrencyManager::m_inst.init();
    TestSupport::TempDir dir;
    const wxString path = dir.file("hands.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, pkrHand("1")));
    PKRHandHistory parser;
    ParseEventRecorder recorder(parser);
    {
        // The feeder is given a pointer to the parser, so it lives in an inner scope and is gone
        // before the recorder, the parser and the temporary folder are.
        PKRHandHistoryFeederText feeder;
        feeder.moveProcessed(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, false, error)) << error.utf8_string();
        // Closing right after the load puts the feeder into the state that drain() expects at the
        // top of its first round.
        feeder.closeFile();
        EXPECT_FALSE(feeder.isOpen());
        EXPECT_EQ(feeder.savedPosition(), 0) << "the feed starts at the first byte";
        EXPECT_FALSE(feeder.isComplete()) << "not complete while closed between operations";
        drain(feeder, parser);
        EXPECT_EQ(handEnds(recorder), 1);

        {
            // Appending leaves the first hand where it is, and binary mode writes each line feed
            // as one byte, which the length check below counts on. The inner block closes the
            // stream, so the new hand is flushed before the feeder looks again.
            std::ofstream out(path.utf8_string(), std::ios::app | std::ios::binary);
            out << pkrHand("2");
        }
        drain(feeder, parser);
        // Starting over from the first byte would read hand 1 a second time and give 3 ends
        // instead of 2.
        EXPECT_EQ(handEnds(recorder), 2) << "the grown file is read on from where the feed stopped";
        EXPECT_EQ(feeder.fileLength(), static_cast<int64_t>(pkrHand("1").size() + pkrHand("2").size()));

        // A file that can no longer be opened gives nothing this round.
        ASSERT_TRUE(wxRemoveFile(path));
        EXPECT_FALSE(feeder.canProcessNow());
    }
}

TEST(PKRAutoImport, WatchesTheFoldersAndHandsOutTheirFiles)
{
    TestSupport::TempDir user;
    // The settings written below go to a temporary user directory instead of the one in normal
    // use.
    Options::setUserDirectory(user.path());
    TestSupport::TempDir first;
    TestSupport::TempDir second;
    ASSERT_TRUE(TestSupport::writeFile(first.file("hands.txt"), pkrHand("1")));
    // Has the same extension as the hand files and lies in a watched folder, so its name has to be
    // what keeps it out of the feeders.
    ASSERT_TRUE(TestSupport::writeFile(first.file("x_site_statistics.txt"), "stats"));
    ASSERT_TRUE(TestSupport::writeFile(second.file("more.txt"), pkrHand("2")));

    {
        // A lone dash stands for no folder, so load() has nothing to watch and must return false
        // with a message for the user.
        Options::setString(PKROptions::GROUP, "HandHistoryDirectory", "-");
        PKRAutoImporter importer;
        wxString error;
        EXPECT_FALSE(importer.load(error));
        EXPECT_EQ(error, "PKR auto-importer needs to be configured.");
    }
    {
        // The semicolon separates two folders, which is why two watches are expected after the
        // load.
        Options::setString(PKROptions::GROUP, "HandHistoryDirectory", first.path() + ";" + second.path());
        PKRAutoImporter importer;
        wxString error;
        ASSERT_TRUE(importer.load(error)) << error.utf8_string();
        EXPECT_EQ(importer.watches().getCount(), 2);
        Array<SmartPointer<HandHistoryFeeder>> feeders;
        importer.getNewFeeders(feeders);
        std::vector<std::string> names;
        for (const SmartPointer<HandHistoryFeeder>& feeder : feeders)
        {
            EXPECT_NE(dynamic_cast<PKRHandHistoryFeederText*>(feeder.get()), nullptr);
            EXPECT_FALSE(feeder->isOpen());
            // The temporary folders have changing paths, so just the file names are compared.
            names.push_back(wxFileName(feeder->getFileName()).GetFullName().utf8_string());
        }
        // The order in which the folders deliver their files is not under test, so the names are
        // sorted before the comparison.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"hands.txt", "more.txt"})) << "statistics files are left out";
        EXPECT_NE(dynamic_cast<PKRHandHistory*>(importer.getHandHistory().get()), nullptr);
        importer.stop();
        EXPECT_EQ(importer.watches().getCount(), 0);
    }
    // Done while `user` still exists, so that Options no longer points to the temporary folder
    // once it is gone.
    Options::setUserDirectory(wxString());
}
