#pragma once

#include <string>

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
}
