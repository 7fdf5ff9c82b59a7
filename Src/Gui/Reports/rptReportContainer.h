#pragma once

#include "Gui/Reports/rptReportBase.h"

#include <wx/panel.h>

class cbiReportOptions;
class vnButtonBar;
class vnComboBox;
class wxStaticText;

// The "Group By:" choice of a report container, for the page's options item.
class rptContainerOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_OPTIONS = 9979;

    // An empty label reads "Group By:"; the choice starts on the bar's selected page.
    rptContainerOptions(wxWindow* parent, vnButtonBar* bar, const wxString& label, Array<wxString> captions);

    void cmbOptions(wxCommandEvent& event);
    vnComboBox* getChoice() const { return m_choice; }
    wxString getLabel() const;

    Signal_1<const wxString&> optionSignal;

private:
    vnComboBox* m_choice = nullptr;
    wxStaticText* m_label = nullptr;
};

// One report of a page that holds several whole reports and shows one at a time, chosen
// through its "Group By:" choice; the page's filter controls follow the shown one. Named
// "ReportContainer-" + name. GUI thread only.
class rptReportContainer : public rptReportBase
{
public:
    rptReportContainer(wxWindow* parent, int id, const wxString& name);

    void postProcess() override;
    void createReports() override;
    bool allowPlayerSelection() const override;
    bool allowFilters() const override;
    bool allowGameFilter() const override;
    bool allowDateFilter() const override;
    bool allowLimitFilter() const override;
    bool allowTourneyTypeFilter() const override;
    bool allowTourneyFlagsFilter() const override;
    bool allowTourneySpeedFilters() const override;
    bool allowTourneyBuyinFilter() const override;
    bool allowMoreFilters() const override;
    void processRefresh() override;

    // Before createReports; an empty caption takes the report's own name.
    void addReport(rptReportBase* report, const wxString& caption);
    // After createReports.
    rptContainerOptions* createOptionsControl(cbiReportOptions* item, const wxString& label);
    void selectOption(const wxString& caption);

    vnButtonBar* bar = nullptr;
    Array<rptReportBase*> containedReports;
    Array<wxString> captions;

private:
    // The first shown contained report, or null.
    const rptReportBase* shown() const;
};
