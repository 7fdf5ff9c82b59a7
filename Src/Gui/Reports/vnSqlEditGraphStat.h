#pragma once

#include "Database/Query/Query.h"

// Turns the player statistic graph's generated statement into per-bucket counts of losing,
// break-even and winning players: an inner select per player and big blind (the bucketed
// statistic over the filtered hands where the player had its opportunity, and whether the
// player's bb/100 lies below, inside or above the band of plus or minus `breakeven`), and
// an outer sum per bucket. A statement without the expected aliases comes back unchanged.
// Reads only its own fields, so any thread may run it.
class vnSqlEditGraphStat : public Query::SqlEdit
{
public:
    vnSqlEditGraphStat(const wxString& column, int minHands, int breakeven)
        : column(column), minHands(minHands), breakeven(breakeven)
    {
    }

    bool needsRefix() override { return true; }
    wxString edit(wxString sql) override;
    // The opportunity of a percentage statistic: its denominator as a condition " ... <> 0".
    static wxString findOppStat(const wxString& expression);

    const wxString column;
    const int minHands;
    const int breakeven;
};
