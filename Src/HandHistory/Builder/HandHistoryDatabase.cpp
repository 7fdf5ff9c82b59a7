// The hand record builder: the records' own operations, the builder's life, its
// connection to a parser, and the small handlers that only store a value or a text.

#include "HandHistory/Builder/HandHistoryDatabase.h"

#include <algorithm>
#include <atomic>

#include "Core/Log.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/PostgresCopyText.h"

// ---- Records ------------------------------------------------------------------------------

namespace
{
// The outer array comes first, so that the loop reaches the cards through this record's own
// elements.
void detachActions(Array<HandHistoryDatabase::round_action>& actions)
{
    actions.makePrivate();
    for (int i = 0; i < actions.getCount(); ++i)
        actions[i].cards.makePrivate();
}

// Same order as for the actions: the player list first, then the arrays inside each player.
void detachPlayers(Array<HandHistoryDatabase::player_info>& players)
{
    players.makePrivate();
    for (int i = 0; i < players.getCount(); ++i)
    {
        HandHistoryDatabase::player_info& player = players[i];
        player.final_hands_extra.makePrivate();
        player.rounds_preflop.makePrivate();
        player.rounds_flop.makePrivate();
        player.rounds_turn.makePrivate();
        player.rounds_river.makePrivate();
    }
}
} // namespace

// Gives the record its own storage after a plain assignment, including arrays nested inside
// players, actions and board winners. copyHandInfo depends on it for an independent copy, so an
// array added to the record, at any depth, has to be added here as well.
void HandHistoryDatabase::hand_info::detachArrays()
{
    investors_preflop.makePrivate();
    investors_flop.makePrivate();
    investors_turn.makePrivate();
    investors_river.makePrivate();
    aggressors_preflop.makePrivate();
    aggressors_flop.makePrivate();
    aggressors_turn.makePrivate();
    aggressors_river.makePrivate();
    extra_boards.makePrivate();
    extra_board_results.makePrivate();
    board_winners.makePrivate();
    // Each board has its own list of winners, so the inner arrays need the same treatment as the
    // outer one.
    for (int i = 0; i < board_winners.getCount(); ++i)
        board_winners[i].makePrivate();
    detachPlayers(players);
    detachPlayers(players_other);
    bounties.makePrivate();
    rebuys.makePrivate();
    detachActions(actions_preflop);
    detachActions(actions_flop);
    detachActions(actions_turn);
    detachActions(actions_river);
    detachActions(actions_showdown);
    side_pots.makePrivate();
}

// Puts a record into the starting state for the live HUD. The players, actions and limit are not
// touched and keep what they held.
void HandHistoryDatabase::hand_info::instantHudInit()
{
    // Not empty, because reset and onLine take an empty hand number to mean that no hand is being
    // read.
    hand_number = "0";
    board = board_cards();
    extra_boards = Array<board_cards>();
    extra_board_results = Array<board_result>();
    board_winners = Array<Array<board_win>>();
    dealer_seat = 0;
    street = 0;
    winning_hand_rank = -1;
    pot = rake = jackpot = 0;
    big_blind = small_blind = 0;
    pot_preflop = pot_flop = pot_turn = pot_river = 0;
    starting_pot = 0;
    observed = true;
    has_allin = false;
    dead_blind_live = false;
    anonymous = false;
    max_seats_limit = 0;
    replayer = nullptr;
    pot_includes_uncalled = false;
    // A live hand is shown in the HUD and never written to the database.
    should_import = false;
    ignore_in_hud = false;
    ignore_seat_in_session = false;
}

// Relies on table_type and limit being filled in already. For tables other than "Cash" the
// currency and its symbol stay as they are, since the limit text is not consulted.
void HandHistoryDatabase::hand_info::instantHudFinalize()
{
    start_time = wxDateTime::Now();
    if (table_type == "Cash")
    {
        // The code has to be found first, as the symbol is looked up from it.
        currency = HandHistoryDatabase::currencyFromLimit(limit);
        currency_symbol = HandHistoryDatabase::currencySymbol(currency);
    }
}

// ---- Services -------------------------------------------------------------------------------

namespace
{
// Installed at start-up, before any builder runs.
HandHistoryDatabase::Services g_services;
} // namespace

