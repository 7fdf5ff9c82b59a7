// The report grid in a real window: layout and scrolling figures, workers filling and
// laying out the grid while the GUI thread paints, selection with its signals and list
// events, the keys and the mouse through the window system's own input, sorting with the
// selection kept, the header's clicks and drags, and what the body paints on screen.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbase.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/BitmapManager.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/App.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"
#include "Gui/Controls/vnReportCtrlScrollWindow.h"
#include "Gui/GuiExecutorReceiver.h"
#include "ScreenPixel.h"
#include "Support/TestSupport.h"

namespace
{
using ScreenPixel::rgb;
using ScreenPixel::shownAt;

// What owners see, in order.
struct SignalLog
{
    // Signals and list events are written to the same list, so a test also checks the order
    // between the two kinds.
    std::vector<wxString> seen;
    SlotContainer slots;
    // The answer given to the grid's question before a row change; false refuses the change.
    bool allow = true;
    void changing(int row) { seen.push_back(wxString::Format("changing %d", row)); }
    void changed(int row) { seen.push_back(wxString::Format("changed %d", row)); }
    void allowChange(bool& ok)
    {
        seen.push_back("allow?");
        ok = allow;
    }
    void bookmark(int row) { seen.push_back(wxString::Format("bookmark %d", row)); }
    void activated(int row) { seen.push_back(wxString::Format("activated %d", row)); }
    void clicked(int row) { seen.push_back(wxString::Format("clicked %d", row)); }

    // The slots and the bound handlers all point back to this log, so it has to exist for as long
    // as the grid can still send something to it.
    void attach(vnReportCtrl* grid)
    {
        slots.addSlot(grid->sigRowChanging.connect(
            new Slot_1_MemFunc<SignalLog, int>(&grid->sigRowChanging, this, &SignalLog::changing)));
        slots.addSlot(grid->sigRowChanged.connect(
            new Slot_1_MemFunc<SignalLog, int>(&grid->sigRowChanged, this, &SignalLog::changed)));
        slots.addSlot(grid->sigAllowRowChange.connect(
            new Slot_1_MemFunc<SignalLog, bool&>(&grid->sigAllowRowChange, this, &SignalLog::allowChange)));
        slots.addSlot(grid->sigBookmarkToggled.connect(
            new Slot_1_MemFunc<SignalLog, int>(&grid->sigBookmarkToggled, this, &SignalLog::bookmark)));
        slots.addSlot(grid->sigRowActivated.connect(
            new Slot_1_MemFunc<SignalLog, int>(&grid->sigRowActivated, this, &SignalLog::activated)));
        slots.addSlot(grid->sigActiveRowClicked.connect(
            new Slot_1_MemFunc<SignalLog, int>(&grid->sigActiveRowClicked, this, &SignalLog::clicked)));
        grid->Bind(wxEVT_LIST_ITEM_SELECTED,
                   [this](wxListEvent& e) { seen.push_back(wxString::Format("selected event %ld", e.GetIndex())); });
        grid->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                   [this](wxListEvent& e) { seen.push_back(wxString::Format("activated event %ld", e.GetIndex())); });
        grid->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                   [this](wxListEvent& e) { seen.push_back(wxString::Format("right click %ld", e.GetIndex())); });
    }
};

// A region of what the screen shows of the window, read in one go.
wxImage screenImage(wxWindow* window, const wxRect& rect)
{
    // Update() carries out the outstanding paints at once; the pumping afterwards gives the window
    // system time to bring them to the screen.
    window->Update();
    GuiFixture::pumpEvents(100);
    const wxPoint screen = window->ClientToScreen(rect.GetPosition());
    wxImage out(rect.width, rect.height);
    // Opens a connection of its own to the X server, so the function reads what is really
    // displayed and not a buffer of the toolkit. Without a display the result is an all-black
    // image.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return out;
    // Reads from the root window, so the coordinates are those of the screen, anything lying over
    // the window would be read too, and the rectangle has to lie within the screen.
    XImage* image = XGetImage(display, DefaultRootWindow(display), screen.x, screen.y, rect.width, rect.height,
                              AllPlanes, ZPixmap);
    if (image)
    {
        // Shifts the mask down to its lowest set bit and the pixel by the same distance. With a
        // mask of 0xFF0000 the shift is 16, and the pixel 0x12AB34 gives 0x12. A mask of zero ends
        // the loop at once and gives 0.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1))
            {
                mask >>= 1;
                ++shift;
            }
            return static_cast<unsigned char>((pixel >> shift) & mask);
        };
        for (int x = 0; x < rect.width; ++x)
            for (int y = 0; y < rect.height; ++y)
            {
                const unsigned long p = XGetPixel(image, x, y);
                out.SetRGB(x, y, channel(p, image->red_mask), channel(p, image->green_mask),
                           channel(p, image->blue_mask));
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

// An exact match on one pixel is enough, so callers search a region with solid strokes and need
// not know where a glyph lies.
bool shows(const wxImage& image, const wxColour& colour)
{
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour)
                return true;
    return false;
}

// Copies the grid's array into a vector, which the tests can compare with a list of expected rows
// in one expression.
std::vector<int> rows(const Array<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

void writePng(const wxString& path, int w, int h, const wxColour& colour)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    // Saving does not create folders, so the icon folder has to be made first.
    vnMkPath(wxFileName(path).GetPath());
    // A failed assertion here leaves this function only; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
}
}

class GuiReportCtrl : public ControlFrameFixture
{
protected:
    // The tests send real mouse and key input and read pixels from the screen, so the frame has to
    // be in front. The receiver is what runs the work that the grid posts to the GUI thread.
    GuiReportCtrl()
        : ControlFrameFixture({.title = "report grid",
                               .at = {40, 40},
                               .size = {600, 500},
                               .panel = false,
                               .ownUserFolder = true,
                               .receiver = true,
                               .raise = true,
                               .settleMs = 100,
                               .closeMs = 30})
    {
    }
    void beforeFrame() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    void addControls() override
    {
        // The frame owns the grid as its child. A test that deletes the grid itself must reset the
        // pointer.
        m_grid = new vnReportCtrl(m_frame, "grid");
        m_grid->SetSize(0, 0, 500, 400);
    }

