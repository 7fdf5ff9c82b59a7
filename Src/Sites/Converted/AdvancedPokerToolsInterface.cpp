/*
 * Gives each converted site its interface object: a base class holds the identity and neutral
 * defaults, and one macro writes out the site classes that replace them. A site object creates its
 * parser, importer and settings panel on request and hands table finding to a shared function.
 * Saved folders live outside the objects, in AdvancedPokerToolsOptions under the site name, so the
 * static functions and folderPage reach the same setting without sharing an instance.
 */
#include "Sites/Converted/AdvancedPokerToolsInterface.h"

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"
#include "Sites/Converted/ChicoHandHistory.h"
#include "Sites/Converted/ConvertedAutoImporters.h"

// A plain character pointer is ready before any constructor of a global object runs; productPage
// wraps it in a wxString so that + joins the texts.
const char* const AdvancedPokerToolsInterface::PRODUCT_HOST = "https://www.advancedpokertools.com";

// The identity is constant for the life of the object. siteName is also the key under which
// folderPage reads the saved folders, so it must equal the name that the site's static functions
// use.
AdvancedPokerToolsInterface::AdvancedPokerToolsInterface(int siteId, const wxString& siteAbbr, const wxString& siteName)
    : siteId(siteId)
    , siteAbbr(siteAbbr)
    , siteName(siteName)
{
}

AdvancedPokerToolsInterface::~AdvancedPokerToolsInterface() = default;

int AdvancedPokerToolsInterface::getSiteID()
{
    return siteId;
}

wxString AdvancedPokerToolsInterface::getSiteAbbr()
{
    return siteAbbr;
}

wxString AdvancedPokerToolsInterface::getSiteName()
{
    return siteName;
}

// The base has no parser and returns an empty pointer; the macro's classes override this with a
// new parser for each call.
SmartPointer<HandHistory> AdvancedPokerToolsInterface::getHandHistory()
{
    return SmartPointer<HandHistory>();
}

// The macro does not override this, so its sites share the plain text feeder, a new one for each
// call.
SmartPointer<HandHistoryFeeder> AdvancedPokerToolsInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(1));
}

int AdvancedPokerToolsInterface::getExportEncoding()
{
    return 1;
}

bool AdvancedPokerToolsInterface::autoStartSuggestion()
{
    return false;
}

// Empty like the parser above, for a class that adds no importer of its own.
SmartPointer<AutoImporter> AdvancedPokerToolsInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>();
}

// Null means that the base has no settings panel; the parent is not used.
wxWindow* AdvancedPokerToolsInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// detect and store are plain function pointers, so they can carry no object. That is why the sites
// pass static functions, which know their site by a name written into them.
Array<SmartPointer<vnSiteConfigContainer>> AdvancedPokerToolsInterface::folderPage(SlotContainer& slots,
                                                                                   Array<wxString> (*detect)(),
                                                                                   void (*store)(Array<wxString>))
{
    // The item starts with the folders saved under siteName at the time of the call; a later
    // change to the setting from elsewhere is not followed here.
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, AdvancedPokerToolsOptions::handHistoryDirectories(siteName), wxString(), detect);
    // Ties the item's change signal to store, so an edited list goes straight to the site's
    // setter. The connection is registered in the caller's slots, not in this object.
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, store)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}

// Writes all member functions of one site class. Name goes both to the base constructor and to the
// two static folder functions, which have no object to ask; that keeps reading and saving on one
// key. handHistoryDirectories is overloaded, and folderPage's parameter types choose: the version
// returning a list becomes detect, the one taking a list becomes store. SITE_ID is the class's own
// constant. Notes inside the body must be block comments, since a // comment would swallow the
// continued lines after it.
#define VN_CONVERTED_SITE_BODY(Class, Abbr, Name, Display, Parser, Importer, Page)                                   \
    Class::Class() : AdvancedPokerToolsInterface(SITE_ID, Abbr, Name)                                               \
    {                                                                                                               \
    }                                                                                                               \
    Class::~Class() = default;                                                                                      \
    wxString Class::getSiteDisplayName()                                                                            \
    {                                                                                                               \
        return Display;                                                                                             \
    }                                                                                                               \
    SmartPointer<HandHistory> Class::getHandHistory()                                                               \
    {                                                                                                               \
        return SmartPointer<HandHistory>(new Parser());                                                             \
    }                                                                                                               \
    SmartPointer<AutoImporter> Class::getAutoImporter()                                                             \
    {                                                                                                               \
        return SmartPointer<AutoImporter>(new Importer(this));                                                      \
    }                                                                                                               \
    wxWindow* Class::getConfiguration(wxWindow* parent)                                                             \
    {                                                                                                               \
        return SitePanels::create(SITE_ID, parent);                                                                 \
    }                                                                                                               \
    void Class::locateTableWindow(const HandHistoryDatabase::hand_info& hand,                                       \
                                  Array<WindowManager::window_detail>& windows,                                     \
                                  Array<WindowManager::window_detail>& matched,                                     \
                                  Array<TableManager::table_detail>& tables)                                        \
    {                                                                                                               \
        locateAdvancedPokerToolsTableWindow(hand, windows, matched, tables);                                        \
    }                                                                                                               \
    Array<SmartPointer<vnSiteConfigContainer>> Class::getConfigContainers(SlotContainer& slots)                     \
    {                                                                                                               \
        return folderPage(slots, &Class::handHistoryDirectories, &Class::handHistoryDirectories);                   \
    }                                                                                                               \
    Array<wxString> Class::handHistoryDirectories()                                                                 \
    {                                                                                                               \
        return AdvancedPokerToolsOptions::handHistoryDirectories(Name);                                             \
    }                                                                                                               \
    void Class::handHistoryDirectories(Array<wxString> folders)                                                     \
    {                                                                                                               \
        AdvancedPokerToolsOptions::handHistoryDirectories(folders, Name);                                           \
    }                                                                                                               \
    wxString Class::productPage()                                                                                   \
    {                                                                                                               \
        const wxString page = Page;                                                                                 \
        return page.empty() ? wxString() : wxString(PRODUCT_HOST) + "/products/" + page;                            \
    }

// Page is the last part of the product address: "Adda52Converter" is put after the host and
// "/products/", while Chico's empty text makes productPage return an empty string. The interface
// and parser classes declare their ids separately, for instance 5400 in both Adda52 classes, so a
// change to one must be made in the other. Name and Display may differ, as with "Spartan" and
// "Spartan Poker"; the folder setting follows Name.
VN_CONVERTED_SITE_BODY(Adda52Interface, "ADA", "Adda52", "Adda52", Adda52HandHistory, Adda52AutoImporter, "Adda52Converter")
VN_CONVERTED_SITE_BODY(ChicoInterface, "CHI", "Chico", "Chico Poker", ChicoHandHistory, ChicoAutoImporter, "")
VN_CONVERTED_SITE_BODY(PokerBaaziInterface, "PKB", "PokerBaazi", "PokerBaazi", PokerBaaziHandHistory, PokerBaaziAutoImporter,
                       "BaaziConverter")
VN_CONVERTED_SITE_BODY(SpartanInterface, "SPA", "Spartan", "Spartan Poker", SpartanHandHistory, SpartanAutoImporter,
                       "SpartanConverter")
VN_CONVERTED_SITE_BODY(VbetInterface, "VBT", "Vbet", "Vbet", VbetHandHistory, VbetAutoImporter, "VbetConverter")
