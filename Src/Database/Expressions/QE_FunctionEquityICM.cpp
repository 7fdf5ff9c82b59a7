#include "Database/Expressions/QE_FunctionEquityICM.h"

#include <cmath>
#include <string_view>

#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/ICMEquityServices.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Database/Query/Query.h"

namespace
{
using T = QE_Token;

// The statements this computation repeats, each with its one identifier.
const QE_FunctionEquityICM::sql_with_id kLastHandSql(
    "SELECT id_hand, tourney_no FROM tourney_summary, tourney_hand_summary WHERE "
                                 "tourney_summary.id_tourney=%d AND "
                                 "tourney_hand_summary.id_tourney=tourney_summary.id_tourney ORDER BY date_played "
                                 "DESC LIMIT 1;");

const QE_FunctionEquityICM::sql_with_id kTourneySql(
    "SELECT amt_buyin, amt_fee, amt_bounty, tourney_summary.cnt_players, id_table_type, val_curr_conv, "
                "currency, tourney_summary.id_gametype, amt_before FROM tourney_summary, "
                "tourney_hand_player_statistics WHERE tourney_summary.id_tourney=%d AND "
                "tourney_summary.id_tourney=tourney_hand_player_statistics.id_tourney ORDER BY "
                "tourney_hand_player_statistics.date_played LIMIT 1;");

const QE_FunctionEquityICM::sql_with_id kAllInSql(
    "SELECT player.player_name, tourney_hand_player_statistics.val_equity, "
                "tourney_hand_player_statistics.holecard_1, tourney_hand_player_statistics.holecard_2, "
                "tourney_hand_player_statistics.holecard_3, tourney_hand_player_statistics.holecard_4, "
                "tourney_hand_player_statistics.enum_allin, tourney_hand_player_statistics.amt_before, id_gametype, "
                "flg_hero FROM player, tourney_hand_player_statistics WHERE player.id_player = "
                "tourney_hand_player_statistics.id_player AND tourney_hand_player_statistics.id_hand=%d ORDER BY "
                "player.player_name DESC;");

const QE_FunctionEquityICM::sql_with_id kBoardSql(
    "SELECT card_1, card_2, card_3, card_4, card_5 FROM tourney_hand_summary WHERE "
                                     "id_hand=%d;");

const QE_FunctionEquityICM::sql_with_id kHandSql(
    "SELECT player.player_name, tourney_hand_player_statistics.amt_before, "
            "tourney_hand_player_statistics.amt_won, tourney_hand_player_statistics.amt_expected_won, "
            "tourney_hand_player_statistics.amt_bet_ttl, tourney_hand_player_statistics.amt_ante, "
            "tourney_hand_player_statistics.val_equity, tourney_results.val_finish FROM player, "
            "tourney_hand_player_statistics, tourney_results WHERE player.id_player = "
            "tourney_hand_player_statistics.id_player AND (tourney_results.id_player = "
            "tourney_hand_player_statistics.id_player AND tourney_results.id_tourney = "
            "tourney_hand_player_statistics.id_tourney) AND tourney_hand_player_statistics.id_hand=%d ORDER BY "
            "player.player_name DESC;");

const QE_FunctionEquityICM::sql_with_id kTableTypeSql(
    "SELECT description, val_seats, val_tables FROM tourney_table_type WHERE id_table_type=%d;");

// Hash of a wxString's own characters: no conversion per lookup.
struct TextHash
{
    size_t operator()(const wxString& text) const
    {
        return std::hash<std::basic_string_view<wxStringCharType>>()(
            std::basic_string_view<wxStringCharType>(text.wx_str(), text.length()));
    }
};

template <typename V>
using TextMap = std::unordered_map<wxString, V, TextHash>;

struct alias_entry
{
    wxString name;
    int32_t site = 0;
};

struct equity_entry
{
    Array<double> equities;
    ICMEquity::outcomes details;
};

// The class-wide state. Built on first use and never destroyed, so a query thread that
// outlives main's return still finds it.
struct SharedState
{
    std::recursive_mutex cs;
    TextMap<Array<ICMEquity::mini_player_info>> hands;
    TextMap<QE_FunctionEquityICM::tourney_cache_info> tourneys;
    TextMap<alias_entry> aliases;
    TextMap<SmartPointer<ResultSet>> queries;
    TextMap<equity_entry> equities;
};

SharedState& shared()
{
    static SharedState* state = new SharedState();
    return *state;
}

template <typename Map>
void makeRoom(Map& map, size_t bound)
{
    if (map.size() > bound)
        map.clear();
}

SmartPointer<ResultSet> run(SmartPointer<Connection>& connection, const wxString& sql, wxString& error)
{
    if (!connection)
    {
        error = "no connection";
        return SmartPointer<ResultSet>();
    }
    return connection->execute(sql, error, nullptr);
}

bool contains(const wxString& text, const wxString& word)
{
    return text.Contains(word);
}

// The flag words made wide once: every evaluation searches the description for them.
const wxString& rebuyWord()
{
    static const wxString word(TourneyDetect::TFLAG_STR_REBUY);
    return word;
}

const wxString& shootoutWord()
{
    static const wxString word(TourneyDetect::TFLAG_STR_SHOOTOUT);
    return word;
}

const wxString& bountyWord()
{
    static const wxString word(TourneyDetect::TFLAG_STR_BOUNTY);
    return word;
}

// A ten-seat type stands for nine-seat tables unless the entrants fill ten or more seats
// per table.
int32_t correctedSeats(int32_t seats, int32_t tables, int32_t players)
{
    if (tables > 0 && seats == 10)
    {
        const int32_t perTable = players / tables;
        return perTable >= 10 ? perTable : 9;
    }
    return seats;
}

// Deep copies, so that a cached list never shares a body with one a caller changes.
template <typename V>
Array<V> copyOf(const Array<V>& source)
{
    Array<V> copy(source);
    copy.makePrivate();
    return copy;
}

void onDatabaseChanged(const wxString&, const wxString&)
{
    QE_FunctionEquityICM::clearICMCache();
}
} // namespace

