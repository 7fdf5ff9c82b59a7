// Control settings: what each typed setter stores in the control's section of the GUI
// settings file, how the getters read it back, a nameless control and the HUD program's
// store that keep nothing, and windows that find their settings again by name.
#include <memory>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "ControlFrameFixture.h"
#include "Core/Exception.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnSaveControl.h"
#include "Support/TestSupport.h"

namespace
{
// A control with settings and nothing else: saving and loading are left to the base.
class Plain : public vnSaveControl
{
public:
    // Hands on the name that becomes the section in the settings file.
    explicit Plain(const wxString& name)
        : vnSaveControl(name)
    {
    }
};

// Reads the file without going through the control, so a setter and getter that agree on a wrong
// form are still noticed. The marker tells a missing key from one stored empty.
wxString stored(const wxString& section, const wxString& key)
{
    return Options::getString(section, key, "<absent>", GuiOptions::getConfigFile());
}
}

// Needs no window or toolkit, since vnSaveControl works without either. Each test has a user
// folder of its own and so starts with no stored settings.
class ControlSettings : public ::testing::Test
{
protected:
    void SetUp() override { Options::setUserDirectory(m_user.path()); }
    void TearDown() override
    {
        // The switch is global. Resetting it here keeps a test that stops halfway from leaving the
        // HUD mode on for the next one.
        vnSetHudControls(false);
        Options::setUserDirectory(wxString());
    }

    TestSupport::TempDir m_user;
};

TEST_F(ControlSettings, EachSetterStoresItsTextInTheControlsSection)
{
    Plain control("NotesDialog");
    control.setStringSetting("Text", "some words");
    control.setIntSetting("Count", -42);
    control.setBoolSetting("On", true);
    control.setBoolSetting("Off", false);
    control.setSizeSetting("Size", wxSize(300, 200));

    EXPECT_EQ(stored("NotesDialog", "Text"), "some words");
    EXPECT_EQ(stored("NotesDialog", "Count"), "-42");
    EXPECT_EQ(stored("NotesDialog", "On"), "Y");
    EXPECT_EQ(stored("NotesDialog", "Off"), "N");
    // A size takes two keys, the name with X and with Y added; nothing is stored under the bare
    // name.
    EXPECT_EQ(stored("NotesDialog", "SizeX"), "300");
    EXPECT_EQ(stored("NotesDialog", "SizeY"), "200");
    EXPECT_EQ(stored("NotesDialog", "Size"), "<absent>");

    // The defaults passed here differ from the stored values, so a getter that fell back to them
    // would be caught.
    EXPECT_EQ(control.getStringSetting("Text", "x"), "some words");
    EXPECT_EQ(control.getIntSetting("Count", 0), -42);
    EXPECT_TRUE(control.getBoolSetting("On", false));
    EXPECT_FALSE(control.getBoolSetting("Off", true));
    EXPECT_EQ(control.getSizeSetting("Size", wxSize(1, 1)), wxSize(300, 200));
}

TEST_F(ControlSettings, GettersReadStoredTextStrictlyAndFallBackToTheirDefaults)
{
    struct Case
    {
        const char* text;
        int asInt;   // default 7
        bool asBool; // default true
    };
    // For numbers, a leading space and a thousands comma are accepted, and text without a number
    // gives the default 7. For flags, only a capital "Y" is true and an empty text gives the
    // default; any other text here is false even though the default is true, as "y" and "Yes"
    // show.
    const Case cases[] = {
        {"12.7", 12, false}, // a decimal number is truncated
        {"abc", 7, false},   {"", 7, true},      {"1,234", 1234, false}, {" 5", 5, false},
        {"Y", 7, true},      {"y", 7, false},    {"1", 1, false},        {"Yes", 7, false},
    };
    Plain control("Chart");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Written past the typed setters, since these would never store such texts for a number or
        // a flag.
        GuiOptions::setString("Chart", "Key", c.text);
        EXPECT_EQ(control.getIntSetting("Key", 7), c.asInt);
        EXPECT_EQ(control.getBoolSetting("Key", true), c.asBool);
    }

    // Absent keys give the defaults, whatever they are.
    EXPECT_EQ(control.getStringSetting("Missing", "dflt"), "dflt");
    EXPECT_EQ(control.getIntSetting("Missing", -3), -3);
    EXPECT_TRUE(control.getBoolSetting("Missing", true));
    EXPECT_FALSE(control.getBoolSetting("Missing", false));
    EXPECT_EQ(control.getSizeSetting("Missing", wxSize(640, 480)), wxSize(640, 480));
    // Half a size: the stored half and the default's other half.
    GuiOptions::setString("Chart", "HalfX", "90");
    // Only HalfX exists, so the width is the stored 90 and the height the default's 480.
    EXPECT_EQ(control.getSizeSetting("Half", wxSize(640, 480)), wxSize(90, 480));
}

TEST_F(ControlSettings, SectionsAreKeptApartByName)
{
    // One name is the beginning of the other, so a section matched by its beginning only would mix
    // the two up.
    Plain first("BBAR-Main");
    Plain second("BBAR-Main-Reports");
    first.setStringSetting("ActivePage", "Reports");
    second.setStringSetting("ActivePage", "Sessions");
    // Read through new objects: the settings belong to the name in the file, not to the object
    // that stored them.
    EXPECT_EQ(Plain("BBAR-Main").getStringSetting("ActivePage", ""), "Reports");
    EXPECT_EQ(Plain("BBAR-Main-Reports").getStringSetting("ActivePage", ""), "Sessions");
    EXPECT_EQ(Plain("BBAR-Other").getStringSetting("ActivePage", "none"), "none");
}

