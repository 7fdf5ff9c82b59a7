#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Input/TableManager.h"

class Query;
class TableItem;
class TableItemText;
class TableItemNoteEditor;
class wxSerialize;
class wxInputStream;
class wxOutputStream;

// The HUD profiles of the main program: named designs of the panels the HUD draws over a
// poker table. A profile holds groups (panels at the seats, and popups opened from them),
// each with its items (statistics, texts, lines, buttons, note editors); for every layout
// key of a table (a site and a table size) a layout holds the positions of the profile's
// groups at every seat, of the cards and of the HUD menu icon.
//
// Positions are measured from the centre of the table window in half-widths and
// half-heights: (0, 0) is the centre, -1 and 1 are the edges, so they survive a resize.
//
// One process-wide instance (inst) is loaded at start from "Layouts.vn4" in the user's
// data folder and the shipped ".vn4hud" files in the data folder's "Hud"; the HUD editor
// makes private working copies with the constructor and load. The instance is also a
// signal without arguments (sigReloaded), emitted after every load outside the lock.
//
// Records: copying a record copies its strings and scalars but shares the bodies of its
// Array members (a copied group_info shares its items); copyProfile makes deep copies.
// Names of profiles, groups and layout keys are compared exactly.
//
// Threading: every operation holds the recursive layout lock while it runs, and callers
// may hold it (lock/unlock) across several calls. Pointers handed out by findProfileInfo,
// findLayoutInfo and findGroupItemInfo stay valid only while the caller holds the lock.
// A second lock guards only the sorted profile-name list. Lock order: the table
// controller's table lock, then the layout lock, then the profile-name lock.
class LayoutManager : public Signal_0
{
public:
    enum group_type_e : int32_t
    {
        GROUP_NORMAL = 1,
        GROUP_GRID = 2,
        GROUP_CUSTOM = 3,
    };
    // 1 and 6 are the popup kinds.
    enum show_type_e : int32_t
    {
        SHOW_POPUP = 1,
        SHOW_EVERYONE = 2,
        SHOW_EVERYONE_BUT_HERO = 3,
        SHOW_HERO_ONLY = 4,
        SHOW_TABLE_AVERAGES = 5,
        SHOW_TABLE_POPUP = 6,
    };
    enum group_item_type_e : int32_t
    {
        ITEM_STAT = 1,
        // "New Line", "Horizontal Line" or "Note Editor", by the item's name.
        ITEM_SPECIAL = 2,
        // Builds no HUD item.
        ITEM_NOTHING = 3,
        ITEM_TEXT = 4,
        ITEM_BUTTON = 5,
    };
    enum times_opps_e : int32_t
    {
        TIMES_OPPS_NONE = 0,
        TIMES_OPPS_BOTH = 1,
        TIMES_OPPS_TIMES = 2,
        TIMES_OPPS_OPPS = 3,
    };
    // The values are those of the statistic catalogue's enumerations of the same names.
    enum position_type_e : int32_t
    {
        POSITION_ALL = 0,
        POSITION_BB = 1,
        POSITION_SB = 2,
        POSITION_EP = 3,
        POSITION_MP = 4,
        POSITION_CO = 5,
        POSITION_BTN = 6,
    };
    enum has_position_e : int32_t
    {
        HAS_POSITION_NA = 0,
        HAS_POSITION_IN_FLOP = 1,
        HAS_POSITION_IN_TURN = 2,
        HAS_POSITION_IN_RIVER = 3,
        HAS_POSITION_OUT_FLOP = 4,
        HAS_POSITION_OUT_TURN = 5,
        HAS_POSITION_OUT_RIVER = 6,
    };
    // Stored, copied and exported unchanged.
    enum num_bets_in_pot_e : int32_t
    {
        BETS_IN_POT_ANY = 0,
    };

    struct font_info
    {
        int32_t pointSize = 10;
        int32_t family = 70;
        wxString faceName = wxS("Geneva");
        int32_t style = 90;
        int32_t weight = 400;
        bool underlined = false;
    };

    struct cond_fmt
    {
        double min = 0;
        double max = 0;
        wxColour color;
    };

