/*
 * Shows a HUD stat group as lines of item boxes on a scrolling canvas and lets the user select,
 * add, drag, move and delete them. The canvas turns mouse, key and menu input into calls on the
 * editor; the editor changes its line model, flattens that into group.items and lays the canvas
 * out again from it. Canvas and editor share the model's reference-counted items, and the canvas
 * cells also point into the grid sizer, so cells and sizer are rebuilt together. sigChanged goes
 * out on selection and layout changes, while sigNeedsSave reports edits by the user.
 */
#include "Gui/HudEditor/vnGroupEditor.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Gui/HudEditor/vnGroupEditorConfig.h"
#include "Gui/HudEditor/vnGroupEditorDisplay.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "Gui/HudEditor/vnGroupEditorList.h"
#include "Gui/WindowDialogUserInput.h"

namespace
{
// Side of the square cell that holds a line's add or delete icon; drawLineIcon stays within its
// pixels 1 to 16.
const int ICON_SIZE = 17;

wxColour faceColour(const vnGroupEditorEntry& item)
{
    switch (item.getKind())
    {
    case vnGroupEditorEntry::KIND_STAT:
        return wxColour(223, 233, 251);
    case vnGroupEditorEntry::KIND_TEXT:
        return wxColour(248, 233, 218);
    case vnGroupEditorEntry::KIND_HORZ_LINE:
        return wxColour(248, 245, 198);
    case vnGroupEditorEntry::KIND_NOTES:
        return wxColour(221, 255, 221);
    }
    return *wxWHITE;
}

// The kind's icon at the left of its box; invalid when the picture is missing.
wxBitmap kindIcon(const vnGroupEditorEntry& item)
{
    switch (item.getKind())
    {
    case vnGroupEditorEntry::KIND_STAT:
        return BitmapManager::inst().getBitmap("Icons/hi_stat.png");
    case vnGroupEditorEntry::KIND_TEXT:
        return BitmapManager::inst().getBitmap("Icons/hi_text.png");
    case vnGroupEditorEntry::KIND_HORZ_LINE:
        return BitmapManager::inst().getBitmap("Icons/hi_hline.png");
    case vnGroupEditorEntry::KIND_NOTES:
        return BitmapManager::inst().getBitmap("Icons/hi_notes.png");
    }
    return wxBitmap();
}

// The canvas texture: the preview's felt inverted, greyed and lightened.
wxBitmap makeBackgroundTile()
{
    wxBitmap felt = BitmapManager::inst().getBitmap("Hud/felt.png");
    // Without the picture the canvas keeps the plain grey that paintAll lays down first.
    if (!felt.IsOk())
        return wxBitmap();
    wxImage image = felt.ConvertToImage();
    BitmapManager::invertImage(image);
    BitmapManager::desaturateImage(image, 0);
    return wxBitmap(image.ConvertToDisabled(255));
}
} // namespace

// ---- canvas -------------------------------------------------------------------------

