/*
 * Shows the state of the imports as a small panel with a bitmap, a tooltip and, while hands are
 * counted, a number. Signals of the import status log drive it: a begin or end signal picks the
 * bitmap and width through applyState, and each hand signal raises the count and asks for a
 * repaint. A click on the panel opens a menu built from the import page's buttons, and the chosen
 * entry runs the page's own command. The start of tournament detection is handled apart from this,
 * by relabelling the running import's stop button wherever it is found.
 */
#include "Gui/Import/wpImportStatusBarIcon.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "Gui/Import/wpImport.h"
#include "Gui/WindowMain.h"
#include "Import/ImportStatus.h"

// The three menu handlers receive their events here because PopupMenu is called on this panel.
// Each id must match the one createMenu gives to the entry.
wxBEGIN_EVENT_TABLE(wpImportStatusBarIcon, wxPanel)
    EVT_PAINT(wpImportStatusBarIcon::winPaint)
    EVT_LEFT_DOWN(wpImportStatusBarIcon::mouseLeftClick)
    EVT_RIGHT_DOWN(wpImportStatusBarIcon::mouseRightClick)
    EVT_MENU(wpImportStatusBarIcon::ID_WHILE_PLAYING, wpImportStatusBarIcon::menuWhilePlaying)
    EVT_MENU(wpImportStatusBarIcon::ID_FROM_DISK, wpImportStatusBarIcon::menuFromDisk)
    EVT_MENU(wpImportStatusBarIcon::ID_FROM_EMAIL, wpImportStatusBarIcon::menuFromEmail)
wxEND_EVENT_TABLE()

namespace
{
// The label the page's stop button gets while the manual import's detection runs.
const char* const kStopDetection = "Stop Tournament Detection";

// The push button labelled so among all the program's windows, or null.
wxButton* findButton(wxWindow* window, const wxString& label)
{
    // The search is depth first and starts with the window itself. Only type and label are
    // compared, so a disabled or hidden button is found too.
    if (auto* button = dynamic_cast<wxButton*>(window); button && button->GetLabel() == label)
        return button;
    for (wxWindow* child : window->GetChildren())
        if (wxButton* found = findButton(child, label))
            return found;
    return nullptr;
}
} // namespace

wpImportStatusBarIcon::wpImportStatusBarIcon(wxWindow* parent, wpImport* page)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
    , m_page(page)
{
    BitmapManager& bitmaps = BitmapManager::inst();
    m_auto = bitmaps.getBitmap("Icons/import_auto.png");
    m_manual = bitmaps.getBitmap("Icons/import_manual.png");
    m_none = bitmaps.getBitmap("Icons/import_none.png");
    m_current = m_none;
    // A bitmap that failed to load counts as zero wide and high, so the panel can still be laid
    // out without it.
    auto width = [](const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.GetWidth() : 0; };
    auto height = [](const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.GetHeight() : 0; };
    m_bitmapWidth = std::max(width(m_auto), width(m_manual));
    m_bitmapHeight = std::max(height(m_auto), height(m_manual));
    SetSize(m_bitmapWidth + 6, m_bitmapHeight);
    wxFont font = GetFont();
    font.SetPointSize(font.GetPointSize() - 1);
    // The smaller font has to be in place before an automatic run starts, since statusRunningAuto
    // measures its text with it and winPaint draws with the same one.
    SetFont(font);
    // Sets the idle look before any signal can arrive. It needs the bitmaps and measurements from
    // above, and it is the state that remains when there is no import status log to connect to.
    statusStopped();

    if (vnImportStatus* status = vnImportStatus::inst())
    {
        m_slots.addSlot(status->signal_begin_auto.connect(new Slot_0_MemFunc<wpImportStatusBarIcon>(
            &status->signal_begin_auto, this, &wpImportStatusBarIcon::statusRunningAuto)));
        m_slots.addSlot(status->signal_begin_manual.connect(new Slot_0_MemFunc<wpImportStatusBarIcon>(
            &status->signal_begin_manual, this, &wpImportStatusBarIcon::statusRunningManual)));
        // An email import shares the slot of the manual import, so both look the same here.
        m_slots.addSlot(status->signal_begin_email.connect(new Slot_0_MemFunc<wpImportStatusBarIcon>(
            &status->signal_begin_email, this, &wpImportStatusBarIcon::statusRunningManual)));
        m_slots.addSlot(status->signal_end.connect(new Slot_0_MemFunc<wpImportStatusBarIcon>(
            &status->signal_end, this, &wpImportStatusBarIcon::statusStopped)));
        m_slots.addSlot(status->signal_hand.connect(new Slot_0_MemFunc<wpImportStatusBarIcon>(
            &status->signal_hand, this, &wpImportStatusBarIcon::statusHandImported)));
        m_slots.addSlot(status->signal_begin_tourney_detect.connect(new Slot_0_MemFunc<wpImportStatusBarIcon>(
            &status->signal_begin_tourney_detect, this, &wpImportStatusBarIcon::statusRunningTourneyDetect)));
    }
}

wpImportStatusBarIcon::~wpImportStatusBarIcon()
{
    // The slots hold a plain pointer to this panel, so they are disconnected before its members
    // go; a later signal would otherwise call into a destroyed object.
    m_slots.disconnectAll();
}

