#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnControlBar.h"

class vnComboBox;
class vnHyperlinkCtrl;
class vnImageButton;
class vnReportCtrl;
class vnStatList;
class vnTextCtrl;
class wpReportEditor;
class wxHyperlinkEvent;
class wxListEvent;
class wxMenu;

// The report editor's list of the user's own reports of one page section, player and
// hand reports in one sorted list, with the "New Report" button. GUI thread only.
class cbiReportNew : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_REPORTS = 10602;

    cbiReportNew(wxWindow* parent, const wxString& pageSection);
    ~cbiReportNew() override;

    // Refills the list and selects the report of that section and name when it is listed;
    // with `notify` a selected report is then chosen as if the user had picked it.
    void reloadList(const wxString& section, const wxString& name, bool notify);
    void cmbReports(wxCommandEvent& event);
    void btnNewReport(int id);

    const wxString& getPageSection() const { return m_pageSection; }
    vnComboBox* getCombo() const { return m_combo; }

    Signal_0 sigNewReport;
    // (report section, name)
    Signal_2<const wxString&, const wxString&> sigReportChosen;

private:
    void choose();

    wxString m_pageSection;
    vnComboBox* m_combo = nullptr;
    SlotContainer m_slots;
};

// Every live report list, for the conversion's refresh of the other page's list.
extern Array<cbiReportNew*> g_reportNews;

// The report editor's settings: the definition of the report being edited (its name,
// statistics in order, filters, sorting and advanced options) and the buttons that save,
// delete, import, export, convert and duplicate it. The page and the custom report read
// and write the definition fields directly. GUI thread only.
class cbiReportSettings : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_USING = 8445,
        ID_VIDEO = 8446,
        ID_SAVE = 8447,
        ID_DELETE = 8448,
        ID_DISK = 8449,
        ID_MENU_IMPORT = 8450,
        ID_MENU_EXPORT = 8451,
        ID_MENU_DOWNLOAD = 8452,
        ID_MENU_CONVERT = 8453,
        ID_MENU_DUPLICATE = 8454,
        ID_FILTERS = 8456,
        ID_SORTING = 8457,
        ID_ADVANCED = 8458,
        ID_UP = 8459,
        ID_DOWN = 8460,
    };

    cbiReportSettings(wxWindow* parent, wpReportEditor* page, const wxString& pageSection);
    ~cbiReportSettings() override;

    Array<wxString> getStats();
    void setStats(const Array<wxString>& stats);
    void enable(bool on);

    void availStatSelected(vnStatList* list, const wxString& section, const wxString& name);
    void usingStatSelected(wxListEvent& event);
    // Removes the displayed statistic of that row (what a double-click does).
    void removeStatAt(int row);
    void btnVideo(int id);
    void btnSave(int id);
    void btnRemove(int id);
    void btnDisk(int id);
    void btnMoveUp(int id);
    void btnMoveDn(int id);
    void textChanged(wxCommandEvent& event);
    void hlFilters(wxHyperlinkEvent& event);
    void hlSorting(wxHyperlinkEvent& event);
    void hlAdvanced(wxHyperlinkEvent& event);
    void menuImport(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);
    void menuDownload(wxCommandEvent& event);
    void menuConvert(wxCommandEvent& event);
    void menuDuplicate(wxCommandEvent& event);

    // The import/export menu as btnDisk shows it (the caller owns it).
    wxMenu* createDiskMenu();
    // The address of the page of downloadable reports.
    static wxString downloadAddress();

    const wxString& getPageSection() const { return m_pageSection; }
    vnTextCtrl* getNameBox() const { return m_name; }
    vnStatList* getStatList() const { return m_statList; }
    vnReportCtrl* getUsingList() const { return m_using; }
    vnHyperlinkCtrl* getFiltersLink() const { return m_filtersLink; }

    // The definition being edited.
    wxString reportSection;
    wxString filterSimple;
    bool activePlayer = true;
    bool summary = true;
    Array<wxString> filters;
    Array<StatManager::st_orderby> orderBy;
    Array<StatManager::st_override> overrides;
    bool changedFlag = false;

    Signal_0 sigChanged;
    Signal_2<const wxString&, const wxString&> sigSave;
    Signal_2<const wxString&, const wxString&> sigRemove;

private:
    // Every edit of the definition ends here.
    void edited();
    void setRow(int row, const wxString& name, const wxString& section);

    wpReportEditor* m_page = nullptr;
    wxString m_pageSection;
    vnReportCtrl* m_using = nullptr;
    vnStatList* m_statList = nullptr;
    vnTextCtrl* m_name = nullptr;
    vnHyperlinkCtrl* m_filtersLink = nullptr;
    int m_nextRowId = 0;
    SlotContainer m_slots;
};
