// The hand summary rows of the import writer, the card tables the rows use until the
// lookup manager installs its own, and the COPY text escape.

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "Core/TextHelpers.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Writer/HandHistoryDatabaseImportRowText.h"

using HD = HandHistoryDatabase;

namespace
{
// ---- Built-in card tables --------------------------------------------------------------

// Rank order of the starting-hand tables: A is 0 .. 2 is 12; any other character counts
// as an ace.
int tablePosition(wxUniChar rank)
{
    static const wxString order = "AKQJT98765432";
    const int at = order.Find(rank);
    return at == wxNOT_FOUND ? 0 : at;
}

// The 169 starting hands: first rank from A down, then the pair, then for every lower
// second rank the suited and the offsuit hand ("AA", "AKs", "AKo", ...).
const std::vector<wxString>& pairTable()
{
    static const std::vector<wxString> table = [] {
        static const char ranks[] = "AKQJT98765432";
        std::vector<wxString> out;
        for (int high = 0; high < 13; ++high)
        {
            out.push_back(wxString(ranks[high]) + ranks[high]);
            for (int low = high + 1; low < 13; ++low)
            {
                out.push_back(wxString(ranks[high]) + ranks[low] + "s");
                out.push_back(wxString(ranks[high]) + ranks[low] + "o");
            }
        }
        return out;
    }();
    return table;
}

// The 1820 four-card rank texts: every multiset of four ranks written highest first, in
// lexicographic order with A highest ("AAAA", "AAAK", ..., "2222").
const std::vector<wxString>& quadTable()
{
    static const std::vector<wxString> table = [] {
        static const char ranks[] = "AKQJT98765432";
        std::vector<wxString> out;
        for (int a = 0; a < 13; ++a)
            for (int b = a; b < 13; ++b)
                for (int c = b; c < 13; ++c)
                    for (int d = c; d < 13; ++d)
                    {
                        wxString text;
                        text << ranks[a] << ranks[b] << ranks[c] << ranks[d];
                        out.push_back(text);
                    }
        return out;
    }();
    return table;
}

int tableIndex(const std::vector<wxString>& table, const wxString& text)
{
    if (text.IsEmpty())
        return 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (table[i] == text)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int builtinPairIndex(const wxString& first, const wxString& second)
{
    if (first.IsEmpty() || second.IsEmpty())
        return 0;
    const int a = tablePosition(first[0]);
    const int b = tablePosition(second[0]);
    wxString text;
    if (a == b)
        text << first[0] << second[0];
    else
    {
        const wxString& high = a < b ? first : second;
        const wxString& low = a < b ? second : first;
        text << high[0] << low[0] << (first.Last() == second.Last() ? "s" : "o");
    }
    return tableIndex(pairTable(), text);
}

// Value of a card's first character for the four-card texts: 2 .. 9 are 0 .. 7, T 8,
// J 9, Q 10, K 11, A 12; anything else 0.
int quadValue(const wxString& card)
{
    if (card.IsEmpty())
        return 0;
    static const wxString order = "23456789TJQKA";
    const int at = order.Find(card[0]);
    return at == wxNOT_FOUND ? 0 : at;
}

wxString builtinMakeCardQuad(const wxString (&cards)[4], wxString* suits)
{
    if (cards[0].IsEmpty())
        return wxString();
    static const char ranks[] = "23456789TJQKA";
    bool taken[4] = {};
    wxString out;
    for (int round = 0; round < 4; ++round)
    {
        int best = -1;
        for (int i = 0; i < 4; ++i)
        {
            if (!taken[i] && (best < 0 || quadValue(cards[i]) > quadValue(cards[best])))
                best = i;
        }
        taken[best] = true;
        out << ranks[quadValue(cards[best])];
        if (suits)
            *suits << (cards[best].IsEmpty() ? wxString() : wxString(cards[best].Last()));
    }
    return out;
}

void builtinSortCards(wxString (&cards)[4])
{
    if (cards[0].IsEmpty())
        return;
    std::stable_sort(std::begin(cards), std::end(cards),
                     [](const wxString& a, const wxString& b) { return quadValue(a) > quadValue(b); });
}

HandHistoryDatabaseImport::CardLookups builtinLookups()
{
    HandHistoryDatabaseImport::CardLookups lookups;
    lookups.cardIndex = [](const wxString& card) { return wxGetCardIndex(card); };
    lookups.cardPairIndex = builtinPairIndex;
    lookups.makeCardQuad = builtinMakeCardQuad;
    lookups.cardQuadIndex = [](const wxString& quad) { return tableIndex(quadTable(), quad); };
    lookups.sortCards = builtinSortCards;
    return lookups;
}

std::mutex g_cardLookupsLock;
HandHistoryDatabaseImport::CardLookups g_cardLookups;

// ---- Summary rows ------------------------------------------------------------------------

const int kMaxActors = 10;

wxString positionsOf(const Array<wxString>& names, const HD::hand_info& hand)
{
    wxString out;
    const int count = std::min(names.getCount(), kMaxActors);
    for (int i = 0; i < count; ++i)
    {
        for (const HD::player_info& player : hand.players)
        {
            if (player.name == names[i])
            {
                out << wxString(std::to_wstring(player.position));
                break;
            }
        }
    }
    return out;
}

bool anyFold(const Array<HD::round_info>& rounds)
{
    for (const HD::round_info& round : rounds)
    {
        if (round.folded)
            return true;
    }
    return false;
}

int playerId(HandHistoryDatabaseImport::DatabaseVariables* variables, const HD::player_info& player, int siteId)
{
    return variables ? variables->getPlayerID(player.name, siteId, false, player.is_hero, player.anonymous) : 0;
}

// A date column: bare (cash) or between apostrophes (tournament); NULL when not known.
void dateColumn(ImportRowText::Row& row, const wxDateTime& value, bool quoted)
{
    const wxString text = HandHistoryDatabaseImport::fmt(value);
    if (text.IsEmpty())
        row.null();
    else
        row.text(quoted ? "'" + text + "'" : text);
}
} // namespace

// ---- Card lookups and text escapes ----------------------------------------------------

HandHistoryDatabaseImport::CardLookups HandHistoryDatabaseImport::setCardLookups(CardLookups lookups)
{
    std::lock_guard<std::mutex> guard(g_cardLookupsLock);
    std::swap(g_cardLookups, lookups);
    return lookups;
}

HandHistoryDatabaseImport::CardLookups HandHistoryDatabaseImport::cardLookups()
{
    static const CardLookups builtin = builtinLookups();
    CardLookups lookups;
    {
        std::lock_guard<std::mutex> guard(g_cardLookupsLock);
        lookups = g_cardLookups;
    }
    if (!lookups.cardIndex)
        lookups.cardIndex = builtin.cardIndex;
    if (!lookups.cardPairIndex)
        lookups.cardPairIndex = builtin.cardPairIndex;
    if (!lookups.makeCardQuad)
        lookups.makeCardQuad = builtin.makeCardQuad;
    if (!lookups.cardQuadIndex)
        lookups.cardQuadIndex = builtin.cardQuadIndex;
    if (!lookups.sortCards)
        lookups.sortCards = builtin.sortCards;
    return lookups;
}

wxString HandHistoryDatabaseImport::copyText(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '\\':
            out << "\\\\";
            break;
        case '\t':
            out << "\\t";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        default:
            out << c;
            break;
        }
    }
    return out;
}

