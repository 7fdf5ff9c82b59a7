#pragma once

#include <functional>
#include <mutex>

#include <wx/arrstr.h>
#include <wx/datetime.h>

#include "Core/Signals.h"
#include "Gui/WindowPage.h"

class vnButtonBar;
class vnImportStatus;
class vnReportCtrl;
class wpImportStatusBarIcon;
class wxButton;
class wxStaticText;
class wxListEvent;

// The main window's import page: the three import commands ("Get Hands While Playing",
// "Get Hands From Disk", "Get Hands From Email"), the import status log with the list of
// import errors and warnings, the status-bar icon and the page's control-bar items.
//
// The page does no importing itself: it starts and stops the automatic and the manual
// import, asks what comes before a start, and mirrors the imports in its three buttons.
// It keeps no import state of its own: each command reads its button's label, which is
// the start text while that import is idle ("Stop Getting Hands" or "Stop Tournament
// Detection" otherwise).
//
// Threads: everything runs on the GUI thread except stopImporting, which any thread may
// call and which hands itself to the GUI thread without waiting. The page lock (one
// recursive mutex for the process) serialises the commands, importEnd, canClose, the log
// handlers and the GUI-thread part of stopImporting, and guards the live-page pointer.
// A worker never takes it: the GUI thread may hold it while it waits for the automatic
// import's worker to end.
class wpImport : public WindowPage
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_WHILE_PLAYING = 9441;
    static constexpr int ID_FROM_DISK = 9442;
    static constexpr int ID_FROM_EMAIL = 9443;
    static constexpr int ID_ERRORS = 9444;
    static constexpr int ID_ACTIVE_TABLES = 9445;

    // The start texts of the three buttons and the running text.
    static const wxString kWhilePlaying;
    static const wxString kFromDisk;
    static const wxString kFromEmail;
    static const wxString kStop;

    // What the user is asked through the toolkit, so that tests can answer for the user.
    // An empty member uses the toolkit's own.
    struct Hooks
    {
        std::function<void()> bell;
        // The "Please choose one of the following:" box: wxYES (files), wxNO (folder) or
        // wxCANCEL.
        std::function<int(wxWindow* parent)> chooseSource;
        // The file dialog (message, starting folder, several files); wxID_OK with the
        // chosen paths, anything else when the user did not confirm.
        std::function<int(wxWindow* parent, const wxString& message, const wxString& folder, wxArrayString& paths)>
            chooseFiles;
        // The folder dialog (message, starting folder); wxID_OK with the chosen folder.
        std::function<int(wxWindow* parent, const wxString& message, const wxString& folder, wxString& path)>
            chooseDirectory;
        // The mailbox password prompt (message, caption); the typed text, empty when
        // cancelled.
        std::function<wxString(wxWindow* parent, const wxString& message, const wxString& caption)> askPassword;
    };
    // Installs the hooks and returns the ones they replace. GUI thread.
    static Hooks setHooks(Hooks hooks);
    // The folder dialog of the import page and its dialogs, through the hook when one is
    // installed; wxID_OK with the chosen folder.
    static int chooseDirectory(wxWindow* parent, const wxString& message, const wxString& folder, wxString& path);
    // The mailbox password prompt of the import page and its dialogs, through the hook
    // when one is installed; empty when cancelled.
    static wxString askPassword(wxWindow* parent, const wxString& message, const wxString& caption);

    // Makes the page the main window's import page and the automatic import's way to
    // stop it from its worker. The application calls it once at start-up.
    static void install();

    wpImport(wxWindow* parent, wxWindowID id);
    ~wpImport() override;

    // The live page, or null. Read it under the page lock.
    static wpImport* get();
    static std::recursive_mutex& pageLock();

    wxWindow* createRightSide(wxWindow* parent) override;
    void loadControlBarItems(vnControlBar* bar) override;
    bool canClose(wxString& message, wxString& caption) override;
    void postProcess() override;

    // Stops the running import by pressing its button; with `disable` all three buttons
    // stay disabled until the import ends. Any thread; off the GUI thread it returns at
    // once and the stop follows on the GUI thread.
    static void stopImporting(bool disable);

    // Slot of the end of any import: the buttons return to their idle state.
    void importEnd();
    // The database is vacuumed after a run: the page says so while it works.
    void maintenanceBegins();
    void maintenanceEnds();
    // Slots of the import status log's error and warning signals (site, message, hand
    // history): one row of the error list each.
    void importError(wxString site, wxString message, wxString hand);
    void importWarning(wxString site, wxString message, wxString hand);

    void btnGetWhilePlay(wxCommandEvent& event);
    void btnGetFromDisk(wxCommandEvent& event);
    void btnGetFromEmail(wxCommandEvent& event);
    void btnVideo(int index);
    void lstErrActivate(wxListEvent& event);

    wxButton* getWhilePlayingButton() const { return m_btnWhilePlaying; }
    wxButton* getDiskButton() const { return m_btnDisk; }
    wxButton* getEmailButton() const { return m_btnEmail; }
    // "Optimising the database...", shown while the end of a run vacuums the database.
    wxStaticText* getOptimisingLine() const { return m_optimising; }
    vnButtonBar* getStatusBar() const { return m_outerBar; }
    vnReportCtrl* getErrorList() const { return m_errors; }
    vnImportStatus* getImportStatus() const { return m_status; }
    wpImportStatusBarIcon* getStatusIcon() const { return m_icon; }

private:
    // The statistics-cache question before a start and after an import; false when the
    // user refused the validation.
    bool validateStatistics();
    // The refusal's error box of the two start commands.
    void validationRefused();
    void addErrorRow(bool error, const wxString& site, const wxString& message, const wxString& hand);
    void importCancelled(const wxString& text);
    void ring();
    // Runs the stop on the GUI thread (the page lock held).
    static void stopImportingNow(bool disable);
    // Narrows the page's control bar, down to the smallest width a drag leaves it, when
    // the commands do not fit beside it (a width kept from a larger window).
    void fitCommands();

    vnButtonBar* m_outerBar = nullptr;
    wxWindow* m_root = nullptr;
    wxWindow* m_commands = nullptr;
    vnImportStatus* m_status = nullptr;
    vnReportCtrl* m_errors = nullptr;
    wpImportStatusBarIcon* m_icon = nullptr;
    wxButton* m_btnWhilePlaying = nullptr;
    wxButton* m_btnDisk = nullptr;
    wxButton* m_btnEmail = nullptr;
    wxStaticText* m_optimising = nullptr;
    SlotContainer m_slots;
};
