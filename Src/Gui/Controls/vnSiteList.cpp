/*
 * Fills a report grid from the interfaces registered in SiteInterfaceManager and turns the grid's
 * events into signals that carry a site id. Column 0 is the link from a row back to its site:
 * fill() writes the id there as text, and siteIdOfRow() parses it again for the event handlers and
 * for the search by name. Rows of unwanted sites are added and then hidden, not left out. A list
 * that respects the hidden flag refills on ImportOptions::m_sigHiddenChanged, so its slot has to
 * be disconnected before the panel goes away.
 */
#include "Gui/Controls/vnSiteList.h"

#include <utility>

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/thread.h>

#include "Core/Settings/ImportOptions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

wxBEGIN_EVENT_TABLE(vnSiteList, wxPanel)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, vnSiteList::lstSelected)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, vnSiteList::lstActivated)
    EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, vnSiteList::lstRightClick)
wxEND_EVENT_TABLE()

vnSiteList::vnSiteList(wxWindow* parent, wxWindowID id, bool includeHidden, bool autoImportOnly)
    : vnSiteList(parent, id, includeHidden,
                 autoImportOnly ? std::function<bool(SiteInterface*)>(
                                      [](SiteInterface* site) { return site->supportsAutoImport(); })
                                : std::function<bool(SiteInterface*)>())
{
}

vnSiteList::vnSiteList(wxWindow* parent, wxWindowID id, bool includeHidden,
                       std::function<bool(SiteInterface*)> listed)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE)
    , m_includeHidden(includeHidden)
    , m_listed(std::move(listed))
{
    m_grid = new vnReportCtrl(this, "{RPT-SiteList}", wxID_ANY,
                              wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_grid->addColumn("id_site", "", 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_CENTER,
                      false);
    m_grid->addColumn(" ", "Poker Site / Network", 20, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_CENTER,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_grid->addColumn("Poker Network", "Poker Site / Network", 100, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_CENTER, true);
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);

    // With hidden sites included, the rows do not depend on the flag, so no slot is needed.
    if (!m_includeHidden)
    {
        m_slots.addSlot(ImportOptions::m_sigHiddenChanged.connect(new Slot_2_MemFunc<vnSiteList, int, bool>(
            &ImportOptions::m_sigHiddenChanged, this, &vnSiteList::siteHiddenChanged)));
    }
    fill();

    m_grid->SetSize(10, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 0);
    SetSizerAndFit(sizer);
}

vnSiteList::~vnSiteList()
{
    // The signal is a static member and outlives the panel, while the slot refers to this object.
    m_slots.disconnectAll();
}

void vnSiteList::siteHiddenChanged(int, bool)
{
    if (!wxThread::IsMain())
    {
        // The grid may only be touched on the GUI thread. CallAfter queues the refill as a pending
        // event of this panel, and wxWidgets discards such events when the panel is destroyed
        // first.
        CallAfter([this] { fill(); });
        return;
    }
    fill();
}

void vnSiteList::fill()
{
    Freeze();
    m_grid->clear();
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        const int siteId = site->getSiteID();
        const wxString name = site->getSiteDisplayName();
        // The row takes the manager's index as its id even if it is hidden below, so ids run from
        // 0 to count - 1 without gaps.
        m_grid->addRow(i);
        m_grid->setData(i, 0, wxString::Format("%d", siteId));
        m_grid->setData(i, 1, wxString::Format("{IMG:Icons/site_%d.png:55}", siteId), name, name);
        m_grid->setData(i, 2, name, wxString(), wxString());
        bool hide = false;
        // The hidden flag counts only when m_includeHidden is false. Sites that get past it are
        // put to the predicate, and an empty predicate lets them through.
        if (!m_includeHidden && ImportOptions::hidden(siteId))
            hide = true;
        else if (m_listed && !m_listed(site))
            hide = true;
        if (hide)
            m_grid->showRowID(i, false, false);
    }
    m_grid->recalcSize();
    m_grid->setActiveRow(0, true, false, false);
    Thaw();
}

// Answers 0 for a negative row, which is how "no active row" arrives here, and for a cell whose
// text is not a number. The row is tested first, so the grid is not asked for a negative one.
int vnSiteList::siteIdOfRow(int row)
{
    long id = 0;
    if (row < 0 || !m_grid->getDataIndex(row, 0).ToLong(&id))
        return 0;
    return static_cast<int>(id);
}

int vnSiteList::getActiveSiteId()
{
    return siteIdOfRow(m_grid->getActiveRow());
}

void vnSiteList::selectSite(const wxString& text)
{
    // The grid shows only the display name, so each row's id is resolved to its interface to reach
    // the abbreviation and site name. The comparison is case-sensitive.
    for (int row = 0; row < m_grid->getRowCount(); ++row)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteIdOfRow(row));
        if (!site)
            continue;
        if (site->getSiteAbbr() == text || site->getSiteName() == text)
        {
            m_grid->setActiveRow(row, true, false, false);
            m_grid->Refresh();
            return;
        }
    }
}

void vnSiteList::lstSelected(wxListEvent& event)
{
    sigSelected.emit(siteIdOfRow(static_cast<int>(event.GetIndex())));
}

void vnSiteList::lstActivated(wxListEvent& event)
{
    sigActivated.emit(siteIdOfRow(static_cast<int>(event.GetIndex())));
}

void vnSiteList::lstRightClick(wxListEvent& event)
{
    sigRightClicked.emit(siteIdOfRow(static_cast<int>(event.GetIndex())));
}