// Returns the earlier set so that a caller can put it back afterwards. The set is replaced as a
// whole: a function left empty in the new one falls back to the default in its accessor below, not
// to the previous function.
HandHistoryDatabase::Services HandHistoryDatabase::setServices(const Services& services)
{
    const Services previous = g_services;
    g_services = services;
    return previous;
}

// A reference to the current set, so a later setServices shows through it.
const HandHistoryDatabase::Services& HandHistoryDatabase::services()
{
    return g_services;
}

// Each service may be absent; the accessors from here on then answer with a fixed default. This
// one defaults to importing observed hands.
bool HandHistoryDatabase::importObservedHands()
{
    return g_services.importObservedHands ? g_services.importObservedHands() : true;
}

bool HandHistoryDatabase::equityHeroDeadCards()
{
    return g_services.equityHeroDeadCards ? g_services.equityHeroDeadCards() : true;
}

// The builder's constructor stores this value and the dead-card setting, so a change of services
// reaches only builders made later.
int HandHistoryDatabase::equityPreflopEnumeration()
{
    return g_services.equityPreflopEnumeration ? g_services.equityPreflopEnumeration() : 1;
}

wxString HandHistoryDatabase::currencyFromSymbol(const wxString& symbol)
{
    return CurrencyManager::getCurrencyFromSymbol(symbol);
}

wxString HandHistoryDatabase::currencyFromLimit(const wxString& limit)
{
    return CurrencyManager::getCurrencyFromLimit(limit);
}

wxString HandHistoryDatabase::currencySymbol(const wxString& code)
{
    return CurrencyManager::getSymbol(code);
}

wxString HandHistoryDatabase::siteName(int siteId)
{
    return g_services.siteName ? g_services.siteName(siteId) : wxString();
}

wxString HandHistoryDatabase::tableTypeDescFor(int tables, int seats, const wxString& speed, const wxString& flags)
{
    return g_services.tableTypeDescFor ? g_services.tableTypeDescFor(tables, seats, speed, flags) : wxString();
}

wxString HandHistoryDatabase::tableTypeDesc(int tableTypeId)
{
    return g_services.tableTypeDesc ? g_services.tableTypeDesc(tableTypeId) : wxString();
}

// Without the service the answer is -1, unlike addTableType, which then gives 0.
int HandHistoryDatabase::tableTypeId(const wxString& description)
{
    return g_services.tableTypeId ? g_services.tableTypeId(description) : -1;
}

int HandHistoryDatabase::addTableType(const wxString& description, int tables, int seats, const wxString& speed,
                                      const wxString& flags)
{
    return g_services.addTableType ? g_services.addTableType(description, tables, seats, speed, flags) : 0;
}

// All four outputs are set when the service is absent, so callers need not initialise them: 0
// tables, 10 seats, speed "N" and no flags.
void HandHistoryDatabase::tourneyTableTypeInfo(const wxString& description, int& tables, int& seats,
                                               wxString& speed, wxString& flags)
{
    if (g_services.tourneyTableTypeInfo)
    {
        g_services.tourneyTableTypeInfo(description, tables, seats, speed, flags);
        return;
    }
    tables = 0;
    seats = 10;
    speed = "N";
    flags.Empty();
}

// ---- Life -----------------------------------------------------------------------------------

HandHistoryDatabase::HandHistoryDatabase()
{
    // Lines are appended one by one to these texts; the reserved room spares repeated growth
    // during a typical hand.
    history_escaped.reserve(2048);
    history_raw.reserve(2048);
    pending_text.reserve(2048);
    equity_preflop_enum = equityPreflopEnumeration();
    equity_hero_dead_cards = equityHeroDeadCards();
}

// The connected slots hold this builder's address. Cutting them here keeps a parser that outlives
// the builder from calling into a destroyed object.
HandHistoryDatabase::~HandHistoryDatabase()
{
    slots.disconnectAll();
}

// ---- Connection -----------------------------------------------------------------------------

