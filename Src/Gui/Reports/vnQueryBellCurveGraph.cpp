/*
 * Measures how far made flushes, straights and sets lie from their expected number and shows each
 * as a point on a bell curve. createQuery registers temporary counting columns and a report for
 * the groups switched on, and populate reads the counts by position, turns them into standard
 * scores and stores up to three points in m_data. prePopulate clears the old state and
 * postPopulate hands the new points to the chart. The column arrays, getStatList and populate
 * depend on one common column order, so a change to one needs the same change in the others.
 */
#include "Gui/Reports/vnQueryBellCurveGraph.h"

#include <cmath>

#include "Core/Log.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/Charts/vnBellCurveGraph.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"

namespace
{
const char* const kLog = "vnQueryBellCurveGraph";

// Order read by populate: draws that saw the turn, draws that saw the river, hits on the turn,
// hits on the river.
const char* const kFlushColumns[] = {"__cbcg__cnt_flushdraw_f_saw_turn", "__cbcg__cnt_flushdraw_t_saw_river",
                                     "__cbcg__cnt_flushdraw_f_hit_turn", "__cbcg__cnt_flushdraw_t_hit_river"};
// Two blocks of four in the same order as the flush columns, the straight draws first and then the
// gutshots.
const char* const kStraightColumns[] = {
    "__cbcg__cnt_straightdraw_f_saw_turn", "__cbcg__cnt_straightdraw_t_saw_river",
    "__cbcg__cnt_straightdraw_hit_turn",   "__cbcg__cnt_straightdraw_t_hit_river",
    "__cbcg__cnt_gutshotdraw_f_saw_turn",  "__cbcg__cnt_gutshotdraw_t_saw_river",
    "__cbcg__cnt_gutshotdraw_f_hit_turn",  "__cbcg__cnt_gutshotdraw_t_hit_river"};
// The chances come first, then the hits.
const char* const kSetColumns[] = {"__cbcg__cnt_pocketpair", "__cbcg__cnt_floppedset"};

// The draw piece of a column and whether it counts hits (else draws seeing the next card),
// with the flag of the next street.
struct draw_column
{
    const char* name;
    // Carries its own leading dot and trailing AND, because it is glued between two table names in
    // drawExpression.
    const char* draw;
    bool hit;
    // Read from the combinations table for a hit, and from the player statistics table for a draw
    // that saw the next street.
    const char* flag;
};

// Rows come in pairs of seen and hit. createQuery picks them by index, 0 to 3 for flushes and 4 to
// 11 for straights, so rows cannot be moved or inserted without changing those ranges. The order
// differs from the arrays above, which does no harm since the report takes its order from
// getStatList.
const draw_column kDrawColumns[] = {
    {"__cbcg__cnt_flushdraw_f_saw_turn", ".flg_f_flush_draw AND ", false, "flg_t_saw"},
    {"__cbcg__cnt_flushdraw_f_hit_turn", ".flg_f_flush_draw AND ", true, "flg_t_flush"},
    {"__cbcg__cnt_flushdraw_t_saw_river", ".flg_t_flush_draw AND ", false, "flg_r_saw"},
    {"__cbcg__cnt_flushdraw_t_hit_river", ".flg_t_flush_draw AND ", true, "flg_r_flush"},
    {"__cbcg__cnt_straightdraw_f_saw_turn", ".flg_f_straight_draw AND ", false, "flg_t_saw"},
    {"__cbcg__cnt_straightdraw_hit_turn", ".flg_f_straight_draw AND ", true, "flg_t_straight"},
    {"__cbcg__cnt_straightdraw_t_saw_river", ".flg_t_straight_draw AND ", false, "flg_r_saw"},
    {"__cbcg__cnt_straightdraw_t_hit_river", ".flg_t_straight_draw AND ", true, "flg_r_straight"},
    {"__cbcg__cnt_gutshotdraw_f_saw_turn", ".flg_f_gutshot_draw AND ", false, "flg_t_saw"},
    {"__cbcg__cnt_gutshotdraw_f_hit_turn", ".flg_f_gutshot_draw AND ", true, "flg_t_straight"},
    {"__cbcg__cnt_gutshotdraw_t_saw_river", ".flg_t_gutshot_draw AND ", false, "flg_r_saw"},
    {"__cbcg__cnt_gutshotdraw_t_hit_river", ".flg_t_gutshot_draw AND ", true, "flg_r_straight"},
};

wxString statName(const wxString& column)
{
    // Cuts the eight characters of "__cbcg__" and puts the stat prefix in their place:
    // "__cbcg__cnt_pocketpair" becomes "__sbcg__cnt_pocketpair".
    return "__sbcg__" + column.Mid(8);
}
} // namespace

