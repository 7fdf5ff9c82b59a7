// The pages of RunItOnce and of the converted sites on screen, built through the site
// interfaces the program registers and the page makers it installs: the folders they show
// and store, what Auto-Detect says and does, the converter notice page with its link, the
// button bar's name per site, and the Chico page's alert and converter folders.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/Converted/AdvancedPokerToolsConfigPanel.h"
#include "Gui/Sites/RunItOnce/RunItOnceConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"
#include "Sites/ProgramSites.h"
#include "Sites/RunItOnce/RunItOnceInterface.h"
#include "Sites/RunItOnce/RunItOnceOptions.h"

namespace
{
std::vector<wxString> list(const Array<wxString>& folders)
{
    return std::vector<wxString>(folders.begin(), folders.end());
}

// The reverse of list(), so rows and expected values can be written as vectors.
Array<wxString> array(const std::vector<wxString>& folders)
{
    Array<wxString> result;
    for (const wxString& folder : folders)
        result.add(folder);
    return result;
}

// Builds the pages of several sites in one frame. Message boxes are recorded, not shown, and
// answered with m_answer, so a test can choose the reply to a question.
class GuiRunItOnceConfigPanel : public ControlFrameFixture
{
protected:
    GuiRunItOnceConfigPanel()
        : ControlFrameFixture({.title = "site pages", .at = {40, 40}, .size = {700, 600}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        // Points the Chico client folder at a temporary directory of the test, so the result does
        // not depend on what is installed on the machine.
        Options::setString("Site.Chico", "ClientFolder", m_client.path());
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + ": " + request.message);
            return m_answer;
        });
    }
    // The handler refers to the fixture, so the previous one returns before the fixture goes away.
    void beforeClose() override { CoreHooks::setMessageDialog(m_previous); }

    // Builds the site's page as a child of the panel. The cast gives null for a page of another
    // type, and so does an unregistered site, hence the assertions after each call.
    template <typename Page>
    Page* page(int siteId)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
        EXPECT_NE(site, nullptr);
        return site ? dynamic_cast<Page*>(site->getConfiguration(m_panel)) : nullptr;
    }
    static void autoDetect(vnDirList* list)
    {
        wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
        list->btnAutoDetect(detect);
    }
    // A folder of the test's own that exists.
    wxString folder(const wxString& name)
    {
        const wxString path = m_folders.file(name);
        vnMkPath(path);
        return path;
    }
    // The Chico converter's configuration naming one output folder (none: no file).
    void converterWrites(const wxString& outDir)
    {
        const wxString cfg = AdvancedPokerToolsOptions::converterConfigFolder();
        vnMkPath(cfg);
        // An older file is removed first, so an empty outDir really leaves the converter without a
        // configuration.
        wxRemoveFile(cfg + "/BetonConverter.json");
        if (!outDir.empty())
        {
            // A failed assertion here ends only this helper, not the test that called it.
            ASSERT_TRUE(TestSupport::writeFile(cfg + "/BetonConverter.json",
                                               "{\"outDir\": \"" + outDir.utf8_string() + "\"}"));
        }
    }

    TestSupport::TempDir m_client;
    TestSupport::TempDir m_folders;
    CoreHooks::MessageDialogFn m_previous;
    std::vector<wxString> m_boxes;
    // Read each time a box is answered, so a change in the middle of a test applies to the next
    // box.
    int m_answer = wxOK;
};
}

TEST_F(GuiRunItOnceConfigPanel, RunItOnceShowsStoresAndDetectsNothing)
{
    RunItOnceConfigPanel* empty = page<RunItOnceConfigPanel>(RunItOnceInterface::SITE_ID);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(list(empty->dirList()->getDirectories()).empty());
    empty->Destroy();

    const wxString a = folder("a");
    // Stored before the page is built, because the page takes its folders from the options at that
    // point.
    RunItOnceOptions::handHistoryDirectories(array({a}));
    RunItOnceConfigPanel* panel = page<RunItOnceConfigPanel>(RunItOnceInterface::SITE_ID);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(list(panel->dirList()->getDirectories()), std::vector<wxString>{a});
    autoDetect(panel->dirList());
    EXPECT_EQ(m_boxes, std::vector<wxString>{"Not Found: Unable to locate RunItOnce directories"});
    // Unlike the Revolution page, a search that finds nothing leaves the listed folder in place.
    EXPECT_EQ(list(panel->dirList()->getDirectories()), std::vector<wxString>{a});
    EXPECT_EQ(list(RunItOnceOptions::handHistoryDirectories()), std::vector<wxString>{a}) << "stored again";

    // Removing the last folder stores the emptied list.
    panel->dirList()->getListBox()->SetSelection(0);
    wxCommandEvent remove(wxEVT_BUTTON, vnDirList::ID_REMOVE);
    panel->dirList()->btnRemove(remove);
    // The stored "-" marks a list emptied on purpose; a setting that was never written would give
    // the empty default.
    EXPECT_EQ(Options::getString(RunItOnceOptions::GROUP, "HandHistoryDirectory", ""), "-");
    panel->Destroy();
}

