// The money-flow chart: its DOT text byte for byte (nodes, fills, arrows, labels, the
// layout program), the real dot and neato of Graphviz turning it into a PNG that loads,
// awkward names staying one label, a missing or failing Graphviz shown in red and logged,
// the temporary files gone in every case, the empty texts, the menu and the export.

#include <cmath>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "ChartPanelFixture.h"
#include "Core/FileFunctions.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Controls/Charts/vnVsPlayer.h"
#include "Players/Player.h"

namespace
{
std::string u8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const wxString& value)
        : m_name(name)
    {
        m_had = wxGetEnv(m_name, &m_old);
        wxSetEnv(m_name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            wxSetEnv(m_name, m_old);
        else
            wxUnsetEnv(m_name);
    }

private:
    wxString m_name;
    wxString m_old;
    bool m_had = false;
};

// A program of the name in the folder that only exits with the status (-2: never ends).
void fakeProgram(const wxString& folder, const wxString& name, int status)
{
    const wxString path = folder + "/" + name;
    TestSupport::writeFile(path, status == -2 ? std::string("#!/bin/sh\nexec /bin/sleep 600\n")
                                              : "#!/bin/sh\nexit " + std::to_string(status) + "\n");
    wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
}

int countRed(const wxImage& image)
{
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            red += image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90 ? 1 : 0;
    return red;
}
} // namespace

class GuiMoneyFlowChart : public ChartPanelFixture
{
protected:
    void SetUp() override
    {
        ChartPanelFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Temporary files go to a folder of the test's own, so that their removal shows.
        ASSERT_TRUE(wxFileName::Mkdir(m_temp.path() + "/tmp", 0700, wxPATH_MKDIR_FULL));
        m_tmpdir = std::make_unique<ScopedEnv>("TMPDIR", m_temp.path() + "/tmp");
        m_previousPlayer = wxString();
        Player::inst()->getActivePlayer(&m_previousPlayer, &m_previousSite, false, false);
        Player::inst()->setActivePlayer("Hero", 32);
        chart = show(new vnVsPlayer(m_frame), wxSize(100, 100));
        chart->SetFont(wxFont(wxFontInfo(13).FaceName("DejaVu Sans")));
        ASSERT_EQ(u8(CurrencyManager::m_inst.getGlobalCurrencySymbol()), "$");
    }
    void TearDown() override
    {
        Player::inst()->setActivePlayer(m_previousPlayer, m_previousSite);
        m_tmpdir.reset();
        ChartPanelFixture::TearDown();
    }
    // The font attributes the chart writes for its 13-point font.
    std::string F() const { return "fontname=\"" + u8(chart->GetFont().GetFaceName()) + "\" fontsize=\"9\""; }
    std::string head(const std::string& hero) const
    {
        return "digraph vsPlayer {\noverlap=false\nsplines=true\nbgcolor=\"transparent\"\nsep=.1\n" + F() +
               "\nlabel=\"Versus Player for " + hero + "\"\nnode [shape=ellipse width=.3 height=.25];\n";
    }
    int tempFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_temp.path() + "/tmp", &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        return static_cast<int>(files.size());
    }

    vnVsPlayer* chart = nullptr;
    TestSupport::TempDir m_temp;

private:
    std::unique_ptr<ScopedEnv> m_tmpdir;
    wxString m_previousPlayer;
    int m_previousSite = 0;
};

