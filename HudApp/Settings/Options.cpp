/*
 * Keeps a few texts and a number in memory, and reads or changes single entries of a settings file
 * by parsing the whole file on each call. The typed getters and setters convert to and from text
 * and go through getString and setString, so the file handling lives in those two. The path comes
 * from setConfigFile, which has to run before entries can be found or stored by default. Two locks
 * are kept apart: g_textLock covers the texts for the moment of a copy, g_fileLock covers a whole
 * file operation.
 */
#include "HudApp/Settings/Options.h"

#include <atomic>
#include <memory>
#include <mutex>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Platform/FileLock.h"
#include "Core/StringFunctions.h"

namespace
{
struct Texts
{
    wxString dataDirectory;
    wxString configFile;
    wxString userDirectory;
    wxString userDataDirectory;
    wxString logDirectory;
};

// Not recursive: copyOf and store take it themselves, so neither may be called while it is held.
std::mutex g_textLock;
Texts g_texts;
std::atomic<int> g_coverOverlap{0};
// Serialises this program's settings-file operations, so that no read parses a file this
// program is rewriting. Recursive: a write reads the file under it.
std::recursive_mutex g_fileLock;

// The member pointer picks the field, so one locked copy routine serves the plain getters; store
// is its counterpart.
wxString copyOf(wxString Texts::*field)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    return wxString(g_texts.*field).Clone();
}

void store(wxString Texts::*field, const wxString& value)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    g_texts.*field = value.Clone();
}

// The main program's user folder with the trailing separator this program's callers
// expect; empty while the folder does not exist.
wxString findUserDirectory()
{
    const wxString folder = vnxUserFolderPath();
    return wxDirExists(folder) ? folder + "/" : wxString();
}

// An empty field means "not found yet", so a missing folder is looked up again on the next call.
// The lock is dropped before the lookup because store takes it again; two threads may then both
// search, and the later store wins.
wxString cachedUserFolder(wxString Texts::*field)
{
    {
        std::lock_guard<std::mutex> guard(g_textLock);
        if (!(g_texts.*field).empty())
            return wxString(g_texts.*field).Clone();
    }
    const wxString found = findUserDirectory();
    store(field, found);
    return found;
}

// Values are read literally, as the main program's store reads them: the toolkit's
// expansion of "$NAME" would change stored paths.
std::unique_ptr<wxFileConfig> parse(wxInputStream& in)
{
    auto config = std::make_unique<wxFileConfig>(in, wxConvAuto());
    config->SetExpandEnvVars(false);
    return config;
}
}

wxString Options::getDataDirectory()
{
    return copyOf(&Texts::dataDirectory);
}

void Options::setDataDirectory(const wxString& path)
{
    store(&Texts::dataDirectory, path);
}

wxString Options::getConfigFile()
{
    return copyOf(&Texts::configFile);
}

void Options::setConfigFile(const wxString& path)
{
    store(&Texts::configFile, path);
}

wxString Options::getConfigDirectory()
{
    const wxString file = getConfigFile();
    return file.Contains("/") ? file.BeforeLast('/') : wxString();
}

int Options::coverOverlap()
{
    // Relaxed order is enough, as the number stands alone and announces no other data.
    return g_coverOverlap.load(std::memory_order_relaxed);
}

void Options::coverOverlap(int value)
{
    g_coverOverlap.store(value, std::memory_order_relaxed);
}

wxString Options::getUserDirectory()
{
    return cachedUserFolder(&Texts::userDirectory);
}

wxString Options::getLogDirectory()
{
    return cachedUserFolder(&Texts::logDirectory);
}

