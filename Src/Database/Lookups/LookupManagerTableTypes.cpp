// Tournament table types of the lookup manager: the description grammar and the tag
// words of the flag letters, the table-type cache with its repair of the placeholder
// type, and the tournament-type and position caches.
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"

namespace
{
// Translates tournament table types between their stored values and descriptions such as "MTT
// 5-Table (6 max) Turbo", and answers lookups from lists held in memory. The public cache lookups
// take the manager's recursive mutex, and nearly all call checkLoad before they scan. A new type
// is written to the database first and the list is then read back through loadTableType; the
// overloads that take a connection ask the database instead and leave the list alone. Identifier 0
// with the description N/A is the placeholder, which loadTableType restores when its first row has
// another identifier.
const char* const kComponent = "LookupManager";

// The loading order: the placeholder, single tables, then 0, 2, 3, ... tables; within
// each by seats, speed and flags.
const char* const kLoadTableTypes =
    "SELECT * FROM tourney_table_type ORDER BY (CASE WHEN description = 'N/A' THEN 0 ELSE 1 END), (CASE WHEN "
    "val_tables = 1 THEN val_tables ELSE (val_tables+2) END), val_seats, val_speed, val_flags;";

// The leading space is part of each word, so the caller can append the result directly and a speed
// without a word adds nothing.
wxString speedWord(const wxString& speed)
{
    if (speed == TourneyDetect::TVAL_SPEED_ULTRA_TURBO)
        return " Ultra-Turbo";
    if (speed == TourneyDetect::TVAL_SPEED_HYPER_TURBO)
        return " Hyper-Turbo";
    if (speed == TourneyDetect::TVAL_SPEED_SUPER_TURBO)
        return " Super-Turbo";
    if (speed == TourneyDetect::TVAL_SPEED_TURBO)
        return " Turbo";
    if (speed == TourneyDetect::TVAL_SPEED_SEMI_TURBO)
        return " Semi-Turbo";
    return wxString();
}

// "(Error) Add Table Type: " and the reason; the add then gives -1.
int addFailed(const wxString& error)
{
    logMessage(kComponent, "(Error) Add Table Type: " + error);
    // The same -1 that getTableType gives for an unknown description; 0 would be the placeholder's
    // identifier.
    return -1;
}

// The next identifier and the new row, under the caller's hold of the manager's lock so
// that two additions never draw the same identifier. The texts come from hand histories
// and dialogs: escape-string literals, so that an escaped quote cannot end them.
int insertTableType(Connection& connection, const wxString& description, int tables, int seats,
                    const wxString& speed, const wxString& flags)
{
    wxString error;
    SmartPointer<ResultSet> rows = connection.execute("SELECT MAX(id_table_type) FROM tourney_table_type;", error,
                                                      nullptr);
    if (!rows || !rows->next())
        return addFailed(error);
    const int maximum = rows->getInt(0);
    if (maximum < 0)
        return addFailed(error);
    // The result is given up before the same connection runs the insert.
    rows.release();

    // With 41 as the highest identifier the new row gets 42.
    const int id = maximum + 1;
    // No columns are named, so the values must follow the table's own order, the one loadTableType
    // reads by position. The texts are joined on outside Format, so a percent sign in a
    // description is not taken as a format code.
    const wxString insert = wxString::Format("INSERT INTO tourney_table_type VALUES (%d, E'", id) +
                            vnxSqlSafe(description) + wxString::Format("', %d, %d, E'", tables, seats) +
                            vnxSqlSafe(speed) + "', E'" + vnxSqlSafe(flags) + "');";
    if (!connection.execute(insert, error, nullptr))
        return addFailed(error);
    return id;
}
} // namespace

// ---- Descriptions and tags ---------------------------------------------------------------------

