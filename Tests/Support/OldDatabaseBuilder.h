#pragma once

#include <functional>
#include <string>
#include <vector>

#include <libpq-fe.h>

// Databases of older schema versions for the tests of the migration steps. No old schema
// script exists: a database is made at the current version (the shipped script, with
// whatever rows the test stores in it first) and the steps of the migration chain are
// undone, newest first, down to the version asked for. Each step has exactly one
// inverse, written here once; the builder's own test checks that every version plus its
// step gives the next version's schema.
namespace OldDatabaseBuilder
{
// The versions a database can be brought back to, newest first: the current version and
// then every version a step of the chain is named after.
std::vector<int> versions();

// Undoes the steps from the current version down to version (one of versions()), each
// in its own transaction that also writes the version it reaches; reached, when given,
// is called after each. False with the reason in error (the failing inverse's version
// and the server's message).
bool undoTo(PGconn* connection, int version, std::string& error,
            const std::function<void(int version)>& reached = {});

// The schema as the comparisons see it: for every table of the public schema its columns
// in order with type, NOT NULL and default, its index definitions and its constraint
// names; one line each, sorted by table.
std::string schema(PGconn* connection);

// The lines of a and b that differ ("-" only in a, "+" only in b); empty when equal.
std::string difference(const std::string& a, const std::string& b);
}