vnQueryBellCurveGraph::vnQueryBellCurveGraph(wxWindow* parent, int id, const wxString& name, const wxString& gameType)
    : vnQueryGraphBase(parent, id, name)
    , m_gameType(gameType)
{
    m_chart = new vnBellCurveGraph(this, -1);
    setGraph(m_chart);
    setMainControl(m_chart);
    m_chart->setTitle("Bell Curve");
    Array<wxString> labels;
    for (const char* label : {"Extremely\nUnlucky", "Very\nUnlucky", "Unlucky", "Normal", "Lucky", "Very\nLucky",
                              "Extremely\nLucky"})
        labels.add(label);
    // Seven labels for the seven whole positions from 0 to 6.
    m_chart->setRange(0, 6, labels);
}

vnQueryBellCurveGraph::~vnQueryBellCurveGraph()
{
    beingDestroyed();
}

wxString vnQueryBellCurveGraph::getReportName() const
{
    return temporaryName("vnQueryBellCurveGraph", this);
}

// Lists the stats in the order in which populate walks through them. The first count, if there is
// one, is at index 2, after "Player" and "Hands"; with all groups off the list ends there.
Array<wxString> vnQueryBellCurveGraph::getStatList() const
{
    Array<wxString> stats;
    stats.add("Player");
    stats.add("Hands");
    if (m_showFlushes)
        for (const char* column : kFlushColumns)
            stats.add(statName(column));
    if (m_showStraights)
        for (const char* column : kStraightColumns)
            stats.add(statName(column));
    if (m_showSets)
        for (const char* column : kSetColumns)
            stats.add(statName(column));
    return stats;
}

void vnQueryBellCurveGraph::createQuery()
{
    StatManager* manager = StatManager::inst();
    const wxString section = getSection();
    const wxString p = getTablePrefix();
    const wxString t = p + "hand_player_combinations";
    auto addCount = [&](const wxString& column, const wxString& expression) {
        manager->addColumn(section, column, expression, false, wxString(), wxString(), Query::VALTYPE_INT,
                           StatManager::FLAG_TEMPORARY);
    };
    auto addCountStat = [&](const wxString& column) {
        manager->addStat(section, statName(column), wxString(), wxString(), wxString(), column, wxString(), wxString(), 0,
                         0, StatManager::FLAG_TEMPORARY);
    };
    // Counts the rows that meet all conditions. Table row 0 asks for game type 1 and
    // flg_f_flush_draw in the combinations table and flg_t_saw in the statistics table; row 1 has
    // the same start but asks for flg_t_flush in the combinations table.
    auto drawExpression = [&](const draw_column& column) {
        return "(sum((case when(" + t + ".id_gametype=1 AND " + t + column.draw + (column.hit ? t + "." : p + "hand_player_statistics.") +
               column.flag + ") then  1 else  0 end)))";
    };
    // Handles the half-open range from first to last two rows at a time, so both bounds must be
    // even.
    auto addDrawPairs = [&](int first, int last) {
        for (int row = first; row < last; row += 2)
        {
            addCount(kDrawColumns[row].name, drawExpression(kDrawColumns[row]));
            addCount(kDrawColumns[row + 1].name, drawExpression(kDrawColumns[row + 1]));
            addCountStat(kDrawColumns[row].name);
            addCountStat(kDrawColumns[row + 1].name);
        }
    };
    if (m_showFlushes)
        addDrawPairs(0, 4);
    if (m_showStraights)
        addDrawPairs(4, 12);
    if (m_showSets)
    {
        // A pocket pair counts as a chance only if the player saw the flop, as no set can be
        // flopped otherwise.
        addCount(kSetColumns[0], "(sum((case when(" + p + "hand_player_statistics.id_gametype=1 AND "
                                 "lookup_hole_cards.enum_pair_type <> 'N' and " + p +
                                     "hand_player_statistics.flg_f_saw) then  1 else  0 end)))");
        // Three cases joined by OR: three of a kind or a full house with a minimum hand strength,
        // or four of a kind using both hole cards. They stand in one case expression, so a hand
        // that meets several still adds 1.
        addCount(kSetColumns[1], "(sum((case when((" + t + ".id_gametype=1 AND " + t + ".flg_f_threeoak AND " + t +
                                     ".id_f_hand_strength >= 4) OR (" + t + ".id_gametype=1 AND " + t +
                                     ".flg_f_fullhouse AND " + t + ".id_f_hand_strength >= 8) OR (" + t +
                                     ".flg_f_fouroak AND " + t + ".val_f_hole_cards_used = 2)) then  1 else  0 end)))");
        addCountStat(kSetColumns[0]);
        addCountStat(kSetColumns[1]);
    }
    const wxString report = getReportName();
    // The report name can be in use from an earlier call with other groups switched on. The old
    // report is removed first, and the query of that name is cleared before setQuery, so that the
    // new stat list takes effect.
    manager->remReport(section, report);
    manager->addReport(section, report, wxString(), getStatList(), Array<wxString>(), true,
                       Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                       true, 0, 0);
    const wxString queryName = section + "/" + report;
    QueryManager::inst()->clearQuery(queryName);
    wxString error;
    setQuery(queryName, error, false);
}

