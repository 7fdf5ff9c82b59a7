// "Configure Graph" and "Save As..." of a query graph under the test display: the rows of
// the visible axes, bar mode, "Reset to Default", widths saved per control and game, and
// the file name, extension and folder of a saved chart.
#include "QueryGraphFixture.h"

#include <wx/filename.h>
#include <wx/spinctrl.h>

#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Reports/wdQueryGraphConfig.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Support/TestSupport.h"

using namespace QueryGraphTest;

namespace
{
// Drives a query graph's configuration dialog and its save command without a user. The
// configuration tests queue a callback that finds the shown dialog here, works its controls and
// calls its button handlers, and then compare the graph's axes with the options stored for that
// control and game. The save tests swap the file dialog for a function that returns a fixed
// choice, and look at the file and the remembered folder. Options and the dialog hook outlive a
// single graph, so each configuration test uses its own control names and the hook is put back at
// tear-down.
wdQueryGraphConfig* openDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wdQueryGraphConfig*>(window); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

int savedColour(const wxString& group, const wxString& stem)
{
    // The default marks a missing key. Read as a colour it would be 0xFFFFCFC7, which no series
    // here uses.
    return GuiOptions::getInteger(group, stem + ".Color", -12345);
}
} // namespace

class PgGuiQueryGraphConfig : public QueryGraphFixture
{
protected:
    // Two visible axes hold three series and a hidden one holds a fourth, so the dialog should
    // have three rows: VPIP, PFR and Hands. The colours all differ, which makes a mixed-up row
    // show.
    vnQueryGraph* describe(const wxString& name, const wxString& game = "Cash")
    {
        vnQueryGraph* graph = makeGraph(name, game);
        graph->setXAxis(vnQueryGraph::xaxis_hands);
        graph->addYAxis("Rates", vnQueryGraph::yaxis_number, false, -1, -1, true);
        graph->addYAxis("Count", vnQueryGraph::yaxis_int, false, -1, -1, true);
        graph->addYAxis("Ids", vnQueryGraph::yaxis_int, false, -1, -1, false);
        graph->addYAxisStat(0, "VPIP", wxColour(10, 20, 30), 0, false, false, true);
        graph->addYAxisStat(0, "PFR", wxColour(40, 50, 60), 0, false, false, true);
        graph->addYAxisStat(1, "Hands", wxColour(70, 80, 90), 0, false, false, true);
        graph->addYAxisStat(2, "_PlayerID", wxColour(1, 2, 3), 0, false, false, true);
        return graph;
    }

    // Runs "Configure Graph" with `act` working on the open dialog.
    void configure(vnQueryGraph& graph, const std::function<void(wdQueryGraphConfig&)>& act)
    {
        bool acted = false;
        // Queued before the menu call so that it runs from the event loop once the dialog is up. A
        // failed ASSERT leaves only this lambda; acted then stays false and the check at the end
        // fails as well.
        wxTheApp->CallAfter([&] {
            wdQueryGraphConfig* dialog = openDialog();
            ASSERT_NE(dialog, nullptr);
            acted = true;
            act(*dialog);
        });
        graph.menuConfig();
        // The callback refers to locals of this function, so it must have run before the function
        // returns.
        GuiFixture::pumpEvents(20);
        EXPECT_TRUE(acted);
    }
};

