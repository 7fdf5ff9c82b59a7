/*
 * Turns a site's watched folders into hand feeders, with one word naming the site in the messages
 * and watch rules. load() gets the folders, checks them and starts the watches; getNewFeeders()
 * then makes feeders from newly seen files, and stop() ends the watches. getFileNames() runs load
 * and stop around a single listing of the files.
 */
#include "Sites/RunItOnce/SiteWordImporter.h"

#include <utility>

#include "Core/DirectoryMonitor.h"
#include "HandHistory/Input/SiteInterface.h"

SiteWordImporter::SiteWordImporter(SiteInterface* site, Texts texts, FoldersFn folders, ParserFn parser)
    : m_site(site)
    , m_texts(std::move(texts))
    , m_folders(std::move(folders))
    , m_parser(std::move(parser))
{
}

SiteWordImporter::~SiteWordImporter()
{
    // A caller that forgot stop() must not leave the monitor watching for nobody.
    if (m_watchIds.getCount() > 0)
        stopWatching();
}

bool SiteWordImporter::load(wxString& error)
{
    const wxString& word = m_texts.siteWord;
    if (m_texts.startMessage)
        addMessage(word + ": Starting auto-import.", STATUS_INFO);
    // Without a folder function the list is empty, which ends in the same configuration error as a
    // site with no folders.
    Array<wxString> folders = m_folders ? m_folders() : Array<wxString>();
    if (folders.getCount() == 0)
    {
        error = word + " auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    WatchRules rules;
    rules.monitorWord = word;
    rules.siteName = word;
    rules.inclusions = m_texts.patterns;
    return watchFolders(rules, folders, error);
}

void SiteWordImporter::stop()
{
    addMessage(m_texts.siteWord + ": Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> SiteWordImporter::getFileNames(wxString& error)
{
    Array<wxString> files;
    if (load(error))
    {
        if (m_texts.loadErrorMessage)
            addMessage(wxString::Format("%s: load error: %s", m_texts.siteWord, error), STATUS_INFO);
        for (int id : m_watchIds)
            for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(id, true))
                files.add(file);
    }
    // Runs after a failed load too. The file lists must be collected before it, as it ends the
    // watches behind the ids.
    stop();
    return files;
}

void SiteWordImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    loadFeeders(m_site, m_texts.siteWord, takeNewFiles(m_texts.siteWord, true), feeders);
}

SmartPointer<HandHistory> SiteWordImporter::getHandHistory()
{
    return m_parser ? m_parser() : SmartPointer<HandHistory>();
}
