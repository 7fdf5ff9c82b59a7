/*
 * Builds the HTML page of one hand by appending to a single body string as the walk reports its
 * events. The order of calls matters: onSite and onGame write the heading and set the player
 * count, onPlayer then fills the player list, and later events take display names and markup from
 * that list. Most actions pass through piece, which ends its text with a comma and a space;
 * getResult tidies those endings and wraps the page. One flag, copySettings, decides whether the
 * copy settings or the display settings govern masking, hidden results and rake.
 */
#include "Core/FileFunctions.h"
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/HandViewsEnvironment.h"

using HandFormatterText::allInText;
using HandFormatterText::currencyOf;

// Names and texts are written as the hand record stores them: the record's writer has
// escaped them for XML, so they stay inert in the page.

bool HtmlHandFormatter::maskNames() const
{
    return copySettings ? hidePlayerNames() : displayMaskPlayerNames();
}

bool HtmlHandFormatter::hideSeats() const
{
    // A copied hand keeps its seat lines whatever the display setting says; masking then changes
    // just the names in them.
    return copySettings ? false : displayHidePlayerNames();
}

bool HtmlHandFormatter::hideOutcome() const
{
    return copySettings ? hideResults() : displayHideResults();
}

bool HtmlHandFormatter::showRake() const
{
    return copySettings ? includeRake() : displayRake();
}

HtmlHandFormatter::PlayerEntry* HtmlHandFormatter::find(const wxString& name)
{
    // Callers test the result for null, and onShowdown sets a flag through it, so it has to point
    // at the stored entry and not at a copy.
    return HandFormatterText::findPlayer(players, name);
}

// Turns a space-separated card list into a row of image tags. With small cards "Ah Kd" asks for
// Deck/mini_Ah.png and Deck/mini_Kd.png and stays on the current line; large cards use the card_
// prefix and start on a new line.
wxString HtmlHandFormatter::cardImages(const wxString& cards) const
{
    const bool small = displaySmallCards();
    wxString text = small ? wxS("") : wxS("<br>");
    const wxStringArray list = wxTokenize(cards, wxS(" "), false);
    for (int i = 0; i < list.getCount(); ++i)
    {
        const wxString path = HandViewsEnvironment::deckFile((small ? wxS("Deck/mini_") : wxS("Deck/card_")) + list[i] + wxS(".png"));
        text += wxS(" <img src=\"") + path + wxS("\" border=\"0\" class=\"inlineimg\" />");
    }
    return text;
}

// Writes one action as name, words and a closing comma with a space. getResult looks for exactly
// that ending before a break, so a change here needs the same change there. A player without an
// entry is written under the name passed in, without markup.
void HtmlHandFormatter::piece(const wxString& player, const wxString& words)
{
    // onGame sets this flag and the first action spends it, so one break parts the seat list from
    // the actions and later actions run on in the same line.
    if (breakPending)
    {
        breakPending = false;
        body += wxS("<br>");
    }
    const PlayerEntry* e = find(player);
    if (e)
        body += e->open + e->displayName + words + e->close + wxS(", ");
    else
        body += player + words + wxS(", ");
}

wxString HtmlHandFormatter::getResult()
{
    // Trimming comes first, since a leading space would hide the break tags that the loop strips
    // from the start of the page.
    body.Trim(true).Trim(false);
    while (body.StartsWith(wxS("<br>")))
        body.Remove(0, 4);
    // A comma before a break marks the end of a run of actions: "calls 2, " followed by a break
    // loses the comma and gets two breaks, which shows as a blank line.
    body = wxReplace(body, wxS(", <br>"), wxS("<br><br>"));
    // The wrapping is stored back into body, so this is to be called once per hand, after the last
    // event; another call would wrap the finished page again.
    body = wxS("<html><body>") + body + wxS("</body></html>");
    return body;
}

void HtmlHandFormatter::onSite(wxString siteName)
{
    // The bold tag opened here is closed in onGame, so the site must be reported first and the
    // game directly after it.
    body += wxS("<b>") + siteName;
}

