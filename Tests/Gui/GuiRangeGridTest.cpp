/*
 * Tests the grid of 169 starting hands and the controls around it. A percentage band, typed text,
 * the group menu and single toggles all end in the same set of pressed cells, from which the share
 * of hands and the lists of hands are read back. Text is entered with SetValue, while slider
 * drags, the model chooser and the mouse wheel are imitated by events the tests build themselves.
 * Panels made with new belong to the frame, which destroys them. The last test paints one cell
 * into a bitmap and reads its pixels.
 */
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Ranges/RMEHoleCardToggleButton.h"
#include "Gui/Ranges/vnHandRangeSelectPanel.h"
#include "Gui/Ranges/vnRangeSelectPanel.h"
#include "HandHistory/Evaluation/Hand.h"
#include "RangesGuiFixture.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Lets a test write a list of hands inline, kept in the order given.
Array<wxString> hands(std::initializer_list<const char*> names)
{
    Array<wxString> out;
    for (const char* name : names)
        out.add(name);
    return out;
}

std::string label(vnHandRangeSelectPanel* panel)
{
    return utf8(panel->getPercentLabel()->GetLabel());
}

// Types a text into a field as the user would: the change event follows.
void type(wxTextCtrl* field, const wxString& text)
{
    // SetValue sends the change event, whereas ChangeValue would set the text silently and the
    // panel would not react.
    field->SetValue(text);
}
} // namespace

class GuiRangeGrid : public RangesGuiFixture
{
};

TEST_F(GuiRangeGrid, BandsTypedRangesAndTheShareOfCombinations)
{
    auto* panel = new vnHandRangeSelectPanel(m_frame);
    ASSERT_TRUE(panel->isValid());
    EXPECT_EQ(0, panel->countSelected());
    EXPECT_EQ("0.00% hands selected:", label(panel));
    EXPECT_EQ("", utf8(panel->getSelectionBox()->GetValue()));
    EXPECT_EQ("Sklansky-Karlson", panel->getRangeSelection().model->getName());
    // 13 pairs, 78 suited and 78 unsuited hands. Cell 13 comes one full row of 13 after AA at cell
    // 0.
    EXPECT_EQ(169, panel->getCells().getCount());
    EXPECT_EQ("AKo", utf8(panel->getCells()[13]->GetLabel()));

    panel->setRange(100, 0, true, true);
    EXPECT_EQ(169, panel->countSelected());
    EXPECT_EQ("100.00% hands selected:", label(panel));
    EXPECT_EQ("100.00", utf8(panel->getIncludeBox()->GetValue()));
    EXPECT_EQ(100, panel->getIncludeSlider()->GetValue());

    // Values outside 0 to 100 are cut to the nearest end, here 150 to 100 and -5 to 0.
    panel->setRange(150, -5, true, true);
    EXPECT_EQ(100, panel->getRangeSelection().pct);
    EXPECT_EQ(0, panel->getRangeSelection().pctExclude);

    // The label counts card combinations out of 1326, not cells: a pair has 6 (0.45 percent), an
    // unsuited hand 12 (0.90) and a suited one 4 (0.30).
    const struct
    {
        const char* hand;
        const char* shown;
    } singles[] = {{"AA", "0.45% hands selected:"}, {"AKo", "0.90% hands selected:"}, {"AKs", "0.30% hands selected:"}};
    for (const auto& single : singles)
    {
        panel->setDescs(hands({single.hand}), true);
        panel->panelRefresh();
        EXPECT_EQ(1, panel->countSelected()) << single.hand;
        EXPECT_EQ(single.shown, label(panel));
        EXPECT_EQ(single.hand, utf8(panel->getSelectionBox()->GetValue()));
    }

    // Lower case and blanks are accepted. Three pairs of 6 and one suited hand of 4 make 22 of
    // 1326 combinations, 1.66 percent.
    type(panel->getSelectionBox(), "qq+, aks");
    EXPECT_EQ("AA,AKs,KK,QQ", utf8(panel->getStringSelectedDescs()));
    EXPECT_EQ("1.66% hands selected:", label(panel));
    EXPECT_EQ("qq+, aks", utf8(panel->getSelectionBox()->GetValue())) << "the box keeps what was typed";
    // "T9" without a suit letter selects nothing, and in "AA,A+" the bad part voids the valid AA
    // as well. The ranks may come in either order, as in "KAs". "K9+" raises the lower card up to
    // the queen, which gives K9, KT, KJ and KQ, each suited and unsuited: 8 cells.
    const struct
    {
        const char* typed;
        int cells;
    } typed[] = {{"T9", 0}, {"T9s", 1}, {"AA,A+", 0}, {"KAs", 1}, {"22-44", 3}, {"A5s-A2s", 4}, {"K9+", 8}};
    for (const auto& t : typed)
    {
        type(panel->getSelectionBox(), t.typed);
        // Each text replaces the selection before it, so the counts do not add up from row to row.
        EXPECT_EQ(t.cells, panel->countSelected()) << t.typed;
    }

    // The selection reaches the filters as hole-card pair numbers.
    panel->setDescs(hands({"AKs", "AA", "AKs+"}), true);
    EXPECT_EQ(2, panel->countSelected()) << "the longer text is skipped";
    const Array<int> pairs = panel->getArrIntSelectedDescs();
    ASSERT_EQ(2, pairs.getCount());
    // Pair numbers start at 1, so AA at cell 0 gives 1. They come out ascending although the list
    // named AKs first.
    EXPECT_EQ(1, pairs[0]);
    EXPECT_EQ(2, pairs[1]);
}

