/*
 * Turns one site's texts, folder source and parser source into an importer, leaving the watching
 * itself to the inherited functions. load sets up the watches, getNewFeeders then turns the files
 * they report into feeders, and stop ends them.
 */
#include "Sites/Common/WatchedFolderImporter.h"

#include <utility>

#include "HandHistory/Input/SiteInterface.h"

WatchedFolderImporter::WatchedFolderImporter(SiteInterface* site, Texts texts, FoldersFn folders, ParserFn parser)
    : m_site(site)
    , m_texts(std::move(texts))
    , m_folders(std::move(folders))
    , m_parser(std::move(parser))
{
}

WatchedFolderImporter::~WatchedFolderImporter() = default;

bool WatchedFolderImporter::load(wxString& error)
{
    addMessage(m_texts.siteName + ": Starting auto-import.", STATUS_INFO);
    // An unset folder function counts as no folders and ends in the notConfigured error.
    Array<wxString> folders = m_folders ? m_folders() : Array<wxString>();
    if (folders.getCount() == 0)
    {
        error = m_texts.notConfigured;
        return false;
    }
    // The check runs before any watch is set up, so a refusal leaves nothing to undo.
    if (m_texts.checkFolders && !validateDirectories(m_site, folders, error))
        return false;
    WatchRules rules;
    rules.monitorWord = m_texts.monitorWord;
    rules.siteName = m_texts.siteName;
    rules.inclusions = m_texts.inclusions;
    rules.exclusions = m_texts.exclusions;
    return watchFolders(rules, folders, error);
}

void WatchedFolderImporter::stop()
{
    addMessage(m_texts.siteName + ": Stopping auto-import.", STATUS_INFO);
    // The watches end before "Stopped" is posted, so the messages follow the real order.
    stopWatching();
    if (m_texts.stopTwice)
        addMessage(m_texts.siteName + ": Stopping auto-import.", STATUS_INFO);
    addMessage(m_texts.siteName + ": Auto-import Stopped.", STATUS_INFO);
}

Array<wxString> WatchedFolderImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void WatchedFolderImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    loadFeeders(m_site, m_texts.siteName, takeNewFiles(m_texts.siteName, true), feeders);
}

SmartPointer<HandHistory> WatchedFolderImporter::getHandHistory()
{
    // Without a parser function the caller gets an empty pointer and must test for it.
    return m_parser ? m_parser() : SmartPointer<HandHistory>();
}
