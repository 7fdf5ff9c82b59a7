/*
 * Steps through the highlighted tournaments and has TourneyDetect work out a description for each,
 * logging the result and counting hits and misses. btnAction starts a run, and each timer tick
 * handles the row at position and then arms the next tick. The state field ties the buttons to the
 * timer: a tick works on a row only while the state is running, and btnCancel parks the run in the
 * confirming state while it asks. A run ends when a tick returns without arming the timer again.
 */
#include "Gui/Tournaments/wdTourneyDetectProgress.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/CoreHooks.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Import/vnTourneyDetectOptions.h"

wxBEGIN_EVENT_TABLE(wdTourneyDetectProgress, WindowDialog)
    EVT_BUTTON(wdTourneyDetectProgress::ID_DETECT, wdTourneyDetectProgress::btnAction)
    EVT_BUTTON(wdTourneyDetectProgress::ID_CANCEL, wdTourneyDetectProgress::btnCancel)
    EVT_TIMER(wxID_ANY, wdTourneyDetectProgress::tmrRefresh)
wxEND_EVENT_TABLE()

namespace
{
const char* const kSection = "TournamentDetect";
const char* const kNoConnection = "Unable to get database connection";
} // namespace

wdTourneyDetectProgress::wdTourneyDetectProgress(wxWindow* parent, vnReportCtrl* grid)
    : WindowDialog(parent, wxString::Format("%s (v%s)", "Auto-Detecting Tournaments ", TourneyDetect::getVersion()),
                   true, false, false, true, false, false)
    , m_detector(std::make_unique<TourneyDetect>())
    , m_grid(grid)
{
    m_timer = new wxTimer(this);

    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(wxString(), error, "wdTourneyDetectProgress", false);
    // A failed connection comes back as an empty stand-in that fails every statement.
    if (!connection || dynamic_cast<EmptyConnection*>(connection.get()) || !m_detector->setConn(connection))
    {
        logMessage("WindowDialogTourneyDetectProgress", kNoConnection);
        // The destructor does not run for an object whose constructor throws, so the timer has to
        // be freed here. m_detector is a completed member and is released by itself.
        delete m_timer;
        m_timer = nullptr;
        throw Exception(kNoConnection);
    }

    // The highlighted rows are taken once, at opening, so each run in this dialog covers the same
    // row numbers. Without a grid the list stays empty, and m_grid is then not used by a tick.
    if (m_grid)
        rows = m_grid->getActiveRows();

    pnlOptions = new vnTourneyDetectOptions(this);
    lblStatus = new wxStaticText(this, wxID_ANY, "Press 'Detect' when ready.");
    lblDetected = new wxStaticText(this, wxID_ANY, wxString());
    lblUnknown = new wxStaticText(this, wxID_ANY, wxString());
    txtLog = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 50),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxVSCROLL);
    // The range is at least 1, so that an empty list does not produce a gauge with range zero.
    gauge = new wxGauge(this, wxID_ANY, std::max(1, rows.getCount()), wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    cmdDetect = new wxButton(this, ID_DETECT, "&Detect");
    cmdCancel = new wxButton(this, ID_CANCEL, "&Cancel");

    auto* counts = new wxBoxSizer(wxHORIZONTAL);
    counts->Add(new wxStaticText(this, wxID_ANY, "Status:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    counts->Add(lblStatus, 0, wxALIGN_CENTER_VERTICAL);
    counts->AddSpacer(10);
    counts->Add(new wxStaticText(this, wxID_ANY, "Detected:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    counts->Add(lblDetected, 0, wxALIGN_CENTER_VERTICAL);
    counts->AddSpacer(10);
    counts->Add(new wxStaticText(this, wxID_ANY, "Unknown:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    counts->Add(lblUnknown, 0, wxALIGN_CENTER_VERTICAL);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(counts, 0, wxEXPAND | wxALL, 5);
    right->Add(txtLog, 1, wxEXPAND | wxALL, 5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(pnlOptions, 0, wxEXPAND | wxALL, 5);
    columns->Add(right, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(cmdDetect, 0, wxALL, 5);
    buttons->Add(cmdCancel, 0, wxALL, 5);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(columns, 1, wxEXPAND);
    sizer->Add(gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    SetMinSize(GetSize());
    Centre();
    if (rows.getCount() == 0)
        gauge->SetValue(0);
}

wdTourneyDetectProgress::~wdTourneyDetectProgress()
{
    if (m_timer)
    {
        // The timer goes before the detector, so no tick can reach a detector that is already
        // gone.
        m_timer->Stop();
        delete m_timer;
        m_timer = nullptr;
    }
    m_detector.reset();
}

void wdTourneyDetectProgress::restart()
{
    // The timer fires once, after a millisecond, so the event loop gets its turn between two
    // tournaments. Whoever wants another tick has to call this again.
    if (m_timer)
        m_timer->StartOnce(1);
}

void wdTourneyDetectProgress::btnAction(wxCommandEvent&)
{
    if (state != STATE_IDLE)
        return;
    txtLog->Clear();
    cmdCancel->SetLabel("&Cancel");
    cmdDetect->Disable();
    position = 0;
    state = STATE_RUNNING;
    // The options must be stored before the timer starts, because each tick reads them back from
    // Options.
    pnlOptions->set();
    restart();
}

void wdTourneyDetectProgress::tmrRefresh(wxTimerEvent&)
{
    const int total = rows.getCount();
    // The end is noticed one tick after the last row: with 3 rows, ticks one to three handle
    // positions 0 to 2 and the fourth finds position 3 and returns to idle. An empty list ends on
    // its first tick.
    if (position >= total)
    {
        cmdDetect->Enable();
        cmdCancel->SetLabel("Close");
        state = STATE_IDLE;
        return;
    }
    // Cancelling takes effect here, between two tournaments, so a detection that has begun is not
    // cut off halfway. The gauge is filled to show that the run is over.
    if (state == STATE_CANCELLED)
    {
        lblStatus->SetLabel("Cancelled");
        cmdDetect->Enable();
        state = STATE_IDLE;
        gauge->SetValue(total);
        return;
    }
    // A tick that arrives while the cancel question is open stops here without arming the timer;
    // btnCancel arms it once the question is answered.
    if (state != STATE_RUNNING)
        return;

    gauge->SetValue(position + 1);
    const int row = rows[position];
    long tourneyId = 0;
    m_grid->getSortDataIndex(row, 0).ToLong(&tourneyId);
    const int siteId = LookupManager::sm_inst.getSiteId(m_grid->getSortDataIndex(row, 4));
    const wxString number = m_grid->getSortDataIndex(row, 5);
    const wxString label = m_grid->getDataIndex(row, 5);

    const bool protectType = Options::getBoolean(kSection, "CheckBoxProtectType", false, wxString());
    const bool savePosPrize = Options::getBoolean(kSection, "CheckBoxSavePosPrize", true, wxString());
    const bool saveType = Options::getBoolean(kSection, "CheckBoxSaveType", true, wxString());

    wxString description;
    wxString error = m_detector->execute(number, static_cast<int>(tourneyId), siteId, false, description, saveType,
                                         savePosPrize, !protectType);
    wxString line;
    // Success needs both an empty error and a description. A detector that reports neither counts
    // as unknown, with "Unknown" as its error text.
    if (error.empty() && !description.empty())
    {
        ++detectedCount;
        line = label + " detected as " + description;
        if (!m_detector->warnings.empty())
            line += "\n" + m_detector->warnings;
        logMessage("TourneyDetectProgress", line);
    }
    else
    {
        if (error.empty())
            error = "Unknown";
        ++unknownCount;
        line = label + " - Error: " + error;
    }
    ++position;
    if (state != STATE_CANCELLED)
        lblStatus->SetLabel(position == total ? "Completed" : "Detecting");
    txtLog->AppendText(line + "\n");
    lblDetected->SetLabel(wxString::Format("%d", detectedCount));
    lblUnknown->SetLabel(wxString::Format("%d", unknownCount));
    // Armed only after the row is finished and position has moved on, so a row is not handled
    // twice.
    restart();
}

void wdTourneyDetectProgress::btnCancel(wxCommandEvent&)
{
    // When nothing is running the same button closes the dialog, which is why its label changes to
    // "Close" at the end of a run.
    if (state != STATE_RUNNING)
    {
        EndModal(wxID_CANCEL);
        return;
    }
    // The message dialog runs its own event loop, in which the timer can still fire. Leaving the
    // running state first keeps detection from going on behind the question.
    state = STATE_CONFIRMING;
    CoreHooks::MessageDialogRequest request;
    request.parent = this;
    request.message = "Are you sure you want to cancel the Auto-Detect process?";
    request.caption = "Confirm Cancel";
    request.style = wxYES_NO | wxICON_QUESTION;
    request.yesCaption = "&Yes";
    request.noCaption = "&No";
    if (CoreHooks::showMessageDialog(request) == wxYES)
    {
        cmdCancel->SetLabel("Close");
        lblStatus->SetLabel("Cancelled");
        state = STATE_CANCELLED;
    }
    else
        state = STATE_RUNNING;
    // Both answers need a tick: after yes it brings the state back to idle, and after no it
    // continues with the row at position.
    restart();
}