vnGroupEditorScrollWindow::vnGroupEditorScrollWindow(vnGroupEditor* editor)
    : wxScrolledWindow(editor, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
    , m_editor(editor)
{
    // wxAutoBufferedPaintDC in winPaint requires this style; the background is then painted there
    // and not erased separately, which avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    backgroundTile = makeBackgroundTile();
    Bind(wxEVT_PAINT, &vnGroupEditorScrollWindow::winPaint, this);
    Bind(wxEVT_LEFT_DOWN, &vnGroupEditorScrollWindow::winMouse, this);
    Bind(wxEVT_LEFT_UP, &vnGroupEditorScrollWindow::mouseUp, this);
    Bind(wxEVT_MOTION, &vnGroupEditorScrollWindow::mouseMove, this);
    // The wxWANTS_CHARS style lets the arrow keys arrive here instead of moving the focus within
    // the parent panel.
    Bind(wxEVT_KEY_DOWN, &vnGroupEditorScrollWindow::winKey, this);
    Bind(wxEVT_RIGHT_DOWN, &vnGroupEditorScrollWindow::mouseRButton, this);
    Bind(wxEVT_RIGHT_UP, &vnGroupEditorScrollWindow::mouseRButtonUp, this);
    // One binding covers the whole range of ids, so a new item menu command needs an id between
    // these two.
    Bind(wxEVT_MENU, &vnGroupEditorScrollWindow::menuCommand, this, ID_MENU_DELETE, ID_MENU_MOVE_DOWN);
    // mouseRButtonUp shows its menu through this function object, so the way menus are shown can
    // be replaced without touching the handler.
    popupMenu = [this](wxMenu& menu, const wxPoint& at) { PopupMenu(&menu, at); };
}

// ---- the canvas's item menus and tooltips ---------------------------------------------------

void vnGroupEditorScrollWindow::updateToolTip(const wxPoint& point)
{
    // The tooltip is set again only when another item comes under the pointer, so motion within
    // one item leaves it alone. Holding a reference keeps the compared item from being freed and
    // its address reused.
    vnGroupEditorEntryRef found = itemAt(point);
    if (found == m_tooltipItem)
        return;
    UnsetToolTip();
    m_tooltipItem = found;
    if (found)
        SetToolTip(found->getLabel());
}

// Remembers where the right button went down; mouseRButtonUp opens a menu only when the release
// hits the same item.
void vnGroupEditorScrollWindow::mouseRButton(wxMouseEvent& event)
{
    m_rightPressed = itemAt(CalcUnscrolledPosition(event.GetPosition()));
    if (m_rightPressed)
        SetFocus();
}

// The caller owns the menu. m_menuItem keeps the item alive for menuCommand, as the client data is
// just a raw pointer.
wxMenu* vnGroupEditorScrollWindow::makeItemMenu(const vnGroupEditorEntryRef& item)
{
    m_menuItem = item;
    auto* menu = new wxMenu();
    menu->SetClientData(item.get());
    // mouseRButtonUp selects an unselected item before it asks for the menu, so the count already
    // takes that click into account. Adding and moving need one definite item and are left out for
    // a larger selection.
    if (m_editor->getSelection().size() == 1)
    {
        menu->Append(ID_MENU_DELETE, "Delete Item");
        menu->Append(ID_MENU_ADD, "Add Item");
        menu->AppendSeparator();
        menu->Append(ID_MENU_MOVE_LEFT, "Move Item Left");
        menu->Append(ID_MENU_MOVE_RIGHT, "Move Item Right");
        menu->Append(ID_MENU_MOVE_UP, "Move Item Up");
        menu->Append(ID_MENU_MOVE_DOWN, "Move Item Down");
    }
    else
        menu->Append(ID_MENU_DELETE, "Delete Selected Items");
    return menu;
}

void vnGroupEditorScrollWindow::mouseRButtonUp(wxMouseEvent& event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    vnGroupEditorEntryRef item = itemAt(p);
    if (!item || item != m_rightPressed)
    {
        m_rightPressed.reset();
        return;
    }
    m_rightPressed.reset();
    // A right click on an item that is already selected leaves a multiple selection whole, so that
    // the menu's delete applies to all of it.
    if (!item->selected)
    {
        m_editor->itemSelected(item.get(), true, event.ControlDown() || event.ShiftDown());
        SetFocus();
    }
    // The menu is freed when this handler returns. It is placed by the window position, not the
    // unscrolled one used for the hit test, because PopupMenu expects client coordinates.
    std::unique_ptr<wxMenu> menu(makeItemMenu(item));
    popupMenu(*menu, event.GetPosition());
}

void vnGroupEditorScrollWindow::menuCommand(wxCommandEvent& event)
{
    // The item the menu was made for; it stays alive while held here.
    vnGroupEditorEntryRef item = m_menuItem;
    if (!item)
        return;
    switch (event.GetId())
    {
    // Null stands for the selection rather than one item, as with the Delete key in winKey.
    case ID_MENU_DELETE:
        m_editor->itemDeleted(nullptr);
        break;
    case ID_MENU_ADD:
    {
        int line = 0;
        int index = 0;
        // Adding works on a line, so the item's line is looked up now; if the item is no longer in
        // the model, nothing opens.
        if (m_editor->model.findItem(item.get(), line, index))
            m_editor->btnAddItem(m_editor->model.lines[line].id);
        break;
    }
    case ID_MENU_MOVE_LEFT:
        m_editor->moveItemLeft(item.get());
        break;
    case ID_MENU_MOVE_RIGHT:
        m_editor->moveItemRight(item.get());
        break;
    case ID_MENU_MOVE_UP:
        m_editor->moveItemUp(item.get());
        break;
    case ID_MENU_MOVE_DOWN:
        m_editor->moveItemDown(item.get());
        break;
    }
}

wxRect vnGroupEditorScrollWindow::rectOf(const cell_ref& cell) const
{
    if (!cell.sizerItem)
        return wxRect();
    return cell.sizerItem->GetRect();
}

// An item without a cell gives an empty rectangle, which contains no point, so hit tests need no
// separate check.
wxRect vnGroupEditorScrollWindow::itemRect(const vnGroupEditorEntry* item) const
{
    for (const cell_ref& cell : cells)
        if (cell.role == 0 && cell.item.get() == item)
            return rectOf(cell);
    return wxRect();
}

wxRect vnGroupEditorScrollWindow::addIconRect(int lineId) const
{
    for (const cell_ref& cell : cells)
        if (cell.role == 1 && cell.lineId == lineId)
            return rectOf(cell);
    return wxRect();
}

wxRect vnGroupEditorScrollWindow::delIconRect(int lineId) const
{
    for (const cell_ref& cell : cells)
        if (cell.role == 2 && cell.lineId == lineId)
            return rectOf(cell);
    return wxRect();
}

// The point must be unscrolled: the mouse handlers pass it through CalcUnscrolledPosition first.
// Icon cells are passed over.
vnGroupEditorEntryRef vnGroupEditorScrollWindow::itemAt(const wxPoint& point) const
{
    for (const cell_ref& cell : cells)
        if (cell.role == 0 && rectOf(cell).Contains(point))
            return cell.item;
    return nullptr;
}

void vnGroupEditorScrollWindow::drawLineIcon(wxDC& dc, const wxPoint& at, bool add)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The outline's corners are the pixels (1, 2) and (15, 16).
    dc.DrawRectangle(at.x + 1, at.y + 2, 15, 15);
    // The runs pixel by pixel: lines may or may not cover their end point.
    for (int x = 4; x <= 12; ++x)
        dc.DrawPoint(at.x + x, at.y + 9);
    // The plus is the minus with a vertical run added. Both runs are 9 pixels long and cross at
    // (8, 9), the middle of the outline.
    if (add)
        for (int y = 5; y <= 13; ++y)
            dc.DrawPoint(at.x + 8, at.y + y);
}

