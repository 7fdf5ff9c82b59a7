#pragma once

// Small rules that the query's building, running and reading share.
#include <exception>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Exception.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"

namespace QueryInternal
{
// Lists in the definitions (sort entries, sizes, positions, ignored titles, grouping
// keys) are written with blanks, commas or both between their parts.
inline wxStringArray splitList(const wxString& text)
{
    return wxTokenize(text, " ,", false);
}

// Numeric columns add up, everything else is counted.
inline wxString defaultSummary(int32_t type)
{
    if (type == Query::VALTYPE_INT || type == Query::VALTYPE_BIGINT || type == Query::VALTYPE_FLOAT)
        return "sum";
    return "count";
}

// Line ends and tabs become blanks and doubled blanks are halved in one pass, so that
// the SQL logged and sent reads on one line; longer runs keep part of their width.
inline wxString normaliseSql(const wxString& raw, bool tabs)
{
    wxString sql = wxReplace(raw, "\r", "");
    sql = wxReplace(sql, "\n", " ");
    if (tabs)
        sql = wxReplace(sql, "\t", " ");
    return wxReplace(sql, "  ", " ");
}

// The filter section of a statistics section: its first word ("Cash Player" gives
// "Cash"), or the empty text when it has a single word.
inline wxString firstWord(const wxString& section)
{
    const int blank = section.Find(' ');
    return blank == wxNOT_FOUND ? wxString() : section.Left(static_cast<size_t>(blank));
}

// Digits only: the counts that go into a statement unquoted.
inline bool isDigits(const wxString& text)
{
    if (text.empty())
        return false;
    for (const wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

inline wxString exceptionMessage(const std::exception& e)
{
    if (const Exception* own = dynamic_cast<const Exception*>(&e))
        return own->getMessage();
    return wxString::FromUTF8(e.what() ? e.what() : "");
}
} // namespace QueryInternal
