#pragma once

#include "HandHistory/Input/SiteInterface.h"

// The site of Open Hand History files, whoever wrote them (id 3000, "STD",
// "Standardized"). Its parser reports each document under the registered site that
// claims the document's network, and falls back to this site; the site itself never
// claims a document. It keeps no state and has no configuration page; it offers no
// automatic import of its own in the site lists (the import controller starts it by
// its id).
class StandardizedInterface : public SiteInterface
{
public:
    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    // A new StandardizedHandHistory.
    SmartPointer<HandHistory> getHandHistory() override;
    // A new StandardizedHandHistoryFeeder.
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    // A new StandardizedAutoImporter for this interface.
    SmartPointer<AutoImporter> getAutoImporter() override;
    // Exported files begin with the UTF-8 byte-order mark.
    int getExportEncoding() override;
    bool autoStartSuggestion() override;
    // None.
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool supportsAutoImport() override;
};