void vnGroupEditorScrollWindow::paintAll(wxDC& dc)
{
    dc.SetBackground(wxBrush(wxColour(230, 230, 230)));
    dc.Clear();
    if (backgroundTile.IsOk())
    {
        // Tiles sit on multiples of their size in canvas coordinates, so the texture
        // scrolls with the content.
        const int tw = backgroundTile.GetWidth();
        const int th = backgroundTile.GetHeight();
        const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
        const wxSize visible = GetClientSize();
        // Integer division rounds down to a tile edge: scrolled by 130 with tiles 64 wide, drawing
        // starts at 128, two pixels left of the visible part.
        const int x0 = origin.x / tw * tw;
        const int y0 = origin.y / th * th;
        for (int y = y0; y < origin.y + visible.y; y += th)
            for (int x = x0; x < origin.x + visible.x; x += tw)
                dc.DrawBitmap(backgroundTile, x, y, false);
    }
    dc.SetFont(GetFont());
    for (const cell_ref& cell : cells)
    {
        wxRect rect = rectOf(cell);
        // Role 0 is an item, 1 the add icon and 2 the delete icon. Icon cells carry no item, so
        // they must be finished before cell.item is dereferenced below.
        if (cell.role == 1 || cell.role == 2)
        {
            drawLineIcon(dc, rect.GetTopLeft(), cell.role == 1);
            continue;
        }
        const vnGroupEditorEntry& item = *cell.item;
        wxColour face = faceColour(item);
        // An unselected frame is the face at three quarters brightness: a statistic's (223, 233,
        // 251) gives (167, 174, 188).
        wxColour frame = item.selected ? *wxBLACK
                                       : wxColour(static_cast<unsigned char>(face.Red() * 0.75),
                                                  static_cast<unsigned char>(face.Green() * 0.75),
                                                  static_cast<unsigned char>(face.Blue() * 0.75));
        dc.SetPen(wxPen(frame));
        dc.SetBrush(wxBrush(face));
        dc.DrawRoundedRectangle(rect, 3);
        dc.SetTextForeground(*wxBLACK);
        // These margins go with itemSize, which reserves 4 pixels on each side and 4 between icon
        // and text; change both together or captions no longer fit their boxes.
        int textX = rect.x + 4;
        const wxBitmap icon = kindIcon(item);
        if (icon.IsOk())
        {
            dc.DrawBitmap(icon, rect.x + 4, rect.y + 4, true);
            textX += icon.GetWidth() + 4;
        }
        dc.DrawText(vnGroupEditorEntry::makeCaption(item.getLabel()), textX, rect.y + 4);
    }
    // The drop marker on top of everything; the last marked item should there be several.
    const vnGroupEditorEntry* marked = nullptr;
    for (const cell_ref& cell : cells)
        if (cell.role == 0 && cell.item->dropHighlight)
            marked = cell.item.get();
    if (marked)
        paintHighlight(dc, itemRect(marked), marked->dropSide);
}

void vnGroupEditorScrollWindow::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Shifts the origin by the scroll position, so paintAll can draw in the same unscrolled
    // coordinates that the hit tests use.
    DoPrepareDC(dc);
    paintAll(dc);
}

// A press only notes the item. Selection waits for mouseUp, because the press may still turn into
// a drag.
void vnGroupEditorScrollWindow::winMouse(wxMouseEvent& event)
{
    SetFocus();
    wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    vnGroupEditorEntryRef item = itemAt(point);
    if (!item)
        return;
    item->pressed = true;
    m_pressed = item;
    // With the mouse captured, the release reaches mouseUp even when it happens outside the
    // canvas.
    if (!HasCapture())
        CaptureMouse();
}

void vnGroupEditorScrollWindow::startDragging(const vnGroupEditorEntryRef& item)
{
    if (m_dragged)
        return;
    m_dragged = item;
}

// Runs in three states. After a press the first motion starts a drag; without a press or drag only
// the tooltip follows the pointer; during a drag the item under the pointer gets a drop mark and
// side, which paintAll shows and mouseUp reads.
void vnGroupEditorScrollWindow::mouseMove(wxMouseEvent& event)
{
    if (m_pressed && m_pressed->pressed && !m_dragged)
    {
        // The first motion after the press starts the drag.
        startDragging(m_pressed);
        // A drag is no click, so the flag that would make mouseUp select the item is taken back.
        m_pressed->pressed = false;
        return;
    }
    if (!m_dragged)
    {
        updateToolTip(CalcUnscrolledPosition(event.GetPosition()));
        return;
    }
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    const auto& lines = m_editor->model.lines;
    for (size_t l = 0; l < lines.size(); ++l)
    {
        // Dropping below an item is offered only where no filled line follows directly; elsewhere
        // the lower part of an item counts as left or right.
        const bool lastOrBeforeEmpty = l + 1 == lines.size() || lines[l + 1].items.empty();
        for (const vnGroupEditorEntryRef& x : lines[l].items)
        {
            // The dragged item is no target for itself, and an ordinary item cannot be dropped on
            // a horizontal line. A dragged line may go to any other item.
            if (x == m_dragged || (x->isHorzLine() && !m_dragged->isHorzLine()))
                continue;
            const wxRect r = itemRect(x.get());
            if (!r.Contains(p))
            {
                // When the pointer leaves an item, its side goes back along with its mark, since
                // mouseUp takes the side from the item.
                if (x->dropHighlight)
                {
                    x->dropHighlight = false;
                    x->dropSide = vnGroupEditorLines::SIDE_ALL;
                }
                continue;
            }
            // The side stays at SIDE_ALL when Shift is held for an ordinary item, which marks the
            // item as a whole.
            int side = vnGroupEditorLines::SIDE_ALL;
            if (m_dragged->isHorzLine())
                side = p.y < r.y + r.height / 2 ? vnGroupEditorLines::SIDE_UP : vnGroupEditorLines::SIDE_DOWN;
            else if (!event.ShiftDown())
            {
                // For an item at x 100 that is 80 wide, positions below 140 mean left and the
                // others right.
                side = p.x < r.x + r.width / 2 ? vnGroupEditorLines::SIDE_LEFT : vnGroupEditorLines::SIDE_RIGHT;
                // The lower third overrides left and right: with y 0 and height 30, anything
                // beyond 20 means down. Dividing by 3.0 keeps the fraction for heights that are no
                // multiple of 3.
                if (lastOrBeforeEmpty && p.y > r.y + r.height - r.height / 3.0)
                    side = vnGroupEditorLines::SIDE_DOWN;
            }
            x->dropHighlight = true;
            x->dropSide = side;
        }
    }
    // Update paints at once instead of waiting for the queue, so the mark keeps up with the
    // pointer.
    Refresh();
    Update();
}

