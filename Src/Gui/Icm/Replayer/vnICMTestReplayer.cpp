/*
 * Runs a quiz of push-or-fold decisions: each hand is replayed up to the decision, evaluated, and
 * graded by comparing the ICM values of pushing and folding. The quiz settings must be in place
 * before initTest, because it creates the text of all hands at once. From there control goes round
 * through advanceTest, testHand, a button press and answer, with m_nCurrent as the shared index
 * into m_arrResults, until endQuiz passes the records to a results window. reviewHand is a
 * separate way in that replays one hand with a given snapshot and grades nothing.
 */
#include "Gui/Icm/Replayer/vnICMTestReplayer.h"

#include <algorithm>

#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/DateFunctions.h"
#include "Core/XPathExpression.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/ICMTestResults.h"
#include "Gui/Icm/Replayer/wfICMTestReplayer.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "Icm/OppModel.h"

wxBEGIN_EVENT_TABLE(vnICMTestReplayer, vnReplayerICM)
    EVT_BUTTON(vnICMTestReplayer::ID_PUSH, vnICMTestReplayer::btnPush)
    EVT_BUTTON(vnICMTestReplayer::ID_FOLD, vnICMTestReplayer::btnFold)
    EVT_BUTTON(vnICMTestReplayer::ID_QUIT, vnICMTestReplayer::btnQuit)
wxEND_EVENT_TABLE()

namespace
{
const char* const kLog = "vnICMTestReplayer";
// In percent of the prize pool.
const double kTieTolerance = 1e-9;

// Ties a button's name in the theme's XML to its window id. The name also becomes the tooltip.
struct quiz_button
{
    const char* which;
    int id;
};
// Both the theme set-up and enableButtons loop over this table, so a new quiz button needs an
// entry here to be created and switched.
const quiz_button kQuizButtons[] = {
    {"push", vnICMTestReplayer::ID_PUSH},
    {"fold", vnICMTestReplayer::ID_FOLD},
    {"quit", vnICMTestReplayer::ID_QUIT},
};
} // namespace

vnICMTestReplayer::vnICMTestReplayer(const wxString& name, wxWindow* parent, int id)
    : vnReplayerICM(name, parent, id, true, 3)
{
}

vnICMTestReplayer::~vnICMTestReplayer() = default;

// ---- Parameters ----------------------------------------------------------------------------

void vnICMTestReplayer::setPrizes(const Array<double>& prizes)
{
    // Starts from an empty list, so a second call replaces the prizes instead of adding to them.
    m_arrPrizes = Array<double>();
    for (int i = 0; i < prizes.getCount(); ++i)
    {
        m_arrPrizes.add(prizes[i]);
        logMessage(kLog, wxString::Format("prize:%.2f", prizes[i]));
    }
}

void vnICMTestReplayer::setSeats(int seats)
{
    m_nSeats = seats;
    logMessage(kLog, wxString::Format("seats:%d", seats));
}

void vnICMTestReplayer::setEntrants(int entrants)
{
    m_nEntrants = entrants;
    logMessage(kLog, wxString::Format("entrants:%d", entrants));
}

void vnICMTestReplayer::setStartingChips(int chips)
{
    m_nStartingChips = chips;
    logMessage(kLog, wxString::Format("startingChips:%d", chips));
}

void vnICMTestReplayer::setNumHands(int hands)
{
    m_nNumHands = hands;
    logMessage(kLog, wxString::Format("num hands:%d", hands));
}

void vnICMTestReplayer::setStructure(const wxString& structure)
{
    m_strStructure = structure;
    logMessage(kLog, "structure:" + structure);
}

// Appends a level, unlike the other setters: call it once per blind level, and note that repeating
// a call adds the level again.
void vnICMTestReplayer::setBlindStructure(int smallBlind, int bigBlind, int ante)
{
    blind_level level;
    level.smallBlind = smallBlind;
    level.bigBlind = bigBlind;
    level.ante = ante;
    m_arrBlindLevels.add(level);
    logMessage(kLog, wxString::Format("blinds:%d/%d/%d", bigBlind, smallBlind, ante));
}

void vnICMTestReplayer::setPreferredSeat(int seat)
{
    m_nPreferredSeat = seat;
    logMessage(kLog, wxString::Format("pref seat:%d", seat));
}

