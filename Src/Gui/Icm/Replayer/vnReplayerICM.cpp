/*
 * Adds push-or-fold analysis to the hand replayer. As the replay moves, the spot held by
 * m_analysis is refilled from the table and the seat icons are shown or hidden; a click on an icon
 * prepares the prizes and opens the pop-up for that player. Evaluations run as vnICMThread tasks
 * on a pool thread and reach the windows through CallAfter. While one runs, the spot must stay as
 * it is, so the refill is left out. On destruction the evaluation has to end before the callbacks
 * and windows are let go.
 */
#include "Gui/Icm/Replayer/vnReplayerICM.h"

#include "Icm/ICMQuiz.h"

#include <algorithm>
#include <cmath>

#include <wx/app.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/TextEscapes.h"
#include "Core/XPathExpression.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Icm/ICMCalculator.h"
#include "Gui/Icm/ICMPopEdit.h"
#include "Gui/Icm/OppModelEditor.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
void systemBell()
{
    wxBell();
}

constexpr const char* kTosMessage =
    "ICM features are disabled due to possible site TOS violation. Please close all poker sites and try again.";
} // namespace

// btnICM calls through this pointer without a test, so a replacement must be a real function, not
// null.
void (*vnReplayerICM::ringBell)() = systemBell;

// One handler serves all the icons: it works out the seat position from the id, so the range must
// stay as long as kMaxSeats.
wxBEGIN_EVENT_TABLE(vnReplayerICM, vnReplayer)
    EVT_COMMAND_RANGE(vnReplayerICM::kIconFirstId, vnReplayerICM::kIconLastId, wxEVT_BUTTON, vnReplayerICM::btnICM)
    EVT_SIZE(vnReplayerICM::winSize)
wxEND_EVENT_TABLE()

// ---- The task ----------------------------------------------------------------------------

vnICMThread::vnICMThread(vnReplayerICM* owner, bool showWindow, bool saveToSnapshot, bool fromSnapshot,
                         ICMSnapshot* snapshot, const wxString& heroHand)
    : m_owner(owner), m_showWindow(showWindow), m_saveToSnapshot(saveToSnapshot), m_fromSnapshot(fromSnapshot),
      m_snapshot(snapshot), m_heroHand(heroHand.wc_str())
{
    // Registration and counting happen at creation, not when the pool starts the task, so a task
    // still waiting in the queue already counts as running.
    m_owner->m_runningTask = this;
    wdICMOppModelEditor::evaluationStarted();
    m_counted = true;
}

// Can be called twice, by entry and again by the destructor: the exchange lets only the first call
// through, so each start is matched by at most one end. The destructor's call covers a task that
// is dropped before it ran. The notice is queued because this may run on a pool thread, while the
// editor belongs to the GUI thread.
void vnICMThread::countOut()
{
    if (m_counted.exchange(false) && wxTheApp)
        wxTheApp->CallAfter([] { wdICMOppModelEditor::evaluationEnded(); });
}

vnICMThread::~vnICMThread()
{
    countOut();
    // A panel that goes first lets go of its task (owner none).
    if (m_owner && m_owner->m_runningTask == this)
        m_owner->m_runningTask = nullptr;
}

void vnICMThread::entry()
{
    m_owner->m_analysis._icmCalculate(m_showWindow, m_saveToSnapshot, m_fromSnapshot, m_snapshot, m_heroHand);
    // Counted out here and not left to the destructor, so that the editor need not wait until the
    // pool deletes the task.
    countOut();
    // The spot is no longer ready, for example because closeICMView dropped it in the meantime, so
    // the icons are set again. That touches windows and is queued for the GUI thread. The lambda
    // takes a copy of the owner pointer because the task itself may be gone when it runs.
    if (!m_owner->m_analysis.icmReady)
    {
        vnReplayerICM* owner = m_owner;
        owner->CallAfter([owner] { owner->enableButtons(true); });
    }
}

// ---- Construction ------------------------------------------------------------------------

