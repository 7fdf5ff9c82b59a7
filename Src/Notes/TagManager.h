#pragma once

// The user's tags: named labels with a 16 by 16 icon, attached to hands, players, cash
// sessions and tournaments ('H', 'P', 'S', 'T'). The manager keeps the icon list (the
// user's and the program's "Images/Tags" folders, the user's file winning), a cache per
// database of the `lookup_tags` definitions, and the operations that tag and untag hands
// (`tags` rows and the hands' `flg_tag`), create, rename and delete definitions.
//
// Ids are unique across kinds; names are compared without case within one kind. Texts
// enter the statements through vnxSqlSafe in E'...' literals.
//
// Threads: `m_mutex` (recursive) guards the icons and the cache; it is held for the
// definition operations (creating, renaming, deleting, listing) including their
// statements and reload. The hand operations take no lock of their own and work on the
// caller's connection. `m_signal_changed` is emitted on the changing thread,
// `m_signal_loaded` always on the GUI thread.
#include <mutex>

#include <wx/bitmap.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Connection;

// One hand of a selection, named as the outside names it.
struct tag_hand_info
{
    int id_site = 0;
    wxString hand_no;
};

class TagManager
{
public:
    struct icon_info_t
    {
        wxString name; // file name with extension, "tag_yellow.png"
        wxBitmap icon;
        wxBitmap icon_checked;
    };
    struct dbtag_t
    {
        int id = -1;
        char kind = 0;
        wxString tag;
        wxString tag_lower;
        wxBitmap icon;
        wxBitmap icon_checked;
        wxString icon_name;
    };
    struct dbinfo_t
    {
        wxString name;
        int last_id = 0;
        Array<dbtag_t> tags; // by name ascending
    };
    struct tag_info_t
    {
        wxString tag;
        wxBitmap icon;
        wxBitmap icon_checked;
        wxString icon_name;
    };

    static TagManager m_inst;

    // Start-up: reads the icons and follows the active database. Exit: stops following it.
    void init();
    void shutdown();
    void databaseChanged(const wxString& database, const wxString& serverDatabase);

    // The cache entry of a database, loaded on first use; null when it cannot be loaded.
    // The pointer is valid only while the caller holds the lock (lock()).
    dbinfo_t* getDatabaseInfo(const wxString& database, wxString& error);
    // Reloads a database's entry; through the given connection when there is one (so a
    // reload inside the caller's transaction sees its rows), else through a connection of
    // the connection manager.
    dbinfo_t* load(const wxString& database, wxString& error, SmartPointer<Connection> connection = {});

    bool getTagIcons(const wxString& name, wxBitmap& icon, wxBitmap& checked);
    Array<icon_info_t> getTagIcons();

    // The cached id of a name under a kind, -1 when absent (the caller holds the lock).
    int getTagId(dbinfo_t* info, char kind, const wxString& name);
    // The id, creating the definition with that icon when it is absent; -1 on failure.
    int getTagId(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& icon,
                 wxString& error);

    Array<tag_info_t> getTags(const wxString& database, char kind);
    Array<tag_info_t> getHandTags(const wxString& database);
    Array<wxString> getHandTags(SmartPointer<Connection>& connection, int handId, bool tournament, wxString& error);
    Array<wxString> getHandTagIcons(SmartPointer<Connection>& connection, int handId, bool tournament,
                                    wxString& error);

    bool setTag(SmartPointer<Connection>& connection, int id, char kind, bool tournament, int tagId, wxString& error);
    bool clrTag(SmartPointer<Connection>& connection, int id, char kind, bool tournament, int tagId, wxString& error);
    // Whether the object still carries a tag of the kind.
    bool chkTags(SmartPointer<Connection>& connection, int id, char kind, bool tournament, wxString& error);
    // Whether every listed hand (all of one game kind) carries the tag; one statement.
    bool chkHandsTag(SmartPointer<Connection>& connection, const Array<tag_hand_info>& hands, bool tournament,
                     const wxString& tag, wxString& error);

    void alertOfChanges(SmartPointer<Connection>& connection, int handId, bool tournament);
    void alertOfChanges(SmartPointer<Connection>& connection, int handId, bool tournament, int siteId,
                        wxString handNo);

    // Hand tagging, each in one transaction. A name not yet defined becomes a tag with
    // the icon "tag_yellow.png" (setHandTags: with no icon).
    bool setHandTag(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                    const wxString& tag, wxString& error);
    bool clrHandTag(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                    const wxString& tag, wxString& error);
    bool clrHandTags(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                     wxString& error);
    // Replaces the hand's tags: all steps in one transaction, announced once.
    bool setHandTags(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                     Array<wxString> tags, wxString& error);

    bool addTag(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& icon,
                wxString& error);
    bool renTag(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& newName,
                const wxString& newIcon, wxString& error);

    // Deleting a definition with every use, one transaction each.
    bool delHandTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error);
    bool delPlayerTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error);
    bool delSessionTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error);
    bool delTournamentTag(SmartPointer<Connection>& connection, const wxString& tag, wxString& error);

    static bool containsTag(const Array<wxString>& tags, const wxString& tag);

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    Signal_1<wxString const&> m_signal_loaded;
    Signal_4<int, wxString const&, bool, Array<wxString>> m_signal_changed;
    bool m_notify = false;
    bool m_batch = false;

private:
    TagManager() = default;

    // The steps of one hand change; `own` says whether the step opens its own transaction
    // (false inside setHandTags, which holds one for all of them). `created` tells that a
    // definition was made, so that a rollback reloads the cache.
    bool setHandTagStep(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                        const wxString& tag, wxString& error, bool own, bool& created);
    bool clrHandTagStep(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                        const wxString& tag, wxString& error, bool own, bool& created);
    bool clrHandTagsStep(SmartPointer<Connection>& connection, int siteId, const wxString& handNo, bool tournament,
                         wxString& error, bool own);
    int createTagId(SmartPointer<Connection>& connection, char kind, const wxString& name, const wxString& icon,
                    wxString& error, bool& created);
    // Sends ROLLBACK and, when a definition was made inside the transaction, reloads the
    // cache so that it holds no tag without a row.
    void rollback(SmartPointer<Connection>& connection, bool created);
    bool delObjectTag(SmartPointer<Connection>& connection, char kind, const char* table, const char* key,
                      const wxString& tag, wxString& error);

    std::recursive_mutex m_mutex;
    Array<icon_info_t> m_icons;
    Array<dbinfo_t> m_databases;
    SlotContainer m_slots;
};

// Emits the tag manager's loaded signal on the GUI thread.
class SignalLoadGuiExecutor : public GuiThreadExecutor
{
public:
    explicit SignalLoadGuiExecutor(const wxString& database)
        : m_database(database)
    {
    }
    ~SignalLoadGuiExecutor() override = default;
    void execute() override;

private:
    wxString m_database;
};
