#pragma once

#include <wx/panel.h>

class WindowFrame;

// The base of every panel of the main program that takes part in closing: pages, reports,
// embedded editors. A panel inside the main window signs in with the main window's
// registry when it is made and out when it is destroyed; the main window then asks it
// (canClose) before it closes and lets it finish its work (postProcess) when it does. A
// panel inside a WindowFrame signs in with that frame instead, likewise in and out.
class WindowBase : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    WindowBase(const wxString& name, wxWindow* parent, int id = wxID_ANY, long style = wxTAB_TRAVERSAL);
    ~WindowBase() override;

    // Whether the window may close. A window that refuses returns false and may fill
    // the message and the caption that tell the user why.
    virtual bool canClose(wxString& message, wxString& caption);
    // Finishes the window's work when its top-level window closes (saving settings).
    virtual void postProcess();

    // This window or its nearest top-level ancestor; null when there is none.
    wxWindow* getTopLevelWindow();

    const wxString& getWindowName() const { return m_name; }

    // Whether the main window asks canClose before it closes.
    bool queryOnClose = true;
    // Whether the main window (or the frame that monitors this window) calls postProcess
    // when it closes.
    bool postProcessOnClose = true;

private:
    friend class WindowFrame;
    wxString m_name;
    // The frame that monitors this panel; the frame clears it when it goes first.
    WindowFrame* m_frame = nullptr;
};