vnReplayerICM::vnReplayerICM(const wxString& name, wxWindow* parent, int id, bool quizMode, int replayerKind)
    : vnReplayer(name, parent, id, replayerKind), m_quizMode(quizMode)
{
    for (int& p : m_iconPlayers)
        p = -1;
    m_analysis.quizMode = quizMode;
    m_analysis.icmReady = false;
    m_analysis.needsEvaluation.store(true);

    m_results = new wdICMEvalResults(parent);
    m_results->setOwner(&m_analysis);
    // The pop-up makes itself the receiver of the analysis's hero texts, its end notice and
    // the prize structure's errors.
    m_popEdit = new wdICMPopEdit(this, this);

    // The analysis may call this from its thread: the label is set on the GUI thread.
    m_analysis.setPlayerExtra = [this](int player, const wxString& text)
    {
        // Building the string from its characters gives it a buffer of its own, so none is shared
        // with the calling thread.
        const wxString copy(text.wc_str());
        CallAfter(
            [this, player, copy]
            {
                // The index is checked only when the queued call runs, since the spot may have
                // been refilled with fewer players by then.
                const ICMSpot& spot = m_analysis.spot();
                if (player < 0 || player >= spot.players.getCount())
                    return;
                vnPokerTable::setPlayerExtra(spot.players[player].seat, copy);
                Refresh();
            });
    };
    // The new task enters itself as m_runningTask in its constructor, so nothing is recorded here.
    m_analysis.makeTask = [this](bool show, bool save, bool from, ICMSnapshot* snapshot, const wxString& hand)
    { return new vnICMThread(this, show, save, from, snapshot, hand); };
}

vnReplayerICM::~vnReplayerICM()
{
    // The evaluation works on this panel's analysis: stop it and let it end first.
    m_analysis.cancel.store(true);
    m_analysis.waitEvaluation();
    // The task object can outlive its evaluation in the pool. Without an owner its destructor
    // leaves this panel's memory alone.
    if (m_runningTask)
        m_runningTask->m_owner = nullptr;
    m_runningTask = nullptr;
    // These callbacks capture this panel or lead to its pop-up, so they are cut before the windows
    // go.
    m_analysis.makeTask = nullptr;
    m_analysis.setHeroText = nullptr;
    m_analysis.evalDone = nullptr;
    m_analysis.setPlayerExtra = nullptr;
    m_analysis.prizes().setErrorDisplay(nullptr);
    // The pop-up asks its owner for the analysis while it goes: it goes while this panel is whole.
    if (m_popEdit)
        m_popEdit->Destroy();
    m_popEdit = nullptr;
    // The results window is a top-level child of the panel's parent, which may already have
    // destroyed it; it must not reach the analysis once this panel is gone.
    if (wdICMEvalResults* results = m_results.get())
    {
        results->setOwner(nullptr);
        results->Close(true);
    }
    m_analysis.resultsView = nullptr;
    m_analysis.setGauge = nullptr;
}

// ---- Theme -------------------------------------------------------------------------------

void vnReplayerICM::extraXmlProcessing(XPathExpression& xml, const wxString& themeDir)
{
    // A theme can be loaded again over an old one. The icon records hold pointers to the old
    // buttons, so they are emptied together with them.
    for (const theme_button& entry : themeButtons)
        if (entry.button)
            entry.button->Destroy();
    themeButtons = Array<theme_button>();
    m_iconLayouts = Array<icon_layout>();
    for (int& p : m_iconPlayers)
        p = -1;

    // In quiz mode the base class's controls are left out, but the pop-up position and the seat
    // icons below are still read.
    if (!m_quizMode)
        vnReplayer::extraXmlProcessing(xml, themeDir);

    // Kept in the theme's own unscaled coordinates; winSize works out the place on the scaled
    // table from it each time.
    m_popupPosition = parsePoint(xml.findValue("/replayer/icm_popup/@position"));
    if (m_popEdit)
        m_popEdit->Move(m_popupPosition);

    // XPath positions count from 1. The first layout without a count ends the loop, so a gap in
    // the theme hides the layouts after it.
    for (int n = 1;; ++n)
    {
        const wxString countText = xml.findValue(wxString::Format("/replayer/seats/layout[%d]/@count", n));
        if (countText.empty())
            break;
        long count = 0;
        // A count that is not a number stays 0 and gives a layout without icons.
        countText.ToLong(&count);
        icon_layout layout;
        layout.count = static_cast<int>(count);
        for (int s = 1; s <= layout.count; ++s)
        {
            const wxString base = wxString::Format("/replayer/seats/layout[%d]/seat[%d]", n, s);
            seat_icon icon;
            const wxString normal = xml.findValue(base + "/icm/@normal");
            const wxString pressed = xml.findValue(base + "/icm/@pressed");
            if (!normal.empty())
                icon.normal = BitmapManager::inst().getBitmap(themeDir + "/" + normal);
            if (!pressed.empty())
                icon.pressed = BitmapManager::inst().getBitmap(themeDir + "/" + pressed);
            const wxPoint position = parsePoint(xml.findValue(base + "/icm/@position"));
            // A seat without an icon keeps its place, so that the icons of the seats after
            // it stay at their own seats.
            if (icon.normal.IsOk() && s <= kMaxSeats)
            {
                // Seat 1 gets id 11126 and seat 10 gets 11135, which btnICM turns back into
                // positions 0 and 9. Every layout makes its own buttons with the same ids, so an
                // id tells the seat position but not the layout. They stay hidden until
                // setIconButtons finds a player for them.
                vnImageButton* button = addThemeButton(kIconFirstId + s - 1, icon.normal, icon.pressed, position, false);
                button->Hide();
                icon.button = button;
            }
            layout.icons.add(icon);
        }
        m_iconLayouts.add(layout);
    }
}

