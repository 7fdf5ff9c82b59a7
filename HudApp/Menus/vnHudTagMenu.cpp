/*
 * Fills a popup submenu with check entries for the hand tags and turns a chosen entry into a tag
 * change and a signal. Entry ids come from two counters shared by the menus of this class; each
 * rebuild records the range it took, and the handlers compare an event's id with it to tell their
 * own entries from those of another menu. A change of the tag list rebuilds the entries through
 * the slot connected in the constructor.
 */
#include "HudApp/Menus/vnHudTagMenu.h"

#include <wx/thread.h>

#include "HudApp/Log.h"

const char* const vnHudTagMenu::tagNextHand = "[TagNextHand]";
int vnHudTagMenu::sm_nextHistId = vnHudTagMenu::firstHistId;
int vnHudTagMenu::sm_nextTagId = vnHudTagMenu::firstTagId;

wxBEGIN_EVENT_TABLE(vnHudTagMenu, wxMenu)
    EVT_MENU_RANGE(vnHudTagMenu::firstHistId, vnHudTagMenu::lastHistId, vnHudTagMenu::menuHistory)
    EVT_MENU_RANGE(vnHudTagMenu::firstTagId, vnHudTagMenu::lastTagId, vnHudTagMenu::menuTag)
wxEND_EVENT_TABLE()

vnHudTagMenu::vnHudTagMenu(uint32_t overlayId, char kind, const wxString& hand, bool withHistory)
    : wxMenu(0),
      m_overlayId(overlayId),
      m_kind(kind),
      m_hand(hand),
      m_withHistory(withHistory)
{
    tagsUpdated();
    m_slots.addSlot(HudTagManager::sm_signalTagsUpdated.connect(
        new Slot_0_MemFunc<vnHudTagMenu>(&HudTagManager::sm_signalTagsUpdated, this, &vnHudTagMenu::onTagsUpdated)));
}

vnHudTagMenu::~vnHudTagMenu()
{
    m_slots.disconnectAll();
    sm_nextHistId = firstHistId;
    sm_nextTagId = firstTagId;
}

void vnHudTagMenu::onTagsUpdated()
{
    if (wxThread::IsMain())
        tagsUpdated();
    else
        CallAfter(&vnHudTagMenu::tagsUpdated);
}

void vnHudTagMenu::tagsUpdated()
{
    while (GetMenuItemCount() > 0)
        Destroy(FindItemByPosition(0));
    // A rebuild takes fresh ids: with the counter at 10662 and three tags, this menu owns 10662 to
    // 10664 and the next one starts at 10665.
    m_firstTagId = sm_nextTagId;
    if (m_kind == 'H')
    {
        if (m_withHistory)
        {
            m_histId = sm_nextHistId++;
            Append(m_histId, "View Hand History");
            AppendSeparator();
        }
        HudTagManager& manager = HudTagManager::inst();
        m_tags = manager.getHandTags();
        for (int i = 0; i < m_tags.getCount(); ++i)
        {
            const int id = sm_nextTagId++;
            AppendCheckItem(id, m_tags[i].name, wxString());
            Check(id, manager.chkHand(m_overlayId, m_hand, m_tags[i].name));
        }
    }
    // Without tags this ends one below m_firstTagId, an empty range, so menuTag passes on whatever
    // id arrives.
    m_lastTagId = sm_nextTagId - 1;
}

// Links this menu in directly behind the popup: with A already linked, adding B gives popup, B, A.
// The old successor is read first because the popup's own link is overwritten.
void vnHudTagMenu::setMainMenu(wxMenu* main)
{
    if (!main)
        return;
    wxEvtHandler* after = main->GetNextHandler();
    SetNextHandler(after);
    if (after)
        after->SetPreviousHandler(this);
    main->SetNextHandler(this);
    SetPreviousHandler(main);
}

void vnHudTagMenu::menuHistory(wxCommandEvent& event)
{
    if (event.GetId() != m_histId)
    {
        event.Skip();
        return;
    }
    if (m_kind != 'H')
        return;
    logMessage("vnHudTagMenu", "Showing HHV for Hand: " + m_hand);
    sigHistory.emit(m_hand);
}

void vnHudTagMenu::menuTag(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id < m_firstTagId || id > m_lastTagId)
    {
        // Skip lets the search go on along the handler chain to the menu that owns the id.
        event.Skip();
        return;
    }
    const int index = id - m_firstTagId;
    if (index >= m_tags.getCount())
        return;
    const wxString name = m_tags[index].name;
    if (m_kind == 'H' && m_hand != tagNextHand)
        HudTagManager::inst().tagHand(m_overlayId, m_hand, name);
    sigTag.emit(name);
}
