// The themes dialog and its panels on real theme folders in temporary data and user
// folders: both roots listed, shipped first; the ticks; archives installed and refused;
// the choices stored only by OK.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Themes/wfThemes.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/ZipArchive.h"

using TestSupport::LoggedUserFolder;
using TestSupport::TempDir;

namespace
{
using TestSupport::writeZip;

// The text of the first column in a ticked row. tickedRow compares it exactly, so another icon or
// path would read as no tick.
const char* const kTick = "{IMG:Icons/tick.png}";

// The parent folders are made first, as a theme path is several levels deep and none of them
// exists in a fresh temporary folder.
void makeFile(const wxString& path, const std::string& bytes)
{
    ASSERT_TRUE(vnMkPath(wxFileName(path).GetPath()));
    ASSERT_TRUE(TestSupport::writeFile(path, bytes));
}

// A real 4 by 3 PNG picture.
void makePicture(const wxString& path)
{
    ASSERT_TRUE(vnMkPath(wxFileName(path).GetPath()));
    // wxImage keeps one list of handlers for the whole process, so the PNG handler is added only
    // if another test has not done so. wxImage takes ownership of it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(4, 3);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// A data folder (application folder + "/Data") and a user folder of the test's own.
class GuiThemes : public GuiFixture
{
protected:
    // The old application directory is saved before it is replaced, and the base fixture is set up
    // before either step.
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_oldApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
    }
    // The application directory is a setting shared by the process. Left as it was, it would still
    // point at this test's temporary folder when the next test runs.
    void TearDown() override { Options::setAppDirectory(m_oldApp); }

    // The root of the shipped themes. A theme's part lies in a subfolder, as in
    // Data/Themes/Default/Deck.
    wxString dataThemes() const { return m_app.path() + "/Data/Themes"; }
    // The root of the user's themes, which is also where installTheme unpacks an archive.
    wxString userThemes() const { return m_user.path() + "/Themes"; }

    TempDir m_app;
    // Supplies the user folder and, through logged(), what was written to the log, so a test can
    // check that an error was reported.
    LoggedUserFolder m_user;
    wxString m_oldApp;
};

// The display name of each entry, in order.
std::vector<wxString> names(const Array<wxString>& themes)
{
    std::vector<wxString> result;
    // An entry is "path, tab, name, tab, description". For a path followed by "Classic Deck" and
    // "Four colours", AfterFirst drops the path and BeforeFirst cuts the description, which leaves
    // "Classic Deck".
    for (int i = 0; i < themes.getCount(); ++i)
        result.push_back(themes[i].AfterFirst('\t').BeforeFirst('\t'));
    return result;
}

// Returns -1 when no row is ticked. With two ticks it records a failure and returns the later row,
// so the calling test still goes on.
int tickedRow(vnReportCtrl* grid)
{
    int ticked = -1;
    for (int row = 0; row < grid->getRowCount(); ++row)
    {
        if (grid->getDataIndex(row, 0) == kTick)
        {
            EXPECT_EQ(ticked, -1) << "two ticks";
            ticked = row;
        }
    }
    return ticked;
}
}

TEST_F(GuiThemes, ListsBothRootsShippedFirstWithTheirDescriptions)
{
    makeFile(dataThemes() + "/Default/Deck/Deck.xml",
             "<deck><name>Classic Deck</name><description>Four colours</description></deck>");
    makePicture(dataThemes() + "/Default/Replayer/table.png");
    // A second theme called Default, this time in the user folder and without Deck.xml. It is
    // listed beside the shipped one under its folder name. As it has no Replayer folder, it is
    // missing from the replayer list below.
    makeFile(userThemes() + "/Default/Deck/cards-4.png", "x");
    // The XML breaks off inside the name. The theme must still be listed under its folder name,
    // and the error must reach the log.
    makeFile(userThemes() + "/Broken/Deck/Deck.xml", "<deck><name>");
    makeFile(userThemes() + "/OnlyReplayer/Replayer/table.png", "x");

    const Array<wxString> deck = vnThemePanel::getThemeDirectories("Deck");
    // The three are the shipped Default, the user's Default and Broken. OnlyReplayer has no Deck
    // folder and so does not count.
    ASSERT_EQ(deck.getCount(), 3);
    EXPECT_EQ(deck[0], dataThemes() + "/Default/Deck\tClassic Deck\tFour colours");
    std::vector<wxString> userNames = {names(deck)[1], names(deck)[2]};
    // Sorted before comparing, so the test does not depend on the order in which the user's
    // folders are read; only the shipped entry has a fixed place.
    std::sort(userNames.begin(), userNames.end());
    EXPECT_EQ(userNames, (std::vector<wxString>{"Broken", "Default"}));
    EXPECT_FALSE(m_user.logged("wfThemes (Error)").empty());

    const Array<wxString> replayer = vnThemePanel::getThemeDirectories("Replayer");
    ASSERT_EQ(replayer.getCount(), 2);
    // Compared up to the second tab, which leaves the description open. Neither theme has an XML
    // file for this part, so the folder name serves as display name.
    EXPECT_TRUE(replayer[0].StartsWith(dataThemes() + "/Default/Replayer\tDefault\t"));
    EXPECT_TRUE(replayer[1].StartsWith(userThemes() + "/OnlyReplayer/Replayer\tOnlyReplayer\t"));
}

