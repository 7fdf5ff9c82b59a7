// The report wizard through its getters, the modal loop bypassed: the labels and
// descriptions of each page section, the report types, the street groupings, the
// choices kept while moving between the pages, and Finish and Cancel of a modal run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/wdReportEditorWizard.h"
#include "Support/GuiFixture.h"

namespace
{
// Works the report wizard through its controls and handlers and reads the result from its getters:
// section words, report type, grouping, name and common stats choice. make() creates the wizard,
// while choose() and next() stand for the user's clicks. Only the last test enters the modal loop,
// with an action queued beforehand to end it. The fixture keeps one current wizard and destroys it
// in TearDown, so a test that destroys it earlier must put a new one or null in its place.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

class GuiReportEditorWizard : public GuiFixture
{
protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, when no wizard was made.
        if (wizard)
            wizard->Destroy();
        // Destroying a top-level window is deferred, and the pumped events let it finish before
        // the next test.
        GuiFixture::pumpEvents(20);
    }
    // The former pointer is overwritten without being destroyed, so a test that makes a second
    // wizard destroys the first itself.
    wdReportEditorWizard* make(const wxString& section, const wxString& name = "New Report 1")
    {
        wizard = new wdReportEditorWizard(nullptr, name, section);
        return wizard;
    }
    // What a click on a radio button does.
    void choose(wxRadioButton* button)
    {
        // SetValue sends no event, so the handler is called by hand. The button is set first
        // because the handler should find the new choice in place.
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetEventObject(button);
        wizard->radChanged(event);
    }
    // One button serves both directions: on the grouping page it reads "Previous", and a second
    // call leads back.
    void next()
    {
        wxCommandEvent event(wxEVT_BUTTON, wdReportEditorWizard::ID_NEXT);
        wizard->btnNext(event);
    }
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    static int count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    wdReportEditorWizard* wizard = nullptr;
};

TEST_F(GuiReportEditorWizard, TournamentLabelsStillYieldStakeAndSessionWithTheirWordsInTheDescription)
{
    make("Tournament");
    EXPECT_EQ(wizard->GetTitle(), "Report Wizard");
    EXPECT_EQ(wizard->GetSize(), wxSize(550, 500));
    EXPECT_EQ(wizard->getGroupButton(1)->GetLabel(), "Blinds");
    EXPECT_EQ(wizard->getGroupButton(2)->GetLabel(), "Tourney");
    EXPECT_EQ(wizard->getReportGroupBy(), "Player") << "the default grouping";
    EXPECT_EQ(u(wizard->getDescription()->GetLabel()),
              "Group by Player\n\nThe resulting report will have a single row per player.");

    choose(wizard->getGroupButton(1));
    // The grouping's name does not follow the label: "Blinds" still answers "Stake", and "Tourney"
    // answers "Session". Only the words shown to the user depend on the section.
    EXPECT_EQ(wizard->getReportGroupBy(), "Stake");
    const std::string blinds = u(wizard->getDescription()->GetLabel());
    // The section's word must be filled in at both places of the description, and no "{1}"
    // placeholder may remain.
    EXPECT_EQ(count(blinds, "blind level"), 2) << blinds;
    EXPECT_EQ(blinds.find("{1}"), std::string::npos);

    choose(wizard->getGroupButton(2));
    EXPECT_EQ(wizard->getReportGroupBy(), "Session");
    const std::string tourney = u(wizard->getDescription()->GetLabel());
    EXPECT_EQ(tourney, "Group By tournament\n\nThe resulting report will have a single row per tournament.");

    // The cash page shows its own words.
    wizard->Destroy();
    make("Cash");
    EXPECT_EQ(wizard->getGroupButton(1)->GetLabel(), "Stake");
    EXPECT_EQ(wizard->getGroupButton(2)->GetLabel(), "Session");
    choose(wizard->getGroupButton(1));
    EXPECT_EQ(count(u(wizard->getDescription()->GetLabel()), "stake"), 2);
    // Only "Cash" exactly counts as the cash section.
    wizard->Destroy();
    make("cash");
    EXPECT_EQ(wizard->getGroupButton(1)->GetLabel(), "Blinds");
}

TEST_F(GuiReportEditorWizard, OnlyAPlayerReportReachesTheGroupingPageAndTheTypesAnswerInOrder)
{
    // The type buttons stand in the order Player, All Players, Hand. Next is enabled for the first
    // alone and must come back when that type is chosen again.
    make("Cash");
    EXPECT_TRUE(wizard->getNextButton()->IsEnabled());
    EXPECT_EQ(wizard->getReportType(), "Player");
    choose(wizard->getTypeButton(2));
    EXPECT_FALSE(wizard->getNextButton()->IsEnabled()) << "a hand report has no grouping page";
    EXPECT_EQ(wizard->getReportType(), "Hand");
    EXPECT_EQ(wizard->getReportGroupBy(), "Player") << "the untouched default";
    choose(wizard->getTypeButton(1));
    EXPECT_FALSE(wizard->getNextButton()->IsEnabled());
    EXPECT_EQ(wizard->getReportType(), "All Players");
    choose(wizard->getTypeButton(0));
    EXPECT_TRUE(wizard->getNextButton()->IsEnabled());
}