QE_FunctionEquityICM::QE_FunctionEquityICM(Query* query, bool percentage)
    : QE_Function(percentage ? "equity_icmpct" : "equity_icm", percentage ? 5 : 6,
                  percentage ? "equity_icmpct( id_tourney, id_hand, id_site, player_name, based_on, my_curr )"
                             : "equity_icm( id_tourney, id_hand, id_site, player_name, based_on, my_curr )",
                  percentage ? "Returns the ICM equity % for SNG tourneys."
                             : "equity_icm( id_tourney, id_hand, id_site, player_name, based_on, my_curr )")
    , m_query(query)
    , m_percentage(percentage)
    , m_protectType(Options::getBoolean("TournamentDetect", "CheckBoxProtectType", false, wxString()))
    , m_unknownFinishRefundBuyin(Options::getBoolean("TournamentDetect", "UnknownFinishRefundBuyin", false, wxString()))
    , m_unknownFinishICMAward(Options::getBoolean("TournamentDetect", "UnknownFinishICMAward", false, wxString()))
{
}

QE_FunctionEquityICM::~QE_FunctionEquityICM() = default;

QE_FunctionEquityICMPct::QE_FunctionEquityICMPct(Query* query)
    : QE_FunctionEquityICM(query, true)
{
}

QE_FunctionEquityICM::sql_with_id::sql_with_id(const char* sql)
{
    const wxString text(sql);
    const int at = text.Find("%d");
    m_before = text.Left(at);
    m_after = text.Mid(at + 2);
}

wxString QE_FunctionEquityICM::sql_with_id::operator()(int32_t id) const
{
    wxString text;
    text.reserve(m_before.length() + m_after.length() + 12);
    text << m_before << id << m_after;
    return text;
}

std::recursive_mutex& QE_FunctionEquityICM::sharedLock()
{
    return shared().cs;
}

void QE_FunctionEquityICM::watchDatabaseChanges()
{
    static std::once_flag once;
    std::call_once(once, []() {
        // The handle is never released: the connection lives as long as the program.
        Signal_2<wxString const&, wxString const&>& changed = ConnectionManager::inst()->databaseChanged();
        new Slot(changed.connect(new Slot_2_Func<wxString const&, wxString const&>(&changed, &onDatabaseChanged)));
    });
}

// ---- expression entry ---------------------------------------------------------------------

