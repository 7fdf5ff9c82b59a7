/*
 * Gives the opponent-model tests a private setting: range models saved on disk, an empty store,
 * and a dialog hook that records each request and answers OK. The range models must be saved and
 * registered before a test builds its points, since a point holds a pointer to its range model.
 * The managers and hooks are shared by the whole process, so teardown puts back what setup
 * replaced.
 */
#pragma once

#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModel.h"
#include "Ranges/RangeModelManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

// An install folder and a user folder of the test's own with three range models
// ("Sklansky-Karlson", "Second" and "A&B \"Q\""), a fresh opponent-model store, and the
// message boxes answered by the test (recorded).
class OppModelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept before the first ASSERT, because gtest still runs TearDown after a fatal failure
        // here and needs the old folder then.
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
        RangeModelManager::g_inst.reset();
        wdICMOppModel::resetForTests();
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            return wxOK;
        });
        vnMkPath(RangeModelManager::getPath(false));
        std::vector<int> ranks(169);
        for (int i = 0; i < 169; ++i)
            ranks[i] = i;
        for (const wxString name : {"Sklansky-Karlson", "Hand Vs 3 Randoms", "Second", "A&B \"Q\""})
            ASSERT_TRUE(RangeModel::save(RangeModelManager::getFile(false, name), name, wxColour(1, 2, 3), true,
                                         ranks.data()));
        ASSERT_TRUE(RangeModelManager::g_inst.init());
        // Names that init did not pick up are added by hand; the index check keeps one from being
        // registered twice.
        for (const wxString name : {"Second", "A&B \"Q\""})
            if (RangeModelManager::g_inst.findIndexByName(name) < 0)
                RangeModelManager::g_inst.addModel(RangeModel(RangeModelManager::getFile(false, name)));
        ASSERT_GE(RangeModelManager::g_inst.findIndexByName("Sklansky-Karlson"), 0);
        ASSERT_GE(RangeModelManager::g_inst.findIndexByName("Second"), 0);
        ASSERT_GE(RangeModelManager::g_inst.findIndexByName("A&B \"Q\""), 0);
        vnMkPath(wdICMOppModel::systemFolder());
        boxes.clear();
    }
    void TearDown() override
    {
        wdICMOppModel::resetForTests();
        // The test's hook captures this, so it must be gone before the fixture is destroyed.
        CoreHooks::setMessageDialog(m_previousDialog);
        RangeModelManager::g_inst.reset();
        Options::setAppDirectory(m_previousApp);
    }

public:
    static RangeModelPtr rangeModel(const wxString& name)
    {
        // The name must be one that SetUp registered, as the index goes to getModel unchecked.
        return RangeModelManager::g_inst.getModel(RangeModelManager::g_inst.findIndexByName(name));
    }
    // pct is a fraction: 0.25 here is the 25 that getRange answers. Position and action point into
    // the store's static keyword tables, not at copies, which lets a test compare them by address.
    static wdICMOppModel::range_entry point(int players, int position, int action, int stackIdx, double pct,
                                            const wxString& rangeModelName = "Sklansky-Karlson")
    {
        wdICMOppModel::range_entry e;
        e.nPlayers = players;
        e.nStackIdx = stackIdx;
        e.strPosition = &wdICMOppModel::m_arrstrXMLPositions[position];
        e.strAction = &wdICMOppModel::m_arrstrXMLActions[action];
        e.pRangeModel = rangeModel(rangeModelName);
        e.dPct = pct;
        return e;
    }
protected:
    std::vector<wxString> boxTexts() const
    {
        std::vector<wxString> texts;
        for (const auto& box : boxes)
            texts.push_back(box.message);
        return texts;
    }

    TestSupport::LoggedUserFolder user;
    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousDialog;
};
