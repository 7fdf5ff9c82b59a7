/*
 * Turns the events of one hand into forum markup. Events append to body in the order they arrive,
 * while showdown, winnings and footer text are gathered in strings of their own, which getResult
 * puts behind the body. onGame has to come before onPlayer, because the position labels need its
 * player count, and onPlayer before the actions, because nameOf takes the printed name from the
 * entries it adds. Actions end in a comma and a space, and getResult turns that ending into a
 * paragraph break where a line ends.
 */
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/HandViewsEnvironment.h"

using HandFormatterText::allInText;
using HandFormatterText::currencyOf;

ForumHandFormatter::PlayerEntry* ForumHandFormatter::find(const wxString& name)
{
    return HandFormatterText::findPlayer(players, name);
}

wxString ForumHandFormatter::nameOf(const wxString& player)
{
    // A name without an entry is printed as it was passed. A name with one may already carry bold
    // tags, so callers add none.
    const PlayerEntry* e = find(player);
    return e ? e->displayName : player;
}

wxString ForumHandFormatter::cardText(const wxString& cards)
{
    wxString text = " ";
    const wxStringArray list = wxTokenize(cards, " ", false);
    for (int i = 0; i < list.getCount(); ++i)
    {
        // Only the first and last characters count, so a rank is one character and a token must
        // not be empty: "Td 9c" gives " T:diamond: 9:club: ".
        const wxString& card = list[i];
        const wxUniChar suit = card.Last();
        wxString word;
        if (suit == 'c')
            word = "club";
        else if (suit == 'd')
            word = "diamond";
        else if (suit == 'h')
            word = "heart";
        else if (suit == 's')
            word = "spade";
        else
            word = wxString(suit);
        // An unknown suit letter stands in the place of the word, so the card still appears.
        text += wxString(card[0]) + ":" + word + ": ";
    }
    return text;
}

void ForumHandFormatter::piece(const wxString& player, const wxString& words)
{
    // True only from onGame to the first action. The seat list ends in one newline, so this second
    // one leaves a blank line before the actions.
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    // The ", " at the end is more than punctuation: getResult searches for it before a newline. An
    // action written without it would lose its paragraph break.
    body += nameOf(player) + words + ", ";
}

wxString ForumHandFormatter::getResult()
{
    if (!hideResults())
    {
        // Actions leave the body ending in ", ". The newline added here completes the ", \n" that
        // is replaced below, so the results start a new paragraph.
        if (!body.EndsWith("\n\n"))
            body += "\n";
        if (!showdownText.empty() || !winningsText.empty() || !jackpotText.empty())
        {
            const bool spoil = showResultsInSpoil();
            body += (spoil ? "[spoil]" : "") + showdownText + winningsText + jackpotText + (spoil ? "[/spoil]" : "");
        }
    }
    // The order matters, as the first replacement makes runs that the second shortens. After the
    // blinds the body holds ", \n\n[b]Pre Flop": this becomes "\n\n\n[b]Pre Flop" and then
    // "\n\n[b]Pre Flop", one blank line.
    body = wxReplace(body, ", \n", "\n\n");
    body = wxReplace(body, "\n\n\n", "\n\n");
    return body;
}

void ForumHandFormatter::onSite(wxString siteName)
{
    // Opens a bold tag that onGame closes, so onGame has to be the next event that writes to the
    // body.
    body += "[b]" + siteName;
}

void ForumHandFormatter::onGame(wxString type, wxString tableType, wxString limit, int count, double unit)
{
    body += " - " + limit + " - " + type + " - " + wxString::Format("%d players", count) + "[/b]\n[i][url=" +
            HandViewsEnvironment::webSiteUrl() + "]Hand converted by Velvane 4[/url][/i]\n\n";
    currency = currencyOf(tableType, limit);
    // positionName takes this count for every seat, so it must be stored before the first
    // onPlayer.
    playerCount = count;
    newLinePending = true;
    // The body is not cleared with these, since it already holds the site name. The player list is
    // not cleared either, so one object serves one hand.
    showdownText.clear();
    winningsText.clear();
    jackpotText.clear();
    HandFormatter::onGame(type, tableType, limit, count, unit);
}

void ForumHandFormatter::onPlayer(wxString name, int, int position, bool, bool hero, double chips, wxString finalHand,
                                  wxString finalHand2, bool smallBlindSeated)
{
    PlayerEntry e;
    e.name = name;
    e.displayName = name;
    e.finalHand = finalHand;
    e.finalHand2 = finalHand2;
    // Only a player with a final hand is printed in bold, here and in every later line that uses
    // the display name.
    const bool bold = !finalHand.empty();
    const wxString open = bold ? "[b]" : "";
    const wxString close = bold ? "[/b]" : "";
    const wxString label = positionName(playerCount, position, smallBlindSeated);
    wxString stats = hero ? wxString() : playerStatsText(*this, name);
    if (!stats.empty())
        stats = " (" + stats + ")";
    // With names hidden the hero becomes "Hero" and anyone else the position label. The entry
    // keeps the real name as its key, because later events still pass that.
    if (hidePlayerNames())
    {
        if (hero)
        {
            e.displayName = "Hero";
            body += open + "Hero (" + label + "): " + formatAmount(*this, chips) + close + "\n";
        }
        else
        {
            e.displayName = label;
            body += open + label + ": " + formatAmount(*this, chips) + close + stats + "\n";
        }
    }
    else
        body += open + name + " (" + label + "): " + formatAmount(*this, chips) + close + stats + "\n";
    // Done after the seat line is written: that line has its own tags around name, label and
    // chips, and would otherwise be tagged twice.
    if (bold)
        e.displayName = "[b]" + e.displayName + "[/b]";
    players.add(e);
}

