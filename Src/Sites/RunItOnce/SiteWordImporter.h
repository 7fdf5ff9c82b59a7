#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/AutoImporter.h"

class SiteInterface;

// An automatic importer that watches a site's folders (sub-folders included) for its
// patterns, every message naming the site by one word ("RunItOnce: Starting auto-import.").
// The folders pass the redundant-folder check before they are watched; the first poll
// offers the recent files, later polls the files that turned up since. An importer
// destroyed while its folders are watched stops its watches.
class SiteWordImporter : public AutoImporter
{
public:
    struct Texts
    {
        wxString siteWord;
        Array<wxString> patterns;
        // load posts "<word>: Starting auto-import.".
        bool startMessage = true;
        // getFileNames posts "<word>: load error: <error>" after a load that succeeded.
        bool loadErrorMessage = false;
    };
    using FoldersFn = std::function<Array<wxString>()>;
    using ParserFn = std::function<SmartPointer<HandHistory>()>;

    SiteWordImporter(SiteInterface* site, Texts texts, FoldersFn folders, ParserFn parser);
    ~SiteWordImporter() override;

    bool load(wxString& error) override;
    void stop() override;
    Array<wxString> getFileNames(wxString& error) override;
    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;
    SmartPointer<HandHistory> getHandHistory() override;

    const Array<int>& watches() const { return m_watchIds; }
    const Texts& texts() const { return m_texts; }

private:
    SiteInterface* m_site;
    Texts m_texts;
    FoldersFn m_folders;
    ParserFn m_parser;
};
