#pragma once

#include <wx/frame.h>

#include "Core/Array.h"

class WindowBase;

// The base of the program's free-standing, non-modal windows (hand replayer, HUD editor,
// calculators ...). A frame logs its opening and closing, signs in with the main window
// while it exists, handles OK and Cancel through overridable hooks, lets the derived
// frame refuse or confirm closing, has the page windows inside it finish their work when
// it closes, and saves and restores its geometry under a key of the derived frame's
// choosing. GUI thread only.
class WindowFrame : public wxFrame
{
    wxDECLARE_DYNAMIC_CLASS(WindowFrame);
    wxDECLARE_EVENT_TABLE();

public:
    WindowFrame();
    WindowFrame(const wxString& title, bool resizable, bool noTaskbar, wxWindow* parent, bool floatOnParent);
    ~WindowFrame() override;

    // Whether the frame may close now; a refusal may fill the message and caption of the
    // warning the user then sees.
    virtual bool canClose(wxString& message, wxString& caption);
    virtual void postProcess();
    virtual void winShow(wxShowEvent& event);
    virtual bool permitOkay();
    virtual bool permitCancel();
    virtual void processOkay();
    virtual void processCancel();

    // Resizes the frame and keeps its position.
    using wxFrame::SetSize;
    void SetSize(int width, int height);

    // A page window made inside the frame signs in here (WindowBase does it); it signs
    // out when it is destroyed, so the frame never reaches a page that is gone.
    void monitorWindow(WindowBase* window);
    void forgetWindow(WindowBase* window);

    void loadWindowPosition(const wxString& key);
    void saveWindowPosition(const wxString& key);

    // -1 while undecided, wxID_OK (5100) after OK, wxID_CANCEL (5101) after Cancel.
    int getResultCode() const { return m_resultCode; }
    const Array<WindowBase*>& getMonitoredWindows() const { return m_windows; }
    // The low 32 bits of the address, as the log lines print it.
    unsigned getLogId() const;

private:
    void winClose(wxCloseEvent& event);
    void btnOkay(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event);
    void onShow(wxShowEvent& event);

    wxString m_title;
    Array<WindowBase*> m_windows;
    int m_resultCode = -1;
};
