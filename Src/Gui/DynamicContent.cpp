/*
 * Compares the versions and digests in a content list from the server with local files and
 * replaces those that differ. startContentCheck runs runContentCheck on its own thread, which
 * parses the list and hands it first to checkDynamicContent, which replaces content files at once,
 * and then to handleAutoFiles, which only fills m_queue. downloadFiles later installs that queue
 * on the GUI thread and does nothing while m_checkRunning is set; m_stopping cuts a check short.
 * The file list's text waits in m_listText until every queued file is installed, because the
 * stored copy marks the update as done.
 */
#include "Gui/DynamicContent.h"

#include <atomic>
#include <map>

#include <sys/stat.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Core/DateFunctions.h"
#include "Core/XPathExpression.h"
#include "Gui/App.h"
#include "Gui/WindowDialogDownload.h"
#include "Net/HttpConnection.h"
#include "Net/Sha256.h"

// The name serves both as the element looked up in the content list and as the f parameter of the
// request, while the file name is purely local, so the two may differ as in Pacific and 888.cfg. A
// new row also needs the array size in the header raised.
const DynamicContent::ContentFile DynamicContent::contentFiles[9] = {
    {"Currencies", "Currencies.cfg", VersionSettings},
    {"TournamentDetect", "TournamentDetect.cfg", VersionXml},
    {"PokerStars", "PokerStars.cfg", VersionSettings},
    {"FullTilt", "FullTilt.cfg", VersionSettings},
    {"Party", "Party.cfg", VersionSettings},
    {"iPoker", "iPoker.cfg", VersionSettings},
    {"Pacific", "888.cfg", VersionSettings},
    {"Enet", "Enet.cfg", VersionSettings},
    {"Sites", "Sites.json", VersionJson},
};

namespace
{
const char* const kComponent = "DynamicContent";
// Compared as plain text with the version in the content list, so any difference sets the
// newer-version flag, even when the listed version is lower.
const char* const kProgramVersion = "4.18.14";
// Atomic because the check's thread sets it while other threads may ask for it at any time.
std::atomic<bool> g_newerVersion {false};

wxString first(const XPathExpression& document, const wxString& expression)
{
    return document.findValue(expression);
}

int ask(const wxString& text, const wxString& caption, int style, const wxString& yes, const wxString& no)
{
    return wxMessageBoxVN3(text, caption, style, nullptr, false, wxNO, 0, "&OK", "&Cancel", yes, no);
}

// A missing, empty or unparsable file yields the default, which then differs from the listed
// version and so leads to a fresh download.
wxString prvReadXmlVersion(const wxString& path, const wxString& defaultVersion)
{
    if (!wxFileExists(path) || wxFileName::GetSize(path) == 0)
        return defaultVersion;
    const wxMemoryBuffer bytes = wxReadFileMB(path);
    XPathExpression document;
    wxString error;
    if (!document.load(wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen()), error))
    {
        logMessage("XML Error", path + " " + error);
        return defaultVersion;
    }
    return first(document, "/version/@number");
}

// Searches for the marker as text instead of parsing JSON: {"number":"1.07"} gives 1.07, but a
// space around the colon would hide the marker and give the default. A missing closing quote or an
// empty number also gives the default.
wxString prvReadJsonVersion(const wxString& path, const wxString& defaultVersion)
{
    if (!wxFileExists(path))
        return defaultVersion;
    const wxMemoryBuffer bytes = wxReadFileMB(path, 512);
    // Latin-1 maps every byte to one character, so the conversion cannot fail on any content.
    const wxString text(static_cast<const char*>(bytes.GetData()), wxConvISO8859_1, bytes.GetDataLen());
    const wxString marker = "\"number\":\"";
    const int at = text.Find(marker);
    if (at == wxNOT_FOUND)
        return defaultVersion;
    const wxString rest = text.Mid(static_cast<size_t>(at) + marker.length());
    const int end = rest.Find('"');
    const wxString version = end == wxNOT_FOUND ? wxString() : rest.Left(static_cast<size_t>(end));
    return version.empty() ? defaultVersion : version;
}

