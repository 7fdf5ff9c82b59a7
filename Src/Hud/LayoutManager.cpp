// The layout manager's lifetime, its profile, group and item records, the positions of
// groups, cards and the menu icon, and the Table Select profile.
#include "Hud/LayoutManager.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include <wx/settings.h>

#include "Core/FontManager.h"
#include "Core/Log.h"
#include "Database/Query/Query.h"
#include "Hud/LayoutManagerInternal.h"
#include "Hud/TableItem.h"

// The name starts with kProductWord and " - ", so isInternalProfile recognises it and
// loadAvailableProfileList keeps it out of the names offered to the user. Changing one of the two
// constants alone would make it show up there.
const wxString LayoutManager::kTableSelectProfile = "Velvane - Table Select";
const wxString LayoutManager::kProductWord = "Velvane";

// The table items are complete here, so the records that hold them are made and
// destroyed here.
#define VN_LAYOUT_RECORD_SPECIALS(Record)                                                                              \
    LayoutManager::Record::Record() = default;                                                                         \
    LayoutManager::Record::~Record() = default;                                                                        \
    LayoutManager::Record::Record(const Record& other) = default;                                                      \
    LayoutManager::Record& LayoutManager::Record::operator=(const Record& other) = default;
VN_LAYOUT_RECORD_SPECIALS(query_data)
VN_LAYOUT_RECORD_SPECIALS(popup_link)
VN_LAYOUT_RECORD_SPECIALS(group_data)
VN_LAYOUT_RECORD_SPECIALS(note_editor_data)
VN_LAYOUT_RECORD_SPECIALS(profile_data)
#undef VN_LAYOUT_RECORD_SPECIALS

namespace LayoutInternal
{
bool isCashProfile(const wxString& name)
{
    // The prefix includes the space and the dash, so "Cash - Deep" is a cash profile and "Cashier"
    // is not.
    return name.StartsWith("Cash - ");
}

wxString sectionOf(const wxString& profileName)
{
    // Anything without the cash prefix falls into the tournament section, the internal profiles
    // included.
    return isCashProfile(profileName) ? wxString("Cash Player") : wxString("Tournament Player");
}

bool isInternalProfile(const wxString& name)
{
    return name.StartsWith(LayoutManager::kProductWord + " - ");
}

wxString offeredName(const LayoutManager::default_profile_file& entry)
{
    // Kind "Cash" and name "Deep" give "Cash - Deep", which is the form isCashProfile tests for
    // and the name under which findProfileInfo imports the file.
    return entry.kind + " - " + entry.name;
}
}

using namespace LayoutInternal;

LayoutManager* LayoutManager::inst()
{
    // The shared instance is built on the first call, and the language makes that first call
    // thread-safe. Other managers can exist beside it; loadGroupLocationsFromStatic copies from
    // this one into them.
    static LayoutManager instance;
    return &instance;
}

LayoutManager::LayoutManager()
    : stats("LayoutManager")
{
}

LayoutManager::~LayoutManager()
{
    // The slots go before the members are destroyed, so a late signal cannot call reload on a
    // manager that is half gone.
    slots.disconnectAll();
}

// Lets a caller hold the layout over several calls, so that they all see the same state. The mutex
// is recursive, so the methods can lock it again on the same thread, and each lock needs its own
// unlock on that thread.
void LayoutManager::lock()
{
    layoutMutex.lock();
}

void LayoutManager::unlock()
{
    layoutMutex.unlock();
}

StatManager* LayoutManager::statManager()
{
    {
        // The empty block only waits until another thread that holds the layout has finished. The
        // lock is free again before the pointer is returned, so it does not protect later use of
        // the statistics.
        std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    }
    return &stats;
}

void LayoutManager::connectSignals()
{
    // The shared StatManager is the one listened to, not the manager's own stats member. A change
    // there runs reload on this object, so the connection must end before the object does.
    StatManager* global = StatManager::inst();
    slots.addSlot(global->m_sigStatsChanged.connect(
        new Slot_0_MemFunc<LayoutManager>(&global->m_sigStatsChanged, this, &LayoutManager::reload)));
}

void LayoutManager::disconnectSignals()
{
    stats.disconnectSignals();
    slots.disconnectAll();
}

// ---- profiles ----------------------------------------------------------------------

