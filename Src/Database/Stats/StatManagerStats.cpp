/*
 * Looks up and edits statistics held in four sets (base, custom, temporary, external), converts
 * colour rules to and from text, and strips doubled parentheses from expressions. Readers search a
 * snapshot; writers go through editSets and clone an array before changing its items. Stored
 * overrides, keyed by section, stat and key, can overlay a record: getStatColors prefers the one
 * under "color" to the record's own rules. Adding a stat clears the computed types before and
 * after the edit. The parenthesis code stands apart, parsing text into a tree of groups and
 * removing one pair at a time.
 */
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

// Generates one getter per field. The snapshot is held in a local while stat points into it, and
// an unknown section or name yields the given empty value.
#define VN_STAT_FIELD(Getter, Type, field, empty)                                                                    \
    Type StatManager::Getter(const wxString& section, const wxString& name) const                                    \
    {                                                                                                                \
        SetsPtr sets = snapshot();                                                                                   \
        const st_stat* stat = findStat(*sets, section, name);                                                        \
        return stat ? stat->field : empty;                                                                           \
    }
VN_STAT_FIELD(getStatDesc, wxString, m_description, wxString())
VN_STAT_FIELD(getStatDetails, wxString, m_details, wxString())
VN_STAT_FIELD(getStatTitle, wxString, m_title, wxString())
VN_STAT_FIELD(getStatFormat, wxString, m_format, wxString())
VN_STAT_FIELD(getStatFormatSummary, wxString, m_formatSummary, wxString())
VN_STAT_FIELD(getStatWidth, int, m_width, 0)
VN_STAT_FIELD(getStatAlign, int, m_align, 0)
VN_STAT_FIELD(getStatEssential, bool, m_essential, false)
VN_STAT_FIELD(getStatShowWhenApplicable, bool, m_showWhenApplicable, false)
VN_STAT_FIELD(getStatProtected, bool, m_builtIn, false)
#undef VN_STAT_FIELD

Array<wxString> StatManager::getStatCategoryList(const wxString& section, const wxString& name) const
{
    SetsPtr sets = snapshot();
    const st_stat* stat = findStat(*sets, section, name);
    // Cloned so that the caller's list has items of its own, apart from the record's.
    return stat ? cloneArray(stat->m_categories) : Array<wxString>();
}

Array<wxString> StatManager::getPlayerPercentageStats(const wxString& section) const
{
    Array<wxString> names;
    for (const wxString& name : getStats(section, false))
    {
        const wxString value = getStatValue(section, name).Strip(wxString::both);
        // Only the two ends of the trimmed text are tested: "(a / b) * 100" qualifies, "100 * (a /
        // b)" does not.
        if (!value.StartsWith("(") || !value.EndsWith(") * 100"))
            continue;
        // The stored value may name other columns, so the tables it reads show only in the
        // expanded text. The leading underscore in the names tested below lets tables with
        // different prefixes match.
        const wxString sql = expandColumnExpr(section, value, false, true);
        if (sql.Contains("_hand_player_statistics.") || sql.Contains("_hand_player_combinations."))
            names.add(name);
    }
    return names;
}

namespace
{
// The stat list of the set's section of that name, with items of its own; null when the
// set has no such section.
Array<StatManager::st_stat>* editableStats(Array<Section>& set, const wxString& section)
{
    Section* found = editableSection(set, section);
    if (!found)
        return nullptr;
    // The clone replaces the section's list before the pointer is handed out, so edits made
    // through it stay out of the array it was cloned from.
    found->m_stats = cloneArray(found->m_stats);
    return &found->m_stats;
}

StatManager::st_stat* findStatIn(Array<StatManager::st_stat>& stats, const wxString& name)
{
    // Iterates by reference, so the pointer leads into the caller's list and must not be used
    // after that list is cloned or resized.
    for (StatManager::st_stat& stat : stats)
        if (stat.m_name == name)
            return &stat;
    return nullptr;
}

// Where a record found by getStat lives, so that an edit can rebuild that list.
StatManager::st_stat* editableFoundStat(StatManager::Sets& sets, const wxString& section, const wxString& name)
{
    // The first set holding the name wins, in the order base, custom, temporary, external. The
    // search reads only; a list is cloned once the match is certain, and the record is then looked
    // up again because the clone has a different address.
    for (Array<Section>* set : {&sets.m_base, &sets.m_custom, &sets.m_temporary, &sets.m_external})
        if (const Section* found = findSection(*set, section))
            for (const StatManager::st_stat& stat : found->m_stats)
                if (stat.m_name == name)
                    return findStatIn(*editableStats(*set, section), name);
    return nullptr;
}
} // namespace

