#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class wxHtmlLinkEvent;
class wxHyperlinkEvent;
class wxStaticBitmap;

// Shows whether the program has the permissions it needs (Accessibility, Screen
// Recording, the Documents and the Downloads folders) and refreshes the states every five
// seconds while it is open, asking once for each missing permission. "Start Velvane"
// ends it with wxID_OK and, when all four were seen granted, records this computer in
// General/SecurityPermissionsHash of the GUI settings; "Exit" ends it with wxID_CANCEL.
// GUI thread only.
class WindowDialogMacPermissions : public wxDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit WindowDialogMacPermissions(wxWindow* parent);
    ~WindowDialogMacPermissions() override;

    void hlkAccessibility(wxHyperlinkEvent& event);
    void hlkScreenRecording(wxHyperlinkEvent& event);
    void hlkDocumentsDir(wxHyperlinkEvent& event);
    void hlkDownloadsDir(wxHyperlinkEvent& event);
    void btnOkay(wxCommandEvent& event);
    void btnExit(wxCommandEvent& event);
    void winTimerUpdate(wxTimerEvent& event);

    // What a row's icon shows.
    enum IconState
    {
        iconUnknown,
        iconGranted,
        iconNotGranted,
    };
    enum Row
    {
        rowAccessibility,
        rowScreenRecording,
        rowDocuments,
        rowDownloads,
    };
    IconState iconState(Row row) const { return m_states[row]; }
    // All four permissions were seen granted during this dialog's life.
    bool allGranted() const { return m_allGranted; }

    // A folder passes when it opens as a directory and holds at least one entry of any
    // kind, hidden ones included.
    static bool folderPasses(const wxString& path);

protected:
    // The toolkit's documents folder, and "/Downloads" under the home folder.
    virtual wxString documentsFolder() const;
    virtual wxString downloadsFolder() const;

private:
    void show(Row row, bool granted);
    // The guide link of the explanation opens in the default browser.
    void htmlLinkClicked(wxHtmlLinkEvent& event);

    wxBitmap m_notGranted;
    wxBitmap m_granted;
    wxBitmap m_unknown;
    wxStaticBitmap* m_icons[4] = {};
    IconState m_states[4] = {iconUnknown, iconUnknown, iconUnknown, iconUnknown};
    wxTimer m_timer;
    bool m_accessibilityRequested = false;
    bool m_screenRecordingRequested = false;
    bool m_allGranted = false;
};