namespace
{
// The argument types are deduced from the signal and from the handler together, so a handler whose
// parameters differ from its event's fails to compile.
template <typename... Args>
Slot bindEvent(SignalT<Args...>& signal, HandHistoryDatabase& builder, void (HandHistoryDatabase::*handler)(Args...))
{
    return signal.connect(new SlotT_MemFunc<HandHistoryDatabase, Args...>(&signal, &builder, handler));
}

// One row of the event table. The lambdas in it capture nothing and so convert to the plain
// function pointer; builder and parser arrive as arguments when listenTo connects.
struct EventBinding
{
    const char* name;
    Slot (*connect)(HandHistoryDatabase& builder, HandHistory& parser);
};

// The name ties three things together: VN_EVENT(Flop) gives the text "onFlop" and connects
// signalFlop of the parser to onFlop of the builder. A new event therefore needs both members
// under matching names, plus a row in the table.
#define VN_EVENT(Name)                                                                                             \
    {                                                                                                              \
        "on" #Name, [](HandHistoryDatabase& builder, HandHistory& parser) {                                        \
            return bindEvent(parser.signal##Name, builder, &HandHistoryDatabase::on##Name);                        \
        }                                                                                                          \
    }

// Every parse event and its handler, in the order of connection.
const EventBinding kEvents[] = {
    VN_EVENT(HandBegin),
    VN_EVENT(HandInfo),
    VN_EVENT(SeatButton),
    VN_EVENT(PlayerInfo),
    VN_EVENT(PlayerDeanon),
    VN_EVENT(TableHandle),
    VN_EVENT(TableSkin),
    VN_EVENT(ActionBegin),
    VN_EVENT(SetFlags),
    VN_EVENT(BountySpecial),
    VN_EVENT(BlindPostSmall),
    VN_EVENT(BlindPostBig),
    VN_EVENT(BlindPostDead),
    VN_EVENT(AntePost),
    VN_EVENT(Straddle),
    VN_EVENT(JackpotContrib),
    VN_EVENT(Payout),
    VN_EVENT(StartingPot),
    VN_EVENT(DownCards),
    VN_EVENT(PreflopAction),
    VN_EVENT(Flop),
    VN_EVENT(FlopAction),
    VN_EVENT(Turn),
    VN_EVENT(TurnAction),
    VN_EVENT(River),
    VN_EVENT(RiverAction),
    VN_EVENT(UncalledBet),
    VN_EVENT(SetCap),
    VN_EVENT(ActionEnd),
    VN_EVENT(Showdown),
    VN_EVENT(Winner),
    VN_EVENT(HandEnd),
    VN_EVENT(Error),
    VN_EVENT(Warning),
    VN_EVENT(ReplayerMessage),
    VN_EVENT(Line),
    VN_EVENT(TnySumBegin),
    VN_EVENT(TnySumBuyin),
    VN_EVENT(TnySumBounty),
    VN_EVENT(TnySumBountyValue),
    VN_EVENT(TnySumRebuy),
    VN_EVENT(TnySumAddon),
    VN_EVENT(TnySumTableType),
    VN_EVENT(TnySumTourneyType),
    VN_EVENT(TnySumTableTypeInfo),
    VN_EVENT(TnySumWhen),
    VN_EVENT(TnySumAddons),
    VN_EVENT(TnySumRebuys),
    VN_EVENT(TnySumBounties),
    VN_EVENT(PushLine),
    VN_EVENT(TnySumPlace),
    VN_EVENT(TnySumPlayerCount),
    VN_EVENT(TnySumPrizePool),
    VN_EVENT(TnySumEnd),
    VN_EVENT(TnyEndAtXPlayers),
    VN_EVENT(TnySumForceUpdate),
    VN_EVENT(ForceRetry),
    VN_EVENT(Reset),
    VN_EVENT(SiteInfoChange),
    VN_EVENT(ShouldImport),
    VN_EVENT(IgnoreInHud),
    VN_EVENT(IgnoreSeatInSession),
    VN_EVENT(SetAnon),
    VN_EVENT(HandNumber),
};

#undef VN_EVENT

constexpr int kEventCount = static_cast<int>(sizeof(kEvents) / sizeof(kEvents[0]));
// Adding or removing an event means changing this number too; a row lost by accident stops the
// build instead of silently dropping an event.
static_assert(kEventCount == 64, "every parse event is connected");
} // namespace

int HandHistoryDatabase::eventCount()
{
    return kEventCount;
}

