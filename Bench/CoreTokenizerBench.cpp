// Tokenizer throughput on the two kinds of text it meets most: SQL statements being
// rewritten and hand-history text. Throughput counts the characters of the input (all
// 7-bit here, so characters and bytes agree).
#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "Core/StringTokenizer.h"

namespace
{
// Containers for SQL text. Unlike handTokenizer, this one takes the apostrophe as a quote, because
// string literals such as '2024-01-01 00:00:00' hold blanks that are delimiters outside them.
StringTokenizer programTokenizer()
{
    StringTokenizer t;
    t.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    t.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
    t.addContainer("(", ")", StringTokenizer::CONTAINER_BRACKET);
    t.addContainer("[", "]", StringTokenizer::CONTAINER_BRACKET);
    return t;
}

// Hand texts hold apostrophes in names ("O'Neil") and words ("Hold'em"): only double
// quotes and brackets are containers there.
StringTokenizer handTokenizer()
{
    StringTokenizer t;
    t.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    // Card groups such as [Ah Kd] hold blanks, so the pair must be a container for a split at
    // blanks to keep them in one piece.
    t.addContainer("[", "]", StringTokenizer::CONTAINER_BRACKET);
    t.addContainer("(", ")", StringTokenizer::CONTAINER_BRACKET);
    return t;
}

// The statement mixes the awkward cases: nested brackets, a doubled apostrophe with a comma in
// 'O''Brien, Jr.', a comma in double quotes and brackets inside the literal '(x)'. Keep it 7-bit,
// since its length() is reported as a byte count.
wxString sqlStatement()
{
    return "SELECT p.id_player, p.player_name, sum(CASE WHEN hp.flg_vpip THEN 1 ELSE 0 END) AS cnt_vpip, "
           "count(hp.id_hand) AS cnt_hands, sum(hp.amt_won) AS amt_won, "
           "coalesce(max(hp.amt_bet_p), 0) AS amt_max, avg(hp.val_equity * 100.0) AS val_equity "
           "FROM player p JOIN cash_hand_player_statistics hp ON (hp.id_player = p.id_player) "
           "JOIN cash_limit cl ON (cl.id_limit = hp.id_limit AND cl.flg_nlhe = true) "
           "WHERE p.player_name_search LIKE E'%hero%' AND (hp.date_played >= '2024-01-01 00:00:00' "
           "AND hp.date_played < '2024-02-01 00:00:00') AND hp.id_gametype IN (1, 2, 3, 5, 7) "
           "AND p.player_name NOT IN ('O''Brien, Jr.', \"quoted, name\", '(x)') "
           "GROUP BY p.id_player, p.player_name HAVING (count(hp.id_hand) > 100) "
           "ORDER BY cnt_hands DESC, p.player_name ASC LIMIT 500";
}

// Holds a quoted name with brackets inside, a name with brackets and a blank, and unpaired
// apostrophes. Each line ends in a newline, the last one too, which the 200-hand file below builds
// on.
wxString handHistory()
{
    return "PokerStars Hand #245678901234: Hold'em No Limit ($0.50/$1.00 USD) - 2024/01/15 21:03:44 ET\n"
           "Table 'Aquila III' 6-max Seat #4 is the button\n"
           "Seat 1: Hero ($100.00 in chips)\n"
           "Seat 2: \"quoted [name]\" ($87.35 in chips)\n"
           "Seat 3: villain_77 ($152.10 in chips)\n"
           "Seat 4: O'Neil ($100.00 in chips)\n"
           "Seat 5: xXfishXx ($23.50 in chips)\n"
           "Seat 6: grinder (42) ($100.00 in chips) is sitting out\n"
           "xXfishXx: posts small blind $0.50\n"
           "grinder (42): posts big blind $1.00\n"
           "*** HOLE CARDS ***\n"
           "Dealt to Hero [Ah Kd]\n"
           "Hero: raises $2.00 to $3.00\n"
           "\"quoted [name]\": folds\n"
           "villain_77: calls $3.00\n"
           "O'Neil: folds\n"
           "xXfishXx: folds\n"
           "grinder (42): folds\n"
           "*** FLOP *** [Ac 7s 2d]\n"
           "Hero: bets $4.50\n"
           "villain_77: calls $4.50\n"
           "*** TURN *** [Ac 7s 2d] [9h]\n"
           "Hero: bets $11.00\n"
           "villain_77: folds\n"
           "Uncalled bet ($11.00) returned to Hero\n"
           "Hero collected $17.10 from pot\n"
           "*** SUMMARY ***\n"
           "Total pot $17.85 | Rake $0.75\n"
           "Board [Ac 7s 2d 9h]\n"
           "Seat 1: Hero collected ($17.10)\n"
           "Seat 3: villain_77 folded on the Turn\n"
           "Seat 4: O'Neil (button) folded before Flop (didn't bet)\n";
}

// The SQL rewriting's split: brackets and commas returned, tokens trimmed, blanks dropped.
void BM_TokenizeSql(benchmark::State& state)
{
    // Tokenizer and text are made before the loop, so only tokenize() and the handling of its
    // result are timed.
    const StringTokenizer t = programTokenizer();
    const wxString sql = sqlStatement();
    for (auto _ : state)
    {
        // The round brackets are delimiters here and containers in programTokenizer() as well, so
        // both rules meet on the same characters. The array is built and freed in each pass, and
        // that cost is part of the result.
        Array<wxString> tokens = t.tokenize(sql, " ,()", 7);
        // Marks the count as used, so the compiler cannot drop the work that led to it.
        benchmark::DoNotOptimize(tokens.getCount());
    }
    // Total over the run: 2,000 passes over a 1,000-character text would count as 2,000,000 bytes.
    // The casts keep the product in signed 64 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.length()));
}
BENCHMARK(BM_TokenizeSql);

// Hand-history text split into words and lines, quotes and brackets kept whole.
void BM_TokenizeHandHistory(benchmark::State& state)
{
    const StringTokenizer t = handTokenizer();
    const wxString hand = handHistory();
    for (auto _ : state)
    {
        // With blank and newline both as delimiters, a line end separates words just as a blank
        // does.
        Array<wxString> tokens = t.tokenize(hand, " \n", 4);
        benchmark::DoNotOptimize(tokens.getCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(hand.length()));
}
BENCHMARK(BM_TokenizeHandHistory);

// A whole file of hands cut into lines in one call.
void BM_TokenizeHandHistoryLines(benchmark::State& state)
{
    const StringTokenizer t = handTokenizer();
    wxString file;
    // A hand already ends in a newline, so the two added here leave two empty lines after each
    // hand.
    for (int i = 0; i < 200; ++i)
        file += handHistory() + "\n\n";
    for (auto _ : state)
    {
        // Only the newline splits here, but the quote and bracket containers of handTokenizer()
        // are still set.
        Array<wxString> tokens = t.tokenize(file, "\n", 0);
        benchmark::DoNotOptimize(tokens.getCount());
    }
    // Counts the whole 200-hand text per pass, which keeps the rate comparable with the
    // single-hand benchmark.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.length()));
}
BENCHMARK(BM_TokenizeHandHistoryLines);
}