void vnReplayerICM::winSize(wxSizeEvent& event)
{
    // The replayer's own handling scales the table and its theme controls (the icons among
    // them); its handler is not run a second time.
    vnReplayer::winSize(event);
    // The pop-up is placed by hand from its theme position: (100, 50) at scale 1.5 with offset
    // (10, 0) becomes (160, 75).
    if (m_popEdit)
        m_popEdit->Move(static_cast<int>(m_popupPosition.x * scale + offsetX),
                        static_cast<int>(m_popupPosition.y * scale + offsetY));
}

// ---- Replay movement ---------------------------------------------------------------------

void vnReplayerICM::executeLines(int from, int to)
{
    vnReplayer::executeLines(from, to);
    // The end may lie beyond the script, so it is cut to the line count. It must be set before the
    // icons are refreshed, because fillSpot reads the actions up to this line.
    m_linesShown = std::min(to, actionLines.getCount());
    refreshIcmIcons();
}

void vnReplayerICM::refresh()
{
    vnReplayer::refresh();
    refreshIcmIcons();
}

// Brings icons, results controls and spot in line with the table. The spot is filled before
// setSuggestButton and initPlayers, so that both find the current one.
void vnReplayerICM::refreshIcmIcons()
{
    const bool allowed = allowIcons();
    setIconButtons(allowed);
    if (m_results)
        m_results->enableControls(allowed);
    // The evaluation reads the spot: it is only filled anew while none runs.
    if (!m_analysis.isEvaluating())
        fillSpot();
    m_analysis.setSuggestButton();
    // A ready spot that still needs its evaluation makes the pop-up's old contents stale. Players
    // are set up anew only outside quiz mode, where the quiz has given them their models itself.
    if (m_analysis.icmReady && m_analysis.needsEvaluation.load())
    {
        if (m_popEdit)
            m_popEdit->reset();
        if (!m_quizMode)
            m_analysis.changePlayers([this] { m_analysis.initPlayers(); });
    }
}

// True only while the hero, holding two known cards, is to act before the flop and has put in no
// more than his blinds.
bool vnReplayerICM::allowIcons()
{
    int hero = -1;
    for (int i = 0; i < handInfo.players.getCount(); ++i)
        if (handInfo.players[i].is_hero && !handInfo.players[i].name.empty())
            hero = i;
    if (hero < 0)
        return false;
    if (m_results && m_results->isTestMode())
        return false;
    const int active = getActivePlayer();
    if (active < 0 || active >= players.getCount() || !playerHasHoleCards(active))
        return false;
    const table_player& record = players[active];
    // Compared by seat, not by index, because the hand's players and the table's players are two
    // separate lists.
    if (record.seat != handInfo.players[hero].seat)
        return false;
    if (record.holeCards.getCount() != 2)
        return false;
    // One card on any of the boards means that the pre-flop round is over.
    for (const Array<wxString>& board : boards)
        for (const wxString& card : board)
            if (!card.empty())
                return false;
    // A hero who posted 100 and has bet 100 gives 0 and passes; after a raise to 300 the
    // difference is 200 and the icons go. The small margin absorbs rounding of the doubles.
    return record.bet - handInfo.players[hero].blinds_posted < 0.001;
}