// A GET of the server's path; true with the body only for a 2xx reply.
bool fetch(const wxString& server, const wxString& path, unsigned timeoutMs, wxMemoryBuffer& body)
{
    HttpConnection http;
    http.timeout = timeoutMs;
    if (server.empty() || !http.connect(server))
        return false;
    const Buffer reply = http.get(path, nullptr);
    if (http.responseCode < 200 || http.responseCode > 299)
        return false;
    // The caller's buffer is touched only after a 2xx reply. It may still end up empty, as with a
    // 204, so callers that need content have to look at the length.
    body.SetDataLen(0);
    body.AppendData(reply.getData(), static_cast<size_t>(reply.getSize()));
    return true;
}

// Writes beside the target and renames over it, so the old file survives a failed write.
bool replaceFile(const wxString& path, const void* data, size_t length)
{
    wxLogNull quiet;
    const wxString temporary = path + ".download";
    {
        wxFFile file;
        if (!file.Open(temporary, "wb"))
            return false;
        // Close is part of the test because buffered data may reach the disk only then, and a full
        // disk would otherwise go unnoticed. The enclosing block ends the file object's life
        // before the rename.
        if (file.Write(data, length) != length || !file.Close())
        {
            wxRemoveFile(temporary);
            return false;
        }
    }
    if (wxFileExists(path))
        Vnx::makeFileWriteable(path);
    if (!wxRenameFile(temporary, path, true))
    {
        wxRemoveFile(temporary);
        return false;
    }
    return true;
}

// Returns false only when the request itself fails, which ends the whole check. Every other
// outcome, such as an unlisted entry, a wrong digest or a failed write, returns true so that the
// next content file still gets its turn.
bool prvCheckContentFile(const XPathExpression& document, const wxString& name, const wxString& path,
                         DynamicContent::VersionKind kind)
{
    const wxString entry = "/*/DynamicContent/" + name;
    const wxString listed = first(document, entry + "/@version");
    wxString local;
    switch (kind)
    {
    case DynamicContent::VersionSettings:
        local = Options::getString("Version", "Number", "0.00", path);
        break;
    case DynamicContent::VersionXml:
        local = prvReadXmlVersion(path, "0.00");
        break;
    case DynamicContent::VersionJson:
        local = prvReadJsonVersion(path, "0.00");
        break;
    }
    // Tests for inequality, not for a higher number: with 1.05 installed and 1.04 listed, 1.04 is
    // fetched. The server can thus take a version back.
    if (listed.empty() || listed == local)
    {
        logMessage("System", name + " v" + local + " is up to date.");
        return true;
    }
    // The file text only decides whether there is something to fetch and appears in the error
    // message; the request is built from the entry name.
    const wxString offer = first(document, entry + "/file/text()");
    if (offer.empty())
        return true;

    logMessage("System", "Downloading " + name + " v" + listed);
    const int started = vnxGetTime();
    wxMemoryBuffer reply;
    if (!fetch(DynamicContent::contentServer(), "/content/update.php?idv=4&f=" + name, 10000, reply))
    {
        logMessage("System", wxString::Format("%s/%s request error: %u ms", DynamicContent::contentServer(), offer,
                                              static_cast<unsigned>(vnxGetTime() - started)));
        return false;
    }
    if (reply.GetDataLen() == 0)
        return true;
    const wxString expected = first(document, entry + "/@sha256").Lower();
    // An entry without a digest is refused just like a wrong one, and the old file stays in use.
    if (expected.empty() || vnxSha256Hex(reply.GetData(), reply.GetDataLen()) != expected)
    {
        logMessage("System", "Error: " + name + " download does not match its SHA-256, kept " + path);
        return true;
    }
    if (!replaceFile(path, reply.GetData(), reply.GetDataLen()))
        logMessage("System", wxString::Format("Error: Unable to write %s", path));
    return true;
}

