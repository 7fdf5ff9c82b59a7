#include "Gui/Notes/NotesServices.h"

#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Hud/HudManager.h"
#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"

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
        std::vector<HudManager::HandTag> tags;
        for (const TagManager::tag_info_t& tag : TagManager::m_inst.getHandTags(database))
            tags.push_back({tag.tag, tag.icon_name});
        return tags;
    });
    setHudHandTagHook([](int siteId, const wxString& hand, bool tournament, const wxString& tag, bool on,
                         wxString& error) {
        SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
            ConnectionManager::inst()->getActiveDatabase(), error, "HudTagRequest", true);
        if (!connection)
            return false;
        return on ? TagManager::m_inst.setHandTag(connection, siteId, hand, tournament, tag, error)
                  : TagManager::m_inst.clrHandTag(connection, siteId, hand, tournament, tag, error);
    });
}

