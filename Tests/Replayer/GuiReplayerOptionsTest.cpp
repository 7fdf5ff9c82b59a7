// The replayer's settings and the preferred-seat dialog: defaults, a seat picked on the
// table picture and picked again, OK and Cancel, and which picture each table size shows.
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>

#include "Gui/Replayer/ReplayerInterface.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayerOptions.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Setup/vnPrefSeatDisplay.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// Gives each test its own LoggedUserFolder and keeps track of one dialog at a time. Tests open it
// for a table size, click seats on its picture and compare the stored options with what the dialog
// shows.
class GuiReplayerOptions : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        // Image handlers must be registered before a dialog loads its table picture.
        wxInitAllImageHandlers();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setAppDirectory(VN_BINARY_DIR);
    }
    void TearDown() override
    {
        // The dialog goes first, and the pump lets its deferred deletion finish while m_user still
        // exists.
        if (m_dialog)
            m_dialog->Destroy();
        pumpEvents(20);
        m_user.reset();
    }

    wdReplayerOptions* open(int size)
    {
        // The previous dialog is destroyed even after its OK or Cancel, so a pointer from an
        // earlier open() must not be used any more.
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog = new wdReplayerOptions(nullptr, size);
        m_dialog->Show();
        pumpEvents(50);
        return m_dialog;
    }

    // A left click in the middle of seat square k of the shown picture, through the
    // window's own mouse handling.
    static void click(vnPrefSeatDisplay* display, int k)
    {
        // k counts from 0 and seatRect from 1, so click(display, 2) picks seat 3.
        const wxRect square = display->seatRect(k + 1);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(display);
        up.SetPosition(square.GetPosition() + wxPoint(square.width / 2, square.height / 2));
        // The event is handled before ProcessEvent returns, so tests can check the result without
        // pumping events.
        display->GetEventHandler()->ProcessEvent(up);
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wdReplayerOptions* m_dialog = nullptr;
};
} // namespace

TEST_F(GuiReplayerOptions, FreshDefaults)
{
    EXPECT_TRUE(ReplayerOptions::showEquity());
    EXPECT_TRUE(ReplayerOptions::showHistoricalStats());
    EXPECT_TRUE(ReplayerOptions::showHud());
    EXPECT_TRUE(ReplayerOptions::showHeroHoleCards());
    EXPECT_TRUE(ReplayerOptions::combineFolds());
    EXPECT_FALSE(ReplayerOptions::showKnownHands());
    EXPECT_FALSE(ReplayerOptions::showChipsInBB());
    EXPECT_FALSE(ReplayerOptions::showCoachMode());
    EXPECT_FALSE(ReplayerOptions::showHeroLifetimeStats());
    EXPECT_FALSE(ReplayerOptions::prefSeatEnabled());
    EXPECT_EQ(ReplayerOptions::playbackSpeed(), 5);
    for (int size = 2; size <= 10; ++size)
        EXPECT_EQ(ReplayerOptions::prefSeat(size), 0) << size;
    // With two arguments prefSeat stores the seat, under a key of its own for the table size. The
    // default of -1 below tells a missing key from a stored seat.
    ReplayerOptions::prefSeat(9, 4);
    EXPECT_EQ(Options::getInteger("Replayer", "PrefSeat:9", -1), 4);
}

TEST_F(GuiReplayerOptions, PickingASeatStoresItAndTicksEnabled)
{
    wdReplayerOptions* dialog = open(9);
    vnConfigPanelPrefSeatCombo* seats = dialog->getPanel()->getSeatPanel();
    EXPECT_EQ(seats->selectedSize(), 9);
    vnPrefSeatDisplay* picture = seats->getDisplay();
    ASSERT_NE(picture, nullptr);
    wxCheckBox* enabled = dialog->getPanel()->getEnabledBox();
    EXPECT_FALSE(enabled->GetValue());

    click(picture, 2);
    EXPECT_EQ(ReplayerOptions::prefSeat(9), 3);
    EXPECT_TRUE(enabled->GetValue());
    EXPECT_EQ(picture->getSeat(), 3);
    // "Enabled" is stored only by OK.
    EXPECT_FALSE(ReplayerOptions::prefSeatEnabled());

    // The same square again undoes the choice: the stored seat returns to 0 and the box is
    // unticked.
    click(picture, 2);
    EXPECT_EQ(ReplayerOptions::prefSeat(9), 0);
    EXPECT_FALSE(enabled->GetValue());

    // A click outside every square picks nothing.
    wxMouseEvent up(wxEVT_LEFT_UP);
    // This is the middle of the 500 by 280 picture, where no seat square lies.
    up.SetPosition(wxPoint(250, 140));
    picture->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(ReplayerOptions::prefSeat(9), 0);

    // The seat is stored by the click itself; OK then adds the enabled flag.
    click(picture, 5);
    dialog->processOkay();
    EXPECT_EQ(ReplayerOptions::prefSeat(9), 6);
    EXPECT_TRUE(ReplayerOptions::prefSeatEnabled());
}

