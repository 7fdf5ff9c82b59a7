#pragma once

#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class wxButton;
class wxHyperlinkEvent;
class vnHyperlinkCtrl;
class vnReportCtrl;
class vnTextCtrl;

// "Edit Quick Filters": the section's quick filters with a readable view of the selected
// one; renames, deletes, imports and exports them, and on "Load Filters" (OK) leaves the
// selected name for the active-filter panel to load. Every change is stored at once,
// whichever button closes the dialog. Rename, Delete and Export need a selected row.
//
// An imported file whose filter holds literal SQL conditions is stored only after the
// user has seen those conditions and agreed. The File menu's import runs the same import
// without showing the dialog (importQuickFilters). GUI thread only.
class wdQuickFiltersEdit : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdQuickFiltersEdit(wxWindow* parent, const wxString& section);
    ~wdQuickFiltersEdit() override;

    void loadFilters();
    void rptRowChanged(int row);
    // The selected row's name, or empty without one.
    wxString getFilterName();

    void btnRename(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnImport(wxCommandEvent& event);
    void btnExport(wxCommandEvent& event);
    void lnkDownload(wxHyperlinkEvent& event);

    // Lets the user pick exchange files and imports them; the number imported.
    int doImport();
    // The File menu's import: an editor of no section that is never shown.
    static int importQuickFilters();

    // The address "Download New Quick Filters" opens: the web site (setting
    // General/WebSiteUrl) and "/custom/quick-filters".
    static wxString downloadAddress();

    vnReportCtrl* getList() const { return m_list; }
    vnTextCtrl* getView() const { return m_view; }

private:
    void enableButtons();

    wxString m_section;
    vnReportCtrl* m_list = nullptr;
    vnTextCtrl* m_view = nullptr;
    wxButton* m_rename = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_export = nullptr;
    vnHyperlinkCtrl* m_download = nullptr;
    SlotContainer m_slots;
};