    // Columns a, b, c and `count` rows whose first cell is the row number.
    void fill(int count, int columns = 3)
    {
        // Columns have to come first, because the grid refuses new ones once it has a row. Each is
        // 80 wide, so column c starts at 80 * c, a figure the pixel tests rely on.
        for (int c = 0; c < columns; ++c)
            m_grid->addColumn(wxString(wxUniChar('a' + c)), wxString(), 80, vnReportCtrl::SORT_NUMBER,
                              vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
        for (int r = 0; r < count; ++r)
        {
            // The id equals the row's index, so the two can be used alike until something sorts
            // the rows.
            m_grid->addRow(r, -1);
            m_grid->setDataIndex(r, 0, wxString::Format("%d", r));
        }
        pumpEvents(50);
    }

    // Sizes the grid so that its body's client area is exactly this big.
    void bodySize(int width, int height)
    {
        // The header, borders and scroll bars take their part of the outer size, and scroll bars
        // can come or go with each change, so one correction may not be enough. After four tries
        // it gives up without a word; callers that need the exact size assert it.
        for (int i = 0; i < 4; ++i)
        {
            const wxSize client = m_grid->getBodyWindow()->GetClientSize();
            const wxSize outer = m_grid->GetSize();
            if (client == wxSize(width, height))
                return;
            // Corrects the outer size by what the client area lacks: a client 20 pixels too narrow
            // makes the grid 20 wider.
            m_grid->SetSize(outer.x + width - client.x, outer.y + height - client.y);
            pumpEvents(80);
        }
    }

    // The middle of a row in screen coordinates, for a grid that is not scrolled. With rows 20
    // high, row 3 gives y = 70. A row beyond the last gives a point in the empty area.
    wxPoint rowPoint(int row, int x = 10)
    {
        const int rh = m_grid->getRowHeight();
        return m_grid->getBodyWindow()->ClientToScreen(wxPoint(x, row * rh + rh / 2));
    }

    // The pauses matter, as simulated input comes back through the window system. The pointer has
    // to arrive before the button goes down, and the modifiers have to be held until the click has
    // been handled.
    void click(const wxPoint& screen, int modifiers = 0, int button = wxMOUSE_BTN_LEFT)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        pumpEvents(30);
        if (modifiers & wxMOD_SHIFT)
            sim.KeyDown(WXK_SHIFT);
        if (modifiers & wxMOD_CONTROL)
            sim.KeyDown(WXK_CONTROL);
        pumpEvents(20);
        sim.MouseClick(button);
        pumpEvents(50);
        if (modifiers & wxMOD_CONTROL)
            sim.KeyUp(WXK_CONTROL);
        if (modifiers & wxMOD_SHIFT)
            sim.KeyUp(WXK_SHIFT);
        pumpEvents(50);
    }

    void key(int code, int modifiers = 0)
    {
        // Simulated keys go to whichever window has the focus, so the grid must have it before the
        // key is sent.
        m_grid->SetFocus();
        pumpEvents(30);
        wxUIActionSimulator sim;
        sim.Char(code, modifiers);
        pumpEvents(80);
    }

    vnReportCtrl* m_grid = nullptr;
};