wxString LookupManager::getTableTypeDesc(int tables, int seats, const wxString& speed, const wxString& flags)
{
    // Matches the description of the placeholder row, whose values are all zero or empty.
    if (tables == 0 && seats == 0 && speed.empty() && flags.empty())
        return "N/A";
    // The count is written from two tables up: 1 gives "STT", 5 gives "MTT 5-Table", and 0 gives a
    // bare "MTT".
    wxString description = tables == 1 ? "STT" : "MTT";
    if (tables >= 2)
        description << wxString::Format(" %d-Table", tables);
    // Tables of nine or more seats get no seat text; getTourneyTableTypeInfo reads its absence as
    // 10.
    if (seats <= 8)
        description << wxString::Format(" (%d max)", seats);
    description << speedWord(speed) << " " << getTourneyTagsFromFlags(flags);
    // Without tags the space put before them is left at the end. Descriptions are compared
    // exactly, so it has to go.
    description.Trim(true);
    return description;
}

wxString LookupManager::getTourneyTagsFromFlags(const wxString& flags)
{
    // Walking the word table instead of the letters fixes the order of the tags: the same set of
    // flags gives the same text however its letters are arranged. Letters without an entry are
    // passed over.
    wxString tags;
    for (const TourneyDetect::flag_word& flag : TourneyDetect::FLAG_WORDS)
    {
        if (flags.Find(flag.letter) == wxNOT_FOUND)
            continue;
        if (!tags.empty())
            tags << " ";
        tags << flag.word;
    }
    return tags;
}

wxString LookupManager::getTourneyFlagsFromTags(const wxString& text)
{
    wxString flags;
    for (const TourneyDetect::flag_word& flag : TourneyDetect::FLAG_WORDS)
    {
        // The older word is accepted for this one letter. Both tests share one condition, so a
        // text with both words still gets the letter once.
        const bool legacyFast =
            wxString(flag.letter) == TourneyDetect::TFLAG_FAST && text.Find(TourneyDetect::TFLAG_LEGACY_STR_RUSH) != wxNOT_FOUND;
        if (legacyFast || text.Find(flag.word) != wxNOT_FOUND)
            flags << flag.letter;
    }
    return flags;
}

// ---- The table-type cache ------------------------------------------------------------------------

const LookupManager::table_type_info* LookupManager::findTableType(int tableTypeId)
{
    // Neither locks nor loads: the caller does both first. The pointer leads into the list itself
    // and holds only until the list changes or the lock is let go.
    for (const table_type_info& type : m_tableTypes)
    {
        if (type.id_table_type == tableTypeId)
            return &type;
    }
    return nullptr;
}

Array<int> LookupManager::getTableTypes()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    Array<int> ids;
    for (const table_type_info& type : m_tableTypes)
        ids.add(type.id_table_type);
    return ids;
}

wxString LookupManager::getTableTypeDesc(int tableTypeId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const table_type_info* type = findTableType(tableTypeId);
    // The text is copied into the result before the lock is released, so a later reload cannot
    // touch it.
    return type ? type->description : wxString();
}

int LookupManager::getTableType(const wxString& description)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (const table_type_info& type : m_tableTypes)
    {
        // The match is exact, including case and spaces.
        if (type.description == description)
            return type.id_table_type;
    }
    return -1;
}

wxString LookupManager::getTableTypeDefaultDesc(int tableTypeId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const table_type_info* type = findTableType(tableTypeId);
    // Builds the standard wording from the stored values, which may differ from the description
    // saved with the type.
    return type ? getTableTypeDesc(type->val_tables, type->val_seats, type->val_speed, type->val_flags) : wxString();
}

