// The import configuration dialog over the program's registered sites, with the
// PokerStars page the program installs at start, run modally and ended by OK, Cancel or
// the close box as a user would: what it reads, what only OK stores, the page it
// remembers, the site pages and their flags.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnButtonBarButton.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Import/cbiImportSites.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Import/wpImport.h"
#include "Gui/Sites/PokerStars/PokerStarsConfigPanel.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"

namespace
{
// The text of the chosen entry, or an empty string when nothing is chosen; the negative index is
// caught before the cast to unsigned.
wxString selected(vnComboBox* box)
{
    const int index = box->GetSelection();
    return index < 0 ? wxString() : box->GetString(static_cast<unsigned>(index));
}

// The shown site page's options box, or null.
wxImportConfigSiteAuto* shownOptions(wdImportConfig& dialog)
{
    // An entry can have a null page, for a site without anything to configure. The result is null
    // when no page is shown, or when the shown one holds no options box under this id.
    for (const wdImportConfig::site_page& entry : dialog.sitePages)
        if (entry.page && entry.page->IsShown())
            return dynamic_cast<wxImportConfigSiteAuto*>(entry.page->FindWindow(wdImportConfig::ID_SITE_AUTO));
    return nullptr;
}

void check(wxCheckBox* box, bool value)
{
    // SetValue() changes the box without sending an event, so the event a click would cause is
    // sent by hand for the handlers that store the value.
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

// Collects the hidden-changed signal's emissions.
struct HiddenChanges
{
    std::vector<std::pair<int, bool>> seen;
    SlotContainer slots;
    HiddenChanges()
    {
        slots.addSlot(ImportOptions::m_sigHiddenChanged.connect(new Slot_2_MemFunc<HiddenChanges, int, bool>(
            &ImportOptions::m_sigHiddenChanged, this, &HiddenChanges::changed)));
    }
    void changed(int site, bool hidden) { seen.emplace_back(site, hidden); }
};
} // namespace

// A test passes run() a function that works on the dialog during its modal run, then checks the
// settings once the dialog has returned. The settings belong to a user folder of the fixture's
// own.
class GuiImportConfig : public ControlFrameFixture
{
protected:
    GuiImportConfig()
        : ControlFrameFixture({.title = "import configuration", .at = {30, 30}, .size = {300, 200}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        SiteConfigPanels::install();
        // Two databases, so each database box has three entries: the active-database entry at
        // index 0, then "Main" and "Spare".
        DatabaseOptions::name(0, "Main");
        DatabaseOptions::name(1, "Spare");
        // The folder has to exist when a dialog opens, as the box for moving files is expected to
        // be ticked for an existing folder.
        m_processed.emplace();
        ImportOptions::moveProcessedFilesDirectory(m_processed->path());
    }

    // Opens the dialog, lets `act` work on it inside its modal run and returns its end.
    int run(const std::function<void(wdImportConfig&)>& act, const wxString& site = wxString())
    {
        wdImportConfig dialog(m_frame);
        // An empty name leaves the dialog on the page it remembered, which the tests of the
        // remembered page depend on.
        dialog.selectSite(site);
        // Queued now and run by the event loop that ShowModal() starts. The function must end the
        // dialog, or ShowModal() does not return.
        wxTheApp->CallAfter([&] { act(dialog); });
        return dialog.ShowModal();
    }
    static void press(wdImportConfig& dialog, int id)
    {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    std::optional<TestSupport::TempDir> m_processed;
};

TEST_F(GuiImportConfig, ControlsStartFromTheSettings)
{
    struct Case
    {
        const char* storedMode;
        int shownMode;
        const char* played;
        const char* playedShown;
    };
    // An unknown mode is shown as entry 2, the same as "Always". The database name must match
    // exactly: "spare" does not find "Spare" and falls back to the active-database entry, as do an
    // empty name and one that is not configured.
    const Case cases[] = {
        {"Never", 0, "Spare", "Spare"},
        {"Hero", 1, "", "[Current Active Database]"},
        {"Weird", 2, "Gone", "[Current Active Database]"},
        {"Always", 2, "spare", "[Current Active Database]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedMode);
        // Written as raw strings, since the table includes a mode that is not among the known
        // ones.
        Options::setString("Import", "Equity:PreflopEnumeration", c.storedMode);
        Options::setString("Import", "PlayedHandsDatabase", c.played);
        run([&](wdImportConfig& dialog) {
            EXPECT_EQ(dialog.cmbPreflopEnum->GetSelection(), c.shownMode);
            EXPECT_EQ(selected(dialog.cmbPlayedDatabase), c.playedShown);
            ASSERT_EQ(dialog.cmbObservedDatabase->GetCount(), 3u);
            EXPECT_EQ(dialog.cmbObservedDatabase->GetString(0), "[Current Active Database]");
            EXPECT_EQ(dialog.cmbObservedDatabase->GetString(2), "Spare");
            EXPECT_EQ(dialog.txtMoveDirectory->GetValue(), m_processed->path());
            EXPECT_TRUE(dialog.chkMoveFiles->GetValue()) << "the processed-files folder exists";
            EXPECT_TRUE(dialog.chkDetectOnCompletion->GetValue());
            EXPECT_FALSE(dialog.chkOverwriteSummary->GetValue());
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(GuiImportConfig, OnlyOkStoresTheDialogsControlsWhileThePageIsAlwaysRemembered)
{
    Options::setString("Import", "PlayedHandsDatabase", "Gone");
    Options::setString("Import", "ObservedHandsDatabase", "Spare");
    TestSupport::TempDir other;
    wpImport::Hooks hooks;
    // Takes the place of the folder picker: it checks what the dialog asks for, then answers as if
    // the user had chosen the other folder. It refers to locals of this test, so the earlier hooks
    // are put back at the end.
    hooks.chooseDirectory = [&](wxWindow*, const wxString& message, const wxString& folder, wxString& path) {
        EXPECT_EQ(message, "Choose Directory For Processed Files");
        EXPECT_EQ(folder, m_processed->path());
        path = other.path();
        return int(wxID_OK);
    };
    wpImport::Hooks previous = wpImport::setHooks(hooks);
    // The same edits are used for all three endings. Each moves a control away from its stored
    // state, so anything stored too early shows up as a changed setting.
    auto edit = [&](wdImportConfig& dialog) {
        dialog.buttonBar->selectPageByTitle("Tournaments", false);
        dialog.chkMoveFiles->SetValue(false);
        press(dialog, wdImportConfig::ID_BROWSE);
        EXPECT_EQ(dialog.txtMoveDirectory->GetValue(), other.path());
        dialog.chkBySite->SetValue(false);
        dialog.chkDeadCards->SetValue(false);
        dialog.cmbPreflopEnum->SetSelection(0);
        dialog.chkOverwriteSummary->SetValue(true);
        dialog.chkPromptOnClose->SetValue(false);
        dialog.cmbObservedDatabase->SetSelection(0);
    };

    // Both endings must return wxID_CANCEL and leave the settings alone; the loop value just
    // selects how the dialog is ended.
    for (int end : {wxID_CANCEL, wxID_CLOSE})
    {
        SCOPED_TRACE(end);
        EXPECT_EQ(run([&](wdImportConfig& dialog) {
                      edit(dialog);
                      if (end == wxID_CANCEL)
                          press(dialog, wxID_CANCEL);
                      else
                          dialog.Close();
                  }),
                  wxID_CANCEL);
        EXPECT_EQ(ImportOptions::moveProcessedFilesDirectory(), m_processed->path());
        EXPECT_TRUE(ImportOptions::moveProcessedFiles());
        EXPECT_TRUE(ImportOptions::equityHeroDeadCards());
        EXPECT_EQ(ImportOptions::equityPreflopEnumeration(), eEnumHero);
        // The box showed the active-database entry for this unknown name, yet the stored name must
        // survive a cancelled dialog.
        EXPECT_EQ(ImportOptions::playedHandsDatabase(), "Gone");
        EXPECT_EQ(ImportOptions::observedHandsDatabase(), "Spare");
        // Opened without a site name, so the page it shows can only come from what the cancelled
        // dialog remembered.
        run([&](wdImportConfig& dialog) {
            EXPECT_EQ(dialog.buttonBar->getActivePageTitle(), "Tournaments") << "the page shown last is remembered";
            dialog.EndModal(wxID_CANCEL);
        });
    }

    EXPECT_EQ(run([&](wdImportConfig& dialog) {
                  edit(dialog);
                  press(dialog, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(ImportOptions::moveProcessedFilesDirectory(), other.path());
    EXPECT_FALSE(ImportOptions::moveProcessedFiles());
    EXPECT_FALSE(ImportOptions::moveProcessedFilesBySite());
    // The edits leave the by-date box alone, so clearing the by-site box must not carry over to
    // it.
    EXPECT_TRUE(ImportOptions::moveProcessedFilesByDate());
    EXPECT_FALSE(ImportOptions::equityHeroDeadCards());
    EXPECT_EQ(Options::getString("Import", "Equity:PreflopEnumeration", ""), "Never");
    EXPECT_TRUE(ImportOptions::overwriteTournamentSummary());
    EXPECT_FALSE(ImportOptions::promptOnCloseDuringAutoImport());
    // The name was not among the configured databases, so the box stood on the active-database
    // entry, and OK writes that entry as an empty string.
    EXPECT_EQ(ImportOptions::playedHandsDatabase(), "") << "a database no longer configured is stored as active";
    EXPECT_EQ(ImportOptions::observedHandsDatabase(), "") << "the active-database entry is stored empty";
    wpImport::setHooks(previous);
}

TEST_F(GuiImportConfig, SitePagesShowTheSelectedSiteAndOkStoresEverySitesFlags)
{
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    SiteInterface* stars = sites.getInterfaceFromID(100);
    ASSERT_NE(stars, nullptr);
    // Both flags start opposite to what the dialog will be given below, so a stored change cannot
    // be mistaken for the starting state.
    ImportOptions::autoStart(100, true);
    ImportOptions::hidden(100, false);
    HiddenChanges changes;

    run(
        [&](wdImportConfig& dialog) {
            EXPECT_EQ(dialog.buttonBar->getActivePageTitle(), "Site Configuration");
            EXPECT_EQ(dialog.lstSites->getActiveSiteId(), 100);
            // There is one entry for each registered site, with or without a page, so the counts
            // match even though many pages may be null.
            ASSERT_EQ(dialog.sitePages.getCount(), sites.getInterfaceCount(false));
            int withPage = 0;
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
                withPage += entry.page ? 1 : 0;
            EXPECT_GE(withPage, 1);
            wxImportConfigSiteAuto* options = shownOptions(dialog);
            ASSERT_NE(options, nullptr) << "the PokerStars page is shown";
            EXPECT_EQ(options->chkAutoStart->GetLabel(), "Get Hands From Site While Playing");
            EXPECT_TRUE(options->chkAutoStart->GetValue());
            EXPECT_FALSE(options->chkHidden->GetValue());

            // The site's own panel stores at once, whatever the end.
            PokerStarsConfigPanel* panel = nullptr;
            // The site's panel is looked for among the direct children of its page, next to the
            // shared options box.
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
                if (entry.siteId == 100 && entry.page)
                    for (wxWindow* child : entry.page->GetChildren())
                        if (auto* found = dynamic_cast<PokerStarsConfigPanel*>(child))
                            panel = found;
            ASSERT_NE(panel, nullptr);
            // Sets the opposite of the current value, so there is a real change whatever the
            // setting was before.
            check(panel->autoCenterBox(), !PokerStarsOptions::autoCenter());

            // Another site without a page leaves the right side empty.
            dialog.siteSelected(3000);
            // Whether this site has a page depends on what is installed, so that is looked up
            // first. The empty right side is checked only when there is none.
            const bool standardizedPage = [&] {
                for (const wdImportConfig::site_page& entry : dialog.sitePages)
                    if (entry.siteId == 3000)
                        return entry.page != nullptr;
                return false;
            }();
            if (!standardizedPage)
            {
                EXPECT_EQ(shownOptions(dialog), nullptr);
            }
            dialog.siteSelected(100);
            // Fetched again after switching away and back, so the edits go to the page that is now
            // shown.
            options = shownOptions(dialog);
            ASSERT_NE(options, nullptr);
            options->chkAutoStart->SetValue(false);
            options->chkHidden->SetValue(true);
            press(dialog, wxID_CANCEL);
        },
        "PokerStars");
    EXPECT_TRUE(ImportOptions::autoStart(100)) << "Cancel keeps the flags";
    EXPECT_FALSE(ImportOptions::hidden(100));
    // Cancel must not announce anything either, which also means that the later count starts from
    // zero.
    EXPECT_TRUE(changes.seen.empty());
    const bool centred = PokerStarsOptions::autoCenter();

    // Declared outside the lambda because it is compared with the number of signals after the
    // dialog has closed.
    size_t withPage = 0;
    run(
        [&](wdImportConfig& dialog) {
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
                withPage += entry.page ? 1 : 0;
            EXPECT_EQ(dialog.lstSites->getActiveSiteId(), 100);
            wxImportConfigSiteAuto* options = shownOptions(dialog);
            ASSERT_NE(options, nullptr);
            options->chkAutoStart->SetValue(false);
            options->chkHidden->SetValue(true);
            press(dialog, wxID_OK);
        },
        "PokerStars");
    EXPECT_EQ(PokerStarsOptions::autoCenter(), centred) << "the panel's change stays after Cancel";
    EXPECT_FALSE(ImportOptions::autoStart(100));
    EXPECT_TRUE(ImportOptions::hidden(100));
    // Every site with a page has its hidden flag stored and announced, changed or not.
    EXPECT_EQ(changes.seen.size(), withPage);
    EXPECT_NE(std::find(changes.seen.begin(), changes.seen.end(), std::make_pair(100, true)), changes.seen.end());
}

TEST_F(GuiImportConfig, SelectSiteWithAnEmptyOrUnknownName)
{
    // Leaves "Tournaments" as the remembered page, so the second dialog does not start on the page
    // that selecting a site would show.
    run([&](wdImportConfig& dialog) {
        dialog.buttonBar->selectPageByTitle("Tournaments", false);
        dialog.EndModal(wxID_CANCEL);
    });
    run([&](wdImportConfig& dialog) {
        EXPECT_EQ(dialog.buttonBar->getActivePageTitle(), "Tournaments") << "an empty name changes nothing";
        const int before = dialog.lstSites->getActiveSiteId();
        // An unknown name still switches to the site page, but the site that was active there
        // stays active.
        dialog.selectSite("NoSuchSite");
        EXPECT_EQ(dialog.buttonBar->getActivePageTitle(), "Site Configuration");
        EXPECT_EQ(dialog.lstSites->getActiveSiteId(), before);
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(GuiImportConfig, HidingASiteOnOkTakesItOutOfTheSitesItem)
{
    GuiExecutorReceiver receiver(m_frame);
    receiver.setReady();
    auto* item = new cbiImportSites(m_panel, wxID_ANY);
    // Column 0 holds the site id as text. Hidden sites can keep their row in the grid, so rows are
    // filtered by whether their id is shown and not just counted.
    auto shownSites = [&] {
        std::vector<int> shown;
        vnReportCtrl* grid = item->getSiteList()->getGrid();
        for (int row = 0; row < grid->getRowCount(); ++row)
            if (grid->isShownRowID(grid->getRowID(row)))
                shown.push_back(wxAtoi(grid->getDataIndex(row, 0)));
        return shown;
    };
    ASSERT_NE(std::find(shownSites().begin(), shownSites().end(), 100), shownSites().end());
    run(
        [&](wdImportConfig& dialog) {
            wxImportConfigSiteAuto* options = shownOptions(dialog);
            ASSERT_NE(options, nullptr);
            options->chkHidden->SetValue(true);
            press(dialog, wxID_OK);
        },
        "PokerStars");
    // Gives the list time to take in the change before it is read again.
    pumpEvents(100);
    const std::vector<int> shown = shownSites();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), 100), shown.end());
    // The hidden site may not remain the active one, as the user could no longer see what is
    // selected.
    EXPECT_NE(item->getSiteList()->getActiveSiteId(), 100);
    item->Destroy();
    pumpEvents(20);
}

// The menu opens the dialog on a site's page; the user then clicks each tab with the
// pointer, through the window system: each click selects its page, which is shown alone
// below the row of tabs.
TEST_F(GuiImportConfig, EachTabTakesThePointersClickAndShowsItsPageAlone)
{
    run(
        [&](wdImportConfig& dialog) {
            vnButtonBar* bar = dialog.buttonBar;
            // The clicks are real pointer input, so they need buttons that are laid out and a
            // dialog that is visible on the screen.
            ASSERT_TRUE(pumpUntil([&] { return bar->buttonsShown() && dialog.IsShownOnScreen(); }, 5000));
            dialog.Raise();
            pumpEvents(300);
            vnButtonBar::Buttons* row = bar->getButtons();
            wxUIActionSimulator pointer;
            // The dialog opens on "Site Configuration", so that tab comes last. In this order each
            // click has to change the page, and none can pass because its page was already
            // showing.
            for (const char* title : {"Preferences", "Tournaments", "Accounts Configuration", "Site Configuration"})
            {
                SCOPED_TRACE(title);
                // Tabs are found by title, so the test does not depend on their order. A missing
                // title gives -1, which the assertion stops before it is used as an index.
                const int option = [&] {
                    for (int i = 0; i < row->getCount(); ++i)
                        if (row->getOption(i).title == title)
                            return i;
                    return -1;
                }();
                ASSERT_GE(option, 0);
                vnButtonBarButton* tab = row->getOption(option).button;
                // Screen coordinates, because both the window lookup and the simulator work with
                // the whole screen.
                const wxPoint centre = tab->GetScreenRect().GetPosition() + tab->GetSize() / 2;
                EXPECT_EQ(wxFindWindowAtPoint(centre), tab) << "nothing lies over the tab";
                pointer.MouseMove(centre);
                pumpEvents(50);
                pointer.MouseClick();
                // The selection comes through the event queue, so the title is polled until it
                // changes or the time runs out.
                EXPECT_TRUE(pumpUntil([&] { return bar->getActivePageTitle() == title; }, 3000))
                    << "the click selected the page; shown: " << bar->getActivePageTitle();
                pumpEvents(50);
                for (int i = 0; i < bar->getPageCount(); ++i)
                {
                    const vnButtonBar::Page& page = bar->getPage(i);
                    SCOPED_TRACE(page.title.utf8_str().data());
                    // Goes through all the pages, so one left showing from the previous click
                    // fails as well as the wanted one staying hidden.
                    EXPECT_EQ(page.page->IsShown(), page.title == title);
                    if (page.page->IsShown())
                    {
                        // GetBottom() is the last pixel row inside the rectangle. For tabs at 0
                        // with a height of 30 it is 29, and a page directly below starts at 30.
                        EXPECT_GE(page.page->GetScreenRect().GetTop(), row->GetScreenRect().GetBottom())
                            << "the page lies below the tabs";
                        EXPECT_EQ(page.page->GetRect(), bar->getPageArea()) << "and fills the page area";
                    }
                }
            }
            dialog.EndModal(wxID_CANCEL);
        },
        "PokerStars");
}

// A site's panel taller than the dialog's page with this toolkit's controls (the
// PokerStars panel's seating rows and Auto-Center at the default size) is not cut off:
// its page scrolls over the whole panel.
TEST_F(GuiImportConfig, ASitePanelTallerThanThePageScrollsToItsLastRow)
{
    run(
        [&](wdImportConfig& dialog) {
            wxWindow* shown = nullptr;
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
                if (entry.page && entry.page->IsShown() && entry.siteId == 100)
                    shown = entry.page;
            ASSERT_NE(shown, nullptr) << "the PokerStars page is shown";
            auto* scrolled = dynamic_cast<wxScrolledWindow*>(shown);
            ASSERT_NE(scrolled, nullptr);
            wxWindow* autoCenter = nullptr;
            std::vector<wxWindow*> pending(shown->GetChildren().begin(), shown->GetChildren().end());
            // A search through all levels below the page, since the box may be nested several
            // windows deep. Each window taken from the stack adds its children, and the loop ends
            // when the box is found or nothing is left.
            while (!pending.empty() && !autoCenter)
            {
                wxWindow* window = pending.back();
                pending.pop_back();
                if (auto* box = dynamic_cast<wxCheckBox*>(window); box && box->GetLabel() == "Auto-Center")
                    autoCenter = box;
                pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
            }
            ASSERT_NE(autoCenter, nullptr);
            // Where the last row lies in the page's scrolled area, and how far that reaches.
            const int bottom = shown->ScreenToClient(autoCenter->GetScreenPosition()).y +
                               autoCenter->GetSize().GetHeight();
            int unitX = 0, unitY = 0;
            scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
            // A unit of zero would mean that the window does not scroll in that direction, however
            // large its virtual area is.
            EXPECT_GT(unitY, 0) << "the page scrolls vertically";
            EXPECT_LE(bottom, scrolled->GetVirtualSize().GetHeight()) << "the scrolled area holds the last row";
            dialog.EndModal(wxID_CANCEL);
        },
        "PokerStars");
}

// Ignition is read from its files only, yet its page (folders, preferred seats) is listed
// beside the sites that import while playing; a site with neither stays out of the list.
TEST_F(GuiImportConfig, ASiteWithAPageIsListedThoughItDoesNotImportWhilePlaying)
{
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    SiteInterface* ignition = sites.getInterfaceFromID(2700);
    ASSERT_NE(ignition, nullptr);
    ASSERT_FALSE(ignition->supportsAutoImport());
    // Stored as on beforehand, so the test can show that the dialog presents the flag as off
    // anyway and that OK then writes it back as off.
    ImportOptions::autoStart(2700, true);

    run(
        [&](wdImportConfig& dialog) {
            vnReportCtrl* grid = dialog.lstSites->getGrid();
            std::vector<int> listed;
            for (int row = 0; row < grid->getRowCount(); ++row)
                if (grid->isShownRowID(grid->getRowID(row)))
                    listed.push_back(wxAtoi(grid->getDataIndex(row, 0)));
            for (const wdImportConfig::site_page& entry : dialog.sitePages)
            {
                SiteInterface* site = sites.getInterfaceFromID(entry.siteId);
                ASSERT_NE(site, nullptr);
                // The rule is checked in both directions for each site: importing while playing or
                // having a page puts it in the list, and a site with neither must be missing from
                // it.
                const bool expected = site->supportsAutoImport() || entry.page != nullptr;
                EXPECT_EQ(std::find(listed.begin(), listed.end(), entry.siteId) != listed.end(), expected)
                    << "site " << entry.siteId;
            }
            EXPECT_NE(std::find(listed.begin(), listed.end(), 2700), listed.end());
            EXPECT_NE(std::find(listed.begin(), listed.end(), 100), listed.end());

            // Chosen by its name as the menu does, Ignition's page is shown; its switch for
            // getting hands while playing is off and cannot be turned on.
            dialog.selectSite("Ignition");
            EXPECT_EQ(dialog.lstSites->getActiveSiteId(), 2700);
            wxImportConfigSiteAuto* options = shownOptions(dialog);
            ASSERT_NE(options, nullptr) << "the Ignition page is shown";
            EXPECT_FALSE(options->chkAutoStart->GetValue());
            EXPECT_FALSE(options->chkAutoStart->IsEnabled());
            // Just the switch for getting hands while playing is locked; hiding the site remains
            // possible.
            EXPECT_TRUE(options->chkHidden->IsEnabled());
            press(dialog, wxID_OK);
        },
        "PokerStars");
    // The box was off and could not be changed, so OK replaced the stored true with false.
    EXPECT_FALSE(ImportOptions::autoStart(2700));
    EXPECT_FALSE(ignition->supportsAutoImport());
}