TEST_F(GuiMoneyFlowChart, NodeFillsFollowTheWinRate)
{
    struct Row
    {
        double value;
        const char* fill;
    };
    const Row rows[] = {
        {3.5, "#cdffcdAA"},  {-25, "#ffaaaaAA"}, {-5, "#ffc5c5AA"},   {0.0001, "#e0ffe0AA"},
        {10, "#aaffaaAA"},   {250, "#aaffaaAA"}, {0, ""},             {std::nan(""), ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(u8(vnVsPlayer::fillColour(row.value)), row.fill);
    }
}

TEST_F(GuiMoneyFlowChart, TheDotTextHasANodePerPlayerAndAnArrowFromLoserToWinner)
{
    chart->addPlayer("Hero", 0, true);
    chart->addPlayer("Villain", 3.5, false);
    chart->addPlayer("Fish", -25, false);
    chart->addPlayerResults("Hero", "Villain", 7.5);
    chart->addPlayerResults("Hero", "Fish", -120);
    EXPECT_EQ(u8(chart->layoutProgram()), "neato");
    const std::string nodes = "Player0 [label = \"Hero\" " + F() + "];\n" +
                              "Player1 [label = \"Villain\\n3.50 BB/100\" " + F() +
                              " style=filled fillcolor=\"#cdffcdAA\"];\n" + "Player2 [label = \"Fish\\n-25.00 BB/100\" " +
                              F() + " style=filled fillcolor=\"#ffaaaaAA\"];\n";
    const std::string heroEdges =
        "Player1 -> Player0 [label = \"$7.50\" " + F() +
        " color=\"#00AA00\" fontcolor=\"#00AA00\" len=2.5 arrowhead=empty];\n" + "Player0 -> Player2 [label = \"-$120\" " +
        F() + " color=\"#AA0000\" fontcolor=\"#AA0000\" len=2.5 arrowhead=empty];\n";
    EXPECT_EQ(u8(chart->dotText()), head("Hero") + nodes + heroEdges + "}\n");

    // Money between two opponents: black, its absolute value, laid out by dot.
    chart->addPlayerResults("Villain", "Fish", -40);
    EXPECT_EQ(u8(chart->layoutProgram()), "dot");
    EXPECT_EQ(u8(chart->dotText()), head("Hero") + nodes + heroEdges + "Player1 -> Player2 [label = \"$40\" " + F() +
                                        " color=\"black\" fontcolor=\"black\" len=2.5 arrowhead=empty];\n}\n");
}

TEST_F(GuiMoneyFlowChart, AQuoteOrABackslashInANameStaysInsideItsLabel)
{
    chart->addPlayer("O\"Brien\\", 0, true);
    chart->addPlayer("a\\nb {2}", 0, false);
    chart->addPlayerResults("O\"Brien\\", "a\\nb {2}", 1234.6);
    EXPECT_EQ(u8(chart->dotText()), head("O\\\"Brien\\\\") + "Player0 [label = \"O\\\"Brien\\\\\" " + F() + "];\n" +
                                        "Player1 [label = \"a\\\\nb {2}\" " + F() + "];\n" +
                                        "Player1 -> Player0 [label = \"$1,235\" " + F() +
                                        " color=\"#00AA00\" fontcolor=\"#00AA00\" len=2.5 arrowhead=empty];\n}\n");
    // The real neato reads it as two labelled nodes and draws them.
    if (vnxFindProgram("neato").empty())
        GTEST_SKIP() << "Graphviz is not installed";
    chart->generate();
    EXPECT_TRUE(chart->getGraphImage().IsOk()) << u8(chart->emptyText);
    EXPECT_EQ(tempFiles(), 0);
}

TEST_F(GuiMoneyFlowChart, WithoutPlayersTheActivePlayerIsDrawnAloneByNeato)
{
    if (vnxFindProgram("neato").empty())
        GTEST_SKIP() << "Graphviz is not installed";
    chart->generate();
    ASSERT_EQ(chart->getNames().getCount(), 1);
    EXPECT_EQ(u8(chart->getNames()[0]), "Hero");
    EXPECT_EQ(u8(chart->layoutProgram()), "neato");
    EXPECT_EQ(u8(chart->dotText()), head("Hero") + "Player0 [label = \"Hero\" " + F() + "];\n}\n");
    ASSERT_TRUE(chart->getGraphImage().IsOk()) << u8(chart->emptyText);
    EXPECT_EQ(chart->GetSize(), chart->getGraphImage().GetSize());
    EXPECT_EQ(tempFiles(), 0);
}

TEST_F(GuiMoneyFlowChart, RealDotAndNeatoRenderAPngThatLoadsAndSizeThePanel)
{
    if (vnxFindProgram("dot").empty() || vnxFindProgram("neato").empty())
        GTEST_SKIP() << "Graphviz is not installed";
    for (bool sub : {false, true})
    {
        SCOPED_TRACE(sub ? "dot" : "neato");
        chart->clear();
        EXPECT_EQ(chart->GetSize(), wxSize(100, 100));
        chart->addPlayer("Hero", 0, true);
        for (int i = 1; i <= 5; ++i)
            chart->addPlayer(wxString::Format("Opponent %d", i), i * 2.0 - 5, false);
        for (int i = 1; i <= 5; ++i)
            chart->addPlayerResults("Hero", wxString::Format("Opponent %d", i), i * 11.0 - 30);
        if (sub)
            chart->addPlayerResults("Opponent 1", "Opponent 2", 5.25);
        EXPECT_EQ(u8(chart->layoutProgram()), sub ? "dot" : "neato");
        chart->generate();
        ASSERT_TRUE(chart->getGraphImage().IsOk()) << u8(chart->emptyText);
        EXPECT_GT(chart->getGraphImage().GetWidth(), 150);
        EXPECT_EQ(chart->GetSize(), chart->getGraphImage().GetSize());
        EXPECT_EQ(tempFiles(), 0);
        // The picture is the graph over the watermark, not the empty text.
        chart->Refresh();
        pumpEvents(30);
        wxBitmap bitmap;
        wxString error;
        ASSERT_TRUE(chart->exportGraph(bitmap, error)) << u8(error);
        EXPECT_EQ(bitmap.GetSize(), chart->GetSize());
    }
}

TEST_F(GuiMoneyFlowChart, AMissingOrFailingGraphvizIsShownInRedAndLogged)
{
    struct Row
    {
        const char* program;
        int status; // -1: missing
        const char* shown;
    };
    const Row rows[] = {
        {"neato", -1, "The Graphviz program \"neato\" was not found (install the graphviz package)."},
        {"neato", 3, "The Graphviz program \"neato\" failed (exit status 3)."},
        {"neato", 0, "Graphviz produced no readable image of the money-flow chart."},
        {"neato", -2, "The Graphviz program \"neato\" did not finish within 1 seconds and was stopped."},
    };
    const int previousLimit = vnVsPlayer::setGraphvizTimeLimit(1);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.status);
        TestSupport::TempDir bin;
        if (row.status != -1)
            fakeProgram(bin.path(), row.program, row.status);
        ScopedEnv path("PATH", bin.path());
        chart->clear();
        chart->emptyText = wxString();
        chart->addPlayer("Hero", 0, true);
        chart->addPlayer("Villain", 0, false);
        chart->addPlayerResults("Hero", "Villain", 2);
        chart->generate();
        EXPECT_FALSE(chart->getGraphImage().IsOk());
        EXPECT_EQ(u8(chart->emptyText), "{CLR:FF0000}" + std::string(row.shown));
        EXPECT_TRUE(m_log->has("vnVsPlayer (Error)", row.shown));
        EXPECT_EQ(tempFiles(), 0);
        chart->SetSize(wxSize(700, 60));
        wxBitmap bitmap;
        wxString error;
        ASSERT_TRUE(chart->exportGraph(bitmap, error));
        EXPECT_GT(countRed(bitmap.ConvertToImage()), 20) << "the reason is painted in red";
    }
    vnVsPlayer::setGraphvizTimeLimit(previousLimit);
}