LayoutManager::profile_info* LayoutManager::findProfileInfo(const wxString& name)
{
    // The returned pointer refers into the profile list. It is good only while the lock is held
    // and no profile is added or removed, which is why addGroupLocations looks its profile up a
    // second time.
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    for (profile_info& profile : profiles)
        if (profile.name == name)
            return &profile;
    // A profile that only a shipped file offers is made from that file on its first
    // look-up, so editing and positions see the file's content.
    for (int i = 0; i < defaultProfileFiles.getCount(); ++i)
    {
        // The entry is copied, so its strings stay valid whatever createDefault does meanwhile.
        const default_profile_file entry = defaultProfileFiles[i];
        if (offeredName(entry) != name)
            continue;
        createDefault(name, entry.kind, entry.name);
        // createDefault reports nothing back, so a second search shows whether the import worked.
        // If the file could not be read, the profile is still absent and the caller gets null.
        for (profile_info& profile : profiles)
            if (profile.name == name)
                return &profile;
    }
    return nullptr;
}

// Unlike findProfileInfo this imports nothing. It answers true for a shipped profile that has not
// been made yet, and a later look-up can still return null if that file fails to load.
bool LayoutManager::hasProfile(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    for (const profile_info& profile : profiles)
        if (profile.name == name)
            return true;
    for (const default_profile_file& entry : defaultProfileFiles)
        if (offeredName(entry) == name)
            return true;
    return false;
}

Array<wxString> LayoutManager::getProfiles()
{
    // The names have a mutex of their own, so reading them does not wait for a long layout
    // operation. The copy is detached from the shared storage while that mutex is still held.
    std::lock_guard<std::recursive_mutex> guard(profileNamesMutex);
    Array<wxString> result(profileNames);
    result.makePrivate();
    return result;
}

// Adds an empty profile. Only profiles already in the list count as duplicates, so a name that so
// far exists just as a shipped file is accepted. The name list is rebuilt before returning.
bool LayoutManager::addProfile(const wxString& name, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    for (const profile_info& profile : profiles)
        if (profile.name == name)
        {
            error = "This profile already exists";
            return false;
        }
    profile_info profile;
    profile.name = name;
    profiles.add(profile);
    loadAvailableProfileList();
    return true;
}

bool LayoutManager::duplicateProfile(const wxString& source, const wxString& name, wxString& error, bool replace)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    // The look-up may import the source from its shipped file, so a profile can be duplicated
    // before it was ever opened.
    profile_info* found = findProfileInfo(source);
    if (!found)
    {
        error = "Unable to locate profile: " + source;
        return false;
    }
    profile_info copy;
    copy.name = name;
    // The copy is taken before anything is removed, so replacing the source by itself
    // keeps its content.
    copyProfile(*found, copy);
    for (int i = 0; i < profiles.getCount(); ++i)
    {
        if (profiles[i].name != name)
            continue;
        // Refusing here loses nothing, since the copy is still a local variable and has not
        // entered the list.
        if (!replace)
        {
            error = "This profile already exists";
            return false;
        }
        profiles.removeAt(i);
        break;
    }
    profiles.add(copy);

    // The count is fixed before the loop because the loop appends to the same list. With three
    // layouts, two of them the source's, it visits three and ends with five. Testing the growing
    // count would never end when source and name are equal.
    const int existing = layouts.getCount();
    for (int i = 0; i < existing; ++i)
    {
        const layout_info& from = layouts[i];
        if (from.profile != source)
            continue;
        layout_info layout;
        layout.name = from.name;
        layout.profile = name;
        layout.menuIcon = from.menuIcon;
        layout.cards = copyPoints(from.cards);
        for (const Array<wxRealPoint>& seats : from.groupLocations)
            layout.groupLocations.add(copyPoints(seats));
        layouts.add(layout);
    }
    loadAvailableProfileList();
    return true;
}

// Copies the groups only; the target keeps its own name. The groups are built aside and assigned
// at the end, and each item gets its own conditional formats, so editing the copy does not reach
// the source.
void LayoutManager::copyProfile(const profile_info& source, profile_info& target)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    Array<group_info> groups;
    for (const group_info& from : source.groups)
    {
        group_info group = from;
        group.items = Array<group_item_info>();
        for (const group_item_info& fromItem : from.items)
        {
            group_item_info item = fromItem;
            item.condFormat.makePrivate();
            group.items.add(item);
        }
        groups.add(group);
    }
    target.groups = groups;
}