void vnICMTestReplayer::setMinPlayers(int players)
{
    m_nMinPlayers = players;
    logMessage(kLog, wxString::Format("min players:%d", players));
}

void vnICMTestReplayer::setMaxPlayers(int players)
{
    m_nMaxPlayers = players;
    logMessage(kLog, wxString::Format("max players:%d", players));
}

void vnICMTestReplayer::setHeroPosition(position_e position)
{
    m_nHeroPosition = position;
    logMessage(kLog, wxString::Format("hero pos:%d", static_cast<int>(position)));
}

// ---- The quiz --------------------------------------------------------------------------------

wxString vnICMTestReplayer::createHand(int index) const
{
    // The settings are read when the hand is created, so a setter called after initTest does not
    // change the text of hands already made.
    ICMQuizParams params;
    params.nSeats = m_nSeats;
    params.nEntrants = m_nEntrants;
    params.nStartingChips = m_nStartingChips;
    params.nMinPlayers = m_nMinPlayers;
    params.nMaxPlayers = m_nMaxPlayers;
    params.nPreferredSeat = m_nPreferredSeat;
    params.nHeroPosition = m_nHeroPosition;
    params.arrHeroHands = m_arrHeroHands;
    params.arrBlindLevels = m_arrBlindLevels;
    return ICMQuizHandGenerator(params).createHand(index);
}

void vnICMTestReplayer::initTest()
{
    // The analysis draws the opponents' ranges from the models: loaded before the first hand.
    wdICMOppModel::inst();
    m_nCurrent = 0;
    // A negative hand count is taken as 0 in the first argument. With 5 hands the arguments are 5
    // and 10, with 20 hands they are 20 and 20.
    m_arrResults.allocate(std::max(m_nNumHands, 0), std::max(m_nNumHands, 10));
    for (int i = 0; i < m_nNumHands; ++i)
    {
        results& record = m_arrResults[i];
        record.snapshot.handText = createHand(i);
        // This value remains for hands the user never reaches because of quitting, and for error
        // hands.
        record.userAnswer = ICMQuiz::ANSWER_NONE;
        record.pushICM = 0;
        record.foldICM = 0;
    }
    // With nothing to play, m_nCurrent is still 0, which makes endQuiz close the window instead of
    // showing results.
    if (m_nNumHands <= 0)
    {
        endQuiz();
        return;
    }
    advanceTest();
}

void vnICMTestReplayer::advanceTest()
{
    wxBusyCursor busy;
    if (m_nCurrent < 0 || m_nCurrent >= m_arrResults.getCount())
        return;
    const wxString text = m_arrResults[m_nCurrent].snapshot.handText;
    HandHistoryDatabase::hand_info hand;
    if (vnHandHistoryParse(text, hand, true))
    {
        testHand(hand);
        // Changes only what is displayed. The record's handText keeps its wording, since that is
        // what the parser reads.
        removePokerStarsReference();
        if (wfICMTestReplayer* window = wfICMTestReplayer::get())
            window->SetTitle(
                wxString::Format("ICM Quiz Hand %d of %d - %s", m_nCurrent + 1, m_nNumHands, m_strStructure));
        return;
    }
    removePokerStarsReference();
    wxMessageBoxVN3(text, "vnICMTestReplayer::advanceTest-load hand", wxOK | wxICON_ERROR, nullptr, false, wxOK, 0,
                    "&OK", "&Cancel", "&Yes", "&No");
}

// Common to the quiz and the review: replays the hand, sets the prizes and gives each player a
// model. Without prizes the analysis keeps the ones it has.
void vnICMTestReplayer::loadHand(const HandHistoryDatabase::hand_info& hand)
{
    replay(hand);
    if (!m_arrPrizes.isEmpty())
    {
        // The total is the plain sum of the prizes, so 50, 30 and 20 are passed with 100.
        double total = 0;
        for (int i = 0; i < m_arrPrizes.getCount(); ++i)
            total += m_arrPrizes[i];
        m_analysis.prizes().setPrizes(hand, m_arrPrizes, total);
    }
    // Gets one entry per player, in the order of hand.players, so the indexes of both arrays
    // match. The hero gets an empty name, as does everyone when no models are chosen. Each
    // opponent's model is drawn independently, so several can share one.
    Array<wxString> models;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        if (hand.players[i].is_hero || m_arrOppModels.isEmpty())
            models.add(wxString());
        else
            models.add(m_arrOppModels[static_cast<int>(vnxRandom32UpTo(m_arrOppModels.getCount()))]);
    }
    fillSpot();
    m_analysis.initPlayersQuiz(models);
}

