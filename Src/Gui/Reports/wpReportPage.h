#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowPage.h"

class cbiReportFilters;
class cbiReportOptions;
class rptReportBase;
class vnQueryCtrlBase;
class wxBoxSizer;
class wxStaticText;

// A page of the main window that shows one report at a time out of a named list. Each
// report is created when it is first chosen and lives until the page goes; the chosen
// report is remembered under the page's window name ("ActiveReport"). Every query
// control of the page's reports carries the page's filter set and its quick filters as
// global filters and is reloaded by Refresh and by every filter change. GUI thread only.
class wpReportPage : public WindowPage
{
public:
    static constexpr int ID_REFRESH_CASH = 10754;
    static constexpr int ID_REFRESH_TOURNEY = 10755;

    struct report_entry_t
    {
        wxString name;
        rptReportBase* report = nullptr;
        wxString videoId;
    };

    wpReportPage(const wxString& name, wxWindow* parent, const wxString& filterSet, int id,
                 Array<wxString> controlBarItems, bool shared);
    ~wpReportPage() override;

    wxWindow* createRightSide(wxWindow* parent) override;
    void loadControlBarItems(vnControlBar* bar) override;
    void creationComplete() override;

    virtual void createReports(wxWindow*) {}
    virtual void controlBarAfterReportOptions(vnControlBar*) {}
    virtual rptReportBase* onDemandReport(wxWindow*, const wxString&) { return nullptr; }

    void addReport(const wxString& name, rptReportBase* report, const wxString& videoId);
    void standardReportInit(rptReportBase* report);
    void addQuery(vnQueryCtrlBase* control);

    void changeReport(const wxString& name);
    // The filters of the page's filter set changed.
    void changeFilters();
    void changePlayer();
    void btnRefresh(int id);
    void updateControlsState();
    void updateFilterNotice();

    const wxString& getFilterSet() const { return m_filterSet; }
    const Array<report_entry_t>& getReports() const { return m_reports; }
    const Array<vnQueryCtrlBase*>& getQueryControls() const { return m_controls; }
    cbiReportOptions* getReportOptions() const { return m_options; }
    cbiReportFilters* getReportFilters() const { return m_filters; }
    wxStaticText* getFilterNotice() const { return m_notice; }
    wxWindow* getRefreshButton() const { return m_refresh; }
    // The report shown now, or null.
    rptReportBase* getShownReport() const;

private:
    // Every created report hears of the filter change; the shown one takes the focus.
    void reportsFilterChanged();

    SlotContainer m_slots;
    cbiReportOptions* m_options = nullptr;
    cbiReportFilters* m_filters = nullptr;
    wxString m_filterSet;
    Array<report_entry_t> m_reports;
    wxBoxSizer* m_sizer = nullptr;
    wxStaticText* m_notice = nullptr;
    Array<vnQueryCtrlBase*> m_controls;
    wxWindow* m_refresh = nullptr;
    wxWindow* m_area = nullptr;
};
