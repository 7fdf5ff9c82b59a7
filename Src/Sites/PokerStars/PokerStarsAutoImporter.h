#pragma once

#include "HandHistory/Input/AutoImporter.h"

class PokerStarsHandGrabber;
class PokerStarsInterface;

// Importing PokerStars while the user plays: watches the configured hand-history folders
// (sub-folders included) for "*.txt" files, hands each new or grown file to a PokerStars
// feeder, and runs the fast-fold hand grabber while the Zoom HUD option is on.
//
// load runs on the GUI thread, the rest on the automatic-import worker; stop comes
// before destruction (the destructor neither ends the watches nor the grabber).
class PokerStarsAutoImporter : public AutoImporter
{
public:
    explicit PokerStarsAutoImporter(PokerStarsInterface* site);
    ~PokerStarsAutoImporter() override;

    Array<wxString> getFileNames(wxString& error) override;
    bool load(wxString& error) override;
    void stop() override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    bool hasHandGrabber() const { return m_grabber != nullptr; }

private:
    PokerStarsInterface* m_site;
    PokerStarsHandGrabber* m_grabber = nullptr;
};
