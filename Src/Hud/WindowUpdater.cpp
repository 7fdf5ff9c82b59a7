/*
 * Turns changes of one overlay into commands for the HUD program. Each setter starts with command,
 * which writes the sub-command and the proxy's id, pushes its parameters in a fixed order and
 * passes the result to send, which drops it while no HUD manager runs. The constructor therefore
 * has to obtain the id before it sends the create command. Values shared with the HUD manager's
 * thread are stored under m_lock, which is released before anything is sent. Showing or hiding an
 * item only marks a redraw as pending, and checkRefresh later turns that mark into one refresh.
 */
#include "Hud/WindowUpdater.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/TableItem.h"

namespace
{
// The third and fourth cards are added as a pair when the third is present, giving "Ah Kd" or "Ah
// Kd Qs Jc". Without cards the result is a single blank, so handResults tests the first card
// before it adds another player's cards.
wxString holeCards(const HandHistoryDatabase::player_info& player)
{
    wxString cards = player.pocket_cards[0] + " " + player.pocket_cards[1];
    if (!player.pocket_cards[2].empty())
        cards += " " + player.pocket_cards[2] + " " + player.pocket_cards[3];
    return cards;
}
}

WindowUpdater::WindowUpdater(uint32_t windowId, int siteId, const wxString& layoutKey, const wxString& profileName,
                             int seats, const wxSize& size, double scale, uint32_t firstOptions,
                             uint32_t secondOptions)
    : m_siteId(siteId)
    , m_windowId(windowId)
    , m_seats(seats)
{
    // The manager keeps this object's address under the id, and the destructor compares against
    // it. Without a manager the id stays 0 and m_registered false.
    if (HudManager* manager = HudManager::inst())
    {
        m_id = manager->refInc(HudManager::WINDOW_UPDATER, this);
        m_registered = true;
    }
    // The family selects the profiles offered in the overlay. For "Cash - Tight" it is "Cash", so
    // every profile whose name starts with "Cash" is listed, each followed by "|". An empty family
    // matches all profiles.
    const wxString family = profileFamily(profileName, layoutKey);
    wxString profiles;
    for (const wxString& name : LayoutManager::inst()->getProfiles())
        if (name.StartsWith(family))
            profiles << name << "|";

    // The order of the pushes is the layout of the command. Note that secondOptions goes before
    // firstOptions, the reverse of the constructor's parameters.
    HudCommand create = command(SUB_CREATE);
    create.push(static_cast<unsigned int>(windowId));
    create.push(profileName);
    create.push(profiles);
    create.push(size.x);
    create.push(size.y);
    create.push(static_cast<unsigned int>(secondOptions));
    create.push(static_cast<unsigned int>(firstOptions));
    create.push(scale);
    send(create);
}

WindowUpdater::~WindowUpdater()
{
    logMessage("WindowUpdater", wxString::Format("Deleting WUP ID: %d", static_cast<int>(m_id)));
    // Must go out before the id is freed; otherwise a new proxy could take the id and the destroy
    // command would hit its overlay.
    send(command(SUB_DESTROY));
    // The id is given back only while it still leads to this object, so an id that has since
    // passed to another proxy is left alone.
    if (HudManager* manager = HudManager::inst();
        manager && m_registered && manager->lookup(HudManager::WINDOW_UPDATER, m_id) == this)
        manager->refDec(HudManager::WINDOW_UPDATER, m_id);
}

wxString WindowUpdater::profileFamily(const wxString& profileName, const wxString& layoutKey)
{
    // The first separator counts: "Cash - Tight - Late" gives "Cash".
    const size_t dash = profileName.find(" - ");
    if (dash != wxString::npos)
        return profileName.Left(dash);
    // "Cash" is tested first, so it wins for a key that contains both words. A key with neither is
    // logged and gives an empty family.
    wxString family;
    if (layoutKey.Contains("Cash"))
        family = "Cash";
    else if (layoutKey.Contains("Tournament"))
        family = "Tournament";
    else
        logMessage("WindowUpdater (Error)", "Profile is not initialized." + layoutKey);
    return family;
}