void ForumHandFormatter::onStartingPot(double amount)
{
    body += "<br>" + formatAmount(*this, amount) + "added to pot<br>";
}

void ForumHandFormatter::onPostAnte(wxString player, bool allIn, double amount)
{
    piece(player, " posts ante " + formatAmount(*this, amount) + allInText(allIn));
}

void ForumHandFormatter::onAntes(int count, double amount)
{
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    // One line for several players, so there is no name and piece does not fit. A count of 6 gives
    // "6 players post ante of", a count of 1 gives "1 player posts ante of".
    body += wxString::Format("%d player%s post%s ante of %s, ", count, count >= 2 ? "s" : "", count >= 2 ? "" : "s",
                             formatAmount(*this, amount));
}

void ForumHandFormatter::onPostSmallBlind(wxString player, bool allIn, double amount)
{
    piece(player, " posts SB " + formatAmount(*this, amount) + allInText(allIn));
}

void ForumHandFormatter::onPostBigBlind(wxString player, bool allIn, double amount)
{
    piece(player, " posts BB " + formatAmount(*this, amount) + allInText(allIn));
}

void ForumHandFormatter::onPostDeadBlind(wxString player, bool allIn, double amount)
{
    piece(player, " posts penalty blind " + formatAmount(*this, amount) + allInText(allIn));
}

void ForumHandFormatter::onStraddle(wxString player, bool allIn, double amount)
{
    piece(player, " straddles " + formatAmount(*this, amount) + allInText(allIn));
}

void ForumHandFormatter::onPayout(wxString player, double amount, double fee)
{
    piece(player, " cashed out " + formatAmount(*this, amount) + " for a fee of " + formatAmount(*this, fee));
}

void ForumHandFormatter::onJackpotContribution(wxString player, double amount)
{
    piece(player, " contributes " + formatAmount(*this, amount) + " to the Bad Beat Jackpot");
}

void ForumHandFormatter::onBlindsPosted()
{
    // Ends the line of blinds. Together with the newline that onPreflop writes first it makes a
    // run that getResult shortens.
    body += "\n";
}

void ForumHandFormatter::onRaise(wxString player, bool allIn, double amount)
{
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    // The comma and space stay outside the colour tag. Inside it, "[/color]" would stand between
    // them and the next newline, and getResult would not find the pair.
    body += "[color=red]" + nameOf(player) + " raises to " + formatAmount(*this, amount) + allInText(allIn) +
            "[/color], ";
}

void ForumHandFormatter::onCall(wxString player, bool allIn, double amount)
{
    piece(player, " calls " + formatAmount(*this, amount) + allInText(allIn));
}

void ForumHandFormatter::onBet(wxString player, bool allIn, double amount)
{
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    body += "[color=red]" + nameOf(player) + " bets " + formatAmount(*this, amount) + allInText(allIn) + "[/color], ";
}

void ForumHandFormatter::onFold(wxString)
{
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    // The player is left out on purpose of the format: each fold adds just the word, so three in a
    // row read "fold, fold, fold, ".
    body += "[i]fold[/i], ";
}

void ForumHandFormatter::onCheck(wxString player)
{
    piece(player, " checks");
}

void ForumHandFormatter::onPreflop(wxString cards, wxString player, double pot)
{
    body += "\n[b]Pre Flop:[/b] [i](pot: " + formatAmount(*this, pot) + ")[/i] " + nameOf(player) + " has " +
            cardText(cards) + "\n";
}

void ForumHandFormatter::street(const char* heading, const wxString& cards, int count, int board, double pot)
{
    // The heading brings the opening "\n[b]" and this line closes the tag. Boards count from 0 and
    // only later ones are numbered: board 0 gives "Flop:", board 1 gives "Flop #2:".
    body += wxString(heading) + (board > 0 ? wxString::Format(" #%d", board + 1) : wxString()) + ":[/b] [i](" +
            wxString::Format("%s, %d players)[/i] ", formatAmount(*this, pot), count) + cardText(cards) + "\n";
}

void ForumHandFormatter::onFlop(wxString cards, int count, int board, double pot)
{
    street("\n[b]Flop", cards, count, board, pot);
}

void ForumHandFormatter::onTurn(wxString cards, int count, int board, double pot)
{
    street("\n[b]Turn", cards, count, board, pot);
}

