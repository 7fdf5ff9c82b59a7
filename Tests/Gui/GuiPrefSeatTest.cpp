// The preferred-seat pictures and panels on screen: the table picture's hit tests, marks
// and scaling (its painting read back), the seat dialog, the combo panel of the site
// configuration panels over a site registered by the test, and the preferred seating
// panel of the site pages with its dialog answered.

#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ControlFrameFixture.h"
#include "FakeConfigSites.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Setup/vnConfigPanelPrefSeat.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Setup/vnPrefSeatDisplay.h"
#include "Gui/Setup/wdPrefSeat.h"
#include "HandHistory/Input/SiteConfig.h"
#include "SetupTestKit.h"
#include "Support/LoggedUserFolder.h"

namespace
{
using ControlFrame::mouse;
using FakeConfigSites::ints;

const wxColour kTable(200, 40, 40);

// What a site's setters received: "size seat" and "site size seat".
struct SeatLog
{
    std::vector<std::string> calls;
    void changed(int size, int seat) { calls.push_back(std::to_string(size) + " " + std::to_string(seat)); }
    void siteChanged(int site, int size, int seat)
    {
        calls.push_back("site " + std::to_string(site) + " " + std::to_string(size) + " " + std::to_string(seat));
    }
};
SeatLog g_seats;

void storeSeat(int size, int seat)
{
    g_seats.changed(size, seat);
}

void storeSiteSeat(int site, int size, int seat)
{
    g_seats.siteChanged(site, size, seat);
}

Array<wxPoint> corners(std::initializer_list<std::pair<int, int>> list)
{
    Array<wxPoint> out;
    for (const auto& [x, y] : list)
        out.add(wxPoint(x, y));
    return out;
}

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The display's painting on a bitmap of its size.
wxImage paint(const vnPrefSeatDisplay* display)
{
    const wxSize size = display->GetSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        display->draw(dc);
    }
    return bitmap.ConvertToImage();
}

void clickAt(vnPrefSeatDisplay* display, const wxPoint& at)
{
    mouse(display, wxEVT_LEFT_DOWN, at);
    mouse(display, wxEVT_LEFT_UP, at);
}

// The middle of seat k's box on the display.
wxPoint middle(const vnPrefSeatDisplay* display, int k)
{
    const wxRect box = display->seatRect(k);
    return box.GetPosition() + wxPoint(box.width / 2, box.height / 2);
}

class GuiPrefSeat : public ControlFrameFixture
{
protected:
    GuiPrefSeat() : ControlFrameFixture({.title = "preferred seats", .at = {40, 40}, .size = {900, 700}}) {}

    void beforeFrame() override
    {
        wxInitAllImageHandlers();
        m_log = std::make_unique<TestSupport::LoggedUserFolder>();
        m_picture = m_pictures.file("table.png");
        ASSERT_TRUE(FakeConfigSites::writePicture(m_picture, 600, 400, kTable));
        g_seats.calls.clear();
    }
    void afterClose() override { m_log.reset(); }

    // Three boxes of 40 by 40: seats 1 and 2 overlap from x 130 to 139.
    vnPrefSeatDisplay* display(int seat, double scale)
    {
        auto* made = new vnPrefSeatDisplay(m_panel, m_picture, corners({{100, 100}, {130, 100}, {400, 300}}),
                                           wxSize(40, 40), seat, scale);
        m_seen = std::make_shared<std::vector<int>>();
        m_recorder.reset(new SeatRecorder{m_seen});
        m_slots.addSlot(made->sigSeatChosen.connect(
            new Slot_1_MemFunc<SeatRecorder, int>(&made->sigSeatChosen, m_recorder.get(), &SeatRecorder::seat)));
        return made;
    }

