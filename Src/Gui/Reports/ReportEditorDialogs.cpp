/*
 * Routes the report editor's dialogs through one replaceable function, so that run either asks the
 * installed runner or falls back to a modal loop.
 */
#include "Gui/Reports/ReportEditorDialogs.h"

#include "Core/MessageBox.h"
#include "Gui/WindowDialog.h"

namespace
{
ReportEditorDialogs::RunFn& runner()
{
    // Created on first use, so setRunner works even during another file's static initialisation;
    // an empty function means no runner.
    static ReportEditorDialogs::RunFn fn;
    return fn;
}
} // namespace

ReportEditorDialogs::RunFn ReportEditorDialogs::setRunner(RunFn fn)
{
    RunFn previous = runner();
    runner() = std::move(fn);
    return previous;
}

bool ReportEditorDialogs::hasRunner()
{
    return static_cast<bool>(runner());
}

int ReportEditorDialogs::run(WindowDialog& dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.ShowModal();
}

int ReportEditorDialogs::message(const wxString& text, const wxString& caption, int style, const wxWindow* parent,
                                 bool allowOptOut)
{
    return wxMessageBoxVN3(text, caption, style, parent, allowOptOut, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}