TEST_F(GuiReportCtrl, StretchColumnsShareSpareWidth)
{
    m_grid->addColumn("fixed", "", 100, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    m_grid->addColumn("wide", "", 100, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      true);
    m_grid->addColumn("narrow", "", 50, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, true);
    // The columns need 100 + 100 + 50 = 250, which leaves 101 spare. Each of the two stretching
    // columns gets 50 and the odd pixel is dropped, giving 150 and 100; the fixed column gets
    // nothing.
    bodySize(351, 200);
    ASSERT_EQ(m_grid->getBodyWindow()->GetClientSize().x, 351);
    EXPECT_EQ(m_grid->getColumnInfo(1).stretchWidth, 150);
    EXPECT_EQ(m_grid->getColumnInfo(2).stretchWidth, 100);
    EXPECT_EQ(m_grid->getTotalWidth(), 250) << "stretching leaves the total alone";
    bodySize(240, 200);
    // At 240 the columns do not even fit, so there is nothing to share. A stretch width of 0 means
    // that the plain width applies.
    EXPECT_EQ(m_grid->getColumnInfo(1).stretchWidth, 0);
    EXPECT_EQ(m_grid->getColumnInfo(2).stretchWidth, 0);
}

TEST_F(GuiReportCtrl, AutomaticColumnsAndRowsAfterData)
{
    // A width of -1 asks for an automatic column, which starts as wide as its title plus 10.
    m_grid->addColumn("Name", "", -1, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    int w = 0;
    int h = 0;
    m_grid->getTextExtent("Name", w, h);
    EXPECT_EQ(m_grid->getColumnInfo(0).width, w + 10);
    EXPECT_TRUE(m_grid->getColumnInfo(0).autoWidth);
    // The title holds a backslash and an n as two characters; the grid turns them into a real line
    // break. The tallest title, here two lines, sets the header's height for all columns.
    m_grid->addColumn("Two\\nLines", "", 50, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    int w2 = 0;
    int h2 = 0;
    m_grid->getTextExtent("Two\nLines", w2, h2);
    int wl = 0;
    int hl = 0;
    m_grid->getTextExtent("Lines", wl, hl);
    EXPECT_EQ(h2, 2 * hl);
    EXPECT_EQ(m_grid->getHeaderHeight(), h2 + 4);
    EXPECT_EQ(m_grid->getColumnName(1), "Two\nLines");

    EXPECT_EQ(m_grid->addRow(0, -1), 0);
    EXPECT_EQ(m_grid->getRowID(0), 0);
    // The grid has a row by now, so this column is ignored without an error.
    m_grid->addColumn("late", "", 50, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    EXPECT_EQ(m_grid->getColumnCount(), 2) << "columns come before rows";

    // Measuring: an image title is 16 x 16, {IGNORE} keeps the rest literal.
    m_grid->getTextExtent("{IMG:Icons/tick.png}long text after", w, h);
    EXPECT_EQ(wxSize(w, h), wxSize(16, 16));
    int literal = 0;
    m_grid->getTextExtent("{IGNORE}{CLR:FF0000}x", w, h);
    m_grid->getTextExtent("{CLR:FF0000}x", literal, h);
    int plain = 0;
    m_grid->getTextExtent("x", plain, h);
    // After {IGNORE} the colour tag is ordinary text and takes up room, whereas without it the tag
    // is left out of the measurement.
    EXPECT_GT(w, plain);
    EXPECT_EQ(literal, plain) << "a text starting with a tag is measured without it";
    m_grid->getTextExtent("ab\n\ncd", w, h);
    EXPECT_EQ(h, 2 * hl) << "an empty line adds nothing";
}

TEST_F(GuiReportCtrl, PagesWheelAndThumb)
{
    fill(50);
    const int rh = m_grid->getRowHeight();
    bodySize(400, 330);
    ASSERT_EQ(m_grid->getBodyWindow()->GetClientSize().y, 330);
    // Only whole rows count as a page. The furthest scroll position puts the last full page in
    // view, so with rows 20 high it is 1000 - 320 = 680.
    const int page = 330 / rh;
    EXPECT_EQ(m_grid->getPageY(), page);
    EXPECT_EQ(m_grid->getMaxScrollY(), 50 * rh - page * rh);
    // The plain figures hold only when the font gives rows 20 high; the formulas above are checked
    // with any font.
    if (rh == 20)
    {
        EXPECT_EQ(page, 16);
        EXPECT_EQ(m_grid->getMaxScrollY(), 680);
    }

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    m_grid->getBodyWindow()->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(m_grid->getScrollY(), 3 * rh) << "three rows a notch";
    // Half a notch is less than one whole step and must not move the grid by part of the three
    // rows.
    wheel.m_wheelRotation = -60;
    m_grid->getBodyWindow()->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(m_grid->getScrollY(), 3 * rh) << "less than a notch scrolls nothing";
    // Thirty notches ask for 90 more rows, far beyond the end, so the position has to stop at the
    // maximum.
    for (int i = 0; i < 30; ++i)
    {
        wheel.m_wheelRotation = -120;
        m_grid->getBodyWindow()->GetEventHandler()->ProcessEvent(wheel);
    }
    EXPECT_EQ(m_grid->getScrollY(), m_grid->getMaxScrollY());

    // Starts five rows down, so that reaching 0 must come from the thumb event.
    m_grid->scroll(0, 0, -1, 5 * rh);
    // The thumb's position is 3 pixels short of one row, so it is less than a row from the top.
    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, rh - 3, wxVERTICAL);
    m_grid->GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(m_grid->getScrollY(), 0) << "a thumb within a row of the top reaches it exactly";
}

TEST_F(GuiReportCtrl, WorkerFillsUnderTheLockWhilePainting)
{
    m_grid->allowRowHighlight(true);
    m_grid->setEmptyText("{CLR:999999}Populating");
    std::atomic<bool> done{false};
    std::atomic<int> paintsDuringFill{0};
    std::atomic<int> halfFilledPaints{0};
    const int total = 100000;
    m_grid->getBodyWindow()->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        // Runs under the grid's lock through the body's own handler afterwards; a paint
        // during the fill sees either no rows or all of them.
        const int n = m_grid->getRowCount();
        if (!done.load())
            ++paintsDuringFill;
        // Any other count would mean that a paint had looked at the grid in the middle of the
        // fill.
        if (n != 0 && n != total)
            ++halfFilledPaints;
        // A handler bound later runs first, so skipping is what lets the body's own paint handler
        // run at all.
        e.Skip();
    });
    std::atomic<bool> changedOnGuiThread{false};
    // Notes which thread the slot was called on, since the row change is asked for by the worker.
    struct Watch
    {
        std::atomic<bool>* onGui;
        void changed(int) { onGui->store(wxThread::IsMain()); }
    } watch{&changedOnGuiThread};
    SlotContainer slots;
    slots.addSlot(m_grid->sigRowChanged.connect(
        new Slot_1_MemFunc<Watch, int>(&m_grid->sigRowChanged, &watch, &Watch::changed)));
    std::thread worker([&]() {
        // One lock covers columns, rows, cells and the selection, so the GUI thread cannot come in
        // between two of these steps.
        vnReportCtrlLocker locker(m_grid);
        for (int c = 0; c < 20; ++c)
            m_grid->addColumn(wxString::Format("col %d", c), "", 60, vnReportCtrl::SORT_NUMBER,
                              vnReportCtrl::ALIGN_RIGHT, vnReportCtrl::ALIGN_RIGHT, false);
        m_grid->setRowCount(total);
        // Only every fifth column is filled, that is 0, 5, 10 and 15; the check of the last row
        // below therefore reads column 5.
        for (int r = 0; r < total; ++r)
            for (int c = 0; c < 20; c += 5)
                m_grid->setDataIndex(r, c, wxString::Format("%d", r));
        // A worker may not change the selection itself, so this call hands the change over to the
        // GUI thread.
        m_grid->setActiveRow(7, true, false, false);
        done.store(true);
    });
    // Keeps painting while the worker holds the lock, so that the two threads really meet. Pumping
    // also runs what the worker has posted.
    while (!done.load())
    {
        m_grid->getBodyWindow()->Refresh();
        m_grid->getBodyWindow()->Update();
        pumpEvents(5);
    }
    worker.join();
    // The worker has ended, but the row change it asked for may still be waiting in the GUI
    // thread's queue.
    ASSERT_TRUE(pumpUntil([&] { return m_grid->getActiveRow() == 7; }));
    EXPECT_TRUE(changedOnGuiThread.load()) << "a worker's row change is made on the GUI thread";
    EXPECT_EQ(halfFilledPaints.load(), 0);
    EXPECT_EQ(m_grid->getColumnCount(), 20);
    EXPECT_EQ(m_grid->getDataIndex(99999, 5), "99999");
    EXPECT_FALSE(m_grid->isRecalcPending());
}

TEST_F(GuiReportCtrl, WorkerLayoutIsPostedOnce)
{
    fill(5);
    int executions = 0;
    std::thread worker([&]() {
        // The GUI thread waits in join() and handles no events, so none of the ten requests can be
        // carried out in the meantime. One pending layout has to stand for all of them.
        for (int i = 0; i < 10; ++i)
            m_grid->recalcSize();
    });
    worker.join();
    EXPECT_EQ(m_receiver->getPendingCount(), 1);
    EXPECT_TRUE(m_grid->isRecalcPending());
    m_grid->Bind(wxEVT_SIZE, [&](wxSizeEvent& e) { e.Skip(); });
    (void)executions;
    // Only pumping lets the GUI thread run the posted layout, which clears the pending mark.
    ASSERT_TRUE(pumpUntil([&] { return !m_grid->isRecalcPending(); }));
    EXPECT_EQ(m_receiver->getPendingCount(), 0);
}

TEST_F(GuiReportCtrl, DestroyedGridWithdrawsItsPendingExecutors)
{
    // A cell image taller than the rows posts a refresher from the paint; the grid goes
    // before it runs.
    const wxString image = BitmapManager::fmtFile("Icons/tall_test.png", true);
    writePng(image, 10, 60, *wxGREEN);
    m_grid->allowRowHighlight(true);
    fill(3);
    m_grid->setDataIndex(1, 1, "{IMG:Icons/tall_test.png}");
    // Counts from here, as the fixture may already have work waiting that has nothing to do with
    // this grid.
    const int before = m_receiver->getPendingCount();
    m_grid->getBodyWindow()->Refresh();
    // Update() paints immediately without running posted work, so the refresher is still waiting
    // when it is counted below.
    m_grid->getBodyWindow()->Update();
    // The paint itself has already raised the row height to the image's 60; what it posts is the
    // work that follows from that.
    ASSERT_EQ(m_grid->getRowHeight(), 60);
    EXPECT_EQ(m_receiver->getPendingCount(), before + 1);
    // A layout asked for by a worker is posted too, which makes a second executor waiting for the
    // same grid.
    std::thread worker([&]() { m_grid->recalcSize(); });
    worker.join();
    EXPECT_EQ(m_receiver->getPendingCount(), before + 2);
    delete m_grid;
    // The frame is told by the grid's own destructor that the child is gone; the pointer is
    // cleared so that nothing uses it again.
    m_grid = nullptr;
    EXPECT_EQ(m_receiver->getPendingCount(), before) << "both executors withdrawn with the grid";
    // An executor left in the queue would run here and reach into the deleted grid.
    pumpEvents(100);
}

TEST_F(GuiReportCtrl, TallImageRaisesEveryRowAfterTheLayout)
{
    const wxString image = BitmapManager::fmtFile("Icons/tall_test.png", true);
    writePng(image, 10, 40, *wxGREEN);
    fill(3);
    m_grid->setDataIndex(2, 1, "{IMG:Icons/tall_test.png}");
    m_grid->getBodyWindow()->Refresh();
    // Waits for both conditions, because the paint raises the height first and the layout that
    // moves the rows comes later through the queue.
    ASSERT_TRUE(pumpUntil([&] { return m_grid->getRowHeight() == 40 && m_receiver->getPendingCount() == 0; }));
    pumpEvents(100);
    // Row 1 now starts 40 pixels down: its cell shows the alternation-free window colour
    // and row 2's image sits at 80 + .
    EXPECT_EQ(shownAt(m_grid->getBodyWindow(), wxPoint(80 + 4, 2 * 40 + 20)), rgb(0, 255, 0));
}

TEST_F(GuiReportCtrl, SetReportDataClearsOrKeepsTheSelection)
{
    fill(10);
    m_grid->allowRowHighlight(true);
    m_grid->setActiveRow(6, false, false, false);
    vnReportCtrlData data(3);
    data.setRowCount(8, false);
    // The new model has 8 rows and row 6 is still among them, although there are fewer rows than
    // before. With 4 rows it no longer exists.
    m_grid->setReportData(data);
    EXPECT_EQ(m_grid->getActiveRow(), 6) << "enough rows keep it";
    data.setRowCount(4, false);
    m_grid->setReportData(data);
    EXPECT_EQ(m_grid->getActiveRow(), -1) << "fewer rows clear it";
    m_grid->setActiveRow(2, false, false, false);
    // A model with columns but no rows, so the selected row 2 has nothing to refer to.
    vnReportCtrlData empty(3);
    m_grid->setReportData(empty);
    EXPECT_EQ(m_grid->getActiveRow(), -1) << "no rows leave nothing selected";
}

TEST_F(GuiReportCtrl, SingleAndMultiSignalOrder)
{
    fill(6);
    SignalLog log;
    log.attach(m_grid);
    m_grid->setActiveRow(1, false, false, false);
    EXPECT_TRUE(log.seen.empty()) << "highlighting off does nothing";
    m_grid->allowRowHighlight(true);
    m_grid->setActiveRow(1, false, false, false);
    // The question comes before any notice, so a refusal leaves no trace with the other listeners.
    // The list event comes last, when the new row is already active.
    EXPECT_EQ(log.seen, (std::vector<wxString>{"allow?", "changing 1", "changed 1", "selected event 1"}));
    log.seen.clear();
    m_grid->setActiveRow(1, false, false, false);
    EXPECT_TRUE(log.seen.empty()) << "the same row again without force";
    // The last argument forces the change, so that even the row that is active already is
    // announced in full.
    m_grid->setActiveRow(1, false, false, true);
    EXPECT_EQ(log.seen, (std::vector<wxString>{"allow?", "changing 1", "changed 1", "selected event 1"}));
    log.seen.clear();
    log.allow = false;
    m_grid->setActiveRow(3, false, false, false);
    // After a refusal nothing else is sent and row 1 stays active.
    EXPECT_EQ(log.seen, (std::vector<wxString>{"allow?"}));
    EXPECT_EQ(m_grid->getActiveRow(), 1);
    log.allow = true;
    log.seen.clear();

    m_grid->allowMultiHighlight(true);
    m_grid->setActiveRow(2, false, false, false);
    // The third argument adds the row to the selection, or takes it off if it is already in it.
    // Without it the selection is replaced.
    m_grid->setActiveRow(4, false, true, false);
    m_grid->setActiveRow(5, false, true, false);
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{2, 4, 5}));
    log.seen.clear();
    // Row 4 is selected, so this takes it off. The signals are the same as for adding and name row
    // 4, yet row 5 stays the active one.
    m_grid->setActiveRow(4, false, true, false);
    EXPECT_EQ(log.seen, (std::vector<wxString>{"changing 4", "changed 4", "selected event 4"}))
        << "no veto query in multi mode";
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{2, 5}));
    EXPECT_EQ(m_grid->getActiveRow(), 5);
    m_grid->setActiveRow(2, false, false, false);
    m_grid->setActiveRow(2, false, true, false);
    EXPECT_EQ(m_grid->getActiveRow(), -1) << "taking off the only row leaves none";
}

