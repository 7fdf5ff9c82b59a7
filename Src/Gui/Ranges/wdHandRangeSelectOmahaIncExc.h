#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnReportCtrl;

// One list of Omaha ranges with their share of all hands, an add button that builds a
// range with the Omaha range dialog and a "Remove Range" button.
class pnlSelectRemove : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_SELECT = 9499;
    static constexpr int ID_REMOVE = 9500;

    pnlSelectRemove(wxWindow* parent, const Array<wxString>& ranges, const wxString& columnTitle,
                    const wxString& addLabel, const wxString& game);
    ~pnlSelectRemove() override;

    void btnSelect(wxCommandEvent& event);
    void btnRemove(wxCommandEvent& event);

    vnReportCtrl* getList() const { return m_list; }
    // Adds a row for a range with its share (used by the add button and the OK check).
    void addRange(const wxString& range, const wxString& share, int row = -1);

private:
    vnReportCtrl* m_list = nullptr;
    wxString m_game;
    int m_nextId = 0;
};

// Builds one Omaha range text out of ranges to include and ranges to exclude.
class wdHandRangeSelectOmahaIncExc : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdHandRangeSelectOmahaIncExc(wxWindow* parent, const wxString& range, const wxString& game);
    ~wdHandRangeSelectOmahaIncExc() override;

    wxString getRange();
    bool permitOkay() override;

    pnlSelectRemove* getIncluded() const { return m_include; }
    pnlSelectRemove* getExcluded() const { return m_exclude; }

private:
    wxString m_game;
    pnlSelectRemove* m_include = nullptr;
    pnlSelectRemove* m_exclude = nullptr;
};
