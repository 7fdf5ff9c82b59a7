/*
 * Fills the core's four user-interface callbacks with lambdas that open this program's windows.
 * The lambdas capture nothing, so whatever they need comes from the call's arguments or is looked
 * up when they run.
 */
#include "Gui/GuiCoreHooks.h"

#include <memory>

#include <wx/defs.h>

#include "Gui/Controls/vnNotifier.h"
#include "Core/CoreHooks.h"
#include "Core/MessageBox.h"
#include "Gui/WindowDialogMessage.h"
#include "Gui/WindowRegistry.h"

void GuiCoreHooks::install()
{
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest& request) {
        // Destroyed at once rather than at idle time, so that an opt-out ticked in this
        // box counts for the very next call.
        std::unique_ptr<WindowDialogMessage> dialog = std::make_unique<WindowDialogMessage>(
            request.parent, request.message, request.caption, request.style, request.allowOptOut, request.timeout,
            request.okCaption, request.cancelCaption, request.yesCaption, request.noCaption);
        return dialog->ShowModal();
    });
    // wxYES_NO is two bits, so the test holds when either is set: a yes/no box passes wxNO, any
    // other passes wxOK.
    CoreHooks::setMessageBox([](const wxString& text, const wxString& caption, int style) {
        return wxMessageBoxVN3(text, caption, style, nullptr, false, (style & wxYES_NO) ? wxNO : wxOK, 0, "&OK",
                               "&Cancel", "&Yes", "&No");
    });
    // Looked up at each call, so install may run before the main window exists.
    CoreHooks::setMainWindow([]() -> wxWindow* { return WindowRegistry::getMainWindow(); });
    CoreHooks::setNotifier(
        [](wxWindow* topLevel, int id, const wxString& html, int displayMs, int placement, int value) {
            new vnNotifier(topLevel, id, html, displayMs, placement, value);
        });
}
