#pragma once

#include "Core/Array.h"
#include "Database/Query/Query.h"

// Turns the versus-player summary's generated statement (the active player's own rows)
// into the union of both sides of each pot: the active player's rows of the pots an
// opponent won (the "lost" columns) and the opponents' rows of the pots the active player
// won (the "won" columns), summed per opponent. Plain text work on the generator's shape;
// a statement of another shape gives one the server rejects. Keeps no state between calls,
// so any thread may run it.
class SqlEditVsPlayerSummary : public Query::SqlEdit
{
public:
    explicit SqlEditVsPlayerSummary(const Array<wxString>& stats) : m_stats(stats) {}
    ~SqlEditVsPlayerSummary() override = default;

    bool needsRefix() override { return true; }
    wxString edit(wxString sql) override;

private:
    Array<wxString> m_stats;
};