    // The site of the combo panel: four table sizes, each its own picture of 500 by 280.
    FakeConfigSites::Site* comboSite()
    {
        FakeConfigSites::Site* site = FakeConfigSites::site(9100, "Combo Site");
        const wxString picture = m_picture;
        site->seats = [picture](FakeConfigSites::Site* self, SlotContainer& slots) {
            Array<wxString> images;
            Array<Array<wxPoint>> points;
            for (int i = 0; i < 4; ++i)
            {
                images.add(picture);
                points.add(corners({{10, 10}, {100, 10}, {200, 10}, {300, 10}, {10, 200}, {100, 200}, {200, 200},
                                    {300, 200}, {400, 200}, {500, 200}}));
            }
            auto* item = new vnSiteConfigPreferredSeat(self, ints({10, 9, 6, 2}), ints({4, 0, 2, 0}), images, points,
                                                       wxSize(58, 58), wxString());
            slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
            return item;
        };
        return site;
    }

    static int shownCount(vnConfigPanelPrefSeatCombo* panel)
    {
        int shown = 0;
        for (vnPrefSeatDisplay* d : panel->getDisplays())
            shown += d->IsShown() ? 1 : 0;
        return shown;
    }

    struct SeatRecorder
    {
        std::shared_ptr<std::vector<int>> seen;
        void seat(int value) { seen->push_back(value); }
    };

    std::unique_ptr<TestSupport::LoggedUserFolder> m_log;
    TestSupport::TempDir m_pictures;
    wxString m_picture;
    SlotContainer m_slots;
    std::shared_ptr<std::vector<int>> m_seen;
    std::unique_ptr<SeatRecorder> m_recorder;
};

// ---- the table picture ------------------------------------------------------------------

