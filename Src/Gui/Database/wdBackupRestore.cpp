/*
 * Backs up and restores PostgreSQL databases together with optional user files, from one dialog
 * class that works in either mode. The constructor fills the lists, from the configured databases
 * or from an archive's table of contents; pressing Start gathers choices and connection values on
 * the GUI thread and passes them to a worker thread as copies. The worker reports through a locked
 * queue of status lines, a few flags and a mutex-guarded dump path or restore target, which a 100
 * ms timer reads on the GUI thread. Questions from the worker are posted to the GUI thread through
 * ask or runCommand, and the worker waits for the answer. Once m_done is set, the next tick calls
 * finishRun, which joins the worker and gives the controls back, so m_done must be the last thing
 * a worker sets.
 */
#include "Gui/Database/wdBackupRestore.h"
#include "Gui/Database/wdDatabaseEdit.h"

#include <wx/file.h>

#include <algorithm>
#include <future>
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/thread.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupClients.h"
#include "Backup/BackupRun.h"
#include "Backup/BackupToc.h"
#include "Backup/BackupValidation.h"
#include "Core/ApiAppManager.h"
#include "Core/Log.h"
#include "Core/PrivateFolder.h"
#include "Core/MessageBox.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Database/wdDatabaseMgmt.h"
#include "Gui/WindowMain.h"

wxBEGIN_EVENT_TABLE(wdBackupRestore, WindowDialog)
    EVT_BUTTON(wdBackupRestore::ID_START, wdBackupRestore::btnStart)
    EVT_BUTTON(wdBackupRestore::ID_CLOSE, wdBackupRestore::btnClose)
    EVT_BUTTON(wdBackupRestore::ID_CHECK_ALL, wdBackupRestore::btnCheckAll)
    EVT_BUTTON(wdBackupRestore::ID_UNCHECK_ALL, wdBackupRestore::btnUnCheckAll)
    EVT_BUTTON(wdBackupRestore::ID_PICK_ARCHIVE, wdBackupRestore::btnPickArchive)
    EVT_TIMER(wxID_ANY, wdBackupRestore::onTimer)
wxEND_EVENT_TABLE()

namespace
{
// The position of a caption is its option number: startRestore reads 0, 3, 4 and 5, and
// applyOverwriteOption reads 1. Reordering the captions would silently change what a box does.
const char* const restoreOptionCaptions[] = {
    "Always Prompt Before Overwrite",       "Overwrite Existing Optional Files", "Overwrite Existing DBs",
    "Include DBs in Current Configuration", "Use Default Server/Port for DBs",   "Use Default User/Pword for DBs",
};
// Paired with restoreOptionCaptions by index. The last two tips are each two adjacent literals
// joined into one string, so the array has six entries like the captions; a comma between the
// halves would shift the pairing.
const char* const restoreOptionTips[] = {
    "Prompt before overwriting any file.",
    "Overwrite optional files selected in the \"Optional Files\" group above.",
    "Overwrite databases selected in the \"Databases\" group.",
    "Modify configuration file (Velvane.cfg) to include the restored databases.",
    "Use default database server/port as opposed to the server/port that was used when archived. Normally this "
    "should only be unchecked when restoring to a remote system.",
    "Use default database username/password as opposed to the username/password that was used when archived. "
    "Normally this should only be unchecked when restoring to a remote system.",
};

// The index is an entry number in DatabaseOptions, not a row of the list; m_rowIndex translates
// between the two.
BackupDatabaseParams entryParams(int index)
{
    BackupDatabaseParams params;
    params.database = DatabaseOptions::postgresDatabase(index);
    params.server = DatabaseOptions::postgresServer(index);
    params.port = DatabaseOptions::postgresPort(index);
    params.user = DatabaseOptions::postgresUser(index);
    params.password = DatabaseOptions::postgresPassword(index);
    return params;
}

// Every file below the folder whose name holds a dot, hidden files and folders left out.
void scanFolder(const wxString& folder, std::vector<wxString>& found)
{
    wxDir dir(folder);
    // A folder that cannot be opened adds nothing, so for the caller a missing folder is the same
    // as an empty one.
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.*", wxDIR_FILES); more; more = dir.GetNext(&name))
        found.push_back(folder + "/" + name);
    // The names are collected before the recursion starts, so this folder's enumeration is over by
    // then. The empty file spec matches names without a dot too, which "*.*" used for the files
    // would pass over.
    std::vector<wxString> subfolders;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
        subfolders.push_back(folder + "/" + name);
    for (const wxString& sub : subfolders)
        scanFolder(sub, found);
}

// The user files of the checked groups, as (source, archive folder, name) entries.
std::vector<BackupUserFile> userFiles(const std::vector<BackupFileGroup>& groups)
{
    std::vector<BackupUserFile> files;
    const wxString user = Options::getUserDirectory();
    for (const BackupFileGroup& group : groups)
    {
        // The checked flag is only as fresh as the last copy from the check boxes; startBackup
        // makes that copy just before calling here.
        if (!group.checked || group.skipInBackup)
            continue;
        const wxString folder = group.folder.empty() ? wxString("Optional") : group.folder;
        // Empty tokens are returned as well. One from "a;;b" gives the bare user folder, or an
        // empty path in an absolute group; neither passes wxFileExists, so it adds no entry.
        wxStringTokenizer tokens(group.patterns, ";", wxTOKEN_RET_EMPTY_ALL);
        while (tokens.HasMoreTokens())
        {
            wxString pattern = tokens.GetNextToken();
            wxString path = group.absolute ? pattern : user + "/" + pattern;
            path.Replace("\\", "/");
            if (path.EndsWith("*.*"))
            {
                const wxString scan = path.BeforeFirst('*');
                const wxString base = group.absolute ? path.Left(path.Find("/*")) : user;
                std::vector<wxString> found;
                // scanFolder puts its own "/" between folder and name, so the trailing one is cut
                // here; a doubled slash would end up in the archived name.
                scanFolder(scan.EndsWith("/") ? scan.Left(scan.length() - 1) : scan, found);
                for (const wxString& file : found)
                    if (!fileExistsInOtherGroup(groups, file, group.patterns))
                        files.push_back({file, folder, file.Mid(base.length() + 1)});
            }
            else if (wxFileExists(path))
                files.push_back({path, folder, pattern});
        }
    }
    return files;
}
} // namespace

// The reference lets a caller set the target for the whole program. While it is not empty,
// startBackup uses it and shows no file dialog, even in an interactive run.
wxString& wdBackupRestore::defaultTarget()
{
    static wxString target;
    return target;
}

