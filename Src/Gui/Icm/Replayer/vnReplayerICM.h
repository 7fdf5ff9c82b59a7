#pragma once

#include <atomic>

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "Core/Array.h"
#include "Core/ThreadPool.h"
#include "Gui/Icm/ICMPopEdit.h"
#include "Gui/Icm/ICMResults.h"
#include "Gui/Replayer/vnReplayer.h"
#include "Icm/ICMAnalysis.h"

class vnImageButton;
class vnReplayerICM;
class wdICMPopEdit;

// One evaluation of the panel's analysis on the program's thread pool. The pool owns the
// task; the panel only records it as its running task, and the task clears that record
// when it goes, so that the next evaluation can start.
class vnICMThread : public ThreadInterface
{
public:
    vnICMThread(vnReplayerICM* owner, bool showWindow, bool saveToSnapshot, bool fromSnapshot, ICMSnapshot* snapshot,
                const wxString& heroHand);
    ~vnICMThread() override;
    void entry() override;

private:
    friend class vnReplayerICM;

    vnReplayerICM* m_owner;
    bool m_showWindow;
    bool m_saveToSnapshot;
    bool m_fromSnapshot;
    ICMSnapshot* m_snapshot;
    wxString m_heroHand;
    // Counted among the running evaluations whose reads the model editor's edits wait for.
    std::atomic<bool> m_counted{false};
    void countOut();
};

// The replayer of tournament hands with push-or-fold ICM analysis: at a pre-flop decision
// of the hero every seat with cards shows an ICM icon; a click opens the pop-up over the
// table, which evaluates the spot and shows the suggestion, and the results window with the
// trees. The ICM quiz derives from it (quiz mode: no playback controls, players set up by
// the quiz). GUI thread only, except vnICMThread::entry.
class vnReplayerICM : public vnReplayer, public ICMPopEditOwner
{
    wxDECLARE_EVENT_TABLE();

public:
    // The icon of seat s (1..10) has the id kIconFirstId + s - 1.
    static constexpr int kIconFirstId = 11126;
    static constexpr int kIconLastId = 11135;
    static constexpr int kMaxSeats = 10;

    // One seat's ICM icon: its two images and the button (a child of the panel).
    struct seat_icon
    {
        wxBitmap normal;
        wxBitmap pressed;
        vnImageButton* button = nullptr;
    };

    // The icons of one seat layout of the theme, in seat order; a seat whose image could
    // not be read has none, so there may be fewer icons than seats.
    struct icon_layout
    {
        int count = 0;
        Array<seat_icon> icons;
    };

    vnReplayerICM(const wxString& name, wxWindow* parent, int id, bool quizMode, int replayerKind);
    ~vnReplayerICM() override;

    // ---- Event handlers --------------------------------------------------------------------
    void btnICM(wxCommandEvent& event);
    void winSize(wxSizeEvent& event);

    // ---- Replayer overrides ----------------------------------------------------------------
    void extraXmlProcessing(XPathExpression& xml, const wxString& themeDir) override;
    void executeLines(int from, int to) override;
    void refresh() override;
    void enableButtons(bool enable) override;
    void replay(const HandHistoryDatabase::hand_info& hand, int street, int steps) override;
    // Replays the hand from its start with the ICM view closed.
    void replay(const HandHistoryDatabase::hand_info& hand);
    void showICMCalculator() override;

    // ---- ICM icons and view ----------------------------------------------------------------
    void refreshIcmIcons();
    bool allowIcons();
    void setIconButtons(bool show) override;
    // Steps the replay forward to the spot the analysis applies to (at most 10 steps).
    void advanceToICMReady();
    // True when the lobby of a registered site's poker client is open (logged).
    static bool clientTOSViolation();
    void shutdownICM() override;
    // An explicit hand of a hand description: AA AcAd, AKs AcKc, AKo AcKd.
    wxString getExampleHandFromDesc(const wxString& desc);
    // The image that covers the hero's real cards while the pop-up shows another hand for
    // him; none otherwise.
    virtual wxBitmap* getCardCoverBmp(int player);
    // Fills the analysis's spot from what the table shows now.
    void fillSpot();

    // ---- ICMPopEditOwner -------------------------------------------------------------------
    ICMAnalysis& icmAnalysis() override { return m_analysis; }
    wdICMEvalResults* icmResults() override { return m_results.get(); }
    wxWindow* icmWindow() override { return this; }
    wdICMPopEdit* icmPopEdit() { return m_popEdit; }

    // ---- State -----------------------------------------------------------------------------
    bool isQuizMode() const { return m_quizMode; }
    const Array<icon_layout>& iconLayouts() const { return m_iconLayouts; }
    // The player index whose icon is shown at displayed seat position d (0..9); -1 none.
    int iconPlayer(int d) const { return d >= 0 && d < kMaxSeats ? m_iconPlayers[d] : -1; }
    const wxPoint& popupPosition() const { return m_popupPosition; }
    vnICMThread* runningTask() const { return m_runningTask; }

    // The system bell of a click on an icon without a player; tests count its rings.
    static void (*ringBell)();

protected:
    friend class vnICMThread;

    ICMAnalysis m_analysis;
    vnICMThread* m_runningTask = nullptr;
    wdICMPopEdit* m_popEdit = nullptr;
    // A top-level window under the panel's parent, which may destroy it first.
    wxWeakRef<wdICMEvalResults> m_results;
    bool m_quizMode = false;
    wxPoint m_popupPosition;
    Array<icon_layout> m_iconLayouts;
    int m_iconPlayers[kMaxSeats];
    wxBitmap m_cardCover;
    // Drops the spot and hides the pop-up and the results window.
    void closeICMView();

    // The script lines the table shows: those up to the end of the last executeLines (the
    // replayer moves its line index only after executing).
    int m_linesShown = 0;
};