void vnGroupEditorScrollWindow::mouseUp(wxMouseEvent& event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    // The capture ends before anything below can open a menu.
    if (HasCapture())
        ReleaseMouse();
    if (m_dragged)
    {
        // The local reference keeps the item alive while the drag state is cleared ahead of the
        // move, which lays the canvas out again.
        vnGroupEditorEntryRef dragged = m_dragged;
        m_dragged = nullptr;
        m_pressed = nullptr;
        const auto lines = m_editor->model.lines;
        vnGroupEditorEntryRef target;
        int side = vnGroupEditorLines::SIDE_ALL;
        for (size_t l = 0; l < lines.size() && !target; ++l)
        {
            // Tells whether a later line still holds items; if none does, this line is the lowest
            // filled one.
            bool itemsAfter = false;
            for (size_t k = l + 1; k < lines.size(); ++k)
                itemsAfter = itemsAfter || !lines[k].items.empty();
            for (size_t j = 0; j < lines[l].items.size() && !target; ++j)
            {
                const vnGroupEditorEntryRef& x = lines[l].items[j];
                if (x == dragged || (x->isHorzLine() && !dragged->isHorzLine()))
                    continue;
                // Drops beside or below the group should still find a target, so the last item of
                // a line reaches three times its width and the items of the lowest filled line
                // three times their height. A last item at x 100 that is 60 wide accepts drops up
                // to x 280.
                wxRect zone = itemRect(x.get());
                if (j + 1 == lines[l].items.size())
                    zone.width *= 3;
                if (!itemsAfter)
                    zone.height *= 3;
                if (zone.Contains(p))
                {
                    target = x;
                    // The side was chosen by mouseMove. Where only the enlarged zone is hit, it
                    // has gone back to SIDE_ALL, as the pointer is outside the item.
                    side = x->dropSide;
                }
            }
        }
        // The marks are cleared after the side has been read and before the move repaints the
        // canvas.
        for (const vnGroupEditorEntryRef& each : m_editor->model.allItems())
        {
            each->dropHighlight = false;
            each->dropSide = vnGroupEditorLines::SIDE_ALL;
        }
        if (target)
            m_editor->draggingMoveItem(dragged.get(), target.get(), side);
        Refresh();
        Update();
        return;
    }
    vnGroupEditorEntryRef item = itemAt(p);
    if (item)
    {
        if (m_pressed == item)
            m_pressed = nullptr;
        // Set only if the press was on this item and no drag followed. With Ctrl or Shift the
        // click toggles the item within the selection; a plain click selects it alone.
        if (item->pressed)
        {
            item->pressed = false;
            if (event.ControlDown() || event.ShiftDown())
                m_editor->itemSelected(item.get(), !item->selected, true);
            else
                m_editor->itemSelected(item.get(), true, false);
            m_editor->SetFocus();
            SetFocus();
        }
        return;
    }
    // Items were dealt with above, so what remains are the icons at the end of each line. They
    // react to the release and do not check where the press was.
    for (const cell_ref& cell : cells)
    {
        if (cell.role == 0 || !rectOf(cell).Contains(p))
            continue;
        if (cell.role == 1)
            m_editor->btnAddItem(cell.lineId);
        else
            m_editor->btnDelItem(cell.lineId);
        // Leaving at once matters: a command chosen in the menu can rebuild cells, and this loop's
        // iterator would no longer be valid.
        return;
    }
}

// Draws the arrow for the side at the middle of that edge, inside the item. In an 80 by 24 box a
// 16 by 16 right arrow lands at offset (64, 4). For SIDE_ALL, or when the picture is missing, the
// whole item is shaded.
void vnGroupEditorScrollWindow::paintHighlight(wxDC& dc, const wxRect& rect, int side)
{
    const char* name = nullptr;
    switch (side)
    {
    case vnGroupEditorLines::SIDE_LEFT:
        name = "Icons/arrow_left.png";
        break;
    case vnGroupEditorLines::SIDE_RIGHT:
        name = "Icons/arrow_right.png";
        break;
    case vnGroupEditorLines::SIDE_UP:
        name = "Icons/arrow_up.png";
        break;
    case vnGroupEditorLines::SIDE_DOWN:
        name = "Icons/arrow_down.png";
        break;
    default:
        break;
    }
    wxBitmap arrow = name ? BitmapManager::inst().getBitmap(name) : wxBitmap();
    if (arrow.IsOk())
    {
        const int w = rect.width, h = rect.height, bw = arrow.GetWidth(), bh = arrow.GetHeight();
        wxPoint at;
        if (side == vnGroupEditorLines::SIDE_LEFT)
            at = wxPoint(0, (h - bh) / 2);
        else if (side == vnGroupEditorLines::SIDE_RIGHT)
            at = wxPoint(w - bw, (h - bh) / 2);
        else if (side == vnGroupEditorLines::SIDE_UP)
            at = wxPoint((w - bw) / 2, 0);
        else
            at = wxPoint((w - bw) / 2, h - bh);
        dc.DrawBitmap(arrow, rect.x + at.x, rect.y + at.y, true);
        return;
    }
    // An image needs a positive size, and itemRect gives an empty rectangle for an item without a
    // cell.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // A black box at half opacity over the whole item.
    wxImage box(rect.width, rect.height);
    // A new wxImage is filled with zeros and so is black already; only its opacity remains to be
    // set.
    box.InitAlpha();
    unsigned char* alpha = box.GetAlpha();
    for (int i = 0; i < rect.width * rect.height; ++i)
        alpha[i] = 128;
    dc.DrawBitmap(wxBitmap(box, 32), rect.x, rect.y, false);
}

