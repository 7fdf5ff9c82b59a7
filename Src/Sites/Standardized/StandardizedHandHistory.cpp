/*
 * Turns a stream of text lines into hand and tournament events. nextLine gathers lines, reads them
 * into m_model when a blank line arrives, picks the site and hands over to processGame or
 * processSummary, which walk m_model and emit the events. Order matters within a hand:
 * setTournamentInfo supplies the number and currency that the limit text needs, and m_noBlinds and
 * m_actionsBegun must be set before the actions are walked. isAbove100 selects between two ways of
 * reading rounds, by id or by street name. Members that reset leaves alone carry their values into
 * later documents.
 */
#include "Sites/Standardized/StandardizedHandHistory.h"

#include <algorithm>
#include <atomic>

#include <wx/datetime.h>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const char* const kSiteName = "Standardized";

// The tournament detector's speed letters and its sit-and-go flag.
const char* const kSpeedNormal = "N";
const char* const kSpeedSemiTurbo = "E";
const char* const kSpeedTurbo = "T";
const char* const kSpeedSuperTurbo = "S";
const char* const kSpeedHyperTurbo = "H";
const char* const kSpeedUltraTurbo = "U";
// Shares its letter with kSpeedSuperTurbo without a clash: this one goes into the flags argument
// of onTnySumTableTypeInfo, the other into the speed argument.
const char* const kFlagSng = "S";

// One hook for all parser objects of the process. It is atomic so that it can be installed while
// another thread parses.
std::atomic<StandardizedHandHistory::TourneyTypeLookup> g_tourneyTypeLookup{nullptr};

int tourneyType(const wxString& description)
{
    // The pointer is read once into a local, so the null test and the call see the same hook even
    // if it is replaced in between.
    const StandardizedHandHistory::TourneyTypeLookup lookup = g_tourneyTypeLookup.load();
    return lookup ? lookup(description) : 0;
}

// The document's hands state no flags of their own beyond these: raises are written as
// the amount added, and the chips are checked.
constexpr unsigned long long kActionBeginFlags = HandFlags::RAISE_IS_ADDED | HandFlags::CHIP_CHECKSUM;

// Covers ASCII white space only, so a no-break space at the end of a line stays in the document.
bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
}

StandardizedHandHistory::StandardizedHandHistory()
    : HandHistory(SITE_ID, kSiteName, kSiteName)
{
}

StandardizedHandHistory::~StandardizedHandHistory() = default;

StandardizedHandHistory::TourneyTypeLookup StandardizedHandHistory::setTourneyTypeLookup(TourneyTypeLookup lookup)
{
    return g_tourneyTypeLookup.exchange(lookup);
}

// Picks the reading of rounds for processActions, processBoardCards and setStreetAction. All three
// must ask the same question, or board cards and actions of one hand would be read by different
// rules.
bool StandardizedHandHistory::isAbove100() const
{
    return StandardizedVersion(m_model.spec_version) > "1.0.0";
}

bool StandardizedHandHistory::nextLine(wxString line)
{
    // Trailing blanks go first, so a line of only spaces or a lone carriage return also counts as
    // the empty line that closes a document. Leading indentation is kept.
    while (!line.empty() && isBlank(line.Last()))
        line.RemoveLast();

    if (!line.empty())
    {
        m_document += line;
        m_document += '\n';
        onLine(line);
        return true;
    }

    // With several blank lines in a row, m_document is already empty after the first one, so no
    // document is processed twice.
    if (!m_document.empty())
    {
        try
        {
            m_model = JsonHandHistory(m_document);
        }
        catch (...)
        {
            // A document that cannot be read at all is dropped, so that the next one
            // does not run into it.
            reset();
            throw;
        }

        // Only the first error of the reader is reported, and it takes the place of the hero
        // warning. The warning needs a hand with a hero id of 0 or more; a summary deals no cards
        // and is left out.
        if (!m_model.m_errors.isEmpty())
            onError(m_model.m_errors[0]);
        else if (!m_model.m_cardsDealt && m_model.m_kind != "ots" && m_model.hero_player_id >= 0)
            onWarning("The specified hero was not dealt holecards.", false);

        // The site must be set before the first hand or summary event, so that the events are
        // reported under it.
        chooseSite();
        if (m_model.m_kind == "ots")
            processSummary();
        else
            processGame();
    }
    reset();
    onLine(line);
    return true;
}

