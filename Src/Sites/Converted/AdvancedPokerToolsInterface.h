#pragma once

#include <functional>

#include "HandHistory/Input/SiteInterface.h"

// The base of the sites whose hands reach the program as text of the Advanced Poker Tools
// converter: its identity (id, abbreviation, site name; the name also selects the settings
// section "Site." + name), the text feeder, and nothing else (no parser, importer or
// page). Each site's subclass adds them; the Svenska Spel interface derives from it too.
class AdvancedPokerToolsInterface : public SiteInterface
{
public:
    AdvancedPokerToolsInterface(int siteId, const wxString& siteAbbr, const wxString& siteName);
    ~AdvancedPokerToolsInterface() override;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    int getExportEncoding() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;

    // The host of the converter maker's product pages; each site's page is
    // PRODUCT_HOST + "/products/<site>Converter".
    static const char* const PRODUCT_HOST;

protected:
    // One page with the site's folders item alone.
    Array<SmartPointer<vnSiteConfigContainer>> folderPage(SlotContainer& slots, Array<wxString> (*detect)(),
                                                          void (*store)(Array<wxString>));

    const int siteId;
    const wxString siteAbbr;
    const wxString siteName;
};

// The five converted sites. Each keeps its folders in AdvancedPokerToolsOptions under its
// site name, finds its tables with the shared converted-site finder and shows the
// converter notice page (Chico its own page).
#define VN_CONVERTED_SITE(Class, Id)                                                                                \
    class Class : public AdvancedPokerToolsInterface                                                                \
    {                                                                                                               \
    public:                                                                                                         \
        static constexpr int SITE_ID = Id;                                                                          \
        Class();                                                                                                    \
        ~Class() override;                                                                                          \
        wxString getSiteDisplayName() override;                                                                     \
        SmartPointer<HandHistory> getHandHistory() override;                                                        \
        SmartPointer<AutoImporter> getAutoImporter() override;                                                      \
        wxWindow* getConfiguration(wxWindow* parent) override;                                                      \
        void locateTableWindow(const HandHistoryDatabase::hand_info& hand,                                          \
                               Array<WindowManager::window_detail>& windows,                                        \
                               Array<WindowManager::window_detail>& matched,                                        \
                               Array<TableManager::table_detail>& tables) override;                                 \
        Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;              \
        static Array<wxString> handHistoryDirectories();                                                            \
        static void handHistoryDirectories(Array<wxString> folders);                                                \
        /* The converter's product page of the site; empty for Chico. */                                           \
        static wxString productPage();                                                                              \
    };

VN_CONVERTED_SITE(Adda52Interface, 5400)
VN_CONVERTED_SITE(ChicoInterface, 3400)
VN_CONVERTED_SITE(PokerBaaziInterface, 6100)
VN_CONVERTED_SITE(SpartanInterface, 5100)
VN_CONVERTED_SITE(VbetInterface, 7600)

#undef VN_CONVERTED_SITE
