#pragma once

#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/TableFinderOptions.h"

// The site interface shared by the sites whose hands the EliteHud tool writes (the app
// clubs, CoinPoker and a few more): identity given to the constructor, the text feeder,
// export with a UTF-8 byte-order mark, no automatic import while playing, the
// configuration panel (converter notice and folder list) and the setup assistant's folder
// page. Holds only its identity.
class EliteHudInterface : public SiteInterface, public EliteHudSeatAnswer
{
public:
    using DirectoriesReader = Array<wxString> (*)();
    using DirectoriesWriter = void (*)(Array<wxString>);

    EliteHudInterface(int siteId, const wxString& abbreviation, const wxString& siteName);
    ~EliteHudInterface() override;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // 1: the export writes the UTF-8 byte-order mark.
    int getExportEncoding() override;
    bool autoStartSuggestion() override;
    SmartPointer<AutoImporter> getAutoImporter() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool supportsAutoImport() override;
    Array<SmartPointer<vnSiteConfigContainer>> getConfigContainers(SlotContainer& slots) override;

    virtual bool hasPreferredSeating();
    int preferredSeat(int seats) override;
    virtual DirectoriesReader autoDetectFunction();
    virtual DirectoriesWriter directoriesChangedFunction();

    // The link of the converter notice for the site.
    static wxString converterLink(int siteId);

protected:
    // The folder page of a club: its stored folders, detection offering them again, and
    // each edited list stored by the writer.
    Array<SmartPointer<vnSiteConfigContainer>> folderPage(SlotContainer& slots, DirectoriesReader reader,
                                                          DirectoriesWriter writer);

private:
    int m_siteId;
    wxString m_abbreviation;
    wxString m_siteName;
};
