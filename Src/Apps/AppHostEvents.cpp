/*
 * Records which events each app asked for and passes those events on to the apps that did. The
 * registration methods change an app's record under m_appsLock, and an unknown name leaves the
 * list as it is. Most event methods collect the names of the interested apps under that lock,
 * release it and then send to each name; callback and menuItem address one named app instead. Note
 * and tag signals are connected only when the first known app registers for them, after which
 * noteChanged and tagsChanged run as slots.
 */
#include <mutex>

#include "Apps/ApiSend.h"
#include "Apps/AppHost.h"
#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"

namespace
{
// Guards s_tableList, which a static setter writes without a host object, so m_appsLock cannot
// serve here.
std::mutex s_tableListLock;
vnApiAppHost::TableListFn s_tableList;
}

void vnApiAppHost::setTableListSource(TableListFn fn)
{
    std::lock_guard<std::mutex> lock(s_tableListLock);
    s_tableList = std::move(fn);
}

// ---- registrations ----

void vnApiAppHost::setAppRequestHands(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    // The pointer may be used only while the lock is held: m_apps is a vector, and adding or
    // erasing an app moves its records.
    if (app_info_t* app = find(name))
        app->askedForHands = true;
}

void vnApiAppHost::setAppRequestTables(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    if (app_info_t* app = find(name))
        app->askedForTables = true;
}

// Sets the flag and, for the first known app that asks, connects noteChanged to the notes manager.
// Later calls only set the flag, so a note change reaches noteChanged once however many apps
// registered.
void vnApiAppHost::setAppRequestNotes(const wxString& name)
{
    logMessage("vnApiAppManager", "App requesting notes: " + name);
    bool connect = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (app_info_t& app : m_apps)
            if (app.name == name)
                app.askedForNotes = true;
        // The decision and the flag change share one locked block, so two apps registering at the
        // same time cannot both connect. The connecting itself waits until the lock is released.
        // An unknown name leaves the flag false, so a later known app can still connect.
        connect = !m_notesConnected && find(name) != nullptr;
        m_notesConnected = m_notesConnected || connect;
    }
    if (connect)
        m_connections.addSlot(NotesManager::m_inst.sigNoteChanged.connect(new SlotT_MemFunc<vnApiAppHost, int, wxString>(
            &NotesManager::m_inst.sigNoteChanged, this, &vnApiAppHost::noteChanged)));
}

// Works as setAppRequestNotes does, with its own flag, so notes and tags are connected
// independently of each other.
void vnApiAppHost::setAppRequestTags(const wxString& name)
{
    logMessage("vnApiAppManager", "App requesting tags: " + name);
    bool connect = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (app_info_t& app : m_apps)
            if (app.name == name)
                app.askedForTags = true;
        connect = !m_tagsConnected && find(name) != nullptr;
        m_tagsConnected = m_tagsConnected || connect;
    }
    // The tag manager announces every change of hand tags; nothing has to be switched on.
    if (connect)
        m_connections.addSlot(TagManager::m_inst.m_signal_changed.connect(
            new SlotT_MemFunc<vnApiAppHost, int, const wxString&, bool, Array<wxString>>(
                &TagManager::m_inst.m_signal_changed, this, &vnApiAppHost::tagsChanged)));
}

// Replaces the app's whole menu list; an empty array therefore removes its menus.
void vnApiAppHost::setAppMenus(const wxString& name, const Array<wxString>& menus)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    app_info_t* app = find(name);
    if (!app)
        return;
    Array<wxString> copy;
    for (int i = 0; i < menus.getCount(); ++i)
        copy.add(menus[i]);
    app->menus = copy;
}

Array<wxString> vnApiAppHost::getAppMenus(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    // The caller gets a list of its own, which it can walk after the lock is gone. An unknown app
    // gives an empty one.
    Array<wxString> copy;
    if (const app_info_t* app = find(name))
        for (int i = 0; i < app->menus.getCount(); ++i)
            copy.add(app->menus[i]);
    return copy;
}

void vnApiAppHost::setAppHandMenus(const wxString& name, const Array<wxString>& menus, const wxBitmap& icon, int format)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    app_info_t* app = find(name);
    if (!app)
        return;
    Array<wxString> copy;
    for (int i = 0; i < menus.getCount(); ++i)
        copy.add(menus[i]);
    // Menus, icon and format change under one lock, so a reader holding it never sees the new
    // menus with the old format.
    app->handMenus = copy;
    app->handMenuIcon = icon;
    app->handFormat = format;
}

