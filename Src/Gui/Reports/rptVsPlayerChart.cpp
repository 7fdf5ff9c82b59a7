/*
 * Builds an option strip above a chart and keeps three things in step: the controls, the chart and
 * the stored settings. The chart is the middle point: loadSettings copies stored values into it
 * and then sets the controls from it, while updateSettings goes from the controls to the chart and
 * saves what the chart then holds. createReports must have made the controls and the chart before
 * either of them runs.
 */
#include "Gui/Reports/rptVsPlayerChart.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/StringFunctions.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/vnQueryVsPlayer.h"

wxBEGIN_EVENT_TABLE(rptVsPlayerChart, rptReportBase)
    EVT_CHECKBOX(wxID_ANY, rptVsPlayerChart::chkChanged)
    EVT_COMBOBOX(wxID_ANY, rptVsPlayerChart::cmbChanged)
wxEND_EVENT_TABLE()

rptVsPlayerChart::rptVsPlayerChart(wxWindow* parent, const wxString& type, int id, const wxString& nameSuffix)
    : rptReportBase(parent, id, "VsPlayerChart-" + type + "-" + nameSuffix)
    , vnSaveControl("RPT-VsPlayerChart-" + nameSuffix)
    , gameType(type)
{
}

void rptVsPlayerChart::createReports()
{
    m_resizer = new vnResizer(this, -1, wxVERTICAL, 0, wxString());

    auto* strip = new wxPanel(m_resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(strip, wxID_ANY, "Top Winners / Losers:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    topPlayersCombo = new vnComboBox(strip, -1);
    for (int i = 1; i <= 10; ++i)
        topPlayersCombo->Append(wxString::Format("%d", i));
    // Index 4 is the entry "5", the same value loadSettings uses when no count is stored.
    topPlayersCombo->SetSelection(4);
    row->Add(topPlayersCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    subConnectionsCheck = new wxCheckBox(strip, -1, "Show Sub-Connections", wxDefaultPosition, wxDefaultSize,
                                         wxALIGN_RIGHT);
    row->Add(subConnectionsCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    winrateInfoCheck = new wxCheckBox(strip, -1, "Show Winrate Info", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    row->Add(winrateInfoCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    strip->SetSizerAndFit(row);

    chart = new vnQueryVsPlayer(m_resizer, -1, "RPT-vsPlayerChart", gameType);
    addQuery(chart);
    // Has to follow the creation of the chart and controls, which it uses without a null check,
    // and precede the load, so that the first load already runs with the stored options.
    loadSettings();
    wxString error;
    chart->load(Array<wxString>(), error, false, false);

    m_resizer->setWindow1(strip, false);
    m_resizer->setWindow2(chart);
    // The strip was fitted to its sizer above, so its height is already the real one here.
    m_resizer->setSashPos(strip->GetSize().GetHeight() + 30);
    m_resizer->allowAdjust(false);
    setPanelSizerAndControl(this, m_resizer, 5);
    reportsCreated();
}

void rptVsPlayerChart::loadSettings()
{
    chart->setShowSubConnections(getBoolSetting("SubConnections", false));
    chart->setShowWinrateInfo(getBoolSetting("ShowWinrateInfo", false));
    chart->setTopPlayerCount(getIntSetting("TopPlayerCount", 5));
    subConnectionsCheck->SetValue(chart->getShowSubConnections());
    winrateInfoCheck->SetValue(chart->getShowWinrateInfo());
    // A stored count that is not in the list of 1 to 10 still goes to the chart, but leaves the
    // combo's selection as it was.
    const int item = topPlayersCombo->FindString(wxString::Format("%d", chart->getTopPlayerCount()), true);
    if (item != wxNOT_FOUND)
        topPlayersCombo->SetSelection(item);
}

void rptVsPlayerChart::saveSettings()
{
    setBoolSetting("SubConnections", chart->getShowSubConnections());
    setBoolSetting("ShowWinrateInfo", chart->getShowWinrateInfo());
    setIntSetting("TopPlayerCount", chart->getTopPlayerCount());
}

void rptVsPlayerChart::updateSettings()
{
    chart->setShowSubConnections(subConnectionsCheck->GetValue());
    chart->setShowWinrateInfo(winrateInfoCheck->GetValue());
    const int selected = topPlayersCombo->GetSelection();
    // The entry's text is parsed, not its index: index 6 holds "7" and gives 7. No selection gives
    // 0, and then the chart keeps its former count.
    const int count = selected == wxNOT_FOUND ? 0 : wxGetAsInt(topPlayersCombo->GetString(selected), 10, 0);
    if (count > 0)
        chart->setTopPlayerCount(count);
    wxString error;
    chart->reload(error, false, false);
    saveSettings();
}

void rptVsPlayerChart::chkChanged(wxCommandEvent&)
{
    updateSettings();
}

void rptVsPlayerChart::cmbChanged(wxCommandEvent&)
{
    updateSettings();
}
