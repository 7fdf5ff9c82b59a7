#pragma once

// What the cache files share: the four cache tables, their names and the small
// statement helpers.
#include <wx/string.h>

#include "Database/Connection.h"

namespace StatCache
{
struct Table
{
    const char* section;
    const char* kind;
    const char* limitColumn;
    bool tournament;
    bool custom;

    // "cash", "cash_custom", "tourney" or "tourney_custom".
    wxString cacheName() const { return wxString(kind) + (custom ? "_custom" : ""); }
    wxString tableName() const { return cacheName() + "_cache"; }
    wxString watermark() const { return "cache_update:" + cacheName(); }
};

// Always handled in this order.
extern const Table kTables[4];
const Table& table(bool tournament, bool custom);

// The five grouping columns that follow the four leading key columns.
extern const char* const kGroupingColumns[5];

// The statement ran and gave a result set; error holds the database's message otherwise.
bool run(Connection& connection, const wxString& sql, wxString& error);
// The first column of the first row as an integer; fallback without a result or row.
int firstInt(Connection& connection, const wxString& sql, int fallback);
// A settings row written without a transaction of its own (cacheCreateFuncs runs inside
// its caller's).
bool writeSetting(Connection& connection, const wxString& key, const wxString& value, wxString& error);
// A file of the Data folder's "Schemas" folder; false when it cannot be read or is empty.
bool readSchemaFile(const wxString& name, wxString& text, wxString& path);
} // namespace StatCache
