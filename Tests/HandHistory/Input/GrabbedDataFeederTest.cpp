/*
 * Checks how HandHistoryFeederDat turns a file of raw bytes into text lines. The tests write bytes
 * to a temporary folder, load the path and then pull lines one by one. The feeder takes in 4096
 * bytes at a time, so a getNextLine call can return false while input remains; callers loop on
 * canProcessNow and test each result. Other tests cover what becomes of the file when the feeder
 * goes, failed opens and reads, and reading on after closeFile.
 */
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "FeederTestSupport.h"
#include "HandHistory/Input/GrabbedDataFeeder.h"

using namespace FeederTest;

namespace
{
class GrabbedDataFeederTest : public FeederFixture
{
protected:
    wxString write(const std::string& bytes, const wxString& name = "grab.dat")
    {
        const wxString path = m_dir.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        return path;
    }

    // Drains the feeder the way a grabber's thread does.
    static std::vector<wxString> grab(HandHistoryFeederDat& feeder)
    {
        std::vector<wxString> lines;
        wxString line;
        // A false result means no complete line yet, not the end, so it does not leave the loop.
        // The bound turns a feeder that never finishes into a failed comparison instead of a hang.
        for (int i = 0; i < 100000 && feeder.canProcessNow(); ++i)
            if (feeder.getNextLine(line))
                lines.push_back(line);
        return lines;
    }
};
}

TEST_F(GrabbedDataFeederTest, LinesWithoutBlanksOrLineEnds)
{
    struct Case
    {
        std::string bytes;
        std::vector<wxString> lines;
    };
    // Blank lines vanish, and text after the last line feed still counts as a line. In the fourth
    // row 0xE9 opens a UTF-8 sequence that the line feed breaks, so UTF-8 decoding fails; È is
    // that byte in Mac Roman.
    const Case cases[] = {
        {"{\"hand\":1}\r\n\r\n{\"hand\":2}\r\n", {"{\"hand\":1}", "{\"hand\":2}"}},
        {"a\n\n\nb\nlast without line feed", {"a", "b", "last without line feed"}},
        {"caf\xC3\xA9\n", {L"caf\u00e9"}},
        {"Ren\xE9\n", {L"Ren\u00c8"}}, // not UTF-8: the native 8-bit encoding
        {"", {}},
    };
    for (const Case& c : cases)
    {
        HandHistoryFeederDat feeder(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(write(c.bytes), false, error));
        EXPECT_EQ(0u, feeder.bytesRead()) << "nothing is read by loadFile";
        EXPECT_EQ(c.lines, grab(feeder)) << c.bytes;
        EXPECT_EQ(c.bytes.size(), feeder.bytesRead());
        // An empty file yields no lines and is not complete, yet atLastHand holds for it as for
        // the others.
        EXPECT_EQ(!c.bytes.empty(), feeder.isComplete());
        EXPECT_TRUE(feeder.atLastHand(false));
    }
}

// Long lines are not cut where a chunk ends, and a character cut by a chunk end is read
// whole with the next chunk.
TEST_F(GrabbedDataFeederTest, ChunkEndsCutNeitherLinesNorCharacters)
{
    std::string longLine;
    while (longLine.size() < 10000)
        longLine += "\"seat\":\"caf\xC3\xA9 \xF0\x9F\x82\xA1\",";
    // The 4095 letters and byte C3 fill the first 4096-byte chunk, so A9 arrives with the second.
    // The long line is 500 copies of a 20-byte unit, starts at offset 4098 and so runs across the
    // chunk ends at 8192 and 12288.
    std::string bytes = std::string(4095, 'x') + "\xC3\xA9\n" + longLine + "\nend\n";
    HandHistoryFeederDat feeder(false);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(write(bytes), false, error));
    const std::vector<wxString> lines = grab(feeder);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(wxString('x', 4095) + L"\u00e9", lines[0]);
    EXPECT_EQ(wxString::FromUTF8(longLine), lines[1]);
    EXPECT_EQ("end", lines[2]);
    EXPECT_EQ(bytes.size(), feeder.bytesRead());
}

