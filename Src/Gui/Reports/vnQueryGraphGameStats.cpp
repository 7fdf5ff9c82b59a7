/*
 * Describes the bar graphs that count hands by pot size, players on the flop, furthest street and
 * amount won or lost at showdown, and the one that shows winnings by position. An init method
 * registers the temporary columns and statistics its series read, adds the axes and series, sets
 * the bar mode and calls createQuery last; customXAxis supplies the section, the grouped column
 * and the order of the x axis. Once rows have arrived, the postPopulate overrides write counts and
 * shares into the point labels and then pass on to vnQueryGraph. Most registrations for the series
 * are guarded by static flags, which all graphs of the program share.
 */
#include "Gui/Reports/vnQueryGraphGameStats.h"

#include <algorithm>

#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"

namespace
{
constexpr int kFlags = StatManager::FLAG_TEMPORARY;

// One made hand with the name parts from which its columns and statistics are put together, for
// the street graphs as well as the showdown graphs.
struct hand_class
{
    // A stem that the street letter completes: "__gph__xhand_flush" becomes "__gph__xhand_flusht"
    // for the turn.
    const char* street;
    // The end of a flag column: with the letter "r", "_1pair" gives "flg_r_1pair".
    const char* flag;
    const char* won;
    const char* lost;
    const char* title;
    // Compared with lookup_hand_ranks.id_group. It runs against the order of the array, from 9 for
    // a high card down to 1 for a straight flush.
    int group;
};

// Series order, name order and colour order of every made-hand graph.
const hand_class kClasses[9] = {
    {"__gph__xhand_highcard", "_highcard", "__gph__winw_highcard", "__gph__losew_highcard", "Highcard", 9},
    {"__gph__xhand_onepair", "_1pair", "__gph__winw_onepair", "__gph__losew_onepair", "Pair", 8},
    {"__gph__xhand_twopair", "_2pair", "__gph__winw_twopair", "__gph__losew_twopair", "2 Pair", 7},
    {"__gph__xhand_threeoak", "_threeoak", "__gph__winw_threeoak", "__gph__losew_threeoak", "3 of a Kind", 6},
    {"__gph__xhand_straight", "_straight", "__gph__winw_straight", "__gph__losew_straight", "Straight", 5},
    {"__gph__xhand_flush", "_flush", "__gph__winw_flush", "__gph__losew_flush", "Flush", 4},
    {"__gph__xhand_fullhouse", "_fullhouse", "__gph__winw_fullhouse", "__gph__losew_fullhouse", "Full House", 3},
    {"__gph__xhand_fouroak", "_fouroak", "__gph__winw_fouroak", "__gph__losew_fouroak", "4 of a Kind", 2},
    {"__gph__xhand_strflush", "_strflush", "__gph__winw_strflush", "__gph__losew_strflush", "Straight Flush", 1},
};

// Matched to kClasses by index, so a change in the order or number of the classes has to be made
// here too.
const char* const kShowdownColours[9] = {"#DC7373", "#73DC73", "#9191DC", "#DCDC73", "#DC73DC",
                                         "#73DCDC", "#4141DC", "#DC9641", "#A00FDC"};
const char* const kGreen = "#5DBB4E";
const char* const kBlue = "#5BC3FF";

// Categories in the order a builder that covers both games registers them.
const char* const kTournamentFirst[2][2] = {{"Tournament Player", "tourney"}, {"Cash Player", "cash"}};

// The format reads the value by column name, so it must be given the name under which the column
// was registered.
wxString numberFormat(const wxString& name)
{
    return "format('{1}', format_number(" + name + ", 0, true, false) )";
}

// A column with a statistic of the same name reading it.
void addCounted(const wxString& category, const wxString& name, const wxString& expression, const wxString& title)
{
    StatManager* stats = StatManager::inst();
    stats->addColumn(category, name, expression, false, "sum", "", Query::VALTYPE_INT, kFlags);
    stats->addStat(category, name, "", "", title, name, numberFormat(name), "", 0, 0, kFlags);
}

// A grouped column of the x axis and the statistic that shows it.
void addGrouping(const wxString& category, const wxString& column, const wxString& expression,
                 const wxString& summary, const wxString& stat, const wxString& title, const wxString& format)
{
    // The column is registered as a grouped one, unlike in addCounted. Column and statistic may
    // have different names here; the format has to refer to the column.
    StatManager* stats = StatManager::inst();
    stats->addColumn(category, column, expression, true, summary, "", Query::VALTYPE_INT, kFlags);
    stats->addStat(category, stat, "", "", title, column, format, "", 0, 0, kFlags);
}

// The value 251, which bucketExpression gives to everything above its last bound, is shown as ">
// 250"; other buckets show their upper bound.
wxString bucketFormat(const wxString& column)
{
    return "format('{1}', if( " + column + " <= 250, format_number(" + column + ", 0, true, false), '> 250') )";
}

wxString streetLetter(int street)
{
    if (street == 1)
        return "t";
    if (street == 2)
        return "r";
    // Every street other than 1 and 2 counts as the flop.
    return "f";
}

// The builders' showdown statistics: the same for both signs but the names and the test.
Array<wxString> showdownStats(bool winning)
{
    static bool registeredWon = false;
    static bool registeredLost = false;
    // Each sign has its own flag, so registering the winning statistics does not suppress the
    // losing ones. The reference lets the code below set whichever flag applies.
    bool& registered = winning ? registeredWon : registeredLost;
    if (!registered)
    {
        registered = true;
        // Both games are registered on the first call, because the flag is shared by cash and
        // tournament graphs and a later graph of the other game will not register again.
        for (const auto& category : kTournamentFirst)
        {
            const wxString t = category[1];
            // Both tests are strict: a showdown hand with an amount won of exactly 0 is counted
            // neither as won nor as lost.
            for (const hand_class& c : kClasses)
                addCounted(category[0], winning ? c.won : c.lost,
                           "sum(if[" + t + "_hand_player_statistics.flg_showdown AND " + t +
                               "_hand_player_statistics.amt_won " + (winning ? "> 0" : "< 0") +
                               " AND lookup_hand_ranks.id_group=" + wxString::Format("%d", c.group) + ", 1, 0])",
                           c.title);
        }
    }
    // The names are collected on every call, also when the registration was done earlier, and
    // follow the order of kClasses.
    Array<wxString> names;
    for (const hand_class& c : kClasses)
        names.add(winning ? c.won : c.lost);
    return names;
}

// The colours are read by the index of the statistic without a check, so the array must hold at
// least as many entries as stats.
void addBars(vnQueryGraph* graph, int axis, const Array<wxString>& stats, const char* const* colours)
{
    for (int i = 0; i < stats.getCount(); ++i)
        graph->addYAxisStat(axis, stats[i], wxColour(colours[i]), 0, false, false, false);
}
} // namespace

