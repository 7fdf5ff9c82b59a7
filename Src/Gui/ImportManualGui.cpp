/*
 * Fills two service hooks of the main window with functions that read the manual import's running
 * value and status afresh at each call.
 */
#include "Gui/ImportManualGui.h"

#include <atomic>

#include "Gui/WindowMain.h"
#include "Import/ImportManual.h"

void ImportManualGui::install()
{
    WindowMain::Services& services = WindowMain::services();
    services.manualImportRunning = []() {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return ImportManual::m_inst.running.load() != 0;
    };
    services.manualImportStatus = []() { return ImportManual::sm_status.load(); };
}
