/*
 * Fills filter groups with one item per site, stake, blind level, tournament description or hand
 * tag, and builds one combined condition from the chosen items. Each create function adds the
 * "All" or "Any" item first, then the values, and attaches a populator to the group. The
 * populators rely on that order and on a header at index 0. An item's label is also its key: the
 * populators read it back and turn it into an id or a quoted name, so changing a label changes
 * what is looked up.
 */
#include "Filters/Panels/vnFilterItemSites.h"

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItem.h"
#include "Filters/Panels/vnFilterServices.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// The common walk of the populators: index 0 is the header, 1 the "All" item, the values
// follow. `value` gives the text of one chosen item for the condition (empty: none).
struct Choice
{
    bool all = false;
    int count = 0;
    wxString values;
    wxString labels;
};

template <typename ValueOf>
Choice readChoice(vnFilterGroup* group, ValueOf value)
{
    Choice choice;
    const Array<vnFilterItem*> items = group->getFilterItems();
    for (int i = 1; i < items.getCount(); ++i)
    {
        if (!items[i]->isActive())
            continue;
        // The "All" item overrides the others: it comes first, so the loop stops before any value
        // has been collected.
        if (i == 1)
        {
            choice.all = true;
            break;
        }
        const wxString label = items[i]->getSelectedString();
        const wxString text = value(label);
        ++choice.count;
        // A label without a value is left out of both the condition and the description, though it
        // has been counted.
        if (text.IsEmpty())
            continue;
        if (!choice.values.IsEmpty())
            choice.values += ", ";
        choice.values += text;
        // Values and labels grow together: two chosen sites with ids 3 and 7 give "3, 7" and "A OR
        // B".
        if (!choice.labels.IsEmpty())
            choice.labels += " OR ";
        choice.labels += label;
    }
    return choice;
}

void addEntry(Filter::group& target, const wxString& name, const wxString& description)
{
    Filter::info entry;
    entry.name = name;
    entry.description = description;
    entry.enabled = true;
    target.filters.add(entry);
}

vnFilterItem* addItem(vnFilterGroup* group, const wxString& label, bool exclusive)
{
    auto* item = new vnFilterItem(group, label, exclusive);
    // With an empty name the item's own populateFilter adds nothing; the group's populator writes
    // the entry for the whole list.
    item->setFilter(wxString(), Array<wxString>());
    group->addFilterItem(item);
    return item;
}

class SitesPopulator : public vnFilterGroupPopulator
{
public:
    bool populateFilter(vnFilterGroup* group, Filter::group& target) override
    {
        // The label is resolved to a site again; a name that finds no interface gives an empty
        // text, which readChoice skips.
        const Choice choice = readChoice(group, [](const wxString& label) {
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(label, true);
            return site ? wxString::Format("%d", site->getSiteID()) : wxString();
        });
        if (choice.all)
        {
            // A condition that holds for every row, so the entry limits nothing but still shows in
            // the description.
            addEntry(target, "1=1", "Site: All Sites");
            return true;
        }
        wxString name = "@cash_hand_summary.id_site in ({2})|cash_table_session_summary.id_site in ({2})|"
                        "@tourney_hand_summary.id_site in ({2})|tourney_summary.id_site in ({2})|"
                        "tourney_results.id_site in ({2})";
        if (choice.count > 0)
            name = wxArg(name, choice.values);
        addEntry(target, name, "Site: " + choice.labels);
        return true;
    }
};

class StakesBlindsPopulator : public vnFilterGroupPopulator
{
public:
    StakesBlindsPopulator(vnFilterItemStakesBlinds::type_e kind, const wxString& game)
        : m_kind(kind)
        , m_game(game)
    {
    }

    bool populateFilter(vnFilterGroup* group, Filter::group& target) override
    {
        const wxString word = m_kind == vnFilterItemStakesBlinds::TYPE_STAKES ? "Stakes" : "Blinds";
        const Choice choice = readChoice(group, [](const wxString& label) {
            // Stakes and blinds are compared by name, so the label becomes an SQL string literal
            // with its single quotes doubled: a'b turns into 'a''b'.
            return "'" + wxReplace(label, "'", "''") + "'";
        });
        if (choice.all)
        {
            // "All" still means all of this game, so the entry names the game type instead of a
            // condition that is always true.
            addEntry(target, "Game Type - " + m_game, word + ": All " + m_game + " " + word);
            return true;
        }
        wxString name = "@cash_limit.limit_name in ({1})|@tourney_blinds.blinds_name in ({1})";
        if (choice.count > 0)
            name = wxArg(name, choice.values);
        addEntry(target, name, word + ": " + choice.labels);
        return true;
    }

private:
    vnFilterItemStakesBlinds::type_e m_kind;
    wxString m_game;
};

class TourneyDescPopulator : public vnFilterGroupPopulator
{
public:
    bool populateFilter(vnFilterGroup* group, Filter::group& target) override
    {
        const Choice choice = readChoice(group, [](const wxString& label) {
            // Looks the id up from the description text. The result is a number and so never
            // empty, which means every chosen item reaches the list.
            return wxString::Format("%d", LookupManager::sm_inst.getTableType(label));
        });
        if (choice.all)
        {
            // Index 1 is the "All" item, so its own label serves as the description.
            addEntry(target, "@1=1", "Tournament Desc: " + group->getFilterItems()[1]->getSelectedString());
            return true;
        }
        wxString name = "@tourney_table_type.id_table_type in ({1})";
        if (choice.count > 0)
            name = wxArg(name, choice.values);
        addEntry(target, name, "Tournament Desc: " + choice.labels);
        return true;
    }
};

