#include "Core/Settings/Options.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include <dirent.h>
#include <sys/stat.h>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "Core/Buffer.h"
#include "Core/CoreHooks.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Platform/FileLock.h"
#include "Core/StringFunctions.h"

const char* const Options::defaultSettingsKey = "Vn4qT7rLx2Pm9KwZ3sHd";
const char* const Options::defaultSupportUrl = "https://www.velvane.com/support";

wxString Options::m_appDirectory;

namespace
{
// Changes this process made to settings files (and moves of the user folder).
std::atomic<unsigned long> g_changeCount{0};
}

namespace
{
// A recursive mutex that exists before any constructor of the program runs and is never
// destroyed, so settings may be read from static initialisers and at exit.
struct StaticRecursiveMutex
{
    pthread_mutex_t handle;
    void lock() { pthread_mutex_lock(&handle); }
    void unlock() { pthread_mutex_unlock(&handle); }
};

// Guards every read and rewrite of a settings file. Recursive because a write reads the
// current value under it, and option classes that cache values hold it around calls.
StaticRecursiveMutex g_settingsLock = {PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP};
// Guards the folder caches and the application folder.
StaticRecursiveMutex g_folderLock = {PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP};

enum Folder
{
    FolderUser,
    FolderUserData,
    FolderUserTemp,
    FolderConfig,
    FolderLogs,
    FolderCount
};

const char* const g_folderNames[FolderCount] = {"", "Data", "Temp", "Config", "Logs"};

struct FolderCache
{
    wxString folders[FolderCount];
    wxString documents;
    wxString userOverride;
};

FolderCache& folderCache()
{
    static FolderCache cache;
    return cache;
}

// The user folder: an explicit folder, else the environment's choice (vnxUserFolderPath).
wxString computeUserDirectory(const wxString& explicitFolder)
{
    if (explicitFolder.empty())
        return vnxUserFolderPath();
    wxString path = explicitFolder;
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}

// The support page for the folder-creation message. The main settings file is only
// consulted when the Config folder is already known: asking for it here could lead back
// to the folder that just failed.
wxString supportUrl()
{
    wxString config;
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_folderLock);
        config = folderCache().folders[FolderConfig];
    }
    if (config.empty())
        return Options::defaultSupportUrl;
    return Options::getString("General", "SupportUrl", Options::defaultSupportUrl,
                              config + vnxPathSeparator + "Velvane.cfg");
}

void reportFolderFailure(const wxString& folder)
{
    // The address comes from a setting: it must stay one attribute value of the HTML.
    wxString url = supportUrl();
    url.Replace("&", "&amp;");
    url.Replace("\"", "&quot;");
    url.Replace("<", "&lt;");
    url.Replace(">", "&gt;");
    wxString shown = folder;
    shown.Replace("&", "&amp;");
    shown.Replace("<", "&lt;");
    shown.Replace(">", "&gt;");
    const wxString text = wxString("Velvane cannot create a required directory:\n\n") + shown +
                          "\n\nPlease <a href=\"" + url + "\">contact support</a> for help with this problem.";
    CoreHooks::messageBox(text, "Unable to Create User Directory", wxOK | wxICON_ERROR);
    CoreHooks::exitProgram(EXIT_FAILURE);
}

// The Config and Data folders hold the settings with their scrambled passwords and every
// stored hand: no other account may list or read them. A new folder is 0700; an older one
// loses every right of others and its group's read and write rights (the pass-through
// right given to the group of the account that runs the local server stays), and the
// settings files in Config become 0600. The Logs and Temp folders hold player names, SQL
// and paths: they and all they hold are closed to everyone else, new or old.
void makePrivate(Folder which, const wxString& path, bool made)
{
    if (which == FolderLogs || which == FolderUserTemp)
    {
        vnxMakePrivateTree(path);
        return;
    }
    if (which != FolderConfig && which != FolderUserData)
        return;
    struct stat info;
    if (::stat(path.utf8_str(), &info) != 0)
        return;
    const mode_t wanted = made ? (info.st_mode & 0700) : (info.st_mode & 07710);
    if ((info.st_mode & 07777) != wanted)
        ::chmod(path.utf8_str(), wanted);
    if (which != FolderConfig)
        return;
    DIR* folder = ::opendir(path.utf8_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder))
    {
        const wxString file = path + vnxPathSeparator + wxString::FromUTF8(entry->d_name);
        struct stat each;
        if (::lstat(file.utf8_str(), &each) == 0 && S_ISREG(each.st_mode) && (each.st_mode & 077) != 0)
            ::chmod(file.utf8_str(), each.st_mode & 0700);
    }
    ::closedir(folder);
}

