#pragma once

// A PokerStars client folder made by the test (bundles, user settings, the content file)
// and a helper process that opens titled X11 windows, standing for the client.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

extern char** environ;

namespace StarsClient
{
// Two variants; the "ZoomTable" group names four pools, one of them twice, and one
// "Installv2" value lost a field and is skipped.
inline const char* const kContent = "[Installv2]\n"
                                    "1=Stars Main|StarsMain|a|b|c:d|StarsMainApp|StarsMain/user.ini\n"
                                    "2=Stars Broken||a|b|c|StarsBrokenApp|Broken/user.ini\n"
                                    "3=Stars Second|StarsSecond|a|b|c|StarsSecondApp|StarsSecond/user.ini\n"
                                    "[ZoomTable]\n"
                                    "1=group|Aludra|Bellatrix\n"
                                    "2=group|Capella|Aludra\n"
                                    "3=Deneb\n"
                                    "4=group|Electra\n"
                                    "5=group|Caf\xC3\xA9ine\n"
                                    "[AccentedTable]\n"
                                    "1=Caf\xC3\xA9ine\n"
                                    "2=Am\xC3\xA9lie\n";

// A client folder with the content file, settings pointing at it, and clean caches.
class Folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/PokerStars.cfg", kContent));
        Options::setString("Site.PokerStars", "ClientFolder", m_client.path());
        PokerStarsCommon::resetForTests();
        PokerStarsOptions::resetForTests();
    }
    void TearDown() override
    {
        PokerStarsCommon::resetForTests();
        PokerStarsOptions::resetForTests();
    }

    // Makes the bundle "Applications/<app>.app" with its launch entry; returns its path.
    wxString install(const wxString& app)
    {
        const wxString bundle = m_client.path() + "/Applications/" + app + ".app";
        EXPECT_TRUE(vnMkPath(bundle + "/Contents/Resources"));
        EXPECT_TRUE(vnMkPath(bundle + "/Contents/MacOS"));
        EXPECT_TRUE(TestSupport::writeFile(bundle + "/Contents/MacOS/" + app, "#!/bin/sh\n"));
        return bundle;
    }
    // Writes a user settings file (bytes as given: Windows-1252) below "Preferences/".
    void settings(const wxString& relative, const std::string& bytes)
    {
        const wxString path = m_client.path() + "/Preferences/" + relative;
        EXPECT_TRUE(vnMkPath(path.BeforeLast('/')));
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_client;
};

// The helper program opening one window per title ("Class|Title" sets the class), run
// from a copy named `processName` when given. The windows go when the object goes.
class Windows
{
public:
    explicit Windows(const std::vector<std::string>& titles, const std::string& copyAs = std::string())
    {
        std::string program = VN_TITLED_WINDOWS;
        if (!copyAs.empty())
        {
            program = std::string(m_dir.path().utf8_str()) + "/" + copyAs;
            wxCopyFile(VN_TITLED_WINDOWS, wxString::FromUTF8(program));
            chmod(program.c_str(), 0755);
        }
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<char*> argv;
        argv.push_back(program.data());
        std::vector<std::string> args = titles;
        for (std::string& title : args)
            argv.push_back(title.data());
        argv.push_back(nullptr);
        posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_stdin = input[1];
        std::string text;
        char c = 0;
        while (read(output[0], &c, 1) == 1)
        {
            if (c != '\n')
            {
                text += c;
                continue;
            }
            if (text == "ready")
            {
                m_ready = true;
                break;
            }
            m_ids.push_back(static_cast<uint32_t>(std::stoul(text)));
            text.clear();
        }
        ::close(output[0]);
    }
    ~Windows() { close(); }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    void close()
    {
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
        if (m_pid > 0)
        {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        m_pid = 0;
    }
    bool ready() const { return m_ready; }
    const std::vector<uint32_t>& ids() const { return m_ids; }

private:
    TestSupport::TempDir m_dir;
    pid_t m_pid = 0;
    int m_stdin = -1;
    bool m_ready = false;
    std::vector<uint32_t> m_ids;
};

inline SiteInterface* starsInterface()
{
    ProgramSites::registerAll();
    return SiteInterfaceManager::sm_inst.getInterfaceFromID(PokerStarsHandHistory::SITE_ID);
}
}
