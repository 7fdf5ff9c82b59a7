/*
 * Edits a filter as a stack of entries and keeps captions, height and selection in step with it.
 * addEntry rebuilds the sizer, and a removal ends there too: a posted EntryRemoval calls
 * entryRemoveImmediate, which unlists the entry and calls addEntry with null. Grouping and
 * splitting work on copies of the entries' root groups and write back through setFilter or new
 * entries. m_lastSize ties checkSize to winSize, so that the panel's own resizing doesn't start
 * another round.
 */
#include "Filters/Panels/vnFilterEntryPanel.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "Core/GuiThreadExecutor.h"
#include "Filters/Panels/vnFilterEntry.h"

namespace
{
constexpr int kBottomSpace = 30;
constexpr int kGap = 3;

// The destruction of an entry, run on a later turn of the event loop. Both are held
// weakly: the panel may be gone by then, and an entry removed twice is gone the second
// time.
class EntryRemoval : public GuiThreadExecutor
{
public:
    EntryRemoval(vnFilterEntryPanel* panel, vnFilterEntry* entry)
        : m_panel(panel)
        , m_entry(entry)
    {
    }
    void execute() override
    {
        if (m_panel && m_entry)
            m_panel->entryRemoveImmediate(m_entry);
    }

private:
    wxWeakRef<vnFilterEntryPanel> m_panel;
    wxWeakRef<vnFilterEntry> m_entry;
};

void postRemoval(vnFilterEntryPanel* panel, vnFilterEntry* entry)
{
    (new EntryRemoval(panel, entry))->ready();
}

// The group comes from a copy of the entry's filter, so changing it leaves the entry as it is
// until setFilter.
Filter::group rootOf(const vnFilterEntry* entry)
{
    Filter::group root;
    entry->getFilter().getFilters(root);
    return root;
}
} // namespace

// AND{AND{OR{a, b}}} becomes OR{a, b} in two rounds. NOT{OR{a, b}} stays, since dropping the NOT
// would reverse the condition.
void collapseGroup(Filter::group& group)
{
    while (group.groups.getCount() == 1 && group.filters.isEmpty() && group.type != Filter::GROUP_NOT)
    {
        // The only child is copied first: assigning its own parent's fields would drop it.
        const Filter::group child = group.groups[0].copy();
        group = child;
    }
}

Filter filterOfGroup(const Filter::group& group, const wxString& section)
{
    Filter filter(section);
    filter.setFilters(group);
    return filter;
}

wxBEGIN_EVENT_TABLE(vnFilterEntryPanel, wxPanel)
    EVT_SIZE(vnFilterEntryPanel::winSize)
wxEND_EVENT_TABLE()

vnFilterEntryPanel::vnFilterEntryPanel(wxWindow* parent, const wxString& section)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL)
    , m_section(section)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
}

vnFilterEntryPanel::~vnFilterEntryPanel() = default;

void vnFilterEntryPanel::addEntry(vnFilterEntry* entry)
{
    if (entry)
    {
        entry->sizeTo(GetSize().x);
        m_entries.add(entry);
        m_slots.addSlot(entry->removeRequested.connect(new Slot_1_MemFunc<vnFilterEntryPanel, vnFilterEntry*>(
            &entry->removeRequested, this, &vnFilterEntryPanel::entryRemove)));
        m_slots.addSlot(entry->selectionToggled.connect(new Slot_2_MemFunc<vnFilterEntryPanel, vnFilterEntry*, bool>(
            &entry->selectionToggled, this, &vnFilterEntryPanel::entrySelected)));
    }

    for (wxStaticText* caption : m_captions)
        caption->Destroy();
    m_captions = Array<wxStaticText*>();
    // False keeps the entry windows alive: the sizer's items go, and the loop below adds the same
    // windows again.
    m_sizer->Clear(false);

    for (int i = 0; i < m_entries.getCount(); ++i)
    {
        if (i > 0)
        {
            auto* caption = new wxStaticText(this, wxID_ANY, "AND");
            caption->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
            wxFont font = GetFont();
            font.SetPointSize(font.GetPointSize() - 1);
            caption->SetFont(font);
            m_sizer->Add(caption, 0, wxALIGN_CENTER_HORIZONTAL | wxRIGHT, kGap);
            m_captions.add(caption);
        }
        m_sizer->Add(m_entries[i], 0, wxEXPAND | wxRIGHT, kGap);
    }
    m_sizer->AddSpacer(kBottomSpace);
    SetSizer(m_sizer, false);
    checkSize();
    entriesChanged.emit();
}