// Adds a stat or updates the one of that name in the set the flags select. Temporary takes
// precedence over built-in, and custom is the set when neither flag is given. If that set lacks
// the section, no record is stored.
void StatManager::addStat(const wxString& section, const wxString& name, const wxString& description,
                          const wxString& details, const wxString& title, const wxString& value,
                          const wxString& format, const wxString& formatSummary, int width, int align, int flags)
{
    clearStatTypes();
    m_changed = true;
    const bool temporary = (flags & FLAG_TEMPORARY) != 0;
    // Temporary stats skip the expression check and therefore stay marked as not usable for
    // filtering.
    bool canFilter = false;
    if (!temporary)
    {
        wxString discarded;
        canFilter = validColumnExpr(section, value, discarded);
    }
    editSets([&](Sets& sets) {
        Array<st_section>& target = temporary ? sets.m_temporary
                                    : (flags & FLAG_BUILTIN) ? sets.m_base
                                                             : sets.m_custom;
        if (findSection(target, section))
        {
            Array<st_stat>& stats = *editableStats(target, section);
            st_stat* stat = findStatIn(stats, name);
            // A new record is filled in the local and an existing one in place, through the same
            // pointer, so the assignments below serve both cases. On an update, fields not
            // assigned there, such as categories and colours, keep their values.
            st_stat fresh;
            if (!stat)
            {
                fresh.m_section = section;
                fresh.m_name = name;
                fresh.m_temporary = temporary;
                stat = &fresh;
            }
            stat->m_description = description;
            stat->m_details = details;
            stat->m_title = title;
            stat->m_value = value;
            stat->m_format = format;
            stat->m_formatSummary = formatSummary;
            stat->m_width = width;
            stat->m_align = align;
            stat->m_essential = (flags & FLAG_ESSENTIAL) != 0;
            stat->m_builtIn = (flags & FLAG_BUILTIN) != 0;
            stat->m_canFilterBy = canFilter;
            stat->m_showWhenApplicable = (flags & FLAG_SHOW_WHEN_APPLICABLE) != 0;
            // The address tells a new record from an updated one; adding it last means that it
            // enters the list complete.
            if (stat == &fresh)
                stats.add(fresh);
        }
        // A built-in stat displaces a custom one of the same section and name, so the definition
        // does not remain in both sets.
        if (!temporary && (flags & FLAG_BUILTIN))
        {
            sets.m_custom = cloneArray(sets.m_custom);
            for (st_section& custom : sets.m_custom)
                if (custom.m_name == section)
                    for (int i = 0; i < custom.m_stats.getCount(); ++i)
                        if (custom.m_stats[i].m_name == name)
                        {
                            // Cloned only when there is something to remove. The break matters
                            // because the removal shifts the later positions.
                            custom.m_stats = cloneArray(custom.m_stats);
                            custom.m_stats.removeAt(i);
                            break;
                        }
        }
    });
    // A type computed meanwhile from the sets before this edit is not kept.
    clearStatTypes();
}

