/*
 * Watches a club's configured hand history folders and turns new files into feeders. load()
 * registers the folders with the DirectoryMonitor and keeps their ids in m_watchIds,
 * getNewFeeders() then collects what arrived, and stop() ends the watching. Names and masks come
 * from virtual methods, so a club changes them without touching this flow.
 */
#include "Sites/AppClubs/EliteHudAutoImporter.h"

#include "Core/DirectoryMonitor.h"
#include "Sites/AppClubs/EliteHudInterface.h"

EliteHudAutoImporter::EliteHudAutoImporter(EliteHudInterface* site)
    : m_site(site)
{
}

EliteHudAutoImporter::~EliteHudAutoImporter() = default;

wxString EliteHudAutoImporter::prefix()
{
    return m_site->getSiteName();
}

wxString EliteHudAutoImporter::settingsName()
{
    return m_site->getSiteName();
}

Array<wxString> EliteHudAutoImporter::masks()
{
    Array<wxString> masks;
    for (const char* mask : {"*.txt", "*.ots", "*.ohh"})
        masks.add(mask);
    return masks;
}

bool EliteHudAutoImporter::load(wxString& error)
{
    const wxString name = prefix();
    addMessage(name + ": Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = EliteHudOptions::handHistoryDirectories(settingsName());
    if (folders.getCount() == 0)
    {
        error = name + " auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    const Array<wxString> patterns = masks();
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
        if (id == -1)
        {
            // One folder that can't be monitored doesn't end the load. With two folders of which
            // only the second works, the result is true while error still holds this message, so
            // callers should judge by the return value.
            error = wxString::Format("Unable to monitor %s directory: %s", name, folder);
            continue;
        }
        for (const wxString& pattern : patterns)
            DirectoryMonitor::inst()->addInclusion(id, pattern);
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() > 0)
        return true;
    error = name + ": No Directories to Monitor";
    return false;
}

void EliteHudAutoImporter::stop()
{
    addMessage(prefix() + ": Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> EliteHudAutoImporter::getFileNames(wxString& error)
{
    Array<wxString> files;
    if (load(error))
        for (int id : m_watchIds)
            for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(id, true))
                files.add(file);
    // Runs also after a failed load, so this one-time listing doesn't leave watches behind.
    stop();
    return files;
}

void EliteHudAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    const wxString name = prefix();
    loadFeeders(m_site, name, takeNewFiles(name, true), feeders);
}

SmartPointer<HandHistory> EliteHudAutoImporter::getHandHistory()
{
    // Default for importers without an override; the parser is the one the site itself creates.
    return m_site->getHandHistory();
}