QE_Token QE_FunctionEquityICM::execute(Array<QE_Token> arguments)
{
    validateParm(arguments[0], T::TYPE_INT);
    const int32_t idTourney = arguments[0].getValueNumberInt();
    validateParm(arguments[1], T::TYPE_INT);
    int32_t idHand = arguments[1].getValueNumberInt();
    validateParm(arguments[2], T::TYPE_INT);
    const int32_t idSite = arguments[2].getValueNumberInt();
    const wxString playerName = trimValuePrecision(arguments[3]);
    validateParm(arguments[4], T::TYPE_INT);
    const int32_t basedOn = arguments[4].getValueNumberInt();
    bool myCurr = false;
    if (arguments.getCount() >= 6)
    {
        validateParm(arguments[5], T::TYPE_BOOL);
        myCurr = arguments[5].getValueBool();
    }

    wxString tourneyNo;
    if (idHand == -1)
    {
        SmartPointer<Connection> connection = m_query ? m_query->getConnection() : SmartPointer<Connection>();
        wxString error;
        SmartPointer<ResultSet> rs =
            run(connection,
                kLastHandSql(idTourney),
                error);
        if (!rs || !rs->next())
            return T::fromInt(-2);
        idHand = rs->getInt(0);
        tourneyNo = rs->getString(1);
    }
    SmartPointer<Connection> connection = m_query ? m_query->getConnection() : SmartPointer<Connection>();
    if (basedOn == 2 || basedOn == 3)
        return _executeTrueEV(connection, tourneyNo, idTourney, idHand, idSite, playerName, basedOn, myCurr);
    return _execute(connection, tourneyNo, idTourney, idHand, idSite, playerName, basedOn, myCurr);
}

// ---- arithmetic -----------------------------------------------------------------------------

double QE_FunctionEquityICM::_calculateEQ(int seat, int place, double total, Array<double> prizes,
                                          Array<double> stacks)
{
    return m_icm.calculate(seat, place, total, prizes, stacks);
}

double QE_FunctionEquityICM::calculateEQ(int seat, int place, double total, Array<double> prizes,
                                         Array<double> stacks, const wxString& description, double bounty)
{
    return m_icm.calculateEQ(seat, place, total, prizes, stacks, description, bounty);
}

Array<QE_FunctionEquityICM::side_pot_info> QE_FunctionEquityICM::prepSidePots(Array<mini_player_info> players)
{
    Array<side_pot_info> pots;
    for (side_pot_info& pot : ICMEquity::prepSidePots(players))
        pots.add(pot);
    return pots;
}

// ---- one hand -------------------------------------------------------------------------------

