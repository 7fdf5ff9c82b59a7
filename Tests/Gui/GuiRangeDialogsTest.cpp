#include <wx/textctrl.h>

#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Ranges/RMEHoleCardToggleButton.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "Gui/Ranges/wdCardSelect.h"
#include "Gui/Ranges/wdHandRangeSelect.h"
#include "HandHistory/Evaluation/Hand.h"
#include "RangesGuiFixture.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
} // namespace

class GuiRangeDialogs : public RangesGuiFixture
{
protected:
    // Clicks the range button; `act` works on its dialog, then the dialog ends with `end`.
    void click(vnRangeButton* button, const std::function<void(wdHandRangeSelect&)>& act, int end)
    {
        auto handler = [act, end] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wdHandRangeSelect*>(window); dialog && dialog->IsModal())
                {
                    act(*dialog);
                    if (end == wxID_OK)
                        press(dialog, wxID_OK);
                    else
                        dialog->EndModal(end);
                }
        };
        wxTheApp->CallAfter(handler);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(GuiRangeDialogs, TheMinimumCountIsToldAfterOkOnly)
{
    ASSERT_TRUE(RangeModelManager::g_inst.init());
    const struct
    {
        int minSelected;
        int end;
        const char* message;
    } cases[] = {{1, wxID_OK, "You must select at least 1 hand description."},
                 {2, wxID_OK, "You must select at least 2 hand descriptions."},
                 {2, wxID_CANCEL, nullptr},
                 {0, wxID_OK, nullptr}};
    for (const auto& c : cases)
    {
        boxes().clear();
        wdHandRangeSelect dialog(m_frame, 0, 0, 0, false, false, true, c.minSelected, false);
        ASSERT_TRUE(dialog.isValid());
        const size_t logged = m_user->logged("wdHandRangeSelect::postProcess").size();
        const int end = runModal<wdHandRangeSelect>(dialog, [&c](wdHandRangeSelect& d) {
            if (c.minSelected == 2)
                d.getPanel()->getCells()[0]->SetValue(true);
            if (c.end == wxID_OK)
                press(&d, wxID_OK);
            else
                press(&d, wxID_CANCEL);
        });
        EXPECT_EQ(c.end, end);
        if (c.message)
        {
            ASSERT_EQ(1u, boxes().size());
            EXPECT_EQ(c.message, utf8(boxes()[0].message));
            EXPECT_EQ("Error", utf8(boxes()[0].caption));
        }
        else
            EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(logged + (c.end == wxID_OK ? 1 : 0), m_user->logged("wdHandRangeSelect::postProcess").size());
    }
}

TEST_F(GuiRangeDialogs, TheMethodFollowsTheChooser)
{
    wdHandRangeSelect dialog(m_frame, 0, 10, 0, false, false, true, 0, false);
    ASSERT_TRUE(dialog.isValid());
    EXPECT_EQ(0, dialog.getMethod());
    vnComboBox* chooser = dialog.getPanel()->getModelChooser();
    chooser->SetSelection(1);
    wxCommandEvent choose(wxEVT_COMBOBOX, vnHandRangeSelectPanel::ID_MODEL);
    choose.SetEventObject(chooser);
    dialog.getPanel()->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(1, dialog.getMethod());
    EXPECT_EQ(RangeModelManager::g_inst.getColor(1), dialog.getRangeColor());
    EXPECT_DOUBLE_EQ(10, dialog.getRangePct());
}

TEST_F(GuiRangeDialogs, WithoutModelsTheDialogAnswersEmpty)
{
    wxRemoveFile(RangeModelManager::getFile(false, "Sklansky-Karlson"));
    wxRemoveFile(RangeModelManager::getFile(false, "Hand Vs 3 Randoms"));
    answer({wxNO, wxNO, wxNO, wxNO, wxOK});
    wdHandRangeSelect dialog(m_frame, 0, 10, 0, false, false, true, 0, false);
    EXPECT_FALSE(dialog.isValid());
    EXPECT_EQ(0, dialog.getRangePct());
    EXPECT_EQ(0, dialog.getRangePctExclude());
    EXPECT_EQ(-1, dialog.getMethod());
    EXPECT_EQ("", dialog.getStringSelectedDescs());
    EXPECT_EQ("", dialog.getRangeSelection().descs);
    EXPECT_EQ("No valid range model files found.", utf8(boxes().back().message));
}