void StatManager::remStat(const wxString& section, const wxString& name)
{
    m_changed = true;
    editSets([&](Sets& sets) {
        // The name is removed from all four sets, since a match left in one of them could still be
        // found. Within a section, the first match goes.
        for (Array<st_section>* set : {&sets.m_external, &sets.m_temporary, &sets.m_custom, &sets.m_base})
        {
            *set = cloneArray(*set);
            for (st_section& found : *set)
                if (found.m_name == section)
                    for (int i = 0; i < found.m_stats.getCount(); ++i)
                        if (found.m_stats[i].m_name == name)
                        {
                            found.m_stats = cloneArray(found.m_stats);
                            found.m_stats.removeAt(i);
                            break;
                        }
        }
    });
}

// Stores a stat in the external set, marked as built-in and with a fixed type. Unlike addStat it
// replaces an existing record whole, so fields without a parameter here, such as categories and
// colours, return to their defaults.
void StatManager::addApiStat(const wxString& section, const wxString& name, const wxString& description,
                             const wxString& details, const wxString& title, int width, const wxString& value,
                             const wxString& format)
{
    clearStatTypes();
    m_changed = true;
    st_stat record;
    record.m_section = section;
    record.m_name = name;
    record.m_description = description;
    record.m_details = details;
    record.m_title = title;
    record.m_value = value;
    record.m_format = format;
    record.m_width = width;
    record.m_builtIn = true;
    record.m_fixedType = true;
    editSets([&](Sets& sets) {
        Array<st_stat>* stats = editableStats(sets.m_external, section);
        // The section has to exist in the external set beforehand; it is not created here.
        if (!stats)
            return;
        if (st_stat* existing = findStatIn(*stats, name))
            *existing = record;
        else
            stats->add(record);
    });
    // A type computed meanwhile from the sets before this edit is not kept.
    clearStatTypes();
}

void StatManager::setStatCategories(const wxString& section, const wxString& name, const Array<wxString>& names)
{
    m_changed = true;
    editSets([&](Sets& sets) {
        // The edit goes to the first set that holds the stat; an unknown stat changes nothing.
        if (st_stat* stat = editableFoundStat(sets, section, name))
            stat->m_categories = cloneArray(names);
    });
}

// Searches base before custom and returns the first match. When there is none, over keeps what the
// caller put in it.
bool StatManager::getStatOver(const wxString& section, const wxString& name, const wxString& key,
                              st_statover& over) const
{
    SetsPtr sets = snapshot();
    for (const Array<st_section>* set : {&sets->m_base, &sets->m_custom})
        for (const st_section& found : *set)
            if (found.m_name == section)
                for (const st_statover& item : found.m_statOvers)
                    if (item.m_stat == name && item.m_key == key)
                    {
                        over = item;
                        return true;
                    }
    return false;
}

// Writes each rule as the quoted condition, the colour number and the two flags, separated by
// colons and ended by a tab. An opaque red rule shown in the HUD only gives "x >
// 5":-65536:true:false. colorsFromText depends on this exact layout.
wxString StatManager::colorsToText(const Array<st_color>& rules)
{
    wxString text;
    for (const st_color& rule : rules)
    {
        int32_t number = 0;
        // Alpha, red, green and blue fill the 32 bits from the top. The shifts are done unsigned,
        // and the result is stored signed, so colours with an alpha of 128 or more print as
        // negative numbers. An invalid colour is written as 0.
        if (rule.m_color.IsOk())
            number = static_cast<int32_t>((static_cast<uint32_t>(rule.m_color.Alpha()) << 24) |
                                          (static_cast<uint32_t>(rule.m_color.Red()) << 16) |
                                          (static_cast<uint32_t>(rule.m_color.Green()) << 8) |
                                          static_cast<uint32_t>(rule.m_color.Blue()));
        text += "\"" + rule.m_condition + "\"" +
                wxString::Format(":%d:%s:%s", number, rule.m_hud ? "true" : "false", rule.m_tracker ? "true" : "false") +
                "\t";
    }
    return text;
}