// Adds to the tabs already registered, unlike setAppMenus, which replaces. Names are not compared,
// so registering the same tab twice gives two tabs.
void vnApiAppHost::setAppNoteTab(const wxString& name, const wxString& tabName, const wxString& tabIcon)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    app_info_t* app = find(name);
    if (!app)
        return;
    Array<note_tab_t> tabs = app->noteTabs;
    tabs.add({tabName, tabIcon});
    app->noteTabs = tabs;
    logMessage("vnApiAppManager", "Adding note tab: " + name + " / " + tabName);
}

// Fills three parallel arrays: the entries at one index belong to the same tab. App A with two
// tabs and app B with one append A, A, B to apps. The arrays are not cleared first, and none of
// the pointers may be null.
void vnApiAppHost::getAllAppNoteTabs(Array<wxString>* apps, Array<wxString>* tabNames, Array<wxString>* tabIcons)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    for (const app_info_t& app : m_apps)
    {
        for (int i = 0; i < app.noteTabs.getCount(); ++i)
        {
            apps->add(app.name);
            tabNames->add(app.noteTabs[i].name);
            tabIcons->add(app.noteTabs[i].icon);
        }
    }
}

bool vnApiAppHost::hasAnyNoteTabs()
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    for (const app_info_t& app : m_apps)
        if (app.noteTabs.getCount() > 0)
            return true;
    return false;
}

wxString vnApiAppHost::autoNoteLine(const wxString& text, const wxDateTime& date)
{
    if (!date.IsValid())
        return text;
    const wxDateTime::Tm tm = date.GetTm(wxDateTime::Local);
    // wxDateTime counts months from 0, so March is 2 and needs the 1 added to print as 03.
    return wxString::Format("[%04d/%02d/%02d] %s", tm.year, static_cast<int>(tm.mon) + 1, tm.mday, text);
}

// Reads the player's note, rating and automatic notes from the active database once, then sends
// the same result to every app that asked for notes.
void vnApiAppHost::noteChanged(int siteId, wxString player)
{
    std::vector<wxString> apps;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (const app_info_t& app : m_apps)
            if (app.askedForNotes)
                apps.push_back(app.name);
    }
    // Leaves before a connection is requested, since that call may wait.
    if (apps.empty())
        return;
    wxString error;
    ConnectionManager* manager = ConnectionManager::inst();
    SmartPointer<Connection> connection = manager->getConnectionWait(manager->getActiveDatabase(), error, "App Notes", false);
    if (!connection)
        return;
    int rating = 0;
    wxString note;
    NotesManager::m_inst.getPlayerNote(connection, siteId, player, rating, note);
    // Only the player's own note goes into this text, hence the two empty arrays; the automatic
    // notes are sent separately as lines.
    const wxString text = Notes::notesToText(note, Array<AutoNote>(), Array<ApiNote>());
    Array<wxString> lines[2];
    // lines[0] receives the automatic notes fetched with type 1 and lines[1] those fetched with
    // type 2.
    for (int kind = 0; kind < 2; ++kind)
    {
        Array<AutoNote> notes;
        NotesManager::m_inst.getPlayerAutoNotes(connection, siteId, kind == 0 ? 1 : 2, 0, player, notes);
        for (int i = 0; i < notes.getCount(); ++i)
        {
            // autoNotesToText takes an array, so each note is wrapped alone to give it a line and
            // date of its own.
            Array<AutoNote> one;
            one.add(notes[i]);
            lines[kind].add(autoNoteLine(Notes::autoNotesToText(one), notes[i].dateAdded));
        }
    }
    const wxColour colour = NotesManager::m_inst.getRatingColor(rating);
    for (const wxString& app : apps)
        VelvaneApiSend(app).sendNote(player, siteId, text, lines[0], lines[1], colour);
}

void vnApiAppHost::tagsChanged(int siteId, const wxString& handNumber, bool tournament, Array<wxString> tags)
{
    std::vector<wxString> apps;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (const app_info_t& app : m_apps)
            if (app.askedForTags)
                apps.push_back(app.name);
    }
    for (const wxString& app : apps)
        VelvaneApiSend(app).sendTags(siteId, handNumber, tournament, tags);
}

// ---- events ----

