// The replayer's notes, equities, playback buttons, amounts in big blinds and display
// toggles.
#include <wx/bitmap.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/XPathExpression.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnNotifier.h"
#include "Gui/Icm/EquityCalculator.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayer.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Notes/NotesManager.h"

namespace
{
const char* const kComponent = "vnReplayer";

// One row ties the three names of a playback button together: the value of the theme's "which"
// attribute, the tooltip text and the event id.
struct button_kind
{
    const char* which;
    const char* tip;
    int id;
};

const button_kind kButtons[] = {
    {"play", "Begin Playback", vnReplayer::ID_PLAY},
    {"pause", "Pause Playback", vnReplayer::ID_PAUSE},
    {"beginning", "Move to Beginning of Hand", vnReplayer::ID_BEGINNING},
    {"back", "Back One Step", vnReplayer::ID_PREV},
    {"forward", "Forward One Step", vnReplayer::ID_NEXT},
    {"end", "Move to End of Hand", vnReplayer::ID_END},
    {"flop", "Go to Flop", vnReplayer::ID_FLOP},
    {"turn", "Go to Turn", vnReplayer::ID_TURN},
    {"river", "Go to River", vnReplayer::ID_RIVER},
};

// Puts the heading at index 0, the one entry displayNotes leaves out of the action log. An empty
// list stays empty, so a street without notes opens no popup that holds a bare heading.
void addHeading(Array<wxString>& lines, const char* heading)
{
    if (lines.isEmpty())
        return;
    Array<wxString> headed;
    headed.add(heading);
    for (const wxString& line : lines)
        headed.add(line);
    lines = headed;
}
} // namespace

// Refills the four street lists from the active database, looked up by site, hand number and the
// tournament flag. The lists are emptied first, so notes of a hand loaded earlier cannot remain.
void vnReplayer::loadNotes()
{
    preflopNotes = Array<wxString>();
    flopNotes = Array<wxString>();
    turnNotes = Array<wxString>();
    riverNotes = Array<wxString>();
    if (!NotesManager::m_inst.getHandStreetNote(ConnectionManager::inst()->getActiveDatabase(), handInfo.site_id,
                                                handInfo.hand_number, isTournament, preflopNotes, flopNotes, turnNotes,
                                                riverNotes, nullptr))
    {
        logMessage(kComponent, "Unable to get notes for hand: " + handInfo.hand_number);
        // Whatever the failed call left in the lists is dropped, and the return skips the
        // headings, so a failed load looks like a hand without notes.
        preflopNotes = Array<wxString>();
        flopNotes = Array<wxString>();
        turnNotes = Array<wxString>();
        riverNotes = Array<wxString>();
        return;
    }
    addHeading(preflopNotes, "Preflop Notes:");
    addHeading(flopNotes, "Flop Notes:");
    addHeading(turnNotes, "Turn Notes:");
    addHeading(riverNotes, "River Notes:");
}

// The notes reach the log while script lines execute, so the script runs again from its first line
// up to the present step. lineIndex is not changed, and the replay stays where it was.
void vnReplayer::refreshNotes()
{
    loadNotes();
    executeLines(0, lineIndex);
    redraw();
}

// Walks the text once and asks vnHtmlToolTip::validTag about the name found after a "<". A "<"
// with no ">" after it is escaped without asking: "x < 3" has it at index 2 and becomes "x &lt;
// 3".
wxString vnReplayer::escapeNoteLine(const wxString& line)
{
    wxString text = line;
    size_t p = 0;
    while (p < text.length())
    {
        if (text[p] != '<')
        {
            ++p;
            continue;
        }
        const size_t close = text.find('>', p + 1);
        bool opens = false;
        if (close != wxString::npos)
        {
            const wxString tag = text.substr(p + 1, close - p - 1).Lower();
            const size_t blank = tag.find(' ');
            const wxString name = blank == wxString::npos ? wxString() : tag.substr(0, blank);
            opens = vnHtmlToolTip::validTag(name);
        }
        if (opens)
            ++p;
        else
        {
            text.replace(p, 1, "&lt;");
            // The replacement is four characters long, so this lands on the character that
            // followed the "<". In the "x < 3" example p goes from 2 to 6, the blank before the 3.
            p += 4;
        }
    }
    return text;
}