// A relative path of the file list is taken only when it stays inside the folder.
bool isSafeRelativePath(const wxString& file)
{
    if (file.empty() || (file[0] != '/' && file[0] != '\\'))
        return false;
    const wxString rest = file.Mid(1);
    if (rest.empty() || rest.StartsWith("/") || rest.StartsWith("\\") || rest.Contains(":"))
        return false;
    // Empty parts are kept by the tokenizer so that they can be refused: /Data/a.bin passes, while
    // /Data//a.bin, /Data/ and /../a.bin do not.
    for (const wxString& part : wxStringTokenize(rest, "/\\", wxTOKEN_RET_EMPTY_ALL))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

// Files with these endings are never queued, even when their MD5 differs from the list. The
// comparison is case-sensitive.
bool isExcluded(const wxString& localPath)
{
    for (const char* end : {".cfg", "uninstall.exe", "Velvane4.exe", "VelvaneHud4.exe"})
        if (localPath.EndsWith(end))
            return true;
    return false;
}
}

// Built on the first call and destroyed at program exit, where the destructor joins a thread that
// is still running.
DynamicContent& DynamicContent::inst()
{
    static DynamicContent content;
    return content;
}

bool DynamicContent::isNewerVersionAvailable()
{
    return g_newerVersion.load();
}

void DynamicContent::setNewerVersionAvailable(bool newer)
{
    g_newerVersion.store(newer);
}

wxString DynamicContent::contentServer()
{
    return Options::getString("Network", "ContentServer", "https://content.velvane.com");
}

void DynamicContent::initDynamicContent()
{
    const wxString installed = Options::getDataDirectory() + "/Config/";
    const wxString config = Options::getConfigDirectory() + "/";
    wxLogNull quiet;
    // Only missing files are copied, so a version fetched earlier or edited by the user is not set
    // back to the installed one.
    for (const ContentFile& content : contentFiles)
        if (!wxFileExists(config + content.file))
            vnCopyFile(installed + content.file, config + content.file, true);
}

bool DynamicContent::checkDynamicContent(const XPathExpression& document, wxString& error)
{
    logMessage(kComponent, "Getting dynamic info");
    const wxString newest = first(document, "/*/Program/@version");
    // A list without a program version leaves the flag as it was.
    if (!newest.empty())
        setNewerVersionAvailable(newest != kProgramVersion);
    const wxString config = Options::getConfigDirectory() + "/";
    // Once a stop is requested the remaining entries are passed over without a request, and the
    // result is still true.
    for (const ContentFile& content : contentFiles)
        if (!m_stopping.load() && !prvCheckContentFile(document, content.name, config + content.file, content.kind))
        {
            error = wxString("Unable to connect to get file: ") + content.name;
            return false;
        }
    return true;
}