class TagsHandPopulator : public vnFilterGroupPopulator
{
public:
    bool populateFilter(vnFilterGroup* group, Filter::group& target) override
    {
        // The group's section name decides whether tags of tournament hands or of cash hands are
        // searched.
        const wxString flag = group->getSectionName().Contains("Tournament") ? "true" : "false";
        // Format runs on the fixed text before any tag is appended, so a percent sign in a tag
        // name is not read as a format specifier.
        wxString base = wxString::Format(
            "@{1}.id_hand in (SELECTIGNORE tags.id_x FROM tags WHERE tags.enum_type='H' AND tags.flg_tournament=%s "
            "AND tags.id_tag in (SELECTIGNORE id_tag FROM lookup_tags WHERE",
            flag);
        const Array<vnFilterItem*> items = group->getFilterItems();
        wxString labels;
        int tags = 0;
        for (int i = 1; i < items.getCount(); ++i)
        {
            if (!items[i]->isActive())
                continue;
            // "Any Tag" needs no names: it tests the tag flag on the hand tables and drops
            // whatever was chosen besides.
            if (i == 1)
            {
                addEntry(target, "@cash_hand_summary.flg_tag=true|tourney_hand_summary.flg_tag=true", "Tags: Any Tag");
                return true;
            }
            const wxString tag = items[i]->getSelectedString();
            if (tags > 0)
                base += " OR ";
            // The tag's name is the user's own text.
            base += " lookup_tags.tag=E'" + vnxSqlSafe(tag) + "'";
            if (!labels.IsEmpty())
                labels += " OR ";
            labels += tag;
            ++tags;
        }
        wxString name = base;
        if (tags > 0)
        {
            // Closes the two nested selects opened in the base text.
            base += "))";
            name = wxString();
            // Repeats the whole condition for each table, joined by "|": "@{1}.id_hand" becomes
            // "@cash_hand_summary.id_hand" in the first copy and
            // "@cash_hand_player_statistics.id_hand" in the second.
            for (const char* table : {"cash_hand_summary", "cash_hand_player_statistics", "tourney_hand_summary",
                                      "tourney_hand_player_statistics"})
            {
                if (!name.IsEmpty())
                    name += "|";
                name += wxReplace(base, "{1}", table);
            }
        }
        addEntry(target, name, "Tags: " + labels);
        return true;
    }
};

bool gameMatches(const wxString& game, int type)
{
    if (game == "Holdem")
        return type == 1;
    if (game == "Omaha Hi")
        return type == 2;
    if (game == "Omaha Hi/Lo")
        return type == 3;
    // A game name other than these three does not narrow the list, so values of every type are
    // offered.
    return true;
}
} // namespace

void vnFilterItemSites::create(vnFilterGroup* group)
{
    // Has to be the first item added, because readChoice takes index 1 for the "All" choice.
    addItem(group, "All Sites", true);
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        const wxString name = sites.getInterface(i)->getSiteDisplayName();
        auto* item = new vnFilterItem(group, name, false);
        // Unlike the items made by addItem, a site item carries a filter name of its own, so its
        // populateFilter would add an entry if called.
        item->setFilter("Game Details - Sites - " + name, Array<wxString>());
        group->addFilterItem(item);
    }
    group->setPopulator(SmartPointer<vnFilterGroupPopulator>(new SitesPopulator()));
}

void vnFilterItemStakesBlinds::create(vnFilterGroup* group, type_e kind, const wxString& game)
{
    LookupManager& lookups = LookupManager::sm_inst;
    const bool stakes = kind == TYPE_STAKES;
    addItem(group, "All " + game + (stakes ? " Stakes" : " Blind Levels"), true);
    for (int id : stakes ? lookups.getLimits(true) : lookups.getBlinds(true))
    {
        // Limits and blind levels come from separate lookups, so the id is valid just for the one
        // chosen by `stakes`.
        const int type = stakes ? lookups.getLimitGameType(id) : lookups.getBlindGameType(id);
        if (gameMatches(game, type))
            addItem(group, stakes ? lookups.getLimitDesc(id) : lookups.getBlindDesc(id), false);
    }
    // The populator keeps its own copy of kind and game, which it needs later for the wording and
    // the game type entry.
    group->setPopulator(SmartPointer<vnFilterGroupPopulator>(new StakesBlindsPopulator(kind, game)));
}

void vnFilterItemTourneyDesc::create(vnFilterGroup* group)
{
    addItem(group, "All Tournament Descriptions", true);
    LookupManager& lookups = LookupManager::sm_inst;
    for (int id : lookups.getTableTypes())
        addItem(group, lookups.getTableTypeDesc(id), false);
    group->setPopulator(SmartPointer<vnFilterGroupPopulator>(new TourneyDescPopulator()));
}

void vnFilterItemTagsHand::create(vnFilterGroup* group)
{
    addItem(group, "Any Tag", true);
    // The tags are read from the active database when the group is built; tags added afterwards do
    // not appear in this list.
    for (const wxString& tag : vnGetHandTags(ConnectionManager::inst()->getActiveDatabase()))
        addItem(group, tag, false);
    group->setPopulator(SmartPointer<vnFilterGroupPopulator>(new TagsHandPopulator()));
}
