/*
 * Builds the page that gets hands while playing, from disk or from email, and shows the import
 * status and an error list. Each command button serves as both start and stop, and its label
 * decides which case a press runs. Signals from the status control come back to the page: errors
 * and warnings become list rows, and the end of an import puts the buttons back to idle. A stop
 * requested by other code is moved to the GUI thread and then replays the running import's button
 * handler. The page pointer and the button handling share one recursive lock. install() has to run
 * before the main window asks for a page of this kind.
 */
#include "Gui/Import/wpImport.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <wx/stattext.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnStatusBar.h"
#include "Gui/Import/cbiImportInfo.h"
#include "Gui/Import/cbiImportSites.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Import/wpImportErrorViewer.h"
#include "Gui/Import/wpImportStatusBarIcon.h"
#include "Gui/WindowDialogMessage.h"
#include "Gui/WindowMain.h"
#include "Gui/wdImportEmail.h"
#include "Gui/wfVideoPlayer.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Import/ImportStatus.h"
#include "Net/MailBox.h"

// These texts are state as well as captions: the handlers compare a button's current label with
// them to choose between starting and stopping. A button that shows anything but its own start
// text is taken to be in its stop case, so labels must be set from these constants only.
const wxString wpImport::kWhilePlaying = "Get Hands While Playing";
const wxString wpImport::kFromDisk = "Get Hands From Disk";
const wxString wpImport::kFromEmail = "Get Hands From Email";
const wxString wpImport::kStop = "Stop Getting Hands";

// Only wx events are routed here. The video button and the status control have signals of their
// own, which createRightSide connects through m_slots.
wxBEGIN_EVENT_TABLE(wpImport, WindowPage)
    EVT_BUTTON(wpImport::ID_WHILE_PLAYING, wpImport::btnGetWhilePlay)
    EVT_BUTTON(wpImport::ID_FROM_DISK, wpImport::btnGetFromDisk)
    EVT_BUTTON(wpImport::ID_FROM_EMAIL, wpImport::btnGetFromEmail)
    EVT_LIST_ITEM_ACTIVATED(wpImport::ID_ERRORS, wpImport::lstErrActivate)
wxEND_EVENT_TABLE()

namespace
{
const char* const kComponent = "wpImport";
// The standardized Open Hand History site is always started while playing.
const int kStandardizedSiteId = 3000;

// The page that stop requests reach, or null when there is none. It is written under pageLock() by
// the constructor and the destructor.
wpImport* g_page = nullptr;
// Replacements for the dialogs and the bell. A hook left empty falls back to the real dialog or
// sound.
wpImport::Hooks g_hooks;

int messageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// Carries a stop asked on another thread to the GUI thread.
class StopImportingExecutor : public GuiThreadExecutor
{
public:
    // The flag is kept in the object because execute() runs later, after the thread that asked has
    // gone on.
    explicit StopImportingExecutor(bool disable) : m_disable(disable) {}
    // On the GUI thread stopImporting takes its direct branch, so the request is not queued a
    // second time.
    void execute() override { wpImport::stopImporting(m_disable); }

private:
    bool m_disable;
};

// Reuses a yes/no/cancel box with other captions: wxYES means files, wxNO means a directory, and
// the caller treats every other answer as a cancel.
int defaultChooseSource(wxWindow* parent)
{
    WindowDialogMessage dialog(parent, "Please choose one of the following:", "Get Hands from Disk",
                               wxYES_NO | wxCANCEL | wxICON_QUESTION, false, 0, "&OK", "&Cancel", "&Yes", "&No");
    dialog.setCaptionYes("Select Files");
    dialog.setCaptionNo("Select Directory");
    return dialog.ShowModal();
}

// Fills paths only when the answer is wxID_OK; after a cancel the caller's array is as it was.
// Several files may be picked at once.
int defaultChooseFiles(wxWindow* parent, const wxString& message, const wxString& folder, wxArrayString& paths)
{
    wxFileDialog dialog(parent, message, folder, "*", "All Files (*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    dialog.Centre(wxBOTH);
    const int answer = dialog.ShowModal();
    if (answer == wxID_OK)
        dialog.GetPaths(paths);
    return answer;
}

// Sets path only when the answer is wxID_OK, so callers must check the answer before using it.
int defaultChooseDirectory(wxWindow* parent, const wxString& message, const wxString& folder, wxString& path)
{
    wxDirDialog dialog(parent, message, folder, wxDD_DEFAULT_STYLE);
    dialog.Centre(wxBOTH);
    const int answer = dialog.ShowModal();
    if (answer == wxID_OK)
        path = dialog.GetPath();
    return answer;
}

// Starting, running and stopping all count as active.
bool autoImportActive()
{
    return ImportAuto::inst()->getState() != ImportAuto::STOPPED;
}
} // namespace

// The swap leaves the former hooks in the parameter, which is returned so that the caller can put
// them back later.
wpImport::Hooks wpImport::setHooks(Hooks hooks)
{
    std::swap(hooks, g_hooks);
    return hooks;
}

// Hooks this page into the main window's page factory and into the auto importer's stop service.
void wpImport::install()
{
    WindowMain::Services& services = WindowMain::services();
    // The factory in place so far is copied into the new one, since the next statement overwrites
    // it. Kinds other than "wpImport" are passed on to it, or give null if there was none.
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpImport")
            return new wpImport(parent, wxID_ANY);
        return previous ? previous(kind, parent) : nullptr;
    };
    AutoImporter::services().stopImporting = [](bool disable) { wpImport::stopImporting(disable); };
}

