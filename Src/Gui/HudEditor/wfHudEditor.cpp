/*
 * Edits HUD profiles in a window that works on its own LayoutManager, so the live manager sees the
 * edits only after a save. The combo names the profile; cmbProfileChange writes the pages into the
 * working copy and then loads the chosen profile into them. Commands that alter profiles work on
 * that copy, refill the combo through populateCombo and set m_changed. Apply and OK lead to
 * save(), which locks both managers, writes the copy to disk, unlocks them and makes the live
 * manager reload. With no editor open, the static importProfile changes the live manager directly.
 */
#include "Gui/HudEditor/wfHudEditor.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/HudEditor/hepPlayerGroups.h"
#include "Gui/HudEditor/hepPopups.h"
#include "Gui/HudEditor/wdProfileName.h"
#include "Hud/ProfileManager.h"

// Set by the constructor and cleared by the destructor. show() and importProfile() test it to
// decide between the open window and the path without one.
wfHudEditor* g_hudEditor = nullptr;

// The replace entry is a range because its submenu is filled at run time; the ids run from 10565
// to 10595 and makeProfileMenu uses at most the first 30 of them.
wxBEGIN_EVENT_TABLE(wfHudEditor, WindowFrame)
    EVT_BUTTON(wfHudEditor::ID_APPLY, wfHudEditor::btnApply)
    EVT_BUTTON(wfHudEditor::ID_OPTIONS, wfHudEditor::btnProfileOptions)
    EVT_COMBOBOX(wfHudEditor::ID_PROFILE, wfHudEditor::cmbProfile)
    EVT_MENU(wfHudEditor::ID_NEW, wfHudEditor::menuProfileNew)
    EVT_MENU(wfHudEditor::ID_DUPLICATE, wfHudEditor::menuProfileDuplicate)
    EVT_MENU(wfHudEditor::ID_RENAME, wfHudEditor::menuProfileRename)
    EVT_MENU(wfHudEditor::ID_DELETE, wfHudEditor::menuProfileDelete)
    EVT_MENU(wfHudEditor::ID_IMPORT, wfHudEditor::menuProfileImport)
    EVT_MENU(wfHudEditor::ID_EXPORT, wfHudEditor::menuProfileExport)
    EVT_MENU(wfHudEditor::ID_EXPORT_JSON, wfHudEditor::menuProfileExportToJSON)
    EVT_MENU(wfHudEditor::ID_EXPORT_DEFAULT, wfHudEditor::menuProfileExportAsDefault)
    EVT_MENU(wfHudEditor::ID_IMPORT_HM2, wfHudEditor::menuProfileImportHm2)
    EVT_MENU(wfHudEditor::ID_DOWNLOAD, wfHudEditor::menuProfileDownload)
    EVT_MENU_RANGE(wfHudEditor::ID_REPLACE_FIRST, wfHudEditor::ID_REPLACE_LAST,
                   wfHudEditor::menuProfileReplaceWithDefault)
wxEND_EVENT_TABLE()

namespace
{
const char* const kComponent = "wfHudEditor";
const char* const kDefaultWebSite = "https://www.velvane.com";
// Pairs of description and pattern, as wxWidgets file dialogs expect. Both import paths, with and
// without an open editor, share it.
const char* const kProfileFilter =
    "VN4 Hud Profile Files (*.vn4hud)|*.vn4hud|VN3 Hud Profile Files (*.vn3hud)|*.vn3hud";

// Fills in the trailing arguments of wxMessageBoxVN3 that no caller here varies. The result is the
// pressed button, compared with wxYES or wxNO by the callers that ask a question.
int box(const wxString& message, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, 0, 0, wxString(), wxString(), wxString(),
                           wxString());
}

// Turns a profile name into a proposal for a file name: "Cash - 6/9 Seats" becomes "Cash - 6_9
// Seats".
wxString safeFileName(const wxString& name)
{
    wxString out = name;
    for (wxUniChar c : wxFileName::GetForbiddenChars())
        out.Replace(wxString(c), "_");
    // Replaced separately, so a slash in a profile name can't act as a folder separator whatever
    // the platform's forbidden set holds.
    out.Replace("/", "_");
    return out;
}

