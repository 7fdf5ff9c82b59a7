/*
 * Keeps a per-database cache of tag definitions beside the icon list and turns each tagging
 * request into SQL on the caller's connection. Names are resolved to ids through the cache, which
 * `load` rebuilds from `lookup_tags`; hands are resolved from site and hand number to `id_hand`
 * before their `tags` rows are touched. The `flg_tag` column of a summary row repeats whether tag
 * rows exist for it, so the hand and delete operations change both inside one transaction. Any
 * change to a definition must be followed by a reload, because later lookups trust the cache.
 * `init` has to run before the first load for tags to get their bitmaps.
 */
#include "Notes/TagManager.h"

#include <algorithm>

#include <wx/filename.h>

#include "Core/BitmapManager.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"

// The constructor is private, so this static member is the one instance, and its mutex guards the
// one cache.
TagManager TagManager::m_inst;

namespace
{
// Icon for a definition created on the fly by the single-tag operations, stored as a file name and
// matched exactly against the loaded icon names.
const char* const kDefaultIcon = "tag_yellow.png";

// Prefix of the summary table: false gives "cash" and so `cash_hand_summary`, true gives
// `tourney_hand_summary`.
const char* summaryTable(bool tournament) { return tournament ? "tourney" : "cash"; }
// The same choice as a SQL boolean letter for `flg_tournament`. Hand ids are looked up in two
// separate tables, so a `tags` row needs this flag beside `id_x` to say which table is meant.
char flagLetter(bool tournament) { return tournament ? 't' : 'f'; }

// Gives the name used as the cache key. The connection's own name serves only when the connection
// manager returns an empty one.
wxString databaseOf(const SmartPointer<Connection>& connection)
{
    const wxString name = ConnectionManager::inst()->getDatabaseName(connection);
    return name.empty() ? connection->getDatabaseName() : name;
}

// Translates site and hand number into `id_hand` in the table for the game kind. A failed query
// and an unknown hand both give -1, so callers stop before they change anything.
int lookupHand(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
               wxString& error)
{
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_hand FROM %s_hand_summary WHERE id_site=%d AND hand_no=E'%s'",
                         summaryTable(tournament), siteId, vnxSqlSafe(handNo)),
        error, nullptr);
    if (!result || !result->next())
        return -1;
    return result->getInt(0);
}

// Builds the inside of an SQL IN list: {4, 7} becomes "4,7," and the last comma is then dropped,
// giving "4,7". Callers check that the array is not empty first, since "IN ()" is a syntax error
// in PostgreSQL.
wxString idList(const Array<int>& ids)
{
    wxString text;
    for (int id : ids)
        text += wxString::Format("%d,", id);
    text.RemoveLast();
    return text;
}
} // namespace

void SignalLoadGuiExecutor::execute() { TagManager::m_inst.m_signal_loaded.emit(m_database); }

// ---- Start-up and cache --------------------------------------------------------------------

void TagManager::init()
{
    // Held for the whole scan, so a load on another thread cannot look up icons in a half-filled
    // list.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // A second start reads the folders afresh instead of adding a second set.
    m_slots.disconnectAll();
    // Cached definitions hold their own bitmaps and are not touched here; a database picks up new
    // icons at its next load.
    m_icons = Array<icon_info_t>();
    m_slots.addSlot(ConnectionManager::inst()->databaseChanged().connect(
        new Slot_2_MemFunc<TagManager, wxString const&, wxString const&>(&ConnectionManager::inst()->databaseChanged(),
                                                                         this, &TagManager::databaseChanged)));
    const double start = Profiler::time();
    Array<wxString> names;
    // Names are collected first and bitmaps loaded afterwards, so a file present in both folders
    // yields one icon entry. The user's folder comes first and sets the order of the list.
    for (const wxString& folder : {Options::getUserDataDirectory(), Options::getDataDirectory()})
    {
        const wxString dir = folder + "/Images/Tags";
        if (!wxDirExists(dir))
            continue;
        for (const wxString& path : wxDirFiles(dir, "*.png"))
        {
            const wxString name = wxFileName(path).GetFullName();
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.add(name);
        }
    }
    for (const wxString& name : names)
    {
        const wxBitmap bitmap = BitmapManager::inst().getUserBitmap("Tags/" + name);
        // Only 16 by 16 images are accepted. One of 16 by 15 is left out and logged as "Invalid
        // Size: 16, 15", and the scan goes on with the next name.
        if (bitmap.IsOk() && bitmap.GetWidth() == 16 && bitmap.GetHeight() == 16)
        {
            icon_info_t icon;
            icon.name = name;
            icon.icon = bitmap;
            // The checked variant is made once here and handed out with the plain icon from then
            // on.
            icon.icon_checked = BitmapManager::createCheckedBitmap(bitmap);
            m_icons.add(icon);
            continue;
        }
        const wxString reason = bitmap.IsOk()
                                    ? wxString::Format("Invalid Size: %d, %d", bitmap.GetWidth(), bitmap.GetHeight())
                                    : wxString("Invalid Image");
        logMessage("TagManager", "Unable to Load: Tags/" + name + " (" + reason + ")");
    }
    logMessage("TagManager", wxString::Format("Loaded %d tag icons in ", m_icons.getCount()) +
                                 Profiler::format(Profiler::time() - start));
}