TEST_F(GuiRunItOnceConfigPanel, ConverterPagesNoticeLinkAndBarPerSite)
{
    struct Row
    {
        int siteId;
        const char* name;
        const char* product;
    };
    // Each row pairs a site with the name used in its texts and setting and with the path that
    // follows PRODUCT_HOST in the link.
    const Row rows[] = {
        {Adda52Interface::SITE_ID, "Adda52", "/products/Adda52Converter"},
        {PokerBaaziInterface::SITE_ID, "PokerBaazi", "/products/BaaziConverter"},
        {SpartanInterface::SITE_ID, "Spartan", "/products/SpartanConverter"},
        {VbetInterface::SITE_ID, "Vbet", "/products/VbetConverter"},
    };
    const wxString kept = folder("kept");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The folders are kept per site name, so each row stores its own before its page is
        // opened.
        AdvancedPokerToolsOptions::handHistoryDirectories(array({kept}), row.name);
        AdvancedPokerToolsConfigPanel* panel = page<AdvancedPokerToolsConfigPanel>(row.siteId);
        ASSERT_NE(panel, nullptr);
        // The bar's name carries the site, which keeps the four bars apart; with one shared name a
        // page recorded for one site could decide what another opens on.
        EXPECT_EQ(panel->buttonBar()->GetName(), wxString::Format("BBar-%s-Cfg", row.name));
        ASSERT_EQ(panel->buttonBar()->getPageCount(), 2);
        EXPECT_EQ(panel->buttonBar()->getPage(0).title, "IMPORTANT!");
        EXPECT_EQ(panel->buttonBar()->getPage(1).title, "Directories Configuration");
        // The active page is settled only once pending events have run, so the test pumps them
        // until the title matches.
        ASSERT_TRUE(pumpUntil([&] { return panel->buttonBar()->getActivePageTitle() == "IMPORTANT!"; }))
            << "a bar without a recorded page opens on the notice";
        EXPECT_EQ(panel->converterLink()->GetLabel(), wxString::Format("%s Hand Converter", row.name));
        EXPECT_EQ(panel->converterLink()->GetURL(), wxString(AdvancedPokerToolsInterface::PRODUCT_HOST) + row.product);
        // The converted sites offer no seat choices.
        auto* seats = dynamic_cast<vnConfigPanelPrefSeatCombo*>(panel->seatPanel());
        ASSERT_NE(seats, nullptr);
        // Either no combo box at all or one without entries will do.
        EXPECT_TRUE(seats->getCombo() == nullptr || seats->getCombo()->GetCount() == 0);

        // Boxes add up over the rows, so the list is emptied before each search.
        m_boxes.clear();
        autoDetect(panel->dirList());
        EXPECT_EQ(m_boxes, std::vector<wxString>{wxString::Format(
                               "No %s Skins Detected: No %s skins were detected on this computer.", row.name, row.name)});
        EXPECT_EQ(list(panel->dirList()->getDirectories()), std::vector<wxString>{kept});
        EXPECT_EQ(list(AdvancedPokerToolsOptions::handHistoryDirectories(row.name)), std::vector<wxString>{kept});
        panel->Destroy();
    }
}

