// The key statistics panel: the value markup, the titles, the exchange of the side panel
// and the explanation on title clicks, and what reset leaves in place.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Controls/vnResizer.h"
#include "Support/TestSupport.h"

namespace
{
// Looks the label up by window id among the row's children. The cast gives null when the id is
// missing or belongs to another class, and the tests use the result unchecked, so they rely on the
// row having one.
wxStaticText* valueOf(vnKeyStatDisplay* row)
{
    return dynamic_cast<wxStaticText*>(row->FindWindow(vnKeyStatDisplay::ID_VALUE));
}

vnHyperlinkCtrl* titleOf(vnKeyStatDisplay* row)
{
    return dynamic_cast<vnHyperlinkCtrl*>(row->FindWindow(vnKeyStatDisplay::ID_TITLE));
}

// Real pointer input, so the window must already be laid out and visible on screen. The pointer
// goes to mid height and at most 10 pixels in from the left, near the start of a wide control:
// width 200 gives x + 10, width 12 gives x + 6.
void clickOn(wxWindow* window)
{
    wxUIActionSimulator sim;
    const wxRect rect = window->GetScreenRect();
    sim.MouseMove(rect.x + std::min(rect.width / 2, 10), rect.y + rect.height / 2);
    // The move is processed before the click, and the click before the caller's checks, which
    // would otherwise read the state from before the handlers ran.
    GuiFixture::pumpEvents(30);
    sim.MouseClick();
    GuiFixture::pumpEvents(80);
}
}

class GuiKeyStats : public ControlFrameFixture
{
protected:
    GuiKeyStats()
        : ControlFrameFixture(
              {.title = "key stats", .at = {30, 30}, .size = {560, 360}, .panel = false, .ownUserFolder = true})
    {
    }
    // The fixture is told to make no panel, so the frame is the direct parent; it also destroys
    // the control, and m_stats only borrows it.
    void addControls() override { m_stats = new vnKeyStats(m_frame, wxID_ANY, "Key Stats"); }

    vnKeyStats* m_stats = nullptr;
};

TEST_F(GuiKeyStats, ValueTextsShowWithoutTheirLeadingMarkup)
{
    m_stats->addKeyStat("VPIP", 0, "", "Voluntarily put money in pot", "details", "VPIP");
    vnKeyStatDisplay* row = m_stats->getRows()[0];
    const wxColour normal = row->GetForegroundColour();
    struct Case
    {
        const char* text;
        const char* shown;
        wxColour colour; // invalid: the row's normal colour
    };
    // One row serves all cases in turn, so the order matters: "7.5" after the green value also
    // shows that the colour goes back to normal. An unreadable colour gives black, text before a
    // colour tag is dropped with it, {IGNORE} ends the stripping so that the braces after it show,
    // and braces after plain text stay.
    const Case cases[] = {
        {"{CLR:00FF00}12.0", "12.0", wxColour(0, 255, 0)},
        {"7.5", "7.5", wxColour()},
        {"{CLR:zz}5", "5", wxColour(0, 0, 0)},
        {"ab{CLR:FF0000}5", "5", wxColour(255, 0, 0)},
        {"{IGNORE}{x}", "{x}", wxColour()},
        {"a&b", "a&b", wxColour()},
        {"{CLR:0000FF}{IGNORE}{y}", "{y}", wxColour(0, 0, 255)},
        {"{other}42.5%", "42.5%", wxColour()},
        {"{CLR:FF0000}3 {z}", "3 {z}", wxColour(255, 0, 0)},
        {"", "", wxColour()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        row->setStatValue(1.5, c.text);
        // GetLabelText removes mnemonic markers, so a label stored as "a&&b" reads back as "a&b".
        EXPECT_EQ(valueOf(row)->GetLabelText(), c.shown);
        EXPECT_EQ(valueOf(row)->GetForegroundColour(), c.colour.IsOk() ? c.colour : normal);
        EXPECT_EQ(row->getValueText(), c.text);
    }
    // The ampersand is doubled so that the toolkit shows it instead of taking a mnemonic.
    row->setStatValue(0, "a&b");
    EXPECT_EQ(valueOf(row)->GetLabel(), "a&&b");
}

TEST_F(GuiKeyStats, TitlesValuesAndRowsByName)
{
    m_stats->addKeyStat("My C Won", 1, "{CLR:00AA00}$12", "Winnings with payouts", "d", "My C Won (Inc Payouts)");
    m_stats->addKeyStat("PFR", 2, "20", "Preflop raise", "d", "");
    m_stats->addKeyStat("PFR", 3, "21", "Preflop raise again", "d", "PFR 2");
    ASSERT_EQ(m_stats->getRows().getCount(), 3);
    vnKeyStatDisplay* won = m_stats->getRows()[0];
    // The label shortens "(Inc Payouts)" to "(P)", while getTitle returns the title as passed in
    // the last argument.
    EXPECT_EQ(titleOf(won)->GetLabel(), "My C Won (P)");
    EXPECT_EQ(won->getTitle(), "My C Won (Inc Payouts)");
    EXPECT_EQ(titleOf(won)->GetToolTipText(), "Winnings with payouts");
    EXPECT_EQ(valueOf(won)->GetToolTipText(), "Winnings with payouts");
    // With an empty last argument the name itself becomes the title.
    EXPECT_EQ(titleOf(m_stats->getRows()[1])->GetLabel(), "PFR");

    // Rows are found by their name, the first argument, not by title: the row titled "PFR 2" is
    // updated too. The match is case-sensitive, so "pfr" leaves the 9 in place, and an unknown
    // name is ignored.
    m_stats->setKeyStatValue("PFR", 9, "{CLR:FF0000}9.0");
    m_stats->setKeyStatValue("pfr", 8, "8.0");
    m_stats->setKeyStatValue("nobody", 8, "8.0");
    for (int i : {1, 2})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(valueOf(m_stats->getRows()[i])->GetLabelText(), "9.0");
        EXPECT_EQ(m_stats->getRows()[i]->getValue(), 9);
    }
    EXPECT_EQ(valueOf(won)->GetLabelText(), "$12");

    m_stats->clear();
    for (vnKeyStatDisplay* row : m_stats->getRows())
    {
        EXPECT_EQ(valueOf(row)->GetLabelText(), "");
        EXPECT_EQ(valueOf(row)->GetForegroundColour(), row->GetForegroundColour());
    }
    m_stats->setGroupName("Results for AKs:");
    EXPECT_EQ(m_stats->getStatsBox()->GetLabel(), "Results for AKs:");
}

