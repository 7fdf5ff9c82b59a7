#pragma once

#include <wx/panel.h>
#include <wx/string.h>

class ICMAnalysis;
class wdICMEvalResults;
class wxWindow;

// What the ICM pop-up asks of the table it floats over: the replayer panel with ICM
// analysis implements it. The pop-up never moves itself; its owner places it, hides it
// when a hand is replayed anew and shuts the ICM view down.
class ICMPopEditOwner
{
public:
    virtual ~ICMPopEditOwner() = default;

    // The analysis of the spot on the table (players, range logs, trees, evaluation).
    virtual ICMAnalysis& icmAnalysis() = 0;
    // The results window of that analysis.
    virtual wdICMEvalResults* icmResults() = 0;
    // The window the pop-up is a child of; modal dialogs open over it.
    virtual wxWindow* icmWindow() = 0;
    // Ends the ICM view: hides the pop-up and the results window.
    virtual void shutdownICM() = 0;
    // Shows (or hides) the seats' ICM icons.
    virtual void setIconButtons(bool show) = 0;
};

// The small panel over the replayer's table that shows the push-or-fold suggestion for
// the hero, the progress of the evaluation, and the opponent model and range of the
// player whose seat was clicked.
//
// Threading: the controls are touched on the GUI thread only. setActivePlayer,
// setHeroText, evalStarted, evalDone and errMessage may be called from any thread: they
// queue a text message (a command event of id kMessageId) to the panel itself, handled in
// the order queued. errMessage called off the GUI thread blocks until the user has closed
// its message box.
class wdICMPopEdit : public wxPanel
{
public:
    static constexpr int kModelLink = 9381;
    static constexpr int kResultsLink = 9382;
    static constexpr int kRangeLink = 9383;
    static constexpr int kModelList = 9384;
    static constexpr int kRangeList = 9385;
    static constexpr int kCloseButton = 9386;
    static constexpr int kMessageId = 9387;
    static constexpr int kHeroCardButton = 9388;

    // Created hidden as a child of the owner's window.
    wdICMPopEdit(wxWindow* parent, ICMPopEditOwner* owner);
    ~wdICMPopEdit() override;

    // The user clicked player's ICM icon (the position is not used).
    void init(wxWindow* parent, const wxPoint& position, int player);
    // Queued messages.
    void setActivePlayer(int player);
    void setHeroText(int line, const wxString& text);
    void evalStarted();
    void evalDone();
    // The evaluation cannot go on: hide, log under "ICM err:", show "ICM Error", close.
    void errMessage(const wxString& text);
    // GUI thread: the gauge, repainted at once.
    void setGauge(int value);
    // Back to idle (no active player) without touching the controls.
    void reset();

    int getActivePlayer() const { return m_activePlayer; }
    bool isEvaluating() const { return m_evaluating; }

private:
    ICMPopEditOwner* m_owner = nullptr;
    int m_activePlayer = -1;
    bool m_evaluating = false;
};
