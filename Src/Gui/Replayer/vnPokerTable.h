#pragma once

#include <unordered_map>
#include <utility>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Gui/WindowBase.h"

class XPathExpression;
class vnTextCtrl;
class vnHtmlToolTip;

// The poker table on which stored hands are replayed. Three layers live in this class:
//
// - The theme layout: `load` reads "Replayer.xml" of the chosen replayer theme (the folder
//   "Replayer" that wxThemeFile finds for the table's theme kind) into the layout members:
//   background and table images, chips, fonts, colours, the places of every text and the
//   seat layouts. Every position and size is in pixels of the background image, origin at
//   its top left corner ("theme coordinates"). Derived classes read further elements of
//   the same file in `extraXmlProcessing` (the replayer's playback buttons).
// - The model: players keyed by the stored hand's seat number, the seat mapping (which hand
//   seat sits at which position of the active layout), the preferred-seat rotation, boards,
//   nine pot slots (0 the main pot), rake, the odds and total-pot texts and the action log.
//   No setter repaints: the replay refreshes after each step, and only the expiry of an
//   action word repaints by itself.
// - The drawing: `drawTable` paints the current model into a graphics context of any size,
//   scaled by one uniform factor (the smaller of the two size ratios) and centred, with
//   black bars where the proportions differ. The window's paint handler passes its own
//   size; the video recorder passes the size of its frame bitmap.
//
// Threading: GUI thread only, without locks (the paint, the action timer, the replay's
// calls and the recorder's frame rendering all run there).
//
// Members are public: the replayer classes derived from this one, the recorder and the HUD
// hand-off read them directly.
class vnPokerTable : public WindowBase
{
    wxDECLARE_EVENT_TABLE();

public:
    // What a winner collected.
    struct payout
    {
        double amount = 0.0;
        double fee = 0.0;
        int marker = 0;
    };

    // Everything the theme says about one seat of one layout. The first four arrays run in
    // parallel: entry i describes the seat's image number i + 1.
    struct seat_info
    {
        Array<wxBitmap> images;
        Array<wxBitmap> activeImages;
        Array<wxPoint> imagePositions;
        Array<bool> showEmpty;
        wxBitmap dealerImage;
        wxPoint dealerPosition;
        wxPoint namePosition;
        wxString nameAlign;
        wxColour nameColour = *wxBLACK;
        wxColour nameActiveColour = *wxBLACK;
        int nameMaxWidth = 0;
        wxPoint winPercentPosition;
        wxString winPercentAlign;
        wxColour winPercentColour = *wxBLACK;
        wxPoint stackPosition;
        wxString stackAlign;
        wxColour stackColour = *wxBLACK;
        wxColour stackActiveColour = *wxBLACK;
        wxBitmap downCardsImage2;
        wxBitmap downCardsImage4;
        wxPoint downCardsPosition2;
        wxPoint downCardsPosition4;
        double downCardsScale2 = 1.0;
        double downCardsScale4 = 1.0;
        wxPoint betPosition;
        int betAlign = 0;
        wxColour betColour = *wxWHITE;
        wxPoint holdemCardsPosition;
        wxPoint omahaCardsPosition;
        // 0 stacked, 1 layered, 2 side by side, 3 fixed positions; a missing or unknown
        // word reads as side by side.
        int holdemCardsArrangement = 2;
        int omahaCardsArrangement = 2;
        int holdemCardsSpacing = 0;
        int omahaCardsSpacing = 0;
        Array<wxPoint> holdemCardPositions; // always two entries
        Array<wxPoint> omahaCardPositions;  // always four entries
        double holdemCardsScale = 1.0;
        double omahaCardsScale = 1.0;
    };

    // One seat layout: `count` from the file, one seat_info per seat (empty when count <= 0).
    struct layout_info
    {
        int count = 0;
        Array<seat_info> seats;
    };

    struct chip_info
    {
        double value = 0.0;
        wxBitmap image;
    };

    // Where a player's hole cards were drawn (theme coordinates).
    struct card_region
    {
        wxRect rect;
        bool flag = false;
        int playerIndex = 0;
    };

