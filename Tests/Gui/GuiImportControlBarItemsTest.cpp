// The import page's two control-bar items over the program's registered sites and the
// real import status log: the sites item with its launch and configure commands (the
// fake PokerStars client's launcher run for real, the configuration dialog opened for
// real), and the import status item with its shared numbers, its refresh rule on a clock
// of the test's own, its times and the maintenance pulse.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "ImportPageDriver.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Core/FileFunctions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/Import/cbiImportInfo.h"
#include "Gui/Import/cbiImportSites.h"
#include "Gui/Import/wdImportConfig.h"
#include "Import/ImportStatus.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/ProgramSites.h"

using ImportPageDriver::click;

namespace
{
// The std::string copies the bytes before the temporary buffer from utf8_str() goes away at the
// end of the statement; a pointer from data() must not be kept beyond it.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

} // namespace

// Starts with registered sites and an empty temporary client folder, so PokerStars has no launcher
// until a test calls installClient(). PokerStarsCommon is reset after each change to the client's
// files or settings and again after the frame closes.
class GuiImportSitesItem : public ControlFrameFixture
{
protected:
    GuiImportSitesItem()
        : ControlFrameFixture(
              {.title = "sites item", .at = {40, 40}, .size = {280, 320}, .ownUserFolder = true, .receiver = true})
    {
    }
    void beforeFrame() override
    {
        ProgramSites::registerAll();
        Options::setString("Site.PokerStars", "ClientFolder", m_client.path());
        // The StarsApp entry matches the StarsApp.app folder that installClient() creates later,
        // so the two names have to change together.
        TestSupport::writeFile(Options::getConfigDirectory() + "/PokerStars.cfg",
                               "[Installv2]\n1=Stars|Stars|a|b|c|StarsApp|Stars/user.ini\n");
        PokerStarsCommon::resetForTests();
    }
    void afterClose() override { PokerStarsCommon::resetForTests(); }

    // The fake client: an application folder whose launcher leaves a mark.
    wxString installClient()
    {
        const wxString app = m_client.path() + "/Applications/StarsApp.app";
        vnMkPath(app);
        const wxString launcher = app + "/AppRun";
        // The script writes its own path, $0, into the mark file, so a test can tell both that the
        // launcher ran and under which path it was started. The quotes keep a path with spaces in
        // one piece.
        EXPECT_TRUE(TestSupport::writeFile(launcher, "#!/bin/sh\necho \"$0\" > \"" + utf8(m_mark) + "\"\n"));
        // A newly written file normally has no execute permission, and without it the script could
        // not be started as a program.
        wxFileName(launcher).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        PokerStarsCommon::resetForTests();
        return app;
    }

    // The dialog the command opens, as it shows: the site list's active site id.
    int configuredSite(const std::function<void()>& command)
    {
        // Stays -1 if no dialog appears, which matches no site id, so the caller's comparison
        // fails.
        int shown = -1;
        // Queued before the command runs, because a modal dialog holds the command until it is
        // closed. The dialog's own event loop runs this function, which reads the active site and
        // ends the dialog, and only then does command() return.
        wxTheApp->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wdImportConfig*>(window); dialog && dialog->IsModal())
                {
                    shown = dialog->lstSites->getActiveSiteId();
                    dialog->EndModal(wxID_CANCEL);
                }
        });
        command();
        return shown;
    }

    TestSupport::TempDir m_client;
    TestSupport::TempDir m_marks;
    // Initialized from m_marks, so it must stay declared after it. The file does not exist until
    // the fake launcher writes it, and it lies outside the client folder, so a test can remove the
    // client without touching it.
    wxString m_mark = m_marks.file("launched");
};

