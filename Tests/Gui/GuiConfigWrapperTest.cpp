// The configuration wrapper and its framing pages: one page alone (OK, no Skip, no
// caption); several pages between the overview and the summary with their step caption,
// Skip labels and Finish; a wizard page's inner steps; skipped flags cleared by Previous;
// OK committing every page; the cancel question only with several pages, never for the
// close box; the summary rows rebuilt on each visit.
#include <deque>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "Gui/Setup/vnConfigFinal.h"
#include "Gui/Setup/wdConfigWrapper.h"
#include "MessageDialogDriver.h"
#include "SetupTestKit.h"
#include "Support/GuiFixture.h"

using SetupTestKit::click;
using SetupTestKit::FakeItem;
using SetupTestKit::FakePage;

namespace
{
class GuiConfigWrapper : public GuiFixture
{
protected:
    void TearDown() override
    {
        if (m_wrapper)
            m_wrapper->Destroy();
        pumpEvents(20);
    }

    wdConfigWrapper* make(const wxString& title = "Setup Assistant")
    {
        m_wrapper = new wdConfigWrapper(nullptr, title);
        return m_wrapper;
    }
    wxButton* button(int id) { return dynamic_cast<wxButton*>(wxWindow::FindWindowById(id, m_wrapper)); }
    bool shown(int id)
    {
        wxButton* b = button(id);
        return b && b->IsShown();
    }
    wxString caption() { return m_wrapper->getStepCaption() ? m_wrapper->getStepCaption()->GetLabel() : wxString(); }

    // Runs the wrapper modally, doing `act` inside its loop; the modal result.
    int runModal(const std::function<void()>& act)
    {
        wxTheApp->CallAfter(act);
        return m_wrapper->ShowModal();
    }

    FakeItem m_first{"Configure\nFirst"};
    FakeItem m_second{"Second"};
    wdConfigWrapper* m_wrapper = nullptr;
};
} // namespace

