#pragma once

#include "Gui/WindowDialog.h"

class wxRadioButton;
class vnReportCtrl;
class vnTextCtrl;

// "Save Quick Filter": under which name the active filter is to be stored, over one of
// the section's quick filters ("Overwrite Existing", chosen in the list) or as a new one
// ("New Quick Filter", typed; proposed as "Quick Filter #<count + 1>"). A typed name that
// is taken is stored only after the user agreed to replace that quick filter. The caller
// stores the filter after OK under getChosenName. GUI thread only.
class wdQuickFiltersSave : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdQuickFiltersSave(wxWindow* parent, const wxString& section);
    ~wdQuickFiltersSave() override;

    void radButton(wxCommandEvent& event);
    bool permitOkay() override;

    // After OK: the selected row's name when overwriting (empty without a selected
    // row), else the typed name.
    wxString getChosenName();

    wxRadioButton* getOverwriteChoice() const { return m_overwrite; }
    wxRadioButton* getNewChoice() const { return m_new; }
    vnReportCtrl* getList() const { return m_list; }
    vnTextCtrl* getNameBox() const { return m_name; }

private:
    void enableChoice();

    wxString m_section;
    wxRadioButton* m_overwrite = nullptr;
    wxRadioButton* m_new = nullptr;
    vnReportCtrl* m_list = nullptr;
    vnTextCtrl* m_name = nullptr;
};
