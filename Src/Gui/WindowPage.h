#pragma once

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnControlBar.h"
#include "Gui/WindowBase.h"

class vnResizer;
class WindowPage;

// The base of the main window's pages (import, reports, graphs, the Community
// page). A page may carry a collapsible control bar on its left, split from its
// content by a draggable sash, and builds its content only when it is first
// painted, behind a "Loading, please wait..." window, so that the main window
// starts without building every report. Pages of one kind may share their bar's
// state ("WP-00-Shared"): showing or hiding the bar or moving the sash on one
// does the same on the others, and the last one to close stores it.
//
// Until the content exists both close flags of the base are off: the main
// window neither asks nor finishes a page that was never built. GUI thread
// only.
class WindowPage : public WindowBase
{
    wxDECLARE_EVENT_TABLE();

public:
    // The settings key of shared pages.
    static const wxString sharedKey;

    // The control-bar item names are for the derived page (loadControlBarItems);
    // the shared flag counts only with a control bar.
    WindowPage(const wxString& name, wxWindow* parent, int id, const Array<wxString>& controlBarItems, bool shared,
               bool withControlBar);
    ~WindowPage() override;

    // The page's content, made with the given parent.
    virtual wxWindow* createRightSide(wxWindow* parent) = 0;
    // Fills the control bar. Default: nothing.
    virtual void loadControlBarItems(vnControlBar* bar);
    // Runs once the content exists. Default: nothing.
    virtual void creationComplete();

    // Builds the content now (once).
    void create();
    // create behind the busy window, with the top-level window frozen meanwhile.
    void processCreation();

    // Slot of the splitter's sash-moved signal.
    void sashChanged(int position);
    void winPaint(wxPaintEvent& event);
    void tmrPosChanging(wxTimerEvent& event);

    bool isCreationPending() const { return m_creationPending; }
    const wxString& getSettingsKey() const { return m_settingsKey; }
    vnResizer* getSplitter() const { return m_splitter; }
    vnControlBar* getControlBar() const { return m_controlBar; }
    wxWindow* getContentWindow() const { return m_content; }
    wxTimer& getSashTimer() { return m_sashTimer; }
    // False while the constructor runs: the bar's own start-up state is not
    // passed on to the other shared pages; the page takes theirs instead.
    bool isBuilt() const { return m_built; }

private:
    SlotContainer m_slots;
    wxWindow* m_content = nullptr;
    wxString m_settingsKey;
    vnResizer* m_splitter = nullptr;
    vnControlBar* m_controlBar = nullptr;
    wxTimer m_sashTimer;
    bool m_creationPending = true;
    bool m_built = false;
};

// The control bar of a shared page: every change of its shown state is passed
// on to the other shared pages.
class vnPageControlBar : public vnControlBar
{
public:
    vnPageControlBar(WindowPage* page, wxWindow* parent, wxWindowID id, const wxString& name);
    void showBarChanged() override;

private:
    WindowPage* m_page;
};

// Runs the deferred creation of a page on the GUI thread. The page may be
// destroyed before its turn comes (its bar closed, the main window closing):
// the executor then does nothing.
class WindowPageGuiExecutor : public GuiThreadExecutor
{
public:
    explicit WindowPageGuiExecutor(WindowPage* page);
    void execute() override;

private:
    wxWeakRef<WindowPage> m_page;
};

// Keeps the shared pages in step. One process-wide instance.
class WindowPageManager
{
public:
    static WindowPageManager* inst();

    // The other shared pages take this page's bar state and sash position.
    void updateAllToMatchThis(WindowPage* page);
    // This page takes the state of the other shared pages.
    void updateThisToMatchAll(WindowPage* page);

    void add(WindowPage* page);
    void remove(WindowPage* page);
    const Array<WindowPage*>& getPages() const { return m_pages; }

private:
    Array<WindowPage*> m_pages;
    bool m_updating = false;
};

// The "please wait" window that covers a page while it builds.
class vnBusyInfoFrame : public wxFrame
{
public:
    vnBusyInfoFrame(WindowPage* page, const wxString& message);
};
