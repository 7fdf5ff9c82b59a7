// Hole cards on the HUD: the cards a finished hand reveals (shown, or mucked at showdown
// and still listed), with the board, each player's result and the all-in equities, put
// up on the card items of the seats for "MuckedCards.Length" seconds; and the configure
// mode's demonstration cards. Both run on the controller's thread under the tables lock.
#include "Hud/HudTableManager.h"

#include "Core/Log.h"
#include "Core/Settings/HudOptions.h"
#include "Hud/HudManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

namespace
{
const char* const kComponent = "TableManager";
// A hand older than this when processed shows no cards (except on review).
constexpr uint32_t freshHandMs = 10000;

void nullPointer(const char* what, int line)
{
    logMessage("TableManager (Error)", wxString::Format("Found a null pointer: %s at line %d", what, line));
}

// Gives null both for an empty pointer and for an item of another kind, so callers need one check
// before using the result.
TableItemCards* cardsOf(const SmartPointer<TableItem>& item)
{
    return dynamic_cast<TableItemCards*>(item.get());
}

// The player's all-in equities from his showdown element of the hand's text; -1 where
// the element, the attribute or a number is missing.
void equitiesOf(const HandHistoryDatabase::hand_info& hand, const wxString& player, double equity[3])
{
    // Set before the first return, so a hand without the element leaves three -1 values rather
    // than whatever the caller's array held.
    equity[0] = equity[1] = equity[2] = -1;
    // The closing quote belongs to the search text, so a name that is merely the beginning of a
    // longer name does not match.
    const size_t start = hand.normalized_text.find(wxString::Format("<Showdown player=\"%s\"", player));
    if (start == wxString::npos)
        return;
    const size_t end = hand.normalized_text.find("/>", start);
    const wxString element = hand.normalized_text.Mid(start, end == wxString::npos ? wxString::npos : end - start);
    const size_t attribute = element.find("equity=\"");
    if (attribute == wxString::npos)
        return;
    // The 8 skips the characters of equity=" itself. A value of "45.5,54.5" fills the first two
    // entries and leaves the third at -1.
    const wxString values = element.Mid(attribute + 8).BeforeFirst('"');
    const wxArrayString parts = wxSplit(values, ',', 0);
    for (size_t i = 0; i < 3 && i < parts.size(); ++i)
    {
        double value = 0;
        if (parts[i].ToCDouble(&value))
            equity[i] = value;
    }
}
} // namespace

