#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"

class wxBoxSizer;
class wxStaticText;
class vnFilterEntry;

// The list of the active-filter panel: the filter being edited is the AND of its entries
// in display order, each entry one top-level part, with a grey "AND" between two
// entries. The user selects entries with the mouse (a plain click selects one, Ctrl-click
// toggles one, Shift-click extends from the last click) and combines the selection into
// one AND, OR or NOT group, splits an entry back into its parts or removes entries.
//
// Entries are never destroyed inside their own click handler: every removal that
// answers a click goes through a GUI executor and happens on a later turn of the event
// loop, so right after a removal was asked for the entry is still listed. The panel lives
// in a scrolled area and tells it its virtual size whenever its height changes.
// GUI thread only.
class vnFilterEntryPanel : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterEntryPanel(wxWindow* parent, const wxString& section);
    ~vnFilterEntryPanel() override;

    // Appends the entry (none: only rebuilds the layout), then emits entriesChanged.
    void addEntry(vnFilterEntry* entry);
    // Posts the entry's removal to a later turn of the event loop.
    void entryRemove(vnFilterEntry* entry);
    // Posts the removal of every entry and forgets the anchor.
    void removeAll();
    // Removes and destroys the entry now; an entry no longer listed is ignored.
    void entryRemoveImmediate(vnFilterEntry* entry);
    // Applies the selection rules after the entry's click toggled it.
    void entrySelected(vnFilterEntry* entry, bool selected);
    // Wraps and sizes every entry to the panel's width and the panel to its entries.
    void checkSize();

    // The AND of the entries: a root of the section without entries of its own, holding
    // each entry's root group in display order.
    void getFilter(Filter& filter) const;
    // Combines the selected entries into one group of the type in the first one's place;
    // NOT on one entry that already is a NOT group takes the negation away.
    void selectedProcess(Filter::group_type_e type);
    // Splits the first selected entry into its parts, appended selected at the end.
    void selectedUngroup();

    const wxString& getSection() const { return m_section; }
    const Array<vnFilterEntry*>& getEntries() const { return m_entries; }
    Array<vnFilterEntry*> getSelected() const;
    vnFilterEntry* getAnchor() const { return m_anchor; }
    void clearAnchor() { m_anchor = nullptr; }
    int getCaptionCount() const { return m_captions.getCount(); }

    // Emitted with the selected entries in display order.
    Signal_1<Array<vnFilterEntry*>> selectionChanged;
    // Emitted when entries were added, removed or combined.
    Signal_0 entriesChanged;

private:
    void winSize(wxSizeEvent& event);
    vnFilterEntry* createEntry(const Filter::group& root, bool selected);

    wxString m_section;
    Array<vnFilterEntry*> m_entries;
    vnFilterEntry* m_anchor = nullptr;
    Array<wxStaticText*> m_captions;
    wxBoxSizer* m_sizer = nullptr;
    wxSize m_lastSize;
    SlotContainer m_slots;
};

// Takes away needless wrapping: while the group holds no entries of its own, has exactly
// one subgroup and is not a NOT group, it becomes that subgroup.
void collapseGroup(Filter::group& group);

// A filter of the section whose tree is a copy of the group.
Filter filterOfGroup(const Filter::group& group, const wxString& section);