// The casts fix the widths on the wire: one byte for the sub-command, four for the id.
HudCommand WindowUpdater::command(uint8_t sub) const
{
    HudCommand cmd(HUD_CMD_WINDOW_UPDATER);
    cmd.push(static_cast<unsigned char>(sub));
    cmd.push(static_cast<unsigned int>(m_id));
    return cmd;
}

void WindowUpdater::send(const HudCommand& cmd)
{
    if (HudManager* manager = HudManager::inst())
        manager->execute(cmd);
}

// Returns a copy made under the lock, because hand may replace the string on another thread
// meanwhile.
wxString WindowUpdater::getGameType() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_gameType;
}

wxString WindowUpdater::getHandNumber() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_handNumber;
}

wxString WindowUpdater::getProfile() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_profile;
}

wxRealPoint WindowUpdater::getMenuItemPos() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_menuItemPos;
}

void WindowUpdater::setEnable(bool enable)
{
    HudCommand cmd = command(SUB_SET_ENABLE);
    cmd.push(enable);
    send(cmd);
}

void WindowUpdater::setProfile(const wxString& profile, uint32_t mode)
{
    {
        // The inner block ends the lock before the command is sent, so a reader is not held up by
        // the sending.
        std::lock_guard<std::mutex> guard(m_lock);
        m_profile = profile;
    }
    HudCommand cmd = command(SUB_SET_PROFILE);
    cmd.push(profile);
    cmd.push(static_cast<unsigned int>(mode));
    send(cmd);
}

void WindowUpdater::addTableSelectHand(uint32_t id)
{
    HudCommand cmd = command(SUB_ADD_TABLE_SELECT_HAND);
    cmd.push(static_cast<unsigned int>(id));
    send(cmd);
}

void WindowUpdater::deleteTableSelectHand(uint32_t id)
{
    HudCommand cmd = command(SUB_DELETE_TABLE_SELECT_HAND);
    cmd.push(static_cast<unsigned int>(id));
    send(cmd);
}

void WindowUpdater::updateTableSelectHand()
{
    send(command(SUB_UPDATE_TABLE_SELECT_HAND));
}

void WindowUpdater::refresh()
{
    // A direct call also settles a pending redraw, so the next checkRefresh sends nothing.
    m_redrawPending = false;
    send(command(SUB_REFRESH));
}

// Several changes cost one refresh: three calls of showTableItem followed by checkRefresh send
// three show commands and a single refresh.
void WindowUpdater::checkRefresh()
{
    if (m_redrawPending)
        refresh();
}

void WindowUpdater::setMenuItemPos(const wxRealPoint& position)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_menuItemPos = position;
    }
    HudCommand cmd = command(SUB_SET_MENU_ITEM_POS);
    cmd.push(position.x);
    cmd.push(position.y);
    send(cmd);
}

void WindowUpdater::ipcMenuItemPos(const wxRealPoint& position)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_menuItemPos = position;
}

// Only the id travels and no reference is kept here. The caller goes on owning the item, whose
// constructor has already sent its create command.
void WindowUpdater::addTableItem(TableItem& item)
{
    HudCommand cmd = command(SUB_ADD_ITEM);
    cmd.push(static_cast<unsigned int>(item.getId()));
    send(cmd);
}

void WindowUpdater::removeAllTableItems()
{
    HudCommand cmd = command(SUB_REMOVE_ITEMS);
    cmd.push(static_cast<unsigned int>(allItems));
    send(cmd);
}

void WindowUpdater::showTableItem(TableItem& item)
{
    // The flag records what was requested, and it is set even when no HUD manager takes the
    // command.
    item.setShown(true);
    m_redrawPending = true;
    HudCommand cmd = command(SUB_SHOW_ITEM);
    cmd.push(static_cast<unsigned int>(item.getId()));
    send(cmd);
}