int wpImport::chooseDirectory(wxWindow* parent, const wxString& message, const wxString& folder, wxString& path)
{
    return g_hooks.chooseDirectory ? g_hooks.chooseDirectory(parent, message, folder, path)
                                   : defaultChooseDirectory(parent, message, folder, path);
}

// An empty result stands for both a cancel and an empty entry; btnGetFromEmail treats the two
// alike and gives up.
wxString wpImport::askPassword(wxWindow* parent, const wxString& message, const wxString& caption)
{
    return g_hooks.askPassword ? g_hooks.askPassword(parent, message, caption)
                               : wxGetPasswordFromUser(message, caption, wxString(), parent, wxDefaultCoord,
                                                       wxDefaultCoord, true);
}

// Recursive because one thread can take it more than once: stopImporting holds it while it calls a
// button handler that locks again, and a handler's modal dialog keeps dispatching events that may
// enter another locking method. With a plain mutex either case would hang. As a function-local
// static it is created on first use.
std::recursive_mutex& wpImport::pageLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Does not take the lock itself. Code that needs the page to stay registered while using it holds
// pageLock() around both the call and the use.
wpImport* wpImport::get()
{
    return g_page;
}

// Registers the page before its controls exist; createRightSide makes them. That is why
// stopImportingNow tests the button pointer as well as the page.
wpImport::wpImport(wxWindow* parent, wxWindowID id)
    : WindowPage("WP-Import", parent, id, Array<wxString>(), false, true)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    g_page = this;
}

// Undoes what the page registered elsewhere: the control bar creators added under its address, the
// global pointer and the signal connections, which would otherwise call into a destroyed object.
wpImport::~wpImport()
{
    vnControlBarManager::inst()->removeCreators(this);
    {
        // The pointer is cleared only if it is still this page's. If page B was created before
        // page A is destroyed, g_page already names B and must stay so.
        std::lock_guard<std::recursive_mutex> lock(pageLock());
        if (g_page == this)
            g_page = nullptr;
    }
    m_slots.disconnectAll();
}