TEST_F(GuiConfigWrapper, OnePageShowsNoOverviewNoCaptionNoSkipAndConfirmsWithOk)
{
    wdConfigWrapper* wrapper = make("Configure\nFirst");
    EXPECT_EQ(wrapper->GetTitle(), "Configure First");
    auto* page = new FakePage(wrapper, &m_first);
    const wxSize pageSize = page->GetSize();
    wrapper->init(page);
    ASSERT_EQ(wrapper->getPages().getCount(), 1);
    EXPECT_EQ(wrapper->getStepCaption(), nullptr);
    EXPECT_FALSE(shown(wdConfigWrapper::ID_SKIP));
    EXPECT_FALSE(shown(wdConfigWrapper::ID_PREV));
    EXPECT_FALSE(shown(wdConfigWrapper::ID_NEXT));
    ASSERT_TRUE(shown(wxID_OK));
    EXPECT_EQ(button(wxID_OK)->GetLabel(), "OK");
    EXPECT_EQ(wrapper->GetSize(), wxSize(pageSize.x + 40, pageSize.y + 80));

    MessageDialogDriver::Answers answers;
    EXPECT_EQ(runModal([&] { click(wrapper, wxID_OK); }), wxID_OK);
    EXPECT_EQ(page->commits, 1);
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(GuiConfigWrapper, TwoPagesLieBetweenTheOverviewAndTheSummaryWithTheirCaptionsAndSkipLabels)
{
    wdConfigWrapper* wrapper = make();
    Array<vnSetupConfigBase*> pages;
    pages.add(new FakePage(wrapper, &m_first));
    pages.add(new FakePage(wrapper, &m_second));
    wrapper->init(pages);
    ASSERT_EQ(wrapper->getPages().getCount(), 4);
    EXPECT_NE(dynamic_cast<vnConfigInitial*>(wrapper->getPages()[0]), nullptr);
    EXPECT_EQ(wrapper->getPages()[1], pages[0]);
    EXPECT_EQ(wrapper->getPages()[2], pages[1]);
    EXPECT_NE(dynamic_cast<vnConfigFinal*>(wrapper->getPages()[3]), nullptr);
    EXPECT_EQ(wrapper->GetSize(), wxSize(750, 620));
    EXPECT_EQ(button(wxID_OK)->GetLabel(), "Finish");

    EXPECT_EQ(caption(), "Setup Assistant Overview - Step 1 of 4");
    EXPECT_FALSE(shown(wdConfigWrapper::ID_SKIP));
    EXPECT_FALSE(shown(wdConfigWrapper::ID_PREV));
    EXPECT_TRUE(shown(wdConfigWrapper::ID_NEXT));
    EXPECT_FALSE(shown(wxID_OK));

    click(wrapper, wdConfigWrapper::ID_NEXT);
    EXPECT_EQ(caption(), "Configure First - Step 2 of 4");
    EXPECT_TRUE(shown(wdConfigWrapper::ID_SKIP));
    EXPECT_EQ(button(wdConfigWrapper::ID_SKIP)->GetLabel(), "Skip Configure First");
    EXPECT_TRUE(shown(wdConfigWrapper::ID_PREV));
    EXPECT_TRUE(shown(wdConfigWrapper::ID_NEXT));
    EXPECT_FALSE(shown(wxID_OK));
    EXPECT_EQ(static_cast<FakePage*>(pages[0])->shown, 1);

    click(wrapper, wdConfigWrapper::ID_NEXT);
    click(wrapper, wdConfigWrapper::ID_NEXT);
    EXPECT_EQ(caption(), "Configuration Complete - Step 4 of 4");
    EXPECT_FALSE(shown(wdConfigWrapper::ID_SKIP));
    EXPECT_FALSE(shown(wdConfigWrapper::ID_NEXT));
    EXPECT_TRUE(shown(wdConfigWrapper::ID_PREV));
    EXPECT_TRUE(shown(wxID_OK));
    EXPECT_TRUE(wrapper->getPages()[3]->IsShown());
    EXPECT_FALSE(wrapper->getPages()[0]->IsShown());
}

TEST_F(GuiConfigWrapper, AWizardPageMovesThroughItsInnerStepsBeforeTheNextPage)
{
    wdConfigWrapper* wrapper = make();
    m_first.steps = 3;
    Array<vnSetupConfigBase*> pages;
    auto* wizard = new FakePage(wrapper, &m_first, 3);
    pages.add(wizard);
    pages.add(new FakePage(wrapper, &m_second));
    wrapper->init(pages);
    click(wrapper, wdConfigWrapper::ID_NEXT);
    ASSERT_EQ(wrapper->getCurrentPage(), wizard);
    click(wrapper, wdConfigWrapper::ID_NEXT);
    EXPECT_EQ(wrapper->getCurrentPage(), wizard) << "Next moved inside the page";
    EXPECT_EQ(wizard->step, 1);
    click(wrapper, wdConfigWrapper::ID_NEXT);
    EXPECT_EQ(wizard->step, 2);
    EXPECT_TRUE(shown(wdConfigWrapper::ID_NEXT)) << "the wrapper's own Next leads on";
    click(wrapper, wdConfigWrapper::ID_PREV);
    EXPECT_EQ(wizard->step, 1) << "Previous moves back inside the page";
    click(wrapper, wdConfigWrapper::ID_NEXT);
    click(wrapper, wdConfigWrapper::ID_NEXT);
    EXPECT_EQ(wrapper->getCurrentPage(), pages[1]);
}

TEST_F(GuiConfigWrapper, AloneAWizardShowsOkOnlyOnItsLastStepUnlessItMayFinishEarly)
{
    struct Case
    {
        bool finish;
        bool okOnFirstStep;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        wdConfigWrapper* wrapper = make();
        auto* wizard = new FakePage(wrapper, &m_first, 2, c.finish);
        wrapper->init(wizard);
        EXPECT_FALSE(shown(wdConfigWrapper::ID_PREV));
        EXPECT_TRUE(shown(wdConfigWrapper::ID_NEXT));
        EXPECT_EQ(shown(wxID_OK), c.okOnFirstStep) << "finish " << c.finish;
        click(wrapper, wdConfigWrapper::ID_NEXT);
        EXPECT_TRUE(shown(wdConfigWrapper::ID_PREV));
        EXPECT_FALSE(shown(wdConfigWrapper::ID_NEXT));
        EXPECT_TRUE(shown(wxID_OK));
        wrapper->Destroy();
        m_wrapper = nullptr;
        pumpEvents(10);
    }
}

TEST_F(GuiConfigWrapper, PreviousClearsASkippedFlagAndOkCommitsSkippedPagesAsWell)
{
    wdConfigWrapper* wrapper = make();
    Array<vnSetupConfigBase*> pages;
    auto* first = new FakePage(wrapper, &m_first);
    auto* second = new FakePage(wrapper, &m_second);
    pages.add(first);
    pages.add(second);
    wrapper->init(pages);
    auto* summary = dynamic_cast<vnConfigFinal*>(wrapper->getPages()[3]);
    ASSERT_NE(summary, nullptr);

    click(wrapper, wdConfigWrapper::ID_NEXT);
    click(wrapper, wdConfigWrapper::ID_SKIP);
    EXPECT_TRUE(first->isSkipped());
    EXPECT_EQ(wrapper->getCurrentPage(), second);
    click(wrapper, wdConfigWrapper::ID_SKIP);
    EXPECT_TRUE(second->isSkipped());
    EXPECT_EQ(wrapper->getCurrentPage(), summary);
    EXPECT_EQ(summary->getSummary().Replace("Skipped!", "Skipped!"), 2);
    EXPECT_EQ(summary->getSummary().Replace("Ready!", "Ready!"), 0);
    EXPECT_EQ(summary->getSummary().Replace("accept.png", "accept.png"), 0) << "no icon for a skipped step";

    click(wrapper, wdConfigWrapper::ID_PREV);
    click(wrapper, wdConfigWrapper::ID_PREV);
    EXPECT_EQ(wrapper->getCurrentPage(), first);
    EXPECT_FALSE(first->isSkipped()) << "reached again by Previous";
    EXPECT_FALSE(second->isSkipped());
    click(wrapper, wdConfigWrapper::ID_SKIP);
    click(wrapper, wdConfigWrapper::ID_NEXT);
    EXPECT_EQ(wrapper->getCurrentPage(), summary);
    const wxString text = summary->getSummary();
    EXPECT_EQ(wxString(text).Replace("Skipped!", ""), 1) << "the rows are rebuilt, never repeated";
    EXPECT_EQ(wxString(text).Replace("Ready!", ""), 1);
    EXPECT_NE(text.Find("<tr><td> </td><td>Configure\nFirst</td><td>Skipped!</td></tr>"), wxNOT_FOUND);
    EXPECT_LT(text.Find("Configure\nFirst"), text.Find("Second")) << "rows in page order";
    EXPECT_NE(text.Find("/Images/Icons/accept.png'>"), wxNOT_FOUND);
    EXPECT_EQ(text.Find("Setup Assistant Overview"), wxNOT_FOUND) << "no row for the framing pages";

    click(wrapper, wdConfigWrapper::ID_SKIP);
    EXPECT_EQ(wrapper->getCurrentPage(), summary) << "Skip on the last page only marks it";
    MessageDialogDriver::Answers answers;
    EXPECT_EQ(runModal([&] { click(wrapper, wxID_OK); }), wxID_OK);
    EXPECT_EQ(first->commits, 1) << "a skipped page is committed too";
    EXPECT_EQ(second->commits, 1);
}

TEST_F(GuiConfigWrapper, CancelAsksOnlyWithSeveralPagesAndTheCloseBoxNeverAsks)
{
    {
        wdConfigWrapper* wrapper = make();
        wrapper->init(new FakePage(wrapper, &m_first));
        MessageDialogDriver::Answers answers;
        EXPECT_EQ(runModal([&] { click(wrapper, wxID_CANCEL); }), wxID_CANCEL);
        EXPECT_TRUE(answers.boxes.empty());
        wrapper->Destroy();
        m_wrapper = nullptr;
    }
    {
        wdConfigWrapper* wrapper = make();
        Array<vnSetupConfigBase*> pages;
        pages.add(new FakePage(wrapper, &m_first));
        pages.add(new FakePage(wrapper, &m_second));
        wrapper->init(pages);
        MessageDialogDriver::Answers answers({wxNO, wxYES});
        bool stayed = false;
        EXPECT_EQ(runModal([&] {
                      click(wrapper, wxID_CANCEL);
                      stayed = wrapper->IsModal();
                      click(wrapper, wxID_CANCEL);
                  }),
                  wxID_CANCEL);
        EXPECT_TRUE(stayed) << "No keeps the wrapper open";
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_EQ(answers.boxes[0].caption, "Confirm Cancel");
        EXPECT_NE(answers.boxes[0].message.Find("Are you sure you want to cancel?"), wxNOT_FOUND);
        wrapper->Destroy();
        m_wrapper = nullptr;
    }
    {
        wdConfigWrapper* wrapper = make();
        Array<vnSetupConfigBase*> pages;
        pages.add(new FakePage(wrapper, &m_first));
        pages.add(new FakePage(wrapper, &m_second));
        wrapper->init(pages);
        MessageDialogDriver::Answers answers;
        EXPECT_EQ(runModal([&] { wrapper->Close(); }), wxID_CANCEL);
        EXPECT_TRUE(answers.boxes.empty()) << "the close box asks nothing";
    }
}
