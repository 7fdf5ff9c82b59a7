#pragma once

// What the player dialogs' tests share: a tracker database of the test server made active
// as "Main", the shipped pictures in the program's data folder, a fresh Player (no active
// player, no previous players) in a user folder of the test's own, a shown frame to put
// controls in, and every message box answered from a list and recorded.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Players/Player.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/ProgramSites.h"
#include "Sites/StoredHandsServices.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace PlayersGuiKit
{
constexpr int kStars = 100;

// The texts of a grid's rows, one column each, joined by "|".
inline std::string column(vnReportCtrl* grid, int col)
{
    std::string out;
    for (int row = 0; row < grid->getRowCount(); ++row)
        out += (row ? "|" : "") + grid->getDataIndex(row, col).utf8_string();
    return out;
}

// The previous players as "name@site" joined by "|".
inline std::string previous()
{
    std::string out;
    for (const Player::player_site& p : Player::inst()->getPreviousPlayers())
        out += (out.empty() ? "" : "|") + p.name.utf8_string() + "@" + std::to_string(p.id_site);
    return out;
}

inline std::string active()
{
    wxString name;
    int site = -1;
    if (!Player::inst()->getActivePlayer(&name, &site, false, false))
        return "";
    return name.utf8_string() + "@" + std::to_string(site);
}

// Counts the emissions of a signal without arguments.
class SignalCounter
{
public:
    explicit SignalCounter(Signal_0& signal)
    {
        m_slots.addSlot(signal.connect(new Slot_0_MemFunc<SignalCounter>(&signal, this, &SignalCounter::hit)));
    }
    void hit() { ++count; }
    int count = 0;

private:
    SlotContainer m_slots;
};

class PlayersFixture : public ImportWriterFixture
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
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The sites the program registers at start, with their names and abbreviations.
        ProgramSites::registerAll();
        StoredHandsServices::installOffline();
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        Options::setAppDirectory(m_app.path());
        BitmapManager::inst().clear();
        Player::inst()->load();
        Player::inst()->setActivePlayer(wxString(), -1);
        Player::inst()->clearPreviousPlayers();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "PlayersFixture", true);
        ASSERT_TRUE(connection) << utf8(error);
        LookupManager::sm_inst.load(connection);
        connection.release();
        m_previousBoxes = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(utf8(request.caption) + ": " + utf8(request.message));
            if (answers.empty())
                return static_cast<int>(wxOK);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "players", wxPoint(20, 20), wxSize(700, 500));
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
        if (Player* player = Player::inst())
        {
            player->setActivePlayer(wxString(), -1);
            player->clearPreviousPlayers();
        }
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        BitmapManager::inst().clear();
        ImportWriterFixture::TearDown();
    }

    // Stores the hands of one real PokerStars cash file through the real import, with the
    // shipped statistics and their cache; returns the file's busiest player (empty when
    // the corpus is not there).
    std::string importStars()
    {
        if (TestSupport::corpusDir().empty())
            return std::string();
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "PlayersFixture", true);
        EXPECT_TRUE(connection) << utf8(error);
        if (!connection)
            return std::string();
        EXPECT_TRUE(StatManager::inst()->cacheCreate(connection, error, true, false)) << utf8(error);
        connection.release();
        CurrencyManager::m_inst.init();
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(
            TestSupport::corpusDir() + "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt");
        EXPECT_GT(tally.stored, 20) << (tally.errorTexts.empty() ? std::string() : tally.errorTexts[0]);
        SmartPointer<Connection> again = manager().getConnectionWait("Main", error, "PlayersFixture", true);
        if (again)
            LookupManager::sm_inst.load(again);
        return scalar("SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = "
                      "s.id_player GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1");
    }

    int playerId(const std::string& name)
    {
        return std::atoi(scalar("SELECT id_player FROM player WHERE player_name = '" + name + "'").c_str());
    }

    // A player row of its own (no hands).
    void addPlayer(int id, int site, const std::string& name, int aliasOf = 0)
    {
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, "
             "flg_tag, flg_anonymous) VALUES (" +
             std::to_string(id) + ", " + std::to_string(site) + ", '" + name + "', '" + lower + "', " +
             std::to_string(aliasOf) + ", 'f', 'f', 'f');");
    }

    // Sets the active player and the previous players in this order.
    static void players(const wxString& activeName, const std::vector<wxString>& names)
    {
        Array<wxString> list;
        Array<int> sites;
        for (const wxString& name : names)
        {
            list.add(name);
            sites.add(kStars);
        }
        Player::inst()->setActivePlayer(activeName, activeName.IsEmpty() ? -1 : kStars);
        Player::inst()->setPreviousPlayers(list, sites, false);
    }

    wxFrame* frame = nullptr;
    std::vector<std::string> boxes;
    std::deque<int> answers;

private:
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousBoxes;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};
} // namespace PlayersGuiKit