// Arrow keys walk the selection, and with Ctrl they move the selected item. Keys not used here are
// skipped so that default handling still gets them.
void vnGroupEditorScrollWindow::winKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool command = event.ControlDown();
    if (command && (key == 'A' || key == 'a'))
    {
        m_editor->itemSelectAll();
        return;
    }
    const std::vector<vnGroupEditorEntryRef>& selection = m_editor->getSelection();
    if (key == WXK_DELETE || key == WXK_BACK)
    {
        if (!selection.empty())
            m_editor->itemDeleted(nullptr);
        return;
    }
    // Walking and moving start from one definite item, so with none or several selected the key is
    // passed on.
    if (selection.size() != 1)
    {
        event.Skip();
        return;
    }
    // A copy of the reference, since selection refers to the editor's own list, which the calls
    // below can replace.
    vnGroupEditorEntryRef item = selection[0];
    switch (key)
    {
    case WXK_LEFT:
        command ? m_editor->moveItemLeft(item.get()) : m_editor->itemSelectPrev(item.get());
        break;
    case WXK_RIGHT:
        command ? m_editor->moveItemRight(item.get()) : m_editor->itemSelectNext(item.get());
        break;
    case WXK_UP:
        command ? m_editor->moveItemUp(item.get()) : m_editor->itemSelectUp(item.get());
        break;
    case WXK_DOWN:
        command ? m_editor->moveItemDown(item.get()) : m_editor->itemSelectDown(item.get());
        break;
    default:
        event.Skip();
        break;
    }
}

// ---- editor -------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnGroupEditor, wxPanel);

// The menus of makeAddMenu and makeDelMenu are popped up on the editor itself, so their commands
// arrive here and not at the canvas, which handles its own item menu.
wxBEGIN_EVENT_TABLE(vnGroupEditor, wxPanel)
    EVT_MENU(vnGroupEditor::ID_ADD_STAT, vnGroupEditor::menuItemAddStat)
    EVT_MENU(vnGroupEditor::ID_ADD_TEXT, vnGroupEditor::menuItemAddText)
    EVT_MENU(vnGroupEditor::ID_ADD_HORZ, vnGroupEditor::menuItemAddHorz)
    EVT_MENU(vnGroupEditor::ID_ADD_NOTE, vnGroupEditor::menuItemAddNote)
    EVT_MENU(vnGroupEditor::ID_ADD_LINE, vnGroupEditor::menuItemAddLine)
    EVT_MENU(vnGroupEditor::ID_DEL_LINE, vnGroupEditor::menuItemDelLine)
    EVT_SIZE(vnGroupEditor::winSize)
wxEND_EVENT_TABLE()

vnGroupEditor::vnGroupEditor()
    : wxPanel(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_SUNKEN | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE)
{
    build();
}

vnGroupEditor::vnGroupEditor(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE)
{
    build();
}

vnGroupEditor::~vnGroupEditor()
{
    // A pending line deletion finds the editor gone; the list lets go of it.
    m_alive.reset();
    if (list)
        list->load(nullptr);
    // The canvas is a child window and is destroyed only after this body, by the base class. Its
    // cells let go of their items and sizer pointers here.
    if (canvas)
        canvas->cells.clear();
}

void vnGroupEditor::build()
{
    // Statistics are classified from their definitions in the profile's section.
    model = vnGroupEditorLines([this](vnGroupEditorEntry::Kind kind, const wxString& name) {
        // Runs whenever the model makes an item, and reads statSection at that moment. The section
        // must therefore be set before a group is loaded; changing it later does not by itself
        // classify existing items again.
        auto item = std::make_shared<vnGroupEditorEntry>(kind, name);
        if (kind == vnGroupEditorEntry::KIND_STAT)
        {
            const wxString section = statSection + " Player";
            StatManager* stats = StatManager::inst();
            // Without a statistics manager the item is classified from an empty format and value.
            item->sample = stats ? vnClassifyStatistic(stats->getStatFormat(section, name), stats->getStatValue(section, name))
                                 : vnClassifyStatistic(wxString(), wxString());
            if (!item->sample.numeric)
                item->record().percent = LayoutManager::TIMES_OPPS_NONE;
        }
        return item;
    });
    resetGroupProperties("Stat Group");
    canvas = new vnGroupEditorScrollWindow(this);
    canvas->SetScrollRate(10, 10);
    canvas->SetFocus();
    activeLabel = new vnTextCtrl(this, wxID_ANY, wxEmptyString, wxTE_READONLY);
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(canvas, 1, wxEXPAND | wxALL, 2);
    m_mainSizer->Add(activeLabel, 0, wxEXPAND | wxALL, 2);
    SetSizer(m_mainSizer);
    m_mainSizer->Fit(this);
    // Has to come last, because the layout it triggers uses both the canvas and the main sizer.
    itemAddLine(true);
}

// Sets the properties but leaves group.items as it is; callers empty the items separately.
void vnGroupEditor::resetGroupProperties(const wxString& name)
{
    group.name = name;
    group.type = LayoutManager::GROUP_NORMAL;
    group.separator = "/";
    group.separatorColor = *wxWHITE;
    group.padding = 1;
    group.showType = LayoutManager::SHOW_EVERYONE;
    group.popupGroup = wxString();
    group.filters = wxString();
    group.transBack = false;
    group.colorBack = wxColour(0, 35, 0, 255);
    group.translucency = 25;
}

// ---- group transfer -------------------------------------------------------------------

void vnGroupEditor::makeNewGroup(const wxString& name)
{
    resetGroupProperties(name);
    // Going backwards keeps the remaining indexes valid as lines disappear. itemDeleteLine works
    // on the current line, so that is set for each step.
    for (int i = static_cast<int>(model.lines.size()) - 1; i >= 0; --i)
    {
        model.currentLine = model.lines[i].id;
        itemDeleteLine(true);
    }
    m_selection.clear();
    showSelection(false);
}