void DynamicContent::handleAutoFiles(XPathExpression& document)
{
    // Emptied first, so that each early return below leaves nothing to download.
    m_queue = Array<DownloadEntry>();
    const wxString downloadUrl = first(document, "/*/AutoUpdate/downloadUrl/text()");
    const wxString fileList = first(document, "/*/AutoUpdate/fileList/text()");
    const wxString hash = first(document, "/*/AutoUpdate/hash/text()");
    if (downloadUrl.empty() || fileList.empty() || hash.empty())
    {
        logMessage("System", "No files to update.");
        return;
    }
    // Only the last part of the listed address is used, so directories named there do not affect
    // where the list is stored. downloadFiles writes this file after a complete update, so a
    // matching MD5 means that the listed files were already dealt with.
    const wxString listPath = Options::getDataDirectory() + "/Config/AutoFiles/" + fileList.AfterLast('/');
    if (wxFileExists(listPath) && Md5::generateFileHash(listPath) == hash)
    {
        logMessage("System", "Files up to date");
        return;
    }
    const wxString folder = wxFileName(listPath).GetPath();
    if (!wxDirExists(folder))
    {
        wxLogNull quiet;
        wxMkdir(folder, 0777);
    }

    // Splits the address behind its first ".com": the server keeps those four characters, and the
    // path starts after them with the slash.
    const int com = fileList.Find(".com/");
    const wxString server = com == wxNOT_FOUND ? wxString() : fileList.Left(static_cast<size_t>(com)) + ".com";
    const int firstCom = fileList.Find(".com");
    const wxString path = firstCom == wxNOT_FOUND ? wxString() : fileList.Mid(static_cast<size_t>(firstCom) + 4);
    wxMemoryBuffer reply;
    if (!fetch(server, path, 30000, reply))
    {
        logMessage("System (Error)", "Unable to retrieve file from server: " + fileList);
        return;
    }
    if (!fileList.Lower().EndsWith(".ini"))
    {
        logMessage("System (Error)", "Unsupported file from server: " + fileList);
        return;
    }
    logMessage("System", "Checking MD5 checksums...");
    m_listText = wxString::FromUTF8(static_cast<const char*>(reply.GetData()), reply.GetDataLen());
    m_listPath = listPath;

    // Groups are consecutive lines; a group is judged once its last line is read, so that
    // the size and SHA-256 keys count wherever they stand in it.
    struct Group
    {
        wxString name;
        std::map<wxString, wxString> values;
    };
    Array<wxString> lines;
    // This mode drops empty tokens, so CRLF line ends and blank lines produce no entries.
    for (const wxString& line : wxStringTokenize(m_listText, "\r\n", wxTOKEN_STRTOK))
        lines.add(line);
    Group group;
    auto judge = [&](const Group& done) {
        auto value = [&](const char* key) {
            const auto found = done.values.find(key);
            return found == done.values.end() ? wxString() : found->second;
        };
        const wxString file = value("file");
        const wxString md5 = value("md5");
        const wxString overwrite = value("overwritechange");
        // Also drops the empty group that exists before the first line is read.
        if (file.empty() || md5.empty() || overwrite.empty())
            return;
        if (!isSafeRelativePath(file))
        {
            logMessage("System (Error)", "AutoFile: Refused path: " + file);
            return;
        }
        const wxString localPath = Options::getAppDirectory() + file;
        // A file that does not exist locally gets an empty MD5, fails the match below and is
        // therefore queued if the other tests pass.
        const wxString localMd5 = wxFileExists(localPath) ? Md5::generateFileHash(localPath) : wxString();
        if (wxFileExists(localPath) && localMd5 == md5)
            return;
        if (isExcluded(localPath))
            return;
        long long size = -1;
        const wxString sha = value("sha256").Lower();
        // A missing size fails the conversion, and a SHA-256 in hexadecimal has exactly 64 digits.
        // Such an entry is not queued, as downloadFiles could not verify it.
        if (!value("size").ToLongLong(&size) || size < 0 || sha.length() != 64)
        {
            logMessage("System (Error)", "AutoFile: No size and SHA-256 for: " + file);
            return;
        }
        logMessage("System", "AutoFile: Update file: " + localPath + " [ true ] " + localMd5 + " vs " + md5);
        m_queue.add(DownloadEntry {downloadUrl, localPath, file, md5, sha, size, overwrite == "YES"});
    };
    for (const wxString& line : lines)
    {
        const int dot = line.Find('.');
        const int equals = line.Find('=');
        // For f1.file=/Data/a.bin the dot is at 2 and the equals sign at 7, giving the name f1, a
        // key of 7 - 2 - 1 = 4 characters, file, and the rest as value. Dots in the value do no
        // harm, since only the first one counts; a line with its equals sign before the dot is
        // skipped.
        if (dot == wxNOT_FOUND || equals == wxNOT_FOUND || equals < dot)
            continue;
        const wxString name = line.Left(static_cast<size_t>(dot));
        const wxString key = line.Mid(static_cast<size_t>(dot) + 1, static_cast<size_t>(equals - dot - 1));
        const wxString value = line.Mid(static_cast<size_t>(equals) + 1);
        // A change of name closes the group. Lines of one name that are split by another name
        // therefore form two groups, each judged on its own keys.
        if (name != group.name)
        {
            judge(group);
            group = Group {name, {}};
        }
        group.values[key] = value;
    }
    // No further name follows the last group, so it has to be judged here.
    judge(group);
    logMessage("System", "MD5 checksum complete");
}

