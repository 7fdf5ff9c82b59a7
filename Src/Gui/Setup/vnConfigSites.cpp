/*
 * Builds a small wizard inside one setup page: a list of sites with yes/no switches, then the
 * configuration pages of each switched-on site, then the import options. The position is held in
 * two levels: currentIndex picks the container (-1 stands for the site list) and each container's
 * pageIndex picks its page. next() and prev() move through both levels and keep canNext and
 * canPrev in step with the position. Leaving the list with next() rebuilds all containers from the
 * switches, so changes made after going back take effect. The options panel writes the user's
 * choices straight into the public fields of the page, where they are read later.
 */
#include "Gui/Setup/vnConfigSites.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Setup/vnConfigPanelPrefSeat.h"
#include "Gui/Setup/vnConfigPanels.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// This reserved name takes the place of a site's display name and selects the import options in
// both vnSiteContainer and vnSiteItems, so no site may be displayed under it.
const wxString kImport = "IMPORT";

// Bold() returns a changed copy of the font, so the result has to be set on the label again.
wxStaticText* boldText(wxWindow* parent, const wxString& text)
{
    wxStaticText* label = new wxStaticText(parent, wxID_ANY, text);
    label->SetFont(label->GetFont().Bold());
    return label;
}

// The file name is built from the site's number, so site 7 loads Icons/site_7.png. A container
// whose site can't be found asks for number 0.
wxBitmap siteIcon(int siteId)
{
    return BitmapManager::inst().getBitmap(wxString::Format("Icons/site_%d.png", siteId));
}

// Repaints every image button at any depth below the window.
void repaintImageButtons(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (wxDynamicCast(child, vnImageButton))
            child->Refresh();
        // The recursion also descends into the image buttons themselves and ends at windows
        // without children.
        repaintImageButtons(child);
    }
}

// How many inner steps a container shows.
int stepsOf(vnConfigSites::vnSiteContainer* container)
{
    // The result is at least 1, because the container's constructor adds an empty page when it got
    // none. The numbering in next() relies on that.
    return container->pages.getCount();
}
} // namespace

// ---- the page ---------------------------------------------------------------------------

vnConfigSites::vnConfigSites(wxWindow* parent, vnSetupItemBase* item)
    : vnSetupConfigBase(parent, item)
{
    // The options panel writes this field only when the user picks another entry, so it has to
    // start with the active database.
    targetDatabase = ConnectionManager::inst()->getActiveDatabase();
    innerSizer = new wxBoxSizer(wxVERTICAL);
    siteList = createSiteList();
    innerSizer->Add(siteList, 1, wxEXPAND | wxALL, 10);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(innerSizer, 1, wxEXPAND);
    SetSizer(outer);
    Fit();
    const wxSize fitted = GetSize();
    // The fitted size counts only where it exceeds 750 by 560: a fitted 600 by 700 becomes 750 by
    // 700. The result is also the minimum, so the later pages get at least this room.
    const wxSize size(std::max(fitted.x, 750), std::max(fitted.y, 560));
    SetSize(size);
    SetMinSize(size);
    CentreOnParent(wxBOTH);
}

vnConfigSites::~vnConfigSites()
{
    // The sites' setters go before the panels and their items.
    slots.disconnectAll();
}

