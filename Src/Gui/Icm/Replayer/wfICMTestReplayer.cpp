/*
 * Hosts the quiz table in a single window and decides when that window may go. The caller opens
 * it, passes the dialog's settings with initParams and then calls startTest, which shows the first
 * hand and starts a timer that watches for open poker clients. After the quiz the window stays,
 * hidden or shown, because the results window uses its table for reviews. The two windows point at
 * each other, so each must be told when the other goes. Resizing keeps the table's proportions.
 */
#include "Gui/Icm/Replayer/wfICMTestReplayer.h"

#include <cmath>
#include <utility>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnNotifier.h"
#include "Gui/Icm/ICMResults.h"
#include "Gui/Icm/ICMTestParams.h"
#include "Gui/Icm/Replayer/vnICMTestReplayer.h"
#include "HandHistory/Input/HandHistoryParseText.h"

// Set by open and emptied by the destructor, so it also tells whether the window still exists.
wfICMTestReplayer* wfICMTestReplayer::sm_window = nullptr;

wxBEGIN_EVENT_TABLE(wfICMTestReplayer, WindowFrame)
    EVT_CLOSE(wfICMTestReplayer::frameClose)
    EVT_SIZING(wfICMTestReplayer::winSizing)
    EVT_SIZE(wfICMTestReplayer::winSize)
    EVT_TIMER(wfICMTestReplayer::ID_REFRESH, wfICMTestReplayer::tmrRefresh)
wxEND_EVENT_TABLE()

namespace
{
const char* const kCaption = "ICM Quiz";
const int kNotifyPlacement = vnNotifier::PLACE_RIGHT | vnNotifier::PLACE_BOTTOM;

wxSize scaled(const wxSize& size, double factor)
{
    // Rounded, not cut: 801 times 0.75 is 600.75 and gives 601.
    return wxSize(static_cast<int>(std::lround(size.x * factor)), static_cast<int>(std::lround(size.y * factor)));
}
} // namespace

wfICMTestReplayer* wfICMTestReplayer::open()
{
    if (!sm_window)
        sm_window = new wfICMTestReplayer();
    return sm_window;
}

wfICMTestReplayer::wfICMTestReplayer()
    : WindowFrame("Hand Replayer", true, false, nullptr, false)
{
    SetId(ID_FRAME);
    auto* panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_pTestReplayer = new vnICMTestReplayer("{ICM-Replayer}", panel, -1);

    // In test mode allowIcons refuses the icons, so the table offers no analysis until reviewHand
    // switches the mode off.
    if (wdICMEvalResults* results = m_pTestReplayer->evalResults())
        results->setTestMode(true);
    m_pTestReplayer->load();
    m_pTestReplayer->setSpeed(10);
    m_pTestReplayer->showKnownHoleCards(true);
    m_slots.addSlot(m_pTestReplayer->m_sigPlayEnded.connect(new Slot_0_MemFunc<wfICMTestReplayer>(
        &m_pTestReplayer->m_sigPlayEnded, this, &wfICMTestReplayer::playEnded)));

    // Read after load, once the theme has been applied. The ratio is height by width, 0.75 for a
    // table of 800 by 600, and the resizing code depends on it.
    const wxSize tableSize = m_pTestReplayer->GetSize();
    if (tableSize.x > 0)
        m_dAspect = static_cast<double>(tableSize.y) / tableSize.x;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTestReplayer, 1, wxEXPAND, 0);
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    // The limits follow from the best size: 800 by 600 may shrink to 600 by 450 and grow to 1200
    // by 900.
    const wxSize best = panel->GetBestSize();
    SetMaxClientSize(scaled(best, 1.5));
    SetMinClientSize(scaled(best, 0.75));
    SetClientSize(best);
    // The starting point from which winSize tells which side was changed.
    m_lastClient = GetClientSize();
    Centre(wxBOTH);
    Refresh();

    m_tmrRefresh.SetOwner(this, ID_REFRESH);
}

wfICMTestReplayer::~wfICMTestReplayer()
{
    // Timer and signals stop first, so that neither calls into a half-destroyed window.
    m_tmrRefresh.Stop();
    m_slots.disconnectAll();
    // The results window reviews in this one: it goes with it and never reaches it again.
    if (m_pTestReplayer)
        if (wdICMTestResults* results = std::exchange(m_pTestReplayer->m_pResults, nullptr))
        {
            // The host is forgotten before closing, so that the results window does not call back
            // here while it closes.
            results->forgetHost();
            if (!results->IsBeingDeleted())
                results->Close(true);
        }
    if (sm_window == this)
        sm_window = nullptr;
}

