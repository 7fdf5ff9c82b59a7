/*
 * Finds the acting player by seat number, formats ranges as short log texts and adds up the rows
 * of a result tree into one value.
 */
#include "Icm/ICMSpot.h"

int ICMSpot::getActivePlayer() const
{
    if (activeSeat <= 0)
        return -1;
    for (int i = 0; i < players.getCount(); ++i)
        if (players[i].seat == activeSeat)
            return i;
    return -1;
}

wxString icmActionShortName(int actionKind)
{
    if (actionKind < 0 || actionKind >= wdICMOppModel::ACT_COUNT)
        return wxString();
    return wdICMOppModel::m_arrstrDescActionsShort[actionKind];
}

wxString ICMResultNode::getRangeLogString() const
{
    return wxString::Format("%s/%.1f%%/%.1fbb", icmActionShortName(actionKind), rangePct, effStackBB);
}

wxString getRangeLogString(const wdICMOppModel::range_log& entry)
{
    return wxString::Format("%s/%.1f%%/%.1fbb", icmActionShortName(entry.eAction), entry.dPct, entry.dBBs);
}

double icmTreeValue(const Array<ICMResultNode>& rows)
{
    double value = 0;
    double owner = 0;
    for (int i = 0; i < rows.getCount(); ++i)
    {
        const ICMResultNode& row = rows[i];
        // Outcome rows share the probPct of the action row above them: 40 with outcomes 60 x 20
        // and 40 x 5 gives 4.8 + 0.8 = 5.6. Outcomes above the first action row add 0.
        if (!row.action.empty())
            owner = row.probPct;
        else
            value += owner * row.winPct * row.icmPct / 10000.0;
    }
    return value;
}