void vnQueryBellCurveGraph::resetControl(bool)
{
    m_chart->clear();
}

void vnQueryBellCurveGraph::setEmptyText(wxString text)
{
    m_chart->setEmptyText(text);
}

wxString vnQueryBellCurveGraph::getEmptyText()
{
    return m_chart->getEmptyText();
}

// Dropping m_data here means that a populate that fails or is cancelled leaves nothing for
// postPopulate to draw. The populating state set here is ended there.
void vnQueryBellCurveGraph::prePopulate()
{
    m_chart->clear();
    m_data.reset();
    m_chart->setPopulating(true);
}

// Limits a score to the range from -3 to 3, so 4.2 becomes 3. NaN passes both comparisons and
// comes back unchanged, which is why populate tests for it first.
double vnQueryBellCurveGraph::clampScore(double z)
{
    if (z > 3)
        return 3;
    if (z < -3)
        return -3;
    return z;
}

// Standard score of the hits: actual minus expected, divided by the standard deviation. Each
// variance factor is p * (1 - p) of the factor p above it, 0.1915 * 0.8085 = 0.1548. With 100 flop
// draws, 25 hits and no turn draws, 19.15 are expected and the deviation is 3.93, so the score is
// about 1.49. Without draws or hits the division is 0 / 0 and gives NaN, which populate takes as
// no point.
double vnQueryBellCurveGraph::flushScore(long long flopSeen, long long flopHits, long long turnSeen, long long turnHits)
{
    const double expected = 0.19148936170212766 * flopSeen + 0.1956521739130435 * turnSeen;
    const double variance = 0.1548211860570394 * flopSeen + 0.15737240075614367 * turnSeen;
    return (static_cast<double>(flopHits + turnHits) - expected) / std::sqrt(variance);
}

// The same calculation over four kinds of draw. Index 0 is the open-ended draw on the flop, 1 the
// same on the turn, 2 the gutshot on the flop and 3 the gutshot on the turn. With 50 draws of kind
// 0 and 10 hits, 8.51 are expected and the deviation is 2.66, so the score is about 0.56. NaN is
// returned outright when there was no draw at all.
double vnQueryBellCurveGraph::straightScore(const long long seen[4], const long long hits[4])
{
    if (seen[0] == 0 && seen[1] == 0 && seen[2] == 0 && seen[3] == 0)
        return NAN;
    const double expected = 0.1702127659574468 * seen[0] + 0.17391304347826086 * seen[1] +
                            0.0851063829787234 * seen[2] + 0.08695652173913043 * seen[3];
    const double variance = 0.14124038026256225 * seen[0] + 0.1436672967863894 * seen[1] +
                            0.07786328655500226 * seen[2] + 0.07939508506616258 * seen[3];
    return (static_cast<double>(hits[0] + hits[1] + hits[2] + hits[3]) - expected) / std::sqrt(variance);
}

// With 100 pairs and 12 sets, 11.76 are expected and the deviation is 3.22, so the score is about
// 0.08. No pairs and no sets give NaN.
double vnQueryBellCurveGraph::setScore(long long pairs, long long sets)
{
    const double expected = 0.11755102040816334 * pairs;
    const double variance = 0.1037327780091629 * pairs;
    return (static_cast<double>(sets) - expected) / std::sqrt(variance);
}