// ---- Family bases --------------------------------------------------------------------------

vnQueryGraphHandBars::vnQueryGraphHandBars(wxWindow* parent, int id, const wxString& name, const wxString& kind)
    : vnQueryGraph(parent, id, name, kind, true)
    , m_gameKind(kind)
{
}

wxString vnQueryGraphHandBars::graphGetHandStat()
{
    // The flag is shared by all graphs of the family, so the first call registers the hand count
    // for both games and later calls only return the name.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        StatManager* stats = StatManager::inst();
        const char* const categories[2][2] = {{"Cash Player", "cash"}, {"Tournament Player", "tourney"}};
        for (const auto& category : categories)
        {
            stats->addColumn(category[0], "__gph__hands_col",
                             "count(" + wxString(category[1]) + "_hand_summary.id_hand)", false, "sum", "",
                             Query::VALTYPE_INT, kFlags);
            stats->addStat(category[0], "__gph__hands", "", "", "Hands", "__gph__hands_col",
                           "format('{1}', format_number(__gph__hands_col, 0, true, false) )", "", 0, 0, kFlags);
        }
    }
    return "__gph__hands";
}

// Builds nested conditions that round an amount up to the next bound. The bounds must ascend,
// because the first condition that holds decides: 12 fails "<= 10", passes "<= 15" and becomes 15.
// Amounts of 1 or less, negative ones included, end in bucket 1.
wxString vnQueryGraphHandBars::bucketExpression(const wxString& perHand)
{
    static const int bounds[] = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 125, 150, 200, 250};
    wxString text;
    wxString closing;
    for (int bound : bounds)
    {
        text += wxString::Format("if[{potsize} <= %d, %d, ", bound, bound);
        // Each bound opens one "if[", so one bracket per bound is saved up and appended after the
        // innermost value.
        closing += "]";
    }
    // The innermost value is what remains for amounts above 250; bucketFormat relies on it being
    // greater than 250.
    text += "251" + closing;
    // The placeholder occurs once per bound, so the whole per-hand expression is repeated in every
    // condition.
    return wxReplace(text, "{potsize}", perHand);
}