TEST_F(GuiImportSitesItem, LaunchIsOfferedOnlyWithALaunchEntryAndRunsTheClientsLauncher)
{
    auto* item = new cbiImportSites(m_panel, wxID_ANY);
    item->SetSize(260, 300);
    EXPECT_EQ(item->getName(), "Poker Sites & Networks");
    EXPECT_EQ(item->getSiteList()->getActiveSiteId(), 400) << "the first automatic-import site (iPoker Network)";
    EXPECT_FALSE(item->getLaunchButton()->IsEnabled()) << "no iPoker client on this computer";
    item->getSiteList()->selectSite("PokerStars");
    // Calls the selection handler directly with the site id, so the launch button's state is
    // worked out for PokerStars before it is checked.
    item->lstSelected(100);
    EXPECT_EQ(item->getSiteList()->getActiveSiteId(), 100);
    EXPECT_FALSE(item->getLaunchButton()->IsEnabled()) << "no PokerStars client on this computer";
    click(item->getLaunchButton());
    // Gives a launcher started by mistake time to leave its mark before its absence is checked.
    pumpEvents(200);
    EXPECT_FALSE(wxFileExists(m_mark));

    const wxString app = installClient();
    // PokerStars is already the selected row, so the handler is called again by hand to make the
    // button take notice of the newly installed client.
    item->lstSelected(100);
    EXPECT_TRUE(item->getLaunchButton()->IsEnabled());
    click(item->getLaunchButton());
    // The launcher is a separate process, so its mark is waited for, up to five seconds. The
    // assertion stops the test here because the file's contents are read next.
    ASSERT_TRUE(pumpUntil([&] { return wxFileExists(m_mark); }, 5000)) << "the launcher ran";
    EXPECT_EQ(TestSupport::readFile(m_mark), utf8(app) + "/AppRun\n");

    // A selection of a site without an entry turns it off again.
    wxFileName::Rmdir(app, wxPATH_RMDIR_RECURSIVE);
    PokerStarsCommon::resetForTests();
    item->getSiteList()->selectSite("PSI");
    EXPECT_EQ(item->getSiteList()->getActiveSiteId(), 110);
    EXPECT_FALSE(item->getLaunchButton()->IsEnabled());
}

