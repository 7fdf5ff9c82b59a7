/*
 * Turns the configured folders into directory watches, and the text files found there into feeders
 * for this site's parser. The folder list is made afresh by each load, which records one watch id
 * per folder that could be watched in m_watchIds. stop ends the watching, and getFileNames runs
 * load, listing and stop in one go for a single look at the files.
 */
#include "Sites/Bovada/BovadaAutoImporter.h"

#include "Core/DirectoryMonitor.h"
#include "Sites/Bovada/BovadaHandHistory.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/Bovada/BovadaOptions.h"

BovadaAutoImporter::BovadaAutoImporter(BovadaInterface* site)
    : m_site(site)
{
    m_firstPass = true;
}

BovadaAutoImporter::~BovadaAutoImporter() = default;

Array<wxString> BovadaAutoImporter::foldersToWatch()
{
    Array<wxString> listed = BovadaOptions::handHistoryDirectories();
    const wxString grabber = BovadaOptions::detectIgnitionGrabberDirectory();
    if (!grabber.empty())
        listed.add(grabber);
    Array<wxString> folders;
    // Configured folders keep their order and the grabber's folder comes last. Paths are compared
    // as exact text, so two spellings of one folder both stay.
    for (const wxString& folder : listed)
    {
        bool seen = false;
        for (const wxString& kept : folders)
            seen = seen || kept == folder;
        if (!seen)
            folders.add(folder);
    }
    return folders;
}

bool BovadaAutoImporter::load(wxString& error)
{
    addMessage("Ignition: Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = foldersToWatch();
    if (folders.getCount() == 0)
    {
        error = "Ignition auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    for (const wxString& folder : folders)
    {
        // A folder that cannot be watched does not end the load. Its message stays in error, yet
        // the result is still true when another folder was accepted.
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, false);
        if (id == -1)
        {
            error = "Unable to monitor Bovada directory: " + folder;
            continue;
        }
        DirectoryMonitor::inst()->addInclusion(id, "*.txt");
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() > 0)
        return true;
    error = "Ignition: No Directories to Monitor";
    return false;
}

void BovadaAutoImporter::stop()
{
    addMessage("Ignition: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> BovadaAutoImporter::getFileNames(wxString& error)
{
    Array<wxString> files;
    if (load(error))
        for (int id : m_watchIds)
            for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(id, true))
                files.add(file);
    // Runs after a failed load too, so no watch outlives this call.
    stop();
    return files;
}

void BovadaAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    loadFeeders(m_site, "Ignition", takeNewFiles("Ignition", true), feeders);
}

SmartPointer<HandHistory> BovadaAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new BovadaHandHistory());
}
