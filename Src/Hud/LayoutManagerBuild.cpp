// Building a table's HUD from its profile: the group, text, line, button, note-editor and
// card items the table controller shows, the popups wired to them, and the statistics
// queries whose rows fill the text items.
#include <stdexcept>
#include <vector>

#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/HudOptions.h"
#include "Database/Query/Query.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/HudManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/LayoutManagerInternal.h"
#include "Hud/TableItem.h"

namespace
{
const wxString kComponent = "LayoutManager";
const wxString kQueryErrorComponent = "LayoutManager (ERROR)";
// Wide literals: a narrow one is converted through the locale at every comparison.
const wxString kNewLine = L"New Line";
const wxString kHorizontalLine = L"Horizontal Line";
const wxString kNoteEditor = L"Note Editor";
const wxString kNewLineClass = L"TableItemNewLine";
const wxString kTextPrefix = L"_TXT:";
constexpr int kQueryTypes = 5;
// buildGroup adds five records for a show type it has not met before, so this ceiling holds six
// distinct show types (6 x 5 = 30). A seventh makes the count 35 and the load fails.
constexpr int kMaxQueries = 30;

// Groups of these show types are built once per seat.
bool perSeat(int showType)
{
    return showType == LayoutManager::SHOW_POPUP || showType == LayoutManager::SHOW_EVERYONE ||
           showType == LayoutManager::SHOW_EVERYONE_BUT_HERO;
}

// Selects the pass a group is built in. Groups matching here are built second and land in
// context.popups, where wirePopups looks them up by name.
bool isPopup(int showType)
{
    return showType == LayoutManager::SHOW_POPUP || showType == LayoutManager::SHOW_TABLE_POPUP;
}

// The group's opacity travels in the alpha of every text background.
wxColour textBackground(const wxColour& colour, int translucency)
{
    const wxColour base = colour.IsOk() ? colour : wxColour(0, 0, 0);
    const int alpha = int(255 + translucency * (255 * -0.01)) & 0xFF;
    return wxColour(base.Red(), base.Green(), base.Blue(), alpha);
}

vnFont hudFont(const LayoutManager::font_info& font)
{
    vnFont result;
    result.pointSize = font.pointSize;
    result.family = font.family;
    result.style = font.style;
    result.weight = font.weight;
    result.underline = font.underlined;
    result.faceName = font.faceName;
    return result;
}

// The popup groups a group's popup list names: "TTL:title\tPOP:name" lines, or one name
// of the older form.
Array<wxString> popupNames(const wxString& popupList)
{
    Array<wxString> names;
    if (!popupList.StartsWith("TTL:"))
    {
        names.add(popupList);
        return names;
    }
    // The null escape character switches off wxSplit's backslash handling, so a backslash inside a
    // title or name is kept as it stands.
    for (const wxString& part : wxSplit(popupList, '\n', '\0'))
    {
        if (part.empty())
            continue;
        const int at = part.Find("POP:");
        names.add(at == wxNOT_FOUND ? wxString() : part.Mid(size_t(at) + 4));
    }
    return names;
}

// The first popup with the name wins when names repeat, and null means there is none. The result
// points into the array passed in, so it must not be kept once that array changes.
const LayoutManager::group_data* findPopup(const Array<LayoutManager::group_data>& popups, const wxString& name)
{
    for (const LayoutManager::group_data& popup : popups)
        if (popup.m_name == name)
            return &popup;
    return nullptr;
}

// Adds the time between construction and the end of the scope to a running total. Because the
// destructor does the adding, a break, return or exception inside the scope is counted too. The
// referenced total must outlive the timer.
struct Timer
{
    double& total;
    double start = Profiler::time();
    explicit Timer(double& into)
        : total(into)
    {
    }
    ~Timer() { total += Profiler::time() - start; }
};
}

// State shared by the steps of one loadProfile call. The table, the data being filled and the
// error text are references to the caller's objects, so the context must not outlive that call.
struct LayoutManager::build_context
{
    build_context(int site, TableManager::table_detail& detail, const wxString& name, profile_data& target,
                  wxString& errorText)
        : siteId(site)
        , table(detail)
        , profileName(name)
        , data(target)
        , error(errorText)
    {
    }