// Adds to each bar of the first series its hand count and its share of all bars. The total needs a
// pass of its own before the first label can be written: bars of 30 and 10 hands give a total of
// 40 and shares of 75.00% and 25.00%.
void vnQueryGraphHandBars::postPopulate()
{
    if (data && data->getNumDataPointArrays() > 0)
    {
        const int points = data->getDataPointSize(0);
        double total = 0;
        for (int i = 0; i < points; ++i)
            total += data->getDataPointDouble(0, i);
        for (int i = 0; i < points; ++i)
        {
            const double v = data->getDataPointDouble(0, i);
            // Without hands the share is set to 0, which avoids a division by zero.
            const double share = total != 0 ? v * 100 / total : 0;
            const wxString label = wxString::Format("%s\tHands:%s (%.2f%%)", data->getDataPointXaxisLabel(0, i),
                                                    wxFormatNumber(v, 0, true), share);
            // The value goes back unchanged; only the label is new, with the x-axis text kept in
            // front of the tab.
            data->setDataPoint(0, i, label, v, 0, true);
        }
    }
    // The labels have to be finished before this call, since the base hands the data to the chart.
    vnQueryGraph::postPopulate();
}

vnQueryGraphHandTypeBars::vnQueryGraphHandTypeBars(wxWindow* parent, int id, const wxString& name,
                                                   const wxString& kind)
    : vnQueryGraphHandBars(parent, id, name, kind)
{
}

// Returns the nine made-hand statistics of a street in the order of kClasses, and with unknown set
// two more behind them, for hands without a final hand. The first request for a street registers
// all eleven for both games, whatever unknown says.
Array<wxString> vnQueryGraphHandTypeBars::graphGetHandStats(bool unknown, int street)
{
    static bool registered[3] = {false, false, false};
    // Any other street becomes index 0, which keeps the index inside the flag array and in step
    // with streetLetter.
    const int index = street == 1 || street == 2 ? street : 0;
    const wxString letter = streetLetter(index);
    if (!registered[index])
    {
        registered[index] = true;
        for (const auto& category : kTournamentFirst)
        {
            const wxString t = category[1];
            for (const hand_class& c : kClasses)
                addCounted(category[0], c.street + letter,
                           "sum(if[" + t + "_hand_player_combinations.flg_" + letter + c.flag + ", 1, 0])", c.title);
            // The text ends with a closing parenthesis that it does not open. The two uses below
            // supply the opening one, as "NOT(" and as "(", so one condition serves both.
            const wxString folded = t + "_hand_player_statistics.flg_f_fold OR " + t +
                                    "_hand_player_statistics.flg_t_fold OR " + t + "_hand_player_statistics.flg_r_fold )";
            // Also left open: the callers' ", 1, 0])" closes it. The two statistics split the
            // hands with id_final_hand 0 into not folded and folded, so no hand is counted in
            // both.
            const wxString noHand = "sum(if[" + t + "_hand_player_statistics.id_final_hand=0 AND ";
            addCounted(category[0], "__gph__xhand_unknown" + letter, noHand + "NOT(" + folded + ", 1, 0])", "Unknown");
            addCounted(category[0], "__gph__xhand_unknown_fold" + letter, noHand + "(" + folded + ", 1, 0])",
                       "Unknown (Folded)");
        }
    }
    Array<wxString> names;
    for (const hand_class& c : kClasses)
        names.add(c.street + letter);
    if (unknown)
    {
        names.add("__gph__xhand_unknown" + letter);
        names.add("__gph__xhand_unknown_fold" + letter);
    }
    return names;
}

