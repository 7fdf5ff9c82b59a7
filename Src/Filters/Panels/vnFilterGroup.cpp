/*
 * Keeps a set of filter items in a valid combination and turns the chosen ones into filter groups.
 * Item changes arrive in itemActivated, which settles exclusive items against ordinary ones while
 * m_busy blocks the notifications this causes, and then emits the group's own signal_activated. An
 * optional header has to be added first; it then sits at index 0, firstItem steps over it, and its
 * enabled state decides whether the group counts as active. populateFilter and getSelectedString
 * read the settled state.
 */
#include "Filters/Panels/vnFilterGroup.h"

#include <wx/sizer.h>
#include <wx/statline.h>

#include "Core/Log.h"
#include "Filters/Panels/vnFilterItem.h"
#include "Filters/Panels/vnFilterItemValues.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnFilterGroup, wxPanel);

// The dynamic class macro needs this constructor. m_sizer stays null here, so addFilterItem needs
// a group made by the other one.
vnFilterGroup::vnFilterGroup() = default;

vnFilterGroup::vnFilterGroup(wxWindow* page, int id, const wxString& name)
    : wxPanel(page, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE,
              "panel")
    , m_name(name)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
}

vnFilterGroup::~vnFilterGroup()
{
    // The items are child windows, destroyed later by the window base class; disconnected first,
    // they can't notify a half-destroyed group.
    m_slots.disconnectAll();
    m_populator = SmartPointer<vnFilterGroupPopulator>();
}

void vnFilterGroup::addFilterItem(vnFilterItem* item)
{
    if (m_items.isEmpty() && wxDynamicCast(item, vnFilterItemHeader))
        m_hasHeader = true;
    // The first exclusive choice ("All ...") is the group's starting state.
    if (item->isExclusive() && m_items.getCount() == (m_hasHeader && m_items.getCount() > 0 ? 1 : 0))
        item->setActive(true);
    const bool first = m_items.isEmpty();
    m_items.add(item);
    // Connected after the starting state is set, so that activation doesn't reach itemActivated.
    m_slots.addSlot(item->signal_activated.connect(new Slot_1_MemFunc<vnFilterGroup, vnFilterItem*>(
        &item->signal_activated, this, &vnFilterGroup::itemActivated)));
    if (!first)
    {
        m_sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"),
                     0, wxEXPAND, 0);
        if (m_hasHeader)
            item->setItemHeader(static_cast<vnFilterItemHeader*>(m_items[0]));
    }
    m_sizer->Add(item, 0, wxEXPAND, 0);
    Fit();
    Layout();
}

void vnFilterGroup::itemActivated(vnFilterItem* item)
{
    if (m_busy)
        return;
    const int start = firstItem();
    const int count = m_items.getCount();
    if (!item)
    {
        // A null item names nothing to settle: if no item after index 0 is active, the first
        // exclusive one becomes the choice. The loops start at 1, so a header is expected at index
        // 0.
        bool any = false;
        for (int i = 1; i < count && !any; ++i)
            any = m_items[i]->isActive();
        if (!any)
            for (int i = 1; i < count; ++i)
                if (m_items[i]->isExclusive())
                {
                    m_items[i]->setActive(true);
                    break;
                }
        signal_activated.emit(this);
        return;
    }
    m_busy = true;
    if (item->isExclusive())
    {
        // An exclusive item that goes on clears all others. One that goes off is switched back on
        // if the group has ordinary items, active or not. Among exclusive items alone it stays
        // off, and the header, if there is one, is disabled with it.
        bool ordinary = false;
        for (int i = start; i < count && !ordinary; ++i)
            ordinary = m_items[i] != item && !m_items[i]->isExclusive();
        if (item->isActive())
        {
            for (int i = start; i < count; ++i)
                if (m_items[i] != item)
                    m_items[i]->setActive(false);
        }
        else if (ordinary)
            item->setActive(true);
        else if (m_hasHeader)
            static_cast<vnFilterItemHeader*>(m_items[0])->setEnabled(false);
    }
    else if (item->isActive())
    {
        for (int i = start; i < count; ++i)
            if (m_items[i]->isExclusive())
                m_items[i]->setActive(false);
    }
    else
    {
        // With an exclusive "All" and ordinary A and B, switching off A while B is on changes
        // nothing more; switching off B as well brings "All" back.
        bool any = false;
        for (int i = start; i < count && !any; ++i)
            any = m_items[i]->isActive();
        if (!any)
            for (int i = start; i < count; ++i)
                if (m_items[i]->isExclusive())
                {
                    m_items[i]->setActive(true);
                    break;
                }
    }
    // Cleared before the signal, so that item changes made by a receiver are settled as usual.
    m_busy = false;
    signal_activated.emit(this);
}

Array<vnFilterItem*> vnFilterGroup::getFilterItems() const
{
    Array<vnFilterItem*> items;
    for (vnFilterItem* item : m_items)
        items.add(item);
    return items;
}