// Builds the commands above the views, connects the status signals and returns the root panel. The
// order matters: pages are added before the stored settings are loaded, and the command panel is
// fitted before its height sets the sash.
wxWindow* wpImport::createRightSide(wxWindow* parent)
{
    auto* root = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_SUNKEN);
    auto* resizer = new vnResizer(root, wxID_ANY, wxVERTICAL, 0, wxString());
    auto* rootSizer = new wxBoxSizer(wxVERTICAL);
    rootSizer->Add(resizer, 1, wxEXPAND, 0);
    root->SetSizer(rootSizer);

    // The commands.
    auto* top = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_btnWhilePlaying = new wxButton(top, ID_WHILE_PLAYING, kWhilePlaying);
    m_btnDisk = new wxButton(top, ID_FROM_DISK, kFromDisk);
    m_btnEmail = new wxButton(top, ID_FROM_EMAIL, kFromEmail);
    auto* video = new vnImageButton(top, wxID_ANY, BitmapManager::inst().getBitmap("Icons/video.png"));
    m_slots.addSlot(video->signalClicked.connect(
        new Slot_1_MemFunc<wpImport, int>(&video->signalClicked, this, &wpImport::btnVideo)));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_btnWhilePlaying, 0, wxRIGHT, 10);
    row->Add(m_btnDisk, 0, wxRIGHT, 10);
    row->Add(m_btnEmail, 0, wxRIGHT, 10);
    // Sizers skip hidden windows, so this text takes no room until maintenanceBegins shows it and
    // lays the panel out again.
    m_optimising = new wxStaticText(top, wxID_ANY, "Optimising the database...");
    m_optimising->Hide();
    row->Add(m_optimising, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    row->AddStretchSpacer();
    row->Add(video, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(row, 0, wxEXPAND | wxALL, 10);
    // The fit gives the panel its final height, which the sash position below is computed from.
    top->SetSizerAndFit(topSizer);

    // The views.
    auto* bottom = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_outerBar = new vnButtonBar(bottom, wxID_ANY, "BBAR-ImportStatus", true, wxEXPAND, wxALIGN_CENTER_VERTICAL);
    auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
    bottomSizer->Add(m_outerBar, 1, wxEXPAND | wxLEFT | wxRIGHT, 13);
    bottomSizer->AddSpacer(5);
    bottom->SetSizer(bottomSizer);

    // Today's hands and the active tables come with the query reports: until then their
    // pages are empty.
    m_outerBar->addPage("View Today's Hands", new wxPanel(m_outerBar), true);
    m_outerBar->addPage("View Active Tables", new wxPanel(m_outerBar), true);

    // A bar nests into the page it is made on once that page belongs to the outer bar.
    auto* statusPage = new wxPanel(m_outerBar, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTAB_TRAVERSAL | wxBORDER_SUNKEN);
    m_outerBar->addPage("View Import Status", statusPage, true);
    auto* statusBar = new vnButtonBar(statusPage, wxID_ANY, wxString(), false, wxEXPAND, wxALIGN_CENTER_VERTICAL);
    auto* statusSizer = new wxBoxSizer(wxVERTICAL);
    statusSizer->Add(statusBar, 1, wxEXPAND, 0);
    statusPage->SetSizer(statusSizer);

    m_status = new vnImportStatus(statusBar, wxID_ANY);
    statusBar->addPage("Status", m_status, true);
    m_errors = new vnReportCtrl(statusBar, "RPT-Import-Errors", ID_ERRORS);
    // The order of the columns is a contract: addErrorRow writes and lstErrActivate reads by
    // index, with 0 the type, 1 the site, 2 the message and 3 the hand. Inserting a column means
    // changing both methods and the stretch index below.
    m_errors->addColumn("Type", "Error or Warning", 40, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, false);
    m_errors->addColumn("Site", "Poker Network / Site", 40, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, false);
    m_errors->addColumn("Message", "Error or Warning Message", 200, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, true);
    m_errors->addColumn("Hand History", "Hand History", 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, false);
    m_errors->allowRowHighlight(true);
    m_errors->setColumnStretch(2, true);
    statusBar->addPage("Errors", m_errors, true);
    // The Errors page stays hidden until addErrorRow has something to show in it.
    m_outerBar->showPage(m_errors, false);

    // The slots are kept in m_slots so that the destructor can cut them all at once. Both message
    // signals end in addErrorRow; the end signal is what frees the buttons after an import.
    vnImportStatus* status = m_status;
    m_slots.addSlot(status->signal_warning.connect(new Slot_3_MemFunc<wpImport, wxString, wxString, wxString>(
        &status->signal_warning, this, &wpImport::importWarning)));
    m_slots.addSlot(status->signal_error.connect(new Slot_3_MemFunc<wpImport, wxString, wxString, wxString>(
        &status->signal_error, this, &wpImport::importError)));
    m_slots.addSlot(
        status->signal_end.connect(new Slot_0_MemFunc<wpImport>(&status->signal_end, this, &wpImport::importEnd)));
    m_slots.addSlot(status->signal_begin_db_maint.connect(
        new Slot_0_MemFunc<wpImport>(&status->signal_begin_db_maint, this, &wpImport::maintenanceBegins)));
    m_slots.addSlot(status->signal_end_db_maint.connect(
        new Slot_0_MemFunc<wpImport>(&status->signal_end_db_maint, this, &wpImport::maintenanceEnds)));

    m_outerBar->show();
    // Loaded once all pages are in place, so that a stored choice can refer to any of them;
    // postProcess writes the settings back.
    m_outerBar->loadSettings();
    logMessage(kComponent, "Selected Page: " + m_outerBar->getActivePageTitle());

    resizer->setWindow1(top, false);
    resizer->setWindow2(bottom);
    // The commands keep their height whatever the page's: scaled with it, a short window
    // would cut the buttons off at the bottom; the views take the rest.
    resizer->trackSize = false;
    // The fitted height plus 10 pixels: a command panel 46 high puts the sash at 56.
    resizer->setSashPos(top->GetSize().GetHeight() + 10);
    resizer->allowAdjust(false);

    m_root = root;
    m_commands = top;
    root->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // After the splitter's own layout, which this size is part of.
        CallAfter(&wpImport::fitCommands);
    });

    // Without a main window, or with a status bar of another class, the page simply has no status
    // icon.
    if (WindowMain* main = WindowMain::get())
    {
        if (auto* bar = dynamic_cast<vnStatusBar*>(main->GetStatusBar()))
        {
            m_icon = new wpImportStatusBarIcon(bar, this);
            bar->addControl(m_icon);
        }
    }
    return root;
}

