/*
 * Declares three classes that answer the same set of hand events, each with its own markup, and
 * the small helpers they can share. An object gathers text and player entries in its own members
 * while the events arrive, and getResult returns the finished string. Nothing here is static or
 * global state, so two renderings do not disturb each other. Every handler is marked override, so
 * a signature changed in the base class fails to compile here until all three classes follow.
 */
#pragma once

#include "Gui/HandViews/vnHandFormatter.h"

// The three output forms of a hand. Each serves one rendering: made empty, fed by one
// walk (vnHandFormatter::parseUsing), then asked once for getResult.

// What the three forms share.
namespace HandFormatterText
{
// " and is all-in" for an all-in action, else nothing.
inline wxString allInText(bool allIn)
{
    // The text starts with a space because it is appended directly to an amount, as in "calls $5
    // and is all-in".
    return allIn ? wxString(wxS(" and is all-in")) : wxString();
}

// The currency of a cash limit text: what stands before its first digit ("$0.25/$0.50"
// gives "$"); nothing for tournaments.
inline wxString currencyOf(const wxString& tableType, const wxString& limit)
{
    // The comparison is exact and case-sensitive, so any other spelling counts as not being a cash
    // game.
    if (tableType != wxS("Cash"))
        return wxString();
    // "US$1/$2" has its first digit at index 3 and gives "US$". "1/2" has it at index 0 and gives
    // an empty text.
    for (size_t i = 0; i < limit.length(); ++i)
        if (limit[i] >= '0' && limit[i] <= '9')
            return limit.Left(i);
    // Without a digit the first character is taken. An empty limit stays empty, since Left does
    // not read past the end.
    return limit.Left(1);
}

// The entry of a seated player by name, or null.
template <class Entry>
Entry* findPlayer(Array<Entry>& players, const wxString& name)
{
    // Names are compared exactly, and the first of two equal names wins. The result points into
    // the array itself, so a caller can change the entry through it, but must not keep it while
    // players are added or removed.
    for (int i = 0; i < players.getCount(); ++i)
        if (players[i].name == name)
            return &players[i];
    // Callers have to expect null: the forum form's nameOf then prints the name as passed, and its
    // onShowdown turns to the first entry.
    return nullptr;
}
} // namespace HandFormatterText

// Plain text, for the clipboard; follows the copy settings of "HandFormatting".
class TextHandFormatter : public vnHandFormatter::HandFormatter
{
public:
    // explicit keeps a plain string from being converted silently into a formatter.
    explicit TextHandFormatter(const wxString& database) : HandFormatter(database) {}

    wxString getResult() override;
    void onSite(wxString site) override;
    void onGame(wxString gameType, wxString tableType, wxString limit, int playerCount, double unit) override;
    void onPlayer(wxString name, int seat, int position, bool winner, bool hero, double chips, wxString finalHand,
                  wxString finalHand2, bool smallBlindSeated) override;
    void onStartingPot(double amount) override;
    void onPostAnte(wxString player, bool allIn, double amount) override;
    void onAntes(int playerCount, double amount) override;
    void onPostSmallBlind(wxString player, bool allIn, double amount) override;
    void onPostBigBlind(wxString player, bool allIn, double amount) override;
    void onPostDeadBlind(wxString player, bool allIn, double amount) override;
    void onStraddle(wxString player, bool allIn, double amount) override;
    void onPayout(wxString player, double amount, double fee) override;
    void onJackpotContribution(wxString player, double amount) override;
    void onBlindsPosted() override;
    void onRaise(wxString player, bool allIn, double amount) override;
    void onCall(wxString player, bool allIn, double amount) override;
    void onBet(wxString player, bool allIn, double amount) override;
    void onFold(wxString player) override;
    void onCheck(wxString player) override;
    void onPreflop(wxString cards, wxString player, double pot) override;
    void onFlop(wxString cards, int players, int board, double pot) override;
    void onTurn(wxString cards, int players, int board, double pot) override;
    void onRiver(wxString cards, int players, int board, double pot) override;
    wxString formatEquity(double equity) override;
    void onNote(const wxString& text) override;
    void onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                    const Array<double>& equities2, const Array<double>& potSizes, const Array<double>& potEquities,
                    const Array<double>& potEquities2, int allInCount) override;
    void onWinner(wxString player, double amount, double rake) override;
    void onRake(double rake) override;
    void onMessage(const wxString& player, const wxString& text) override;
    void onFooter(const wxString& text) override;
    void onRunItTimes(int count) override;

