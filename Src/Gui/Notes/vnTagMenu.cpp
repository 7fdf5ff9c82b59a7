/*
 * Builds a popup menu with a check item for each tag of one kind and carries out the choice made
 * in it. The constructor takes a connection, loads the tags and works out which are set; a click
 * then reaches menuTag or menuUntag through the event table, and both work over hands() for kind
 * 'H' and finish by emitting sigTagChanged. The position of a tag links the parts: it indexes
 * m_tags and m_checked alike and, added to ID_TAG_FIRST, gives the menu id.
 */
#include "Gui/Notes/vnTagMenu.h"

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"

wxBEGIN_EVENT_TABLE(vnTagMenu, wxMenu)
    EVT_MENU_RANGE(vnTagMenu::ID_TAG_FIRST, vnTagMenu::ID_TAG_LAST, vnTagMenu::menuTag)
    EVT_MENU(vnTagMenu::ID_UNTAG, vnTagMenu::menuUntag)
wxEND_EVENT_TABLE()

namespace
{
void reportFailure(const wxString& error, const wxString& caption)
{
    logMessage("vnTagMenu (Error)", error);
    wxMessageBoxVN3(error, caption, wxOK | wxICON_ERROR, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}
} // namespace

vnTagMenu::vnTagMenu(char kind, const Array<wxString>& items)
    : m_kind(kind)
    , m_items(items)
{
    wxString error;
    const wxString database = ConnectionManager::inst()->getActiveDatabase();
    // If this yields no connection the constructor returns early, leaving a menu without items and
    // both m_tags and m_checked empty.
    m_connection = ConnectionManager::inst()->getConnectionWait(database, error, wxString(), true);
    if (!m_connection)
        return;
    m_tags = TagManager::m_inst.getTags(database, kind);
    const Array<Hand> selected = hands();
    // A selection may mix cash and tournament hands: each kind is counted in its own
    // table, and the tag counts as set when the hands of both kinds all carry it.
    Array<tag_hand_info> cash, tourney;
    for (const Hand& hand : selected)
        (hand.tournament ? tourney : cash).add(hand.hand);
    for (int i = 0; i < m_tags.getCount(); ++i)
    {
        const TagManager::tag_info_t& tag = m_tags[i];
        wxMenuItem* item = new wxMenuItem(this, ID_TAG_FIRST + i, tag.tag, wxString(), wxITEM_CHECK);
        if (tag.icon.IsOk())
            item->SetBitmap(tag.icon);
        Append(item);
        bool checked = false;
        if (kind == 'H' && selected.getCount() > 0)
        {
            // Starts true so that a kind with no selected hands is no obstacle. With 3 cash hands
            // and no tournament hand the cash query alone decides; when it says false, the
            // tournament query is skipped.
            checked = true;
            if (cash.getCount() > 0)
                checked = TagManager::m_inst.chkHandsTag(m_connection, cash, false, tag.tag, error);
            if (checked && tourney.getCount() > 0)
                checked = TagManager::m_inst.chkHandsTag(m_connection, tourney, true, tag.tag, error);
        }
        m_checked.add(checked);
        item->Check(checked);
    }
    AppendSeparator();
    Append(ID_UNTAG, "Remove All Tags");
}

vnTagMenu::~vnTagMenu() { m_connection.release(); }

void vnTagMenu::setMainMenu(wxMenu* parent)
{
    // Puts this menu directly behind the parent: parent, next becomes parent, this, next. The old
    // next handler must be read first, because SetNextHandler on the parent overwrites it, and
    // both directions of the chain have to be set.
    wxEvtHandler* next = parent->GetNextHandler();
    if (next)
    {
        SetNextHandler(next);
        next->SetPreviousHandler(this);
    }
    parent->SetNextHandler(this);
    SetPreviousHandler(parent);
}

bool vnTagMenu::isTagChecked(int position) const
{
    return position >= 0 && position < m_checked.getCount() && m_checked[position];
}

Array<vnTagMenu::Hand> vnTagMenu::hands() const
{
    Array<Hand> list;
    for (const wxString& item : m_items)
    {
        const wxStringArray fields = wxTokenize(item, "\t", false);
        if (fields.getCount() != 3)
            continue;
        // Fields 7, 1234 and Tournament give site 7, the hand number "1234" kept as text, and a
        // tournament hand; a different third field makes it a cash hand.
        Hand hand;
        hand.hand.id_site = wxGetAsInt(fields[0], 10, 0);
        hand.hand.hand_no = fields[1];
        hand.tournament = fields[2] == "Tournament";
        list.add(hand);
    }
    return list;
}

void vnTagMenu::menuTag(wxCommandEvent& event)
{
    const int position = event.GetId() - ID_TAG_FIRST;
    if (position < 0 || position >= m_tags.getCount())
        return;
    const wxString tag = m_tags[position].tag;
    // The state before the click sets the direction for the whole selection: with 2 of 3 hands
    // tagged the item was unchecked, so all 3 are given the tag.
    const bool wasSet = m_checked[position];
    if (m_kind == 'H')
    {
        Array<wxString> failures;
        for (const Hand& hand : hands())
        {
            wxString error;
            const bool done =
                wasSet ? TagManager::m_inst.clrHandTag(m_connection, hand.hand.id_site, hand.hand.hand_no,
                                                       hand.tournament, tag, error)
                       : TagManager::m_inst.setHandTag(m_connection, hand.hand.id_site, hand.hand.hand_no,
                                                       hand.tournament, tag, error);
            if (!done)
                failures.add(error);
        }
        // The loop has tried each hand by now, so those that worked keep their change; only the
        // first message is shown, and the return skips the signal.
        if (failures.getCount() > 0)
        {
            reportFailure(failures[0], "Error Tagging Hand");
            return;
        }
    }
    sigTagChanged.emit(tag, wasSet);
}

void vnTagMenu::menuUntag(wxCommandEvent&)
{
    if (m_kind == 'H')
    {
        Array<wxString> failures;
        for (const Hand& hand : hands())
        {
            wxString error;
            if (!TagManager::m_inst.clrHandTags(m_connection, hand.hand.id_site, hand.hand.hand_no, hand.tournament,
                                                error))
                failures.add(error);
        }
        if (failures.getCount() > 0)
        {
            reportFailure(failures[0], "Error Untagging Hand");
            return;
        }
    }
    sigTagChanged.emit(wxString(), false);
}
