#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

// Turns the program log on into a temporary folder for the life of the object, so that a
// test can look at the lines the code under test wrote.
class LogCapture
{
public:
    LogCapture()
    {
        logShutdownForTests();
        Options::setUserDirectory(m_dir.path());
        logInit(true);
    }
    ~LogCapture()
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The "[component] text" part of every line written so far, in order.
    std::vector<std::string> lines() const
    {
        const std::string bytes = TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log");
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t cr = bytes.find('\n'); cr != std::string::npos; cr = bytes.find('\n', start))
        {
            const std::string line = bytes.substr(start, cr - start);
            start = cr + 1;
            // "<stamp>: [<thread>][<component>] <text>": keep from the component on.
            const size_t thread = line.find("]: [");
            const size_t component = thread == std::string::npos ? std::string::npos : line.find("][", thread + 3);
            out.push_back(component == std::string::npos ? line : line.substr(component + 1));
        }
        return out;
    }

    // Whether a line of the component holds the text.
    bool has(const std::string& component, const std::string& text) const
    {
        for (const std::string& line : lines())
        {
            if (line.rfind("[" + component + "] ", 0) == 0 && line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The texts of the component's lines, in order.
    std::vector<std::string> texts(const std::string& component) const
    {
        std::vector<std::string> out;
        const std::string prefix = "[" + component + "] ";
        for (const std::string& line : lines())
        {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line.substr(prefix.size()));
        }
        return out;
    }

private:
    TestSupport::TempDir m_dir;
};
