#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnSaveControl.h"

class wxBoxSizer;
class wxStaticText;
class vnButtonBarButton;
class vnImageButton;

// Queued to a bar by show(); the bar shows its buttons and active page when it arrives.
wxDECLARE_EVENT(vnEVT_BUTTONBAR_SHOW, wxCommandEvent);
// Queued to the top-level bar after every page switch (the bar as client data): repaints
// the painted controls of the tree once the switch has settled.
wxDECLARE_EVENT(vnEVT_BUTTONBAR_REFRESH, wxCommandEvent);

// An event handler attached to a page of a bar (setPageHandler): it is offered the events
// that reach the top-level bar while its page is active. Callers derive from it and add
// their own event tables.
class vnButtonBarHandler : public wxEvtHandler
{
    wxDECLARE_DYNAMIC_CLASS(vnButtonBarHandler);
    wxDECLARE_EVENT_TABLE();

public:
    vnButtonBarHandler();
    ~vnButtonBarHandler() override;
};

// The tabbed page container of the program's windows: a row of toggle buttons above a
// page area, each button showing one page window. Bars nest: a bar created inside a page
// of another bar becomes that page's sub-bar, and its buttons join the outer bar's row,
// 20 pixels to their right (a sub-bar with a single button shows no row). The bar keeps
// its active page under the key "ActivePage" of its name's section in the GUI settings,
// announces the user's selections through sigPageSelected, offers events to the active
// page's handler, scrolls its row with two arrows when it does not fit, and can mirror
// another bar's selection.
//
// A bar starts empty; pages are added (the first becomes active but stays hidden), then
// the owner calls show() or selects a page, and usually loadSettings(); saveSettings()
// when it closes. GUI thread only.
class vnButtonBar : public wxPanel, public vnSaveControl
{
    wxDECLARE_DYNAMIC_CLASS(vnButtonBar);
    wxDECLARE_EVENT_TABLE();

public:
    // The panel that holds one bar's buttons and one option per button. Its owner is
    // always the top-level bar; it is made by the bar only.
    class Buttons : public wxPanel
    {
        wxDECLARE_DYNAMIC_CLASS(Buttons);
        wxDECLARE_EVENT_TABLE();

    public:
        struct Option
        {
            vnButtonBarButton* button = nullptr;
            wxString title;
            wxWindow* page = nullptr;
            wxBitmap icon;
            bool selected = false;
            bool shown = true;
        };

        Buttons();
        Buttons(wxWindow* parent, vnButtonBar* owner);
        ~Buttons() override;

        void addOption(const wxString& title, wxWindow* page, const wxBitmap& icon, bool select);
        bool showOption(wxWindow* page, bool show);
        // Drops the option of a page that is being destroyed, with its button.
        void removeOption(wxWindow* page);
        // Selects the option at the index, deselects the others and has the owning bar
        // switch to its page.
        void toggle(int index, bool notify);
        wxString getActiveButtonName() const;

        int getCount() const { return m_options.getCount(); }
        Option& getOption(int index) { return m_options[index]; }
        // The index of the option of the page, or -1.
        int findOption(wxWindow* page) const;
        int getShownCount() const;
        wxBoxSizer* getSizer() const { return m_sizer; }

    private:
        void btnToggle(wxCommandEvent& event);

        vnButtonBar* m_owner = nullptr;
        wxBoxSizer* m_sizer = nullptr;
        Array<Option> m_options;
    };

    struct Page
    {
        wxString title;
        wxWindow* page = nullptr;
        bool active = false;
        bool enabled = true;
        wxBitmap icon;
        vnButtonBar* nestedBar = nullptr;
        vnButtonBarHandler* handler = nullptr;
        // Weak: the focused window may be destroyed before its page comes back.
        wxWeakRef<wxWindow> savedFocus;
    };

    vnButtonBar();
    vnButtonBar(wxWindow* parent, wxWindowID id, const wxString& name, bool standalone = false,
                int rowFlags = wxEXPAND, int panelFlags = wxALIGN_CENTER_VERTICAL,
                bool stretchAfterButtons = false, bool alwaysRememberFocus = false);
    ~vnButtonBar() override;