// A replaceable hook: the default shows a password dialog, and assigning through the reference
// puts another prompt in its place. A prompt returns false for a refusal and then leaves the
// password as it was.
wdBackupRestore::PasswordPrompt& wdBackupRestore::passwordPrompt()
{
    static PasswordPrompt prompt = [](wxWindow* parent, wxString& password) {
        wxPasswordEntryDialog dialog(parent, "Please Enter the Database Password.", wxGetPasswordFromUserPromptStr,
                                     wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        password = dialog.GetValue();
        return true;
    };
    return prompt;
}

// Runs a command on the calling thread, normally the worker, and asks for a password first when
// the command has none. Only the prompt moves to the GUI thread. The answer serves this one
// command and is not kept, so a later command without a password asks again.
BackupCommandResult wdBackupRestore::runCommand(const BackupCommand& command)
{
    if (!command.password.empty())
        return runBackupCommand(command);
    // The promise sits in a shared_ptr because the callable given to CallAfter is copied and a
    // std::promise cannot be. It also stays alive until both sides are done with it.
    auto answer = std::make_shared<std::promise<std::pair<bool, wxString>>>();
    std::future<std::pair<bool, wxString>> entered = answer->get_future();
    auto prompt = [this, answer]() {
        wxString password;
        // An empty prompt function counts as a refusal.
        const bool ok = passwordPrompt() && passwordPrompt()(this, password);
        answer->set_value({ok, password});
    };
    // On the GUI thread the prompt must run at once: posting it and then waiting on the future
    // would block the very thread that has to run it.
    if (wxThread::IsMain())
        prompt();
    else
        CallAfter(prompt);
    const std::pair<bool, wxString> result = entered.get();
    if (!result.first)
    {
        // Nothing runs without the password.
        BackupCommandResult refused;
        refused.reason = "no password was entered";
        return refused;
    }
    // OK with an empty field is an answer too, so the command then runs with an empty password.
    // The refusal above is for a cancelled prompt.
    BackupCommand withPassword = command;
    withPassword.password = result.second;
    return runBackupCommand(withPassword);
}

// With interactive false the dialog is still shown, but ask answers its own questions and
// startBackup makes up the archive name when no default target is set.
void wdBackupRestore::backup(wxWindow* parent, bool interactive)
{
    wdBackupRestore dialog(parent, ModeBackup, interactive);
    dialog.ShowModal();
}

// Returns false when no archive is picked; otherwise the result tells the caller whether the
// finished run wants the program restarted.
bool wdBackupRestore::restore(wxWindow* parent)
{
    wxString archive;
    {
        // The inner block ends the file dialog's life before the restore dialog opens.
        wxFileDialog pick(parent, "Restore", GuiOptions::directory("BackupDirectory"), wxEmptyString,
                          "Backup files (*.zip)|*.zip", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (pick.ShowModal() != wxID_OK)
            return false;
        archive = pick.GetPath();
        GuiOptions::directory("BackupDirectory", wxFileName(archive).GetPath());
    }
    wdBackupRestore dialog(parent, ModeRestore, true, archive);
    dialog.ShowModal();
    return dialog.restartRequested();
}

// Hands backup and restore to the main window and the database management dialog as callbacks. The
// callbacks hold no dialog; each call makes a new one on the stack, so nothing is carried over
// from one run to the next except the static default target and prompt.
void wdBackupRestore::install()
{
    WindowMain::services().backup = [](wxWindow* parent, bool fromMenu) { backup(parent, fromMenu); };
    wdDatabaseMgmt::hooks().backup = [](wxWindow* parent, bool fromMenu) { backup(parent, fromMenu); };
    wdDatabaseMgmt::hooks().restore = [](wxWindow* parent) { return restore(parent); };
}

wdBackupRestore::wdBackupRestore(wxWindow* parent, Mode mode, bool interactive, const wxString& archive)
    : WindowDialog(parent, mode == ModeBackup ? "Backup" : "Restore", true, false, false, true, false, false)
    , m_mode(mode)
    , m_interactive(interactive)
    , m_archivePath(archive)
    , m_timer(this)
{
    // The groups must be there before build, which makes one check box for each, and build must
    // come before the lists are filled, since those functions write into the controls.
    m_groups = backupDefaultGroups();
    build();
    if (m_mode == ModeBackup)
        fillBackupLists();
    else if (!m_archivePath.empty())
        loadArchive(m_archivePath, true);
    // fillBackupLists and a successful loadArchive have already done this. It is needed for a
    // restore with no archive or with one that failed, where the labels and the Start button have
    // not been set yet.
    selectionChanged();
}

wdBackupRestore::~wdBackupRestore()
{
    // The flag is set before the join so that a worker that polls it can stop early. Destroying a
    // std::thread that is still joinable would end the program, and the worker uses this object's
    // members until it returns.
    m_canceled = true;
    if (m_worker.joinable())
        m_worker.join();
    // Sends the completion that startRestore's databaseRestoreBegin still owes when finishRun did
    // not get to run.
    if (m_restoreEvents)
        vnApiAppManager::inst()->databaseRestoreComplete();
}

namespace
{
// The program's logo, or the drawn one when the image file is missing.
wxBitmap bannerLogo()
{
    wxImage image;
    const wxString path = Options::getDataDirectory() + "/Images/logo_vn.png";
    // A file that is missing or does not decode falls through to the drawn logo. One that loads is
    // scaled to 207 by 43 pixels whatever its own proportions are.
    if (wxFileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_PNG) && image.IsOk())
        return wxBitmap(image.Scale(207, 43, wxIMAGE_QUALITY_HIGH));
    return WindowDialog::getLogoBitmap();
}
} // namespace

// Creates the controls for the mode. m_archive and m_restoreOptions are filled in restore mode
// only and m_backupDatabases in backup mode only, so code shared by both modes has to check before
// it uses them.
void wdBackupRestore::build()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    // The logo band: the logo centred on white, a line below it.
    wxPanel* band = new wxPanel(this, wxID_ANY);
    band->SetBackgroundColour(*wxWHITE);
    wxBoxSizer* bandRow = new wxBoxSizer(wxHORIZONTAL);
    bandRow->AddStretchSpacer();
    m_logo = new wxStaticBitmap(band, wxID_ANY, bannerLogo());
    bandRow->Add(m_logo, 0, wxALIGN_CENTER_VERTICAL);
    bandRow->AddStretchSpacer();
    band->SetSizer(bandRow);
    top->Add(band, 0, wxEXPAND);
    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxBOTTOM, 4);
    m_header = new vnHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(400, 35), wxHW_SCROLLBAR_NEVER);
    m_header->setPage(headerText());
    top->Add(m_header, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    if (m_mode == ModeRestore)
    {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        m_archive = new wxTextCtrl(this, wxID_ANY, m_archivePath, wxDefaultPosition, wxSize(360, -1), wxTE_READONLY);
        row->Add(m_archive, 1, wxEXPAND | wxRIGHT, 4);
        row->Add(new wxButton(this, ID_PICK_ARCHIVE, "&..."), 0);
        top->Add(row, 0, wxEXPAND | wxALL, 6);
    }
    m_databasesLabel = new wxStaticText(this, wxID_ANY, "Databases");
    top->Add(m_databasesLabel, 0, wxLEFT | wxTOP, 6);
    m_databases = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(420, 110));
    // wxWidgets sends this event for clicks by the user, not for Check called from code. Code that
    // changes the ticks itself therefore has to call selectionChanged afterwards, as the fill and
    // check-all functions do. The same holds for SetValue on the check boxes below.
    m_databases->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { selectionChanged(); });
    top->Add(m_databases, 0, wxEXPAND | wxALL, 6);
    if (m_mode == ModeBackup)
    {
        m_backupDatabases = new wxCheckBox(this, wxID_ANY, "Backup Databases");
        m_backupDatabases->SetValue(true);
        m_backupDatabases->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { selectionChanged(); });
        top->Add(m_backupDatabases, 0, wxLEFT, 6);
    }
    top->Add(new wxStaticText(this, wxID_ANY, "Optional Files"), 0, wxLEFT | wxTOP, 6);
    // The boxes are added in the order of m_groups, and from here on m_groupBoxes[g] belongs to
    // m_groups[g] throughout the class. Neither list may be sorted or shortened alone.
    for (BackupFileGroup& group : m_groups)
    {
        wxCheckBox* box = new wxCheckBox(this, wxID_ANY, group.caption);
        box->SetToolTip(group.description);
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { selectionChanged(); });
        m_groupBoxes.push_back(box);
        top->Add(box, 0, wxLEFT, 12);
    }
    if (m_mode == ModeRestore)
    {
        top->Add(new wxStaticText(this, wxID_ANY, "Restore Options"), 0, wxLEFT | wxTOP, 6);
        // The bound is the length of restoreOptionCaptions and restoreOptionTips, and must change
        // with them.
        for (size_t i = 0; i < 6; ++i)
        {
            wxCheckBox* box = new wxCheckBox(this, wxID_ANY, restoreOptionCaptions[i]);
            box->SetToolTip(restoreOptionTips[i]);
            box->SetValue(true);
            m_restoreOptions.push_back(box);
            top->Add(box, 0, wxLEFT, 12);
            // Option 1 covers the optional files and acts on the group boxes as soon as it is
            // clicked. Setting it to checked above sends no event, so the boxes stay as
            // loadArchive leaves them.
            if (i == 1)
                box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { applyOverwriteOption(); });
        }
    }
    top->Add(new wxStaticText(this, wxID_ANY, "Disk Space"), 0, wxLEFT | wxTOP, 6);
    m_estimate = new wxStaticText(this, wxID_ANY, "Estimated:*");
    top->Add(m_estimate, 0, wxLEFT, 12);
    m_temporaryEstimate = new wxStaticText(this, wxID_ANY, wxEmptyString);
    top->Add(m_temporaryEstimate, 0, wxLEFT, 12);
    if (m_mode == ModeRestore)
    {
        // The free space of the volume holding the server's data folder; unknown for a
        // server whose data folder is not on this machine.
        const wxString dataPath = PostgresConnection::getDataPath();
        // 1048576 is 1024 x 1024, so 5368709120 free bytes show as 5120 MB. When the folder is
        // unknown the label stays empty.
        if (!dataPath.empty() && wxDirExists(dataPath))
            m_temporaryEstimate->SetLabel(wxString::Format("Space Available: %.0f MB", backupFreeBytes(dataPath) / 1048576.0));
        top->Add(new wxStaticText(this, wxID_ANY, "*less if DBs will be overwritten."), 0, wxLEFT, 12);
    }
    m_verbose = new wxCheckBox(this, wxID_ANY, "Verbose status output");
    top->Add(m_verbose, 0, wxALL, 6);
    m_status = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(420, 160),
                              wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_status, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_gauge = new wxGauge(this, wxID_ANY, 100);
    top->Add(m_gauge, 0, wxEXPAND | wxALL, 6);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_start = new wxButton(this, ID_START, startCaption());
    buttons->Add(m_start, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, ID_CHECK_ALL, "Check All"), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, ID_UNCHECK_ALL, "UnCheck All"), 0, wxRIGHT, 4);
    buttons->AddStretchSpacer();
    m_close = new wxButton(this, ID_CLOSE, "Close");
    buttons->Add(m_close, 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
}

