/*
 * Runs the hold'em hands item with the real range panel and follows a selection from the panel's
 * controls to the filter. Text in the selection box and a matched group both activate the item,
 * which then writes pair numbers and a description. Deactivating the item travels back and clears
 * the panel. The shared model manager is reset around the test, so no loaded state carries over.
 */
#include <wx/stattext.h>

#include "Database/Lookups/LookupManager.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItemHands.h"
#include "Filters/Panels/vnFilterPage.h"
#include "Filters/Panels/vnFilterServices.h"
#include "FilterPanelsFixture.h"
#include "Gui/Ranges/RMEHoleCardToggleButton.h"
#include "Gui/Ranges/vnHandRangeSelectPanel.h"
#include "Gui/Ranges/vnRangeSelectPanel.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Ranges/RangeModelManager.h"

// The hold'em hands item of the filter dialogs shows the range grid panel on the shipped
// models; what the user selects there reaches the filter as hole-card pair numbers.
class GuiHoldemRangeItem : public FilterPanelsFixture
{
protected:
    void SetUp() override
    {
        FilterPanelsFixture::SetUp();
        if (IsSkipped())
            return;
        RangeModelManager::g_inst.reset();
    }
    void TearDown() override
    {
        // On a skipped run SetUp returned before its own reset, so the manager is left alone here
        // too.
        if (!IsSkipped())
            RangeModelManager::g_inst.reset();
        FilterPanelsFixture::TearDown();
    }
};

TEST_F(GuiHoldemRangeItem, TheItemShowsTheRangeGridAndFiltersOnItsHands)
{
    auto* page = new vnFilterPage(m_frame, wxID_ANY, "Cash");
    auto* group = new vnFilterGroup(page, wxID_ANY, "Cash");
    vnFilterItemHoldemHands::create(group);
    auto* item = static_cast<vnFilterItemHoldemHands*>(group->getFilterItems()[group->getFilterItems().getCount() - 1]);
    vnHandRangeSelectPanel* panel = item->getHands()->getPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(panel->isValid());
    // 13 pairs, 78 suited and 78 offsuit combinations make 169 cells.
    EXPECT_EQ(169, panel->getCells().getCount());
    EXPECT_EQ("Sklansky-Karlson", panel->getRangeSelection().model->getName());
    EXPECT_FALSE(item->isActive());

    panel->getSelectionBox()->SetValue("JJ+");
    Array<wxString> suited;
    suited.add("AKs");
    // Adds AKs to the hands of "JJ+" (JJ, QQ, KK, AA) without replacing them, so five numbers are
    // expected below, in grid order with AKs right after AA.
    panel->getGroupBar()->setMatchGroup(suited);
    EXPECT_TRUE(item->isActive());
    Filter::group target;
    item->populateFilter(target);
    ASSERT_EQ(1, target.filters.getCount());
    EXPECT_EQ("Hole Cards - Holdem", target.filters[0].name);
    EXPECT_EQ(wxString::Format("%d,%d,%d,%d,%d", LookupManager::getCardPairIndex("AA"),
                               LookupManager::getCardPairIndex("AKs"), LookupManager::getCardPairIndex("KK"),
                               LookupManager::getCardPairIndex("QQ"), LookupManager::getCardPairIndex("JJ")),
              target.filters[0].params[0]);
    EXPECT_EQ("Hands: AA, AKs, KK, QQ, JJ", target.filters[0].description);

    item->setActive(false);
    EXPECT_FALSE(item->isActive());
    EXPECT_EQ("0.00% hands selected:", panel->getPercentLabel()->GetLabel());
}