QE_Token QE_FunctionEquityICM::_execute(SmartPointer<Connection> connection, const wxString& tourneyNo,
                                        int32_t idTourney, int32_t idHand, int32_t idSite,
                                        const wxString& playerName, int32_t basedOn, bool myCurr,
                                        ICMEquity::outcome*)
{
    std::lock_guard<std::recursive_mutex> computing(m_computing);
    watchDatabaseChanges();
    SharedState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.cs);

    // 1. The player and its alias; the alias site only chooses the prize list's names.
    wxString name = playerName;
    int32_t aliasSite = idSite;
    getPlayerAlias(connection, playerName, idSite, name, aliasSite);

    // 2., 3. Cache keys.
    const wxString handKey = wxString::Format("%d", idHand);
    Array<mini_player_info> players;
    bool handCached = false;
    if (auto found = state.hands.find(handKey); found != state.hands.end())
    {
        players = found->second;
        handCached = true;
    }
    const wxString tourneyKey = getTourneyCacheKey(tourneyNo, LookupManager::sm_inst.getSiteName(idSite), myCurr);

    // 4. The tournament.
    double buyin = 0.0;
    double fee = 0.0;
    double bounty = 0.0;
    int32_t playerCount = 0;
    int32_t tableType = 0;
    double conversion = 1.0;
    int32_t seats = 0;
    int32_t tables = 0;
    int32_t startingStack = 0;
    wxString description;
    Array<double> prizes;
    Array<wxString> prizePlayers;
    bool tourneyCached = false;
    // Stored with its prizes only: a hand query that fails in between must not leave a
    // tournament without prizes in the cache until the next emptying.
    tourney_cache_info fresh;
    if (!tourneyKey.IsEmpty())
    {
        if (auto found = state.tourneys.find(tourneyKey); found != state.tourneys.end())
        {
            const tourney_cache_info& info = found->second;
            buyin = info.amt_buyin;
            fee = info.amt_fee;
            bounty = info.amt_bounty;
            playerCount = info.cnt_players;
            tableType = info.id_table_type;
            conversion = myCurr ? info.val_curr_conv : 1.0;
            seats = info.val_seats;
            tables = info.val_tables;
            startingStack = static_cast<int32_t>(info.starting_stack);
            description = info.description;
            prizes = copyOf(info.prizes);
            prizePlayers = copyOf(info.prize_players);
            tourneyCached = true;
        }
    }
    if (!tourneyCached)
    {
        wxString error;
        SmartPointer<ResultSet> rs = run(
            connection,
            kTourneySql(idTourney),
            error);
        if (!rs || !rs->next())
            return T::fromInt(-11);
        tourney_cache_info info;
        info.id_tourney = idTourney;
        info.my_curr = myCurr;
        info.amt_buyin = buyin = rs->getDouble(0);
        info.amt_fee = fee = rs->getDouble(1);
        info.amt_bounty = bounty = rs->getDouble(2);
        info.cnt_players = playerCount = rs->getInt(3);
        info.id_table_type = tableType = rs->getInt(4);
        info.val_curr_conv = rs->getDouble(5);
        conversion = myCurr ? info.val_curr_conv : 1.0;
        info.currency = rs->getString(6);
        info.id_gametype = rs->getInt(7);
        startingStack = static_cast<int32_t>(rs->getDouble(8));
        info.starting_stack = startingStack;
        if (!getDescSeatsTables(connection, tableType, playerCount, description, seats, tables))
            return T::fromInt(-12);
        if (playerCount == 0)
            return T::fromInt(-8);
        info.val_seats = seats;
        info.val_tables = tables;
        fresh = info;
    }

    // 5. The hand's players.
    if (!handCached)
    {
        const QE_Token status = handDataFromCache(connection, idHand, players);
        if (status.getValueNumberInt() < 0)
            return status;
    }

    // 6. Chips in play.
    double totalChips = 0.0;
    for (const mini_player_info& player : players)
        totalChips += player.amt_before;

    // 7. The prizes.
    if (!tourneyCached)
    {
        prizes = getPrizeArray(description, connection, tourneyNo, idTourney, 0, aliasSite, buyin, fee, bounty,
                               playerCount, tableType, totalChips, false, conversion, &prizePlayers);
        if (!tourneyKey.IsEmpty())
        {
            fresh.description = description;
            fresh.prizes = copyOf(prizes);
            fresh.prize_players = copyOf(prizePlayers);
            makeRoom(state.tourneys, CACHE_BOUND);
            state.tourneys[tourneyKey] = fresh;
        }
    }

    // 8.
    if (prizes.isEmpty())
        return T::fromInt(-6);

    // 9. A rebuy tournament's chips say nothing about the field, so ICM applies only when
    // the hand's players are exactly among the paid ones.
    if (contains(description, rebuyWord()))
    {
        if (prizePlayers.isEmpty() || prizePlayers.getCount() < players.getCount())
            return T::fromInt(-13);
        for (const mini_player_info& player : players)
        {
            bool paid = false;
            for (const wxString& prizePlayer : prizePlayers)
                paid = paid || prizePlayer == player.name;
            if (!paid)
                return T::fromInt(-13);
        }
    }

    // 10. Final table, or a first-round shootout table whose winner takes a table's share.
    if (!finalTableConfirm(connection, idHand, tableType, playerCount, static_cast<int32_t>(totalChips),
                           startingStack))
    {
        if (contains(description, shootoutWord()) && seats == tables && seats > 0)
        {
            double prizeSum = 0.0;
            for (const double prize : prizes)
                prizeSum += prize;
            const double pool = std::max(seats * buyin * tables, prizeSum);
            for (int i = 1; i < prizes.getCount(); ++i)
                prizes[i] = 0.0;
            prizes[0] = pool / tables;
        }
        else
            return T::fromInt(-13);
    }

    // 11. The player, the players with chips and those with all-in equity.
    int32_t playerIndex = -1;
    int32_t withChips = 0;
    uint32_t equityMask = 0;
    for (int i = 0; i < players.getCount(); ++i)
    {
        const mini_player_info& player = players[i];
        if (player.amt_before > 0.001)
            ++withChips;
        if (player.name == name)
            playerIndex = i;
        if (player.val_equity > 0.0001 && i < 32)
            equityMask |= 1u << i;
    }
    for (int i = 0; playerIndex < 0 && i < players.getCount(); ++i)
    {
        if (players[i].name.IsSameAs(name, false))
            playerIndex = i;
    }

    // 12. The outcomes to average over.
    struct weighted
    {
        double weight = 1.0;
        const ICMEquity::outcome* result = nullptr;
    };
    std::vector<weighted> cases;
    std::vector<ICMEquity::side_pot_info> pots;
    if (basedOn == 4)
    {
        // Outcomes prepared for another hand (or none) do not describe this one.
        if (m_details.empty() || m_detailsHand != idHand)
            return T::fromInt(-15);
        pots = ICMEquity::prepSidePots(players);
        double boards = 0.0;
        for (const ICMEquity::outcome& result : m_details)
            boards += result.count;
        for (const ICMEquity::outcome& result : m_details)
            cases.push_back({boards > 0.0 ? result.count / boards : 0.0, &result});
    }
    else
        cases.push_back({1.0, nullptr});

    // 13.
    const uint32_t playerBit = playerIndex >= 0 && playerIndex < 32 ? 1u << playerIndex : 0;
    const double buyinPool = playerCount * conversion * buyin;
    const double bountyTerm = withChips * bounty * conversion;
    const double buyinWithBounty = buyin + bounty;

    // 14., 15.
    double result = 0.0;
    for (const weighted& entry : cases)
    {
        Array<double> stacks;
        if (basedOn == 4)
            stacks = ICMEquity::distributePots(players, pots, *entry.result);
        else
        {
            for (const mini_player_info& player : players)
            {
                double stack = player.amt_before;
                if (basedOn == 1)
                    stack += player.amt_won;
                else if (basedOn == 2)
                    stack += std::fabs(player.amt_expected_won) < 0.001 ? player.amt_won : player.amt_expected_won;
                stacks.add(stack);
            }
        }
        if (playerIndex == -1)
            return T::fromInt(-3);
        uint32_t bustedMask = 0;
        for (int i = 0; i < stacks.getCount() && i < 32; ++i)
        {
            if (stacks[i] < 0.001)
                bustedMask |= 1u << i;
        }
        double value = 0.0;
        if (stacks[playerIndex] < 0.001)
        {
            // Players busting in one hand finish by the chips they started it with.
            int32_t place = players.getCount() - 1;
            for (int i = 0; i < players.getCount(); ++i)
            {
                if (i != playerIndex && (bustedMask & (1u << i)) &&
                    players[i].amt_before < players[playerIndex].amt_before)
                    --place;
            }
            value = place >= 0 && place < prizes.getCount() ? prizes[place] : 0.0;
        }
        else
        {
            value = m_icm.calculateEQ(playerIndex, 0, totalChips, prizes, stacks, description, bounty);
            if (bustedMask != 0 && contains(description, bountyWord()) &&
                (equityMask & playerBit))
                value += bounty;
        }
        if (m_percentage)
        {
            if (buyinWithBounty <= 0.001)
                return T::fromInt(-5);
            double denominator = buyinPool;
            if (contains(description, rebuyWord()))
            {
                denominator = 0.0;
                for (const double prize : prizes)
                    denominator += prize * conversion;
            }
            value = value * 100.0 / (denominator + bountyTerm);
        }
        result += entry.weight * value;
    }
    return T(result);
}