// Fills siteEntries along with the grid, so the order of the switches on screen is also the order
// of the containers and of getEnabledSites(). Calling it a second time would append every site
// again.
wxPanel* vnConfigSites::createSiteList()
{
    wxPanel* panel = new wxPanel(this, wxID_ANY);
    // Each site takes four cells (icon, name, switch, spacer), so twelve columns hold three sites.
    // Adding or dropping a cell per site means changing the column count too; with seven sites the
    // grid has three rows.
    wxFlexGridSizer* grid = new wxFlexGridSizer(12, 0, 0);
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        // Skipped sites get no entry at all, so an index into siteEntries is not an index into the
        // interface manager.
        if (!site || !site->supportsAutoImport())
            continue;
        wxStaticBitmap* icon = new wxStaticBitmap(panel, wxID_ANY, siteIcon(site->getSiteID()));
        wxStaticText* name = new wxStaticText(panel, wxID_ANY, site->getSiteDisplayName() + ":");
        vnImageToggleButton* yesNo = createYesNoSwitch(panel, site->autoStartSuggestion());
        // The pair borrows both pointers: the switch belongs to the panel as its child window, and
        // the site comes from the interface manager.
        siteEntries.add(std::make_pair(yesNo, site));
        grid->Add(icon, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(name, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        grid->Add(yesNo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        grid->AddSpacer(30);
    }
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(boldText(panel, "Select Sites"), 0, wxEXPAND | wxALL, 3);
    sizer->Add(new wxStaticLine(panel, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    sizer->Add(new wxStaticText(panel, wxID_ANY, "Which sites do you play on?"), 0, wxEXPAND | wxALL, 3);
    sizer->Add(grid, 1, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxLEFT, 10);
    sizer->Add(new wxStaticLine(panel, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    panel->SetSizer(sizer);
    return panel;
}

// Reads the switches themselves and not a stored copy, so it must be called while the page and its
// controls still exist.
Array<int> vnConfigSites::getEnabledSites() const
{
    Array<int> ids;
    for (int i = 0; i < siteEntries.getCount(); ++i)
        if (siteEntries[i].first->getValue())
            ids.add(siteEntries[i].second->getSiteID());
    return ids;
}

// Exactly the container at the index stays visible. An index of -1 matches none and hides them
// all, which prev() uses when it returns to the site list.
void vnConfigSites::showContainer(int index)
{
    for (int i = 0; i < containers.getCount(); ++i)
        containers[i]->Show(i == index);
}

// Only ever clears canNext; prev() is what sets it again. It needs currentIndex to name a
// container, so next() calls it after leaving -1. With one site and the options, canNext goes
// false at index 1, because the options have a single page and 0 >= 1 - 1.
void vnConfigSites::updateCanNext()
{
    if (currentIndex == containers.getCount() - 1)
    {
        vnSiteContainer* last = containers[currentIndex];
        if (last->pageIndex >= last->pages.getCount() - 1)
            canNext = false;
    }
}

void vnConfigSites::next()
{
    // Every way out of this method needs its own Thaw(), including the early return after a page
    // change; otherwise the page would stay frozen and stop repainting.
    Freeze();
    wxBusyCursor busy;
    siteList->Hide();
    bool fromList = false;
    if (currentIndex == -1)
    {
        // The pages are rebuilt from the sites' current settings each time.
        for (vnSiteContainer* container : containers)
        {
            innerSizer->Detach(container);
            // Destroying a child window deletes it at once, so the pointers in the array are dead
            // after this loop. The array is replaced before anything reads it again.
            container->Destroy();
        }
        containers = Array<vnSiteContainer*>();
        for (int i = 0; i < siteEntries.getCount(); ++i)
        {
            if (!siteEntries[i].first->getValue())
                continue;
            SiteInterface* site = siteEntries[i].second;
            // The site receives the page's slots here, so that connections it makes for its items
            // can be cut together when the page is destroyed.
            vnSiteContainer* container =
                new vnSiteContainer(this, site->getSiteDisplayName(), site->getConfigContainers(slots));
            containers.add(container);
            // The count is taken after the add, so it is 1 for the first container alone. The
            // options below follow the same test and start visible only when no site is switched
            // on.
            container->Show(containers.getCount() == 1);
            innerSizer->Add(container, 1, wxEXPAND | wxALL, 10);
        }
        // The options are appended whatever the switches say, so containers is never empty once
        // the list has been left. The empty array still yields one page, which counts as one step.
        vnSiteContainer* options = new vnSiteContainer(this, kImport, Array<SmartPointer<vnSiteConfigContainer>>());
        containers.add(options);
        options->Show(containers.getCount() == 1);
        innerSizer->Add(options, 1, wxEXPAND | wxALL, 10);
        int total = 0;
        for (vnSiteContainer* container : containers)
            total += stepsOf(container);
        // Steps are numbered across all containers, and the total must be known before any caption
        // is written. Two sites with 2 and 1 pages plus the options give a total of 4 and first
        // steps of 1, 3 and 4. The site list itself is not counted.
        int first = 1;
        for (vnSiteContainer* container : containers)
        {
            container->firstStep = first;
            container->totalSteps = total;
            container->updateSteps();
            first += stepsOf(container);
        }
        currentIndex = 0;
        fromList = true;
    }
    else
    {
        vnSiteContainer* shown = containers[currentIndex];
        // Inner pages come first; the container changes only from its last page. Likewise prev()
        // leaves a container only from its first page. A container entered again therefore still
        // stands on the right page: the first when coming from before, the last when coming from
        // behind.
        if (shown->pageIndex < shown->pages.getCount() - 1)
        {
            shown->pageIndex += 1;
            for (int i = 0; i < shown->pages.getCount(); ++i)
                shown->pages[i]->Show(i == shown->pageIndex);
            shown->updateSteps();
            // The buttons of the page just shown lie at varying depths inside its panels, so the
            // whole container is searched.
            repaintImageButtons(shown);
            updateCanNext();
            Layout();
            Thaw();
            return;
        }
        if (currentIndex < containers.getCount() - 1)
            currentIndex += 1;
    }
    (void)fromList;
    showContainer(currentIndex);
    updateCanNext();
    // The early return above needs no such line, because it is reached only from inside a
    // container, where canPrev is already true.
    canPrev = true;
    Layout();
    Thaw();
}

void vnConfigSites::prev()
{
    // After any step back there is something ahead again, so this needs no test. On the site list
    // itself the rest of the method changes no position.
    canNext = true;
    if (currentIndex >= 0 && currentIndex < containers.getCount() && containers[currentIndex]->pageIndex > 0)
    {
        vnSiteContainer* shown = containers[currentIndex];
        shown->pageIndex -= 1;
        for (int i = 0; i < shown->pages.getCount(); ++i)
            shown->pages[i]->Show(i == shown->pageIndex);
        shown->updateSteps();
    }
    else if (currentIndex >= 0)
    {
        // From the first container this gives -1. That shows the list again and makes the
        // following next() throw the containers away and rebuild them.
        currentIndex -= 1;
        if (currentIndex == -1)
        {
            siteList->Show();
            canPrev = false;
        }
        showContainer(currentIndex);
    }
    Layout();
}

// ---- one site's pages -------------------------------------------------------------------

vnConfigSites::vnSiteContainer::vnSiteContainer(vnConfigSites* page, const wxString& name,
                                                Array<SmartPointer<vnSiteConfigContainer>> containers)
    : wxPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    wxBoxSizer* header = new wxBoxSizer(wxHORIZONTAL);
    // The caption stays empty until next() has counted the pages of all containers and calls
    // updateSteps().
    stepCaption = new wxStaticText(this, wxID_ANY, wxString());
    if (name == kImport)
    {
        header->Add(boldText(this, "Import Options"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    }
    else
    {
        // Only the display name is passed in, so the site is looked up again by it. A failed
        // lookup still gives a header, with the icon of number 0.
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(name, true);
        header->Add(new wxStaticBitmap(this, wxID_ANY, siteIcon(site ? site->getSiteID() : 0)), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 3);
        header->Add(boldText(this, "Configure " + name), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    }
    header->AddStretchSpacer();
    header->Add(stepCaption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    if (name != kImport)
        for (int i = 0; i < containers.getCount(); ++i)
            pages.add(new vnSiteItems(this, page, name, containers[i]->getItems()));
    // Covers two cases: the import options, which skip the loop above, and a site that returned no
    // configuration containers. In both, vnSiteItems decides by the name what the page shows.
    if (pages.getCount() == 0)
        pages.add(new vnSiteItems(this, page, name, Array<SmartPointer<vnSiteConfigBase>>()));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    for (int i = 0; i < pages.getCount(); ++i)
    {
        // All pages share one sizer with the same proportion. A sizer gives hidden windows no
        // space, so the single visible page fills the area.
        sizer->Add(pages[i], 1, wxEXPAND | wxALL, 3);
        pages[i]->Show(i == 0);
    }
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    Fit();
}

void vnConfigSites::vnSiteContainer::updateSteps()
{
    // pageIndex counts from 0 and firstStep from 1: with firstStep 3, the second page (pageIndex
    // 1) reads as step 4. The new layout keeps the caption at the right edge when its width
    // changes.
    stepCaption->SetLabel(wxString::Format("Step %d of %d", pageIndex + firstStep, totalSteps));
    Layout();
}

// ---- one page ---------------------------------------------------------------------------

vnConfigSites::vnSiteItems::vnSiteItems(wxWindow* parent, vnConfigSites* page, const wxString& name,
                                        Array<SmartPointer<vnSiteConfigBase>> items)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , name(name)
    , items(items)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    if (name == kImport)
    {
        sizer->Add(new vnConfigPanelFinalOptions(this, page), 1, wxEXPAND | wxALL, 3);
    }
    else
    {
        for (int i = 0; i < items.getCount(); ++i)
        {
            vnSiteConfigBase* item = items[i].get();
            wxWindow* panel = nullptr;
            // The first cast that succeeds wins, so an item class derived from another one in this
            // chain has to be tested before its base class.
            if (auto* boolean = wxDynamicCast(item, vnSiteConfigBoolean))
                panel = new vnConfigPanelBoolean(this, boolean);
            else if (auto* directory = wxDynamicCast(item, vnSiteConfigDirectory))
                panel = new vnConfigPanelDirectory(this, directory);
            else if (auto* directories = wxDynamicCast(item, vnSiteConfigDirectories))
                panel = new vnConfigPanelDirectories(this, directories);
            else if (auto* databases = wxDynamicCast(item, vnSiteConfigDatabases))
                panel = new vnConfigPanelDatabases(this, databases);
            else if (auto* seats = wxDynamicCast(item, vnSiteConfigPreferredSeat))
                panel = new vnConfigPanelPrefSeat(this, seats);
            else if (auto* text = wxDynamicCast(item, vnSiteConfigText))
                panel = new vnConfigPanelText(this, text);
            // An item of a class the chain doesn't know leaves the pointer null and gets no panel;
            // the other items are still shown.
            if (panel)
                sizer->Add(panel, 0, wxEXPAND | wxALL, 3);
        }
        // The site's own panel appears only when there are no items at all, not when items exist
        // but none of them produced a panel.
        if (items.getCount() == 0)
        {
            if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(name, true))
                sizer->Add(new vnConfigPanelFromInterface(this, site), 0, wxEXPAND | wxALL, 3);
        }
    }
    SetSizer(sizer);
}

// ---- the import options -------------------------------------------------------------------

vnConfigPanelFinalOptions::vnConfigPanelFinalOptions(wxWindow* parent, vnConfigSites* page)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , page(page)
{
    wxStaticText* intro = new wxStaticText(
        this, wxID_ANY,
        "Velvane will attempt to import existing hand histories from the sites you've configured and move those "
        "hand history files so they will not be imported again.  It is highly recommended that you do this to "
        "avoid import performance problems.");
    intro->Wrap(400);
    wxStaticText* importLabel = new wxStaticText(this, wxID_ANY, "Import Existing Hand Histories (Recommended):");
    importSwitch = createYesNoSwitch(this, true);
    // Both switches share one handler that reads the two values afresh, so it doesn't matter which
    // one was toggled.
    slots.addSlot(importSwitch->signalToggled.connect(new Slot_1_MemFunc<vnConfigPanelFinalOptions, bool>(
        &importSwitch->signalToggled, this, &vnConfigPanelFinalOptions::bsChange)));
    wxStaticText* moveLabel = new wxStaticText(this, wxID_ANY, "Move Files After Import (Recommended):");
    moveSwitch = createYesNoSwitch(this, true);
    slots.addSlot(moveSwitch->signalToggled.connect(new Slot_1_MemFunc<vnConfigPanelFinalOptions, bool>(
        &moveSwitch->signalToggled, this, &vnConfigPanelFinalOptions::bsChange)));

    databaseChoice = new vnComboBox(this, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    wxStaticText* databaseLabel = new wxStaticText(this, wxID_ANY, "Import Into Database:");
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    const int count = DatabaseOptions::indexMax();
    for (int i = 0; i < count; ++i)
    {
        const wxString name = DatabaseOptions::name(i);
        const int at = databaseChoice->Append(name);
        // If the active database is not among the configured names, nothing is selected here.
        if (name == active)
            databaseChoice->SetSelection(at);
    }
    // Combo box events are command events and travel up from the control to its parent, so binding
    // on the panel is enough.
    Bind(wxEVT_COMBOBOX, &vnConfigPanelFinalOptions::cmbChange, this);

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(intro, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxTOP | wxBOTTOM, 10);
    wxBoxSizer* importRow = new wxBoxSizer(wxHORIZONTAL);
    importRow->Add(importLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    importRow->Add(importSwitch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    sizer->Add(importRow, 0, wxEXPAND);
    sizer->AddSpacer(5);
    wxBoxSizer* moveRow = new wxBoxSizer(wxHORIZONTAL);
    moveRow->Add(moveLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    moveRow->Add(moveSwitch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    sizer->Add(moveRow, 0, wxEXPAND);
    sizer->AddSpacer(5);
    wxBoxSizer* databaseRow = new wxBoxSizer(wxHORIZONTAL);
    databaseRow->Add(databaseLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    databaseRow->Add(databaseChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    sizer->Add(databaseRow, 0, wxEXPAND);
    SetSizerAndFit(sizer);
}

vnConfigPanelFinalOptions::~vnConfigPanelFinalOptions()
{
    // The slots hold a plain pointer to this panel, so they are cut before its members go.
    slots.disconnectAll();
}

void vnConfigPanelFinalOptions::bsChange(bool)
{
    page->importFiles = importSwitch->getValue();
    page->moveFiles = moveSwitch->getValue();
}

void vnConfigPanelFinalOptions::cmbChange(wxCommandEvent&)
{
    const int selection = databaseChoice->GetSelection();
    // Without a selection the page keeps the database it already had.
    if (selection >= 0)
        page->targetDatabase = databaseChoice->GetString(selection);
}
