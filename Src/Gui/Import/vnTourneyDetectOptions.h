#pragma once

#include <wx/panel.h>

#include <memory>

class vnComboBox;
class vnLabelTextCtrl;
class wxCheckBox;

// The panel of the tournament-detection settings (the settings group "TournamentDetect"):
// on the import configuration dialog's "Tournaments" page and in the detection progress
// dialog. It reads the settings once when it is made and writes them only in set().
class vnTourneyDetectOptions : public wxPanel
{
public:
    enum
    {
        ID_TABLES = 10624,
        ID_SPEED = 10625,
    };

    explicit vnTourneyDetectOptions(wxWindow* parent);
    ~vnTourneyDetectOptions() override;

    // Stores the panel's values in the settings group "TournamentDetect".
    void set();

    // The speed box's entry for a number of minutes per level, and the minutes stored
    // for an entry.
    static wxString speedForMinutes(int minutes);
    static int minutesForSpeed(const wxString& speed);

    wxCheckBox* chkSavePosPrize = nullptr;
    wxCheckBox* chkSaveType = nullptr;
    wxCheckBox* chkProtectType = nullptr;
    wxCheckBox* chkRefundBuyin = nullptr;
    wxCheckBox* chkICMAward = nullptr;
    wxCheckBox* chkNetAdjAll = nullptr;
    wxCheckBox* chkNetAdjActive = nullptr;
    wxCheckBox* chkNetAdjMTT = nullptr;
    vnComboBox* cmbTables = nullptr;
    vnComboBox* cmbSpeed = nullptr;
    std::unique_ptr<vnLabelTextCtrl> txtRebuyMinutes;
};
