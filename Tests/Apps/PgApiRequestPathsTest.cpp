// Requests whose work is done by other parts of the running program, sent by an app over
// the test channel: an app statistic computed by the app in a report column, a HUD
// profile file imported, a popup image sent to the HUD program, the replayer window
// opened on cash and tournament hands, and a hand text handed to the running automatic
// import.
#include "ApiRequestFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <wx/frame.h>
#include <wx/image.h>

#include "Apps/ApiGuiSteps.h"
#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/GuiThreadExecutor.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Gui/Apps/ApiGuiServices.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/wfHandReplayer.h"
#include "Hud/HudManager.h"
#include "Hud/LayoutManager.h"
#include "HudPeerProcess.h"
#include "Import/ImportAutoTestSupport.h"
#include "Support/ExecutorPump.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "TestChannel.h"

using namespace ApiRequestTest;

namespace
{
// The player condition of a report for one PokerStars player, as the statistic queries
// write it.
Filter playerFilter(const char* searchName)
{
    Filter filter;
    filter.appendFilter(wxString::Format("@(cash_hand_player_statistics.id_player = (SELECTIGNORE if[p.id_player_alias "
                                         "<> 0, p.id_player_alias, p.id_player] FROM player p WHERE(p.id_site = 100 "
                                         "AND p.player_name_search = E'%s')))",
                                         searchName),
                        Array<wxString>(), wxString());
    return filter;
}

class CorpusPgApiAppStatistic : public ApiRequestFixture
{
protected:
    void SetUp() override
    {
        ApiRequestFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_session = std::make_unique<TestAppSession>("Beta", "beta-7f", "1.1");
        ASSERT_TRUE(m_session->ready());
    }
    void TearDown() override
    {
        // The saves still queued belong to this test.
        m_pump.until([] { return ApiOps::pendingStatSaves() == 0; }, 5000);
        m_session.reset();
        ApiRequestFixture::TearDown();
    }

    TestSupport::ExecutorPump m_pump;
    std::unique_ptr<TestAppSession> m_session;
};
} // namespace

TEST_F(CorpusPgApiAppStatistic, AReportColumnIsComputedByTheAppThatRegisteredIt)
{
    // The app's value for Hero, nothing for anyone else.
    m_session->answer = [](const wxJSONValue& request) -> std::optional<wxString> {
        if (request["method"].AsString() != "stat_value")
            return std::nullopt;
        const bool hero = request["params"]["player"].AsString() == "Hero";
        return wxString::Format("{\"id\":%d,\"result\":\"%s\"}\n", request["id"].AsInt(), hero ? "42.5" : "");
    };
    const wxJSONValue answer = m_session->ask(
        70, "register_stats", "{\"stats\": [{\"name\": \"Beta Remote\", \"table_type\": \"cash\", \"flags\": \"x\"}]}");
    ASSERT_TRUE(answer.HasMember("result")) << text(answer);
    ASSERT_TRUE(m_pump.until([] { return ApiOps::pendingStatSaves() == 0; }));
    ASSERT_TRUE(StatManager::inst()->getStatValue("Cash Player", "Beta Remote").StartsWith("_remote('Beta', 'Beta Remote'"))
        << "the global catalogue read the saved registration";

    // A report of the program's own catalogue: built-in statistics beside the app's.
    Array<wxString> stats;
    for (const char* name : {"Player", "Hands", "Beta Remote"})
        stats.add(name);
    StatManager::inst()->addReport("Cash Player", "_AppColumnTest", wxString(), stats, Array<wxString>(), false,
                                   Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false,
                                   wxString(), false, true, 0, 0);
    Query query("Cash Player", "_AppColumnTest", true, 0, StatManager::inst());
    wxString failure;
    ASSERT_TRUE(query.execute(ConnectionManager::inst()->getActiveDatabase(), Array<wxString>(), playerFilter("hero"),
                              failure))
        << u8(failure);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(u8(query.getString(0)), "Hero");
    EXPECT_EQ(u8(query.getString(1)), "96");
    EXPECT_EQ(u8(query.getString(2)), "42.5");
    EXPECT_FALSE(query.next());

    // The app was asked once, for that player, in the form of its API version.
    const std::vector<wxJSONValue> asked = m_session->requestsOf("stat_value");
    ASSERT_EQ(asked.size(), 1u);
    const wxJSONValue& params = asked[0]["params"];
    EXPECT_EQ(u8(params["stat"].AsString()), "Beta Remote");
    EXPECT_EQ(u8(params["table_type"].AsString()), "cash");
    EXPECT_EQ(u8(params["player"].AsString()), "Hero");
    EXPECT_EQ(u8(params["site_id"].AsString()), "100");

    // An app that answers nothing gives the marked text, not an empty cell.
    m_session->answer = [](const wxJSONValue& request) -> std::optional<wxString> {
        if (request["method"].AsString() != "stat_value")
            return std::nullopt;
        return wxString::Format("{\"id\":%d,\"result\":\"\"}\n", request["id"].AsInt());
    };
    ASSERT_TRUE(query.execute(ConnectionManager::inst()->getActiveDatabase(), Array<wxString>(), playerFilter("hero"),
                              failure))
        << u8(failure);
    ASSERT_TRUE(query.next());
    EXPECT_NE(query.getString(2).Find("Result not returned"), wxNOT_FOUND) << u8(query.getString(2));
}

