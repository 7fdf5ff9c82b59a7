/*
 * Polls four permissions with a single timer for as long as the dialog is open. The constructor
 * builds the rows as unknown and arms the timer; winTimerUpdate() queries the two system
 * permissions, tries the two folders once those are granted, passes the results to show() and arms
 * the timer again. The outcome collects in m_allGranted, which btnOkay() reads to decide whether
 * the hash is stored. The row links lead to system settings, and a change made there shows up at a
 * later tick.
 */
#include "Gui/WindowDialogMacPermissions.h"

#include <dirent.h>

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Core/Platform/Permissions.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"

namespace
{
enum
{
    idAccessibility = wxID_HIGHEST + 1,
    idScreenRecording,
    idDocuments,
    idDownloads,
    idStart,
    idExit,
    idTimer,
};

const int iconSize = 32;

// Scales the named picture to 32 by 32. When it cannot be loaded, an unfilled bitmap of that size
// takes its place, so the rows keep their layout.
wxBitmap iconBitmap(const wxString& name)
{
    const wxBitmap bitmap = BitmapManager::inst().getBitmap(name);
    if (!bitmap.IsOk())
        return wxBitmap(iconSize, iconSize);
    return wxBitmap(bitmap.ConvertToImage().Scale(iconSize, iconSize, wxIMAGE_QUALITY_HIGH));
}
}

wxBEGIN_EVENT_TABLE(WindowDialogMacPermissions, wxDialog)
    EVT_HYPERLINK(idAccessibility, WindowDialogMacPermissions::hlkAccessibility)
    EVT_HYPERLINK(idScreenRecording, WindowDialogMacPermissions::hlkScreenRecording)
    EVT_HYPERLINK(idDocuments, WindowDialogMacPermissions::hlkDocumentsDir)
    EVT_HYPERLINK(idDownloads, WindowDialogMacPermissions::hlkDownloadsDir)
    EVT_BUTTON(idStart, WindowDialogMacPermissions::btnOkay)
    EVT_BUTTON(idExit, WindowDialogMacPermissions::btnExit)
    EVT_TIMER(idTimer, WindowDialogMacPermissions::winTimerUpdate)
    EVT_HTML_LINK_CLICKED(wxID_ANY, WindowDialogMacPermissions::htmlLinkClicked)
wxEND_EVENT_TABLE()

WindowDialogMacPermissions::WindowDialogMacPermissions(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Velvane: macOS Security Permissions", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_timer(this, idTimer)
{
    m_notGranted = iconBitmap("Icons/48x48/icons8-cancel-48.png");
    m_granted = iconBitmap("Icons/48x48/icons8-checkmark-48.png");
    m_unknown = iconBitmap("Icons/48x48/icons8-question-48.png");

    wxStaticText* header = new wxStaticText(this, wxID_ANY, "Velvane requires the following macOS Security permissions:");
    wxFont bold = GetFont();
    bold.SetNumericWeight(700);
    header->SetFont(bold);

    // The order must match the Row enum, because the index here is also the index into m_icons and
    // m_states: entry 2 is the Documents folder in all three.
    const struct
    {
        int id;
        const char* text;
    } rows[] = {
        {idAccessibility, "Accessibility"},
        {idScreenRecording, "Screen & System Audio Recording"},
        {idDocuments, "Files and Folders > Documents Folder"},
        {idDownloads, "Files and Folders > Downloads Folder"},
    };
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 5, 5);
    for (int i = 0; i < 4; ++i)
    {
        m_icons[i] = new wxStaticBitmap(this, wxID_ANY, m_unknown, wxDefaultPosition, wxSize(iconSize, iconSize));
        vnHyperlinkCtrl* link = new vnHyperlinkCtrl(this, rows[i].id, rows[i].text, wxString());
        link->setUnderline(false);
        link->SetNormalColour(GetForegroundColour());
        link->SetVisitedColour(GetForegroundColour());
        grid->Add(m_icons[i], 1, wxALIGN_CENTER | wxALL, 1);
        grid->Add(link, 3, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    }

    wxHtmlWindow* html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHW_SCROLLBAR_NEVER | wxHW_NO_SELECTION, "htmlWindow");
    html->SetMinSize(wxSize(425, 80));
    const wxString explanation =
        "These permissions are required for basic usage such as importing hands and displaying the HUD.  Other "
        "features may require additional permissions.<br><br>For more information, please read the <a href='" +
        wxString(Options::defaultSupportUrl) +
        "/macos-privacy-security-requirements'>Velvane macOS Privacy & Security Requirements guide</a>.";
    // The explanation is passed as an argument, not as part of the format string, so a percent
    // sign in it would stay literal.
    html->SetPage(wxString::Format("<html><body bgcolor='%s'>%s</body></html>",
                                   wxString::Format("rgb(%i,%i,%i)", 236, 236, 236), explanation));

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, idExit, "Exit"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, idStart, "Start Velvane"), 0, wxALL, 5);

    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    main->Add(25, 25);
    main->Add(header, 0, wxALIGN_CENTER | wxBOTTOM, 3);
    main->Add(10, 10);
    main->Add(grid, 0, wxALIGN_CENTER | wxALL, 15);
    main->Add(5, 5);
    main->Add(html, 1, wxEXPAND | wxALL, 5);
    main->Add(25, 25);
    main->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(main);

    // The fixed size must be set before Centre(), which works from the current size. The move then
    // starts from the centred position: a dialog centred at y 200 ends at y 320.
    SetSize(475, 450);
    Centre(wxBOTH);
    Move(GetPosition() + wxPoint(0, 120));

    // The first refresh follows at once.
    m_timer.StartOnce(1);
}