void wfICMTestReplayer::initParams(wdICMTestParams& params)
{
    vnICMTestReplayer& engine = *m_pTestReplayer;
    Array<double> prizes;
    // If the dialog has no prizes to give, the engine keeps those it has.
    if (params.getPrizes(prizes))
        engine.setPrizes(prizes);
    engine.setNumHands(params.getNumHands());
    engine.setSeats(params.getSeats());
    engine.setEntrants(params.getEntrants());
    engine.setStartingChips(params.getStartingChips());
    engine.setStructure(params.getstrStructure());
    engine.setPreferredSeat(params.getPreferredSeat());
    // The dialog's number is cast unchecked, so its choices must keep the numbering of position_e.
    engine.setHeroPosition(static_cast<vnICMTestReplayer::position_e>(params.getHeroPosition()));
    engine.setMinPlayers(params.getMinSelectedPlayers());
    engine.setMaxPlayers(params.getMaxSelectedPlayers());
    // Kept by the dialog for other callers; the quiz deals its stacks itself.
    (void)params.getHeroStackBlinds();
    (void)params.getVillainStackBlinds();
    // A level the dialog leaves open keeps the one before it.
    int smallBlind = 0;
    int bigBlind = 0;
    int ante = 0;
    // One level is passed per hand. The three values live outside the loop, which is what carries
    // a level over to the next hand.
    for (int i = 0; i < params.getNumHands(); ++i)
    {
        params.getBlindStructure(smallBlind, bigBlind, ante);
        engine.setBlindStructure(smallBlind, bigBlind, ante);
    }
    Array<wxString> cards;
    params.getCardsArray(cards);
    engine.m_arrHeroHands = cards;
    engine.m_arrOppModels = params.getOpponentModelGroup();
}

void wfICMTestReplayer::startTest()
{
    m_pTestReplayer->initTest();
    // The static pointer is tested first because it can be read even when this window is gone; the
    // member is read only after that.
    if (!sm_window || m_bClosing)
        return; // a quiz without hands is over before it starts
    Raise();
    Show();
    m_tmrRefresh.Start(kRefreshMs, wxTIMER_CONTINUOUS);
}

void wfICMTestReplayer::show()
{
    // While hands remain the quiz window comes forward, afterwards the results window. With
    // neither, nothing happens.
    if (m_pTestReplayer->quizRunning())
    {
        Show();
        Raise();
    }
    else if (m_pTestReplayer->m_pResults)
    {
        m_pTestReplayer->m_pResults->Show();
        m_pTestReplayer->m_pResults->Raise();
    }
}

void wfICMTestReplayer::reviewHand(ICMSnapshot& snapshot)
{
    wxBusyCursor busy;
    wxString text = snapshot.handText;
    // The snapshot keeps line ends as a backslash followed by the letter n; the parser needs real
    // line breaks.
    text.Replace("\\n", "\n");
    HandHistoryDatabase::hand_info hand;
    // A text that cannot be parsed leaves the table and the test mode as they were.
    if (!vnHandHistoryParse(text, hand, true))
        return;
    if (wdICMEvalResults* results = m_pTestReplayer->evalResults())
        results->setTestMode(false);
    m_pTestReplayer->reviewHand(hand, snapshot);
    m_pTestReplayer->removePokerStarsReference();
}

bool wfICMTestReplayer::reviewMode() const
{
    // The title is the only record of the mode, so a review's title must contain this word in
    // capitals.
    return GetTitle().Contains("REVIEW");
}

void wfICMTestReplayer::destroy()
{
    if (sm_window)
    {
        // Lets canClose agree at once, without asking the user.
        m_bClosing = true;
        Close(true);
    }
}

void wfICMTestReplayer::resultsGone(wdICMTestResults* results)
{
    // The comparison keeps a late notice from an old results window from clearing the pointer to a
    // newer one.
    if (m_pTestReplayer && m_pTestReplayer->m_pResults == results)
        m_pTestReplayer->m_pResults = nullptr;
}

void wfICMTestReplayer::frameClose(wxCloseEvent& event)
{
    // Marks a close request made to this window itself. Skipping the event passes it on to the
    // base class, and canClose then reads the mark.
    m_bOwnClose = true;
    event.Skip();
}

