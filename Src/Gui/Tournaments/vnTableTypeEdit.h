#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnComboBox;
class wxCheckBox;
class wxTextCtrl;

// Builds a table-type description from choice boxes and flag check boxes and reads one
// back into them. With the description box, every change of a control writes the
// composed description into it.
class vnTableTypeEdit : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_TABLES_SEATS = 7503,
        ID_SPEED = 7505,
        ID_FLAG = 7506,
    };

    static const Array<wxString> m_seats;
    static const Array<wxString> m_tables;
    static const Array<wxString> m_speed;

    vnTableTypeEdit(wxWindow* parent, bool withDescription);

    void setFromType(const wxString& description, bool unknownSpeed);
    void updateType();
    wxString parseTypeCheckboxes();
    wxString getFlags();
    int getTablesInt();
    wxString getSpeed();
    wxString getTxtType();
    int saveToDb(const wxString& description);
    void changeTable(wxCommandEvent& event);

    // The flag check box of a tag word, or null.
    wxCheckBox* flagBox(const wxString& word);

    vnComboBox* cmbSeats = nullptr;
    vnComboBox* cmbTables = nullptr;
    vnComboBox* cmbSpeed = nullptr;
    Array<wxCheckBox*> chkFlags;
    wxTextCtrl* txtType = nullptr;

private:
    int seatsInt();
    bool m_ready = false;
};

// "Add Tournament Description": adds a new table type with the editor's attributes under
// the description box's text.
class WindowDialogAddTableType : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_ADD = 7507,
    };

    WindowDialogAddTableType(wxWindow* parent, const wxString& description);

    void btnAdd(wxCommandEvent& event);
    wxString getLastAdded();

    vnTableTypeEdit* editor = nullptr;
};
