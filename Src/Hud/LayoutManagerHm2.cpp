// The other tracker's HUD profile export (XML) turned into a profile of this program: its
// table panel becomes panel groups, its statistics items, its popups popup groups.
#include <stdexcept>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"
#include "Database/Stats/StatManager.h"
#include "Hud/Hm2StatConversion.h"
#include "Hud/LayoutManager.h"

namespace
{
using group_info = LayoutManager::group_info;
using group_item_info = LayoutManager::group_item_info;
using cond_fmt = LayoutManager::cond_fmt;

const wxString kComponent = "LayoutManager";
const wxString kErrorComponent = "LayoutManager (Error)";

// Trim works in place, so the text is taken by value and the caller's string stays as it was.
// Trim(true) strips the right end, Trim(false) the left.
wxString trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

// The value of attribute `name` in a piece of text: what stands between `name="` and the
// next quote.
wxString attributeOf(const wxString& text, const wxString& name)
{
    return wxGetBetween(text, name + "=\"", wxString("\""), 0, 0);
}

// The text after the first occurrence of `marker`, trimmed; empty without one.
wxString after(const wxString& text, const wxString& marker)
{
    const int at = wxFind(text, marker, 0);
    return at < 0 ? wxString() : trimmed(text.Mid(size_t(at) + marker.length()));
}

// The code packs two flags: "1" is bold, "2" italic, "3" both. Other values, an empty one
// included, give an upright font of normal weight.
void setFontAttributes(LayoutManager::font_info& font, const wxString& code)
{
    const bool bold = code == "1" || code == "3";
    const bool italic = code == "2" || code == "3";
    font.weight = bold ? 700 : 400;
    font.style = italic ? 93 : 90;
}

// Popup sizes shrink to about three quarters. The table overrides plain rounding down where it
// would give another result: 10 becomes 8 rather than 7, and 12 becomes 8 rather than 9. Sizes
// outside it are truncated, so 15 gives int(11.25) = 11.
int popupFontSize(int size)
{
    switch (size)
    {
    case 8:
    case 9: return 7;
    case 10:
    case 11:
    case 12: return 8;
    case 13: return 9;
    case 14: return 10;
    case 16: return 12;
    default: return int(size * 0.75);
    }
}

// A line break; two in a row hold a blank text between them, or the second would vanish.
void addLineBreak(group_info& group)
{
    if (group.items.getCount() > 0)
    {
        // Only the item directly before matters, so a break that opens a group gets no spacer.
        // Three breaks in a row become New Line, blank text, New Line, blank text, New Line.
        const group_item_info& last = group.items[group.items.getCount() - 1];
        if (last.type == LayoutManager::ITEM_SPECIAL && last.name == "New Line")
        {
            group_item_info spacer;
            spacer.name = "_TXT: ";
            spacer.type = LayoutManager::ITEM_TEXT;
            spacer.font.pointSize = 9;
            spacer.font.faceName = "Arial";
            group.items.add(spacer);
        }
    }
    group_item_info line;
    line.name = "New Line";
    line.type = LayoutManager::ITEM_SPECIAL;
    group.items.add(line);
}

// The settings of the export element that every profile built shares.
struct hm2_settings
{
    // The three font values are fallbacks: a stat with its own font_size, font_name or font_attr
    // overrides them one by one.
    int fontSize = 0;
    wxString fontName;
    wxString fontAttr;
    wxColour textColour;
    wxColour background;
    bool showAbbreviation = false;
    int translucency = 100;
    wxString separator;
    int padding = 0;
};

wxString exported(const XPathExpression& xml, const char* attribute)
{
    return xml.findValue(wxString("/HUD2export/config/Exported/@") + attribute);
}

// Undoes XML escaping, needed because most values here are cut out of the raw text by string
// search and not read through the XML parser. Text without an ampersand comes back unchanged.
wxString decodeHm2Text(const wxString& text)
{
    if (text.Find('&') == wxNOT_FOUND)
        return text;
    wxString out = wxReplace(text, "&gt;", ">");
    out = wxReplace(out, "&lt;", "<");
    out = wxReplace(out, "&apos;", "'");
    out = wxReplace(out, "&quot;", "\"");
    // Each round removes every copy of the first reference, or stops: a "&#" without its
    // ";" (or one that would come back) must not keep the decoding going.
    for (int at = wxFind(out, "&#", 0); at >= 0; at = wxFind(out, "&#", 0))
    {
        const int end = wxFind(out, ";", at);
        if (end < 0)
            break;
        // The digits between "&#" and ";". For "&#x41;" at position 0, end is 5, so three
        // characters are taken: "x41", which is 65 in base 16, the letter A.
        const wxString code = out.Mid(size_t(at) + 2, size_t(end - at - 2));
        unsigned long value = 0;
        const bool hexadecimal = code.StartsWith("x") || code.StartsWith("X");
        // References that are no number, lie beyond the last Unicode code point or name a
        // surrogate half become U+FFFD, the replacement character, so the import goes on.
        if (!(hexadecimal ? code.Mid(1).ToULong(&value, 16) : code.ToULong(&value, 10)) || value > 0x10FFFF ||
            (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        const wxString replaced = wxReplace(out, "&#" + code + ";", wxString(wxUniChar(uint32_t(value))));
        if (replaced == out)
            break;
        out = replaced;
    }
    // The ampersand has to come last. Done first, "&amp;lt;" would turn into "&lt;" and then into
    // "<", although the text meant is "&lt;".
    return wxReplace(out, "&amp;", "&");
}

// Reads two notations: "#AARRGGBB" in hexadecimal, and "A=255, R=16, G=32, B=48]" in decimal,
// which may stand anywhere within a longer text. If one of the four parts is missing or
// unreadable, the result is an invalid wxColour.
wxColour parseHm2Colour(const wxString& text)
{
    int parts[4] = {-1, -1, -1, -1}; // alpha, red, green, blue
    if (text.StartsWith("#"))
    {
        for (int i = 0; i < 4; ++i)
        {
            // Pairs start at offsets 1, 3, 5 and 7. A six-digit "#102030" has nothing at offset 7,
            // so blue stays -1 and the whole colour is rejected.
            const wxString piece = text.Mid(size_t(1 + 2 * i), 2);
            unsigned long value = 0;
            if (piece.length() == 2 && piece.ToULong(&value, 16))
                parts[i] = int(value);
        }
    }
    else
    {
        const char* starts[] = {"A=", "R=", "G=", "B="};
        const char* ends[] = {", ", ", ", ", ", "]"};
        for (int i = 0; i < 4; ++i)
        {
            const wxString piece = wxGetBetween(text, wxString(starts[i]), wxString(ends[i]), 0, 0);
            long value = 0;
            if (!piece.empty() && piece.ToLong(&value, 10))
                parts[i] = int(value);
        }
    }
    for (int part : parts)
        if (part < 0)
            return wxColour();
    // The text puts alpha first while wxColour takes it last, hence the changed order. The
    // remainder keeps each channel within 0 to 255.
    return wxColour(parts[1] % 256, parts[2] % 256, parts[3] % 256, parts[0] % 256);
}

// Cuts a name at its first tab and reads the seat from what follows: "X\tPOS:[BTN]" becomes name
// "X" with position 6. An unknown seat code still loses its suffix but leaves positionType as it
// was, so the caller must have set it beforehand.
void splitHm2Position(group_item_info& item)
{
    const int tab = item.name.Find('\t');
    if (tab == wxNOT_FOUND)
        return;
    const wxString suffix = item.name.Mid(size_t(tab) + 1);
    item.name = item.name.Left(size_t(tab));
    if (wxFind(suffix, "POS:", 0) < 0)
        return;
    const wxString code = wxGetBetween(suffix, wxString("POS:["), wxString("]"), 0, 0);
    // The index in this table is the position_type_e value, so the order must match that enum. The
    // loop starts at 1, which keeps slot 0 from matching an empty code.
    const char* codes[] = {"", "BB", "SB", "EP", "MP", "CO", "BTN"};
    for (int i = 1; i < 7; ++i)
        if (code == codes[i])
            item.positionType = LayoutManager::position_type_e(i);
}

// The converted name made a statistic of the catalogue, or "MissingStat" with a log line.
void resolveStat(group_item_info& item, const wxString& converted, const wxString& hm2Name)
{
    item.name = converted;
    item.positionType = LayoutManager::position_type_e(0);
    splitHm2Position(item);
    StatManager* stats = StatManager::inst();
    // A name counts as known if either catalogue has it, whatever category the profile being built
    // belongs to.
    auto known = [stats](const wxString& name) {
        return stats->hasStat("Cash Player", name) || stats->hasStat("Tournament Player", name);
    };
    if (known(item.name))
        return;
    wxString tried = item.name;
    if (converted.StartsWith("QM."))
    {
        // Names converted to the "QM." form get a second try under the export's own name plus
        // ".Note". This drops the position found above, which belonged to the converted name.
        tried = hm2Name + ".Note";
        if (known(tried))
        {
            item.name = tried;
            item.positionType = LayoutManager::position_type_e(0);
            return;
        }
    }
    logMessage(kComponent, "Could not locate stat: " + tried + " (hm2: " + hm2Name + ")");
    // The item is kept under a placeholder name, so one unknown statistic does not stop the import
    // or shift the items after it.
    item.name = "MissingStat";
    item.positionType = LayoutManager::position_type_e(0);
}
} // namespace

// Builds and stores one profile per candidate name, each from a full pass over the same text. On
// return, name holds the last name used. False comes with a message for the user in error.
bool LayoutManager::importHm2Profile(const wxString& text, Signal_1<wxString&>& nameRequest, wxString& name,
                                     wxString& error, bool cashAndTournament)
{
    try
    {
        // Puts adjacent elements on lines of their own. The main popups and the colour ranges are
        // split at line ends below, so an export written as one long line would otherwise yield a
        // single entry.
        const wxString working = wxReplace(text, "><", ">\r\n<");
        const XPathExpression xml(working);
        const wxString proposed = decodeHm2Text(exported(xml, "Name") + " (HM2 Import)");
        Array<wxString> names;
        // A name that already carries one of the two prefixes is taken as it stands and gives one
        // profile, even when both were asked for.
        if (cashAndTournament && !proposed.StartsWith("Cash - ") && !proposed.StartsWith("Tournament - "))
        {
            names.add("Cash - " + proposed);
            names.add("Tournament - " + proposed);
        }
        else
            names.add(proposed);

        for (const wxString& candidate : names)
        {
            name = candidate;
            // The name is passed by reference, so the receiver can change it. An empty name
            // afterwards ends the import.
            nameRequest.emit(name);
            if (name.empty())
            {
                error = "A valid name is required for this profile.";
                return false;
            }
            // Numbers are put behind the name as chosen, not behind the last attempt: if "Cash -
            // A" and "Cash - A 2" are taken, the result is "Cash - A 3", not "Cash - A 2 3".
            const wxString base = name;
            for (int number = 2; hasProfile(name); ++number)
                name = wxString::Format("%s %d", base, number);
            const int dash = wxFind(name, " - ", 0);
            // Taken from the name after the request, so a changed prefix also changes the category
            // used for converting statistics: "Cash - A" gives "Cash Player".
            const wxString category = (dash < 0 ? wxString() : name.Left(size_t(dash))) + " Player";

            hm2_settings settings;
            settings.fontSize = wxGetAsInt(exported(xml, "font_size"), 10, 0);
            settings.fontName = exported(xml, "font_name");
            settings.fontAttr = exported(xml, "font_attr");
            settings.textColour = parseHm2Colour(exported(xml, "text_color"));
            settings.background = parseHm2Colour(exported(xml, "background"));
            settings.showAbbreviation = exported(xml, "show_abrev") == "True";
            // The export counts opacity in tenths, while the group wants a translucency
            // percentage, so the scale is turned round: 7 becomes 100 - 70 = 30.
            settings.translucency = 100 - 10 * wxGetAsInt(exported(xml, "opacity"), 10, 0);
            settings.separator = decodeHm2Text(exported(xml, "separator"));
            // Whole-number division: a padding of 10 becomes 2, and anything below 4 becomes 0.
            settings.padding = wxGetAsInt(exported(xml, "statPadding"), 10, 0) / 4;

            wxString mainPopups;
            for (const wxString& line :
                 wxTokenize(wxGetBetween(working, wxString("<MainPopup>"), wxString("</MainPopup>"), 0, 0), "\r\n", false))
                mainPopups += "POP:" + decodeHm2Text(attributeOf(line, "name")) + "\n";
            // The list is one string: a title, a tab, then one "POP:" line per main popup, as in
            // "TTL:Default\tPOP:A\nPOP:B\n".
            const wxString popupList = "TTL:Default\t" + mainPopups;
            wxString rest = trimmed(wxGetBetween(working, wxString("<stats>"), wxString("</stats>"), 0, 0));

            profile_info profile;
            profile.name = name;
            group_info panel;
            panel.name = "Table Group";
            panel.type = GROUP_NORMAL;
            panel.separator = settings.separator;
            panel.separatorColor = wxColour(255, 255, 255);
            panel.padding = settings.padding;
            panel.showType = SHOW_EVERYONE;
            panel.transBack = false;
            panel.translucency = settings.translucency;
            group_item_info noteEditor;
            noteEditor.name = "Note Editor";
            noteEditor.type = ITEM_SPECIAL;
            panel.items.add(noteEditor);
            Array<cond_fmt> winRateRanges;

            // Consumes rest from the front, one element per step. When a closing marker is
            // missing, after() returns an empty text, which finds no further stat and so ends the
            // loop.
            for (;;)
            {
                while (rest.StartsWith("<New_Line"))
                {
                    addLineBreak(panel);
                    rest = after(rest, "/>");
                }
                if (rest.StartsWith("<New_Panel"))
                {
                    // The finished panel is stored with an item array of its own, and panel then
                    // starts a new one, so later stats cannot land in the stored group. The other
                    // settings carry over to the next panel, but the Note Editor item stays in the
                    // first.
                    group_info copy = panel;
                    copy.items = Array<group_item_info>();
                    for (const group_item_info& i : panel.items)
                        copy.items.add(i);
                    profile.groups.add(copy);
                    // The count is taken after the add: with one group stored, the next is "Table
                    // Group 2".
                    panel.name = wxString::Format("Table Group %d", profile.groups.getCount() + 1);
                    panel.items = Array<group_item_info>();
                    rest = after(rest, "/>");
                    continue;
                }
                if (panel.popupGroup.empty())
                    panel.popupGroup = popupList;
                const wxString element = trimmed(wxGetBetween(rest, wxString("<Stat "), wxString("</Stat>"), 0, 0));
                if (element.empty() || attributeOf(element, "Name").empty())
                    break;
                const wxString hm2Name = decodeHm2Text(attributeOf(element, "Name"));
                group_item_info item;
                item.type = ITEM_STAT;
                item.popup = decodeHm2Text(attributeOf(element, "popup"));
                resolveStat(item, convertHm2Stat(category, hm2Name), hm2Name);
                const wxString size = attributeOf(element, "font_size");
                item.font.pointSize = size.empty() ? settings.fontSize : wxGetAsInt(size, 10, 0);
                item.font.family = 70;
                const wxString face = attributeOf(element, "font_name");
                item.font.faceName = face.empty() ? settings.fontName : face;
                const wxString code = attributeOf(element, "font_attr");
                setFontAttributes(item.font, code.empty() ? settings.fontAttr : code);
                item.font.underlined = false;
                item.colorFore = settings.textColour;
                item.colorBack = settings.background;
                item.decimals = wxGetAsInt(attributeOf(element, "format"), 10, 0);
                item.prefixColor = settings.textColour;
                item.suffixColor = settings.textColour;
                if (settings.showAbbreviation)
                {
                    // The leading space makes the search match the whole attribute name and not
                    // the tail of a longer one such as "show_abrev".
                    wxString abbreviation = attributeOf(element, " abrev");
                    if (!abbreviation.empty() && !abbreviation.EndsWith(" "))
                        abbreviation += " ";
                    item.prefix = abbreviation;
                }
                const wxString ranges = trimmed(wxGetBetween(element, wxString("<Ranges>"), wxString("</Ranges>"), 0, 0));
                // Only upper bounds are exported, so each range starts where the one before ended.
                // Bounds 0, 20, 40 and none give -1000000 to 0, 0 to 20, 20 to 40, and 40 to -1,
                // where -1 marks the missing upper bound.
                int previous = 0;
                for (const wxString& piece : wxTokenize(ranges, "\r\n", false))
                {
                    const wxString line = trimmed(piece);
                    const wxString upperText = attributeOf(line, "upper_bound");
                    const int upper = upperText.empty() ? -1 : wxGetAsInt(upperText, 10, -1);
                    cond_fmt range;
                    range.color = parseHm2Colour(line);
                    range.min = upper == 0 ? -1000000 : previous;
                    range.max = upper;
                    item.condFormat.add(range);
                    // From the third range on, each one overwrites the text colour, so the last
                    // range decides it. With fewer than three, the export's text colour stays.
                    if (item.condFormat.getCount() >= 3)
                        item.colorFore = range.color;
                    previous = upper;
                }
                // Popup rows carry no ranges of their own, so these are kept for the win rate and
                // winnings rows built further down.
                if (hm2Name == "Win_rate")
                {
                    winRateRanges = Array<cond_fmt>();
                    for (const cond_fmt& range : item.condFormat)
                        winRateRanges.add(range);
                }
                panel.items.add(item);
                rest = after(rest, "</Stat>");
            }
            // The last panel has no New_Panel element after it and is stored here.
            profile.groups.add(panel);

            const int firstPopup = wxFind(working, "<popup ", 0);
            wxString popups = firstPopup < 0 ? wxString() : trimmed(working.Mid(size_t(firstPopup)));
            for (;;)
            {
                const wxString element = trimmed(wxGetBetween(popups, wxString("<popup"), wxString("/>"), 0, 0));
                // An element without a name or text ends the scan; popups after it are not read.
                if (element.empty() || attributeOf(element, "name").empty() || attributeOf(element, "text").empty())
                    break;
                const wxString popupName = decodeHm2Text(attributeOf(element, "name"));
                const wxString popupText = decodeHm2Text(attributeOf(element, "text"));
                // The first group with a name wins, table panels included. A repeated popup is
                // passed over, but the scan still has to move beyond it.
                bool exists = false;
                for (const group_info& g : profile.groups)
                    exists = exists || g.name == popupName;
                if (!exists)
                {
                    group_info popup;
                    popup.name = popupName;
                    popup.type = GROUP_GRID;
                    popup.separatorColor = wxColour(255, 255, 255);
                    popup.padding = settings.padding;
                    popup.showType = SHOW_POPUP;
                    // Fully transparent black stands for "not set yet". The group's background
                    // then comes from the first usable row with another colour, and line break
                    // rows count too.
                    const wxColour none(0, 0, 0, 0);
                    popup.colorBack = none;
                    // Singly escaped line ends are already decoded to "\r\n" here; splitting at
                    // "\n" and trimming removes the "\r". This replacement handles those that were
                    // escaped twice and still stand as references.
                    const wxString lines = wxReplace(wxReplace(popupText, "&#xD;&#xA;", "\n"), "&quot;", "\"");
                    for (const wxString& piece : wxTokenize(lines, "\n", false))
                    {
                        const Array<wxString> fields = wxTokenize(trimmed(piece), ",", false);
                        // The highest field read is number 8, so shorter rows are dropped. As
                        // commas separate the fields, colours can only arrive whole in the "#"
                        // notation.
                        if (fields.getCount() < 9)
                            continue;
                        const wxColour back = parseHm2Colour(fields[4]);
                        if (popup.colorBack == none)
                            popup.colorBack = back;
                        wxString first = fields[0];
                        const bool literal = first.StartsWith("_T(");
                        // Fixed text is wrapped: _T("Preflop") gives "Preflop" and becomes the
                        // item name "_TXT:Preflop", with no lookup in the catalogue.
                        if (literal)
                            first = wxGetBetween(first, wxString("_T(\""), wxString("\")"), 0, 0);
                        if (first == "----New Line----")
                        {
                            addLineBreak(popup);
                            continue;
                        }
                        group_item_info item;
                        if (literal)
                        {
                            item.name = "_TXT:" + first;
                            item.type = ITEM_TEXT;
                        }
                        else
                        {
                            item.type = ITEM_STAT;
                            resolveStat(item, convertHm2Stat(category, first), first);
                        }
                        item.font.faceName = fields[1];
                        item.font.pointSize = popupFontSize(wxGetAsInt(fields[2], 10, 0));
                        item.font.family = 70;
                        setFontAttributes(item.font, fields[3]);
                        item.colorFore = parseHm2Colour(fields[5]);
                        item.colorBack = back;
                        item.decimals = wxGetAsInt(fields[8], 10, 0);
                        item.transBack = false;
                        if ((first == "Win Rate" || first == "Net$ Won") && !winRateRanges.isEmpty())
                            for (const cond_fmt& range : winRateRanges)
                                item.condFormat.add(range);
                        popup.items.add(item);
                    }
                    profile.groups.add(popup);
                }
                const int start = wxFind(popups, "<popup", 0);
                // Skips the six characters of "<popup" and the element's trimmed length. Trimmed
                // blanks can leave the cut slightly short of the element's end, which does no
                // harm, as the next search looks for another "<popup".
                popups = popups.Mid(size_t(start) + 6 + element.length());
            }
            // Taken only for storing the finished profile, so neither the parsing nor the name
            // request runs under this lock.
            std::lock_guard<std::recursive_mutex> guard(layoutMutex);
            profiles.add(profile);
            loadAvailableProfileList();
        }
        return true;
    }
    catch (const std::exception& e)
    {
        // The exception's own text goes to the log; the caller gets the general message set after
        // it.
        error = wxString::FromUTF8(e.what());
        logMessage(kErrorComponent, error);
        error = "This file is not a valid profile file.";
    }
    catch (...)
    {
        error = "Unknown exception occurred.";
        logMessage(kErrorComponent, error);
    }
    return false;
}