bool StandardizedHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    wxString taken;
    int braces = 0;
    // Looks at no more than 256 characters and stops at the second opening brace. Spaces and line
    // ends are dropped on the way, so an indented start such as { "ohh": { becomes {"ohh":{ and
    // can be compared as fixed text.
    const size_t limit = std::min<size_t>(text.length(), 256);
    for (size_t i = 0; i < limit && braces < 2; ++i)
    {
        const wxUniChar c = text[i];
        if (c == '\n' || c == '\r' || c == ' ')
            continue;
        taken += c;
        if (c == '{')
            ++braces;
    }
    if (taken.StartsWith("{\"ohh\":{") || taken.StartsWith("{\"ots\":{"))
        return true;
    return taken.StartsWith("{\"spec_version\":\"1.0");
}

// Clears what belongs to a single document. nextLine calls it after each one, so a member cleared
// here cannot pass from a hand to a later summary. m_model is not cleared; the next document that
// can be read replaces it.
void StandardizedHandHistory::reset()
{
    m_noBlinds = false;
    m_document.clear();
    m_tourneyBuyin.clear();
    m_streetsSeen = Array<wxString>();
    HandHistory::reset();
}

void StandardizedHandHistory::chooseSite()
{
    const SiteInterface::ohh_support kind = m_model.m_kind == "ohh"   ? SiteInterface::ohh_hand
                                            : m_model.m_kind == "ots" ? SiteInterface::ohh_summary
                                                                      : SiteInterface::ohh_other;
    // The first site in registry order that accepts both the network name and the kind of document
    // wins, so the order of registration decides when several would accept it.
    SiteInterfaceManager& registry = SiteInterfaceManager::sm_inst;
    const int count = registry.getInterfaceCount(true);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = registry.getInterface(i);
        if (site && site->supportsOpenHandHistory(m_model.network_name, kind))
        {
            setSiteInfo(site->getSiteID(), site->getSiteName(), site->getSiteDisplayName());
            return;
        }
    }
    // Needed even though the constructor sets the same values: the parser is reused, and the site
    // of the previous document would otherwise stay in force.
    setSiteInfo(SITE_ID, kSiteName, kSiteName);
}

// ---- Hands ----------------------------------------------------------------------------------

void StandardizedHandHistory::processGame()
{
    const bool tournament = setTournamentInfo();

    // Assume no blinds until a small or big blind above 0.001 turns up. The outer loop tests the
    // flag as well, so the search ends at the first one. actionBegin later turns the result into
    // ALLOW_NO_BIG_BLIND; one posted small blind is enough to leave that flag out.
    m_noBlinds = true;
    for (int r = 0; r < m_model.rounds.getCount() && m_noBlinds; ++r)
    {
        const Array<JsonHandHistory::HandRoundAction>& actions = m_model.rounds[r].actions;
        for (int a = 0; a < actions.getCount(); ++a)
            if ((actions[a].action == JsonHandHistory::action_post_sb || actions[a].action == JsonHandHistory::action_post_bb) &&
                actions[a].amount > 0.001)
            {
                m_noBlinds = false;
                break;
            }
    }
    // Must be cleared for each hand, or actionBegin would take the actions as already begun and
    // emit nothing for this one.
    m_actionsBegun = false;

    onHandBegin(m_model.game_number, m_model.start_date_utc, 0);
    // The whole document is the hand's text.
    onLine(m_document);
    if (m_model.table_handle != 0)
        onTableHandle(m_model.table_handle);

    wxString limit;
    if (tournament)
    {
        // This order is required: setTournamentLimit takes its symbol from the tournament currency
        // in m_currency, and getGameLimit then overwrites m_currency with the hand's own currency.
        setTournamentLimit(m_model.tournament_info);
        limit = m_tourneyBuyin + "|" + getGameLimit();
    }
    else
        limit = getGameLimit();

    m_gameType = getGameType();
    // Receives the limit without the flag suffixes. The loop below adds those, in the order of the
    // document's flags, and onHandLimit then gets the complete text.
    onHandInfo(m_gameType, m_tableType, m_model.table_name, limit, m_model.tournament_info.tournament_number,
               m_model.table_size);

    for (int i = 0; i < m_model.flags.getCount(); ++i)
    {
        const wxString& flag = m_model.flags[i];
        if (flag == "Anonymous")
            onSetAnon(true);
        else if (flag == "Cap")
            limit += " CAP";
        else if (flag == "Aof")
            limit += " AOF";
        else if (flag == "Fast")
        {
            limit += " FAST";
            ignoreSeatInSession(true);
        }
    }
    onHandLimit(limit);

    processPlayerSeats();
    onSeatButton(m_model.dealer_seat);
    processActions();
    processPots();
    if (tournament)
        processSummary();
}