void vnFilterEntryPanel::entryRemove(vnFilterEntry* entry)
{
    postRemoval(this, entry);
}

void vnFilterEntryPanel::removeAll()
{
    // Posting leaves m_entries unchanged while the loop walks it; removing at once would shift the
    // entries under it.
    for (vnFilterEntry* entry : m_entries)
        postRemoval(this, entry);
    m_anchor = nullptr;
}

void vnFilterEntryPanel::entryRemoveImmediate(vnFilterEntry* entry)
{
    for (int i = 0; i < m_entries.getCount(); ++i)
        if (m_entries[i] == entry)
        {
            // Unlisted before it is destroyed: the calls below go through m_entries and would
            // otherwise touch a dead window.
            m_entries.removeAt(i);
            if (m_anchor == entry)
                m_anchor = nullptr;
            entry->Destroy();
            break;
        }
    addEntry(nullptr);
    checkSize();
    const Array<vnFilterEntry*> selected = getSelected();
    if (selected.isEmpty())
        m_anchor = nullptr;
    selectionChanged.emit(selected);
    entriesChanged.emit();
}

Array<vnFilterEntry*> vnFilterEntryPanel::getSelected() const
{
    Array<vnFilterEntry*> selected;
    for (vnFilterEntry* entry : m_entries)
        if (entry->isSelected())
            selected.add(entry);
    return selected;
}

void vnFilterEntryPanel::entrySelected(vnFilterEntry* entry, bool selected)
{
    int clicked = -1;
    int anchor = -1;
    for (int i = 0; i < m_entries.getCount(); ++i)
    {
        if (m_entries[i] == entry)
            clicked = i;
        if (m_entries[i] == m_anchor)
            anchor = i;
    }

    // select emits nothing, so changing other entries here doesn't come back to this method. With
    // the anchor at 1 and a Shift-click on 4, entries 1 to 3 take the new state of 4, which its
    // own click has already set; a Shift-click that deselects 4 deselects them too.
    if (entry->clickedWithCommand())
    {
        // Toggles the one entry, already done by its click.
    }
    else if (entry->clickedWithShift() && anchor >= 0)
    {
        // Shift-click on the anchor itself is a range of one: the click toggled it.
        for (int i = std::min(anchor, clicked); i < std::max(anchor, clicked); ++i)
            m_entries[i]->select(selected);
    }
    else if (selected)
    {
        // A plain click that switched its entry off doesn't get here, so other selected entries
        // stay selected.
        for (vnFilterEntry* other : m_entries)
            if (other != entry && other->isSelected())
                other->select(false);
    }

    const Array<vnFilterEntry*> now = getSelected();
    selectionChanged.emit(now);
    // Set after the signal, so a receiver that calls getAnchor still gets the previous anchor.
    // Ctrl-clicks move the anchor too.
    m_anchor = now.isEmpty() ? nullptr : entry;
}

// Entries are sized first because their height depends on the width. Two entries of 40 and 24
// pixels with one caption of 15 give 30 + 43 + 27 + 18 = 118.
void vnFilterEntryPanel::checkSize()
{
    const wxSize size = GetSize();
    m_lastSize = size;
    int height = kBottomSpace;
    for (vnFilterEntry* entry : m_entries)
    {
        entry->sizeTo(size.x);
        height += entry->GetSize().y + kGap;
    }
    if (!m_captions.isEmpty())
        height += m_captions.getCount() * (m_captions[0]->GetSize().y + kGap);

    // Stored before SetSize, because the size event can arrive during that call and winSize would
    // otherwise run checkSize again.
    m_lastSize = wxSize(size.x, height);
    SetSize(size.x, height);
    if (wxWindow* parent = GetParent())
        parent->SetVirtualSize(size.x, height);
    Layout();
}