int HandHistoryDatabaseImport::gameClass(const wxString& game)
{
    if (game == L"Holdem")
        return 1;
    if (game == L"Omaha Hi")
        return 2;
    return 3;
}

// ---- Hand summary rows -------------------------------------------------------------------

void HandHistoryDatabaseImport::calc_round_cnt(const HD::player_info& player, db_ho_hand_summary& summary)
{
    const bool atShowdown = player.showdown_seen;
    if (player.rounds_preflop.isEmpty() && !atShowdown)
        return;
    if (anyFold(player.rounds_preflop))
        return;

    if (player.rounds_flop.isEmpty() && !atShowdown)
        return;
    ++summary.cnt_players_f;
    if (anyFold(player.rounds_flop))
        return;

    if (player.rounds_turn.isEmpty() && !atShowdown)
        return;
    ++summary.cnt_players_t;
    if (anyFold(player.rounds_turn))
        return;

    if (!player.rounds_river.isEmpty() || atShowdown)
        ++summary.cnt_players_r;
}

void HandHistoryDatabaseImport::populateStruct(int id_table, int id_limit, int id_tourney, const HD::hand_info& hand,
                                               db_ho_hand_summary& summary, DatabaseVariables* variables)
{
    summary = db_ho_hand_summary();
    summary.id_hand = currentHandId;
    summary.id_gametype = gameClass(hand.game);
    summary.id_site = hand.site_id;
    summary.id_tourney = id_tourney;
    summary.id_limit = id_limit;
    summary.id_table = id_table;
    summary.hand_no = hand.hand_number;
    summary.date_played = hand.start_time;
    summary.date_imported = wxDateTime::Now().ToUTC();

    summary.cnt_players = hand.players.getCount();
    summary.cnt_players_lookup_position = summary.cnt_players;
    if (hand.small_blind < 0.001 && summary.cnt_players < 9)
        summary.cnt_players_lookup_position = summary.cnt_players + 1;
    summary.amt_pot = hand.pot;
    summary.amt_rake = hand.rake;
    summary.amt_jackpot_fee = hand.jackpot;
    summary.amt_mgr = summary.cnt_players > 0 ? hand.rake / summary.cnt_players : 0;
    summary.amt_pot_p = hand.pot_preflop;
    summary.amt_pot_f = hand.pot_flop;
    summary.amt_pot_t = hand.pot_turn;
    summary.amt_pot_r = hand.pot_river;

    const CardLookups cards = cardLookups();
    summary.button = hand.dealer_seat;
    summary.card_1 = cards.cardIndex(hand.board.flop1);
    summary.card_2 = cards.cardIndex(hand.board.flop2);
    summary.card_3 = cards.cardIndex(hand.board.flop3);
    summary.card_4 = cards.cardIndex(hand.board.turn);
    summary.card_5 = cards.cardIndex(hand.board.river);

    // A hand without players (never sent) keeps a short stack of 0 rather than a value
    // no amount column holds.
    double shortStack = std::numeric_limits<double>::max();
    for (const HD::player_info& player : hand.players)
    {
        shortStack = std::min(shortStack, player.stack);
        calc_round_cnt(player, summary);
    }
    summary.amt_short_stack = hand.players.isEmpty() ? 0 : shortStack;
    // A street that only one player reached was not played.
    for (int* count : {&summary.cnt_players_f, &summary.cnt_players_t, &summary.cnt_players_r})
    {
        if (*count == 1)
            *count = 0;
    }

    summary.str_actors_p = positionsOf(hand.investors_preflop, hand);
    summary.str_actors_f = positionsOf(hand.investors_flop, hand);
    summary.str_actors_t = positionsOf(hand.investors_turn, hand);
    summary.str_actors_r = positionsOf(hand.investors_river, hand);
    summary.str_aggressors_p = positionsOf(hand.aggressors_preflop, hand);
    summary.str_aggressors_f = positionsOf(hand.aggressors_flop, hand);
    summary.str_aggressors_t = positionsOf(hand.aggressors_turn, hand);
    summary.str_aggressors_r = positionsOf(hand.aggressors_river, hand);

    // Winners.
    summary.id_winner_lo = -1;
    summary.id_win_hand_lo = hand.winning_hand_rank;
    wxString winningText = hand.winning_hand_text;
    int winnerIndex = -1;
    auto isWinner = [](const HD::player_info& p) { return p.winnings > 0.001 || p.winner_flag; };
    if (summary.id_win_hand_lo == 0)
    {
        for (int i = 0; i < hand.players.getCount(); ++i)
        {
            const HD::player_info& player = hand.players[i];
            if (!isWinner(player))
                continue;
            if (winnerIndex >= 0)
            {
                summary.id_winner = 0;
                break;
            }
            winnerIndex = i;
            summary.id_winner = playerId(variables, player, hand.site_id);
        }
    }
    else
    {
        // A split high-low pot: the single winner of the high half, 0 when the high half
        // was split or nobody's made hand is the winning one.
        int found = -1;
        for (int i = 0; i < hand.players.getCount(); ++i)
        {
            const HD::player_info& player = hand.players[i];
            if (!isWinner(player) || winningText.IsEmpty() || player.final_hand.text != winningText)
                continue;
            if (found >= 0)
            {
                found = -2;
                break;
            }
            found = i;
        }
        summary.id_winner = found >= 0 ? playerId(variables, hand.players[found], hand.site_id) : 0;
    }
    if (hand.street != 4 && winnerIndex >= 0 && !hand.players[winnerIndex].showdown_seen)
    {
        // An uncontested pot has no winning hand.
        winningText.Empty();
        summary.id_win_hand_lo = 0;
    }
    summary.id_win_hand = variables ? variables->getHandRankID(winningText) : 0;
    if (summary.id_win_hand_lo != 0)
    {
        int candidate = 0;
        int matched = -1;
        for (int i = 0; i < hand.players.getCount(); ++i)
        {
            const HD::player_info& player = hand.players[i];
            if (player.final_hand.rank != summary.id_win_hand_lo)
                continue;
            if (matched >= 0)
            {
                candidate = 0;
                break;
            }
            matched = i;
            candidate = playerId(variables, player, hand.site_id);
        }
        if (matched >= 0 && hand.street == 4 && hand.players[matched].showdown_seen)
            summary.id_winner_lo = candidate;
    }
}