// ---- all-in route ---------------------------------------------------------------------------

QE_Token QE_FunctionEquityICM::_executeTrueEV(SmartPointer<Connection> connection, const wxString& tourneyNo,
                                              int32_t idTourney, int32_t idHand, int32_t idSite,
                                              const wxString& playerName, int32_t basedOn, bool myCurr)
{
    std::lock_guard<std::recursive_mutex> computing(m_computing);
    watchDatabaseChanges();
    // Outcomes of an earlier hand must never stand for this one.
    m_details.clear();
    m_detailsHand = 0;
    return computeTrueEV(connection, tourneyNo, idTourney, idHand, idSite, playerName, basedOn, myCurr);
}

QE_Token QE_FunctionEquityICM::computeTrueEV(SmartPointer<Connection>& connection, const wxString& tourneyNo,
                                             int32_t idTourney, int32_t idHand, int32_t idSite,
                                             const wxString& playerName, int32_t basedOn, bool myCurr)
{
    wxString name = playerName;
    int32_t aliasSite = idSite;
    getPlayerAlias(connection, playerName, idSite, name, aliasSite);

    SharedState& state = shared();
    Array<wxString> hands;
    Array<wxString> board;
    const Array<wxString> dead;
    int32_t gameType = 1;
    wxString street;
    bool heroAllIn = false;
    bool equityAbove = false;
    {
        std::unique_lock<std::recursive_mutex> lock(state.cs);
        wxString error;
        SmartPointer<ResultSet> rs = cacheExecute(
            connection,
            kAllInSql(idHand),
            error);
        if (!rs)
            return T::fromInt(-9);
        std::vector<allin_player_info> rows;
        while (rs->next())
        {
            allin_player_info row;
            row.name = rs->getString(0);
            row.val_equity = rs->getDouble(1);
            for (int c = 0; c < 4; ++c)
                row.holecard[c] = rs->getInt(2 + c);
            row.enum_allin = rs->getString(6);
            row.amt_before = rs->getDouble(7);
            gameType = rs->getInt(8);
            row.flg_hero = rs->getBool(9);
            rows.push_back(row);
        }
        // The hands handed to the engine are exactly the pot contenders of the hand list
        // (same threshold, same order), so an outcome's indexes name the right players;
        // a player without a result row is in neither.
        Array<mini_player_info> listed;
        const QE_Token status = handDataFromCache(connection, idHand, listed);
        if (status.getValueNumberInt() < 0)
            return status;
        std::vector<const allin_player_info*> allIn;
        for (const allin_player_info& row : rows)
        {
            equityAbove = equityAbove || row.val_equity > 0.001;
            if (row.val_equity <= ICMEquity::ALLIN_EQUITY)
                continue;
            bool inList = false;
            for (const mini_player_info& player : listed)
                inList = inList || (player.name == row.name && ICMEquity::isAllIn(player));
            if (!inList)
                continue;
            allIn.push_back(&row);
            if (!qeTextIs(row.enum_allin, "N"))
                street = row.enum_allin.Lower();
            heroAllIn = heroAllIn || row.flg_hero;
        }
        if (!street.IsEmpty())
        {
            if (street != "p")
            {
                SmartPointer<ResultSet> cards = cacheExecute(
                    connection,
                    kBoardSql(idHand),
                    error);
                if (!cards)
                    return T::fromInt(-9);
                while (cards->next())
                {
                    for (int c = 0; c < 5; ++c)
                    {
                        const int card = cards->getInt(c);
                        if (card > 0)
                            board.add(LookupManager::getCardValue(card));
                        if ((street == "f" && c == 2) || (street == "t" && c == 3))
                            break;
                    }
                }
            }
            const int cardsPerHand = gameType == 1 ? 2 : 4;
            for (const allin_player_info* row : allIn)
            {
                wxString text;
                for (int c = 0; c < cardsPerHand; ++c)
                    text += LookupManager::getCardValue(row->holecard[c]);
                hands.add(text);
            }
        }
    }

    if (!street.IsEmpty())
    {
        if (hands.getCount() < 2)
            return T::fromInt(-14);
        Array<double> equities;
        ICMEquity::outcomes details;
        bool found = false;
        {
            std::lock_guard<std::recursive_mutex> lock(state.cs);
            found = eqCache(hands, board, dead, equities, details);
        }
        if (!found)
        {
            // Read only when the engine runs: the settings lookup costs more than a cached answer.
            const int enumeration = static_cast<int>(ImportOptions::equityPreflopEnumeration());
            const unsigned trials = enumeration == 2 || (enumeration == 1 && heroAllIn) ? 2000000u : 10000u;
            const ICMEquityServices services = ICMEquityServices::get();
            bool computed = false;
            if (gameType == 1)
                computed = services.holdemEquities && services.holdemEquities(hands, board, dead, trials, equities, details);
            else
                computed = services.omahaEquities &&
                           services.omahaEquities(gameType == 3, hands, board, dead, trials, equities, details);
            if (computed && !equities.isEmpty())
            {
                std::lock_guard<std::recursive_mutex> lock(state.cs);
                eqCache(hands, board, dead, equities, details);
            }
            else
                details.clear();
        }
        m_details = details;
        m_detailsHand = m_details.empty() ? 0 : idHand;
    }

    if (!equityAbove)
    {
        if (basedOn == 3)
            return T::fromInt(0);
        return _execute(connection, tourneyNo, idTourney, idHand, idSite, name, 1, myCurr);
    }
    if (basedOn != 3)
        return T::fromInt(-10);
    const QE_Token ev = _execute(connection, tourneyNo, idTourney, idHand, idSite, name, 4, myCurr);
    const QE_Token after = _execute(connection, tourneyNo, idTourney, idHand, idSite, name, 1, myCurr);
    const double evValue = ev.getValueNumberDouble(T::PRECISION_FULL);
    const double afterValue = after.getValueNumberDouble(T::PRECISION_FULL);
    if (evValue >= 0.0 && afterValue >= 0.0)
        return T(evValue - afterValue);
    return T::fromInt(0);
}

