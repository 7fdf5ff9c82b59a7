#include "Gui/DynamicContent.h"

#include <atomic>
#include <map>

#include <openssl/evp.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/DateFunctions.h"
#include "Core/XPathExpression.h"
#include "Net/HttpConnection.h"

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
const char* const kProgramVersion = "4.18.14";
std::atomic<bool> g_newerVersion {false};

wxString first(const XPathExpression& document, const wxString& expression)
{
    return document.findValue(expression);
}

wxString sha256Hex(const void* data, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(data, length, digest, &size, EVP_sha256(), nullptr);
    wxString hex;
    for (unsigned i = 0; i < size; ++i)
        hex += wxString::Format("%02x", digest[i]);
    return hex;
}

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

wxString prvReadJsonVersion(const wxString& path, const wxString& defaultVersion)
{
    if (!wxFileExists(path))
        return defaultVersion;
    const wxMemoryBuffer bytes = wxReadFileMB(path, 512);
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
    if (listed.empty() || listed == local)
    {
        logMessage("System", name + " v" + local + " is up to date.");
        return true;
    }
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
    if (expected.empty() || sha256Hex(reply.GetData(), reply.GetDataLen()) != expected)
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
    for (const wxString& part : wxStringTokenize(rest, "/\\", wxTOKEN_RET_EMPTY_ALL))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

bool isExcluded(const wxString& localPath)
{
    for (const char* end : {".cfg", "uninstall.exe", "Velvane4.exe", "VelvaneHud4.exe"})
        if (localPath.EndsWith(end))
            return true;
    return false;
}
}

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
    for (const ContentFile& content : contentFiles)
        if (!wxFileExists(config + content.file))
            vnCopyFile(installed + content.file, config + content.file, true);
}

bool DynamicContent::checkDynamicContent(const XPathExpression& document, wxString& error)
{
    logMessage(kComponent, "Getting dynamic info");
    const wxString newest = first(document, "/*/Program/@version");
    if (!newest.empty())
        setNewerVersionAvailable(newest != kProgramVersion);
    const wxString config = Options::getConfigDirectory() + "/";
    for (const ContentFile& content : contentFiles)
        if (!prvCheckContentFile(document, content.name, config + content.file, content.kind))
        {
            error = wxString("Unable to connect to get file: ") + content.name;
            return false;
        }
    return true;
}

void DynamicContent::handleAutoFiles(XPathExpression& document)
{
    const wxString downloadUrl = first(document, "/*/AutoUpdate/downloadUrl/text()");
    const wxString fileList = first(document, "/*/AutoUpdate/fileList/text()");
    const wxString hash = first(document, "/*/AutoUpdate/hash/text()");
    if (downloadUrl.empty() || fileList.empty() || hash.empty())
    {
        logMessage("System", "No files to update.");
        return;
    }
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
        if (file.empty() || md5.empty() || overwrite.empty())
            return;
        if (!isSafeRelativePath(file))
        {
            logMessage("System (Error)", "AutoFile: Refused path: " + file);
            return;
        }
        const wxString localPath = Options::getAppDirectory() + file;
        const wxString localMd5 = wxFileExists(localPath) ? Md5::generateFileHash(localPath) : wxString();
        if (wxFileExists(localPath) && localMd5 == md5)
            return;
        if (isExcluded(localPath))
            return;
        long long size = -1;
        const wxString sha = value("sha256").Lower();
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
        if (dot == wxNOT_FOUND || equals == wxNOT_FOUND || equals < dot)
            continue;
        const wxString name = line.Left(static_cast<size_t>(dot));
        const wxString key = line.Mid(static_cast<size_t>(dot) + 1, static_cast<size_t>(equals - dot - 1));
        const wxString value = line.Mid(static_cast<size_t>(equals) + 1);
        if (name != group.name)
        {
            judge(group);
            group = Group {name, {}};
        }
        group.values[key] = value;
    }
    judge(group);
    logMessage("System", "MD5 checksum complete");
}