wxString HandHistoryDatabaseImport::generateSQL(const db_ho_hand_summary& summary, bool tournament)
{
    ImportRowText::Row row(512);
    row.integer(summary.id_hand);
    row.integer(summary.id_gametype);
    row.integer(summary.id_site);
    if (tournament)
        row.integer(summary.id_tourney);
    row.integer(summary.id_limit);
    row.integer(summary.id_table);
    // The hand number comes from the hand history file.
    row.text(copyText(summary.hand_no));
    dateColumn(row, summary.date_played, tournament);
    dateColumn(row, summary.date_imported, tournament);
    row.integer(summary.cnt_players);
    row.integer(summary.cnt_players_lookup_position);
    row.integer(summary.cnt_players_f);
    row.integer(summary.cnt_players_t);
    row.integer(summary.cnt_players_r);
    row.amount(summary.amt_pot);
    if (!tournament)
    {
        row.amount(summary.amt_rake);
        row.amount(summary.amt_jackpot_fee);
    }
    row.amount(summary.amt_short_stack);
    if (!tournament)
        row.amount(summary.amt_mgr);
    row.amount(summary.amt_pot_p);
    row.amount(summary.amt_pot_f);
    row.amount(summary.amt_pot_t);
    row.amount(summary.amt_pot_r);
    for (const wxString* text : {&summary.str_actors_p, &summary.str_actors_f, &summary.str_actors_t,
                                 &summary.str_actors_r, &summary.str_aggressors_p, &summary.str_aggressors_f,
                                 &summary.str_aggressors_t, &summary.str_aggressors_r})
        row.text(*text);
    row.integer(summary.id_win_hand);
    row.integer(summary.id_win_hand_lo);
    row.integer(summary.id_winner);
    row.integer(summary.id_winner_lo);
    row.integer(summary.button);
    row.integer(summary.card_1);
    row.integer(summary.card_2);
    row.integer(summary.card_3);
    row.integer(summary.card_4);
    row.integer(summary.card_5);
    row.flag(false); // flg_note
    row.flag(false); // flg_tag
    row.flag(false); // flg_autonote
    return row.line();
}