bool QE_FunctionEquityICM::eqCache(const Array<wxString>& hands, const Array<wxString>& board,
                                   const Array<wxString>& dead, Array<double>& equities, ICMEquity::outcomes& details)
{
    wxString key;
    for (int i = hands.getCount() - 1; i >= 0; --i)
        key << "P" << hands[i];
    key << "B";
    for (int i = board.getCount() - 1; i >= 0; --i)
        key << board[i];
    key << "D";
    for (int i = dead.getCount() - 1; i >= 0; --i)
        key << dead[i];

    SharedState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.cs);
    if (!equities.isEmpty())
    {
        makeRoom(state.equities, EQUITY_CACHE_BOUND);
        state.equities[key] = equity_entry{copyOf(equities), details};
        return true;
    }
    const auto found = state.equities.find(key);
    if (found == state.equities.end())
        return false;
    equities = copyOf(found->second.equities);
    details = found->second.details;
    return true;
}

// ---- shared caches --------------------------------------------------------------------------

wxString QE_FunctionEquityICM::getTourneyCacheKey(const wxString& tourneyNo, const wxString& siteName, bool myCurr)
{
    if (tourneyNo.IsEmpty() || siteName.IsEmpty())
        return wxString();
    return siteName + ":" + tourneyNo + (myCurr ? "Y" : "N");
}