void LookupManager::getTourneyTableTypeInfo(const wxString& description, int& tables, int& seats, wxString& speed,
                                            wxString& flags)
{
    // A known description is first swapped for its standard wording, so a freely named type still
    // yields its stored values. An unknown one gives -1, then an empty text, and is parsed as it
    // stands.
    wxString text = getTableTypeDefaultDesc(getTableType(description));
    if (text.empty())
        text = description;

    if (text.Contains("STT"))
        tables = 1;
    else
        tables = wxGetAsInt(wxGetBetween(text, "MTT ", "-Table", 0, 0), 10, 0);
    const wxString seatText = wxGetBetween(text, "(", " max)", 0, 0);
    // The counterpart of the description, which writes seats only up to 8. A nine-seat table
    // therefore comes back as 10, the number addTableType stores for it.
    seats = seatText.empty() ? 10 : wxGetAsInt(seatText, 10, 0);

    // The plain "Turbo" must stay last: it is contained in the other four words, and the first hit
    // ends the search.
    static const struct
    {
        const char* word;
        const char* code;
    } speeds[] = {
        {"Ultra-Turbo", TourneyDetect::TVAL_SPEED_ULTRA_TURBO}, {"Hyper-Turbo", TourneyDetect::TVAL_SPEED_HYPER_TURBO},
        {"Super-Turbo", TourneyDetect::TVAL_SPEED_SUPER_TURBO}, {"Semi-Turbo", TourneyDetect::TVAL_SPEED_SEMI_TURBO},
        {"Turbo", TourneyDetect::TVAL_SPEED_TURBO},
    };
    speed = TourneyDetect::TVAL_SPEED_NORMAL;
    for (const auto& each : speeds)
    {
        if (text.Contains(each.word))
        {
            speed = each.code;
            break;
        }
    }
    flags = getTourneyFlagsFromTags(text);
}

Array<wxString> LookupManager::getAllTableTypeMatches(int tables, int seats, const wxString& speed,
                                                      const wxString& flags)
{
    // Flags are compared without surrounding spaces but letter by letter, so the same letters in
    // another order do not match. Several descriptions can share one set of values, hence the
    // list.
    wxString wanted = flags;
    wanted.Trim(true).Trim(false);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Array<wxString> matches;
    for (const table_type_info& type : m_tableTypes)
    {
        if (type.val_tables != tables || type.val_seats != seats || type.val_speed != speed)
            continue;
        wxString stored = type.val_flags;
        stored.Trim(true).Trim(false);
        if (stored == wanted)
            matches.add(type.description);
    }
    return matches;
}

int LookupManager::getTableType(SmartPointer<Connection>& connection, const wxString& description)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!connection)
        return -1;
    // The description comes from hand histories: an escape-string literal, so that the
    // escaped quote cannot end it.
    wxString error;
    SmartPointer<ResultSet> rows = connection->execute(
        "SELECT id_table_type FROM tourney_table_type WHERE description=E'" + vnxSqlSafe(description) + "'", error,
        nullptr);
    // A failed statement and a description without a row give the same -1.
    if (!rows || !rows->next())
        return -1;
    return rows->getInt(0);
}

int LookupManager::addTableType(const wxString& description, int tables, int seats, const wxString& speed,
                                const wxString& flags)
{
    // An empty description is given the placeholder's identifier and adds no row.
    if (description.empty())
        return 0;
    const int cached = getTableType(description);
    if (cached != -1)
        return cached;

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Another thread may have added it while this one waited for the lock: a second row
    // with the same description would never be found again.
    for (const table_type_info& type : m_tableTypes)
    {
        if (type.description == description)
            return type.id_table_type;
    }
    ConnectionManager* connections = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        connections->getConnectionWait(connections->getActiveDatabase(), error, "LookupManager::addTableType", true);
    if (!connection)
        return -1;
    // Nine and ten seats are kept as one size, 10.
    if (seats == 9)
        seats = 10;
    const int id = insertTableType(*connection, description, tables, seats, speed, flags);
    if (id < 0)
        return id;
    // If the reload below fails, loadTableType leaves the list as it is and this entry keeps the
    // new type findable. If it succeeds, the list is replaced in loading order. The mutex is
    // recursive, so the nested lock does not block.
    m_tableTypes.add({id, description, tables, seats, speed, flags});
    loadTableType(connection);
    return id;
}

