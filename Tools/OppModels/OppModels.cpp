// Writes the five opponent models that ship with the program ("Very Tight", "Tight",
// "Average", "Loose" and "Very Loose"), each as its XML file and its compiled copy, so
// nothing needs to be written beside them in the read-only install folder at run time.
//
// Every model holds a point for each table size 2 to 9, each position that exists at that
// size, each of the six actions and each of the six stack depths, all ranked by the
// shipped range model "Sklansky-Karlson". The range of a point is
//
//     min(100, kBase[action][position][depth] x kTable(players, position) x kStyle[model]) %
//
// with the nine-handed base table below (percent of all hands), a table-size factor that
// widens every seat but the big blind by 10% per missing player (short-handed seats play
// later in the round), and one factor per model: 0.6, 0.8, 1.0, 1.3, 1.7.
//
// Usage: OppModels <output folder>

#include <algorithm>
#include <cstdio>

#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Icm/OppModel.h"

namespace
{
using OM = wdICMOppModel;

// Nine-handed ranges in percent by action, position (Early, Button, SmallBlind, BigBlind)
// and depth (1, 3, 6, 11, 16, 25 big blinds).
const double kBase[OM::ACT_COUNT][OM::POS_COUNT][OM::kStackPoints] = {
    // Raise: open raise or raise limpers
    {{60, 20, 12, 10, 9, 8}, {80, 35, 22, 18, 16, 14}, {85, 40, 26, 20, 17, 15}, {50, 18, 12, 10, 9, 8}},
    // Push: open push or push over callers
    {{100, 45, 20, 12, 9, 7}, {100, 70, 40, 25, 18, 12}, {100, 80, 50, 32, 22, 15}, {100, 60, 30, 18, 12, 9}},
    // Call: open limp or limp call
    {{10, 8, 6, 5, 5, 5}, {15, 12, 10, 8, 8, 8}, {30, 25, 20, 18, 16, 15}, {20, 15, 12, 10, 10, 10}},
    // RaiseCall: call a raise
    {{50, 25, 12, 8, 6, 5}, {60, 30, 15, 10, 8, 6}, {70, 35, 18, 12, 9, 7}, {80, 45, 25, 15, 11, 8}},
    // PushCall: call a push
    {{100, 35, 18, 11, 8, 6}, {100, 40, 20, 12, 9, 7}, {100, 45, 22, 13, 10, 8}, {100, 55, 27, 16, 12, 9}},
    // PushPushCall: call two pushes
    {{60, 18, 9, 6, 5, 4}, {65, 20, 10, 7, 5, 4}, {70, 22, 11, 7, 6, 5}, {80, 27, 14, 9, 7, 5}},
};

struct Style
{
    const char* name;
    double factor;
};
const Style kStyles[] = {{"Very Tight", 0.6}, {"Tight", 0.8}, {"Average", 1.0}, {"Loose", 1.3}, {"Very Loose", 1.7}};

double tableFactor(int players, int position)
{
    return position == OM::POS_BIGBLIND ? 1.0 : 1.0 + 0.1 * (9 - players);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: OppModels <output folder>\n");
        return 2;
    }
    wxInitializer wx;
    wxString folder = wxString::FromUTF8(argv[1]);
    if (!folder.EndsWith("/"))
        folder += "/";
    if (!vnMkPath(folder))
    {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Style& style : kStyles)
    {
        OM::model m;
        m.strName = style.name;
        for (int players = 2; players <= 9; ++players)
            for (int p = 0; p < OM::POS_COUNT; ++p)
            {
                if (!(OM::m_arrbitsValidPositions[players - 2] & (1 << p)))
                    continue;
                for (int a = 0; a < OM::ACT_COUNT; ++a)
                    for (int s = 0; s < OM::kStackPoints; ++s)
                    {
                        OM::range_entry e;
                        e.nPlayers = players;
                        e.nStackIdx = s;
                        e.strPosition = &OM::m_arrstrXMLPositions[p];
                        e.strAction = &OM::m_arrstrXMLActions[a];
                        // No range model object: the files name "Sklansky-Karlson".
                        const double pct = std::min(100.0, kBase[a][p][s] * tableFactor(players, p) * style.factor);
                        // Three decimals of a fraction are what the XML keeps; the compiled
                        // copy holds the same value.
                        e.dPct = static_cast<double>(static_cast<long>(pct * 10 + 0.5)) / 1000.0;
                        m.arrRanges.add(e);
                    }
            }
        const wxString xml = folder + style.name + ".xml";
        if (!wxWriteFile(xml, OM::modelXml(m)) || !OM::saveModelBinary(OM::compiledPath(xml), m))
        {
            std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(xml.utf8_str()));
            return 1;
        }
        std::printf("%s: %d range points\n", style.name, m.arrRanges.getCount());
    }
    return 0;
}
