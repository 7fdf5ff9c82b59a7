#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/gbsizer.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Gui/HudEditor/vnGroupEditorLines.h"
#include "Hud/LayoutManager.h"

class vnGroupEditor;
class vnGroupEditorList;
class vnGroupEditorItemProperties;
class vnGroupEditorConfig;
class vnGroupEditorDisplay;
class vnTextCtrl;

// The scrolled canvas of the group editor: a light background, the items in their grid
// cells, the add and delete icons at the end of every line. Clicks select items (Ctrl
// toggles one within a multiple selection), clicks on the icons open the editor's line
// menus; Ctrl+A selects all, Delete removes the selection, the arrow keys move the single
// selection and Ctrl with an arrow moves the selected item.
class vnGroupEditorScrollWindow : public wxScrolledWindow
{
public:
    explicit vnGroupEditorScrollWindow(vnGroupEditor* editor);

    // The commands of an item's right-click menu.
    enum
    {
        ID_MENU_DELETE = 9878,
        ID_MENU_ADD = 9879,
        ID_MENU_MOVE_LEFT = 9880,
        ID_MENU_MOVE_RIGHT = 9881,
        ID_MENU_MOVE_UP = 9882,
        ID_MENU_MOVE_DOWN = 9883,
    };
    // The menu of a right click on the item with the editor's selection as it is now:
    // six entries for one selected item, "Delete Selected Items" alone for several. Its
    // commands, sent to the canvas, act on that item.
    wxMenu* makeItemMenu(const vnGroupEditorEntryRef& item);
    // Shows a right-click menu at a canvas client point; the default pops it up modally.
    std::function<void(wxMenu& menu, const wxPoint& at)> popupMenu;
    // The item whose label the canvas shows as its tooltip, or null.
    vnGroupEditorEntryRef toolTipItem() const { return m_tooltipItem; }

    // The cells of the last layout, in canvas (unscrolled) coordinates.
    wxRect itemRect(const vnGroupEditorEntry* item) const;
    wxRect addIconRect(int lineId) const;
    wxRect delIconRect(int lineId) const;
    // The item under a canvas point, or null.
    vnGroupEditorEntryRef itemAt(const wxPoint& point) const;

    // Draws everything into the device context (the paint handler and tests use it).
    void paintAll(wxDC& dc);
    // The drop marker of an item: an arrow on the side, or a 50 % black box over the item
    // for a swap (and when the arrow picture is missing).
    static void paintHighlight(wxDC& dc, const wxRect& rect, int side);

    // The item being dragged, or null.
    vnGroupEditorEntryRef draggedItem() const { return m_dragged; }
    // The 17 x 17 add and delete icons, drawn to their pixels.
    static void drawLineIcon(wxDC& dc, const wxPoint& at, bool add);

    // Set by the editor's layout.
    struct cell_ref
    {
        vnGroupEditorEntryRef item;
        int lineId = 0;
        int role = 0; // 0 item, 1 add icon, 2 delete icon
        wxSizerItem* sizerItem = nullptr;
    };
    std::vector<cell_ref> cells;
    // The light grey texture behind the lines; invalid when the felt picture is missing.
    wxBitmap backgroundTile;

private:
    void winPaint(wxPaintEvent& event);
    void winMouse(wxMouseEvent& event);
    void mouseUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void startDragging(const vnGroupEditorEntryRef& item);
    void winKey(wxKeyEvent& event);
    void mouseRButton(wxMouseEvent& event);
    void mouseRButtonUp(wxMouseEvent& event);
    void menuCommand(wxCommandEvent& event);
    void updateToolTip(const wxPoint& point);
    wxRect rectOf(const cell_ref& cell) const;

    vnGroupEditor* m_editor;
    vnGroupEditorEntryRef m_pressed;
    vnGroupEditorEntryRef m_dragged;
    vnGroupEditorEntryRef m_rightPressed;
    vnGroupEditorEntryRef m_menuItem;
    vnGroupEditorEntryRef m_tooltipItem;
};

