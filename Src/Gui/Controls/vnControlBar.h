#pragma once

#include <functional>

#include <wx/control.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class wxBoxSizer;
class wxMenu;
class vnControlBar;
class vnControlBarItemHandle;
class vnControlBarOptions;

// One panel of a control bar (the report filters, import sites ...). Items are made with
// the bar's item area as their parent and then handed to vnControlBar::addControl.
class vnControlBarItem : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnControlBarItem);
    wxDECLARE_EVENT_TABLE();

public:
    vnControlBarItem();
    vnControlBarItem(wxWindow* parent, wxWindowID id, const wxString& name);

    // The item's name; the title its handle shows.
    virtual wxString getName();
    // Whether the handle offers the remove button.
    virtual bool isRemovable();
    // Whether the item shows a title line (and can be collapsed).
    virtual bool hasHandle();
    // Whether the item takes the height left over in the bar.
    virtual bool isStretchable();

    // Called by the item after its content changed its height: the bar refits its area.
    void resized();

    vnControlBar* getBar() const { return m_bar; }

private:
    friend class vnControlBar;
    wxString m_name;
    vnControlBar* m_bar = nullptr;
};

// The title line above an item: the expand/collapse toggle, the title and, for removable
// items, the remove button.
class vnControlBarItemHandle : public wxControl
{
    wxDECLARE_DYNAMIC_CLASS(vnControlBarItemHandle);
    wxDECLARE_EVENT_TABLE();

public:
    vnControlBarItemHandle();
    vnControlBarItemHandle(vnControlBar* bar, vnControlBarItem* item, const wxString& label);

    void paint(wxDC& dc, const wxRect& rect);

    bool isExpanded() const { return m_expanded; }
    bool isPressed() const { return m_pressed; }
    vnControlBarItem* getItem() const { return m_item; }

    // Mouse handling at a point of the handle (the event handlers pass their position).
    void leftDown(const wxPoint& point);
    void toggleExpanded();

private:
    void winPaint(wxPaintEvent& event);
    void mouseLButton(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseLDoubleClick(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);

    vnControlBar* m_bar = nullptr;
    vnControlBarItem* m_item = nullptr;
    bool m_expanded = true;
    bool m_pressed = false;
};

// The header strip at the top of a bar: hides the bar to a narrow vertical strip and
// shows it again.
class vnControlBarOptions : public wxControl
{
    wxDECLARE_DYNAMIC_CLASS(vnControlBarOptions);
    wxDECLARE_EVENT_TABLE();

public:
    vnControlBarOptions();
    explicit vnControlBarOptions(vnControlBar* bar);

    bool isShownFlag() const { return m_shown; }
    // Sets the flag and the tool tip that goes with it.
    void setShownFlag(bool shown);
    // A left click at a point of the strip.
    void click(const wxPoint& point);

private:
    void winPaint(wxPaintEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseLDoubleClick(wxMouseEvent& event);
    void mouseRButtonUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void toggle();

    vnControlBar* m_bar = nullptr;
    bool m_shown = true;
};

// The collapsible side column of a page: items stacked top to bottom in a vertically
// scrolling area, each under its handle, with the header strip above them. The page
// stores the bar's width and shown state; the bar keeps no settings. GUI thread only.
class vnControlBar : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnControlBar);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_ADD_ITEM = 10379;
    static constexpr int ID_SHOW = 10380;

    struct Entry
    {
        vnControlBarItem* item = nullptr;
        vnControlBarItemHandle* handle = nullptr;
    };

    vnControlBar();
    vnControlBar(wxWindow* parent, wxWindowID id, const wxString& name);
    ~vnControlBar() override;

    // Appends an item made with itemArea as its parent.
    void addControl(vnControlBarItem* item);
    void showBar(bool show);
    bool isShowing() const { return m_savedSize.x == 0; }
    // The bar's width and height while shown; the size it had when hidden while hidden.
    wxSize getRealSize() const;
    void repositionItems();
    void handleShowItem(vnControlBarItemHandle* handle, bool show);
    // Called last by showBar whenever it changed the state.
    virtual void showBarChanged();

    // The context menu as it pops up now; the caller owns it.
    wxMenu* createPopupMenu() const;
    // Pops the context menu up at a screen point.
    void mouseDoPopup(const wxPoint& screenPoint);
    // Lays out the area after its entries changed their heights.
    void refitArea();

    int getEntryCount() const { return m_entries.getCount(); }
    const Entry& getEntry(int index) const { return m_entries[index]; }
    vnControlBarOptions* getOptions() const { return m_options; }
    wxBoxSizer* getAreaSizer() const { return m_areaSizer; }
    wxSize getSavedSize() const { return m_savedSize; }

    // The items are made in here.
    wxScrolled<wxPanel>* itemArea = nullptr;

private:
    void winSize(wxSizeEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseRButtonUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void mouseWheel(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
    void menuAddControlItem(wxCommandEvent& event);
    void menuShow(wxCommandEvent& event);
    void removeItem(wxCommandEvent& event);
    void addToArea(const Entry& entry);
    void endDrag();

    wxBoxSizer* m_areaSizer = nullptr;
    wxBoxSizer* m_outerSizer = nullptr;
    vnControlBarOptions* m_options = nullptr;
    wxSize m_savedSize{0, 0};
    Array<Entry> m_entries;
};

// Posted by a handle to its bar when the user confirmed the removal of its item; the
// event object is the handle.
wxDECLARE_EVENT(vnEVT_CONTROLBAR_REMOVE, wxCommandEvent);

// The maker of one item kind that the user may add through "Add New Item".
class vnControlBarItemCreator
{
public:
    vnControlBarItemCreator(wxString name, wxString description, Array<wxString> words);
    virtual ~vnControlBarItemCreator();

    // A new item with that parent, not yet added to a bar. Every factory overrides it.
    virtual vnControlBarItem* create(wxWindow* parent);

    const wxString& getName() const { return m_name; }
    const wxString& getDescription() const { return m_description; }
    const Array<wxString>& getWords() const { return m_words; }

private:
    wxString m_name;
    wxString m_description;
    Array<wxString> m_words;
};

// The process-wide registry of item factories, keyed by the window (page) that
// registered them. GUI thread only.
class vnControlBarManager
{
public:
    // Asks the user for an item kind (the add dialog); an empty name for none.
    using ChooserFn = std::function<wxString(wxWindow* parent)>;

    static vnControlBarManager* inst();

    // Ignored when a factory of the same name is registered already.
    void addCreator(wxWindow* key, SmartPointer<vnControlBarItemCreator> creator);
    // The first factory of that name makes the item; null when none bears it.
    vnControlBarItem* createItem(const wxString& name, wxWindow* parent);
    bool removeCreators(wxWindow* key);
    // In registration order.
    Array<wxString> getCreatorList();
    Array<wxString> getCreatorListDesc();

    // The add dialog lives with the application shell, above this library; the shell
    // installs it here (vnControlBarAddDialog::install). Returns the one it replaces.
    static ChooserFn setChooser(ChooserFn chooser);
    // The installed chooser's answer; empty when none is installed.
    static wxString choose(wxWindow* parent);

private:
    struct Registration
    {
        wxWindow* key = nullptr;
        SmartPointer<vnControlBarItemCreator> creator;
    };
    Array<Registration> m_registrations;
};