    int siteId = 0;
    TableManager::table_detail& table;
    wxString profileName;
    profile_data& data;
    wxString& error;
    // The table's first layout name, or empty when it has none. It is the key a new layout is
    // looked up under, and it also goes into log lines and report names.
    wxString firstKey;
    // The statistics section, made from the table type: "Tournament" becomes "Tournament Player".
    wxString section;
    // Points at a record owned by the manager. Adding a profile can move those records, so the
    // pointer has to be looked up again after anything that may add one.
    profile_info* profile = nullptr;
    layout_info* layout = nullptr;
    Array<wxString> excluded;
    // Filled by the second pass of buildGroup and read by wirePopups, so it is complete only when
    // both passes are over.
    Array<group_data> popups;
    int seatCount = 0;
    int statItems = 0;
    // Covers the whole handling of a statistic item. The three times below are measured inside
    // that span, so they are parts of this one and must not be added to it.
    double statTime = 0;
    double statLookupTime = 0;
    double statTextTime = 0;
    double positionalTime = 0;
};

// Fills data in a fixed order: empty the old lists, find profile and layout, build plain groups,
// build popup groups, wire popups, add cards, then finish the queries. Popups can be wired only
// when both kinds of group exist, and the queries are finished last because their columns are
// gathered while groups are built. On failure it returns false with the reason in error, and data
// keeps whatever was built up to then.
bool LayoutManager::loadProfile(int siteId, TableManager::table_detail& table, const wxString& profileName,
                                profile_data& data, unsigned flags, wxString& error)
{
    // Held for the whole load, because the profile and layout pointers in the context refer to
    // shared records. The mutex is recursive, so this thread may lock it again in a nested call.
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    HudManager* hud = HudManager::inst();
    if (hud)
        hud->profile_reset();

    // The lists below are appended to during the build, so leftovers from an earlier load would
    // show up twice. The query records must go as well, since buildGroup reuses a record it finds
    // for a show type.
    data.m_hasNoteEditor = false;
    data.m_everyoneGroups = Array<group_data>();
    data.m_heroGroups = Array<group_data>();
    data.m_averageGroups = Array<group_data>();
    data.m_noteEditors = Array<note_editor_data>();
    data.m_queries = Array<SmartPointer<query_data>>();
    data.m_queries.allocate(0, kMaxQueries);

    build_context context(siteId, table, profileName, data, error);
    context.firstKey = table.layout_names.getCount() > 0 ? table.layout_names[0] : wxString();
    context.section = table.table_type + " Player";
    context.seatCount = table.center_points.getCount();
    const double start = Profiler::time();
    logMessage(kComponent, "Loading profile: " + context.firstKey + " | " + profileName);
    auto fail = [&](const wxString& reason) {
        error = reason + context.firstKey + " | " + profileName;
        logMessage(kComponent, "Error: " + error);
        return false;
    };

    try
    {
        context.profile = findProfileInfo(profileName);
        if (!context.profile)
            context.profile = findProfileInfo(table.table_type + " - Default");
        if (!context.profile)
            return fail("Unable to locate profile: ");
        // buildGroup reads a statistic's query type from this map. Left empty, it would give type
        // 0 for each statistic, and none of them would get a column in a query.
        if (context.profile->statQueryTypes.empty())
            cacheProfileInfo(*context.profile);

        // Positions are kept under the name asked for, also when its kind's default
        // profile stands in for it.
        for (int i = 0; i < table.layout_names.getCount() && !context.layout; ++i)
            context.layout = findLayoutInfo(profileName, table.layout_names[i], false);
        if (!context.layout)
            context.layout = findLayoutInfo(profileName, context.firstKey, true);
        if (!context.layout)
            return fail("Unable to locate layout info: ");
        // Creating the layout may have added a profile, which moves the records: find
        // the one being built again.
        const wxString builtName = context.profile->name;
        context.profile = findProfileInfo(builtName);
        // A position of exactly (0, 0) is taken as never set, so a menu icon cannot be kept at
        // that point; it moves to (0, -0.95).
        if (context.layout->menuIcon.x == 0 && context.layout->menuIcon.y == 0)
            context.layout->menuIcon = wxRealPoint(0, -0.95);
        // Locations are matched to groups by index. A layout saved when the profile had fewer
        // groups is padded with empty lists, so that buildGroup can index it with any group
        // number.
        while (context.layout->groupLocations.getCount() < context.profile->groups.getCount())
            context.layout->groupLocations.add(Array<wxRealPoint>());

        context.excluded = StatManager::inst()->getHudExcludedStats(siteId, context.section);

        double groupsTime = 0;
        {
            Timer timer(groupsTime);
            // The outer loop runs the plain groups first and the popup groups second, while g
            // stays the group's index in the profile, which buildGroup needs to find its
            // locations.
            for (bool secondPass : {false, true})
                for (int g = 0; g < context.profile->groups.getCount(); ++g)
                {
                    const group_info& group = context.profile->groups[g];
                    if (isPopup(group.showType) != secondPass)
                        continue;
                    if (!buildGroup(context, group, g, secondPass))
                        return fail("Profile Query Overflow: ");
                }
        }

        double popupTime = 0;
        {
            Timer timer(popupTime);
            wirePopups(context);
        }
        if (!(flags & LOAD_NO_CARDS))
            buildCards(context);
        // The popup and card commands were queued after the last group's wake-up.
        if (hud)
            hud->signal();
        double queryTime = 0;
        {
            Timer timer(queryTime);
            finishQueries(context);
        }

        logMessage(kComponent, "Load Success: " + profileName);
        if (hud)
            hud->profile_log();
        logMessage(kComponent, wxString::Format("st: %d", context.statItems) +
                                   " t: " + Profiler::format(Profiler::time() - start) +
                                   " p1: " + Profiler::format(groupsTime) + " p3: " + Profiler::format(popupTime) +
                                   " s: " + Profiler::format(context.statTime) +
                                   " sc: " + Profiler::format(context.statLookupTime) +
                                   " st: " + Profiler::format(context.statTextTime) +
                                   " sp: " + Profiler::format(context.positionalTime) +
                                   " q: " + Profiler::format(queryTime));
        return true;
    }
    catch (const std::exception& e)
    {
        // A query the catalogue cannot build must not end the controller's thread.
        error = wxString::FromUTF8(e.what());
    }
    catch (...)
    {
        // Exceptions stop here and turn into a false result, so a caller has one way to learn of a
        // failed load.
        error = "Unknown exception occurred.";
    }
    logMessage(kComponent, "Error: " + error);
    return false;
}

