/*
 * Gives StatManager a text-input hook that opens a dialog; the main window is looked up at each
 * question, not at install.
 */
#include "Gui/StatConversionPrompts.h"

#include "Core/CoreHooks.h"
#include "Database/Stats/StatManager.h"
#include "Gui/WindowDialogUserInput.h"

void StatConversionPrompts::install()
{
    StatManager::setTextInputHook([](const wxString& prompt, const wxString& caption, const wxString& defaultText) {
        return vnGetTextFromUser(prompt, caption, defaultText, CoreHooks::mainWindow());
    });
}