void ForumHandFormatter::onRiver(wxString cards, int count, int board, double pot)
{
    street("\n[b]River", cards, count, board, pot);
}

wxString ForumHandFormatter::formatEquity(double equity)
{
    const wxString text = vnxEquityFormat(equity);
    return equity < 0 ? "[color=gray]" + text + "[/color]" : text;
}

void ForumHandFormatter::onNote(const wxString& text)
{
    if (includeNotes())
        body += "\n[b]Note: " + text + "[/b]\n\n";
}

void ForumHandFormatter::onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                                    const Array<double>& equities2, const Array<double>& potSizes,
                                    const Array<double>& potEquities, const Array<double>& potEquities2,
                                    int allInCount)
{
    if (hideResults())
        return;
    // A first showdown after an action makes the ending ", \n", a second one ", \n\n", and further
    // ones add nothing. getResult reduces either form to one blank line.
    if (!body.EndsWith("\n\n"))
        body += "\n";
    if (players.isEmpty())
    {
        body += "SHOWDOWN HISTORY ERROR\n";
        return;
    }
    PlayerEntry* e = find(player);
    if (!e)
        e = &players[0];
    // A player is written once, so a repeated event for the same entry adds nothing to the
    // showdown text.
    if (e->shown)
        return;
    showdownText += nameOf(player) + (mucked ? " mucks " : " shows ") + cardText(cards) + " ";
    showdownText += e->finalHand.empty() ? wxString("\n") : "(" + e->finalHand + ")\n";
    // Equity lists are flat, three values to a pot in the order pre-flop, flop, turn. The lambda
    // does not check the range, so callers make sure that index at + 2 exists.
    auto eq = [this](const Array<double>& list, int at) {
        return wxString::Format("(Pre %s, Flop %s, Turn %s)", formatEquity(list[at]), formatEquity(list[at + 1]),
                                formatEquity(list[at + 2]));
    };
    if (allInCount > 1)
    {
        if (potSizes.getCount() >= 2)
            for (int k = 0; 3 * k + 2 < potEquities.getCount() && k < potSizes.getCount(); ++k)
            {
                // Pot 0 is the main pot and the side pots count from 1. With six equities, k = 1
                // reads indexes 3 to 5, and k = 2 would need index 8, which ends the loop.
                const wxString label = k == 0 ? wxString("Main Pot") : wxString::Format("Side Pot#%d", k);
                showdownText += wxString::Format("\n%s%s [%s]: ", equities2.isEmpty() ? "" : "Board #1 ", label,
                                                 formatAmount(*this, potSizes[k])) +
                                eq(potEquities, 3 * k);
            }
        if (!potEquities2.isEmpty())
            for (int k = 0; 3 * k + 2 < potEquities.getCount() && 3 * k + 2 < potEquities2.getCount() &&
                            k < potSizes.getCount();
                 ++k)
            {
                // With two players all-in the side pot gets no number; from three on it is
                // numbered by k.
                const wxString label = k == 0 ? wxString("Main Pot")
                                       : allInCount >= 3 ? wxString::Format("Side Pot#%d", k)
                                                         : wxString("Side Pot");
                const wxString size = formatAmount(*this, potSizes[k]);
                showdownText += "\nBoard #1 " + label + " [" + size + "]: " + eq(potEquities, 3 * k) + " (" +
                                e->finalHand2 + ")\n";
                showdownText += "\nBoard #2 " + label + " [" + size + "]: " + eq(potEquities2, 3 * k);
            }
        showdownText += "\n";
    }
    else if (equities2.getCount() >= 3 && equities.getCount() >= 3)
    {
        // Reached when at most one player is all-in and both boards have a full set of three
        // equities. With only the first list filled, the branch below prints it without a board
        // label.
        showdownText += "Board #1 " + eq(equities, 0) + "\n";
        showdownText += " (" + e->finalHand2 + ")\n";
        showdownText += "Board #2 " + eq(equities2, 0) + "\n";
    }
    else if (equities.getCount() >= 3)
        showdownText += " " + eq(equities, 0);
    showdownText += "\n";
    e->shown = true;
}

void ForumHandFormatter::onWinner(wxString player, double amount, double rake)
{
    // Collected even when results are hidden; getResult then leaves the whole string out.
    winningsText += copyWinnerLines(*this, nameOf(player), amount, rake);
}

void ForumHandFormatter::onRake(double rake)
{
    winningsText += copyRakeLine(*this, rake);
}

void ForumHandFormatter::onMessage(const wxString& player, const wxString& text)
{
    body += nameOf(player) + " " + text + "\n\n";
}

void ForumHandFormatter::onFooter(const wxString& text)
{
    // Kept apart from the body so that it prints after the winnings, whenever the event arrives.
    // It is dropped with them when results are hidden.
    jackpotText += "\n" + text + "\n\n";
}

void ForumHandFormatter::onRunItTimes(int count)
{
    body += "\n[b]Players agreed to run it " + runItWord(count) + ".[/b]\n";
}
