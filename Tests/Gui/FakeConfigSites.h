#pragma once

// Site interfaces of the site-page tests: each is registered with the program's site
// registry by the test (once per process: the registry keeps them), with its own id,
// name, automatic-import answers, configuration pages and preferred seats; and a table
// picture of a known colour written into a temporary folder.

#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace FakeConfigSites
{
class Site : public SiteInterface
{
public:
    Site(int id, const wxString& name)
        : m_id(id)
        , m_name(name)
    {
    }

    int getSiteID() override { return m_id; }
    wxString getSiteAbbr() override { return m_name; }
    wxString getSiteName() override { return m_name; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return suggest; }
    bool supportsAutoImport() override { return autoImport; }
    // The site's own panel: a plain panel named "own panel of <name>".
    wxWindow* getConfiguration(wxWindow* parent) override
    {
        ++ownPanels;
        return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 40), 0, "own panel of " + m_name);
    }
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override
    {
        ++pagesAsked;
        return pages ? pages(this, slots) : Array<SmartPointer<vnSiteConfigContainer>>();
    }
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override
    {
        return seats ? seats(this, slots) : nullptr;
    }

    bool suggest = false;
    bool autoImport = true;
    int ownPanels = 0;
    int pagesAsked = 0;
    std::function<Array<SmartPointer<vnSiteConfigContainer>>(Site*, SlotContainer&)> pages;
    std::function<vnSiteConfigPreferredSeat*(Site*, SlotContainer&)> seats;

private:
    int m_id;
    wxString m_name;
};

// The registered site of that id, made and registered on first use.
inline Site* site(int id, const wxString& name)
{
    if (auto* found = dynamic_cast<Site*>(SiteInterfaceManager::sm_inst.getInterfaceFromID(id)))
        return found;
    Site* made = new Site(id, name);
    SiteInterfaceManager::sm_inst.addInterface(made);
    return made;
}

// A page of these items.
inline SmartPointer<vnSiteConfigContainer> page(std::initializer_list<vnSiteConfigBase*> items)
{
    return SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems(items)));
}

inline Array<SmartPointer<vnSiteConfigContainer>> pages(std::initializer_list<SmartPointer<vnSiteConfigContainer>> list)
{
    Array<SmartPointer<vnSiteConfigContainer>> out;
    for (const auto& p : list)
        out.add(p);
    return out;
}

// A PNG of one colour written to the path.
inline bool writePicture(const wxString& path, int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

inline Array<int> ints(std::initializer_list<int> values)
{
    Array<int> out;
    for (const int v : values)
        out.add(v);
    return out;
}
} // namespace FakeConfigSites
