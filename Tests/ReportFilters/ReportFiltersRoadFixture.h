#pragma once

// The fixture of the report filter program tests: the program road with a watched
// PokerStars folder and the user's configuration folder, where the bar keeps its choices.
#include <string>

#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

class ReportFiltersRoadFixture : public ProgramRoadFixture
{
protected:
    explicit ReportFiltersRoadFixture(const char* databasePrefix) : ProgramRoadFixture(databasePrefix) {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (TestSupport::env("VN_CORPUS_DIR").empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        setUpRoad(watched());
        if (IsSkipped() || HasFatalFailure())
            return;
        Options::setUserDirectory(m_user.path());
        // The cash Results page opens on "Player Summary", as after the user chose it.
        GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Player Summary");
        m_config = Options::getConfigDirectory();
        Options::setUserDirectory(wxString());
    }
    wxString watched() const { return m_stars.path() + "/Watched"; }
    // The end of the main log, for a failure's message.
    std::string tail() const
    {
        const std::string log = ProgramRoad::readFile(mainLog());
        return log.size() > 3000 ? log.substr(log.size() - 3000) : log;
    }

    wxString m_config;
};
