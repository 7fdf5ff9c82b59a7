#pragma once

// The money-flow chart report: the chart of money won and lost between the active player
// and his biggest winners and losers (vnQueryVsPlayer), under a strip of three options
// (how many top winners and losers, whether connections between opponents are drawn,
// whether win rates are shown). Every change of an option reloads the chart and is stored
// at once in the GUI settings under "RPT-VsPlayerChart-" + name suffix. GUI thread only.

#include "Gui/Controls/vnSaveControl.h"
#include "Gui/Reports/rptReportBase.h"

class vnComboBox;
class vnQueryVsPlayer;
class vnResizer;
class wxCheckBox;
class wxCommandEvent;
class wxPanel;

class rptVsPlayerChart : public rptReportBase, public vnSaveControl
{
    wxDECLARE_EVENT_TABLE();

public:
    rptVsPlayerChart(wxWindow* parent, const wxString& gameType, int id, const wxString& nameSuffix);

    void createReports() override;
    void loadSettings() override;
    void saveSettings() override;
    // Controls → chart, reload, save.
    void updateSettings();

    void chkChanged(wxCommandEvent& event);
    void cmbChanged(wxCommandEvent& event);

    vnQueryVsPlayer* getChart() const { return chart; }
    vnComboBox* getTopPlayersCombo() const { return topPlayersCombo; }
    wxCheckBox* getSubConnectionsCheck() const { return subConnectionsCheck; }
    wxCheckBox* getWinrateInfoCheck() const { return winrateInfoCheck; }
    vnResizer* getResizer() const { return m_resizer; }

private:
    wxString gameType;
    wxCheckBox* subConnectionsCheck = nullptr;
    wxCheckBox* winrateInfoCheck = nullptr;
    vnComboBox* topPlayersCombo = nullptr;
    vnQueryVsPlayer* chart = nullptr;
    vnResizer* m_resizer = nullptr;
};