void vnICMTestReplayer::testHand(const HandHistoryDatabase::hand_info& hand)
{
    // A reference, so the grading below lands in the stored record that the results window later
    // receives.
    results& record = m_arrResults[m_nCurrent];
    loadHand(hand);
    advanceToICMReady();
    // The replay has moved on since loadHand filled the spot, so it is filled again for the
    // decision before the calculation reads it.
    fillSpot();
    m_analysis._icmCalculate(false, true, false, &record.snapshot, wxString());
    // Set ahead of the check for an actor, so an error hand has its player count too.
    record.nPlayers = hand.players.getCount();

    // The player to act, as the analysis saw the table at the decision.
    const ICMSpot& spot = m_analysis.spot();
    const int actor = m_analysis.getActivePlayerIdx();
    if (actor < 0 || actor >= spot.players.getCount())
    {
        // No decision to grade: the hand takes no answer (the next button press only moves
        // on) and the score leaves it out.
        record.errorHand = true;
        wxMessageBoxVN3("Error Hand", "ICM Quiz", wxOK | wxICON_ERROR, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes",
                        "&No");
        enableButtons(true);
        return;
    }
    // Both values are read for the same actor index that selects the seat below.
    record.pushICM = m_analysis.icmgetResultPush(actor);
    record.foldICM = m_analysis.icmgetResultFold(actor);
    // A tie is graded as fold: pushing has to win something to be right. The two values are
    // sums over different trees, so a tie can differ in the last bits; such a difference
    // is no gain.
    record.correctAnswer = record.pushICM - record.foldICM > m_analysis.icmGetReqDiff() + kTieTolerance
                               ? ICMQuiz::ANSWER_PUSH
                               : ICMQuiz::ANSWER_FOLD;
    const ICMSpotPlayer& seat = spot.players[actor];
    // Emptied first because the loop appends; grading the same record again would otherwise double
    // the cards.
    record.cards = Array<wxString>();
    for (int i = 0; i < seat.holeCards.getCount(); ++i)
        record.cards.add(seat.holeCards[i]);
    record.blinds = wxString::Format("%.0f/%.0f", handInfo.small_blind, handInfo.big_blind);
    record.stack = seat.stack;
    // The seat came from spot.players, while the position is in spot.hand.players, a different
    // array, so the index is checked again and falls back to 0.
    const int position = actor < spot.hand.players.getCount() ? spot.hand.players[actor].position : 0;
    record.position = wdICMOppModel::vnPosToICMPos(position, record.nPlayers);
    enableButtons(true);
}

void vnICMTestReplayer::answer(E_ANSWER a)
{
    if (a == ICMQuiz::ANSWER_QUIT)
    {
        // Moves the index past the last hand, so a later push or fold is dropped by the range
        // check below.
        m_nCurrent = m_nNumHands;
        endQuiz();
        return;
    }
    if (m_nCurrent < 0 || m_nCurrent >= m_arrResults.getCount())
        return;
    results& record = m_arrResults[m_nCurrent];
    if (!record.errorHand)
        record.userAnswer = a;
    // Moves on for an error hand as well, although no answer was stored for it.
    ++m_nCurrent;
    if (m_nCurrent < m_nNumHands)
        advanceTest();
    else
        endQuiz();
}

void vnICMTestReplayer::endQuiz()
{
    // Brings an early end to the same state as a finished quiz. It stays at 0 only when there were
    // no hands, as max(0, -3) is 0 too.
    m_nCurrent = std::max(m_nCurrent, m_nNumHands);
    enableButtons(false);
    wfICMTestReplayer* window = wfICMTestReplayer::get();
    if (!window)
        return;
    if (m_nCurrent <= 0)
    {
        window->destroy();
        return;
    }
    // Hidden rather than destroyed, because the results window is constructed with it.
    window->Hide();
    // One results window per quiz: a second end shows the one there is.
    if (!m_pResults)
        m_pResults = new wdICMTestResults(window, m_arrResults, window);
    m_pResults->Show();
    m_pResults->Raise();
}