namespace
{
// A downloaded application file is installed only when it is what its entry describes.
bool matchesEntry(const wxString& path, const DynamicContent::DownloadEntry& entry)
{
    // The size comes first because it is cheap: a truncated download is rejected without hashing
    // the file.
    return wxFileExists(path) && static_cast<long long>(wxFileName::GetSize(path).GetValue()) == entry.size &&
           vnxFileSha256Hex(path) == entry.sha256 && Md5::generateFileHash(path) == entry.md5;
}

// Renamed over the installed file, so that a program never sees half a file; the
// installed file's permissions (an executable's bit) carry over.
bool installFile(const wxString& temporary, const wxString& installed)
{
    struct stat old {};
    // The mask keeps the permission bits and drops the file type, so a mode of 0100755 becomes
    // 0755. Without an installed file the new one keeps the mode it was created with.
    if (::stat(installed.fn_str(), &old) == 0)
        ::chmod(temporary.fn_str(), old.st_mode & 07777);
    wxLogNull quiet;
    return wxRenameFile(temporary, installed, true);
}
}

DynamicContent::~DynamicContent()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    stopContentCheck();
}

wxString DynamicContent::contentListPath()
{
    return Options::getString("Network", "ContentList", "/content/update.php?idv=4&f=ContentList");
}

unsigned DynamicContent::contentWaitMs()
{
    // A negative setting becomes 0; cast directly, -1 would turn into a wait of about 49 days.
    return static_cast<unsigned>(std::max(0, Options::getInteger("Network", "ContentWait", 5000)));
}

void DynamicContent::startContentCheck()
{
    // A thread stays joinable after its function has returned, so a new check can start only once
    // waitForContentCheck or stopContentCheck has joined the last one.
    if (m_check.joinable())
        return;
    m_stopping = false;
    // Set before the thread exists, so that a wait begun right after this call cannot mistake the
    // check for finished.
    m_checkRunning = true;
    m_check = std::thread([this] {
        _vnThreadInitialize(kComponent);
        runContentCheck();
        _vnThreadShutdown(kComponent);
        // Must stay the last step: once it reads false, the GUI thread may use the queue and the
        // list text.
        m_checkRunning = false;
    });
}

void DynamicContent::runContentCheck()
{
    const wxString path = contentListPath();
    if (path.empty())
    {
        logMessage(kComponent, "No content list");
        return;
    }
    wxMemoryBuffer reply;
    if (!fetch(contentServer(), path, 10000, reply))
    {
        logMessage(kComponent, "Content list not available: " + contentServer() + path);
        return;
    }
    XPathExpression document;
    wxString error;
    if (!document.load(wxString::FromUTF8(static_cast<const char*>(reply.GetData()), reply.GetDataLen()), error))
    {
        logMessage("XML Error", contentServer() + path + " " + error);
        return;
    }
    // A failed content file is only logged; the application files are still examined.
    if (!checkDynamicContent(document, error))
        logMessage("System (Error)", error);
    if (!m_stopping.load())
        handleAutoFiles(document);
}