// An unknown name is ignored. With removeLayouts false the positions stay in the layout list, and
// a profile added later under the same name finds them again.
void LayoutManager::removeProfile(const wxString& name, bool removeLayouts)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    int index = -1;
    for (int i = 0; i < profiles.getCount() && index < 0; ++i)
        if (profiles[i].name == name)
            index = i;
    if (index < 0)
        return;
    profiles.removeAt(index);
    // Going backwards keeps the remaining indexes right while elements are removed.
    if (removeLayouts)
        for (int i = layouts.getCount() - 1; i >= 0; --i)
            if (layouts[i].profile == name)
                layouts.removeAt(i);
    loadAvailableProfileList();
}

// Imports the first shipped file that matches kind and name, and stores it under the given profile
// name. A failure is only logged, so callers have to look the profile up to learn the outcome.
void LayoutManager::createDefault(const wxString& name, const wxString& kind, const wxString& shippedName)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    for (const default_profile_file& entry : defaultProfileFiles)
    {
        if (entry.kind != kind || entry.name != shippedName)
            continue;
        // A shipped file that cannot be read leaves the profile out.
        wxString error;
        if (!importProfile(entry.file.GetFullPath(), name, error))
            logMessage("LayoutManager (Error)", error);
        return;
    }
}

void LayoutManager::loadAvailableProfileList()
{
    Array<wxString> names;
    {
        std::lock_guard<std::recursive_mutex> guard(layoutMutex);
        // Internal profiles are left out here, so getProfiles never returns them.
        for (const profile_info& profile : profiles)
            if (!isInternalProfile(profile.name))
                names.add(profile.name);
        for (const char* kind : {"Cash", "Tournament"})
            for (const wxString& shipped : getDefaultProfileNames(kind))
            {
                const wxString full = wxString(kind) + " - " + shipped;
                // A shipped profile that has already been imported is in the list under the same
                // full name, and the search keeps it from appearing twice.
                if (std::find(names.begin(), names.end(), full) == names.end())
                    names.add(full);
            }
        // The comparison is case-sensitive, so "Tournament - Z" sorts before "Tournament - a".
        std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    }
    // Callers such as addProfile still hold the layout mutex at this point, so the order is layout
    // mutex first, names mutex second. Code that holds the names mutex must not ask for the layout
    // mutex, or two threads could block each other.
    std::lock_guard<std::recursive_mutex> guard(profileNamesMutex);
    profileNames = names;
    profileNamesBuilt = true;
}

// Returns the bare names without their kind; loadAvailableProfileList puts the "Cash - " or
// "Tournament - " in front.
Array<wxString> LayoutManager::getDefaultProfileNames(const wxString& kind)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    Array<wxString> names;
    for (const default_profile_file& entry : defaultProfileFiles)
        if (entry.kind == kind)
            names.add(entry.name);
    return names;
}

void LayoutManager::createTableSelect()
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const wxString& profile = kTableSelectProfile;
    const wxString group = "Table Select Group";
    const wxColour white(255, 255, 255, 255);
    const wxColour black(0, 0, 0, 255);
    // The old profile goes together with its layouts, so each call starts from nothing. Without
    // this, addProfile would refuse the name and stored positions would outlive the rebuild.
    removeProfile(profile, true);
    wxString error;
    addProfile(profile, error);
    const wxFont font = FontManager::inst().getFont(10, 70, 90, 700, false, "Geneva");
    addGroup(profile, group, GROUP_CUSTOM, wxString(), white, 1, SHOW_TABLE_AVERAGES, wxString(), wxString(), false,
             black, 35, 0, wxString(), 0);

    // The captured group and colours are the same for every item, so the calls below give only
    // what differs. Their order is the order on screen, since addGroupItem appends.
    auto item = [&](const wxString& name, group_item_type_e type, int decimals, const wxString& prefix, int align,
                    int gridSpan) {
        addGroupItem(profile, group, name, type, font, white, black, decimals, prefix, wxNullColour, wxString(),
                     wxNullColour, align, wxString(), TIMES_OPPS_NONE, 0, 0, true, POSITION_ALL, gridSpan,
                     Array<cond_fmt>(), HAS_POSITION_NA, BETS_IN_POT_ANY);
    };
    // The panel is four grid columns wide. A text spans all four, and the button row adds up to
    // the same width with 1 + 2 + 1.
    auto text = [&](const wxString& name) { item(name, ITEM_TEXT, 0, wxString(), 0, 4); };
    auto newLine = [&]() { item("New Line", ITEM_SPECIAL, 2, wxString(), 0, 1); };

    text("Select the hand that matches this table:");
    newLine();
    text(" ");
    newLine();
    // Twelve rows share one item name. They can be told apart only by their index, which is how
    // findGroupItemInfo addresses items.
    for (int i = 0; i < 12; ++i)
    {
        text("[Line]");
        newLine();
    }
    text(" ");
    newLine();
    item("Prev", ITEM_BUTTON, 0, "<", wxALIGN_CENTER, 1);
    item("[Table Count]", ITEM_TEXT, 0, wxString(), wxALIGN_CENTER, 2);
    item("Next", ITEM_BUTTON, 0, ">", wxALIGN_CENTER, 1);
    newLine();
    item("Okay", ITEM_BUTTON, 0, "MATCHES", wxALIGN_CENTER, 4);
}

