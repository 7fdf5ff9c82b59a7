#pragma once

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnButtonBar;
class vnColorBox;
class vnComboBox;
class vnGroupEditor;
class vnListItems;
class vnTextCtrl;

// The panel beside the group editor in which the whole group is set: its name, whom it
// shows for, the separator, padding, grid arrangement, background colour and opacity, the
// display type and, for stat groups, the popup groups attached to it. Every change goes
// straight into the editor's working copy of the group. GUI thread only.
class vnGroupEditorConfig : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SHOW = 10624,
        ID_DISPLAY = 10625,
    };

    vnGroupEditorConfig(wxWindow* parent, wxWindowID id, bool popupGroups);
    ~vnGroupEditorConfig() override;

    // Binds the panel to the editor and shows its group; emits nothing.
    void load(vnGroupEditor* editor);
    // Resets the controls; the binding, the separator colour and the popup names stay.
    void clear();
    // The popup group names the popup dialog (and the items' "Popup" choice) offers.
    void setPopups(const Array<wxString>& names);
    const Array<wxString>& getPopups() const { return m_popupNames; }
    vnGroupEditor* getEditor() const { return m_editor.get(); }

    // The show-to text of a type (empty for none), and the type of a text (0 for none).
    static wxString showText(int type);
    static int showType(const wxString& text);

    vnButtonBar* buttonBar = nullptr;
    wxPanel* propertiesPage = nullptr;
    wxPanel* popupsPage = nullptr;
    vnTextCtrl* nameField = nullptr;
    vnComboBox* showCombo = nullptr;
    vnTextCtrl* separatorField = nullptr;
    vnColorBox* separatorColour = nullptr;
    vnTextCtrl* paddingField = nullptr;
    wxCheckBox* gridBox = nullptr;
    vnColorBox* backColour = nullptr;
    wxSlider* opacitySlider = nullptr;
    wxStaticText* displayLabel = nullptr;
    vnComboBox* displayCombo = nullptr;
    vnListItems* popupList = nullptr;
    Signal_0 sigChanged;
    Signal_1<wxString&> sigName;

    void cmbChangedShow(wxCommandEvent& event);
    void cmbChangedDisplay(wxCommandEvent& event);
    void sliderChanged(wxScrollEvent& event);
    void txtChanged(wxCommandEvent& event);
    void chkChanged(wxCommandEvent& event);

private:
    void colorChangedSep(const wxColour& colour);
    void colorChangedBack(const wxColour& colour);
    void liPopupsEdit(vnListItems* list, int row, Array<wxString>& values, bool& accepted);
    void liPopupsChanged(vnListItems* list, int row);
    void liPopupsDelete(vnListItems* list, int row);
    void refreshAll();
    void selectShow(int type);

    wxWeakRef<vnGroupEditor> m_editor;
    Array<wxString> m_popupNames;
    SlotContainer m_slots;
    bool m_popupKind = false;
};
