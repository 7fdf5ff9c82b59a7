/*
 * Turns catalogue records into controls on demand and moves the user between the pages. The
 * constructor lays out the panel, loads the catalogue and lists its top-level pages; a row change
 * or a clicked page link then ends in loadPage, which has getPage build the vnFilterPage if
 * needed, shows it and pushes it on m_history. The last entry of m_history is the page on show,
 * and the Back caption follows the entry before it. The entries point into m_pages, so that array
 * must not be refilled or resized once a page has been shown. getFilters and reset work on the
 * built pages alone.
 */
#include "Filters/Panels/vnFilterPanelAddFilter.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "Core/FontManager.h"
#include "Core/StringFunctions.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItem.h"
#include "Filters/Panels/vnFilterItemHands.h"
#include "Filters/Panels/vnFilterItemPageLink.h"
#include "Filters/Panels/vnFilterItemSites.h"
#include "Filters/Panels/vnFilterItemValues.h"
#include "Filters/Panels/vnFilterPage.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnScrollContainer.h"

namespace
{
enum
{
    ID_BACK = 9385,
    ID_SAVE = 9386,
};

// The constructor picks with row % 7, so the number of names here and that 7 have to agree; row 7
// starts again with the first icon.
const char* const kIcons[] = {"filters-gamedetails.png", "filters-handdetails.png", "filters-sessiondetails.png",
                              "filters-handvalues.png",  "filters-boardtexture.png", "filters-actions.png",
                              "filters-cyan.png"};

wxString withTabs(const wxString& text)
{
    return wxReplace(text, "\\t", "\t");
}

// A caption on a button: "&" would mark a mnemonic.
wxString buttonText(const wxString& caption)
{
    return wxReplace(caption, "&", "&&");
}

// The item control of a catalogue item, by its type.
vnFilterItem* makeItem(vnFilterGroup* group, const vnFilterPanelAddFilter::item_info& record, const wxString& label,
                       const wxString& linkCaption)
{
    const wxString& type = record.type;
    // "Date-Between" loses its 8-character ending and gives base "Date" with between set. A base
    // not listed below gets a plain vnFilterItem.
    const bool between = type.EndsWith("-Between");
    const wxString base = between ? type.Left(type.length() - 8) : type;
    if (type == "PageLink")
        return new vnFilterItemPageLink(group, linkCaption.IsEmpty() ? label : linkCaption, record.ref);
    if (base == "Date")
        return new vnFilterItemDate(group, label, between);
    if (base == "Time")
        return new vnFilterItemTime(group, label, between);
    if (base == "Spinner")
        return new vnFilterItemSpinner(group, label, between);
    if (base == "SpinnerDouble")
        return new vnFilterItemSpinnerDouble(group, label, between);
    if (base == "DropDown")
        return new vnFilterItemDropDown(group, label, between);
    return new vnFilterItem(group, label, false);
}

// The specialised items of a trigger; false when the trigger names none.
bool createTriggered(vnFilterGroup* group, const wxString& trigger)
{
    // Stakes and blinds triggers carry an argument: the text after the first hyphen goes to
    // create, so "Game Details/Stakes-X" passes "X".
    if (trigger == "Game Details/Sites")
        vnFilterItemSites::create(group);
    else if (trigger == "Hand Values/Hole Cards - Holdem")
        vnFilterItemHoldemHands::create(group);
    else if (trigger == "Hand Values/Hole Cards - Omaha Hi")
        vnFilterItemOmahaHands::create(group, "Omaha Hi");
    else if (trigger == "Hand Values/Hole Cards - Omaha Hi/Lo")
        vnFilterItemOmahaHands::create(group, "Omaha Hi/Lo");
    else if (trigger == "Hand Details/Tagged")
        vnFilterItemTagsHand::create(group);
    else if (trigger.StartsWith("Game Details/Stakes-"))
        vnFilterItemStakesBlinds::create(group, vnFilterItemStakesBlinds::TYPE_STAKES, trigger.AfterFirst('-'));
    else if (trigger.StartsWith("Game Details/Blinds-"))
        vnFilterItemStakesBlinds::create(group, vnFilterItemStakesBlinds::TYPE_BLINDS, trigger.AfterFirst('-'));
    else if (trigger.StartsWith("Game Details/Tournament Descriptions"))
        vnFilterItemTourneyDesc::create(group);
    else
        return false;
    return true;
}
} // namespace

