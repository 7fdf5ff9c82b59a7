// The tournament detection options panel: what it shows from the settings group
// "TournamentDetect", what set() writes back, and the panel as the import configuration
// dialog's "Tournaments" page holds it, stored only by OK.
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Import/vnTourneyDetectOptions.h"
#include "Gui/Import/wdImportConfig.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Gui/Icm/vnLabelTextCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Sites/ProgramSites.h"

namespace
{
const char* const kSection = "TournamentDetect";

class GuiTourneyDetectOptions : public ControlFrameFixture
{
protected:
    GuiTourneyDetectOptions()
        : ControlFrameFixture(
              {.title = "detection options", .at = {30, 30}, .size = {500, 500}, .ownUserFolder = true})
    {
    }

    // A panel made now from the stored settings; the frame destroys it.
    vnTourneyDetectOptions* make()
    {
        // The panel reads the settings when it is made, so the tests build a new one whenever they
        // want to see what is stored.
        auto* panel = new vnTourneyDetectOptions(m_panel);
        panel->SetSize(m_panel->GetClientSize());
        return panel;
    }

    static wxString key(const char* name) { return Options::getString(kSection, name, "<none>"); }
};

wxString selected(vnComboBox* box)
{
    // The index is negative when no entry is selected. An empty string then fails the comparison
    // and no invalid index reaches GetString.
    const int index = box->GetSelection();
    return index < 0 ? wxString() : box->GetString(static_cast<unsigned>(index));
}
} // namespace

TEST_F(GuiTourneyDetectOptions, WithNoSettingsTheDefaultsShowAndSetWritesAllElevenKeys)
{
    vnTourneyDetectOptions* panel = make();
    EXPECT_TRUE(panel->chkSavePosPrize->GetValue());
    EXPECT_TRUE(panel->chkSaveType->GetValue());
    EXPECT_FALSE(panel->chkProtectType->GetValue());
    EXPECT_FALSE(panel->chkRefundBuyin->GetValue());
    EXPECT_FALSE(panel->chkICMAward->GetValue());
    EXPECT_TRUE(panel->chkNetAdjAll->GetValue());
    EXPECT_FALSE(panel->chkNetAdjActive->GetValue());
    EXPECT_FALSE(panel->chkNetAdjMTT->GetValue());
    EXPECT_EQ(selected(panel->cmbTables), "MTT");
    EXPECT_EQ(selected(panel->cmbSpeed), "Normal");
    EXPECT_EQ(panel->txtRebuyMinutes->textCtrl->GetValue(), "60");
    // The blanks at the end are part of the label and are compared too.
    EXPECT_EQ(panel->txtRebuyMinutes->labelCtrl->GetLabel(), "Rebuy Period (Minutes):           ");
    EXPECT_EQ(panel->cmbTables->GetCount(), 10u);
    // "6" is not among the ten choices.
    EXPECT_EQ(panel->cmbTables->FindString("6"), wxNOT_FOUND);
    EXPECT_EQ(panel->cmbSpeed->GetCount(), 6u);
    EXPECT_EQ(panel->cmbTables->getCombo()->GetId(), vnTourneyDetectOptions::ID_TABLES);

    // Nothing is written until set().
    EXPECT_EQ(key("NetAdjMTT"), "<none>");
    panel->set();
    // The controls are stored in coded form: boxes as Y or N, "MTT" as 0 tables, and "Normal" as
    // 10 minutes per round.
    const struct
    {
        const char* name;
        const char* value;
    } stored[] = {
        {"CheckBoxSavePosPrize", "Y"}, {"CheckBoxSaveType", "Y"},         {"CheckBoxProtectType", "N"},
        {"UnknownFinishRefundBuyin", "N"}, {"UnknownFinishICMAward", "N"}, {"NetAdjAllPlayers", "Y"},
        {"NetAdjActivePlayerDecisions", "N"}, {"NetAdjMTT", "N"},         {"DefaultTables", "0"},
        {"DefaultMinsPerRound", "10"},      {"DefaultRebuyMinutes", "60"},
    };
    for (const auto& entry : stored)
        EXPECT_EQ(key(entry.name), entry.value) << entry.name;
}

TEST_F(GuiTourneyDetectOptions, EveryCheckBoxIsStoredAndShownAgain)
{
    vnTourneyDetectOptions* panel = make();
    wxCheckBox* boxes[] = {panel->chkSavePosPrize, panel->chkSaveType,  panel->chkProtectType, panel->chkRefundBuyin,
                           panel->chkICMAward,     panel->chkNetAdjAll, panel->chkNetAdjActive, panel->chkNetAdjMTT};
    for (wxCheckBox* box : boxes)
        box->SetValue(!box->GetValue());
    panel->set();
    EXPECT_EQ(key("NetAdjMTT"), "Y");
    EXPECT_EQ(key("CheckBoxSavePosPrize"), "N");

    vnTourneyDetectOptions* again = make();
    // The order must match the first array, because the two are compared index by index.
    wxCheckBox* shown[] = {again->chkSavePosPrize, again->chkSaveType,  again->chkProtectType, again->chkRefundBuyin,
                           again->chkICMAward,     again->chkNetAdjAll, again->chkNetAdjActive, again->chkNetAdjMTT};
    for (size_t i = 0; i < std::size(boxes); ++i)
        EXPECT_EQ(shown[i]->GetValue(), boxes[i]->GetValue()) << boxes[i]->GetLabel();
}