void HtmlHandFormatter::onGame(wxString type, wxString tableType, wxString limit, int count, double unit)
{
    body += wxS(" - ") + limit + wxS(" - ") + type + wxS("</b><br><br>");
    currency = currencyOf(tableType, limit);
    // onPlayer needs the count to name the positions, which is why the game has to be known before
    // the seats.
    playerCount = count;
    breakPending = true;
    // This override hides the base class's onGame, so the call has to be passed on by hand.
    HandFormatter::onGame(type, tableType, limit, count, unit);
}

void HtmlHandFormatter::onPlayer(wxString name, int, int position, bool winner, bool hero, double chips,
                                 wxString finalHand, wxString finalHand2, bool smallBlindSeated)
{
    // The entry keeps the recorded name beside the display name, because later events still arrive
    // under the recorded one even when the page shows another.
    PlayerEntry e;
    e.name = name;
    e.displayName = name;
    e.finalHand = finalHand;
    e.finalHand2 = finalHand2;
    if (hero)
    {
        e.open = wxS("<b>");
        e.close = wxS("</b>");
    }
    if (winner)
    {
        e.open += wxS("<font color=\"#00AA00\">");
        // The colour's closing tag goes in front of what is there, so the tags nest: a hero who
        // wins opens bold then colour, and closes colour then bold.
        e.close = wxS("</font>") + e.close;
    }
    const wxString label = positionName(playerCount, position, smallBlindSeated);
    // Masking is settled before the entry is stored and the seat line is written, so both carry
    // the same name. The hero becomes "Hero" and everyone else the label of their position.
    if (maskNames())
        e.displayName = hero ? wxString(wxS("Hero")) : label;
    // The entry is stored even when the seat lines are hidden, since the actions still look up
    // name and markup here.
    players.add(e);
    if (!hideSeats())
        body += e.open + e.displayName + wxS(" (") + label + wxS("): ") + formatAmount(*this, chips) + e.close + wxS("<br>");
}

void HtmlHandFormatter::onStartingPot(double amount)
{
    body += wxS("<br>") + formatAmount(*this, amount) + wxS("added to pot<br>");
}