TEST_F(GuiRangeGrid, ExcludeControlsNeverPassTheInclude)
{
    auto* panel = new vnHandRangeSelectPanel(m_frame, 0, 20, 5, false, true, true, 0, false);
    ASSERT_TRUE(panel->isValid());
    // The slider list is worked out from the model and the band, the selected list from the
    // pressed cells. The two agree until a cell is changed by hand.
    const wxString band = panel->getStringSliderDescs();
    EXPECT_EQ(band, panel->getStringSelectedDescs());
    EXPECT_FALSE(panel->getCells()[0]->GetValue()) << "AA lies in the excluded top 5 percent";

    // Exclude typed above the include: nothing changes.
    type(panel->getIncludeBox(), "5");
    const wxString atFive = panel->getStringSelectedDescs();
    type(panel->getExcludeBox(), "10");
    EXPECT_EQ(atFive, panel->getStringSelectedDescs());
    EXPECT_NEAR(5, panel->getRangeSelection().pctExclude, 1e-6) << "the old exclude holds";

    // The exclude slider dragged above the include stops at it.
    panel->setRange(10, 0, true, true);
    // In a real drag the slider has already moved when its event arrives, so both the event and
    // the control are given 30.
    wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, vnHandRangeSelectPanel::ID_EXCLUDE_SLIDER, 30);
    drag.SetEventObject(panel->getExcludeSlider());
    panel->getExcludeSlider()->SetValue(30);
    panel->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(10, panel->getExcludeSlider()->GetValue());
    EXPECT_EQ(10, panel->getIncludeSlider()->GetValue());
    // With include and exclude both at 10 the band is empty.
    EXPECT_EQ(0, panel->countSelected());
}