bool wfICMTestReplayer::canClose(wxString&, wxString&)
{
    // Taken and cleared in one step, so that a later request from the main window is not mistaken
    // for the user's.
    const bool own = std::exchange(m_bOwnClose, false);
    if (m_bClosing)
        return true;
    vnICMTestReplayer& engine = *m_pTestReplayer;
    if (!engine.quizRunning())
    {
        // The quiz is over: the window serves the results window's reviews. Closed by the
        // user during a review it only hides; otherwise (the main window closing) it goes,
        // and its results window with it.
        if (own && reviewMode())
        {
            Hide();
            return false;
        }
        return true;
    }
    // No: the quiz goes on, the user's own answer is the reason.
    if (wxMessageBoxVN3("Do you want to quit this quiz?", kCaption, wxYES_NO | wxICON_QUESTION, this, false, wxOK, 0,
                        "&OK", "&Cancel", "&Yes", "&No") != wxYES)
        return false;
    if (engine.m_nNumHands <= 0)
    {
        engine.m_nCurrent = engine.m_nNumHands;
        engine.enableButtons(false);
        m_bClosing = true;
        return true;
    }
    // The quiz ends as with Quit. Closed by the user, the window stays, hidden, for the
    // reviews the results window asks for; that window closes it when it closes itself.
    // Asked by the main window, both go with it.
    engine.answer(ICMQuiz::ANSWER_QUIT);
    return !own;
}

void wfICMTestReplayer::winSizing(wxSizeEvent& event)
{
    // The event's rectangle covers the whole frame, but the ratio holds for the client area, so
    // the borders are taken off and added again. With borders of 16 by 39 and a ratio of 0.75, a
    // width of 1016 gives a client of 1000 by 750 and a frame of 1016 by 789.
    const wxSize frame = GetSize();
    const wxSize client = GetClientSize();
    const wxSize decoration = frame - client;
    wxRect rect = event.GetRect();
    const int clientWidth = rect.width - decoration.x;
    const int clientHeight = static_cast<int>(clientWidth * m_dAspect);
    rect.SetSize(wxSize(clientWidth, clientHeight) + decoration);
    event.SetRect(rect);
}

// The side that moved leads, and width wins if both did. From 800 by 600 at a ratio of 0.75, a
// proposed 1000 by 600 becomes 1000 by 750, and so does a proposed 800 by 750.
wxSize wfICMTestReplayer::proportionedClient(const wxSize& proposed, const wxSize& current) const
{
    wxSize client = proposed;
    if (std::abs(proposed.x - current.x) >= 2 || m_dAspect <= 0)
        client.y = static_cast<int>(client.x * m_dAspect);
    else
        client.x = static_cast<int>(client.y / m_dAspect);
    return client;
}

void wfICMTestReplayer::winSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize now = GetClientSize();
    // Sizes that arrive during a correction, or before there is a size to compare with, are only
    // noted.
    if (m_bCorrecting || m_lastClient.x <= 0 || m_dAspect <= 0)
    {
        m_lastClient = now;
        return;
    }
    const wxSize wanted = proportionedClient(now, m_lastClient);
    m_lastClient = wanted;
    // Differences below two pixels come from rounding; correcting them could set off one resize
    // after another.
    if (std::abs(wanted.x - now.x) < 2 && std::abs(wanted.y - now.y) < 2)
        return;
    // The correction is queued, because setting the size here would start a new size event inside
    // this one. The flag holds until it is done.
    m_bCorrecting = true;
    CallAfter([this, wanted] {
        SetClientSize(wanted);
        m_bCorrecting = false;
    });
}

void wfICMTestReplayer::tmrRefresh(wxTimerEvent&)
{
    if (!IsShown())
        return;
    vnICMTestReplayer& engine = *m_pTestReplayer;
    if (vnICMTestReplayer::clientTOSViolation())
    {
        // One notice per suspension is enough, and without an active analysis there is nothing to
        // suspend.
        if (m_bSuspended || !engine.analysisActive())
            return;
        m_bSuspended = true;
        engine.enableButtons(false);
        engine.shutdownICM();
        wxMessageNotify(reviewMode() ? "This test review is suspended due to possible violations of poker client "
                                       "TOS. Please close all poker clients"
                                     : "This Test is suspended due to possible violations of poker client TOS. "
                                       "Please close all poker clients.",
                        wxICON_EXCLAMATION, this, 10000, true, kNotifyPlacement);
        Refresh();
        engine.Refresh();
    }
    else if (m_bSuspended)
    {
        // Reached at the first tick that finds no poker client open. Clearing the flag below
        // allows a new notice the next time.
        engine.enableButtons(true);
        wxMessageNotify("ICM functionality is now resumed", wxICON_EXCLAMATION, this, 1000, true, kNotifyPlacement);
        m_bSuspended = false;
        Refresh();
    }
}