void vnFilterEntryPanel::winSize(wxSizeEvent& event)
{
    // Only a change from outside: checkSize's own resizing comes back here too.
    if (event.GetSize() != m_lastSize)
        checkSize();
}

void vnFilterEntryPanel::getFilter(Filter& filter) const
{
    Filter::group root;
    root.section = m_section;
    root.type = Filter::GROUP_AND;
    for (const vnFilterEntry* entry : m_entries)
    {
        Filter copy(m_section);
        copy.load(entry->getFilter().save());
        Filter::group part;
        copy.getFilters(part);
        // The entry's root goes in whole and uncollapsed: even a single entry OR{a, b} gives
        // AND{OR{a, b}}. An empty panel gives an AND group with nothing in it.
        root.groups.add(part);
    }
    filter.setFilters(root);
}

void vnFilterEntryPanel::selectedProcess(Filter::group_type_e type)
{
    const Array<vnFilterEntry*> selected = getSelected();
    if (selected.isEmpty())
        return;
    // With several entries selected, NOT wraps them all in a new NOT group, even those that are
    // NOT groups already. On a single entry, NOT applied twice leads back to the start: AND{a}
    // becomes NOT{AND{a}}, then AND{AND{a}}, which collapses to AND{a}.
    const bool notToggle = type == Filter::GROUP_NOT && selected.getCount() == 1;

    Filter::group combined;
    combined.type = type;
    for (const vnFilterEntry* entry : selected)
    {
        Filter::group root = rootOf(entry);
        if (notToggle && root.type == Filter::GROUP_NOT)
        {
            // The negation goes, and with it nothing else: entries the NOT group held
            // beside its subgroups stay with them.
            combined.type = Filter::GROUP_AND;
            combined.section = root.section;
            combined.filters = root.filters;
            combined.groups = root.groups;
        }
        else
            combined.groups.add(root);
    }
    // For AND or OR on a single entry, the wrapper just added has one child and collapses away, so
    // the entry keeps its condition.
    collapseGroup(combined);

    // The first entry is reused and so keeps its place and its selection. The others stay listed
    // until their posted removals run, and each removal emits entriesChanged again.
    selected[0]->setFilter(filterOfGroup(combined, m_section));
    for (int i = 1; i < selected.getCount(); ++i)
        postRemoval(this, selected[i]);
    entriesChanged.emit();
    checkSize();
}

vnFilterEntry* vnFilterEntryPanel::createEntry(const Filter::group& root, bool selected)
{
    auto* entry = new vnFilterEntry(this, filterOfGroup(root, m_section));
    if (selected)
        entry->select(true);
    addEntry(entry);
    return entry;
}

// The parts end up under the panel's AND, whatever joined them before: OR{AND{a}, AND{b}} becomes
// two entries that must both hold.
void vnFilterEntryPanel::selectedUngroup()
{
    const Array<vnFilterEntry*> selected = getSelected();
    if (!selected.isEmpty())
    {
        vnFilterEntry* split = selected[0];
        Filter::group root = rootOf(split);
        // Without this, a wrapper around one subgroup would count as a single part and not be
        // split.
        collapseGroup(root);

        // Entries the group holds beside its subgroups become a part of their own (under
        // the group's type), so splitting never loses a condition.
        Array<Filter::group> parts;
        if (!root.filters.isEmpty())
        {
            Filter::group own;
            own.section = root.section;
            own.type = root.type == Filter::GROUP_NOT ? Filter::GROUP_AND : root.type;
            own.filters = root.filters;
            parts.add(own);
        }
        for (const Filter::group& child : root.groups)
            parts.add(child);

        // An entry with conditions but no subgroups, such as AND{a, b}, is one part and stays
        // whole.
        if (parts.getCount() > 1)
        {
            for (const Filter::group& part : parts)
                createEntry(part, true);
            postRemoval(this, split);
        }
    }
    entriesChanged.emit();
}