void TagManager::shutdown() { m_slots.disconnectAll(); }

// Loads the newly active database at once, replacing an entry cached earlier. The error text is
// dropped here because `load` has already logged it.
void TagManager::databaseChanged(const wxString& database, const wxString&)
{
    wxString error;
    load(database, error);
}

// Searches the cache and falls back to `load`, which makes its own connection. The lock is
// recursive, so `load` and the definition operations can take it again on the same thread. The
// result points into `m_databases`, and any later `load` may invalidate it.
TagManager::dbinfo_t* TagManager::getDatabaseInfo(const wxString& database, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (dbinfo_t& info : m_databases)
    {
        if (info.name == database)
            return &info;
    }
    return load(database, error);
}

// Rebuilds one cache entry from the database and returns a pointer to it, or null with the reason
// in `error`. Pointers obtained earlier must not be used after this call, because entries are
// removed from and appended to the array.
TagManager::dbinfo_t* TagManager::load(const wxString& database, wxString& error, SmartPointer<Connection> connection)
{
    if (!connection)
    {
        // A direct call, as from `databaseChanged`, waits for the connection before the lock is
        // taken. Through `getDatabaseInfo` the lock is already held during the wait.
        connection = ConnectionManager::inst()->getConnectionWait(database, error, wxString(), true);
        if (!connection)
        {
            logMessage("TagManager", "Unable to connect to database. Reason: " + error);
            return nullptr;
        }
    }
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // The old entry goes before the query runs. If the query fails, no entry remains and the next
    // `getDatabaseInfo` tries the load again instead of serving old definitions.
    for (int i = 0; i < m_databases.getCount(); ++i)
    {
        if (m_databases[i].name == database)
        {
            m_databases.removeAt(i);
            break;
        }
    }
    dbinfo_t entry;
    entry.name = database;
    SmartPointer<ResultSet> result =
        connection->execute("SELECT id_tag, enum_type, tag, icon FROM lookup_tags ORDER BY tag ASC", error, nullptr);
    if (!result)
    {
        logMessage("TagManager", "Unable to load tags. Reason: " + error);
        return nullptr;
    }
    while (result->next())
    {
        dbtag_t tag;
        tag.id = result->getInt(0);
        const wxString kind = result->getString(1);
        // An empty type becomes 0, which equals none of the kind letters, so such a row is never
        // found by kind, yet its id still counts for `last_id`.
        tag.kind = kind.empty() ? 0 : static_cast<char>(kind[0].GetValue());
        tag.tag = result->getString(2);
        // Lowered once at load, so that lookups without case only have to lower the name they
        // search for.
        tag.tag_lower = tag.tag.Lower();
        tag.icon_name = result->getString(3);
        // A name missing from the icon list leaves both bitmaps null; the tag is kept, and its
        // icon name stays available.
        getTagIcons(tag.icon_name, tag.icon, tag.icon_checked);
        entry.tags.add(tag);
        // Rows arrive sorted by name, so the highest id can be anywhere and needs a running
        // maximum. Ids 7, 2, 5 give 7, and an empty table leaves 0, which makes the first new id
        // 1.
        if (tag.id > entry.last_id)
            entry.last_id = tag.id;
    }
    (new SignalLoadGuiExecutor(database))->ready();
    m_databases.add(entry);
    return &m_databases[m_databases.getCount() - 1];
}