void WindowUpdater::hideTableItem(TableItem& item)
{
    item.setShown(false);
    m_redrawPending = true;
    HudCommand cmd = command(SUB_HIDE_ITEM);
    cmd.push(static_cast<unsigned int>(item.getId()));
    send(cmd);
}

void WindowUpdater::setConfigureMuckedCards(bool configure)
{
    HudCommand cmd = command(SUB_SET_CONFIGURE_MUCKED);
    cmd.push(configure);
    send(cmd);
}

// Builds one entry per winner, with the entries simply joined. A winner named Ann who showed her
// cards gives "Ann":AMOUNT:Ah Kd: and the hero gives only "Ann":AMOUNT: because his cards travel
// separately.
wxString WindowUpdater::handResults(const HandHistoryDatabase::hand_info& hand, wxString& heroCards)
{
    wxString results;
    // Cleared first, so a hand without a hero does not leave the caller's old cards in place.
    heroCards.clear();
    for (const HandHistoryDatabase::player_info& player : hand.players)
    {
        if (player.winnings > 0)
        {
            results << "\"" << player.name << "\":" << wxFormatMoney(player.winnings, 2, false, hand.currency_symbol)
                    << ":";
            if (!player.is_hero && !player.pocket_cards[0].empty())
                results << holeCards(player) << ":";
        }
        // Stands outside the test of the winnings, so the hero's cards are reported when he lost
        // too.
        if (player.is_hero)
            heroCards = holeCards(player);
    }
    return results;
}

void WindowUpdater::hand(const HandHistoryDatabase::hand_info& hand)
{
    const HandHistoryDatabase::board_cards& b = hand.board;
    // The blanks are added even for streets that were not dealt, and the trim removes them. A hand
    // that ended on the flop gives "Ah Kd 2c", one without a board an empty string.
    wxString board = b.flop1 + " " + b.flop2 + " " + b.flop3 + " " + b.turn + " " + b.river;
    board.Trim(true).Trim(false);
    {
        // Game type and hand number change together under the lock; m_seats is atomic and can be
        // set outside it.
        std::lock_guard<std::mutex> guard(m_lock);
        m_gameType = hand.table_type;
        m_handNumber = hand.hand_number;
    }
    m_seats = hand.max_seats;
    wxString heroCards;
    const wxString results = handResults(hand, heroCards);
    HudCommand cmd = command(SUB_HAND);
    cmd.push(hand.hand_number);
    cmd.push(board);
    cmd.push(heroCards);
    cmd.push(results);
    cmd.push(hand.normalized_text);
    send(cmd);
    if (HudManager* manager = HudManager::inst())
        manager->signal();
}

// Text, position, colours and font of the message each have their own command, so one can change
// without resending the others. None of them wakes the HUD program; that is left to the caller.
void WindowUpdater::setGlobalMessage(const wxString& message)
{
    HudCommand cmd = command(SUB_SET_GLOBAL_MESSAGE);
    cmd.push(message);
    send(cmd);
}

void WindowUpdater::setGlobalMessagePosition(const wxRealPoint& position)
{
    HudCommand cmd = command(SUB_SET_GLOBAL_MESSAGE_POSITION);
    cmd.push(position.x);
    cmd.push(position.y);
    send(cmd);
}

void WindowUpdater::setGlobalMessageColor(const wxColour& first, const wxColour& second)
{
    HudCommand cmd = command(SUB_SET_GLOBAL_MESSAGE_COLOR);
    // Packed as 0xAARRGGBB, so opaque red travels as 0xFFFF0000.
    cmd.push(static_cast<unsigned int>(TableItem::colourValue(first)));
    cmd.push(static_cast<unsigned int>(TableItem::colourValue(second)));
    send(cmd);
}

void WindowUpdater::setGlobalMessageFont(int size)
{
    HudCommand cmd = command(SUB_SET_GLOBAL_MESSAGE_FONT);
    cmd.push(size);
    send(cmd);
}