// Builds the copies of one group and records where its statistics' values go. For a query type,
// the nth column name and the nth row of text items describe the same statistic, and a row holds
// one text item per copy. Groups of the same show type append to the same records, which keeps
// both lists in step. Returns false when there are too many query records.
bool LayoutManager::buildGroup(build_context& context, const group_info& group, int groupIndex, bool secondPass)
{
    profile_data& data = context.data;
    const int showType = group.showType;
    const int instances = perSeat(showType) ? context.seatCount : 1;

    // A reference into the layout, so the padding below changes the stored layout itself. Missing
    // copies get (0, 0), and existing positions are left alone.
    Array<wxRealPoint>& positions = context.layout->groupLocations[groupIndex];
    while (positions.getCount() < instances)
        positions.add(wxRealPoint(0, 0));

    // The query records of this show type, one per query type, made when missing.
    int records[kQueryTypes + 1] = {-1, -1, -1, -1, -1, -1};
    // Records found here come from earlier groups of the same show type in this load. Their
    // indexes stay valid while groups are built because records are only appended until
    // finishQueries removes the empty ones.
    for (int i = 0; i < data.m_queries.getCount(); ++i)
    {
        const query_data& record = *data.m_queries[i];
        if (record.m_showType != showType)
            continue;
        if (record.m_queryType >= 1 && record.m_queryType <= kQueryTypes)
            records[record.m_queryType] = i;
        else
            logMessage(kQueryErrorComponent, wxString::Format("Unknown query type: %d", record.m_queryType));
    }
    for (int type = 1; type <= kQueryTypes; ++type)
    {
        if (records[type] >= 0)
            continue;
        SmartPointer<query_data> record(new query_data);
        record->m_showType = showType;
        record->m_queryType = type;
        // Only the type 1 record carries the group items, with one list per copy. The number of
        // copies depends on the show type and seat count alone, so the lists also fit later groups
        // that share the record.
        if (type == 1)
            for (int k = 0; k < instances; ++k)
                record->m_groups.add(Array<SmartPointer<TableItem>>());
        records[type] = data.m_queries.getCount();
        data.m_queries.add(record);
    }
    if (data.m_queries.getCount() > kMaxQueries)
        return false;

    // Per query type: one row per statistic, one entry per instance.
    using Rows = std::vector<std::vector<SmartPointer<TableItemText>>>;
    // Sized for the worst case, in which all items of the group are statistics of one type. The
    // unused rows are cut off once a copy has been built and its counters are known.
    Rows tables[kQueryTypes + 1];
    int counters[kQueryTypes + 1] = {0, 0, 0, 0, 0, 0};
    const int itemCount = group.items.getCount();
    for (int type = 1; type <= kQueryTypes; ++type)
        tables[type].assign(size_t(itemCount), std::vector<SmartPointer<TableItemText>>(size_t(instances)));

    group_data built;
    built.m_name = group.name;
    // Popup groups get no link lists, which is why the link helper below does nothing in the
    // second pass.
    if (!secondPass)
        for (int k = 0; k < instances; ++k)
            built.m_popupLinks.add(Array<popup_link>());
    if (instances == 0)
    {
        logMessage(kComponent, "No items in this group");
        built.m_name = wxString();
    }

    const wxColour background = textBackground(group.colorBack, group.translucency);
    const bool averages = showType == SHOW_TABLE_AVERAGES || showType == SHOW_TABLE_POPUP;
    for (int k = 0; k < instances; ++k)
    {
        // Restarting at zero puts the same statistic in the same row for each copy. Whether an
        // item is skipped must therefore never depend on k, or the values of one statistic would
        // go to the text of another.
        std::fill(std::begin(counters), std::end(counters), 0);
        TableItem::List items;
        auto makeText = [&](const group_item_info& item, const wxString& text) {
            SmartPointer<TableItemText> made(new TableItemText(
                item.name, text, item.colorFore, background, item.transBack, hudFont(item.font), item.prefix,
                item.prefixColor, item.suffix, item.suffixColor, item.align, item.gridSpan));
            items.add(made);
            return made;
        };
        auto link = [&](const wxString& stat, const group_item_info& item, const SmartPointer<TableItemText>& text) {
            if (secondPass || item.popup.empty())
                return;
            popup_link entry;
            entry.m_stat = stat;
            entry.m_popup = item.popup;
            entry.m_item = text;
            built.m_popupLinks[k].add(entry);
        };

        for (int i = 0; i < itemCount; ++i)
        {
            const group_item_info& item = group.items[i];
            switch (item.type)
            {
            case ITEM_STAT:
            {
                Timer statTimer(context.statTime);
                if (averages && stats.hasGroupByColumnAndNotHudSafe(context.section, item.name))
                {
                    logMessage(kComponent, "Removing Incompatible Stat " + item.name + " from Table Average Group");
                    break;
                }
                const auto mode = TableItemText::times_opps_e(item.percent);
                // A prohibited statistic gets an icon and tooltip in its place, so the group keeps
                // its shape. Leaving before the column is added keeps it out of the query.
                if (std::find(context.excluded.begin(), context.excluded.end(), item.name) != context.excluded.end())
                {
                    const SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(context.siteId);
                    const wxString siteName =
                        site ? const_cast<SiteInterface*>(site)->getSiteDisplayName() : wxString(" this site");
                    SmartPointer<TableItemText> warning =
                        makeText(item, "{IMG:Icons/exclamation.png}{TOOLTIP:0,0,16,16:" + item.name +
                                           "\nStat prohibited by " + siteName + "}");
                    warning->setFormatting(item.decimals, mode, item.maxOpps, item.minOpps,
                                           Array<TableItemText::cond_fmt>());
                    logMessage(kComponent, "Removing incompatible stat " + item.name + " from group");
                    break;
                }
                SmartPointer<TableItemText> text;
                {
                    Timer textTimer(context.statTextTime);
                    text = makeText(item, wxString());
                    text->clearText();
                    Array<TableItemText::cond_fmt> formats;
                    for (const cond_fmt& range : item.condFormat)
                        formats.add(TableItemText::cond_fmt{range.min, range.max, range.color});
                    text->setFormatting(item.decimals, mode, item.maxOpps, item.minOpps, formats);
                }
                ++context.statItems;
                // The positional name is worked out for the first copy alone, since that is the
                // copy that adds the column. Later copies only place their text item in the row
                // that already belongs to it.
                wxString queryName = item.name;
                if (k == 0 && (item.positionType != POSITION_ALL || item.hasPosition != HAS_POSITION_NA ||
                               item.numBetsInPot != BETS_IN_POT_ANY))
                {
                    Timer positionalTimer(context.positionalTime);
                    queryName = stats.makeStatPositional(context.section, item.name,
                                                         StatManager::position_type_e(item.positionType),
                                                         StatManager::has_position_e(item.hasPosition),
                                                         StatManager::num_bets_in_pot_e(item.numBetsInPot));
                }
                int type = 0;
                {
                    Timer lookupTimer(context.statLookupTime);
                    // A name the cache does not know is entered with 0 and reported below.
                    type = context.profile->statQueryTypes[item.name];
                }
                if (type >= 1 && type <= kQueryTypes)
                {
                    if (k == 0)
                        data.m_queries[records[type]]->m_columns.add(queryName);
                    // The row is the running count of this query type, not the item's index. If
                    // items 0 and 2 are type 1 and item 1 is type 2, item 2 goes to row 1 of type
                    // 1.
                    tables[type][size_t(counters[type])][size_t(k)] = text;
                    ++counters[type];
                }
                else
                    logMessage(kQueryErrorComponent, wxString::Format("Unknown stat query type: %d", type));
                link(k == 0 ? queryName : item.name, item, text);
                break;
            }
            case ITEM_SPECIAL:
                if (item.name == kNewLine)
                    items.add(TableItem::Pointer(new TableItemNewLine()));
                else if (item.name == kHorizontalLine)
                {
                    // A line stands on a row of its own.
                    if (items.getCount() > 0 && items[items.getCount() - 1]->getClassName() != kNewLineClass)
                        items.add(TableItem::Pointer(new TableItemNewLine()));
                    // The breaks around a line are added only where the profile has none. Text,
                    // line, text becomes text, break, line, break, text, while a line at the end
                    // of the group gets no break after it.
                    items.add(TableItem::Pointer(new TableItemHorzLine(item.colorFore, wxColour(0, 0, 0, 255))));
                    if (i + 1 < itemCount && group.items[i + 1].name != kNewLine)
                        items.add(TableItem::Pointer(new TableItemNewLine()));
                }
                else if (item.name == kNoteEditor &&
                         (showType == SHOW_EVERYONE || showType == SHOW_EVERYONE_BUT_HERO ||
                          showType == SHOW_HERO_ONLY))
                {
                    SmartPointer<TableItemNoteEditor> editor(new TableItemNoteEditor());
                    items.add(editor);
                    note_editor_data note;
                    note.m_editor = editor;
                    note.m_showType = showType;
                    // Seats count from 1, so copy 0 is seat 1. The hero's editor is not tied to a
                    // copy and carries -1.
                    note.m_seat = showType == SHOW_HERO_ONLY ? -1 : k + 1;
                    data.m_noteEditors.add(note);
                    data.m_hasNoteEditor = true;
                }
                break;
            case ITEM_TEXT:
            {
                // The prefix is five characters long, so "_TXT:Pot" shows as "Pot". A name without
                // it is shown whole.
                const wxString text = item.name.StartsWith(kTextPrefix) ? item.name.Mid(5) : item.name;
                SmartPointer<TableItemText> made = makeText(item, text);
                made->setFormatting(item.decimals, TableItemText::times_opps_e(item.percent), item.maxOpps,
                                    item.minOpps, Array<TableItemText::cond_fmt>());
                link(item.name, item, made);
                break;
            }
            case ITEM_BUTTON:
                items.add(TableItem::Pointer(new TableItemButton(item.name, item.prefix)));
                break;
            default:
                break;
            }
        }

        uint32_t displayFlags = 0;
        if (!secondPass)
        {
            displayFlags = uint32_t(group.displayFlags);
            // The filter button of tournament panels is shown by the HUD only with this bit.
            if ((showType == SHOW_EVERYONE || showType == SHOW_EVERYONE_BUT_HERO) &&
                context.table.table_type == "Tournament" && context.siteId == 100)
                displayFlags |= 8;
        }
        // A group with a single copy is given -1 as its number, otherwise copies are numbered from
        // 1. The group takes the item list as it stands here, so its children have to be added
        // before this point.
        TableItem::Pointer groupItem(new TableItemGroup(instances == 1 ? -1 : k + 1, group.name, group.type,
                                                        group.padding, group.translucency, group.colorBack,
                                                        group.separator, group.separatorColor, items,
                                                        displayFlags));
        built.m_groups.add(groupItem);
        for (const TableItem::Pointer& item : items)
            data.m_items.add(item);
        data.m_items.add(groupItem);
        query_data& cached = *data.m_queries[records[1]];
        if (k < cached.m_groups.getCount())
            cached.m_groups[k].add(groupItem);
        for (int type = 1; type <= kQueryTypes; ++type)
            tables[type].resize(size_t(counters[type]));
        if (HudManager* hud = HudManager::inst())
            hud->signal();
    }

    // Rows move to the shared records after the last copy, when their entries for all copies are
    // filled. The order matches the columns added during the first copy.
    for (int type = 1; type <= kQueryTypes; ++type)
        for (const std::vector<SmartPointer<TableItemText>>& row : tables[type])
        {
            Array<SmartPointer<TableItemText>> entries;
            for (const SmartPointer<TableItemText>& entry : row)
                entries.add(entry);
            data.m_queries[records[type]]->m_items.add(entries);
        }

    // Files the group under the list wirePopups will walk. A plain group of another show type goes
    // into none of them and gets no popups, though its items are already in data.m_items.
    if (secondPass)
        context.popups.add(built);
    else if (showType == SHOW_EVERYONE || showType == SHOW_EVERYONE_BUT_HERO)
        data.m_everyoneGroups.add(built);
    else if (showType == SHOW_HERO_ONLY)
        data.m_heroGroups.add(built);
    else if (showType == SHOW_TABLE_AVERAGES)
        data.m_averageGroups.add(built);
    return true;
}

