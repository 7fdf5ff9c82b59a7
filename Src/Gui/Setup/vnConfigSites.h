#pragma once

#include <utility>

#include <wx/panel.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/Setup/vnSetupConfigBase.h"

class SiteInterface;
class vnComboBox;
class vnImageToggleButton;
class vnSetupItemBase;
class vnSiteConfigBase;
class vnSiteConfigContainer;
class wxBoxSizer;
class wxCommandEvent;
class wxStaticText;

// The Configure Sites page: a small wizard inside the configuration wrapper. Its first
// inner step lists every site that can be imported automatically, three to a row, each
// with a yes/no switch; Next asks each switched-on site for its configuration pages and
// shows them one after the other under the site's header with a "Step %d of %d" caption;
// the last inner step holds the import options. The step that owns the page reads the
// chosen sites (getEnabledSites) and the three import options after the wrapper closed
// with OK. GUI thread.
class vnConfigSites : public vnSetupConfigBase
{
public:
    // All pages of one site, or the import options ("IMPORT"), under a header with the
    // step caption; one page in view at a time.
    class vnSiteItems;
    class vnSiteContainer : public wxPanel
    {
    public:
        vnSiteContainer(vnConfigSites* page, const wxString& name, Array<SmartPointer<vnSiteConfigContainer>> containers);
        // The caption from the page in view, the first step and the total.
        void updateSteps();

        Array<vnSiteItems*> pages;
        wxStaticText* stepCaption = nullptr;
        int pageIndex = 0;
        int firstStep = 1;
        int totalSteps = 1;
    };

    // One page: a panel per configuration item, chosen by the item's class; for a page
    // without items the site's own configuration panel; for "IMPORT" the import options.
    class vnSiteItems : public wxPanel
    {
    public:
        vnSiteItems(wxWindow* parent, vnConfigSites* page, const wxString& name,
                    Array<SmartPointer<vnSiteConfigBase>> items);

        wxString name;
        // This share keeps the items alive while their panels exist.
        Array<SmartPointer<vnSiteConfigBase>> items;
    };

    vnConfigSites(wxWindow* parent, vnSetupItemBase* item);
    ~vnConfigSites() override;

    bool isWizard() override { return true; }
    bool showFinish() override { return false; }
    bool canDoNext() override { return canNext; }
    bool canDoPrev() override { return canPrev; }
    void next() override;
    void prev() override;
    // The step reads the page itself.
    void commit() override {}

    // The identifiers of the sites whose switch is on, in list order.
    Array<int> getEnabledSites() const;

    // The site list of the first inner step.
    wxPanel* createSiteList();

    // Read by the step after OK; written by the import options panel.
    bool importFiles = true;
    bool moveFiles = true;
    wxString targetDatabase;

    // For the step and for tests: the containers of the last Next from the site list
    // (the import options last), the one in view (-1: the site list) and the site list.
    const Array<vnSiteContainer*>& getContainers() const { return containers; }
    int getCurrentIndex() const { return currentIndex; }
    wxPanel* getSiteList() const { return siteList; }
    const Array<std::pair<vnImageToggleButton*, SiteInterface*>>& getSiteEntries() const { return siteEntries; }

private:
    void showContainer(int index);
    void updateCanNext();

    wxBoxSizer* innerSizer = nullptr;
    // The sites' setters connected to their items; cut when the page goes.
    SlotContainer slots;
    bool canNext = true;
    bool canPrev = false;
    wxPanel* siteList = nullptr;
    Array<std::pair<vnImageToggleButton*, SiteInterface*>> siteEntries;
    int currentIndex = -1;
    Array<vnSiteContainer*> containers;
};

// The import options of the last inner step: import the existing hand histories, move
// the files afterwards, and the database to import into. Writes the page's options.
class vnConfigPanelFinalOptions : public wxPanel
{
public:
    vnConfigPanelFinalOptions(wxWindow* parent, vnConfigSites* page);
    ~vnConfigPanelFinalOptions() override;

    void bsChange(bool on);
    void cmbChange(wxCommandEvent& event);

    vnImageToggleButton* getImportSwitch() const { return importSwitch; }
    vnImageToggleButton* getMoveSwitch() const { return moveSwitch; }
    vnComboBox* getDatabaseChoice() const { return databaseChoice; }

private:
    vnConfigSites* page;
    vnImageToggleButton* importSwitch = nullptr;
    vnImageToggleButton* moveSwitch = nullptr;
    vnComboBox* databaseChoice = nullptr;
    SlotContainer slots;
};
