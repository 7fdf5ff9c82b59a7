#pragma once

#include "HandHistory/Input/AutoImporter.h"

// The automatic import of PKR files: watches the PKR folders (sub-folders included) for
// "*.txt" files other than "*site_statistics.txt" (and Open Hand History files), hands out
// every file on its first round and the new or grown ones afterwards, each through a PKR
// text feeder.
class PKRAutoImporter : public AutoImporter
{
public:
    PKRAutoImporter();
    ~PKRAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watches; }

private:
    Array<int> m_watches;
    bool m_firstRound = true;
};