// Fills both bitmaps from the icon list by exact name, case included. An empty or unknown name
// sets both to null and returns false, so the caller never keeps bitmaps from an earlier call.
bool TagManager::getTagIcons(const wxString& name, wxBitmap& icon, wxBitmap& checked)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!name.empty())
    {
        for (const icon_info_t& entry : m_icons)
        {
            if (entry.name == name)
            {
                icon = entry.icon;
                checked = entry.icon_checked;
                return true;
            }
        }
    }
    icon = wxNullBitmap;
    checked = wxNullBitmap;
    return false;
}

// Copies the list under the lock, so the caller can walk it without holding the lock.
Array<TagManager::icon_info_t> TagManager::getTagIcons()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    Array<icon_info_t> copy;
    for (const icon_info_t& entry : m_icons)
        copy.add(entry);
    return copy;
}

// Searches the cache alone and sends no statement. A null entry counts as "not found", and the
// same name under another kind does not match.
int TagManager::getTagId(dbinfo_t* info, char kind, const wxString& name)
{
    if (!info)
        return -1;
    const wxString lower = name.Lower();
    for (const dbtag_t& tag : info->tags)
    {
        if (tag.kind == kind && tag.tag_lower == lower)
            return tag.id;
    }
    return -1;
}

// Wraps `createTagId` for callers that do not need to know whether the definition is new.
int TagManager::getTagId(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& icon,
                         wxString& error)
{
    bool created = false;
    return createTagId(connection, kind, name, icon, error, created);
}

// Finds the id in the cache or inserts a new definition and reloads. `created` is set to true on
// an insert and never reset, so one flag can collect the outcome of several calls within a
// transaction.
int TagManager::createTagId(SmartPointer<Connection>& connection, char kind, const wxString& name,
                            const wxString& icon, wxString& error, bool& created)
{
    // Held from lookup to reload, so two threads cannot both miss the name or draw the same new id
    // from the cache.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const wxString database = databaseOf(connection);
    dbinfo_t* info = getDatabaseInfo(database, error);
    if (!info)
        return -1;
    const int known = getTagId(info, kind, name);
    if (known != -1)
        return known;
    // With 7 as the highest cached id the new tag gets 8. If the insert fails, 8 stays used up in
    // the cache until the next load, which only leaves a gap.
    const int id = ++info->last_id;
    // The INSERT names no columns, so the values must follow the table's order: id, kind, name,
    // icon.
    if (!connection->execute(wxString::Format("INSERT INTO lookup_tags VALUES(%d,'%c',E'%s',E'%s');", id, kind,
                                              vnxSqlSafe(name), vnxSqlSafe(icon)),
                             error, nullptr))
        return -1;
    created = true;
    // The caller's connection is passed on because the new row may still be uncommitted and
    // another connection would not see it. `info` must not be used after this; the id was copied
    // before.
    load(database, error, connection);
    return id;
}

// Copies the definitions of one kind out of the cache, keeping their order by name. A database
// that cannot be loaded gives an empty list, the same as one without tags.
Array<TagManager::tag_info_t> TagManager::getTags(const wxString& database, char kind)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    Array<tag_info_t> tags;
    wxString error;
    dbinfo_t* info = getDatabaseInfo(database, error);
    if (!info)
        return tags;
    for (const dbtag_t& tag : info->tags)
    {
        if (tag.kind != kind)
            continue;
        tag_info_t entry;
        entry.tag = tag.tag;
        entry.icon = tag.icon;
        entry.icon_checked = tag.icon_checked;
        entry.icon_name = tag.icon_name;
        tags.add(entry);
    }
    return tags;
}

Array<TagManager::tag_info_t> TagManager::getHandTags(const wxString& database) { return getTags(database, 'H'); }

// Reads the names from the database, not the cache, so inside a transaction it sees the rows
// changed there. The list is empty for an untagged hand and for a failed query alike.
Array<wxString> TagManager::getHandTags(SmartPointer<Connection>& connection, int handId, bool tournament,
                                        wxString& error)
{
    Array<wxString> names;
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT lookup_tags.tag FROM tags, lookup_tags WHERE tags.id_x=%d AND tags.enum_type='H' AND "
                         "tags.flg_tournament='%c' AND tags.id_tag=lookup_tags.id_tag;",
                         handId, flagLetter(tournament)),
        error, nullptr);
    while (result && result->next())
        names.add(result->getString(0));
    return names;
}

