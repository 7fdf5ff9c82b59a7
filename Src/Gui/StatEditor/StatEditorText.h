#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// The text rules of the statistic editor that need no window: names, the format types
// of a statistic, the "this" form of its formats and the packed form of a colour.
namespace StatEditorText
{
// False when the name holds one of the characters that expressions use as operators or
// quotes, or starts with a digit. An empty name passes (the pages refuse it themselves).
bool validName(const wxString& name);

// The format types of the statistic page's "Format Type" and "Summary Type" lists.
extern const char* const kNone;
extern const char* const kPercent;
extern const char* const kMoney;
extern const char* const kNumber;
extern const char* const kExpression;
extern const char* const kSameAsFormat;

// What the type list and its check boxes show for one format expression.
struct FormatChoice
{
    wxString type;
    bool decimals = false;
    bool commas = false;
    bool color = false;
    wxString expression; // the editor's text; set only for the type Expression
};

// The expression that a type with its boxes stands for; `editorText` for Expression and
// for any type not in the list. Same as Format is resolved by the caller.
wxString formatExpression(const wxString& type, bool decimals, bool commas, bool color,
                          const wxString& editorText);

// Reads a stored format into the choice. Boxes that the matching rule does not name keep
// their state in `choice`; the expression is set only for the type Expression.
void parseFormat(const wxString& expression, FormatChoice& choice);

// A format as the user sees it: a token equal to the value expression (ignoring case)
// becomes "this". Tokens are rebuilt without white space at their edges.
wxString makeThis(const wxString& expression, const wxString& value);
// A format as it is stored: every "this" becomes the value expression; a value of more
// than one token goes in parentheses so that it keeps its precedence in the format.
wxString fixThis(const wxString& expression, const wxString& value);

// alpha << 24 | red << 16 | green << 8 | blue as a signed 32-bit number; 0 for a colour
// that is not valid.
int packColour(const wxColour& colour);
wxColour unpackColour(int packed);

// The name with every character that file names may not hold made "_".
wxString safeFileName(const wxString& name);
} // namespace StatEditorText
