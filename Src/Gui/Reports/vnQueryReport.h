#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "Core/GuiThreadExecutor.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

class vnReportCtrl;
class vnReportCtrlData;
class wxListEvent;
class wxMenu;

// The query control that shows its first query's result in a report grid: the display
// definition becomes the columns (widths stored per report and title), rows are built
// on the population thread and handed to the grid in one step (an empty grid that shows
// its population is given the first rows beforehand), show-when-applicable
// columns follow their summaries, the definition's sort applies until the user picks
// one, the selected row can be kept across refreshes, and a context menu refreshes,
// changes the active player, exports the rows and opens the tournament and player-note
// editors when the report carries their hidden key columns. GUI thread except populate.
class vnQueryReport : public vnQueryCtrlBase
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_MENU_REFRESH = 10021;
    static constexpr int ID_MENU_CHANGE_PLAYER = 10022;
    static constexpr int ID_MENU_CONFIGURE = 10023;
    static constexpr int ID_MENU_EXPORT = 10024;
    static constexpr int ID_MENU_EDIT_TOURNEY = 10025;
    static constexpr int ID_MENU_EDIT_NOTE = 10026;

    // What other parts of the program provide; an empty member leaves its menu item out.
    struct Hooks
    {
        // The column dialog of the report editor; true after OK.
        std::function<bool(wxWindow* parent, const wxString& section, const wxString& report)> configure;
        // The tournament results editor for these tournament ids.
        std::function<void(const Array<int>& ids)> editTourneys;
        // The notes of a player.
        std::function<void(int siteId, const wxString& player, wxWindow* parent)> editPlayerNote;
    };
    // Returns the hooks in force before.
    static Hooks setHooks(Hooks hooks);

    vnQueryReport(wxWindow* parent, int id, const wxString& name);
    ~vnQueryReport() override;

    void resetControl(bool keepColumns) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString text) override;
    wxString getEmptyText() override;
    void settingQueries() override;
    void prePopulate() override;
    void postPopulate() override;
    bool splitStatPreProc() override { return false; }
    bool getReloadFlag() override { return m_reloading; }
    bool showsPopulating() override { return !m_refreshQuietly; }
    Filter adjustFilters(Filter& combined, bool tournament) override;

    // Whether a show-when-applicable column's summary text holds data: leading markup
    // tags are skipped ("{COLUMN:HIDE}" and "{COLUMN:SHOW}" decide at once), a summary
    // format with "format_currency" reads the text as money rounded to cents, and any
    // value further from zero than 0.00001 shows the column.
    static bool summaryHasData(wxString summary, const wxString& summaryFormat);

    virtual wxString getCards(const wxString& text);
    virtual bool splitStatPostProc() { return false; }
    virtual void reloadReport();
    virtual void onRightClick();
    virtual void onRowChange(int row);

    void keepRowActive(bool keep, int column, int defaultRow);
    void ignoreRightClicks(bool on) { m_ignoreRightClicks = on; }
    void refreshQuietly(bool on) { m_refreshQuietly = on; }
    void allowConfigure(bool on) { m_configureAllowed = on; }
    void setLocalFilter(const Filter& filter, const wxString& name);
    void removeLocalFilter(const wxString& name);
    const Array<wxString>& getLocalFilterNames() const { return m_localFilterNames; }
    const Array<Filter>& getLocalFilters() const { return m_localFilters; }
    int getColByStatName(const wxString& name);
    void buildStandardMenu(wxMenu* menu);
    // The menu onRightClick shows, for the grid's current state (the caller deletes it).
    wxMenu* buildMenu();
    bool configure();
    void reportColumnResized(int column, const wxString& title, int width);

    // A population's first rows, on the GUI thread: shown, in the order the grid or the
    // definition sorts by, while the grid is still empty and that population still runs.
    // The rows are left for the whole result to replace; selection and signals wait.
    // The definition's sort comes with the rows (the query is busy with the population).
    void showFirstRows(vnReportCtrlData& rows, uint64_t population, const Array<int>& sortColumns,
                       const Array<bool>& sortAscending);
    // How many rows a population reads before the grid gets them early.
    static constexpr int kFirstRows = 250;

    // Writes the grid's rows to the file as quoted, comma-separated UTF-8 lines; on any
    // failure `error` says why and no partial file is left.
    bool exportToFile(const wxString& path, wxString& error);
    // The export's field of one cell: its text (below) quoted as written.
    wxString exportCell(int row, int column);
    // A cell's text as exported: card images as card codes, other images as the sort
    // value, the first markup tag removed.
    wxString exportText(int row, int column);

    void rptRightClicked(wxListEvent& event);
    void menuRefresh(wxCommandEvent& event);
    void menuChangeActivePlayer(wxCommandEvent& event);
    void menuConfigure(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);
    void menuEditTourney(wxCommandEvent& event);
    void menuEditPlayerNote(wxCommandEvent& event);
    // The database ids of the tournaments of the rows, last row first: read from the id
    // column, or looked up by the site's tournament number (and the row's site).
    Array<int> selectedTourneyIds(int idColumn, int numberColumn, const Array<int>& rows);

    vnReportCtrl* grid;

private:
    // (column, width when shown)
    struct applicable
    {
        int column = 0;
        int width = 0;
    };
    int firstColumnOf(const char* const* statNames, int count);

    SmartPointer<vnReportCtrlData> m_pending;
    // The number of the latest population, and whether the grid may get its first rows
    // early (set before each population, on the GUI thread).
    std::atomic<uint64_t> m_population{0};
    std::atomic<bool> m_firstRowsEarly{false};
    std::recursive_mutex m_rowLock;
    bool m_keepRowActive = false;
    int m_keepColumn = 0;
    wxString m_remembered;
    int m_defaultRow = -1;
    bool m_reloading = false;
    bool m_ignoreRightClicks = false;
    bool m_refreshQuietly = false;
    bool m_configureAllowed = true;
    Array<applicable> m_applicable;
    Array<Filter> m_localFilters;
    Array<wxString> m_localFilterNames;
};

// Shows a population's error on the report's grid, on the GUI thread.
class vnQueryReportError : public GuiThreadExecutor
{
public:
    vnQueryReportError(vnQueryCtrlBase* control, const wxString& message);
    void execute() override;

private:
    vnQueryCtrlBase* m_control;
    wxString m_message;
};
