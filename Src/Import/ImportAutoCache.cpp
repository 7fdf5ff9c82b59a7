/*
 * Stores single hands on disk as UTF-8 text, in waiting files that are read back and deleted, and
 * in archive files that are only appended to. A hand saved for later joins its site's waiting file
 * with a separator behind it; processWaitingFiles splits the file at the separators, gives each
 * piece to the caller's sink and then to saveHandToArchive. Both kinds of file name carry the site
 * id and the start time of the single instance, so one run keeps appending to the same files, and
 * files of earlier runs are still found by their site prefix.
 */
#include "Import/ImportAutoCache.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
constexpr int kStandardizedSiteId = 3000;
const wxString kUnknownSite = "UnknownSite";

// Returns false when the file can't be opened or either write falls short. Lengths are compared in
// UTF-8 bytes, not characters: an "é" is one character but two bytes.
bool appendUtf8(const wxString& path, const wxString& text, const wxString& tail)
{
    wxFFile file;
    if (!file.Open(path, "ab"))
        return false;
    const wxScopedCharBuffer body = text.utf8_str();
    const wxScopedCharBuffer end = tail.utf8_str();
    const bool ok = file.Write(body.data(), body.length()) == body.length() &&
                    file.Write(end.data(), end.length()) == end.length();
    file.Close();
    return ok;
}
}

// The same constant joins and splits the hands. If it changes, a waiting file left by an earlier
// run no longer splits and reaches the sink as one piece.
const wxString ImportCache::kSeparator =
    wxString(wxUniChar(13)) + "(Zqw-Import-Cache-f44d878a-83f0-4d3e-a2c6-436af6d9b945)" + wxString(wxUniChar(13));

ImportCache* ImportCache::inst()
{
    static ImportCache cache;
    return &cache;
}

ImportCache::ImportCache()
    : m_startTime(wxDateTime::Now())
{
    const wxString folder = cacheFolder();
    if (!wxFileName::DirExists(folder))
        vnMkPath(folder);
}

ImportCache::~ImportCache() = default;

wxString ImportCache::cacheFolder()
{
    return Options::getUserTempDirectory() + vnxPathSeparator + "ImportCache";
}

wxString ImportCache::fileName(int siteId, const wxString& extension) const
{
    // wxDateTime counts months from 0, hence the + 1: March is 2 there and becomes "03" in the
    // name.
    return wxString::Format("ApiImport_%d_%d%02d%02d_%02d%02d%02d.%s", siteId, m_startTime.GetYear(),
                            static_cast<int>(m_startTime.GetMonth()) + 1, m_startTime.GetDay(), m_startTime.GetHour(),
                            m_startTime.GetMinute(), m_startTime.GetSecond(), extension);
}

// A plain substring search that needs all three quoted keys; the text is not parsed, so their
// order and the spacing around them don't matter.
bool ImportCache::isOpenHandHistory(const wxString& handText)
{
    return handText.Contains("\"spec_version\"") && handText.Contains("\"game_type\"") &&
           handText.Contains("\"start_date_utc\"");
}

wxString ImportCache::safeFolderName(const wxString& siteName)
{
    wxString name = siteName;
    name.Trim(true).Trim(false);
    if (name.IsEmpty())
        return kUnknownSite;
    bool onlyDots = true;
    for (wxUniChar c : name)
    {
        if (c == '/' || c == '\\' || c == ':' || c < 32)
            return kUnknownSite;
        // Stays true only while each character so far is a dot: ".." is refused, since as a folder
        // name it would lead to the parent folder, while "a.b" passes.
        onlyDots = onlyDots && c == '.';
    }
    return onlyDots ? kUnknownSite : name;
}

void ImportCache::saveHandToFileWaitingImport(int siteId, const wxString& handText)
{
    if (handText.IsEmpty())
        return;
    // An "ohh" key alone is enough here. Such a hand waits for processWaitingFiles(3000, ...),
    // whatever site id was passed in.
    const int site = handText.Contains("\"ohh\"") || isOpenHandHistory(handText) ? kStandardizedSiteId : siteId;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const wxString folder = cacheFolder();
    if (!wxFileName::DirExists(folder))
        vnMkPath(folder);
    const wxString path = folder + vnxPathSeparator + fileName(site, "hhdat");
    if (!appendUtf8(path, handText, kSeparator))
        logMessage("ImportCache::saveHandToFileWaitingImport (ERROR)", "Could not open file for writing: " + path);
}

Array<wxString> ImportCache::getWaitingFiles()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Array<wxString> names;
    const wxString folder = cacheFolder();
    if (!wxFileName::DirExists(folder))
        return names;
    wxArrayString files;
    // GetAllFiles yields full paths and descends into subfolders; cutting the prefix leaves
    // "sub/x.hhdat" for a nested file, which therefore never matches the site prefix in
    // processWaitingFiles.
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    const wxString prefix = folder + vnxPathSeparator;
    for (const wxString& file : files)
        names.add(file.StartsWith(prefix) ? file.Mid(prefix.Length()) : file);
    return names;
}