TEST_F(GuiRangeGrid, ARecordsHandsShowOnlyWithTheGroupBar)
{
    HandRangeSelection record;
    record.model = RangeModelManager::g_inst.getDefaultModel();
    ASSERT_TRUE(RangeModelManager::g_inst.init());
    record.model = RangeModelManager::g_inst.getDefaultModel();
    record.pct = 20;
    // Two hands are far from the top 20 percent, so the selection shows which part of the record a
    // panel used.
    record.descs = "AA,KK";
    auto* withBar = new vnHandRangeSelectPanel(m_frame, record, false, false, true, 0, false);
    EXPECT_EQ("AA,KK", utf8(withBar->getStringSelectedDescs()));
    EXPECT_EQ("20.00", utf8(withBar->getIncludeBox()->GetValue()));
    EXPECT_EQ(20, withBar->getIncludeSlider()->GetValue());
    // Without the group bar the stored hands are ignored and the cells are filled from the 20
    // percent band.
    auto* withoutBar = new vnHandRangeSelectPanel(m_frame, record, false, false, false, 0, false);
    EXPECT_EQ(nullptr, withoutBar->getGroupBar());
    EXPECT_EQ(withoutBar->getStringSliderDescs(), withoutBar->getStringSelectedDescs());
    EXPECT_GT(withoutBar->countSelected(), 10);

    // A cell toggled by hand makes the record differ from the band.
    RMEHoleCardToggleButton* cell = withoutBar->getCells()[168];
    // Flips whatever state the cell has, so the selection differs from the band in either case.
    cell->SetValue(!cell->GetValue());
    EXPECT_NE(withoutBar->getStringSliderDescs(), withoutBar->getRangeSelection().descs);

    // A model chosen in the chooser takes over the band.
    auto* chooser = withoutBar->getModelChooser();
    // SetSelection sends no event, so the choice is announced by the one built below.
    chooser->SetSelection(1);
    wxCommandEvent choose(wxEVT_COMBOBOX, vnHandRangeSelectPanel::ID_MODEL);
    choose.SetInt(1);
    choose.SetEventObject(chooser);
    withoutBar->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ("Hand Vs 3 Randoms", withoutBar->getRangeSelection().model->getName());
    // The new band replaces the cell toggled by hand above as well.
    EXPECT_EQ(withoutBar->getStringSliderDescs(), withoutBar->getStringSelectedDescs());
}

TEST_F(GuiRangeGrid, TheWheelMovesASliderByTwo)
{
    auto* panel = new vnHandRangeSelectPanel(m_frame, 0, 10, 0, false, false, true, 0, false);
    vnSlider* slider = panel->getIncludeSlider();
    wxMouseEvent up(wxEVT_MOUSEWHEEL);
    // One notch of a usual wheel is a rotation of 120, and it moves the slider by 2: from 10 up to
    // 12, then two notches down to 8.
    up.m_wheelRotation = 120;
    slider->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(12, slider->GetValue());
    // The wheel event went only to the slider, so the panel must have been told of the new value
    // for its band and text field to change.
    EXPECT_EQ(12, panel->getRangeSelection().pct) << "the band follows";
    EXPECT_EQ("12.00", utf8(panel->getIncludeBox()->GetValue()));
    wxMouseEvent down(wxEVT_MOUSEWHEEL);
    down.m_wheelRotation = -120;
    slider->GetEventHandler()->ProcessEvent(down);
    slider->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(8, slider->GetValue());
}

TEST_F(GuiRangeGrid, GroupSelection)
{
    auto* panel = new vnHandRangeSelectPanel(m_frame);
    vnRangeSelectPanel* bar = panel->getGroupBar();
    ASSERT_NE(nullptr, bar);
    int signals = 0;
    // The slot needs an object with a method to call, and this one only counts the calls.
    struct Counter
    {
        int* count;
        void hit() { ++*count; }
    } counter{&signals};
    // Declared after counter and signals, so it is destroyed before the objects its slot points
    // to.
    SlotContainer slots;
    slots.addSlot(bar->changeSignal.connect(new Slot_0_MemFunc<Counter>(&bar->changeSignal, &counter, &Counter::hit)));

    bar->runGroup(vnRangeSelectPanel::ID_PAIRS);
    // 13 pairs of 6 combinations are 78 of 1326, which is 5.88 percent.
    EXPECT_EQ(13, panel->countSelected());
    EXPECT_EQ("5.88% hands selected:", label(panel));
    bar->runGroup(vnRangeSelectPanel::ID_BROADWAY);
    // A group is added to the selection: the 13 pairs stay, and the 20 unpaired hands of ten or
    // higher join them.
    EXPECT_EQ(33, panel->countSelected());
    bar->clearAll();
    EXPECT_EQ(0, panel->countSelected());
    bar->runGroup(vnRangeSelectPanel::ID_INVERT);
    EXPECT_EQ(169, panel->countSelected());
    bar->runGroup(vnRangeSelectPanel::ID_INVERT);
    EXPECT_EQ(0, panel->countSelected());
    bar->runGroup(vnRangeSelectPanel::ID_SUITED_CONNECTORS);
    // The ace also counts as low, so A2s is a connector beside the 12 from AKs to 32s, 13 in all.
    // In the table below A3 and A4 likewise bring the one-gappers to 12 and the two-gappers to 11.
    EXPECT_TRUE(panel->getCells()[Hand::getHandIndex("A2s")]->GetValue());
    EXPECT_FALSE(panel->getCells()[Hand::getHandIndex("AKo")]->GetValue());
    EXPECT_EQ(13, panel->countSelected());
    const struct
    {
        int id;
        int cells;
    } groups[] = {{vnRangeSelectPanel::ID_SUITED, 78}, {vnRangeSelectPanel::ID_NON_SUITED, 78},
                  {vnRangeSelectPanel::ID_ANY_ACE, 25}, {vnRangeSelectPanel::ID_SUITED_ONE_GAPPERS, 12},
                  {vnRangeSelectPanel::ID_SUITED_TWO_GAPPERS, 11}, {vnRangeSelectPanel::ID_NON_SUITED_CONNECTORS, 13},
                  {vnRangeSelectPanel::ID_NON_SUITED_ONE_GAPPERS, 12}, {vnRangeSelectPanel::ID_NON_SUITED_TWO_GAPPERS, 11}};
    for (const auto& g : groups)
    {
        // Groups add up, so each count needs an empty grid.
        bar->clearAll();
        bar->runGroup(g.id);
        EXPECT_EQ(g.cells, panel->countSelected()) << g.id;
    }
    bar->clearAll();
    signals = 0;
    bar->setMatchGroup(hands({"AA", "XYZ"}));
    EXPECT_EQ(1, panel->countSelected());
    // The signal comes once for the whole group, not once per hand, and the unknown "XYZ" is
    // passed over.
    EXPECT_EQ(1, signals);
    EXPECT_EQ(12u, vnRangeSelectPanel::menuEntries().size());
    EXPECT_STREQ("Invert", vnRangeSelectPanel::menuEntries().front().first);
}