TEST_F(PgGuiQueryGraphConfig, TheDialogListsTheSeriesOfEveryVisibleAxisAndSavesColoursAndWidths)
{
    vnQueryGraph* graph = describe("ConfigLines");
    configure(*graph, [](wdQueryGraphConfig& dialog) {
        EXPECT_EQ(u8(dialog.GetTitle()), "Configure Graph");
        EXPECT_EQ(u8(dialog.getControlName()), "ConfigLines");
        ASSERT_EQ(dialog.getRowCount(), 3);
        for (int row = 0; row < 3; ++row)
            ASSERT_NE(dialog.getWidthCtrl(row), nullptr);
        EXPECT_EQ(dialog.getColourBox(0)->getColor(), wxColour(10, 20, 30));
        EXPECT_EQ(dialog.getColourBox(2)->getColor(), wxColour(70, 80, 90));
        EXPECT_EQ(dialog.getWidthCtrl(1)->GetMin(), 0);
        EXPECT_EQ(dialog.getWidthCtrl(1)->GetMax(), 5);
        EXPECT_EQ(dialog.getColourBox(0)->GetSize(), wxSize(40, 15));
        dialog.getColourBox(1)->setColor(wxColour(200, 100, 0));
        // Zero is a valid width, and choosing it shows that it is kept and not taken for "unset".
        dialog.getWidthCtrl(0)->SetValue(0);
        dialog.getWidthCtrl(2)->SetValue(4);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.btnOkay(ok);
    });
    const vnQueryGraph::yaxis_info& rates = graph->getYAxes()[0];
    EXPECT_EQ(rates.colours[1], wxColour(200, 100, 0));
    EXPECT_EQ(rates.thickness[0], 0);
    // Rows run on across the axes: row 2 of the dialog is the first series of the second axis.
    EXPECT_EQ(graph->getYAxes()[1].thickness[0], 4);
    const wxString group = "GraphConfig-ConfigLines-Cash";
    EXPECT_EQ(u8(graph->configGroup()), u8(group));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(GuiOptions::getInteger(group, "VPIP.Thickness", -1), 0);
    EXPECT_EQ(GuiOptions::getInteger(group, "Hands.Thickness", -1), 4);
    // Stored as alpha, red, green, blue: 200, 100, 0 is C8, 64, 00 behind an opaque FF. The top
    // bit makes the stored int negative, hence the cast.
    EXPECT_EQ(static_cast<uint32_t>(savedColour(group, "PFR")), 0xFFC86400u);
    // The invisible axis is neither shown nor saved.
    EXPECT_EQ(savedColour(group, StatManager::inst()->getStatTitle("Cash Player", "_PlayerID")), -12345);

    // The saved values come back when the graph populates again, for this control only.
    vnQueryGraph* again = describe("ConfigLines");
    again->prePopulate();
    // describe() gave this new graph the original 40, 50, 60 again, so the changed colour can only
    // come from the options.
    EXPECT_EQ(again->getYAxes()[0].colours[1], wxColour(200, 100, 0));
    EXPECT_EQ(again->getYAxes()[0].thickness[0], 0);
    vnQueryGraph* other = describe("ConfigOther");
    other->prePopulate();
    EXPECT_EQ(other->getYAxes()[0].colours[1], wxColour(40, 50, 60));
    vnQueryGraph* tournament = describe("ConfigLines", "Tournament");
    tournament->prePopulate();
    EXPECT_EQ(tournament->getYAxes()[0].colours[1], wxColour(40, 50, 60));
    // With nothing stored for this game the width is 1.
    EXPECT_EQ(tournament->getYAxes()[0].thickness[0], 1);
}

