// The handlers of the main window's menu commands. Most open a dialog, window or web page
// of another part of the program; a part that is not in this build is logged as not
// available and nothing is opened in its place.

#include <vector>

#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Apps/ApiSend.h"
#include "Apps/AppHost.h"
#include "Core/CoreHooks.h"
#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/SupportBundle.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresService.h"
#include "Gui/Database/wdDatabaseMgmt.h"
#include "Gui/Database/wdDatabaseCurrency.h"
#include "Gui/Database/wdDatabaseExport.h"
#include "Gui/Database/wdDatabasePurge.h"
#include "Gui/Database/wdLimitAdjust.h"
#include "Gui/Ranges/wdHandRangeEditor.h"
#include "Gui/Notes/JotwellWindow.h"
#include "Gui/Notes/wdDatabaseNotes.h"
#include "Gui/Notes/wdTagEdit.h"
#include "Gui/Players/wdAutoRate.h"
#include "Gui/Hud/wdHudConfig.h"
#include "Gui/HudEditor/wfHudEditor.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Replayer/vnReplayerOptions.h"
#include "Gui/Reports/Filters/ReportDialogCommands.h"
#include "Gui/WindowDialogAbout.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainInternal.h"
#include "Gui/Themes/wfThemes.h"
#include "Gui/WindowMainMenuIds.h"
#include "Gui/StatEditor/StatEditorCommands.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Core/System.h"
#include "Gui/Database/wdBackupRestore.h"
#include "Gui/Icm/ICMCalculator.h"
#include "Gui/Icm/ICMTestParams.h"
#include "Gui/Icm/OppModelEditor.h"
#include "Gui/Icm/Replayer/vnICMTestReplayer.h"
#include "Gui/Icm/Replayer/wfICMTestReplayer.h"
#include "Gui/Icm/EquityCalculator.h"

using namespace MainMenuId;

namespace StatEditorCommands
{
// The hooks live in a function-local static, built at the first call, so they can be filled in at
// any point of the start regardless of the order in which other statics are built. The reference
// lets the installer write into them in place; a hook left empty makes its menu command do
// nothing.
Hooks& hooks()
{
    static Hooks installed;
    return installed;
}
} // namespace StatEditorCommands

