#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Database/Query/Query.h"

// The rewriters of the HUD's statistic statements, attached to a query by the statistics
// set-up of the HUD table controller and called by the query's run on the statement it
// generated (after the dialect rewriting). They run on the query thread and keep nothing
// but their own fields.

// Statistics over the live tables of one HUD table: fills the table's live number in, and
// with the hand-count flag counts every row of a live table as one hand.
class SqlEditLiveStats : public Query::SqlEdit
{
public:
    SqlEditLiveStats(uint32_t liveTable, bool handCount);
    bool needsRefix() override { return false; }
    wxString edit(wxString sql) override;

private:
    uint32_t m_liveTable;
    bool m_handCount;
};

// Statistics of the session (cash) or tournament the named players play now, read from
// the hand in progress, optionally only from the hands after a reset point.
class SqlEditSession : public Query::SqlEdit
{
public:
    // `players` in lower case, unescaped; `resetHand` empty when the session statistics
    // were not reset.
    SqlEditSession(int siteId, const Array<wxString>& players, const wxString& currentHand,
                   const wxString& resetHand);
    bool needsRefix() override { return false; }
    wxString edit(wxString sql) override;

private:
    int m_siteId;
    Array<wxString> m_players;
    wxString m_currentHand;
    wxString m_resetHand;
};

// Statistics read from the player-statistics cache alone: of a statement that joins the
// hand tables and the cache, the cache's part.
class SqlEditCache : public Query::SqlEdit
{
public:
    bool needsRefix() override { return true; }
    wxString edit(wxString sql) override;
};
