#pragma once

#include <wx/panel.h>

#include "Core/Signals.h"

class wxCheckBox;

// A panel holding one check box; toggling the box emits sigChecked with the panel's own
// window id (not the box's state). Each panel's box gets the next id of a process-wide
// counter that counts down from 32767.
class vnSignalCheckBox : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnSignalCheckBox);

public:
    vnSignalCheckBox();
    vnSignalCheckBox(wxWindow* parent, wxWindowID id, const wxString& caption, int style);

    Signal_1<int> sigChecked;

    wxCheckBox* getCheckBox() const { return m_checkBox; }
    bool isChecked() const;
    void setChecked(bool checked);

    void chkChecked(wxCommandEvent& event);

private:
    void create(wxWindow* parent, wxWindowID id, const wxString& caption, int style);

    wxCheckBox* m_checkBox = nullptr;
};
