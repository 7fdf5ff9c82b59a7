#include "Sites/Entraction/EntractionAutoImporter.h"

#include "Core/DirectoryMonitor.h"

#include "Sites/Entraction/EntractionHandHistory.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Entraction/EntractionOptions.h"

WatchedFolderImporter::Texts EntractionAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "IGT Poker Network";
    texts.monitorWord = "IGT Poker Network";
    texts.notConfigured = "IGT Poker Network auto-importer needs to be configured.";
    texts.inclusions.add("*.txt");
    return texts;
}

EntractionAutoImporter::EntractionAutoImporter(EntractionInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return EntractionOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new EntractionHandHistory()); })
    , m_interface(site)
{
}

EntractionAutoImporter::~EntractionAutoImporter() = default;

bool EntractionAutoImporter::load(wxString& error)
{
    const Texts words = texts();
    addMessage(words.siteName + ": Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = EntractionOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = words.notConfigured;
        return false;
    }
    if (!validateDirectories(m_interface, folders, error))
        return false;
    WatchRules rules;
    rules.monitorWord = words.monitorWord;
    rules.siteName = words.siteName;
    rules.inclusions = words.inclusions;
    return watchFolders(rules, folders, error);
}

void EntractionAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The first round offers every file of the folders, later rounds the changed ones.
    const wxString site = texts().siteName;
    Array<wxString> files;
    const bool first = m_firstPass;
    m_firstPass = false;
    for (int id : m_watchIds)
        for (const wxString& file :
             first ? DirectoryMonitor::inst()->getAllFiles(id, true) : DirectoryMonitor::inst()->getNewFiles(id))
            files.add(file);
    if (first)
        addMonitorMessage(site, files.getCount(), 0);
    loadFeeders(m_interface, site, files, feeders);
}
