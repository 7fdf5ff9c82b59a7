#pragma once

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

#include <wx/panel.h>

class vnButtonBar;
class vnComboBox;
class vnTableTypeEdit;
class vnTourneyStructure;
class wxBitmapButton;
class wxButton;

// Picks a tournament structure (an entry of the "Private" section of tournament detection's rule
// files: the system file's entries can be used, the user file's also changed and removed), shows
// its numbers on the "Info" page and its table type on the "Desc" page, and saves or deletes it.
// The last item of the list, "CUSTOM", leaves every control free.
class vnTourneyStructureEdit : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_STRUCTURE = 10460,
        ID_SAVE = 11700,
        ID_DELETE = 11701,
    };

    vnTourneyStructureEdit(wxWindow* parent, wxWindowID id, const wxString& name);

    void populateCombo(const wxString& select);
    void populateComboAndSet(const wxString& select);
    // The entry of the current controls under that name; empty when `validate` refused it.
    wxString buildProfileXML(const wxString& name, bool validate);
    // Asks for a name and saves: wxYES, wxNO or wxCANCEL. The table type goes to the database
    // only after a completed save.
    int saveButton();
    // Writes the structure into the user's rule file: wxYES or wxNO.
    int save(const wxString& name);
    int promptSave();
    // The name the save button proposes: "User1" for CUSTOM, a system structure's name with
    // "-CUSTOMIZED", else the chosen name.
    wxString proposedSaveName() const;
    void setLastSelected();
    void appendProfile(const wxString& entry);
    // OK of a dialog holding the editor: skips the event on when the dialog may close.
    void btnOK(wxCommandEvent& event);
    void applySelection(wxCommandEvent& event);
    void deleteSelected();
    int customIndex() const;
    bool isSystemName(const wxString& name) const;
    bool isUserName(const wxString& name) const;

    vnComboBox* structureCombo = nullptr;
    wxBitmapButton* saveBitmapButton = nullptr;
    wxBitmapButton* deleteBitmapButton = nullptr;
    vnButtonBar* buttonBar = nullptr;
    vnTourneyStructure* structurePanel = nullptr;
    vnTableTypeEdit* tableTypeEdit = nullptr;
    Array<wxString> entries;
    Array<wxString> panelPrizes;
    int lastSelectedIndex = -1;
    wxString lastSelectedName;
    wxString customXml;

private:
    void cmbTourneyStructure(wxCommandEvent& event);
    void btnSave(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    wxString storedEntry(int index, const wxString& name) const;
};

// "Tournament Structure Editor": the editor with OK and Cancel. OK closes only once the editor
// agrees (unchanged, saved, or changes declined); Cancel closes without saving.
class wdTourneyStructureEdit : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdTourneyStructureEdit(wxWindow* parent, const wxString& name);

    void btnOK(wxCommandEvent& event);

    vnTourneyStructureEdit* editor = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
};