// Moves the page's own splitter to the left when the right side is too narrow for the command row.
// It only ever widens the right side. The new sash position causes another size event, but by then
// either nothing is lacking or the sash is at its limit, so the adjusting ends.
void wpImport::fitCommands()
{
    vnResizer* splitter = getSplitter();
    if (!splitter || !m_root || !m_commands)
        return;
    // The panel's border takes width from the buttons, so it is added to what they need. With a
    // best width of 420, a root 400 wide and a client width of 396, the borders are 4 and 420 + 4
    // - 400 = 24 pixels are lacking.
    const int borders = m_root->GetSize().GetWidth() - m_root->GetClientSize().GetWidth();
    const int missing = m_commands->GetBestSize().GetWidth() + borders - m_root->GetSize().GetWidth();
    if (missing <= 0)
        return;
    const int narrowest = splitter->getSash()->getDragMargin();
    // With the sash at 250 and 24 lacking it goes to 226. With the sash at 110 and a margin of 100
    // it stops at 100 instead of 86, and the row stays partly cut.
    const int sash = std::max(narrowest, splitter->getSashPos() - missing);
    if (sash < splitter->getSashPos())
        splitter->setSashPos(sash);
}

// The info item is made through a creator that is also registered under this page; the destructor
// removes that registration by the same address.
void wpImport::loadControlBarItems(vnControlBar* bar)
{
    bar->addControl(new cbiImportSites(bar->itemArea, wxID_ANY));
    SmartPointer<vnControlBarItemCreator> creator(new cbiImportInfoCreator());
    bar->addControl(creator->create(bar->itemArea));
    vnControlBarManager::inst()->addCreator(this, creator);
}

// The bar is null if the right side was never built; then there is nothing to store.
void wpImport::postProcess()
{
    if (m_outerBar)
        m_outerBar->saveSettings();
}

// Only a manual import, which covers both disk and email, holds up closing; an automatic import is
// not asked about here. The message and caption are filled in only when the answer is false.
bool wpImport::canClose(wxString& message, wxString& caption)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    if (ImportManual::m_inst.isRunning())
    {
        message = "Velvane cannot close while getting hands.\n\nPlease stop the import before closing.";
        caption = "Getting Hands";
        logMessage("System", wxString::Format("Manual Import: %d", ImportManual::sm_status.load()));
        return false;
    }
    return true;
}

