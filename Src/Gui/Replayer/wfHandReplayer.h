#pragma once

#include <functional>
#include <mutex>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/WindowFrame.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class vnImageButton;
class vnReplayer;
class vnReportComboBoxHands;
class wfHandDetailsPopulator;
class wxButton;
class wxMenu;
class wxPanel;
class wxSlider;

// The registration of one hand shown in one replayer window: windows that show the same
// hand are numbered from 1, a freed number is taken again first.
class ReplayerHand
{
public:
    ReplayerHand(int siteId, const wxString& handNumber);
    ~ReplayerHand();
    ReplayerHand(const ReplayerHand&) = delete;
    ReplayerHand& operator=(const ReplayerHand&) = delete;

    int getInstance() const { return instance; }

    struct entry
    {
        int siteId = 0;
        wxString handNumber;
        Array<int> numbers;
    };
    static Array<entry> sm_replayerHands;
    static std::mutex sm_cs;

private:
    int siteId;
    wxString handNumber;
    int instance = 1;
};

// The free-standing window in which the user replays stored hands: the hand list and its
// navigation, the replayer table, the playback speed, the hand's tags and note, the
// options menu of the replayer settings, and the hand-off of the shown hand to the HUD.
// Opened with three parallel lists (site ids, hand numbers, game types); the caller keeps
// no reference, the window shows itself and lives until the user closes it. GUI thread.
class wfHandReplayer : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    // Where a hand starts: street 1 flop, 2 turn, 3 river (else none), then `action`
    // forward steps.
    struct ReplayOptions
    {
        int street = 0;
        int action = 0;
    };

    enum
    {
        ID_PANEL = 10491,
        ID_TAGS = 10492,
        ID_NOTES = 10493,
        ID_OPTIONS = 10494,
        ID_EQUITY_CALCULATOR = 10495,
        ID_HOLE_CARDS = 10496,
        ID_HERO_HOLE_CARDS = 10497,
        ID_SHOW_HUD = 10498,
        ID_HISTORICAL_STATS = 10499,
        ID_HERO_LIFETIME_STATS = 10500,
        ID_COACH_MODE = 10501,
        ID_HAND_DETAILS = 10502,
        ID_EXPORT_VIDEO = 10503,
        ID_EXPORT_VIDEO_ALL = 10504,
        ID_ICM_CALCULATOR = 10505,
        ID_CHIPS_IN_BB = 10506,
        ID_PREF_SEAT = 10507,
        ID_CONFIG_PREF_SEAT = 10508,
        ID_COMBINE_FOLDS = 10509,
        ID_SHOW_EQUITY = 10510,
        ID_HAND_COMBO = 10511,
        ID_FIRST_HAND = 10512,
        ID_PREV_HAND = 10513,
        ID_NEXT_HAND = 10514,
        ID_LAST_HAND = 10515,
        ID_GO_BACK = 10516,
        ID_GO_FORWARD = 10517,
        ID_GO_END = 10518,
        ID_GO_BEGIN = 10519,
        ID_HAND_GO_BACK = 10520,
        ID_HAND_GO_FORWARD = 10521,
        ID_HAND_GO_BACK_HERO = 10522,
        ID_HAND_GO_FORWARD_HERO = 10523,
        ID_HAND_GO_END = 10524,
        ID_HAND_GO_BEGIN = 10525,
        ID_HAND_GO_FLOP = 10526,
        ID_HAND_GO_TURN = 10527,
        ID_HAND_GO_RIVER = 10528,
    };

    static constexpr int kMaxHands = 1000;

    wfHandReplayer(const Array<int>& siteIds, const Array<wxString>& handNumbers, const Array<wxString>& gameTypes,
                   bool tourney, Array<ReplayOptions> options);
    ~wfHandReplayer() override;

    void setLaunchedByApp(const wxString& name);
    // The seats' centre points of the shown table, in theme coordinates.
    Array<wxPoint> getCenterPoints();

    void addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last);
    void addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> hands, bool last);
    void loadHand(int index);
    virtual void createReplayerPanel(wxPanel* parent, bool tourney);
    virtual void setTitle(const HandHistoryDatabase::hand_info& hand);
    void postProcess() override;

    void hasNote(bool has);
    void bounceHud();
    void playEnded();
    void handDisplayChanged(int seat);
    void setHandCombo(const HandHistoryDatabase::hand_info& hand);
    void checkButtons();
    // The options menu as btnOptions shows it (the caller deletes it).
    wxMenu* buildOptionsMenu();
    // Whether the hero played the hand (acted before the flop beyond a forced post).
    static bool heroPlayed(const HandHistoryDatabase::hand_info& hand);

    void btnTags(wxCommandEvent& event);
    void btnNotes(wxCommandEvent& event);
    void btnOptions(wxCommandEvent& event);
    void menuEquityCalculator(wxCommandEvent& event);
    void menuHoleCards(wxCommandEvent& event);
    void menuHeroHoleCards(wxCommandEvent& event);
    void menuShowHud(wxCommandEvent& event);
    void menuShowHistoricalStats(wxCommandEvent& event);
    void menuShowHeroLifetimeStats(wxCommandEvent& event);
    void menuCoachMode(wxCommandEvent& event);
    void menuHandDetails(wxCommandEvent& event);
    void menuExportVideo(wxCommandEvent& event);
    void menuExportVideoAll(wxCommandEvent& event);
    void menuICMCalculator(wxCommandEvent& event);
    void menuShowChipsInBB(wxCommandEvent& event);
    void menuPrefSeat(wxCommandEvent& event);
    void menuConfigPrefSeat(wxCommandEvent& event);
    void menuCombineFolds(wxCommandEvent& event);
    void menuShowEquity(wxCommandEvent& event);
    void cmbHand(wxCommandEvent& event);
    void btnFirstHand(wxCommandEvent& event);
    void btnPrevHand(wxCommandEvent& event);
    void btnNextHand(wxCommandEvent& event);
    void btnLastHand(wxCommandEvent& event);
    void menuGoBack(wxCommandEvent& event);
    void menuGoForward(wxCommandEvent& event);
    void menuGoEnd(wxCommandEvent& event);
    void menuGoBegin(wxCommandEvent& event);
    void menuHandGoBack(wxCommandEvent& event);
    void menuHandGoForward(wxCommandEvent& event);
    void menuHandGoBackHero(wxCommandEvent& event);
    void menuHandGoForwardHero(wxCommandEvent& event);
    void menuHandGoEnd(wxCommandEvent& event);
    void menuHandGoBegin(wxCommandEvent& event);
    void menuHandGoFlop(wxCommandEvent& event);
    void menuHandGoTurn(wxCommandEvent& event);
    void menuHandGoRiver(wxCommandEvent& event);
    void sldSlider(wxCommandEvent& event);
    void winSizing(wxSizeEvent& event);

    // The preferred-seat dialog's run; tests answer it (5100 OK, 5101 Cancel).
    static std::function<int(wxWindow* parent, int tableSize)> sm_prefSeatDialog;

    // Makes the replayer of tournament hands, the one with ICM analysis, which lives above
    // this library; the program installs it at start. Unset: the plain replayer.
    using TourneyReplayerFactory = std::function<vnReplayer*(wxWindow* parent)>;
    static void setTourneyReplayerFactory(TourneyReplayerFactory factory);

    // For tests.
    vnReplayer* getReplayer() const { return replayer; }
    const Array<HandHistoryDatabase::hand_info>& getHands() const { return hands; }
    int getCurrentHand() const { return currentHand; }
    vnReportComboBoxHands* getHandCombo() const { return handCombo; }
    int requestedCount() const { return m_requested; }
    bool isTournamentWindow() const { return m_tourney; }
    bool hasHandButtons() const { return firstButton != nullptr; }
    bool isLoadComplete() const { return loadComplete; }
    const Array<ReplayOptions>& getReplayOptions() const { return replayOptions; }
    // The client size a drag to `proposed` is corrected to (from the size before it).
    wxSize correctedSize(const wxSize& proposed) const;
    wxSize correctedSize(const wxSize& proposed, const wxSize& current) const;