TEST_F(GuiImportSitesItem, LaunchCommandsRunAsArgumentVectors)
{
    TestSupport::TempDir folder;
    struct Case
    {
        wxString command;
        std::vector<wxString> argv;
    };
    // An existing folder becomes the AppRun path inside it. The other command must come back whole
    // as one argument: its spaces, semicolon and tilde would mean something to a shell, and
    // splitting there would run something else.
    const Case cases[] = {
        {folder.path(), {folder.path() + "/AppRun"}},
        {"/opt/client/run client; rm -rf ~", {"/opt/client/run client; rm -rf ~"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(utf8(c.command));
        EXPECT_EQ(cbiImportSites::launchArguments(c.command), c.argv);
    }
}

TEST_F(GuiImportSitesItem, ConfigureDoubleClickAndTheContextMenuOpenTheDialogAtTheSite)
{
    auto* item = new cbiImportSites(m_panel, wxID_ANY);
    item->SetSize(260, 300);
    vnSiteList* list = item->getSiteList();
    list->selectSite("PSI");
    EXPECT_EQ(configuredSite([&] { click(item->getConfigureButton()); }), 110);
    // The list was last set to PSI (110), so a result of 100 can only come from the id passed in,
    // not from the earlier selection.
    EXPECT_EQ(configuredSite([&] { item->lstActivated(100); }), 100) << "the double-clicked row's site";
    list->selectSite("PokerStars");
    // The menu event carries a command id but no site, so the expected 100 has to come from the
    // list's selection.
    wxCommandEvent menu(wxEVT_MENU, cbiImportSites::ID_MENU_CONFIGURE);
    EXPECT_EQ(configuredSite([&] { item->GetEventHandler()->ProcessEvent(menu); }), 100);

    // A popup menu that is not attached to a menu bar belongs to the caller, so the test frees it.
    std::unique_ptr<wxMenu> popup(item->createMenu());
    ASSERT_EQ(popup->GetMenuItemCount(), 2u);
    EXPECT_EQ(popup->FindItemByPosition(0)->GetId(), 9287);
    EXPECT_EQ(popup->FindItemByPosition(0)->GetItemLabelText(), "Configure");
    EXPECT_EQ(popup->FindItemByPosition(1)->GetId(), 9288);
    // No client is installed in this test, so the enabled entry shows that the menu does not
    // follow the button's state.
    EXPECT_TRUE(popup->FindItemByPosition(1)->IsEnabled()) << "Launch is always offered there";
}

TEST_F(GuiImportSitesItem, AHiddenSiteLeavesTheListAtOnce)
{
    auto* item = new cbiImportSites(m_panel, wxID_ANY);
    vnSiteList* list = item->getSiteList();
    // Starts from a row other than the first, so that the later active id of 400 shows that the
    // rebuild moved the selection.
    list->selectSite("PSI");
    // Only the setting is changed; the test makes no call on the list, which has to pick up the
    // change itself while events are pumped.
    ImportOptions::hidden(100, true);
    pumpEvents(100);
    std::vector<int> shown;
    vnReportCtrl* grid = list->getGrid();
    // Walks the rows in display order and keeps the shown ones, reading the site id as text from
    // column 0. The comparison therefore checks the order as well as the set of sites.
    for (int row = 0; row < grid->getRowCount(); ++row)
        if (grid->isShownRowID(grid->getRowID(row)))
            shown.push_back(wxAtoi(grid->getDataIndex(row, 0)));
    EXPECT_EQ(shown, (std::vector<int>{400, 200, 110})) << "neither the hidden site nor one without automatic import";
    EXPECT_EQ(list->getActiveSiteId(), 400) << "the first row is active after the rebuild";
    ImportOptions::hidden(100, false);
}

// ---- The import status item ----

class GuiImportInfoItem : public ControlFrameFixture
{
protected:
    GuiImportInfoItem()
        : ControlFrameFixture(
              {.title = "import status item", .at = {40, 40}, .size = {280, 400}, .ownUserFolder = true, .receiver = true})
    {
    }
    // The clock is replaced before the items are created, so they run on m_now from the start.
    // Both items come from one creator, which is what makes them share one set of numbers.
    void addControls() override
    {
        m_status = new vnImportStatus(m_panel, wxID_ANY);
        m_status->Hide();
        m_previousClock = cbiImportInfo::setClock([this] { return m_now; });
        m_creator = std::make_unique<cbiImportInfoCreator>();
        m_first = dynamic_cast<cbiImportInfo*>(m_creator->create(m_panel));
        m_second = dynamic_cast<cbiImportInfo*>(m_creator->create(m_panel));
    }
    // The items go before the creator whose container they share. The clock is put back last,
    // because the replacement captures this fixture and must not outlive it.
    void beforeClose() override
    {
        m_first->Destroy();
        m_second->Destroy();
        m_creator.reset();
        cbiImportInfo::setClock(m_previousClock);
    }
    // Usable only while m_creator is set, that is, between addControls() and beforeClose().
    cbiImportInfoContainer& info() { return *m_creator->getContainer(); }

    vnImportStatus* m_status = nullptr;
    std::unique_ptr<cbiImportInfoCreator> m_creator;
    cbiImportInfo* m_first = nullptr;
    cbiImportInfo* m_second = nullptr;
    // The time in milliseconds as the items see it. It stands still until a test adds to it, so
    // refresh intervals are exact and do not depend on the machine's speed.
    int64_t m_now = 1000000;
    cbiImportInfo::Clock m_previousClock;
};

TEST_F(GuiImportInfoItem, ANewItemShowsNotImportingAndBothItemsShareTheNumbers)
{
    for (cbiImportInfo* item : {m_first, m_second})
    {
        EXPECT_EQ(item->getName(), "Import Status");
        EXPECT_EQ(item->getIconName(), "Icons/import_none.png");
        EXPECT_EQ(item->getIcon()->GetToolTipText(), "Not Getting Hands");
        EXPECT_EQ(item->getHandsField()->GetValue(), "0");
        EXPECT_EQ(item->getErrorsField()->GetValue(), "0");
        EXPECT_FALSE(item->isProgressShown());
    }
    EXPECT_EQ(m_creator->getName(), "Import Status");
    EXPECT_EQ(m_creator->getDescription(), "Reports information on the current import status");
    ASSERT_EQ(m_creator->getWords().getCount(), 1);
    EXPECT_EQ(m_creator->getWords()[0], "import");

    m_status->notifyBeginAuto();
    for (int i = 0; i < 1000; ++i)
        m_status->signal_hand.emit();
    m_status->signal_duplicate.emit();
    m_status->signal_error.emit("PokerStars", "bad", "");
    m_status->signal_tourney_summary_detail.emit("", "", "", 0);
    // The clock stood still during the signals above. Moving it 200 ms passes the 100 ms limit, so
    // the next hand refreshes the fields with everything counted so far: 1000 + 1 hands, shown as
    // "1,001".
    m_now += 200;
    m_status->signal_hand.emit();
    for (cbiImportInfo* item : {m_first, m_second})
    {
        EXPECT_EQ(item->getIconName(), "Icons/import_auto.png");
        EXPECT_EQ(item->getIcon()->GetToolTipText(), "Get While Playing");
        EXPECT_EQ(item->getHandsField()->GetValue(), "1,001");
        EXPECT_EQ(item->getDuplicatesField()->GetValue(), "1");
        EXPECT_EQ(item->getErrorsField()->GetValue(), "1");
        EXPECT_EQ(item->getSummariesField()->GetValue(), "1");
        EXPECT_FALSE(item->isProgressShown()) << "no progress while playing";
    }
    EXPECT_EQ(info().warnings, 0);
}

TEST_F(GuiImportInfoItem, NumberChangesRefreshAtMostEveryHundredMilliseconds)
{
    m_status->notifyBeginManual(); // a state change: at once
    EXPECT_EQ(m_first->getIconName(), "Icons/import_manual.png");
    EXPECT_TRUE(m_first->isProgressShown());
    // Ten steps of 5 ms add up to 50 ms since the refresh at the beginning, so the hands are
    // counted but not yet shown.
    for (int i = 0; i < 10; ++i)
    {
        m_now += 5;
        m_status->signal_hand.emit();
    }
    EXPECT_EQ(m_first->getHandsField()->GetValue(), "0") << "ten hands within 50 ms wait";
    m_now += 51; // 101 ms after the last refresh
    // This signal sets the total instead of adding to it: after the ten hands above the field
    // shows 11, not 21.
    m_status->signal_hand_count.emit(11);
    EXPECT_EQ(m_first->getHandsField()->GetValue(), "11");
    EXPECT_EQ(m_second->getHandsField()->GetValue(), "11") << "every item refreshes, not only the first one reached";
    m_now += 100;
    m_status->signal_hand_count.emit(12);
    EXPECT_EQ(m_first->getHandsField()->GetValue(), "11") << "exactly 100 ms is not more than 100 ms";
    // The clock has not moved since the held-back 12, so it is the state change that brings the
    // number to the screen.
    m_status->notifyEnd();
    EXPECT_EQ(m_first->getHandsField()->GetValue(), "12") << "the end shows the last numbers";
    EXPECT_EQ(m_first->getRemainingField()->GetValue(), "Complete");
    EXPECT_EQ(m_first->getGauge()->GetValue(), 100);
    EXPECT_EQ(m_first->getIconName(), "Icons/import_none.png");
}

TEST_F(GuiImportInfoItem, SpeedElapsedAndRemainingTimes)
{
    struct Case
    {
        const char* name;
        int elapsed;
        int percent;
        int hands;
        const char* speed;
        const char* elapsedText;
        const char* remaining;
    };
    // Remaining time is elapsed * (100 - percent) / percent: 30 s at 25 % gives 30 * 75 / 25 = 90
    // s. It needs at least 15 s elapsed and a percentage above zero, otherwise the field says
    // "Calculating". Speed is whole hands per second, so 6 hands in 60 s show as 0, and zero
    // elapsed time also gives 0.
    const Case cases[] = {
        {"30 s at 25 %", 30000, 25, 300, "10 h/s", "0:00:30", "0:01:30"},
        {"one millisecond short of 15 s", 14999, 50, 0, "0 h/s", "0:00:14", "Calculating"},
        {"15 s exactly", 15000, 50, 15, "1 h/s", "0:00:15", "0:00:15"},
        {"no progress yet", 60000, 0, 6, "0 h/s", "0:01:00", "Calculating"},
        {"no time passed", 0, 10, 5, "0 h/s", "0:00:00", "Calculating"},
        {"an hour, two minutes, three seconds", 3723000, 50, 3723, "1 h/s", "1:02:03", "1:02:03"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        info().importingManual = true;
        info().percent = c.percent;
        info().hands = c.hands;
        info().duplicates = 0;
        info().timeStart = 100;
        // The times are set in the shared container, not through the clock; the start of 100 makes
        // sure that the difference counts and not the last time alone.
        info().timeLast = 100 + c.elapsed;
        // The numbers were written without any signal, so the item has to be told to refresh.
        m_first->update(true);
        EXPECT_EQ(utf8(m_first->getSpeedField()->GetValue()), c.speed);
        EXPECT_EQ(utf8(m_first->getElapsedField()->GetValue()), c.elapsedText);
        EXPECT_EQ(utf8(m_first->getRemainingField()->GetValue()), c.remaining);
    }
    info().percent = 45;
    m_first->update(true);
    EXPECT_EQ(m_first->getGauge()->GetValue(), 45);
    EXPECT_EQ(m_first->getGauge()->GetToolTipText(), "45% complete");
    // At 1 % the elapsed time would be multiplied by 99, far beyond the int range, and -1 stands
    // for no result.
    EXPECT_EQ(cbiImportInfo::remainingTime(INT32_MAX, 1), -1) << "beyond a 32-bit int it is not computed";
}

TEST_F(GuiImportInfoItem, MaintenancePulsesEveryTwoSecondsUntilItEnds)
{
    m_status->notifyBeginManual();
    m_status->notifyBeginDBMaint();
    EXPECT_TRUE(info().isPulsing());
    EXPECT_EQ(info().percent, 100);
    EXPECT_EQ(m_first->getRemainingField()->GetValue(), "...");
    EXPECT_EQ(m_first->getGauge()->GetToolTipText(), "Performing database maintenance...");

    // A second begin replaces the pulse; the first one stops.
    m_status->notifyBeginDBMaint();
    EXPECT_TRUE(info().isPulsing());

    // Counting starts after both begins, so the refreshes they cause are not included.
    int refreshes = 0;
    SlotContainer slots;
    struct Counter
    {
        int* count;
        void changed(bool) { ++*count; }
    } counter{&refreshes};
    slots.addSlot(info().signal_changed.connect(
        new Slot_1_MemFunc<Counter, bool>(&info().signal_changed, &counter, &Counter::changed)));
    // The pulse runs in real time, not on m_now, which this test leaves alone; hence the real
    // waits here and below.
    ASSERT_TRUE(pumpUntil([&] { return refreshes >= 1; }, 4000)) << "a pulse within 2000 ms";
    // The two begins came right after each other, so a surviving first pulse would arrive close to
    // the second one and raise the count to 2 within this half second.
    pumpEvents(500);
    EXPECT_EQ(refreshes, 1) << "one pulse per period: the replaced pulse thread stopped";

    m_status->notifyEndDBMaint();
    EXPECT_FALSE(info().isPulsing());
    // Read after the end notification, so a refresh caused by the end itself is not mistaken for a
    // pulse.
    const int stopped = refreshes;
    // Longer than the 2000 ms period, so a pulse still running would show up.
    pumpEvents(2500);
    EXPECT_EQ(refreshes, stopped) << "no pulse after the end of the maintenance";

    m_status->notifyEnd();
    EXPECT_EQ(m_first->getRemainingField()->GetValue(), "Complete");
    EXPECT_EQ(m_first->getGauge()->GetValue(), 100);
    // The end of the import leaves the maintenance text in place; it does not change to a
    // percentage.
    EXPECT_EQ(m_first->getGauge()->GetToolTipText(), "Performing database maintenance...");
}
