// The import page as the running program makes it: the main window's import page, built
// through the page maker the program installs at start, with the user's answers given
// through the page's hooks and the message boxes answered by caption. The button states
// of the disk and e-mail commands, the stop from another thread, the close check, the
// error list with its viewer, and the status-bar icon with its menu.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnControlBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/ImportServices.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/WindowMainMenuIds.h"
#include "Gui/Import/cbiImportInfo.h"
#include "Gui/Import/cbiImportSites.h"
#include "Gui/Import/wpImport.h"
#include "Gui/Import/wpImportErrorViewer.h"
#include "Gui/Import/wpImportStatusBarIcon.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManual.h"
#include "Import/LookupServices.h"
#include "Import/ImportStatus.h"
#include "Sites/ProgramSites.h"
#include "ImportPageDriver.h"
#include "WindowMainFixture.h"

using namespace WindowMainFixture;
using namespace ImportPageDriver;

namespace
{
// The Errors page's button in the page bar that holds the error list.
bool errorsButtonShown(wpImport* page)
{
    // Without a bar around the error list, or without an entry for it in that bar (a negative
    // index), the button counts as not shown.
    vnButtonBar* bar = vnButtonBar::getWindowButtonBar(page->getErrorList());
    if (!bar)
        return false;
    vnButtonBar::Buttons* buttons = bar->getButtons();
    const int option = buttons->findOption(page->getErrorList());
    return option >= 0 && buttons->getOption(option).shown;
}

} // namespace