private:
    // Each class nests an entry type of its own. findPlayer can work with any of them because it
    // is a template and needs only a member called name.
    struct PlayerEntry
    {
        wxString name;
        wxString displayName;
        wxString finalHand;
        wxString finalHand2;
        bool shown = false;
    };
    PlayerEntry* find(const wxString& name);
    wxString nameOf(const wxString& player);
    void entry(const wxString& text);
    void street(const char* format, const wxString& cards, int players, int board, double pot);

    wxString body;
    wxString showdownSection;
    wxString resultSection;
    wxString footerSection;
    int playerCount = 0;
    Array<PlayerEntry> players;
    bool newLinePending = false;
};

// Forum markup, for pasting into a post; follows the copy settings.
class ForumHandFormatter : public vnHandFormatter::HandFormatter
{
public:
    // In layout(layout) the outer name is the member and the inner one the parameter, which hides
    // the member there.
    ForumHandFormatter(const wxString& database, int layout) : HandFormatter(database), layout(layout) {}

    // Call it once, after the last event. It appends the results to the body and keeps the change,
    // so a second call would add them again.
    wxString getResult() override;
    void onSite(wxString site) override;
    void onGame(wxString gameType, wxString tableType, wxString limit, int playerCount, double unit) override;
    // Expected for every seated player before the first event that names one. Seat and winner are
    // not used by this form.
    void onPlayer(wxString name, int seat, int position, bool winner, bool hero, double chips, wxString finalHand,
                  wxString finalHand2, bool smallBlindSeated) override;
    void onStartingPot(double amount) override;
    void onPostAnte(wxString player, bool allIn, double amount) override;
    void onAntes(int playerCount, double amount) override;
    void onPostSmallBlind(wxString player, bool allIn, double amount) override;
    void onPostBigBlind(wxString player, bool allIn, double amount) override;
    void onPostDeadBlind(wxString player, bool allIn, double amount) override;
    void onStraddle(wxString player, bool allIn, double amount) override;
    void onPayout(wxString player, double amount, double fee) override;
    void onJackpotContribution(wxString player, double amount) override;
    // Comes between the last blind and onPreflop and writes only a line end.
    void onBlindsPosted() override;
    void onRaise(wxString player, bool allIn, double amount) override;
    void onCall(wxString player, bool allIn, double amount) override;
    void onBet(wxString player, bool allIn, double amount) override;
    void onFold(wxString player) override;
    void onCheck(wxString player) override;
    void onPreflop(wxString cards, wxString player, double pot) override;
    void onFlop(wxString cards, int players, int board, double pot) override;
    void onTurn(wxString cards, int players, int board, double pot) override;
    void onRiver(wxString cards, int players, int board, double pot) override;
    // The text can contain colour tags, as a negative equity is wrapped in gray, so it is markup
    // and not a bare number.
    wxString formatEquity(double equity) override;
    void onNote(const wxString& text) override;
    // Each of equities and equities2 is used only with at least three values: pre-flop, flop,
    // turn. The pot lists hold three values for each entry of potSizes, main pot first. Pots
    // beyond the shorter list are left out. With results hidden the call does nothing.
    void onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                    const Array<double>& equities2, const Array<double>& potSizes, const Array<double>& potEquities,
                    const Array<double>& potEquities2, int allInCount) override;
    void onWinner(wxString player, double amount, double rake) override;
    void onRake(double rake) override;
    void onMessage(const wxString& player, const wxString& text) override;
    void onFooter(const wxString& text) override;
    // Written into the body at its place in the hand, so it appears even when results are hidden.
    void onRunItTimes(int count) override;

    // The forum text of a card list: " A:spade: K:heart: ".
    static wxString cardText(const wxString& cards);

