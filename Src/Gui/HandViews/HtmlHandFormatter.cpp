#include "Core/FileFunctions.h"
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Gui/HandViews/HandFormatters.h"

// Names and texts are written as the hand record stores them: the record's writer has
// escaped them for XML, so they stay inert in the page.

namespace
{
const char* allInText(bool allIn)
{
    return allIn ? " and is all-in" : "";
}

wxString currencyOf(const wxString& tableType, const wxString& limit)
{
    if (tableType != "Cash")
        return wxString();
    for (size_t i = 0; i < limit.length(); ++i)
        if (limit[i] >= '0' && limit[i] <= '9')
            return limit.Left(i);
    return limit.Left(1);
}

const int kDeckTheme = 1;
} // namespace

bool HtmlHandFormatter::maskNames() const
{
    return copySettings ? hidePlayerNames() : displayMaskPlayerNames();
}

bool HtmlHandFormatter::hideSeats() const
{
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
    for (int i = 0; i < players.getCount(); ++i)
        if (players[i].name == name)
            return &players[i];
    return nullptr;
}

wxString HtmlHandFormatter::cardImages(const wxString& cards) const
{
    const bool small = displaySmallCards();
    wxString text = small ? "" : "<br>";
    const wxStringArray list = wxTokenize(cards, " ", false);
    for (int i = 0; i < list.getCount(); ++i)
    {
        const wxString path = wxThemeFile((small ? "Deck/mini_" : "Deck/card_") + list[i] + ".png", kDeckTheme);
        text += " <img src=\"" + path + "\" border=\"0\" class=\"inlineimg\" />";
    }
    return text;
}

void HtmlHandFormatter::piece(const wxString& player, const wxString& words)
{
    if (breakPending)
    {
        breakPending = false;
        body += "<br>";
    }
    const PlayerEntry* e = find(player);
    if (e)
        body += e->open + e->displayName + words + e->close + ", ";
    else
        body += player + words + ", ";
}

wxString HtmlHandFormatter::getResult()
{
    body.Trim(true).Trim(false);
    while (body.StartsWith("<br>"))
        body.Remove(0, 4);
    body = wxReplace(body, ", <br>", "<br><br>");
    body = "<html><body>" + body + "</body></html>";
    return body;
}

void HtmlHandFormatter::onSite(wxString siteName)
{
    body += "<b>" + siteName;
}

void HtmlHandFormatter::onGame(wxString type, wxString tableType, wxString limit, int count, double unit)
{
    body += " - " + limit + " - " + type + "</b><br><br>";
    currency = currencyOf(tableType, limit);
    playerCount = count;
    breakPending = true;
    HandFormatter::onGame(type, tableType, limit, count, unit);
}

void HtmlHandFormatter::onPlayer(wxString name, int, int position, bool winner, bool hero, double chips,
                                 wxString finalHand, wxString finalHand2, bool smallBlindSeated)
{
    PlayerEntry e;
    e.name = name;
    e.displayName = name;
    e.finalHand = finalHand;
    e.finalHand2 = finalHand2;
    if (hero)
    {
        e.open = "<b>";
        e.close = "</b>";
    }
    if (winner)
    {
        e.open += "<font color=\"#00AA00\">";
        e.close = "</font>" + e.close;
    }
    const wxString label = positionName(playerCount, position, smallBlindSeated);
    if (maskNames())
        e.displayName = hero ? wxString("Hero") : label;
    players.add(e);
    if (!hideSeats())
        body += e.open + e.displayName + " (" + label + "): " + formatAmount(*this, chips) + e.close + "<br>";
}

void HtmlHandFormatter::onStartingPot(double amount)
{
    body += "<br>" + formatAmount(*this, amount) + "added to pot<br>";
}