TEST_F(GuiRangeGrid, CellColoursFollowThePercentage)
{
    auto* cell = new RMEHoleCardToggleButton(m_frame, wxID_ANY, "AKs");
    const wxSize size(40, 30);
    auto paint = [&](bool selected, double pct) {
        cell->SetValue(selected);
        cell->handPct = pct;
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        cell->paintTo(dc, size);
        // The bitmap has to be released from the device context before its contents are read.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    // The checks read column 2, near the left edge, at row 1 and row 28 of 30, close to the top
    // and the bottom.
    auto pixel = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // Selected: the gradient runs from the percentage's colour at the top to a lighter one.
    const wxImage strong = paint(true, 0);
    EXPECT_EQ(RangeModel::getColor(0).GetRGB(), pixel(strong, 2, 1).GetRGB());
    // A lightness of 150 lies halfway between the unchanged colour, 100, and white, 200.
    EXPECT_EQ(RangeModel::getColor(0).ChangeLightness(150).GetRGB(), pixel(strong, 2, 28).GetRGB());
    const wxImage weak = paint(true, 100);
    EXPECT_EQ(RangeModel::getColor(100).GetRGB(), pixel(weak, 2, 1).GetRGB());
    // Guards against a colour function that gives the same answer for every percentage, which the
    // checks above would accept.
    EXPECT_NE(pixel(strong, 2, 1).GetRGB(), pixel(weak, 2, 1).GetRGB());
    // Unselected: flat, lightened.
    const wxImage flat = paint(false, 50);
    EXPECT_EQ(RangeModel::getColorUnselected(50).GetRGB(), pixel(flat, 2, 1).GetRGB());
    EXPECT_EQ(pixel(flat, 2, 1).GetRGB(), pixel(flat, 2, 28).GetRGB());

    // A click toggles and sends the toggle event.
    int toggles = 0;
    cell->Bind(wxEVT_TOGGLEBUTTON, [&](wxCommandEvent&) { ++toggles; });
    cell->SetValue(false);
    // A press and a release inside the cell make one click, and together they must give one toggle
    // event, not two.
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    down.SetPosition(wxPoint(3, 3));
    up.SetPosition(wxPoint(3, 3));
    cell->GetEventHandler()->ProcessEvent(down);
    cell->GetEventHandler()->ProcessEvent(up);
    EXPECT_TRUE(cell->GetValue());
    EXPECT_EQ(1, toggles);
}