// An empty tournament number marks a cash hand. The stored number has to be cleared then, because
// getGameLimit would take a left-over one as the sign of a tournament. The currency of a cash hand
// is set later, by getGameLimit.
bool StandardizedHandHistory::setTournamentInfo()
{
    const JsonHandHistory::TournamentInfo& ti = m_model.tournament_info;
    if (ti.tournament_number.empty())
    {
        m_tableType = "Cash";
        m_tourneyNumber.clear();
        return false;
    }
    m_tourneyNumber = ti.tournament_number;
    m_tableType = "Tournament";
    m_currency = ti.currency;
    return true;
}

void StandardizedHandHistory::setTournamentLimit(JsonHandHistory::TournamentInfo info)
{
    const wxString symbol = CurrencyManager::getSymbol(m_currency);
    // A buy-in of 10 and a fee of 1 with the symbol $ give "$10.00+$1.00". The decimals stay, as
    // getGameLimit shortens only its own part of the joined text.
    m_tourneyBuyin = symbol + wxString::Format("%.2f", info.buyin_amount) + "+" + symbol +
                     wxString::Format("%.2f", info.fee_amount);
}

// Builds the stakes text and, on the way, stores bet type, table size and currency for later
// steps. Blinds of 10 and 20, bet type NL, no ante and six seats give "$10/$20 NL (6 max)" in a
// tournament, but "$20 NL (6 max)" in a cash game, where only the big blind is written.
wxString StandardizedHandHistory::getGameLimit()
{
    const wxString smallBlind = wxString::Format("%.2f", m_model.small_blind_amount);
    const wxString bigBlind = wxString::Format("%.2f", m_model.big_blind_amount);
    if (m_tourneyNumber.empty())
        m_tourneyBuyin.clear();

    m_betType = m_model.bet_limit.bet_type;
    if (m_model.bet_limit.bet_cap > 0.001)
        m_betType += wxString::Format(" Cap %.2f", m_model.bet_limit.bet_cap);

    m_tableSize = m_model.table_size;
    m_currency = m_model.currency;
    const wxString symbol = CurrencyManager::getSymbol(m_currency);

    // Only sizes from 1 to 8 are written out. A table of nine or more, or one of unknown size 0,
    // gets no size part.
    const wxString sizePart = (m_tableSize >= 1 && m_tableSize <= 8) ? wxString::Format(" (%d max)", m_tableSize) : wxString();
    const wxString antePart =
        m_model.ante_amount > 0.001 ? wxString::Format(" Ante %s%.2f", symbol, m_model.ante_amount) : wxString();

    wxString limit;
    if (m_betType == "FL")
    {
        limit = wxString::Format("%s%s/%s%s %s%s", symbol, smallBlind, symbol, bigBlind, antePart, sizePart);
        // Without ante and size the format leaves a space at the end, which is removed here.
        limit.Trim(true);
    }
    else if (!m_tourneyNumber.empty())
        limit = wxString::Format("%s%s/%s%s %s%s%s", symbol, smallBlind, symbol, bigBlind, m_betType, antePart, sizePart);
    else
        limit = wxString::Format("%s%s %s%s%s", symbol, bigBlind, m_betType, antePart, sizePart);
    // Whole amounts lose their decimals, others keep them: "$0.50/$1.00" becomes "$0.50/$1".
    limit.Replace(".00", wxString());
    return limit;
}

// Three names pass through unchanged and two other spellings are mapped onto them. Anything else
// is not rejected here but reported under the invalid name, which processGame hands to onHandInfo.
wxString StandardizedHandHistory::getGameType()
{
    const wxString& type = m_model.game_type;
    if (type == "Holdem" || type == "Omaha Hi" || type == "Omaha Hi/Lo")
        return type;
    if (type == "Omaha")
        return "Omaha Hi";
    if (type == "OmahaHiLo")
        return "Omaha Hi/Lo";
    return "INVALID GAME TYPE";
}

