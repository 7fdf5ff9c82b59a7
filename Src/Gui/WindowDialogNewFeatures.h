#pragma once

#include "Gui/WindowDialog.h"

class vnHtmlWindowFull;
class wxWebViewEvent;

// The modal dialog showing the web page on what is new in the installed version. The
// main window shows it once per version after the start, and again from the Help menu.
// The page is described by three settings (General/NewFeaturesUrl, NewFeaturesWidth,
// NewFeaturesVersion); "NewFeaturesShown"/<version> of the GUI settings records that it
// was shown, and the size is kept under "DialogNewFeatures.<version>".
//
// After the start the page's server is tried first, off the GUI thread: a page that
// cannot be reached is neither shown nor recorded, so the next start tries again. A page
// that fails to load in the dialog gives way to a short page of our own that says so,
// never the engine's error text. GUI thread only, but for `reachable`.
class WindowDialogNewFeatures : public WindowDialog
{
public:
    // The description of the page, read afresh at every call.
    struct Description
    {
        wxString address;
        int width = 0;
        int version = 0;
    };
    static Description description();

    // Shows the dialog modally, always.
    static void display();
    // Shows it modally once per version, and never for an incomplete description or a
    // page that cannot be reached; returns at once (the page is tried on a thread of its
    // own and shown when the answer is back on the GUI thread).
    static void displayIfNew();
    // Whether the page can be reached: a file address names a file that exists, a web
    // address's server (or the proxy of the settings) takes a connection within a few
    // seconds. False with the reason. Any thread.
    static bool reachable(const wxString& address, wxString& reason);
    // What the dialog shows in place of a page that could not be loaded.
    static const char* const unreachablePage;

    WindowDialogNewFeatures(const wxString& address, int width, int version);
    ~WindowDialogNewFeatures() override;

    void postProcess() override;

    vnHtmlWindowFull* getPage() const { return m_page; }
    int getFittedWidth() const { return m_fittedWidth; }
    // Whether the page failed to load and our own page stands in its place.
    bool showsUnreachablePage() const { return m_unreachable; }

private:
    static void run(const Description& description);
    // The probe's answer, on the GUI thread.
    static void showIfReachable(const Description& description, bool reached, const wxString& reason);
    void webError(wxWebViewEvent& event);
    void webLoaded(wxWebViewEvent& event);
    void showUnreachablePage();

    vnHtmlWindowFull* m_page = nullptr;
    int m_version = 0;
    int m_fittedWidth = 0;
    bool m_unreachable = false;
};