// Common last step of the state changes. The minimum size is set along with the size so that the
// parent's layout, run afterwards, gives the panel its new width and moves its neighbours.
void wpImportStatusBarIcon::applyState(int width, const wxBitmap& bitmap, const wxString& tooltip)
{
    const wxSize size(width, m_bitmapHeight);
    SetSize(size);
    SetMinSize(size);
    m_current = bitmap;
    SetToolTip(tooltip);
    Show();
    if (wxWindow* bar = GetParent())
        bar->Layout();
    Refresh();
}

void wpImportStatusBarIcon::statusStopped()
{
    // -1 means that no count is shown, unlike 0, which is drawn as a number.
    m_count = -1;
    applyState(m_bitmapWidth + 6, m_none, "Not Getting Hands");
}

void wpImportStatusBarIcon::statusRunningAuto()
{
    // Starting from 0 makes the count visible before the first hand arrives and drops the total of
    // an earlier run.
    m_count = 0;
    // Room for counts of up to five digits.
    const int text = GetTextExtent("Hands: 99,999").GetWidth();
    // With a bitmap 16 wide, the panel is the text's width plus 22. winPaint starts the text at
    // 20, which leaves 2 free after the widest expected count.
    applyState(text + m_bitmapWidth + 6, m_auto, "Getting Hands While Playing");
}

void wpImportStatusBarIcon::statusRunningManual()
{
    applyState(m_bitmapWidth + 6, m_manual, "Getting Hands From Disk");
}

void wpImportStatusBarIcon::statusHandImported()
{
    // The panel is not resized here: an automatic run has reserved the width in advance, so a
    // repaint is enough and the bar does not shift with each hand.
    ++m_count;
    Refresh();
}

// Finds the button by its label instead of asking m_page, so a stop button in any top-level window
// is reached. Windows without one are passed over, and if none has one nothing happens.
void wpImportStatusBarIcon::statusRunningTourneyDetect()
{
    for (wxWindow* top : wxTopLevelWindows)
    {
        wxButton* button = findButton(top, wpImport::kStop);
        if (!button)
            continue;
        // After this the button no longer carries wpImport::kStop, so another search for that text
        // will not find it. The new label is not a start text either, so the import still reads as
        // running.
        button->SetLabel(kStopDetection);
        // The button may have been disabled by an earlier stop request; enabling it lets the user
        // stop the detection as well.
        button->Enable();
        if (wxWindow* parent = button->GetParent())
        {
            // The new label needs a different width, hence the layout. Update paints at once
            // instead of waiting for the next paint event.
            parent->Layout();
            parent->Refresh();
            parent->Update();
        }
        // Only the first match is changed.
        return;
    }
}

wxString wpImportStatusBarIcon::getCountText() const
{
    if (m_count == -1)
        return wxString();
    return "Hands: " + wxFormatNumber(m_count, 0, true);
}

void wpImportStatusBarIcon::winPaint(wxPaintEvent&)
{
    // The paint DC is created before any early return, because wxWidgets requires one in every
    // paint handler, even when nothing is drawn.
    wxPaintDC dc(this);
    if (m_current.IsOk())
        dc.DrawBitmap(m_current, 0, 0, true);
    if (m_count == -1)
        return;
    dc.SetFont(GetFont());
    const wxString text = getCountText();
    const wxSize extent = dc.GetTextExtent(text);
    const int x = (m_current.IsOk() ? m_current.GetWidth() : 0) + 4;
    // The text is centred vertically: a panel 16 high and text 12 high give an offset of 2.
    dc.DrawText(text, x, (GetSize().GetHeight() - extent.GetHeight()) / 2);
}

// Builds a new menu on each call, so it reflects the buttons at that moment: a disabled button has
// no entry, and a running import is offered under its stop label. The caller owns the result,
// which is empty when there is no page.
wxMenu* wpImportStatusBarIcon::createMenu() const
{
    auto* menu = new wxMenu();
    if (!m_page)
        return menu;
    struct Entry
    {
        wxButton* button;
        int id;
    };
    const Entry entries[] = {{m_page->getWhilePlayingButton(), ID_WHILE_PLAYING},
                             {m_page->getDiskButton(), ID_FROM_DISK},
                             {m_page->getEmailButton(), ID_FROM_EMAIL}};
    for (const Entry& entry : entries)
        if (entry.button && entry.button->IsEnabled())
            menu->Append(entry.id, entry.button->GetLabel(), wxString());
    return menu;
}

void wpImportStatusBarIcon::mouseLeftClick(wxMouseEvent& event)
{
    mouseRightClick(event);
}

void wpImportStatusBarIcon::mouseRightClick(wxMouseEvent&)
{
    wxMenu* menu = createMenu();
    // PopupMenu returns only once the menu is closed, so the menu can be deleted right after it.
    PopupMenu(menu);
    delete menu;
}

void wpImportStatusBarIcon::menuWhilePlaying(wxCommandEvent& event)
{
    // The click goes straight to the page's button handler, which reads the button's label, so the
    // same entry starts or stops the import just as the button would.
    if (m_page)
        m_page->btnGetWhilePlay(event);
}

void wpImportStatusBarIcon::menuFromDisk(wxCommandEvent& event)
{
    if (m_page)
        m_page->btnGetFromDisk(event);
}

void wpImportStatusBarIcon::menuFromEmail(wxCommandEvent& event)
{
    if (m_page)
        m_page->btnGetFromEmail(event);
}