// The first call builds the path and later calls return the stored one. With the user folder
// "/u/v/", the separator is removed and "/Data" added, giving "/u/v/Data".
wxString Options::getUserDataDirectory()
{
    {
        std::lock_guard<std::mutex> guard(g_textLock);
        if (!g_texts.userDataDirectory.empty())
            return g_texts.userDataDirectory.Clone();
    }
    wxString user = getUserDirectory();
    if (user.EndsWith("/"))
        user.RemoveLast();
    store(&Texts::userDataDirectory, user + "/Data");
    // The stored text ends in "/Data" and so is not empty; the second pass returns it from the
    // cache instead of recursing further.
    return getUserDataDirectory();
}

wxString Options::getString(const wxString& group, const wxString& key, const wxString& defaultValue,
                            const wxString& file)
{
    // The path is copied out before g_fileLock is taken, so g_textLock is not held during file
    // work.
    const wxString path = file.empty() ? getConfigFile() : file;
    std::lock_guard<std::recursive_mutex> guard(g_fileLock);
    // The empty text lets callers tell a missing file from a missing entry: getBoolean turns it
    // into its default, getInt into 0.
    if (path.empty() || !wxFileExists(path))
        return wxString();
    wxFFileInputStream in(path, "rb");
    if (!in.IsOk())
        return wxString();
    std::unique_ptr<wxFileConfig> config = parse(in);
    return config->Read(group + "/" + key, defaultValue);
}

// Reads the whole file, changes one entry in memory and writes everything back, so the other
// entries survive. Without a path nothing happens; read and write failures are logged but not
// reported to the caller.
void Options::setString(const wxString& group, const wxString& key, const wxString& value)
{
    const wxString path = getConfigFile();
    if (path.empty())
        return;
    std::lock_guard<std::recursive_mutex> guard(g_fileLock);
    // Held from the read to the rename: the main program's store waits for it, and this
    // program waits for the main program's rewrite.
    const vnxFileLock fileLock(path, true);

    std::unique_ptr<wxFileConfig> config;
    wxFFileInputStream in(path, "rb");
    if (in.IsOk())
        config = parse(in);
    else if (wxFileExists(path))
    {
        // Never replace a settings file that could not be read with one built from nothing.
        logMessage("Options", "Error: Failed to Read: " + path);
        return;
    }
    else
    {
        // With no file yet, parsing an empty stream gives a configuration without entries, and the
        // write below creates the file.
        wxMemoryInputStream empty("", 0);
        config = parse(empty);
    }
    config->Write(group + "/" + key, value);

    // The new content is built in memory first, so a failed Save returns before the file on disk
    // is touched.
    wxMemoryOutputStream out;
    if (!config->Save(out, wxConvUTF8))
    {
        logMessage("Options", "Error: Failed to Write: " + path);
        return;
    }
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    if (!wxWriteFile(path, buffer->GetBufferStart(), static_cast<uint32_t>(out.GetSize())))
        logMessage("Options", "Error: Failed to Write: " + path);
}

bool Options::getBoolean(const wxString& group, const wxString& key, bool defaultValue)
{
    // The default travels as text, so a missing entry passes through the same word test: true
    // becomes "Y" and matches.
    const wxString text = getString(group, key, defaultValue ? "Y" : "N");
    for (const char* word : {"Y", "T", "1", "Yes", "True"})
    {
        if (text.IsSameAs(word, false))
            return true;
    }
    // Reached by empty text as well as by unknown words: an empty value gives the default, "maybe"
    // gives false.
    return text.empty() ? defaultValue : false;
}

void Options::setBoolean(const wxString& group, const wxString& key, bool value)
{
    setString(group, key, value ? "Y" : "N");
}

int Options::getInt(const wxString& group, const wxString& key, int defaultValue)
{
    // A missing entry with default 25 comes back as "25" and is parsed to 25.
    return wxGetAsInt(getString(group, key, wxString::Format("%d", defaultValue)), 10, 0);
}

void Options::setInt(const wxString& group, const wxString& key, int value)
{
    setString(group, key, wxString::Format("%d", value));
}

void Options::resetForTests()
{
    {
        std::lock_guard<std::mutex> guard(g_textLock);
        g_texts = Texts();
    }
    g_coverOverlap = 0;
}
