#pragma once

#include <wx/timer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/Replayer/vnPokerTable.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class vnImageButton;
class vnHtmlToolTip;

// The hand replayer control: a poker table that takes one finished hand, turns its stored
// hand record text into a replay script (one element of the text per line) and moves
// through it step by step, with notes, equities and the theme's playback buttons. A
// backward move never undoes lines: it resets the table and executes the script again
// from its first line. GUI thread only; the equities are computed inside each move.
class vnReplayer : public vnPokerTable
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_NEXT = 10726;
    static constexpr int ID_PREV = 10727;
    static constexpr int ID_PLAY = 10728;
    static constexpr int ID_PAUSE = 10729;
    static constexpr int ID_BEGINNING = 10730;
    static constexpr int ID_END = 10731;
    static constexpr int ID_FLOP = 10732;
    static constexpr int ID_TURN = 10733;
    static constexpr int ID_RIVER = 10734;
    static constexpr int ID_TIMER = 10735;

    // One playback button of the theme: the window (a child of the control) and its
    // place in theme coordinates.
    struct theme_button
    {
        vnImageButton* button = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // One player taken into an equity calculation.
    struct equity_player
    {
        int seat = 0;
        double equity = 0.0;
        Array<wxString> holeCards;
    };

    vnReplayer(const wxString& name, wxWindow* parent, int id, int themeKind);
    ~vnReplayer() override;

    // ---- The script ----------------------------------------------------------------------
    // Loads a hand and shows its opening step; street 1, 2 or 3 then jumps to the flop,
    // turn or river, and `steps` forward steps follow.
    virtual void replay(const HandHistoryDatabase::hand_info& hand, int street, int steps);
    // The big bet of the loaded hand (also given to the table).
    double retrieveBigBet();
    virtual wxString getPlayerDisplayName(const HandHistoryDatabase::player_info& player);
    virtual void showICMCalculator();

    // ---- Execution and playback ----------------------------------------------------------
    // Executes script lines [from, to) (to cut to the script length); leaves lineIndex.
    virtual void executeLines(int from, int to);
    virtual void refresh();
    void moveForward();
    void moveBackward();
    void moveBegin();
    void moveEnd();
    void moveToFlop();
    void moveToTurn();
    void moveToRiver();
    void play();
    void setSpeed(int speed);
    void replayHand();
    int getHeroSeat();
    void flushAntes(int seat);
    void setSidePots(const wxString& sidePots, const wxString& potTotal, const wxString& street);
    wxString peekLineStartsWith(const wxString& prefix);

    void btnNextAction(wxCommandEvent& event);
    void btnPrevAction(wxCommandEvent& event);
    void btnPlay(wxCommandEvent& event);
    void btnPause(wxCommandEvent& event);
    void btnBeginning(wxCommandEvent& event);
    void btnEnd(wxCommandEvent& event);
    void btnFlop(wxCommandEvent& event);
    void btnTurn(wxCommandEvent& event);
    void btnRiver(wxCommandEvent& event);
    void tmrPlayBack(wxTimerEvent& event);
    void motion(wxMouseEvent& event);
    void buttonUp(wxMouseEvent& event);
    void winSize(wxSizeEvent& event);

    // ---- Notes, equities, buttons and display toggles ------------------------------------
    void loadNotes();
    void refreshNotes();
    void displayNotes(const Array<wxString>& lines);
    void jackpotMessage();
    void calculateEquities();
    void extraXmlProcessing(XPathExpression& xml, const wxString& themeDir) override;
    // Makes an image button of the theme at its place in theme coordinates and lists it
    // with the theme buttons, which follow the table when it is scaled. With
    // cutBackground the button is drawn over the part of the table's background it covers.
    vnImageButton* addThemeButton(int id, const wxBitmap& normal, const wxBitmap& pressed, const wxPoint& position,
                                  bool cutBackground);
    virtual void convertAmt(wxString& amount);
    void showEquityCalculator();
    virtual void enableButtons(bool enable);
    void showKnownHoleCards(bool show);
    void showHeroHoleCards(bool show);
    void maskHeroName(bool mask);
    void maskVillainNames(bool mask);
    void setCoachMode(bool on);
    void updatePlayerNames();
    void showChipsInBBDisplay(bool inBB);

    // A note line with every "<" that opens no known tag written as "&lt;".
    static wxString escapeNoteLine(const wxString& line);
    // The value of an attribute of a script line (empty when absent).
    static wxString attribute(const wxString& line, const wxString& name);
    static wxString attribute(const wxString& line, const char* name);
    // The coach-mode name: "Hero" for the hero, else "Villain %d" numbered by first use.
    static wxString coachModeName(const wxString& name, bool hero);
    // The timer period of the current speed.
    int playbackPeriod() const { return 250 * (speedDelay + 1); }
    bool isPlaying() const { return playTimer.IsRunning(); }

    // ---- State, in this order --------------------------------------------------------------
    HandHistoryDatabase::hand_info handInfo;
    Array<wxString> actionLines;
    int lineIndex = 0;
    int startLine = 0;
    double anteTotal = 0.0;
    double jackpotAmount = 0.0;
    int actionStart = 0;
    bool notesSuppressed = false;
    bool isTournament = false;
    bool showKnownCards = false;
    bool maskHero = false;
    bool maskVillains = false;
    bool coachMode = false;
    bool showHeroCards = true;
    Array<equity_player> equityPlayers;
    Array<wxString> preflopNotes;
    Array<wxString> flopNotes;
    Array<wxString> turnNotes;
    Array<wxString> riverNotes;
    Array<wxString> returnedLines;
    wxTimer playTimer;
    int speedDelay = 5;
    Array<theme_button> themeButtons;
    Signal_0 m_sigPlayEnded;
    Signal_1<int> m_sigCardsShownChanged;
    vnHtmlToolTip* buttonTip = nullptr;
    // The texts of the notification popups opened, for tests (newest last).
    Array<wxString> shownNotes;

private:
    // The index in handInfo.players of the first player with exactly this name, or -1.
    int handPlayerIndex(const wxString& name) const;
    // The table record of a seat, or null.
    table_player* seatRecord(int seat);
    void executeLine(int i, bool& skipTail);
    void commonTail(int i);
    void redraw();
    // An action message: gathered while executeLines runs and given to the log at once
    // at its end (one change of the log's text per move), else added at once.
    void postMessage(const wxString& text);
    void flushMessages();
    bool m_gathering = false;
    // The chips-in-big-blinds setting, read once per executeLines (-1: read it each time).
    int m_chipsInBB = -1;
    wxString m_gathered;
};