TEST_F(GuiPrefSeat, BoxEdgesAndOverlapsDecideTheSeat)
{
    vnPrefSeatDisplay* picture = display(0, 1.0);
    struct Case
    {
        wxPoint at;
        int seat;
    };
    const std::vector<Case> cases = {
        {{100, 100}, 1}, // left and top edges belong to the box
        {{99, 120}, 0},  {{120, 99}, 0},
        {{135, 120}, 1}, // both boxes: the lower seat wins
        {{140, 120}, 2}, // seat 1's right edge is outside it
        {{169, 139}, 2}, {{170, 120}, 0}, {{150, 140}, 0}, // right and bottom edges are outside
        {{439, 339}, 3}, {{500, 50}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture->seatAt(c.at), c.seat) << c.at.x << "," << c.at.y;
}

TEST_F(GuiPrefSeat, AClickMarksASeatAndASecondClickClearsIt)
{
    vnPrefSeatDisplay* picture = display(0, 1.0);
    clickAt(picture, {110, 110});
    EXPECT_EQ(picture->getSeat(), 1);
    clickAt(picture, {110, 110});
    EXPECT_EQ(picture->getSeat(), 0);
    clickAt(picture, {110, 110});
    clickAt(picture, {420, 320});
    clickAt(picture, {50, 50}); // outside every box: nothing
    EXPECT_EQ(picture->getSeat(), 3);
    EXPECT_EQ(*m_seen, (std::vector<int>{1, 0, 1, 3}));
}

TEST_F(GuiPrefSeat, HalfScaleShrinksPictureBoxesAndMark)
{
    vnPrefSeatDisplay* picture = display(3, 0.5);
    EXPECT_EQ(picture->GetSize(), wxSize(300, 200));
    EXPECT_EQ(picture->GetMinSize(), wxSize(300, 200));
    EXPECT_EQ(picture->GetMaxSize(), wxSize(300, 200));
    EXPECT_EQ(picture->seatRect(3), wxRect(200, 150, 20, 20));
    EXPECT_EQ(picture->seatAt({219, 169}), 3);
    EXPECT_EQ(picture->seatAt({220, 160}), 0);

    // The 16-pixel check mark is 8 pixels wide in the middle of the 20-pixel box.
    wxImage drawn = paint(picture);
    EXPECT_EQ(pixel(drawn, 20, 20), kTable);
    EXPECT_NE(pixel(drawn, 210, 160), kTable) << "the mark in the middle of seat 3";
    EXPECT_EQ(pixel(drawn, 203, 160), kTable) << "the box outside the shrunken mark";
    EXPECT_EQ(pixel(drawn, 217, 160), kTable);

    picture->setSeat(0);
    drawn = paint(picture);
    EXPECT_EQ(pixel(drawn, 210, 160), kTable) << "no seat, no mark";
    picture->setSeat(5);
    drawn = paint(picture);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(pixel(drawn, middle(picture, k).x, middle(picture, k).y), kTable) << "seat 5 of three: no mark";
}

TEST_F(GuiPrefSeat, ADisabledPictureIsGrey)
{
    vnPrefSeatDisplay* picture = display(1, 1.0);
    wxImage drawn = paint(picture);
    const wxColour mark = pixel(drawn, 120, 120);
    ASSERT_NE(mark, kTable);
    ASSERT_FALSE(mark.Red() == mark.Green() && mark.Green() == mark.Blue()) << "the mark has colour";

    picture->Disable();
    drawn = paint(picture);
    for (const wxPoint& at : {wxPoint(5, 5), wxPoint(300, 200), wxPoint(120, 120), wxPoint(118, 121)})
    {
        const wxColour c = pixel(drawn, at.x, at.y);
        EXPECT_TRUE(c.Red() == c.Green() && c.Green() == c.Blue()) << at.x << "," << at.y;
    }
    EXPECT_NE(pixel(drawn, 120, 120), pixel(drawn, 5, 5)) << "the mark still shows, in grey";
    picture->Enable();
    EXPECT_EQ(pixel(paint(picture), 5, 5), kTable);
}

TEST_F(GuiPrefSeat, AMissingPictureIsLoggedAndStillTakesClicks)
{
    auto* picture = new vnPrefSeatDisplay(m_panel, "Sites/None/missing.png", corners({{0, 0}}), wxSize(10, 10), 0, 1.0);
    const std::vector<wxString> lines = m_log->logged("vnPrefSeatDisplay");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error: Load Failed: Sites/None/missing.png");
    EXPECT_EQ(picture->seatAt({5, 5}), 1);
}

TEST_F(GuiPrefSeat, TheSeatDialogShowsOnePictureAtFullSize)
{
    wdPrefSeat sized(m_frame, m_picture, corners({{100, 100}}), wxSize(40, 40), 1, 6);
    EXPECT_EQ(sized.GetTitle(), "Choose Preferred Seat for 6-max Layout");
    EXPECT_EQ(sized.display->GetSize(), wxSize(600, 400));
    EXPECT_EQ(sized.display->getSeat(), 1);
    wdPrefSeat general(m_frame, m_picture, corners({{100, 100}}), wxSize(40, 40), 0, 0);
    EXPECT_EQ(general.GetTitle(), "Choose Preferred Seat");
}

// ---- the combo panel --------------------------------------------------------------------

TEST_F(GuiPrefSeat, ComboListsTheSizesAndShowsTheFirstPicture)
{
    comboSite();
    auto* panel = new vnConfigPanelPrefSeatCombo(m_panel, 9100, nullptr, 0.5);
    wxComboBox* combo = panel->getCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetId(), 6000);
    ASSERT_EQ(combo->GetCount(), 4u);
    const std::vector<wxString> entries = {"10 Seat Table", "9 Seat Table", "6 Seat Table", "2 Seat Table"};
    for (unsigned i = 0; i < entries.size(); ++i)
        EXPECT_EQ(combo->GetString(i), entries[i]);
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_TRUE(combo->IsShown());
    EXPECT_EQ(shownCount(panel), 1);
    EXPECT_TRUE(panel->getDisplays()[0]->IsShown());
    EXPECT_EQ(panel->getDisplays()[0]->GetSize(), wxSize(300, 200));
    EXPECT_EQ(panel->getDisplays()[0]->getSeat(), 4);
    // Without an extra control the row holds the combo box only.
    wxSizer* row = panel->GetSizer()->GetItem(size_t(0))->GetSizer();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetItemCount(), 1u);
}

