/*
 * Picks out the windows that show a table by comparing cleaned titles with search texts, and
 * builds a table description for each match. locate drives the work: findWindows appends the
 * matches, then describe runs once per appended window. The comparison is done on std::wstring,
 * with the wxString functions as thin wrappers around the same helpers. Output arrays are added to
 * and not cleared, so a caller can gather several tables in them.
 */
#include "Sites/Common/TitleMatchLocator.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace TitleMatchLocator
{
namespace
{
bool removed(wchar_t c, const std::wstring& alsoRemove)
{
    if (c == L'\r' || c == L'\n' || c == L'\t')
        return true;
    // A handful of characters: a plain loop beats a library search per character.
    for (const wchar_t r : alsoRemove)
        if (c == r)
            return true;
    return false;
}

std::wstring cleaned(const std::wstring& title, const std::wstring& alsoRemove)
{
    std::wstring out;
    out.reserve(title.size());
    for (const wchar_t c : title)
        if (!removed(c, alsoRemove))
            out += c;
    return out;
}

bool matchesWide(const std::wstring& title, const std::wstring& search)
{
    const size_t n = search.size();
    if (title.size() < n || title.compare(0, n, search) != 0)
        return false;
    if (title.size() == n)
        return true;
    // The length test comes first so that both characters after the search can be read.
    if (title.size() < n + 2 || title[n] != L' ')
        return false;
    if (title[n + 1] == L'(')
        return true;
    // A dash needs a space after it, hence a third character: "Aries -" is refused.
    return title[n + 1] == L'-' && title.size() >= n + 3 && title[n + 2] == L' ';
}
}

wxString clean(const wxString& title, const wxString& alsoRemove)
{
    return wxString(cleaned(title.ToStdWstring(), alsoRemove.ToStdWstring()));
}

Array<wxString> unique(const Array<wxString>& texts)
{
    Array<wxString> out;
    // insert reports true just for the first occurrence, so the output keeps the order of the
    // input.
    std::unordered_set<std::wstring> seen;
    for (const wxString& text : texts)
        if (seen.insert(text.ToStdWstring()).second)
            out.add(text);
    return out;
}

bool matches(const wxString& cleanedTitle, const wxString& search)
{
    return matchesWide(cleanedTitle.ToStdWstring(), search.ToStdWstring());
}

TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, const Layout& layout,
                                    const wxString& windowTitle)
{
    TableManager::table_detail table;
    // Each format must take the integer first and the text second: 6 seats and type "Turbo" turn
    // "PartyGaming - %d max - %s" into "PartyGaming - 6 max - Turbo".
    for (const wxString& format : layout.nameFormats)
        table.layout_names.add(wxString::Format(format, layout.seats, hand.table_type));
    table.reference_size = layout.referenceSize;
    table.center_points = layout.centerPoints;
    table.preferred_seat = layout.preferredSeat;
    table.window_title = windowTitle;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = layout.seats;
    table.anonymous = hand.anonymous;
    return table;
}

int findWindows(const Array<WindowManager::window_detail>& windows, const Array<wxString>& searches,
                const wxString& alsoRemove, Array<WindowManager::window_detail>& found)
{
    // Searches are converted once, outside the window loop, and are not cleaned. A search that
    // holds a tab, a line break or a character of alsoRemove can therefore not match.
    std::vector<std::wstring> wide;
    wide.reserve(static_cast<size_t>(searches.getCount()));
    for (const wxString& search : searches)
        wide.push_back(search.ToStdWstring());
    const std::wstring remove = alsoRemove.ToStdWstring();
    int added = 0;
    for (const WindowManager::window_detail& window : windows)
    {
        const std::wstring title = cleaned(window.window_title.ToStdWstring(), remove);
        for (const std::wstring& search : wide)
            if (matchesWide(title, search))
            {
                found.add(window);
                ++added;
                // Stopping at the first hit adds a window once, even if several searches fit it.
                break;
            }
    }
    return added;
}

void locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
            const Array<wxString>& searches, const wxString& alsoRemove,
            const std::function<Layout()>& layoutFor, Array<WindowManager::window_detail>& found,
            Array<TableManager::table_detail>& tables)
{
    // Entries already in found belong to earlier calls and must not be described again: with 2 on
    // entry and 3 added, indexes 2 to 4 get descriptions.
    const int first = found.getCount();
    if (findWindows(windows, searches, alsoRemove, found) == 0)
        return;
    const Layout layout = layoutFor();
    for (int i = first; i < found.getCount(); ++i)
        tables.add(describe(hand, layout, found[i].window_title));
}
}