Array<wxString> vnQueryGraphHandTypeBars::graphGetWinningHandStatsSD()
{
    return showdownStats(true);
}

Array<wxString> vnQueryGraphHandTypeBars::graphGetLosingHandStatsSD()
{
    return showdownStats(false);
}

// Gives every segment of a stacked bar the same text: the bar's hand count and the share of each
// made hand in it. Here the total runs over the series at one point, not over the points as in
// vnQueryGraphHandBars. With 3 pairs and 1 flush the text says 4 hands, 75.00% and 25.00%.
void vnQueryGraphHandTypeBars::postPopulate()
{
    if (data && data->getNumDataPointArrays() > 0)
    {
        const int series = data->getNumDataPointArrays();
        // The length of the first series is used for all, so the series must have the same number
        // of points.
        const int points = data->getDataPointSize(0);
        for (int i = 0; i < points; ++i)
        {
            double total = 0;
            for (int j = 0; j < series; ++j)
                total += data->getDataPointDouble(j, i);
            wxString text = wxString::Format("Hands: %s\n", wxFormatNumber(total, 0, true));
            for (int j = 0; j < series; ++j)
            {
                const double v = data->getDataPointDouble(j, i);
                // Made hands that do not occur are left out of the text. As the values are counts,
                // a value that passes also means that the total is above 0, so the division needs
                // no test of its own.
                if (v > 0.001)
                    text += wxString::Format("%s: %.2f%%\n", data->getDataPointDesc(j), v * 100 / total);
            }
            // The points are written in a separate loop because the text is complete only after
            // all series have been visited.
            for (int j = 0; j < series; ++j)
                data->setDataPoint(j, i, data->getDataPointXaxisLabel(j, i) + "\t" + text,
                                   data->getDataPointDouble(j, i), 0, true);
        }
    }
    vnQueryGraph::postPopulate();
}

// ---- Single-series graphs ------------------------------------------------------------------

void vnQueryGraphHandBars::initHandCountBars(const wxString& title, bool stacked)
{
    setTitle(title);
    setXAxis(xaxis_custom);
    // Registers the statistic before the axis below refers to it by name.
    const wxString hands = graphGetHandStat();
    const int axis = addYAxis("Hand Count", yaxis_number, false, -1, -1, true);
    addYAxisStat(axis, hands, wxColour(kGreen), 0, false, false, false);
    graph->showLegend(false);
    graph->setAsBarGraph(true, stacked);
    // Comes last, because the query is built from the axes and series described above.
    createQuery(wxString());
}

// The kind is part of the control name, which keeps the cash and the tournament graph apart
// wherever something is stored by control name.
vnQueryGraphPotSize::vnQueryGraphPotSize(wxWindow* parent, const wxString& kind)
    : vnQueryGraphHandBars(parent, -1, "GRP-GameStats-" + kind + "-PotSize", kind)
{
}

void vnQueryGraphPotSize::init()
{
    initHandCountBars("Pot Size", false);
}

void vnQueryGraphPotSize::customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy,
                                      wxString&, Array<wxString>& xColumns)
{
    xTitle = "Pot Size (BBs)";
    section += "Player";
    // The pot is divided by the big blind of its own game, so hands of different stakes share the
    // buckets: a pot of 14 at a big blind of 2 is 7 big blinds and falls in bucket 10.
    const wxString perHand = prefix == "cash_" ? "cash_hand_summary.amt_pot / cash_limit.amt_bb"
                                               : "tourney_hand_summary.amt_pot / tourney_blinds.amt_bb";
    addGrouping(section, "__gph__pot_size_bbs_col", bucketExpression(perHand), "count", "__gph__pot_size_bbs_stat",
                "Pot Size (BBs)", bucketFormat("__gph__pot_size_bbs_col"));
    // The same statistic is the x column and the sort key of the bars.
    orderBy = "__gph__pot_size_bbs_stat";
    xColumns.add(orderBy);
}

vnQueryGraphPlayersSawFlop::vnQueryGraphPlayersSawFlop(wxWindow* parent, const wxString& kind)
    : vnQueryGraphHandBars(parent, -1, "GRP-GameStats-" + kind + "-SawFlop", kind)
{
}

