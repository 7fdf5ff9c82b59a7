#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class WindowDialog;
class wxWindow;

// What the report editor's dialogs share: the way they are shown (a runner that tests
// replace to answer for the user without a modal loop) and the program's message box
// with the standard button labels. GUI thread only.
namespace ReportEditorDialogs
{
// Shows the dialog and returns its result. With no runner installed the dialog runs
// modally; an installed runner gets the dialog instead and answers for it.
using RunFn = std::function<int(WindowDialog& dialog)>;
RunFn setRunner(RunFn runner);
int run(WindowDialog& dialog);
// Whether a runner is installed (the dialog's own end handling is then not run).
bool hasRunner();

// The program's message box with the labels "&OK", "&Cancel", "&Yes" and "&No", no
// countdown; the opt-out only when asked for.
int message(const wxString& text, const wxString& caption, int style, const wxWindow* parent,
            bool allowOptOut = false);

// A copy of the list in a body of its own (copies of an Array share their items).
template <typename T>
Array<T> copyOf(const Array<T>& list)
{
    Array<T> copy;
    for (const T& item : list)
        copy.add(item);
    return copy;
}
} // namespace ReportEditorDialogs