// An index outside the table gives an empty text, never a null pointer.
const char* HandHistoryDatabase::eventName(int index)
{
    return index >= 0 && index < kEventCount ? kEvents[index].name : "";
}

// Moves the builder to another parser, or detaches it when newParser is null; in that case the
// site ids keep their last values. The hand and summary contents are not reset here.
void HandHistoryDatabase::listenTo(HandHistory* newParser, bool writeText, bool embedHistory)
{
    parser = newParser;
    write_text = writeText;
    embed_history = embedHistory;
    // Done before connecting, so that events do not arrive from the former parser, or twice from
    // the same one.
    slots.disconnectAll();
    if (!parser)
        return;
    // The hand and the summary both carry the site, and onSiteInfoChange likewise keeps the two
    // equal.
    hand.site_id = parser->getSiteId();
    summary.site_id = parser->getSiteId();
    for (const EventBinding& event : kEvents)
        slots.addSlot(event.connect(*this, *parser));
}

// ---- Reset and access -----------------------------------------------------------------------

void HandHistoryDatabase::reset(bool /*ignored*/, bool force, bool clearTexts, bool clearSummary)
{
    // A record that carries summary data for a hand still being read keeps everything.
    if (!force && summary_ready && !hand.hand_number.IsEmpty())
    {
        // The flag is used up by this one skipped reset, so the next call clears the record even
        // without force.
        summary_ready = false;
        return;
    }

    // From here on no hand is being read: onLine goes back to real line breaks and keeps empty
    // lines. The site and game are not cleared, and the new summary below takes them over.
    hand.hand_number.Empty();
    hand.players = Array<player_info>();
    hand.players_other = Array<player_info>();
    hand.board = board_cards();
    hand.extra_boards = Array<board_cards>();
    hand.pot = hand.rake = hand.jackpot = 0;
    hand.big_blind = hand.small_blind = 0;
    hand.dead_blind_live = false;
    hand.pot_preflop = hand.pot_flop = hand.pot_turn = hand.pot_river = 0;
    hand.investors_preflop = Array<wxString>();
    hand.investors_flop = Array<wxString>();
    hand.investors_turn = Array<wxString>();
    hand.investors_river = Array<wxString>();
    hand.aggressors_preflop = Array<wxString>();
    hand.aggressors_flop = Array<wxString>();
    hand.aggressors_turn = Array<wxString>();
    hand.aggressors_river = Array<wxString>();
    hand.street = 0;
    hand.dealer_seat = 0;
    hand.max_seats = 0;
    hand.observed = true;
    hand.has_allin = false;
    hand.anonymous = false;
    hand.replayer = nullptr;
    hand.send_to_hud = false;
    hand.instant_hud_id = 0;
    hand.table_handle = 0;
    hand.max_seats_limit = 0;
    hand.ante_amount = 0;
    // Hands are imported unless the parser says otherwise, in contrast to instantHudInit, which
    // turns the import off.
    hand.should_import = true;
    hand.ignore_in_hud = false;
    hand.ignore_seat_in_session = false;
    hand.preflop_raiser_name.Empty();
    hand.starting_pot = 0;
    hand.rebuys = Array<rebuy_entry>();
    hand.board_winners = Array<Array<board_win>>();
    hand.actions_preflop = Array<round_action>();
    hand.actions_flop = Array<round_action>();
    hand.actions_turn = Array<round_action>();
    hand.actions_river = Array<round_action>();
    hand.actions_showdown = Array<round_action>();

    player_count = 0;
    pot_running = 0;
    // last_actor, raise_count and street_action_count are set when the actions begin.
    previous_bet = 0;
    current_bet = 0;
    open_raise = 0;
    // -1 means that no player leads the betting; 0 would be the first player's position.
    // preflop_raiser follows the same rule.
    bet_leader = -1;
    leader_is_blind = false;
    uncalled_amount = 0;
    aggressor_position = 0;
    call_count = 0;
    calls_since_raise = 0;
    limper_count = 0;
    preflop_raiser = -1;
    cbet_flop = cbet_turn = cbet_river = false;
    current_street = 0;
    squeeze_made = false;
    allin_this_street = false;
    bb_allin = false;
    has_straddle = false;
    street_actions = 0;
    money_actions = 0;
    small_blind_posted = 0;
    cap_amount = 0;
    cap_reached = false;
    ante = 0;
    // Drops a completion that isHandComplete has not collected yet.
    complete = 0;
    hand_flags = 0;
    failed = false;
    summary_ready = false;
    error_text.Empty();
    warning_text.Empty();

    if (clearSummary)
    {
        summary = tourney_summary_info();
        // The name index describes the list of places just thrown away. Without this call,
        // findPlace could take old positions for entries of the new list.
        placesReplaced();
        summary.site_id = hand.site_id;
        summary.game = hand.game;
        summary.player_count = 0;
        summary.force_update = false;
        summary.tny_flag_b = true;
    }
    // Optional, so that a caller can start a new record and still keep the lines collected so far.
    if (clearTexts)
    {
        history_escaped.Empty();
        history_raw.Empty();
        pending_text.Empty();
    }
}