WindowDialogMacPermissions::~WindowDialogMacPermissions()
{
    m_timer.Stop();
}

wxString WindowDialogMacPermissions::documentsFolder() const
{
    return wxStandardPaths::Get().GetDocumentsDir();
}

wxString WindowDialogMacPermissions::downloadsFolder() const
{
    return wxGetHomeDir() + "/Downloads";
}

// Tests access by really listing the folder. A failed opendir() gives false whatever the reason, a
// missing folder included, and so does an empty folder, whose listing holds only "." and "..".
bool WindowDialogMacPermissions::folderPasses(const wxString& path)
{
    DIR* folder = opendir(path.utf8_str());
    if (!folder)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(folder))
    {
        const wxString name = wxString::FromUTF8(entry->d_name);
        if (name != "." && name != "..")
        {
            any = true;
            break;
        }
    }
    closedir(folder);
    return any;
}

// Keeps the state that iconState() reports in step with the visible icon. A row never returns to
// unknown once it has been through here.
void WindowDialogMacPermissions::show(Row row, bool granted)
{
    m_states[row] = granted ? iconGranted : iconNotGranted;
    m_icons[row]->SetBitmap(granted ? m_granted : m_notGranted);
}

void WindowDialogMacPermissions::winTimerUpdate(wxTimerEvent&)
{
    const bool accessibility = SystemPermissions::HasAccessibilityPermission();
    const bool screenRecording = SystemPermissions::HasScreenRecordingPermission();
    show(rowAccessibility, accessibility);
    show(rowScreenRecording, screenRecording);

    // The folders are read only when both system permissions are present; until then their rows
    // keep their last state. Reading them can itself raise a macOS consent prompt, which thus
    // never falls in the same tick as a request below.
    if (accessibility && screenRecording)
    {
        const bool documents = folderPasses(documentsFolder());
        const bool downloads = folderPasses(downloadsFolder());
        show(rowDocuments, documents);
        show(rowDownloads, downloads);
        // Nothing sets this flag back: a permission withdrawn later changes its icon but not what
        // btnOkay() stores.
        if (documents && downloads)
            m_allGranted = true;
    }

    // One request of each kind per dialog, Accessibility first.
    if (!accessibility && !m_accessibilityRequested)
    {
        m_accessibilityRequested = true;
        SystemPermissions::RequestAccessibilityPermission();
    }
    else if (!screenRecording && !m_screenRecordingRequested)
    {
        // Reached only when Accessibility is granted or was already asked for. With both missing,
        // the first tick requests Accessibility and the second, about five seconds later, Screen
        // Recording.
        m_screenRecordingRequested = true;
        SystemPermissions::RequestScreenRecordingPermission();
    }

    // Armed as a one-shot at the end, so the five seconds count from the end of this check and a
    // slow check cannot pile up ticks.
    m_timer.StartOnce(5000);
}

void WindowDialogMacPermissions::hlkAccessibility(wxHyperlinkEvent&)
{
    vnxAuthorize::openSystemPreferencesSecurityPrivacyAccessibility();
}

void WindowDialogMacPermissions::hlkScreenRecording(wxHyperlinkEvent&)
{
    vnxAuthorize::openSystemPreferencesSecurityPrivacyScreenRecording();
}

void WindowDialogMacPermissions::hlkDocumentsDir(wxHyperlinkEvent&)
{
    vnxAuthorize::openSystemPreferencesSecurityPrivacyFilesAndFolders();
}

void WindowDialogMacPermissions::hlkDownloadsDir(wxHyperlinkEvent&)
{
    vnxAuthorize::openSystemPreferencesSecurityPrivacyFilesAndFolders();
}

void WindowDialogMacPermissions::htmlLinkClicked(wxHtmlLinkEvent& event)
{
    CoreHooks::openUrl(event.GetLinkInfo().GetHref());
}

// Ends with wxID_OK even when permissions are missing; the stored hash is then left as it was.
void WindowDialogMacPermissions::btnOkay(wxCommandEvent&)
{
    if (m_allGranted)
        GuiOptions::setString("General", "SecurityPermissionsHash", SystemPermissions::securityPermissionsHash());
    EndModal(wxID_OK);
}

void WindowDialogMacPermissions::btnExit(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