TEST_F(GuiMoneyFlowChart, EmptyTextsPaintTheirTextInTheirColourAtTenTen)
{
    struct Row
    {
        const char* text;
        bool drawn;
        bool red;
    };
    const Row rows[] = {
        {"{CLR:FF0000}Unable to load", true, true},
        {"{CLR:999999}Populating", true, false},
        {"There are no results for this player.", true, false},
        {"{CLR:FF0000 no closing brace", false, false},
    };
    chart->SetSize(wxSize(400, 60));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        chart->emptyText = row.text;
        wxBitmap bitmap;
        wxString error;
        ASSERT_TRUE(chart->exportGraph(bitmap, error));
        const wxImage image = bitmap.ConvertToImage();
        int ink = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                ink += image.GetRed(x, y) < 250 || image.GetGreen(x, y) < 250 ? 1 : 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < image.GetHeight() && firstX < 0; ++y)
            for (int x = 0; x < image.GetWidth() && firstX < 0; ++x)
                if (image.GetRed(x, y) < 250 || image.GetGreen(x, y) < 250)
                {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(ink > 0, row.drawn) << ink << " at " << firstX << "," << firstY;
        EXPECT_EQ(countRed(image) > 20, row.red);
        // Nothing is drawn above or left of (10, 10).
        for (int x = 0; x < image.GetWidth(); ++x)
            EXPECT_GE(image.GetRed(x, 5) + image.GetGreen(x, 5), 500) << x;
    }
}

TEST_F(GuiMoneyFlowChart, SaveImageIsOfferedOnceAPlayerIsThereAndExportPicksTheTypeByExtension)
{
    std::unique_ptr<wxMenu> empty(chart->buildMenu());
    EXPECT_NE(empty->FindItem(vnVsPlayer::ID_MENU_REFRESH), nullptr);
    EXPECT_EQ(empty->FindItem(vnVsPlayer::ID_MENU_EXPORT), nullptr);
    chart->addPlayer("Hero", 0, true);
    std::unique_ptr<wxMenu> full(chart->buildMenu());
    EXPECT_NE(full->FindItem(vnVsPlayer::ID_MENU_EXPORT), nullptr);

    struct Row
    {
        const char* name;
        const char* written;
        std::string magic;
    };
    const Row rows[] = {
        {"flow.PNG", "flow.PNG", "\x89PNG"},
        {"flow.JPEG", "flow.JPEG", "\xFF\xD8\xFF"},
        {"flow.gif", "flow.gif", "GIF8"},
        {"flow", "flow.bmp", "BM"},
        {"flow.txt", "flow.txt.bmp", "BM"},
    };
    chart->SetSize(wxSize(120, 80));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        wxString error;
        ASSERT_TRUE(chart->exportGraph(m_temp.file(row.name), error)) << u8(error);
        const std::string bytes = TestSupport::readFile(m_temp.file(row.written));
        EXPECT_EQ(bytes.substr(0, row.magic.size()), row.magic);
    }
}