// The cached folder, computed and created on the first call. The box of a folder that
// cannot be created is shown after the lock is released, so that a GUI thread asking for
// a folder while it shows the box does not wait on this one.
wxString userFolder(Folder which)
{
    // The user folder first, outside the lock: its own failure is reported there.
    const wxString user = which == FolderUser ? wxString() : userFolder(FolderUser);
    wxString path;
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_folderLock);
        FolderCache& cache = folderCache();
        if (!cache.folders[which].empty())
            return cache.folders[which];
        path = which == FolderUser ? computeUserDirectory(cache.userOverride)
                                   : user + vnxPathSeparator + g_folderNames[which];
        // Computed and created once, even when two threads ask at the same moment.
        const bool existed = wxDirExists(path);
        if (existed || vnMkPath(path))
        {
            makePrivate(which, path, !existed);
            cache.folders[which] = path;
            return path;
        }
    }
    reportFolderFailure(path);
    return path;
}

bool isBlank(wxUniChar c)
{
    // wxString::Strip's notion of white space: the ASCII space characters.
    const wxUint32 v = c.GetValue();
    return v == ' ' || v == '\t' || v == '\n' || v == '\v' || v == '\f' || v == '\r';
}

wxString configFile(const wxString& file)
{
    return file.empty() ? Options::getDefaultConfigFile() : file;
}

// Parses the settings file into a configuration. Null when the file cannot be opened
// (logged). Values are read literally: the toolkit's expansion of "$NAME" would change
// stored paths and passwords.
std::unique_ptr<wxFileConfig> parseFile(const wxString& path)
{
    wxFFileInputStream in(path, "rb");
    if (!in.IsOk())
    {
        logMessage("Options", "Error: Failed to Read: " + path);
        return nullptr;
    }
    auto config = std::make_unique<wxFileConfig>(in, wxConvAuto());
    config->SetExpandEnvVars(false);
    return config;
}

// The stored text of a setting as the toolkit reads it, before the store's own quotes
// are removed; `defaultValue` when the file or the setting is missing. Holds the lock.
wxString readStored(const wxString& path, const wxString& setting, const wxString& defaultValue)
{
    std::lock_guard<StaticRecursiveMutex> lock(g_settingsLock);
    if (!wxFileExists(path))
        return defaultValue;
    std::unique_ptr<wxFileConfig> config = parseFile(path);
    if (!config)
        return defaultValue;
    if (!config->HasGroup(setting) && !config->HasEntry(setting))
        return defaultValue;
    wxString value;
    if (!config->Read(setting, &value, defaultValue))
    {
        logMessage("Options", "Error: Failed to Read: " + setting);
        return defaultValue;
    }
    return value;
}

wxString unquoted(const wxString& value)
{
    if (value.length() >= 2 && value[0] == '"' && value.Last() == '"')
        return value.Mid(1, value.length() - 2);
    return value;
}

// The header text the toolkit writes for a group: characters other than letters, digits
// and "@_/-!.*%()" get a backslash before them.
wxString escapedGroupName(const wxString& group)
{
    static const wxString plain = "@_/-!.*%()";
    wxString out;
    for (wxUniChar c : group)
    {
        if (!wxIsalnum(c) && plain.Find(c) == wxNOT_FOUND)
            out += '\\';
        out += c;
    }
    return out;
}

wxString trimmedBlanks(const wxString& line)
{
    size_t begin = 0;
    size_t end = line.length();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t'))
        ++begin;
    while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return line.Mid(begin, end - begin);
}

wxString settingsKey()
{
    return Options::getString("Security", "SettingsKey", Options::defaultSettingsKey);
}
}

Options::SettingsLock::SettingsLock()
{
    g_settingsLock.lock();
}

Options::SettingsLock::~SettingsLock()
{
    g_settingsLock.unlock();
}

void Options::setAppDirectory(const wxString& path)
{
    std::lock_guard<StaticRecursiveMutex> lock(g_folderLock);
    m_appDirectory = path;
    ++g_changeCount;
}

wxString Options::getAppDirectory()
{
    std::lock_guard<StaticRecursiveMutex> lock(g_folderLock);
    return m_appDirectory;
}

