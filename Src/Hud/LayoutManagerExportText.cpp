// A profile as XML and as JSON text for consumers outside the program: the XML mirrors the
// records field by field, the JSON describes panels, properties and display items.
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sstream>

#include <pugixml.hpp>
#include <wx/datetime.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Json.h"
#include "Core/Log.h"
#include "Hud/LayoutManager.h"
#include "Hud/LayoutManagerInternal.h"

using namespace LayoutInternal;

namespace
{
using font_info = LayoutManager::font_info;

// The bytes are copied into a std::string before the temporary conversion buffer is destroyed, so
// a caller may keep the result. The copy works from a character pointer and therefore ends at the
// first null character.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Six lower-case hexadecimal digits; an unset colour is black.
wxString hex(const wxColour& colour)
{
    if (!colour.IsOk())
        return "000000";
    // Alpha is left out: red 255, green 128, blue 0 gives "ff8000" at whatever opacity.
    return wxString::Format("%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
}

// An unset colour matches nothing, not even black. The XML export therefore still writes an
// attribute for an unset back colour, and hex turns it into "000000".
bool sameRgb(const wxColour& colour, unsigned char r, unsigned char g, unsigned char b)
{
    return colour.IsOk() && colour.Red() == r && colour.Green() == g && colour.Blue() == b;
}

bool sameFont(const font_info& a, const font_info& b)
{
    // Two fonts that differ in a single field, such as the underline, count as different and get
    // separate entries.
    return a.pointSize == b.pointSize && a.family == b.family && a.faceName == b.faceName && a.style == b.style &&
           a.weight == b.weight && a.underlined == b.underlined;
}

// The index of the font in the list, appending it when no entry is equal.
int fontIndex(std::vector<font_info>& fonts, const font_info& font)
{
    // The list only grows at its end, so an index already written into an item stays valid while
    // later fonts are added.
    for (size_t i = 0; i < fonts.size(); ++i)
        if (sameFont(fonts[i], font))
            return int(i);
    fonts.push_back(font);
    return int(fonts.size() - 1);
}

void attribute(pugi::xml_node& node, const char* name, const wxString& value)
{
    // pugixml copies the characters, so the temporary string may end with this statement.
    node.append_attribute(name).set_value(utf8(value).c_str());
}

// Enumerations are converted to int by the callers, so the document holds their numeric values and
// not names.
void attribute(pugi::xml_node& node, const char* name, int value)
{
    node.append_attribute(name).set_value(value);
}

// A fresh identifier: seven values of the process's generator, seeded at the first use.
wxString newId()
{
    static std::once_flag seeded;
    // Seeding again within the same second would restart the same sequence and repeat identifiers,
    // so it runs once per process, even with concurrent first calls.
    std::call_once(seeded, [] { std::srand(unsigned(std::time(nullptr))); });
    uint32_t r[7];
    for (uint32_t& value : r)
        value = uint32_t(std::rand());
    // The products wrap modulo 2^32 and so fit eight digits. The remainders are at most 65534
    // (fffe) and fit four, which gives groups of 8-4-4-4-8 digits.
    return wxString::Format("%08x-%04x-%04x-%04x-%08x", r[0] * r[1], r[2] % 65535, r[3] % 65535, r[4] % 65535,
                            r[5] * r[6]);
}

// Both dates get the same stamp, since the exported object counts as created and last modified at
// the moment of the export.
wxJSONValue meta(const wxString& stamp)
{
    wxJSONValue value(wxJSONTYPE_OBJECT);
    value["version"] = 1;
    value["date_created"] = stamp;
    value["date_modified"] = stamp;
    return value;
}

// An item has one font but several text colours (its own, prefix, suffix and one per colour
// range), so the caller passes the colour and the rest comes from the item.
wxJSONValue fontObject(const LayoutManager::group_item_info& item, const wxColour& colour)
{
    wxJSONValue font(wxJSONTYPE_OBJECT);
    font["family"] = int(item.font.family);
    font["size"] = int(item.font.pointSize);
    font["color"] = hex(colour);
    font["typeface"] = item.font.faceName;
    font["background"] = hex(item.colorBack);
    // The background is either absent or solid; the colour above is written in both cases.
    font["opacity"] = item.transBack ? 0.0 : 1.0;
    return font;
}

const char* alignName(int align)
{
    // Values outside these three give null, and addAlignment then leaves the "align" key out
    // instead of writing a wrong name.
    switch (align)
    {
    case 0: return "left";
    case 512: return "right";
    case 2304: return "center";
    default: return nullptr;
    }
}

template <size_t N>
const char* nameAt(const char* const (&names)[N], int value)
{
    // N is deduced from the array, so a longer table widens the accepted range by itself. A table
    // may also hold null entries, which callers treat like a value out of range.
    return value >= 0 && size_t(value) < N ? names[value] : nullptr;
}

void addAlignment(wxJSONValue& object, int align)
{
    if (const char* name = alignName(align))
        object["align"] = name;
    object["valign"] = "middle";
}

// The JSON of one item; false for an item the document has no form for (a button).
bool itemObject(const LayoutManager::group_item_info& item, wxJSONValue& object)
{
    // The caller's value is reset to an empty object first. On false it stays empty, and
    // panelObject drops it.
    object = wxJSONValue(wxJSONTYPE_OBJECT);
    switch (item.type)
    {
    case LayoutManager::ITEM_BUTTON:
        logMessage("LayoutManager (WARNING)", "Unexpected button encountered in profile");
        return false;
    // Special items have no font, affixes or colour ranges in the JSON, so they return before the
    // common part below. The two line items do not even get an alignment.
    case LayoutManager::ITEM_SPECIAL:
        if (item.name == "New Line")
            object["type"] = "new_line";
        else if (item.name == "Horizontal Line")
            object["type"] = "horizontal_line";
        else
        {
            if (item.name == "Note Editor")
                object["type"] = "note_editor";
            addAlignment(object, item.align);
        }
        return true;
    case LayoutManager::ITEM_STAT:
        object["type"] = "stat";
        object["stat"] = item.name;
        break;
    case LayoutManager::ITEM_TEXT:
        object["type"] = "text";
        // The exported text starts at the sixth character of the name; a name of five characters
        // or fewer gives an empty text.
        object["text"] = item.name.Mid(5);
        break;
    default:
        break;
    }
    // Both tables are indexed by the stored number, so their order must follow the enumerations:
    // positionType 3 is "ep" and 6 is "btn". A number past the end leaves the key out.
    static const char* const positions[] = {"all", "bb", "sb", "ep", "mp", "co", "btn"};
    static const char* const hasPositions[] = {"all",        "inPosFlop",  "inPosTurn",  "inPosRiver",
                                               "outPosFlop", "outPosTurn", "outPosRiver"};
    addAlignment(object, item.align);
    object["colspan"] = int(item.gridSpan);
    object["rowspan"] = 1;
    if (const char* name = nameAt(positions, item.positionType))
        object["position"] = name;
    if (const char* name = nameAt(hasPositions, item.hasPosition))
        object["has_position"] = name;
    object["font"] = fontObject(item, item.colorFore);
    wxJSONValue prefix(wxJSONTYPE_OBJECT);
    prefix["value"] = item.prefix;
    prefix["font"] = fontObject(item, item.prefixColor);
    object["prefix"] = prefix;
    wxJSONValue suffix(wxJSONTYPE_OBJECT);
    suffix["value"] = item.suffix;
    suffix["font"] = fontObject(item, item.suffixColor);
    object["suffix"] = suffix;
    wxJSONValue colors(wxJSONTYPE_ARRAY);
    // Each range repeats the item's whole font with only the colour replaced, and names the stat
    // again, so an entry can be read without its item.
    for (const LayoutManager::cond_fmt& range : item.condFormat)
    {
        wxJSONValue entry(wxJSONTYPE_OBJECT);
        entry["font"] = fontObject(item, range.color);
        entry["stat"] = item.name;
        entry["range"]["min"] = range.min;
        entry["range"]["max"] = range.max;
        colors.Append(entry);
    }
    object["colors"] = colors;
    object["num_decimals"] = int(item.decimals);
    wxJSONValue opportunities(wxJSONTYPE_OBJECT);
    opportunities["enabled"] = false;
    opportunities["font"] = fontObject(item, item.colorFore);
    // The prefix object is reused with an empty text, so both affixes of "opportunities" carry the
    // prefix font. This has to come after object["prefix"] was filled, or the real prefix text
    // would be lost.
    prefix["value"] = wxString();
    opportunities["prefix"] = prefix;
    opportunities["suffix"] = prefix;
    object["opportunities"] = opportunities;
    object["conditions"] = wxJSONValue(wxJSONTYPE_ARRAY);
    return true;
}

wxJSONValue panelObject(const LayoutManager::group_info& group, const wxString& stamp)
{
    wxJSONValue panel(wxJSONTYPE_OBJECT);
    // Two show types count as popups. The flag decides the panel type here and the form of the
    // "display" object further down.
    const bool popup = group.showType == LayoutManager::SHOW_POPUP || group.showType == LayoutManager::SHOW_TABLE_POPUP;
    panel["id"] = newId();
    panel["name"] = group.name;
    panel["type"] = popup ? "popup" : "panel";
    panel["meta"] = meta(stamp);
    // Indexed by showType. The first two entries are null, so those show types, like numbers past
    // the table, get no "filter" key.
    static const char* const filters[] = {nullptr, nullptr, "everyone", "everyoneButHero", "heroOnly", "tableAverages"};
    if (const char* filter = nameAt(filters, group.showType))
        panel["filter"] = filter;
    // A reference into the panel: the assignments below fill the panel itself, and no later store
    // is needed.
    wxJSONValue& properties = panel["properties"];
    properties["separator"] = group.separator;
    properties["color"] = hex(group.separatorColor);
    // The group has a single padding, which feeds the size, the margin and both cell paddings.
    properties["size"] = int(group.padding);
    properties["background"] = hex(group.colorBack);
    // Translucency is a percentage and opacity its complement as a fraction: 30 becomes 0.70.
    properties["opacity"] = (100 - group.translucency) * 0.01;
    properties["grid"] = group.type == LayoutManager::GROUP_GRID;
    properties["margin"] = int(group.padding);
    properties["row_padding"] = int(group.padding);
    properties["col_padding"] = int(group.padding);
    properties["border"]["color"] = hex(group.colorBack);
    properties["border"]["width"] = 1;
    wxJSONValue display(wxJSONTYPE_OBJECT);
    // Popups have a pin state, other panels a display type. Only the bit of value 4 is tested, so
    // flags 6 lower the opacity and flags 3 do not.
    if (popup)
        display["is_pinned"] = false;
    else
        display["type"] = (group.displayFlags & 4) ? "lowerOpacityUntilMouseover" : "normal";
    panel["display"] = display;
    wxJSONValue items(wxJSONTYPE_ARRAY);
    for (const LayoutManager::group_item_info& item : group.items)
    {
        // Items without a JSON form are dropped, so the array can be shorter than the group's list
        // and its indexes need not match.
        wxJSONValue object;
        if (itemObject(item, object))
            items.Append(object);
    }
    panel["items"] = items;
    return panel;
}
} // namespace

wxString LayoutManager::exportProfileToXml(const wxString& profileName, wxString& error)
{
    // The profile pointer leads into the manager's own list, so the lock is held until the text is
    // finished. An unknown name sets the error and returns an empty string; on success the error
    // is left untouched.
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const profile_info* profile = findProfileInfo(profileName);
    if (!profile)
    {
        error = "Unable to locate profile: " + profileName;
        return wxString();
    }
    pugi::xml_document document;
    // The declaration has to be the first child. With one present, pugixml does not add its own
    // when saving.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    pugi::xml_node root = document.append_child("VelvaneHud");
    attribute(root, "profile", profile->name);
    attribute(root, "majorver", "4.18.14");
    // The same number as kFileVersion in LayoutManagerFile.cpp, but held here as a separate
    // literal.
    attribute(root, "version", 1029);
    // Filled while the items are written, so the Font nodes can only follow after the last group.
    // Items refer to them by index, and equal fonts share one node.
    std::vector<font_info> fonts;
    for (const group_info& group : profile->groups)
    {
        pugi::xml_node node = root.append_child("Group");
        attribute(node, "name", group.name);
        attribute(node, "type", int(group.type));
        attribute(node, "pad", int(group.padding));
        attribute(node, "show", int(group.showType));
        attribute(node, "popup", vnxBase64Encode(Buffer(group.popupGroup)));
        // From here on, attributes at their default are left out. A missing "transback", for
        // instance, means a transparent background.
        if (!group.filters.empty())
            attribute(node, "filters", group.filters);
        if (!group.transBack)
            attribute(node, "transback", 0);
        attribute(node, "backcolor", hex(group.colorBack));
        attribute(node, "translucency", int(group.translucency));
        attribute(node, "displayflags", int(group.displayFlags));
        for (const group_item_info& item : group.items)
        {
            pugi::xml_node child = node.append_child("Item");
            attribute(child, "name", item.name);
            attribute(child, "type", int(item.type));
            attribute(child, "font", fontIndex(fonts, item.font));
            // White text and a black background are the defaults that are not written.
            if (!sameRgb(item.colorFore, 255, 255, 255))
                attribute(child, "forecolor", hex(item.colorFore));
            if (!sameRgb(item.colorBack, 0, 0, 0))
                attribute(child, "backcolor", hex(item.colorBack));
            if (item.decimals != 0)
                attribute(child, "decimals", int(item.decimals));
            if (!item.prefix.empty())
                attribute(child, "prefix", item.prefix);
            // Unset affix colours are omitted, which keeps them apart from a black that was really
            // chosen.
            if (item.prefixColor.IsOk())
                attribute(child, "prefixcolor", hex(item.prefixColor));
            if (!item.suffix.empty())
                attribute(child, "suffix", item.suffix);
            if (item.suffixColor.IsOk())
                attribute(child, "suffixcolor", hex(item.suffixColor));
            if (item.align != 0)
                attribute(child, "align", item.align == 2304 ? "center" : "right");
            if (!item.popup.empty())
                attribute(child, "popup", item.popup);
            // One field is spread over two attributes: 3 and 2 become "timesopps", 1 becomes
            // "percent", and 0 writes neither.
            if (item.percent == 3)
                attribute(child, "timesopps", "opps");
            else if (item.percent == 2)
                attribute(child, "timesopps", "times");
            else if (item.percent == 1)
                attribute(child, "percent", 1);
            if (item.maxOpps > 0)
                attribute(child, "maxopps", int(item.maxOpps));
            if (item.minOpps > 0)
                attribute(child, "minopps", int(item.minOpps));
            if (!item.transBack)
                attribute(child, "transback", 0);
            if (item.positionType != 0)
                attribute(child, "position", int(item.positionType));
            if (item.hasPosition != 0)
                attribute(child, "haspos", int(item.hasPosition));
            if (item.numBetsInPot != 0)
                attribute(child, "numbets", int(item.numBetsInPot));
            if (item.gridSpan != 1)
                attribute(child, "gridspan", int(item.gridSpan));
            for (const cond_fmt& range : item.condFormat)
            {
                pugi::xml_node format = child.append_child("ConditionalFmt");
                // Limits are text with two decimals, so 33.3333 is written as "33.33".
                attribute(format, "min", wxString::Format("%.2f", range.min));
                attribute(format, "max", wxString::Format("%.2f", range.max));
                attribute(format, "color", hex(range.color));
            }
        }
    }
    for (size_t i = 0; i < fonts.size(); ++i)
    {
        pugi::xml_node node = root.append_child("Font");
        attribute(node, "index", int(i));
        attribute(node, "size", int(fonts[i].pointSize));
        attribute(node, "face", fonts[i].faceName);
        // Style and weight shrink to flags: weight 700 gives bold 1, and other weights, 600
        // included, give 0.
        attribute(node, "italic", fonts[i].style == 93 ? 1 : 0);
        attribute(node, "bold", fonts[i].weight == 700 ? 1 : 0);
        attribute(node, "underline", fonts[i].underlined ? 1 : 0);
    }
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    // The stream holds UTF-8 bytes, so they must be decoded as such for names outside ASCII to
    // survive.
    return wxString::FromUTF8(out.str());
}

wxString LayoutManager::exportProfileToJSON(const wxString& profileName, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const profile_info* profile = findProfileInfo(profileName);
    if (!profile)
    {
        error = "Unable to locate profile: " + profileName;
        return wxString();
    }
    const wxDateTime now = wxDateTime::Now();
    // wxDateTime counts months from 0, hence the added 1. The time is local, and this one stamp is
    // shared by the profile and its panels.
    const wxString stamp = wxString::Format("%04d/%02d/%02d %02d:%02d:%02d", now.GetYear(), int(now.GetMonth()) + 1,
                                            now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    wxJSONValue document(wxJSONTYPE_OBJECT);
    wxJSONValue& object = document["profile"];
    object["id"] = newId();
    object["name"] = profile->name;
    object["meta"] = meta(stamp);
    wxJSONValue& conditions = object["conditions"];
    // The conditions are fixed, neutral values, since the profile records hold nothing to fill
    // them from; only the cash or tournament type is derived, from the profile's name.
    conditions["dealt_in"] = false;
    conditions["folded"] = false;
    wxJSONValue& restrictions = conditions["restrictions"];
    restrictions["type"] = isCashProfile(profile->name) ? "cash" : "tournament";
    for (const char* list : {"sites", "game_type", "stakes", "bet_type", "blinds"})
        restrictions[list] = wxJSONValue(wxJSONTYPE_ARRAY);
    for (const char* flag : {"is_ante", "is_cap", "is_fast_fold", "is_straddle"})
        restrictions[flag] = false;
    restrictions["touranment_data"]["types"] = wxJSONValue(wxJSONTYPE_ARRAY);
    restrictions["touranment_data"]["speed"] = wxJSONValue(wxJSONTYPE_ARRAY);
    for (const char* range : {"players", "seats"})
    {
        restrictions["table_details"][range]["min"] = 2;
        restrictions["table_details"][range]["max"] = 10;
    }
    wxJSONValue panels(wxJSONTYPE_ARRAY);
    for (const group_info& group : profile->groups)
        panels.Append(panelObject(group, stamp));
    object["panels"] = panels;
    wxJSONWriter writer(wxJSONWRITER_STYLED, 0, 3);
    // Has to be set before Write. Doubles then get two decimals, so an opacity computed as 0.7
    // reads 0.70.
    writer.SetDoubleFmtString("%.2f");
    wxString text;
    writer.Write(document, text);
    return text;
}