TEST_F(GrabbedDataFeederTest, ProcessFeedsAParser)
{
    HandHistoryFeederDat feeder(false);
    LineParser parser;
    wxString error;
    const wxString path = write("Hand 1\n\nHand 2\n");
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    drain(feeder, parser, 100);
    EXPECT_EQ((std::vector<wxString>{"Hand 1", "Hand 2"}), parser.lines);
    EXPECT_EQ(path, feeder.getFileName());
    EXPECT_EQ("", feeder.getInfoProgress());
}

// The file goes with the feeder only after a clean read of all of it.
TEST_F(GrabbedDataFeederTest, FileIsDeletedOnlyAfterACleanRead)
{
    // The file has 9015 bytes, more than two chunks, so much of it is still unread after the first
    // line.
    const std::string bytes = "Hand 1\n" + std::string(9000, 'y') + "\nHand 2\n";
    struct Case
    {
        const char* name;
        bool removeWhenDone;
        bool drainAll;
        bool deleted;
    };
    const Case cases[] = {
        {"drained.dat", true, true, true},
        {"kept.dat", false, true, false},
        {"unfinished.dat", true, false, false}, // released before all of it was read
    };
    for (const Case& c : cases)
    {
        const wxString path = write(bytes, c.name);
        {
            // The inner block destroys the feeder before the file is looked for; the check below
            // sees what its end has done.
            HandHistoryFeederDat feeder(c.removeWhenDone);
            wxString error;
            ASSERT_TRUE(feeder.loadFile(path, false, error));
            wxString line;
            EXPECT_TRUE(feeder.getNextLine(line));
            if (c.drainAll)
                grab(feeder);
        }
        EXPECT_EQ(c.deleted, !wxFileExists(path)) << c.name;
    }
}

TEST_F(GrabbedDataFeederTest, UnopenableFileStopsTheFeeder)
{
    HandHistoryFeederDat feeder(true);
    wxString error;
    const wxString path = m_dir.file("gone.dat");
    EXPECT_FALSE(feeder.loadFile(path, false, error));
    EXPECT_EQ("Unable to open file: " + path, error);
    EXPECT_TRUE(feeder.isStopped());
    EXPECT_FALSE(feeder.canProcessNow());
}

// A read error after loading (here: the "file" is a folder, which opens but cannot be
// read) stops the feeder, and what it was given is kept.
TEST_F(GrabbedDataFeederTest, ReadErrorStopsTheFeederAndKeepsTheFile)
{
    const wxString folder = m_dir.file("folder.dat");
    ASSERT_TRUE(wxMkdir(folder));
    {
        // Removal is switched on here, so the folder's survival shows that a failed read does not
        // count as a finished one.
        HandHistoryFeederDat feeder(true);
        wxString error;
        if (!feeder.loadFile(folder, false, error))
            GTEST_SKIP() << "this system does not open folders as files";
        if (!feeder.canProcessNow())
            GTEST_SKIP() << "this file system gives folders no size";
        wxString line;
        EXPECT_FALSE(feeder.getNextLine(line));
        EXPECT_TRUE(feeder.isStopped());
        EXPECT_FALSE(feeder.canProcessNow());
    }
    EXPECT_TRUE(wxDirExists(folder)) << "an empty folder would have been removed";
}

TEST_F(GrabbedDataFeederTest, ClosedFeederReopensWhereItStopped)
{
    // The first call takes 4096 of the 5000 letters and finds no line end. After closeFile the
    // next call reopens the file itself and returns the other 904.
    const std::string bytes = std::string(5000, 'a') + "\nsecond\n";
    const wxString path = write(bytes);
    HandHistoryFeederDat feeder(false);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error));
    wxString line;
    ASSERT_FALSE(feeder.getNextLine(line)) << "the first line is longer than one chunk";
    feeder.closeFile();
    EXPECT_FALSE(feeder.isOpen());
    // The buffered text went with closeFile; reading goes on after the first chunk.
    EXPECT_TRUE(feeder.getNextLine(line));
    EXPECT_EQ(wxString('a', 5000 - 4096), line);
    EXPECT_TRUE(feeder.isOpen());
    EXPECT_TRUE(loggedText("HandHistoryFeederText", "File Reopened: " + path));
}
