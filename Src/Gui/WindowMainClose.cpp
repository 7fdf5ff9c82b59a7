// The main window's close sequence: the import is stopped (or the close refused
// while it stops), every registered page, dialog and frame may refuse; then,
// once, the message boxes are switched off, the geometry saved and every window
// finished and closed.
#include <mutex>

#include <wx/utils.h>

#include "Core/Settings/GuiOptions.h"
#include "Apps/AppHost.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Log.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/WindowBase.h"
#include "Gui/WindowDialog.h"
#include "Gui/WindowFrame.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainInternal.h"
#include "Gui/Icm/OppModelEditor.h"

using namespace WindowMainInternal;

namespace
{
// Shared by refused and by the import block in winClose. The box has an OK button only, because
// the close has already been refused by then and there is nothing left to choose.
const int kRefusalStyle = wxOK | wxICON_EXCLAMATION;

// Tells the user why the close was refused (nothing but the log line for an
// empty message) and logs the blocker.
void refused(WindowMain* window, const wxString& kind, const wxString& name, const wxString& message,
             const wxString& caption)
{
    logMessage(kComponent, kind + " '" + name + "' blocked close.");
    if (!message.empty())
        messageBox(message, caption, kRefusalStyle, window);
}
} // namespace

// Works in two halves. Up to the exchange of m_closing each check may veto and return, and the
// window stays usable; the one lasting effect so far can be a stopped import. After the exchange
// there is no way back: the steps tear the program's windows down in a fixed order and end in
// Destroy.
void WindowMain::winClose(wxCloseEvent& event)
{
    // A window that never finished its start is destroyed at once: nobody is asked, no geometry is
    // stored and m_closing stays false.
    if (!m_initialised)
    {
        Destroy();
        return;
    }
    logMessage(kComponent, "Main Window Close: Start");
    const Services& installed = services();

    // Starting, running and stopping (1, 2 and 3) all count as importing here, so a second close
    // attempt during a slow stop comes through this block again.
    if (autoImportState() != 0)
    {
        wxBusyCursor busy;
        // Stays true when the prompt is switched off in the options: the import is then stopped
        // without asking.
        bool stop = true;
        // A close that cannot be refused asks nothing: every box answers Cancel
        // then.
        if (ImportOptions::promptOnCloseDuringAutoImport())
        {
            stop = event.CanVeto() && messageBox("Velvane is currently importing.\n\nWould you like to "
                                                 "stop the import and close Velvane?",
                                                 "Importing", wxYES_NO | wxICON_EXCLAMATION, this) == wxYES;
        }
        if (stop)
        {
            // The shutdown returns once the import has stopped, so the state read again further
            // down is normally 0. The busy cursor covers this wait.
            if (installed.autoImportShutdown)
                installed.autoImportShutdown();
            else
                logNotAvailable("Automatic import shutdown");
        }
        else if (event.CanVeto())
        {
            // The user chose to keep importing. The veto must be set before returning, or the
            // caller of Close would take the window as closed.
            event.Veto();
            return;
        }
    }

    if (event.CanVeto())
    {
        // The state is read afresh, after the shutdown above. A value other than 0 now means that
        // the import has still not ended, for example because no shutdown function is installed.
        // With a progress code of 4 and no tournament detection the log gets "Blocked: Import
        // [4]".
        if (autoImportState() != 0)
        {
            logMessage(kComponent, "Auto-import blocked close.");
            const int progress = installed.autoImportStopProgress ? installed.autoImportStopProgress() : 0;
            const bool tourneyDetect =
                installed.autoImportStoppingTourneyDetect && installed.autoImportStoppingTourneyDetect();
            wxString message;
            wxString text;
            if (tourneyDetect)
            {
                message = "Please wait for Tournament Detect to finish processing "
                          "tournaments before closing Velvane.";
                text = wxString::Format("Blocked: Tournament Detect [%d]", progress);
            }
            else
            {
                message = "Please wait for Get Hands While Playing to stop before "
                          "closing Velvane.";
                text = wxString::Format("Blocked: Import [%d]", progress);
            }
            logMessage(kComponent, text);
            messageBox(message, "Playing Poker", kRefusalStyle, this);
            event.Veto();
            return;
        }

        // Held while all the windows are asked, so that other threads taking this lock cannot
        // change the registry in between. The mutex is recursive, so a canClose that reaches the
        // registry on this thread does not block itself.
        std::lock_guard<std::recursive_mutex> lock(getRegistryLock());
        const Array<WindowBase*> windows = getWindows();
        for (int i = 0; i < windows.getCount(); ++i)
        {
            WindowBase* window = windows[i];
            // Pages are asked only if they set queryOnClose; dialogs and frames below are asked in
            // every case.
            if (!window->queryOnClose)
                continue;
            wxString message;
            wxString caption;
            // A refusing window fills in message and caption itself. The first refusal ends the
            // round, so the user sees one box at most and later windows are not asked.
            if (!window->canClose(message, caption))
            {
                refused(this, "Page", window->getWindowName(), message, caption);
                event.Veto();
                return;
            }
        }
        const Array<WindowDialog*> dialogs = getDialogs();
        for (int i = 0; i < dialogs.getCount(); ++i)
        {
            wxString message;
            wxString caption;
            if (!dialogs[i]->canClose(message, caption))
            {
                refused(this, "Dialog", dialogs[i]->GetTitle(), message, caption);
                event.Veto();
                return;
            }
        }
        const Array<WindowFrame*> frames = getFrames();
        for (int i = 0; i < frames.getCount(); ++i)
        {
            wxString message;
            wxString caption;
            if (!frames[i]->canClose(message, caption))
            {
                refused(this, "Frame", frames[i]->GetTitle(), message, caption);
                event.Veto();
                return;
            }
        }
    }
    else
    {
        logMessage(kComponent, "Main Window Close: Close is not Blockable");
    }

    // The steps below run once.
    if (m_closing.exchange(true))
        return;

    // Ended by the destructor.
    wxBeginBusyCursor();
    setMainWindowClosing();

    // Has to come before Hide: saveGeometry stores a position and size only while the window is
    // shown.
    saveGeometry();

    logMessage(kComponent, "Shutdown API communication");
    vnApiAppHost::inst()->shutdown();
    Hide();
    wdICMOppModelEditor::destroy();

    {
        std::lock_guard<std::recursive_mutex> lock(getRegistryLock());
        logMessage(kComponent, "Main Window Close: Pages");
        // Read again after each call: finishing a page may close others.
        for (int i = 0;; ++i)
        {
            const Array<WindowBase*> windows = getWindows();
            if (i >= windows.getCount())
                break;
            if (windows[i]->postProcessOnClose)
                windows[i]->postProcess();
        }

        logMessage(kComponent, "Main Window Close: Dialogs");
        // Runs backwards, so that a dialog leaving the registry does not shift those still to be
        // closed.
        for (int i = getDialogs().getCount() - 1; i >= 0; --i)
        {
            const Array<WindowDialog*> dialogs = getDialogs();
            // Closing one dialog can take others with it. With three dialogs, if closing number 2
            // also removes number 1, the count is 1 when i is 1, the pass is skipped, and i = 0
            // closes the last one.
            if (i >= dialogs.getCount())
                continue;
            WindowDialog* dialog = dialogs[i];
            // A modal dialog has to leave its own event loop with a result, so that the code
            // waiting in ShowModal continues as if the user had cancelled. The result of Close is
            // not used for the others: a refusal no longer holds up the main window.
            if (dialog->IsModal())
                dialog->closeModal(wxID_CANCEL);
            else
                dialog->Close(false);
        }

        logMessage(kComponent, "Main Window Close: Frames");
        for (int i = getFrames().getCount() - 1; i >= 0; --i)
        {
            const Array<WindowFrame*> frames = getFrames();
            if (i >= frames.getCount())
                continue;
            frames[i]->Close(false);
        }
    }

    if (m_rootBar)
        m_rootBar->saveSettings();
    // Destroy defers the deletion of a top-level window, so signals could still arrive in the
    // meantime; without their slots they no longer reach this window.
    m_slots.disconnectAll();
    Destroy();
    logMessage(kComponent, "Main Window Close: End");
}

// A maximised window stores only its flag, which keeps the last normal bounds for a later restore:
// after 1200 x 800 was saved, closing maximised leaves 1200 x 800 in place and sets the flag to
// true. A window that is hidden or iconized, and not maximised, stores nothing.
void WindowMain::saveGeometry()
{
    if (!IsMaximized() && !IsIconized() && IsShown())
    {
        const wxPoint position = GetPosition();
        const wxSize size = GetSize();
        GuiOptions::setWindowPosition("Main", position.x, position.y);
        GuiOptions::setWindowSize("Main", size.x, size.y);
        GuiOptions::setWindowMaximized("Main", false);
    }
    else if (IsMaximized())
    {
        GuiOptions::setWindowMaximized("Main", true);
    }
}