// With update set, new values go into the existing items where the shape matches, and sigChanged
// is emitted. Otherwise the items are made anew, and the item list and the configuration panel are
// loaded again as well. In both cases the editor works on its own copy of the group.
void vnGroupEditor::loadFrom(const LayoutManager::group_info& source, bool update)
{
    m_selection.clear();
    group = vnGroupEditorCopyGroup(source);
    if (update)
    {
        updateItems();
        repositionItems();
        sigChanged.emit();
        return;
    }
    loadItems();
    repositionItems();
    if (list)
        list->load(this);
    if (vnGroupEditorConfig* config = m_config.get())
        config->load(this);
}

void vnGroupEditor::saveInto(LayoutManager::group_info& target) const
{
    // A value still in the grid's editor reaches the items first.
    if (vnGroupEditorItemProperties* panel = m_propertyEditor.get())
        panel->commitPending();
    target = vnGroupEditorCopyGroup(group);
}

void vnGroupEditor::clear()
{
    model.deleteAllLines();
    m_selection.clear();
    // A fresh record drops the old items, which resetGroupProperties would keep.
    group = LayoutManager::group_info();
    resetGroupProperties("Stat Group");
    showSelection(false);
    repositionItems();
}

// ---- lines --------------------------------------------------------------------------

void vnGroupEditor::itemAddLine(bool update)
{
    model.addLine();
    if (update)
        repositionItems();
}

void vnGroupEditor::itemDeleteLine(bool update)
{
    // Must be read before the deletion, which changes the number of lines.
    bool wasOnly = model.lines.size() == 1;
    int index = model.findLineIndex(model.currentLine);
    // A line that has gone in the meantime, for example before a queued deletion runs, is ignored.
    if (index < 0)
        return;
    // Items of the removed line leave the selection; they stay alive while held.
    for (const vnGroupEditorEntryRef& item : model.lines[index].items)
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), item), m_selection.end());
    model.deleteLine();
    // The only line is laid out again even without update. In the other case update false leaves
    // both layout and group.items to the caller.
    if (wasOnly)
    {
        repositionItems();
        if (update)
            saveItems();
    }
    else if (update)
        layOutAndSave();
}

// Makes the line current, because the add commands carry no line of their own and append to the
// current one. The caller owns the menu; null means that there is no such line.
wxMenu* vnGroupEditor::makeAddMenu(int lineId)
{
    model.currentLine = lineId;
    int index = model.findLineIndex(lineId);
    if (index < 0)
        return nullptr;
    wxMenu* menu = new wxMenu;
    // A line holding a horizontal rule takes no statistics, texts or notes, so these entries are
    // left out for it.
    if (!model.isRuleLine(index))
    {
        menu->Append(ID_ADD_STAT, "Add Statistic");
        menu->Append(ID_ADD_TEXT, "Add Text");
        menu->Append(ID_ADD_NOTE, "Add Note Editor");
    }
    menu->Append(ID_ADD_HORZ, "Add Horizontal Separator Line");
    menu->AppendSeparator();
    menu->Append(ID_ADD_LINE, "Add New Line");
    return menu;
}

// The line becomes current so that the later deletion hits it. No check is needed here, as
// itemDeleteLine ignores an unknown line. The caller owns the menu.
wxMenu* vnGroupEditor::makeDelMenu(int lineId)
{
    model.currentLine = lineId;
    wxMenu* menu = new wxMenu;
    menu->Append(ID_DEL_LINE, "Delete Line");
    return menu;
}

void vnGroupEditor::btnAddItem(int lineId)
{
    std::unique_ptr<wxMenu> menu(makeAddMenu(lineId));
    if (menu)
        PopupMenu(menu.get());
}

void vnGroupEditor::btnDelItem(int lineId)
{
    std::unique_ptr<wxMenu> menu(makeDelMenu(lineId));
    PopupMenu(menu.get());
}

// ---- adding -------------------------------------------------------------------------

void vnGroupEditor::itemAddStat()
{
    // Checked before the dialog opens, since without a current line there is nowhere to put the
    // choice.
    if (!model.findLine(model.currentLine))
        return;
    Signal_1<const wxString&> picked;
    SlotContainer slots;
    // A statistic the dialog reports through this signal is added at once, while the dialog is
    // still open. The one left in m_stat is added after it closes.
    slots.addSlot(picked.connect(new Slot_1_MemFunc<vnGroupEditor, const wxString&>(&picked, this, &vnGroupEditor::itemAddStat)));
    wdHudStatSelector dialog(wxGetTopLevelParent(this), statSection + " Player", &picked, false, false, Array<wxString>());
    int answer = wdHudStatSelector::run(dialog);
    // The signal is a local object, so the slot is released before it goes out of scope.
    slots.disconnectAll();
    // Cancelling drops just the pending choice; statistics already added through the signal stay.
    if (answer == wxID_CANCEL || dialog.m_stat.empty())
        return;
    itemAddStat(dialog.m_stat);
}

void vnGroupEditor::itemAddStat(const wxString& name)
{
    vnGroupEditorEntryRef item = model.makeItem(vnGroupEditorEntry::KIND_STAT, name);
    if (!model.appendToCurrent(item))
        return;
    saveAndLayOut();
    // Selecting comes after the save and layout, so the sigChanged it emits finds the new item in
    // group.items and on the canvas.
    itemSelected(item.get(), true, false);
}