void StandardizedHandHistory::processPlayerSeats()
{
    bool anonymousTable = false;
    for (int i = 0; i < m_model.flags.getCount(); ++i)
        if (m_model.flags[i] == "Anonymous")
            anonymousTable = true;
    for (int i = 0; i < m_model.players.getCount(); ++i)
    {
        const JsonHandHistory::HandPlayer& player = m_model.players[i];
        // On a table flagged Anonymous, a name counts as a placeholder if it has the form P, one
        // character, hyphen, as in "P3-abc". The length test must come first, since the third
        // character is read. Without the table flag such a name is an ordinary one.
        const bool anonymous =
            anonymousTable && player.name.length() >= 3 && player.name[0] == 'P' && player.name[2] == '-';
        onPlayerInfo(player.seat, player.name, player.starting_stack, 0.0, anonymous, player.display, 0.0);
    }
}

void StandardizedHandHistory::processActions()
{
    if (isAbove100())
        processActions_1_0_1();
    else
        processActions_1_0_0();
}

void StandardizedHandHistory::processActions_1_0_0()
{
    // Here the actions begin before the first round, so blinds and antes follow onActionBegin.
    actionBegin();
    for (int r = 0; r < m_model.rounds.getCount(); ++r)
    {
        processBoardCards(m_model.rounds[r]);
        processRoundActions(m_model.rounds[r]);
    }
    onActionEnd();
}

void StandardizedHandHistory::processActions_1_0_1()
{
    // No actionBegin at this point: it comes with the first dealt cards or the first street
    // action, so blinds and antes listed ahead of those are emitted before onActionBegin.
    for (int r = 0; r < m_model.rounds.getCount(); ++r)
    {
        processBoardCards(m_model.rounds[r]);
        processRoundActions(m_model.rounds[r]);
    }
    onActionEnd();
}

void StandardizedHandHistory::actionBegin()
{
    // Several paths call this method, and the guard makes the later calls harmless. A new action
    // kind that needs the actions begun can simply call it too.
    if (m_actionsBegun)
        return;
    m_actionsBegun = true;
    onActionBegin(kActionBeginFlags | (m_noBlinds ? HandFlags::ALLOW_NO_BIG_BLIND : 0ULL));
}

void StandardizedHandHistory::processBoardCards(const JsonHandHistory::HandRound& round)
{
    if (isAbove100())
        processBoardCards_1_0_1(round);
    else
        processBoardCards_1_0_0(round);
}

// These documents do not number the boards, so a street name that comes back means the second
// board. For flop, turn, river, turn, river, the last two rounds go to board 1 and the first three
// to board 0. Case is ignored.
void StandardizedHandHistory::processBoardCards_1_0_1(const JsonHandHistory::HandRound& round)
{
    const wxString street = round.street.Lower();
    int board = 0;
    for (int i = 0; i < m_streetsSeen.getCount(); ++i)
        if (m_streetsSeen[i] == street)
            board = 1;
    // Added only after the search, or each street would find itself and land on board 1. It is
    // added even when the card count is wrong and no event follows.
    m_streetsSeen.add(street);

    const Array<wxString>& cards = round.cards;
    if (street == "flop" && cards.getCount() == 3)
        onFlop(cards[0], cards[1], cards[2], board);
    else if (street == "turn" && cards.getCount() == 1)
        onTurn(cards[0], board);
    else if (street == "river" && cards.getCount() == 1)
        onRiver(cards[0], board);
}

void StandardizedHandHistory::processBoardCards_1_0_0(const JsonHandHistory::HandRound& round)
{
    const Array<wxString>& cards = round.cards;
    // Rounds 1, 2 and 3 are flop, turn and river of the first board, and 6, 7 and 8 the same
    // streets of the second. Round 7 with one card is therefore a turn on board 1. A wrong number
    // of cards emits nothing.
    const int board = round.id > 4 ? 1 : 0;
    switch (round.id)
    {
    case 1:
    case 6:
        if (cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], board);
        break;
    case 2:
    case 7:
        if (cards.getCount() == 1)
            onTurn(cards[0], board);
        break;
    case 3:
    case 8:
        if (cards.getCount() == 1)
            onRiver(cards[0], board);
        break;
    default:
        break;
    }
}