TEST_F(GuiKeyStats, TitleClicksSwapTheSidePanelAndTheExplanation)
{
    auto* side = new wxPanel(m_frame);
    side->SetBackgroundColour(*wxBLUE);
    m_stats->setSidePanel(side);
    m_stats->addKeyStat("VPIP", 0, "25.0", "Voluntarily put money in pot", "First line\nSecond line", "");
    m_stats->addKeyStat("PFR", 0, "18.0", "Preflop raise", "Raised first in", "");
    m_frame->Layout();
    pumpEvents(100);
    // The side panel, once set, holds the second place in the resizer until a title is clicked.
    EXPECT_EQ(m_stats->getResizer()->getWindow2(), side);
    EXPECT_FALSE(m_stats->getInfoPanel()->IsShown());

    vnHyperlinkCtrl* vpip = titleOf(m_stats->getRows()[0]);
    struct Step
    {
        wxWindow* click;
        bool information;
        const char* shown; // part of the explanation, or empty for none
    };
    // Each step starts from what the one before left, so they cannot be reordered: the first click
    // opens the explanation, the same title again closes it, another title replaces the text while
    // it is open, and the dismiss link brings the side panel back. The newline in the details
    // becomes a line break tag.
    const Step steps[] = {
        {vpip, true, "<b>VPIP</b> - Voluntarily put money in pot<br><br>First line<br>Second line"},
        {vpip, false, ""},
        {vpip, true, "<b>VPIP</b>"},
        {titleOf(m_stats->getRows()[1]), true, "<b>PFR</b> - Preflop raise"},
        {m_stats->getDismissLink(), false, ""},
    };
    int n = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(++n);
        // Far enough apart that the toolkit sees single clicks, not a double click.
        pumpEvents(500);
        clickOn(step.click);
        EXPECT_EQ(m_stats->getInfoPanel()->IsShown(), step.information);
        EXPECT_EQ(side->IsShown(), !step.information);
        EXPECT_EQ(m_stats->getResizer()->getWindow2(),
                  step.information ? static_cast<wxWindow*>(m_stats->getInfoPanel()) : side);
        if (*step.shown)
        {
            EXPECT_TRUE(m_stats->getShownExplanation().StartsWith(step.shown)) << m_stats->getShownExplanation();
            EXPECT_TRUE(m_stats->getDismissLink()->IsShown());
        }
        else
            EXPECT_EQ(m_stats->getShownExplanation(), "");
    }
}

