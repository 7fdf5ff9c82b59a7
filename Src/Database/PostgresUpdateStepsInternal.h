#pragma once

#include <functional>
#include <map>
#include <vector>

#include <wx/string.h>

#include "Database/PostgresConnection.h"

// What the migration steps share: the step frame with a statement list that may be
// built inside the open transaction, and the rebuild of a wide table with new columns at
// a fixed place. A rebuild takes the table's present columns from the server's catalog,
// so each step names only what it changes, and a column keeps exactly the definition it
// had.
namespace PostgresUpdateSteps::detail
{
extern const char* const kComponent;

struct Column
{
    wxString name;
    wxString type;         // as format_type writes it
    wxString defaultValue; // the default expression; empty for none
    bool notNull = false;
};

// The table's columns in order; false with the reason when the catalog cannot be read
// or the table does not exist.
bool readColumns(PostgresConnection& connection, const wxString& table, std::vector<Column>& columns,
                 wxString& error);

// A column the rebuild adds: its definition ("numeric(11,2) DEFAULT 0") and the value it
// takes in the copied rows ("0", "-1", another column).
struct AddedColumn
{
    wxString after; // the present column it follows
    wxString name;
    wxString definition;
    wxString value;
};

// Every member has its initializer, so that a rebuild can name only what it sets.
struct Rebuild
{
    wxString table{};  // the table copied
    wxString target{}; // the new table's name
    std::vector<AddedColumn> added{};
    std::map<wxString, wxString> redefined{}; // present column -> its new definition
    std::map<wxString, wxString> values{};    // present column -> the value it is copied with
    std::vector<wxString> clauses{};          // table constraints inside the CREATE TABLE
    bool withoutOids = false;                 // adds WITH (OIDS=FALSE)
};

// The CREATE TABLE of the new table and the INSERT ... SELECT that fills it.
bool rebuildStatements(PostgresConnection& connection, const Rebuild& rebuild, std::vector<wxString>& statements,
                       wxString& error);

// The twelve column comments of a player statistics table.
std::vector<wxString> statisticsComments(const wxString& table);

// The name between double quotes, each double quote in it doubled.
wxString quoted(const wxString& name);

// "{postgresuser}" replaced by the default server user inside a quoted identifier.
wxString withUser(const wxString& statement);

// The step frame: BEGIN; build the statements (may read the catalog, inside the
// transaction); each statement (announced with "<name> Executing: " when asked);
// the version record of target; COMMIT. Failures log "<name> Error: <reason>" and roll
// back (not after a failed BEGIN or COMMIT).
using BuildFn = std::function<bool(std::vector<wxString>& statements, wxString& error)>;
bool runStep(PostgresConnection& connection, const wxString& name, const BuildFn& build, int target,
             bool announce, wxString& error);
bool runStep(PostgresConnection& connection, const wxString& name, const std::vector<wxString>& statements,
             int target, bool announce, wxString& error);

// The version record statement for target.
wxString versionStatement(int target);

// Step 400025, in its own file.
bool updateFrom400025(PostgresConnection& connection, bool& rebuildCache, wxString& error);
}