TEST_F(GuiReplayerOptions, CancelPutsBackEverySeatPickedSinceTheDialogOpened)
{
    // Stored before the dialog opens, so these are the values Cancel has to bring back.
    ReplayerOptions::prefSeat(10, 7);
    ReplayerOptions::prefSeat(6, 2);
    wdReplayerOptions* dialog = open(10);
    vnConfigPanelPrefSeatCombo* seats = dialog->getPanel()->getSeatPanel();
    click(seats->getDisplay(), 0);
    // Switching the size within one dialog makes Cancel restore a size that is no longer shown as
    // well: 10 goes from 1 back to 7, and 6 from 5 back to 2.
    seats->setCombo(6);
    ASSERT_EQ(seats->selectedSize(), 6);
    click(seats->getDisplay(), 4);
    EXPECT_EQ(ReplayerOptions::prefSeat(10), 1);
    EXPECT_EQ(ReplayerOptions::prefSeat(6), 5);
    dialog->processCancel();
    EXPECT_EQ(ReplayerOptions::prefSeat(10), 7);
    EXPECT_EQ(ReplayerOptions::prefSeat(6), 2);
    EXPECT_FALSE(ReplayerOptions::prefSeatEnabled());

    // A second dialog takes a new backup: its Cancel goes back to its own opening.
    dialog = open(2);
    click(dialog->getPanel()->getSeatPanel()->getDisplay(), 1);
    EXPECT_EQ(ReplayerOptions::prefSeat(2), 2);
    // The backup is static, so it can be read without the dialog. Entry 0 belongs to the 10-seat
    // table and holds the 7 that the first Cancel put back.
    ASSERT_EQ(ReplayerInterface::m_prefSeatBackup.getCount(), 4);
    EXPECT_EQ(ReplayerInterface::m_prefSeatBackup[0], 7);
    dialog->processCancel();
    EXPECT_EQ(ReplayerOptions::prefSeat(2), 0);
}

TEST_F(GuiReplayerOptions, EachTableSizeShowsItsPicture)
{
    struct sizeCase
    {
        int asked;
        int shown;
    };
    // A size without a picture of its own shows the next larger one: 3 gives the 6-seat table and
    // 8 the 9-seat table.
    for (const sizeCase& c : {sizeCase{10, 10}, sizeCase{6, 6}, sizeCase{3, 6}, sizeCase{8, 9}, sizeCase{2, 2}})
    {
        wdReplayerOptions* dialog = open(c.asked);
        vnConfigPanelPrefSeatCombo* seats = dialog->getPanel()->getSeatPanel();
        EXPECT_EQ(seats->selectedSize(), c.shown) << c.asked;
        ASSERT_NE(seats->getDisplay(), nullptr);
        EXPECT_TRUE(seats->getDisplay()->IsShown());
        EXPECT_EQ(seats->getCombo()->GetStringSelection(), wxString::Format("%d Seat Table", c.shown));
        // The picture is the shipped one, its seat squares 58 pixels wide at scale 1.
        EXPECT_EQ(seats->getDisplay()->GetSize(), wxSize(500, 280));
        EXPECT_EQ(seats->getDisplay()->seatRect(1).width, 58);
    }
    EXPECT_EQ(m_dialog->GetTitle(), "Configure Replayer Preferred Seat");
}