    struct group_item_info
    {
        // Statistic name (1), special item name (2), text (4; "_TXT:" + text from the
        // editor and importers) or button name (5).
        wxString name;
        group_item_type_e type = ITEM_STAT;
        font_info font;
        wxColour colorFore;
        wxColour colorBack;
        int32_t decimals = 0;
        wxString prefix;
        wxColour prefixColor;
        wxString suffix;
        wxColour suffixColor;
        int32_t align = 0;
        wxString popup;
        times_opps_e percent = TIMES_OPPS_NONE;
        int32_t minOpps = 0;
        // Opportunities above which the value is hidden; 0 when not set.
        int32_t maxOpps = 0;
        bool transBack = true;
        position_type_e positionType = POSITION_ALL;
        has_position_e hasPosition = HAS_POSITION_NA;
        num_bets_in_pot_e numBetsInPot = BETS_IN_POT_ANY;
        // Never below 1.
        int32_t gridSpan = 1;
        Array<cond_fmt> condFormat;
    };

    struct group_info
    {
        wxString name;
        group_type_e type = GROUP_NORMAL;
        wxString separator;
        wxColour separatorColor;
        int32_t padding = 0;
        show_type_e showType = SHOW_EVERYONE;
        // One line per popup: "TTL:" title "\t" "POP:" name "\n"; a value that does not
        // begin with "TTL:" is a single popup name of an older form.
        wxString popupGroup;
        wxString filters;
        bool transBack = true;
        wxColour colorBack = wxColour(0, 0, 0);
        // Percent; the opacity shown to the user is 100 minus this.
        int32_t translucency = 0;
        // 1 first item until mouse-over, 2 first row until mouse-over, 4 low opacity
        // until mouse-over.
        int32_t displayFlags = 0;
        int32_t status = 0;
        wxString popupDesc;
        Array<group_item_info> items;
    };

    struct profile_info
    {
        wxString name;
        Array<group_info> groups;
        // Statistic name to query type (1 to 5), filled by cacheProfileInfo; never stored.
        std::map<wxString, int> statQueryTypes;
    };

    struct layout_info
    {
        // The layout key.
        wxString name;
        wxString profile;
        wxRealPoint menuIcon;
        // One per seat, then the board.
        Array<wxRealPoint> cards;
        // One list per group of the profile, index-aligned with its groups; a list holds
        // one position per seat and may be empty.
        Array<Array<wxRealPoint>> groupLocations;
    };

    // A profile file shipped in the data folder's "Hud"; it offers the profile named
    // kind + " - " + name.
    struct default_profile_file
    {
        wxString kind;
        wxString name;
        wxFileName file;
    };

    // ---- the HUD of one table, as loadProfile builds it ------------------------------
    // These records hold the table items by forward declaration: they are made, copied
    // and destroyed out of line, so a user needs no table item header.

    // Carried by a query record for its owner; released with the record.
    struct query_reserved
    {
        virtual ~query_reserved() = default;
    };

    // One statistics query of a table: the statistics of one show type fetched one way.
    struct query_data
    {
        query_data();
        ~query_data();
        query_data(const query_data& other);
        query_data& operator=(const query_data& other);
        int32_t m_showType = 0;
        // 1 built-in cached, 2 custom cached, 3 live, 4 add-on app, 5 uncached.
        int32_t m_queryType = 0;
        SmartPointer<query_reserved> m_reserved;
        SmartPointer<Query> m_query;
        // "_PlayerName", "_PlayerSite", "Hands" (or "_One" for live statistics), then one
        // statistic per row of m_items.
        Array<wxString> m_columns;
        // Per row, per instance (seat - 1): the text item showing the row's statistic.
        Array<Array<SmartPointer<TableItemText>>> m_items;
        // Query type 1 only: per instance, the group items of every group of the show type.
        Array<Array<SmartPointer<TableItem>>> m_groups;
    };

    struct popup_link
    {
        popup_link();
        ~popup_link();
        popup_link(const popup_link& other);
        popup_link& operator=(const popup_link& other);
        wxString m_stat;
        wxString m_popup;
        SmartPointer<TableItemText> m_item;
    };

    struct group_data
    {
        group_data();
        ~group_data();
        group_data(const group_data& other);
        group_data& operator=(const group_data& other);
        wxString m_name;
        // One TableItemGroup per instance; for per-seat groups the group of seat n at
        // index n - 1.
        Array<SmartPointer<TableItem>> m_groups;
        Array<Array<popup_link>> m_popupLinks;
    };

    struct note_editor_data
    {
        note_editor_data();
        ~note_editor_data();
        note_editor_data(const note_editor_data& other);
        note_editor_data& operator=(const note_editor_data& other);
        SmartPointer<TableItemNoteEditor> m_editor;
        int32_t m_showType = 0;
        // -1 in a hero-only group, else the seat of the instance.
        int32_t m_seat = 0;
    };