TEST_F(GuiThemes, InstallsTheNiceAndBlueArchives)
{
    TempDir archives;
    // Named after its top folder.
    writeZip(archives.file("Nice-1.2.zip"), {{"Nice/", ""},
                                                 {"Nice/Deck/", ""},
                                                 {"Nice/Deck/Deck.xml", "<deck><name>Nice</name></deck>"},
                                                 {"Nice/Deck/cards-4.png", "png-bytes"},
                                                 {"Nice/Chips/chip.png", "chip"}});
    // No top folder: named after the archive.
    writeZip(archives.file("Blue.zip"), {{"Replayer/table.png", "blue table"}, {"Deck/cards-4.png", "blue"}});

    wxString name;
    // The second argument turns interaction off, and the name of the installed theme comes back in
    // the third.
    ASSERT_TRUE(vnThemePanel::installTheme(archives.file("Nice-1.2.zip"), false, name));
    // The name comes from the folder "Nice/" inside the archive; the file name would have given
    // "Nice-1.2".
    EXPECT_EQ(name, "Nice");
    EXPECT_EQ(TestSupport::readFile(userThemes() + "/Nice/Deck/cards-4.png"), "png-bytes");
    EXPECT_EQ(TestSupport::readFile(userThemes() + "/Nice/Chips/chip.png"), "chip");

    // Replayer and Deck stand at the top of this archive, so neither is taken for the theme's
    // name. "Blue" comes from Blue.zip, and both folders are put beneath it.
    ASSERT_TRUE(vnThemePanel::installTheme(archives.file("Blue.zip"), false, name));
    EXPECT_EQ(name, "Blue");
    EXPECT_EQ(TestSupport::readFile(userThemes() + "/Blue/Replayer/table.png"), "blue table");
    EXPECT_EQ(TestSupport::readFile(userThemes() + "/Blue/Deck/cards-4.png"), "blue");

    // Installed again without interaction: written over.
    writeZip(archives.file("Blue2.zip"), {{"Blue/readme.txt", "about"}, {"Blue/Deck/cards-4.png", "newer"}});
    // Blue2.zip contains a top folder "Blue", so it meets the theme already installed and
    // cards-4.png changes from "blue" to "newer". A readme beside the part folders is accepted.
    ASSERT_TRUE(vnThemePanel::installTheme(archives.file("Blue2.zip"), false, name));
    EXPECT_EQ(TestSupport::readFile(userThemes() + "/Blue/Deck/cards-4.png"), "newer");

    const std::vector<wxString> deck = names(vnThemePanel::getThemeDirectories("Deck"));
    // A count of one shows that installing over a theme adds no second entry to the list.
    EXPECT_EQ(std::count(deck.begin(), deck.end(), "Nice"), 1);
    EXPECT_EQ(std::count(deck.begin(), deck.end(), "Blue"), 1);
}

TEST_F(GuiThemes, RefusesEntriesThatLeaveTheThemeFolder)
{
    struct Case
    {
        const char* label;
        std::string entry;
    };
    // Read from the user's Themes folder, "Evil/Deck/../../../evil.png" goes down two levels and
    // up three, ending at evil.png in the user folder. "Evil/../../evil.png" ends at the same
    // place, and "../Deck/evil.png" ends in a Deck folder beside Themes. "./Deck/evil.png" does
    // not climb at all and is refused all the same.
    const std::vector<Case> cases = {
        {"parent as theme folder", "../Deck/evil.png"},
        {"climbing out of a part folder", "Evil/Deck/../../../evil.png"},
        {"parent folder after the theme", "Evil/../../evil.png"},
        {"absolute path", "/tmp/Evil/Deck/evil.png"},
        {"backslash separators", "..\\..\\Deck\\evil.png"},
        {"current folder component", "./Deck/evil.png"},
    };
    TempDir archives;
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case gets its own archive, Bad1.zip to Bad6.zip, so none reads the file of the one
        // before.
        const wxString path = archives.file(wxString::Format("Bad%d.zip", ++n));
        // The good entry stands before the bad one. An install that kept what it had unpacked up
        // to the first bad entry would leave the folder "Good" behind.
        writeZip(path, {{"Good/Deck/cards-4.png", "ok"}, {c.entry, "evil"}});
        wxString name;
        EXPECT_FALSE(vnThemePanel::installTheme(path, false, name));
        EXPECT_FALSE(wxDirExists(userThemes() + "/Good")) << "nothing is written";
        EXPECT_FALSE(wxFileExists(m_user.path() + "/evil.png"));
        EXPECT_FALSE(wxFileExists(m_user.path() + "/Deck/evil.png"));
        EXPECT_FALSE(wxFileExists(userThemes() + "/evil.png"));
        EXPECT_FALSE(wxFileExists("/tmp/Evil/Deck/evil.png"));
    }
}

