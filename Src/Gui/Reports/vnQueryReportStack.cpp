/*
 * Keeps a row of grid reports with one level shown at a time, and moves between them by switching
 * the active flags in reports and then laying the panel out again. A double click on a row goes
 * one level down; a click on a strip, a change of the active player or backOneLevel goes up
 * through breadcrumbSelected. loadLevel asks the owner's callback for a level's filter just before
 * loading it. adjustSizer decides from the flags what is visible, so they must be set before it
 * runs.
 */
#include "Gui/Reports/vnQueryReportStack.h"

#include <optional>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "Core/Settings/GuiOptions.h"
#include "Players/Player.h"
#include "Gui/Reports/vnQueryReport.h"

namespace
{
// Shared by all stacks and empty until the first size event or setNeedsExecutor fills it, which is
// how winSize knows whether the setting still has to be read.
std::optional<bool>& needsExecutor()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

// ---- Breadcrumb ----

wxBEGIN_EVENT_TABLE(vnQueryReportStackBreadcrumb, wxPanel)
    EVT_PAINT(vnQueryReportStackBreadcrumb::winPaint)
    EVT_LEFT_DOWN(vnQueryReportStackBreadcrumb::mouseLeftDouble)
    EVT_LEFT_DCLICK(vnQueryReportStackBreadcrumb::mouseLeftDouble)
wxEND_EVENT_TABLE()

vnQueryReportStackBreadcrumb::vnQueryReportStackBreadcrumb(wxPanel* parent, const wxString& text, int turn)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
    , label(text)
    , angle(turn)
{
    wxFont font = GetFont();
    font.SetPointSize(font.GetPointSize() - 1);
    SetFont(font);
    int width = 0;
    int height = 0;
    GetTextExtent("XYZxyz", &width, &height, nullptr, nullptr, &font);
    // The text is drawn sideways, so its line height sets the strip's width: a height of 14 gives
    // 18 pixels as both minimum and maximum, while -1 leaves the height free to stretch.
    SetSizeHints(height + 4, -1, height + 4, -1);
    SetToolTip(label);
}

void vnQueryReportStackBreadcrumb::winPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    const wxSize size = GetClientSize();
    const int w = size.x;
    const int h = size.y;
    if (angle == 90)
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    else
        dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), wxBRUSHSTYLE_SOLID));
    if (angle == 90)
        dc.DrawRectangle(0, 0, w + 1, h);
    else
        dc.DrawRectangle(-1, 0, w, h);
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent(label, &tw, &th);
    // Rotated text starts at its own top left corner, so upward text starts below the middle and
    // downward text above it. With w 20, h 400 and a text of 100 by 16, angle 90 starts at (2,
    // 250) and runs up to 150; angle 270 starts at (18, 150) and runs down to 250.
    if (angle == 90)
        dc.DrawRotatedText(label, (w - th) / 2, h / 2 + tw / 2, 90);
    else
        dc.DrawRotatedText(label, (w - th) / 2 + th, h / 2 - tw / 2, angle);
}

// Handles both mouse events because wxWidgets reports the second press of a quick pair as a double
// click, not as another press.
void vnQueryReportStackBreadcrumb::mouseLeftDouble(wxMouseEvent&)
{
    selectedSignal.emit(this);
}

// ---- Sizer executor ----

void vnQueryReportStackSizer::execute()
{
    if (stack)
        stack->adjustSizer();
}

// ---- Stack ----

wxBEGIN_EVENT_TABLE(vnQueryReportStack, wxPanel)
    EVT_SIZE(vnQueryReportStack::winSize)
wxEND_EVENT_TABLE()

vnQueryReportStack::vnQueryReportStack(wxWindow* parent, int id, const wxString&)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    detailsCrumb = new vnQueryReportStackBreadcrumb(this, "Double-Click a Row for Details", 270);
    detailsCrumb->Hide();
    Signal_0& changed = Player::inst()->sigChanged;
    m_slots.addSlot(changed.connect(
        new Slot_0_MemFunc<vnQueryReportStack>(&changed, this, &vnQueryReportStack::activePlayerChanged)));
}

vnQueryReportStack::~vnQueryReportStack()
{
    if (sizerExecutor)
        sizerExecutor->stack = nullptr;
    m_slots.disconnectAll();
}

void vnQueryReportStack::setNeedsExecutor(bool on)
{
    needsExecutor() = on;
}

void vnQueryReportStack::addReport(const wxString& label, vnQueryReport* report, void* context, Callback callback)
{
    stack_info entry;
    entry.label = label;
    entry.report = report;
    entry.callback = callback;
    entry.context = context;
    entry.breadcrumb = new vnQueryReportStackBreadcrumb(this, "Back to " + label, 90);
    entry.breadcrumb->Hide();
    m_slots.addSlot(entry.breadcrumb->selectedSignal.connect(
        new Slot_1_MemFunc<vnQueryReportStack, vnQueryReportStackBreadcrumb*>(
            &entry.breadcrumb->selectedSignal, this, &vnQueryReportStack::breadcrumbSelected)));
    entry.active = reports.isEmpty();
    // Bound once, with the first report: a second binding would run rptActivated twice for one
    // double click and go down two levels. The event reaches the stack by rising from the report,
    // its child.
    if (reports.isEmpty())
        Bind(wxEVT_LIST_ITEM_ACTIVATED, &vnQueryReportStack::rptActivated, this);
    reports.add(entry);
    adjustSizer();
}