namespace
{
// The HUD requests of an app on the test channel, in a user folder of the test's own with
// the shipped statistic catalogue.
class ApiHudRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        StatManager::inst()->loadStats();
        m_session = std::make_unique<TestAppSession>("Beta", "beta-7f", "1.1");
        ASSERT_TRUE(m_session->ready());
    }
    void TearDown() override
    {
        // A HUD program a test started ends with it.
        HudManager::shutdown(true);
        unsetenv("VN_HUD_STANDIN_RECORD");
        m_session.reset();
        Options::setAppDirectory(m_previousApp);
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_files;
    TestSupport::ExecutorPump m_pump;
    std::unique_ptr<TestAppSession> m_session;
    wxString m_previousApp;
};

// What the HUD program's stand-in received, one line per command (Tests/Hud/Peer).
std::vector<std::string> recordedLines(const std::string& record)
{
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> linesStartingWith(const std::string& record, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : recordedLines(record))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}
} // namespace

TEST_F(ApiHudRequests, AProfileFileIsImportedUnderTheNameAskedForAndSaved)
{
    // A real profile file, written by the program's export.
    LayoutManager* layouts = LayoutManager::inst();
    ASSERT_TRUE(layouts->load(false));
    wxString error;
    ASSERT_TRUE(layouts->addProfile("Cash - Source", error)) << u8(error);
    const wxString file = m_files.file("Source.vn4hud");
    ASSERT_TRUE(layouts->exportProfile("Cash - Source", file, error, false)) << u8(error);
    layouts->removeProfile("Cash - Source", true);
    const std::string path = u8(file);

    const struct
    {
        std::string params;
        const char* profile;
    } cases[] = {
        {"\"profile_name\": \"Deep\", \"table_type\": \"cash\"", "Cash - Deep"},
        {"\"profile_name\": \"Tournament - Deep\"", "Tournament - Deep"},
    };
    int id = 80;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.params);
        const wxJSONValue answer =
            m_session->ask(id++, "import_hud_profile", "{\"file_name\": \"" + path + "\", " + c.params + "}");
        ASSERT_TRUE(answer.HasMember("result")) << text(answer);
        EXPECT_TRUE(answer["result"].IsNull()) << text(answer);
        EXPECT_TRUE(layouts->hasProfile(c.profile));
    }

    // The same name again is refused with the layout manager's reason.
    const wxJSONValue again = m_session->ask(
        90, "import_hud_profile", "{\"file_name\": \"" + path + "\", \"profile_name\": \"Deep\", \"table_type\": \"cash\"}");
    EXPECT_EQ(again["error"]["code"].AsInt(), -32603);
    EXPECT_EQ(u8(again["error"]["message"].AsString()),
              "Unable to import hud profile. A profile with this name already exists. (file: " + path + ")");

    // Both imports were saved: a new load of the user's layouts has them.
    LayoutManager reloaded;
    ASSERT_TRUE(reloaded.load(false));
    EXPECT_TRUE(reloaded.hasProfile("Cash - Deep"));
    EXPECT_TRUE(reloaded.hasProfile("Tournament - Deep"));
    EXPECT_FALSE(reloaded.hasProfile("Cash - Source"));
}

TEST_F(ApiHudRequests, APopupImageReachesTheHudProgramAsItsWindowCommand)
{
    // The HUD program's stand-in where the launcher looks for it, on a channel of the test's own.
    ScopedHudChannel hudChannel;
    TestSupport::TempDir app;
    const std::string program = u8(app.file("VelvaneHud4"));
    std::filesystem::copy_file(HudPeerProcess::program(), program, std::filesystem::copy_options::overwrite_existing);
    chmod(program.c_str(), 0700);
    const std::string record = u8(app.file("record.txt"));
    setenv("VN_HUD_STANDIN_RECORD", record.c_str(), 1);
    Options::setAppDirectory(app.path());
    HudManager::resetVersionCheckForTests();
    HudManager::startup();
    ASSERT_TRUE(m_pump.until([&] {
        for (const std::string& line : linesStartingWith(record, "1|"))
            if (line.find("Launch:") != std::string::npos)
                return true;
        return false;
    })) << "the HUD program is up";

    const wxJSONValue numbered =
        m_session->ask(91, "popup_image", "{\"window_id\": \"12\", \"position\": \"30,40\", \"image\": \"aW1n\"}");
    EXPECT_EQ(u8(numbered["result"].AsString()), "OK") << text(numbered);
    // A window id that is not a number is window 0.
    const wxJSONValue lettered =
        m_session->ask(92, "popup_image", "{\"window_id\": \"abc\", \"position\": \"1,2\", \"image\": \"eA==\"}");
    EXPECT_EQ(u8(lettered["result"].AsString()), "OK") << text(lettered);

    // The window-updater command (4) with its popup-image sub-command (19, a byte), the
    // window id (an unsigned integer), the position and the image (texts).
    ASSERT_TRUE(m_pump.until([&] { return linesStartingWith(record, "4|").size() >= 2; }));
    const std::vector<std::string> expected = {"4|3:19|7:12|10:30,40|10:aW1n", "4|3:19|7:0|10:1,2|10:eA=="};
    EXPECT_EQ(linesStartingWith(record, "4|"), expected);
}

