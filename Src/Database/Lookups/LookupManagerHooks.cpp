// The lookup manager's place in the database layer's hooks.
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/Lookups/LookupManager.h"

// Connects the database layer to the single manager instance through callbacks, so that layer can
// list sites, trigger a load and report changed lookups without holding the manager itself. A
// reported change is passed on as the matching signal with the changed id; the caches are not
// altered here.
void LookupManager::installHooks()
{
    ConnectionManager::setSiteListHook([]() {
        LookupManager& lookups = sm_inst;
        Array<ConnectionManager::site_info> sites;
        // Ids come in the order the sites were added, and each is then resolved to its
        // abbreviation and name by separate calls.
        for (const int id : lookups.getSites())
            sites.add({id, lookups.getSiteAbbr(id), lookups.getSiteName(id)});
        return sites;
    });
    DataMaintenanceHooks::setLoadLookups([](SmartPointer<Connection> connection) { sm_inst.load(connection); });
    DataMaintenanceHooks::setLookupChanged([](DataMaintenanceHooks::LookupChange change, int id) {
        switch (change)
        {
        case DataMaintenanceHooks::LookupChange::limit:
            sm_inst.m_limitsChanged.emit(id);
            break;
        case DataMaintenanceHooks::LookupChange::blindLevel:
            sm_inst.m_blindsChanged.emit(id);
            break;
        case DataMaintenanceHooks::LookupChange::tableType:
            sm_inst.m_tableTypesChanged.emit(id);
            break;
        }
    });
}
