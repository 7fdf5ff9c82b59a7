/*
 * Turns the configured PKR folders into directory watches, and the files those watches report into
 * feeders for the import. load comes first, because it fills the list of watch ids that the other
 * calls go through; stop releases the watches and empties that list. getNewFeeders is then called
 * round after round. getFileNames is a one-off listing that starts and stops its own watches.
 */
#include "Sites/PKR/PKRAutoImporter.h"

#include "Core/DirectoryMonitor.h"
#include "Core/StringFunctions.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Sites/PKR/PKRHandHistoryFeederText.h"
#include "Sites/PKR/PKROptions.h"

PKRAutoImporter::PKRAutoImporter() = default;

PKRAutoImporter::~PKRAutoImporter() = default;

bool PKRAutoImporter::load(wxString& error)
{
    addMessage("PKR: Starting auto-import.", STATUS_INFO);
    const wxString folders = PKROptions::handHistoryDirectory();
    if (folders.empty())
    {
        error = "PKR auto-importer needs to be configured.";
        return false;
    }
    DirectoryMonitor* monitor = DirectoryMonitor::inst();
    // The setting may hold several folders parted by semicolons, and each gets a watch of its own.
    for (const wxString& folder : wxTokenize(folders, ";", false))
    {
        const int id = monitor->monitorDirectory(folder, true);
        if (id == -1)
        {
            // One folder that cannot be watched fails the whole load, so the importer never runs
            // on half of its folders.
            error = "Unable to monitor PKR directory: " + folder;
            // The watches this load started go with it.
            stop();
            return false;
        }
        monitor->addInclusion(id, "*.txt");
        monitor->addExclusion(id, "*site_statistics.txt");
        monitor->addInclusion(id, "*.ots");
        monitor->addInclusion(id, "*.ohh");
        m_watches.add(id);
    }
    return true;
}

void PKRAutoImporter::stop()
{
    addMessage("PKR: Stopping auto-import.", STATUS_INFO);
    DirectoryMonitor* monitor = DirectoryMonitor::inst();
    for (int id : m_watches)
        monitor->stopMonitoring(id);
    // With the list emptied, a second stop finds no ids and releases nothing twice.
    m_watches = Array<int>();
}

Array<wxString> PKRAutoImporter::getFileNames(wxString& error)
{
    Array<wxString> files;
    if (!load(error))
        return files;
    m_firstRound = false;
    DirectoryMonitor* monitor = DirectoryMonitor::inst();
    for (int id : m_watches)
        for (const wxString& file : monitor->getAllFiles(id, true))
            files.add(file);
    stop();
    return files;
}

void PKRAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    DirectoryMonitor* monitor = DirectoryMonitor::inst();
    Array<wxString> files;
    if (m_firstRound)
    {
        m_firstRound = false;
        for (int id : m_watches)
            for (const wxString& file : monitor->getAllFiles(id, true))
                files.add(file);
        addMessage(wxString::Format("PKR: Found %s files to monitor.",
                                    wxFormatNumber(static_cast<double>(files.getCount()), 0, true)),
                   STATUS_INFO);
    }
    else
        for (int id : m_watches)
            for (const wxString& file : monitor->getNewFiles(id))
                files.add(file);
    for (const wxString& file : files)
    {
        // Loading here only tests that the file can be read. The handle is released at once, so a
        // long list of files does not keep them all open until their turn comes.
        SmartPointer<HandHistoryFeeder> feeder(new PKRHandHistoryFeederText());
        wxString error;
        if (feeder->loadFile(file, false, error))
        {
            feeder->closeFile();
            addMessage("PKR: Loading hand history file: " + file, STATUS_INFO);
            feeders.add(feeder);
        }
        else
            addMessage("PKR: Unable to load hand history file: " + file, STATUS_ERROR);
    }
}

SmartPointer<HandHistory> PKRAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new PKRHandHistory());
}