// The export dialog's path with `extension` added when the chosen name has none.
bool askExportPath(const wxString& suggested, const wxString& wildcard, const wxString& extension, wxString& path,
                   wxWindow* parent)
{
    if (!vnxGetFileNameExport(safeFileName(suggested), wildcard, "HudImportExportDirectory", path, parent))
        return false;
    // "Main" becomes "Main.vn4hud" when that extension is passed, while "Main.txt" keeps what the
    // user typed.
    if (wxFileName(path).GetExt().empty())
        path += extension;
    return true;
}

// Asks for a profile name with the naming dialog; `workingCopy` is asked as well when set.
// Empty when the user cancelled.
wxString askName(wxWindow* parent, const wxString& proposed, LayoutManager* workingCopy)
{
    wdProfileName dialog(parent, proposed, workingCopy);
    if (dialog.run() != wxID_OK)
        return wxString();
    // The type and the name are separate fields in the dialog; fullName joins them into the one
    // string under which the managers know the profile.
    return wdProfileName::fullName(dialog.m_type, dialog.m_name);
}
} // namespace

// Works with or without an open editor. Without one, the dialog gets neither a parent nor a
// working copy.
void prvAskProfileName(wxString& name)
{
    name = askName(g_hudEditor, name, g_hudEditor ? &g_hudEditor->m_layoutManager : nullptr);
}

