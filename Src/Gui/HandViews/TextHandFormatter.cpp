/*
 * Writes one hand as plain text, gathered in four strings: body takes the heading, seats and
 * actions as they are reported, while showdown, result and footer lines wait in sections of their
 * own. getResult joins them in that fixed order, so a winner reported before a showdown still ends
 * up below it. onSite and onGame come first, then onPlayer, whose entries supply the names that
 * nameOf gives to later events. Action entries end in a comma and a space, which getResult
 * replaces where a line ends.
 */
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Core/TextHelpers.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/HandViewsEnvironment.h"

using HandFormatterText::allInText;
using HandFormatterText::currencyOf;

TextHandFormatter::PlayerEntry* TextHandFormatter::find(const wxString& name)
{
    // onShowdown marks the entry as shown through this pointer, so it has to lead to the stored
    // entry.
    return HandFormatterText::findPlayer(players, name);
}

wxString TextHandFormatter::nameOf(const wxString& player)
{
    const PlayerEntry* e = find(player);
    // The XML escapes are undone because plain text has no reader that would resolve them. The
    // display name already reflects masking; a player without an entry appears under the name
    // passed in.
    return Xml::decode(e ? e->displayName : player);
}

void TextHandFormatter::entry(const wxString& text)
{
    // Set by onGame and spent by the first entry, this puts one empty line between the seats and
    // the actions.
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    body += text + ", ";
}

wxString TextHandFormatter::getResult()
{
    // Closes a last action line before the sections follow: "fold, " gets a newline here, and the
    // replacement below turns that into "fold" and an empty line.
    if (!body.EndsWith("\n\n"))
        body += "\n";
    body += showdownSection + resultSection + footerSection;
    // This replacement has to run before the next one, because it can create three newlines: a
    // comma, a space and two newlines become three newlines, which the next line reduces to two.
    body = wxReplace(body, ", \n", "\n\n");
    body = wxReplace(body, "\n\n\n", "\n\n");
    return body;
}

void TextHandFormatter::onSite(wxString siteName)
{
    body += siteName;
}

void TextHandFormatter::onGame(wxString type, wxString tableType, wxString limit, int count, double unit)
{
    body += " - " + limit + " - " + type + " - " + wxString::Format("%d players", count) +
            "\nHand converted by Velvane 4: " + HandViewsEnvironment::webSiteUrl() + "\n\n";
    currency = currencyOf(tableType, limit);
    playerCount = count;
    // Arms the separator for the first action; the seat lines written in between do not touch it.
    newLinePending = true;
    // The sections start empty for the new hand. body is left alone, as onSite has already put the
    // site name into it.
    showdownSection.clear();
    resultSection.clear();
    footerSection.clear();
    // The base class has its own onGame, which this override would otherwise keep from running.
    HandFormatter::onGame(type, tableType, limit, count, unit);
}

void TextHandFormatter::onPlayer(wxString name, int, int position, bool, bool hero, double chips, wxString finalHand,
                                 wxString finalHand2, bool smallBlindSeated)
{
    const wxString label = positionName(playerCount, position, smallBlindSeated);
    // The hero gets no statistics, and the lookup is skipped for them altogether.
    wxString stats = hero ? wxString() : playerStatsText(*this, name);
    // Brackets are added only around existing text, so a player without statistics does not get an
    // empty pair.
    if (!stats.empty())
        stats = " (" + stats + ")";
    PlayerEntry e;
    e.name = name;
    e.finalHand = finalHand;
    e.finalHand2 = finalHand2;
    // Three forms of seat line: the name with its position, "Hero" with its position, or the
    // position alone, which then serves as the name. Each branch stores the display name it has
    // just written, so the actions match the seats.
    if (!hidePlayerNames())
    {
        body += name + " (" + label + "): " + formatAmount(*this, chips) + stats + "\n";
        e.displayName = name;
    }
    else if (hero)
    {
        body += "Hero (" + label + "): " + formatAmount(*this, chips) + "\n";
        e.displayName = "Hero";
    }
    else
    {
        body += label + ": " + formatAmount(*this, chips) + stats + "\n";
        e.displayName = label;
    }
    players.add(e);
}

void TextHandFormatter::onStartingPot(double amount)
{
    body += "\n" + formatAmount(*this, amount) + " added to pot\n";
}