// The tests steer the page through the public members. The hooks read source, files, directory and
// fileAnswer at the time of the call, so a test sets them before it clicks. The other members,
// such as bells, asked and notices, record what the page did in return.
class GuiImportPage : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_boxes = std::make_unique<AnsweredBoxes>();
        m_services = std::make_unique<ScopedServices>();
        // The application directory is shared by the whole process, so the old value is kept for
        // TearDown.
        m_app = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
        Options::setBoolean("General", "FirstRun", false);
        newFeaturesSeen();
        // What the program installs at start, in its order.
        LookupServices::install();
        ProgramSites::registerAll();
        ImportServices::install();
        // This has to come before the main window is made, because the window gets its import page
        // from the installed maker.
        wpImport::install();

        wpImport::Hooks hooks;
        hooks.bell = [this] { ++bells; };
        hooks.chooseSource = [this](wxWindow*) {
            ++sourceAsked;
            return source;
        };
        // The paths are added whatever the answer is. With fileAnswer set to wxID_CANCEL the page
        // receives paths together with a cancel, and a test can show that it ignores them.
        hooks.chooseFiles = [this](wxWindow*, const wxString& message, const wxString& folder, wxArrayString& paths) {
            asked.push_back(utf8(message) + " @ " + utf8(folder));
            for (const wxString& file : files)
                paths.Add(file);
            return fileAnswer;
        };
        hooks.chooseDirectory = [this](wxWindow*, const wxString& message, const wxString& folder, wxString& path) {
            asked.push_back(utf8(message) + " @ " + utf8(folder));
            path = directory;
            return fileAnswer;
        };
        // The hooks capture this fixture, so the earlier ones are kept and put back before the
        // fixture goes.
        m_previousHooks = wpImport::setHooks(hooks);
        m_previousNotifier = CoreHooks::setNotifier(
            [this](wxWindow*, int, const wxString& html, int displayMs, int placement, int) {
                notices.push_back(utf8(html));
                noticeTimes.push_back(displayMs);
                placements.push_back(placement);
            });

        auto* window = new WindowMain(nullptr, "Velvane 4");
        ASSERT_TRUE(window->init());
        window->postInit();
        // The window has built the page by now; wpImport::get() is null before that and again once
        // the page is destroyed.
        page = wpImport::get();
        ASSERT_NE(page, nullptr) << "the main window's import page is the program's import page";
        pumpEvents(50);
    }
    void TearDown() override
    {
        // m_user is set only after the skip check, so null means that SetUp stopped there and
        // nothing below needs undoing.
        if (!m_user)
            return;
        // The window goes first, while the hooks, services and user folder that its closing can
        // reach are still there. The helper objects then go in the reverse order of their making.
        destroyMainWindow();
        EXPECT_EQ(wpImport::get(), nullptr) << "the page forgets itself when it goes";
        wpImport::setHooks(m_previousHooks);
        CoreHooks::setNotifier(m_previousNotifier);
        Options::setAppDirectory(m_app);
        m_services.reset();
        m_boxes.reset();
        m_user.reset();
    }

    // Searches for a part of the text. An empty text is found in any notice, so noticed("") is
    // true as soon as one notice exists and false when there is none.
    bool noticed(const std::string& text) const
    {
        for (const std::string& notice : notices)
            if (notice.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    std::unique_ptr<AnsweredBoxes> m_boxes;
    std::unique_ptr<ScopedServices> m_services;
    wxString m_app;
    wpImport::Hooks m_previousHooks;
    CoreHooks::NotifierFn m_previousNotifier;
    wpImport* page = nullptr;

    int bells = 0;
    int sourceAsked = 0;
    // The default answer is to cancel, so a click on the disk button starts nothing unless a test
    // asks for it.
    int source = wxCANCEL;
    int fileAnswer = wxID_OK;
    std::vector<wxString> files;
    wxString directory;
    std::vector<std::string> asked;
    std::vector<std::string> notices;
    std::vector<int> noticeTimes;
    std::vector<int> placements;
};

TEST_F(GuiImportPage, StartsIdleWithTheErrorsPageHiddenTheIconStoppedAndTheControlBarItems)
{
    // The comparison takes in the label and the enabled state of the three command buttons, in the
    // order playing, disk, e-mail.
    EXPECT_EQ(buttonStates(page), kIdle);
    EXPECT_EQ(page->getWhilePlayingButton()->GetId(), 9441);
    EXPECT_EQ(page->getDiskButton()->GetId(), 9442);
    EXPECT_EQ(page->getEmailButton()->GetId(), 9443);
    EXPECT_FALSE(errorsButtonShown(page)) << "the Errors page waits for the first error or warning";
    EXPECT_EQ(vnImportStatus::inst(), page->getImportStatus());

    vnButtonBar* bar = page->getStatusBar();
    ASSERT_EQ(bar->getPageCount(), 3);
    EXPECT_EQ(bar->getPage(0).title, "View Today's Hands");
    EXPECT_EQ(bar->getPage(1).title, "View Active Tables");
    EXPECT_EQ(bar->getPage(2).title, "View Import Status");
    // The first log line is compared with the bar's own active page, so the check holds whichever
    // of the three pages the program opens with.
    EXPECT_EQ(m_user->logged("wpImport").front(), "Selected Page: " + bar->getActivePageTitle());

    wpImportStatusBarIcon* icon = page->getStatusIcon();
    ASSERT_NE(icon, nullptr) << "the icon sits in the main window's status bar";
    EXPECT_EQ(icon->GetParent(), WindowMain::get()->GetStatusBar());
    EXPECT_EQ(icon->GetToolTipText(), "Not Getting Hands");
    EXPECT_EQ(icon->getCountText(), "");
    EXPECT_TRUE(icon->getCurrentBitmap().IsSameAs(icon->getNoneBitmap()));

    vnControlBar* controls = page->getControlBar();
    ASSERT_EQ(controls->getEntryCount(), 2);
    EXPECT_NE(dynamic_cast<cbiImportSites*>(controls->getEntry(0).item), nullptr);
    EXPECT_NE(dynamic_cast<cbiImportInfo*>(controls->getEntry(1).item), nullptr);
    vnControlBarManager* manager = vnControlBarManager::inst();
    // The bar has two items, but only one kind is registered for making more of them.
    const Array<wxString> kinds = manager->getCreatorList();
    ASSERT_EQ(kinds.getCount(), 1) << "the import status item can be added to other bars";
    EXPECT_EQ(kinds[0], "Import Status");
    vnControlBarItem* another = manager->createItem("Import Status", controls->itemArea);
    ASSERT_NE(another, nullptr);
    // The extra item was made directly by the manager as a child of the item area, so the test
    // removes it itself.
    another->Destroy();
}

TEST_F(GuiImportPage, DiskCommandChoicesAnswersAndTheirButtonStates)
{
    TestSupport::TempDir folder;
    const wxString file = folder.file("hands.txt");
    ASSERT_TRUE(TestSupport::writeFile(file, "not a hand"));

    struct Case
    {
        const char* name;
        int source;
        int dialogAnswer;
        std::vector<wxString> chosen;
        int confirmAnswer;
        // Whether the click gets as far as setting ImportManual's startTime. That happens once
        // files or a folder is picked as the source, even if the dialog after it is cancelled.
        bool stamped;
        const char* notice; // empty: none
        // The values the two remembered directory settings should hold afterwards; empty means
        // that nothing was remembered.
        const char* fileKey;
        const char* folderKey;
    };
    const wxString dir = folder.path();
    const std::string dirText = utf8(dir);
    // For files the page remembers their folder, not the file, and with the closing separator:
    // hands.txt in /tmp/x gives "/tmp/x/". This string and dirText must outlive the table, which
    // holds only pointers into them.
    const std::string fileFolder = utf8(wxFileName(file).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
    // As the source answer, wxYES stands for files, wxNO for a folder and wxCANCEL for neither. A
    // declined confirmation still remembers the folder, because the choice was already made. In
    // the last row the user confirms, but there is nothing to start with.
    const Case cases[] = {
        {"choice cancelled: nothing at all", wxCANCEL, wxID_OK, {file}, wxOK, false, "", "", ""},
        {"file dialog cancelled: stamped, nothing remembered", wxYES, wxID_CANCEL, {file}, wxOK, true, "", "", ""},
        {"files chosen, confirmation declined", wxYES, wxID_OK, {file}, wxCANCEL, true, "Import cancelled.",
         fileFolder.c_str(), ""},
        {"folder chosen, confirmation declined", wxNO, wxID_OK, {}, wxCANCEL, true, "Import cancelled.", "",
         dirText.c_str()},
        {"no file chosen: the start's refusal is logged", wxYES, wxID_OK, {}, wxOK, true, "Import cancelled.", "",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both settings are emptied in each round, so a folder remembered by an earlier case
        // cannot pass for this one's.
        GuiOptions::setString("Directories", "ManualImportFile", wxString());
        GuiOptions::setString("Directories", "ManualImportDirectory", wxString());
        notices.clear();
        source = c.source;
        fileAnswer = c.dialogAnswer;
        files = c.chosen;
        directory = dir;
        m_boxes->answers["Confirm"] = c.confirmAnswer;
        // Set to zero so that any other value after the click shows that this click stamped it.
        ImportManual::m_inst.startTime = 0;

        click(page->getDiskButton());
        EXPECT_EQ(ImportManual::m_inst.startTime != 0, c.stamped);
        EXPECT_EQ(buttonStates(page), kIdle);
        // For a case without a notice this asks for noticed("") to be false, which holds only if
        // no notice at all was shown.
        EXPECT_EQ(noticed(c.notice), *c.notice != 0);
        EXPECT_EQ(utf8(GuiOptions::getString("Directories", "ManualImportFile", wxString())), c.fileKey);
        EXPECT_EQ(utf8(GuiOptions::getString("Directories", "ManualImportDirectory", wxString())), c.folderKey);
        EXPECT_FALSE(ImportManual::m_inst.isRunning());
    }
    // The last case ends with a notice, so the vectors are not empty here, and back() speaks of
    // that notice.
    EXPECT_EQ(noticeTimes.back(), 2000);
    EXPECT_EQ(placements.back(), 160);
    // Errors reach the list in batches collected for up to 250 ms, so the wait is longer than
    // that.
    pumpEvents(400);
    EXPECT_TRUE(errorsButtonShown(page)) << "the refused start reached the import log as an error";
    ASSERT_GE(page->getErrorList()->getRowCount(), 1);
    EXPECT_EQ(page->getErrorList()->getDataIndex(0, 2), "There are no files to import.");
}

TEST_F(GuiImportPage, StopsAskedWithoutARunningImportRingTheBell)
{
    // The label decides what a click does: a button that reads kStop asks for a stop instead of
    // opening the source choice. Setting it by hand gives a stop request with no import behind it.
    page->getDiskButton()->SetLabel(wpImport::kStop);
    click(page->getDiskButton());
    EXPECT_EQ(bells, 1) << "no disk import runs";
    page->getEmailButton()->SetLabel(wpImport::kStop);
    click(page->getEmailButton());
    EXPECT_EQ(bells, 2) << "no e-mail import runs";
    EXPECT_TRUE(page->getEmailButton()->IsEnabled());
}

TEST_F(GuiImportPage, EmailCommandWithoutAnAccountAPasswordOrAServer)
{
    // No account: the configuration dialog is offered, and nothing starts.
    int dialogs = 0;
    // Queued before the click because the dialog is modal: the click does not return until the
    // dialog ends, and the queued call runs inside the dialog's own event loop. Only a modal
    // configuration dialog is ended and counted.
    wxTheApp->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wdImportConfig*>(window); dialog && dialog->IsModal())
            {
                ++dialogs;
                dialog->EndModal(wxID_CANCEL);
            }
    });
    click(page->getEmailButton());
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(m_boxes->asked.size(), 1u);
    EXPECT_EQ(m_boxes->asked[0].caption, "Configuration Required");
    EXPECT_EQ(m_boxes->asked[0].message, "You must configure the email account you wish to use with Velvane.");
    EXPECT_EQ(buttonStates(page), kIdle);

    // No stored password: asked for; an empty answer ends with the notice.
    ImportOptions::emailPopUser("ann");
    ImportOptions::emailPopServer("127.0.0.1");
    // Port 1 of the loopback address is expected to have no listener, so the later attempt fails
    // quickly and stays on this machine.
    ImportOptions::emailPopPort(1);
    std::vector<std::string> prompts;
    // setHooks() returns the hooks it replaces, so installing an empty set for a moment is the way
    // to get the fixture's own. The copy then differs from them only in askPassword.
    wpImport::Hooks hooks = wpImport::setHooks({});
    wpImport::Hooks withPassword = hooks;
    // Starts empty, which answers the first prompt like a user who enters nothing. The hook holds
    // a reference, so changing this variable changes the next answer.
    wxString typed;
    withPassword.askPassword = [&](wxWindow*, const wxString& message, const wxString& caption) {
        prompts.push_back(utf8(caption) + ": " + utf8(message));
        return typed;
    };
    wpImport::setHooks(withPassword);
    click(page->getEmailButton());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Email Password: Enter password for account 'ann':");
    EXPECT_TRUE(noticed("Email import cancelled."));
    EXPECT_TRUE(page->getEmailButton()->IsEnabled());

    // A typed password serves the connection only; a refused connection says why.
    typed = "secret";
    click(page->getEmailButton());
    // One box came from the missing account and one from the refused connection, so the empty
    // password in between showed a notice but no box.
    ASSERT_EQ(m_boxes->asked.size(), 2u);
    EXPECT_EQ(m_boxes->asked[1].caption, "Unable to Connect");
    EXPECT_FALSE(m_boxes->asked[1].message.empty()) << "the client's own reason";
    // Checked through the accessor and through the raw setting, so the password cannot remain
    // under either.
    EXPECT_EQ(ImportOptions::emailPopPassword(), "") << "the typed password is not stored";
    EXPECT_EQ(Options::getString("Import", "Email:Pop:Password", ""), "");
    EXPECT_EQ(buttonStates(page), kIdle);
    // The password hook refers to local variables, so it is taken out before they go.
    wpImport::setHooks(hooks);
}

