#pragma once

// The leak analysis' tests without a database: the toolkit up, a user folder of the
// test's own with the log on, an application folder whose data folder holds the shipped
// catalogue and whatever leak rules the test writes, every message box answered and
// recorded, and a shown frame for the windows.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/GapscopeRules.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace LeakTest
{
inline std::string u8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Makes `appFolder`/Data the shipped data folder, with a Stats folder of its own that
// holds the catalogue and no leak rules.
inline void linkDataWithoutRules(const wxString& appFolder)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(VN_SOURCE_DIR) / "Data";
    const fs::path data = fs::path(appFolder.utf8_string()) / "Data";
    fs::create_directories(data / "Stats");
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Stats")
            fs::create_symlink(entry.path(), data / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "Stats"))
        if (entry.path().filename() != "GSRanges.xml")
            fs::create_symlink(entry.path(), data / "Stats" / entry.path().filename());
}

class LeakFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_previousApp = Options::getAppDirectory();
        linkDataWithoutRules(m_app.path());
        Options::setAppDirectory(m_app.path());
        StatManager::inst()->loadStats();
        m_previousBoxes = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(u8(request.caption) + ": " + u8(request.message));
            return wxOK;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "leaks", wxPoint(20, 20), wxSize(1000, 700));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_receiver = std::make_unique<GuiExecutorReceiver>(frame);
        m_receiver->setReady();
        frame->Show();
    }
    void TearDown() override
    {
        if (frame)
        {
            m_receiver.reset();
            frame->Destroy();
            GuiFixture::pumpEvents(20);
            frame = nullptr;
        }
        if (m_previousBoxes)
            CoreHooks::setMessageDialog(m_previousBoxes);
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        m_user.reset();
    }

    template <typename W>
    W* place(W* window)
    {
        frame->GetSizer()->Add(window, 1, wxEXPAND);
        frame->Layout();
        GuiFixture::pumpEvents(30);
        return window;
    }

    // The rules the program ships, as the data folder's source.
    void useShippedRules()
    {
        std::filesystem::copy_file(std::string(VN_SOURCE_DIR) + "/Data/Stats/GSRanges.xml",
                                   rptCashLeaksAnalysisRules::sourcePath().utf8_string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void writeRules(const std::string& xml) { ASSERT_TRUE(wxWriteFile(rptCashLeaksAnalysisRules::sourcePath(), wxString::FromUTF8(xml))); }

    std::vector<wxString> logged(const wxString& component) const { return m_user->logged(component); }
    bool loggedHas(const wxString& component, const wxString& text) const
    {
        for (const wxString& line : logged(component))
            if (line.Contains(text))
                return true;
        return false;
    }

    wxFrame* frame = nullptr;
    std::vector<std::string> boxes;

private:
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousBoxes;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

// A rule source: one rule set per (position, statistics) of Holdem, Low, Full, No Limit,
// and the descriptions in `info` (already XML).
inline std::string rulesXml(const std::vector<std::pair<std::string, std::vector<std::string>>>& positions,
                            const std::string& info)
{
    std::string xml = "<Gapscope><Game type=\"Holdem\"><Stakes type=\"Low\"><TableSize type=\"Full\">"
                      "<BetType type=\"No Limit\">";
    for (const auto& [position, stats] : positions)
    {
        xml += "<Position type=\"" + position + "\"><Values>";
        for (const std::string& stat : stats)
            xml += "<Stat name=\"" + stat + "\" good=\"20-30\" ques=\"15-35\" range=\"0-100\"/>";
        xml += "</Values></Position>";
    }
    return xml + "</BetType></TableSize></Stakes></Game><StatInfo>" + info + "</StatInfo></Gapscope>";
}
} // namespace LeakTest
