#include "Database/Query/QueryManager.h"

wxString QueryManager::buildQuery(const wxString&)
{
    return wxString();
}