// Lists the configured PostgreSQL databases with their sizes and ticks the active one. Sizes are
// queried while the list is built, on the calling thread.
void wdBackupRestore::fillBackupLists()
{
    m_databases->Clear();
    m_rowIndex.clear();
    m_rowBytes.clear();
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    for (int i = 0; i < DatabaseOptions::indexMax(); ++i)
    {
        const wxString name = DatabaseOptions::name(i);
        // Unnamed entries and other database types get no row, so row numbers and entry numbers
        // drift apart. If entries 0 and 2 are PostgreSQL and 1 is not, rows 0 and 1 stand for
        // entries 0 and 2, and m_rowIndex holds {0, 2}.
        if (name.empty() || DatabaseOptions::type(i) != "postgres")
            continue;
        const BackupDatabaseParams params = entryParams(i);
        wxString error;
        const wxString bytes = PostgresConnection::getSize(params.database, params.server, params.port, params.user,
                                                           params.password, error, false);
        double size = 0;
        // ToCDouble takes "." as the decimal point whatever the locale is. Text without a number
        // leaves the 0, so a database whose size could not be read stays in the list but adds
        // nothing to the estimates.
        bytes.ToCDouble(&size);
        const int row = m_databases->Append(name + (error.empty() ? " (" + backupSizeText(size) + ")" : wxString()));
        m_databases->Check(row, name == active);
        m_rowIndex.push_back(i);
        m_rowBytes.push_back(size);
    }
    for (size_t g = 0; g < m_groups.size(); ++g)
        m_groupBoxes[g]->SetValue(m_groups[g].checkedByDefault);
    selectionChanged();
}

// Reads the archive's table of contents and rebuilds the rows and group boxes from it. On failure
// it returns false with an empty list and Start disabled; quiet holds back the message box but not
// the status line.
bool wdBackupRestore::loadArchive(const wxString& path, bool quiet)
{
    m_archivePath = path;
    if (m_archive)
        m_archive->SetValue(path);
    // The list and the three vectors share the row number, so they are cleared together and each
    // row below adds one entry to all of them.
    m_databases->Clear();
    m_rowFile.clear();
    m_rowName.clear();
    m_rowBytes.clear();
    BackupArchive archive(path, Options::getUserDirectory());
    // The table of contents is read in a folder of this look's own: a fixed name in the
    // shared temporary folder could be made beforehand by another user, or be used by
    // another copy of the program at the same time.
    const wxString tocFolder = vnMakePrivateFolder(wxFileName::GetTempDir(), "vn4restore-toc");
    BackupValidator validator(archive, tocFolder);
    wxString error;
    // With no private folder the validator is not asked at all, since it would have nowhere to
    // unpack to.
    const bool valid = !tocFolder.IsEmpty() && validator.restoreTOC(error);
    if (tocFolder.IsEmpty())
        error = "Unable to make a temporary folder in " + wxFileName::GetTempDir();
    else
    {
        // wxRmdir removes only an empty folder, so the file inside goes first. This happens for
        // valid and invalid archives alike.
        wxRemoveFile(validator.tocPath());
        wxRmdir(tocFolder);
    }
    if (!valid)
    {
        queueStatus("Archive Validation Error:" + (error.empty() ? wxString("invalid TOC") : error) + "\n");
        if (!quiet)
            ask(error.empty() ? wxString("invalid TOC") : error, "Restore", wxOK | wxICON_ERROR);
        // selectionChanged reads this flag, so a later click in the lists cannot enable Start
        // again for an archive that failed.
        m_archiveValid = false;
        m_start->Enable(false);
        return false;
    }
    m_toc = validator.toc();
    m_version = validator.version();
    m_platform = validator.platform();
    const wxStringArray files = backupTocValues(m_toc, "//VN4Backup/Database/FileName/text()");
    const wxStringArray labels = backupTocValues(
        m_toc, m_version < 1.02 ? "//VN4Backup/Database/FileName/text()" : "//VN4Backup/Database/LocalName/text()");
    const wxStringArray names = backupTocValues(m_toc, "//VN4Backup/Database/Name/text()");
    // The arrays are matched by position, one value per database. Where labels or names run short,
    // the label falls back to the file name and the database name to the label.
    for (int i = 0; i < files.getCount(); ++i)
    {
        wxString label = i < labels.getCount() ? labels[i] : files[i];
        // Before 1.02 the label is made from the file name: "db/hands.dump" becomes "hands".
        if (m_version < 1.02)
            label = label.AfterLast('/').BeforeLast('.');
        const double bytes = static_cast<double>(archive.fileSizeFromBackup(files[i]));
        const int row = m_databases->Append(label + " (" + backupSizeText(bytes) + ")");
        m_rowBytes.push_back(bytes);
        m_databases->Check(row, true);
        m_rowFile.push_back(files[i]);
        m_rowName.push_back(i < names.getCount() ? names[i] : label);
    }
    const std::vector<wxString> optional = backupTocFileNames(m_toc);
    for (size_t g = 0; g < m_groups.size(); ++g)
    {
        BackupFileGroup& group = m_groups[g];
        group.present = false;
        wxString key = slashedKey(group);
        for (const wxString& name : optional)
        {
            // Names may have been stored with either slash; they are compared with "/" only.
            wxString d = name;
            d.Replace("\\", "/");
            const bool single = !group.patterns.EndsWith("*.*");
            if ((single && group.patterns.Contains(d.AfterFirst('/'))) ||
                (!single && d.Contains(key) && !fileExistsInOtherGroup(m_groups, d, group.patterns)))
                group.present = true;
        }
        // Groups with nothing in this archive are unticked and greyed. The present flag is kept
        // because suspendControls needs it to restore this state after a run.
        m_groupBoxes[g]->SetValue(group.present);
        m_groupBoxes[g]->Enable(group.present);
    }
    // Set before selectionChanged, which would otherwise leave Start disabled.
    m_archiveValid = true;
    selectionChanged();
    return true;
}