void wpImport::ring()
{
    if (g_hooks.bell)
        g_hooks.bell();
    else
        wxBell();
}

// Returns false only when the user declines a validation that is due. No manager, nothing to
// validate and a validation just carried out all give true. The start of a disk or while-playing
// import depends on the answer.
bool wpImport::validateStatistics()
{
    StatManager* stats = StatManager::inst();
    if (!stats || !stats->cacheStatsNeedValidated())
        return true;
    const int answer = messageBox("Velvane has experienced issues updating the cache and needs to validate stats to "
                                  "determine the cause.\n\nThis may take some time.  Would you like to do this now?",
                                  "Validate Statistics?", wxYES_NO | wxICON_QUESTION, nullptr);
    if (answer != wxYES)
        return false;
    stats->cacheStatsValidate();
    return true;
}

void wpImport::validationRefused()
{
    messageBox("Velvane cannot import hands until the statistic validation process has completed.",
               "Failed to Validate Statistics", wxOK | wxICON_ERROR, nullptr);
}

void wpImport::importCancelled(const wxString& text)
{
    wxMessageNotify(text, wxICON_INFORMATION, this, 2000, true, 160);
}

// Starts or stops the automatic import, depending on the label. Labels and the other buttons
// change only at the end of a branch, so an exception leaves them as they were.
void wpImport::btnGetWhilePlay(wxCommandEvent&)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    logMessage(kComponent, "Click: Get Hands While Playing");
    try
    {
        if (m_btnWhilePlaying->GetLabel() != kWhilePlaying)
        {
            m_btnWhilePlaying->Disable();
            // The import may already have ended while the label still says stop; then only the
            // buttons are put back.
            if (autoImportActive())
            {
                logMessage(kComponent, "AutoImport: Stop Import");
                ImportAuto::inst()->stopImport();
            }
            m_btnWhilePlaying->SetLabel(kWhilePlaying);
            m_btnDisk->Enable();
            m_btnEmail->Enable();
        }
        else
        {
            // Started from elsewhere while the page still shows idle.
            if (autoImportActive())
            {
                // This and the refusal below return before the button is disabled, so they have
                // nothing to undo.
                ring();
                return;
            }
            if (!validateStatistics())
            {
                validationRefused();
                return;
            }
            m_btnWhilePlaying->Disable();
            ImportAuto* automatic = ImportAuto::inst();
            // The importer as a whole is started first, then each chosen site by name.
            automatic->startImporting();
            SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
            const int count = sites.getInterfaceCount(false);
            for (int i = 0; i < count; ++i)
            {
                SiteInterface* site = sites.getInterface(i);
                if (!site)
                    continue;
                const wxString name = site->getSiteName();
                const int id = site->getSiteID();
                // Site 3000 is started even if its auto-start option is off; any other site needs
                // the option.
                if (id == kStandardizedSiteId || ImportOptions::autoStart(id))
                {
                    logMessage(kComponent, "AutoImport: Start Importing: " + name);
                    automatic->startImporting(name);
                }
            }
            m_btnWhilePlaying->SetLabel(kStop);
            m_btnDisk->Disable();
            m_btnEmail->Disable();
        }
    }
    catch (const std::exception& error)
    {
        const wxString text = error.what();
        logMessage("wpImport (Error)", text);
        messageBox(text, "Unable to Import", wxOK | wxICON_ERROR, this);
        // Sites started before the failure must not run on behind a button that still offers to
        // start, so the whole automatic import is stopped.
        ImportAuto::inst()->stopImport();
    }
    catch (...)
    {
        logMessage("wpImport (Error)", "Unknown exception occurred.");
        messageBox("An unknown exception occurred.", "Unable to Import", wxOK | wxICON_ERROR, this);
        ImportAuto::inst()->stopImport();
    }
    // Reached after a start, a stop or a caught exception, so the button cannot stay disabled
    // after any of them.
    m_btnWhilePlaying->Enable();
    Layout();
    logMessage(kComponent, "Done: Get Hands While Playing");
}