// The panel in which one HUD group is edited as lines of items on a canvas. It keeps a
// working copy of the group, turns its flat item list into lines and back after every
// change, and announces changes through sigChanged and user edits through sigNeedsSave.
// GUI thread only.
class vnGroupEditor : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnGroupEditor);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_ADD_STAT = 9288,
        ID_ADD_TEXT = 9289,
        ID_ADD_HORZ = 9290,
        ID_ADD_NOTE = 9291,
        ID_ADD_LINE = 9292,
        ID_DEL_LINE = 9293,
    };

    vnGroupEditor();
    vnGroupEditor(wxWindow* parent, wxWindowID id);
    ~vnGroupEditor() override;

    // Attaches the item list (not owned) and fills it.
    void setList(vnGroupEditorList* itemList);
    // Attaches the item properties panel (not owned): it shows every new selection, and
    // a value still being edited in its grid is applied before the group is copied out.
    void setPropertyEditor(vnGroupEditorItemProperties* panel);
    vnGroupEditorItemProperties* getPropertyEditor() const { return m_propertyEditor.get(); }
    // Attaches the group properties panel (not owned) and has it show the group; it shows
    // every group loaded afterwards.
    void setConfig(vnGroupEditorConfig* config);
    vnGroupEditorConfig* getConfig() const { return m_config.get(); }
    // Remembers the preview (not owned), which follows sigChanged by itself.
    void setDisplay(vnGroupEditorDisplay* display);
    vnGroupEditorDisplay* getDisplay() const { return m_display.get(); }

    // Group transfer.
    void makeNewGroup(const wxString& name);
    void loadFrom(const LayoutManager::group_info& source, bool update);
    void saveInto(LayoutManager::group_info& target) const;
    void clear();

    // Lines and items.
    void itemAddLine(bool update);
    void itemDeleteLine(bool update);
    void btnAddItem(int lineId);
    void btnDelItem(int lineId);
    // The menus btnAddItem and btnDelItem pop up; null when no line has that id.
    wxMenu* makeAddMenu(int lineId);
    wxMenu* makeDelMenu(int lineId);
    void itemAddStat();
    void itemAddStat(const wxString& name);
    void itemAddText();
    void itemAddHorz();
    void itemAddNote();
    void itemSelected(vnGroupEditorEntry* item, bool select, bool multi);
    void itemSelectAll();
    void itemDeleted(vnGroupEditorEntry* item);
    void moveItemUp(vnGroupEditorEntry* item);
    void moveItemDown(vnGroupEditorEntry* item);
    void moveItemLeft(vnGroupEditorEntry* item);
    void moveItemRight(vnGroupEditorEntry* item);
    void itemSelectUp(vnGroupEditorEntry* item);
    void itemSelectDown(vnGroupEditorEntry* item);
    void itemSelectPrev(vnGroupEditorEntry* item);
    void itemSelectNext(vnGroupEditorEntry* item);
    void draggingMoveItem(vnGroupEditorEntry* dragged, vnGroupEditorEntry* target, int side);
    void draggingSwapItems(vnGroupEditorEntry* first, vnGroupEditorEntry* second);
    void saveItems();
    void repositionItems();
    void updateItems();
    void loadItems();
    void resetGroupProperties(const wxString& name);

    // The items selected now, in line order.
    const std::vector<vnGroupEditorEntryRef>& getSelection() const { return m_selection; }
    wxString getActiveText() const;

    vnGroupEditorScrollWindow* canvas = nullptr;
    wxGridBagSizer* gridSizer = nullptr;
    vnGroupEditorLines model;
    vnTextCtrl* activeLabel = nullptr;
    Signal_0 sigChanged;
    Signal_0 sigNeedsSave;
    LayoutManager::group_info group;
    wxString statSection = "Cash";
    vnGroupEditorList* list = nullptr;

    // Deletes the line current when it runs, later on the GUI thread; does nothing when
    // the editor has gone meanwhile.
    class LineDeletion : public GuiThreadExecutor
    {
    public:
        LineDeletion(vnGroupEditor* editor, std::weak_ptr<int> alive)
            : m_editor(editor)
            , m_alive(std::move(alive))
        {
        }
        void execute() override;

    private:
        vnGroupEditor* m_editor;
        std::weak_ptr<int> m_alive;
    };

private:
    void build();
    void saveAndLayOut();
    void layOutAndSave();
    void afterMove(bool changed);
    void selectFound(const vnGroupEditorEntryRef& found, bool always);
    void showSelection(bool all);
    wxSize itemSize(const vnGroupEditorEntry& item, wxDC& dc) const;

    void menuItemAddStat(wxCommandEvent& event);
    void menuItemAddText(wxCommandEvent& event);
    void menuItemAddHorz(wxCommandEvent& event);
    void menuItemAddNote(wxCommandEvent& event);
    void menuItemAddLine(wxCommandEvent& event);
    void menuItemDelLine(wxCommandEvent& event);
    void winSize(wxSizeEvent& event);

    std::vector<vnGroupEditorEntryRef> m_selection;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    wxBoxSizer* m_mainSizer = nullptr;
    wxWeakRef<vnGroupEditorItemProperties> m_propertyEditor;
    wxWeakRef<vnGroupEditorConfig> m_config;
    wxWeakRef<vnGroupEditorDisplay> m_display;
};