TEST_F(GuiImportPage, AnImportersStopFromItsWorkerPressesTheOneEnabledButtonOnTheGuiThread)
{
    struct Case
    {
        const char* name;
        bool diskOn, emailOn, playOn;
        bool disable;
        int bells;
        // The expected button states, in the order playing, disk, e-mail.
        std::vector<std::string> after;
    };
    // The stop is recognised by exactly one button being enabled. In the first case three are
    // enabled, so none is pressed. In the other two only the e-mail button is, and pressing it
    // rings the bell once because no import runs. The last two cases differ only in the disable
    // flag, which decides whether that button stays on.
    const Case cases[] = {
        {"idle: three enabled, nothing happens", true, true, true, false, 0,
         {"Get Hands While Playing/on", "Get Hands From Disk/on", "Get Hands From Email/on"}},
        {"one import runs: its stop runs, the buttons as it leaves them", false, true, false, false, 1,
         {"Get Hands While Playing/off", "Stop Getting Hands/off", "Stop Getting Hands/on"}},
        {"with the disable flag all three end disabled", false, true, false, true, 1,
         {"Get Hands While Playing/off", "Stop Getting Hands/off", "Stop Getting Hands/off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Brings labels and enabled states back to idle, so the stop labels of the previous case
        // do not carry over.
        page->importEnd();
        bells = 0;
        page->getWhilePlayingButton()->Enable(c.playOn);
        page->getDiskButton()->Enable(c.diskOn);
        page->getEmailButton()->Enable(c.emailOn);
        // The e-mail button as a running e-mail import leaves it; with no import behind
        // it, its stop rings the bell.
        if (!c.playOn)
            page->getEmailButton()->SetLabel(wpImport::kStop);
        if (!c.diskOn)
            page->getDiskButton()->SetLabel(wpImport::kStop);

        std::atomic<bool> returned{false};
        // The automatic importers' way to stop the import, as the program installs it.
        std::thread worker([&] {
            AutoImporter::services().stopImporting(c.disable);
            returned = true;
        });
        // No events are handled between the start of the worker and this join. If the stop waited
        // for the GUI thread, the two would wait for each other and the test would hang here.
        worker.join();
        EXPECT_TRUE(returned.load()) << "the worker never waits for the GUI thread";
        EXPECT_EQ(bells, 0) << "nothing ran before the GUI thread took the stop";
        // The stop was only queued so far; handling events lets the GUI thread press the button.
        pumpEvents(100);
        EXPECT_EQ(bells, c.bells);
        EXPECT_EQ(buttonStates(page), c.after);
    }
    page->importEnd();
    EXPECT_EQ(buttonStates(page), kIdle)
        << "the end of the import returns the buttons to idle";
}

TEST_F(GuiImportPage, CloseIsRefusedOnlyWhileTheManualImportRuns)
{
    wxString message, caption;
    EXPECT_TRUE(page->canClose(message, caption));
    EXPECT_TRUE(message.empty());

    // A run held at its first report from the feeder thread: the import runs meanwhile.
    std::mutex hold;
    // The test owns the mutex before the import starts, so the feeder thread blocks at its first
    // report and the run stays open for as long as the checks need.
    std::unique_lock<std::mutex> held(hold);
    std::atomic<bool> reached{false};
    ImportManual::StatusHook previous = ImportManual::setStatusHook([&](const ImportManual::StatusEvent&) {
        // Reports on the GUI thread pass straight through. That thread already holds the mutex,
        // and waiting for it here would block the test on itself.
        if (wxThread::IsMain())
            return;
        // Set before the wait, so the test learns that the feeder has arrived while it is still
        // held.
        reached = true;
        std::lock_guard<std::mutex> wait(hold);
    });
    TestSupport::TempDir folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("a.txt"), "text"));
    Array<wxString> files;
    files.add(folder.file("a.txt"));
    ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&files, false, true), wxOK);
    ASSERT_TRUE(pumpUntil([&] { return reached.load(); }, 5000));
    // A value picked by the test, so that the log line written by the refused close can be
    // recognised: it ends in the same 7.
    ImportManual::sm_status = 7;
    EXPECT_FALSE(page->canClose(message, caption));
    EXPECT_EQ(message, "Velvane cannot close while getting hands.\n\nPlease stop the import before closing.");
    EXPECT_EQ(caption, "Getting Hands");
    const std::vector<wxString> system = m_user->logged("System");
    EXPECT_NE(std::find(system.begin(), system.end(), "Manual Import: 7"), system.end());
    // Without this the feeder stays blocked and the run cannot end.
    held.unlock();
    EXPECT_TRUE(pumpUntil([] { return !ImportManual::m_inst.isRunning(); }, 10000));
    // The old hook returns only after the run has ended, because the hook uses the mutex and the
    // flag, which are locals of this test.
    ImportManual::setStatusHook(previous);
    wxString again;
    EXPECT_TRUE(page->canClose(again, caption)) << "the run is over";
}