void vnReplayer::displayNotes(const Array<wxString>& lines)
{
    // While executeLines runs, this flag is set for the lines before the last one of the range. A
    // jump across several streets therefore shows the notes of a street only if its line is the
    // last one executed.
    if (notesSuppressed)
        return;
    wxString popup;
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString escaped = escapeNoteLine(lines[i]);
        wxString trimmed = escaped;
        trimmed.Trim(true).Trim(false);
        popup += trimmed + "\n";
        // Entry 0 is the heading from addHeading; it belongs in the popup but not in the log.
        if (i > 0)
            postMessage("NOTE: " + escaped);
    }
    // An empty list, or one of blank lines, trims down to nothing here, and no popup is opened.
    popup.Trim(true).Trim(false);
    if (popup.empty())
        return;
    popup.Replace("\n", "<br>");
    shownNotes.add(popup);
    new vnNotifier(this, -1, popup, 5000, 0x50, 5);
}

// The amount is formatted as text first because convertAmt works on text: a jackpot of 0.5 gives
// "0.50", or "0.25 BB" with a big blind of 2. A "bbj=" in the hand text selects the wording for a
// contribution by the hero; this case is posted at the start of the action, the other by the step
// that reaches the end of the script.
void vnReplayer::jackpotMessage()
{
    wxString amount = wxString::Format("%.2f", handInfo.jackpot);
    convertAmt(amount);
    if (handInfo.normalized_text.Contains("bbj="))
        postMessage(amount + " was contributed by the hero for the jackpot.");
    else
        postMessage(amount + " was deducted from the pot for the jackpot.");
}

// Gathers the players still holding cards, splits them into known and random hands, evaluates them
// against the last board and writes one equity to each seat. It reads the table as it stands, so
// it must run again after a change of cards, board or hidden flags.
void vnReplayer::calculateEquities()
{
    equityPlayers = Array<equity_player>();
    // An equity of -1 marks a seat without a figure, the same value a fold sets.
    auto clearAll = [this]() {
        for (int seat = 1; seat <= 10; ++seat)
            setPlayerEquity(seat, -1);
    };
    if (!ReplayerOptions::showEquity())
    {
        clearAll();
        return;
    }
    for (int r = 0; r < players.getCount(); ++r)
    {
        const table_player& record = players[r];
        // A fold empties the hole cards and clears downCards, so this test takes folded players
        // out of the calculation.
        if (!record.downCards && record.holeCards.isEmpty())
            continue;
        equity_player entry;
        entry.seat = record.seat;
        Array<wxString> cards;
        for (const wxString& card : record.holeCards)
            cards.add(card);
        entry.holeCards = cards;
        equityPlayers.add(entry);
    }
    int randoms = equityPlayers.getCount();
    Array<Array<int>> known;
    Array<bool> isKnown;
    for (const equity_player& entry : equityPlayers)
    {
        // A hidden hand counts as random even when its cards are stored, so the figure on the
        // table does not give them away.
        const bool k = !entry.holeCards.isEmpty() && !entry.holeCards[0].empty() && !getPlayerHideCards(entry.seat);
        isKnown.add(k);
        if (!k)
            continue;
        Array<int> indexes;
        for (const wxString& card : entry.holeCards)
            indexes.add(LookupManager::getCardIndex(card));
        // The known hands lose their seat here. isKnown, which runs parallel to equityPlayers, is
        // what lets the results find their way back.
        known.add(indexes);
        --randoms;
    }
    Array<int> board;
    if (boards.getCount() > 0)
    {
        const Array<wxString>& last = boards[boards.getCount() - 1];
        for (int c = 0; c < last.getCount(); ++c)
        {
            wxString card = last[c];
            // An empty entry stands for a card the later run shares with the first one, so it is
            // read from the same place on the first board.
            if (card.empty() && c < boards[0].getCount())
                card = boards[0][c];
            if (!card.empty())
                board.add(LookupManager::getCardIndex(card));
        }
    }
    // The cards of the earlier runs are dead; those the last run shares with the first
    // are on its board already, and a card may not be both.
    Array<int> dead;
    // With a first board of Ah Kd 7c 2s 9h and a second holding three gaps, 3d and Tc, the board
    // becomes Ah Kd 7c 3d Tc and the dead cards are 2s and 9h.
    if (boards.getCount() > 1)
        for (int b = 0; b + 1 < boards.getCount(); ++b)
            for (const wxString& card : boards[b])
            {
                if (card.empty())
                    continue;
                const int index = LookupManager::getCardIndex(card);
                bool onBoard = false;
                for (int c : board)
                    onBoard = onBoard || c == index;
                if (!onBoard)
                    dead.add(index);
            }
    // The sum is the number of players holding cards. With fewer than two there is nothing to
    // compare, and figures from an earlier step are removed.
    if (known.getCount() + randoms < 2)
    {
        clearAll();
        return;
    }
    // Created on the first calculation and then shared by every replayer for the rest of the
    // program's run.
    static HandEvaluatorBitMask* evaluator = new HandEvaluatorBitMask(true);
    Array<double> results;
    if (handInfo.game == "Holdem")
        evaluator->getHoldemEquityValues(known, randoms, board, dead, 50000, results);
    else
        evaluator->getOmahaEquityValues(handInfo.game.Contains("Hi/Lo"), known, randoms, board, dead, 20000,
                                        results);
    // Known hands take results from the front and random ones from the back. For players known,
    // random, known and results r0, r1, r2 the values are r0, r2, r1. A missing result counts as
    // 0.
    int front = 0;
    int back = results.getCount() - 1;
    for (int e = 0; e < equityPlayers.getCount(); ++e)
    {
        double value = 0.0;
        if (isKnown[e])
            value = front < results.getCount() ? results[front++] : 0.0;
        else
            value = back >= 0 ? results[back--] : 0.0;
        equityPlayers[e].equity = value;
        setPlayerEquity(equityPlayers[e].seat, value);
    }
}