    struct profile_data
    {
        profile_data();
        ~profile_data();
        profile_data(const profile_data& other);
        profile_data& operator=(const profile_data& other);
        bool m_hasNoteEditor = false;
        // Show types 2 and 3.
        Array<group_data> m_everyoneGroups;
        // Show type 4.
        Array<group_data> m_heroGroups;
        // Show type 5.
        Array<group_data> m_averageGroups;
        Array<note_editor_data> m_noteEditors;
        // At most 30.
        Array<SmartPointer<query_data>> m_queries;
        // One per stored card position (seat - 1), the board's last.
        Array<SmartPointer<TableItem>> m_cards;
        // Every item made for the groups: each instance's items, then its group item.
        Array<SmartPointer<TableItem>> m_items;
    };

    // loadProfile flags.
    static constexpr unsigned LOAD_NO_CARDS = 1;

    static const wxString kTableSelectProfile; // "Velvane - Table Select"
    static const wxString kProductWord;        // "Velvane"

    // ---- lifetime --------------------------------------------------------------------
    // The process-wide instance, made on the first call.
    static LayoutManager* inst();
    LayoutManager();
    ~LayoutManager() override;
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    // The signal emitted at the end of every load (the instance itself).
    Signal_0& sigReloaded = *this;

    void lock();
    void unlock();
    // Waits until no other thread is inside an operation, then hands out the manager's
    // own statistics catalogue.
    StatManager* statManager();
    // Every reload of the process-wide statistic definitions reloads the layouts.
    void connectSignals();
    void disconnectSignals();

    // ---- profiles --------------------------------------------------------------------
    profile_info* findProfileInfo(const wxString& name);
    bool hasProfile(const wxString& name);
    // The sorted profile names (no internal "Velvane - " names); empty before the first
    // load.
    Array<wxString> getProfiles();
    bool addProfile(const wxString& name, wxString& error);
    bool duplicateProfile(const wxString& source, const wxString& name, wxString& error, bool replace);
    void copyProfile(const profile_info& source, profile_info& target);
    void removeProfile(const wxString& name, bool removeLayouts);
    // The built-in design of the name (cash or tournament, by the name).
    void createDefault(const wxString& name);
    // The profile of the shipped file of that kind and name, imported under `name`.
    void createDefault(const wxString& name, const wxString& kind, const wxString& shippedName);
    void loadAvailableProfileList();
    Array<wxString> getDefaultProfileNames(const wxString& kind);
    void createTableSelect();

    // ---- groups and items ------------------------------------------------------------
    void addGroup(const wxString& profile, const wxString& group, group_type_e type, const wxString& separator,
                  const wxColour& separatorColor, int padding, show_type_e showType, const wxString& popupGroup,
                  const wxString& filters, bool transBack, const wxColour& colorBack, int translucency,
                  int displayFlags, const wxString& popupDesc, int status);
    // Note the order: the maximum opportunities before the minimum.
    void addGroupItem(const wxString& profile, const wxString& group, const wxString& name, group_item_type_e type,
                      wxFont font, const wxColour& colorFore, const wxColour& colorBack, int decimals,
                      const wxString& prefix, const wxColour& prefixColor, const wxString& suffix,
                      const wxColour& suffixColor, int align, const wxString& popup, times_opps_e percent,
                      int maxOpps, int minOpps, bool transBack, position_type_e positionType, int gridSpan,
                      Array<cond_fmt> condFormat, has_position_e hasPosition, num_bets_in_pot_e numBetsInPot);
    group_item_info* findGroupItemInfo(const wxString& profile, const wxString& group, int index);