TEST_F(GuiReportCtrl, KeysMoveAndExtendTheSelection)
{
    fill(30);
    // Four rows and 2 pixels: enough for exactly four whole rows, which makes the expected page
    // moves easy to follow.
    bodySize(400, 4 * m_grid->getRowHeight() + 2);
    ASSERT_EQ(m_grid->getPageY(), 4);
    m_grid->allowRowHighlight(true);
    m_grid->allowMultiHighlight(true);
    m_grid->setActiveRow(2, false, false, false);
    for (int i = 0; i < 3; ++i)
        key(WXK_DOWN, wxMOD_SHIFT);
    // Each Shift+Down adds the row below the active one, and the row the selection started from
    // stays in it.
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(m_grid->getActiveRow(), 5);
    // Moving back towards the start shrinks the selection: row 5 is taken off and row 4 becomes
    // active.
    key(WXK_UP, wxMOD_SHIFT);
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m_grid->getActiveRow(), 4);

    m_grid->allowMultiHighlight(false);
    m_grid->setActiveRow(-1, false, false, false);
    struct Case
    {
        int from;
        int key;
        int expected;
    };
    // A page is four rows, so 10 goes up to 6 and 12 down to 16. Where four rows are more than
    // there are, 3 stops at 0 and 27 at 29. Up on the first row and Down on the last stay put.
    const Case cases[] = {{3, WXK_PAGEUP, 0}, {10, WXK_PAGEUP, 6}, {27, WXK_PAGEDOWN, 29}, {12, WXK_PAGEDOWN, 16},
                          {12, WXK_HOME, 0},  {12, WXK_END, 29},   {0, WXK_UP, 0},         {29, WXK_DOWN, 29}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("from %d key %d", c.from, c.key).ToStdString());
        m_grid->setActiveRow(c.from, true, false, false);
        key(c.key);
        EXPECT_EQ(m_grid->getActiveRow(), c.expected);
    }

    // Hides row 13, which lies directly in the way of the next Down key.
    m_grid->showRowID(13, false, true);
    m_grid->setActiveRow(12, true, false, false);
    key(WXK_DOWN);
    EXPECT_EQ(m_grid->getActiveRow(), 14) << "hidden rows are skipped";

    // The event is built by hand and given to the body window directly, so the result does not
    // depend on the focus or on simulated keys.
    auto selectAll = [&]() {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = 'A';
        event.m_controlDown = true;
        m_grid->getBodyWindow()->GetEventHandler()->ProcessEvent(event);
    };
    selectAll();
    EXPECT_EQ(m_grid->getActiveRow(), 14) << "select-all needs multi mode";
    m_grid->allowMultiHighlight(true);
    selectAll();
    // Thirty rows less the hidden row 13. The active row becomes the last one shown.
    EXPECT_EQ(m_grid->getActiveRows().getCount(), 29) << "every shown row";
    EXPECT_EQ(m_grid->getActiveRow(), 29);
}