void vnGroupEditor::itemAddText()
{
    wxString text = vnGetTextFromUser("Enter Text:", "Text Item", wxString(), this);
    // An empty text adds nothing and rings the bell.
    if (text.empty())
    {
        wxBell();
        return;
    }
    vnGroupEditorEntryRef item = model.makeItem(vnGroupEditorEntry::KIND_TEXT, text);
    if (!model.appendToCurrent(item))
        return;
    saveAndLayOut();
    itemSelected(item.get(), true, false);
}

void vnGroupEditor::itemAddHorz()
{
    // Unlike a new statistic or text, a new horizontal line is not selected, so the selection
    // stays as it was.
    if (model.addHorz())
        saveAndLayOut();
}

void vnGroupEditor::itemAddNote()
{
    if (model.appendToCurrent(model.makeItem(vnGroupEditorEntry::KIND_NOTES, "Note Editor")))
        saveAndLayOut();
}

// ---- selection ----------------------------------------------------------------------

wxString vnGroupEditor::getActiveText() const
{
    return activeLabel->GetValue();
}

void vnGroupEditor::showSelection(bool all)
{
    // ChangeValue sends no text event, which SetValue would do.
    activeLabel->ChangeValue(vnGroupEditorLines::selectionText(m_selection, all));
    if (vnGroupEditorItemProperties* panel = m_propertyEditor.get())
        panel->load(this, m_selection);
}

void vnGroupEditor::setConfig(vnGroupEditorConfig* config)
{
    m_config = config;
    if (config)
        config->load(this);
}

void vnGroupEditor::setDisplay(vnGroupEditorDisplay* display)
{
    m_display = display;
}

void vnGroupEditor::setPropertyEditor(vnGroupEditorItemProperties* panel)
{
    m_propertyEditor = panel;
    if (panel)
        panel->load(this, m_selection);
}

void vnGroupEditor::itemSelected(vnGroupEditorEntry* item, bool select, bool multi)
{
    m_selection = model.select(item, select, multi);
    showSelection(false);
    if (select)
        canvas->SetFocus();
    sigChanged.emit();
    // Selecting moves no box, so a repaint is enough and no layout is needed.
    canvas->Refresh();
}

void vnGroupEditor::itemSelectAll()
{
    m_selection = model.selectAll();
    showSelection(true);
    canvas->SetFocus();
    sigChanged.emit();
    canvas->Refresh();
}

// A null item deletes the selection. The returned references keep the removed items alive until
// this method ends, even though model and canvas have let go of them.
void vnGroupEditor::itemDeleted(vnGroupEditorEntry* item)
{
    std::vector<vnGroupEditorEntryRef> removed = model.removeItems(item);
    // Done before saveAndLayOut, whose sigChanged would otherwise reach listeners while deleted
    // items are still in the selection.
    for (const vnGroupEditorEntryRef& gone : removed)
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), gone), m_selection.end());
    saveAndLayOut();
    sigNeedsSave.emit();
    // Afterwards nothing is selected; the flags are cleared too, because paintAll draws the frames
    // from them and not from m_selection.
    m_selection.clear();
    for (const vnGroupEditorEntryRef& each : model.allItems())
        each->selected = false;
    showSelection(false);
}

// ---- moves --------------------------------------------------------------------------

void vnGroupEditor::afterMove(bool changed)
{
    // The model refused the move, so there is nothing to save and no signal goes out.
    if (!changed)
        return;
    saveAndLayOut();
    canvas->SetFocus();
    sigNeedsSave.emit();
}

void vnGroupEditor::moveItemUp(vnGroupEditorEntry* item)
{
    afterMove(model.moveItemUp(item));
}

void vnGroupEditor::moveItemDown(vnGroupEditorEntry* item)
{
    afterMove(model.moveItemDown(item));
}

void vnGroupEditor::moveItemLeft(vnGroupEditorEntry* item)
{
    afterMove(model.moveItemLeft(item));
}

void vnGroupEditor::moveItemRight(vnGroupEditorEntry* item)
{
    afterMove(model.moveItemRight(item));
}

// Left and right pass always as true and get a new layout and the focus even when there is no
// neighbour; up and down do nothing then.
void vnGroupEditor::selectFound(const vnGroupEditorEntryRef& found, bool always)
{
    if (!found && !always)
        return;
    if (found)
        itemSelected(found.get(), true, false);
    repositionItems();
    canvas->SetFocus();
}

void vnGroupEditor::itemSelectPrev(vnGroupEditorEntry* item)
{
    selectFound(model.itemSelectPrev(item), true);
}

void vnGroupEditor::itemSelectNext(vnGroupEditorEntry* item)
{
    selectFound(model.itemSelectNext(item), true);
}

void vnGroupEditor::itemSelectUp(vnGroupEditorEntry* item)
{
    selectFound(model.itemSelectUp(item), false);
}

void vnGroupEditor::itemSelectDown(vnGroupEditorEntry* item)
{
    selectFound(model.itemSelectDown(item), false);
}

void vnGroupEditor::draggingMoveItem(vnGroupEditorEntry* dragged, vnGroupEditorEntry* target, int side)
{
    if (!model.draggingMoveItem(dragged, target, side))
        return;
    layOutAndSave();
    // Emitted after the save, so a listener that calls saveInto gets the new order.
    sigNeedsSave.emit();
}

void vnGroupEditor::draggingSwapItems(vnGroupEditorEntry* first, vnGroupEditorEntry* second)
{
    if (!model.draggingSwapItems(first, second))
        return;
    layOutAndSave();
    sigNeedsSave.emit();
}

// ---- the flat list and the layout ----------------------------------------------------

void vnGroupEditor::saveItems()
{
    group.items = model.save();
    if (list)
        list->groupChanged();
}

void vnGroupEditor::setList(vnGroupEditorList* itemList)
{
    list = itemList;
    if (list)
        list->load(this);
}

// Saving first means that the sigChanged emitted by the layout finds group.items up to date.
void vnGroupEditor::saveAndLayOut()
{
    saveItems();
    repositionItems();
}

