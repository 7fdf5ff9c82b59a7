#pragma once

#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Ranges/RangeModelManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

// An install folder and a user folder of the test's own, an empty model list, and the
// message boxes answered by the test (recorded; `answer` is what they return).
class RangesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
        vnMkPath(RangeModelManager::getPath(false));
        RangeModelManager::g_inst.reset();
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        CoreHooks::setMessageDialog(m_previousDialog);
        RangeModelManager::g_inst.reset();
        Options::setAppDirectory(m_previousApp);
    }

    // Ranks in hand order, every hand its own rank.
    static std::vector<int> indexRanks()
    {
        std::vector<int> ranks(169);
        for (int i = 0; i < 169; ++i)
            ranks[i] = i;
        return ranks;
    }
    // Writes a model file of a name into one of the folders.
    static wxString writeModel(bool userFolder, const wxString& name, bool lock = false,
                               const wxColour& colour = wxColour(10, 20, 30))
    {
        vnMkPath(RangeModelManager::getPath(userFolder));
        const std::vector<int> ranks = indexRanks();
        const wxString path = RangeModelManager::getFile(userFolder, name);
        EXPECT_TRUE(RangeModel::save(path, name, colour, lock, ranks.data()));
        return path;
    }

    std::vector<wxString> boxTexts() const
    {
        std::vector<wxString> texts;
        for (const auto& box : boxes)
            texts.push_back(box.message);
        return texts;
    }

    TestSupport::LoggedUserFolder user;
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    int answer = wxOK;

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousDialog;
};
