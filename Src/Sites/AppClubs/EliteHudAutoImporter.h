#pragma once

#include <wx/string.h>

#include "HandHistory/Input/AutoImporter.h"

class EliteHudInterface;

// Automatic import of the folders of a site whose hands the EliteHud tool writes: every
// folder of the site's "HandHistoryDirectory" setting (sub-folders included) watched for
// "*.txt", "*.ots" and "*.ohh" files, the first pass offering the files young enough for
// automatic import (at most the newest 100 per folder), later passes the new files, each
// read by the site's text feeder. This class names itself after the interface's site
// name and asks the interface for its parser; a club's importer fixes its own names and
// parser.
class EliteHudAutoImporter : public AutoImporter
{
public:
    explicit EliteHudAutoImporter(EliteHudInterface* site);
    ~EliteHudAutoImporter() override;

    bool load(wxString& error) override;
    void stop() override;
    Array<wxString> getFileNames(wxString& error) override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watchIds; }

protected:
    // The name at the head of the messages, and the site name of the folder setting.
    virtual wxString prefix();
    virtual wxString settingsName();
    virtual Array<wxString> masks();

    EliteHudInterface* m_site;
};
