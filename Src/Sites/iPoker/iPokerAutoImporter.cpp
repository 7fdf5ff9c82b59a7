/*
 * Sets up the shared watched-folder importer for one site and ties the life of a grabber object to
 * it. load() creates the grabber after the base class has loaded; stop() and the destructor end it
 * with the same steps, and the pointer check keeps it to one at a time.
 */
#include "Sites/iPoker/iPokerAutoImporter.h"

#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Sites/iPoker/iPokerSpeed.h"

WatchedFolderImporter::Texts iPokerAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "iPoker";
    texts.monitorWord = "iPoker";
    texts.notConfigured = "iPoker auto-importer needs to be configured.";
    for (const char* pattern : {"*.xml", "*.txt", "*.ots", "*.ohh"})
        texts.inclusions.add(pattern);
    return texts;
}

iPokerAutoImporter::iPokerAutoImporter(iPokerInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return iPokerOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new iPokerHandHistory()); })
{
}

iPokerAutoImporter::~iPokerAutoImporter()
{
    if (m_grabber)
    {
        m_grabber->stop();
        m_grabber->Wait();
        delete m_grabber;
    }
}

bool iPokerAutoImporter::load(wxString& error)
{
    if (!WatchedFolderImporter::load(error))
        return false;
    if (!quiet && !m_grabber && iPokerOptions::fastHud())
    {
        addMessage("iPoker: Monitoring tables for Speed Poker.", STATUS_INFO);
        m_grabber = new iPokerHandGrabber();
    }
    return true;
}

void iPokerAutoImporter::stop()
{
    WatchedFolderImporter::stop();
    if (m_grabber)
    {
        m_grabber->stop();
        m_grabber->Wait();
        delete m_grabber;
        // Cleared so that a later load() can create a new grabber and the destructor does not
        // delete this one again.
        m_grabber = nullptr;
    }
}