// The text that marks a folder group's entries: its folder if it has one, else the pattern up to
// the wildcard. "Notes\*.*" gives "Notes/".
wxString wdBackupRestore::slashedKey(const BackupFileGroup& group)
{
    wxString key = group.folder.empty() ? group.patterns.Left(group.patterns.Find("*.*")) : group.folder;
    key.Replace("\\", "/");
    return key;
}

// May be called from either thread. The text is not shown here but when drainStatus next runs, so
// the worker never touches the text control.
void wdBackupRestore::queueStatus(const wxString& text)
{
    // m_lock also guards m_dumpPath and the restore target with its valid flag. Hold it for short
    // copies only, because the GUI thread takes it on each tick.
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending.push_back(text);
}

// Moves the queued lines into the status box; GUI thread only. The queue is swapped out under the
// lock and written after it is released, so a worker adding lines does not wait for the control to
// repaint.
void wdBackupRestore::drainStatus()
{
    std::deque<wxString> lines;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        lines.swap(m_pending);
    }
    for (const wxString& line : lines)
        m_status->AppendText(line);
}

// Shows a question and returns the wx button code. Either thread may call it: the worker's call is
// posted to the GUI thread, where this same function runs again and takes the direct branch.
int wdBackupRestore::ask(const wxString& text, const wxString& caption, long style, const wxString& okLabel)
{
    // Without a user the agreeing answer is given: a wxYES_NO question returns wxYES, and a plain
    // wxOK notice returns wxOK. A new question should be worded so that yes is the right choice
    // for an unattended run.
    if (!m_interactive)
        return (style & wxYES) ? wxYES : wxOK;
    if (wxThread::IsMain())
        return wxMessageBoxVN3(text, caption, static_cast<int>(style), this, false, wxOK, 0, okLabel, "&Cancel",
                               "&Yes", "&No");
    // From the worker: the box runs on the GUI thread, which keeps its timer going.
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    // Keeps onTimer from pulsing the gauge while the question is open, since the worker is
    // standing still.
    m_gaugeHold = true;
    CallAfter([this, answer, text, caption, style, okLabel]() {
        answer->set_value(ask(text, caption, style, okLabel));
    });
    // The worker stops here until the box is answered. An answer is always delivered through the
    // shared promise, after which the gauge may move again.
    const int reply = result.get();
    m_gaugeHold = false;
    return reply;
}

// The callbacks the disk space checks need. They are run by the worker, which is why they go
// through ask and queueStatus and not straight to the controls. They hold this, so they must not
// outlive the dialog.
DiskSpaceChecks wdBackupRestore::diskChecks()
{
    DiskSpaceChecks checks;
    checks.freeBytes = backupFreeBytes;
    checks.ask = [this](const wxString& text, const wxString& caption, long style, const wxString& ok) {
        return ask(text, caption, style, ok);
    };
    checks.status = [this](const wxString& text) { queueStatus(text); };
    return checks;
}

// Switches the dialog between running and idle. The status box, the gauge and the close button
// stay usable during a run, and the close button turns into Cancel.
void wdBackupRestore::suspendControls(bool suspended)
{
    for (wxWindow* child : GetChildren())
        if (child != m_close && child != m_status && child != m_gauge)
            child->Enable(!suspended);
    // The loop above has enabled all the children, including boxes of groups the archive does not
    // have; those are greyed again here.
    if (!suspended && m_mode == ModeRestore)
        for (size_t g = 0; g < m_groups.size(); ++g)
            m_groupBoxes[g]->Enable(m_groups[g].present);
    m_close->SetLabel(suspended ? "Cancel" : "Close");
    // btnClose disables the button after a cancel, so it has to be enabled again explicitly.
    m_close->Enable(true);
    // The blanket enable also turned Start on; this puts it back in line with what is ticked.
    if (!suspended)
        selectionChanged();
}

// Refuses to close during a run, with a beep and no text. The worker uses the dialog, so a run is
// ended through the Cancel button and the window closes afterwards.
bool wdBackupRestore::canClose(wxString& message, wxString& caption)
{
    if (running())
    {
        wxBell();
        message.clear();
        caption.clear();
        return false;
    }
    return true;
}

