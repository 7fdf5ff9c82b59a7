#include "Support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace TestSupport
{
TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "vntest-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data()))
        m_path = wxString::FromUTF8(made);
}

TempDir::~TempDir()
{
    if (!m_path.empty())
    {
        std::error_code ec;
        fs::permissions(m_path.utf8_string(), fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(m_path.utf8_string(), ec))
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
}