void StandardizedHandHistory::processRoundActions(const JsonHandHistory::HandRound& round)
{
    for (int i = 0; i < round.actions.getCount(); ++i)
        processRoundAction(round, i);
}

// Maps one document action to one event. An unlisted kind returns false without an event, and
// processRoundActions carries on with the next action. The name is empty when the player id is not
// in the player list.
bool StandardizedHandHistory::processRoundAction(const JsonHandHistory::HandRound& round, int index)
{
    const JsonHandHistory::HandRoundAction& action = round.actions[index];
    const wxString name = getPlayerNameFromId(action.player_id);
    switch (action.action)
    {
    case JsonHandHistory::action_dealt_cards:
        actionBegin();
        onDownCards(name, action.cards, true);
        return true;
    case JsonHandHistory::action_post_sb:
        onBlindPostSmall(name, action.amount, 0.0);
        return true;
    case JsonHandHistory::action_post_bb:
        onBlindPostBig(name, action.amount, 0.0);
        return true;
    case JsonHandHistory::action_post_ante:
        onAntePost(name, action.amount);
        return true;
    case JsonHandHistory::action_post_dead:
    // Dead blinds and extra blinds are reported by the same event.
    case JsonHandHistory::action_post_extra_blind:
        onBlindPostDead(name, action.amount);
        return true;
    case JsonHandHistory::action_straddle:
        onStraddle(name, action.amount);
        return true;
    case JsonHandHistory::action_bet:
        setStreetAction(round, name, e_bet, action.amount, action.is_allin);
        return true;
    case JsonHandHistory::action_raise:
        // The amount is passed on unconverted; RAISE_IS_ADDED, given at onActionBegin, tells how
        // to read it.
        setStreetAction(round, name, e_raise, action.amount, action.is_allin);
        return true;
    case JsonHandHistory::action_call:
        setStreetAction(round, name, e_call, action.amount, action.is_allin);
        return true;
    case JsonHandHistory::action_check:
        setStreetAction(round, name, e_check, action.amount, action.is_allin);
        return true;
    case JsonHandHistory::action_fold:
        setStreetAction(round, name, e_fold, action.amount, action.is_allin);
        return true;
    case JsonHandHistory::action_shows_cards:
        onShowdown(name, action.cards, false);
        return true;
    case JsonHandHistory::action_mucks_cards:
        onShowdown(name, action.cards, true);
        return true;
    default:
        return false;
    }
}

void StandardizedHandHistory::setStreetAction(const JsonHandHistory::HandRound& round, const wxString& player,
                                              e_action kind, double amount, bool allIn)
{
    // A street action must not precede onActionBegin. In later versions this may be the first call
    // of the hand, when no cards were dealt before it.
    actionBegin();
    if (isAbove100())
        setStreetAction_1_0_1(round.street, player, kind, amount, allIn);
    else
        setStreetAction_1_0_0(round.id, player, kind, amount, allIn);
}

void StandardizedHandHistory::setStreetAction_1_0_0(int roundId, const wxString& player, e_action kind, double amount,
                                                    bool allIn)
{
    // Uses the same round ids as processBoardCards_1_0_0, plus 0 for preflop. Both boards share
    // one event per street, so the actions carry no board number. An action in a round with
    // another id is not reported.
    switch (roundId)
    {
    case 0:
        onPreflopAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
        break;
    case 1:
    case 6:
        onFlopAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
        break;
    case 2:
    case 7:
        onTurnAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
        break;
    case 3:
    case 8:
        onRiverAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
        break;
    default:
        break;
    }
}

void StandardizedHandHistory::setStreetAction_1_0_1(const wxString& street, const wxString& player, e_action kind,
                                                    double amount, bool allIn)
{
    const wxString lower = street.Lower();
    if (lower == "preflop")
        onPreflopAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
    else if (lower == "flop")
        onFlopAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
    else if (lower == "turn")
        onTurnAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
    else if (lower == "river")
        onRiverAction(player, kind, amount, allIn, HandFlags::NO_CHANGE);
}

// A linear search in which the first player with the id wins. Callers get an empty name for an
// unknown id and pass it on as it is.
wxString StandardizedHandHistory::getPlayerNameFromId(int playerId)
{
    for (int i = 0; i < m_model.players.getCount(); ++i)
        if (m_model.players[i].id == playerId)
            return m_model.players[i].name;
    return wxString();
}