// One button with two jobs: Cancel during a run, Close otherwise. trackCancelHover and finishRun
// send it the same event instead of repeating its logic.
void wdBackupRestore::btnClose(wxCommandEvent&)
{
    if (running())
    {
        // Only the first press counts. Setting the flag is a request: the worker polls it, and the
        // dialog stays open until the worker has stopped and finishRun has run.
        if (!m_canceled)
        {
            m_canceled = true;
            m_close->Enable(false);
            queueStatus(wxString::Format("\nCanceling %s. Please wait.\n", m_mode == ModeBackup ? "Backup" : "Restore"));
        }
        return;
    }
    // EndModal is valid only for a dialog shown with ShowModal; one shown otherwise is just
    // hidden.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void wdBackupRestore::btnCheckAll(wxCommandEvent&)
{
    for (unsigned i = 0; i < m_databases->GetCount(); ++i)
        m_databases->Check(i, true);
    // Disabled boxes are passed over, because in restore mode they stand for groups the archive
    // does not contain. Unchecking needs no such test.
    for (size_t g = 0; g < m_groupBoxes.size(); ++g)
        if (m_groupBoxes[g]->IsEnabled())
            m_groupBoxes[g]->SetValue(true);
    selectionChanged();
}

void wdBackupRestore::btnUnCheckAll(wxCommandEvent&)
{
    for (unsigned i = 0; i < m_databases->GetCount(); ++i)
        m_databases->Check(i, false);
    for (wxCheckBox* box : m_groupBoxes)
        box->SetValue(false);
    selectionChanged();
}

void wdBackupRestore::btnPickArchive(wxCommandEvent&)
{
    wxFileDialog pick(this, "Restore", GuiOptions::directory("BackupDirectory"), wxEmptyString,
                      "Backup files (*.zip)|*.zip", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (pick.ShowModal() == wxID_OK)
        loadArchive(pick.GetPath(), false);
}

void wdBackupRestore::btnStart(wxCommandEvent&)
{
    // Besides ignoring a double press this protects m_worker: assigning a new std::thread over one
    // that is still joinable ends the program.
    if (running())
        return;
    if (m_mode == ModeBackup)
        startBackup();
    else
        startRestore();
}

// Collects the request from the controls and options on the GUI thread, then starts the worker
// with a copy. Until the controls are suspended near the end, each return leaves the dialog idle
// and ready for another try.
void wdBackupRestore::startBackup()
{
    BackupRequest request;
    for (unsigned row = 0; row < m_databases->GetCount(); ++row)
        if (m_backupDatabases->GetValue() && m_databases->IsChecked(row))
        {
            const int index = m_rowIndex[row];
            request.databases.push_back({index, DatabaseOptions::name(index), entryParams(index)});
        }
    // userFiles below looks at these flags and not at the boxes, so they are brought up to date
    // first.
    for (size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g].checked = m_groupBoxes[g]->GetValue();
    if (!request.databases.empty())
    {
        int status = 0;
        // The first database's port is used to find pg_dump, and the one program found serves the
        // whole request. The callback may offer a file chosen by the user; it gives an empty path
        // when the user declines or the run is not interactive.
        request.pgDump = getPostgresEXEPath(request.databases.front().params.port, "pg_dump", status,
                                            [this](const wxString& question) {
                                                if (!m_interactive ||
                                                    wxMessageBoxVN3(question, "Backup", wxOK | wxCANCEL, this, false,
                                                                    wxOK, 0, "&Search for file", "&Cancel", "&Yes",
                                                                    "&No") != wxOK)
                                                    return wxString();
                                                wxFileDialog find(this, "Find File", wxEmptyString, "pg_dump",
                                                                  "All Files (*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                                                return find.ShowModal() == wxID_OK ? find.GetPath() : wxString();
                                            });
        if (request.pgDump.empty())
        {
            m_status->AppendText("Could not find Postgres utility\n");
            ask("Could not find Postgres utility", "Backup", wxOK | wxICON_ERROR);
            return;
        }
        // The server version for the TOC, from the first database.
        const BackupDatabaseParams& first = request.databases.front().params;
        SmartPointer<Connection> connection(new PostgresConnection());
        wxString error;
        // The version is only information for the archive. If the connection fails, it is left
        // unset and the backup goes on.
        if (static_cast<PostgresConnection*>(connection.get())
                ->connect(first.database, first.server, first.port, first.user, first.password, error))
        {
            request.header.postgresVersion = PostgresConnection::getVersion(connection);
            connection->disconnect();
        }
    }
    request.files = userFiles(m_groups);
    // The target comes from the preset one, else from the user, else from the backup folder with a
    // name stamped to the second, so unattended backups in different seconds do not share a file.
    if (!defaultTarget().empty())
        request.target = defaultTarget();
    else if (m_interactive)
    {
        wxFileDialog save(this, "Backup", GuiOptions::directory("BackupDirectory"), "Velvane Backup.zip",
                          "Backup files (*.zip)|*.zip", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (save.ShowModal() != wxID_OK)
            return;
        request.target = save.GetPath();
        GuiOptions::directory("BackupDirectory", wxFileName(request.target).GetPath());
    }
    else
        request.target = GuiOptions::directory("BackupDirectory") + "/Velvane Backup " +
                         wxDateTime::Now().Format("%Y-%m-%d %H%M%S") + ".zip";
    request.tempFolder = wxFileName::GetTempDir() + wxString::Format("/vn4backup-%lu", wxGetProcessId());
    request.verbose = m_verbose->GetValue();
    // The archive has to hold all the dumps, so its estimate takes the sum; the temporary folder
    // is checked against the largest one. Databases of 300 and 500 MB give 800 and 500.
    double sum = 0;
    double largest = 0;
    for (unsigned row = 0; row < m_databases->GetCount(); ++row)
        if (m_backupDatabases->GetValue() && m_databases->IsChecked(row))
        {
            sum += m_rowBytes[row];
            largest = std::max(largest, m_rowBytes[row]);
        }
    const DiskSpaceChecks checks = diskChecks();

    m_status->Clear();
    m_gauge->SetValue(0);
    m_canceled = false;
    // Reset before the timer and the thread start. Left true from an earlier run, it would make
    // the first tick call finishRun, whose join would freeze the dialog until the backup ended.
    m_done = false;
    m_gaugeHold = false;
    suspendControls(true);
    m_timer.Start(100);
    // The captured values are copies because the locals are gone as soon as startBackup returns.
    // The worker reaches the dialog through this, which the destructor's join keeps alive.
    m_worker = std::thread([this, request, sum, largest, checks]() {
        if (!checkBackupDiskSpace(backupArchiveEstimate(sum), largest, request.target, wxFileName::GetTempDir(),
                                  checks))
        {
            // Each way out of the worker has to set m_done; otherwise the timer never joins it and
            // the controls stay disabled.
            m_done = true;
            return;
        }
        // These hooks are called on the worker, so they only queue text, read the atomic flag, or
        // store a value under the lock.
        BackupRunHooks hooks;
        hooks.status = [this](const wxString& text) { queueStatus(text); };
        hooks.canceled = [this]() { return m_canceled.load(); };
        hooks.run = [this](const BackupCommand& command) { return runCommand(command); };
        // Publishes the file being written, so that showProgressSize can show its growth from the
        // GUI thread.
        hooks.dumpFile = [this](const wxString& path) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_dumpPath = path;
        };
        // Filled in by runBackup. With more than one part the user is told the names, numbered
        // from 1, because a restore needs the whole set.
        int parts = 0;
        const BackupOutcome outcome = runBackup(request, hooks, &parts);
        if (outcome == BackupOutcome::Complete && parts > 1)
        {
            wxString text = "NOTICE: Supplemental zip files were created:\n\n";
            for (int n = 1; n <= parts; ++n)
                text += "          " + BackupArchive::fileSetName(request.target, n) + "\n";
            text += "\nAll files must be present in the same folder when restoring.";
            wxMessageBoxVN3(text, "Backup", wxOK | wxICON_INFORMATION, nullptr, false, wxOK, 0, "&OK", "&Cancel",
                            "&Yes", "&No");
        }
        else if (outcome == BackupOutcome::ValidationFailed)
            wxMessageBoxVN3("Backup failed due to validation error.", "Backup", wxOK | wxICON_ERROR, nullptr, false,
                            wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        m_done = true;
    });
}

// Lets the user change where a database goes. Cancel returns false and leaves the item untouched;
// OK copies all the fields back, and the caller has to check the new values itself.
bool wdBackupRestore::editTarget(RestoreDatabaseItem& item, const wxString& message)
{
    wdDatabaseEdit edit(this, -1, "xxx", "xxx", message);
    edit.SetWindowStyleFlag(edit.GetWindowStyleFlag() | wxSTAY_ON_TOP);
    BackupDatabaseParams& p = item.params;
    edit.nameField()->SetValue(item.localName);
    edit.databaseField()->SetValue(p.database);
    edit.serverField()->SetValue(p.server);
    edit.portField()->SetValue(wxString::Format("%d", p.port));
    edit.userField()->SetValue(p.user);
    edit.passwordField()->SetValue(p.password);
    if (edit.ShowModal() != wxID_OK)
        return false;
    item.localName = edit.nameField()->GetValue();
    p.database = edit.databaseField()->GetValue();
    p.server = edit.serverField()->GetValue();
    long port = 0;
    // Text that is not entirely a number gives port 0 rather than part of what was typed: "5432x"
    // becomes 0.
    p.port = edit.portField()->GetValue().ToLong(&port) ? static_cast<int>(port) : 0;
    p.user = edit.userField()->GetValue();
    p.password = edit.passwordField()->GetValue();
    return true;
}

// Settles the target of one database before the worker starts, on the GUI thread. It loops because
// both a corrected connection and a new name have to be checked again; it ends with a usable
// target, with the item deselected, or with a connection the user gave up on.
void wdBackupRestore::settleTarget(RestoreDatabaseItem& item, bool alwaysPrompt)
{
    BackupDatabaseParams& p = item.params;
    for (;;)
    {
        wxString error;
        const bool exists = backupDatabaseExists(p, p.database, error);
        if (!error.empty())
        {
            // No connection with these values: the user may correct them, else the restore
            // of this database fails and says why.
            if (!m_interactive ||
                !editTarget(item, "This database could not connect with archive settings. Please try manually setting "
                                  "database parameters or retry with database default checkboxes set.\n\n"
                                  "Connection error: " +
                                      error))
                return;
            continue;
        }
        // A free name needs no question. An existing database is accepted as the target without
        // asking when prompts are off or nobody is there to answer.
        if (!exists || !alwaysPrompt || !m_interactive)
            return;
        // Archives before 1.03 offer no renaming: the user either overwrites the database of that
        // name or skips it.
        if (m_version < 1.03)
        {
            if (ask("\nThis archive must be restored into a database named: " + p.database +
                        ".\n\nA database with this name already exists. Would you like to overwrite this database?",
                    "Restore", wxYES_NO) != wxYES)
                item.selected = false;
            return;
        }
        // The box relabels the standard buttons: wxYES is Overwrite, wxNO is Rename and wxCANCEL
        // is Skip. The tests below go by these codes, so labels and tests must change together.
        const int answer =
            wxMessageBoxVN3("\nDatabase: " + p.database + ".\n\nA database with this name already exists.", "Restore",
                            wxYES_NO | wxCANCEL, this, false, wxOK, 0, "&OK", "Skip", "Overwrite", "Rename");
        if (answer == wxYES)
            return;
        // Whatever is neither Overwrite nor Rename counts as Skip, so closing the box never
        // overwrites anything.
        if (answer != wxNO)
        {
            item.selected = false;
            return;
        }
        // Rename: the question comes again as long as the name is taken.
        editTarget(item, wxString());
    }
}

// Makes the decisions that need the user first, then starts the worker. Nothing is restored before
// the thread runs, so each early return leaves files and databases as they were.
void wdBackupRestore::startRestore()
{
    const bool alwaysPrompt = m_restoreOptions[0]->GetValue();
    const bool includeInConfig = m_restoreOptions[3]->GetValue();
    const bool defaultServer = m_restoreOptions[4]->GetValue();
    const bool defaultUser = m_restoreOptions[5]->GetValue();
    if (!alwaysPrompt && ask("Restore will overwrite files without prompts.\n\nAre you sure you want to continue?",
                             "Restore Confirm", wxYES_NO) != wxYES)
        return;
    for (size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g].checked = m_groupBoxes[g]->GetValue();

    // The databases and where each goes.
    const wxStringArray users = backupTocValues(m_toc, "//VN4Backup/Database/User/text()");
    const wxStringArray servers = backupTocValues(m_toc, "//VN4Backup/Database/Server/text()");
    const wxStringArray ports = backupTocValues(m_toc, "//VN4Backup/Database/Port/text()");
    const wxStringArray locals = backupTocValues(m_toc, "//VN4Backup/Database/LocalName/text()");
    std::vector<RestoreDatabaseItem> items;
    for (unsigned row = 0; row < m_databases->GetCount(); ++row)
    {
        RestoreDatabaseItem item;
        item.fileName = m_rowFile[row];
        item.localName = static_cast<int>(row) < locals.getCount() ? locals[row]
                                                                    : item.fileName.AfterLast('/').BeforeLast('.');
        item.selected = m_databases->IsChecked(row);
        BackupDatabaseParams& p = item.params;
        p.database = m_rowName[row];
        p.user = static_cast<int>(row) < users.getCount() ? users[row] : wxString();
        p.server = static_cast<int>(row) < servers.getCount() ? servers[row] : wxString();
        // 5432 is PostgreSQL's standard port and stands when the archive names none.
        long port = 5432;
        if (static_cast<int>(row) < ports.getCount())
            ports[row].ToLong(&port);
        p.port = static_cast<int>(port);
        // No password is read from the archive, so the default one is tried in either case. If it
        // does not fit, settleTarget lets the user correct it.
        p.password = DatabaseOptions::defaultPostgresPassword();
        if (defaultUser)
        {
            p.user = DatabaseOptions::defaultPostgresUser();
            p.password = DatabaseOptions::defaultPostgresPassword();
        }
        // The defaults replace the archive's values before settleTarget, which has to check the
        // server that will really be used.
        if (defaultServer)
        {
            p.server = DatabaseOptions::defaultPostgresServer();
            p.port = DatabaseOptions::defaultPostgresPort();
        }
        // An unticked database is not checked or asked about, but it is still added, so items
        // keeps the same order as the rows.
        if (item.selected)
            settleTarget(item, alwaysPrompt);
        items.push_back(item);
    }
    wxString psql;
    if (!items.empty())
    {
        int status = 0;
        // Archives before 1.03 hold custom-format dumps.
        psql = getPostgresEXEPath(items.front().params.port, m_version < 1.03 ? "pg_restore" : "psql", status);
        if (psql.empty())
        {
            m_status->AppendText("Could not find Postgres utility\n");
            ask("Could not find Postgres utility", "Restore", wxOK | wxICON_ERROR);
            return;
        }
    }
    if (ask("Velvane may require a restart upon completion of restore. Are you sure you want to continue?", "Restore",
            wxYES_NO) != wxYES)
        return;
    // Pooled connections to the databases that are replaced are closed first.
    for (const RestoreDatabaseItem& item : items)
    {
        // The lookup is by PostgreSQL name and is negative for a database that is not in the
        // configuration, which then has no pooled connections to close. PostgreSQL refuses to drop
        // or rename a database while other sessions are connected to it.
        const int entry = DatabaseOptions::indexFromPostgresName(item.params.database);
        if (item.selected && entry >= 0)
            ConnectionManager::inst()->disconnectAll(DatabaseOptions::name(entry));
    }

    m_status->Clear();
    m_gauge->SetValue(0);
    m_canceled = false;
    m_done = false;
    m_gaugeHold = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Keeps showProgressSize from querying a target left by an earlier run before the new run
        // has named one.
        m_restoreTargetValid = false;
    }
    suspendControls(true);
    m_timer.Start(100);
    vnApiAppManager::inst()->databaseRestoreBegin();
    // Records that a databaseRestoreComplete is owed. finishRun or the destructor sends it,
    // whichever comes first, so begin and complete stay paired.
    m_restoreEvents = true;
    // From here on the worker uses these copies and not the members, which belong to the GUI
    // thread.
    const wxString archivePath = m_archivePath;
    const wxString toc = m_toc;
    const double version = m_version;
    // An archive that names no platform is treated as coming from the same one.
    const bool samePlatform = m_platform.empty() || m_platform == "MAC";
    const bool verbose = m_verbose->GetValue();
    std::vector<BackupFileGroup> groups = m_groups;
    double needed = 0;
    for (unsigned row = 0; row < m_databases->GetCount(); ++row)
        if (m_databases->IsChecked(row))
            needed += m_rowBytes[row];
    // countDBChecks shows its estimate with the same function, so the label and the check apply
    // one rule to the sizes.
    needed = restoreSpaceEstimate(needed, version);
    const wxString dataPath = PostgresConnection::getDataPath();
    // The server the databases go to, for the version warning.
    wxString installed;
    if (!items.empty())
    {
        SmartPointer<Connection> connection(new PostgresConnection());
        wxString error;
        const BackupDatabaseParams& p = items.front().params;
        // Connects to the "postgres" maintenance database, because the database to be restored may
        // not exist yet. If this fails, installed stays empty and the version warning is left out.
        if (static_cast<PostgresConnection*>(connection.get())
                ->connect("postgres", p.server, p.port, p.user, p.password, error))
        {
            installed = PostgresConnection::getVersion(connection);
            connection->disconnect();
        }
    }
    const wxString archived = backupTocPostgresVersion(m_toc);
    const wxString platform = m_platform;
    const DiskSpaceChecks checks = diskChecks();
    // mutable lets the worker clear item.selected in its own copy of the items. The list in the
    // dialog is not affected.
    m_worker = std::thread([=, this]() mutable {
        // The restore's files are unpacked in a folder of its own, which goes with it on
        // every way out.
        const wxString temp = vnMakePrivateFolder(wxFileName::GetTempDir(), "vn4restore");
        // Declared before the archive and the validator, so it is destroyed after them and the
        // folder goes last. An empty path, when no folder could be made, removes nothing.
        struct RemoveFolder
        {
            wxString path;
            ~RemoveFolder()
            {
                if (!path.IsEmpty())
                    wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
            }
        } removeTemp{temp};
        if (temp.IsEmpty())
        {
            queueStatus("Archive Validation Error:Unable to make a temporary folder in " + wxFileName::GetTempDir() +
                        "\n");
            m_done = true;
            return;
        }
        BackupArchive archive(archivePath, Options::getUserDirectory());
        BackupValidator validator(archive, temp, [this](const wxString& text) { queueStatus(text); },
                                  [this]() { return m_canceled.load(); });
        wxString error;
        // Space and validity are both checked before anything is written, so a failure up to here
        // leaves the user's files and databases unchanged.
        if (!checkRestoreDiskSpace(needed, dataPath, checks))
        {
            m_done = true;
            return;
        }
        queueStatus("Starting Restore...\n");
        if (!validator.validateArchive(error, true, true, false))
        {
            queueStatus("Archive Validation Error:" + error + "\n");
            wxMessageBoxVN3("Restore Failed Validation.", "Restore", wxOK | wxICON_ERROR, nullptr, false, wxOK, 0,
                            "&OK", "&Cancel", "&Yes", "&No");
            m_done = true;
            return;
        }
        OptionalRestoreContext context;
        context.archive = &archive;
        context.tempFolder = temp;
        context.alwaysPrompt = alwaysPrompt;
        context.samePlatform = samePlatform;
        // The file step has its own way to ask, report and cancel. Setting the shared flag through
        // cancel also stops the database step, whose hook reads the same flag.
        context.ask = [this](const wxString& text, const wxString& caption, long style) {
            return ask(text, caption, style);
        };
        context.status = [this](const wxString& text) { queueStatus(text); };
        context.canceled = [this]() { return m_canceled.load(); };
        context.cancel = [this]() { m_canceled = true; };
        // The result is kept for the end of the run, where it decides about undoing, errors and
        // the restart.
        const OptionalRestoreResult files = restoreOptionalFiles(toc, groups, context);
        if (files.pending)
            queueStatus("Restored\n");
        BackupRunHooks hooks;
        hooks.status = [this](const wxString& text) { queueStatus(text); };
        hooks.canceled = [this]() { return m_canceled.load(); };
        hooks.run = [this](const BackupCommand& command) { return runCommand(command); };
        // Names the database being restored, or null when there is none, which stops the size
        // display. The values are copied under the lock because the GUI thread reads them later.
        hooks.restoreTarget = [this](const BackupDatabaseParams* target) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_restoreTargetValid = target != nullptr;
            if (target)
                m_restoreTarget = *target;
        };
        // Asked only when both the server's version is known and it is older. A no deselects the
        // databases, but the optional files are already restored and the run continues to its
        // normal end.
        if (!installed.empty() && backupServerIsOlder(installed, archived) &&
            ask(backupVersionWarning(archived, platform, installed), "PostgreSQL version",
                wxYES_NO | wxICON_EXCLAMATION) != wxYES)
            for (RestoreDatabaseItem& item : items)
                item.selected = false;
        const int failures = runRestoreDatabases(archive, items, psql, temp, verbose, hooks, SafeRestoreSteps());
        if (includeInConfig)
            for (const RestoreDatabaseItem& item : items)
            {
                if (!item.selected)
                    continue;
                // A configuration entry with the same local name is reused and pointed at the
                // restored database. Otherwise a new one is added at the end; its number is read
                // once, before the name is written, and the setters below use that same number.
                int entry = DatabaseOptions::indexFromName(item.localName);
                if (entry < 0)
                {
                    entry = DatabaseOptions::indexMax();
                    DatabaseOptions::name(entry, item.localName);
                }
                DatabaseOptions::type(entry, "postgres");
                DatabaseOptions::postgresDatabase(entry, item.params.database);
                DatabaseOptions::postgresServer(entry, item.params.server);
                DatabaseOptions::postgresPort(entry, item.params.port);
                DatabaseOptions::postgresUser(entry, item.params.user);
                DatabaseOptions::postgresPassword(entry, item.params.password);
            }
        // A cancelled run asks whether the files restored so far should be taken back. A run that
        // finished passes false to the same function and so never undoes them.
        if (m_canceled)
        {
            undoOptionalFiles(files, groups,
                              ask("Undo restored files?", "Restore", wxYES_NO) == wxYES, version, context);
            queueStatus("Restore Canceled.\n");
        }
        else
        {
            undoOptionalFiles(files, groups, false, version, context);
            const bool errors = failures > 0 || files.errors > 0;
            const wxString summary = errors ? "Restore complete but errors were detected." : "Restore Complete";
            if (files.restart)
            {
                queueStatus(summary + " Velvane must to be restarted for all changes to take effect.\n");
                // Written before m_done and read by finishRun after the join, so the GUI thread is
                // sure to see it.
                m_restart = true;
            }
            else
                queueStatus(summary + "\n");
        }
        m_done = true;
    });
}

// Called from onTimer once the worker has reported its end. The join comes first, after which the
// members belong to the GUI thread alone again.
void wdBackupRestore::finishRun()
{
    if (m_worker.joinable())
        m_worker.join();
    m_timer.Stop();
    // Drained after the join, so the worker's last lines are included; the search for errors
    // further down depends on them.
    drainStatus();
    m_gauge->SetValue(100);
    // wxBeginBusyCursor and wxEndBusyCursor must be called in pairs. m_busyCursor tells whether
    // this dialog still has one open.
    if (m_busyCursor)
    {
        wxEndBusyCursor();
        m_busyCursor = false;
    }
    m_hover = false;
    if (m_restoreEvents)
    {
        // Cleared before the call, so the destructor does not send a second completion.
        m_restoreEvents = false;
        vnApiAppManager::inst()->databaseRestoreComplete();
    }
    suspendControls(false);
    m_close->SetLabel("Close");
    if (m_mode != ModeRestore || !m_restart)
        return;
    // A restored file needs the program started again: the user reads the outcome, and
    // may keep the dialog open to review errors, in which case there is no restart.
    const wxString text = m_status->GetValue().Lower();
    if (text.Contains("error") || text.Contains("fatal"))
    {
        if (ask("Restore Complete but errors were detected.\n\nCancel to review errors. Please select OK and then "
                "manually restart Velvane to complete restore.",
                "Restore Complete", wxOK | wxCANCEL) != wxOK)
        {
            m_restart = false;
            return;
        }
    }
    else
        ask("Restore Complete. Please manually restart for restore changes to take effect.", "Restore Complete",
            wxOK);
    // Closes through btnClose as if the button had been pressed. The worker is already joined, so
    // the event closes the dialog instead of cancelling.
    wxCommandEvent close(wxEVT_BUTTON, ID_CLOSE);
    GetEventHandler()->ProcessEvent(close);
}

// Applies the option for overwriting optional files to the group boxes. Unticking it clears and
// greys the groups that already have files on disk and leaves the others alone; ticking it selects
// all the groups the archive has.
void wdBackupRestore::applyOverwriteOption()
{
    if (m_restoreOptions.size() < 2)
        return;
    const bool overwrite = m_restoreOptions[1]->GetValue();
    for (size_t g = 0; g < m_groups.size(); ++g)
    {
        if (overwrite)
        {
            if (m_groups[g].present)
            {
                m_groupBoxes[g]->SetValue(true);
                m_groupBoxes[g]->Enable(true);
            }
        }
        else if (backupAnyFileExists(m_groups[g].patterns, m_groups[g].absolute))
        {
            m_groupBoxes[g]->SetValue(false);
            m_groupBoxes[g]->Enable(false);
        }
    }
}

namespace
{
// Every file below the folder, hidden ones and subfolders included.
double folderBytes(const wxString& patterns)
{
    const wxString folder = patterns.BeforeFirst('*');
    if (folder.empty() || !wxDirExists(folder))
        return 0;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    double bytes = 0;
    for (const wxString& file : files)
    {
        const wxULongLong size = wxFileName::GetSize(file);
        // wxInvalidSize marks a file whose size cannot be read. It is a huge number, so adding it
        // would ruin the sum.
        if (size != wxInvalidSize)
            bytes += size.ToDouble();
    }
    return bytes;
}
} // namespace

// Besides returning the number of ticked databases it refreshes the count label, the estimates and
// the two check-all buttons, so it is called for its effects after each change.
int wdBackupRestore::countDBChecks()
{
    int checked = 0;
    double sum = 0;
    double largest = 0;
    for (unsigned row = 0; row < m_databases->GetCount(); ++row)
    {
        if (!m_databases->IsChecked(row))
            continue;
        ++checked;
        // A row without a recorded size counts as 0 instead of reading past the end.
        const double bytes = row < m_rowBytes.size() ? m_rowBytes[row] : 0;
        sum += bytes;
        largest = std::max(largest, bytes);
    }
    const bool rows = m_databases->GetCount() > 0;
    if (wxWindow* all = FindWindow(ID_CHECK_ALL))
        all->Enable(rows);
    if (wxWindow* none = FindWindow(ID_UNCHECK_ALL))
        none->Enable(rows);
    m_databasesLabel->SetLabel(wxString::Format("%d of %d Databases", checked, m_databases->GetCount()));
    if (m_mode == ModeRestore)
        m_estimate->SetLabel(
            wxString::Format("Est. Space Required: %.0f MB*", restoreSpaceEstimate(sum, m_version) / 1048576.0));
    else
    {
        // The data and processed-hands folders count twice when their boxes are checked.
        for (size_t g = 0; g < m_groups.size(); ++g)
            if ((m_groups[g].caption == "Processed Hands" || m_groups[g].caption == "User Data Files") &&
                m_groupBoxes[g]->GetValue())
                sum += 2 * folderBytes(m_groups[g].patterns);
        // Databases of 100 MB and a ticked data folder of 10 MB pass 120 MB to
        // backupArchiveEstimate. The temporary space depends on the largest database alone, so the
        // folders do not change it.
        m_estimate->SetLabel(wxString::Format("Est. Archive Size: %.0f MB", backupArchiveEstimate(sum) / 1048576.0));
        m_temporaryEstimate->SetLabel(wxString::Format("Est. TEMPDIR Space Required: %.0f MB", largest / 1048576.0));
    }
    return checked;
}

wxString wdBackupRestore::databasesCaption() const
{
    return m_databasesLabel->GetLabel();
}

wxString wdBackupRestore::estimateText() const
{
    return m_estimate->GetLabel();
}

wxString wdBackupRestore::temporaryEstimateText() const
{
    return m_temporaryEstimate->GetLabel();
}

// Returns an empty string when there is no file yet or it cannot be measured; showProgressSize
// then leaves the display as it is.
wxString wdBackupRestore::dumpSizeText(const wxString& path)
{
    wxFile file;
    if (path.empty() || !wxFileExists(path) || !file.Open(path, wxFile::read))
        return wxString();
    const wxFileOffset length = file.Length();
    file.Close();
    if (length < 0)
        return wxString();
    return ", File size: " + backupSizeText(static_cast<double>(length));
}

// Replaces the size shown at the end of the status box. The insertion point marks where it begins:
// with 100 characters of text the size is written from 100 on, the point is set back to 100, and
// the next call removes all from there. A status line added by drainStatus moves the point to the
// end, so the last size before it stays as text.
void wdBackupRestore::showLiveSize(const wxString& text)
{
    const long at = m_status->GetInsertionPoint();
    m_status->Remove(at, m_status->GetLastPosition());
    m_status->AppendText(text);
    m_status->SetInsertionPoint(at);
}

// The heartbeat of a run. Queued lines are shown first; when the worker is done, finishRun ends
// the tick, so nothing below touches the gauge or the size display after the run.
void wdBackupRestore::onTimer(wxTimerEvent&)
{
    drainStatus();
    if (m_done.load() && m_worker.joinable())
    {
        finishRun();
        return;
    }
    // The pointer is polled only while this dialog is active, so a press in another window is not
    // taken for Cancel.
    if (IsActive() && !m_canceled.load())
    {
        const wxMouseState mouse = wxGetMouseState();
        trackCancelHover(ScreenToClient(mouse.GetPosition()), mouse.LeftIsDown());
    }
    if (!m_canceled.load() && !m_gaugeHold.load())
        m_gauge->Pulse();
    // One tick count for all dialogs; the sizes are read about every two seconds.
    static unsigned long ticks = 0;
    if (++ticks % 20 == 0 && !m_canceled.load())
        showProgressSize();
}

// Shows how far the current database has come: in a backup the size of the dump file, in a restore
// the size of the database on the server.
void wdBackupRestore::showProgressSize()
{
    if (m_mode == ModeBackup)
    {
        wxString path;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            path = m_dumpPath;
        }
        const wxString text = dumpSizeText(path);
        if (!text.empty())
            showLiveSize(text);
        return;
    }
    BackupDatabaseParams target;
    {
        // The target is copied and the lock released before the server is asked; a slow query must
        // not hold up a worker that wants to queue a line.
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_restoreTargetValid)
            return;
        target = m_restoreTarget;
    }
    wxString error;
    const wxString size = PostgresConnection::getSize(target.database, target.server, target.port, target.user,
                                                      target.password, error, true);
    // When the query fails the caption is shown without a number and the error is dropped, since
    // the next reading may succeed.
    showLiveSize(" Database size: " + (error.empty() ? size : wxString()));
}