void ImportCache::processWaitingFiles(int siteId, const std::function<void(const wxString& hand)>& sink)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The underscore after the id keeps sites apart: "ApiImport_30_" does not match a file that
    // begins "ApiImport_3000_".
    const wxString prefix = wxString::Format("ApiImport_%d_", siteId);
    const Array<wxString> names = getWaitingFiles();
    for (const wxString& name : names)
    {
        if (!name.StartsWith(prefix))
            continue;
        logMessage("ImportCache", wxString::Format("processing waiting hands for site %d from file: %s", siteId, name));
        const wxString path = cacheFolder() + vnxPathSeparator + name;
        wxString content;
        wxFFile file;
        if (file.Open(path, "rb"))
        {
            // The bytes of all blocks are collected before decoding, because a multi-byte
            // character may straddle the border of two 65536-byte blocks.
            std::string bytes;
            char buffer[65536];
            size_t n;
            while ((n = file.Read(buffer, sizeof buffer)) > 0)
                bytes.append(buffer, n);
            file.Close();
            content = wxString::FromUTF8(bytes.data(), bytes.size());
        }
        int count = 0;
        size_t start = 0;
        // For "A", separator, "B", separator the pieces are A, B and an empty one, which is
        // skipped; the last search finds nothing and ends the loop. Text after the last separator
        // still counts as a hand.
        while (start <= content.Length())
        {
            const size_t at = content.find(kSeparator, start);
            const wxString piece = content.Mid(start, at == wxString::npos ? wxString::npos : at - start);
            if (!piece.IsEmpty())
            {
                if (sink)
                    sink(piece);
                saveHandToArchive(siteId, piece);
                ++count;
            }
            if (at == wxString::npos)
                break;
            start = at + kSeparator.Length();
        }
        logMessage("ImportCache", wxString::Format("processed %d waiting hands from file: %s", count, name));
        wxRemoveFile(path);
    }
}

void ImportCache::saveHandToArchive(int siteId, const wxString& handText)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    int site = siteId;
    wxString siteName;
    if (isOpenHandHistory(handText))
    {
        const int key = handText.Find("\"site_name\"");
        if (key != wxNOT_FOUND)
        {
            // 11 is the length of "site_name" with its two quotes. From `"site_name": "Foo", "x"`
            // the rest becomes `: "Foo"` and then Foo. The cut at the comma keeps the search
            // inside this value: with null there, no quote is left and the name stays empty, so
            // the lookup by id below decides.
            wxString rest = handText.Mid(static_cast<size_t>(key) + 11);
            const int comma = rest.Find(',');
            if (comma != wxNOT_FOUND)
                rest = rest.Left(static_cast<size_t>(comma));
            const int open = rest.Find('"');
            if (open != wxNOT_FOUND)
            {
                rest = rest.Mid(static_cast<size_t>(open) + 1);
                const int close = rest.Find('"');
                if (close != wxNOT_FOUND)
                    siteName = rest.Left(static_cast<size_t>(close));
            }
        }
        site = kStandardizedSiteId;
    }
    if (siteName.IsEmpty())
    {
        SiteInterface* known = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
        siteName = known ? known->getSiteName() : kUnknownSite;
    }
    if (handText.IsEmpty())
        return;

    // The name comes from the hand's text: it is made one safe folder name before any
    // folder is made from it.
    siteName = safeFolderName(siteName);
    wxString folder = ImportOptions::moveProcessedFilesDirectory() + vnxPathSeparator + "ApiImport";
    if (ImportOptions::moveProcessedFilesBySite())
        folder += vnxPathSeparator + siteName;
    if (ImportOptions::moveProcessedFilesByDate())
    {
        // The folder follows today's date but the file name keeps the run's start time, so a run
        // that passes midnight goes on in a new folder under the same file name.
        const wxDateTime today = wxDateTime::Now();
        folder += vnxPathSeparator + wxString::Format("%4d", today.GetYear());
        folder += vnxPathSeparator +
                  wxString::Format("%02d-%02d", static_cast<int>(today.GetMonth()) + 1, today.GetDay());
    }
    if (!wxFileName::DirExists(folder))
        vnMkPath(folder);
    const wxString path = folder + vnxPathSeparator + fileName(site, site == kStandardizedSiteId ? "ohh" : "txt");
    // Archived hands are set apart by two carriage returns instead of kSeparator, as this class
    // does not read the archive back.
    if (!appendUtf8(path, handText, wxString(wxUniChar(13)) + wxString(wxUniChar(13))))
        logMessage("ImportCache::saveHandToArchive (ERROR)", "Could not open file for writing: " + path);
}
