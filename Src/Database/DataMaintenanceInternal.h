#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Database/Connection.h"

// Helpers shared by the data-maintenance sources (DataMaintenance*.cpp); not for other
// callers. Every statement runs on the caller's connection with the caller's error text;
// an empty result pointer is a failed statement.
namespace DataMaintenance
{
// The ids as an inline list for IN (...): each formatted as a number followed by a
// comma, the last comma dropped ("17,18,25"); empty for no ids. Only numbers ever reach
// the statement text this way.
wxString idListText(const Array<int>& ids);

// The ids with later repeats removed; the first occurrence of each keeps its place.
Array<int> withoutDuplicates(const Array<int>& ids);

// Runs one statement; false when it failed.
bool run(SmartPointer<Connection>& connection, const wxString& sql, wxString& error);

// Runs one query and appends the first column of every row (read as an int) to out;
// false when the query failed.
bool appendInts(SmartPointer<Connection>& connection, const wxString& sql, Array<int>& out, wxString& error);

// The cash sessions that share hands with one session and every hand of those sessions.
struct SessionGroup
{
    // The given session first, then every session that shares a hand number with it.
    Array<int> sessions;
    // The hands of those sessions, each once, in the order they were found.
    Array<int> hands;
    // idListText of hands.
    wxString handList;
    // Seconds taken by the session query and by the hand collection.
    double sessionSeconds = 0;
    double handSeconds = 0;
};

// Collects the group of `session` and appends the distinct players of its hands to
// `players` (never cleared). A group without hands leaves `players` alone. False when a
// query failed. The caller holds the connection manager's lock.
bool collectSessionGroup(SmartPointer<Connection>& connection, int session, SessionGroup& group, Array<int>& players,
                         wxString& error);

// Appends the distinct players of the tournament hands in handList ("" = none) to players.
bool appendTourneyPlayers(SmartPointer<Connection>& connection, const wxString& handList, Array<int>& players,
                          wxString& error);
} // namespace DataMaintenance