wxBEGIN_EVENT_TABLE(vnFilterPanelAddFilter, wxPanel)
    EVT_BUTTON(ID_BACK, vnFilterPanelAddFilter::btnBack)
    EVT_BUTTON(ID_SAVE, vnFilterPanelAddFilter::btnSave)
wxEND_EVENT_TABLE()

vnFilterPanelAddFilter::vnFilterPanelAddFilter(wxWindow* parent, int id, const wxString& section)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
    , m_section(section)
{
    m_back = new wxButton(this, ID_BACK, "< Cancel");
    auto* save = new wxButton(this, ID_SAVE, "Add to Filter");
    auto* filterBy = new wxStaticBox(this, wxID_ANY, "Filter By:");
    m_pageBox = new wxStaticBox(this, wxID_ANY, wxString());
    const wxFont boxFont = filterBy->GetFont();
    const wxFont bold = FontManager::inst().getFont(boxFont.GetPointSize(), boxFont.GetFamily(), boxFont.GetStyle(), 700,
                                                    boxFont.GetUnderlined(), boxFont.GetFaceName());
    filterBy->SetFont(bold);
    m_pageBox->SetFont(bold);

    m_grid = new vnReportCtrl(filterBy, wxString(), wxID_ANY,
                              wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_grid->addColumn("Icon", "Icon", 50, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_grid->addColumn("Filters", "Filters", 100, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_CENTER, true);
    m_grid->showHeader(false);
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    m_grid->drawAlternatingColors(false);
    m_grid->SetMinSize(wxSize(205, 100));
    // Both signals end in rptChanged, which starts a new history, so either one leads from a
    // linked page back to the row's own page.
    m_slots.addSlot(m_grid->sigRowChanged.connect(
        new Slot_1_MemFunc<vnFilterPanelAddFilter, int>(&m_grid->sigRowChanged, this, &vnFilterPanelAddFilter::rptChanged)));
    m_slots.addSlot(m_grid->sigActiveRowClicked.connect(new Slot_1_MemFunc<vnFilterPanelAddFilter, int>(
        &m_grid->sigActiveRowClicked, this, &vnFilterPanelAddFilter::rptChanged)));

    m_scroll = new vnScrollContainer(m_pageBox, 4, false, wxString());

    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* listBox = new wxStaticBoxSizer(filterBy, wxVERTICAL);
    listBox->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    main->Add(listBox, 0, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_back, 0, wxEXPAND | wxALL, 3);
    buttons->AddStretchSpacer(1);
    buttons->Add(save, 0, wxEXPAND | wxALL, 3);
    right->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* pageSizer = new wxStaticBoxSizer(m_pageBox, wxVERTICAL);
    pageSizer->Add(m_scroll, 1, wxEXPAND | wxALL, 3);
    right->Add(pageSizer, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    main->Add(right, 1, wxEXPAND, 0);
    SetSizer(main);

    // Without a catalogue the panel stays up with an empty list; the history is then empty too,
    // and the Back button emits signal_cancel.
    if (!load())
        return;
    int row = 0;
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        const page_info& page = m_pages[i];
        // A page with a slash in its name gets no row, though a page link can still open it. That
        // is why row is counted apart from i.
        if (page.name.Contains("/"))
            continue;
        m_grid->addRow(row, -1);
        m_grid->setDataIndex(row, 0, wxString("{IMG:Icons/") + kIcons[row % 7] + "}");
        // The page's name travels as the cell's sort value, and rptChanged reads it back from
        // there to find the page; the display text is only for the eye.
        m_grid->setDataIndex(row, 1, page.display, page.name);
        if ((page.cashonly && m_section != "Cash") || (page.tourneyonly && m_section != "Tournament"))
            m_grid->showRowID(row, false, false);
        ++row;
    }
    if (row > 0)
    {
        m_grid->recalcSize();
        m_grid->setActiveRow(0, true, false, false);
        // The grid tells its owner of a changed row only for the user's choices.
        if (m_history.isEmpty() && m_grid->getActiveRow() >= 0)
            rptChanged(m_grid->getActiveRow());
    }
}

vnFilterPanelAddFilter::~vnFilterPanelAddFilter()
{
    // Done while the grid and the link items, which are child windows, still exist, so no signal
    // can reach a panel that is partly destroyed.
    m_slots.disconnectAll();
}

// A record with both flags set suits no section, since one demands "Cash" and the other rules it
// out.
bool vnFilterPanelAddFilter::suits(bool cashonly, bool tourneyonly) const
{
    if (cashonly && m_section != "Cash")
        return false;
    if (tourneyonly && m_section == "Cash")
        return false;
    return true;
}

// Several records may share a name: the first one that suits the section is taken, and null means
// there is none. With create false the record may come back with a null control. buildPage relies
// on that to read a link's caption; building the target there would make two pages that link to
// each other build one another without end, because control is set only when a page is finished.
vnFilterPanelAddFilter::page_info* vnFilterPanelAddFilter::getPage(const wxString& name, bool create)
{
    for (page_info& page : m_pages)
    {
        if (page.name != name || !suits(page.cashonly, page.tourneyonly))
            continue;
        if (create && !page.control)
            buildPage(page);
        return &page;
    }
    return nullptr;
}

void vnFilterPanelAddFilter::buildPage(page_info& record)
{
    wxBusyCursor busy;
    Freeze();
    // The page gets the section as its name, not the catalogue's page name; its populateFilter
    // writes that name into the group it makes.
    auto* page = new vnFilterPage(m_scroll, wxID_ANY, m_section);
    page->setExclusive(record.exclusive);
    page->setType(record.filtertype);
    for (const group_info& groupRecord : record.groups)
    {
        if (!suits(groupRecord.cashonly, groupRecord.tourneyonly))
            continue;
        auto* group = new vnFilterGroup(page, wxID_ANY, m_section);
        if (!groupRecord.name.IsEmpty())
            group->addFilterItem(new vnFilterItemHeader(group, groupRecord.name));
        // A group with a trigger takes its items from createTriggered alone, and its own item
        // records are not read.
        if (!groupRecord.trigger.IsEmpty())
            createTriggered(group, groupRecord.trigger);
        else
            for (const item_info& itemRecord : groupRecord.items)
            {
                if (!suits(itemRecord.cashonly, itemRecord.tourneyonly))
                    continue;
                // A link shows the display text of its target. If no page of that name suits the
                // section, the caption stays empty and makeItem falls back to the item's own name.
                wxString caption;
                if (itemRecord.type == "PageLink")
                    if (page_info* target = getPage(itemRecord.ref, false))
                        caption = target->display;
                vnFilterItem* item = makeItem(group, itemRecord, withTabs(itemRecord.name), caption);
                if (auto* link = wxDynamicCast(item, vnFilterItemPageLink))
                    m_slots.addSlot(link->signal_clicked.connect(new Slot_1_MemFunc<vnFilterPanelAddFilter, vnFilterItemPageLink*>(
                        &link->signal_clicked, this, &vnFilterPanelAddFilter::fiPageLink)));
                // An exclusive group makes each of its items exclusive, whatever the item's own
                // flag says.
                item->setExclusive(itemRecord.exclusive || groupRecord.exclusive);
                item->setMinMax(withTabs(itemRecord.minmax));
                item->setDefaults(withTabs(itemRecord.defaults));
                item->useOnOff(itemRecord.onoff);
                item->setFilter(itemRecord.filter, Array<wxString>());
                item->setDescription(itemRecord.desc);
                item->setOverride(itemRecord.override);
                group->addFilterItem(item);
            }
        group->setID(groupRecord.id);
        group->setLinkedTo(groupRecord.linkedto);
        group->setFilterLink(groupRecord.filterlink);
        // The group joins the page after its items are in, because addFilterGroup fits the page to
        // its content.
        page->addFilterGroup(group, groupRecord.explanation);
    }
    // A new page starts hidden, as another may still be on show; loadPage makes it visible.
    page->Hide();
    record.control = page;
    Thaw();
}

void vnFilterPanelAddFilter::setBackLabel(const wxString& caption)
{
    m_back->SetLabel(caption);
    m_back->SetSize(m_back->GetBestSize());
    Layout();
}

// Shows the named page, building it if needed; an unknown name changes nothing. With push the page
// becomes the new last history entry and Back is captioned with the page it replaces. goBack
// passes false because its target is already in the history and it sets the caption itself.
void vnFilterPanelAddFilter::loadPage(const wxString& name, bool push, vnFilterItemPageLink* link)
{
    page_info* page = getPage(name, true);
    if (!page)
        return;
    Freeze();
    // The link is handed its target's control the first time it is followed, since the target may
    // not have been built before.
    if (link && !link->getPage())
        link->setPage(page->control);
    // Must come before the page is added, while the last entry is still the one on show. Hiding
    // before Show also means that a link to the page already on show leaves it visible.
    if (push && !m_history.isEmpty())
    {
        page_info* shown = m_history[m_history.getCount() - 1];
        shown->control->Hide();
        setBackLabel("< " + buttonText(shown->display));
    }
    page->control->Show();
    page->control->SetFocus();
    m_scroll->setControl(page->control);
    m_pageBox->SetLabel(page->display);
    if (push)
        m_history.add(page);
    Thaw();
}

void vnFilterPanelAddFilter::rptChanged(int row)
{
    if (row < 0 || row >= m_grid->getRowCount())
        return;
    const wxString name = m_grid->getSortDataIndex(row, 1);
    if (name.IsEmpty())
        return;
    Freeze();
    // The page on show is known only through the history, so it is hidden before the history is
    // dropped. With the history empty, loadPage finds no previous page and leaves the caption at
    // "< Cancel".
    if (!m_history.isEmpty())
        m_history[m_history.getCount() - 1]->control->Hide();
    setBackLabel("< Cancel");
    m_history = Array<page_info*>();
    loadPage(name, true);
    Thaw();
}

void vnFilterPanelAddFilter::fiPageLink(vnFilterItemPageLink* link)
{
    loadPage(link->getPageRef(), true, link);
}

// Needs at least two history entries, which btnBack and reset check before calling. With A, B, C
// visited, C is removed and hidden, B is shown without being pushed again, and Back then names A.
void vnFilterPanelAddFilter::goBack()
{
    page_info* last = m_history[m_history.getCount() - 1];
    m_history.removeAt(m_history.getCount() - 1);
    last->control->Hide();
    loadPage(m_history[m_history.getCount() - 1]->name, false);
    Freeze();
    // One entry left means there is no page to go back to, so the next press of the button
    // cancels.
    if (m_history.getCount() == 1)
        setBackLabel("< Cancel");
    else
        setBackLabel("< " + buttonText(m_history[m_history.getCount() - 2]->display));
    Thaw();
}

void vnFilterPanelAddFilter::btnBack(wxCommandEvent&)
{
    if (m_history.getCount() > 1)
        goBack();
    else
        signal_cancel.emit();
}

void vnFilterPanelAddFilter::btnSave(wxCommandEvent&)
{
    signal_save.emit();
}

// Joins the pages with AND, while each page's own AND, OR or NOT stays inside its wrapper. A page
// that was never opened has no control and adds nothing.
void vnFilterPanelAddFilter::getFilters(Filter& filter)
{
    Filter::group root;
    root.section = m_section;
    root.type = Filter::GROUP_AND;
    for (page_info& page : m_pages)
    {
        if (!page.control)
            continue;
        Filter::group wrapper;
        wrapper.type = Filter::GROUP_AND;
        page.control->populateFilter(wrapper);
        // The page adds its group to the wrapper only when it has content, so an empty wrapper
        // tells that nothing was chosen there.
        if (!wrapper.isEmpty())
            root.groups.add(wrapper);
    }
    // Set even when no page gave anything, in which case the filter receives a root without
    // groups.
    filter.setFilters(root);
}

void vnFilterPanelAddFilter::reset()
{
    // Walks back to the first page visited, so that the page on show, the history and the Back
    // caption agree. The loop below then clears the choices of all built pages, not just those
    // visited last, and keeps their controls.
    while (m_history.getCount() >= 2)
        goBack();
    for (page_info& page : m_pages)
        if (page.control)
            page.control->reset();
}