TEST_F(GuiKeyStats, WithoutASidePanelTheExplanationStaysAndDismissDoesNothing)
{
    m_stats->addKeyStat("WTSD", 0, "30.0", "Went to showdown", "Saw the river and showed", "");
    m_frame->Layout();
    pumpEvents(100);
    // With no side panel to swap in, the information panel is visible from the start and has
    // nothing to give way to.
    EXPECT_TRUE(m_stats->getInfoPanel()->IsShown());
    EXPECT_FALSE(m_stats->getDismissLink()->IsShown());
    clickOn(titleOf(m_stats->getRows()[0]));
    EXPECT_TRUE(m_stats->getShownExplanation().StartsWith("<b>WTSD</b> - Went to showdown"));
    EXPECT_TRUE(m_stats->getDismissLink()->IsShown());
    EXPECT_TRUE(m_stats->getHtml()->ToText().Contains("Saw the river and showed"));
    const wxString shown = m_stats->getShownExplanation();
    // The dismiss link has just appeared, and clickOn aims at its current rectangle, so the layout
    // is brought up to date first.
    m_frame->Layout();
    pumpEvents(50);
    clickOn(m_stats->getDismissLink());
    EXPECT_TRUE(m_stats->getInfoPanel()->IsShown());
    EXPECT_EQ(m_stats->getShownExplanation(), shown);
}

TEST_F(GuiKeyStats, ResetRemovesTheRowsAndKeepsTheInformationSections)
{
    auto* above = new wxPanel(m_frame);
    auto* below = new wxPanel(m_frame);
    // The sections are created on the frame but end up as children of the statistics panel, as the
    // checks after reset show; the side flag puts them above or below the box.
    m_stats->addInfoSection(above, wxTOP, 2, 0);
    m_stats->addInfoSection(below, wxBOTTOM, 2, 0);
    for (int i = 0; i < 30; ++i)
        m_stats->addKeyStat(wxString::Format("S%d", i), i, "1.0", "tip", "details", "");
    m_frame->Layout();
    pumpEvents(100);
    vnScrollWindow* rows = m_stats->getRowsWindow();
    EXPECT_GT(rows->GetVirtualSize().y, rows->GetClientSize().y) << "thirty rows scroll";
    EXPECT_LT(above->GetPosition().y, m_stats->getStatsBox()->GetPosition().y);
    EXPECT_GT(below->GetPosition().y, m_stats->getStatsBox()->GetPosition().y);

    m_stats->reset();
    pumpEvents(50);
    EXPECT_EQ(m_stats->getRows().getCount(), 0);
    EXPECT_TRUE(rows->GetChildren().IsEmpty());
    EXPECT_EQ(above->GetParent(), m_stats->getStatsPanel());
    EXPECT_EQ(below->GetParent(), m_stats->getStatsPanel());
    EXPECT_NE(m_stats->getStatsPanel()->GetSizer()->GetItem(above), nullptr);
    EXPECT_NE(m_stats->getStatsPanel()->GetSizer()->GetItem(below), nullptr);
    // Started at -1 so that values left unwritten cannot pass for the expected 0 and 10. A rate of
    // 0 means no scrolling in that direction.
    int xRate = -1, yRate = -1;
    rows->GetScrollPixelsPerUnit(&xRate, &yRate);
    EXPECT_EQ(xRate, 0);
    EXPECT_EQ(yRate, 10);
    EXPECT_LE(rows->GetVirtualSize().y, rows->GetClientSize().y) << "no rows, nothing to scroll";

    // A row added after reset must land in the same scrolling window and have its title click
    // connected like the first ones.
    m_stats->addKeyStat("After", 1, "{CLR:0000FF}2.0", "tip", "details", "");
    ASSERT_EQ(m_stats->getRows().getCount(), 1);
    EXPECT_EQ(m_stats->getRows()[0]->GetParent(), rows);
    clickOn(titleOf(m_stats->getRows()[0]));
    EXPECT_TRUE(m_stats->getShownExplanation().StartsWith("<b>After</b>"));
}

TEST_F(GuiKeyStats, TheBodyTagCarriesTheButtonFace)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_EQ(html_getBody(), wxString::Format("<body link='rgb(0,88,0)' bgcolor='rgb(%d,%d,%d)'>", face.Red(),
                                               face.Green(), face.Blue()));
}