TEST_F(GuiPrefSeat, SetComboTakesTheNextListedSize)
{
    comboSite();
    auto* panel = new vnConfigPanelPrefSeatCombo(m_panel, 9100, nullptr, 0.5);
    struct Case
    {
        int asked;
        int shown;
    };
    // 11 keeps the selection (2 from the case before).
    for (const Case& c : {Case{7, 9}, Case{3, 6}, Case{2, 2}, Case{11, 2}, Case{10, 10}, Case{11, 10}})
    {
        panel->setCombo(c.asked);
        EXPECT_EQ(panel->selectedSize(), c.shown) << c.asked;
        EXPECT_EQ(shownCount(panel), 1) << c.asked;
        EXPECT_TRUE(panel->getDisplay()->IsShown()) << c.asked;
    }
}

TEST_F(GuiPrefSeat, AClickStoresTheSeatOfTheSelectedSizeOnly)
{
    comboSite();
    auto* panel = new vnConfigPanelPrefSeatCombo(m_panel, 9100, nullptr, 0.5);
    panel->setCombo(6);
    clickAt(panel->getDisplay(), middle(panel->getDisplay(), 5));
    EXPECT_EQ(g_seats.calls, (std::vector<std::string>{"6 5"}));
    EXPECT_EQ(std::vector<int>(panel->getItem()->seats.begin(), panel->getItem()->seats.end()),
              (std::vector<int>{4, 0, 5, 0}));
    // The marked seat again: cleared.
    clickAt(panel->getDisplay(), middle(panel->getDisplay(), 5));
    EXPECT_EQ(g_seats.calls.back(), "6 0");
    EXPECT_EQ(panel->getItem()->seats[0], 4);
}

TEST_F(GuiPrefSeat, RefreshShowsSeatsWithoutStoringAndRefusesAWrongLength)
{
    comboSite();
    auto* panel = new vnConfigPanelPrefSeatCombo(m_panel, 9100, nullptr, 0.5);
    panel->setCombo(9);
    panel->refresh(ints({1, 2, 3}));
    EXPECT_EQ(m_log->logged("vnConfigPanelPrefSeatCombo::refresh"), (std::vector<wxString>{"Array Size Mismatch"}));
    EXPECT_EQ(panel->getDisplays()[0]->getSeat(), 4);
    EXPECT_EQ(panel->selectedSize(), 9);

    panel->refresh(ints({1, 2, 3, 0}));
    std::vector<int> shown;
    for (vnPrefSeatDisplay* d : panel->getDisplays())
        shown.push_back(d->getSeat());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(panel->selectedSize(), 9) << "the selected entry stays";
    EXPECT_EQ(shownCount(panel), 1);
    EXPECT_TRUE(panel->getDisplays()[1]->IsShown());
    EXPECT_EQ(std::vector<int>(panel->getItem()->seats.begin(), panel->getItem()->seats.end()),
              (std::vector<int>{4, 0, 2, 0}))
        << "nothing stored";
    EXPECT_TRUE(g_seats.calls.empty());
}

TEST_F(GuiPrefSeat, EnableTablesGreysThePicturesOnly)
{
    comboSite();
    auto* extra = new wxCheckBox(m_panel, wxID_ANY, "Auto Detect (Recommended)");
    auto* panel = new vnConfigPanelPrefSeatCombo(m_panel, 9100, extra, 0.5);
    EXPECT_EQ(extra->GetParent(), panel);
    wxSizer* row = panel->GetSizer()->GetItem(size_t(0))->GetSizer();
    ASSERT_EQ(row->GetItemCount(), 3u) << "combo box, spacer, extra control";
    EXPECT_EQ(row->GetItem(size_t(2))->GetWindow(), extra);

    panel->enableTables(false);
    for (vnPrefSeatDisplay* d : panel->getDisplays())
        EXPECT_FALSE(d->IsEnabled());
    EXPECT_TRUE(panel->getCombo()->IsEnabled());
    EXPECT_TRUE(extra->IsEnabled());
    const wxColour c = pixel(paint(panel->getDisplay()), 100, 100);
    EXPECT_TRUE(c.Red() == c.Green() && c.Green() == c.Blue());
    // The combo box still switches pictures.
    panel->getCombo()->SetSelection(2);
    wxCommandEvent chosen(wxEVT_COMBOBOX, 6000);
    chosen.SetEventObject(panel->getCombo());
    panel->getCombo()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_TRUE(panel->getDisplays()[2]->IsShown());
    EXPECT_EQ(shownCount(panel), 1);

    panel->enableTables(true);
    for (vnPrefSeatDisplay* d : panel->getDisplays())
        EXPECT_TRUE(d->IsEnabled());
}