// Builds the controls first and loads the profiles last, because populateCombo at the end fills
// both the combo and the pages and needs all of them to exist.
wfHudEditor::wfHudEditor()
    : WindowFrame("Hud Profile Editor", true, false, nullptr, false)
{
    m_saveOnSwitch = true;
    m_changed = false;
    // From here on show() finds this window and doesn't build a second one.
    g_hudEditor = this;

    auto* video = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    // The two lists run in parallel: the first caption belongs to the first id, and so on, so they
    // must be changed together.
    Array<wxString> videos;
    videos.add("225");
    videos.add("226");
    videos.add("227");
    Array<wxString> captions;
    captions.add("In Game Hud Use");
    captions.add("General Editor Use");
    captions.add("Popups");
    video->setVideoIDs(videos, captions);

    m_buttonBar = new vnButtonBar(video, wxID_ANY, "BBAR-HudEditor");
    m_buttonBar->addControlsToFront(true);
    // m_slots keeps the connection so that the destructor can end it before this object goes.
    m_slots.addSlot(m_buttonBar->sigPageSelected.connect(new Slot_2_MemFunc<wfHudEditor, int, const wxString&>(
        &m_buttonBar->sigPageSelected, this, &wfHudEditor::buttonBarSwitch)));

    auto* row = new wxPanel(m_buttonBar);
    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(new wxStaticText(row, wxID_ANY, "Profile:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_profileCombo = new vnComboBox(row, ID_PROFILE, wxCB_DROPDOWN | wxCB_READONLY);
    rowSizer->Add(m_profileCombo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_optionsButton = new wxButton(row, ID_OPTIONS, "Options");
    rowSizer->Add(m_optionsButton, 0, wxALIGN_CENTER_VERTICAL);
    // Adds 30 times 5, that is 150 pixels, to the right of the button. The combo has proportion 1
    // and would otherwise stretch over that width too.
    for (int i = 0; i < 30; ++i)
        rowSizer->AddSpacer(5);
    row->SetSizer(rowSizer);
    m_buttonBar->addControlToEnd(row);

    // Both group pages edit the same working copy; the last argument tells the table page (false)
    // from the popup page (true).
    m_tableGroups = new hepPlayerGroups(m_buttonBar, &m_layoutManager, false);
    m_buttonBar->addPage("Table Groups", m_tableGroups);
    m_tableGroups->init();
    m_popupGroups = new hepPlayerGroups(m_buttonBar, &m_layoutManager, true);
    m_buttonBar->addPage("Popup Groups", m_popupGroups);
    m_popupGroups->init();
    // Takes the popup page as its source, so that page has to be created before this one.
    m_positionalPopups = new hepPopups(m_buttonBar, m_popupGroups);
    m_buttonBar->addPage("Positional Popups", m_positionalPopups);
    m_positionalPopups->init();
    m_buttonBar->show();

    // One row of three equally wide cells with 5 pixels between them. Apply has its handler in
    // this class's event table; the other two carry the stock wxWidgets ids.
    auto* buttons = new wxGridSizer(1, 3, 0, 5);
    buttons->Add(new wxButton(video, ID_APPLY, "&Apply"), 0, wxEXPAND);
    buttons->Add(new wxButton(video, wxID_OK, "&OK"), 0, wxEXPAND);
    buttons->Add(new wxButton(video, wxID_CANCEL, "&Cancel"), 0, wxEXPAND);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(m_buttonBar, 1, wxEXPAND | wxALL, 10);
    content->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    video->SetSizer(content);
    video->makePrimaryPanelOf(this, false);

    // The size and the centring are the defaults. They come before loadWindowPosition so that a
    // placement stored by postProcess under the same key can replace them.
    SetSize(1010, 575);
    Centre(wxBOTH);
    loadWindowPosition("HudEditor");

    // The combo takes its names from the working copy, so the load must come first. The empty name
    // then selects the first profile and loads it into the pages.
    m_layoutManager.load(false);
    populateCombo(true, wxString());
    Layout();
    Refresh();
}

wfHudEditor::~wfHudEditor()
{
    // Clears the global pointer only when it names this window, so another editor's entry would
    // survive.
    if (g_hudEditor == this)
        g_hudEditor = nullptr;
    // The child windows are destroyed later, by the base class. Ending the connection here keeps
    // the button bar from calling into an editor that is already partly gone.
    m_slots.disconnectAll();
    m_defaultNames.release();
}

// Creates the editor on first use. The pointer returned by new isn't stored here because the
// constructor puts it in g_hudEditor.
void wfHudEditor::show()
{
    if (!g_hudEditor)
        new wfHudEditor();
    g_hudEditor->Show();
    // A minimised window is restored first, since raising it alone wouldn't make it visible.
    if (g_hudEditor->IsIconized())
        g_hudEditor->Iconize(false);
    g_hudEditor->Raise();
    g_hudEditor->SetFocus();
}

// Rebuilds the list from the working copy and selects one entry. With `change` set the pages are
// loaded as well; without it they stay as they are.
void wfHudEditor::populateCombo(bool change, const wxString& select)
{
    const Array<wxString> names = m_layoutManager.getProfiles();
    m_profileCombo->Clear();
    // This reserved profile is kept in the manager but isn't offered for editing.
    for (const wxString& name : names)
        if (name != LayoutManager::kTableSelectProfile)
            m_profileCombo->Append(name);
    // An empty `select` means the first entry. If the list is empty too, the name stays empty and
    // is passed on like that.
    wxString requested = select;
    if (requested.empty())
    {
        if (m_profileCombo->GetCount() > 0)
        {
            m_profileCombo->SetSelection(0);
            requested = m_profileCombo->GetString(0);
        }
    }
    else
    {
        // Starts from no selection, so a name that isn't in the list leaves the combo blank
        // instead of showing some other profile.
        m_profileCombo->SetSelection(wxNOT_FOUND);
        for (unsigned i = 0; i < m_profileCombo->GetCount(); ++i)
            if (m_profileCombo->GetString(i) == requested)
            {
                m_profileCombo->SetSelection(static_cast<int>(i));
                break;
            }
    }
    // Setting the selection from code raises no combo event, so the page change has to be started
    // here.
    if (change)
        cmbProfileChange(requested);
}

// Takes the part before the first " - ": "Tournament - Turbo" gives "Tournament", and "Cash - Deep
// - Short" gives "Cash". No selection, or a name without the separator, counts as "Cash".
wxString wfHudEditor::getCurrentProfileType()
{
    const int selection = m_profileCombo->GetSelection();
    const wxString text = selection == wxNOT_FOUND ? wxString() : m_profileCombo->GetString(selection);
    const int dash = text.Find(" - ");
    return dash == wxNOT_FOUND ? wxString("Cash") : text.Left(dash);
}

void wfHudEditor::errorBox(const wxString& message, const wxString& caption)
{
    box(message, caption, wxOK | wxICON_ERROR, this);
}

// Moves the pages from one profile to another. Unless m_saveOnSwitch is off, they are written into
// the working copy first, and a failure there returns before anything is loaded, so the edits stay
// on the pages.
void wfHudEditor::cmbProfileChange(const wxString& name)
{
    if (m_saveOnSwitch)
    {
        // Read before saveProfile, while the pages still report their edits. m_changed then
        // remembers that the working copy differs from the disk after the edits have moved into
        // it.
        if (hepPlayerGroups::m_needsSave)
            m_changed = true;
        wxString error;
        if (!m_tableGroups->saveProfile(error))
        {
            errorBox("Unable to save changes to Hud profile.  Reason:\n\n" + error, "Error Saving");
            return;
        }
    }
    // The positional popups come last because their page is built on the popup groups page loaded
    // just before.
    m_tableGroups->loadProfile(name, true);
    m_popupGroups->loadProfile(name, false);
    m_positionalPopups->load();
}

// Writes pages, then working copy, then file, and has the live manager read the result. Returns
// false, with the error already shown, when one of the two writes fails; m_changed then keeps its
// value.
bool wfHudEditor::save()
{
    logMessage(kComponent, "Saving and reloading hud profiles");
    wxBusyCursor busy;
    logMessage(kComponent, "Locking LayoutManagers");
    LayoutManager* live = LayoutManager::inst();
    // The live manager is locked first and the working copy second; both stay locked while the
    // pages and the layout file are written.
    live->lock();
    m_layoutManager.lock();
    wxString error;
    wxString message;
    logMessage(kComponent, "Saving active profiles");
    if (!m_tableGroups->saveProfile(error))
    {
        message = "Unable to save changes to Hud profile.  Reason:\n\n" + error;
    }
    else
    {
        logMessage(kComponent, "Saving Hud profiles");
        if (!m_layoutManager.save(error))
            message = "Unable to save Hud profiles.  Reason:\n\n" + error;
    }
    // The text doubles as the failure mark. It begins with a fixed sentence, so it is non-empty
    // even when the manager gives no reason.
    if (!message.empty())
    {
        // Both locks go before the box opens. A modal box waits for the user, and whatever needs
        // the live manager would wait along with it.
        m_layoutManager.unlock();
        live->unlock();
        errorBox(message, "Error Saving");
        return false;
    }
    logMessage(kComponent, "Unlocking LayoutManagers");
    m_layoutManager.unlock();
    live->unlock();
    logMessage(kComponent, "Reloading Hud profiles");
    // The reload is started after both locks have been released, as it is in importProfile.
    live->load(true);
    logMessage(kComponent, "Hud profiles save and reload complete");
    m_changed = false;
    return true;
}

bool wfHudEditor::hasUnsavedChanges() const
{
    // m_needsSave is a static member, so one flag covers the table page and the popup page
    // together. m_changed covers what has already reached the working copy.
    return m_changed || hepPlayerGroups::m_needsSave;
}

// Asks its own question, so the two texts go back empty. Yes closes only if the save succeeds, No
// closes and drops the edits, and Cancel keeps the window.
bool wfHudEditor::canClose(wxString& message, wxString& caption)
{
    message.clear();
    caption.clear();
    if (!hasUnsavedChanges())
        return true;
    const int answer = box("Would you like to save your changes?", "Save Profile Changes",
                           wxYES_NO | wxCANCEL | wxICON_WARNING, this);
    if (answer == wxYES)
        return save();
    return answer == wxNO;
}

void wfHudEditor::postProcess()
{
    m_buttonBar->saveSettings();
    saveWindowPosition("HudEditor");
}

bool wfHudEditor::permitOkay()
{
    // The save runs here so that a failure keeps the window and every unsaved edit.
    if (!hasUnsavedChanges())
        return true;
    return save();
}

// Nothing is left to do: permitOkay has already saved.
void wfHudEditor::processOkay()
{
}

// Nothing has to be undone, since edits that weren't applied exist only in the pages and the
// working copy, which go away with the window.
void wfHudEditor::processCancel()
{
}

// Needed as the target of the page signal. Switching pages loads nothing, because cmbProfileChange
// fills all three pages at once.
void wfHudEditor::buttonBarSwitch(int, const wxString&)
{
}

void wfHudEditor::btnApply(wxCommandEvent&)
{
    if (hasUnsavedChanges())
        save();
}

void wfHudEditor::cmbProfile(wxCommandEvent&)
{
    const int selection = m_profileCombo->GetSelection();
    if (selection != wxNOT_FOUND)
        cmbProfileChange(m_profileCombo->GetString(selection));
}

// Builds the menu afresh for each call, since the default profiles depend on the current type. The
// caller owns the result, and the submenu belongs to it.
wxMenu* wfHudEditor::makeProfileMenu()
{
    const wxString type = getCurrentProfileType();
    auto* menu = new wxMenu;
    menu->Append(ID_NEW, "New Profile");
    menu->Append(ID_DUPLICATE, "Duplicate Profile");
    menu->Append(ID_RENAME, "Rename Profile");
    menu->AppendSeparator();
    menu->Append(ID_DELETE, "Delete Profile");
    menu->AppendSeparator();
    menu->Append(ID_IMPORT, "Import Profile");
    menu->Append(ID_EXPORT, "Export Profile");
    menu->Append(ID_EXPORT_JSON, "Export Profile as JSON");
    menu->Append(ID_EXPORT_DEFAULT, "Export Profile as Default");
    menu->Append(ID_IMPORT_HM2, "Import Holdem Manager 2 Profile");
    menu->Append(ID_DOWNLOAD, "Download New Profiles");
    menu->AppendSeparator();
    auto* replace = new wxMenu;
    const Array<wxString> names = m_layoutManager.getDefaultProfileNames(type);
    // The list is refilled in step with the menu, so that position i belongs to id
    // ID_REPLACE_FIRST + i when the command arrives.
    m_defaultNames.release();
    // The limit of 30 keeps the ids within the range in the event table: the last possible one is
    // 10565 + 29 = 10594.
    for (int i = 0; i < names.getCount() && i < 30; ++i)
    {
        m_defaultNames.add(names[i]);
        replace->Append(ID_REPLACE_FIRST + i, names[i]);
    }
    // With no named defaults a single item is offered. m_defaultNames stays empty, which
    // menuProfileReplaceWithDefault takes as the request for the unnamed default.
    if (m_defaultNames.getCount() == 0)
        replace->Append(ID_REPLACE_FIRST, "Default");
    menu->AppendSubMenu(replace, "Replace Current with Default");
    return menu;
}

void wfHudEditor::btnProfileOptions(wxCommandEvent&)
{
    // PopupMenu returns only after the menu has closed, so the menu can be deleted at the end of
    // this method.
    std::unique_ptr<wxMenu> menu(makeProfileMenu());
    if (m_optionsButton)
    {
        // The rectangle is relative to the button's own parent, which lies several panels deep.
        // Going through screen coordinates gives the point in this window's terms.
        const wxRect rect = m_optionsButton->GetRect();
        const wxPoint at = m_optionsButton->GetParent()->ClientToScreen(rect.GetBottomLeft());
        PopupMenu(menu.get(), ScreenToClient(at));
    }
    else
    {
        PopupMenu(menu.get());
    }
}

// Commands that read the working copy call this first, or they would miss edits still on the
// pages. Delete and replace don't, because they discard the profile.
bool wfHudEditor::savePagesFirst()
{
    wxString error;
    if (m_tableGroups->saveProfile(error))
        return true;
    errorBox("Unable to save changes to Hud profile.  Reason:\n\n" + error, "Error Saving");
    return false;
}

// Passes no working copy to the dialog; New, Duplicate and Rename check for an existing name
// themselves.
wxString wfHudEditor::askFullName(const wxString& proposed)
{
    return askName(this, proposed, nullptr);
}

// Has the signature of the request signal, so an import running inside the manager can ask for the
// name. An empty name reports a cancelled dialog.
void wfHudEditor::askImportName(wxString& name)
{
    name = askName(this, name, &m_layoutManager);
}

// Used after rename, delete and replace. The pages still hold the profile as it was before, and
// writing them back would undo the command.
void wfHudEditor::switchWithoutSaving(const wxString& name)
{
    m_saveOnSwitch = false;
    populateCombo(true, name);
    m_saveOnSwitch = true;
    // The working copy now differs from the file even though no page was edited, so closing must
    // ask about it.
    m_changed = true;
}

void wfHudEditor::menuProfileNew(wxCommandEvent&)
{
    if (!savePagesFirst())
        return;
    const wxString name = askFullName(wxString());
    if (name.empty())
        return;
    if (m_layoutManager.hasProfile(name))
    {
        errorBox("A profile with this name already exists.", "Error Creating Profile");
        return;
    }
    wxString error;
    if (!m_layoutManager.addProfile(name, error))
    {
        errorBox("Unable to create new profile.  Reason:\n\n" + error, "Error Creating Profile");
        return;
    }
    // Selects the new profile and loads it into the pages; it reaches the disk with the next save.
    populateCombo(true, name);
    m_changed = true;
}

void wfHudEditor::menuProfileDuplicate(wxCommandEvent&)
{
    if (!savePagesFirst())
        return;
    const wxString current = m_tableGroups->getProfile();
    // For "Cash - Main" the dialog opens with "Cash - Main Duplicate". The pages were saved above,
    // so the copy includes the latest edits.
    const wxString name = askFullName(current + " Duplicate");
    if (name.empty())
        return;
    if (m_layoutManager.hasProfile(name))
    {
        errorBox("A profile with this name already exists.", "Error Creating Profile");
        return;
    }
    wxString error;
    if (!m_layoutManager.duplicateProfile(current, name, error, false))
    {
        errorBox("Unable to duplicate this profile.  Reason:\n\n" + error, "Error Creating Profile");
        return;
    }
    populateCombo(true, name);
    m_changed = true;
}

void wfHudEditor::menuProfileRename(wxCommandEvent&)
{
    if (!savePagesFirst())
        return;
    const wxString current = m_tableGroups->getProfile();
    const wxString name = askFullName(current);
    if (name.empty())
        return;
    // An unchanged name ends here too, because the current profile already has it.
    if (m_layoutManager.hasProfile(name))
    {
        errorBox("A profile with this name already exists.", "Error Creating Profile");
        return;
    }
    wxString error;
    if (!m_layoutManager.duplicateProfile(current, name, error, false))
    {
        errorBox("Unable to rename this profile.  Reason:\n\n" + error, "Error Creating Profile");
        return;
    }
    // Removed only after the copy under the new name has succeeded, so a failure above leaves the
    // old profile in place.
    m_layoutManager.removeProfile(current, true);
    ProfileManager::sm_inst.renameProfile(current, name);
    switchWithoutSaving(name);
}

void wfHudEditor::menuProfileDelete(wxCommandEvent&)
{
    const wxString current = m_tableGroups->getProfile();
    if (box("Are you sure you want to delete the profile '" + current + "'?", "Confirm Delete",
            wxYES_NO | wxICON_WARNING, this) != wxYES)
        return;
    m_layoutManager.removeProfile(current, true);
    ProfileManager::sm_inst.deleteProfile(current);
    // The empty name makes populateCombo choose the first remaining profile.
    switchWithoutSaving(wxString());
}

void wfHudEditor::menuProfileImport(wxCommandEvent&)
{
    wxString path;
    if (!vnxGetFileNameImport(kProfileFilter, "HudImportExportDirectory", path, this))
        return;
    // The manager asks for the profile name through this signal during the import. Both objects
    // are local, so the connection doesn't outlive the call.
    Signal_1<wxString&> request;
    SlotContainer slots;
    slots.addSlot(request.connect(
        new Slot_1_MemFunc<wfHudEditor, wxString&>(&request, this, &wfHudEditor::askImportName)));
    wxString name;
    wxString error;
    if (!m_layoutManager.importProfile(path, request, name, error))
    {
        errorBox("Unable to import profile.\n\nReason: " + error, "Unable to Import Profile");
        return;
    }
    // `name` is now the name chosen during the import, not the one of the file.
    populateCombo(true, name);
    m_changed = true;
    box("A new profile has been imported.", "New Profile Imported", wxOK | wxICON_INFORMATION, this);
}

void wfHudEditor::menuProfileExport(wxCommandEvent&)
{
    const wxString current = m_tableGroups->getProfile();
    wxString path;
    if (!askExportPath(current, "VN4 Hud Profile Files (*.vn4hud)|*.vn4hud|All Files (*.*)|*.*", ".vn4hud", path,
                       this))
        return;
    save();
    wxString error;
    if (!m_layoutManager.exportProfile(current, path, error, false))
    {
        errorBox(error, "Unable to Export Profile");
        // A failed export can leave part of a file behind; it is removed so that it isn't mistaken
        // for a usable profile.
        if (wxFileExists(path))
            wxRemoveFile(path);
    }
}

void wfHudEditor::menuProfileExportToJSON(wxCommandEvent&)
{
    const wxString current = m_tableGroups->getProfile();
    wxString path;
    if (!askExportPath(current, "JSON Files (*.json)|*.json|All Files (*.*)|*.*", ".json", path, this))
        return;
    if (!savePagesFirst())
        return;
    wxString error;
    const wxString text = m_layoutManager.exportProfileToJSON(current, error);
    // Empty text is the sign of failure; `error` holds the reason.
    if (text.empty())
    {
        errorBox(error, "Unable to Export Profile");
        return;
    }
    wxFFile file(path, "wb");
    // The length is counted in UTF-8 bytes, not characters: a name with "é" needs one byte more
    // than it has letters.
    const wxScopedCharBuffer bytes = text.utf8_str();
    // Close belongs to the test because buffered data may reach the disk only then, and a full
    // disk can show up that late.
    if (!file.IsOpened() || file.Write(bytes.data(), bytes.length()) != bytes.length() || !file.Close())
    {
        // Closed before the removal, since Windows doesn't normally delete a file that is still
        // open.
        file.Close();
        if (wxFileExists(path))
            wxRemoveFile(path);
        errorBox("Unable to write the file " + path, "Unable to Export Profile");
    }
}

void wfHudEditor::menuProfileExportAsDefault(wxCommandEvent&)
{
    const wxString current = m_tableGroups->getProfile();
    wxString path;
    if (!askExportPath(current, "VN4 Hud Profile Files (*.vn4hud)|*.vn4hud|All Files (*.*)|*.*", ".vn4hud", path,
                       this))
        return;
    if (!savePagesFirst())
        return;
    // The file carries a fixed name instead of the user's: "Tournament - Turbo" is stored as
    // "Tournament - Default", and a name without that prefix as "Cash - Default".
    const wxString stored = current.StartsWith("Tournament - ") ? "Tournament - Default" : "Cash - Default";
    wxString error;
    if (!m_layoutManager.exportProfileAsDefault(current, stored, path, error))
    {
        errorBox(error, "Unable to Export Profile");
        if (wxFileExists(path))
            wxRemoveFile(path);
    }
}

void wfHudEditor::menuProfileImportHm2(wxCommandEvent&)
{
    wxString path;
    if (!vnxGetFileNameImport("XML Files (*.xml)|*.xml|All Files (*.*)|*.*", "HudImportExportDirectory", path, this))
        return;
    wxFFile file(path, "rb");
    wxString text;
    // ISO 8859-1 gives every byte a character, so reading can't fail because of the text's
    // encoding.
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvISO8859_1))
    {
        errorBox("Unable to import profile.\n\nReason: Unable to read the file " + path, "Unable to Import Profile");
        return;
    }
    Signal_1<wxString&> request;
    SlotContainer slots;
    slots.addSlot(request.connect(
        new Slot_1_MemFunc<wfHudEditor, wxString&>(&request, this, &wfHudEditor::askImportName)));
    wxString name;
    wxString error;
    if (!m_layoutManager.importHm2Profile(text, request, name, error, false))
    {
        errorBox("Unable to import profile.\n\nReason: " + error, "Unable to Import Profile");
        return;
    }
    populateCombo(true, name);
    m_changed = true;
    box("A new profile has been imported.", "New Profile Imported", wxOK | wxICON_INFORMATION, this);
}

wxString wfHudEditor::downloadAddress()
{
    return Options::getString("General", "WebSiteUrl", kDefaultWebSite) + "/custom/hud";
}

void wfHudEditor::menuProfileDownload(wxCommandEvent&)
{
    CoreHooks::openUrl(downloadAddress());
}

void wfHudEditor::menuProfileReplaceWithDefault(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_REPLACE_FIRST;
    // Id 10567 gives index 2, the third name of the last menu. An index outside the list leaves
    // the name empty, which selects the unnamed default.
    const wxString defaultName =
        index >= 0 && index < m_defaultNames.getCount() ? m_defaultNames[index] : wxString();
    const wxString current = m_tableGroups->getProfile();
    if (box("Are you sure you want to replace the profile '" + current + "' with the default profile '" +
                (defaultName.empty() ? wxString("Default") : defaultName) +
                "'?\n\nAny changes made to this profile will be lost.",
            "Confirm Replace", wxYES_NO | wxICON_WARNING, this) != wxYES)
        return;
    m_layoutManager.removeProfile(current, true);
    // The type is taken from the combo, which still shows the profile because the list hasn't been
    // refilled yet.
    if (!defaultName.empty())
        m_layoutManager.createDefault(current, getCurrentProfileType(), defaultName);
    else
        m_layoutManager.createDefault(current);
    switchWithoutSaving(current);
}

// With an editor open the import goes into its working copy and waits for Apply or OK. Otherwise
// it changes the live manager, saves at once and reloads.
void wfHudEditor::importProfile()
{
    if (g_hudEditor)
    {
        g_hudEditor->Raise();
        wxCommandEvent event(wxEVT_MENU, ID_IMPORT);
        g_hudEditor->menuProfileImport(event);
        return;
    }
    wxString path;
    if (!vnxGetFileNameImport(kProfileFilter, "HudImportExportDirectory", path, nullptr))
        return;
    LayoutManager* live = LayoutManager::inst();
    // The name is settled before the lock is taken: the HUD's thread must not wait for
    // the user.
    wxString name;
    wxString error;
    // Reads the name stored in the file as the proposal for the dialog. A failed scan doesn't end
    // the import, so its error is dropped and importProfile gives its own.
    live->scanProfile(path, name, error);
    error.clear();
    prvAskProfileName(name);
    auto failed = [](const wxString& reason) {
        box("Unable to import profile.\n\nReason: " + reason, "Unable to Import Profile", wxOK | wxICON_ERROR,
            nullptr);
    };
    if (name.empty())
    {
        failed("A valid name is required for this profile.");
        return;
    }
    live->lock();
    bool imported = false;
    // Turns an exception into an ordinary failure, so that the unlock below still runs and the
    // live manager doesn't stay locked.
    try
    {
        imported = live->importProfile(path, name, error);
    }
    catch (const std::exception&)
    {
        error = "This file is not a valid profile file.";
    }
    if (!imported)
    {
        // Unlocked before the message, which waits for the user.
        live->unlock();
        failed(error);
        return;
    }
    if (!live->save(error))
    {
        // Nothing reached the disk: the profile goes again, so memory and file agree.
        live->removeProfile(name, true);
        live->unlock();
        failed(error);
        return;
    }
    live->unlock();
    live->load(true);
    box(name + " has been imported.", "New Profile Imported", wxOK | wxICON_INFORMATION, nullptr);
}
