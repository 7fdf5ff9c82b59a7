#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

namespace TestSupport
{
// A real folder under the system's temporary folder, removed with everything in it when
// the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& path() const { return m_path; }
    // path() + "/" + name
    wxString file(const wxString& name) const;

private:
    wxString m_path;
};

// The real hand-history corpus (VN_CORPUS_DIR), or empty when it is not set; corpus tests
// call GTEST_SKIP() when this is empty.
wxString corpusDir();

// The environment variable's value, or empty.
std::string env(const char* name);

// Writes bytes to a file (creating or truncating it); returns false on failure.
bool writeFile(const wxString& path, const std::string& bytes);
// The file's bytes, or empty.
std::string readFile(const wxString& path);

// Polls a condition that another thread makes true; false when it is still false after
// the time-out.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Sets the process's time zone (TZ) for the life of the object and puts the old one back.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};

// The texts of the lines of a program log file written under the component: what follows
// "[<component>] " on each carriage-return-ended line, in file order.
std::vector<wxString> logTexts(const wxString& logFile, const wxString& component);

// The rows of a CSV file as the report export writes it (every field quoted, quotes
// doubled, LF line ends): one vector of fields per line.
std::vector<std::vector<std::string>> csvRows(const std::string& text);
}