// Connects popups at two levels: the ones named by a single item, then the ones assigned to the
// group as a whole. Names with no matching popup group are passed over.
void LayoutManager::wirePopups(build_context& context)
{
    const Array<group_data> lists[] = {context.data.m_heroGroups, context.data.m_everyoneGroups,
                                       context.data.m_averageGroups};
    for (int which = 0; which < 3; ++which)
    {
        // Hero groups have one copy but may open a per-seat popup, so they receive all of its
        // copies. The other lists pair copy k with popup copy k, so that seat 3 opens the popup
        // built for seat 3.
        const bool whole = which == 0;
        for (const group_data& built : lists[which])
        {
            for (int k = 0; k < built.m_popupLinks.getCount(); ++k)
                for (const popup_link& entry : built.m_popupLinks[k])
                    for (const wxString& name : popupNames(entry.m_popup))
                    {
                        const group_data* popup = findPopup(context.popups, name);
                        if (!popup)
                            continue;
                        if (whole && popup->m_groups.getCount() > 0)
                            entry.m_item->addPopupGroup(popup->m_groups);
                        else if (!whole && popup->m_groups.getCount() > k)
                            entry.m_item->addPopup(popup->m_groups[k]);
                    }

            // The built profile is asked, which is the kind's default when it stands in.
            const wxString assigned = getGroupPopupGroup(context.profile->name, built.m_name);
            if (assigned.empty())
                continue;
            for (const wxString& name : popupNames(assigned))
            {
                const group_data* popup = findPopup(context.popups, name);
                // The popup needs at least as many copies as the group, because they are paired by
                // index below. A six-seat group given a table popup, which has one copy, is left
                // without it.
                if (!popup || popup->m_groups.getCount() < built.m_groups.getCount())
                    continue;
                for (int k = 0; k < built.m_groups.getCount(); ++k)
                {
                    if (whole)
                        built.m_groups[k]->addPopupGroup(popup->m_groups);
                    else
                        built.m_groups[k]->addPopup(popup->m_groups[k]);
                }
            }
        }
    }
}