void HtmlHandFormatter::onPostAnte(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" posts ante ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onAntes(int count, double amount)
{
    // Antes reported as a number belong to no single player and bypass piece, so the pending break
    // has to be spent here as well.
    if (breakPending)
    {
        breakPending = false;
        body += wxS("<br>");
    }
    // Noun and verb change in opposite ways: 1 gives "1 player posts ante of", 3 gives "3 players
    // post ante of".
    body += wxString::Format(wxS("%d player%s post%s ante of %s, "), count, count >= 2 ? wxS("s") : wxS(""), count >= 2 ? wxS("") : wxS("s"),
                             formatAmount(*this, amount));
}

void HtmlHandFormatter::onPostSmallBlind(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" posts SB ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onPostBigBlind(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" posts BB ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onPostDeadBlind(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" posts penalty blind ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onStraddle(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" straddles ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onPayout(wxString player, double amount, double fee)
{
    piece(player, wxS(" cashed out ") + formatAmount(*this, amount) + wxS(" for a fee of ") + formatAmount(*this, fee));
}

void HtmlHandFormatter::onJackpotContribution(wxString player, double amount)
{
    piece(player, wxS(" contributes ") + formatAmount(*this, amount) + wxS(" to the Bad Beat Jackpot"));
}

void HtmlHandFormatter::onBlindsPosted()
{
    // Directly after a blind this break follows its comma and space, and getResult makes a blank
    // line of the two.
    body += wxS("<br>");
}

void HtmlHandFormatter::onRaise(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" raises to ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onCall(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" calls ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onBet(wxString player, bool allIn, double amount)
{
    piece(player, wxS(" bets ") + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onFold(wxString player)
{
    // A fold is written without a name and so cannot use piece; it repeats the handling of the
    // pending break.
    if (breakPending)
    {
        breakPending = false;
        body += wxS("<br>");
    }
    const PlayerEntry* e = find(player);
    // The player's own markup is kept around the word, so a hero's fold still stands out in bold
    // although no name is given.
    body += (e ? e->open : wxString()) + wxS("<i>fold</i>") + (e ? e->close : wxString()) + wxS(", ");
}

void HtmlHandFormatter::onCheck(wxString player)
{
    piece(player, wxS(" checks"));
}

void HtmlHandFormatter::onPreflop(wxString cards, wxString player, double)
{
    const PlayerEntry* e = find(player);
    body += wxS("<br>") + (e ? e->open : wxString()) + wxS("Dealt to ") + (e ? e->displayName : player) + wxS(":<br>") +
            cardImages(cards) + (e ? e->close : wxString()) + wxS("<br>");
}

void HtmlHandFormatter::street(const wxChar* heading, const wxString& cards, int count, int board, double pot)
{
    // Boards count from zero and the first carries no number: board 0 gives "Flop (", board 1
    // gives "Flop #2 (". The heading brings its own leading break, which ends the action line
    // before it.
    body += wxString(heading) + (board > 0 ? wxString::Format(wxS(" #%d"), board + 1) : wxString()) + wxS(" (") +
            formatAmount(*this, pot) + wxS(", ") + wxString::Format(wxS("%d"), count) + wxS(" players):<br>") + cardImages(cards) +
            wxS("<br>");
}

void HtmlHandFormatter::onFlop(wxString cards, int count, int board, double pot)
{
    street(wxS("<br>Flop"), cards, count, board, pot);
}

void HtmlHandFormatter::onTurn(wxString cards, int count, int board, double pot)
{
    street(wxS("<br>Turn"), cards, count, board, pot);
}

void HtmlHandFormatter::onRiver(wxString cards, int count, int board, double pot)
{
    street(wxS("<br>River"), cards, count, board, pot);
}

wxString HtmlHandFormatter::formatEquity(double equity)
{
    const wxString text = vnxEquityFormat(equity);
    // The sign is tested on the number, not on the text. Negative values turn grey, while an
    // equity of exactly 0 stays plain.
    return equity < 0 ? wxS("<FONT COLOR=\"#808080\">") + text + wxS("</FONT>") : text;
}

void HtmlHandFormatter::onNote(const wxString& text)
{
    body += wxS("<br><b><font color=\"#888888\"><i>Note: ") + text + wxS("</i></b></font><br><br>");
}

void HtmlHandFormatter::onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                                   const Array<double>& equities2, const Array<double>& potSizes,
                                   const Array<double>& potEquities, const Array<double>& potEquities2,
                                   int allInCount)
{
    // Hiding the outcome drops the shown cards and the equities too, not just the winner.
    if (hideOutcome())
        return;
    // A blank line already at the end is enough; the test avoids a third break in a row.
    if (!body.EndsWith(wxS("<br><br>")))
        body += wxS("<br>");
    // The fallback below takes the first player, so an empty list has to be caught before it.
    if (players.isEmpty())
    {
        body += wxS("<br><font color=\"#FF0000\">SHOWDOWN HISTORY ERROR</font>");
        return;
    }
    // A name without an entry falls back to the first player, so the code below can use the
    // pointer without a null test.
    PlayerEntry* e = find(player);
    if (!e)
        e = &players[0];
    // A player's showdown is written once. The flag is set at the very end, and a repeated call
    // for the same player adds nothing.
    if (e->shown)
        return;
    body += e->open + e->displayName + (mucked ? wxS(" mucks") : wxS(" shows")) + e->close + wxS(":<br>") + cardImages(cards);
    body += e->finalHand.empty() ? wxString(wxS("<br>")) : wxS("<br><font color=\"#0000AA\">(") + e->finalHand + wxS(")</font>");
    // Reads three values in a row starting at the given place and checks no bounds, so the callers
    // must make sure that the third one exists.
    auto eq = [this](const Array<double>& list, int at) {
        return wxString::Format(wxS("(Pre %s, Flop %s, Turn %s)"), formatEquity(list[at]), formatEquity(list[at + 1]),
                                formatEquity(list[at + 2]));
    };
    auto label = [allInCount](int k) {
        // Pot 0 is the main pot. Side pots are numbered from three all-ins upward: pot 1 is "Side
        // Pot#1" with three and plain "Side Pot" with two.
        if (k == 0)
            return wxString(wxS("Main Pot"));
        return allInCount >= 3 ? wxString::Format(wxS("Side Pot#%d"), k) : wxString(wxS("Side Pot"));
    };
    if (potSizes.getCount() >= 2)
    {
        // Pot k owns the values 3k to 3k+2. Two sizes with six equities give two pots; with five,
        // pot 1 would need index 5, so the loop ends after the main pot.
        for (int k = 0; 3 * k + 2 < potEquities.getCount() && k < potSizes.getCount(); ++k)
            body += wxString::Format(wxS("<br>%s%s [%s]: "), equities2.isEmpty() ? wxS("") : wxS("Board #1 "), label(k),
                                     formatAmount(*this, potSizes[k])) +
                    eq(potEquities, 3 * k);
        if (!potEquities2.isEmpty())
            for (int k = 0; 3 * k + 2 < potEquities.getCount() && 3 * k + 2 < potEquities2.getCount() &&
                            k < potSizes.getCount();
                 ++k)
            {
                const wxString size = formatAmount(*this, potSizes[k]);
                body += wxS("Board #1<br>") + label(k) + wxS(" [") + size + wxS("]: ") + eq(potEquities, 3 * k);
                body += wxS("Board #2<br>") + label(k) + wxS(" [") + size + wxS("]: ") + eq(potEquities2, 3 * k);
            }
    }
    else if (equities2.getCount() >= 3 && equities.getCount() >= 3)
    {
        // One pot on two boards: the hand made on the first board was written above, so the second
        // board's hand goes between the two equity lines.
        body += wxS("<br>Board #1 ") + eq(equities, 0);
        body += wxS("<br><font color=\"#0000AA\">(") + e->finalHand2 + wxS(")</font>");
        body += wxS("<br>Board #2 ") + eq(equities2, 0);
    }
    else if (equities.getCount() >= 3)
        body += wxS("<br>") + eq(equities, 0);
    body += wxS("<br>");
    e->shown = true;
}

void HtmlHandFormatter::onWinner(wxString player, double amount, double rake)
{
    if (hideOutcome())
        return;
    if (!body.EndsWith(wxS("<br><br>")))
        body += wxS("<br>");
    // A winner without an entry is still written, under the name passed in and without markup.
    const PlayerEntry* e = find(player);
    const wxString open = e ? e->open : wxString();
    const wxString close = e ? e->close : wxString();
    body += open + (e ? e->displayName : player) + wxS(" wins ") + formatAmount(*this, amount) + close + wxS("<br>");
    // Two conditions must hold: the amount has to be worth showing by rakeShown, and the setting
    // for this kind of output has to allow it.
    if (rakeShown(rake) && showRake())
        body += open + wxS("Rake paid ") + formatAmount(*this, rake) + close + wxS("<br>");
}

void HtmlHandFormatter::onRake(double rake)
{
    if (rakeShown(rake) && showRake())
    {
        // The line starts on a fresh line, but adds no break where a blank line already ends the
        // text.
        if (!body.EndsWith(wxS("<br><br>")))
            body += wxS("<br>");
        body += wxS("Rake paid ") + formatAmount(*this, rake) + wxS("<br>");
    }
}

void HtmlHandFormatter::onMessage(const wxString& player, const wxString& text)
{
    const PlayerEntry* e = find(player);
    body += wxS("<br><font color=\"#228888\"><b>") + (e ? e->open : wxString()) + (e ? e->displayName : player) + wxS(" ") +
            text + (e ? e->close : wxString()) + wxS("</font></b><br>");
}

void HtmlHandFormatter::onFooter(const wxString& text)
{
    body += wxS("<br><b><font color=\"#228888\"><b>") + text + wxS("</font></b><br>");
}

void HtmlHandFormatter::onRunItTimes(int count)
{
    body += wxS("<br><b>Players agreed to run it ") + runItWord(count) + wxS(".</b><br>");
}
