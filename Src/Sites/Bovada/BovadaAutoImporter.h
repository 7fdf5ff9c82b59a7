#pragma once

#include "HandHistory/Input/AutoImporter.h"

class BovadaInterface;

// Automatic import of Ignition hands while playing: watches the configured folders and the
// hand grabber's folder (each once, without sub-folders) for "*.txt" files and reads each
// new or grown file through the site's feeder and parser.
class BovadaAutoImporter : public AutoImporter
{
public:
    explicit BovadaAutoImporter(BovadaInterface* site);
    ~BovadaAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    // The folders load watches, in order (tests).
    static Array<wxString> foldersToWatch();
    const Array<int>& watches() const { return m_watchIds; }

private:
    BovadaInterface* m_site;
};
