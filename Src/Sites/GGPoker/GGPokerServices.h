#pragma once

#include <wx/string.h>

// What the GGPoker reader asks of import control: the import-status log, which the
// program installs at start. Until then a status message goes nowhere.
namespace GGPokerServices
{
// Adds a message of that type to the import-status log.
using StatusMessage = void (*)(int type, const wxString& text);
// Installs the status log (null removes it); returns the previous one.
StatusMessage setStatusMessage(StatusMessage hook);
void statusMessage(int type, const wxString& text);
}