// Reads the text of colorsToText back, skipping pieces that lack the quoted condition or the three
// fields after it, so one malformed rule does not cost the others.
Array<StatManager::st_color> StatManager::colorsFromText(const wxString& text)
{
    Array<st_color> rules;
    for (const wxString& piece : wxTokenize(text, "\t", false))
    {
        const int open = piece.Find('"');
        // The first quote followed by a colon ends the condition, so a condition may hold plain
        // quotes and colons but not that pair, nor a tab.
        const int close = open < 0 ? wxNOT_FOUND : piece.find("\":", static_cast<size_t>(open) + 1);
        if (open < 0 || close == wxNOT_FOUND)
            continue;
        st_color rule;
        rule.m_condition = piece.Mid(static_cast<size_t>(open) + 1, static_cast<size_t>(close - open - 1));
        // The 3 covers the two quotes and the colon, which assumes that the opening quote is the
        // first character of the piece.
        const wxStringArray rest = wxTokenize(piece.Mid(rule.m_condition.length() + 3), ":", false);
        if (rest.getCount() != 3)
            continue;
        // The cast restores the bit pattern of a negative number: -65536 becomes 0xFFFF0000, that
        // is alpha 255, red 255, green 0 and blue 0.
        const uint32_t number = static_cast<uint32_t>(wxGetAsInt(rest[0], 10, 0));
        rule.m_color = wxColour((number >> 16) & 0xff, (number >> 8) & 0xff, number & 0xff, (number >> 24) & 0xff);
        rule.m_hud = rest[1] == "true";
        rule.m_tracker = rest[2] == "true";
        rules.add(rule);
    }
    return rules;
}

Array<StatManager::st_color> StatManager::getStatColors(const wxString& section, const wxString& name) const
{
    SetsPtr sets = snapshot();
    const st_stat* stat = findStat(*sets, section, name);
    // An unknown stat has no colours, even if an override is stored under its name.
    if (!stat)
        return Array<st_color>();
    st_statover over;
    if (getStatOver(section, name, "color", over))
        return colorsFromText(over.m_value);
    return cloneArray(stat->m_colors);
}

// Stores the rules as text in the "color" override, which getStatColors reads first. An existing
// override is updated where it is; otherwise one is added to the custom section.
void StatManager::setStatColors(const wxString& section, const wxString& name, Array<st_color> rules)
{
    m_changed = true;
    const wxString text = colorsToText(rules);
    editSets([&](Sets& sets) {
        st_stat* stat = editableFoundStat(sets, section, name);
        if (!stat)
            return;
        // A built-in record keeps its own colours, so for it the change lives in the override
        // alone.
        if (!stat->m_builtIn)
            stat->m_colors = rules;
        for (Array<st_section>* set : {&sets.m_base, &sets.m_custom})
            for (int s = 0; s < set->getCount(); ++s)
                if ((*set)[s].m_name == section)
                    for (int i = 0; i < (*set)[s].m_statOvers.getCount(); ++i)
                    {
                        // This reference points into the old arrays and is not used once they are
                        // cloned. The writes go by index instead, and the return leaves the loops
                        // before they touch the replaced list again.
                        const st_statover& item = (*set)[s].m_statOvers[i];
                        if (item.m_stat == name && item.m_key == "color")
                        {
                            *set = cloneArray(*set);
                            (*set)[s].m_statOvers = cloneArray((*set)[s].m_statOvers);
                            (*set)[s].m_statOvers[i].m_value = text;
                            return;
                        }
                    }
        // Reached only when neither set has a colour override for the stat. Without a custom
        // section of that name, no override is added.
        if (st_section* custom = editableSection(sets.m_custom, section))
        {
            custom->m_statOvers = cloneArray(custom->m_statOvers);
            custom->m_statOvers.add(st_statover{section, name, "color", text});
        }
    });
}

