#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowFrame.h"
#include "Icm/ICMQuiz.h"

class vnReportCtrl;
class wxStaticText;
class wdICMTestResults;
class wxTopLevelWindow;

// What the results window asks of the window the quiz was played in. The quiz window
// lives in a library above this one, so it hands itself over through this interface when
// it builds the results window. It stays hidden behind the results for reviews until the
// results window closes it.
class ICMTestResultsHost
{
public:
    virtual ~ICMTestResultsHost() = default;
    // Replays one finished hand from its saved analysis.
    virtual void reviewHand(ICMSnapshot& snapshot) = 0;
    // Closes the quiz window for good, without asking.
    virtual void destroy() = 0;
    // The frame that shows a review: by default the host itself, when it is one.
    virtual wxTopLevelWindow* reviewWindow();
    // The results window is going without having closed the host (it was destroyed
    // directly): the host must not reach it any more.
    virtual void resultsGone(wdICMTestResults* results);
};

// "ICM Quiz Results": one row per answered quiz hand with a tick or a cross, the hero's
// cards, the table, the stack, the blinds, the answer and both ICM results, under the
// score line. A double-click replays that hand in the quiz window for review; closing
// this window closes the quiz window too. The rows are never sorted: row i is always the
// hand of m_arrSnapshots entry i. GUI thread only.
class wdICMTestResults : public WindowFrame
{
public:
    enum column_e
    {
        COL_GRADE = 0,
        COL_HAND,
        COL_CARDS,
        COL_PLAYERS,
        COL_POSITION,
        COL_STACK,
        COL_BLINDS,
        COL_ACTION,
        COL_PUSH,
        COL_FOLD,
        COL_COUNT
    };
    static constexpr int kWidth = 672;
    static constexpr int kHeight = 410;

    // The parent is not used: the results are a top-level frame of their own. The records
    // are read once; the window keeps copies of their snapshots. The caller shows it.
    wdICMTestResults(wxWindow* parent, const Array<ICMQuizResult>& results, ICMTestResultsHost* host);
    ~wdICMTestResults() override;

    // Replays the hand of that row in the quiz window and shows it titled
    // "ICM Quiz Hand %d REVIEW"; only a notice while a poker client is open.
    void reviewHand(int row);
    void postProcess() override;

    // "Score %.0f%% - %d of %d correct".
    static wxString scoreText(int correct, int rows);
    // The grid markup of the cards' images, empty texts skipped.
    static wxString cardImages(const Array<wxString>& cards);
    // Whether a record gets a row: answered, and gradable.
    static bool shownInResults(const ICMQuizResult& record);

    vnReportCtrl* grid() const { return m_rptResults; }
    wxStaticText* scoreLabel() const { return m_score; }
    const Array<ICMSnapshot>& snapshots() const { return m_arrSnapshots; }
    ICMTestResultsHost* host() const { return m_pReplayer; }
    // The host is going first: from now on the window neither reviews in it nor closes it.
    void forgetHost() { m_pReplayer = nullptr; }

private:
    void fillRows(const Array<ICMQuizResult>& results, int& rows, int& correct);

    ICMTestResultsHost* m_pReplayer = nullptr;
    Array<ICMSnapshot> m_arrSnapshots;
    SlotContainer m_slots;
    vnReportCtrl* m_rptResults = nullptr;
    wxStaticText* m_score = nullptr;
};