TEST_F(GuiImportPage, ErrorsAndWarningsFillTheListAndActivationOpensTheViewer)
{
    vnImportStatus* status = page->getImportStatus();
    // One character more than the 500 up to which the viewer keeps its small size.
    const std::string longHand(501, 'x');
    // The message has white space at both ends, which the list is expected to trim. The hand
    // history mixes a backslash followed by "n" with real line breaks; the list keeps both, and
    // the viewer turns the former into breaks.
    status->notifyWarning("PokerStars", "  \tSeat mismatch\n", "line 1\\nline 2\nline 3", 0);
    status->notifyError("", "Broken file", longHand, 0);
    status->notifyError("Unknown Site", "Odd", "", 0);
    // The three reports are made before any event is handled, so the list is empty until the batch
    // arrives and the wait is for all three rows.
    ASSERT_TRUE(pumpUntil([&] { return page->getErrorList()->getRowCount() == 3; }, 3000))
        << "the batch reaches the list within its 250 ms";
    EXPECT_TRUE(errorsButtonShown(page));

    vnReportCtrl* list = page->getErrorList();
    EXPECT_EQ(list->getActiveRow(), 0) << "the first row is made active, later ones do not move it";
    EXPECT_EQ(list->getColumnCount(), 4);
    EXPECT_EQ(list->getColumnInfo(3).width, 0) << "the hand history is a hidden column";
    struct Row
    {
        const char* type;
        // The type and site cells hold picture markup, so a plain word is stored beside them for
        // sorting. The type's word also serves as its tooltip.
        const char* typeSort;
        const char* site;
        const char* siteSort;
        const char* message;
    };
    // A known site gets the picture of its number, an unknown name gets number -1 but still sorts
    // by that name, and an empty name leaves both texts empty.
    const Row rows[] = {
        {"{IMG:Icons/warning.png:55}", "Warning", "{IMG:Icons/site_100.png:55}", "PokerStars", "Seat mismatch"},
        {"{IMG:Icons/exclamation.png:55}", "Error", "", "", "Broken file"},
        {"{IMG:Icons/exclamation.png:55}", "Error", "{IMG:Icons/site_-1.png:55}", "Unknown Site", "Odd"},
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(utf8(list->getDataIndex(i, 0)), rows[i].type);
        EXPECT_EQ(utf8(list->getSortDataIndex(i, 0)), rows[i].typeSort);
        EXPECT_EQ(utf8(list->getTooltipIndex(i, 0)), rows[i].typeSort);
        EXPECT_EQ(utf8(list->getDataIndex(i, 1)), rows[i].site);
        EXPECT_EQ(utf8(list->getSortDataIndex(i, 1)), rows[i].siteSort);
        EXPECT_EQ(utf8(list->getDataIndex(i, 2)), rows[i].message);
    }
    EXPECT_EQ(list->getDataIndex(0, 3), "line 1\\nline 2\nline 3") << "the hand history is kept as received";

    // Activation opens a viewer per row; each is modeless and goes when closed.
    auto viewers = [] {
        std::vector<wpImportErrorViewer*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* viewer = dynamic_cast<wpImportErrorViewer*>(window); viewer && !viewer->IsBeingDeleted())
                found.push_back(viewer);
        return found;
    };
    struct Open
    {
        int row;
        const char* title;
        bool siteShown;
        wxSize size;
        // Null for the long hand, where only the length is compared.
        const char* hand;
    };
    const Open opens[] = {
        {0, "Seat mismatch", true, wxSize(600, 150), "line 1\nline 2\nline 3"},
        {1, "Broken file", false, wxSize(600, 600), nullptr},
    };
    for (const Open& open : opens)
    {
        SCOPED_TRACE(open.title);
        list->setActiveRow(open.row, true, false, false);
        list->simMouseDoubleClick(open.row);
        pumpEvents(100);
        std::vector<wpImportErrorViewer*> shown = viewers();
        // Earlier viewers stay open, so opening row 0 gives one and row 1 gives two. The formula
        // works because the table lists the rows from 0 upwards.
        ASSERT_EQ(shown.size(), static_cast<size_t>(open.row + 1));
        wpImportErrorViewer* viewer = nullptr;
        // Searched by title, so the test does not depend on the order of the window list.
        for (wpImportErrorViewer* each : shown)
            if (each->GetTitle() == open.title)
                viewer = each;
        ASSERT_NE(viewer, nullptr);
        EXPECT_FALSE(viewer->IsModal());
        EXPECT_EQ(viewer->GetSize(), open.size);
        EXPECT_EQ(viewer->getSiteName()->IsShown(), open.siteShown);
        EXPECT_EQ(viewer->getSitePicture()->IsShown(), open.siteShown);
        EXPECT_EQ(viewer->getMessageField()->GetValue(), open.title);
        EXPECT_FALSE(viewer->getMessageField()->IsEditable());
        EXPECT_FALSE(viewer->getHandField()->IsEditable());
        if (open.hand)
            EXPECT_EQ(utf8(viewer->getHandField()->GetValue()), open.hand);
        else
            EXPECT_EQ(viewer->getHandField()->GetValue().length(), 501u);
    }
    // viewers() returns a vector of its own, so closing windows does not disturb the loop.
    for (wpImportErrorViewer* viewer : viewers())
        viewer->Close();
    EXPECT_TRUE(pumpUntil([&] { return viewers().empty(); }, 2000));
    const std::vector<wxString> lines = m_user->logged("wpImport");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Opened viewer"), 2);
}