wxString Options::getDataDirectory()
{
    return getAppDirectory() + vnxPathSeparator + "Data";
}

wxString Options::getUserDirectory()
{
    return userFolder(FolderUser);
}

wxString Options::getUserDataDirectory()
{
    return userFolder(FolderUserData);
}

wxString Options::getUserTempDirectory()
{
    return userFolder(FolderUserTemp);
}

wxString Options::getConfigDirectory()
{
    return userFolder(FolderConfig);
}

wxString Options::getLogDirectory()
{
    return userFolder(FolderLogs);
}

wxString Options::getUserDocumentsDirectory()
{
    std::lock_guard<StaticRecursiveMutex> lock(g_folderLock);
    FolderCache& cache = folderCache();
    if (cache.documents.empty())
    {
        // An instance of our own: wxStandardPaths::Get needs the application object,
        // which tools and tests do not have, and the documents folder does not depend
        // on it.
        struct Paths : wxStandardPaths
        {
        };
        cache.documents = Paths().GetDocumentsDir();
    }
    return cache.documents;
}

wxString Options::getDefaultConfigFile()
{
    return getConfigDirectory() + vnxPathSeparator + "Velvane.cfg";
}

void Options::setUserDirectory(const wxString& path)
{
    std::lock_guard<StaticRecursiveMutex> lock(g_folderLock);
    FolderCache& cache = folderCache();
    cache.userOverride = path;
    for (wxString& folder : cache.folders)
        folder.clear();
    cache.documents.clear();
    ++g_changeCount;
}

wxString Options::getString(const wxString& group, const wxString& key, const wxString& defaultValue,
                            const wxString& file)
{
    const wxString path = configFile(file);
    return unquoted(readStored(path, group + "/" + key, defaultValue));
}

bool Options::getBoolean(const wxString& group, const wxString& key, bool defaultValue, const wxString& file)
{
    const wxString text = getString(group, key, wxString(), file);
    if (text.empty())
        return defaultValue;
    for (const char* word : {"Y", "T", "1", "Yes", "True"})
    {
        if (text.IsSameAs(word, false))
            return true;
    }
    return false;
}

int Options::getInteger(const wxString& group, const wxString& key, int defaultValue, const wxString& file)
{
    const wxString text = getString(group, key, wxString(), file);
    if (text.empty() || !text.IsNumber())
        return defaultValue;
    return wxGetAsInt(text, 10, 0);
}

Array<wxString> Options::getKeys(const wxString& group, const wxString& file)
{
    Array<wxString> lines;
    Buffer bytes;
    {
        std::lock_guard<StaticRecursiveMutex> lock(g_settingsLock);
        bytes = wxReadFileToBuffer(file);
    }
    if (bytes.getSize() <= 0)
        return lines;
    // The same decoding as the values get: UTF-8 (without a byte-order mark), else one
    // character per byte.
    const char* data = reinterpret_cast<const char*>(bytes.getData());
    size_t size = static_cast<size_t>(bytes.getSize());
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
        static_cast<unsigned char>(data[2]) == 0xBF)
    {
        data += 3;
        size -= 3;
    }
    wxString text = wxString::FromUTF8(data, size);
    if (text.empty() && size > 0)
        text = wxString(data, wxConvISO8859_1, size);

    // The section starts after its own header line, written as the user or the toolkit
    // writes it, and ends at the next header line or at the end of the file.
    const wxString header = "[" + group + "]";
    const wxString escapedHeader = "[" + escapedGroupName(group) + "]";
    bool inSection = false;
    size_t pos = 0;
    while (pos <= text.length())
    {
        size_t end = text.find('\n', pos);
        if (end == wxString::npos)
            end = text.length();
        wxString line = text.Mid(pos, end - pos);
        if (line.EndsWith("\r"))
            line.RemoveLast();
        pos = end + 1;
        const wxString trimmed = trimmedBlanks(line);
        if (!inSection)
        {
            inSection = trimmed == header || trimmed == escapedHeader;
            continue;
        }
        if (trimmed.StartsWith("["))
            break;
        if (!line.empty())
            lines.add(line);
    }
    return lines;
}

namespace
{
bool storeSetting(const wxString& path, const wxString& setting, const wxString& prepared);
void reportUnwritableFolder(const wxString& path);
}