void vnQueryBellCurveGraph::populate(Array<SmartPointer<Query>> queries)
{
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        (new vnQueryEmptyTextError(this, "Query does not have a result set."))->ready();
        return;
    }
    Query& query = *queries[0];
    // The largest number of points possible, one for each group switched on. A group without
    // chances adds none, and the end of the function trims the data to fit.
    const int room = (m_showFlushes ? 1 : 0) + (m_showStraights ? 1 : 0) + (m_showSets ? 1 : 0);
    auto data = std::make_shared<vnBellCurveGraphData>(room);
    m_data = data;
    // The counts follow "Player" and "Hands"; the query may put hidden columns of the
    // player statistic in front, so the first count is found by its name.
    int start = 2;
    // If the name is not found, the start stays at 2, the place directly after "Player" and
    // "Hands".
    const Array<wxString> stats = getStatList();
    if (stats.getCount() > 2)
        for (int i = 0; i < query.getDisplayColCount(); ++i)
            if (query.getDisplayColStatName(i) == stats[2])
            {
                start = i;
                break;
            }
    // Index of the next free point, raised only when a score exists. If flushes have none,
    // straights take index 0, so the points stay without gaps.
    int points = 0;
    bool firstRow = true;
    while (query.next())
    {
        // The data is dropped on a cancel, so postPopulate draws no partial result.
        if (shouldCancelPopulate())
        {
            query.reset();
            m_data.reset();
            return;
        }
        // The definition is a player report of the active player: one row. The points of
        // any further row would not fit the data's room and are left out.
        if (!firstRow)
            continue;
        firstRow = false;
        int column = start;
        if (m_showFlushes)
        {
            // The columns hold both seen counts before both hit counts, while flushScore takes
            // seen and hits in turn for each street, so the arguments change places.
            const long long nF = query.getInt(column), nT = query.getInt(column + 1);
            const long long hF = query.getInt(column + 2), hT = query.getInt(column + 3);
            // Moves on even if no point results, as the next group's columns start after these
            // four in either case.
            column += 4;
            const double z = flushScore(nF, hF, nT, hT);
            if (!std::isnan(z))
            {
                const double score = clampScore(z);
                data->setDataPoint(points++, score, wxColour(0, 0, 255, 255), "Flushes (Holdem)");
                logMessage(kLog, wxString::Format("Flushes weighted ev: %.2f", score));
                // The counts are cast because %d takes an int, not a long long. The value in
                // brackets is the expected number of hits.
                logMessage(kLog, wxString::Format("Flushes: Flop: %d / %d (%.2f); Turn: %d / %d (%.2f)", int(hF),
                                                  int(nF), 0.19148936170212766 * nF, int(hT), int(nT),
                                                  0.1956521739130435 * nT));
            }
        }
        if (m_showStraights)
        {
            long long seen[4], hits[4];
            // The columns come as: open-ended flop seen, turn seen, flop hits, turn hits,
            // then the same for gutshots.
            seen[0] = query.getInt(column);
            seen[1] = query.getInt(column + 1);
            hits[0] = query.getInt(column + 2);
            hits[1] = query.getInt(column + 3);
            seen[2] = query.getInt(column + 4);
            seen[3] = query.getInt(column + 5);
            hits[2] = query.getInt(column + 6);
            hits[3] = query.getInt(column + 7);
            column += 8;
            const double z = straightScore(seen, hits);
            if (!std::isnan(z))
            {
                const double score = clampScore(z);
                data->setDataPoint(points++, score, wxColour(0, 170, 0, 255), "Straights (Holdem)");
                logMessage(kLog, wxString::Format("Straights weighted ev: %.2f", score));
                logMessage(kLog,
                           wxString::Format("Straights: Flop: %d / %d (%.2f); Turn: %d / %d (%.2f); GS Flop: %d / %d "
                                            "(%.2f); Turn: %d / %d (%.2f)",
                                            int(hits[0]), int(seen[0]), 0.1702127659574468 * seen[0], int(hits[1]),
                                            int(seen[1]), 0.17391304347826086 * seen[1], int(hits[2]), int(seen[2]),
                                            0.0851063829787234 * seen[2], int(hits[3]), int(seen[3]),
                                            0.08695652173913043 * seen[3]));
            }
        }
        // Reads the last two counts; column already stands behind the groups that were switched on
        // before it.
        if (m_showSets)
        {
            const long long pp = query.getInt(column), s = query.getInt(column + 1);
            column += 2;
            const double z = setScore(pp, s);
            if (!std::isnan(z))
            {
                const double score = clampScore(z);
                data->setDataPoint(points++, score, wxColour(170, 0, 0, 255), "Sets (Holdem)");
                logMessage(kLog, wxString::Format("Sets ev: %.2f", score));
                logMessage(kLog, wxString::Format("Sets: Pocket Pairs: %d; Sets: %d", int(pp), int(s)));
            }
        }
    }
    // With three groups on and no pocket pairs, room is 3 but points is 2. The two points are
    // copied into data of exactly that size, so that getCount gives the real number and no unset
    // point is drawn.
    if (points < room)
    {
        // Only the points that were added.
        auto exact = std::make_shared<vnBellCurveGraphData>(points);
        for (int i = 0; i < points; ++i)
        {
            const vnBellCurveGraphData::point_info& point = data->getPoint(i);
            exact->setDataPoint(i, point.value, point.colour, point.label);
        }
        m_data = exact;
    }
}

// Ends the populating state in every case, but sets data only if there is a point; otherwise the
// chart stays as prePopulate cleared it. Freeze and Thaw hold back repainting until both steps are
// done.
void vnQueryBellCurveGraph::postPopulate()
{
    Freeze();
    m_chart->setPopulating(false);
    if (m_data && m_data->getCount() > 0)
    {
        m_chart->setGraphData(*m_data);
        m_chart->Refresh(true);
    }
    Thaw();
}
