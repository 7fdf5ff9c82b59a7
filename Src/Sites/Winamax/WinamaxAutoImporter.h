#pragma once

#include <memory>

#include "HandHistory/Input/AutoImporter.h"

class WinamaxInterface;
class WinamaxTableApi;
class WinamaxHandGrabber;

// Automatic import of Winamax hands while playing: watches the configured hand-history
// folders (without their sub-folders) for "*.txt" files, and starts the live parts: the
// client of the Winamax client's table API (always) and the GoFast hand grabber (with the
// GoFast HUD setting on). A quiet importer (the setup assistant listing files) starts no
// thread. stop() ends the table API client first, then the grabber, then the watches.
class WinamaxAutoImporter : public AutoImporter
{
public:
    explicit WinamaxAutoImporter(WinamaxInterface* site);
    ~WinamaxAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watchIds; }
    // The live parts while they run (tests).
    WinamaxTableApi* tableApi() const { return m_tableApi.get(); }
    WinamaxHandGrabber* handGrabber() const { return m_grabber.get(); }

private:
    WinamaxInterface* m_site;
    std::unique_ptr<WinamaxHandGrabber> m_grabber;
    std::unique_ptr<WinamaxTableApi> m_tableApi;
};
