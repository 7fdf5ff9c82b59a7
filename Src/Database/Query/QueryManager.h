#pragma once

#include <wx/string.h>

// The keeper of the program's shared queries. For now it only offers the conversion of a
// report definition given as text into a query definition.
class QueryManager
{
public:
    QueryManager() = delete;

    // The query definition of a report definition text. Report definitions given as text
    // are not converted yet: every text gives the empty text, which the query parser then
    // rejects as a document it cannot load.
    static wxString buildQuery(const wxString& reportDefinition);
};