// Reports a finished hand once: a true answer clears the mark, and further calls return false
// until another hand completes. Callers must act on the first true.
bool HandHistoryDatabase::isHandComplete()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!complete)
        return false;
    complete = 0;
    return true;
}

void HandHistoryDatabase::copyHandInfo(hand_info& destination) const
{
    copyHandInfo(hand, destination);
}

// Assignment alone may leave the arrays sharing storage with the source; detaching them lets
// either record change without affecting the other.
void HandHistoryDatabase::copyHandInfo(const hand_info& source, hand_info& destination)
{
    destination = source;
    destination.detachArrays();
}

// Returns the builder's own summary, not a copy, so later events and resets show through the
// reference. With take, the ready mark is cleared, and a following reset no longer spares the
// record on its account.
HandHistoryDatabase::tourney_summary_info& HandHistoryDatabase::accessTourneySummaryInfo(bool take)
{
    if (take)
        summary_ready = false;
    return summary;
}

// The copying counterpart of accessTourneySummaryInfo: the places get their own storage, and the
// ready mark stays as it is.
void HandHistoryDatabase::copyTourneySummaryInfo(tourney_summary_info& destination) const
{
    destination = summary;
    destination.places.makePrivate();
}

// Marks the hand failed before reporting, so handlers reached through the report already see it.
// The report goes through the parser when there is one; a builder without a parser handles it
// directly.
void HandHistoryDatabase::failHand(const wxString& message)
{
    failed = true;
    if (parser)
        parser->onError(message);
    else
        onError(message);
}

// Searches from the end, so if a name occurs twice the later entry is found. Returns -1 for an
// unknown name.
int HandHistoryDatabase::findPlayer(const wxString& name) const
{
    for (int i = hand.players.getCount() - 1; i >= 0; --i)
        if (hand.players[i].name == name)
            return i;
    return -1;
}

// Looks a player up through an index that is extended on demand, which avoids scanning the list
// for each name in a large tournament. If 3 of 5 places are indexed, only entries 3 and 4 are
// added. Code that renames entries or swaps the list must call placesReplaced, because a name
// missing from the index is answered with -1 without a search.
int HandHistoryDatabase::findPlace(const wxString& player) const
{
    const int count = summary.places.getCount();
    // A list shorter than the index was replaced or cut, so the old positions may point past its
    // end; the index is rebuilt from the start.
    if (count < placeIndexed)
    {
        placeIndex.clear();
        placeIndexed = 0;
    }
    // emplace keeps an existing key, so for a repeated name the first place wins, as it does in
    // the plain search further down.
    for (; placeIndexed < count; ++placeIndexed)
        placeIndex.emplace(summary.places[placeIndexed].player.ToStdWstring(), placeIndexed);
    const auto found = placeIndex.find(player.ToStdWstring());
    if (found == placeIndex.end())
        return -1;
    // The hit is checked against the entry itself, since the index holds a copy of the name from
    // when it was added.
    if (summary.places[found->second].player == player)
        return found->second;
    // An entry was renamed behind the index's back: search as it stands now.
    placesReplaced();
    for (int i = 0; i < count; ++i)
        if (summary.places[i].player == player)
            return i;
    return -1;
}

// Empties the index only; the next findPlace fills it again from the first entry. It is const
// because findPlace, itself const, calls it.
void HandHistoryDatabase::placesReplaced() const
{
    placeIndex.clear();
    placeIndexed = 0;
}