// Called on each tick with the pointer in dialog coordinates. m_hover remembers whether it was
// over the button, so the cursor and the press change only when the edge is crossed.
void wdBackupRestore::trackCancelHover(const wxPoint& pointer, bool leftDown)
{
    // While a run goes on the pointer is busy, except over Cancel, which takes a press
    // at once even when the busy dialog does not see the click.
    const bool inside = m_close->GetRect().Contains(pointer);
    if (!inside)
    {
        if (m_hover)
        {
            if (!m_busyCursor)
            {
                wxBeginBusyCursor();
                m_busyCursor = true;
            }
            m_hover = false;
        }
        return;
    }
    if (!m_hover)
    {
        if (m_busyCursor)
        {
            wxEndBusyCursor();
            m_busyCursor = false;
        }
        m_hover = true;
        // The press is sent only on entering the button with the left button down, so holding it
        // there does not repeat it. After a cancel the button is disabled and the test fails.
        if (leftDown && m_close->IsEnabled())
        {
            wxCommandEvent press(wxEVT_BUTTON, ID_CLOSE);
            press.SetEventObject(m_close);
            GetEventHandler()->ProcessEvent(press);
        }
    }
}

// The "&" marks the keyboard shortcut on the button; headerText uses the same caption and removes
// it.
wxString wdBackupRestore::startCaption() const
{
    return m_mode == ModeBackup ? "&Backup Now" : "&Restore Now";
}