    // Getters answer a missing profile, group or item with fixed values.
    Array<wxString> getGroups(const wxString& profile);
    group_type_e getGroupType(const wxString& profile, const wxString& group);
    wxString getGroupSeparator(const wxString& profile, const wxString& group);
    wxColour getGroupSeparatorColor(const wxString& profile, const wxString& group);
    int getGroupPadding(const wxString& profile, const wxString& group);
    show_type_e getGroupShowType(const wxString& profile, const wxString& group);
    wxString getGroupPopupGroup(const wxString& profile, const wxString& group);
    wxString getGroupFilters(const wxString& profile, const wxString& group);
    bool getGroupTransBack(const wxString& profile, const wxString& group);
    wxColour getGroupColorBack(const wxString& profile, const wxString& group);
    int getGroupTranslucency(const wxString& profile, const wxString& group);
    int getGroupDisplayFlags(const wxString& profile, const wxString& group);
    wxString getGroupPopupDesc(const wxString& profile, const wxString& group);
    Array<wxString> getGroupItems(const wxString& profile, const wxString& group);
    group_item_type_e getGroupItemType(const wxString& profile, const wxString& group, int index);
    wxFont getGroupItemFont(const wxString& profile, const wxString& group, int index);
    wxColour getGroupItemColorFore(const wxString& profile, const wxString& group, int index);
    wxColour getGroupItemColorBack(const wxString& profile, const wxString& group, int index);
    int getGroupItemDecimals(const wxString& profile, const wxString& group, int index);
    wxString getGroupItemPrefix(const wxString& profile, const wxString& group, int index);
    wxColour getGroupItemPrefixColor(const wxString& profile, const wxString& group, int index);
    wxString getGroupItemSuffix(const wxString& profile, const wxString& group, int index);
    wxColour getGroupItemSuffixColor(const wxString& profile, const wxString& group, int index);
    int getGroupItemAlign(const wxString& profile, const wxString& group, int index);
    wxString getGroupItemPopup(const wxString& profile, const wxString& group, int index);
    times_opps_e getGroupItemPercent(const wxString& profile, const wxString& group, int index);
    int getGroupItemMaxOpps(const wxString& profile, const wxString& group, int index);
    int getGroupItemMinOpps(const wxString& profile, const wxString& group, int index);
    bool getGroupItemTransBack(const wxString& profile, const wxString& group, int index);
    position_type_e getGroupItemPositionType(const wxString& profile, const wxString& group, int index);
    has_position_e getGroupItemHasPosition(const wxString& profile, const wxString& group, int index);
    num_bets_in_pot_e getGroupItemNumBetsInPot(const wxString& profile, const wxString& group, int index);
    int getGroupItemGridSpan(const wxString& profile, const wxString& group, int index);
    Array<cond_fmt> getGroupItemCondFormat(const wxString& profile, const wxString& group, int index);

    // 1 cached, 2 custom cached, 3 live, 4 add-on app, 5 uncached.
    int getStatQueryType(const wxString& section, const wxString& stat);

    // ---- positions -------------------------------------------------------------------
    layout_info* findLayoutInfo(const wxString& profile, const wxString& key, bool create);
    // The positions of the first layout of the keys that exists; empty when none does.
    Array<wxRealPoint> getGroupLocations(const wxString& profile, const Array<wxString>& keys,
                                         const wxString& group);
    void addGroupLocations(const wxString& profile, const wxString& key, const wxString& group,
                           Array<wxRealPoint> positions);
    // (0, -0.95) when none of the keys has a layout.
    wxRealPoint getMenuIconLocation(const wxString& profile, const Array<wxString>& keys);
    void setMenuIconLocation(const wxString& profile, const wxString& key, const wxRealPoint& position);
    void setCardLocations(const wxString& profile, const wxString& key, Array<wxRealPoint> positions);
    static wxRealPoint centerPosToItemPos(const wxPoint& position, const wxSize& size);
    // On a working copy: takes over the layouts of the process-wide instance.
    void loadGroupLocationsFromStatic();

    // ---- the layout file -------------------------------------------------------------
    bool load(bool cache);
    void reload();
    bool save(wxString& error);
    void serialize(wxSerialize& stream, Array<profile_info>& profiles, Array<layout_info>& layouts);
    void serializeProfile(wxSerialize& stream, profile_info& profile);
    void serializeGroup(wxSerialize& stream, group_info& group);
    void serializeLayout(wxSerialize& stream, layout_info& layout);
    void backupLayoutFile(int version);
    bool scanProfile(const wxString& path, wxString& name, wxString& error);

    // Older records.
    void serialize1008(wxSerialize& stream, Array<profile_info>& profiles, Array<layout_info>& layouts);
    void serializeProfile1009to1010(wxSerialize& stream, profile_info& profile);
    void serializeLayoutVN3(wxSerialize& stream, layout_info& layout);
    static void convertFont(font_info& font);
    static Array<wxRealPoint> convertPokerStarsSeats(const wxString& key, const Array<wxRealPoint>& positions);