TEST_F(GuiPrefSeat, OneTableSizeHidesTheCombo)
{
    FakeConfigSites::Site* site = FakeConfigSites::site(9101, "One Size Site");
    const wxString picture = m_picture;
    site->seats = [picture](FakeConfigSites::Site* self, SlotContainer&) {
        Array<wxString> images;
        images.add(picture);
        Array<Array<wxPoint>> points;
        points.add(corners({{10, 10}, {100, 10}}));
        return new vnSiteConfigPreferredSeat(self, ints({2}), ints({0}), images, points, wxSize(58, 58), wxString());
    };
    auto* panel = new vnConfigPanelPrefSeatCombo(m_panel, 9101, nullptr, 0.5);
    pumpEvents(20);
    EXPECT_FALSE(panel->getCombo()->IsShown());
    EXPECT_TRUE(panel->getDisplays()[0]->IsShown());
}

// ---- the preferred seating panel ---------------------------------------------------------

class GuiPrefSeatPanel : public GuiPrefSeat
{
protected:
    std::unique_ptr<vnSiteConfigPreferredSeat> item(Array<int> sizes, Array<int> seats)
    {
        FakeConfigSites::Site* site = FakeConfigSites::site(9102, "Seat Site");
        Array<wxString> images;
        Array<Array<wxPoint>> points;
        for (int i = 0; i < sizes.getCount(); ++i)
        {
            images.add(m_picture);
            points.add(corners({{10, 10}, {80, 10}, {150, 10}, {220, 10}, {290, 10}, {360, 10}, {430, 10},
                                {500, 10}, {10, 300}, {80, 300}}));
        }
        auto made = std::make_unique<vnSiteConfigPreferredSeat>(site, sizes, seats, images, points, wxSize(50, 50),
                                                                "A note for the seats.");
        m_slots.addSlot(made->sigChanged.connect(new Slot_2_Func<int, int>(&made->sigChanged, &storeSeat)));
        m_slots.addSlot(
            made->sigSiteChanged.connect(new Slot_3_Func<int, int, int>(&made->sigSiteChanged, &storeSiteSeat)));
        return made;
    }

    static std::vector<wxString> fields(vnConfigPanelPrefSeat* panel)
    {
        std::vector<wxString> out;
        for (vnTextCtrl* field : panel->getSeatFields())
            out.push_back(field->GetValue());
        return out;
    }

    static void flip(vnImageToggleButton* toggle)
    {
        mouse(toggle, wxEVT_LEFT_DOWN, wxPoint(3, 3));
        mouse(toggle, wxEVT_LEFT_UP, wxPoint(3, 3));
    }

    static std::vector<wxString> labels(wxWindow* grid)
    {
        std::vector<wxString> out;
        for (wxWindow* child : grid->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                out.push_back(text->GetLabel());
        return out;
    }

    // Presses "Change" of the row with the dialog answered by the act.
    static void change(vnConfigPanelPrefSeat* panel, int row, std::function<void(wdPrefSeat&)> act)
    {
        SetupTestKit::OnModal<wdPrefSeat> answer({std::move(act)});
        wxWindow* button = nullptr;
        for (wxWindow* child : panel->getSeatGrid()->GetChildren())
            if (dynamic_cast<vnSignalButton*>(child) && child->GetId() == row)
                button = child;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), "Change");
        SetupTestKit::click(button, row);
        EXPECT_EQ(answer.acted(), 1u);
    }
};