TEST_F(GuiImportPage, ViewerSizeFollowsTheHandHistoryAsReceived)
{
    struct Case
    {
        size_t length;
        int height;
    };
    // The two sides of the limit: 500 characters give the low window, 501 the tall one.
    for (const Case& c : {Case{500, 150}, Case{501, 600}})
    {
        SCOPED_TRACE(c.length);
        // Pairs of backslash and "n" count as received, before they become line breaks.
        std::string hand;
        // For 500 this makes 250 pairs exactly. For 501 it makes 251 pairs, 502 characters, and
        // the resize cuts off the last "n". Counted after the pairs became line breaks, the second
        // text would have only 251 characters and would get the low window.
        while (hand.size() < c.length)
            hand += "\\n";
        hand.resize(c.length, 'x');
        auto* viewer = new wpImportErrorViewer(page, "PokerStars", "message", wxString::FromUTF8(hand));
        EXPECT_EQ(viewer->GetSize(), wxSize(600, c.height));
        EXPECT_TRUE(viewer->getSitePicture()->GetBitmap().IsOk()) << "the site's picture";
        viewer->Destroy();
    }
    pumpEvents(20);
}

TEST_F(GuiImportPage, StatusIconFollowsTheImportStatusLogAndOffersTheEnabledCommands)
{
    vnImportStatus* status = page->getImportStatus();
    wpImportStatusBarIcon* icon = page->getStatusIcon();
    // The width without a count: the wider of the two import pictures plus 6 pixels.
    const int narrow = icon->GetSize().GetWidth();
    EXPECT_EQ(narrow, std::max(icon->getAutoBitmap().GetWidth(), icon->getManualBitmap().GetWidth()) + 6);

    status->notifyBeginAuto();
    EXPECT_EQ(icon->GetToolTipText(), "Getting Hands While Playing");
    EXPECT_TRUE(icon->getCurrentBitmap().IsSameAs(icon->getAutoBitmap()));
    EXPECT_EQ(icon->getCountText(), "Hands: 0");
    // Room is kept for five digits from the start, so the icon does not change its width while the
    // hands are counted.
    EXPECT_EQ(icon->GetSize().GetWidth(), icon->GetTextExtent("Hands: 99,999").GetWidth() + narrow);
    EXPECT_EQ(icon->GetMinSize().GetWidth(), icon->GetSize().GetWidth());
    // No events are handled between these signals and the check, so the count has to follow each
    // signal directly. The total is shown with a thousands separator.
    for (int i = 0; i < 1234; ++i)
        status->signal_hand.emit();
    EXPECT_EQ(icon->getCountText(), "Hands: 1,234");

    status->notifyEnd();
    EXPECT_EQ(icon->GetToolTipText(), "Not Getting Hands");
    EXPECT_EQ(icon->getCountText(), "");
    EXPECT_EQ(icon->GetSize().GetWidth(), narrow);
    status->notifyBeginAuto();
    EXPECT_EQ(icon->getCountText(), "Hands: 0") << "a new automatic import counts from 0";
    // The manual import begins with no end of the automatic one reported before it; the icon has
    // to switch over directly.
    status->notifyBeginManual();
    EXPECT_EQ(icon->GetToolTipText(), "Getting Hands From Disk");
    EXPECT_TRUE(icon->getCurrentBitmap().IsSameAs(icon->getManualBitmap()));
    status->notifyEnd();
    status->notifyBeginEmail();
    EXPECT_EQ(icon->GetToolTipText(), "Getting Hands From Disk");
    EXPECT_EQ(icon->getCountText(), "") << "a manual import shows no count";
    status->notifyEnd();

    // Tournament detection relabels the running stop button, and only that.
    status->notifyBeginTourneyDetect();
    EXPECT_EQ(buttonStates(page), kIdle);
    page->getDiskButton()->SetLabel(wpImport::kStop);
    // Disabled on purpose, because the notification is expected to enable the button as well as
    // rename it.
    page->getDiskButton()->Disable();
    status->notifyBeginTourneyDetect();
    EXPECT_EQ(page->getDiskButton()->GetLabel(), "Stop Tournament Detection");
    EXPECT_TRUE(page->getDiskButton()->IsEnabled());

    // The menu: one item per enabled button, with its current label.
    page->getWhilePlayingButton()->Disable();
    page->getEmailButton()->Disable();
    // createMenu() builds a new menu on each call and the caller owns it. A menu in hand does not
    // follow later button changes, which is why it is made again after each of them.
    std::unique_ptr<wxMenu> menu(icon->createMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 9447);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Stop Tournament Detection");
    page->getDiskButton()->Disable();
    menu.reset(icon->createMenu());
    EXPECT_EQ(menu->GetMenuItemCount(), 0u) << "with all buttons disabled the menu is empty";
    // Gives the disk button its usual label back and enables all three, so the next menu has three
    // items.
    page->importEnd();
    menu.reset(icon->createMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Get Hands While Playing");
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), 9448);

    // A menu command runs the button's own command.
    wxCommandEvent command(wxEVT_MENU, wpImportStatusBarIcon::ID_FROM_DISK);
    source = wxCANCEL;
    icon->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(sourceAsked, 1);
}