void HtmlHandFormatter::onPostAnte(wxString player, bool allIn, double amount)
{
    piece(player, " posts ante " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onAntes(int count, double amount)
{
    if (breakPending)
    {
        breakPending = false;
        body += "<br>";
    }
    body += wxString::Format("%d player%s post%s ante of %s, ", count, count >= 2 ? "s" : "", count >= 2 ? "" : "s",
                             formatAmount(*this, amount));
}

void HtmlHandFormatter::onPostSmallBlind(wxString player, bool allIn, double amount)
{
    piece(player, " posts SB " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onPostBigBlind(wxString player, bool allIn, double amount)
{
    piece(player, " posts BB " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onPostDeadBlind(wxString player, bool allIn, double amount)
{
    piece(player, " posts penalty blind " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onStraddle(wxString player, bool allIn, double amount)
{
    piece(player, " straddles " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onPayout(wxString player, double amount, double fee)
{
    piece(player, " cashed out " + formatAmount(*this, amount) + " for a fee of " + formatAmount(*this, fee));
}

void HtmlHandFormatter::onJackpotContribution(wxString player, double amount)
{
    piece(player, " contributes " + formatAmount(*this, amount) + " to the Bad Beat Jackpot");
}

void HtmlHandFormatter::onBlindsPosted()
{
    body += "<br>";
}

void HtmlHandFormatter::onRaise(wxString player, bool allIn, double amount)
{
    piece(player, " raises to " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onCall(wxString player, bool allIn, double amount)
{
    piece(player, " calls " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onBet(wxString player, bool allIn, double amount)
{
    piece(player, " bets " + formatAmount(*this, amount) + allInText(allIn));
}

void HtmlHandFormatter::onFold(wxString player)
{
    if (breakPending)
    {
        breakPending = false;
        body += "<br>";
    }
    const PlayerEntry* e = find(player);
    body += (e ? e->open : wxString()) + "<i>fold</i>" + (e ? e->close : wxString()) + ", ";
}

void HtmlHandFormatter::onCheck(wxString player)
{
    piece(player, " checks");
}

void HtmlHandFormatter::onPreflop(wxString cards, wxString player, double)
{
    const PlayerEntry* e = find(player);
    body += "<br>" + (e ? e->open : wxString()) + "Dealt to " + (e ? e->displayName : player) + ":<br>" +
            cardImages(cards) + (e ? e->close : wxString()) + "<br>";
}

void HtmlHandFormatter::street(const char* heading, const wxString& cards, int count, int board, double pot)
{
    body += wxString(heading) + (board > 0 ? wxString::Format(" #%d", board + 1) : wxString()) + " (" +
            formatAmount(*this, pot) + ", " + wxString::Format("%d", count) + " players):<br>" + cardImages(cards) +
            "<br>";
}

void HtmlHandFormatter::onFlop(wxString cards, int count, int board, double pot)
{
    street("<br>Flop", cards, count, board, pot);
}

void HtmlHandFormatter::onTurn(wxString cards, int count, int board, double pot)
{
    street("<br>Turn", cards, count, board, pot);
}

void HtmlHandFormatter::onRiver(wxString cards, int count, int board, double pot)
{
    street("<br>River", cards, count, board, pot);
}

wxString HtmlHandFormatter::formatEquity(double equity)
{
    const wxString text = vnxEquityFormat(equity);
    return equity < 0 ? "<FONT COLOR=\"#808080\">" + text + "</FONT>" : text;
}

void HtmlHandFormatter::onNote(const wxString& text)
{
    body += "<br><b><font color=\"#888888\"><i>Note: " + text + "</i></b></font><br><br>";
}

void HtmlHandFormatter::onShowdown(wxString player, wxString cards, bool mucked, const Array<double>& equities,
                                   const Array<double>& equities2, const Array<double>& potSizes,
                                   const Array<double>& potEquities, const Array<double>& potEquities2,
                                   int allInCount)
{
    if (hideOutcome())
        return;
    if (!body.EndsWith("<br><br>"))
        body += "<br>";
    if (players.isEmpty())
    {
        body += "<br><font color=\"#FF0000\">SHOWDOWN HISTORY ERROR</font>";
        return;
    }
    PlayerEntry* e = find(player);
    if (!e)
        e = &players[0];
    if (e->shown)
        return;
    body += e->open + e->displayName + (mucked ? " mucks" : " shows") + e->close + ":<br>" + cardImages(cards);
    body += e->finalHand.empty() ? wxString("<br>") : "<br><font color=\"#0000AA\">(" + e->finalHand + ")</font>";
    auto eq = [this](const Array<double>& list, int at) {
        return wxString::Format("(Pre %s, Flop %s, Turn %s)", formatEquity(list[at]), formatEquity(list[at + 1]),
                                formatEquity(list[at + 2]));
    };
    auto label = [allInCount](int k) {
        if (k == 0)
            return wxString("Main Pot");
        return allInCount >= 3 ? wxString::Format("Side Pot#%d", k) : wxString("Side Pot");
    };
    if (potSizes.getCount() >= 2)
    {
        for (int k = 0; 3 * k + 2 < potEquities.getCount() && k < potSizes.getCount(); ++k)
            body += wxString::Format("<br>%s%s [%s]: ", equities2.isEmpty() ? "" : "Board #1 ", label(k),
                                     formatAmount(*this, potSizes[k])) +
                    eq(potEquities, 3 * k);
        if (!potEquities2.isEmpty())
            for (int k = 0; 3 * k + 2 < potEquities.getCount() && 3 * k + 2 < potEquities2.getCount() &&
                            k < potSizes.getCount();
                 ++k)
            {
                const wxString size = formatAmount(*this, potSizes[k]);
                body += "Board #1<br>" + label(k) + " [" + size + "]: " + eq(potEquities, 3 * k);
                body += "Board #2<br>" + label(k) + " [" + size + "]: " + eq(potEquities2, 3 * k);
            }
    }
    else if (equities2.getCount() >= 3 && equities.getCount() >= 3)
    {
        body += "<br>Board #1 " + eq(equities, 0);
        body += "<br><font color=\"#0000AA\">(" + e->finalHand2 + ")</font>";
        body += "<br>Board #2 " + eq(equities2, 0);
    }
    else if (equities.getCount() >= 3)
        body += "<br>" + eq(equities, 0);
    body += "<br>";
    e->shown = true;
}

void HtmlHandFormatter::onWinner(wxString player, double amount, double rake)
{
    if (hideOutcome())
        return;
    if (!body.EndsWith("<br><br>"))
        body += "<br>";
    const PlayerEntry* e = find(player);
    const wxString open = e ? e->open : wxString();
    const wxString close = e ? e->close : wxString();
    body += open + (e ? e->displayName : player) + " wins " + formatAmount(*this, amount) + close + "<br>";
    if (rakeShown(rake) && showRake())
        body += open + "Rake paid " + formatAmount(*this, rake) + close + "<br>";
}

void HtmlHandFormatter::onRake(double rake)
{
    if (rakeShown(rake) && showRake())
    {
        if (!body.EndsWith("<br><br>"))
            body += "<br>";
        body += "Rake paid " + formatAmount(*this, rake) + "<br>";
    }
}

void HtmlHandFormatter::onMessage(const wxString& player, const wxString& text)
{
    const PlayerEntry* e = find(player);
    body += "<br><font color=\"#228888\"><b>" + (e ? e->open : wxString()) + (e ? e->displayName : player) + " " +
            text + (e ? e->close : wxString()) + "</font></b><br>";
}

void HtmlHandFormatter::onFooter(const wxString& text)
{
    body += "<br><b><font color=\"#228888\"><b>" + text + "</font></b><br>";
}

void HtmlHandFormatter::onRunItTimes(int count)
{
    body += "<br><b>Players agreed to run it " + runItWord(count) + ".</b><br>";
}