namespace
{
// The names of the apps with the flag set, in list order.
template <typename Pred>
std::vector<wxString> appsWhere(std::recursive_mutex& lock, const std::vector<vnApiAppHost::app_info_t>& apps, Pred pred)
{
    // The lock covers only the collecting. The names are copies, so the caller can send without
    // holding up other users of the list, even if an app is removed meanwhile.
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<wxString> names;
    for (const vnApiAppHost::app_info_t& app : apps)
        if (pred(app))
            names.push_back(app.name);
    return names;
}
}

void vnApiAppHost::autoImportStarted()
{
    for (const wxString& app : appsWhere(m_appsLock, m_apps, [](const app_info_t& a) { return a.askedForHands; }))
        VelvaneApiSend(app).sendImportStarted("auto");
}

void vnApiAppHost::manualImportStarted()
{
    for (const wxString& app : appsWhere(m_appsLock, m_apps, [](const app_info_t& a) { return a.askedForHands; }))
        VelvaneApiSend(app).sendImportStarted("manual");
}

void vnApiAppHost::importStopped()
{
    for (const wxString& app : appsWhere(m_appsLock, m_apps, [](const app_info_t& a) { return a.askedForHands; }))
        VelvaneApiSend(app).sendImportStopped();
}

// Sends the hand to the apps that asked for hands, then the table list to those that asked for
// tables. An app that asked for both is in both lists and gets the hand first.
void vnApiAppHost::handImported(const wxString& text, bool imported)
{
    std::vector<wxString> hands;
    std::vector<wxString> tables;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (const app_info_t& app : m_apps)
        {
            if (app.askedForHands)
                hands.push_back(app.name);
            if (app.askedForTables)
                tables.push_back(app.name);
        }
    }
    for (const wxString& app : hands)
        VelvaneApiSend(app).sendHand(text, imported);
    // Keeps the table list from being built when nobody wants it.
    if (tables.empty())
        return;
    TableListFn source;
    {
        std::lock_guard<std::mutex> lock(s_tableListLock);
        // The function is copied so that it runs without the lock, and a slow source does not
        // block setTableListSource.
        source = s_tableList;
    }
    // Without an installed source the apps get an empty JSON array.
    const wxJSONValue list = source ? source() : wxJSONValue(wxJSONTYPE_ARRAY);
    for (const wxString& app : tables)
        VelvaneApiSend(app).sendTables(list);
}

void vnApiAppHost::handReplayed(const wxSize& windowSize, const wxString& text, const std::vector<wxPoint>& seatCentres)
{
    for (const wxString& app : appsWhere(m_appsLock, m_apps, [](const app_info_t& a) { return a.askedForHands; }))
        VelvaneApiSend(app).sendReplay(windowSize, text, seatCentres);
}

void vnApiAppHost::callback(int windowId, const wxString& callbackId, const wxPoint& position)
{
    // For "Foo$$bar" the split is 3, so the app is "Foo" and the callback name starts at 3 + 2 and
    // is "bar". A split of 0 means an empty app name and is ignored like a missing "$$".
    const int split = callbackId.Find("$$");
    if (split <= 0)
        return;
    const wxString app = callbackId.Left(static_cast<size_t>(split));
    const wxString name = callbackId.Mid(static_cast<size_t>(split) + 2);
    if (hasApp(app))
        VelvaneApiSend(app).sendCallback(name, position, windowId);
}

void vnApiAppHost::menuItem(const wxString& app, const wxString& item)
{
    if (hasApp(app))
        VelvaneApiSend(app).sendMenuItem(item);
}

Array<wxString> vnApiAppHost::getAppsUsingSetting(const wxString& setting)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    Array<wxString> names;
    for (const app_info_t& app : m_apps)
    {
        for (int i = 0; i < app.requestedSettings.getCount(); ++i)
        {
            if (app.requestedSettings[i] == setting)
            {
                names.add(app.name);
                // One match is enough; without the break, an app that requested the setting twice
                // would be named, and later notified, twice.
                break;
            }
        }
    }
    return names;
}

void vnApiAppHost::settingsChanged(const wxString& setting, const wxJSONValue& value)
{
    // The names come back as a copy, so m_appsLock is not held here while the sends run.
    for (const wxString& app : getAppsUsingSetting(setting))
        VelvaneApiSend(app).sendSettingsChanged(setting, value);
}