// Works like the name query but returns icon file names. A tag without an icon contributes an
// empty string, so the list has one element per tag row.
Array<wxString> TagManager::getHandTagIcons(SmartPointer<Connection>& connection, int handId, bool tournament,
                                            wxString& error)
{
    Array<wxString> icons;
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT lookup_tags.icon FROM tags, lookup_tags WHERE tags.id_x=%d AND tags.enum_type='H' "
                         "AND tags.flg_tournament='%c' AND tags.id_tag=lookup_tags.id_tag;",
                         handId, flagLetter(tournament)),
        error, nullptr);
    while (result && result->next())
        icons.add(result->getString(0));
    return icons;
}

// ---- Single rows -----------------------------------------------------------------------------

bool TagManager::setTag(SmartPointer<Connection>& connection, int id, char kind, bool tournament, int tagId,
                        wxString& error)
{
    // Stops the -1 of a failed tag lookup from being written as an id.
    if (tagId < 0)
    {
        error = "Invalid Tag ID";
        return false;
    }
    // Another INSERT that relies on column order: object id, kind, tournament flag, tag id. It
    // neither looks for an existing row nor sets `flg_tag`; `setHandTagStep` takes care of both
    // around this call.
    const bool done = static_cast<bool>(connection->execute(
        "INSERT INTO tags VALUES(" + wxString::Format("%d,'%c','%c',%d", id, kind, flagLetter(tournament), tagId) +
            ");",
        error, nullptr));
    if (done && kind == 'H')
        alertOfChanges(connection, id, tournament);
    return done;
}

bool TagManager::clrTag(SmartPointer<Connection>& connection, int id, char kind, bool tournament, int tagId,
                        wxString& error)
{
    if (tagId < 0)
    {
        error = "Invalid Tag ID";
        return false;
    }
    // Deleting a row that does not exist still counts as success, which lets `setHandTagStep`
    // clear a tag before it knows whether the hand has it.
    const bool done = static_cast<bool>(connection->execute(
        wxString::Format("DELETE FROM tags WHERE id_x=%d AND enum_type='%c' AND flg_tournament='%c' AND id_tag=%d", id,
                         kind, flagLetter(tournament), tagId),
        error, nullptr));
    if (done && kind == 'H')
        alertOfChanges(connection, id, tournament);
    return done;
}

// A failed query also gives false, so `error` is what tells it apart from an object without tags.
bool TagManager::chkTags(SmartPointer<Connection>& connection, int id, char kind, bool tournament, wxString& error)
{
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_x FROM tags WHERE id_x=%d AND enum_type='%c' AND flg_tournament='%c'", id, kind,
                         flagLetter(tournament)),
        error, nullptr);
    return result && result->getRowCount() > 0;
}

bool TagManager::chkHandsTag(SmartPointer<Connection>& connection, const Array<tag_hand_info>& hands, bool tournament,
                             const wxString& tag, wxString& error)
{
    // An empty selection must stop here: VALUES without rows is a syntax error, and a count of 0
    // would equal the length of 0.
    if (hands.getCount() == 0)
        return false;
    // The hands go in as one list of (site, number) pairs: the server matches them in one
    // pass over the hands, where a disjunction of a condition per hand is tested row by row.
    wxString list;
    for (const tag_hand_info& hand : hands)
    {
        if (!list.empty())
            list += ",";
        list += wxString::Format("(%d,E'%s')", hand.id_site, vnxSqlSafe(hand.hand_no));
    }
    // Counts the tag rows of the listed hands. An unknown tag makes the inner `id_tag` query NULL,
    // which matches nothing, so the count is 0.
    const wxString sql = wxString::Format(
        "SELECT count(*) FROM tags WHERE enum_type='H' AND flg_tournament='%c' AND id_x IN (SELECT id_hand FROM "
        "%s_hand_summary WHERE (id_site, hand_no) IN (VALUES %s)) AND id_tag=(SELECT id_tag FROM lookup_tags WHERE "
        "enum_type='H' AND lower(tag)=E'%s' LIMIT 1);",
        flagLetter(tournament), summaryTable(tournament), list, vnxSqlSafe(tag.Lower()));
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    // Three hands with two of them tagged give 2, which is not 3, so the answer is false; a hand
    // missing from the database lowers the count in the same way. The comparison relies on each
    // hand being listed once and having one row per tag.
    if (result && result->next())
        return result->getInt(0) == hands.getCount();
    if (!error.empty())
        logMessage("TagManmager", "Error: chkHandsTag: " + error + " SQL: " + sql);
    return false;
}