// Fills the card items in one of two ways: demonstration cards while m_configureCards is set,
// otherwise the cards of the newest hand. A nonzero m_cardsShownTime tells checkHoleCardsTimeout()
// that cards are up. The last entry of m_cards is the board, the ones before it belong to seats by
// number.
void HudTableManager::showHoleCards(table_info& table)
{
    if (!table.m_tableItems)
        return;
    Array<SmartPointer<TableItem>>& cards = table.m_tableItems->m_profileData.m_cards;
    WindowUpdater* overlay = table.m_windowUpdater.get();
    auto show = [&](TableItem& item) {
        if (overlay)
            overlay->showTableItem(item);
        else
            nullPointer("ti.m_windowUpdater", __LINE__);
    };

    if (table.m_configureCards)
    {
        // The demonstration is put up once; a later call finds the time set and leaves the items
        // alone.
        if (table.m_cardsShownTime != 0)
            return;
        // Backdated by the full display length, so the first timeout check after configure mode
        // ends already finds the cards expired. With a length of 8 the time lies 8000 ms in the
        // past.
        table.m_cardsShownTime = now() - HudOptions::muckedCardsLength() * 1000;
        static const char* const demonstration[] = {"Ah", "2h", "3h", "4h", "5h", "6h", "7h", "8h", "9h", "Th"};
        int next = 0;
        // Stops one short of the end because the last item is the board, which gets its own five
        // cards below.
        for (int i = 0; i + 1 < cards.getCount(); ++i)
        {
            TableItemCards* item = cardsOf(cards[i]);
            if (!item)
            {
                nullPointer("tic", __LINE__);
                continue;
            }
            // Disabled items use up no demonstration card, so the enabled ones get consecutive
            // cards; after ten the remaining items stay as they are.
            if (!item->isEnabled() || next >= 10)
                continue;
            Array<wxString> shown;
            shown.add(demonstration[next]);
            shown.add(demonstration[next]);
            ++next;
            item->setCards(shown, wxString(), 0, 0, 0, 0);
            show(*item);
        }
        if (!cards.isEmpty())
            if (TableItemCards* board = cardsOf(cards[cards.getCount() - 1]))
            {
                Array<wxString> shown;
                for (const char* card : {"Ah", "Kh", "Qh", "Jh", "Th"})
                    shown.add(card);
                board->setCards(shown, wxString(), 0, 0, 0, 0);
                if (overlay)
                    overlay->showTableItem(*board);
            }
        if (overlay)
        {
            overlay->setConfigureMuckedCards(true);
            overlay->checkRefresh();
        }
        signalHud();
        return;
    }

    if (table.m_replayer || table.m_hands.isEmpty())
        return;
    const HandHistoryDatabase::hand_info& hand = table.m_hands[0];
    // A review request skips both this age limit and the display option below. Otherwise a hand
    // that is exactly 10000 ms old is already too old.
    if (!table.m_reviewCards && elapsed(table.m_lastHandTime, now()) >= freshHandMs)
        return;
    if (!HudOptions::muckedCardsDisplay() && !table.m_reviewCards)
        return;
    // The hero's own cards do not count, since they are known to him in any case; a hand that
    // reveals nothing else changes no items unless a review asked for it.
    int revealed = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        if (!player.pocket_cards[0].empty() && player.name != table.m_heroName)
            ++revealed;
    if (revealed > 0 || table.m_reviewCards)
    {
        logMessage(kComponent, "Updating showdown cards");
        for (const HandHistoryDatabase::player_info& player : hand.players)
        {
            // A folded player's known cards are passed over unless he showed them, which also
            // covers the hero's cards after a fold.
            if (player.pocket_cards[0].empty() || (!player.showdown_shown && player.folded))
                continue;
            // Matched by name because the seat record holds the seat after rotation to the
            // preferred seat, while the hand holds the client's own. processPlayers() builds these
            // records, so they have to be up to date with the hand.
            for (const seat_info& seat : table.m_seats)
            {
                if (seat.m_name != player.name)
                    continue;
                Array<wxString> shown;
                shown.add(player.pocket_cards[0]);
                shown.add(player.pocket_cards[1]);
                // A third card means a four-card game, so the fourth is taken with it.
                if (!player.pocket_cards[2].empty())
                {
                    shown.add(player.pocket_cards[2]);
                    shown.add(player.pocket_cards[3]);
                }
                const wxString label = hand.table_type == "Cash" ? hand.currency_symbol : wxString();
                // Net result of the hand: 30 won after putting in 12 gives 18, and a player who
                // won nothing gets minus what he put in.
                const double result = player.winnings - player.total_put_in;
                double equity[3];
                equitiesOf(hand, player.name, equity);
                logMessage(kComponent, wxString::Format("CARDS: Seat %d %s shows [%s %s] (%.2f - (%.2f - %.2f)) [#%s]",
                                                        seat.m_seat, player.name, player.pocket_cards[0],
                                                        player.pocket_cards[1], result, player.winnings,
                                                        player.total_put_in, hand.hand_number));
                if (seat.m_seat < 1 || seat.m_seat > cards.getCount())
                    continue;
                TableItemCards* item = cardsOf(cards[seat.m_seat - 1]);
                if (!item)
                {
                    nullPointer("tic", __LINE__);
                    continue;
                }
                item->setCards(shown, label, result, equity[0], equity[1], equity[2]);
                item->setToolTip(player.final_hand.text);
                show(*item);
            }
        }
        if (!cards.isEmpty() && overlay)
            if (TableItemCards* board = cardsOf(cards[cards.getCount() - 1]))
            {
                // Five entries are passed however many streets were dealt, which keeps the
                // positions of flop, turn and river fixed.
                Array<wxString> shown;
                for (const wxString& card :
                     {hand.board.flop1, hand.board.flop2, hand.board.flop3, hand.board.turn, hand.board.river})
                    shown.add(card);
                board->setCards(shown, wxString(), 0, 0, 0, 0);
                overlay->showTableItem(*board);
            }
        if (overlay)
            overlay->checkRefresh();
        signalHud();
        table.m_cardsShownTime = now();
        // The clock may stand at 0: a time of 0 means no cards are up.
        if (table.m_cardsShownTime == 0)
            table.m_cardsShownTime = 1;
    }
    // A review request covers one pass, so the next hand is again subject to the age limit and the
    // display option.
    table.m_reviewCards = false;
}

// Takes the cards down again once their time is over. It has to be called repeatedly, because
// nothing here sets a timer.
void HudTableManager::checkHoleCardsTimeout(table_info& table)
{
    // Configure mode keeps its demonstration up for as long as it lasts, whatever the time says.
    if (table.m_configureCards || table.m_cardsShownTime == 0)
        return;
    // The option is in seconds and the clock in milliseconds: a length of 8 hides the cards from
    // 8000 ms on. Without loaded items the time stays set and a later call tries again.
    if (static_cast<int32_t>(elapsed(table.m_cardsShownTime, now())) < HudOptions::muckedCardsLength() * 1000 ||
        !table.m_tableItems)
        return;
    WindowUpdater* overlay = table.m_windowUpdater.get();
    for (const SmartPointer<TableItem>& item : table.m_tableItems->m_profileData.m_cards)
    {
        if (!item)
        {
            nullPointer("card", __LINE__);
            continue;
        }
        if (!item->isShown())
            continue;
        if (overlay)
            overlay->hideTableItem(*item);
        else
            nullPointer("ti.m_windowUpdater", __LINE__);
    }
    if (overlay)
    {
        overlay->setConfigureMuckedCards(false);
        overlay->checkRefresh();
    }
    signalHud();
    // Marks that no cards are up, which ends further work here and lets configure mode put up its
    // demonstration again.
    table.m_cardsShownTime = 0;
}