TEST_F(GuiReportEditorWizard, StreetGroupingsOfferTheirStreetsAndStartAgainAtTheFirst)
{
    make("Cash");
    EXPECT_FALSE(wizard->getStreetList()->IsShown());
    // Grouping 8 offers four streets starting at Preflop and grouping 7 three starting at Flop.
    // Index 1 therefore means Flop for the one and Turn for the other, so an index kept across a
    // change of grouping would name the wrong street.
    choose(wizard->getGroupButton(8));
    ASSERT_EQ(wizard->getStreetList()->GetCount(), 4u);
    EXPECT_TRUE(wizard->getStreetList()->IsShown());
    EXPECT_TRUE(wizard->getStreetLabel()->IsShown());
    EXPECT_EQ(wizard->getReportGroupBy(), "Preflop 2Bet Size");
    // SetSelection sends no event, so the getter has to read the list when it is asked and cannot
    // rely on a value noted by a handler.
    wizard->getStreetList()->SetSelection(1);
    EXPECT_EQ(wizard->getReportGroupBy(), "Flop 2Bet Size");

    choose(wizard->getGroupButton(7));
    ASSERT_EQ(wizard->getStreetList()->GetCount(), 3u);
    EXPECT_EQ(wizard->getReportGroupBy(), "Flop Bet Size") << "a new choice starts at the first street";
    wizard->getStreetList()->SetSelection(1);
    EXPECT_EQ(wizard->getReportGroupBy(), "Turn Bet Size");

    choose(wizard->getGroupButton(4));
    EXPECT_FALSE(wizard->getStreetList()->IsShown());
    EXPECT_FALSE(wizard->getStreetLabel()->IsShown());
    // Turn was selected before the visit to a grouping without streets; coming back begins at Flop
    // again.
    choose(wizard->getGroupButton(7));
    EXPECT_EQ(wizard->getReportGroupBy(), "Flop Bet Size");
}

TEST_F(GuiReportEditorWizard, ChoicesOfBothPagesStayWhileTheUserMovesBetweenThem)
{
    make("Cash");
    EXPECT_FALSE(wizard->isGroupByPageShown());
    next();
    EXPECT_TRUE(wizard->isGroupByPageShown());
    EXPECT_EQ(wizard->getNextButton()->GetLabel(), "Previous");
    choose(wizard->getGroupButton(4));
    next();
    EXPECT_FALSE(wizard->isGroupByPageShown());
    EXPECT_EQ(wizard->getNextButton()->GetLabel(), "Next");
    choose(wizard->getTypeButton(2));
    // The date grouping survives the way back and the change to a hand report, although that type
    // does not lead to the grouping page. Each getter answers for its own page alone.
    EXPECT_EQ(wizard->getReportGroupBy(), "Date");
    EXPECT_EQ(wizard->getReportType(), "Hand");
}

TEST_F(GuiReportEditorWizard, TheNameAndTheCommonStatsChoiceAreTakenAsTheyStand)
{
    make("Cash", "New Report 3");
    EXPECT_EQ(wizard->getName(), "New Report 3");
    EXPECT_TRUE(wizard->addCommonStats());
    wizard->getNameCtrl()->ChangeValue(wxString());
    EXPECT_EQ(wizard->getName(), "") << "the wizard does not object";
    wizard->getCommonStatsBox()->SetValue(false);
    EXPECT_FALSE(wizard->addCommonStats());
}

TEST_F(GuiReportEditorWizard, FinishEndsAModalRunWith5100AndTheCloseBoxWith5101)
{
    // The 0 is no button: it selects the branch that closes the window. The casts give the list a
    // single element type.
    for (const int button : {static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL), 0})
    {
        make("Cash");
        wdReportEditorWizard* shown = wizard;
        // ShowModal blocks until the dialog ends, so the action is queued first and runs inside
        // the modal loop. The pointer and the button are captured by value.
        wxTheApp->CallAfter([shown, button] {
            if (button == 0)
            {
                shown->Close();
                return;
            }
            wxCommandEvent event(wxEVT_BUTTON, button);
            event.SetEventObject(shown->FindWindow(button));
            shown->GetEventHandler()->ProcessEvent(event);
        });
        const int code = wizard->ShowModal();
        // Cancel and the close box must give the same 5101, so a caller can take 5100 alone as a
        // finished wizard.
        EXPECT_EQ(code, button == wxID_OK ? 5100 : 5101) << button;
        // Ending the modal run does not delete the dialog. The pointer is then cleared so that
        // TearDown does not destroy it a second time.
        wizard->Destroy();
        wizard = nullptr;
        GuiFixture::pumpEvents(20);
    }
}
} // namespace