int LookupManager::addTableType(SmartPointer<Connection>& connection, const wxString& description, int tables,
                                int seats, const wxString& speed, const wxString& flags)
{
    if (description.empty())
        return 0;
    const int stored = getTableType(connection, description);
    if (stored != -1)
        return stored;

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A null connection passes the lookup above as -1 and is stopped here, before it is
    // dereferenced.
    if (!connection)
        return -1;
    // Writes the row alone; the list in memory learns of the type at its next load.
    return insertTableType(*connection, description, tables, seats == 9 ? 10 : seats, speed, flags);
}

void LookupManager::loadTableType(SmartPointer<Connection>& connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!connection)
        return;
    wxString error;
    SmartPointer<ResultSet> rows = connection->execute(kLoadTableTypes, error, nullptr);
    // The previous list stays in use when the query fails.
    if (!rows)
    {
        logMessage(kComponent, "Unable to load tourney table types. Reason: " + error);
        return;
    }
    Array<table_type_info> types;
    bool first = true;
    while (rows->next())
    {
        // The query sorts N/A to the front, so another identifier in the first row means that the
        // placeholder is not in its place.
        if (first && rows->getInt(0) != 0)
        {
            logMessage("LookupManager::loadTableType", "repairing tourney_table_type");
            types.add({0, "N/A", 0, 0, wxString(), wxString()});
            // Only the first four columns are given; the rest take their defaults. Tournaments
            // marked -1 are then moved to the placeholder.
            if (!connection->execute("INSERT INTO tourney_table_type VALUES ( 0, 'N/A', 0, 0 )", error, nullptr) ||
                !connection->execute("UPDATE tourney_summary SET id_table_type=0 WHERE id_table_type=-1", error,
                                     nullptr))
            {
                logMessage(kComponent, "Unable to update tourney table types. Reason: " + error);
                break;
            }
        }
        first = false;
        types.add({rows->getInt(0), rows->getString(1), rows->getInt(2), rows->getInt(3), rows->getString(4),
                   rows->getString(5)});
    }
    // Replaces the whole list, which ends the life of pointers handed out by findTableType.
    m_tableTypes = types;
}

bool LookupManager::removeTableType(int tableTypeId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (int i = 0; i < m_tableTypes.getCount(); ++i)
    {
        if (m_tableTypes[i].id_table_type == tableTypeId)
        {
            // Only the entry in memory goes. The database row remains, and a later loadTableType
            // brings it back.
            m_tableTypes.removeAt(i);
            return true;
        }
    }
    return false;
}

// ---- Tournament types and positions -------------------------------------------------------------

Array<int> LookupManager::getTourneyTypes()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    Array<int> ids;
    for (const tourney_type_info& type : m_tourneyTypes)
        ids.add(type.id_type);
    return ids;
}

wxString LookupManager::getTourneyTypeDesc(int typeId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (const tourney_type_info& type : m_tourneyTypes)
    {
        if (type.id_type == typeId)
            return type.description;
    }
    return wxString();
}

int LookupManager::getTourneyType(const wxString& description)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (const tourney_type_info& type : m_tourneyTypes)
    {
        if (type.description == description)
            return type.id_type;
    }
    // No match is 0 here, where getTableType answers -1.
    return 0;
}

wxString LookupManager::getPosition(int players, int position)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (const position_info& each : m_positions)
    {
        // The number of players is part of the key, so one position number can carry different
        // names at different table sizes.
        if (each.cnt_players == players && each.position == position)
            return each.description;
    }
    return wxString();
}

void LookupManager::addPosition(int players, int position, const wxString& description, bool sb, bool bb, bool ep,
                                bool mp, bool co, bool btn)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Duplicates are not checked: getPosition returns the first match, so a second entry for the
    // same pair stays hidden.
    m_positions.add({players, position, description, sb, bb, ep, mp, co, btn});
}