// Sets or adds an override and reports whether a section was there to hold it. The stat name
// itself is not checked against the section's stats.
bool StatManager::setStatOver(const wxString& section, const wxString& stat, const wxString& key,
                              const wxString& value)
{
    bool stored = false;
    editSets([&](Sets& sets) {
        // The base section is preferred, and custom is used only when base lacks the section.
        // getStatOver searches in the same order, so the value written here is the one it meets
        // first.
        Array<st_section>* set = findSection(sets.m_base, section) ? &sets.m_base : &sets.m_custom;
        st_section* found = editableSection(*set, section);
        if (!found)
            return;
        stored = true;
        found->m_statOvers = cloneArray(found->m_statOvers);
        for (st_statover& item : found->m_statOvers)
            if (item.m_stat == stat && item.m_key == key)
            {
                item.m_value = value;
                return;
            }
        found->m_statOvers.add(st_statover{section, stat, key, value});
    });
    return stored;
}

// ---- parentheses -----------------------------------------------------------------------

namespace
{
// One pair of parentheses: the positions of both, the number of characters directly inside it that
// belong to no nested pair, and the indexes of the nested pairs. The root, at index 0, stands for
// the whole text and keeps -1 for its positions.
struct Group
{
    int open = -1;
    int close = -1;
    int content = 0;
    std::vector<int> children;
};

// The groups of the text, the root first; false when the parentheses do not balance.
bool parseGroups(const wxString& text, std::vector<Group>& groups)
{
    groups.assign(1, Group());
    // Holds the path of open groups as indexes, because push_back may move the groups and would
    // leave pointers dangling.
    std::vector<int> stack = {0};
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c == '(')
        {
            Group group;
            group.open = static_cast<int>(i);
            groups.push_back(group);
            const int index = static_cast<int>(groups.size()) - 1;
            groups[static_cast<size_t>(stack.back())].children.push_back(index);
            stack.push_back(index);
        }
        else if (c == ')')
        {
            // With only the root left, this ")" has no partner.
            if (stack.size() == 1)
                return false;
            groups[static_cast<size_t>(stack.back())].close = static_cast<int>(i);
            // The closed group stays in the vector; only the path steps back to its parent, which
            // receives the characters that follow.
            stack.pop_back();
        }
        else
            ++groups[static_cast<size_t>(stack.back())].content;
    }
    // Anything above the root is a "(" that was never closed.
    return stack.size() == 1;
}

// Depth first, with a group tested before its children, so of several nested redundant pairs the
// outermost is reported first.
int firstRedundant(const std::vector<Group>& groups, int index)
{
    const Group& group = groups[static_cast<size_t>(index)];
    // A pair is redundant when it encloses exactly one other pair and nothing else. Spaces count
    // as content, so "( (a) )" is left alone, as is "((a)(b))" with its two children.
    if (index != 0 && group.children.size() == 1 && group.content == 0)
        return index;
    for (int child : group.children)
        if (int found = firstRedundant(groups, child); found > 0)
            return found;
    return -1;
}
} // namespace

wxString prvRemoveRedundantParens(const wxString& input)
{
    wxString text = input;
    std::vector<Group> groups;
    // Unbalanced text is returned unchanged, since its pairs cannot be told apart.
    if (!parseGroups(text, groups))
        return text;
    // A single pair around the whole text is dropped, and the result is returned without a further
    // pass: "(a + b)" gives "a + b". No content beside the one child guarantees that the first and
    // last characters are that pair.
    if (groups[0].children.size() == 1 && groups[0].content == 0)
        return text.Mid(1, text.length() - 2);
    // In "x + ((a + b))" the outer pair at 4 and 12 holds only the inner one, so the first round
    // leaves "x + (a + b)" and the second finds nothing more. Each removal takes two characters,
    // so the loop ends.
    for (;;)
    {
        const int found = firstRedundant(groups, 0);
        if (found < 0)
            return text;
        const Group& group = groups[static_cast<size_t>(found)];
        // Both positions are copied out before the next parse refills the vector that group refers
        // to.
        const size_t open = static_cast<size_t>(group.open);
        const size_t close = static_cast<size_t>(group.close);
        text = text.Left(open) + text.Mid(open + 1, close - open - 1) + text.Mid(close + 1);
        // Removing a pair shifts the positions behind it, so the tree is built anew.
        if (!parseGroups(text, groups))
            return text;
    }
}
