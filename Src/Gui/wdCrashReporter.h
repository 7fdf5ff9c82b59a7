#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/LogUpload.h"
#include "Gui/WindowDialog.h"

class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;
class wxTextCtrl;
class vnHtmlWindow;

wxDECLARE_EVENT(vnEVT_CRASH_PROGRESS, wxCommandEvent);
wxDECLARE_EVENT(vnEVT_CRASH_COMPLETE, wxCommandEvent);

// The crash reporter: shown at start, before the main window, when crash bundles wait.
// It asks for an e-mail address and sends the bundles (settings CrashReporter/Email and
// CrashReporter/AutoSend, the latter sending without a click); when a newer program
// version is known it only asks the user to install it. However it ends, the bundles are
// deleted, so a crash is offered once.
//
// The upload runs as a pool task; its slots only post events here. While it runs, Cancel
// and the close box wait for it: the dialog ends when the task has finished, so the task
// never outlives the uploader it calls. GUI thread only.
class wdCrashReporter : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdCrashReporter(wxWindow* parent, const Array<wxString>& bundles);
    ~wdCrashReporter() override;

    void btnSend(wxCommandEvent& event);
    void chkAutoSend(wxCommandEvent& event);
    void cmdProgress(wxCommandEvent& event);
    void cmdComplete(wxCommandEvent& event);

    // Slots of the upload, on the upload thread.
    void progress(double fraction, const wxString& status);
    void complete();

    void postProcess() override;
    bool permitCancel() override;
    void winClose(wxCloseEvent& event) override;

    bool isSending() const { return m_sending; }

    // What the shell installs as the crash reporter hook: the dialog without a parent,
    // modal, destroyed when it returns.
    static void show(const Array<wxString>& bundles);

private:
    void createUploadControls();
    void createOutdatedControls();
    void deleteBundles();

    bool m_newerVersion = false;
    bool m_autoSend = false;
    bool m_sending = false;
    Array<wxString> m_bundles;
    wxString m_initialEmail;
    LogUpload m_upload;
    SlotContainer m_slots;
    vnHtmlWindow* m_message = nullptr;
    wxStaticText* m_emailLabel = nullptr;
    wxTextCtrl* m_email = nullptr;
    wxCheckBox* m_autoSendBox = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_status = nullptr;
    wxButton* m_send = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
};