void vnQueryGraphPlayersSawFlop::init()
{
    initHandCountBars("Number of Players Who Saw Flop", false);
}

void vnQueryGraphPlayersSawFlop::customXAxis(wxString, wxString& xTitle, wxString& section, wxString& orderBy,
                                             wxString&, Array<wxString>& xColumns)
{
    xTitle = "Number of Players";
    section += "Player";
    const wxString t = gameKind() == "Tournament" ? "tourney" : "cash";
    // The stored player count is grouped as it is, without buckets, so each count that occurs
    // becomes a value of the x axis.
    addGrouping(gameKind() + " Player", "__gph__players_on_flop", t + "_hand_summary.cnt_players_f", "sum",
                "__gph__players_on_flop", "Players", numberFormat("__gph__players_on_flop"));
    orderBy = "__gph__players_on_flop";
    xColumns.add(orderBy);
}

vnQueryGraphMaxStreet::vnQueryGraphMaxStreet(wxWindow* parent, const wxString& kind)
    : vnQueryGraphHandBars(parent, -1, "GRP-GameStats-" + kind + "-MaxStreet", kind)
{
}

void vnQueryGraphMaxStreet::init()
{
    initHandCountBars("Max Street", true);
}

// Derives the furthest street from the player counts, as a code from 0 to 4. The tests must run
// from the flop onwards, since a hand that ended early has no players on the later streets either.
// With 3 players on the flop, 2 on the turn and none on the river, the first two tests fail and
// the third gives 2, shown as "Turn".
void vnQueryGraphMaxStreet::customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy,
                                        wxString&, Array<wxString>& xColumns)
{
    xTitle = "Maximum Street Reached";
    section += "Player";
    const wxString expression = wxReplace("if[{1}.cnt_players_f = 0, 0, if[{1}.cnt_players_t = 0, 1, if[ "
                                          "{1}.cnt_players_r = 0, 2, if[ {1}.id_win_hand = 0, 3, 4]]]]",
                                          "{1}", prefix + "hand_summary");
    // The texts must follow the codes of the expression above; 4 has no test and is what remains,
    // "Showdown". The "{1}" here belongs to the format function and is not replaced by the table
    // name.
    addGrouping(section, "__gph__max_street", expression, "count", "__gph__max_street", "Max Street Reached",
                "format('{1}', if( __gph__max_street=0, 'Preflop', if(__gph__max_street=1, 'Flop', "
                "if(__gph__max_street=2, 'Turn', if(__gph__max_street=3,'River','Showdown')))))");
    orderBy = "__gph__max_street";
    xColumns.add(orderBy);
}

// ---- Winnings by position ------------------------------------------------------------------

vnQueryGraphWinningsByPos::vnQueryGraphWinningsByPos(wxWindow* parent, const wxString& kind)
    : vnQueryGraphHandBars(parent, -1, "GRP-GameStats-" + kind + "-WinningsByPos", kind)
{
}