    // Page management. The page is reparented to the top-level bar (toTopLevel) or to
    // this bar when needed, hidden, and gets a button.
    wxWindow* addPage(const wxString& title, wxWindow* page, bool toTopLevel = true);
    wxWindow* addPageWithIcon(const wxString& title, wxWindow* page, const wxBitmap& icon, bool toTopLevel = true);
    // The bar owns the handler from then on. Only this bar's own pages are searched.
    void setPageHandler(wxWindow* page, vnButtonBarHandler* handler);
    // Extra controls in the button row (placed by showButtons).
    void addControlToEnd(wxWindow* control);
    void rightAlignControls(bool on);
    void addControlsToFront(bool on);
    // The button row stays hidden; the page area starts at the top.
    void hideButtonsFromView();
    void setMinButtonWidth(int width);
    // The two bars select each other's pages by title from now on.
    void mirror(vnButtonBar* other);
    // Queues the bar's showing (vnEVT_BUTTONBAR_SHOW).
    void show();

    // Selection and queries. Searches by page or title descend into nested bars,
    // depth-first in page order; titles compare exactly.
    bool selectPage(wxWindow* page);
    bool selectPageByTitle(const wxString& title, bool notify);
    bool showPage(wxWindow* page, bool show);
    bool enablePage(wxWindow* page, bool enable);
    bool enablePageByTitle(const wxString& title, bool enable);
    // The active title of the deepest nested bar.
    wxString getActivePageTitle();
    wxString getActiveButtonName();
    vnButtonBar* getTopLevelButtonBar();
    // The bar that holds the window (or an ancestor of it) as a page; null for a null
    // window or one outside any bar.
    static vnButtonBar* getWindowButtonBar(wxWindow* window);
    // Whether the window or a descendant has the vertical-scroll-bar style.
    static bool needsSetFocus(wxWindow* window);

    // Display.
    void showButtons(bool showPages);
    void hideButtons();

    void saveSettings() override;
    void loadSettings() override;

    // Offers the event to the active page: its nested bar, then its handler.
    bool processEvent(wxEvent& event);

    // The core of selection: switches this bar (or the nested bar that holds the page)
    // to the page. False when no bar of this tree holds it.
    bool pageSelected(wxWindow* page, bool notify);
    void setPageArea(const wxRect& rect);
    void doWinSize();

    // Emitted by the bar that holds the page, for selections made by clicking a button:
    // (window id of the bar, page title).
    Signal_2<int, const wxString&> sigPageSelected;

    // State for owners and tests.
    vnButtonBar* getParentBar() const { return m_parentBar; }
    Buttons* getButtons() const { return m_buttons; }
    int getPageCount() const { return m_pages.getCount(); }
    const Page& getPage(int index) const { return m_pages[index]; }
    int getActiveIndex() const { return m_activeIndex; }
    int getScrollOffset() const { return m_offset; }
    const wxRect& getPageArea() const { return m_pageArea; }
    bool buttonsShown() const { return m_buttonsShown; }
    vnImageButton* getArrow(bool right) const { return right ? m_arrowRight : m_arrowLeft; }
    wxBoxSizer* getRowSizer() const { return m_rowSizer; }

    // The toolkit's layout, then a row that does not fit is laid out at its full
    // minimum width (running past the bar's right edge, where the arrows scroll it in)
    // instead of being squeezed.
    bool Layout() override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void winSize(wxSizeEvent& event);
    void pageDestroyed(wxWindowDestroyEvent& event);
    void btnMoveLeft(wxCommandEvent& event);
    void btnMoveRight(wxCommandEvent& event);
    void showEvent(wxCommandEvent& event);
    void fixRefreshEvent(wxCommandEvent& event);

    // Shifts the row by the scroll offset (left: after a left-arrow click).
    void reposition(bool left);
    // Marks the option of the page selected and toggles to it; suppressed when not
    // notify. For selectPageByTitle.
    bool selectOptionOf(wxWindow* page, bool notify);
    void layoutTopLevel();

    Buttons* m_buttons = nullptr;
    vnButtonBar* m_parentBar = nullptr;
    wxBoxSizer* m_rowSizer = nullptr;
    wxBoxSizer* m_arrowSizer = nullptr;
    vnImageButton* m_arrowLeft = nullptr;
    vnImageButton* m_arrowRight = nullptr;
    int m_offset = 0;
    int m_panelFlags = 0;
    Array<Page> m_pages;
    Array<wxWindow*> m_controls;
    int m_activeIndex = -1;
    bool m_suppress = false;
    bool m_buttonsShown = false;
    wxStaticText* m_spacerText = nullptr;
    bool m_hiddenRow = false;
    int m_controlFlags = wxLEFT | wxALIGN_CENTER_VERTICAL;
    bool m_front = false;
    vnButtonBar* m_mirror = nullptr;
    wxRect m_pageArea;
    bool m_alwaysRememberFocus = false;
};