// Makes one card item per seat and one for the board. The last position is the board's, both in a
// saved layout and in the defaults made here, so a six-seat table has seats at 0 to 5 and the
// board at 6.
void LayoutManager::buildCards(build_context& context)
{
    const TableManager::table_detail& table = context.table;
    Array<wxRealPoint> positions = LayoutInternal::copyPoints(context.layout->cards);
    if (positions.isEmpty())
    {
        for (const wxPoint& centre : table.center_points)
            positions.add(centerPosToItemPos(centre, table.reference_size));
        positions.add(wxRealPoint(0, 0));
    }
    const int translucency = HudOptions::muckedCardsTranslucency();
    Array<SmartPointer<TableItem>> cards;
    for (int i = 0; i < positions.getCount(); ++i)
    {
        const bool board = i == positions.getCount() - 1;
        SmartPointer<TableItem> card(new TableItemCards(positions[i], translucency, board));
        // Covers saved positions beyond the table's seats and seats whose centre is (0, 0). Such
        // items are disabled, not left out, so that indexes still match seats and the board stays
        // last.
        if (!board && (i >= table.center_points.getCount() || table.center_points[i] == wxPoint(0, 0)))
            card->setEnabled(false);
        cards.add(card);
    }
    context.data.m_cards = cards;
}