// ---- groups and items --------------------------------------------------------------

LayoutManager::group_info* LayoutManager::findGroup(profile_info* profile, const wxString& group)
{
    // Accepting null lets callers pass the result of findProfileInfo straight in. No lock is taken
    // here, so the caller must hold it for as long as it uses the returned pointer.
    if (!profile)
        return nullptr;
    for (group_info& candidate : profile->groups)
        if (candidate.name == group)
            return &candidate;
    return nullptr;
}

// Creates a group or overwrites one of the same name in place. Staying in place matters because a
// layout stores its seat positions by group index, so a moved group would take over another
// group's positions.
void LayoutManager::addGroup(const wxString& profile, const wxString& group, group_type_e type,
                             const wxString& separator, const wxColour& separatorColor, int padding,
                             show_type_e showType, const wxString& popupGroup, const wxString& filters,
                             bool transBack, const wxColour& colorBack, int translucency, int displayFlags,
                             const wxString& popupDesc, int status)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    profile_info* info = findProfileInfo(profile);
    if (!info)
        return;
    group_info* existing = findGroup(info, group);
    group_info fresh;
    // target is either the group in the list or the local one, so a single run of assignments
    // serves both cases. Only the local one still has to be added below.
    group_info& target = existing ? *existing : fresh;
    target.name = group;
    target.type = type;
    target.separator = separator;
    target.separatorColor = separatorColor;
    target.padding = padding;
    target.showType = showType;
    target.popupGroup = popupGroup;
    target.filters = filters;
    target.transBack = transBack;
    target.colorBack = colorBack;
    target.translucency = translucency;
    target.displayFlags = displayFlags;
    target.popupDesc = popupDesc;
    target.status = status;
    // A group added again keeps its place but not its items: the caller adds them anew.
    target.items = Array<group_item_info>();
    if (existing)
        return;
    info->groups.add(fresh);
    const int groupCount = info->groups.getCount();
    // Every layout of the profile gets an empty position list for the new group. If this is the
    // third group, a layout holding two lists is padded to three, which keeps list index and group
    // index equal.
    for (layout_info& layout : layouts)
        if (layout.profile == info->name)
            while (layout.groupLocations.getCount() < groupCount)
                layout.groupLocations.add(Array<wxRealPoint>());
}

void LayoutManager::addGroupItem(const wxString& profile, const wxString& group, const wxString& name,
                                 group_item_type_e type, wxFont font, const wxColour& colorFore,
                                 const wxColour& colorBack, int decimals, const wxString& prefix,
                                 const wxColour& prefixColor, const wxString& suffix, const wxColour& suffixColor,
                                 int align, const wxString& popup, times_opps_e percent, int maxOpps, int minOpps,
                                 bool transBack, position_type_e positionType, int gridSpan,
                                 Array<cond_fmt> condFormat, has_position_e hasPosition,
                                 num_bets_in_pot_e numBetsInPot)
{
    // The font is stored as a plain description and not as a font object; getGroupItemFont builds
    // the font again from that description.
    addGroupItem(profile, group, name, type, fontInfoOf(font), colorFore, colorBack, decimals, prefix, prefixColor,
                 suffix, suffixColor, align, popup, percent, maxOpps, minOpps, transBack, positionType, gridSpan,
                 condFormat, hasPosition, numBetsInPot);
}