// Replaces the playback buttons with those of the theme being loaded. The buttons are child
// windows that would stay on the table if only the list were cleared, so they are destroyed first.
void vnReplayer::extraXmlProcessing(XPathExpression& xml, const wxString& themeDir)
{
    for (const theme_button& entry : themeButtons)
        if (entry.button)
            entry.button->Destroy();
    themeButtons = Array<theme_button>();
    for (const button_kind& kind : kButtons)
    {
        const wxString base = wxString("/replayer/handReplayer/button [@which='") + kind.which + "']/@";
        const wxString normal = xml.findValue(base + "normal");
        const wxString pressed = xml.findValue(base + "pressed");
        const wxPoint position = parsePoint(xml.findValue(base + "position"));
        // A theme without a normal image for a button does not offer it, and no window is made.
        if (normal.empty())
            continue;
        vnImageButton* button = addThemeButton(kind.id, BitmapManager::inst().getBitmap(themeDir + "/" + normal),
                                               BitmapManager::inst().getBitmap(themeDir + "/" + pressed), position,
                                               true);
        button->SetToolTip(kind.tip);
    }
}

vnImageButton* vnReplayer::addThemeButton(int id, const wxBitmap& normal, const wxBitmap& pressed,
                                          const wxPoint& position, bool cutBackground)
{
    auto* button = new vnImageButton(this, id, wxNullBitmap, true);
    button->setImage(normal, false);
    if (pressed.IsOk())
        button->setImagePressed(pressed);
    const wxSize size = button->GetSize();
    if (cutBackground && backgroundImage.IsOk())
    {
        // wxBitmap::GetSubBitmap needs a rectangle inside the bitmap. A 40 by 30 button at (780,
        // 590) on an 800 by 600 background is cut to 20 by 10; one wholly outside gets no
        // background.
        const wxRect cut =
            wxRect(position, size).Intersect(wxRect(0, 0, backgroundImage.GetWidth(), backgroundImage.GetHeight()));
        if (!cut.IsEmpty())
            button->setImageBackground(backgroundImage.GetSubBitmap(cut));
    }
    button->Move(position);
    // Position and size are kept unscaled. winSize multiplies these stored values by the scale, so
    // they must not be overwritten with scaled ones.
    const wxSize placed = button->GetSize();
    theme_button entry;
    entry.button = button;
    entry.x = position.x;
    entry.y = position.y;
    entry.width = placed.x;
    entry.height = placed.y;
    themeButtons.add(entry);
    return button;
}

void vnReplayer::convertAmt(wxString& amount)
{
    if (amount.empty())
        return;
    // The video options are read by the recorder, which sets showChipsInBB on its table.
    const bool setting = m_chipsInBB >= 0 ? m_chipsInBB == 1 : ReplayerOptions::showChipsInBB();
    const bool inBB = setting || (videoMode && showChipsInBB);
    if (!inBB)
        return;
    // A big blind of zero or less is replaced by 1, which avoids a division by zero.
    const double bb = getBBValue() > 0 ? getBBValue() : 1.0;
    wxString text = wxString::Format("%.02f", convertCurrencyToDollars(amount) / bb);
    text.Replace(".00", "");
    amount = text + " BB";
}

