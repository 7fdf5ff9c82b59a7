#pragma once

#include "HandHistory/Input/AutoImporter.h"

class StandardizedInterface;

// Importing Open Hand History files while the user plays: watches the Standardized
// site's folders (sub-folders included) for "*.txt", "*.ohh" and "*.ots" files. With no
// folder configured it starts and watches nothing, so hands handed over by add-on apps
// still find a running importer.
class StandardizedAutoImporter : public AutoImporter
{
public:
    explicit StandardizedAutoImporter(StandardizedInterface* site);
    ~StandardizedAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

private:
    StandardizedInterface* m_site;
};
