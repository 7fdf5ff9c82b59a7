// What the user interface remembers between runs, in GuiSettings.cfg.
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>

#include "Core/Digests.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Points the settings at a temporary user folder for one test.
class UserFolder
{
public:
    UserFolder() { Options::setUserDirectory(m_dir.path()); }
    // This body runs before m_dir is destroyed, so the settings have left the folder by the time
    // the folder object goes.
    ~UserFolder() { Options::setUserDirectory(wxString()); }
    const TestSupport::TempDir& dir() const { return m_dir; }

private:
    TestSupport::TempDir m_dir;
};
}

// Tests that need no real window. The member m_user gives each test an empty user folder, so the
// interface settings file does not exist until the first setter writes it, and a whole-file
// comparison shows exactly what the test stored.
class UiSettingsTest : public ::testing::Test
{
protected:
    std::string guiBytes() const { return TestSupport::readFile(GuiOptions::getConfigFile()); }
    void writeGui(const std::string& bytes) const
    {
        ASSERT_TRUE(TestSupport::writeFile(GuiOptions::getConfigFile(), bytes));
    }

    UserFolder m_user;
};

TEST_F(UiSettingsTest, EverythingGoesToItsOwnFileBesideTheMainSettings)
{
    EXPECT_EQ(GuiOptions::getConfigFile(), Options::getConfigDirectory() + "/GuiSettings.cfg");
    GuiOptions::setString("Grid", "Sort", "Name");
    GuiOptions::setBoolean("Grid", "Wrap", true);
    GuiOptions::setInteger("Grid", "Rows", -12);
    GuiOptions::setMinimizeToTray(true);
    // Groups and keys stand in the order of their first write, booleans are stored as Y, and the
    // minimize setting goes to group General of this file.
    EXPECT_EQ(guiBytes(), "[Grid]\nSort=Name\nWrap=Y\nRows=-12\n[General]\nMinimizeToTray=Y\n");
    EXPECT_FALSE(wxFileExists(Options::getDefaultConfigFile()));

    EXPECT_EQ(GuiOptions::getString("Grid", "Sort", "x"), "Name");
    EXPECT_TRUE(GuiOptions::getBoolean("Grid", "Wrap", false));
    EXPECT_EQ(GuiOptions::getInteger("Grid", "Rows", 0), -12);
    EXPECT_TRUE(GuiOptions::getMinimizeToTray());
    EXPECT_EQ(GuiOptions::getString("Grid", "Missing", "dflt"), "dflt");
}

TEST_F(UiSettingsTest, NamedSettingsAndTheirDefaults)
{
    EXPECT_FALSE(GuiOptions::getMinimizeToTray());
    EXPECT_FALSE(GuiOptions::getWindowMaximized("Main"));
    EXPECT_TRUE(GuiOptions::sideBarShown("Reports", "Filters"));
    // The splitter has no default of its own: the caller passes the size to use when nothing is
    // stored.
    EXPECT_EQ(GuiOptions::getSplitterSize("Reports", "Left", 220), 220);
    EXPECT_EQ(GuiOptions::themeDeck(), "Default");
    EXPECT_EQ(GuiOptions::themeReplayer(), "Default");
    EXPECT_EQ(GuiOptions::themeIcm(), "Default");
    EXPECT_FALSE(GuiOptions::needsResizerExecutor());

    GuiOptions::setWindowMaximized("Main", true);
    // The extra argument turns the getter into the setter. False is written out as N, because an
    // absent key reads as shown and deleting it would bring the bar back.
    GuiOptions::sideBarShown("Reports", "Filters", false);
    GuiOptions::setSplitterSize("Reports", "Left", 310);
    GuiOptions::themeDeck("Four Colour");
    GuiOptions::themeReplayer("Felt");
    GuiOptions::themeIcm("Dark");
    EXPECT_EQ(guiBytes(), "[WindowInfo]\nMainMaximized=Y\n"
                          "[SideBars]\nReports.Filters.Shown=N\n"
                          "[Splitters]\nReports.Left=310\n"
                          "[Theme]\nDeck=Four Colour\nReplayer=Felt\nIcm=Dark\n");
    EXPECT_TRUE(GuiOptions::getWindowMaximized("Main"));
    EXPECT_FALSE(GuiOptions::sideBarShown("Reports", "Filters"));
    EXPECT_EQ(GuiOptions::getSplitterSize("Reports", "Left", 220), 310);
    EXPECT_EQ(GuiOptions::themeDeck(), "Four Colour");
    EXPECT_EQ(GuiOptions::themeReplayer(), "Felt");
    EXPECT_EQ(GuiOptions::themeIcm(), "Dark");

    // The resizer flag has no setter: it is switched on by editing the file.
    GuiOptions::setString("Resizing", "NeedsExecutor", "Y");
    EXPECT_TRUE(GuiOptions::needsResizerExecutor());
}

