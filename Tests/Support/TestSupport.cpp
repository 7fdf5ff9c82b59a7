/*
 * Gives tests temporary folders, whole-file reads and writes, polling, a switchable time zone, and
 * parsers for log and CSV text. The folder and time zone helpers undo their work in their
 * destructors, so their effect lasts as long as the object. The time zone is state of the whole
 * process, so nested zone objects must end in reverse order.
 */
#include "Support/TestSupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <wx/arrstr.h>

namespace fs = std::filesystem;

namespace TestSupport
{
TempDir::TempDir()
{
    // mkdtemp replaces the X's in this buffer, so it must be writable; on failure m_path stays
    // empty and the destructor does nothing.
    std::string pattern = (fs::temp_directory_path() / "vntest-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data()))
        m_path = wxString::FromUTF8(made);
}

TempDir::~TempDir()
{
    if (!m_path.empty())
    {
        std::error_code ec;
        // Owner rights come back first, since a folder a test made read-only would block the
        // removal. Each folder is opened up before the iterator descends into it.
        fs::permissions(m_path.utf8_string(), fs::perms::owner_all, fs::perm_options::add, ec);
        // A link's permissions are its target's: a link to a file outside the folder
        // (a fixture linking the source tree) must not change that file.
        for (auto& e : fs::recursive_directory_iterator(m_path.utf8_string(), ec))
            if (!e.is_symlink(ec))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path.utf8_string(), ec);
    }
}

wxString TempDir::file(const wxString& name) const
{
    return m_path + "/" + name;
}

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

wxString corpusDir()
{
    return wxString::FromUTF8(env("VN_CORPUS_DIR"));
}

bool writeFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a zero
    // time-out, and once more after the last sleep.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    const char* old = std::getenv("TZ");
    // An unset TZ is kept apart from an empty one, because they can mean different zones.
    m_hadOld = old != nullptr;
    if (old)
        m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadOld)
        ::setenv("TZ", m_old.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

std::vector<wxString> logTexts(const wxString& logFile, const wxString& component)
{
    const wxString log = wxString::FromUTF8(readFile(logFile));
    const wxString marker = "[" + component + "] ";
    std::vector<wxString> texts;
    // The '\0' turns off wxSplit's escape character, so a backslash in the log stays as it is.
    for (const wxString& line : wxSplit(log, '\n', '\0'))
    {
        const int at = line.Find(marker);
        if (at != wxNOT_FOUND)
            texts.push_back(line.Mid(static_cast<size_t>(at) + marker.length()));
    }
    return texts;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quoted)
        {
            // Inside quotes a doubled quote is one character: "a""b" gives a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
            rows.back().push_back(std::exchange(field, std::string()));
        else if (c == '\n')
        {
            rows.back().push_back(std::exchange(field, std::string()));
            rows.emplace_back();
        }
        else
            field += c;
    }
    // The last field has no separator after it; text ending in a line feed therefore yields a
    // final row with one empty field.
    rows.back().push_back(field);
    return rows;
}
}
