/*
 * Runs the hand replayer window: it builds a control bar and a table, receives hands from a
 * populator on the thread pool and plays the chosen one. init wires the window together;
 * addHandInfo and addHandInfoMultiple then append to the hand list and the combo in the same
 * order, so a combo index is also an index into hands. Changes of hand go through loadHand, which
 * updates the combo, buttons, title and note icon, then the table and, if enabled, the HUD. The
 * option handlers flip a ReplayerOptions value and bring the table or the HUD into line with it. A
 * process-wide register gives windows that show the same hand different numbers for their titles.
 */
#include "Gui/Replayer/wfHandReplayer.h"

#include <cmath>

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/Platform/WindowList.h"
#include "Core/ThreadPool.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportComboBox.h"
#include "Gui/HandViews/wfHandDetails.h"
#include "Gui/HandViews/wfHandDetailsPopulator.h"
#include "Gui/Notes/vnTagMenu.h"
#include "Gui/Notes/wdNotes.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/Video/wdVideoParams.h"
#include "Gui/Replayer/vnReplayer.h"
#include "Gui/Replayer/vnReplayerOptions.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/HudTableManager.h"
#include "Notes/NotesManager.h"

namespace
{
const char* const kComponent = "wfHandReplayer";
} // namespace

// ---- ReplayerHand ------------------------------------------------------------------------

Array<ReplayerHand::entry> ReplayerHand::sm_replayerHands;
// Guards sm_replayerHands, which windows share; the constructor and destructor hold it for their
// whole search and change.
std::mutex ReplayerHand::sm_cs;

// Takes the lowest number not in use for this hand. If windows 1 and 3 are open, n = 1 is found in
// the list, n = 2 is not, so the new instance is 2.
ReplayerHand::ReplayerHand(int site, const wxString& number)
    : siteId(site)
    , handNumber(number)
{
    std::lock_guard<std::mutex> guard(sm_cs);
    // By reference, because the number must be added to the stored entry and not to a copy.
    for (entry& e : sm_replayerHands)
    {
        if (e.siteId != siteId || e.handNumber != handNumber)
            continue;
        int n = 1;
        bool used = true;
        // The numbers are in no fixed order, so each candidate is checked against the whole list.
        // With {2, 1} the passes find 1, then 2, and stop at 3.
        while (used)
        {
            used = false;
            for (int k : e.numbers)
                if (k == n)
                    used = true;
            if (used)
                ++n;
        }
        instance = n;
        e.numbers.add(n);
        return;
    }
    // No entry matched, so this is the first open instance of the hand and it starts the list with
    // 1.
    entry added;
    added.siteId = siteId;
    added.handNumber = handNumber;
    added.numbers.add(1);
    sm_replayerHands.add(added);
    instance = 1;
}

// Gives the number back so that a later window on the same hand can take it. Site and hand number
// together identify the entry, as in the constructor.
ReplayerHand::~ReplayerHand()
{
    std::lock_guard<std::mutex> guard(sm_cs);
    for (int i = 0; i < sm_replayerHands.getCount(); ++i)
    {
        entry& e = sm_replayerHands[i];
        if (e.siteId != siteId || e.handNumber != handNumber)
            continue;
        for (int k = 0; k < e.numbers.getCount(); ++k)
            if (e.numbers[k] == instance)
            {
                // Removal shifts the later elements down, so the loop ends here; a number occurs
                // once per hand.
                e.numbers.removeAt(k);
                break;
            }
        // An entry goes with its last number, so the register holds just the hands that have an
        // instance. The reference e is dead after this removal, and the return below keeps it from
        // being used again.
        if (e.numbers.isEmpty())
            sm_replayerHands.removeAt(i);
        return;
    }
}

// ---- wfHandReplayer ----------------------------------------------------------------------

std::function<int(wxWindow* parent, int tableSize)> wfHandReplayer::sm_prefSeatDialog;

// Accelerator keys arrive as menu events, so the shortcuts set up in init need their EVT_MENU
// entries here even though no menu is open when a key is pressed.
wxBEGIN_EVENT_TABLE(wfHandReplayer, WindowFrame)
    EVT_BUTTON(wfHandReplayer::ID_TAGS, wfHandReplayer::btnTags)
    EVT_BUTTON(wfHandReplayer::ID_NOTES, wfHandReplayer::btnNotes)
    EVT_BUTTON(wfHandReplayer::ID_OPTIONS, wfHandReplayer::btnOptions)
    EVT_MENU(wfHandReplayer::ID_EQUITY_CALCULATOR, wfHandReplayer::menuEquityCalculator)
    EVT_MENU(wfHandReplayer::ID_HOLE_CARDS, wfHandReplayer::menuHoleCards)
    EVT_MENU(wfHandReplayer::ID_HERO_HOLE_CARDS, wfHandReplayer::menuHeroHoleCards)
    EVT_MENU(wfHandReplayer::ID_SHOW_HUD, wfHandReplayer::menuShowHud)
    EVT_MENU(wfHandReplayer::ID_HISTORICAL_STATS, wfHandReplayer::menuShowHistoricalStats)
    EVT_MENU(wfHandReplayer::ID_HERO_LIFETIME_STATS, wfHandReplayer::menuShowHeroLifetimeStats)
    EVT_MENU(wfHandReplayer::ID_COACH_MODE, wfHandReplayer::menuCoachMode)
    EVT_MENU(wfHandReplayer::ID_HAND_DETAILS, wfHandReplayer::menuHandDetails)
    EVT_MENU(wfHandReplayer::ID_EXPORT_VIDEO, wfHandReplayer::menuExportVideo)
    EVT_MENU(wfHandReplayer::ID_EXPORT_VIDEO_ALL, wfHandReplayer::menuExportVideoAll)
    EVT_MENU(wfHandReplayer::ID_ICM_CALCULATOR, wfHandReplayer::menuICMCalculator)
    EVT_MENU(wfHandReplayer::ID_CHIPS_IN_BB, wfHandReplayer::menuShowChipsInBB)
    EVT_MENU(wfHandReplayer::ID_PREF_SEAT, wfHandReplayer::menuPrefSeat)
    EVT_MENU(wfHandReplayer::ID_CONFIG_PREF_SEAT, wfHandReplayer::menuConfigPrefSeat)
    EVT_MENU(wfHandReplayer::ID_COMBINE_FOLDS, wfHandReplayer::menuCombineFolds)
    EVT_MENU(wfHandReplayer::ID_SHOW_EQUITY, wfHandReplayer::menuShowEquity)
    EVT_COMBOBOX(wfHandReplayer::ID_HAND_COMBO, wfHandReplayer::cmbHand)
    EVT_BUTTON(wfHandReplayer::ID_FIRST_HAND, wfHandReplayer::btnFirstHand)
    EVT_BUTTON(wfHandReplayer::ID_PREV_HAND, wfHandReplayer::btnPrevHand)
    EVT_BUTTON(wfHandReplayer::ID_NEXT_HAND, wfHandReplayer::btnNextHand)
    EVT_BUTTON(wfHandReplayer::ID_LAST_HAND, wfHandReplayer::btnLastHand)
    EVT_MENU(wfHandReplayer::ID_GO_BACK, wfHandReplayer::menuGoBack)
    EVT_MENU(wfHandReplayer::ID_GO_FORWARD, wfHandReplayer::menuGoForward)
    EVT_MENU(wfHandReplayer::ID_GO_END, wfHandReplayer::menuGoEnd)
    EVT_MENU(wfHandReplayer::ID_GO_BEGIN, wfHandReplayer::menuGoBegin)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_BACK, wfHandReplayer::menuHandGoBack)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_FORWARD, wfHandReplayer::menuHandGoForward)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_BACK_HERO, wfHandReplayer::menuHandGoBackHero)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_FORWARD_HERO, wfHandReplayer::menuHandGoForwardHero)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_END, wfHandReplayer::menuHandGoEnd)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_BEGIN, wfHandReplayer::menuHandGoBegin)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_FLOP, wfHandReplayer::menuHandGoFlop)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_TURN, wfHandReplayer::menuHandGoTurn)
    EVT_MENU(wfHandReplayer::ID_HAND_GO_RIVER, wfHandReplayer::menuHandGoRiver)
    EVT_SIZE(wfHandReplayer::winSizing)
