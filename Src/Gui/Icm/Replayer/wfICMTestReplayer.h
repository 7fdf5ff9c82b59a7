#pragma once

#include <wx/timer.h>

#include "Core/Signals.h"
#include "Gui/Icm/ICMTestResults.h"
#include "Gui/WindowFrame.h"
#include "Icm/ICMSpot.h"

class vnICMTestReplayer;
class wdICMTestParams;
class wxPanel;
class wxSizeEvent;

// The window in which the ICM quiz is played: a frame around the quiz engine. There is at
// most one. While it is shown a timer looks for open poker clients every five seconds and
// suspends the quiz while one is open. When the quiz ends the window hides and the results
// window takes over; that window replays single hands here for review and closes this
// window when it closes itself. There is at most one results window per quiz; when this
// window goes first it takes its results window with it. GUI thread only.
class wfICMTestReplayer : public WindowFrame, public ICMTestResultsHost
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_FRAME = 10495;
    static constexpr int ID_PANEL = 10491;
    static constexpr int ID_REFRESH = 10496;
    static constexpr int kRefreshMs = 5000;

    static wfICMTestReplayer* get() { return sm_window; }
    // The quiz window, made when there is none.
    static wfICMTestReplayer* open();

    // Hands every choice of the parameters dialog (left with OK) to the engine.
    void initParams(wdICMTestParams& params);
    // Writes all hands, shows the first and starts the client check.
    void startTest();
    // The quiz while it runs, else the results window.
    void show();
    // ---- ICMTestResultsHost --------------------------------------------------------------
    void reviewHand(ICMSnapshot& snapshot) override;
    void destroy() override;
    void resultsGone(wdICMTestResults* results) override;
    bool reviewMode() const;

    // Closing the window itself: a review only hides it; a running quiz asks first and
    // its Yes ends the quiz into the results window, which keeps this one hidden. Asked
    // by the main window's close: a running quiz asks the same question and its Yes lets
    // the quiz and its results close with the program; once the quiz is over nothing is
    // asked and both windows go.
    bool canClose(wxString& message, wxString& caption) override;

    // While the user drags the border (where the toolkit reports it), the proposed size
    // keeps the table's proportions.
    void winSizing(wxSizeEvent& event);
    // Where it does not (GTK), a changed size is corrected once afterwards: the dragged
    // side leads.
    void winSize(wxSizeEvent& event);
    // The client size with the table's proportions for a proposed one: the width leads when
    // it changed from `current`, else the height.
    wxSize proportionedClient(const wxSize& proposed, const wxSize& current) const;
    void tmrRefresh(wxTimerEvent& event);
    // Marks the close as the window's own before the frame base handles it.
    void frameClose(wxCloseEvent& event);
    void playEnded() {}

    vnICMTestReplayer* engine() const { return m_pTestReplayer; }
    wxTimer& refreshTimer() { return m_tmrRefresh; }
    bool isSuspended() const { return m_bSuspended; }
    double aspect() const { return m_dAspect; }

private:
    wfICMTestReplayer();
    ~wfICMTestReplayer() override;

    static wfICMTestReplayer* sm_window;

    bool m_bSuspended = false;
    bool m_bClosing = false;
    // The close being asked about is this window's own (not the main window's question).
    bool m_bOwnClose = false;
    vnICMTestReplayer* m_pTestReplayer = nullptr;
    double m_dAspect = 1.0;
    wxTimer m_tmrRefresh;
    SlotContainer m_slots;
    bool m_bCorrecting = false;
    wxSize m_lastClient;
};