TEST_F(GuiThemes, TicksTheChosenThemesAndSavesOnOkOnly)
{
    makePicture(dataThemes() + "/Default/Deck/cards-4.png");
    makePicture(dataThemes() + "/Default/Replayer/table.png");
    makeFile(userThemes() + "/MyDefault/Deck/Deck.xml", "<deck><name>Mine</name><description>My own</description></deck>");
    // The setting holds the folder name "MyDefault", while the grid shows the name "Mine" from
    // Deck.xml. With an argument the function stores, without one it reads.
    GuiOptions::themeDeck("MyDefault");

    {
        auto* dialog = new wdThemes(nullptr);
        // Panel 1 is the deck, 2 the replayer and 3 the quiz.
        vnThemePanel* deck = dialog->getPanel(1);
        ASSERT_NE(deck, nullptr);
        ASSERT_EQ(deck->getGrid()->getRowCount(), 2);
        // Shipped themes come first, so row 0 is Default and the user's theme is row 1.
        EXPECT_EQ(tickedRow(deck->getGrid()), 1);
        EXPECT_EQ(deck->getGrid()->getDataIndex(1, 1), "Mine");
        EXPECT_EQ(deck->getDescription()->GetValue(), "My own");
        // The replayer and the quiz fall back to Default.
        EXPECT_EQ(tickedRow(dialog->getPanel(2)->getGrid()), 0);
        EXPECT_EQ(tickedRow(dialog->getPanel(3)->getGrid()), 0);

        // Making a row active does not choose it; chooseSelectedRow moves the tick to the active
        // row.
        deck->getGrid()->setActiveRow(0);
        deck->chooseSelectedRow();
        EXPECT_EQ(tickedRow(deck->getGrid()), 0);
        EXPECT_EQ(GuiOptions::themeDeck(), "MyDefault") << "nothing stored before OK";
        dialog->Destroy();
        // Destroy on a top-level window puts off the deletion, so events are pumped to let the
        // first dialog go before the setting is read again.
        GuiFixture::pumpEvents();
    }
    EXPECT_EQ(GuiOptions::themeDeck(), "MyDefault") << "closing without OK stores nothing";

    // The weak reference becomes null when the dialog is deleted, which may happen while events
    // are pumped after OK. A plain pointer could not be tested afterwards.
    wxWeakRef<wdThemes> dialog = new wdThemes(nullptr);
    dialog->Show();
    vnThemePanel* deck = dialog->getPanel(1);
    deck->getGrid()->setActiveRow(0);
    deck->chooseSelectedRow();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog);
    dialog->ProcessWindowEvent(ok);
    GuiFixture::pumpEvents();
    EXPECT_EQ(GuiOptions::themeDeck(), "Default");
    // Nobody chose a replayer theme here: OK also stores the Default that this panel had fallen
    // back to.
    EXPECT_EQ(GuiOptions::themeReplayer(), "Default");
    if (dialog)
        dialog->Destroy();
    GuiFixture::pumpEvents();
}

TEST_F(GuiThemes, AsksAboutInvalidEntriesAndInstallsOnlyOnYes)
{
    TempDir archives;
    const wxString path = archives.file("Nice.zip");
    // The first entry names the theme "Nice", which makes "Other/notes.txt" the stray one. The
    // deck picture comes after it, so its presence tells whether the install went on past the
    // question.
    writeZip(path, {{"Nice/readme.txt", "about"}, {"Other/notes.txt", "stray"}, {"Nice/Deck/cards-4.png", "png"}});

    struct Case
    {
        const char* label;
        int answer;
        bool installed;
    };
    // No has to come first. Both turns use the same archive and user folder, and a picture
    // installed by the Yes turn would still be there when the No turn checks that it is missing.
    for (const Case& c : {Case{"No ends the install", wxNO, false}, Case{"Yes goes on", wxYES, true}})
    {
        SCOPED_TRACE(c.label);
        std::vector<CoreHooks::MessageDialogRequest> boxes;
        const int answer = c.answer;
        const CoreHooks::MessageDialogFn previous =
            CoreHooks::setMessageDialog([&boxes, answer](const CoreHooks::MessageDialogRequest& request) {
                boxes.push_back(request);
                // Only the question about the invalid entry gets the answer of the case; other
                // dialogs, such as the closing message, are answered with wxOK.
                return request.caption == "File error" ? answer : wxOK;
            });
        wxString name;
        const bool result = vnThemePanel::installTheme(path, true, name);
        // Put back before the checks, because a failed ASSERT returns at once and the replacement
        // refers to the local list of boxes.
        CoreHooks::setMessageDialog(previous);

        EXPECT_EQ(result, c.installed);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].message, "Invalid entry:Other/notes.txt in Nice.zip.\nWould you like to continue?");
        EXPECT_EQ(boxes[0].style, wxYES | wxNO | wxICON_ERROR);
        EXPECT_EQ(wxFileExists(userThemes() + "/Nice/Deck/cards-4.png"), c.installed);
        if (c.installed)
        {
            // The message of success is looked for at the end of the list, as the question comes
            // before it.
            EXPECT_EQ(boxes.back().caption, "Theme Installed");
            EXPECT_EQ(boxes.back().message, "Nice has been successfully installed");
        }
    }
}