TEST_F(PgGuiQueryGraphConfig, BarModeShowsColourRowsOnlyAndKeepsTheWidths)
{
    vnQueryGraph* graph = describe("ConfigBars");
    graph->getGraph()->setAsBarGraph(true, false);
    // The width is set both in the graph and in the options, so that losing it in either place
    // would show at the end.
    graph->getYAxisInfo(0).thickness[0] = 3;
    GuiOptions::setInteger("GraphConfig-ConfigBars-Cash", "VPIP.Thickness", 3);
    configure(*graph, [](wdQueryGraphConfig& dialog) {
        ASSERT_EQ(dialog.getRowCount(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(dialog.getWidthCtrl(row), nullptr);
        // Two colour rows share a line of the four-column grid.
        EXPECT_EQ(dialog.getGrid()->GetCols(), 4);
        // Three rows of two cells make 6 items: one full line of four and a half-filled one.
        EXPECT_EQ(dialog.getGrid()->GetItemCount(), 6u);
        Array<wxColour> colours;
        Array<int> widths;
        dialog.getDatapoints(&colours, &widths);
        // Without a width control the row reports -1, which OK must not write over the stored
        // width of 3.
        EXPECT_EQ(widths[0], -1);
        dialog.getColourBox(0)->setColor(wxColour(1, 1, 1));
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.btnOkay(ok);
    });
    EXPECT_EQ(graph->getYAxes()[0].colours[0], wxColour(1, 1, 1));
    EXPECT_EQ(graph->getYAxes()[0].thickness[0], 3);
}

TEST_F(PgGuiQueryGraphConfig, ResetRestoresTheReportsColoursAndWidthOneAndCancelChangesNothing)
{
    vnQueryGraph* graph = describe("ConfigReset");
    const wxString group = "GraphConfig-ConfigReset-Cash";
    // Stored before the dialog opens: the row has to start from this colour and not from the 10,
    // 20, 30 set by describe().
    GuiOptions::setInteger(group, "VPIP.Color", static_cast<int>(0xFF112233u));
    GuiOptions::setInteger(group, "VPIP.Thickness", 5);
    configure(*graph, [](wdQueryGraphConfig& dialog) {
        EXPECT_EQ(dialog.getColourBox(0)->getColor(), wxColour(0x11, 0x22, 0x33));
        EXPECT_EQ(dialog.getWidthCtrl(0)->GetValue(), 5);
        dialog.getColourBox(0)->setColor(wxColour(9, 9, 9));
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        dialog.btnCancel(cancel);
    });
    EXPECT_EQ(GuiOptions::getInteger(group, "VPIP.Color", 0), static_cast<int>(0xFF112233u));
    // The graph holds the stored colour, neither the cancelled 9, 9, 9 nor the one from
    // describe().
    EXPECT_EQ(graph->getYAxes()[0].colours[0], wxColour(0x11, 0x22, 0x33));

    configure(*graph, [](wdQueryGraphConfig& dialog) {
        // No OK follows, so the reset by itself has to change both the graph and the options.
        wxCommandEvent reset(wxEVT_BUTTON, wdQueryGraphConfig::ID_RESET);
        dialog.btnReset(reset);
    });
    EXPECT_EQ(graph->getYAxes()[0].colours[0], wxColour(10, 20, 30));
    EXPECT_EQ(graph->getYAxes()[0].thickness[0], 1);
    // 10, 20, 30 is 0A, 14, 1E in hex. The default of 0 here and for the width shows that the
    // reset writes its values and does not just remove the keys.
    EXPECT_EQ(static_cast<uint32_t>(GuiOptions::getInteger(group, "VPIP.Color", 0)), 0xFF0A141Eu);
    EXPECT_EQ(GuiOptions::getInteger(group, "VPIP.Thickness", 0), 1);
}

class PgGuiQueryGraphSave : public QueryGraphFixture
{
protected:
    void TearDown() override
    {
        // The hook is static, and the function a test installs refers to that test's locals, which
        // are gone by now.
        vnQueryGraphBase::setSaveDialog(m_previous);
        QueryGraphFixture::TearDown();
    }
    vnQueryGraphBase::SaveDialogFn m_previous;
};

TEST_F(PgGuiQueryGraphSave, TitlesLoseTheirMarkupAndSiteIconsBecomeTheSiteName)
{
    // The number in the icon's file name is the site id; the name found for it goes in brackets,
    // and the outer blanks are trimmed.
    EXPECT_EQ(u8(vnQueryGraphBase::cleanTitle("<*img=Icons/site_3.png*> Winnings  ")),
              "(" + u8(SiteInterfaceManager::sm_inst.getNameFromID(3)) + ") Winnings");
    EXPECT_EQ(u8(vnQueryGraphBase::cleanTitle("<*font=bold*><*/font*>")), "");
    // "x" is not a number, so the name of id 0 is used.
    EXPECT_EQ(u8(vnQueryGraphBase::cleanTitle("  <*font=bold*>Hands<*/font*> by <*img=Icons/site_x.png*>")),
              "Hands by (" + u8(SiteInterfaceManager::sm_inst.getNameFromID(0)) + ")");
    // An opening mark without its closing "*>" is kept as plain text.
    EXPECT_EQ(u8(vnQueryGraphBase::cleanTitle("Open <* tag")), "Open <* tag");
}

TEST_F(PgGuiQueryGraphSave, AJpegChoiceWithoutExtensionWritesAJpegAndTheNextDialogOpensInItsFolder)
{
    vnQueryGraph* graph = makeGraph("SaveGraph");
    graph->setTitle("<*font=bold*>  Winnings <*/font*>");
    TestSupport::TempDir dir;
    std::vector<std::pair<std::string, std::string>> asked;
    m_previous = vnQueryGraphBase::setSaveDialog([&](wxWindow*, const wxString& folder, const wxString& name) {
        asked.emplace_back(u8(folder), u8(name));
        vnQueryGraphBase::SaveChoice choice;
        choice.path = dir.path() + "/chart";
        // Index 2 stands for JPEG, which adds ".jpg" to the bare path.
        choice.filterIndex = 2;
        return choice;
    });
    graph->menuSave();
    ASSERT_EQ(asked.size(), 1u);
    // The suggested file name is the cleaned title, without font marks or outer blanks.
    EXPECT_EQ(asked[0].second, "Winnings");
    const wxString written = dir.path() + "/chart.jpg";
    ASSERT_TRUE(wxFileName::FileExists(written));
    wxImage image(written, wxBITMAP_TYPE_ANY);
    EXPECT_TRUE(image.IsOk());
    EXPECT_EQ(u8(GuiOptions::directory("GraphBaseSaveDirectory")), u8(dir.path() + "/"));
    graph->menuSave();
    ASSERT_EQ(asked.size(), 2u);
    // Only the second call's folder is checked, as the first depends on what was stored earlier.
    // The folder is remembered with a trailing slash.
    EXPECT_EQ(asked[1].first, u8(dir.path() + "/"));
    // An extension already typed wins over the filter index; a bare name gets the one the index
    // selects.
    EXPECT_EQ(u8(vnQueryGraphBase::withExtension("/a/b.bmp", 0)), "/a/b.bmp");
    EXPECT_EQ(u8(vnQueryGraphBase::withExtension("/a/b", 1)), "/a/b.bmp");
}