TEST_F(UiSettingsTest, ReadsPositionsAndSizesFromTwoNumbers)
{
    struct Case
    {
        const char* stored;
        int first;
        int second;
    };
    // Each text is split at the first comma and both parts are read as numbers; without a comma
    // the whole text serves for both, so "300" gives 300 and 300.
    const Case cases[] = {
        {"640,480", 640, 480},
        {" 640 , \t480 ", 640, 480}, // blanks around each number
        {"300", 300, 300},           // no comma: both from the whole text
        {"-20,15", -20, 15},
        {"abc,12", 0, 12},            // a part that is no number reads as 0
        {"7,", 7, 0},
        {"1,2,3", 1, 23},             // split at the first comma; "2,3" reads without its comma
    };
    for (const Case& c : cases)
    {
        // The window name is followed by "Size" or "Pos" to form the key, and the same text goes
        // under both, since sizes and positions are expected to parse alike.
        GuiOptions::setString("WindowInfo", "ProbeSize", c.stored);
        GuiOptions::setString("WindowInfo", "ProbePos", c.stored);
        // No case expects -5, so a value the getter failed to set would show up.
        int w = -5;
        int h = -5;
        GuiOptions::getWindowSize("Probe", w, h);
        int x = -5;
        int y = -5;
        GuiOptions::getWindowPosition("Probe", x, y);
        EXPECT_EQ(w, c.first) << c.stored;
        EXPECT_EQ(x, c.first) << c.stored;
        EXPECT_EQ(h, c.second) << c.stored;
        EXPECT_EQ(y, c.second) << c.stored;
    }

    // Nothing stored: the caller's values stay.
    int w = 11;
    int h = 22;
    GuiOptions::getWindowSize("Never", w, h);
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 22);
}

TEST_F(UiSettingsTest, MinimizedPositionsAndEmptySizesAreNotStored)
{
    // Windows parks a minimized window at -32000, and storing that would reopen the window off
    // screen. One such coordinate is enough to drop the pair, as one zero is for a size.
    GuiOptions::setWindowPosition("Main", -32000, 10);
    GuiOptions::setWindowPosition("Main", 10, -32000);
    GuiOptions::setWindowSize("Main", 0, 300);
    GuiOptions::setWindowSize("Main", 300, 0);
    // All four calls were dropped before writing, so the file was not even created.
    EXPECT_FALSE(wxFileExists(GuiOptions::getConfigFile()));

    // One more than -32000 counts as a real position. Negative coordinates have to be kept, since
    // a monitor left of the main one has them.
    GuiOptions::setWindowPosition("Main", -31999, 5);
    GuiOptions::setWindowSize("Main", 1024, 768);
    EXPECT_EQ(guiBytes(), "[WindowInfo]\nMainPos=-31999,5\nMainSize=1024,768\n");
}

TEST_F(UiSettingsTest, ReportColumnWidthsNeedBothNamesAndIgnoreLineBreaks)
{
    // Something stored under the key an empty column would give must not be read.
    GuiOptions::setInteger("ReportColumnWidths", "Report-Sessions.", 999);
    GuiOptions::setInteger("ReportColumnWidths", "Report-.Hands", 999);
    EXPECT_EQ(GuiOptions::getReportColumnWidth("Sessions", "", 80), 80);
    EXPECT_EQ(GuiOptions::getReportColumnWidth("", "Hands", 80), 80);

    // The snapshot still holds the two planted values of 999, so it would also reveal a setter
    // that overwrote them with 120.
    const std::string before = guiBytes();
    GuiOptions::setReportColumnWidth("Sessions", "", 120);
    GuiOptions::setReportColumnWidth("", "Hands", 120);
    EXPECT_EQ(guiBytes(), before);

    // Settings are stored one to a line, so a line break inside a key would split it. The breaks
    // are removed without a blank in their place: "Net\nWon" becomes "NetWon".
    GuiOptions::setReportColumnWidth("My\r\nSessions", "Net\nWon", 140);
    EXPECT_EQ(GuiOptions::getReportColumnWidth("MySessions", "NetWon", 80), 140);
    EXPECT_EQ(GuiOptions::getInteger("ReportColumnWidths", "Report-MySessions.NetWon", 0), 140);
}