bool DynamicContent::waitForContentCheck(unsigned ms)
{
    App::WaitAndProcessEvents([this] { return !m_checkRunning.load(); }, ms);
    // Joins only after the flag has dropped, so the GUI thread is held up for an instant at most.
    // After a timeout the thread goes on and stays joinable for a later wait or stop.
    if (!m_checkRunning.load() && m_check.joinable())
        m_check.join();
    return !m_checkRunning.load();
}

void DynamicContent::stopContentCheck()
{
    // The flag is read before each content file and before handleAutoFiles. It does not interrupt
    // a request under way, so the join blocks until that has returned, and a handleAutoFiles
    // already begun runs to its end.
    m_stopping = true;
    if (m_check.joinable())
        m_check.join();
    m_checkRunning = false;
}

void DynamicContent::downloadFiles()
{
    if (m_checkRunning.load())
    {
        logMessage("System", "The content check has not ended: application file updates wait for the next start");
        return;
    }
    if (m_queue.isEmpty())
        return;
    logMessage("System", wxString::Format("Downloading %d files...", m_queue.getCount()));
    // Declining leaves the stored file list unchanged, so the next start finds the same
    // differences and asks again.
    if (!ApplicationOptions::downloadUpdatesAuto() &&
        ask("There are updates to Velvane available for download.\n\nWould you like to download them now?",
            "Download Updates?", wxYES_NO | wxICON_QUESTION, "Download", "Remind Me Later") != wxYES)
        return;

    Array<wxString> urls;
    Array<wxString> temporaries;
    for (const DownloadEntry& entry : m_queue)
    {
        logMessage("System", "Downloading: " + entry.file + " to local: " + entry.localPath);
        // The leading slash of the entry is cut off, so the download address has to end with one.
        urls.add(entry.downloadUrl + entry.file.Mid(1));
        // Lies beside its target, which keeps the later rename within one directory. Both arrays
        // follow the order of m_queue, and the install loop relies on equal indexes.
        temporaries.add(entry.localPath + ".new");
    }
    auto* dialog = new WindowDialogDownload(nullptr, urls, temporaries, true);
    dialog->ShowModal();
    const bool downloaded = dialog->successful();
    dialog->Destroy();

    if (downloaded)
    {
        int failures = 0;
        for (int i = 0; i < m_queue.getCount(); ++i)
        {
            const DownloadEntry& entry = m_queue[i];
            // The download is verified before the installed file is touched, and a failure does
            // not stop the loop, so the other files are still installed.
            if (!matchesEntry(temporaries[i], entry))
            {
                logMessage("System (ERROR)", "Size or digest mismatch, not installed: '" + temporaries[i] + "'");
                ++failures;
            }
            else if (wxFileExists(entry.localPath) && !Vnx::makeFileWriteable(entry.localPath))
            {
                logMessage("System (ERROR)", "Unable to modify file '" + entry.localPath + "'");
                ++failures;
            }
            else if (!installFile(temporaries[i], entry.localPath))
            {
                logMessage("System (ERROR)", "Unable to copy file '" + temporaries[i] + "' to '" + entry.localPath + "'");
                ++failures;
            }
        }
        // After a partial failure the list stays unwritten, so the next check goes through it
        // again; files installed now match their MD5 by then, and only the rest are queued.
        if (failures == 0 && !m_listPath.empty())
        {
            const wxScopedCharBuffer text = m_listText.utf8_str();
            if (!replaceFile(m_listPath, text.data(), text.length()))
                logMessage("System (ERROR)", "Unable to write file: " + m_listPath);
        }
    }
    else
    {
        ask("There were some problems with downloading the files.\n\nNo changes to your files have been made.",
            "Problem With Update", wxOK | wxICON_EXCLAMATION, "&Yes", "&No");
    }

    wxLogNull quiet;
    // Installed files were renamed away, so this removes only what was refused or left over from a
    // failed download.
    for (const wxString& temporary : temporaries)
        if (wxFileExists(temporary) && !wxRemoveFile(temporary))
            logMessage("System (ERROR)", "Unable to delete file: " + temporary);
}
