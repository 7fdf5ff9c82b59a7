/*
 * Fills the service hooks of both imports with lambdas that forward to NotesManager: the manual
 * hooks always pass false, while the automatic start hook passes on the flag it is given.
 */
#include "Gui/Notes/JotwellServices.h"

#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Notes/NotesManager.h"

void JotwellServices::install()
{
    ImportAuto::Services& automatic = ImportAuto::services();
    automatic.notesStart = [](bool independent) { NotesManager::m_inst.startThread(independent); };
    automatic.notesPossiblyStop = []() { NotesManager::m_inst.possiblyStopThread(); };
    ImportManual::Services& manual = ImportManual::services();
    manual.stopNotes = []() { NotesManager::m_inst.stopThread(false); };
    manual.startNotes = []() { NotesManager::m_inst.startThread(false); };
}
