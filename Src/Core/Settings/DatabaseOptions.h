#pragma once

#include <wx/string.h>

#include "Core/Array.h"

// The user's list of databases and the default server account, in the group "Database"
// of the main settings file. Entry index i (from 0) is stored under the number i + 1 in
// the keys ("DB%d.Name", "DB%d.Postgres.Server", ...); the list ends at the first entry
// without a name. Nothing is cached: every call reads the file. Passwords are stored
// scrambled and read back in plain text (a plain stored value reads unchanged).
//
// Each value has a getter and a setter of the same name. A new entry is added at the
// index indexMax returns, its name first. Sequences of calls (adding, removing, moving the
// default mark) are not atomic for other threads, except removeDatabase.
class DatabaseOptions
{
public:
    DatabaseOptions() = delete;

    // The index of the first entry whose name equals name exactly (letter case counts);
    // -1 when none does.
    static int indexFromName(const wxString& name);
    // The same search over the entries' database names on the server. Like every walk of
    // the list it stops at the first entry whose compared value is empty.
    static int indexFromPostgresName(const wxString& database);
    static bool databaseExists(const wxString& name);

    // The number of entries. Also deletes a stray name key just past the end of the list,
    // so that adding an entry never brings a forgotten one back.
    static int indexMax();

    // The name of the first entry marked as default; without a mark the first entry's
    // name (empty for an empty list).
    static wxString defaultDatabase();

    // Removes the entry and renumbers the following ones to close the gap. An index that
    // names no entry changes nothing.
    static void removeDatabase(int index);

    // The databases of the product's version 2 offered for conversion: none.
    static void vn2PostgresDatabases(Array<wxString>& names, Array<wxString>& databases);

    // Values of entry `index` (empty, 0 for the port and false for the mark when unset).
    static wxString name(int index);
    static wxString type(int index);
    static wxString postgresDatabase(int index);
    static wxString postgresServer(int index);
    static int postgresPort(int index);
    static wxString postgresUser(int index);
    static wxString postgresPassword(int index);
    static bool isDefault(int index);

    // An empty text, a port of 0 and a false mark delete their key. "postgres" is the
    // only type written.
    static void name(int index, const wxString& value);
    static void type(int index, const wxString& value);
    static void postgresDatabase(int index, const wxString& value);
    static void postgresServer(int index, const wxString& value);
    static void postgresPort(int index, int value);
    static void postgresUser(int index, const wxString& value);
    static void postgresPassword(int index, const wxString& value);
    static void isDefault(int index, bool value);

    // The default server account ("localhost", 5432, empty user and password).
    static wxString defaultPostgresServer();
    static int defaultPostgresPort();
    static wxString defaultPostgresUser();
    static wxString defaultPostgresPassword();

    static void defaultPostgresServer(const wxString& value);
    // Always written as a number, also 0 (which then reads as 0, not 5432).
    static void defaultPostgresPort(int value);
    static void defaultPostgresUser(const wxString& value);
    static void defaultPostgresPassword(const wxString& value);
};
