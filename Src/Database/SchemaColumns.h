#pragma once

#include <span>
#include <string_view>

// The column order of every table that the program fills or reads by position: the bulk
// COPY rows of the import writer (hand summaries, player statistics, combinations and
// histories), the INSERTs without a column list (limits, blind levels, sessions,
// tournaments and their results, table types, players, notes, tags, lookups, settings)
// and the lookups read with "SELECT *". The shipped schema script creates these tables
// with exactly these columns in this order; the schema test checks the script against
// these lists and the writer's tests check their rows against them, so a column added
// in one place and not in the other shows up at once.
namespace SchemaColumns
{
struct Table
{
    const char* name;
    std::span<const char* const> columns; // in table order
    // How many values the program's positional statements write: the column count,
    // except where trailing columns take their defaults (the player insert writes 8 of
    // the 9 columns and leaves flg_anonymous false).
    int written;
};

// Every table with a fixed column order, cash tables before tournament tables.
std::span<const Table> tables();

// The table of that name (exact, lower case); null when it has no fixed order.
const Table* find(std::string_view name);

// Position of the column in the table, counted from 0; -1 when the table or the
// column is not known.
int indexOf(std::string_view table, std::string_view column);
}