namespace
{
const char* const kComponent = WindowMainInternal::kComponent;

// The maker's web site; the help and apps commands add their fixed paths to it.
const char* const kDefaultWebSite = "https://www.velvane.com";

void logNotAvailable(const wxString& what)
{
    logMessage(kComponent, what + " not available");
}

// Supplies the button labels and the default arguments that the commands here have in common. The
// wxOK after allowOptOut goes with the opt-out: restrictedBox counts on wxOK as the answer of a
// user who no longer wants to see the box.
int messageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
               bool allowOptOut = false)
{
    return wxMessageBoxVN3(message, caption, style, parent, allowOptOut, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// The box of a database command that is restricted while hands are imported; returns the
// answer (wxOK when the user opted out of it).
int restrictedBox(const wxString& message, const wxWindow* parent)
{
    return messageBox(message, "Restricted Functionality During Import", wxOK | wxCANCEL | wxICON_INFORMATION, parent,
                      true);
}

void openWebPage(const wxString& path)
{
    // The stored setting takes precedence over the built-in site. The paths passed in begin with a
    // slash, so the setting should hold the site without a trailing one.
    const wxString site = Options::getString("General", "WebSiteUrl", kDefaultWebSite);
    CoreHooks::openUrl(site + path);
}

// Starts a program without waiting and logs what it runs, as a command line for the
// reader; the program gets its arguments as they are, no shell sees them.
void runLogged(const std::vector<wxString>& argv)
{
    // Needs at least one word, since front of an empty vector is undefined. The quotes are added
    // for the log only: the words xdg-open and /tmp/a b are logged as xdg-open "/tmp/a b", while
    // the program receives the path unquoted as a single argument.
    wxString command = argv.front();
    for (size_t i = 1; i < argv.size(); ++i)
        command += " \"" + argv[i] + "\"";
    logMessage(kComponent, "Executing: " + command);

    const MainMenuServices& services = mainMenuServices();
    // An installed runProgram takes over the start completely, after the log line, so both ways
    // leave the same trace.
    if (services.runProgram)
    {
        services.runProgram(argv);
        return;
    }
    // Owns the UTF-8 bytes that the pointers below refer to, so it has to stay alive until
    // wxExecute has returned.
    std::vector<wxCharBuffer> words;
    for (const wxString& word : argv)
        words.push_back(word.utf8_str());
    std::vector<const char*> pointers;
    for (const wxCharBuffer& word : words)
        pointers.push_back(word.data());
    // wxExecute finds the end of the argument list by this null pointer.
    pointers.push_back(nullptr);
    // An asynchronous start returns the process id, or 0 when the program could not be started.
    // How the program ends later is not noticed here.
    if (wxExecute(pointers.data(), wxEXEC_ASYNC) == 0)
        logMessage(kComponent, "Unable to start " + argv.front());
}

// The file manager shows a folder (the desktop's opener for folders).
void showFolder(const wxString& folder)
{
    // With an installed runProgram the folder is passed to it as an ordinary xdg-open command, so
    // whoever installed it sees the request; otherwise the desktop opener is used directly.
    if (mainMenuServices().runProgram)
    {
        runLogged({"xdg-open", folder});
        return;
    }
    vnxOpenWithDesktop(folder, "folder");
}

// Returns an empty string when the user cancels, and callers must test for that before they use
// the result. An installed chooseDirectory has to follow the same rule.
wxString chooseDirectory(const wxString& message, const wxString& folder)
{
    const MainMenuServices& services = mainMenuServices();
    if (services.chooseDirectory)
        return services.chooseDirectory(message, folder);
    wxDirDialog dialog(nullptr, message, folder, wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

// The run state of the HUD table controller: 2 while it runs (0 without one).
int hudRunState()
{
    // Returning 0 when no controller is installed makes the comparison with 2 fail in the Hud
    // commands, so they do not touch its other functions. Those are called untested: whoever
    // installs hudRunState must install startHud, stopHud and restartHud too, because calling an
    // empty std::function throws.
    const MainMenuServices& services = mainMenuServices();
    if (!services.hudRunState)
    {
        logNotAvailable("HUD table controller");
        return 0;
    }
    return services.hudRunState();
}

// Sets the mark to a given value instead of flipping it, so the menu agrees with the setting even
// though wxWidgets has already toggled the item on selection. Without a menu bar, or for an
// identifier that is absent or not checkable, it does nothing; Check may only be used on checkable
// items.
void setCheck(wxFrame* window, int id, bool value)
{
    if (wxMenuBar* bar = window->GetMenuBar())
    {
        if (wxMenuItem* item = bar->FindItem(id); item && item->IsCheckable())
            item->Check(value);
    }
}

// One command of a local server: the number is the identifier less the first of its
// range; an unknown server or a failure sounds the bell (and a failure is logged).
void postgresCommand(int id, int first, bool (PostgresService::*call)(vnxAuthorize*) const, const char* failure)
{
    // If a range began at 100, identifier 102 would give number 2. With two servers only 0 and 1
    // are valid, so that selection ends in the bell.
    const int number = id - first;
    if (number < 0 || number >= PostgresService::getPostgresServiceCount())
    {
        wxBell();
        return;
    }
    const PostgresService service = PostgresService::getPostgresService(number);
    // The member pointer lets start, stop and restart share the lookup and the error handling. A
    // further server command needs the same signature to be passed in here.
    if (!(service.*call)(nullptr))
    {
        wxBell();
        logMessage(kComponent, failure);
    }
}
}

// ---- File ----

void WindowMain::menuFileExit(wxCommandEvent&)
{
    // Asks for a close that can be vetoed, so a running import or an open window may still keep
    // the program running, unlike exit, whose close cannot be refused.
    Close(false);
}

void WindowMain::menuFileImportStat(wxCommandEvent&)
{
    // Without the hook the selection has no effect, and nothing is logged either.
    if (StatEditorCommands::hooks().importStat)
        StatEditorCommands::hooks().importStat();
}

void WindowMain::menuFileImportProfile(wxCommandEvent&)
{
    wfHudEditor::importProfile();
}

void WindowMain::menuFileImportQuickFilter(wxCommandEvent&)
{
    const MainMenuServices& services = mainMenuServices();
    if (services.importQuickFilters)
        services.importQuickFilters();
    else
        logNotAvailable("Quick filter import");
}

void WindowMain::menuFileShowDataDirectory(wxCommandEvent&)
{
    showFolder(Options::getUserDirectory());
}

void WindowMain::menuFileSupportBundle(wxCommandEvent&)
{
    // The dialog starts in the folder chosen last time.
    const wxString folder =
        chooseDirectory("Select directory for support bundle", GuiOptions::getSupportBundleDirectory());
    // Cancelled. Returning before the folder is stored keeps the remembered one.
    if (folder.empty())
        return;

    wxBusyCursor busy;
    // Stored before the bundle is written, so the choice is remembered even when writing fails.
    GuiOptions::setSupportBundleDirectory(folder);
    LogZip zip;
    // The bundle takes the *.log files of the log directory and the two configuration files named
    // below; anything else that support should receive has to be added here.
    zip.addDirectory(Options::getLogDirectory(), "*.log");
    const wxString config = Options::getConfigDirectory();
    zip.addFile(config + "/Velvane.cfg");
    zip.addFile(config + "/GuiSettings.cfg");
    const wxString path = zip.write("Velvane4", folder);
    if (path.empty())
    {
        // Nothing was written: say so rather than show a folder without the bundle.
        logMessage(kComponent, "Unable to write the support bundle into " + folder);
        messageBox("Unable to create the support bundle in:\n" + folder, "Create Support Bundle",
                   wxOK | wxICON_ERROR, this);
        return;
    }
    // The file manager opens the folder that holds the new bundle.
    showFolder(folder);
}

void WindowMain::menuFileBackup(wxCommandEvent&)
{
    // An installed backup function replaces the real dialog, as for database management. The true
    // in both calls says that the File menu opened it.
    if (services().backup)
        services().backup(this, true);
    else
        wdBackupRestore::backup(this, true);
}

void WindowMain::menuFileRestore(wxCommandEvent&)
{
    // A completed restore that replaced settings needs the program started again.
    if (wdBackupRestore::restore(this))
        vnRestart();
}

// ---- Configure ----

void WindowMain::menuConfigureCustomStats(wxCommandEvent&)
{
    if (StatEditorCommands::hooks().showWindow)
        StatEditorCommands::hooks().showWindow();
}

void WindowMain::menuConfigureSiteImport(wxCommandEvent&)
{
    // The dialog is opened on a particular site, here the first registered one. Without any site
    // there is nothing to select and the command ends silently.
    SiteInterface* first = SiteInterfaceManager::sm_inst.getInterface(0);
    if (!first)
        return;
    wdImportConfig dialog(this);
    dialog.selectSite(first->getSiteName());
    dialog.ShowModal();
}

void WindowMain::menuConfigureThemes(wxCommandEvent&)
{
    wdThemes dialog(this);
    dialog.ShowModal();
}

void WindowMain::menuConfigureTags(wxCommandEvent&)
{
    try
    {
        // Opening the editor may throw when the database fails. The exception has to be caught in
        // this handler, or it would escape into the event loop.
        wdTagEdit::open(this, ConnectionManager::inst()->getActiveDatabase());
    }
    catch (const Exception&)
    {
        // The editor told the user that the database cannot be reached.
    }
}

// Same arrangement as the hooks of the stat editor: one static object, built at first use and
// filled in from outside. Its functions may be empty, so each command tests its own before the
// call.
ReportDialogCommands& ReportDialogCommands::get()
{
    static ReportDialogCommands commands;
    return commands;
}

void WindowMain::menuConfigureReportingOptions(wxCommandEvent&)
{
    if (ReportDialogCommands::get().reportingOptions)
        ReportDialogCommands::get().reportingOptions(this);
    else
        logNotAvailable("Reporting options dialog");
}

void WindowMain::menuConfigureFilters(wxCommandEvent&)
{
    if (ReportDialogCommands::get().configureFilters)
        ReportDialogCommands::get().configureFilters(this);
}

void WindowMain::menuConfigureRangeModelEditor(wxCommandEvent&)
{
    wdHandRangeEditor editor(this, 0, 0);
    // An editor that did not become ready is dropped without being shown.
    if (editor.isReady())
        editor.ShowModal();
}

void WindowMain::menuConfigureICMOppModelEdit(wxCommandEvent&)
{
    // The quiz draws its opponents from the models: they stay as they are while it is open.
    if (wfICMTestReplayer::get())
        return;
    // Both conditions are needed before the load: there must be an editor to show the models, and
    // the models must be valid.
    wdICMOppModelEditor* editor = wdICMOppModelEditor::inst();
    if (editor && wdICMOppModel::isValid())
        wdICMOppModel::inst().load(nullptr, wdICMOppModel::m_strDefaultModel, true);
}

void WindowMain::menuConfigureReplayerPrefSeat(wxCommandEvent&)
{
    // The 10-seat picture first; what the user picks is stored by the dialog itself.
    wdReplayerOptions dialog(this, 10);
    dialog.ShowModal();
}

void WindowMain::menuConfigureOptionsLogging(wxCommandEvent&)
{
    // Flips what the check mark shows rather than what getLogging reports: during a run
    // whose logging is forced on, getLogging stays true whatever is stored, and turning
    // the setting on again would never be possible.
    const bool logging = !m_loggingChecked;
    // The member, the stored setting and the check mark all get the same value, so the next
    // selection starts from what the user sees. If logging is forced on while the mark is off, the
    // first selection stores true and the second stores false.
    m_loggingChecked = logging;
    ApplicationOptions::setLogging(logging);
    setCheck(this, ConfigureOptionsLogging, logging);
    messageBox(wxString("You must restart Velvane for logging to ") + (logging ? "begin." : "end."),
               "Restart Required", wxOK | wxICON_INFORMATION, this);
}

void WindowMain::menuConfigureOptionsMinimizeToTray(wxCommandEvent&)
{
    // Here the stored setting itself is flipped, because no forced state can hide it as with
    // logging: a stored true becomes false, and the mark follows.
    const bool value = !GuiOptions::getMinimizeToTray();
    GuiOptions::setMinimizeToTray(value);
    setCheck(this, ConfigureOptionsMinimizeToTray, value);
}

void WindowMain::menuConfigureOptionsDownloadUpdatesAuto(wxCommandEvent&)
{
    // The name is overloaded: without an argument it reads the setting, with one it stores it.
    const bool value = !ApplicationOptions::downloadUpdatesAuto();
    ApplicationOptions::downloadUpdatesAuto(value);
    setCheck(this, ConfigureOptionsDownloadUpdatesAuto, value);
}

// ---- Database ----

void WindowMain::menuDatabaseMgmt(wxCommandEvent&)
{
    // The empty message keeps prvVerifyNotImporting silent, so that only the box with Cancel and
    // the opt-out appears. Its answer counts here: OK opens the dialog even during an import,
    // anything else ends the command. Without an import the box is not reached.
    if (!prvVerifyNotImporting(wxString()) &&
        restrictedBox("Some database management functionality is unavailable while getting hands.\n\n"
                      "To access this functionality, exit Database Management and stop the import.",
                      this) != wxOK)
        return;
    if (services().databaseManagement)
        services().databaseManagement(this, false);
    else
        wdDatabaseMgmt::open(this, false);
}

void WindowMain::menuDatabaseAdjustLimits(wxCommandEvent&)
{
    // Unlike database management, this command is refused during an import whatever the box
    // answers. A user who opted out of the box therefore sees nothing happen. The export, purge
    // and notes commands below work the same way.
    if (!prvVerifyNotImporting(wxString()))
    {
        restrictedBox("The Adjust Stakes functionality is unavailable while getting hands.\n\n"
                      "To access this functionality, stop the import.",
                      this);
        return;
    }
    wdLimitAdjust::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuConfigureCurrency(wxCommandEvent&)
{
    // With a text, prvVerifyNotImporting shows the box itself, so returning is all that is left to
    // do. This box has no opt-out and is shown at each attempt.
    if (!prvVerifyNotImporting("Currency cannot be configured while getting hands.\n\n"
                               "To access this functionality, stop the import."))
        return;
    wdDatabaseCurrency::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuDatabaseExport(wxCommandEvent&)
{
    if (!prvVerifyNotImporting(wxString()))
    {
        restrictedBox("The Export functionality is unavailable while getting hands.\n\n"
                      "To access this functionality, stop the import.",
                      this);
        return;
    }
    wdDatabaseExport::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuDatabasePurge(wxCommandEvent&)
{
    if (!prvVerifyNotImporting(wxString()))
    {
        restrictedBox("The Purge functionality is unavailable while getting hands.\n\n"
                      "To access this functionality, stop the import.",
                      this);
        return;
    }
    wdDatabasePurge::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuDatabaseNotes(wxCommandEvent&)
{
    if (!prvVerifyNotImporting(wxString()))
    {
        restrictedBox("The Notes import and export functionality is unavailable while getting hands.\n\n"
                      "To access this functionality, stop the import.",
                      this);
        return;
    }
    wdDatabaseNotes::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuDatabasePostgresStart(wxCommandEvent& event)
{
    // The identifier of the menu item carries the server number. Start, stop and restart each have
    // a range of their own, so the first identifier passed has to belong to the same command as
    // the member function, or the wrong server would be addressed.
    postgresCommand(event.GetId(), DatabasePostgresStartFirst, &PostgresService::startService,
                    "Failed to Start Postgres Service");
}

void WindowMain::menuDatabasePostgresStop(wxCommandEvent& event)
{
    postgresCommand(event.GetId(), DatabasePostgresStopFirst, &PostgresService::stopService,
                    "Failed to Stop Postgres Service");
}

void WindowMain::menuDatabasePostgresRestart(wxCommandEvent& event)
{
    postgresCommand(event.GetId(), DatabasePostgresRestartFirst, &PostgresService::restartService,
                    "Failed to Restart Postgres Service");
}

// ---- Hud ----

void WindowMain::menuHudStart(wxCommandEvent&)
{
    if (hudRunState() == 2)
        mainMenuServices().startHud();
    guiUpdateHudMenu(true, true);
}

void WindowMain::menuHudStop(wxCommandEvent&)
{
    if (hudRunState() == 2)
        mainMenuServices().stopHud();
    guiUpdateHudMenu(true, false);
}

void WindowMain::menuHudRestart(wxCommandEvent&)
{
    // Unlike start and stop, a restart does not rebuild the Hud menu.
    if (hudRunState() == 2)
        mainMenuServices().restartHud();
}

void WindowMain::menuHudEditProfiles(wxCommandEvent&)
{
    wfHudEditor::show();
}

void WindowMain::menuHudEditOptions(wxCommandEvent&)
{
    // Created on the heap with the main window as parent, so without the explicit Destroy each
    // closed dialog would stay in memory until the main window itself goes.
    auto* dialog = new wdHudConfig(this);
    dialog->ShowModal();
    dialog->Destroy();
}

// ---- Tools ----

void WindowMain::menuToolsSetupAssist(wxCommandEvent&)
{
    if (!prvVerifyNotImporting("The Setup Assistant cannot be run while getting hands.\n\n"
                               "To access this functionality, stop the import."))
        return;
    // Opened from the menu, this is neither the first run nor a request to import existing hands,
    // hence the two false values.
    if (services().setupAssistant)
        services().setupAssistant(this, false, false);
}

void WindowMain::menuToolsJotwell(wxCommandEvent&)
{
    if (!prvVerifyNotImporting("Jotwell cannot be configured while getting hands.\n\n"
                               "To access this functionality, stop the import."))
        return;
    wdAutoNotes::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuToolsAutoRate(wxCommandEvent&)
{
    if (!prvVerifyNotImporting("Auto Rate cannot be configured while getting hands.\n\n"
                               "To access this functionality, stop the import."))
        return;
    wdAutoRate::open(this, ConnectionManager::inst()->getActiveDatabase());
}

void WindowMain::menuToolsEqCalc(wxCommandEvent&)
{
    // Not modal: the window has to outlive this handler, so it is made on the heap and not
    // destroyed here. No pointer to it is kept, so each selection opens another calculator.
    auto* calculator = new wdEquityCalculator(this, CALC_HOLDEM, Array<wxString>(), "", "");
    calculator->Show();
}

void WindowMain::menuToolsICMTest(wxCommandEvent&)
{
    // The result is not used. The call comes first so that the models have been requested by the
    // time isValid is read.
    wdICMOppModel::inst();
    if (!wdICMOppModel::isValid())
    {
        wxMessageBoxVN3("Opponent Models are not valid.", "ICM Quiz", wxOK | wxICON_WARNING, nullptr, false, wxOK, 0,
                        "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    // Tested before looking for an open quiz, so while this reports a violation a quiz that is
    // already open is not brought up either.
    if (vnICMTestReplayer::clientTOSViolation())
    {
        wxMessageBoxVN3("ICM Quiz is disabled due to possible site TOS violation. Please close all poker sites before "
                        "starting the test.",
                        "ICM Test", wxOK | wxICON_WARNING, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    // One quiz at a time: an open one is shown again, and its parameters are not asked for anew.
    if (wfICMTestReplayer* open = wfICMTestReplayer::get())
    {
        open->show();
        return;
    }
    // Lives on the stack until the handler ends, which keeps the user's choices readable for
    // initParams after the dialog has closed.
    wdICMTestParams params(this);
    if (params.ShowModal() != wxID_OK)
        return;
    wxBusyCursor busy;
    // The quiz may fail to open, which leaves nothing to start. Otherwise the parameters have to
    // be set before startTest.
    if (wfICMTestReplayer* quiz = wfICMTestReplayer::open())
    {
        quiz->initParams(params);
        quiz->startTest();
    }
}

void WindowMain::menuToolsICMCalculator(wxCommandEvent&)
{
    Array<double> stacks;
    Array<wxString> names;
    // Fills one stack and one name for each row of the calculator, so both arrays end up with
    // kRows entries. The names count from 1: i = 0 gives "1", and every stack starts at 1500.
    for (int i = 0; i < wdICMCalculator::kRows; ++i)
    {
        stacks.add(1500);
        names.add(wxString::Format("%d", i + 1));
    }
    auto* calculator = new wdICMCalculator(this, stacks, names, Array<double>(), wxString(), 0, 10, 1, 0);
    calculator->Show();
}

void WindowMain::menuToolsICMRangeEdit(wxCommandEvent&)
{
}

void WindowMain::menuToolsICMOptions(wxCommandEvent&)
{
}

void WindowMain::menuPlusGetApps(wxCommandEvent&)
{
    openWebPage("/apps.php");
}

// ---- Debug commands (no menu items) ----

void WindowMain::menuDebugCache(wxCommandEvent&)
{
}

void WindowMain::menuDebugConn(wxCommandEvent&)
{
}

void WindowMain::menuDebugWindows(wxCommandEvent&)
{
}

void WindowMain::menuDebugFilters(wxCommandEvent&)
{
}

void WindowMain::menuDebugApiClient(wxCommandEvent&)
{
    // Times 1000 round trips to the first app.
    const Array<wxString> apps = vnApiAppHost::inst()->getApps();
    // The count is tested first because the list may be empty; the loop then still runs, with an
    // empty app name.
    const wxString app = apps.getCount() > 0 ? apps[0] : wxString();
    const wxLongLong start = wxGetUTCTimeMillis();
    // A new sender is made in each round, so its construction is part of the measured time.
    for (int i = 0; i < 1000; ++i)
        VelvaneApiSend(app).sendNoop();
    // Milliseconds to seconds: a difference of 2500 is logged as 2.5000. As there are 1000 rounds,
    // the same figure is also the average in milliseconds per round. It is wall-clock time, so a
    // clock change during the loop distorts it.
    const double seconds = (wxGetUTCTimeMillis() - start).ToDouble() / 1000.0;
    logMessage("WindowMain", wxString::Format("API Operation took %.4f", seconds));
}

void WindowMain::menuDebugPostgresService(wxCommandEvent&)
{
}

void WindowMain::menuDebugCrash(wxCommandEvent&)
{
}

// ---- Help ----

void WindowMain::menuHelpDocumentation(wxCommandEvent&)
{
    openWebPage("/guides/VN4");
}

void WindowMain::menuHelpUserForums(wxCommandEvent&)
{
    openWebPage("/forums/");
}

void WindowMain::menuHelpContactSupport(wxCommandEvent&)
{
    openWebPage("/support");
}

void WindowMain::menuHelpAbout(wxCommandEvent&)
{
    WindowDialogAbout::display();
}

void WindowMain::menuHelpNewFeatures(wxCommandEvent&)
{
    WindowDialogNewFeatures::display();
}

void WindowMain::menuHelpViewEULA(wxCommandEvent&)
{
    wxString text = wxReadFile(Options::getDataDirectory() + "/Docs/License.txt");
    // A file that cannot be read and one that is empty look the same here, and both lead to the
    // error box.
    if (text.empty())
    {
        messageBox("Unable to locate license file.", "Error Reading File", wxOK | wxICON_ERROR, this);
        return;
    }
    // The three bytes are the UTF-8 form of the trademark sign. FromUTF8 decodes them correctly
    // whatever the current locale is.
    text.Replace("(tm)", wxString::FromUTF8("\xE2\x84\xA2"));
    // Carriage returns are removed so that a Windows line end leaves a single break. HTML treats a
    // plain line feed as a space, which is why the next step turns each one into a break tag.
    text.Replace("\r", wxString());
    text.Replace("\n", "<br/>");
    messageBox("<html><body>" + text + "</body></html>", "End User License Agreement", wxOK, this);
}