wxEND_EVENT_TABLE()

wfHandReplayer::wfHandReplayer(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                               const Array<wxString>& gameTypes, bool tourney, Array<ReplayOptions> options)
    : WindowFrame("Hand Replayer", true, false, nullptr, false)
{
    init(siteIds, handNumbers, gameTypes, tourney, options);
}

// The slots hold a pointer to this window, so they are disconnected before its members are
// destroyed.
wfHandReplayer::~wfHandReplayer()
{
    slots.disconnectAll();
}

// The hand numbers decide how many hands there are, and the other arrays may be shorter. With
// three numbers and one site id, the second and third hands get site 0.
void wfHandReplayer::init(const Array<int>& siteIdsIn, const Array<wxString>& handNumbersIn,
                          const Array<wxString>& gameTypesIn, bool tourney, Array<ReplayOptions> options)
{
    // sendHandToHud drops a hand unless the manager is in STATE_RUNNING, so the manager is started
    // before any hand can load.
    if (ReplayerOptions::showHud())
        TableManager::startup();

    Array<int> siteIds;
    Array<wxString> handNumbers;
    Array<wxString> gameTypes;
    // Anything beyond kMaxHands is dropped; the arrays built below are cut to the same length so
    // that index i means the same hand in each.
    const int count = std::min(handNumbersIn.getCount(), kMaxHands);
    for (int i = 0; i < count; ++i)
    {
        handNumbers.add(handNumbersIn[i]);
        siteIds.add(i < siteIdsIn.getCount() ? siteIdsIn[i] : 0);
        gameTypes.add(i < gameTypesIn.getCount() ? gameTypesIn[i] : wxString());
    }
    // The options are rebuilt only when the hand list was cut. Otherwise they keep the length the
    // caller gave them, and loadHand supplies defaults for missing indexes.
    if (handNumbersIn.getCount() > kMaxHands)
    {
        Array<ReplayOptions> cut;
        for (int i = 0; i < kMaxHands; ++i)
            cut.add(i < options.getCount() ? options[i] : ReplayOptions());
        options = cut;
    }
    replayOptions = options;
    // The number of hands asked for after the cut, known before any has loaded; buildOptionsMenu
    // uses it to offer hand navigation early.
    m_requested = count;
    m_tourney = tourney;

    outerPanel = new wxPanel(this, ID_PANEL);
    controlBar = new wxPanel(outerPanel, wxID_ANY);
    wxBoxSizer* bar = new wxBoxSizer(wxHORIZONTAL);
    handCombo = new vnReportComboBoxHands(controlBar, ID_HAND_COMBO, wxCB_READONLY | wxCB_DROPDOWN);
    // The combo hides cards only when both options are off. The value is remembered so that
    // handDisplayChanged can tell whether the rows need rebuilding.
    m_comboHidesCards = !ReplayerOptions::showHeroHoleCards() && !ReplayerOptions::showKnownHands();
    handCombo->setHideCards(m_comboHidesCards);
    bar->Add(handCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A single hand needs no navigation, so the four buttons are not made; checkButtons tests
    // firstButton to tell the two cases apart.
    if (count >= 2)
    {
        wxBoxSizer* nav = new wxBoxSizer(wxHORIZONTAL);
        auto make = [this, nav](int id, const char* name) {
            BitmapManager& bitmaps = BitmapManager::inst();
            vnImageButton* button =
                new vnImageButton(controlBar, id, bitmaps.getBitmap(wxString("Icons/") + name + ".png"));
            button->setImageDisabled(bitmaps.getBitmap(wxString("Icons/") + name + "_dis.png"));
            nav->Add(button, 0, wxALIGN_CENTER_VERTICAL);
            return button;
        };
        firstButton = make(ID_FIRST_HAND, "button_go_begin");
        prevButton = make(ID_PREV_HAND, "button_go_back");
        nextButton = make(ID_NEXT_HAND, "button_go_fwd");
        lastButton = make(ID_LAST_HAND, "button_go_end");
        bar->Add(nav, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    bar->AddStretchSpacer(1);
    tagsButton = new wxBitmapButton(controlBar, ID_TAGS, BitmapManager::inst().getBitmap("Icons/tag_yellow.png"));
    bar->Add(tagsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    notesButton = new wxBitmapButton(controlBar, ID_NOTES, BitmapManager::inst().getBitmap("Icons/note_lo.png"));
    bar->Add(notesButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    optionsButton = new wxButton(controlBar, ID_OPTIONS, "Options");
    bar->Add(optionsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A stored speed outside the slider's range is pulled to the nearer end: 14 becomes 10 and -1
    // becomes 0.
    speedSlider = new wxSlider(controlBar, wxID_ANY, std::clamp(ReplayerOptions::playbackSpeed(), 0, 10), 0, 10,
                               wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    speedSlider->SetToolTip("Playback Speed");
    // Both bindings end in sldSlider, which reads the slider and ignores its event. An empty event
    // is therefore enough, and a second call for the same move just sets the same speed again.
    speedSlider->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) {
        wxCommandEvent event;
        sldSlider(event);
    });
    speedSlider->Bind(wxEVT_SLIDER, &wfHandReplayer::sldSlider, this);
    bar->Add(speedSlider, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    controlBar->SetSizer(bar);

    // Creates replayer, so it has to come before the calls below that pass it the stored options.
    createReplayerPanel(outerPanel, tourney);
    replayer->load();
    replayer->setSpeed(speedSlider->GetValue());
    replayer->showKnownHoleCards(ReplayerOptions::showKnownHands());
    replayer->showHeroHoleCards(ReplayerOptions::showHeroHoleCards());
    replayer->setDisplayChipsInBB(ReplayerOptions::showChipsInBB());
    slots.addSlot(replayer->m_sigPlayEnded.connect(
        new Slot_0_MemFunc<wfHandReplayer>(&replayer->m_sigPlayEnded, this, &wfHandReplayer::playEnded)));

    // The proportions are measured after load and before the sizers can stretch the table. A table
    // of 800 by 450 gives 0.5625 and about 1.78, the same 16:9 ratio that is used when a dimension
    // is zero.
    const wxSize table = replayer->GetSize();
    heightPerWidth = table.x > 0 ? static_cast<double>(table.y) / table.x : 0.5625;
    widthPerHeight = table.y > 0 ? static_cast<double>(table.x) / table.y : 16.0 / 9.0;
    controlBar->Layout();
    // correctedSize takes this height off before applying the proportions, since the bar keeps its
    // height while the table scales.
    controlBarHeight = controlBar->GetBestSize().y;
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(controlBar, 0, wxEXPAND);
    outer->Add(replayer, 1, wxEXPAND);
    outerPanel->SetSizer(outer);
    wxBoxSizer* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(outerPanel, 1, wxEXPAND);
    SetSizer(frame);

    const wxSize best = outerPanel->GetBestSize();
    // The window can shrink to three quarters of its best size: a best size of 1000 by 600 allows
    // 750 by 450.
    SetMinClientSize(wxSize(static_cast<int>(std::lround(best.x * 0.75)), static_cast<int>(std::lround(best.y * 0.75))));
    SetClientSize(best);
    // The starting point for winSizing, which compares each new size with the last one to see
    // which edge was dragged.
    m_lastClient = GetClientSize();
    Centre(wxBOTH);

    // Both signals are connected before the populator goes to the thread pool; a hand sent before
    // that would reach no slot.
    populator = new wfHandDetailsPopulator(siteIds, handNumbers, gameTypes, true);
    slots.addSlot(populator->sigHandHistoryInfo.connect(
        new Slot_2_MemFunc<wfHandReplayer, const HandHistoryDatabase::hand_info&, bool>(
            &populator->sigHandHistoryInfo, this, &wfHandReplayer::addHandInfo)));
    slots.addSlot(populator->sigHandHistoryInfoMultiple.connect(
        new Slot_2_MemFunc<wfHandReplayer, Array<HandHistoryDatabase::hand_info>, bool>(
            &populator->sigHandHistoryInfoMultiple, this, &wfHandReplayer::addHandInfoMultiple)));
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(populator));

    // The array size and the count passed to wxAcceleratorTable must both match the entries. Apart
    // from the flop, turn and river keys, these shortcuts are repeated as label text in
    // buildOptionsMenu, so a changed key must be changed there too.
    wxAcceleratorEntry keys[13];
    keys[0].Set(wxACCEL_NORMAL, WXK_LEFT, ID_GO_BACK);
    keys[1].Set(wxACCEL_NORMAL, WXK_RIGHT, ID_GO_FORWARD);
    keys[2].Set(wxACCEL_CTRL, WXK_LEFT, ID_HAND_GO_BACK);
    keys[3].Set(wxACCEL_CTRL, WXK_RIGHT, ID_HAND_GO_FORWARD);
    keys[4].Set(wxACCEL_CTRL, 'F', ID_HAND_GO_FLOP);
    keys[5].Set(wxACCEL_CTRL, 'T', ID_HAND_GO_TURN);
    keys[6].Set(wxACCEL_CTRL, 'R', ID_HAND_GO_RIVER);
    keys[7].Set(wxACCEL_SHIFT, WXK_LEFT, ID_HAND_GO_BACK_HERO);
    keys[8].Set(wxACCEL_SHIFT, WXK_RIGHT, ID_HAND_GO_FORWARD_HERO);
    keys[9].Set(wxACCEL_CTRL, WXK_UP, ID_GO_BEGIN);
    keys[10].Set(wxACCEL_CTRL, WXK_DOWN, ID_GO_END);
    keys[11].Set(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_UP, ID_HAND_GO_BEGIN);
    keys[12].Set(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_DOWN, ID_HAND_GO_END);
    SetAcceleratorTable(wxAcceleratorTable(13, keys));
    Show(true);
    Raise();
    Refresh();
}

namespace
{
// A static inside a function is built on first use, so a factory can be registered during static
// initialization whatever order the source files are initialized in.
wfHandReplayer::TourneyReplayerFactory& tourneyReplayerFactory()
{
    static wfHandReplayer::TourneyReplayerFactory factory;
    return factory;
}
} // namespace

// Affects windows created afterwards, because createReplayerPanel asks for the factory once, while
// a window is being built.
void wfHandReplayer::setTourneyReplayerFactory(TourneyReplayerFactory factory)
{
    tourneyReplayerFactory() = std::move(factory);
}

// Cash hands get the plain vnReplayer. Tournament hands get the factory's table, but fall back to
// the plain one when no factory is set or the factory returns null, so replayer is set in every
// case.
void wfHandReplayer::createReplayerPanel(wxPanel* parent, bool tourney)
{
    const TourneyReplayerFactory& factory = tourneyReplayerFactory();
    replayer = tourney && factory ? factory(parent) : nullptr;
    if (!replayer)
        replayer = new vnReplayer("{RT-Replayer}", parent, -1, 2);
    slots.addSlot(replayer->m_sigCardsShownChanged.connect(new Slot_1_MemFunc<wfHandReplayer, int>(
        &replayer->m_sigCardsShownChanged, this, &wfHandReplayer::handDisplayChanged)));
}

// The name shows up at the next setTitle call, as when another hand loads; the present title is
// left as it is.
void wfHandReplayer::setLaunchedByApp(const wxString& name)
{
    launchedByApp = name;
}

Array<wxPoint> wfHandReplayer::getCenterPoints()
{
    return replayer ? replayer->getCenterPoints() : Array<wxPoint>();
}

// Adds one row to the combo. Callers must go through the hands in list order to keep the row and
// hand indexes equal.
void wfHandReplayer::setHandCombo(const HandHistoryDatabase::hand_info& hand)
{
    // The names under the table's masking, which reads the hand it plays: borrow the
    // hand's players for the name look-up.
    Array<wxString> names;
    for (int p = 0; p < hand.players.getCount(); ++p)
    {
        // Coach mode masks a name from the name and hero flag alone; otherwise the table decides
        // what to display for the player.
        if (replayer->coachMode)
            names.add(vnReplayer::coachModeName(hand.players[p].name, hand.players[p].is_hero));
        else
            names.add(replayer->getPlayerDisplayName(hand.players[p]));
    }
    handCombo->setHand(hand, &names);
}

// Receives one hand at a time. The hand flagged as last is still added, and whatever arrives after
// it is ignored.
void wfHandReplayer::addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last)
{
    if (loadComplete)
        return;
    hands.add(hand);
    setHandCombo(hand);
    // The new row is the last one, hence the count minus one.
    handCombo->adjustWidth(handCombo->GetCount() - 1);
    outerPanel->Layout();
    // The first hand plays at once, without waiting for the rest; later arrivals leave the current
    // hand alone.
    if (hands.getCount() == 1)
        loadHand(0);
    // A longer list can enable the forward buttons: at selection 0, going from one hand to two
    // moves the last index from 0 to 1.
    checkButtons();
    Refresh();
    loadComplete = last;
}

// Does the work of addHandInfo for a batch, with one layout and one button update at the end. An
// empty batch flagged as last still ends loading.
void wfHandReplayer::addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> batch, bool last)
{
    if (loadComplete)
        return;
    // Noted before the loop, because afterwards the count no longer tells whether this batch
    // brought the first hand.
    const bool wasEmpty = hands.isEmpty();
    for (int i = 0; i < batch.getCount(); ++i)
    {
        hands.add(batch[i]);
        setHandCombo(batch[i]);
        handCombo->adjustWidth(handCombo->GetCount() - 1);
    }
    outerPanel->Layout();
    if (wasEmpty && !hands.isEmpty())
        loadHand(0);
    checkButtons();
    Refresh();
    loadComplete = last;
}

// Ignores an index outside the list, so the navigation handlers can pass -1 or the hand count
// without checking first.
void wfHandReplayer::loadHand(int index)
{
    if (index < 0 || index >= hands.getCount())
        return;
    handCombo->SetSelection(index);
    currentHand = index;
    // Reads the combo's selection, so it has to follow SetSelection.
    checkButtons();
    const HandHistoryDatabase::hand_info& hand = hands[index];
    // The old number is released before a new one is taken. When window 1 reloads its own hand it
    // gets 1 again; building the new object first would find 1 still in use and take 2.
    replayerHand = SmartPointer<ReplayerHand>();
    replayerHand = new ReplayerHand(hand.site_id, hand.hand_number);
    // Comes after the new ReplayerHand, whose instance number goes into the title.
    setTitle(hand);
    const bool tourney = hand.table_type == "Tournament";
    const bool note = NotesManager::m_inst.hasHandNote(ConnectionManager::inst()->getActiveDatabase(), hand.site_id,
                                                       hand.hand_number, tourney);
    notesButton->SetBitmap(BitmapManager::inst().getBitmap(note ? "Icons/note_hi.png" : "Icons/note_lo.png"));
    // A hand without its own options starts from a default ReplayOptions.
    const ReplayOptions start = index < replayOptions.getCount() ? replayOptions[index] : ReplayOptions();
    replayer->replay(hand, start.street, start.action);
    // Sent after replay, since sendHandToHud reads the seat places, scale and offsets from the
    // table as it stands.
    if (ReplayerOptions::showHud())
        sendHandToHud(hand);
}

// Does nothing while the table manager is not running, so callers need only check whether the HUD
// option is on.
void wfHandReplayer::sendHandToHud(const HandHistoryDatabase::hand_info& hand)
{
    if (TableManager::sm_runState.load() != TableManager::STATE_RUNNING)
        return;
    logMessage(kComponent, "Sending hand to hud...");
    // The seats' places are read here, on the GUI thread that owns the table, and go
    // with the hand: the controller's thread never reads the table's arrays.
    HudTableManager::replayer_view view;
    view.windowId = static_cast<unsigned long>(NSWindowGetCGWindowID(this));
    // The difference of two screen positions is the table's offset inside this window, including
    // the title bar and control bar. A table at (110, 160) in a window at (100, 100) gives (10,
    // 60).
    const wxPoint tableAt = replayer->GetScreenPosition() - GetScreenPosition();
    // Converts seat centres from the table's unscaled coordinates to window coordinates. With
    // scale 1.5, offset (20, 0) and tableAt (10, 60), the point (200, 100) becomes (330, 210).
    for (const wxPoint& point : getCenterPoints())
        view.centerPoints.add(wxPoint(static_cast<int>(point.x * replayer->scale + replayer->offsetX) + tableAt.x,
                                      static_cast<int>(point.y * replayer->scale + replayer->offsetY) + tableAt.y));
    view.windowSize = GetSize();
    view.coachMode = replayer->coachMode;
    HudTableManager::processReplayerHand(this, hand, view);
}

// Builds the title from the hand and the current replayerHand, so loadHand must renew that object
// first.
void wfHandReplayer::setTitle(const HandHistoryDatabase::hand_info& hand)
{
    // A non-empty override takes the place of the looked-up site name.
    wxString site = ReplayerOptions::siteNameOverride();
    if (site.empty())
        site = LookupManager::sm_inst.getSiteDisplayName(hand.site_id);
    wxString title = "Playback for " + site + " Hand";
    // The hand number is left out while names are masked; menuCoachMode therefore sets the title
    // again after a switch.
    if (!ReplayerOptions::showCoachMode())
        title += " #" + hand.hand_number;
    // The first window on a hand carries no number; the second shows (2).
    if (replayerHand && replayerHand->getInstance() >= 2)
        title += wxString::Format(" (%d)", replayerHand->getInstance());
    title += " - " + hand.limit + " - " + hand.game;
    if (!launchedByApp.empty())
        title += " [" + launchedByApp + " Playback]";
    SetTitle(title);
}

// Passes this window to the HUD shutdown, where menuShowHud passes null. Dropping the ReplayerHand
// frees its number without waiting for the window object to be destroyed.
void wfHandReplayer::postProcess()
{
    if (ReplayerOptions::showHud())
        TableManager::replayerShutdown(this);
    replayerHand = SmartPointer<ReplayerHand>();
}

// With a single hand loaded, selection 0 is both first and last and all four buttons are disabled;
// with three hands and selection 1 all are enabled.
void wfHandReplayer::checkButtons()
{
    if (!firstButton)
        return;
    const int selection = handCombo->GetSelection();
    const int lastIndex = hands.getCount() - 1;
    firstButton->Enable(selection != 0);
    prevButton->Enable(selection != 0);
    nextButton->Enable(selection != lastIndex);
    lastButton->Enable(selection != lastIndex);
}

// Judges by one preflop round of the hero. A first round with action 0 is stepped over, and the
// next one must exist and not be folded. Action 0 followed by a folded round gives false, as does
// action 0 alone, no rounds or no hero.
bool wfHandReplayer::heroPlayed(const HandHistoryDatabase::hand_info& hand)
{
    for (int p = hand.players.getCount() - 1; p >= 0; --p)
    {
        const HandHistoryDatabase::player_info& player = hand.players[p];
        if (!player.is_hero)
            continue;
        const Array<HandHistoryDatabase::round_info>& rounds = player.rounds_preflop;
        if (rounds.isEmpty())
            return false;
        int at = 0;
        if (rounds[0].action == 0)
            at = 1;
        return at < rounds.getCount() && !rounds[at].folded;
    }
    return false;
}

// Prefers the hand that is loaded. Before the first load it falls back on the combo, whose
// selection can be -1, so callers check the range before indexing hands.
int wfHandReplayer::currentOrSelected() const
{
    return currentHand >= 0 ? currentHand : handCombo->GetSelection();
}

// This count selects which preferred seat is read or configured, since ReplayerOptions::prefSeat
// takes the table size.
int wfHandReplayer::tableSeatCount()
{
    return replayer->seatMapping.getCount();
}

// Carries playback on into the next hand. After the last one, such as index 2 of three, 3 < 3
// fails and nothing is loaded.
void wfHandReplayer::playEnded()
{
    if (currentHand + 1 < hands.getCount())
    {
        loadHand(currentHand + 1);
        replayer->play();
    }
}

// Only the hero's seat affects the combo. The comparison with m_comboHidesCards avoids a full
// rebuild when the visible state stays the same.
void wfHandReplayer::handDisplayChanged(int seat)
{
    if (seat != replayer->getHeroSeat())
        return;
    const bool hidden = replayer->getPlayerHideCards(seat);
    if (hidden == m_comboHidesCards)
        return;
    m_comboHidesCards = hidden;
    handCombo->setHideCards(hidden);
    rebuildCombo();
}

// Masked names and hidden cards are settled as rows are added, so a change means clearing the
// combo and adding every hand again. The loaded hand keeps playing, because loadHand is not
// involved.
void wfHandReplayer::rebuildCombo()
{
    Freeze();
    // Clear loses the selection, so it is saved here and put back once the rows exist again.
    const int selection = handCombo->GetSelection();
    handCombo->Clear();
    for (const HandHistoryDatabase::hand_info& hand : hands)
    {
        setHandCombo(hand);
        handCombo->adjustWidth(handCombo->GetCount() - 1);
    }
    if (selection >= 0 && selection < static_cast<int>(handCombo->GetCount()))
        handCombo->SetSelection(selection);
    handCombo->resize();
    outerPanel->Layout();
    Thaw();
}

// Measures the change against the last recorded size, or against the live client size when none
// has been recorded.
wxSize wfHandReplayer::correctedSize(const wxSize& proposed) const
{
    return correctedSize(proposed, m_lastClient.x > 0 ? m_lastClient : GetClientSize());
}

// A width change of two pixels or more leads and the height follows; otherwise the height leads.
// With a 40 pixel bar and a ratio of 0.5625, widening 800 by 490 to 960 gives a height of 40 + 540
// = 580.
wxSize wfHandReplayer::correctedSize(const wxSize& proposed, const wxSize& current) const
{
    wxSize client = proposed;
    if (std::abs(proposed.x - current.x) >= 2)
        client.y = controlBarHeight + static_cast<int>(client.x * heightPerWidth);
    else
        client.x = static_cast<int>((client.y - controlBarHeight) * widthPerHeight);
    return client;
}

void wfHandReplayer::winSizing(wxSizeEvent& event)
{
    // Lets the default handling run as well, which lays out the sizers for the new size.
    event.Skip();
    // The toolkit has no sizing hook on this platform: the size the user dragged to is
    // corrected afterwards, once, so that the table keeps its proportions.
    const wxSize now = GetClientSize();
    // Before the bar height is known, or while a correction is pending, the size is just recorded.
    if (controlBarHeight <= 0 || m_correcting || m_lastClient.x <= 0)
    {
        m_lastClient = now;
        return;
    }
    const wxSize wanted = correctedSize(now, m_lastClient);
    // Stores the corrected size rather than the dragged one, so the next comparison starts from
    // the size the window is about to take.
    m_lastClient = wanted;
    // The conversion to whole pixels can be off by one; without this tolerance the window could go
    // on correcting its own rounding.
    if (std::abs(wanted.x - now.x) < 2 && std::abs(wanted.y - now.y) < 2)
        return;
    m_correcting = true;
    // The resize waits until the current size event has been handled. The flag drops after
    // SetClientSize, so a size event raised inside that call is not corrected in turn.
    CallAfter([this, wanted] {
        SetClientSize(wanted);
        m_correcting = false;
    });
}

// ---- Buttons and menus ---------------------------------------------------------------------

void wfHandReplayer::btnTags(wxCommandEvent&)
{
    const int index = currentOrSelected();
    if (index < 0 || index >= hands.getCount())
    {
        wxBell();
        return;
    }
    const HandHistoryDatabase::hand_info& hand = hands[index];
    Array<wxString> items;
    // One tab-separated item per hand: site id, hand number and table type, in that order.
    items.add(wxString::Format("%d\t%s\t%s", hand.site_id, hand.hand_number, hand.table_type));
    // The menu can live on the stack because PopupMenu returns only after it has been dismissed.
    vnTagMenu menu('H', items);
    PopupMenu(&menu);
}

void wfHandReplayer::btnNotes(wxCommandEvent&)
{
    const int index = currentOrSelected();
    if (index < 0 || index >= hands.getCount())
    {
        wxBell();
        return;
    }
    const HandHistoryDatabase::hand_info& hand = hands[index];
    // Each opening gets its own signal, shared with the notes dialog and kept in noteSignal,
    // through which hasNote learns whether the hand has a note.
    noteSignal = SmartPointer<Signal_1<bool>>(new Signal_1<bool>());
    slots.addSlot(
        noteSignal->connect(new Slot_1_MemFunc<wfHandReplayer, bool>(noteSignal.get(), this, &wfHandReplayer::hasNote)));
    wdNotes::openHand(ConnectionManager::inst()->getActiveDatabase(), hand.site_id, hand.hand_number,
                      hand.table_type == "Tournament", this, noteSignal);
}

// Uses the same two icons as loadHand, so the button changes without the hand being loaded again.
void wfHandReplayer::hasNote(bool has)
{
    notesButton->SetBitmap(BitmapManager::inst().getBitmap(has ? "Icons/note_hi.png" : "Icons/note_lo.png"));
    replayer->refreshNotes();
}

// Builds the menu afresh on each call, so the check marks show the current options. The caller
// owns the result and must delete it.
wxMenu* wfHandReplayer::buildOptionsMenu()
{
    wxMenu* menu = new wxMenu();
    auto check = [menu](int id, const char* label, bool on) {
        menu->AppendCheckItem(id, label);
        menu->Check(id, on);
    };
    check(ID_HOLE_CARDS, "Show Known Hole Cards", ReplayerOptions::showKnownHands());
    check(ID_HERO_HOLE_CARDS, "Always Show Hero Hole Cards", ReplayerOptions::showHeroHoleCards());
    check(ID_SHOW_HUD, "Show Hud", ReplayerOptions::showHud());
    check(ID_PREF_SEAT, "Preferred Seat", ReplayerOptions::prefSeatEnabled());
    check(ID_COMBINE_FOLDS, "Combine Folds", ReplayerOptions::combineFolds());
    check(ID_SHOW_EQUITY, "Show Equity", ReplayerOptions::showEquity());
    menu->AppendSeparator();
    check(ID_HISTORICAL_STATS, "Hud Stat Values at Time of Hand", ReplayerOptions::showHistoricalStats());
    check(ID_HERO_LIFETIME_STATS, "Show Hero Lifetime Stats", ReplayerOptions::showHeroLifetimeStats());
    check(ID_CHIPS_IN_BB, "Show Chips in BB", ReplayerOptions::showChipsInBB());
    check(ID_COACH_MODE, "Mask Player Names", ReplayerOptions::showCoachMode());
    menu->AppendSeparator();
    menu->Append(ID_CONFIG_PREF_SEAT, "Configure Preferred Seat");
    menu->Append(ID_HAND_DETAILS, "View Hand Details");
    // With no hand loaded yet, the else branch offers both entries; their handlers return when
    // there is nothing to export.
    if (hands.getCount() == 1)
        menu->Append(ID_EXPORT_VIDEO, "Export Hand to Video");
    else
    {
        menu->Append(ID_EXPORT_VIDEO, "Export Current Hand to Video");
        menu->Append(ID_EXPORT_VIDEO_ALL, "Export All Hands to Video");
    }
    menu->AppendSeparator();
    wxMenu* navigation = new wxMenu();
    // Counting the requested hands as well shows these entries while the list is still loading.
    if (hands.getCount() >= 2 || m_requested >= 2)
    {
        navigation->Append(ID_HAND_GO_BACK, "Previous Hand\tCTRL+LEFT");
        navigation->Append(ID_HAND_GO_FORWARD, "Next Hand\tCTRL+RIGHT");
        navigation->Append(ID_HAND_GO_BACK_HERO, "Previous Hand Hero Played\tSHIFT+LEFT");
        navigation->Append(ID_HAND_GO_FORWARD_HERO, "Next Hand Hero Played\tSHIFT+RIGHT");
        navigation->Append(ID_HAND_GO_BEGIN, "First Hand\tCTRL+SHIFT+UP");
        navigation->Append(ID_HAND_GO_END, "Last Hand\tCTRL+SHIFT+DOWN");
        navigation->AppendSeparator();
    }
    navigation->Append(ID_GO_BACK, "Backward\tLEFT");
    navigation->Append(ID_GO_FORWARD, "Forward\tRIGHT");
    navigation->Append(ID_GO_BEGIN, "Beginning of Hand\tCTRL+UP");
    navigation->Append(ID_GO_END, "End of Hand\tCTRL+DOWN");
    // The submenu now belongs to menu, so deleting menu frees both.
    menu->AppendSubMenu(navigation, "Navigation");
    return menu;
}

void wfHandReplayer::btnOptions(wxCommandEvent&)
{
    wxMenu* menu = buildOptionsMenu();
    const wxRect rect = optionsButton->GetRect();
    // The button's rectangle is relative to the control bar, so the bar's position is added. With
    // the bar at (0, 0), a button at (600, 5) that is 25 high opens the menu at (600, 29).
    PopupMenu(menu, controlBar->GetPosition() + rect.GetBottomLeft());
    delete menu;
}

void wfHandReplayer::menuEquityCalculator(wxCommandEvent&)
{
    replayer->showEquityCalculator();
}

void wfHandReplayer::menuHoleCards(wxCommandEvent&)
{
    // Called without an argument these option functions read the value, and with one they store
    // it; the other toggles work the same way.
    const bool on = !ReplayerOptions::showKnownHands();
    ReplayerOptions::showKnownHands(on);
    replayer->showKnownHoleCards(on);
    // Runs after the table has the new setting, so the equities are worked out with it before the
    // repaint.
    replayer->calculateEquities();
    replayer->Refresh();
}

void wfHandReplayer::menuHeroHoleCards(wxCommandEvent&)
{
    const bool on = !ReplayerOptions::showHeroHoleCards();
    ReplayerOptions::showHeroHoleCards(on);
    // The combo is not touched here; it follows through handDisplayChanged when the table reports
    // a change at the hero's seat.
    replayer->showHeroHoleCards(on);
    replayer->calculateEquities();
    replayer->Refresh();
}

// Switching off shuts the replayer HUD down and ends there. Switching on starts the manager and
// then sends the current hand, which would otherwise wait for the next change of hand.
void wfHandReplayer::menuShowHud(wxCommandEvent&)
{
    if (ReplayerOptions::showHud())
    {
        ReplayerOptions::showHud(false);
        TableManager::replayerShutdown(nullptr);
        return;
    }
    ReplayerOptions::showHud(true);
    TableManager::startup();
    const int index = currentOrSelected();
    if (index >= 0 && index < hands.getCount())
        sendHandToHud(hands[index]);
}

// The table does not change, so only the HUD needs the hand again, and only if it is on and a hand
// is available.
void wfHandReplayer::menuShowHistoricalStats(wxCommandEvent&)
{
    ReplayerOptions::showHistoricalStats(!ReplayerOptions::showHistoricalStats());
    const int index = currentOrSelected();
    if (ReplayerOptions::showHud() && index >= 0 && index < hands.getCount())
        sendHandToHud(hands[index]);
}

void wfHandReplayer::menuShowHeroLifetimeStats(wxCommandEvent&)
{
    ReplayerOptions::showHeroLifetimeStats(!ReplayerOptions::showHeroLifetimeStats());
    const int index = currentOrSelected();
    if (ReplayerOptions::showHud() && index >= 0 && index < hands.getCount())
        sendHandToHud(hands[index]);
}

void wfHandReplayer::menuCoachMode(wxCommandEvent&)
{
    const bool on = !ReplayerOptions::showCoachMode();
    ReplayerOptions::showCoachMode(on);
    // Must come before the HUD and combo updates, as both read the table's coachMode.
    replayer->setCoachMode(on);
    const int index = currentOrSelected();
    if (ReplayerOptions::showHud() && index >= 0 && index < hands.getCount())
        sendHandToHud(hands[index]);
    rebuildCombo();
    replayer->replayHand();
    if (index >= 0 && index < hands.getCount())
        setTitle(hands[index]);
    outerPanel->Layout();
}

void wfHandReplayer::menuHandDetails(wxCommandEvent&)
{
    const int index = currentOrSelected();
    if (index < 0 || index >= hands.getCount())
        return;
    Array<int> siteIds;
    Array<wxString> numbers;
    Array<wxString> types;
    siteIds.add(hands[index].site_id);
    numbers.add(hands[index].hand_number);
    // Cash is the only type passed on as cash; any other table type counts as tourney. The export
    // handlers use the same mapping.
    types.add(hands[index].table_type == "Cash" ? "cash" : "tourney");
    new wfHandDetails(siteIds, numbers, types);
}

void wfHandReplayer::menuExportVideo(wxCommandEvent&)
{
    const int index = currentOrSelected();
    if (index < 0 || index >= hands.getCount())
        return;
    Array<int> siteIds;
    Array<wxString> numbers;
    Array<wxString> types;
    siteIds.add(hands[index].site_id);
    numbers.add(hands[index].hand_number);
    types.add(hands[index].table_type == "Cash" ? "cash" : "tourney");
    new wdVideoParams(this, siteIds, numbers, types);
}

// Covers the hands loaded so far. The three arrays run in parallel, so entry i of each describes
// the same hand.
void wfHandReplayer::menuExportVideoAll(wxCommandEvent&)
{
    if (hands.isEmpty())
        return;
    Array<int> siteIds;
    Array<wxString> numbers;
    Array<wxString> types;
    for (int i = 0; i < hands.getCount(); ++i)
    {
        siteIds.add(hands[i].site_id);
        numbers.add(hands[i].hand_number);
        types.add(hands[i].table_type == "Cash" ? "cash" : "tourney");
    }
    new wdVideoParams(this, siteIds, numbers, types);
}

void wfHandReplayer::menuICMCalculator(wxCommandEvent&)
{
    replayer->showICMCalculator();
}

void wfHandReplayer::menuShowChipsInBB(wxCommandEvent&)
{
    const bool on = !ReplayerOptions::showChipsInBB();
    ReplayerOptions::showChipsInBB(on);
    replayer->setDisplayChipsInBB(on);
    replayer->Refresh();
    // Refresh only marks the table for repainting; Update paints it straight away.
    replayer->Update();
}

// A stored seat of 0 means none has been chosen for this table size, so turning the option on then
// opens the dialog. Cancelling leaves the table and HUD untouched. In the other cases the flag is
// simply switched.
void wfHandReplayer::menuPrefSeat(wxCommandEvent&)
{
    const int size = tableSeatCount();
    const bool turningOn = !ReplayerOptions::prefSeatEnabled();
    if (turningOn && ReplayerOptions::prefSeat(size) == 0)
    {
        int result = 0;
        // When set, this function stands in for the modal dialog; it must return wxID_OK for the
        // change to go ahead.
        if (sm_prefSeatDialog)
            result = sm_prefSeatDialog(this, size);
        else
        {
            wdReplayerOptions dialog(this, size);
            result = dialog.ShowModal();
        }
        if (result != wxID_OK)
            return;
    }
    else
        ReplayerOptions::prefSeatEnabled(turningOn);
    replayer->refresh();
    bounceHud();
}

void wfHandReplayer::menuConfigPrefSeat(wxCommandEvent&)
{
    const int size = tableSeatCount();
    // Read before the dialog runs, so that OK without a change causes no refresh. Moving from seat
    // 3 to 5 redraws the table and resends the hand; confirming seat 3 does neither.
    const int seat = ReplayerOptions::prefSeat(size);
    const bool enabled = ReplayerOptions::prefSeatEnabled();
    int result = 0;
    if (sm_prefSeatDialog)
        result = sm_prefSeatDialog(this, size);
    else
    {
        wdReplayerOptions dialog(this, size);
        result = dialog.ShowModal();
    }
    if (result == wxID_OK && (seat != ReplayerOptions::prefSeat(size) || enabled != ReplayerOptions::prefSeatEnabled()))
    {
        ReplayerOptions::prefSeatEnabled(ReplayerOptions::prefSeatEnabled());
        replayer->refresh();
        bounceHud();
    }
}

// Resets the HUD's replayer before sending the hand again, where the stat toggles merely resend.
// The reset is skipped while the manager is not running.
void wfHandReplayer::bounceHud()
{
    if (!ReplayerOptions::showHud())
        return;
    const int index = currentOrSelected();
    if (index < 0 || index >= hands.getCount())
        return;
    if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
        HudTableManager::resetReplayer();
    sendHandToHud(hands[index]);
}

void wfHandReplayer::menuCombineFolds(wxCommandEvent&)
{
    ReplayerOptions::combineFolds(!ReplayerOptions::combineFolds());
}

void wfHandReplayer::menuShowEquity(wxCommandEvent&)
{
    ReplayerOptions::showEquity(!ReplayerOptions::showEquity());
    replayer->calculateEquities();
    replayer->Refresh();
}

void wfHandReplayer::cmbHand(wxCommandEvent&)
{
    loadHand(handCombo->GetSelection());
}

void wfHandReplayer::btnFirstHand(wxCommandEvent&)
{
    loadHand(0);
}

// At the first hand this asks for -1, which loadHand ignores.
void wfHandReplayer::btnPrevHand(wxCommandEvent&)
{
    loadHand(handCombo->GetSelection() - 1);
}

// Before anything has loaded, currentHand is negative; at the last hand the sum equals the hand
// count and loadHand ignores it.
void wfHandReplayer::btnNextHand(wxCommandEvent&)
{
    loadHand(currentHand + 1);
}

// An empty list gives -1, which loadHand ignores too.
void wfHandReplayer::btnLastHand(wxCommandEvent&)
{
    loadHand(hands.getCount() - 1);
}

void wfHandReplayer::menuGoBack(wxCommandEvent&)
{
    replayer->moveBackward();
}

void wfHandReplayer::menuGoForward(wxCommandEvent&)
{
    replayer->moveForward();
}

void wfHandReplayer::menuGoEnd(wxCommandEvent&)
{
    replayer->moveEnd();
}

void wfHandReplayer::menuGoBegin(wxCommandEvent&)
{
    replayer->moveBegin();
}

// The menu entries and shortcuts for changing hands forward to the button handlers, so they share
// the same limits and also work when no buttons were made.
void wfHandReplayer::menuHandGoBack(wxCommandEvent& event)
{
    btnPrevHand(event);
}

void wfHandReplayer::menuHandGoForward(wxCommandEvent& event)
{
    btnNextHand(event);
}

// Looks backwards for the nearest hand that passes heroPlayed. From hand 5, with the hero folding
// in 4 and 3 but playing 2, it loads 2. If none qualifies, the current hand stays.
void wfHandReplayer::menuHandGoBackHero(wxCommandEvent&)
{
    for (int i = handCombo->GetSelection() - 1; i >= 0; --i)
        if (heroPlayed(hands[i]))
        {
            loadHand(i);
            return;
        }
}

// The same search going forwards from the loaded hand, up to the last hand received so far.
void wfHandReplayer::menuHandGoForwardHero(wxCommandEvent&)
{
    for (int i = currentHand + 1; i < hands.getCount(); ++i)
        if (heroPlayed(hands[i]))
        {
            loadHand(i);
            return;
        }
}

void wfHandReplayer::menuHandGoEnd(wxCommandEvent& event)
{
    btnLastHand(event);
}

void wfHandReplayer::menuHandGoBegin(wxCommandEvent& event)
{
    btnFirstHand(event);
}

void wfHandReplayer::menuHandGoFlop(wxCommandEvent&)
{
    replayer->moveToFlop();
}

void wfHandReplayer::menuHandGoTurn(wxCommandEvent&)
{
    replayer->moveToTurn();
}

void wfHandReplayer::menuHandGoRiver(wxCommandEvent&)
{
    replayer->moveToRiver();
}

// Stores the speed as well as applying it, because init reads the stored value when the next
// window opens.
void wfHandReplayer::sldSlider(wxCommandEvent&)
{
    ReplayerOptions::playbackSpeed(speedSlider->GetValue());
    replayer->setSpeed(speedSlider->GetValue());
}
