#pragma once

// The options panel of the personal results graph: what the graph runs over (hands, dates,
// months, tournaments or sessions), the unit of the winnings line, the extra lines, the
// statistics overlaid on the graph and those of its information box. The choices live in
// the GUI settings under the report's name; the overlay statistics are kept per x-axis and
// winnings unit, the information-box statistics per x-axis. loadGraph turns the choices
// into the series, axes, temporary definitions and query of the report's graph.
// GUI thread only.

#include <functional>

#include <wx/colour.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnComboBox;
class vnHyperlinkCtrl;
class vnQueryGraph;
class wxCheckBox;
class wxCommandEvent;
class wxHyperlinkEvent;

class rptGraphPersonalResultsOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    struct colors
    {
        static const wxColour rgbMainStat;
        static const wxColour rgbEquityAllIn;
        static const wxColour rgbNetAdjusted;
        static const wxColour rgbWSD;
        static const wxColour rgbWOSD;
        static const wxColour rgbOverlay[6];
        static const wxColour rgbHidden;
    };

    // Opens the statistic dialog modally and reports its end code; after OK it fills
    // `columns` with the grid's five columns (the information-box kind: one). The program
    // runs the real dialog; tests answer it.
    struct DialogRequest
    {
        wxWindow* parent = nullptr;
        wxString section;
        int kind = 0;
        Array<wxString> chosen;
        Array<wxString> defaults;
        wxString xAxis;
        wxString winningsIn;
        Array<wxString> units;
        Array<bool> trails;
        Array<bool> sums;
        Array<bool> uniqueAxes;
    };
    using DialogFn = std::function<int(const DialogRequest& request, Array<Array<wxString>>& columns)>;
    static DialogFn setDialog(DialogFn dialog);

    rptGraphPersonalResultsOptions(wxWindow* parent, const wxString& settingsGroup, const wxString& section);
    ~rptGraphPersonalResultsOptions() override;

    void adjustCmbXAxis();
    void readAllStats();
    wxString getTitle();
    void loadGraph(vnQueryGraph* graph, bool reload);
    void processOverlayExceptions(vnQueryGraph* graph, Array<wxString>& list);

    // Event handlers (public so that tests can raise what a user does).
    void cmbXAxis(wxCommandEvent& event);
    void cmbWinningsIn(wxCommandEvent& event);
    void chkReload(wxCommandEvent& event);
    void chkNoReload(wxCommandEvent& event);
    void chkInfoBox(wxCommandEvent& event);
    void hlCfgStats(wxHyperlinkEvent& event);
    void hlCfgInfo(wxHyperlinkEvent& event);
    void configureStats();
    void configureInfo();

    // (unzoom first, reload)
    Signal_2<bool, bool> sigChanged;

    bool isTournament() const { return m_tournament; }
    const wxString& getSection() const { return m_section; }
    const wxString& getSettingsGroup() const { return m_group; }
    vnComboBox* getXAxisChoice() const { return m_xAxis; }
    vnComboBox* getWinningsChoice() const { return m_winnings; }
    wxCheckBox* getShowPlayer() const { return m_showPlayer; }
    wxCheckBox* getAllInEquity() const { return m_allIn; }
    wxCheckBox* getShowdown() const { return m_showdown; }
    wxCheckBox* getNetAdjusted() const { return m_netAdjusted; }
    wxCheckBox* getOverlayStats() const { return m_overlay; }
    wxCheckBox* getInfoBox() const { return m_infoBox; }
    vnHyperlinkCtrl* getStatsLink() const { return m_statsLink; }
    vnHyperlinkCtrl* getInfoLink() const { return m_infoLink; }

    Array<wxString> overlayStats;
    Array<wxString> overlayUnits;
    Array<bool> overlayTrails;
    Array<bool> overlaySums;
    Array<bool> overlayUniqueAxes;
    Array<wxString> infoStats;
    Array<wxString> defaultInfoStats;

    // The encodings of the two records (their Base64 texts).
    static wxString encodeInfoRecord(const Array<wxString>& stats);
    static wxString encodeOverlayRecord(const Array<wxString>& stats, const Array<bool>& unique,
                                        const Array<bool>& sums, const Array<wxString>& units,
                                        const Array<bool>& trails);

private:
    void saveStates();

    wxString m_group;
    wxString m_section;
    bool m_tournament = false;
    vnComboBox* m_xAxis = nullptr;
    vnComboBox* m_winnings = nullptr;
    wxCheckBox* m_showPlayer = nullptr;
    wxCheckBox* m_allIn = nullptr;
    wxCheckBox* m_showdown = nullptr;
    wxCheckBox* m_netAdjusted = nullptr;
    wxCheckBox* m_overlay = nullptr;
    wxCheckBox* m_infoBox = nullptr;
    vnHyperlinkCtrl* m_statsLink = nullptr;
    vnHyperlinkCtrl* m_infoLink = nullptr;
};
