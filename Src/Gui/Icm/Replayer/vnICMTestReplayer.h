#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Gui/Icm/Replayer/vnReplayerICM.h"
#include "Icm/ICMQuiz.h"

class wdICMTestResults;
class vnImageButton;

// The engine of the ICM quiz: the ICM replayer in quiz mode. At the start it writes every
// quiz hand as hand-history text; hand by hand it parses the text, replays it up to the
// hero's decision, runs the ICM analysis synchronously (on the GUI thread, under the busy
// cursor) and waits for the user's Push, Fold or Quit. After the last answer, or on Quit,
// the quiz window hides and the results window takes over; a finished hand can be replayed
// again from its saved analysis. GUI thread only.
class vnICMTestReplayer : public vnReplayerICM
{
    wxDECLARE_EVENT_TABLE();

public:
    using results = ICMQuizResult;
    using position_e = ICMQuiz::position_e;
    using E_ANSWER = ICMQuiz::E_ANSWER;
    using blind_level = ICMQuizBlindLevel;

    static constexpr int ID_PUSH = 10492;
    static constexpr int ID_FOLD = 10493;
    static constexpr int ID_QUIT = 10494;

    vnICMTestReplayer(const wxString& name, wxWindow* parent, int id);
    ~vnICMTestReplayer() override;

    // ---- The quiz's parameters, each logged --------------------------------------------
    void setPrizes(const Array<double>& prizes);
    void setSeats(int seats);
    void setEntrants(int entrants);
    void setStartingChips(int chips);
    void setNumHands(int hands);
    void setStructure(const wxString& structure);
    void setBlindStructure(int smallBlind, int bigBlind, int ante);
    void setPreferredSeat(int seat);
    void setMinPlayers(int players);
    void setMaxPlayers(int players);
    void setHeroPosition(position_e position);

    // ---- The quiz ----------------------------------------------------------------------
    // Writes every hand, then shows the first.
    void initTest();
    // Parses, replays and grades the current hand.
    void advanceTest();
    // Replays the hand to the hero's decision and grades it into the current record.
    void testHand(const HandHistoryDatabase::hand_info& hand);
    // Replays the hand and gives its opponents their models (the hero none).
    void loadHand(const HandHistoryDatabase::hand_info& hand);
    void answer(E_ANSWER a);
    // Replays a finished hand for review, with the analysis taken from its snapshot.
    void reviewHand(const HandHistoryDatabase::hand_info& hand, ICMSnapshot& snapshot);
    // The quiz is made up: the site's name is not shown.
    void removePokerStarsReference();
    // The text of quiz hand `index`.
    wxString createHand(int index) const;

    // True when a poker client is open (the one test every ICM function asks).
    static bool clientTOSViolation() { return vnReplayerICM::clientTOSViolation(); }

    void btnPush(wxCommandEvent& event);
    void btnFold(wxCommandEvent& event);
    void btnQuit(wxCommandEvent& event);

    void enableButtons(bool enable) override;
    void extraXmlProcessing(XPathExpression& xml, const wxString& themeDir) override;

    // ---- State read by the quiz window, the results window and tests -------------------
    bool quizRunning() const { return m_nCurrent < m_nNumHands; }
    bool analysisActive() const;
    // Ends the quiz as Quit does, without asking: the results window opens over the hidden
    // quiz window (a quiz without hands closes it).
    void endQuiz();
    vnImageButton* quizButton(int id) const;
    ICMAnalysis& analysis() { return m_analysis; }
    wdICMEvalResults* evalResults() { return m_results; }

    // ---- Members -----------------------------------------------------------------------
    Array<results> m_arrResults;
    int m_nNumHands = 0;
    int m_nCurrent = 0;
    int m_nSeats = 0;
    int m_nEntrants = 0;
    int m_nStartingChips = 0;
    int m_nMinPlayers = 0;
    int m_nMaxPlayers = 0;
    int m_nPreferredSeat = -1;
    wxString m_strStructure;
    position_e m_nHeroPosition = ICMQuiz::POS_RANDOM;
    bool m_bReview = false;
    Array<wxString> m_arrHeroHands;
    Array<blind_level> m_arrBlindLevels;
    Array<wxString> m_arrOppModels;
    wdICMTestResults* m_pResults = nullptr;

private:
    Array<double> m_arrPrizes;
};