TEST_F(GuiReportCtrl, MousePressesSelectAndToggle)
{
    fill(12);
    SignalLog log;
    log.attach(m_grid);
    m_grid->allowRowHighlight(true);
    m_grid->allowMultiHighlight(true);
    click(rowPoint(3));
    EXPECT_EQ(m_grid->getActiveRow(), 3);
    // Shift selects everything from the active row 3 to the clicked row 7, and the clicked row
    // becomes active.
    click(rowPoint(7), wxMOD_SHIFT);
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(m_grid->getActiveRow(), 7);
    click(rowPoint(9), wxMOD_CONTROL);
    // Row 5 is already selected, so Ctrl takes it off. Row 9, added just before, remains the
    // active one.
    click(rowPoint(5), wxMOD_CONTROL);
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{3, 4, 6, 7, 9}));
    EXPECT_EQ(m_grid->getActiveRow(), 9);
    // With both keys the range from the active row 9 to 11 is added and the rest of the selection
    // stays.
    click(rowPoint(11), wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(rows(m_grid->getActiveRows()), (std::vector<int>{3, 4, 6, 7, 9, 10, 11}));

    log.seen.clear();
    click(rowPoint(4), 0, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(log.seen, (std::vector<wxString>{"right click 4"})) << "a selected row keeps the selection";
    EXPECT_EQ(m_grid->getActiveRows().getCount(), 7);
    log.seen.clear();
    // The grid has 12 rows, so this point belongs to none and the event carries -1.
    click(rowPoint(20), 0, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(log.seen, (std::vector<wxString>{"right click -1"}));

    m_grid->allowMultiHighlight(false);
    m_grid->setActiveRow(-1, false, false, false);
    m_grid->setActiveRow(2, false, false, false);
    log.seen.clear();
    // Apart by more than a double click's time.
    pumpEvents(700);
    click(rowPoint(2));
    // A plain click on the active row changes nothing, so only the signal for that case is sent,
    // without the question or the row notices.
    EXPECT_EQ(log.seen, (std::vector<wxString>{"clicked 2"}));
    EXPECT_EQ(m_grid->getActiveRow(), 2);
    // In this mode a click on the active row takes the selection away instead.
    m_grid->toggleActiveRow(true);
    pumpEvents(700);
    click(rowPoint(2));
    EXPECT_EQ(m_grid->getActiveRow(), -1) << "toggling deselects";
    m_grid->toggleActiveRow(false);

    m_grid->setActiveRow(3, false, false, false);
    log.seen.clear();
    pumpEvents(700);
    // A selection of several rows is not allowed here, so the grid steps from row 3 to row 6 one
    // row at a time. Each step asks for permission and is announced by itself.
    click(rowPoint(6), wxMOD_SHIFT);
    EXPECT_EQ(log.seen, (std::vector<wxString>{"allow?", "changing 4", "changed 4", "selected event 4", "allow?",
                                               "changing 5", "changed 5", "selected event 5", "allow?", "changing 6",
                                               "changed 6", "selected event 6"}));
}

TEST_F(GuiReportCtrl, DoubleClickBookmarksAndActivates)
{
    fill(5);
    SignalLog log;
    log.attach(m_grid);
    m_grid->allowRowHighlight(true);
    m_grid->allowRowBookmark(true);
    wxUIActionSimulator sim;
    sim.MouseMove(rowPoint(2));
    pumpEvents(30);
    sim.MouseDblClick();
    pumpEvents(100);
    EXPECT_TRUE(m_grid->isBookmarked(2));
    EXPECT_EQ(rows(m_grid->getBookmarkedRows()), (std::vector<int>{2}));
    // Protects the step back by three from the end below, which would run past the start of a
    // shorter list.
    ASSERT_GE(log.seen.size(), 3u);
    // Only the end of the log is compared, because the first press has already selected row 2 and
    // written its own entries.
    EXPECT_EQ(std::vector<wxString>(log.seen.end() - 3, log.seen.end()),
              (std::vector<wxString>{"bookmark 2", "activated event 2", "activated 2"}));

    m_grid->allowRowBookmark(false);
    log.seen.clear();
    // Takes the double click straight to the grid without real input. Row 4 is selected first and
    // then activated; with bookmarks off there is no bookmark entry.
    m_grid->simMouseDoubleClick(4);
    EXPECT_EQ(log.seen, (std::vector<wxString>{"allow?", "changing 4", "changed 4", "selected event 4",
                                               "activated event 4", "activated 4"}));
}

TEST_F(GuiReportCtrl, SortingKeepsTheActiveRowById)
{
    m_grid->addColumn("n", "", 80, vnReportCtrl::SORT_NUMBER, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    m_grid->addColumn("fixed", "", 80, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    const int values[] = {5, 3, 9, 1, 7};
    for (int i = 0; i < 5; ++i)
    {
        // Gives the row with value 9 an id that differs from every index, so that mixing up ids
        // and indexes would show.
        const int id = i == 2 ? 42 : i;
        m_grid->addRow(id, -1);
        m_grid->setDataIndex(i, 0, wxString::Format("%d", values[i]));
        m_grid->setDataIndex(i, 1, wxString::Format("%d", 10 - i));
    }
    m_grid->sort();
    EXPECT_EQ(m_grid->getDataIndex(0, 0), "1") << "a new grid sorts column 0 ascending";
    int column = 0;
    bool ascending = false;
    EXPECT_TRUE(m_grid->getSort(column, ascending));
    EXPECT_EQ(column, 0);

    m_grid->allowRowHighlight(true);
    m_grid->setActiveRowID(42, false, false, false);
    SignalLog log;
    log.attach(m_grid);
    m_grid->sort(0, false, false);
    EXPECT_EQ(m_grid->getActiveRowID(), 42);
    // In ascending order the 9 stood last, at index 4; descending puts it first. The selection has
    // followed the id.
    EXPECT_EQ(m_grid->getActiveRow(), 0);
    // The row is the same but its index went from 4 to 0, so owners who go by the index are told
    // with the full sequence.
    EXPECT_EQ(log.seen, (std::vector<wxString>{"allow?", "changing 0", "changed 0", "selected event 0"}));

    const wxString before = m_grid->getDataIndex(0, 1);
    // The top row is the one with 9, whose second cell is 8. Sorting that column upwards would
    // have brought 6 to the top.
    m_grid->sort(1, true, false);
    EXPECT_EQ(m_grid->getDataIndex(0, 1), before) << "a SORT_NONE column is not sorted";
    m_grid->getSort(column, ascending);
    EXPECT_EQ(column, 0);
}

TEST_F(GuiReportCtrl, HeaderClicksSortAndDragsResize)
{
    fill(6);
    m_grid->setDataIndex(0, 1, "x");
    vnReportCtrlHeaderWindow* header = m_grid->getHeaderWindow();
    EXPECT_TRUE(header->usesNativeLook());
    std::vector<wxString> resized;
    SlotContainer slots;
    struct Resized
    {
        std::vector<wxString>* out;
        void on(int c, const wxString& name, int w) { out->push_back(wxString::Format("%d %s %d", c, name, w)); }
    } sink{&resized};
    slots.addSlot(m_grid->sigColumnResized.connect(
        new Slot_3_MemFunc<Resized, int, const wxString&, int>(&m_grid->sigColumnResized, &sink, &Resized::on)));
    const int hh = m_grid->getHeaderHeight();
    // Column 0 covers x 0 to 79 and column 1 x 80 to 159, so 20 and 100 below are clear of any
    // edge.
    auto at = [&](int x) { return header->ClientToScreen(wxPoint(x, hh / 2)); };
    int column = 0;
    bool ascending = true;

    click(at(20));
    m_grid->getSort(column, ascending);
    EXPECT_EQ(column, 0);
    EXPECT_FALSE(ascending) << "the first click sorts descending";
    EXPECT_EQ(m_grid->getDataIndex(0, 0), "5");
    click(at(20));
    m_grid->getSort(column, ascending);
    EXPECT_TRUE(ascending);
    EXPECT_EQ(m_grid->getDataIndex(0, 0), "0");
    click(at(100), wxMOD_CONTROL);
    // With two sort keys the return value is false, yet the column given back is the one just
    // added.
    EXPECT_EQ(m_grid->getSort(column, ascending), false);
    EXPECT_EQ(column, 1) << "Ctrl adds a key";

    // Press, leave, release: no sort.
    m_grid->resetSort();
    wxUIActionSimulator sim;
    sim.MouseMove(at(20));
    pumpEvents(30);
    sim.MouseDown();
    pumpEvents(30);
    // x 120 lies over column 1, so the button is released over another title than the one it was
    // pressed on.
    sim.MouseMove(at(120));
    pumpEvents(30);
    sim.MouseUp();
    pumpEvents(50);
    m_grid->getSort(column, ascending);
    EXPECT_EQ(column, -1);

    // Drag column 1's edge (at 159) to 99 pixels right of its left edge (80).
    sim.MouseMove(at(159));
    pumpEvents(30);
    sim.MouseDown();
    pumpEvents(30);
    // A press this close to the edge must start a resize and not a click on the title.
    EXPECT_TRUE(header->m_resizing);
    sim.MouseMove(at(80 + 99));
    pumpEvents(30);
    sim.MouseUp();
    pumpEvents(50);
    // The pointer stands on the column's last pixel, so the width is 179 - 80 + 1 = 100.
    EXPECT_EQ(m_grid->getColumnInfo(1).width, 100);
    // One signal for the finished drag, with the column's index, title and new width.
    EXPECT_EQ(resized, (std::vector<wxString>{"1 b 100"}));
    m_grid->getSort(column, ascending);
    EXPECT_EQ(column, -1) << "a resize is no click";

    // To the left of the column: 3 pixels.
    sim.MouseMove(at(179));
    pumpEvents(30);
    sim.MouseDown();
    pumpEvents(30);
    sim.MouseMove(at(40));
    pumpEvents(30);
    sim.MouseUp();
    pumpEvents(50);
    // The pointer went to x 40, left of the column's start at 80. The width stops at a small
    // minimum, so the edge can still be caught again.
    EXPECT_EQ(m_grid->getColumnInfo(1).width, 3);

    // Capture lost during a resize keeps the width.
    sim.MouseMove(at(80 + 3 - 1));
    pumpEvents(30);
    sim.MouseDown();
    pumpEvents(30);
    ASSERT_TRUE(header->m_resizing);
    // The loss of the capture is announced by an event made here, so the resize ends while the
    // button is still down. The release that follows must not change the width.
    wxMouseCaptureLostEvent lost(header->GetId());
    header->GetEventHandler()->ProcessEvent(lost);
    sim.MouseUp();
    pumpEvents(50);
    EXPECT_FALSE(header->m_resizing);
    EXPECT_EQ(m_grid->getColumnInfo(1).width, 3);
    // The event only pretended the loss, so the window may still hold the real capture, and
    // wxWidgets does not accept a window being destroyed while it does.
    if (header->HasCapture())
        header->ReleaseMouse();
}

TEST_F(GuiReportCtrl, TwoLineTitleSwitchesToTheFlatLook)
{
    m_grid->addColumn("One", "", 80, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    pumpEvents(50);
    EXPECT_TRUE(m_grid->getHeaderWindow()->usesNativeLook());
    m_grid->addColumn("Two\\nLines\\nhere", "", 80, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->recalcSize();
    pumpEvents(80);
    EXPECT_FALSE(m_grid->getHeaderWindow()->usesNativeLook());
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // The two columns end at x 160, so 200 is in the empty part of the header, which the flat look
    // fills with the window colour.
    EXPECT_EQ(shownAt(m_grid->getHeaderWindow(), wxPoint(200, 3)), rgb(window));
}

TEST_F(GuiReportCtrl, BodyPaintsRowsCellsAndMarkup)
{
    fill(6, 4);
    m_grid->drawGridLines(true);
    m_grid->allowRowHighlight(true);
    m_grid->setRowHighlightColor(wxColour(10, 200, 30));
    vnReportCtrlScrollWindow* body = m_grid->getBodyWindow();
    const int rh = m_grid->getRowHeight();
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Repeats the grid's shading: a channel of 255 becomes 247.35 and is cut to 247, so rounding
    // instead would miss the match.
    const wxColour alt(static_cast<unsigned char>(window.Red() * 0.97),
                       static_cast<unsigned char>(window.Green() * 0.97),
                       static_cast<unsigned char>(window.Blue() * 0.97));
    // An empty spot of a cell, clear of text: near its right edge.
    auto cellSpot = [&](int row, int column) { return wxPoint(column * 80 + 70, row * rh + 2); };
    EXPECT_EQ(shownAt(body, cellSpot(0, 2)), rgb(alt)) << "the first shown row counts 0";
    EXPECT_EQ(shownAt(body, cellSpot(1, 2)), rgb(window));

    m_grid->setActiveRow(1, false, false, false);
    // The column comes first and the row second: this colours column 2 of row 1.
    m_grid->setColRowBackground(2, 1, wxColour(200, 0, 200));
    body->Refresh();
    // Column 1 of the same row has no background of its own and shows the highlight.
    EXPECT_EQ(shownAt(body, cellSpot(1, 1)), rgb(10, 200, 30));
    EXPECT_EQ(shownAt(body, cellSpot(1, 2)), rgb(200, 0, 200)) << "a cell background covers the highlight";
    // This is the last pixel of the cell both across and down, where the lines would otherwise be
    // drawn.
    EXPECT_EQ(shownAt(body, wxPoint(2 * 80 + 79, 1 * rh + rh - 1)), rgb(200, 0, 200)) << "and the grid lines";

    // One coloured row is enough to end the shading in the whole grid, so row 0 goes back to the
    // plain window colour.
    m_grid->setRowColor(4, wxColour(250, 240, 100));
    body->Refresh();
    EXPECT_EQ(shownAt(body, cellSpot(4, 2)), rgb(250, 240, 100));
    EXPECT_EQ(shownAt(body, cellSpot(0, 2)), rgb(window)) << "a coloured row stops alternation";

    // Colour and image cells.
    const wxString image = BitmapManager::fmtFile("Icons/paint_test.png", true);
    writePng(image, 12, 12, wxColour(0, 0, 255));
    m_grid->setDataIndex(2, 3, "{IMG:Icons/paint_test.png}");
    m_grid->setDataIndex(3, 1, "{CLR:FF0000}WWWWWWWW");
    body->Refresh();
    // Column 3 starts at 240, the image 2 pixels further in, and 6 more lead to the middle of its
    // 12. It is centred in the height of the row.
    EXPECT_EQ(shownAt(body, wxPoint(3 * 80 + 2 + 6, 2 * rh + rh / 2)), rgb(0, 0, 255));
    // The region leaves out the cell's last pixel column and row, where the grid lines are.
    EXPECT_TRUE(shows(screenImage(body, wxRect(80, 3 * rh, 79, rh - 1)), wxColour(255, 0, 0)))
        << "the CLR tag colours the text";
}

TEST_F(GuiReportCtrl, BookmarkFlipsTheFontWeight)
{
    fill(3);
    // Both rows get the same text, so a difference in ink can come only from the weight of the
    // font.
    m_grid->setDataIndex(0, 1, "WWWW");
    m_grid->setDataIndex(1, 1, "WWWW");
    m_grid->allowRowHighlight(true);
    m_grid->bookmarkRow(1);
    vnReportCtrlScrollWindow* body = m_grid->getBodyWindow();
    const int rh = m_grid->getRowHeight();
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Counts the pixels whose three channels average below 128. This takes dark text on a light
    // background, with both row shades on the light side.
    auto inked = [&](int row) {
        body->Refresh();
        const wxImage shown = screenImage(body, wxRect(80, row * rh, 60, rh - 1));
        int count = 0;
        for (int x = 0; x < shown.GetWidth(); ++x)
            for (int y = 0; y < shown.GetHeight(); ++y)
                if (shown.GetRed(x, y) + shown.GetGreen(x, y) + shown.GetBlue(x, y) < 3 * 128)
                    ++count;
        return count;
    };
    EXPECT_GT(inked(1), inked(0)) << "a bookmarked row is drawn bold";
}

TEST_F(GuiReportCtrl, EmptyTextAndSummary)
{
    m_grid->addColumn("a", "", 80, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    m_grid->setEmptyText("{CLR:999999}Populating");
    vnReportCtrlScrollWindow* body = m_grid->getBodyWindow();
    EXPECT_TRUE(shows(screenImage(body, wxRect(2, 2, 80, 16)), wxColour(0x99, 0x99, 0x99)))
        << "the leading colour tag colours the empty text";

    // A word longer than the window stands alone on its line: the second line starts
    // below the first.
    m_grid->SetSize(120, 200);
    // Lets the new size take effect first, since the text is broken into lines to fit the window's
    // width.
    pumpEvents(50);
    m_grid->setEmptyText("a Averyveryveryverylongwordthatdoesnotfit b");
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Looks at a strip 10 pixels wide at the left edge, where each line of the text begins, for a
    // pixel of the pure text colour.
    auto lineInked = [&](int top, int bottom) {
        return shows(screenImage(body, wxRect(2, top, 10, bottom - top)), text);
    };
    int w = 0;
    int h = 0;
    m_grid->getTextExtent("A", w, h);
    // Lines follow each other at the text height plus 2. With a height of 16 they start at 2, 20
    // and 38.
    EXPECT_TRUE(lineInked(2, 2 + h)) << "first line";
    EXPECT_TRUE(lineInked(2 + h + 2, 2 + 2 * h + 2)) << "the long word's own line";
    EXPECT_TRUE(lineInked(2 + 2 * (h + 2), 2 + 3 * h + 4)) << "the last word";

    m_grid->SetSize(500, 300);
    // With a row present the empty text no longer applies, and the summary below has a grid to
    // belong to.
    m_grid->addRow(0, -1);
    m_grid->setSummary(true);
    // The summary shows no image, but its tag must not keep the colour tag behind it from being
    // recognised.
    m_grid->setDataSummary(0, "{IMG:Icons/paint_test.png}{CLR:00AA00}WWWW");
    pumpEvents(100);
    ASSERT_TRUE(m_grid->getSummaryWindow()->IsShown());
    EXPECT_TRUE(shows(screenImage(m_grid->getSummaryWindow(), wxRect(2, 1, 60, m_grid->getRowHeight() - 2)),
                      wxColour(0, 0xAA, 0)))
        << "summary text after a skipped image tag, in its colour";
}

TEST_F(GuiReportCtrl, AutomaticColumnWidensAtSevenPixels)
{
    m_grid->addColumn("ab", "", -1, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                      false);
    const int width = m_grid->getColumnInfo(0).width;
    m_grid->addRow(0, -1);
    m_grid->addRow(1, -1);
    // An image cell needs its width plus 4. The first image is one pixel wider than the column and
    // needs 5 more than there is; the second is three wider and needs 7 more.
    const wxString five = BitmapManager::fmtFile("Icons/five_test.png", true);
    const wxString seven = BitmapManager::fmtFile("Icons/seven_test.png", true);
    // The needed width is the images + 4.
    writePng(five, width + 5 - 4, 8, *wxRED);
    writePng(seven, width + 7 - 4, 8, *wxRED);
    m_grid->setDataIndex(0, 0, "{IMG:Icons/five_test.png}");
    m_grid->getBodyWindow()->Refresh();
    pumpEvents(100);
    // Five pixels too few are tolerated, so small differences do not make the column jump.
    EXPECT_EQ(m_grid->getColumnInfo(0).width, width);
    m_grid->setDataIndex(1, 0, "{IMG:Icons/seven_test.png}");
    m_grid->getBodyWindow()->Refresh();
    pumpEvents(100);
    // Once the column does grow, it takes the full width needed and not just a part, and the total
    // grows with it.
    EXPECT_EQ(m_grid->getColumnInfo(0).width, width + 7);
    EXPECT_EQ(m_grid->getTotalWidth(), width + 7);
}

TEST_F(GuiReportCtrl, StartUpInstallsTheHighlightHook)
{
    // Creating an App makes it the application instance for the whole process. The running one is
    // remembered and put back at once, so that the window code keeps working with it.
    wxAppConsole* saved = wxAppConsole::GetInstance();
    App* app = new App;
    wxAppConsole::SetInstance(saved);
    // Connects the option to the grid: from here on, setting the highlight colour in the options
    // reaches the grid's shared colour as well.
    app->installHooks();
    GeneralOptions::colorRowHighlight(wxColour(1, 2, 3));
    EXPECT_EQ(vnReportCtrl::getRowHighlightColor(), wxColour(1, 2, 3));
    // The option is stored as hexadecimal text with two digits for each channel, so (1, 2, 3)
    // reads "010203".
    EXPECT_EQ(GeneralOptions::colorRowHighlight(), "010203");
    delete app;
    // Put back once more after the deletion, so that later tests find the running application
    // whatever the destructor did to the instance.
    wxAppConsole::SetInstance(saved);
}