wxString wdBackupRestore::headerText() const
{
    wxString text =
        m_mode == ModeBackup
            ? wxString::Format("<center>Select backup options and press \"%s\". %s will pause during the backup "
                               "process.</br>",
                               startCaption(), "Velvane")
            : wxString::Format("<center>Select options and press \"%s\". %s will halt until completion, and may "
                               "require a restart.</br>",
                               startCaption(), "Velvane");
    // In the page the mark would show up or be read as the start of an HTML entity, so "&Restore
    // Now" becomes "Restore Now".
    text.Replace("&", "");
    text.Replace("\n", "<br>");
    // The page takes the system's button face colour, so that the header blends in with the dialog
    // around it.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxString::Format("<html><body link='rgb(0,88,0)' bgcolor='rgb(%d,%d,%d)'>", face.Red(), face.Green(),
                            face.Blue()) +
           text + "</body></html>";
}

int wdBackupRestore::countOptChecks() const
{
    int checked = 0;
    for (const wxCheckBox* box : m_groupBoxes)
        if (box->GetValue())
            ++checked;
    return checked;
}

// The one place that brings labels, estimates and the Start button in line with the ticks; call it
// after changing them from code. During a run the labels are still updated but Start is left
// alone.
void wdBackupRestore::selectionChanged()
{
    const int databases = countDBChecks();
    if (running())
        return;
    // One ticked box of either kind is enough: no databases and one file group enable Start. A
    // restore also needs an archive whose table of contents was read.
    m_start->Enable((m_mode == ModeBackup || m_archiveValid) && countOptChecks() + databases > 0);
}