TEST_F(GuiPrefSeatPanel, SeatsShowPerTableSizeWithTheSwitchOn)
{
    auto seats = item(ints({10, 9, 6}), ints({3, 0, 5}));
    auto* panel = new vnConfigPanelPrefSeat(m_panel, seats.get());
    EXPECT_EQ(fields(panel), (std::vector<wxString>{"Seat 3", "-", "Seat 5"}));
    EXPECT_TRUE(panel->getSwitch()->getValue());
    EXPECT_TRUE(panel->getSeatGrid()->IsShown());
    EXPECT_EQ(labels(panel->getSeatGrid()),
              (std::vector<wxString>{"Tables with 10 seats:", "Tables with 9 seats:", "Tables with 6 seats:"}));
    // The box's heading is the site's display name.
    auto* box = dynamic_cast<wxStaticBoxSizer*>(panel->GetSizer());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetStaticBox()->GetLabel(), "Seat Site Preferred Seating");
}

TEST_F(GuiPrefSeatPanel, NoSeatsStartsOffAtTheSameHeight)
{
    auto some = item(ints({10, 9, 6}), ints({3, 0, 5}));
    auto none = item(ints({10, 9, 6}), ints({0, -1, 0}));
    auto* shown = new vnConfigPanelPrefSeat(m_panel, some.get());
    auto* hidden = new vnConfigPanelPrefSeat(m_panel, none.get());
    EXPECT_FALSE(hidden->getSwitch()->getValue());
    EXPECT_FALSE(hidden->getSeatGrid()->IsShown());
    EXPECT_EQ(hidden->GetMinSize().y, shown->GetMinSize().y);

    auto one = item(ints({6}), ints({0}));
    auto* single = new vnConfigPanelPrefSeat(m_panel, one.get());
    EXPECT_EQ(labels(single->getSeatGrid()), (std::vector<wxString>{"All Tables"}));
}

TEST_F(GuiPrefSeatPanel, TheSwitchHidesTheRowsWithoutStoring)
{
    auto seats = item(ints({10, 9}), ints({2, 4}));
    auto* panel = new vnConfigPanelPrefSeat(m_panel, seats.get());
    flip(panel->getSwitch());
    EXPECT_FALSE(panel->getSeatGrid()->IsShown());
    flip(panel->getSwitch());
    EXPECT_TRUE(panel->getSeatGrid()->IsShown());
    EXPECT_EQ(fields(panel), (std::vector<wxString>{"Seat 2", "Seat 4"}));
    EXPECT_TRUE(g_seats.calls.empty());
}

TEST_F(GuiPrefSeatPanel, TheDialogsOkStoresItsSeatAndCancelNothing)
{
    auto seats = item(ints({10, 9, 6}), ints({3, 0, 5}));
    auto* panel = new vnConfigPanelPrefSeat(m_panel, seats.get());

    wxString title;
    change(panel, 1, [&title](wdPrefSeat& dialog) {
        title = dialog.GetTitle();
        clickAt(dialog.display, middle(dialog.display, 7));
        SetupTestKit::click(&dialog, wxID_OK);
    });
    EXPECT_EQ(title, "Choose Preferred Seat");
    EXPECT_EQ(fields(panel), (std::vector<wxString>{"Seat 3", "Seat 7", "Seat 5"}));
    EXPECT_EQ(g_seats.calls, (std::vector<std::string>{"9 7", "site 9102 9 7"}));

    g_seats.calls.clear();
    change(panel, 0, [](wdPrefSeat& dialog) {
        clickAt(dialog.display, middle(dialog.display, 1));
        SetupTestKit::click(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(fields(panel), (std::vector<wxString>{"Seat 3", "Seat 7", "Seat 5"}));
    EXPECT_TRUE(g_seats.calls.empty());
    EXPECT_EQ(seats->seats[0], 3);

    // The marked seat clicked again clears it.
    change(panel, 2, [](wdPrefSeat& dialog) {
        EXPECT_EQ(dialog.display->getSeat(), 5);
        clickAt(dialog.display, middle(dialog.display, 5));
        SetupTestKit::click(&dialog, wxID_OK);
    });
    EXPECT_EQ(fields(panel), (std::vector<wxString>{"Seat 3", "Seat 7", "-"}));
    EXPECT_EQ(g_seats.calls, (std::vector<std::string>{"6 0", "site 9102 6 0"}));
}
} // namespace
