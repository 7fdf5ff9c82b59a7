#include "Sites/Common/TitleMatchLocator.h"

#include <unordered_set>

namespace TitleMatchLocator
{
wxString clean(const wxString& title, const wxString& alsoRemove)
{
    wxString out;
    out.reserve(title.length());
    for (const wxUniChar c : title)
    {
        if (c == '\r' || c == '\n' || c == '\t')
            continue;
        if (!alsoRemove.empty() && alsoRemove.Find(c) != wxNOT_FOUND)
            continue;
        out += c;
    }
    return out;
}

Array<wxString> unique(const Array<wxString>& texts)
{
    Array<wxString> out;
    std::unordered_set<std::wstring> seen;
    for (const wxString& text : texts)
        if (seen.insert(text.ToStdWstring()).second)
            out.add(text);
    return out;
}

bool matches(const wxString& cleanedTitle, const wxString& search)
{
    const size_t n = search.length();
    if (cleanedTitle.length() < n || cleanedTitle.compare(0, n, search) != 0)
        return false;
    if (cleanedTitle.length() == n)
        return true;
    if (cleanedTitle.length() < n + 2)
        return false;
    const wxUniChar a = cleanedTitle[n];
    const wxUniChar b = cleanedTitle[n + 1];
    if (a != ' ')
        return false;
    if (b == '(')
        return true;
    return b == '-' && cleanedTitle.length() >= n + 3 && cleanedTitle[n + 2] == ' ';
}

TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, const Layout& layout,
                                    const wxString& windowTitle)
{
    TableManager::table_detail table;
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
    int added = 0;
    for (const WindowManager::window_detail& window : windows)
    {
        const wxString title = clean(window.window_title, alsoRemove);
        for (const wxString& search : searches)
            if (matches(title, search))
            {
                found.add(window);
                ++added;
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
    const int first = found.getCount();
    if (findWindows(windows, searches, alsoRemove, found) == 0)
        return;
    const Layout layout = layoutFor();
    for (int i = first; i < found.getCount(); ++i)
        tables.add(describe(hand, layout, found[i].window_title));
}
}