void vnReplayerICM::setIconButtons(bool show)
{
    if (activeLayout < 0 || activeLayout >= m_iconLayouts.getCount())
        return;
    const icon_layout& layout = m_iconLayouts[activeLayout];
    // A seat number of 0 marks an unused entry. The others are turned into display positions,
    // because the icons stay in place while the table can be rotated.
    for (int seat : seatMapping)
    {
        if (seat == 0)
            continue;
        const int d = getRotatedSeat(seat);
        if (d < 0 || d >= kMaxSeats || d >= layout.icons.getCount() || !layout.icons[d].button)
            continue;
        vnImageButton* button = layout.icons[d].button;
        // Stays -1 when icons are not wanted or nobody with cards sits there. The button is then
        // hidden and m_iconPlayers says so too, which makes a late click ring the bell.
        int player = -1;
        if (show)
            for (int i = 0; i < players.getCount(); ++i)
                if (players[i].seat == seat && playerHasCards(i))
                    player = i;
        if (player >= 0)
        {
            button->Show();
            button->Enable();
        }
        else
            button->Hide();
        m_iconPlayers[d] = player;
    }
}

void vnReplayerICM::enableButtons(bool)
{
    // The argument plays no part: whichever value is passed, the icons follow allowIcons.
    setIconButtons(allowIcons());
}

void vnReplayerICM::advanceToICMReady()
{
    // The step limit ends the loop for a hand that never reaches a ready spot.
    for (int step = 0; step < 10 && !m_analysis.icmReady; ++step)
    {
        wxCommandEvent event;
        btnNextAction(event);
    }
}

void vnReplayerICM::fillSpot()
{
    ICMSpot& spot = m_analysis.spot();
    spot.hand = handInfo;
    spot.handText = handInfo.normalized_text;
    spot.activeSeat = activePlayer;
    spot.bigBlind = handInfo.big_blind;
    // Only the first board is taken, and its empty places are left out.
    spot.board = Array<wxString>();
    if (!boards.isEmpty())
        for (const wxString& card : boards[0])
            if (!card.empty())
                spot.board.add(card);
    // One entry per player of the hand, in the same order, so an index into the spot also fits
    // handInfo.players; getCardCoverBmp relies on this. A player without a table record keeps the
    // default stack and bet.
    spot.players = Array<ICMSpotPlayer>();
    for (const HandHistoryDatabase::player_info& info : handInfo.players)
    {
        ICMSpotPlayer player;
        player.seat = info.seat;
        player.name = info.name;
        for (const table_player& record : players)
        {
            if (record.seat != info.seat)
                continue;
            player.stack = record.stack;
            player.bet = record.bet;
            // The analysis weighs what the hero knew at his decision: only his own cards.
            player.faceDown = record.downCards || !record.holeCards.isEmpty();
            if (info.is_hero)
                for (const wxString& card : record.holeCards)
                    player.holeCards.add(card);
            if (!player.holeCards.isEmpty())
                player.faceDown = false;
            break;
        }
        spot.players.add(player);
    }
    spot.actionsBefore = Array<HandHistoryDatabase::round_action>();
    for (int i = 0; i < m_linesShown && i < actionLines.getCount(); ++i)
    {
        const wxString& line = actionLines[i];
        // Only pre-flop action lines that the table has already shown count. Posted blinds and
        // returned bets are dropped below, as they are not decisions.
        if (!line.StartsWith("<Action street=\"") || attribute(line, "street") != "PreFlop")
            continue;
        const wxString type = attribute(line, "type");
        if (type.StartsWith("Post") || type == "returned" || type.empty())
            continue;
        HandHistoryDatabase::round_action action;
        // Script lines hold names in escaped form. Decoding lets them match the plain names in the
        // spot.
        action.player = Xml::decode(attribute(line, "player"));
        action.action = type;
        // Read with a decimal point whatever the user's locale is.
        attribute(line, "amount").ToCDouble(&action.amount);
        spot.actionsBefore.add(action);
    }
}

// ---- Icon click ----------------------------------------------------------------------------

void vnReplayerICM::btnICM(wxCommandEvent& event)
{
    const int i = event.GetId() - kIconFirstId;
    if (i < 0 || i >= kMaxSeats)
    {
        event.Skip();
        return;
    }
    const int p = m_iconPlayers[i];
    if (p < 0 || p >= players.getCount() || !playerHasCards(p))
    {
        ringBell();
        return;
    }
    if (clientTOSViolation())
    {
        wxMessageBoxVN3(kTosMessage, "ICM", wxOK | wxICON_WARNING, this, false, wxOK, 0, wxString(), wxString(),
                        wxString(), wxString());
        closeICMView();
        return;
    }
    if (activePlayer == 0)
        return;
    // Without prizes there is nothing to weigh, so the spot is marked as not ready and the pop-up
    // stays closed.
    if (!m_analysis.prizes().prepPrizes(m_analysis.spot().hand, true, false))
    {
        m_analysis.icmReady = false;
        return;
    }
    enableButtons(false);
    m_popEdit->init(this, wxGetMousePosition(), p);
    m_popEdit->Show();
    Refresh();
}