void vnICMTestReplayer::reviewHand(const HandHistoryDatabase::hand_info& hand, ICMSnapshot& snapshot)
{
    // Set before the hand is loaded, so that enableButtons leaves the buttons alone from here on.
    m_bReview = true;
    loadHand(hand);
    advanceToICMReady();
    fillSpot();
    // Swaps the second and third flags compared with testHand, and passes the caller's snapshot
    // instead of a record's.
    m_analysis._icmCalculate(false, false, true, &snapshot, wxString());
}

void vnICMTestReplayer::removePokerStarsReference()
{
    // Only the first action line is changed, while the log control has every occurrence replaced.
    if (!actionLines.isEmpty())
        actionLines[0].Replace("PokerStars", "ICM Quiz");
    if (actionLog)
    {
        wxString text = actionLog->GetValue();
        // The control is written back only when something was replaced.
        if (text.Replace("PokerStars", "ICM Quiz") > 0)
            actionLog->SetValue(text);
    }
}

void vnICMTestReplayer::btnPush(wxCommandEvent&)
{
    answer(ICMQuiz::ANSWER_PUSH);
}

void vnICMTestReplayer::btnFold(wxCommandEvent&)
{
    answer(ICMQuiz::ANSWER_FOLD);
}

void vnICMTestReplayer::btnQuit(wxCommandEvent&)
{
    answer(ICMQuiz::ANSWER_QUIT);
}

bool vnICMTestReplayer::analysisActive() const
{
    return m_analysis.icmReady;
}

// Gives null when no window has this id or it is of another class, so callers test the result.
vnImageButton* vnICMTestReplayer::quizButton(int id) const
{
    return dynamic_cast<vnImageButton*>(FindWindow(id));
}

// Buttons are hidden as well as disabled, so none is visible once the quiz has ended.
void vnICMTestReplayer::enableButtons(bool enable)
{
    if (m_bReview)
        return;
    for (const quiz_button& kind : kQuizButtons)
        if (vnImageButton* button = quizButton(kind.id))
            button->Enable(enable);
    for (const quiz_button& kind : kQuizButtons)
        if (vnImageButton* button = quizButton(kind.id))
            button->Show(enable);
}

void vnICMTestReplayer::extraXmlProcessing(XPathExpression& xml, const wxString& themeDir)
{
    vnReplayerICM::extraXmlProcessing(xml, themeDir);
    // A theme of the user's own may have no quiz buttons: the shipped theme's stand in, so
    // that the quiz can always be answered.
    const wxString shippedDir = Options::getDataDirectory() + "/Themes/Default/Replayer";
    XPathExpression shipped;
    // The shipped theme is read only if a button needs it, and once for all of them. The flag is
    // set before loading, so a failed load is logged once and not tried again.
    bool shippedRead = false;
    for (const quiz_button& kind : kQuizButtons)
    {
        // Left open after the name, and closed by each lookup: for push the first one ends in
        // button [@which='push']/@normal.
        const wxString base = wxString("/replayer/icmReplayer/button [@which='") + kind.which;
        wxString dir = themeDir;
        XPathExpression* source = &xml;
        wxBitmap normal = BitmapManager::inst().getBitmap(dir + "/" + xml.findValue(base + "']/@normal"));
        if (!normal.IsOk())
        {
            if (!shippedRead)
            {
                wxString error;
                shippedRead = true;
                if (!shipped.load(wxReadFile(shippedDir + "/Replayer.xml"), error))
                    logMessage(kLog, "shipped theme:" + error);
            }
            // Directory and XML source switch together, so the pressed bitmap and the position
            // come from the same theme as the normal bitmap. The choice is made per button, so one
            // theme can supply push and the other fold.
            dir = shippedDir;
            source = &shipped;
            normal = BitmapManager::inst().getBitmap(dir + "/" + shipped.findValue(base + "']/@normal"));
        }
        const wxString pressed = source->findValue(base + "']/@pressed");
        const wxPoint position = parsePoint(source->findValue(base + "']/@position"));
        // The old button goes before its successor is made, since both have the same id and
        // quizButton finds them by it.
        if (vnImageButton* old = quizButton(kind.id))
            old->Destroy();
        vnImageButton* button =
            addThemeButton(kind.id, normal, BitmapManager::inst().getBitmap(dir + "/" + pressed), position, true);
        button->SetToolTip(kind.which);
    }
}