void vnQueryReportStack::adjustSizer()
{
    // This layout makes a pending one needless, so the executor is cut loose and the next size
    // event can start a new one.
    if (sizerExecutor)
    {
        sizerExecutor->stack = nullptr;
        sizerExecutor = nullptr;
    }
    if (reports.isEmpty())
        return;
    ++m_layouts;
    // Takes the windows out of the old sizer without destroying them, since a window may be in
    // only one sizer at a time. SetSizer below deletes the old sizer itself.
    if (GetSizer())
        GetSizer()->Clear(false);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < reports.getCount(); ++i)
    {
        reports[i].report->Hide();
        reports[i].breadcrumb->Hide();
    }
    detailsCrumb->Hide();
    for (int i = 0; i < reports.getCount(); ++i)
    {
        // Levels above the active one become strips, and the active one takes the remaining width.
        // With three levels and the second active, the result is the first level's strip, the
        // second report and the details strip; the third stays hidden.
        if (!reports[i].active)
        {
            reports[i].breadcrumb->Show();
            sizer->Add(reports[i].breadcrumb, 0, wxEXPAND, 0);
            continue;
        }
        reports[i].report->Show();
        sizer->Add(reports[i].report, 1, wxEXPAND, 0);
        if (i + 1 < reports.getCount())
        {
            detailsCrumb->Show();
            sizer->Add(detailsCrumb, 0, wxEXPAND, 0);
        }
        break;
    }
    SetSizer(sizer, true);
    Layout();
    Refresh();
}

// Calls the callbacks with null for both reports, which sets these calls apart from those of
// loadLevel. What they write into the filter and label is dropped.
void vnQueryReportStack::notifyAll()
{
    Filter filter;
    wxString label;
    for (int i = 0; i < reports.getCount(); ++i)
        if (reports[i].callback)
            reports[i].callback(reports[i].context, this, nullptr, nullptr, &filter, &label);
}

void vnQueryReportStack::loadLevel(int index, vnQueryReport* previous)
{
    Filter filter;
    wxString label;
    stack_info& entry = reports[index];
    if (entry.callback)
        entry.callback(entry.context, this, previous, entry.report, &filter, &label);
    wxString error;
    entry.report->load(Array<wxString>(), filter, error, false, false);
}

void vnQueryReportStack::rptActivated(wxListEvent&)
{
    notifyAll();
    int active = -1;
    for (int i = 0; i < reports.getCount() && active < 0; ++i)
        if (reports[i].active)
            active = i;
    if (active < 0 || active + 1 >= reports.getCount())
        return;
    // The flags change before the load, so a callback that asks getActiveReport already gets the
    // new level.
    reports[active].active = false;
    reports[active + 1].active = true;
    loadLevel(active + 1, reports[active].report);
    adjustSizer();
}

// Makes the strip's level the active one and switches off those below it. With the third of three
// levels shown, the second one's strip reloads the second from the first and deactivates the
// third. The root is shown again without a reload.
void vnQueryReportStack::breadcrumbSelected(vnQueryReportStackBreadcrumb* crumb)
{
    if (reports.isEmpty())
    {
        adjustSizer();
        return;
    }
    bool root = crumb == reports[0].breadcrumb;
    if (root)
    {
        // Listeners of both signals run while the level being left is still flagged active, so
        // getActiveReport returns that level to them and not null.
        breadcrumbSignal.emit(reports[0].report);
        reports[0].active = true;
        backToRootSignal.emit();
    }
    bool after = root;
    for (int i = 1; i < reports.getCount(); ++i)
    {
        if (after)
        {
            reports[i].active = false;
            continue;
        }
        if (reports[i].breadcrumb == crumb)
        {
            breadcrumbSignal.emit(reports[i].report);
            reports[i].active = true;
            loadLevel(i, reports[i - 1].report);
            after = true;
        }
    }
    adjustSizer();
}

void vnQueryReportStack::backToRoot()
{
    // Does nothing when the root is already shown, so no signals go out for a move that does not
    // happen.
    if (!reports.isEmpty() && !reports[0].active)
        breadcrumbSelected(reports[0].breadcrumb);
}

void vnQueryReportStack::activePlayerChanged()
{
    backToRoot();
}

void vnQueryReportStack::backOneLevel()
{
    if (reports.getCount() < 2)
        return;
    for (int i = 1; i < reports.getCount(); ++i)
        if (reports[i].active)
        {
            // Takes the same path as a click on the strip above, including its signals and reload.
            // The return matters because the flags have just changed under the loop.
            breadcrumbSelected(reports[i - 1].breadcrumb);
            return;
        }
}

vnQueryReport* vnQueryReportStack::getActiveReport()
{
    if (reports.getCount() < 2)
        return nullptr;
    for (int i = 1; i < reports.getCount(); ++i)
        if (reports[i].active)
            return reports[i].report;
    return nullptr;
}

void vnQueryReportStack::filterReset()
{
    notifyAll();
    // The root has no level above it, so it is passed as its own previous report. Hidden levels
    // are not loaded.
    if (!reports.isEmpty() && reports[0].active)
        loadLevel(0, reports[0].report);
    for (int i = 1; i < reports.getCount(); ++i)
        if (reports[i].active)
            loadLevel(i, reports[i - 1].report);
    adjustSizer();
}

void vnQueryReportStack::winSize(wxSizeEvent&)
{
    if (!needsExecutor().has_value())
        needsExecutor() = GuiOptions::needsResizerExecutor();
    if (!*needsExecutor())
    {
        adjustSizer();
        return;
    }
    // One pending executor serves all size events that arrive before its turn, so dragging a
    // window edge does not cost a layout for each event.
    if (sizerExecutor)
        return;
    sizerExecutor = new vnQueryReportStackSizer(this);
    sizerExecutor->ready();
}