// Starts or stops an import of files or of a directory. Cancelling in a dialog returns before any
// button has changed.
void wpImport::btnGetFromDisk(wxCommandEvent&)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    ImportManual& manual = ImportManual::m_inst;
    if (m_btnDisk->GetLabel() != kFromDisk)
    {
        if (manual.running.load() != 0)
        {
            // The button stays disabled after a stop request; importEnd enables it when the import
            // reports its end. This prevents a second press while the import is winding down.
            m_btnDisk->Disable();
            // Files still queued for tournament detection keep the stop label until the
            // end of the import.
            if (!manual.stopImport())
                m_btnDisk->SetLabel(kFromDisk);
            Layout();
        }
        else
            ring();
        return;
    }

    if (!validateStatistics())
    {
        validationRefused();
        return;
    }
    const int choice = g_hooks.chooseSource ? g_hooks.chooseSource(this) : defaultChooseSource(this);
    if (choice != wxYES && choice != wxNO)
        return;
    // Site parsers that ask the user once per run compare this with the stamp they saw.
    manual.startTime = vnxGetTime();

    // Zero stands for "not started". Only wxOK from the import switches the buttons to the running
    // state.
    int result = 0;
    try
    {
        if (choice == wxYES)
        {
            // The trailing separator matters: wxFileName reads "/hands/" as a folder, but "/hands"
            // as a file named hands in "/", whose path would be the parent folder.
            const wxString folder =
                wxFileName(GuiOptions::directory("ManualImportFile")).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
            wxArrayString chosen;
            const int answer = g_hooks.chooseFiles ? g_hooks.chooseFiles(this, "Choose File(s) to Import", folder, chosen)
                                                   : defaultChooseFiles(this, "Choose File(s) to Import", folder, chosen);
            if (answer != wxID_OK)
                return;
            // The folder of the first chosen file is remembered for next time: "/hands/a.txt"
            // stores "/hands/".
            if (!chosen.IsEmpty())
                GuiOptions::directory("ManualImportFile",
                                      wxFileName(chosen[0]).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
            Array<wxString> files;
            for (const wxString& path : chosen)
                files.add(path);
            m_btnDisk->Disable();
            result = manual.startImportingFiles(&files, true, true);
        }
        else
        {
            const wxString start = GuiOptions::directory("ManualImportDirectory");
            wxString path;
            const int answer = chooseDirectory(this, "Choose Directory to Import", start, path);
            if (answer != wxID_OK)
                return;
            GuiOptions::directory("ManualImportDirectory", path);
            m_btnDisk->Disable();
            result = manual.startImportingDirectory(path, true, true);
        }
    }
    catch (const Exception& error)
    {
        // A failure is reported through the import status and then takes the same way out as a
        // cancelled start, which enables the button again.
        vnImportStatusMessage(vnImportStatus::MSG_ERROR, error.getMessage());
        result = 0;
    }

    if (result == wxOK)
    {
        // Leaves exactly one button enabled, the one that stops this import. stopImportingNow
        // relies on this pattern to find the running import.
        m_btnWhilePlaying->Disable();
        m_btnEmail->Disable();
        m_btnDisk->Enable();
        m_btnDisk->SetLabel(kStop);
        Layout();
    }
    else
    {
        m_btnDisk->Enable();
        importCancelled("Import cancelled.");
    }
}