// Reports the wins pot by pot, so a player who wins two pots gets two onWinner events. The totals
// are summed over the pots and reported once at the end: pots of 30 and 10 with rakes of 1.50 and
// 0.50 give 40 and 2.
void StandardizedHandHistory::processPots()
{
    double total = 0;
    double rake = 0;
    double jackpot = 0;
    for (int p = 0; p < m_model.pots.getCount(); ++p)
    {
        const JsonHandHistory::HandPot& pot = m_model.pots[p];
        for (int w = 0; w < pot.player_wins.getCount(); ++w)
        {
            const JsonHandHistory::PlayerLossWin& win = pot.player_wins[w];
            const wxString name = getPlayerNameFromId(win.player_id);
            // A cash-out and a win are independent. An entry with both gives two events, the
            // cash-out first; an entry with neither gives none.
            if (win.cashout_amount > 0)
                onPayout(name, win.cashout_amount, win.cashout_fee);
            if (win.win_amount > 0)
            {
                checkUncalledStraddle(name);
                onWinner(name, win.win_amount, false, false, -1);
            }
        }
        total += pot.amount;
        rake += pot.rake;
        jackpot += pot.jackpot;
    }
    onHandEnd(total, rake, true, jackpot);
}

bool StandardizedHandHistory::checkUncalledStraddle(const wxString&)
{
    // A single uncontested pot: did the hand go past the blinds and straddles? Only then
    // the win cannot hold an uncalled straddle.
    if (m_model.pots.getCount() != 1 || m_model.pots[0].player_wins.getCount() != 1)
        return true;
    for (int r = 0; r < m_model.rounds.getCount(); ++r)
    {
        const JsonHandHistory::HandRound& round = m_model.rounds[r];
        const wxString street = round.street.Lower();
        if (street != "preflop" && street != "showdown")
            return false;
        if (street == "preflop")
            for (int a = 0; a < round.actions.getCount(); ++a)
                if (round.actions[a].action == JsonHandHistory::action_bet ||
                    round.actions[a].action == JsonHandHistory::action_raise)
                    return false;
    }
    return true;
}

// ---- Summaries ------------------------------------------------------------------------------

void StandardizedHandHistory::processSummary()
{
    if (m_model.m_kind == "ots")
        processTourneySummary();
    else
        processHandSummary();
}

// Adds a summary to a tournament hand. It relies on processGame having stored m_tableSize and
// m_gameType for this hand, so it has to run after the limit and game type are worked out.
void StandardizedHandHistory::processHandSummary()
{
    const JsonHandHistory::TournamentInfo& ti = m_model.tournament_info;
    m_tourneyNumber = ti.tournament_number;
    onTnySumBegin(m_tourneyNumber, false, true, false, false, false);
    // A hand without a table size is entered as six-handed, and the sit-and-go flag is put in
    // front of whatever flags are held.
    onTnySumTableTypeInfo(1, m_tableSize < 1 ? 6 : m_tableSize, kSpeedNormal, wxString(kFlagSng) + m_tourneyFlags);
    onTnySumTourneyType(tourneyType("No Limit"), m_gameType);
    // A tournament without a start time has no end time either.
    const wxDateTime start = ti.start_date_utc;
    // The hand has no end time, so one minute is added to the start: 20:00 gives 20:01. The
    // validity test keeps the addition away from an unset date.
    const wxDateTime end = start.IsValid() ? start + wxTimeSpan::Minute() : wxDateTime();
    onTnySumWhen(start, end);
    onTnySumEnd();
}