void QE_FunctionEquityICM::getPlayerAlias(SmartPointer<Connection> connection, const wxString& name, int32_t site,
                                          wxString& aliasName, int32_t& aliasSite)
{
    watchDatabaseChanges();
    SharedState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.cs);
    wxString key;
    key << site << ':' << name;
    if (auto found = state.aliases.find(key); found != state.aliases.end())
    {
        aliasName = found->second.name;
        aliasSite = found->second.site;
        return;
    }
    if (connection)
    {
        int lookedUpSite = aliasSite;
        LookupManager::sm_inst.getPlayerAlias(connection, name, site, aliasName, lookedUpSite);
        aliasSite = lookedUpSite;
    }
    makeRoom(state.aliases, CACHE_BOUND);
    state.aliases[key] = alias_entry{aliasName, aliasSite};
}

SmartPointer<ResultSet> QE_FunctionEquityICM::cacheExecute(SmartPointer<Connection> connection, const wxString& sql,
                                                           wxString& error)
{
    watchDatabaseChanges();
    SharedState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.cs);
    if (auto found = state.queries.find(sql); found != state.queries.end())
    {
        found->second->restart();
        return found->second;
    }
    SmartPointer<ResultSet> rs = run(connection, sql, error);
    if (!rs)
        return rs;
    makeRoom(state.queries, CACHE_BOUND);
    state.queries[sql] = rs;
    return rs;
}

