#include "Core/CoreHooks.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <wx/defs.h>

namespace
{
std::mutex g_hookLock;
CoreHooks::MessageBoxFn g_messageBox;
CoreHooks::ExitFn g_exit;
}

CoreHooks::MessageBoxFn CoreHooks::setMessageBox(MessageBoxFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, g_messageBox);
    return fn;
}

CoreHooks::ExitFn CoreHooks::setExit(ExitFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, g_exit);
    return fn;
}

int CoreHooks::messageBox(const wxString& text, const wxString& caption, int style)
{
    MessageBoxFn fn;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        fn = g_messageBox;
    }
    if (fn)
        return fn(text, caption, style);
    // No user interface yet: the text goes to standard error and the box counts as answered.
    std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(), text.utf8_str().data());
    return (style & wxYES_NO) ? wxNO : wxOK;
}

void CoreHooks::exitProgram(int status)
{
    ExitFn fn;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        fn = g_exit;
    }
    if (fn)
        fn(status);
    else
        std::_Exit(status);
}
