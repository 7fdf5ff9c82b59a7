#pragma once

// The report tests' fixture: a tracker database of the test server holding the hands of
// one real PokerStars cash file, stored through the real import; the shipped statistic
// catalogue loaded as the program loads it; the file's busiest player active; a shown
// frame to put the controls in; executors of other threads run on the GUI thread; every
// message box answered and recorded.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/FilterQueryServices.h"
#include "Players/Player.h"
#include "Gui/GuiExecutorReceiver.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/LookupServices.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/StoredHandsServices.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace ReportsTest
{
inline const char* const kCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

// The first window of type T below `root`, depth first.
template <typename T>
T* findChild(wxWindow* root)
{
    for (wxWindow* child : root->GetChildren())
    {
        if (auto* hit = dynamic_cast<T*>(child))
            return hit;
        if (T* deeper = findChild<T>(child))
            return deeper;
    }
    return nullptr;
}

class ReportsFixture : public ImportWriterFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ImportWriterFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // What the program installs at start, without the network.
        StoredHandsServices::installOffline();
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        Options::setAppDirectory(m_app.path());
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "ReportsFixture", true);
        ASSERT_TRUE(connection) << utf8(error);
        ASSERT_TRUE(StatManager::inst()->cacheCreate(connection, error, true, false)) << utf8(error);
        connection.release();
        // The file's amounts are in euros.
        CurrencyManager::m_inst.init();
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + kCorpusFile);
        ASSERT_GT(tally.stored, 20) << (tally.errorTexts.empty() ? std::string() : tally.errorTexts[0]);
        hero = wxString::FromUTF8(scalar(
            "SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
            "GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1"));
        Player::inst()->setActivePlayer(hero, PokerStarsHandHistory::SITE_ID);
        m_previousBoxes = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(utf8(request.caption) + ": " + utf8(request.message));
            return wxOK;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "reports", wxPoint(20, 20), wxSize(900, 600));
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
        QueryManager::inst()->stopAllQueries();
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    // Puts the window into the frame, filling it, and shows it.
    template <typename W>
    W* place(W* window)
    {
        frame->GetSizer()->Add(window, 1, wxEXPAND);
        frame->Layout();
        GuiFixture::pumpEvents(30);
        return window;
    }

    // The hands and voluntary entries of a player, by plain SQL.
    std::pair<int, int> handsAndVpip(const wxString& name)
    {
        const std::string where = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                                  "WHERE p.player_name = '" +
                                  utf8(wxReplace(name, "'", "''")) + "'";
        return {std::atoi(scalar("SELECT count(*)" + where).c_str()),
                std::atoi(scalar("SELECT count(*)" + where + " AND s.flg_vpip").c_str())};
    }

    wxFrame* frame = nullptr;
    wxString hero;
    std::vector<std::string> boxes;

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousBoxes;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};
} // namespace ReportsTest
