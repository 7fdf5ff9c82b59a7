#pragma once

#include <memory>

#include <wx/timer.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class TourneyDetect;
class vnReportCtrl;
class vnTourneyDetectOptions;
class wxButton;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

// Runs tournament detection by hand over the rows highlighted in the tournament list's
// grid: one tournament per tick of a one-shot timer on the GUI thread, so that the dialog
// answers between tournaments. The options panel on the left is stored at the start of
// every run. The grid's column 0 holds the tournament id, 4 the site name and 5 the
// tournament number (its text labels the result lines).
class wdTourneyDetectProgress : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_CANCEL = 10622,
        ID_DETECT = 10623,
    };
    enum run_state
    {
        STATE_IDLE = 0,
        STATE_RUNNING = 1,
        STATE_CONFIRMING = 2,
        STATE_CANCELLED = 3,
    };

    // Throws Exception("Unable to get database connection") when the active database
    // gives no connection.
    wdTourneyDetectProgress(wxWindow* parent, vnReportCtrl* grid);
    ~wdTourneyDetectProgress() override;

    void btnAction(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event) override;
    void tmrRefresh(wxTimerEvent& event);

    int state = STATE_IDLE;
    int position = 0;
    int detectedCount = 0;
    int unknownCount = 0;
    Array<int> rows;

    wxTextCtrl* txtLog = nullptr;
    wxStaticText* lblStatus = nullptr;
    wxStaticText* lblDetected = nullptr;
    wxStaticText* lblUnknown = nullptr;
    vnTourneyDetectOptions* pnlOptions = nullptr;
    wxGauge* gauge = nullptr;
    wxButton* cmdCancel = nullptr;
    wxButton* cmdDetect = nullptr;

private:
    void restart();

    std::unique_ptr<TourneyDetect> m_detector;
    vnReportCtrl* m_grid = nullptr;
    wxTimer* m_timer = nullptr;
};