void TextHandFormatter::onPostAnte(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " posts ante " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onAntes(int count, double amount)
{
    // This text does not pass through entry, so the pending newline has to be spent here.
    if (newLinePending)
    {
        newLinePending = false;
        body += "\n";
    }
    // The plural moves from verb to noun: 1 gives "1 player posts", 2 gives "2 players post". The
    // closing comma and space match those of entry.
    body += wxString::Format("%d player%s post%s ante of %s, ", count, count >= 2 ? "s" : "", count >= 2 ? "" : "s",
                             formatAmount(*this, amount));
}

void TextHandFormatter::onPostSmallBlind(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " posts SB " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onPostBigBlind(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " posts BB " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onPostDeadBlind(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " posts penalty blind " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onStraddle(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " straddles " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onPayout(wxString player, double amount, double fee)
{
    entry(nameOf(player) + " cashed out " + formatAmount(*this, amount) + " for a fee of " + formatAmount(*this, fee));
}

void TextHandFormatter::onJackpotContribution(wxString player, double amount)
{
    entry(nameOf(player) + " contributes " + formatAmount(*this, amount) + " to the Bad Beat Jackpot");
}

void TextHandFormatter::onBlindsPosted()
{
    // After a blind this newline completes the comma, space and newline that getResult replaces,
    // which sets the blinds apart from what follows.
    body += "\n";
}

void TextHandFormatter::onRaise(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " raises to " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onCall(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " calls " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onBet(wxString player, bool allIn, double amount)
{
    entry(nameOf(player) + " bets " + formatAmount(*this, amount) + allInText(allIn));
}

void TextHandFormatter::onFold(wxString)
{
    // The player is left out on purpose of the line's form: a fold is one bare word, unlike the
    // other actions.
    entry("fold");
}

void TextHandFormatter::onCheck(wxString player)
{
    entry(nameOf(player) + " checks");
}

void TextHandFormatter::onPreflop(wxString cards, wxString player, double pot)
{
    body += "\nPre Flop: (pot: " + formatAmount(*this, pot) + ") " + nameOf(player) + " has " + cards;
}

void TextHandFormatter::street(const char* format, const wxString& cards, int count, int board, double pot)
{
    // Boards count from zero and the first gets an empty label, so board 1 reads "#2".
    const wxString label = board > 0 ? wxString::Format("#%d", board + 1) : wxString();
    // The caller's format must hold exactly one string placeholder, for the label, and end in an
    // open bracket that the second format closes. "Flop %s: (" with board 1 and three players
    // gives "Flop #2: (", then the pot, then ", 3 players) " and the cards.
    body += wxString::Format(format, label) + wxString::Format("%s, %d players) ", formatAmount(*this, pot), count) +
            cards + "\n";
}

void TextHandFormatter::onFlop(wxString cards, int count, int board, double pot)
{
    street("\nFlop %s: (", cards, count, board, pot);
}

void TextHandFormatter::onTurn(wxString cards, int count, int board, double pot)
{
    street("\nTurn %s: (", cards, count, board, pot);
}

void TextHandFormatter::onRiver(wxString cards, int count, int board, double pot)
{
    street("\nRiver %s: (", cards, count, board, pot);
}

wxString TextHandFormatter::formatEquity(double equity)
{
    return vnxEquityFormat(equity);
}

void TextHandFormatter::onNote(const wxString& text)
{
    // Notes appear in the text only when the setting for them is on.
    if (includeNotes())
        body += "\nNote: " + text + "\n\n";
}

void TextHandFormatter::onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                                   const Array<double>& equities2, const Array<double>& potSizes,
                                   const Array<double>& potEquities, const Array<double>& potEquities2,
                                   int allInCount)
{
    double b1[3] = {0, 0, 0};
    // A first value of -1 means that there is no second board. A list with fewer than three values
    // leaves these defaults in place, so a partly filled list is not used.
    double b2[3] = {-1, -1, -1};
    if (equities.getCount() >= 3)
        for (int k = 0; k < 3; ++k)
            b1[k] = equities[k];
    if (equities2.getCount() >= 3)
        for (int k = 0; k < 3; ++k)
            b2[k] = equities2[k];
    // With results hidden neither the shown hands nor the equities reach the text, and the player
    // is not marked as shown.
    if (hideResults())
        return;
    // This spacing goes into body although the showdown itself is collected elsewhere, so that the
    // play ends with a line break before the sections are joined on.
    if (!body.EndsWith("\n\n"))
        body += "\n";
    if (players.isEmpty())
    {
        body += "SHOWDOWN HISTORY ERROR\n";
        return;
    }
    // An unmatched name borrows the first entry, which exists because the empty list was handled
    // above.
    PlayerEntry* e = find(player);
    if (!e)
        e = &players[0];
    // Repeated calls for one player add nothing; the flag is set once the whole block is written.
    if (e->shown)
        return;
    showdownSection += nameOf(player) + (mucked ? " mucks " : " shows ") + cards;
    showdownSection += e->finalHand.empty() ? wxString("\n") : " (" + e->finalHand + ")\n";
    auto eq = [this](double a, double b, double c) {
        return wxString::Format("%s, Flop %s, Turn %s", formatEquity(a), formatEquity(b), formatEquity(c));
    };
    // With two or more all-ins the equities are listed by pot; otherwise the three-value lists
    // copied above are used.
    if (allInCount > 1)
    {
        // One pot for every three equities, as far as every list reaches.
        auto label = [allInCount](int k) {
            // Pot 0 is the main pot. With two all-ins there is one plain "Side Pot"; from three
            // on, pot 2 reads "Side Pot#2".
            if (k == 0)
                return wxString("Main Pot");
            return allInCount < 3 ? wxString("Side Pot") : wxString::Format("Side Pot#%d", k);
        };
        if (potSizes.getCount() >= 2)
            for (int k = 0; 3 * k < potEquities.getCount() && 3 * k + 2 < potEquities.getCount() &&
                            k < potSizes.getCount();
                 ++k)
                showdownSection += wxString::Format("\n%s%s [%s]: (Pre ", equities2.isEmpty() ? "" : "Board #1 ",
                                                    label(k), formatAmount(*this, potSizes[k])) +
                                   eq(potEquities[3 * k], potEquities[3 * k + 1], potEquities[3 * k + 2]) + ")";
        if (!potEquities2.isEmpty())
            for (int k = 0; 3 * k + 2 < potEquities.getCount() && 3 * k + 2 < potEquities2.getCount() &&
                            k < potSizes.getCount();
                 ++k)
            {
                // Both boards are played for the same pot, so the size is formatted once and used
                // in both lines.
                const wxString size = formatAmount(*this, potSizes[k]);
                showdownSection += "\nBoard #1 " + label(k) + " [" + size + "]: (Pre " +
                                   eq(potEquities[3 * k], potEquities[3 * k + 1], potEquities[3 * k + 2]) + ")\n";
                showdownSection += "\n(" + e->finalHand2 + ")";
                showdownSection += "\nBoard #2 " + label(k) + " [" + size + "]: (Pre " +
                                   eq(potEquities2[3 * k], potEquities2[3 * k + 1], potEquities2[3 * k + 2]) + ")\n";
            }
        showdownSection += "\n";
    }
    else if (b2[0] != -1)
    {
        // One pot on two boards: the second board's hand stands between the two equity lines, as
        // the first board's hand is already behind the cards.
        showdownSection += "Board #1 (Pre " + eq(b1[0], b1[1], b1[2]) + ")\n";
        showdownSection += "(" + e->finalHand2 + ")\n";
        showdownSection += "Board #2 (Pre " + eq(b2[0], b2[1], b2[2]) + ")\n";
    }
    else if (b1[0] != -1)
        showdownSection += " (Pre " + eq(b1[0], b1[1], b1[2]) + ")\n";
    // The empty line parts this player's block from the next one in the section.
    showdownSection += "\n";
    e->shown = true;
}

void TextHandFormatter::onWinner(wxString player, double amount, double rake)
{
    // The winner goes into the result section under the decoded display name, so masking holds
    // here too.
    resultSection += copyWinnerLines(*this, nameOf(player), amount, rake);
}

void TextHandFormatter::onRake(double rake)
{
    resultSection += copyRakeLine(*this, rake);
}

void TextHandFormatter::onMessage(const wxString& player, const wxString& text)
{
    // A message goes straight into body and so keeps its place among the actions, whereas footers
    // wait for the end.
    body += nameOf(player) + " " + text + "\n\n";
}

void TextHandFormatter::onFooter(const wxString& text)
{
    footerSection += text + "\n\n";
}

void TextHandFormatter::onRunItTimes(int count)
{
    // Written into body at the moment it is reported, so it stands before whatever is played
    // afterwards.
    body += "\nPlayers agreed to run it " + runItWord(count) + ".\n";
}