void LayoutManager::addGroupItem(const wxString& profile, const wxString& group, const wxString& name,
                                 group_item_type_e type, const font_info& font, const wxColour& colorFore,
                                 const wxColour& colorBack, int decimals, const wxString& prefix,
                                 const wxColour& prefixColor, const wxString& suffix, const wxColour& suffixColor,
                                 int align, const wxString& popup, times_opps_e percent, int maxOpps, int minOpps,
                                 bool transBack, position_type_e positionType, int gridSpan,
                                 const Array<cond_fmt>& condFormat, has_position_e hasPosition,
                                 num_bets_in_pot_e numBetsInPot)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    // An unknown profile or group drops the item without an error, so the group has to be added
    // first.
    group_info* target = findGroup(findProfileInfo(profile), group);
    if (!target)
        return;
    group_item_info item;
    item.name = name;
    item.type = type;
    item.font = font;
    item.colorFore = colorFore;
    item.colorBack = colorBack;
    item.decimals = decimals;
    item.prefix = prefix;
    item.prefixColor = prefixColor;
    item.suffix = suffix;
    item.suffixColor = suffixColor;
    item.align = align;
    item.popup = popup;
    item.percent = percent;
    item.maxOpps = maxOpps;
    item.minOpps = minOpps;
    item.transBack = transBack;
    item.positionType = positionType;
    // Zero and negative spans become 1, so an item takes up at least one grid column; 4 stays 4.
    item.gridSpan = gridSpan < 2 ? 1 : gridSpan;
    item.condFormat = condFormat;
    // The stored list is detached from the caller's, so a later change to one does not show in the
    // other.
    item.condFormat.makePrivate();
    item.hasPosition = hasPosition;
    item.numBetsInPot = numBetsInPot;
    target->items.add(item);
}

LayoutManager::group_item_info* LayoutManager::findGroupItemInfo(const wxString& profile, const wxString& group,
                                                                 int index)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    group_info* target = findGroup(findProfileInfo(profile), group);
    // The index is checked against both ends, so the item getters can pass on any number and fall
    // back to their fixed answer.
    if (!target || index < 0 || index >= target->items.getCount())
        return nullptr;
    return &target->items[index];
}

// The names come in list order, so a name's place here is also the group's index in each layout's
// position lists. An unknown profile gives an empty list.
Array<wxString> LayoutManager::getGroups(const wxString& profile)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    Array<wxString> names;
    if (profile_info* info = findProfileInfo(profile))
        for (const group_info& group : info->groups)
            names.add(group.name);
    return names;
}

// One group getter: the field of the group, or the fixed answer when it is missing.
#define VN_GROUP_GETTER(Type, Name, field, missing)                                                                    \
    Type LayoutManager::Name(const wxString& profile, const wxString& group)                                          \
    {                                                                                                                  \
        std::lock_guard<std::recursive_mutex> guard(layoutMutex);                                                     \
        const group_info* info = findGroup(findProfileInfo(profile), group);                                          \
        return info ? Type(info->field) : Type(missing);                                                               \
    }
// Each getter locks and searches on its own, so two calls in a row can see different states unless
// the caller holds lock around them. The search goes through findProfileInfo, so even a getter can
// import a shipped profile. A missing group looks the same as one that holds the fixed answer.
VN_GROUP_GETTER(LayoutManager::group_type_e, getGroupType, type, GROUP_NORMAL)
VN_GROUP_GETTER(wxString, getGroupSeparator, separator, wxString())
VN_GROUP_GETTER(wxColour, getGroupSeparatorColor, separatorColor, wxNullColour)
VN_GROUP_GETTER(int, getGroupPadding, padding, 0)
VN_GROUP_GETTER(LayoutManager::show_type_e, getGroupShowType, showType, SHOW_POPUP)
VN_GROUP_GETTER(wxString, getGroupPopupGroup, popupGroup, wxString())
VN_GROUP_GETTER(wxString, getGroupFilters, filters, wxString())
VN_GROUP_GETTER(bool, getGroupTransBack, transBack, false)
VN_GROUP_GETTER(wxColour, getGroupColorBack, colorBack, wxNullColour)
VN_GROUP_GETTER(int, getGroupTranslucency, translucency, 0)
VN_GROUP_GETTER(int, getGroupDisplayFlags, displayFlags, 0)
VN_GROUP_GETTER(wxString, getGroupPopupDesc, popupDesc, wxString())
#undef VN_GROUP_GETTER

