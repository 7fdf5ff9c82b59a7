/*
 * Copies out the field names recorded for a database table, holding their lock; an unrecorded
 * table gives an empty list.
 */
#include "Database/Stats/StatManagerInternal.h"

Array<wxString> StatManager::getDatabaseTableFields(const wxString& table) const
{
    Array<wxString> fields;
    std::lock_guard<std::mutex> lock(m_tableFieldsLock);
    const auto found = m_tableFields.find(table);
    if (found != m_tableFields.end())
        for (const wxString& field : found->second)
            fields.add(field);
    return fields;
}
