#pragma once

#include <atomic>
#include <memory>

#include <wx/panel.h>
#include <wx/string.h>

class ICMAnalysis;
class vnComboBox;
class vnHyperlinkCtrl;
class vnImageButton;
class wdICMEvalResults;
class wxButton;
class wxBoxSizer;
class wxGauge;
class wxHyperlinkEvent;
class wxStaticText;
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
//
// The pop-up installs itself on the owner's analysis as the receiver of its hero texts, its
// end notice and the prize structure's errors, and forwards the evaluation's progress to
// its own gauge besides the results window's. It never reaches the owner once destroyed,
// so the owner may destroy its analysis before or after it; an evaluation must not be
// running then.
class wdICMPopEdit : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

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

    // The controls, for the owner and tests.
    wxStaticText* messageLine(int line) const { return m_lines[line]; }
    vnHyperlinkCtrl* rangeLink() const { return m_rangeLink; }
    vnComboBox* rangeList() const { return m_rangeList; }
    vnHyperlinkCtrl* modelLink() const { return m_modelLink; }
    vnComboBox* modelList() const { return m_modelList; }
    wxButton* heroCardButton() const { return m_heroButton; }
    wxStaticText* suggestionCaption() const { return m_suggestionCaption; }
    wxStaticText* suggestion() const { return m_suggestion; }
    vnHyperlinkCtrl* resultsLink() const { return m_resultsLink; }
    wxGauge* gauge() const { return m_gauge; }
    vnImageButton* closeButton() const { return m_closeButton; }
    // Whether the range and model lists are shown in place of the message lines.
    bool isEditorShown() const;

    static constexpr int kHeight = 72;

private:
    void post(const wxString& text, int number);
    void onMessage(wxCommandEvent& event);
    void _setActivePlayer(int player);
    void _evalDone();
    void close();
    // Starts an evaluation of the spot into the owner's snapshot; false while one runs.
    bool startEvaluation(bool showWindow, const wxString& heroHand);
    void fillModelList();
    void showActionRow(bool show);
    void placeByHand();
    bool validPlayer(int player);

    void onClose(wxCommandEvent& event);
    void onHeroCards(wxCommandEvent& event);
    void onResultsLink(wxHyperlinkEvent& event);
    void onModelLink(wxHyperlinkEvent& event);
    void onRangeLink(wxHyperlinkEvent& event);
    void onModelList(wxCommandEvent& event);
    void onCloseWindow(wxCloseEvent& event);
    void onErase(wxEraseEvent& event);

    ICMPopEditOwner* m_owner = nullptr;
    int m_activePlayer = -1;
    bool m_evaluating = false;
    // Cleared by the destructor; the hooks left on the analysis look at it first.
    std::shared_ptr<std::atomic<bool>> m_alive;

    wxStaticText* m_lines[3] = {nullptr, nullptr, nullptr};
    vnHyperlinkCtrl* m_rangeLink = nullptr;
    vnComboBox* m_rangeList = nullptr;
    vnHyperlinkCtrl* m_modelLink = nullptr;
    vnComboBox* m_modelList = nullptr;
    wxButton* m_heroButton = nullptr;
    wxStaticText* m_suggestionCaption = nullptr;
    wxStaticText* m_suggestion = nullptr;
    vnHyperlinkCtrl* m_resultsLink = nullptr;
    wxGauge* m_gauge = nullptr;
    vnImageButton* m_closeButton = nullptr;
    wxBoxSizer* m_topRow = nullptr;
    wxBoxSizer* m_column = nullptr;
    wxBoxSizer* m_editor = nullptr;
    wxBoxSizer* m_actionRow = nullptr;
};
