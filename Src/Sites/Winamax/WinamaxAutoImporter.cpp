/*
 * Runs the automatic import of Winamax hands. load() checks the configured folders, puts a watch
 * on each and then starts the background workers; stop() ends the workers and gives the watches
 * up. The file and feeder queries in between are passed to the helpers of the base class.
 */
#include "Sites/Winamax/WinamaxAutoImporter.h"

#include "Core/DirectoryMonitor.h"
#include "Sites/Winamax/WinamaxHandGrabber.h"
#include "Sites/Winamax/WinamaxHandHistory.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApi.h"

WinamaxAutoImporter::WinamaxAutoImporter(WinamaxInterface* site) : m_site(site)
{
}

WinamaxAutoImporter::~WinamaxAutoImporter()
{
    // Covers an importer destroyed without stop(), in the same order; after stop() both pointers
    // are null and nothing is left to do.
    if (m_tableApi)
        m_tableApi->stopAndWait();
    m_tableApi.reset();
    if (m_grabber)
        m_grabber->stopAndWait();
    m_grabber.reset();
}

bool WinamaxAutoImporter::load(wxString& error)
{
    addMessage("Winamax: Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = WinamaxOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = "Winamax auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, false);
        if (id == -1)
        {
            // One folder that cannot be watched does not fail the load. If another one can, load()
            // returns true with this text still in error.
            error = "Unable to monitor Winamax directory: " + folder;
            continue;
        }
        DirectoryMonitor::inst()->addInclusion(id, "*.txt");
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() == 0)
    {
        error = "Winamax: No Directories to Monitor";
        return false;
    }
    if (quiet)
        return true;
    // make_unique builds the new client before the assignment destroys the old one, so without
    // this wait a repeated load() would have two running at once.
    if (m_tableApi)
        m_tableApi->stopAndWait();
    m_tableApi = std::make_unique<WinamaxTableApi>("Velvane 4", "4.18.14");
    if (WinamaxOptions::gofastHud())
    {
        addMessage("Winamax: Monitoring tables for Go Fast Poker.", STATUS_INFO);
        if (m_grabber)
            m_grabber->stopAndWait();
        m_grabber = std::make_unique<WinamaxHandGrabber>();
    }
    return true;
}

void WinamaxAutoImporter::stop()
{
    addMessage("Winamax: Stopping auto-import.", STATUS_INFO);
    if (m_tableApi)
    {
        // The client writes the files that the grabber reads, so the writer ends before the
        // reader.
        m_tableApi->stopAndWait();
        m_tableApi.reset();
    }
    if (m_grabber)
    {
        m_grabber->stopAndWait();
        m_grabber.reset();
    }
    stopWatching();
}

Array<wxString> WinamaxAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void WinamaxAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& list)
{
    loadFeeders(m_site, "Winamax", takeNewFiles("Winamax", true), list);
}

SmartPointer<HandHistory> WinamaxAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new WinamaxHandHistory());
}