// Sets up four series on two axes. The order in which they are added is the order postPopulate
// reads them in: amount with showdown, amount without, hands with showdown, hands without.
void vnQueryGraphWinningsByPos::init()
{
    const bool cash = gameKind() == "Cash";
    const bool tournament = gameKind() == "Tournament";
    setTitle(cash ? "Winnings By Position" : "Chips Won By Position");
    setXAxis(xaxis_custom);
    const wxString category = gameKind() + " Player";
    const wxString table = tournament ? "tourney_hand_player_statistics" : "cash_hand_player_statistics";
    const wxString blinds = tournament ? "tourney_blinds" : "cash_limit";
    struct amount
    {
        const char* name;
        const char* expression;
        const char* title;
    };
    // "{1}" stands for the player statistics table and "{2}" for the table with the big blind.
    // Each pair tests flg_showdown for opposite values, so a hand contributes to one side only.
    static const amount amounts[4] = {
        {"__gph__amt_won_bbs_wsd", "sum( if[{1}.flg_showdown, {1}.amt_won / {2}.amt_bb, 0] )",
         "Amount Won With Showdown (BBs)"},
        {"__gph__amt_won_bbs_wosd", "sum( if[{1}.flg_showdown=false, {1}.amt_won / {2}.amt_bb, 0] )",
         "Amount Won Without Showdown (BBs)"},
        {"__gph__amt_hands_wsd", "sum( if[{1}.flg_showdown, 1, 0] )", "Amount Hands With Showdown (BBs)"},
        {"__gph__amt_hands_wosd", "sum( if[{1}.flg_showdown=false, 1, 0] )", "Amount Hands Without Showdown (BBs)"},
    };
    StatManager* stats = StatManager::inst();
    for (const amount& a : amounts)
    {
        const wxString expression = wxReplace(wxReplace(a.expression, "{1}", table), "{2}", blinds);
        // Registered as a float because amounts divided by the big blind have fractions; the hand
        // counts go through the same loop and share the type.
        stats->addColumn(category, a.name, expression, false, "sum", "", Query::VALTYPE_FLOAT, kFlags);
        stats->addStat(category, a.name, "", "", a.title, a.name,
                       "format_number(" + wxString(a.name) + ", 0, true, false)", "", 0, 0, kFlags);
    }
    const int won = addYAxis("Amount Won (BBs)", yaxis_number, false, -1, -1, true);
    addYAxisStat(won, "__gph__amt_won_bbs_wsd", wxColour(kGreen), 0, false, false, false);
    addYAxisStat(won, "__gph__amt_won_bbs_wosd", wxColour(kBlue), 0, false, false, false);
    // This axis is invisible: its two series are queried so that postPopulate can put hand counts
    // and shares into the labels of the visible bars.
    const int count = addYAxis("Count", yaxis_number, false, -1, -1, false);
    addYAxisStat(count, "__gph__amt_hands_wsd", wxColour(kGreen), 0, false, false, false);
    addYAxisStat(count, "__gph__amt_hands_wosd", wxColour(kBlue), 0, false, false, false);
    graph->showLegend(true);
    graph->setAsBarGraph(true, true);
    createQuery(wxString());
}

void vnQueryGraphWinningsByPos::customXAxis(wxString, wxString& xTitle, wxString& section, wxString& orderBy,
                                            wxString&, Array<wxString>& xColumns)
{
    xTitle = "Position";
    section += "Player";
    // The position statistic serves as sort key and x column by its name, so this graph adds no
    // grouping of its own.
    orderBy = "_PositionGrp";
    xColumns.add(orderBy);
}

void vnQueryGraphWinningsByPos::postPopulate()
{
    // All four series are read by fixed index below, so with fewer of them the labels stay as they
    // are.
    if (data && data->getNumDataPointArrays() >= 4)
    {
        const int points = data->getDataPointSize(0);
        for (int i = 0; i < points; ++i)
        {
            const double w = data->getDataPointDouble(0, i);
            const double wo = data->getDataPointDouble(1, i);
            const double hw = data->getDataPointDouble(2, i);
            const double hwo = data->getDataPointDouble(3, i);
            // The shares are shares of hands, not of the amount. With 20 hands at showdown and 60
            // without they are 25.00% and 75.00%, whatever was won; amounts of 150 and -50 show as
            // 100 in total.
            const double hands = hw + hwo;
            // A position without a hand has no shares to give.
            const double withShare = hands != 0 ? hw * 100 / hands : 0;
            const double withoutShare = hands != 0 ? hwo * 100 / hands : 0;
            // Only the two visible amount series get the text; the count series keep their points.
            for (int s = 0; s < 2; ++s)
            {
                const wxString text = wxString::Format(
                    "%s\tAmount Won: %sBBs Hands: %s\nWith Showdown: %sBBs (%.2f%%)\nWithout Showdown: %sBBs (%.2f%%)",
                    data->getDataPointXaxisLabel(s, i), wxFormatNumber(w + wo, 0, true),
                    wxFormatNumber(hands, 0, true), wxFormatNumber(w, 0, true), withShare,
                    wxFormatNumber(wo, 0, true), withoutShare);
                data->setDataPoint(s, i, text, s == 0 ? w : wo, 0, true);
            }
        }
    }
    vnQueryGraph::postPopulate();
}

// ---- Showdown graphs -----------------------------------------------------------------------

