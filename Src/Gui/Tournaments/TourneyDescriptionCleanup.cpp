/*
 * Deletes the table types that no tournament summary refers to and words the outcome for the user.
 * removeUnused reads the used ids, then walks the cached types and deletes those not among them,
 * one statement each. resultText turns its count into a message.
 */
#include "Gui/Tournaments/TourneyDescriptionCleanup.h"

#include <set>

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/vnSQL.h"

namespace TourneyDescriptionCleanup
{
int removeUnused(SmartPointer<Connection>& connection)
{
    wxStringArray usedTexts;
    // The join yields only types that at least one summary uses.
    const wxString status = vnSQL::selectStringArr(
        "SELECT tourney_table_type.id_table_type, count(tourney_summary.id_table_type = "
        "tourney_table_type.id_table_type) FROM tourney_table_type, tourney_summary WHERE "
        "tourney_summary.id_table_type = tourney_table_type.id_table_type GROUP BY tourney_table_type.id_table_type "
        "ORDER BY id_table_type ASC",
        usedTexts, connection);
    // A failed read must stop here, since an empty set would make every type look unused. "No
    // Results" is different: no type is in use, so all cached types are tried.
    if (!status.empty() && status != "No Results")
        return -1;
    std::set<long> used;
    for (int i = 0; i < usedTexts.getCount(); ++i)
    {
        long id = 0;
        if (usedTexts[i].ToLong(&id))
            used.insert(id);
    }

    int removed = 0;
    const Array<int> types = LookupManager::sm_inst.getTableTypes();
    for (int i = 0; i < types.getCount(); ++i)
    {
        const int id = types[i];
        if (used.count(id))
            continue;
        // Deleted first: a row the server keeps stays in the cache and is not counted.
        SmartPointer<ResultSet> result =
            vnSQL::exe(wxString::Format("DELETE FROM ONLY tourney_table_type WHERE id_table_type = %d", id), connection);
        if (!result)
        {
            logMessage("wdTourneyResults", wxString::Format("Unable to remove unused description %d", id));
            continue;
        }
        LookupManager::sm_inst.removeTableType(id);
        ++removed;
    }
    return removed;
}

wxString resultText(int removed)
{
    // Covers the -1 of a failed read as well as 0.
    if (removed <= 0)
        return "No descriptions removed.";
    return wxString::Format("%d unused description%s removed.", removed, removed >= 2 ? "s" : "");
}
} // namespace TourneyDescriptionCleanup
