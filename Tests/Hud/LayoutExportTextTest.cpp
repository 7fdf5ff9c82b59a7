// A profile as XML and JSON text, compared with golden files in which the identifiers and
// dates (new in every export) are masked.
#include <regex>

#include <gtest/gtest.h>

#include "Core/FileFunctions.h"
#include "LayoutFixtures.h"

namespace
{
using Access = LayoutManagerTestAccess;
using Item = LayoutManager::group_item_info;

// Gives each exported item the same base, white on black in Geneva, so that a case spells out only
// the fields in which it differs. A change here reaches every item that is compared with the
// golden files.
Item item(const wxString& name, LayoutManager::group_item_type_e type)
{
    Item i;
    i.name = name;
    i.type = type;
    i.colorFore = wxColour(255, 255, 255);
    i.colorBack = wxColour(0, 0, 0);
    i.font.faceName = "Geneva";
    return i;
}

// One popup and one panel covering the cases the two writers tell apart.
void addProfile(LayoutManager& manager)
{
    LayoutManager::profile_info profile;
    profile.name = "Cash - Export";

    LayoutManager::group_info panel;
    panel.name = "Main";
    panel.type = LayoutManager::GROUP_GRID;
    panel.padding = 2;
    panel.showType = LayoutManager::SHOW_EVERYONE;
    // The accented letter is outside ASCII, so the comparison also covers how the writers encode
    // such text.
    panel.popupGroup = L"Pop\u00e9";
    panel.filters = "TTL:Main";
    panel.transBack = false;
    panel.colorBack = wxColour(0x10, 0x20, 0x30);
    panel.separatorColor = wxColour(0xAA, 0xBB, 0xCC);
    panel.separator = "/";
    panel.translucency = 30;
    panel.displayFlags = 4;

    Item vpip = item("VPIP", LayoutManager::ITEM_STAT);
    vpip.colorFore = wxColour(0xFF, 0x00, 0x80);
    vpip.decimals = 1;
    vpip.prefix = "(";
    vpip.prefixColor = wxColour(1, 2, 3);
    vpip.suffix = ")";
    vpip.align = 2304;
    vpip.popup = "Pop";
    vpip.percent = LayoutManager::times_opps_e(1);
    vpip.maxOpps = 50;
    vpip.minOpps = 5;
    vpip.positionType = LayoutManager::position_type_e(6);
    vpip.hasPosition = LayoutManager::HAS_POSITION_IN_FLOP;
    vpip.gridSpan = 2;
    // The two ranges share the bound 20.5: green runs from 0 to 20.5 and red from there to 100.
    // Only the first entry names std::tuple, because the element type of the list is deduced from
    // it.
    for (const auto& [min, max, colour] : {std::tuple{0.0, 20.5, wxColour(0, 255, 0)}, {20.5, 100.0, wxColour(255, 0, 0)}})
    {
        LayoutManager::cond_fmt range;
        range.min = min;
        range.max = max;
        range.color = colour;
        vpip.condFormat.add(range);
    }
    panel.items.add(vpip);
    Item pfr = item("PFR", LayoutManager::ITEM_STAT);
    pfr.align = 256;
    pfr.percent = LayoutManager::times_opps_e(3);
    pfr.transBack = false;
    panel.items.add(pfr);
    panel.items.add(item("New Line", LayoutManager::ITEM_SPECIAL));
    Item text = item("_TXT:Hands", LayoutManager::ITEM_TEXT);
    text.font.family = 71;
    text.percent = LayoutManager::times_opps_e(2);
    panel.items.add(text);
    panel.items.add(item("Note Editor", LayoutManager::ITEM_SPECIAL));
    // The single button of the profile. The JSON test expects exactly one warning, and this item
    // is what causes it.
    panel.items.add(item("Go", LayoutManager::ITEM_BUTTON));
    profile.groups.add(panel);

    LayoutManager::group_info popup;
    // This name matches the popup of the VPIP item. The popupGroup of the panel has an accent and
    // matches no group here.
    popup.name = "Pop";
    popup.showType = LayoutManager::SHOW_TABLE_POPUP;
    popup.items.add(item("Horizontal Line", LayoutManager::ITEM_SPECIAL));
    profile.groups.add(popup);
    Access::profiles(manager).add(profile);
}

// Works on the UTF-8 bytes of the export. Identifiers match in lower case only and end with a
// group of eight digits, so a change in their form would leave text unmasked and fail the
// comparison.
std::string masked(const wxString& text)
{
    std::string out(text.utf8_str().data());
    out = std::regex_replace(out, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{8}"), "<id>");
    out = std::regex_replace(out, std::regex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"), "<date>");
    return out;
}

// Writes each character back as one byte, to be compared with the UTF-8 bytes from masked(). That
// works as long as wxReadFile gives one character for each byte of the file.
std::string golden(const char* name)
{
    const wxString text = wxReadFile(wxString(VN_SOURCE_DIR) + "/Tests/Hud/Fixtures/" + name);
    return std::string(text.mb_str(wxConvISO8859_1).data());
}

class LayoutExportText : public ::testing::Test
{
protected:
    // Declared before the manager, so the folders are set up first and are still there when the
    // manager is destroyed.
    LayoutFixtures::Folders folders;
    LayoutManager manager;
};
} // namespace

TEST_F(LayoutExportText, XmlMirrorsTheRecordsWithSharedFonts)
{
    addProfile(manager);
    // The preset text shows that a successful export does not even clear the error.
    wxString error = "untouched";
    EXPECT_EQ(masked(manager.exportProfileToXml("Cash - Export", error)), golden("ProfileExport.xml"));
    EXPECT_EQ(error, "untouched");
}

TEST_F(LayoutExportText, JsonDescribesPanelsAndLeavesButtonsOut)
{
    addProfile(manager);
    wxString error;
    const wxString first = manager.exportProfileToJSON("Cash - Export", error);
    EXPECT_EQ(masked(first), golden("ProfileExport.json"));
    const std::vector<wxString> warnings = folders.logged("LayoutManager (WARNING)");
    EXPECT_EQ(warnings, std::vector<wxString>{"Unexpected button encountered in profile"});
    // The raw texts are compared here, since masking would make them equal.
    EXPECT_NE(first, manager.exportProfileToJSON("Cash - Export", error)) << "every export makes new identifiers";
}

TEST_F(LayoutExportText, UnknownAndEmptyProfiles)
{
    wxString error;
    EXPECT_EQ(manager.exportProfileToXml("Cash - Nothing", error), "");
    EXPECT_EQ(error, "Unable to locate profile: Cash - Nothing");
    // Cleared so that the JSON export has to set the message itself and cannot pass with the one
    // left by the XML export.
    error.clear();
    EXPECT_EQ(manager.exportProfileToJSON("Cash - Nothing", error), "");
    EXPECT_EQ(error, "Unable to locate profile: Cash - Nothing");

    // A profile without groups still gives a complete document in both formats. Its name does not
    // begin with "Cash", and the JSON calls it a tournament profile.
    LayoutManager::profile_info empty;
    empty.name = "Other";
    Access::profiles(manager).add(empty);
    EXPECT_EQ(masked(manager.exportProfileToXml("Other", error)),
              "<?xml version=\"1.0\"?>\n<VelvaneHud profile=\"Other\" majorver=\"4.18.14\" version=\"1029\" />\n");
    const std::string json = masked(manager.exportProfileToJSON("Other", error));
    EXPECT_NE(json.find("\"panels\": []"), std::string::npos) << json;
    EXPECT_NE(json.find("\"type\": \"tournament\""), std::string::npos) << json;
}