// ---- Announcements ---------------------------------------------------------------------------

void TagManager::alertOfChanges(SmartPointer<Connection>& connection, int handId, bool tournament)
{
    // Nothing is sent until `m_notify` is switched on, and `m_batch` silences the single steps of
    // `setHandTags`. Returning here also saves the queries below.
    if (!m_notify || m_batch)
        return;
    wxString error;
    const Array<wxString> names = getHandTags(connection, handId, tournament, error);
    SmartPointer<ResultSet> result = connection->execute(wxString::Format(
        "SELECT hand_no, id_site FROM (SELECT hand_no, id_site FROM cash_hand_summary WHERE id_hand=%d UNION SELECT "
        "hand_no, id_site FROM tourney_hand_summary WHERE id_hand=%d) as Q",
        handId, handId));
    if (result && result->next())
        m_signal_changed.emit(result->getInt(1), result->getString(0), tournament, names);
}

void TagManager::alertOfChanges(SmartPointer<Connection>& connection, int handId, bool tournament, int siteId,
                                wxString handNo)
{
    if (!m_notify || m_batch)
        return;
    // A negative id means that the caller knows the hand only by site and number, as at the end of
    // `setHandTags`.
    if (handId < 0)
    {
        SmartPointer<ResultSet> result = connection->execute(wxString::Format(
            "SELECT id_hand FROM cash_hand_summary WHERE id_site=%d AND hand_no=E'%s' UNION ALL SELECT id_hand FROM "
            "tourney_hand_summary WHERE id_site=%d AND hand_no=E'%s'",
            siteId, vnxSqlSafe(handNo), siteId, vnxSqlSafe(handNo)));
        if (result && result->next())
            handId = result->getInt(0);
    }
    wxString error;
    // If the hand is still not found, the signal goes out with an empty list of names.
    const Array<wxString> names = handId < 0 ? Array<wxString>() : getHandTags(connection, handId, tournament, error);
    m_signal_changed.emit(siteId, handNo, tournament, names);
}

// ---- Hand changes ----------------------------------------------------------------------------

void TagManager::rollback(SmartPointer<Connection>& connection, bool created)
{
    // ROLLBACK has to come before the reload. PostgreSQL rejects queries in a failed transaction,
    // and in one still intact the reload would read the very rows about to vanish.
    connection->execute(connection->rollback());
    if (created)
    {
        wxString error;
        load(databaseOf(connection), error, connection);
    }
}

bool TagManager::setHandTag(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                            const wxString& tag, wxString& error)
{
    bool created = false;
    return setHandTagStep(connection, siteId, handNo, tournament, tag, error, true, created);
}

bool TagManager::setHandTagStep(SmartPointer<Connection>& connection, int siteId, const wxString& handNo,
                                bool tournament, const wxString& tag, wxString& error, bool own, bool& created)
{
    // Looked up before BEGIN, so an unknown hand returns without leaving a transaction open.
    const int handId = lookupHand(connection, siteId, handNo, tournament, error);
    if (handId == -1)
        return false;
    if (own)
        connection->execute(connection->begin());
    // Shared exit for the steps below. Without its own transaction the step only reports failure,
    // and `setHandTags` rolls everything back.
    auto fail = [&]() {
        if (own)
            rollback(connection, created);
        return false;
    };
    const int tagId = createTagId(connection, 'H', tag, kDefaultIcon, error, created);
    if (tagId == -1)
        return fail();
    wxString ignored;
    // Removing the row first keeps one row per hand and tag when the hand already has it, which
    // `chkHandsTag` depends on for its count.
    clrTag(connection, handId, 'H', tournament, tagId, ignored);
    if (!setTag(connection, handId, 'H', tournament, tagId, error))
        return fail();
    // The hand's summary row carries its own flag, which must be set in the same transaction as
    // the tag row.
    if (!connection->execute(wxString::Format("UPDATE %s_hand_summary SET flg_tag='t' WHERE id_hand=%d;",
                                              summaryTable(tournament), handId),
                             error, nullptr))
        return fail();
    if (own)
        connection->execute(connection->commit());
    // Under `setHandTags` this returns at once because `m_batch` is set.
    alertOfChanges(connection, handId, tournament, siteId, handNo);
    return true;
}

