#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/AutoImporter.h"

class SiteInterface;

// The importer of a site whose client writes hand histories into folders: it watches the
// site's folders (sub-folders included) for the site's patterns, offers on its first
// round every file ready for automatic import and afterwards the files that changed, and
// loads each through the site's own feeder. A site's importer is this class given its
// texts and patterns (Texts).
//
// Runs on the threads of import control; the directory monitor serialises its own state.
class WatchedFolderImporter : public AutoImporter
{
public:
    struct Texts
    {
        // The display name that begins the messages ("partypoker").
        wxString siteName;
        // The word of "Unable to monitor <word> directory: " ("Party").
        wxString monitorWord;
        // The error text of load when the site has no folder.
        wxString notConfigured;
        Array<wxString> inclusions;
        Array<wxString> exclusions;
        // stop() posts "<site>: Stopping auto-import." a second time after the watches
        // ended, then "<site>: Auto-import Stopped.".
        bool stopTwice = false;
        // The folders pass the import control's folder check before they are watched.
        bool checkFolders = false;
    };
    using FoldersFn = std::function<Array<wxString>()>;
    using ParserFn = std::function<SmartPointer<HandHistory>()>;

    WatchedFolderImporter(SiteInterface* site, Texts texts, FoldersFn folders, ParserFn parser);
    ~WatchedFolderImporter() override;

    // Posts "<site>: Starting auto-import." and watches the folders; false when there is
    // none or none can be watched (a folder that failed names itself in the error text
    // even when others are watched).
    bool load(wxString& error) override;
    void stop() override;
    // Every file of the folders that the patterns take, from a load and stop of its own.
    Array<wxString> getFileNames(wxString& error) override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    // The watch ids (tests).
    const Array<int>& watches() const { return m_watchIds; }

private:
    SiteInterface* m_site;
    Texts m_texts;
    FoldersFn m_folders;
    ParserFn m_parser;
};
