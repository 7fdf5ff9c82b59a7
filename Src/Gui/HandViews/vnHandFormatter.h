#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

// One stored hand and the database it comes from, with the walk over its hand record text
// and the ways the hand leaves the program (plain text, forum markup, the site's own text).
//
// The walk (parseUsing) reads the hand record text line by line and calls one operation
// of a HandFormatter for every hand event, in the order of the text; each output form is
// a HandFormatter of its own (TextHandFormatter, ForumHandFormatter, HtmlHandFormatter),
// whose getResult gives the finished text after the walk.
class vnHandFormatter
{
public:
    // The kinds of a copy; the value travels as one byte in the HUD program's request.
    enum copy_type_e
    {
        COPY_FORUM = 0,
        COPY_CLIPBOARD = 1,
        COPY_RAW = 2,
    };

    class HandFormatter
    {
    public:
        explicit HandFormatter(const wxString& database);
        virtual ~HandFormatter();

        virtual wxString getResult() = 0;
        virtual void onSite(wxString site) = 0;
        // Sets tournament, gameType and bigBlind; derived formatters call it from theirs.
        virtual void onGame(wxString gameType, wxString tableType, wxString limit, int playerCount,
                            double bigBlindUnit);
        virtual void onPlayer(wxString name, int seat, int position, bool winner, bool hero, double chips,
                              wxString finalHand, wxString finalHand2, bool smallBlindSeated) = 0;
        virtual void onStartingPot(double amount) = 0;
        virtual void onPostAnte(wxString player, bool allIn, double amount) = 0;
        virtual void onAntes(int playerCount, double amount) = 0;
        virtual void onPostSmallBlind(wxString player, bool allIn, double amount) = 0;
        virtual void onPostBigBlind(wxString player, bool allIn, double amount) = 0;
        virtual void onPostDeadBlind(wxString player, bool allIn, double amount) = 0;
        virtual void onStraddle(wxString player, bool allIn, double amount) = 0;
        virtual void onPayout(wxString player, double amount, double fee) = 0;
        virtual void onJackpotContribution(wxString player, double amount) = 0;
        virtual void onBlindsPosted() = 0;
        virtual void onRaise(wxString player, bool allIn, double amount) = 0;
        virtual void onCall(wxString player, bool allIn, double amount) = 0;
        virtual void onBet(wxString player, bool allIn, double amount) = 0;
        virtual void onFold(wxString player) = 0;
        virtual void onCheck(wxString player) = 0;
        virtual void onPreflop(wxString cards, wxString player, double pot) = 0;
        virtual void onFlop(wxString cards, int players, int board, double pot) = 0;
        virtual void onTurn(wxString cards, int players, int board, double pot) = 0;
        virtual void onRiver(wxString cards, int players, int board, double pot) = 0;
        virtual wxString formatEquity(double equity) = 0;
        virtual void onNote(const wxString& text) = 0;
        virtual void onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                                const Array<double>& equities2, const Array<double>& potSizes,
                                const Array<double>& potEquities, const Array<double>& potEquities2,
                                int allInCount) = 0;
        virtual void onWinner(wxString player, double amount, double rake) = 0;
        virtual void onRake(double rake) = 0;
        virtual void onMessage(const wxString& player, const wxString& text) = 0;
        virtual void onFooter(const wxString& text) = 0;
        virtual void onRunItTimes(int count) = 0;

        int runCount = 0;
        double bigBlind = 1.0;
        bool tournament = false;
        wxString gameType;
        wxString currency;
        wxString site;
        wxString database;
        wxDateTime date;
    };

    vnHandFormatter() = default;
    vnHandFormatter(const wxString& handText, const wxString& databaseName) : hand(handText), database(databaseName)
    {
    }
    virtual ~vnHandFormatter() = default;

    // The walk over a hand record text. Any thread; the formatter holds the result.
    static void parseUsing(const wxString& hand, SmartPointer<HandFormatter> formatter);
    void parseUsing(SmartPointer<HandFormatter> formatter) const { parseUsing(hand, formatter); }

    // The hand as plain text, and the site's own hand history text stored with it.
    wxString getText() const;
    wxString getRaw() const;

    // Put forum markup, plain text or the site's text on the clipboard. GUI thread only;
    // a clipboard that does not open gives a beep.
    void copyForum() const;
    void copyClipboard() const;
    void copyRaw() const;

    // Copies a hand of the given kind from any thread: off the GUI thread the copy is
    // handed to the GUI thread and the call returns at once. Kinds other than 0, 1, 2 copy
    // nothing.
    static void copy(copy_type_e kind, const wxString& hand, const wxString& database);

    wxString hand;
    wxString database;
};

// The money text of an amount: big blinds when "DisplayChipsInBB" is on, whole chips in
// tournaments, else the currency and two decimals.
wxString formatAmount(const vnHandFormatter::HandFormatter& formatter, double amount);
// A number of big blinds: "3 BB", "2.5 BB", "0.25 BB".
wxString formatBigBlinds(double bigBlinds);
// The short position name of a seat ("BTN", "CO", ... "BB", "SB"), or "INVALID POS".
wxString positionName(int playerCount, int position, bool smallBlindSeated);
// "VPIP: ..., PFR: ..., 3Bet Preflop: ..., Hands: ..." of the player before the hand;
// empty without a database name, with "IncludePlayerStats" off or when the lookup fails.
wxString playerStatsText(const vnHandFormatter::HandFormatter& formatter, const wxString& player);
// "twice", "three times", ... for the board count of a hand run more than once.
wxString runItWord(int count);

// Whether an amount lies above a threshold (the jackpot and ante thresholds 0.0001, the
// rake threshold 0.001); an amount equal to the threshold as stored does not.
bool aboveThreshold(double value, double threshold);
// Whether a rake is worth a "Rake paid" line: above 0.001.
bool rakeShown(double rake);

// The settings of the group "HandFormatting", read afresh on every call.
bool displayChipsInBB();
bool displayHidePlayerNames();
bool displayHideResults();
bool displayMaskPlayerNames();
bool displaySmallCards();
bool displayRake();
bool hidePlayerNames();
bool hideResults();
bool showResultsInSpoil();
bool includePlayerStats();
bool includeRake();
bool includeNotes();

// The copies' result lines (text and forum): "<name> wins <amount>" with the winner's rake
// line, nothing when "HideResults" is on; the rake line alone is "Rake paid <amount>" when
// the rake is worth a line and "IncludeRake" is on, else empty.
wxString copyWinnerLines(const vnHandFormatter::HandFormatter& formatter, const wxString& shownName, double amount,
                         double rake);
wxString copyRakeLine(const vnHandFormatter::HandFormatter& formatter, double rake);
