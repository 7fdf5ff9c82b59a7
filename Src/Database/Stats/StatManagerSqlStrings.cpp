#include <string_view>
#include <unordered_set>
#include <vector>

#include "Database/Stats/StatManager.h"

namespace
{
// Short lists (a statement's tables, a statistic's columns) are compared pairwise, which
// allocates nothing; the column and variable lists of a whole report run to thousands of
// names, where pairwise comparison would dominate building the report's query.
constexpr int kPairwiseLimit = 32;

void removePairwise(Array<wxString>& names)
{
    for (int i = 0; i + 1 < names.getCount(); ++i)
    {
        const wxString& first = names[i];
        // From the back, so an erasure only moves entries already compared with `first`.
        for (int j = names.getCount() - 1; j > i; --j)
            if (names[j].length() == first.length() && names[j] == first)
                names.removeAt(j);
    }
}

void removeHashed(Array<wxString>& names)
{
    const int count = names.getCount();
    // Positions stand for their texts; nothing moves until every first occurrence is known.
    auto hash = [&names](int index) {
        const wxString& text = names[index];
        return std::hash<std::wstring_view>()(std::wstring_view(text.wc_str(), text.length()));
    };
    auto equal = [&names](int a, int b) { return names[a] == names[b]; };
    std::unordered_set<int, decltype(hash), decltype(equal)> seen(static_cast<size_t>(count) * 2, hash, equal);
    std::vector<bool> keep(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keep[static_cast<size_t>(i)] = seen.insert(i).second;
    seen.clear();
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (keep[static_cast<size_t>(i)])
        {
            if (kept != i)
                names[kept] = std::move(names[i]);
            ++kept;
        }
    // Erasing from the end moves nothing, and the body stays the caller's.
    for (int i = count - 1; i >= kept; --i)
        names.removeAt(i);
}
} // namespace

void removeDuplicateStrings(Array<wxString>& names)
{
    if (!names.hasStorage() || names.getCount() < 2)
        return;
    if (names.getCount() <= kPairwiseLimit)
        removePairwise(names);
    else
        removeHashed(names);
}