namespace
{
// The replayer the program opens for an app, with the window steps it installs at start,
// on real windows of the display.
class PgGuiApiReplayHands : public ApiRequestFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ApiRequestFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        ApiRequestFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        wxInitAllImageHandlers();
        // The replayer's HUD stays off: there is no HUD program here.
        ReplayerOptions::showHud(false);
        m_previousSteps = apiGuiSteps();
        ApiGuiServices::install();
        m_host = new wxFrame(nullptr, wxID_ANY, "host");
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_host);
        m_receiver->setReady();
        m_session = std::make_unique<TestAppSession>("Beta", "beta-7f", "1.1");
        ASSERT_TRUE(m_session->ready());
    }
    void TearDown() override
    {
        if (m_host)
        {
            for (wxWindow* top : wxTopLevelWindows)
                if (dynamic_cast<WindowFrame*>(top))
                    top->Close(true);
            GuiFixture::pumpEvents(50);
            m_session.reset();
            m_receiver.reset();
            m_host->Destroy();
            m_host = nullptr;
            GuiFixture::pumpEvents(20);
            setApiGuiSteps(m_previousSteps);
        }
        ApiRequestFixture::TearDown();
    }

    static std::vector<wfHandReplayer*> replayers()
    {
        std::vector<wfHandReplayer*> found;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* window = dynamic_cast<wfHandReplayer*>(top); window && !window->IsBeingDeleted())
                found.push_back(window);
        return found;
    }

    ApiGuiSteps m_previousSteps;
    wxFrame* m_host = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    std::unique_ptr<TestAppSession> m_session;
};
} // namespace

TEST_F(PgGuiApiReplayHands, CashThenTournamentOpenOneCashReplayerOnBoth)
{
    const std::string cash = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no LIMIT 1");
    const std::string tourney = scalar("SELECT hand_no FROM tourney_hand_summary ORDER BY hand_no LIMIT 1");
    ASSERT_FALSE(cash.empty());
    ASSERT_FALSE(tourney.empty());
    const wxJSONValue answer =
        m_session->ask(100, "replay_hands",
                       "{\"hand_selectors\": [{\"site_id\": 100, \"hand_no\": \"" + cash +
                           "\"}, {\"site_id\": 100, \"hand_no\": \"" + tourney + "\"}]}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK") << text(answer);
    ASSERT_TRUE(GuiFixture::pumpUntil(
        [] {
            const std::vector<wfHandReplayer*> open = replayers();
            return open.size() == 1 && open[0]->isLoadComplete() && open[0]->getHands().getCount() == 2;
        },
        20000))
        << "one replayer loads both hands";
    wfHandReplayer* replayer = replayers()[0];
    EXPECT_FALSE(replayer->isTournamentWindow()) << "the first hand sets the window's kind";
    EXPECT_TRUE(replayer->IsShown());
    const Array<HandHistoryDatabase::hand_info>& hands = replayer->getHands();
    EXPECT_EQ(u8(hands[0].hand_number), cash);
    EXPECT_EQ(u8(hands[0].table_type), "Cash");
    EXPECT_EQ(u8(hands[1].hand_number), tourney);
    EXPECT_EQ(u8(hands[1].table_type), "Tournament");
}

namespace
{
class PgApiImportHand : public ImportAutoTests::AutoImportFixture
{
};
} // namespace

TEST_F(PgApiImportHand, AHandTextReachesTheRunningImporter)
{
    TestAppSession session("Beta", "beta-7f", "1.1");
    ASSERT_TRUE(session.ready());
    // The importer is at work on a table's file when the app's hand comes.
    ASSERT_TRUE(TestSupport::writeFile(m_stars.file("HH20240115 Aludra.txt"), ImportAutoTests::starsHand(930000)));
    startStars();
    ASSERT_TRUE(
        waitFor([&] { return m_recorder->hasLine(AutoImporter::StatusEvent::INFO, "Hand Imported (#930000)"); }));
    const std::string hand = ImportAutoTests::starsHand(930001, "Castor");
    const std::string encoded = u8(vnxBase64Encode(Buffer(static_cast<int>(hand.size()), hand.data())));
    const wxJSONValue answer =
        session.ask(110, "import_hand", "{\"site_id\": 100, \"hand_history\": \"" + encoded + "\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK") << text(answer);
    ASSERT_TRUE(
        waitFor([&] { return m_recorder->hasLine(AutoImporter::StatusEvent::INFO, "Hand Imported (#930001)"); }));
    EXPECT_EQ(storedHands(), 2);
    EXPECT_EQ(scalar("SELECT hand_no FROM cash_hand_summary WHERE hand_no = '930001'"), "930001");
    EXPECT_TRUE(loggedHas("AutoImporter", "Using memory importer for PokerStars"));
}