private:
    void init(const Array<int>& siteIds, const Array<wxString>& handNumbers, const Array<wxString>& gameTypes,
              bool tourney, Array<ReplayOptions> options);
    void rebuildCombo();
    void sendHandToHud(const HandHistoryDatabase::hand_info& hand);
    int currentOrSelected() const;
    int tableSeatCount();

    vnReplayer* replayer = nullptr;
    SmartPointer<wfHandDetailsPopulator> populator;
    SmartPointer<ReplayerHand> replayerHand;
    Array<HandHistoryDatabase::hand_info> hands;
    Array<ReplayOptions> replayOptions;
    int currentHand = -1;
    int controlBarHeight = 0;
    double heightPerWidth = 0.0;
    double widthPerHeight = 0.0;
    wxString launchedByApp;
    wxPanel* outerPanel = nullptr;
    wxPanel* controlBar = nullptr;
    vnReportComboBoxHands* handCombo = nullptr;
    vnImageButton* firstButton = nullptr;
    vnImageButton* prevButton = nullptr;
    vnImageButton* nextButton = nullptr;
    vnImageButton* lastButton = nullptr;
    wxButton* tagsButton = nullptr;
    wxButton* notesButton = nullptr;
    wxButton* optionsButton = nullptr;
    wxSlider* speedSlider = nullptr;
    SmartPointer<Signal_1<bool>> noteSignal;
    SlotContainer slots;
    bool loadComplete = false;
    int m_requested = 0;
    bool m_tourney = false;
    bool m_comboHidesCards = false;
    bool m_correcting = false;
    wxSize m_lastClient;
};