TEST_F(GuiImportPage, SitesAndImportOptionsOpensTheDialogOnTheFirstRegisteredSite)
{
    // Remains -1 if no dialog appears. The expected id starts at 0, so the comparison below then
    // fails even if no site qualifies.
    int shown = -1;
    wxString page;
    // Queued first, because the menu command below does not return until its modal dialog has
    // ended. By then both variables are filled in.
    wxTheApp->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wdImportConfig*>(window); dialog && dialog->IsModal())
            {
                shown = dialog->lstSites->getActiveSiteId();
                page = dialog->buttonBar->getActivePageTitle();
                dialog->EndModal(wxID_CANCEL);
            }
    });
    wxCommandEvent command(wxEVT_MENU, MainMenuId::ConfigureSiteImport);
    WindowMain::get()->GetEventHandler()->ProcessEvent(command);
    // The first registered site that imports while playing: sites read from disk only
    // (GGPoker) have no page there.
    int first = 0;
    // The loop stops at the first match because first is no longer 0, so 0 serves as "none found
    // yet".
    for (int i = 0; i < SiteInterfaceManager::sm_inst.getInterfaceCount(false) && !first; ++i)
        if (SiteInterfaceManager::sm_inst.getInterface(i)->supportsAutoImport())
            first = SiteInterfaceManager::sm_inst.getInterface(i)->getSiteID();
    EXPECT_EQ(shown, first);
    EXPECT_EQ(page, "Site Configuration");
}