TEST_F(GuiRunItOnceConfigPanel, ChicoAlertAndConverterFolders)
{
    // With no converter file and an empty client folder there is no sign of Chico, which is what
    // brings up the alert.
    converterWrites(wxString());
    EXPECT_EQ(ChicoConfigPanel::getAlert(), "Chico does not appear to be installed.");
    ChicoConfigPanel* missing = page<ChicoConfigPanel>(ChicoInterface::SITE_ID);
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->alertText(), nullptr);
    EXPECT_EQ(missing->alertText()->GetLabel(), "Chico does not appear to be installed.");
    m_boxes.clear();
    autoDetect(missing->dirList());
    EXPECT_EQ(m_boxes, std::vector<wxString>{"Not Found: Unable to locate Chico directories"});
    missing->Destroy();

    // The converter's folder follows the stored ones, twice when it is stored too.
    const wxString out = folder("out");
    const wxString mine = folder("mine");
    converterWrites(out);
    // Only mine and out are stored here. Reading them back through the same function adds the
    // converter's folder at the end without looking for duplicates, hence out appears twice.
    chicoHandHistoryDirectories(array({mine, out}));
    ChicoConfigPanel* panel = page<ChicoConfigPanel>(ChicoInterface::SITE_ID);
    ASSERT_NE(panel, nullptr);
    // A converter folder is enough for the page to go without the alert.
    EXPECT_EQ(panel->alertText(), nullptr);
    EXPECT_EQ(list(chicoHandHistoryDirectories()), (std::vector<wxString>{mine, out, out}));
    EXPECT_EQ(list(panel->dirList()->getDirectories()), (std::vector<wxString>{mine, out, out}));
    panel->Destroy();

    // Auto-Detect: the converter's folder in another letter case counts as listed.
    wxString upper = out;
    upper.MakeUpper();
    // Stores just the upper-case spelling, while the converter still names the folder as it was
    // created.
    chicoHandHistoryDirectories(array({upper}));
    ChicoConfigPanel* again = page<ChicoConfigPanel>(ChicoInterface::SITE_ID);
    ASSERT_NE(again, nullptr);
    m_boxes.clear();
    // Yes would replace the stored spelling, so a wrongly asked question would also show in the
    // stored list and not only in m_boxes.
    m_answer = wxYES;
    autoDetect(again->dirList());
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    // Reads the setting without the converter's folder being added, so the first entry is the
    // stored one, in its own spelling.
    EXPECT_EQ(list(AdvancedPokerToolsOptions::handHistoryDirectories("Chico")).front(), upper);
    again->Destroy();

    // With nothing stored the converter's folder is taken without a question.
    AdvancedPokerToolsOptions::handHistoryDirectories(Array<wxString>(), "Chico");
    ChicoConfigPanel* fresh = page<ChicoConfigPanel>(ChicoInterface::SITE_ID);
    ASSERT_NE(fresh, nullptr);
    m_boxes.clear();
    autoDetect(fresh->dirList());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(list(fresh->dirList()->getDirectories()), std::vector<wxString>{out});
    fresh->Destroy();
}

// The detection flow's merge as the pages run it: folders listed in another letter case
// ask nothing; /a and /b listed with /B and /c found give /a, /b, /c on No and /B, /c on Yes.
TEST_F(GuiRunItOnceConfigPanel, DetectedFoldersKeptReplacedOrAppended)
{
    // One case: the folders listed and found, the reply given if a question comes, the expected
    // list and whether a question is expected.
    struct Row
    {
        const char* what;
        std::vector<wxString> listed;
        std::vector<wxString> found;
        int answer;
        std::vector<wxString> result;
        bool asked;
    };
    // In the first row "/B" matches "/b", so nothing is new and the reply is never used. Where
    // "/c" is new, No keeps the listed spelling "/b" and adds only "/c", while Yes takes the found
    // list whole and drops "/a". An empty list has nothing to lose, so the last row takes "/c"
    // unasked despite its No.
    const Row rows[] = {
        {"already listed in another case", {"/a", "/b"}, {"/B"}, wxYES, {"/a", "/b"}, false},
        {"No appends", {"/a", "/b"}, {"/B", "/c"}, wxNO, {"/a", "/b", "/c"}, true},
        {"Yes replaces", {"/a", "/b"}, {"/B", "/c"}, wxYES, {"/B", "/c"}, true},
        {"nothing listed", {}, {"/c"}, wxNO, {"/c"}, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Set anew for each row, as the callback only ever turns it on.
        bool asked = false;
        const Array<wxString> result = SiteConfigPanels::mergeDetected(
            array(row.listed), array(row.found), true,
            [&] {
                asked = true;
                return row.answer == wxYES;
            },
            [] {});
        EXPECT_EQ(list(result), row.result);
        // Checked apart from the result, since a needless question could still end in the right
        // list.
        EXPECT_EQ(asked, row.asked);
    }
}
