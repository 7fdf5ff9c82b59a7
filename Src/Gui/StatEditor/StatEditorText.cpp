#include "Gui/StatEditor/StatEditorText.h"

#include <cstdint>

#include <wx/filename.h>

#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"

namespace StatEditorText
{
const char* const kNone = "None";
const char* const kPercent = "Percent";
const char* const kMoney = "Money";
const char* const kNumber = "Number";
const char* const kExpression = "Expression";
const char* const kSameAsFormat = "Same as Format";

bool validName(const wxString& name)
{
    static const wxString forbidden = "-+*/!@#%^&()[],. <>=\"\\$|?{}':;~";
    for (wxUniChar c : name)
    {
        if (forbidden.Find(c) != wxNOT_FOUND)
            return false;
    }
    if (!name.empty() && name[0] >= '0' && name[0] <= '9')
        return false;
    return true;
}

wxString formatExpression(const wxString& type, bool decimals, bool commas, bool color, const wxString& editorText)
{
    if (type == kNone)
        return wxString();
    if (type == kPercent)
        return decimals ? "/%.2f" : "/%.0f";
    if (type == kMoney)
        return wxString("format_money(this, ") + (color ? "true" : "false") + ")";
    if (type == kNumber)
        return wxString("format_number(this, ") + (decimals ? "2" : "0") + ", " + (commas ? "true" : "false") + ", " +
               (color ? "true" : "false") + ")";
    return editorText;
}

namespace
{
Array<wxString> formatArguments(const wxString& expression)
{
    return wxTokenize(wxGetBetween(expression, wxString("this, "), wxString(")"), 0, 0), ", ", false);
}

bool isBool(const wxString& text)
{
    return text == "true" || text == "false";
}

Array<wxString> thisTokens(const wxString& expression)
{
    StringTokenizer tokenizer;
    tokenizer.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
    tokenizer.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    return tokenizer.tokenize(expression, " (),+=-*!<>",
                              StringTokenizer::TOKENIZE_RETURN_DELIMITERS | StringTokenizer::TOKENIZE_TRIM |
                                  StringTokenizer::TOKENIZE_SKIP_BLANK);
}
} // namespace

void parseFormat(const wxString& expression, FormatChoice& choice)
{
    if (expression.empty())
    {
        choice.type = kNone;
        return;
    }
    if (expression.StartsWith("/%.2"))
    {
        choice.type = kPercent;
        choice.decimals = true;
        return;
    }
    if (expression.StartsWith("/%.0"))
    {
        choice.type = kPercent;
        choice.decimals = false;
        return;
    }
    if (expression.StartsWith("format_money(this, "))
    {
        const Array<wxString> pieces = formatArguments(expression);
        if (pieces.getCount() == 1 && isBool(pieces[0]))
        {
            choice.type = kMoney;
            choice.color = pieces[0] == "true";
            return;
        }
    }
    else if (expression.StartsWith("format_number(this, "))
    {
        const Array<wxString> pieces = formatArguments(expression);
        if (pieces.getCount() == 3 && (pieces[0] == "2" || pieces[0] == "0") && isBool(pieces[1]) &&
            isBool(pieces[2]))
        {
            choice.type = kNumber;
            choice.decimals = pieces[0] == "2";
            choice.commas = pieces[1] == "true";
            choice.color = pieces[2] == "true";
            return;
        }
    }
    choice.type = kExpression;
    choice.expression = expression;
}

wxString makeThis(const wxString& expression, const wxString& value)
{
    const Array<wxString> tokens = thisTokens(expression);
    wxString result;
    for (const wxString& token : tokens)
        result += token.IsSameAs(value, false) ? wxString("this") : token;
    return result;
}

wxString fixThis(const wxString& expression, const wxString& value)
{
    // A value of several tokens would otherwise bind to the operators next to "this".
    wxString replacement = value;
    if (thisTokens(value).getCount() > 1)
        replacement = "(" + value.Strip(wxString::both) + ")";
    const Array<wxString> tokens = thisTokens(expression);
    wxString result;
    for (const wxString& token : tokens)
        result += token.IsSameAs("this", false) ? replacement : token;
    return result;
}

int packColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0;
    const uint32_t packed = (static_cast<uint32_t>(colour.Alpha()) << 24) |
                            (static_cast<uint32_t>(colour.Red()) << 16) |
                            (static_cast<uint32_t>(colour.Green()) << 8) | static_cast<uint32_t>(colour.Blue());
    return static_cast<int32_t>(packed);
}

wxColour unpackColour(int packed)
{
    const uint32_t bits = static_cast<uint32_t>(packed);
    return wxColour((bits >> 16) & 0xff, (bits >> 8) & 0xff, bits & 0xff, (bits >> 24) & 0xff);
}

wxString safeFileName(const wxString& name)
{
    wxString result = name;
    // The path separator cannot be part of a file name either.
    const wxString forbidden = wxFileName::GetForbiddenChars(wxPATH_NATIVE) + wxFileName::GetPathSeparators();
    for (wxUniChar c : forbidden)
        result.Replace(wxString(c), "_");
    return result;
}
} // namespace StatEditorText