namespace
{
// Whether the window lies wholly inside the other on the screen.
bool within(wxWindow* inner, wxWindow* outer)
{
    return outer->GetScreenRect().Contains(inner->GetScreenRect());
}
} // namespace

// The main window closed and opened again, as at a restart: what the first stored, the
// second reads. The import page is shown, at the window's default size or at the given
// client size (what a window manager leaves of it).
wpImport* GuiImportPage_reopen(const wxSize& clientSize)
{
    destroyMainWindow();
    auto* window = new WindowMain(nullptr, "Velvane 4");
    if (!window->init())
        return nullptr;
    window->postInit();
    // The program shows the window once its start has settled.
    GuiFixture::pumpEvents(50);
    // Set before the window is shown, so its first visible layout already has the given size.
    if (clientSize != wxDefaultSize)
        window->SetClientSize(clientSize);
    window->Show();
    window->getRootBar()->selectPageByTitle("Import", true);
    wpImport* shown = wpImport::get();
    // The e-mail button counts as visible only when every window around it is shown too, so this
    // waits for the page itself to be the selected one.
    GuiFixture::pumpUntil([&] { return shown && shown->getEmailButton() && shown->getEmailButton()->IsShownOnScreen(); },
                          5000);
    GuiFixture::pumpEvents(300);
    return shown;
}