Array<wxString> LayoutManager::getGroupItems(const wxString& profile, const wxString& group)
{
    // The place of a name in this list is the index the item getters expect. Names may repeat,
    // "New Line" for one, so they cannot serve as keys.
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    Array<wxString> names;
    if (const group_info* info = findGroup(findProfileInfo(profile), group))
        for (const group_item_info& item : info->items)
            names.add(item.name);
    return names;
}

// One item getter: the field of the item, or the fixed answer when it is missing.
#define VN_ITEM_GETTER(Type, Name, field, missing)                                                                     \
    Type LayoutManager::Name(const wxString& profile, const wxString& group, int index)                               \
    {                                                                                                                  \
        std::lock_guard<std::recursive_mutex> guard(layoutMutex);                                                     \
        const group_item_info* item = findGroupItemInfo(profile, group, index);                                       \
        return item ? Type(item->field) : Type(missing);                                                               \
    }
// The answers for a missing item are usable ones, such as white text on black and a span of one
// column. An index out of range therefore gives a plain look and no error.
VN_ITEM_GETTER(LayoutManager::group_item_type_e, getGroupItemType, type, ITEM_TEXT)
VN_ITEM_GETTER(wxColour, getGroupItemColorFore, colorFore, wxColour(255, 255, 255))
VN_ITEM_GETTER(wxColour, getGroupItemColorBack, colorBack, wxColour(0, 0, 0))
VN_ITEM_GETTER(int, getGroupItemDecimals, decimals, 0)
VN_ITEM_GETTER(wxString, getGroupItemPrefix, prefix, wxString())
VN_ITEM_GETTER(wxColour, getGroupItemPrefixColor, prefixColor, wxNullColour)
VN_ITEM_GETTER(wxString, getGroupItemSuffix, suffix, wxString())
VN_ITEM_GETTER(wxColour, getGroupItemSuffixColor, suffixColor, wxNullColour)
VN_ITEM_GETTER(int, getGroupItemAlign, align, 0)
VN_ITEM_GETTER(wxString, getGroupItemPopup, popup, wxString())
VN_ITEM_GETTER(LayoutManager::times_opps_e, getGroupItemPercent, percent, TIMES_OPPS_NONE)
VN_ITEM_GETTER(int, getGroupItemMaxOpps, maxOpps, 0)
VN_ITEM_GETTER(int, getGroupItemMinOpps, minOpps, 0)
VN_ITEM_GETTER(bool, getGroupItemTransBack, transBack, false)
VN_ITEM_GETTER(LayoutManager::position_type_e, getGroupItemPositionType, positionType, POSITION_ALL)
VN_ITEM_GETTER(LayoutManager::has_position_e, getGroupItemHasPosition, hasPosition, HAS_POSITION_NA)
VN_ITEM_GETTER(LayoutManager::num_bets_in_pot_e, getGroupItemNumBetsInPot, numBetsInPot, BETS_IN_POT_ANY)
VN_ITEM_GETTER(int, getGroupItemGridSpan, gridSpan, 1)
#undef VN_ITEM_GETTER

wxFont LayoutManager::getGroupItemFont(const wxString& profile, const wxString& group, int index)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const group_item_info* item = findGroupItemInfo(profile, group, index);
    // A missing profile, group or item gives the system's default GUI font, so the caller has a
    // font to draw with either way.
    if (!item)
        return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const font_info& font = item->font;
    return FontManager::inst().getFont(font.pointSize, font.family, font.style, font.weight, font.underlined,
                                       font.faceName);
}

Array<LayoutManager::cond_fmt> LayoutManager::getGroupItemCondFormat(const wxString& profile, const wxString& group,
                                                                     int index)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    Array<cond_fmt> formats;
    if (const group_item_info* item = findGroupItemInfo(profile, group, index))
        formats = item->condFormat;
    // Detaching happens while the lock is held. Afterwards the caller can change or read its list
    // without touching the stored item.
    formats.makePrivate();
    return formats;
}