// The opposite order: sigChanged goes out while group.items still has the former list, and the
// item list is told last.
void vnGroupEditor::layOutAndSave()
{
    repositionItems();
    saveItems();
}

void vnGroupEditor::loadItems()
{
    m_selection.clear();
    vnGroupEditorEntryRef first = model.load(group.items);
    // The first item becomes the selection; an empty group clears the label and the property panel
    // instead.
    if (first)
        itemSelected(first.get(), true, false);
    else
        showSelection(false);
    // Until this call the canvas cells still show the former items, which their references keep
    // alive.
    repositionItems();
}

void vnGroupEditor::updateItems()
{
    // A list of another shape than the lines is loaded whole rather than read past.
    if (!model.update(group.items))
    {
        loadItems();
        return;
    }
    repositionItems();
}

wxSize vnGroupEditor::itemSize(const vnGroupEditorEntry& item, wxDC& dc) const
{
    // With no usable font nothing can be measured, and just the margins are returned.
    if (!dc.GetFont().IsOk())
        return wxSize(8, 8);
    wxSize text = dc.GetTextExtent(vnGroupEditorEntry::makeCaption(item.getLabel()));
    const wxBitmap icon = kindIcon(item);
    const int iconWidth = icon.IsOk() ? icon.GetWidth() + 4 : 0;
    const int iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
    // A caption of 50 by 15 with an icon of 16 by 16 gives 50 + 20 + 8 = 78 wide and 16 + 8 = 24
    // high.
    return wxSize(text.x + iconWidth + 8, std::max(text.y, iconHeight) + 8);
}

void vnGroupEditor::repositionItems()
{
    // Hides the intermediate states of the rebuild. It must be paired with Thaw, so no early
    // return may be added in between.
    Freeze();
    // Goes before the sizer is emptied, because Clear deletes the sizer items that the cells point
    // to.
    canvas->cells.clear();
    if (gridSizer)
        gridSizer->Clear(false);
    else
    {
        gridSizer = new wxGridBagSizer(0, 0);
        canvas->SetSizer(gridSizer);
    }
    const int width = model.gridWidth();
    // Columns taken by items in each row. With a grid width of 4 and two items of span 1, the
    // count is 2 and fillers go into columns 2 and 3. This relies on a row's items coming before
    // its icons.
    std::vector<int> used(model.lines.size(), 0);
    // One device context measures every caption.
    wxClientDC measure(canvas);
    measure.SetFont(canvas->GetFont());
    for (const vnGroupEditorLines::cell& cell : model.layoutCells())
    {
        vnGroupEditorScrollWindow::cell_ref ref;
        ref.lineId = cell.lineId;
        ref.item = cell.item;
        if (cell.item)
        {
            wxSize size = itemSize(*cell.item, measure);
            // Items are spacers, not windows: the sizer works out their rectangles, and the canvas
            // paints and hit-tests by them.
            ref.sizerItem = gridSizer->Add(size.x, size.y, wxGBPosition(cell.row, cell.column),
                                           wxGBSpan(1, cell.span), wxEXPAND | wxALL, 2);
            used[static_cast<size_t>(cell.row)] += cell.span;
        }
        else
        {
            // The filler cells up to the grid's width, then the add and delete icons.
            if (cell.column == width)
                for (int c = used[static_cast<size_t>(cell.row)]; c < width; ++c)
                    gridSizer->Add(1, 1, wxGBPosition(cell.row, c));
            ref.role = cell.column == width ? 1 : 2;
            ref.sizerItem = gridSizer->Add(ICON_SIZE, ICON_SIZE, wxGBPosition(cell.row, cell.column), wxGBSpan(1, 1),
                                           wxALIGN_CENTER_VERTICAL | wxALL, 1);
        }
        canvas->cells.push_back(ref);
    }
    canvas->Layout();
    // Adjusts the virtual size, and with it the scroll bars, to the new content.
    canvas->FitInside();
    SetSizer(m_mainSizer, false);
    Layout();
    canvas->Refresh();
    Refresh();
    sigChanged.emit();
    Thaw();
}

// ---- commands -------------------------------------------------------------------------

void vnGroupEditor::menuItemAddStat(wxCommandEvent&)
{
    itemAddStat();
    // Goes out even if the dialog was cancelled and no item was added.
    sigNeedsSave.emit();
}

void vnGroupEditor::menuItemAddText(wxCommandEvent&)
{
    itemAddText();
    sigNeedsSave.emit();
}

void vnGroupEditor::menuItemAddHorz(wxCommandEvent&)
{
    itemAddHorz();
    sigNeedsSave.emit();
}

void vnGroupEditor::menuItemAddNote(wxCommandEvent&)
{
    itemAddNote();
    sigNeedsSave.emit();
}

void vnGroupEditor::menuItemAddLine(wxCommandEvent&)
{
    itemAddLine(true);
    sigNeedsSave.emit();
}

// The deletion is queued rather than run here, so the canvas is not rebuilt while the menu that
// asked for it is still being handled.
void vnGroupEditor::menuItemDelLine(wxCommandEvent&)
{
    (new LineDeletion(this, m_alive))->ready();
    sigNeedsSave.emit();
}

void vnGroupEditor::LineDeletion::execute()
{
    // The editor's destructor resets the shared marker; once it has expired, m_editor points to a
    // destroyed object and must not be used.
    if (m_alive.expired())
        return;
    m_editor->itemDeleteLine(true);
}

void vnGroupEditor::winSize(wxSizeEvent& event)
{
    // A size event can arrive while the editor is still being built, before the grid sizer or the
    // canvas exists.
    if (gridSizer)
        gridSizer->Layout();
    SetSizer(m_mainSizer, false);
    Layout();
    if (canvas)
        canvas->Refresh();
    event.Skip();
}