    // One seated player.
    struct table_player
    {
        int seat = 0;
        wxString name;
        wxString extra;
        double stack = 0.0;
        bool downCards = false;
        Array<wxString> holeCards;
        double bet = 0.0;
        wxString action;
        int actionExpiry = 0;
        double equity = 0.0;
        bool hideCards = false;
        vnPokerTable::payout payout;
    };

    // themeKind: 1 card deck, 2 replayer theme, 3 ICM quiz theme.
    vnPokerTable(const wxString& name, wxWindow* parent, int themeKind, int id = wxID_ANY);
    ~vnPokerTable() override;

    // ---- Theme layout --------------------------------------------------------------------
    // Reads the theme's layout file, calls extraXmlProcessing and sizes the window to the
    // background (also its minimum size). Called once per table after construction. A
    // missing or malformed file is logged and leaves the table as constructed.
    void load();
    // Hook for derived classes: `xml` is the parsed layout file, `themeDir` the theme
    // folder without a trailing separator.
    virtual void extraXmlProcessing(XPathExpression& xml, const wxString& themeDir);

    // Text forms of the layout file: "x,y"; "w,h"; "right|bottom" style flags; "RRGGBB".
    static wxPoint parsePoint(const wxString& text);
    static wxSize parseSize(const wxString& text);
    static int parseAlign(const wxString& text);
    static wxColour parseColor(const wxString& text);

    // The theme folder the last load read (without a trailing separator).
    const wxString& getThemeDir() const { return m_themeDir; }

    // ---- Seats ---------------------------------------------------------------------------
    void setSeatMapping(const Array<int>& mapping);
    int getPreferredSeat();
    void setHero(int heroSeat);
    int getRotatedSeat(int seat);

    // ---- Players -------------------------------------------------------------------------
    void setPlayer(int seat, const wxString& name, double stack);
    void removePlayer(int seat);
    void setPlayerName(int seat, const wxString& name);
    void setPlayerExtra(int seat, const wxString& text);
    void setPlayerStack(int seat, double stack);
    double getPlayerStack(int seat);
    void setPlayerBet(int seat, double bet);
    double getPlayerBet(int seat);
    void setPlayerDownCards(int seat, bool downCards);
    void setPlayerHideCards(int seat, bool hide);
    bool getPlayerHideCards(int seat);
    void setPlayerPayout(int seat, const payout& value);
    void setPlayerHoleCards(int seat, const Array<wxString>& cards);
    void setPlayerEquity(int seat, double equity);
    void setPlayerAction(int seat, const wxString& word);
    void clearPlayerActions();
    void setPlayerDealer(int seat);
    void setActivePlayer(int seat);
    void setNumHoleCards(int count);

    // ---- Board, pots and texts -----------------------------------------------------------
    void setBoard(const Array<wxString>& cards, int boardIndex);
    void setPot(double amount, int slot, const wxString& tipHtml);
    void clearAllPots();
    void setRake(double amount);
    void setPotOdds(double pot, double potToWin, double toCall);
    wxString formatChips(double amount);
    void setBBValue(double value);
    double getBBValue();
    void setDisplayChipsInBB(bool inBB);
    void setCurrencySymbol(const wxString& symbol);
    void addActionMessage(const wxString& text);
    void clearActionMessages();

    // ---- Drawing and the operations that go with it --------------------------------------
    void drawTable(wxGraphicsContext* gc, const wxSize& size);
    void drawChipAmount(wxGraphicsContext* gc, double amount, const wxPoint& anchor, int alignFlags);
    void drawCards(wxGraphicsContext* gc, int arrangement, int spacing, const wxPoint& centre,
                   const Array<wxPoint>& positions, double scale, const Array<wxString>& cards, int playerIndex,
                   bool recordRegions);
    static wxBitmap getCardImage(Array<wxBitmap>& cache, const wxString& card);
    static void drawAlignedText(wxGraphicsContext* gc, const wxString& text, const wxString& alignWord, int x, int y);
    static void drawAlignedText(wxGraphicsContext* gc, const wxString& text, int alignFlags, int x, int y);
    const layout_info& getActiveLayout();
    double getPotSums();
    int getActivePlayer();
    bool playerHasCards(int playerIndex);
    bool playerHasHoleCards(int playerIndex);
    // Per hand seat number n, entry n - 1: the seat's centre point in theme coordinates.
    Array<wxPoint> getCenterPoints();
    // Expires action words; `now` in vnxGetTime milliseconds, or -1 to expire all at once.
    // Returns the number of players whose word was pending when called.
    int advanceTimer(long now);
    // Removes an awarded pot; false (pots unchanged) when no slot fits.
    bool clearPot(double amount);