void vnReplayer::showEquityCalculator()
{
    // The players who hold cards: their shown cards, or "Random" for cards face down or hidden.
    Array<wxString> hands;
    for (int r = 0; r < players.getCount(); ++r)
    {
        const table_player& record = players[r];
        if (!record.downCards && record.holeCards.isEmpty())
            continue;
        wxString text;
        if (!record.holeCards.isEmpty() && !getPlayerHideCards(record.seat))
            for (const wxString& card : record.holeCards)
                text += card;
        hands.add(text.empty() ? wxString("Random") : text);
    }
    // The last board, its gaps filled from the first; the first board's own cards where the
    // last one differs are dead.
    wxString boardText, deadText;
    if (boards.getCount() > 0)
    {
        const Array<wxString>& first = boards[0];
        const Array<wxString>& last = boards[boards.getCount() - 1];
        for (int c = 0; c < last.getCount(); ++c)
        {
            wxString card = last[c];
            if (card.empty() && c < first.getCount())
                card = first[c];
            if (!card.empty())
                boardText += (boardText.empty() ? "" : ",") + card;
        }
        // With one board there are no dead cards. A gap in the last board means the card is shared
        // and already in boardText, so it is not listed as dead as well.
        if (boards.getCount() > 1)
            for (int c = 0; c < first.getCount(); ++c)
                if (!first[c].empty() && (c >= last.getCount() || !last[c].empty()))
                    deadText += (deadText.empty() ? "" : ",") + first[c];
    }
    calc_game_type_e game = CALC_HOLDEM;
    if (handInfo.game.Contains("Omaha"))
        game = handInfo.game.Contains(" Hi/Lo") ? CALC_OMAHA_HILO : CALC_OMAHA_HI;
    auto* calculator = new wdEquityCalculator(this, game, hands, deadText, boardText);
    calculator->Show();
}

void vnReplayer::enableButtons(bool enable)
{
    for (const theme_button& entry : themeButtons)
    {
        if (!entry.button)
            continue;
        entry.button->Enable(enable);
        entry.button->Show(enable);
    }
}

// Index j is used for both the hand's players and the table's records, so the two lists must have
// the same order. The table's own cards are set again from the hand before the hidden flag is
// decided.
void vnReplayer::showKnownHoleCards(bool show)
{
    for (int j = 0; j < handInfo.players.getCount() && j < players.getCount(); ++j)
    {
        if (!playerHasCards(j))
            continue;
        const HandHistoryDatabase::player_info& player = handInfo.players[j];
        const int seat = players[j].seat;
        if (player.pocket_cards[0].empty())
            setPlayerDownCards(seat, true);
        else
        {
            Array<wxString> cards;
            cards.add(player.pocket_cards[0]);
            cards.add(player.pocket_cards[1]);
            // A third pocket card marks a four-card hand; two-card hands leave the third and
            // fourth entries empty.
            if (!player.pocket_cards[2].empty())
            {
                cards.add(player.pocket_cards[2]);
                cards.add(player.pocket_cards[3]);
            }
            setPlayerHoleCards(seat, cards);
            setPlayerDownCards(seat, false);
            const bool visible = show || (player.is_hero && showHeroCards);
            setPlayerHideCards(seat, !visible);
        }
        m_sigCardsShownChanged.emit(seat);
    }
    // Stored for executeLines, which applies the same rule when it seats the players again;
    // without it a backward step would undo the choice.
    showKnownCards = show;
    downCardRegions = Array<card_region>();
    redraw();
}

// The flag is set first because showKnownHoleCards reads it for the hero's cards, while the choice
// for the other players is passed on unchanged.
void vnReplayer::showHeroHoleCards(bool show)
{
    showHeroCards = show;
    showKnownHoleCards(showKnownCards);
    downCardRegions = Array<card_region>();
    redraw();
    const int hero = getHeroSeat();
    if (hero != -1)
        m_sigCardsShownChanged.emit(hero);
}

void vnReplayer::maskHeroName(bool mask)
{
    maskHero = mask;
    updatePlayerNames();
}

void vnReplayer::maskVillainNames(bool mask)
{
    maskVillains = mask;
    updatePlayerNames();
}

void vnReplayer::setCoachMode(bool on)
{
    coachMode = on;
    updatePlayerNames();
    redraw();
}

// commonTail finds the next player's record by comparing its name with getPlayerDisplayName, so
// the table's names must be renewed whenever that method's answer changes.
void vnReplayer::updatePlayerNames()
{
    for (int p = 0; p < handInfo.players.getCount(); ++p)
        setPlayerName(handInfo.players[p].seat, getPlayerDisplayName(handInfo.players[p]));
}

void vnReplayer::showChipsInBBDisplay(bool inBB)
{
    setDisplayChipsInBB(inBB);
    redraw();
}
