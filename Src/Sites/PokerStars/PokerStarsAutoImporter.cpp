/*
 * Connects PokerStars to the shared folder watcher and, when the options ask for it, runs a hand
 * grabber beside it. Loading goes from the configured folders through a directory check to the
 * watch itself, and the first step that fails ends it with false. After that, the files the
 * watcher reports as new are turned into feeders, under the same site key the watch was registered
 * with. Stopping ends the watch first and then shuts down the grabber.
 */
#include "Sites/PokerStars/PokerStarsAutoImporter.h"

#include <wx/defs.h>

#include "Core/MessageBox.h"
#include "Sites/PokerStars/PokerStarsGrabber.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

namespace
{
const wxString kSite = "PokerStars";
}

PokerStarsAutoImporter::PokerStarsAutoImporter(PokerStarsInterface* site)
    : m_site(site)
{
}

PokerStarsAutoImporter::~PokerStarsAutoImporter() = default;

bool PokerStarsAutoImporter::load(wxString& error)
{
    addMessage("PokerStars: Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = PokerStarsOptions::handHistoryDirectories();
    // An empty folder list is an error, not an import with nothing to do: the user gets the
    // message and no watch begins.
    if (folders.getCount() == 0)
    {
        error = "PokerStars auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    Array<wxString> patterns;
    patterns.add("*.txt");
    if (!watchFolders(kSite, folders, patterns, error))
        return false;

    // Comes after each step that can return false, so a failed load leaves no grabber behind for
    // stop to end.
    if (!quiet && PokerStarsOptions::zoomHud())
    {
        addMessage("PokerStars: Monitoring tables for Zoom Poker.", STATUS_INFO);
        m_grabber = new PokerStarsHandGrabber();
    }
    if (PokerStarsOptions::isPoppingTables())
    {
        wxMessageBoxVN3Async(
            "<html><body>PokerStars is configured to popup your table whenever it is your action.  This can cause "
            "the HUD to flicker when it is your turn to act.<br><br><a "
            "href=\"https://www.velvane.com/guides/VN4/site-configuration/"
            "pokerstars-configuration-guide#hud-flicker\">Learn how to disable this option</a> to eliminate the HUD "
            "flicker.</body></html>",
            "PokerStars HUD Flicker", wxOK | wxICON_WARNING, nullptr, false);
    }
    return true;
}

void PokerStarsAutoImporter::stop()
{
    addMessage("PokerStars: Stopping auto-import.", STATUS_INFO);
    stopWatching();
    if (m_grabber)
    {
        // The order matters: stop asks the thread to end, Wait returns once it has, and only then
        // may the object be deleted. Clearing the pointer lets a second call skip this block and
        // makes hasHandGrabber report false.
        m_grabber->stop();
        m_grabber->Wait();
        delete m_grabber;
        m_grabber = nullptr;
    }
}

Array<wxString> PokerStarsAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void PokerStarsAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    loadFeeders(m_site, kSite, takeNewFiles(kSite, true), feeders);
}

SmartPointer<HandHistory> PokerStarsAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerStarsHandHistory());
}
