/*
 * Stacks filter groups on a page, keeps their on and off states consistent and turns the active
 * ones into one filter group. addFilterGroup connects each group's signal to groupActivated, which
 * applies the exclusive and link rules across m_groups. populateFilter later reads the active
 * groups in the order they were added and has prvProcessLinkedFilters fill the markers of linked
 * ones from the group they name.
 */
#include "Filters/Panels/vnFilterPage.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/StringFunctions.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItem.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnFilterPage, wxPanel);

vnFilterPage::vnFilterPage() = default;

vnFilterPage::vnFilterPage(wxWindow* parent, int id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
    , m_name(name)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
}

vnFilterPage::~vnFilterPage()
{
    // Runs before the base class destroys the child windows, so the groups' signals still exist
    // while the slots are taken off them.
    m_slots.disconnectAll();
}

void vnFilterPage::addFilterGroup(vnFilterGroup* group, const wxString& explanation)
{
    m_groups.add(group);
    m_slots.addSlot(group->signal_activated.connect(new Slot_1_MemFunc<vnFilterPage, vnFilterGroup*>(
        &group->signal_activated, this, &vnFilterPage::groupActivated)));
    if (m_groups.getCount() > 1)
        m_sizer->AddSpacer(20);
    m_sizer->Add(group, 0, wxEXPAND | wxALL, 0);
    if (!explanation.IsEmpty())
    {
        auto* text = new wxStaticText(this, wxID_ANY, explanation);
        wxFont font = text->GetFont();
        font.SetPointSize(font.GetPointSize() - 1);
        font.SetStyle(wxFONTSTYLE_ITALIC);
        text->SetFont(font);
        text->Wrap(350);
        m_sizer->AddSpacer(3);
        m_sizer->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    }
    SetSizerAndFit(m_sizer, false);
    Layout();
}

void vnFilterPage::groupActivated(vnFilterGroup* group)
{
    const bool active = group->isActive();
    // Exclusion comes before the link pass: the other way round it would switch off the linked
    // group that was just switched on.
    if (m_exclusive && active)
        for (vnFilterGroup* other : m_groups)
            if (other != group)
                other->setActive(false);
    // Without the empty test, a group with no link would match every other group that has no id.
    if (active && !group->getLinkedTo().IsEmpty())
        for (vnFilterGroup* other : m_groups)
            if (other != group && other->getID() == group->getLinkedTo())
                other->setActive(true);
    // If only A links to B, switching B off also switches A off, while switching A off leaves B
    // on.
    if (!active && !group->getID().IsEmpty())
        for (vnFilterGroup* other : m_groups)
            if (other != group && other->getLinkedTo() == group->getID())
                other->setActive(false);
}

void vnFilterPage::populateFilter(Filter::group& parent)
{
    Filter::group page;
    page.section = m_name;
    // Letter case is ignored, and text other than OR or NOT, empty included, gives AND.
    page.type = m_type.IsSameAs("OR", false)    ? Filter::GROUP_OR
                : m_type.IsSameAs("NOT", false) ? Filter::GROUP_NOT
                                                : Filter::GROUP_AND;
    for (vnFilterGroup* group : m_groups)
    {
        if (!group->isActive())
            continue;
        group->populateFilter(page);
        if (group->getLinkedTo().IsEmpty())
            continue;
        wxString value1, value2, label;
        for (vnFilterGroup* source : m_groups)
            if (source->getID() == group->getLinkedTo())
            {
                source->getLinkedValues(&value1, &value2, &label);
                break;
            }
        // Done before the next group is read, because the call covers all of the page collected so
        // far and would put this group's values into a later group's markers.
        prvProcessLinkedFilters(page, value1, value2, label);
    }
    if (!page.isEmpty())
        parent.groups.add(page);
}

wxString vnFilterPage::getSelectedString()
{
    Array<wxString> parts;
    for (vnFilterGroup* group : m_groups)
        parts.add(group->getSelectedString());
    return vnFilterJoin(parts, ", ", true);
}

void vnFilterPage::reset()
{
    for (vnFilterGroup* group : m_groups)
        group->reset();
}

void prvProcessLinkedFilters(Filter::group& group, const wxString& value1, const wxString& value2,
                             const wxString& label)
{
    wxString prefix = label;
    prefix.Trim(true).Trim(false);
    prefix += " ";
    for (Filter::info& entry : group.filters)
    {
        if (!entry.name.Contains("{link-"))
            continue;
        // With values 2 and 5, "{link-1} to {link-2}" becomes "2 to 5". The prefix is cleared
        // after the first such entry, so the label appears once at this level.
        entry.name = wxReplace(wxReplace(entry.name, "{link-1}", value1), "{link-2}", value2);
        entry.description = prefix + entry.description;
        prefix.clear();
    }
    for (Filter::group& sub : group.groups)
        prvProcessLinkedFilters(sub, value1, value2, prefix);
}