bool TagManager::clrHandTag(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                            const wxString& tag, wxString& error)
{
    bool created = false;
    return clrHandTagStep(connection, siteId, handNo, tournament, tag, error, true, created);
}

bool TagManager::clrHandTagStep(SmartPointer<Connection>& connection, int siteId, const wxString& handNo,
                                bool tournament, const wxString& tag, wxString& error, bool own, bool& created)
{
    const int handId = lookupHand(connection, siteId, handNo, tournament, error);
    if (handId == -1)
        return false;
    if (own)
        connection->execute(connection->begin());
    auto fail = [&]() {
        if (own)
            rollback(connection, created);
        return false;
    };
    const int tagId = createTagId(connection, 'H', tag, kDefaultIcon, error, created);
    if (tagId == -1)
        return fail();
    if (!clrTag(connection, handId, 'H', tournament, tagId, error))
        return fail();
    // The flag is cleared only after the last hand tag is gone. For a hand with tags A and B,
    // clearing A finds B's row and leaves `flg_tag` set; clearing B then resets it.
    if (!chkTags(connection, handId, 'H', tournament, error) &&
        !connection->execute(wxString::Format("UPDATE %s_hand_summary SET flg_tag='f' WHERE id_hand=%d;",
                                              summaryTable(tournament), handId),
                             error, nullptr))
        return fail();
    if (own)
        connection->execute(connection->commit());
    alertOfChanges(connection, handId, tournament, siteId, handNo);
    return true;
}

bool TagManager::clrHandTags(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                             wxString& error)
{
    return clrHandTagsStep(connection, siteId, handNo, tournament, error, true);
}

// Removes the hand's tag rows and resets its flag without looking at definitions. It creates none,
// so a plain ROLLBACK is enough and the cache needs no reload.
bool TagManager::clrHandTagsStep(SmartPointer<Connection>& connection, int siteId, const wxString& handNo,
                                 bool tournament, wxString& error, bool own)
{
    const int handId = lookupHand(connection, siteId, handNo, tournament, error);
    if (handId == -1)
        return false;
    if (own)
        connection->execute(connection->begin());
    // The second statement runs only if the first succeeded, so one check covers both.
    const bool done =
        connection->execute(wxString::Format("DELETE FROM tags WHERE id_x=%d AND enum_type='H' AND flg_tournament='%c';",
                                             handId, flagLetter(tournament)),
                            error, nullptr) &&
        connection->execute(wxString::Format("UPDATE %s_hand_summary SET flg_tag='f' WHERE id_hand=%d;",
                                             summaryTable(tournament), handId),
                            error, nullptr);
    if (!done)
    {
        if (own)
            connection->execute(connection->rollback());
        return false;
    }
    if (own)
        connection->execute(connection->commit());
    // The hand has no tags left, so the empty list is sent without a query.
    if (m_notify && !m_batch)
        m_signal_changed.emit(siteId, handNo, tournament, Array<wxString>());
    return true;
}

bool TagManager::setHandTags(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                             Array<wxString> tags, wxString& error)
{
    // One transaction for every step: the steps below send no BEGIN or COMMIT of their
    // own, so a failure anywhere leaves the hand's tags as they were.
    connection->execute(connection->begin());
    // Has to be reset on both ways out, success and failure, or later single changes would stay
    // unannounced.
    m_batch = true;
    // Shared by all steps: one new definition is enough to make the rollback reload the cache.
    bool created = false;
    auto fail = [&]() {
        rollback(connection, created);
        m_batch = false;
        return false;
    };
    // Missing definitions are created here with an empty icon name. The later `setHandTagStep`
    // then finds them in the cache and does not create them with the default icon.
    for (const wxString& tag : tags)
    {
        wxString ignored;
        createTagId(connection, 'H', tag, wxString(), ignored, created);
    }
    // Clearing everything first makes the given list the complete new set, so an empty list simply
    // untags the hand.
    if (!clrHandTagsStep(connection, siteId, handNo, tournament, error, false))
        return fail();
    // A name given twice, even in different case, resolves to the same id, and the step's own
    // clearing leaves one row for it.
    for (const wxString& tag : tags)
    {
        if (!setHandTagStep(connection, siteId, handNo, tournament, tag, error, false, created))
            return fail();
    }
    connection->execute(connection->commit());
    m_batch = false;
    // Called after `m_batch` is reset, since it would otherwise return silently. The -1 makes it
    // find the hand by site and number and read the final tags back.
    alertOfChanges(connection, -1, tournament, siteId, handNo);
    return true;
}

