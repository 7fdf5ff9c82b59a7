#pragma once

#include <atomic>
#include <thread>

#include <wx/string.h>

#include "Core/Array.h"

class XPathExpression;

// The content updater: installs the shipped content files (currency table, tournament
// detection, site configuration files, the site list) into the user's Config folder and
// keeps them current from the content server (setting Network/ContentServer), and queues
// application files whose digests differ from the automatic-update file list.
//
// What comes from the server is checked before it replaces anything: a content file only
// after a 2xx reply whose SHA-256 matches the `sha256` attribute of its entry, written to
// a temporary file and renamed over the old one; an application file only when its path
// stays inside the application folder and its group names its `size` and `sha256`.
//
// At start the content list (setting Network/ContentList on the content server) is
// fetched and acted on by a thread of its own, so that the GUI thread never waits on the
// network: the start waits for it at most Network/ContentWait milliseconds while it keeps
// handling events, and offers the queued application files only when the check has ended
// by then (otherwise the next start offers them again). The content list also names the
// newest program version, which sets the newer-version flag the crash reporter asks for.
//
// Process-wide. The check's thread owns the queue and the list while it runs; the GUI
// thread reads them only after it has ended. downloadFiles runs on the GUI thread.
class DynamicContent
{
public:
    struct DownloadEntry
    {
        wxString downloadUrl;
        wxString localPath;
        wxString file;
        wxString md5;
        wxString sha256;
        long long size = -1;
        bool overwriteChange = false;
    };

    static DynamicContent& inst();

    // Copies every content file missing from the Config folder from the installation.
    void initDynamicContent();
    // Checks each content file's version against the list and fetches the changed ones;
    // false with "Unable to connect to get file: <entry>" at the first that fails.
    bool checkDynamicContent(const XPathExpression& document, wxString& error);
    // Fetches the automatic-update file list and queues the files that differ.
    void handleAutoFiles(XPathExpression& document);
    // Offers the queued files (unless General/DownloadUpdatesAuto), downloads them with
    // the download dialog and installs each whose size, SHA-256 and MD5 match its entry;
    // the file list is stored only when every file was installed.
    void downloadFiles();

    // The start's content check on its own thread: the content list fetched, then
    // checkDynamicContent and handleAutoFiles with it. Without a list nothing is checked.
    void startContentCheck();
    // Waits up to ms for the check while the GUI thread goes on handling events; true when
    // no check runs any more.
    bool waitForContentCheck(unsigned ms);
    // Asks a running check to stop after its current request and joins it (at exit).
    void stopContentCheck();
    // The content list's path on the content server (Network/ContentList; empty: none)
    // and the start's longest wait for the check (Network/ContentWait, milliseconds).
    static wxString contentListPath();
    static unsigned contentWaitMs();

    const Array<DownloadEntry>& queue() const { return m_queue; }

    // Whether the content server named a program version other than this one (false
    // until a content list has been read).
    static bool isNewerVersionAvailable();
    static void setNewerVersionAvailable(bool newer);

    // The content server's base address (setting Network/ContentServer).
    static wxString contentServer();

    // The content entries in checking order: entry name, file, kind of local version.
    enum VersionKind
    {
        VersionSettings,
        VersionXml,
        VersionJson,
    };
    struct ContentFile
    {
        const char* name;
        const char* file;
        VersionKind kind;
    };
    static const ContentFile contentFiles[9];

private:
    DynamicContent() = default;
    ~DynamicContent();
    void runContentCheck();

    std::thread m_check;
    std::atomic<bool> m_checkRunning {false};
    std::atomic<bool> m_stopping {false};
    Array<DownloadEntry> m_queue;
    wxString m_listPath;
    wxString m_listText;
};