void vnFilterGroup::populateFilter(Filter::group& target)
{
    // A populator that returns false leaves the work to the items below.
    if (m_populator && m_populator->populateFilter(this, target))
        return;
    wxString prefix;
    if (m_hasHeader)
    {
        auto* header = static_cast<vnFilterItemHeader*>(m_items[0]);
        if (!header->isEnabled())
            return;
        prefix = header->getSelectedString() + " ";
    }
    Filter::group anyOf, allOf;
    anyOf.section = allOf.section = m_name;
    anyOf.type = Filter::GROUP_OR;
    allOf.type = Filter::GROUP_AND;
    // Active ordinary items A and B with an override item C give AND{OR{A, B}, AND{C}}; without C,
    // just OR{A, B} is added.
    for (int i = firstItem(); i < m_items.getCount(); ++i)
        if (m_items[i]->isActive())
            m_items[i]->populateFilter(m_items[i]->getOverride() ? allOf : anyOf);
    // The prefix is cleared after its first use: with the header text "Site", entries "X" and "Y"
    // become "Site X" and "Y". The OR entries come first, so an override entry gets the prefix
    // only when there are none.
    for (Filter::group* part : {&anyOf, &allOf})
        for (Filter::info& entry : part->filters)
        {
            logMessage("vnFilterGroup", "Adding prefix to: " + entry.description);
            entry.description = prefix + entry.description;
            prefix.clear();
            logMessage("vnFilterGroup", "Resulting in: " + entry.description);
        }
    if (!anyOf.isEmpty() && !allOf.isEmpty())
    {
        Filter::group both;
        both.section = m_name;
        both.type = Filter::GROUP_AND;
        both.groups.add(anyOf);
        both.groups.add(allOf);
        target.groups.add(both);
    }
    else if (!anyOf.isEmpty())
        target.groups.add(anyOf);
    else if (!allOf.isEmpty())
        target.groups.add(allOf);
}

wxString vnFilterGroup::getSelectedString()
{
    if (m_hasHeader && !static_cast<vnFilterItemHeader*>(m_items[0])->isEnabled())
        return wxString();
    Array<wxString> parts;
    for (int i = firstItem(); i < m_items.getCount(); ++i)
        if (m_items[i]->isActive())
            parts.add(m_items[i]->getSelectedString());
    return vnFilterJoin(parts, ", ", true);
}

bool vnFilterGroup::isActive()
{
    // The header alone answers, even when no item below it is active.
    if (m_hasHeader)
        return static_cast<vnFilterItemHeader*>(m_items[0])->isEnabled();
    for (vnFilterItem* item : m_items)
        if (item->isActive())
            return true;
    return false;
}

void vnFilterGroup::setActive(bool active)
{
    if (m_items.isEmpty())
        return;
    if (m_hasHeader)
    {
        static_cast<vnFilterItemHeader*>(m_items[0])->setEnabled(active);
        return;
    }
    if (active)
    {
        if (!isActive())
            m_items[0]->setActive(true);
        return;
    }
    // Switched off by its page (an exclusive page, or the group it depends on went off):
    // nothing of it stays chosen.
    // The group's own reaction would bring an exclusive choice back on: the changes are
    // made quietly and reported once.
    m_busy = true;
    for (vnFilterItem* item : m_items)
        if (item->isActive())
            item->setActive(false);
    m_busy = false;
    signal_activated.emit(this);
}

void vnFilterGroup::getLinkedValues(wxString* first, wxString* second, wxString* description)
{
    const int values = m_items.getCount() - firstItem();
    // A drop-down that is the group's single value item delivers both values. Otherwise the first
    // active item fills first and description while second is left alone, and with nothing active
    // all three keep what the caller put there.
    if (values == 1)
        if (auto* dropDown = wxDynamicCast(m_items[firstItem()], vnFilterItemDropDown))
        {
            dropDown->getValues(first, second);
            if (description)
                *description = dropDown->getSelectedString();
            return;
        }
    for (vnFilterItem* item : m_items)
        if (item->isActive())
        {
            const wxString selected = item->getSelectedString();
            if (first)
                *first = selected;
            if (description && description != first)
                *description = selected;
            return;
        }
}

void vnFilterGroup::reset()
{
    if (m_hasHeader)
        static_cast<vnFilterItemHeader*>(m_items[0])->setEnabled(false);
    const int start = firstItem();
    int exclusive = 0;
    for (int i = start; i < m_items.getCount(); ++i)
        if (m_items[i]->isExclusive())
            ++exclusive;
    // With exactly one exclusive item, the item at start is taken as the starting choice, and
    // clearing the others is left to itemActivated. With none or several, no single item stands
    // for the starting state, so each is told to go off.
    if (exclusive == 1 && start < m_items.getCount())
        m_items[start]->setActive(true);
    else
        for (int i = start; i < m_items.getCount(); ++i)
            m_items[i]->setActive(false);
}