// The two showdown graphs: nine made-hand bars over the buckets of the amount won (or lost)
// in big blinds, the colours of the made hands.
void vnQueryGraphHandTypeBars::initShowdownBars(vnQueryGraphHandTypeBars* graphOf, const wxString& title,
                                                const Array<wxString>& stats)
{
    // Works through graphOf alone, on which the calling init passes itself. The statistics arrive
    // registered, because the caller obtains their names before this call.
    graphOf->setTitle(title);
    graphOf->setXAxis(xaxis_custom);
    const int axis = graphOf->addYAxis("Hand Count", yaxis_number, false, -1, -1, true);
    // kShowdownColours has nine entries, so addBars may run only for exactly nine statistics; with
    // any other number the axis stays without series.
    if (stats.getCount() == 9)
        addBars(graphOf, axis, stats, kShowdownColours);
    graphOf->graph->showLegend(true);
    graphOf->graph->setAsBarGraph(true, true);
    graphOf->createQuery(wxString());
}

// `sign` turns the amount won into the amount lost (" * -1") or leaves it (the empty text).
void vnQueryGraphHandTypeBars::showdownXAxis(const wxString& prefix, const wxString& sign, const wxString& title,
                                             const wxString& column, const wxString& stat, const wxString& statTitle,
                                             wxString& xTitle, wxString& section, wxString& orderBy,
                                             Array<wxString>& xColumns)
{
    xTitle = title;
    section += "Player";
    const wxString table = prefix == "cash_" ? "cash_hand_player_statistics" : "tourney_hand_player_statistics";
    const wxString blinds = prefix == "cash_" ? "cash_limit.amt_bb" : "tourney_blinds.amt_bb";
    const wxString won = table + ".amt_won";
    // For lost hands the sign makes the loss positive before it is put into a bucket: -30 at a big
    // blind of 2 becomes 15 and falls in bucket 15.
    const wxString perHand = (sign.IsEmpty() ? won : "(" + won + sign + ")") + " / " + blinds;
    // Hands of the opposite result have a negative amount here and land in bucket 1. They add
    // nothing to the bars there, since the showdown statistics test the sign of the amount
    // themselves.
    addGrouping(section, column, bucketExpression(perHand), "count", stat, statTitle, bucketFormat(column));
    orderBy = stat;
    xColumns.add(orderBy);
}

vnQueryGraphWinningHandsAtSD::vnQueryGraphWinningHandsAtSD(wxWindow* parent, const wxString& kind)
    : vnQueryGraphHandTypeBars(parent, -1, "GRP-GameStats-" + kind + "-WinningHandsSD", kind)
{
}

void vnQueryGraphWinningHandsAtSD::init()
{
    // Fetching the names also registers the statistics if no graph has done so yet.
    initShowdownBars(this, "Winning Hands at Showdown", graphGetWinningHandStatsSD());
}

void vnQueryGraphWinningHandsAtSD::customXAxis(wxString prefix, wxString& xTitle, wxString& section,
                                               wxString& orderBy, wxString&, Array<wxString>& xColumns)
{
    showdownXAxis(prefix, "", "Net Won (BBs)", "__gph__amt_won_bbs_col", "__gph__amt_won_bbs", "Amount Won (BBs)",
                  xTitle, section, orderBy, xColumns);
}

vnQueryGraphLosingHandsAtSD::vnQueryGraphLosingHandsAtSD(wxWindow* parent, const wxString& kind)
    : vnQueryGraphHandTypeBars(parent, -1, "GRP-GameStats-" + kind + "-LosingHandsSD", kind)
{
}

void vnQueryGraphLosingHandsAtSD::init()
{
    initShowdownBars(this, "Losing Hands at Showdown", graphGetLosingHandStatsSD());
}

void vnQueryGraphLosingHandsAtSD::customXAxis(wxString prefix, wxString& xTitle, wxString& section,
                                              wxString& orderBy, wxString&, Array<wxString>& xColumns)
{
    // Column and statistic share one name here, unlike in the winning graph; bucketFormat gets the
    // column name in both cases.
    showdownXAxis(prefix, " * -1", "Net Lost (BBs)", "__gph__amt_lost_bbs", "__gph__amt_lost_bbs",
                  "Amount Lost (BBs)", xTitle, section, orderBy, xColumns);
}