TEST_F(GuiRangeDialogs, TheRangeButtonSumsUpItsRange)
{
    ASSERT_TRUE(RangeModelManager::g_inst.init());
    HandRangeSelection start;
    start.model = RangeModelManager::g_inst.getModel(0);
    start.pct = 15;
    start.pctExclude = 5;
    auto* button = new vnRangeButton(m_frame, wxID_ANY, start, 0, false);
    EXPECT_EQ("15.00%", utf8(button->GetLabel()));
    EXPECT_EQ(utf8(Hand::abbreviate(start.model->getStrDescs(15, 5))), utf8(button->GetToolTipText()));

    int changes = 0;
    struct Counter
    {
        int* count;
        void hit(vnRangeButton*) { ++*count; }
    } counter{&changes};
    SlotContainer slots;
    slots.addSlot(button->changeSignal.connect(
        new Slot_1_MemFunc<Counter, vnRangeButton*>(&button->changeSignal, &counter, &Counter::hit)));

    const struct
    {
        bool showExclude;
        double include, exclude;
        bool toggleOne;
        const char* label;
    } cases[] = {{true, 20, 5, false, "5.00%-20.00%"},
                 {false, 20, 5, false, "20.00%"},
                 {true, 20, 0.0005, false, "20.00%"},
                 {true, 20, 5, true, "Custom"},
                 {true, 0, 0, false, "0.00%"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        button->setOptions(false, c.showExclude, true);
        click(button, [&c](wdHandRangeSelect& dialog) {
            dialog.getPanel()->setRange(c.include, c.exclude, true, true);
            if (c.toggleOne)
            {
                RMEHoleCardToggleButton* cell = dialog.getPanel()->getCells()[168];
                cell->SetValue(!cell->GetValue());
            }
        }, wxID_OK);
        EXPECT_EQ(c.label, utf8(button->GetLabel()));
        EXPECT_DOUBLE_EQ(c.include, button->selection.pct);
    }
    EXPECT_EQ(5, changes);
    EXPECT_EQ("", utf8(button->selection.descs));

    // Cancel changes nothing.
    click(button, [](wdHandRangeSelect& dialog) { dialog.getPanel()->setRange(50, 0, true, true); }, wxID_CANCEL);
    EXPECT_EQ("0.00%", utf8(button->GetLabel()));
    EXPECT_EQ(5, changes);

    // The whole range: the tooltip of a record leaves out the weakest hand, the dialog's
    // selection holds it.
    HandRangeSelection all = start;
    all.pct = 100;
    all.pctExclude = 0;
    button->setCosmetics(all);
    EXPECT_FALSE(button->GetToolTipText().Contains("32o"));
    click(button, [](wdHandRangeSelect& dialog) { dialog.getPanel()->setRange(100, 0, true, true); }, wxID_OK);
    EXPECT_EQ(utf8(Hand::abbreviate(button->selection.descs)), utf8(button->GetToolTipText()));
    EXPECT_TRUE(button->selection.descs.Contains("32o"));
}

TEST_F(GuiRangeDialogs, TheDialogOpensWhereItFits)
{
    const wxRect area(0, 0, 1920, 1080);
    const wxSize button(80, 25), dialog(400, 500);
    EXPECT_EQ(wxPoint(100, 125), vnRangeButton::placeDialog(area, wxPoint(100, 100), button, dialog)) << "below";
    EXPECT_EQ(wxPoint(100, 1050 - 500), vnRangeButton::placeDialog(area, wxPoint(100, 1050), button, dialog))
        << "above the button at the bottom of the screen";
    EXPECT_EQ(wxPoint(1850 - 400 + 80, 125), vnRangeButton::placeDialog(area, wxPoint(1850, 100), button, dialog))
        << "right-aligned at the right edge";
    EXPECT_EQ(wxPoint(100, 0), vnRangeButton::placeDialog(wxRect(0, 0, 800, 520), wxPoint(100, 300), button, dialog))
        << "at the top when it fits neither below nor above";
}

TEST_F(GuiRangeDialogs, TheCardGrid)
{
    auto* grid = new wdCardSelect(m_frame, 4711);
    EXPECT_EQ(0, wdCardSelect::cardToBoard(0));
    EXPECT_EQ(12, wdCardSelect::cardToBoard(12));
    EXPECT_EQ(14, wdCardSelect::cardToBoard(13));
    EXPECT_EQ(54, wdCardSelect::cardToBoard(51));
    EXPECT_EQ("2c", utf8(grid->getCell(0)->GetName()));
    EXPECT_EQ("As", utf8(grid->getCell(54)->GetName()));
    EXPECT_EQ("A*", utf8(grid->getCell(4 * 14 + 12)->GetName()));
    EXPECT_EQ("*s", utf8(grid->getCell(3 * 14 + 13)->GetName()));
    EXPECT_EQ("*c", utf8(grid->getCell(13)->GetName()));
    EXPECT_EQ("**", utf8(grid->getCell(69)->GetName()));
    EXPECT_EQ(4711, grid->getCell(5)->GetId());
    EXPECT_TRUE(grid->getCell(0)->getImage().IsOk()) << "the deck's mini card";
    EXPECT_EQ(grid->getCell(0)->getImage().GetSize(), grid->getCell(13)->getImage().GetSize())
        << "the asterisk is sized like the cards";

    grid->enable(13, false);
    EXPECT_FALSE(grid->getCell(13)->IsEnabled());
    EXPECT_FALSE(grid->getCell(13)->IsShown());
    grid->enable(13, true);
    EXPECT_TRUE(grid->getCell(13)->IsEnabled());
    EXPECT_TRUE(grid->getCell(13)->IsShown());
    grid->enable(69, false);
    grid->enable(-1, false);
    EXPECT_TRUE(grid->getCell(69)->IsShown());
    EXPECT_TRUE(grid->getCell(0)->IsShown());
}
