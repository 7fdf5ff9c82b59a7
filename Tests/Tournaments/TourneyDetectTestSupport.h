#pragma once

// A detector working on rule texts the test gives, in a user folder of the test's own
// (the settings it reads, the log it writes).
#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Support/LoggedUserFolder.h"

class DetectorFixture : public testing::Test
{
protected:
    void SetUp() override { TourneyDetect::setRuleTexts(wxString(), wxString()); }
    void TearDown() override { TourneyDetect::setRuleTexts(wxString(), wxString()); }

    // A detector whose site data comes from these texts, loaded for the site.
    std::unique_ptr<TourneyDetect> detectorFor(const wxString& rules, const wxString& user, const wxString& site)
    {
        TourneyDetect::setRuleTexts(rules, user);
        auto detector = std::make_unique<TourneyDetect>();
        detector->loadSiteVariables(site);
        return detector;
    }

    TestSupport::LoggedUserFolder m_user;
};

inline std::string u8(const wxString& text)
{
    return text.utf8_string();
}