// ---- Definitions -----------------------------------------------------------------------------

bool TagManager::addTag(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& icon,
                        wxString& error)
{
    // Spans the check and the creation, so another thread cannot add the same name in between.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    dbinfo_t* info = getDatabaseInfo(databaseOf(connection), error);
    if (!info)
        return false;
    // The comparison ignores case, so "Bluff" is refused when "bluff" exists under the same kind.
    // Without this check the call below would return the existing id and look like success.
    if (getTagId(info, kind, name) != -1)
    {
        error = "Tag Already Exists";
        return false;
    }
    return getTagId(connection, kind, name, icon, error) != -1;
}

bool TagManager::renTag(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& newName,
                        const wxString& newIcon, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const wxString database = databaseOf(connection);
    dbinfo_t* info = getDatabaseInfo(database, error);
    if (!info)
        return false;
    const int id = getTagId(info, kind, name);
    if (id == -1)
    {
        error = "Tag Not Found";
        return false;
    }
    // Tagged objects refer to the definition by id, so a rename changes this one row and leaves
    // the `tags` rows alone.
    if (!connection->execute(wxString::Format("UPDATE lookup_tags SET tag=E'%s', icon=E'%s' WHERE id_tag=%d AND "
                                              "enum_type='%c';",
                                              vnxSqlSafe(newName), vnxSqlSafe(newIcon), id, kind),
                             error, nullptr))
        return false;
    // Until this reload the cache would still find the tag under its old name.
    load(database, error, connection);
    return true;
}

// Deletes the uses of the tag for cash hands, then for tournament hands, and the definition last.
// Failures in between roll back before the cache was touched, so it still matches the database.
bool TagManager::delHandTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const wxString database = databaseOf(connection);
    dbinfo_t* info = getDatabaseInfo(database, error);
    if (!info)
        return false;
    // An unknown name gives -1. Ids handed out by this class start at 1, so the statements then
    // match nothing and the call still succeeds.
    const int id = getTagId(info, 'H', tag);
    connection->execute(connection->begin());
    auto run = [&](const wxString& sql) -> SmartPointer<ResultSet> { return connection->execute(sql, error, nullptr); };
    for (const bool tournament : {false, true})
    {
        const char* word = summaryTable(tournament);
        const char flag = flagLetter(tournament);
        // Remembers the tagged hands before their rows are deleted, since afterwards nothing would
        // show whose flag needs checking. The error exits need not drop the table, because
        // ROLLBACK undoes its creation.
        SmartPointer<ResultSet> selected =
            run(wxString::Format("SELECT DISTINCT id_x INTO TEMP %s_tagged_hands FROM tags WHERE enum_type='H' AND "
                                 "flg_tournament='%c' AND id_tag=%i;",
                                 word, flag, id));
        if (!selected)
        {
            connection->execute(connection->rollback());
            return false;
        }
        wxString rows;
        // A status of "SELECT 12" leaves "12" in `rows` and gives 12. With a count of 0 the
        // updates are skipped and the table is just dropped.
        const int count =
            selected->getCommandStatus().StartsWith("SELECT ", &rows) ? wxGetAsInt(rows, 10, 0) : 0;
        if (count > 0)
        {
            // The planner knows nothing of a fresh temporary table: without its statistics it
            // walks the summary's key once per tagged hand instead of joining the two.
            const wxString tagged = wxString::Format("SELECT id_x FROM %s_tagged_hands", word);
            // The order matters. If hands 5 and 8 had the tag and 8 has another one, the first
            // DELETE removes this tag's rows, the second takes 8 off the temporary list because it
            // still has a row, and the UPDATE resets the flag of 5 alone.
            if (!run(wxString::Format("ANALYZE %s_tagged_hands;", word)) ||
                !run(wxString::Format("DELETE FROM tags WHERE enum_type='H' AND flg_tournament='%c' AND id_tag=%i;",
                                      flag, id)) ||
                !run(wxString::Format("DELETE FROM %s_tagged_hands WHERE id_x IN (%s);", word,
                                      wxString::Format("SELECT id_x FROM tags WHERE enum_type='H' AND "
                                                       "flg_tournament='%c' AND id_x IN (%s)",
                                                       flag, tagged))) ||
                !run(wxString::Format("UPDATE %s_hand_summary SET flg_tag='f' WHERE id_hand IN (%s);", word, tagged)))
            {
                connection->execute(connection->rollback());
                return false;
            }
        }
        // Dropped on success too, so the next deletion on this connection can create a table of
        // the same name.
        if (!run(wxString::Format("DROP TABLE %s_tagged_hands;", word)))
        {
            connection->execute(connection->rollback());
            return false;
        }
    }
    if (!run(wxString::Format("DELETE FROM lookup_tags WHERE enum_type='H' AND id_tag=%i;", id)))
    {
        connection->execute(connection->rollback());
        return false;
    }
    connection->execute(connection->commit());
    load(database, error, connection);
    return true;
}