// Turns the gathered columns into runnable queries. It must run after all groups are built,
// because removing records shifts the indexes buildGroup works with. The return value is true
// throughout; trouble in a query arrives as an exception, which loadProfile catches.
bool LayoutManager::finishQueries(build_context& context)
{
    Array<SmartPointer<query_data>>& queries = context.data.m_queries;
    // Going backwards means a removal shifts only records already checked. Forwards, the record
    // after a removed one would be skipped.
    for (int i = queries.getCount() - 1; i >= 0; --i)
        if (queries[i]->m_columns.isEmpty())
            queries.removeAt(i);

    const SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(context.siteId);
    const bool ignoreColours = site && const_cast<SiteInterface*>(site)->ignoreStatColorConditions();
    for (int i = 0; i < queries.getCount(); ++i)
    {
        query_data& record = *queries[i];
        if (record.m_queryType == 5)
        {
            wxString names;
            for (const wxString& column : record.m_columns)
                names += "'" + column + "' ";
            logMessage(kComponent, "Uncached Stats: " + names);
        }
        Array<wxString> columns;
        // Three fixed columns go in front, so the statistic in row n of m_items is found in column
        // n + 3 of the query: row 0 is column 3.
        columns.add("_PlayerName");
        columns.add("_PlayerSite");
        columns.add(record.m_queryType == 3 ? "_One" : "Hands");
        for (const wxString& column : record.m_columns)
            columns.add(column);
        record.m_columns = columns;

        // The index is taken after the empty records are gone and keeps the names within one load
        // apart: key "A" and profile "B" give "A-B0", "A-B1" and so on.
        const wxString report = wxString::Format("%s-%s%i", context.firstKey, context.profileName, i);
        const bool tableWide = record.m_showType == SHOW_TABLE_AVERAGES || record.m_showType == SHOW_TABLE_POPUP;
        // The report is registered before the query is made, since the query refers to it by
        // section and name.
        stats.addReport(context.section, report, wxString(), record.m_columns, Array<wxString>(), false,
                        Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), tableWide, wxString(),
                        false, true, 0, 0);
        if (ignoreColours && i == 0)
            logMessage(kComponent, "Site requires ignoring stat built in color conditions");
        record.m_query = SmartPointer<Query>(new Query(context.section, report, true, ignoreColours ? 1 : 0, &stats));
    }
    return true;
}