TEST_F(ControlSettings, WithoutANameNothingIsReadOrWritten)
{
    // A section literally named "" must not be taken for the nameless control's.
    Plain nameless("");
    nameless.setStringSetting("Key", "value");
    nameless.setIntSetting("Number", 5);
    nameless.setBoolSetting("Flag", true);
    nameless.setSizeSetting("Size", wxSize(3, 4));
    // The setters do not even create the file, which the fresh user folder lets the test check.
    EXPECT_FALSE(wxFileName::FileExists(GuiOptions::getConfigFile()));

    // Now the file exists and has a "Key" in another section, which the nameless control must not
    // pick up.
    GuiOptions::setString("Other", "Key", "elsewhere");
    EXPECT_EQ(nameless.getStringSetting("Key", "dflt"), "dflt");
    EXPECT_EQ(nameless.getIntSetting("Number", 9), 9);
    EXPECT_FALSE(nameless.getBoolSetting("Flag", false));
    EXPECT_EQ(nameless.getSizeSetting("Size", wxSize(8, 9)), wxSize(8, 9));
}

TEST_F(ControlSettings, TheHudProgramStoresNothingAndReadsDefaults)
{
    Plain control("BBAR-HudEditor");
    // Stored before the switch, so there is a real value that the HUD mode has to leave unread and
    // unchanged.
    control.setStringSetting("ActivePage", "Layout");
    vnSetHudControls(true);
    EXPECT_TRUE(vnIsHudControls());
    EXPECT_EQ(control.getStringSetting("ActivePage", "first"), "first");
    control.setStringSetting("ActivePage", "Popups");
    control.setIntSetting("Width", 10);
    vnSetHudControls(false);
    // "Layout" is back, so "Popups" was dropped and not merely held until the mode ended.
    EXPECT_EQ(control.getStringSetting("ActivePage", ""), "Layout");
    EXPECT_EQ(stored("BBAR-HudEditor", "Width"), "<absent>");
}

TEST_F(ControlSettings, ADerivedClassThatLeavesOutSavingOrLoadingFailsLoudly)
{
    Plain control("Forgetful");
    // The base's versions throw, so a class that forgets to override them does not silently lose
    // its settings.
    EXPECT_THROW(control.saveSettings(), Exception);
    EXPECT_THROW(control.loadSettings(), Exception);
}

// ---- Windows that keep their own settings ---------------------------------------------

namespace
{
// A panel that remembers its size and a flag under its window name, as a chart or the
// notes dialog do.
class RememberingPanel : public wxPanel, public vnSaveControl
{
public:
    RememberingPanel(wxWindow* parent, const wxString& name)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(120, 80), wxTAB_TRAVERSAL, name)
        , vnSaveControl(name)
    {
    }
    void saveSettings() override
    {
        setSizeSetting("Size", GetSize());
        setBoolSetting("Expanded", expanded);
    }
    void loadSettings() override
    {
        // The current size is the default, so a panel with nothing stored keeps the 120 x 80 it
        // was made with.
        SetSize(getSizeSetting("Size", GetSize()));
        expanded = getBoolSetting("Expanded", false);
    }
    bool expanded = false;
};
}

// Panels are put straight on the frame, as no m_panel is made, and the settings go to a user
// folder of the test's own.
class GuiControlSettings : public ControlFrameFixture
{
protected:
    GuiControlSettings()
        : ControlFrameFixture({.title = "settings",
                               .at = {40, 40},
                               .size = {500, 400},
                               .panel = false,
                               .appFromSource = false,
                               .ownUserFolder = true,
                               .settleMs = 0})
    {
    }
};

TEST_F(GuiControlSettings, AWindowFindsItsOwnSettingsAgainByName)
{
    {
        auto* chart = new RememberingPanel(m_frame, "ReportChart-12");
        chart->SetSize(wxSize(210, 140));
        chart->expanded = true;
        chart->saveSettings();
        auto* other = new RememberingPanel(m_frame, "ReportChart-13");
        other->saveSettings();
        // The first panels are gone before the next are made, so what these find can only come
        // from the stored settings.
        chart->Destroy();
        other->Destroy();
        pumpEvents(20);
    }
    auto* again = new RememberingPanel(m_frame, "ReportChart-12");
    again->loadSettings();
    EXPECT_EQ(again->GetSize(), wxSize(210, 140));
    EXPECT_TRUE(again->expanded);

    // Gets the 120 x 80 saved under its own name, not the 210 x 140 of the neighbouring number.
    auto* neighbour = new RememberingPanel(m_frame, "ReportChart-13");
    neighbour->loadSettings();
    EXPECT_EQ(neighbour->GetSize(), wxSize(120, 80));
    EXPECT_FALSE(neighbour->expanded);

    // Nothing was ever saved under this name, so loading leaves the panel as it was built.
    auto* fresh = new RememberingPanel(m_frame, "ReportChart-14");
    fresh->loadSettings();
    EXPECT_EQ(fresh->GetSize(), wxSize(120, 80));
    EXPECT_EQ(stored("ReportChart-12", "SizeX"), "210");
}
