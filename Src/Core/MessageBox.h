#pragma once

#include <memory>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// Messages and questions to the user, from any thread.

// Shows the program's message dialog and returns the pressed button's bit (wxOK, wxYES,
// wxNO, wxCANCEL; 4 when the countdown ran out, 5101 when a box without Cancel was
// closed). `message` is plain text (line feeds allowed) or a whole HTML page starting
// with "<html>"; `style` holds the toolkit's button and icon bits. With `allowOptOut` the
// box offers "&Don't Show This Message Again"; once the user ticked it for this exact
// text, the call returns `optOutResult` without showing anything. `timeout` seconds
// after which the box answers OK by itself (0: never).
//
// On the GUI thread the dialog runs modally. On another thread the box is handed to the
// GUI thread and the caller waits for the answer; during the start it is queued instead
// and `optOutResult` returns at once. Once the main window is closing or a forced exit
// was requested nothing is shown and the answer is wxCANCEL.
//
// A waiting caller must not hold a lock that the GUI thread needs.
int wxMessageBoxVN3(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
                    bool allowOptOut, int optOutResult, int timeout, const wxString& okCaption,
                    const wxString& cancelCaption, const wxString& yesCaption, const wxString& noCaption);

// Queues a box for the GUI thread without waiting; the answer is not reported. Boxes
// queued before the main window is ready wait until it is.
void wxMessageBoxVN3Async(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
                          bool allowOptOut);

// Shows a self-closing notification popup at an edge of the parent's top-level window
// (null: the main window). `style` is one icon bit, compared exactly (wxICON_ERROR shows
// the text in red at the bottom left); `displayMs` 0 keeps it until the user closes it.
// `placement` is the popup's edge (160: bottom right). From another thread the popup is
// handed to the GUI thread and placed at the bottom right.
void wxMessageNotify(const wxString& message, int style, wxWindow* parent, int displayMs, bool smallIcon,
                     int placement);

// A top-left position at which a window of the given size lies on an active display.
wxPoint wxCheckWindowPosition(wxPoint position, wxSize size);

// Changes the position and size in place so that the window fits the client area of its
// display (or, when it is on none, of the first display, centred there).
void vnAdjustWindow(const wxWindow* window, wxPoint& position, wxSize& size);

// The displays the two functions above look at. The system's displays by default; tests
// install a layout of their own.
struct vnDisplayInfo
{
    wxRect bounds;
    wxRect clientArea; // the bounds less task bars and docks
    bool primary = false;
};

class vnDisplayProvider
{
public:
    virtual ~vnDisplayProvider() = default;
    // The active displays in the order the system lists them.
    virtual std::vector<vnDisplayInfo> getDisplays() const = 0;
    // The index in getDisplays of the display that shows the window, or -1.
    virtual int getDisplayOf(const wxWindow* window) const = 0;
};

// The active displays of the installed provider, at most 32, in the system's order.
std::vector<vnDisplayInfo> vnDisplays();

// Installs a provider (null: back to the system's displays); returns the previous one
// (null for the system's).
std::shared_ptr<vnDisplayProvider> vnSetDisplayProvider(std::shared_ptr<vnDisplayProvider> provider);