QE_Token QE_FunctionEquityICM::handDataFromCache(SmartPointer<Connection> connection, int32_t idHand,
                                                 Array<mini_player_info>& players)
{
    watchDatabaseChanges();
    SharedState& state = shared();
    {
        // Every reader of a hand's players (the all-in route and the shootout test too)
        // finds a hand read before, so a report evaluated again runs no hand query.
        std::lock_guard<std::recursive_mutex> lock(state.cs);
        if (auto found = state.hands.find(wxString::Format("%d", idHand)); found != state.hands.end())
        {
            players = found->second;
            return T::fromInt(0);
        }
    }
    wxString error;
    SmartPointer<ResultSet> rs = run(
        connection,
        kHandSql(idHand),
        error);
    if (!rs)
        return T::fromInt(-9);
    Array<mini_player_info> read;
    while (rs->next())
    {
        mini_player_info player;
        player.name = rs->getString(0);
        player.amt_before = rs->getDouble(1);
        player.amt_won = rs->getDouble(2);
        player.amt_expected_won = rs->getDouble(3);
        player.amt_bet_ttl = rs->getDouble(4);
        player.amt_ante = rs->getDouble(5);
        player.val_equity = rs->getDouble(6);
        player.val_finish = rs->getInt(7);
        read.add(player);
    }
    players = read;
    std::lock_guard<std::recursive_mutex> lock(state.cs);
    makeRoom(state.hands, CACHE_BOUND);
    state.hands[wxString::Format("%d", idHand)] = copyOf(read);
    return T::fromInt(0);
}

bool QE_FunctionEquityICM::getDescSeatsTables(SmartPointer<Connection> connection, int32_t tableType,
                                              int32_t players, wxString& description, int32_t& seats,
                                              int32_t& tables)
{
    SharedState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.cs);
    wxString error;
    SmartPointer<ResultSet> rs = cacheExecute(
        connection,
        kTableTypeSql(tableType),
        error);
    if (!rs || !rs->next())
        return false;
    description = rs->getString(0);
    if (qeTextIs(description, "N/A"))
        return false;
    tables = rs->getInt(2);
    seats = correctedSeats(rs->getInt(1), tables, players);
    return true;
}

void QE_FunctionEquityICM::clearICMCache()
{
    {
        SharedState& state = shared();
        std::lock_guard<std::recursive_mutex> lock(state.cs);
        state.tourneys.clear();
        state.hands.clear();
        state.queries.clear();
        state.aliases.clear();
    }
    // Only now: the detection takes its own lock while it may wait for ours.
    const ICMEquityServices services = ICMEquityServices::get();
    if (services.executeFastCacheClear)
        services.executeFastCacheClear();
}

QE_FunctionEquityICM::cache_sizes QE_FunctionEquityICM::getCacheSizes()
{
    SharedState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.cs);
    return {state.hands.size(), state.tourneys.size(), state.aliases.size(), state.queries.size(),
            state.equities.size()};
}

// ---- final table ----------------------------------------------------------------------------

bool QE_FunctionEquityICM::finalTableConfirm(SmartPointer<Connection>& connection, int32_t idHand,
                                             int32_t tableType, int32_t players, int32_t totalChips,
                                             int32_t startingStack)
{
    wxString description;
    int32_t seats = 0;
    int32_t tables = 0;
    getDescSeatsTables(connection, tableType, players, description, seats, tables);
    if (contains(description, shootoutWord()))
    {
        // At a shootout's final table every finishing place is within one table's seats.
        Array<mini_player_info> hand;
        if (handDataFromCache(connection, idHand, hand).getValueNumberInt() < 0)
            return false;
        int32_t highest = hand.getCount();
        for (const mini_player_info& player : hand)
            highest = std::max(highest, player.val_finish);
        return highest > 0 && highest <= seats;
    }
    seats = correctedSeats(seats, tables, players);
    if (seats >= players)
        return true;
    if (contains(description, rebuyWord()))
        return true;
    return static_cast<int32_t>(static_cast<double>(totalChips) / players) == startingStack;
}

bool QE_FunctionEquityICM::icmAllowed(SmartPointer<Connection>& connection, int32_t idHand, int32_t tableType,
                                      int32_t players, int32_t totalChips, int32_t startingStack)
{
    if (players == 4 && contains(LookupManager::sm_inst.getTableTypeDefaultDesc(tableType), shootoutWord()))
        return true;
    return finalTableConfirm(connection, idHand, tableType, players, totalChips, startingStack);
}