TEST_F(GuiTourneyDetectOptions, SpeedsStoreTheirMinutesAndReadBackAsTheSameSpeed)
{
    // Hyper-Turbo and Ultra-Turbo are both stored as 0 minutes and cannot be told apart again. A
    // panel made afterwards shows Super-Turbo, the speed with the fewest minutes above zero.
    const struct
    {
        const char* speed;
        const char* minutes;
        const char* shownAfter;
    } cases[] = {
        {"Normal", "10", "Normal"},          {"Semi-Turbo", "7", "Semi-Turbo"}, {"Turbo", "5", "Turbo"},
        {"Super-Turbo", "2", "Super-Turbo"}, {"Hyper-Turbo", "0", "Super-Turbo"}, {"Ultra-Turbo", "0", "Super-Turbo"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        vnTourneyDetectOptions* panel = make();
        panel->cmbSpeed->SetValue(c.speed);
        // Checks that the name is really an entry of the list; otherwise the minutes below would
        // belong to some other selection.
        ASSERT_EQ(selected(panel->cmbSpeed), c.speed);
        panel->set();
        EXPECT_EQ(key("DefaultMinsPerRound"), c.minutes);
        EXPECT_EQ(selected(make()->cmbSpeed), c.shownAfter);
    }

    // Stored minutes that no speed saves show as the nearest slower speed it reaches.
    const struct
    {
        int minutes;
        const char* shown;
    } stored[] = {{45, "Normal"}, {9, "Semi-Turbo"}, {6, "Turbo"}, {4, "Super-Turbo"}, {1, "Super-Turbo"},
                  {-3, "Super-Turbo"}};
    for (const auto& s : stored)
    {
        // Written past the panel, to test values it would not store itself. 9 does not reach the
        // 10 of Normal but does reach the 7 of Semi-Turbo; 4 misses the 5 of Turbo and shows as
        // Super-Turbo, and so do 1 and -3.
        Options::setInteger(kSection, "DefaultMinsPerRound", s.minutes);
        EXPECT_EQ(selected(make()->cmbSpeed), s.shown) << s.minutes;
    }
}

TEST_F(GuiTourneyDetectOptions, TablesAndRebuyMinutesAsNumbers)
{
    // "STT" and "MTT" stand for 1 and 0, other entries for their own number. A new panel must turn
    // the number back into the same entry.
    const struct
    {
        const char* tables;
        const char* stored;
    } cases[] = {{"STT", "1"}, {"MTT", "0"}, {"40", "40"}, {"2", "2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tables);
        vnTourneyDetectOptions* panel = make();
        panel->cmbTables->SetValue(c.tables);
        panel->set();
        EXPECT_EQ(key("DefaultTables"), c.stored);
        EXPECT_EQ(selected(make()->cmbTables), c.tables);
    }

    // The text must be a number as a whole. Blanks around it do no harm, so " 15 " gives 15, but
    // "12x" gives 0 and not 12. Empty text also counts as 0.
    const struct
    {
        const char* typed;
        const char* stored;
    } rebuys[] = {{"", "0"}, {"abc", "0"}, {"90", "90"}, {" 15 ", "15"}, {"12x", "0"}};
    for (const auto& r : rebuys)
    {
        SCOPED_TRACE(r.typed);
        vnTourneyDetectOptions* panel = make();
        panel->txtRebuyMinutes->textCtrl->ChangeValue(r.typed);
        panel->set();
        EXPECT_EQ(key("DefaultRebuyMinutes"), r.stored);
    }

    // The field takes at most five characters as the user types them.
    vnTourneyDetectOptions* panel = make();
    wxTextCtrl* field = panel->txtRebuyMinutes->textCtrl;
    field->SetFocus();
    // The new text replaces the "60" or other value shown, so the length below counts nothing but
    // what was just written.
    field->SelectAll();
    field->WriteText("1234567");
    EXPECT_LE(field->GetValue().length(), 5u);
}

TEST_F(GuiTourneyDetectOptions, TheImportDialogsTournamentsPageStoresThePanelOnlyOnOk)
{
    ProgramSites::registerAll();
    SiteConfigPanels::install();
    for (int end : {wxID_CANCEL, wxID_OK})
    {
        SCOPED_TRACE(end);
        wdImportConfig dialog(m_frame);
        // Queued before ShowModal, which blocks until the dialog ends, so the steps run inside its
        // event loop.
        wxTheApp->CallAfter([&] {
            // The page is selected first, and the panel is then checked both to exist and to be
            // visible.
            dialog.buttonBar->selectPageByTitle("Tournaments", true);
            ASSERT_NE(dialog.pnlTourneyDetect, nullptr);
            EXPECT_TRUE(dialog.pnlTourneyDetect->IsShownOnScreen());
            dialog.pnlTourneyDetect->cmbSpeed->SetValue("Turbo");
            dialog.pnlTourneyDetect->chkProtectType->SetValue(true);
            // The loop value is the id of the button to press and also the result expected from
            // ShowModal.
            wxWindow* button = dialog.FindWindow(end);
            ASSERT_NE(button, nullptr);
            wxCommandEvent event(wxEVT_BUTTON, end);
            event.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(event);
        });
        EXPECT_EQ(dialog.ShowModal(), end);
        EXPECT_EQ(key("DefaultMinsPerRound"), end == wxID_OK ? "5" : "<none>");
        EXPECT_EQ(key("CheckBoxProtectType"), end == wxID_OK ? "Y" : "<none>");
    }
}