// Does for players, sessions and tournaments what `delHandTag` does for hands, but keeps the
// affected ids in memory. `table` and `key` name the summary table and its id column and go into
// the SQL as they are, so they must be fixed names such as those passed by the callers below.
bool TagManager::delObjectTag(SmartPointer<Connection>& connection, char kind, const char* table, const char* key,
                              const wxString& tag, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const wxString database = databaseOf(connection);
    dbinfo_t* info = getDatabaseInfo(database, error);
    if (!info)
        return false;
    const int id = getTagId(info, kind, tag);
    connection->execute(connection->begin());
    auto failed = [&]() {
        connection->execute(connection->rollback());
        return false;
    };
    // Ends with a semicolon, so it can only be the last part of a statement. It serves the SELECT
    // and both DELETEs, which keeps them on the same rows.
    const wxString match = wxString::Format("enum_type = '%c' AND id_tag = %d;", kind, id);
    SmartPointer<ResultSet> selected = connection->execute("SELECT DISTINCT id_x FROM tags WHERE " + match, error, nullptr);
    if (!selected)
        return failed();
    // Collected before the DELETE, which would remove the only record of which objects had the
    // tag.
    Array<int> ids;
    while (selected->next())
        ids.add(selected->getInt(0));
    if (ids.getCount() > 0)
    {
        if (!connection->execute("DELETE FROM tags WHERE " + match, error, nullptr))
            return failed();
        // Runs after the DELETE, so an object returned here still has another tag of this kind and
        // must keep its flag.
        SmartPointer<ResultSet> still = connection->execute(
            wxString::Format("SELECT id_x FROM tags WHERE enum_type = '%c' AND id_x IN (", kind) + idList(ids) + ");",
            error, nullptr);
        if (!still)
            return failed();
        while (still->next())
        {
            const int kept = still->getInt(0);
            // An object with several other tags is returned several times; the first match removes
            // it from `ids` and later ones find nothing. The ids are distinct, so the loop can
            // stop at the match.
            for (int i = 0; i < ids.getCount(); ++i)
            {
                if (ids[i] == kept)
                {
                    ids.removeAt(i);
                    break;
                }
            }
        }
        // What is left has no tag of this kind any more. From ids 3, 4 and 9 with 4 still tagged,
        // "3,9" is reset; with nothing left the UPDATE is skipped, as its IN list would be empty.
        if (ids.getCount() > 0 &&
            !connection->execute(wxString::Format("UPDATE %s SET flg_tag='f' WHERE %s IN (", table, key) +
                                     idList(ids) + ");",
                                 error, nullptr))
            return failed();
    }
    if (!connection->execute("DELETE FROM lookup_tags WHERE " + match, error, nullptr))
        return failed();
    connection->execute(connection->commit());
    load(database, error, connection);
    return true;
}

bool TagManager::delPlayerTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error)
{
    // The kind letter, the table with the flag and its key column belong together: `id_x` of a 'P'
    // row is an `id_player`. The session and tournament variants differ in these three values
    // only.
    return delObjectTag(connection, 'P', "player", "id_player", tag, error);
}

bool TagManager::delSessionTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error)
{
    return delObjectTag(connection, 'S', "cash_table_session_summary", "id_session", tag, error);
}

bool TagManager::delTournamentTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error)
{
    return delObjectTag(connection, 'T', "tourney_summary", "id_tourney", tag, error);
}

bool TagManager::containsTag(const Array<wxString>& tags, const wxString& tag)
{
    // An exact comparison, case included, unlike the lookup of definitions: "bluff" is not found
    // in a list holding "Bluff".
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