int LayoutManager::getStatQueryType(const wxString& section, const wxString& stat)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const int type = stats.getStatType(section, stat);
    // Types 2, 3 and 4 become 3, 4 and 5 without a look at the columns.
    if (type >= 2 && type <= 4)
        return type + 1;
    const bool cash = section == "Cash Player";
    const std::set<wxString>& cached = cash ? cashCachedColumns : tourneyCachedColumns;
    const std::set<wxString>& custom = cash ? cashCustomCachedColumns : tourneyCustomCachedColumns;
    // The most demanding column decides: 1 for a cached one, 2 for a custom cached one, 5 for one
    // in neither set. One cached and one custom column give 2, a further unknown column makes it
    // 5, and a stat without columns stays at 1.
    int result = 1;
    for (const wxString& column : stats.getStatColumns(section, stat))
    {
        const int score = cached.count(column) ? 1 : custom.count(column) ? 2 : 5;
        result = std::max(result, score);
    }
    return result;
}

// ---- positions ---------------------------------------------------------------------

LayoutManager::layout_info* LayoutManager::findLayoutInfo(const wxString& profile, const wxString& key, bool create)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    for (layout_info& layout : layouts)
        if (layout.name == key && layout.profile == profile)
            return &layout;
    if (!create)
        return nullptr;
    profile_info* info = findProfileInfo(profile);
    if (!info)
    {
        for (int i = 0; i < defaultProfileFiles.getCount() && !info; ++i)
        {
            const default_profile_file entry = defaultProfileFiles[i];
            if (offeredName(entry) != profile)
                continue;
            createDefault(profile, entry.kind, entry.name);
            info = findProfileInfo(profile);
            if (!info)
                return nullptr;
        }
        if (!info)
            return nullptr;
    }
    layout_info layout;
    layout.name = key;
    layout.profile = profile;
    layout.menuIcon = wxRealPoint(0, 0);
    // One empty list per group gives the new layout the index match with the profile's groups that
    // addGroup keeps up later.
    for (int i = 0; i < info->groups.getCount(); ++i)
        layout.groupLocations.add(Array<wxRealPoint>());
    layouts.add(layout);
    return &layouts[layouts.getCount() - 1];
}

Array<wxRealPoint> LayoutManager::getGroupLocations(const wxString& profile, const Array<wxString>& keys,
                                                    const wxString& group)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    // The profile is looked up before the layouts, because this may import the shipped file. The
    // layout search below runs without create and would not trigger the import itself.
    profile_info* info = findProfileInfo(profile);
    const layout_info* layout = nullptr;
    // The keys are tried in the order given, and the search stops at the first one that has a
    // layout.
    for (int i = 0; i < keys.getCount() && !layout; ++i)
        layout = findLayoutInfo(profile, keys[i], false);
    if (!layout || !info)
        return Array<wxRealPoint>();
    // The first layout found decides, even when it holds nothing for the group.
    for (int index = 0; index < info->groups.getCount(); ++index)
        if (info->groups[index].name == group)
            return index < layout->groupLocations.getCount() ? copyPoints(layout->groupLocations[index])
                                                             : Array<wxRealPoint>();
    return Array<wxRealPoint>();
}

void LayoutManager::addGroupLocations(const wxString& profile, const wxString& key, const wxString& group,
                                      Array<wxRealPoint> positions)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    profile_info* info = findProfileInfo(profile);
    // A missing layout is created, but only for a profile that exists. An unknown profile or group
    // leaves the positions unstored without an error.
    layout_info* layout = info ? findLayoutInfo(profile, key, true) : nullptr;
    if (!layout)
        return;
    // The layout may have made the profile from its shipped file: look it up again.
    info = findProfileInfo(profile);
    for (int index = 0; info && index < info->groups.getCount(); ++index)
    {
        if (info->groups[index].name != group)
            continue;
        // A layout may hold fewer lists than the profile has groups. For group index 2 and a
        // single list, two empty ones are added so that the assignment below stays in range.
        while (layout->groupLocations.getCount() < index + 1)
            layout->groupLocations.add(Array<wxRealPoint>());
        layout->groupLocations[index] = copyPoints(positions);
        return;
    }
}

wxRealPoint LayoutManager::getMenuIconLocation(const wxString& profile, const Array<wxString>& keys)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    // The first key with a layout decides, even if its icon is still at the (0, 0) that a new
    // layout starts with.
    for (const wxString& key : keys)
        if (const layout_info* layout = findLayoutInfo(profile, key, false))
            return layout->menuIcon;
    // On the scale that centerPosToItemPos produces, this is the middle of the width, just inside
    // the top edge.
    return wxRealPoint(0, -0.95);
}

