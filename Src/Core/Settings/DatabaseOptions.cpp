#include "Core/Settings/DatabaseOptions.h"

#include <vector>

#include "Core/Settings/Options.h"

namespace
{
const char* const group = "Database";

wxString entryKey(int index, const char* field)
{
    return wxString::Format("DB%d.%s", index + 1, field);
}

wxString entryString(int index, const char* field)
{
    return Options::getString(group, entryKey(index, field), wxString());
}

void setEntryString(int index, const char* field, const wxString& value)
{
    Options::setString(group, entryKey(index, field), value);
}

// Secrets never stand in the file as they are: a password is kept in the scrambled form,
// and an empty one by deleting its key.
wxString scrambled(const wxString& password)
{
    return password.empty() ? wxString() : Options::encryptSetting(password);
}

// All values of one entry, as removeDatabase carries them from one number to another.
struct Entry
{
    wxString name;
    bool isDefault = false;
    wxString type;
    wxString database;
    wxString server;
    int port = 0;
    wxString user;
    wxString password;
};

Entry readEntry(int index)
{
    Entry e;
    e.name = DatabaseOptions::name(index);
    e.isDefault = DatabaseOptions::isDefault(index);
    e.type = DatabaseOptions::type(index);
    e.database = DatabaseOptions::postgresDatabase(index);
    e.server = DatabaseOptions::postgresServer(index);
    e.port = DatabaseOptions::postgresPort(index);
    e.user = DatabaseOptions::postgresUser(index);
    e.password = DatabaseOptions::postgresPassword(index);
    return e;
}

void writeEntry(int index, const Entry& e)
{
    DatabaseOptions::name(index, e.name);
    DatabaseOptions::isDefault(index, e.isDefault);
    DatabaseOptions::type(index, e.type);
    DatabaseOptions::postgresDatabase(index, e.database);
    DatabaseOptions::postgresServer(index, e.server);
    DatabaseOptions::postgresPort(index, e.port);
    DatabaseOptions::postgresUser(index, e.user);
    DatabaseOptions::postgresPassword(index, e.password);
}
}

int DatabaseOptions::indexFromName(const wxString& wanted)
{
    for (int i = 0;; ++i)
    {
        const wxString entry = name(i);
        if (entry.empty())
            return -1;
        if (entry == wanted)
            return i;
    }
}

int DatabaseOptions::indexFromPostgresName(const wxString& wanted)
{
    for (int i = 0;; ++i)
    {
        const wxString entry = postgresDatabase(i);
        if (entry.empty())
            return -1;
        if (entry == wanted)
            return i;
    }
}

bool DatabaseOptions::databaseExists(const wxString& wanted)
{
    return indexFromName(wanted) != -1;
}

int DatabaseOptions::indexMax()
{
    int count = 0;
    while (!name(count).empty())
        ++count;
    // A name left one place past the end would join the list as soon as an entry is
    // added at `count`.
    name(count + 1, wxString());
    return count;
}

wxString DatabaseOptions::defaultDatabase()
{
    const int count = indexMax();
    for (int i = 0; i < count; ++i)
    {
        if (isDefault(i))
            return name(i);
    }
    return name(0);
}

void DatabaseOptions::removeDatabase(int index)
{
    // One removal as a whole: other threads see the list before or after it, never a
    // list in the middle of being renumbered.
    Options::SettingsLock lock;
    const int count = indexMax();
    if (index < 0 || index >= count)
        return;

    std::vector<Entry> kept;
    kept.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        if (i != index)
            kept.push_back(readEntry(i));
    }

    // The kept entries are written over their new numbers before the tail is cleared, so
    // that at no point between two rewrites of the file is an entry missing from it.
    // Writing all eight values settles every key of a number (an empty value deletes it).
    for (size_t i = 0; i < kept.size(); ++i)
        writeEntry(static_cast<int>(i), kept[i]);

    // Clear the numbers after the shortened list, the ten past the old end included.
    const Entry empty;
    for (int i = static_cast<int>(kept.size()); i < count + 10; ++i)
        writeEntry(i, empty);
}

void DatabaseOptions::vn2PostgresDatabases(Array<wxString>&, Array<wxString>&)
{
}

wxString DatabaseOptions::name(int index) { return entryString(index, "Name"); }
wxString DatabaseOptions::type(int index) { return entryString(index, "Type"); }
wxString DatabaseOptions::postgresDatabase(int index) { return entryString(index, "Postgres.Database"); }
wxString DatabaseOptions::postgresServer(int index) { return entryString(index, "Postgres.Server"); }

int DatabaseOptions::postgresPort(int index)
{
    return Options::getInteger(group, entryKey(index, "Postgres.Port"), 0);
}

wxString DatabaseOptions::postgresUser(int index) { return entryString(index, "Postgres.User"); }

wxString DatabaseOptions::postgresPassword(int index)
{
    return Options::decryptSetting(entryString(index, "Postgres.Password"));
}

bool DatabaseOptions::isDefault(int index)
{
    return Options::getBoolean(group, entryKey(index, "Default"), false);
}

void DatabaseOptions::name(int index, const wxString& value) { setEntryString(index, "Name", value); }
void DatabaseOptions::type(int index, const wxString& value) { setEntryString(index, "Type", value); }

void DatabaseOptions::postgresDatabase(int index, const wxString& value)
{
    setEntryString(index, "Postgres.Database", value);
}

void DatabaseOptions::postgresServer(int index, const wxString& value)
{
    setEntryString(index, "Postgres.Server", value);
}

void DatabaseOptions::postgresPort(int index, int value)
{
    if (value == 0)
        setEntryString(index, "Postgres.Port", wxString());
    else
        Options::setInteger(group, entryKey(index, "Postgres.Port"), value);
}

void DatabaseOptions::postgresUser(int index, const wxString& value)
{
    setEntryString(index, "Postgres.User", value);
}

void DatabaseOptions::postgresPassword(int index, const wxString& value)
{
    setEntryString(index, "Postgres.Password", scrambled(value));
}

void DatabaseOptions::isDefault(int index, bool value)
{
    setEntryString(index, "Default", value ? wxString("Y") : wxString());
}

wxString DatabaseOptions::defaultPostgresServer()
{
    return Options::getString(group, "Default.Postgres.Server", "localhost");
}

int DatabaseOptions::defaultPostgresPort() { return Options::getInteger(group, "Default.Postgres.Port", 5432); }

wxString DatabaseOptions::defaultPostgresUser() { return Options::getString(group, "Default.Postgres.User", wxString()); }

wxString DatabaseOptions::defaultPostgresPassword()
{
    return Options::decryptSetting(Options::getString(group, "Default.Postgres.Password", wxString()));
}

void DatabaseOptions::defaultPostgresServer(const wxString& value)
{
    Options::setString(group, "Default.Postgres.Server", value);
}

void DatabaseOptions::defaultPostgresPort(int value)
{
    Options::setInteger(group, "Default.Postgres.Port", value);
}

void DatabaseOptions::defaultPostgresUser(const wxString& value)
{
    Options::setString(group, "Default.Postgres.User", value);
}

void DatabaseOptions::defaultPostgresPassword(const wxString& value)
{
    Options::setString(group, "Default.Postgres.Password", scrambled(value));
}
