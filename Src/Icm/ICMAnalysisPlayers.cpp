/*
 * Keeps one seat record per player of the spot: the opponent model, the range index taken from it,
 * the push and fold results and a log of the ranges used. initPlayers and initPlayersQuiz rebuild
 * the seats, give each one its model through icmInit and setOppModel, and then fill the logs from
 * the push and fold rows. Later edits go through setRangeModel and icmSetRangeLog. Seats and
 * m_spot.players share one index, so the two lists have to stay in step.
 */
#include <cmath>

#include "Icm/ICMAnalysis.h"

namespace
{
bool inside(int i, int count)
{
    return i >= 0 && i < count;
}
} // namespace

void ICMAnalysis::icmInit(int i, const wxString& name)
{
    if (!inside(i, m_players.getCount()))
        return;
    ICMSeat& seat = m_players[i];
    // -1 stands for "no result" and is also what the getters return for a seat that does not
    // exist.
    seat.resultFold = -1;
    seat.resultPush = -1;
    seat.rangeLog = Array<wdICMOppModel::range_log>();
    setOppModel(i, name.empty() ? wdICMOppModel::m_strDefaultModel : name);
}

void ICMAnalysis::setOppModel(int i, const wxString& name)
{
    if (!inside(i, m_players.getCount()))
        return;
    m_players[i].oppModel = name;
    // The override name is stored without a look-up, so a range index set earlier, for example by
    // setRangeModel, stays in the seat.
    if (name == kOverride)
        return;
    const int players = m_spot.hand.players.getCount();
    const int position = inside(i, players) ? m_spot.hand.players[i].position : 0;
    m_players[i].rangeMethod =
        wdICMOppModel::g_inst ? wdICMOppModel::g_inst->getRangeModelIndex(name, players, position) : -1;
}

void ICMAnalysis::initPlayers()
{
    m_players = Array<ICMSeat>();
    for (int i = 0; i < playerCount(); ++i)
        m_players.add(ICMSeat());
    for (int i = 0; i < playerCount(); ++i)
        icmInit(i, wxString());
    // The push rows go first because reset empties each log; the fold rows are then added to it.
    // The other way round the fold entries would be lost.
    icmLogRanges(m_pushNodes, true);
    icmLogRanges(m_foldNodes, false);
}

void ICMAnalysis::initPlayersQuiz(const Array<wxString>& names)
{
    m_players = Array<ICMSeat>();
    for (int i = 0; i < playerCount(); ++i)
    {
        m_players.add(ICMSeat());
        // The list may be shorter than the table: a missing or empty name gives the seat the
        // default model.
        icmInit(i, i < names.getCount() ? names[i] : wxString());
    }
    icmLogRanges(m_pushNodes, true);
    icmLogRanges(m_foldNodes, false);
}

void ICMAnalysis::setRangeModel(int i, int rangeModelIndex)
{
    if (inside(i, m_players.getCount()))
        m_players[i].rangeMethod = rangeModelIndex;
}

int ICMAnalysis::getRangeMethod(int i) const
{
    return inside(i, m_players.getCount()) ? m_players[i].rangeMethod : -1;
}

// Returns a reference into the seat, so i must be a valid seat index and the reference must not be
// kept across a rebuild of the seats.
Array<wdICMOppModel::range_log>& ICMAnalysis::getRangeLog(int i)
{
    return m_players[i].rangeLog;
}

wxString& ICMAnalysis::getOppModelString(int i)
{
    return m_players[i].oppModel;
}

double ICMAnalysis::icmgetResultPush(int i) const
{
    return inside(i, m_players.getCount()) ? m_players[i].resultPush : -1;
}

double ICMAnalysis::icmgetResultFold(int i) const
{
    return inside(i, m_players.getCount()) ? m_players[i].resultFold : -1;
}

void ICMAnalysis::icmLogRanges(const Array<ICMResultNode>& rows, bool reset)
{
    for (int i = 0; i < m_players.getCount() && i < playerCount(); ++i)
    {
        Array<wdICMOppModel::range_log>& log = m_players[i].rangeLog;
        if (reset)
            log = Array<wdICMOppModel::range_log>();
        const wxString& name = m_spot.players[i].name;
        for (int r = 0; r < rows.getCount(); ++r)
        {
            const ICMResultNode& row = rows[r];
            if (row.name != name || row.action.empty())
                continue;
            bool known = false;
            // Action and percentage must be equal, but stacks may differ by less than 0.001: after
            // an entry at 10, a row at 10.0004 adds nothing.
            for (int k = 0; k < log.getCount() && !known; ++k)
                known = log[k].eAction == row.actionKind && std::fabs(log[k].dBBs - row.effStackBB) < 0.001 &&
                        log[k].dPct == row.rangePct;
            if (known || row.effStackBB <= 0)
                continue;
            wdICMOppModel::range_log entry;
            entry.eAction = static_cast<wdICMOppModel::action_e>(row.actionKind);
            entry.dBBs = row.effStackBB;
            entry.dPct = row.rangePct;
            log.add(entry);
        }
    }
}

void ICMAnalysis::icmSetRangeLog(int i, const wxString& text, double v)
{
    if (!inside(i, m_players.getCount()))
        return;
    Array<wdICMOppModel::range_log>& log = m_players[i].rangeLog;
    int found = -1;
    for (int k = 0; k < log.getCount() && found < 0; ++k)
        if (getRangeLogString(log[k]) == text)
            found = k;
    if (found < 0)
        return;
    log[found].dPct = v;
    const int kind = log[found].eAction;
    // Keeps the percentages from rising with the action number. With 20, 15 and 10 logged for
    // actions 0, 1 and 2, setting action 1 to 25 lifts action 0 to 25 and leaves action 2 at 10;
    // setting it to 5 lowers action 2 to 5.
    for (int k = 0; k < log.getCount(); ++k)
    {
        if (log[k].eAction > kind && log[k].dPct > v)
            log[k].dPct = v;
        else if (log[k].eAction < kind && log[k].dPct < v)
            log[k].dPct = v;
    }
}

bool ICMAnalysis::loadICMModel(wxWindow* parent, const wxString& name, int i)
{
    // The editor window that shows the model at the player's position wraps the store;
    // until it is there the model is only loaded.
    (void)i;
    return wdICMOppModel::inst().load(parent, name, true);
}