// ---- Small handlers -------------------------------------------------------------------------

void HandHistoryDatabase::onTableHandle(unsigned int handle)
{
    hand.table_handle = handle;
}

void HandHistoryDatabase::onTableSkin(const wxString& skin)
{
    hand.table_skin = skin;
}

// Replaces the whole set of flags; bits set earlier are not merged in.
void HandHistoryDatabase::onSetFlags(unsigned long long flags)
{
    hand_flags = flags;
}

// Both records change together, because a reset that renews the summary copies the site from the
// hand.
void HandHistoryDatabase::onSiteInfoChange(int siteId)
{
    hand.site_id = siteId;
    summary.site_id = siteId;
}

void HandHistoryDatabase::onShouldImport(bool import)
{
    hand.should_import = import;
}

void HandHistoryDatabase::onIgnoreInHud(bool ignore)
{
    hand.ignore_in_hud = ignore;
}

void HandHistoryDatabase::onIgnoreSeatInSession(bool ignore)
{
    hand.ignore_seat_in_session = ignore;
}

void HandHistoryDatabase::onSetAnon(bool anonymous)
{
    hand.anonymous = anonymous;
}

void HandHistoryDatabase::onHandNumber(const wxString& handNumber)
{
    hand.hand_number = handNumber;
}

void HandHistoryDatabase::onError(const wxString& message)
{
    // The handler that found the error has set failed already; here the parser skips the
    // rest of the hand and the report gets the hand's lines.
    if (parser)
        parser->reset();
    error_text = message;
    // Takes the escaped text as collected up to now, so lines that arrive later are not part of
    // it.
    hand.history_text = history_escaped;
}

// With keep set, the hand's stored history text is left alone; otherwise it becomes the lines
// collected so far.
void HandHistoryDatabase::onWarning(const wxString& message, bool keep)
{
    warning_text = message;
    if (!keep)
        hand.history_text = history_escaped;
}

// The message joins the pending text in the order of arrival, and is dropped when the builder was
// told not to write text.
void HandHistoryDatabase::onReplayerMessage(const wxString& text)
{
    if (write_text)
        pending_text << "<Message text=\"" << text << "\"/>";
}

// Collects each line twice: escaped for the database column and raw for other use. Within a hand,
// lines are joined by the two characters backslash and n, which COPY's text format reads as a line
// break, so the history stays on one row. Outside a hand a real CR LF is used.
void HandHistoryDatabase::onLine(const wxString& line)
{
    const bool inHand = !hand.hand_number.IsEmpty();
    // Blank lines are dropped only within a hand; between hands they stay in both texts.
    if (line.IsEmpty() && inHand)
        return;
    // Wide texts throughout: every line of every hand comes through here.
    const wchar_t* lineEnd = inHand ? L"\\n" : L"\r\n";
    const wchar_t* text = line.wx_str();
    const size_t length = line.length();
    // A line of exactly two dots goes to the raw text alone and never reaches the stored history.
    if (length == 2 && text[0] == L'.' && text[1] == L'.')
    {
        history_raw.append(text, length);
        history_raw.append(lineEnd);
        return;
    }
    // The stored text in the form every COPY column takes; the other as read, without
    // the NULs (no text the server holds can carry one).
    PostgresCopyText::append(history_escaped, text, length);
    // Copies the stretches between NULs, so "ab", NUL, "cd" is stored as "abcd". When no NUL is
    // left, find returns end, the rest is copied and the loop stops.
    for (const wchar_t *run = text, *end = text + length; run < end;)
    {
        const wchar_t* nul = std::find(run, end, L'\0');
        history_raw.append(run, static_cast<size_t>(nul - run));
        run = nul + 1;
    }
    history_escaped.append(lineEnd);
    history_raw.append(lineEnd);
}

// Hands the line back to the parser, which may take it in front; without a parser it is dropped.
void HandHistoryDatabase::onPushLine(const wxString& line, bool front)
{
    if (parser)
        parser->pushLine(line, front, false);
}

// Forces the reset, so a summary that is ready does not hold it back, and clears the collected
// texts and the summary as well.
void HandHistoryDatabase::onReset()
{
    reset(false, true, true, true);
}

void HandHistoryDatabase::onForceRetry()
{
    checkRetry();
}
