#pragma once

// The popup menu of the tags of one kind in the active database: one check item per tag
// (checked when every selected object carries it) and "Remove All Tags". For hands
// (kind 'H') a choice tags or untags every selected hand through the tag manager, then
// sigTagChanged tells the owner; for other kinds the choice is only reported.
//
// Items are "site id<TAB>hand number<TAB>game kind" ("Tournament" marks a tournament
// hand); an item that does not split into exactly three fields is ignored.
// GUI thread; the database calls block it.
#include <wx/menu.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Notes/TagManager.h"

class Connection;

class vnTagMenu : public wxMenu
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_UNTAG = 10651,
        ID_TAG_FIRST = 10652,
        ID_TAG_LAST = 11652,
    };

    vnTagMenu(char kind, const Array<wxString>& items);
    ~vnTagMenu() override;

    // Links the menu into the event chain of the menu it is a submenu of.
    void setMainMenu(wxMenu* parent);

    void menuTag(wxCommandEvent& event);
    void menuUntag(wxCommandEvent& event);

    bool isTagChecked(int position) const;

    // (tag name, whether the tag was set before the click); an empty name after "Remove
    // All Tags".
    Signal_2<wxString const&, bool> sigTagChanged;

private:
    struct Hand
    {
        tag_hand_info hand;
        bool tournament = false;
    };
    // The items that split into three fields, in order.
    Array<Hand> hands() const;

    char m_kind;
    Array<wxString> m_items;
    Array<TagManager::tag_info_t> m_tags;
    Array<bool> m_checked;
    SmartPointer<Connection> m_connection;
};
