#include "Core/CoreHooks.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <wx/defs.h>
#include <wx/utils.h>

#include "Core/FileFunctions.h"

namespace
{
std::mutex g_hookLock;
CoreHooks::MessageBoxFn g_messageBox;
CoreHooks::ExitFn g_exit;
CoreHooks::MessageDialogFn g_messageDialog;
CoreHooks::ShellClosingFn g_shellClosing;
CoreHooks::MainWindowFn g_mainWindow;
CoreHooks::NotifierFn g_notifier;
CoreHooks::OpenUrlFn g_openUrl;

template <typename Fn>
Fn exchangeHook(Fn& slot, Fn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, slot);
    return fn;
}

// A copy of the hook, so that it runs outside the lock (hooks may show modal dialogs).
template <typename Fn>
Fn currentHook(const Fn& slot)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    return slot;
}
}

CoreHooks::MessageBoxFn CoreHooks::setMessageBox(MessageBoxFn fn)
{
    return exchangeHook(g_messageBox, std::move(fn));
}

CoreHooks::ExitFn CoreHooks::setExit(ExitFn fn)
{
    return exchangeHook(g_exit, std::move(fn));
}

CoreHooks::MessageDialogFn CoreHooks::setMessageDialog(MessageDialogFn fn)
{
    return exchangeHook(g_messageDialog, std::move(fn));
}

CoreHooks::ShellClosingFn CoreHooks::setShellClosing(ShellClosingFn fn)
{
    return exchangeHook(g_shellClosing, std::move(fn));
}

CoreHooks::MainWindowFn CoreHooks::setMainWindow(MainWindowFn fn)
{
    return exchangeHook(g_mainWindow, std::move(fn));
}

CoreHooks::NotifierFn CoreHooks::setNotifier(NotifierFn fn)
{
    return exchangeHook(g_notifier, std::move(fn));
}

CoreHooks::OpenUrlFn CoreHooks::setOpenUrl(OpenUrlFn fn)
{
    return exchangeHook(g_openUrl, std::move(fn));
}

int CoreHooks::messageBox(const wxString& text, const wxString& caption, int style)
{
    if (MessageBoxFn fn = currentHook(g_messageBox))
        return fn(text, caption, style);
    // No user interface yet: the text goes to standard error and the box counts as answered.
    std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(), text.utf8_str().data());
    return (style & wxYES_NO) ? wxNO : wxOK;
}

void CoreHooks::exitProgram(int status)
{
    if (ExitFn fn = currentHook(g_exit))
        fn(status);
    else
        std::_Exit(status);
}

int CoreHooks::showMessageDialog(const MessageDialogRequest& request)
{
    if (MessageDialogFn fn = currentHook(g_messageDialog))
        return fn(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.utf8_str().data(), request.message.utf8_str().data());
    if (request.style & wxCANCEL)
        return wxCANCEL;
    if (request.style & (wxYES | wxNO))
        return wxNO;
    return wxOK;
}

bool CoreHooks::isShellClosing()
{
    ShellClosingFn fn = currentHook(g_shellClosing);
    return fn && fn();
}

wxWindow* CoreHooks::mainWindow()
{
    MainWindowFn fn = currentHook(g_mainWindow);
    return fn ? fn() : nullptr;
}

void CoreHooks::showNotifier(wxWindow* topLevel, int id, const wxString& html, int displayMs, int placement,
                             int value)
{
    if (NotifierFn fn = currentHook(g_notifier))
        fn(topLevel, id, html, displayMs, placement, value);
}

bool CoreHooks::openUrl(const wxString& url)
{
    if (OpenUrlFn fn = currentHook(g_openUrl))
        return fn(url);
    return vnxOpenWithDesktop(url, "link");
}
