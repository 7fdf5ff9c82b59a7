/*
 * Connects the notes and tags managers to the HUD and the hand lists through callbacks. The
 * install functions hand lambdas to the HUD side, while fillHandListHooks fills a structure that
 * its caller puts in place. The callbacks capture nothing and look the managers up when they run,
 * so they hold no tag or note data of their own. The hand list's tag menu is the exception: it
 * listens to its own change signal and passes each choice on as a tag name and a new state.
 */
#include "Gui/Notes/NotesServices.h"

#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Hud/HudManager.h"
#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"
#include "Gui/Notes/vnTagMenu.h"
#include "Gui/Notes/wdNotes.h"

// The notes the HUD program's note editor saves go to the notes manager.
void NotesServices::installNoteStore()
{
    TableItemNoteEditor::setNoteStore([](SmartPointer<Connection>& connection, int siteId, const wxString& player,
                                         int colourId, const wxString& note, wxString& error) {
        return NotesManager::m_inst.setPlayerNote(connection, siteId, player, colourId, note, error);
    });
}

// The HUD program's hand tags: the list it gets at launch and the hands it tags.
void NotesServices::installHudTags()
{
    HudManager::setHandTagsHook([](const wxString& database) {
        // Only the tag's name and its icon's name are passed here, not the bitmaps that
        // handListTags copies.
        std::vector<HudManager::HandTag> tags;
        for (const TagManager::tag_info_t& tag : TagManager::m_inst.getHandTags(database))
            tags.push_back({tag.tag, tag.icon_name});
        return tags;
    });
    setHudHandTagHook([](int siteId, const wxString& hand, bool tournament, const wxString& tag, bool on,
                         wxString& error) {
        // The request names no database, so the tag goes to the one active when the hook runs.
        // Without a connection it reports failure before the tag manager is asked.
        SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
            ConnectionManager::inst()->getActiveDatabase(), error, "HudTagRequest", true);
        if (!connection)
            return false;
        return on ? TagManager::m_inst.setHandTag(connection, siteId, hand, tournament, tag, error)
                  : TagManager::m_inst.clrHandTag(connection, siteId, hand, tournament, tag, error);
    });
}

namespace
{
// The tag menu of a hand list, telling the list of each choice.
class HandListTagMenu : public vnTagMenu
{
public:
    HandListTagMenu(const Array<wxString>& entries, std::function<void(const wxString&, bool)> tagged)
        : vnTagMenu('H', entries), m_tagged(std::move(tagged))
    {
        m_slot = sigTagChanged.connect(new Slot_2_MemFunc<HandListTagMenu, wxString const&, bool>(
            &sigTagChanged, this, &HandListTagMenu::changed));
    }

private:
    // wasSet is the state before the choice, so its inverse is the new one: choosing a tag that
    // was set passes on false. An empty name gives false whatever wasSet holds.
    void changed(const wxString& tag, bool wasSet)
    {
        if (m_tagged)
            m_tagged(tag, !tag.empty() && !wasSet);
    }

    std::function<void(const wxString&, bool)> m_tagged;
    Slot m_slot;
};
} // namespace

wxMenu* NotesServices::handTagMenu(const Array<wxString>& entries, wxMenu* popup,
                                   std::function<void(const wxString& tag, bool on)> tagged)
{
    auto* menu = new HandListTagMenu(entries, std::move(tagged));
    menu->setMainMenu(popup);
    return menu;
}

Array<vnHandTag> NotesServices::handListTags(const wxString& database)
{
    Array<vnHandTag> tags;
    for (const TagManager::tag_info_t& tag : TagManager::m_inst.getHandTags(database))
    {
        vnHandTag entry;
        entry.name = tag.tag;
        entry.iconUnchecked = tag.icon;
        entry.iconChecked = tag.icon_checked;
        tags.add(entry);
    }
    return tags;
}

// Points at a member of the tag manager's single instance: callers connect to it but must not
// delete it.
Signal_1<wxString const&>* NotesServices::handListTagsChanged() { return &TagManager::m_inst.m_signal_loaded; }

void NotesServices::fillHandListHooks(vnQueryReportHands::Hooks& hooks)
{
    // Sets four hooks and leaves the rest of the structure as the caller had it.
    hooks.editNote = [](const wxString& database, int siteId, const wxString& handNumber, bool tourney,
                        wxWindow* parent, SmartPointer<Signal_1<bool>> closed) {
        wdNotes::openHand(database, siteId, handNumber, tourney, parent, closed);
    };
    hooks.tagMenu = &NotesServices::handTagMenu;
    hooks.handTags = &NotesServices::handListTags;
    hooks.tagsChanged = &NotesServices::handListTagsChanged;
}
