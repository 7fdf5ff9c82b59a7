#pragma once

#include "Core/Array.h"
#include "Gui/Reports/vnQueryGraph.h"

// The made-hand bar graphs come with the game-statistics graphs; until both are in one
// tree the bet-size graph stands on the plain query graph and draws no made-hand series.
#include "Gui/Reports/vnQueryGraphGameStats.h"

using vnQueryGraphPotPctBase = vnQueryGraphHandTypeBars;

// Bet or raise sizes of one street in buckets of the pot (0-10% ... 200%+), stacked by the
// made hand held, over every player with at least the minimum of hands; never narrowed by
// drill-down filters. GUI thread only, as its base.
class vnQueryGraphPotPct : public vnQueryGraphPotPctBase
{
public:
    enum type_e : int
    {
        type_hand_types = 0,
    };

    vnQueryGraphPotPct(wxWindow* parent, const wxString& gameWord, const wxString* names, const wxString* filters,
                       int bucketWidth, type_e kind);

    void init();

    void settingQueries() override;
    Filter adjustFilters(Filter& filter, bool tournament) override;
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
    void manageOverrides(Array<StatManager::st_override>& overrides) override;
    Array<wxString> createFilters() override;

    // The made-hand statistics of a street with the two unknown classes (empty when the
    // made-hand graphs are not there).
    static Array<wxString> handStats(int street);

    wxString gameWord;
    wxString statNames[3];
    wxString filterTexts[3];
    int bucketWidth = 10;
    int minHands = 0;
    int street = 0;
    type_e kind = type_hand_types;
};