void Options::setString(const wxString& group, const wxString& key, const wxString& value, const wxString& file)
{
    wxString prepared = value;
    const bool quoted = !prepared.empty() && (isBlank(prepared[0]) || isBlank(prepared.Last()));
    if (quoted)
        prepared = "\"" + prepared + "\"";
    if (static_cast<int>(prepared.length()) > maxValueLength)
    {
        // Shown before the settings lock is taken: no box while the lock is held.
        CoreHooks::messageBox(group + ":" + key +
                                  wxString::Format(" - String too long. Truncated to %d characters.", maxValueLength),
                              "Options", wxOK | wxICON_ERROR);
        // A quoted value keeps its closing quote, so it reads back without a stray one.
        if (quoted)
            prepared = prepared.Left(maxValueLength - 1) + "\"";
        else
            prepared = prepared.Left(maxValueLength);
    }
    const wxString path = configFile(file);
    const bool stored = storeSetting(path, group + "/" + key, prepared);
    // Counted once the file holds the change, so a reader that saw the old count reads again.
    ++g_changeCount;
    if (!stored)
        reportUnwritableFolder(path);
}

unsigned long Options::changeCount()
{
    return g_changeCount.load();
}

namespace
{
// Writes the prepared value into the settings file; false only when the file could not
// be written (a file that could not be read is left alone, and logged).
bool storeSetting(const wxString& path, const wxString& setting, const wxString& prepared)
{
    std::lock_guard<StaticRecursiveMutex> lock(g_settingsLock);
    // An unchanged value leaves the file untouched. The stored form is compared, so a
    // quoted value is recognised as unchanged too.
    if (readStored(path, setting, wxString()) == prepared)
        return true;
    // The HUD program rewrites this file too: the file lock keeps the read below and the
    // rename of the new file together, so neither program writes over the other's change.
    const vnxFileLock fileLock(path, true);

    std::unique_ptr<wxFileConfig> config;
    if (wxFileExists(path))
    {
        config = parseFile(path);
        if (!config)
            return true; // never replace a file that could not be read with one built from nothing
    }
    else
    {
        wxMemoryInputStream empty("", 0);
        config = std::make_unique<wxFileConfig>(empty, wxConvAuto());
        config->SetExpandEnvVars(false);
    }
    if (!prepared.empty())
        config->Write(setting, prepared);
    else
        config->DeleteEntry(setting, true);

    wxMemoryOutputStream out;
    if (!config->Save(out, wxConvAuto()))
    {
        logMessage("Options", "Error: Failed to Write: " + path);
        return true;
    }
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    const size_t length = static_cast<size_t>(out.GetSize());
    // A temporary file beside the settings file, renamed over it: a crash while writing
    // leaves the old file whole.
    if (!wxWriteFile(path, buffer->GetBufferStart(), static_cast<uint32_t>(length)))
    {
        logMessage("Options", "Error: Failed to Write: " + path);
        return false;
    }
    // Settings files hold scrambled passwords: no other account reads them.
    struct stat info;
    if (::stat(path.utf8_str(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(path.utf8_str(), info.st_mode & 0700);
    return true;
}

// Tells the user once per folder that settings cannot be saved there; shown after the
// settings lock is released, as every box of the store is.
void reportUnwritableFolder(const wxString& path)
{
    const wxString folder = path.BeforeLast('/');
    {
        static std::mutex lock;
        static std::set<wxString> told;
        std::lock_guard<std::mutex> guard(lock);
        if (!told.insert(folder).second)
            return;
    }
    logMessage("Options", "Error: Settings folder cannot be written: " + folder);
    CoreHooks::messageBox("Velvane cannot save its settings because this folder cannot be written:\n\n" + folder +
                              "\n\nChanges made now are lost when Velvane ends. Please make the folder writable "
                              "for your account.",
                          "Unable to Save Settings", wxOK | wxICON_ERROR);
}
}

void Options::setBoolean(const wxString& group, const wxString& key, bool value, const wxString& file)
{
    setString(group, key, value ? "Y" : "N", file);
}

void Options::setInteger(const wxString& group, const wxString& key, int value, const wxString& file)
{
    setString(group, key, wxString::Format("%d", value), file);
}

wxString Options::encryptSetting(const wxString& text)
{
    const Buffer scrambled = wxEncryptXOR(Buffer(text), settingsKey());
    return "^E:" + vnxBase64Encode(scrambled);
}

wxString Options::decryptSetting(const wxString& text)
{
    wxString rest;
    if (!text.StartsWith("^E:", &rest))
        return text;
    return wxDecryptXOR(vnxBase64Decode(rest), settingsKey()).toString();
}