bool vnReplayerICM::clientTOSViolation()
{
    return ICMQuiz::clientTOSViolation();
}

void vnReplayerICM::shutdownICM()
{
    closeICMView();
}

void vnReplayerICM::closeICMView()
{
    // A running evaluation is not stopped by this. When it ends it finds the flag cleared and has
    // the icons set again.
    m_analysis.icmReady = false;
    if (m_popEdit)
        m_popEdit->Hide();
    if (m_results)
        m_results->Hide();
    Refresh();
}

void vnReplayerICM::replay(const HandHistoryDatabase::hand_info& hand, int street, int steps)
{
    // Unlike the overload with the hand alone, this one leaves an open pop-up or results window as
    // it is.
    vnReplayer::replay(hand, street, steps);
}

void vnReplayerICM::replay(const HandHistoryDatabase::hand_info& hand)
{
    if (m_results)
        m_results->Hide();
    if (m_popEdit)
        m_popEdit->Hide();
    vnReplayer::replay(hand, 0, 0);
}

// ---- ICM calculator ------------------------------------------------------------------------

void vnReplayerICM::showICMCalculator()
{
    Array<double> stacks;
    Array<wxString> names;
    for (const HandHistoryDatabase::player_info& info : handInfo.players)
    {
        stacks.add(info.stack);
        names.add(info.name);
    }
    ICMPrizes& prizes = m_analysis.prizes();
    // Prizes that are already there are used as they are; otherwise they are prepared from the
    // current hand.
    if (prizes.prizes.isEmpty())
        prizes.prepPrizes(handInfo, false, false);
    if (prizes.prizes.isEmpty())
        return;
    // Payouts are passed as percentages of the buy-ins without the fee: with 9 players at 10 the
    // pool is 90, and a prize of 45 becomes 50. An empty pool gives 0 instead of a division by
    // zero.
    const double pool = prizes.players * prizes.buyin;
    Array<double> payouts;
    for (double prize : prizes.prizes)
        payouts.add(pool > 0.0001 ? prize * 100 / pool : 0.0);
    auto* calculator = new wdICMCalculator(this, stacks, names, payouts, prizes.tableTypeDesc, prizes.players,
                                           prizes.buyin, prizes.fee, prizes.bounty);
    calculator->Fit();
    calculator->Centre();
    calculator->Show();
    // Emptied so that the next opening prepares the prizes from the hand shown then.
    prizes.prizes = Array<double>();
}

// ---- Hands -------------------------------------------------------------------------------

wxString vnReplayerICM::getExampleHandFromDesc(const wxString& desc)
{
    const wxString r1 = desc.Mid(0, 1);
    const wxString r2 = desc.Mid(1, 1);
    // A pair needs two suits, since the same card cannot be held twice.
    if (r1 == r2)
        return r1 + "c" + r2 + "d";
    if (m_analysis.heroOverride.Mid(2, 1) == "s")
        return r1 + "c" + r2 + "c";
    return r1 + "c" + r2 + "d";
}

wxBitmap* vnReplayerICM::getCardCoverBmp(int player)
{
    if (!m_popEdit || !m_popEdit->IsShown() || m_analysis.heroOverride.empty())
        return nullptr;
    const int hero = m_analysis.getHeroIdx();
    if (hero < 0 || player != hero || hero >= handInfo.players.getCount())
        return nullptr;
    const HandHistoryDatabase::player_info& info = handInfo.players[hero];
    // The chosen hand is the one he really holds, so his cards may stay visible.
    if (LookupManager::makeCardPair(info.pocket_cards[0], info.pocket_cards[1]) == m_analysis.heroOverride)
        return nullptr;
    const layout_info& layout = getActiveLayout();
    const int d = getRotatedSeat(info.seat);
    if (d < 0 || d >= layout.seats.getCount() || !layout.seats[d].downCardsImage2.IsOk())
        return nullptr;
    // Held in a member because the caller gets a pointer to it; the next call that finds a cover
    // overwrites it.
    m_cardCover = layout.seats[d].downCardsImage2;
    return &m_cardCover;
}