void LayoutManager::setMenuIconLocation(const wxString& profile, const wxString& key, const wxRealPoint& position)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    if (layout_info* layout = findLayoutInfo(profile, key, true))
        layout->menuIcon = position;
}

void LayoutManager::setCardLocations(const wxString& profile, const wxString& key, Array<wxRealPoint> positions)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    // The points are copied, so the layout does not share them with the caller. If the profile
    // cannot be found, nothing is stored.
    if (layout_info* layout = findLayoutInfo(profile, key, true))
        layout->cards = copyPoints(positions);
}

wxRealPoint LayoutManager::centerPosToItemPos(const wxPoint& position, const wxSize& size)
{
    // Maps pixels to a scale from -1 to 1 with the centre of the area at 0. In 800 by 600, (400,
    // 150) gives 400 / 400 - 1 = 0 and 150 / 300 - 1 = -0.5, and the top left corner gives (-1,
    // -1). The size must not be zero, as it is the divisor.
    return wxRealPoint(double(position.x) / (double(size.x) * 0.5) - 1.0,
                       double(position.y) / (double(size.y) * 0.5) - 1.0);
}

void LayoutManager::loadGroupLocationsFromStatic()
{
    LayoutManager* global = inst();
    // The shared instance has nothing to copy from itself.
    if (global == this)
        return;
    // The list is taken under the other manager's mutex and stored under this one's. This method
    // does not hold both at once, so it adds no lock order between two managers. The layouts held
    // before are replaced, not merged.
    Array<layout_info> copies;
    {
        std::lock_guard<std::recursive_mutex> guard(global->layoutMutex);
        // A list of its own whose records still share their positions with the original.
        copies = global->layouts;
        copies.makePrivate();
    }
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    layouts = copies;
}

namespace
{
// The toolkit names a font's family from its face alone, and asking it walks every family
// the system has: the answer of each face is kept. Only the face names and the answers
// are kept, never a font, so no font's shared data is touched from another thread.
int familyOfFace(const wxFont& font, const wxString& face)
{
    static std::mutex s_lock;
    static std::vector<std::pair<wxString, int>> s_families;
    {
        // The lock covers only the search and is released before the toolkit is asked, so a slow
        // answer for one face does not hold up threads asking for known ones.
        std::lock_guard<std::mutex> guard(s_lock);
        for (const auto& [known, family] : s_families)
            if (known == face)
                return family;
    }
    // A face the toolkit cannot place in a family reports the unknown family, which the
    // font cache reads as the default one.
    const int asked = font.GetFamily();
    const int family = asked == wxFONTFAMILY_UNKNOWN ? int(wxFONTFAMILY_DEFAULT) : asked;
    // Two threads can ask for the same new face and both add it. The second entry only takes up
    // room, since the search returns the first.
    std::lock_guard<std::mutex> guard(s_lock);
    // Faces come from layout files and imports: a few dozen at most, but never unbounded.
    if (s_families.size() < 256)
        s_families.emplace_back(face, family);
    return family;
}
} // namespace

namespace LayoutInternal
{
Array<wxRealPoint> copyPoints(const Array<wxRealPoint>& points)
{
    Array<wxRealPoint> copy(points);
    // Copying an Array leaves both sharing their storage until makePrivate. Positions pass through
    // here on the way in and on the way out, so a caller's list and the stored one stay apart.
    copy.makePrivate();
    return copy;
}

LayoutManager::font_info fontInfoOf(const wxFont& font)
{
    LayoutManager::font_info info;
    // An invalid font gives the description's default values, since the getters below need a valid
    // font.
    if (!font.IsOk())
        return info;
    info.pointSize = font.GetPointSize();
    info.faceName = font.GetFaceName();
    // The face name has to be read first, as it is the key under which the family is kept.
    info.family = familyOfFace(font, info.faceName);
    info.style = font.GetStyle();
    // The weight is kept as a number such as 700, the form in which createTableSelect and
    // getGroupItemFont hand it to the font manager.
    info.weight = font.GetNumericWeight();
    info.underlined = font.GetUnderlined();
    return info;
}
}