TEST_F(GuiImportPage, AtTheDefaultSizeEveryCommandAndTheImportStatusAreWhole)
{
    struct Case
    {
        const char* what;
        // Zero stores no width for the case. The 560 of the later cases is more than half of a
        // client width of 1022, and the commands still have to fit beside the bar.
        int savedBarWidth;
        wxSize clientSize;
    } cases[] = {
        {"first start", 0, wxDefaultSize},
        {"first start under a window manager", 0, wxSize(1022, 575)},
        {"a bar widened in a maximised window", 560, wxDefaultSize},
        {"the same under a window manager", 560, wxSize(1022, 575)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The window is closed before the width is written, because closing stores the bar's
        // current width and would replace the new value.
        destroyMainWindow();
        if (c.savedBarWidth)
            GuiOptions::setSplitterSize("WP-Import", "ControlBar", c.savedBarWidth);
        page = GuiImportPage_reopen(c.clientSize);
        ASSERT_NE(page, nullptr);
        // A manual import shows the status item's progress lines too.
        vnImportStatus::inst()->notifyBeginManual();
        pumpEvents(200);

        wxWindow* content = page->getSplitter()->getWindow2();
        // Goes through all children of the pane that holds the buttons, so a command added there
        // later is checked without changing the test.
        for (wxWindow* command : page->getWhilePlayingButton()->GetParent()->GetChildren())
        {
            SCOPED_TRACE(utf8(command->GetLabel()));
            EXPECT_TRUE(within(command, content)) << "the command lies wholly inside the page";
            EXPECT_TRUE(within(command, command->GetParent())) << "and inside the commands' pane";
        }
        EXPECT_TRUE(within(page->getImportStatus(), content));
        vnControlBar* controls = page->getControlBar();
        for (int i = 0; i < controls->getEntryCount(); ++i)
        {
            vnControlBarItem* item = controls->getEntry(i).item;
            EXPECT_TRUE(within(item, controls->itemArea));
            for (wxWindow* line : item->GetChildren())
            {
                // A hidden line takes no part in the layout, so its position says nothing.
                if (!line->IsShown())
                    continue;
                SCOPED_TRACE(utf8(line->GetLabel()));
                EXPECT_TRUE(within(line, item)) << "every shown line of the bar's items is whole";
                if (dynamic_cast<wxStaticText*>(line))
                {
                    // A label can lie inside the item and still cut its text, so its width is also
                    // compared with the width the text needs.
                    EXPECT_GE(line->GetSize().GetWidth(), line->GetBestSize().GetWidth()) << "a label is not squeezed";
                }
            }
        }
        // Ends the manual import reported above, so the next window does not open in the middle of
        // one.
        vnImportStatus::inst()->notifyEnd();
        pumpEvents(50);
        GuiOptions::setSplitterSize("WP-Import", "ControlBar", 265);
    }
}

TEST_F(GuiImportPage, TheControlBarWidthStoredAtCloseIsTheOneTheNextStartShows)
{
    for (const int stored : {265, 300, 231})
    {
        SCOPED_TRACE(stored);
        destroyMainWindow();
        GuiOptions::setSplitterSize("WP-Import", "ControlBar", stored);
        // Three starts from one stored width: an error of a single pixel per start would show up
        // here, because each close writes the value that the next start reads.
        for (int start = 1; start <= 3; ++start)
        {
            SCOPED_TRACE(start);
            // The second start uses a different window size, so a width kept as a share of the
            // window would come back changed.
            page = GuiImportPage_reopen(start == 2 ? wxSize(1022, 575) : wxDefaultSize);
            ASSERT_NE(page, nullptr);
            // A window manager places and frames the window in steps: sizes that come
            // and go before the window settles at its own.
            WindowMain* window = WindowMain::get();
            const wxSize settled = window->GetSize();
            // The steps are 2 pixels wider, then 3 narrower and 25 lower than the settled size,
            // then the settled size again. The window ends as it began, so the bar must as well,
            // and rounding in the steps between must not add up.
            for (const wxSize& passing : {settled + wxSize(2, 0), settled + wxSize(-3, -25), settled})
            {
                window->SetSize(passing);
                // Events are handled after each size, so each step is laid out by itself and not
                // merged into the last.
                pumpEvents(30);
            }
            // The sash position and the real width of the bar are both checked, since a sash in
            // the right place does not prove that the bar was laid out to it.
            EXPECT_EQ(page->getSplitter()->getSashPos(), stored);
            EXPECT_EQ(page->getControlBar()->GetSize().GetWidth(), stored);
            destroyMainWindow();
            // The default of 0 differs from all three widths, so a value that was not stored fails
            // the check.
            EXPECT_EQ(GuiOptions::getSplitterSize("WP-Import", "ControlBar", 0), stored) << "stored at the close";
        }
    }
}
