#pragma once

// A data folder of our own for the tests of database creation and the live statistics:
// the program's application folder points at a temporary folder whose Data/Schemas holds
// the scripts a test writes (the real ones are copied in on request), and back at the
// previous folder afterwards.
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

class ScriptFolder
{
public:
    ScriptFolder() : m_previous(Options::getAppDirectory())
    {
        wxMkdir(m_dir.file("Data"));
        wxMkdir(m_dir.file("Data/Schemas"));
        wxMkdir(m_dir.file("Data/Schemas/Migrations"));
        Options::setAppDirectory(m_dir.path());
    }
    ~ScriptFolder() { Options::setAppDirectory(m_previous); }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    // Writes Data/Schemas/<name>.
    void write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(TestSupport::writeFile(path(name), text)) << name;
    }
    // Copies the shipped script Data/Schemas/<name> of the source tree.
    void copyShipped(const std::string& name)
    {
        const std::string text = TestSupport::readFile(wxString(VN_SOURCE_DIR "/Data/Schemas/") + name);
        ASSERT_FALSE(text.empty()) << "missing shipped script " << name;
        write(name, text);
    }
    void remove(const std::string& name) { wxRemoveFile(path(name)); }
    wxString path(const std::string& name) const { return m_dir.file("Data/Schemas/" + wxString::FromUTF8(name)); }

private:
    TestSupport::TempDir m_dir;
    wxString m_previous;
};