void StandardizedHandHistory::processTourneySummary()
{
    const JsonHandHistory::TournamentInfo& ti = m_model.tournament_info;
    // The prefix is dropped in either case, so "T#123" and "t#123" both give "123".
    m_tourneyNumber = wxReplaceIgnoreCase(m_model.tournament_number, "t#", wxString());
    onTnySumBegin(m_tourneyNumber, false, true, false, false, false);

    onTnySumTourneyType(tourneyType("No Limit"), "Holdem");
    onTnySumPrizePool(m_model.prize_pool);
    onTnySumWhen(m_model.start_date_utc, m_model.end_date_utc);
    m_playerCount = m_model.player_count;

    for (int i = 0; i < m_model.tournament_finishes_and_winnings.getCount(); ++i)
    {
        const JsonHandHistory::TournamentPlacing& place = m_model.tournament_finishes_and_winnings[i];
        onTnySumPlace(place.player_name, place.finish_position, place.prize, place.ticket_value > 0.001, 0, true);
    }

    m_currency = m_model.currency;
    const wxString symbol = CurrencyManager::getSymbol(m_currency);
    double buyin = ti.buyin_amount;
    double fee = ti.fee_amount;

    // An estimate is made only when the document gives no buy-in. The player count must be at
    // least 1 because it is the divisor below.
    if (buyin < 0.001 && m_playerCount >= 1)
    {
        // Summaries without a buy-in: from a file name ending in "$10 + $1", else from the
        // prize pool with the usual fee scale.
        const wxString& name = m_fileName;
        if (!symbol.empty() && name.Find(" + " + symbol) != wxNOT_FOUND)
        {
            // In "$10 + $1" the last plus is at c = 4 and the symbol before it at f = 0. The fee
            // starts at c + 3 = 7, past the plus, a space and a symbol of one character.
            const int c = name.Find('+', true);
            const int f = wxFindReverse(name, symbol, c);
            const wxString feeText = name.Mid(static_cast<size_t>(c) + 3);
            double number = 0;
            if (JsonHandHistory::isDecimalNumber(feeText, false) && feeText.ToCDouble(&number))
                fee = number;
            // Makes sure that at least one character lies between the symbol and the space before
            // the plus. In the example 2 >= 1 holds, and the length c - 2 - f = 2 yields "10".
            if (f >= 0 && c - 2 >= f + 1)
            {
                const wxString buyinText = name.Mid(static_cast<size_t>(f) + 1, static_cast<size_t>(c - 2 - f));
                if (JsonHandHistory::isDecimalNumber(buyinText, false) && buyinText.ToCDouble(&number))
                    buyin = number;
            }
        }
        else
        {
            // A prize pool of 500 with 10 players gives a buy-in of 50 and a fee of 5. The rate
            // falls as the buy-in grows: exactly 100 already takes 9 percent, and exactly 200
            // takes 7.5.
            buyin = m_model.prize_pool / m_playerCount;
            fee = buyin * (buyin < 100 ? 0.1 : buyin < 200 ? 0.09 : 0.075);
        }
    }

    // If no buy-in was found either way, no buy-in event is sent and the stored summary texts keep
    // their old values.
    if (buyin > 0.001)
    {
        m_summaryBuyin = wxString::Format("%s%.2f", symbol, buyin);
        m_summaryFee = wxString::Format("%s%.2f", symbol, fee);
        onTnySumBuyin(m_summaryBuyin, m_summaryFee, true);
    }
    if (ti.bounty_fee_amount > 0.001)
        onTnySumBounty(ti.bounty_fee_amount);
    if (ti.bounty_value_amount > 0.001)
        onTnySumBountyValue(ti.bounty_value_amount);

    m_tourneyFlags = JsonHandHistory::getAllTDFlagsFromOtsFlags(ti.flags);

    bool singleTable = m_tourneyFlags.Contains(kFlagSng);
    // Without the flag, a table that seats all players also counts as a single table: size 9 with
    // 9 players does, size 9 with 45 does not.
    if (!singleTable)
        singleTable = m_tableSize >= 1 && m_tableSize >= m_playerCount;
    // Must follow the test above. Filling an unknown size with the player count any earlier would
    // make each such tournament look like a single table.
    if (m_tableSize == 0)
        m_tableSize = m_playerCount;

    wxString speed;
    switch (ti.speed.type)
    {
    case JsonHandHistory::speed_semi_turbo:
        speed = kSpeedSemiTurbo;
        break;
    case JsonHandHistory::speed_turbo:
        speed = kSpeedTurbo;
        break;
    case JsonHandHistory::speed_super_turbo:
        speed = kSpeedSuperTurbo;
        break;
    case JsonHandHistory::speed_hyper_turbo:
        speed = kSpeedHyperTurbo;
        break;
    case JsonHandHistory::speed_ultra_turbo:
        speed = kSpeedUltraTurbo;
        break;
    // A missing or unlisted speed is reported as normal.
    default:
        speed = kSpeedNormal;
        break;
    }

    onTnySumTableTypeInfo(singleTable ? 1 : 0, m_tableSize, speed, m_tourneyFlags);
    onTnySumPlayerCount(m_playerCount);
    onTnySumEnd();
}