private:
    struct PlayerEntry
    {
        // The name as the events pass it, and the key for find. It stays unmasked even when names
        // are hidden.
        wxString name;
        // What the post shows: the name, "Hero" or the position label, with bold tags included
        // when the player has a final hand.
        wxString displayName;
        // Empty when there is none, which also decides against bold print and against the
        // bracketed text at the showdown.
        wxString finalHand;
        wxString finalHand2;
        // Set at the end of onShowdown, which skips an entry that already has it.
        bool shown = false;
    };
    PlayerEntry* find(const wxString& name);
    wxString nameOf(const wxString& player);
    // Writes name, words and ", ". The words bring their own leading space, as in " checks".
    void piece(const wxString& player, const wxString& words);
    // The heading must start with the newline and the opening bold tag, because only the closing
    // tag is added.
    void street(const char* heading, const wxString& cards, int players, int board, double pot);

    int layout;
    // The header, seats, actions and streets. Some handlers look at its last two characters to
    // decide whether a newline is still needed.
    wxString body;
    // This and the next two strings are printed in this order after the body, inside one spoiler
    // tag if that setting is on. When all three are empty no tag is written.
    wxString showdownText;
    wxString winningsText;
    wxString jackpotText;
    int playerCount = 0;
    Array<PlayerEntry> players;
    // Asks the first action to put a blank line after the seat list. onGame sets it, and each
    // action handler that finds it set clears it before writing.
    bool newLinePending = false;
};

// A small HTML page for the hand view; follows the display settings.
class HtmlHandFormatter : public vnHandFormatter::HandFormatter
{
public:
    // As in the forum class, the parameter hides the member of the same name inside the
    // initializer.
    HtmlHandFormatter(const wxString& database, int copySettings)
        : HandFormatter(database), copySettings(copySettings)
    {
    }

    wxString getResult() override;
    void onSite(wxString site) override;
    void onGame(wxString gameType, wxString tableType, wxString limit, int playerCount, double unit) override;
    void onPlayer(wxString name, int seat, int position, bool winner, bool hero, double chips, wxString finalHand,
                  wxString finalHand2, bool smallBlindSeated) override;
    void onStartingPot(double amount) override;
    void onPostAnte(wxString player, bool allIn, double amount) override;
    void onAntes(int playerCount, double amount) override;
    void onPostSmallBlind(wxString player, bool allIn, double amount) override;
    void onPostBigBlind(wxString player, bool allIn, double amount) override;
    void onPostDeadBlind(wxString player, bool allIn, double amount) override;
    void onStraddle(wxString player, bool allIn, double amount) override;
    void onPayout(wxString player, double amount, double fee) override;
    void onJackpotContribution(wxString player, double amount) override;
    void onBlindsPosted() override;
    void onRaise(wxString player, bool allIn, double amount) override;
    void onCall(wxString player, bool allIn, double amount) override;
    void onBet(wxString player, bool allIn, double amount) override;
    void onFold(wxString player) override;
    void onCheck(wxString player) override;
    void onPreflop(wxString cards, wxString player, double pot) override;
    void onFlop(wxString cards, int players, int board, double pot) override;
    void onTurn(wxString cards, int players, int board, double pot) override;
    void onRiver(wxString cards, int players, int board, double pot) override;
    wxString formatEquity(double equity) override;
    void onNote(const wxString& text) override;
    void onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                    const Array<double>& equities2, const Array<double>& potSizes, const Array<double>& potEquities,
                    const Array<double>& potEquities2, int allInCount) override;
    void onWinner(wxString player, double amount, double rake) override;
    void onRake(double rake) override;
    void onMessage(const wxString& player, const wxString& text) override;
    void onFooter(const wxString& text) override;
    void onRunItTimes(int count) override;

    // The image elements of a card list, small or large by "DisplaySmallCards".
    wxString cardImages(const wxString& cards) const;

private:
    // Has two strings more than the entries of the other forms, open and close, so it cannot be
    // exchanged with them.
    struct PlayerEntry
    {
        wxString name;
        wxString displayName;
        // Kept apart from displayName, whereas the forum entry stores its tags within the display
        // name.
        wxString open;
        wxString close;
        wxString finalHand;
        wxString finalHand2;
        bool shown = false;
    };
    PlayerEntry* find(const wxString& name);
    void piece(const wxString& player, const wxString& words);
    // Takes wxChar text, unlike the plain char headings of the other two classes, so a literal
    // passed here needs wxT.
    void street(const wxChar* heading, const wxString& cards, int players, int board, double pot);
    // The settings this page follows: the display switches, or with copySettings the
    // copy switches.
    bool maskNames() const;
    // Like its neighbours it is const, so const members such as cardImages may call it too.
    bool hideSeats() const;
    bool hideOutcome() const;
    bool showRake() const;

    // An int and not a bool, fixed by the constructor before the first event arrives.
    int copySettings;
    wxString body;
    int playerCount = 0;
    Array<PlayerEntry> players;
    // Starts false, like the pending flags of the other two forms, so nothing is owed before the
    // first event.
    bool breakPending = false;
};