    // ---- Event handlers ------------------------------------------------------------------
    void winSize(wxSizeEvent& event);
    void winPaint(wxPaintEvent& event);
    void winTimer(wxTimerEvent& event);

    // ---- Members, in this order ----------------------------------------------------------
    bool videoMode = false;
    double scale = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int themeKind = 2;
    wxBitmap backgroundImage;
    wxBitmap tableImage;
    wxPoint tablePosition;
    int potCount = 0;
    wxFont namesFont;
    wxFont stacksFont;
    wxFont oddsFont;
    wxFont totalPotFont;
    wxColour oddsColour = *wxBLACK;
    wxColour totalPotColour = *wxBLACK;
    Array<layout_info> layouts;
    int activeLayout = 0;
    Array<chip_info> chips;
    Array<wxBitmap> cardImages;
    Array<card_region> downCardRegions;
    wxPoint rakePosition;
    int rakeAlign = 0;
    wxPoint potPosition;
    int potAlign = 0;
    wxColour potColour = *wxWHITE;
    wxPoint oddsPosition;
    int oddsAlign = 0;
    wxPoint totalPotPosition;
    int totalPotAlign = 0;
    wxPoint boardPosition;
    double boardScale = 1.0;
    wxPoint watermarkPosition;
    wxBitmap watermarkImage;
    double watermarkScale = 1.0;
    Array<table_player> players;
    int dealerSeat = 0;
    Array<Array<wxString>> boards;
    double potAmounts[9] = {};
    int potSeats[9] = {};
    wxString potTips[9];
    wxRect potRects[9];
    vnHtmlToolTip* potTip = nullptr;
    double rake = 0.0;
    int activePlayer = 0;
    int numHoleCards = 2;
    wxString oddsText;
    wxString totalPotText;
    wxString currencySymbol = "$";
    Array<int> seatMapping;
    int usedSeatCount = 0;
    wxTimer actionTimer;
    wxPoint actionTextPosition;
    wxSize actionTextSize;
    vnTextCtrl* actionLog = nullptr;
    double bbValue = 0.0;
    bool showChipsInBB = false;
    int preferredSeat = 0;
    int seatRotation = 0;

private:
    // Drawing caches, for speed only (what is drawn does not depend on them): every image
    // converted once into the graphics renderer's form, and the background and table
    // image composed once per target size, so that a frame does not scale them again.
    void drawImage(wxGraphicsContext* gc, const wxBitmap& image, double x, double y, double width, double height);
    void drawImage(wxGraphicsContext* gc, const wxBitmap& image, const wxPoint& at);
    void drawStaticLayer(wxGraphicsContext* gc, const wxSize& size);
    std::unordered_map<const void*, std::pair<wxBitmap, wxGraphicsBitmap>> m_graphicsBitmaps;
    wxGraphicsRenderer* m_graphicsRenderer = nullptr;
    wxGraphicsBitmap m_staticLayer;
    wxSize m_staticLayerSize;
    wxBitmap m_staticLayerBackground;
    wxBitmap m_staticLayerTable;
    wxPoint m_staticLayerTablePosition;

    table_player* findPlayer(int seat);
    int ordinalOf(int position) const;
    seat_info readSeat(XPathExpression& xml, const wxString& themeDir, int layout, int seat);
    void drawBoards(wxGraphicsContext* gc, bool& stop);
    void drawSeats(wxGraphicsContext* gc, double& runningSum);
    void drawPots(wxGraphicsContext* gc);
    wxString m_themeDir;
};