// Starts or stops an import from the mailbox. The button is disabled at the outset, so each way
// out has to enable it again, including the exception handler.
void wpImport::btnGetFromEmail(wxCommandEvent&)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    m_btnEmail->Disable();
    if (m_btnEmail->GetLabel() != kFromEmail)
    {
        if (ImportManual::m_inst.running.load() != 0)
        {
            // Unlike the disk command, this one restores the start label and enables the button at
            // once, without waiting for importEnd. The other two buttons stay disabled until then.
            ImportManual::m_inst.stopImport();
            m_btnEmail->SetLabel(kFromEmail);
        }
        else
            ring();
        m_btnEmail->Enable();
        return;
    }

    // The page's reference goes when the command ends; a started import keeps its own.
    SmartPointer<MailBox> mailbox(new MailBox());
    try
    {
        // Held in an optional so that the busy cursor can be ended early, before the message list
        // or an error box is shown. On an early return or an exception it ends with the block.
        std::optional<wxBusyCursor> busy(std::in_place);
        wxString user = ImportOptions::emailPopUser();
        wxString password = ImportOptions::emailPopPassword();
        if (user.empty())
        {
            messageBox("You must configure the email account you wish to use with Velvane.", "Configuration Required",
                       wxOK | wxICON_ERROR, this);
            wdImportConfig dialog(this);
            dialog.selectEmail();
            if (dialog.ShowModal() == wxID_OK)
            {
                // The configuration dialog writes the settings when it ends with OK, so the values
                // read earlier are out of date and are read again.
                user = ImportOptions::emailPopUser();
                password = ImportOptions::emailPopPassword();
            }
            if (user.empty())
            {
                m_btnEmail->Enable();
                return;
            }
        }
        if (password.empty())
        {
            // Typed for this connection only: it is not stored.
            const wxString message = "Enter password for account '" + user + "':";
            password = askPassword(this, message, "Email Password");
            if (password.empty())
            {
                m_btnEmail->Enable();
                importCancelled("Email import cancelled.");
                return;
            }
        }
        wxString error;
        const bool connected = mailbox->connect(ImportOptions::emailPopServer(), ImportOptions::emailPopPort(), user,
                                                password, ImportOptions::emailPopUseSSL(), error);
        busy.reset();
        if (!connected)
        {
            m_btnEmail->Enable();
            messageBox(error, "Unable to Connect", wxOK | wxICON_ERROR, this);
            return;
        }

        // The dialog only borrows the mailbox; the smart pointer above outlives it.
        wdImportEmail dialog(this, mailbox.operator->());
        if (dialog.ShowModal() != wxID_OK)
        {
            m_btnEmail->Enable();
            m_btnEmail->SetLabel(kFromEmail);
            return;
        }
        const Array<int> messages = dialog.getMessages();
        // OK with no message chosen ends quietly, without starting an import.
        if (messages.isEmpty())
        {
            m_btnEmail->Enable();
            m_btnEmail->SetLabel(kFromEmail);
            return;
        }
        if (ImportManual::m_inst.startImportingEmails(mailbox, messages, dialog.removeMessages()) == wxOK)
        {
            // The same pattern as for the disk import: only the button that now stops the import
            // stays enabled.
            m_btnWhilePlaying->Disable();
            m_btnDisk->Disable();
            m_btnEmail->Enable();
            m_btnEmail->SetLabel(kStop);
        }
        else
        {
            m_btnEmail->Enable();
            importCancelled("Import cancelled.");
        }
    }
    catch (const Exception& error)
    {
        vnImportStatusMessage(vnImportStatus::MSG_ERROR, error.getMessage());
        m_btnEmail->Enable();
    }
}

void wpImport::btnVideo(int)
{
    wfVideoPlayer::showVideo(this, "199");
}

// May be called from any thread. Away from the GUI thread it only queues the request and returns,
// so the import can still be running when the caller goes on.
void wpImport::stopImporting(bool disable)
{
    if (!wxThread::IsMain())
    {
        (new StopImportingExecutor(disable))->ready();
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    stopImportingNow(disable);
}

// Finds the running import by its enabled button and runs that button's handler, which is then in
// its stop case. When idle all three are enabled, the count is 3 and nothing happens; during a
// disk import only index 1 is, so btnGetFromDisk is called. With any count but 1 it also returns
// before the disabling step.
void wpImport::stopImportingNow(bool disable)
{
    wpImport* page = g_page;
    if (!page || !page->m_btnWhilePlaying)
        return;
    wxButton* buttons[] = {page->m_btnWhilePlaying, page->m_btnDisk, page->m_btnEmail};
    int enabled = 0;
    int which = -1;
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->IsEnabled())
        {
            ++enabled;
            which = i;
        }
    // During any import only the running import's button is enabled: its stop case.
    if (enabled != 1)
        return;
    // The handlers ignore their event, so an empty one will do.
    wxCommandEvent blank;
    if (which == 0)
        page->btnGetWhilePlay(blank);
    else if (which == 1)
        page->btnGetFromDisk(blank);
    else
        page->btnGetFromEmail(blank);
    // Comes after the handler, which may enable buttons itself. The effect lasts until importEnd,
    // which enables all three.
    if (disable)
        for (wxButton* button : buttons)
            button->Disable();
}