    // ---- exchange files (LayoutManagerExchange.cpp) -----------------------------------
    // A profile with its layouts and the definitions of the custom statistics it shows
    // (".vn4hud"); the file is written whole or not at all.
    bool exportProfile(const wxString& profileName, const wxString& fileName, wxString& error, bool withoutLayouts);
    bool exportProfile(const wxString& profileName, wxOutputStream& stream, wxString& error, bool withoutLayouts);
    // As a shipped profile file: stored under `storedName`, without layouts.
    bool exportProfileAsDefault(const wxString& profileName, const wxString& storedName, const wxString& fileName,
                                wxString& error);
    bool exportProfileAsDefault(const wxString& profileName, const wxString& storedName, wxOutputStream& stream,
                                wxString& error);
    // Reads an export (of this version, the previous major version or the other
    // program's) into the records under `name`, importing the statistics the catalogue
    // lacks; adds nothing to the manager.
    bool importProfile(wxInputStream& stream, const wxString& name, wxString& error, profile_info& profile,
                       Array<layout_info>& layoutList);
    // Imports the file under `name` and adds the profile and its layouts; does not save.
    bool importProfile(const wxString& fileName, const wxString& name, wxString& error);
    // Proposes the file's stored name through `nameRequest`, whose slots may change it.
    bool importProfile(const wxString& fileName, Signal_1<wxString&>& nameRequest, wxString& name, wxString& error);
    // One group with its custom statistics (".vn4hudgroup").
    bool exportGroup(const wxString& profileName, const wxString& groupName, const wxString& fileName,
                     wxString& error);
    // Fills `group` from a group export for the profile `profileName`; adds it nowhere.
    bool importGroup(const wxString& fileName, const wxString& profileName, group_info& group, wxString& error);
    // The profile as XML (root "VelvaneHud") and as JSON text for other consumers
    // (LayoutManagerExportText.cpp); empty, with the error set, for an unknown profile.
    wxString exportProfileToXml(const wxString& profileName, wxString& error);
    wxString exportProfileToJSON(const wxString& profileName, wxString& error);
    // A profile exported by the other tracker as XML (the whole file's text), added under
    // the name the request settles (LayoutManagerHm2.cpp); with the flag, a cash and a
    // tournament profile. Nothing is saved.
    bool importHm2Profile(const wxString& text, Signal_1<wxString&>& nameRequest, wxString& name, wxString& error,
                          bool cashAndTournament);

    // ---- the profile cache -----------------------------------------------------------
    // False, changing nothing, when the active database cannot be reached.
    bool cacheProfiles();
    void cacheProfileInfo(profile_info& profile);

    // ---- a table's HUD ---------------------------------------------------------------
    // Builds the profile's HUD items and queries for the table into `data`; false with
    // the reason in `error` when the profile or its layout cannot be found or the queries
    // overflow.
    bool loadProfile(int siteId, TableManager::table_detail& table, const wxString& profileName,
                     profile_data& data, unsigned flags, wxString& error);

    // The file the layouts are kept in, and the folder of the shipped profiles.
    static wxString layoutFilePath();
    static wxString shippedProfileFolder();

private:
    friend class LayoutManagerTestAccess;
    struct build_context;
    bool buildGroup(build_context& context, const group_info& group, int groupIndex, bool secondPass);
    void wirePopups(build_context& context);
    void buildCards(build_context& context);
    bool finishQueries(build_context& context);
    group_info* findGroup(profile_info* profile, const wxString& group);
    // addGroupItem with the font already taken apart: the built-in profiles take their two
    // fonts apart once per build rather than once per item.
    void addGroupItem(const wxString& profile, const wxString& group, const wxString& name, group_item_type_e type,
                      const font_info& font, const wxColour& colorFore, const wxColour& colorBack, int decimals,
                      const wxString& prefix, const wxColour& prefixColor, const wxString& suffix,
                      const wxColour& suffixColor, int align, const wxString& popup, times_opps_e percent,
                      int maxOpps, int minOpps, bool transBack, position_type_e positionType, int gridSpan,
                      const Array<cond_fmt>& condFormat, has_position_e hasPosition, num_bets_in_pot_e numBetsInPot);
    // The profile export of both public forms: `storedName` heads the file.
    bool writeProfileExport(const wxString& profileName, const wxString& storedName, wxOutputStream& stream,
                            wxString& error, bool withoutLayouts);

    SlotContainer slots;
    std::recursive_mutex layoutMutex;
    std::atomic<bool> loading{false};
    Array<profile_info> profiles;
    Array<layout_info> layouts;
    Array<default_profile_file> defaultProfileFiles;
    StatManager stats;
    std::set<wxString> cashCachedColumns;
    std::set<wxString> cashCustomCachedColumns;
    std::set<wxString> tourneyCachedColumns;
    std::set<wxString> tourneyCustomCachedColumns;
    std::recursive_mutex profileNamesMutex;
    Array<wxString> profileNames;
    bool profileNamesBuilt = false;
};

// The name the table controller knows a table's query record by.
using ProfileQuery = LayoutManager::query_data;