TEST_F(UiSettingsTest, RememberedFoldersFallBackToTheDocumentsFolder)
{
    const wxString documents = Options::getUserDocumentsDirectory();
    EXPECT_EQ(GuiOptions::directory("BackupDirectory"), documents);
    EXPECT_EQ(GuiOptions::getSupportBundleDirectory(), documents);

    const wxString folder = m_user.dir().file("backups");
    // The folder has to exist, because directory checks the stored path when it is read and not
    // only when it is set.
    ASSERT_TRUE(wxMkdir(folder));
    GuiOptions::directory("BackupDirectory", folder);
    GuiOptions::setSupportBundleDirectory(folder);
    EXPECT_EQ(GuiOptions::directory("BackupDirectory"), folder);
    EXPECT_EQ(GuiOptions::getSupportBundleDirectory(), folder);

    // A folder deleted meanwhile gives the documents folder; the stored text stays. The
    // support-bundle folder is returned as stored.
    ASSERT_TRUE(wxRmdir(folder));
    EXPECT_EQ(GuiOptions::directory("BackupDirectory"), documents);
    EXPECT_EQ(GuiOptions::getString("Directories", "BackupDirectory", ""), folder);
    EXPECT_EQ(GuiOptions::getSupportBundleDirectory(), folder);
}

TEST_F(UiSettingsTest, MessageOptOutsAreKeyedByTheDigestOfTheText)
{
    const wxString message = "Delete the selected hands?\nThis cannot be undone.";
    EXPECT_FALSE(GuiOptions::messageOptOut(message));
    GuiOptions::messageOptOut(message, true);
    EXPECT_TRUE(GuiOptions::messageOptOut(message));
    // The key is "OptOut:" plus the MD5 digest, so a message of any length, even with line breaks,
    // fits into a single key.
    EXPECT_TRUE(GuiOptions::getBoolean("Messages", "OptOut:" + Md5::generateChecksum(message), false));
    // Any change of the text is another message.
    EXPECT_FALSE(GuiOptions::messageOptOut(message + " "));
    EXPECT_FALSE(GuiOptions::messageOptOut("delete the selected hands?\nThis cannot be undone."));

    GuiOptions::messageOptOutClear(message);
    EXPECT_FALSE(GuiOptions::messageOptOut(message));
    // The group heading disappears together with its last key.
    EXPECT_EQ(guiBytes().find("Messages"), std::string::npos);
}

// Window geometry applied to and taken from real windows.
class GuiOptionsWindowTest : public GuiFixture
{
protected:
    // As a member of the derived class it is created after the GuiFixture part and destroyed
    // before it.
    UserFolder m_user;
};

TEST_F(GuiOptionsWindowTest, AppliesAndSavesTheSizeOfARealWindow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Sizes", wxPoint(40, 50), wxSize(320, 240));
    frame->Show();
    // Showing and resizing may take effect only after events are handled, so the test waits for
    // the size before it goes on.
    pumpUntil([&] { return frame->GetSize() == wxSize(320, 240); });
    const wxPoint position = frame->GetPosition();

    // Nothing stored, and a stored width of -1: the window stays as it is.
    GuiOptions::applyWindowSize("Probe", frame);
    GuiOptions::setString("WindowInfo", "ProbeSize", "-1,300");
    GuiOptions::applyWindowSize("Probe", frame);
    // Handling events first gives an unwanted resize the chance to show. The height of 300 must
    // not be applied either: a width of -1 rules out the whole pair.
    pumpEvents();
    EXPECT_EQ(frame->GetSize(), wxSize(320, 240));

    GuiOptions::setWindowSize("Probe", 500, 360);
    GuiOptions::applyWindowSize("Probe", frame);
    EXPECT_TRUE(pumpUntil([&] { return frame->GetSize() == wxSize(500, 360); }));
    // Only the size is applied; the position, read once the window had settled, stays the same.
    EXPECT_EQ(frame->GetPosition(), position);

    frame->SetSize(wxSize(410, 280));
    pumpUntil([&] { return frame->GetSize() == wxSize(410, 280); });
    // Saving under another name keeps the 500 by 360 stored for "Probe" from passing as the
    // result.
    GuiOptions::saveWindowSize("Other", frame);
    int w = 0;
    int h = 0;
    GuiOptions::getWindowSize("Other", w, h);
    EXPECT_EQ(w, 410);
    EXPECT_EQ(h, 280);
    // Destroy only schedules a top-level window for deletion, so events are handled once more to
    // let it go before the fixture ends.
    frame->Destroy();
    pumpEvents();
}