// Returns the page to idle when the status control signals the end. The automatic import may still
// be active at that point, in which case its button keeps the stop label.
void wpImport::importEnd()
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    m_btnWhilePlaying->Enable();
    m_btnWhilePlaying->SetLabel(autoImportActive() ? kStop : kWhilePlaying);
    m_btnDisk->Enable();
    m_btnDisk->SetLabel(kFromDisk);
    m_btnEmail->Enable();
    m_btnEmail->SetLabel(kFromEmail);
    Layout();
    // Asked last, when the buttons already show the idle state. The answer is ignored: a later
    // disk or while-playing start asks again if validation is still due.
    validateStatistics();
}

// The panel has to be laid out again because the text had no place in the row while hidden;
// maintenanceEnds does the reverse.
void wpImport::maintenanceBegins()
{
    if (!m_optimising)
        return;
    m_optimising->Show();
    if (m_commands)
        m_commands->Layout();
}

void wpImport::maintenanceEnds()
{
    if (!m_optimising)
        return;
    m_optimising->Hide();
    if (m_commands)
        m_commands->Layout();
}

void wpImport::importError(wxString site, wxString message, wxString hand)
{
    addErrorRow(true, site, message, hand);
}

void wpImport::importWarning(wxString site, wxString message, wxString hand)
{
    addErrorRow(false, site, message, hand);
}

// Appends one row and brings the Errors page into view. It takes the lock itself, and both signal
// handlers come through here.
void wpImport::addErrorRow(bool error, const wxString& site, const wxString& message, const wxString& hand)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    const wxString word = error ? "Error" : "Warning";
    // The row count before the insertion serves as the new row's id, giving 0, 1, 2 and so on.
    const int id = m_errors->getRowCount();
    m_errors->addRow(id, -1);
    m_errors->setData(id, 0, error ? "{IMG:Icons/exclamation.png:55}" : "{IMG:Icons/warning.png:55}", word, word);
    // An empty name gets an empty cell instead of a lookup. A site with id 12 gets
    // "{IMG:Icons/site_12.png:55}". The name is stored beside the icon, because lstErrActivate
    // needs the text and not the image tag.
    const wxString siteCell =
        site.empty() ? wxString() : wxString::Format("{IMG:Icons/site_%d.png:55}", LookupManager::sm_inst.getSiteId(site));
    m_errors->setData(id, 1, siteCell, site, site);
    wxString stripped = message;
    // Trims the right end, then the left, on a copy. The hand text is stored untouched for the
    // viewer.
    stripped.Trim(true).Trim(false);
    m_errors->setData(id, 2, stripped, wxString(), wxString());
    m_errors->setData(id, 3, hand, wxString(), wxString());
    // Only the first row is made active, so later messages do not move the user's selection.
    if (m_errors->getRowCount() == 1)
        m_errors->setActiveRow(0, true, false, false);
    m_errors->Refresh();
    m_outerBar->showPage(m_errors, true);
}

// Opens the active row in a viewer, taking the site from the sort data, since the cell itself
// holds an image tag. A negative row means that none is active, and only the bell sounds.
void wpImport::lstErrActivate(wxListEvent&)
{
    std::lock_guard<std::recursive_mutex> lock(pageLock());
    logMessage(kComponent, "Getting activate event...");
    const int row = m_errors->getActiveRow();
    if (row < 0)
    {
        ring();
        return;
    }
    auto* viewer = new wpImportErrorViewer(this, m_errors->getSortDataIndex(row, 1), m_errors->getDataIndex(row, 2),
                                           m_errors->getDataIndex(row, 3));
    // Shown without being modal, so the page stays usable and several viewers can be open
    // together.
    viewer->Show();
    logMessage(kComponent, "Opened viewer");
}
