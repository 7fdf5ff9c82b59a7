// The note variables of automatic notes: "{name}" before a value is known and
// "{name:value}" afterwards. Only the first occurrence of a name is ever read or changed.
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Notes/NotesManager.h"

namespace
{
// The position just after "{" + name, or wxNOT_FOUND.
int prvFind(const wxString& text, const wxString& name)
{
    // In "Bets {cardrange:AK}" the brace is at 5 and the name has 9 letters, so the result is 15,
    // the index of the colon. The name may also match the beginning of a longer one, which is why
    // callers check that ':' or '}' follows.
    const int at = text.Find("{" + name);
    return at == wxNOT_FOUND ? wxNOT_FOUND : at + static_cast<int>(name.length()) + 1;
}

// The end of a value starting at `from`: the next "}" or the end of the text.
size_t prvValueEnd(const wxString& text, size_t from)
{
    // A value without its closing brace runs to the end of the text, so callers need no special
    // case for it.
    const size_t end = text.find('}', from);
    return end == wxString::npos ? text.length() : end;
}
} // namespace

// A missing variable, "{name}" and "{name:}" all give an empty string; callers cannot tell them
// apart.
wxString NotesManager::extractVariable(const wxString& text, const wxString& name)
{
    const int after = prvFind(text, name);
    if (after == wxNOT_FOUND || static_cast<size_t>(after) >= text.length() || text[after] != ':')
        return wxString();
    const size_t from = static_cast<size_t>(after) + 1;
    return text.substr(from, prvValueEnd(text, from) - from);
}

// The old value is lost: "{x:a}" with value "b" becomes "{x:b}", and "{x}" becomes "{x:b}". Any
// other character after the name leaves the text as it was.
wxString NotesManager::replaceVariable(const wxString& text, const wxString& name, const wxString& value)
{
    const int after = prvFind(text, name);
    if (after == wxNOT_FOUND || static_cast<size_t>(after) >= text.length())
        return text;
    wxString out = text;
    if (text[after] == ':')
    {
        const size_t from = static_cast<size_t>(after) + 1;
        out.replace(from, prvValueEnd(text, from) - from, value);
    }
    else if (text[after] == '}')
        out.insert(static_cast<size_t>(after), ":" + value);
    return out;
}

// Unlike replaceVariable this keeps the old value and puts the new one in front: "{board-turn:Kh}"
// with "2c" becomes "{board-turn:2c,Kh}".
wxString NotesManager::updateVariable(const wxString& text, const wxString& name, const wxString& value)
{
    const int after = prvFind(text, name);
    if (after == wxNOT_FOUND || static_cast<size_t>(after) >= text.length())
        return text;
    wxString out = text;
    if (text[after] == ':')
        out.insert(static_cast<size_t>(after) + 1, value + ",");
    else if (text[after] == '}')
        out.insert(static_cast<size_t>(after), ":" + value);
    return out;
}

wxString NotesManager::fillVariables(const wxString& text, int gameType, const int board[5], const int hole[4])
{
    const wxString flop =
        LookupManager::getCardValue(board[0]) + LookupManager::getCardValue(board[1]) +
        LookupManager::getCardValue(board[2]);
    const wxString turn = LookupManager::getCardValue(board[3]);
    const wxString river = LookupManager::getCardValue(board[4]);
    wxString holeText;
    if (gameType == 1)
        holeText = LookupManager::makeCardPair(hole[0], hole[1]);
    else if (gameType == 2 || gameType == 3)
        holeText = LookupManager::makeCardQuad(hole[0], hole[1], hole[2], hole[3]);

    const wxString oldRange = extractVariable(text, "cardrange");
    wxString range;
    // For game type 1 the stored range is in short form. It is expanded, joined with the new hand
    // and shortened again, so that the new hand can become part of the short form instead of
    // trailing behind it.
    if (gameType == 1)
        range = Hand::abbreviate(oldRange.IsEmpty() ? holeText : Hand::unabbreviate(oldRange) + "," + holeText);
    else
        range = oldRange.IsEmpty() ? holeText : oldRange + "," + holeText;

    // The range already contains the old value, so it replaces the variable; updateVariable would
    // list the old hands twice. The board values hold only this hand's cards and are put before
    // the earlier ones.
    wxString out = replaceVariable(text, "cardrange", range);
    out = updateVariable(out, "board-flop", flop);
    out = updateVariable(out, "board-turn", turn);
    out = updateVariable(out, "board-river", river);
    return out;
}
