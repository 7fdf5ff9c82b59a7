#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class iPokerInterface;
class iPokerHandGrabber;

// Automatic import of iPoker hands while playing: the watched-folder importer over the
// iPoker folders (iPokerOptions), taking "*.xml", "*.txt", "*.ots" and "*.ohh" files, each
// read by the iPoker feeder and parser (".ohh" files by the Open Hand History reader).
// With "Enable Speed Poker HUD" on it also runs the Speed Poker hand grabber while it is
// loaded (not for the setup assistant's file listing).
class iPokerAutoImporter : public WatchedFolderImporter
{
public:
    explicit iPokerAutoImporter(iPokerInterface* site);
    ~iPokerAutoImporter() override;

    bool load(wxString& error) override;
    void stop() override;

    static Texts texts();
    // Tests: the grabber while one runs.
    iPokerHandGrabber* grabber() const { return m_grabber; }

private:
    iPokerHandGrabber* m_grabber = nullptr;
};
