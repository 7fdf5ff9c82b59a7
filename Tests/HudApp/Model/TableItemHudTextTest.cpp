// The text item's inline markup as tables of texts in and results out, then its measuring
// (with a measurer of the test's own, so numbers are exact whatever fonts the system has),
// its clicks and tooltips over a real image.

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "HudAppTestSupport.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Everything but the size is fixed, so two items from textItem differ in font through that one
// number.
TableItemHudText::font_info fontOf(int size)
{
    TableItemHudText::font_info font;
    font.size = size;
    font.family = wxFONTFAMILY_DEFAULT;
    font.style = wxFONTSTYLE_NORMAL;
    font.weight = wxFONTWEIGHT_NORMAL;
    font.faceName = "Geneva";
    return font;
}

// A text item as the main program makes one, with the opportunity numbers of the command.
std::unique_ptr<TableItemHudText> textItem(const wxString& text, int mode = 0, int minOpps = 0, int maxOpps = 0,
                                           int size = 10, const wxString& prefix = wxString(),
                                           const wxString& suffix = wxString())
{
    // The item starts without the markup. It arrives through setTextWithOpportunities below, so
    // that mode, minimum and maximum are handed over together with the text they apply to.
    auto item = std::make_unique<TableItemHudText>(1, "stat", wxString(), wxColour(16, 32, 48, 128), *wxBLACK, false,
                                                   fontOf(size), prefix, wxNullColour, suffix, wxNullColour, 0, 1);
    item->setTextWithOpportunities(text, mode, minOpps, maxOpps);
    return item;
}

// Requests the items send, as the channel would get them.
class RequestRecorder
{
public:
    RequestRecorder()
    {
        // The signal is a static member while the slot holds a raw this, so the connection must
        // not outlive the recorder. m_slots keeps it for that reason.
        m_slots.addSlot(WindowUpdaterHud::sm_signal_request.connect(new Slot_1_MemFunc<RequestRecorder, const HudCommand&>(
            &WindowUpdaterHud::sm_signal_request, this, &RequestRecorder::add)));
    }
    std::vector<HudCommand> requests;

private:
    void add(const HudCommand& command) { requests.push_back(command); }
    SlotContainer m_slots;
};
}

TEST(TableItemHudTextMarkup, TimesAndOpportunitiesByModeMinimumAndMaximum)
{
    // This option belongs to the whole process. The row below its minimum expects "-" in place of
    // the value.
    HudOptions::belowMinOppsIndicator("-");
    struct Row
    {
        const char* text;
        int mode, minOpps, maxOpps;
        const char* shown;
        const char* suffix;
        const char* attention;
    };
    // Mode 1 shows both numbers, 2 the first, 3 the second and 0 none. Both limits look at the
    // second number: 7 is below a minimum of 10 and replaces the value, while 10 is not. A maximum
    // of 100 drops the suffix at 250 and keeps it at 99. Without a slash neither number is found,
    // so modes 2 and 3 leave empty brackets, and letters pass through unchecked.
    const Row rows[] = {
        {"23{TO:12/52}", 1, 0, 0, "23", " (12/52)", ""},
        {"23{TO:12/52}", 2, 0, 0, "23", " (12)", ""},
        {"23{TO:12/52}", 3, 0, 0, "23", " (52)", ""},
        {"23{TO:12/52}", 0, 0, 0, "23", "", ""},
        {"23{TO:3/7}", 1, 10, 0, "-", "", "ATTN: Opportunities Below Minimum Threshold: 7 < 10"},
        {"23{TO:3/10}", 1, 10, 0, "23", " (3/10)", ""},
        {"23{TO:12/250}", 3, 0, 100, "23", "", ""},
        {"23{TO:12/99}", 3, 0, 100, "23", " (99)", ""},
        {"23{TO:12}", 2, 0, 0, "23", " ()", ""},
        {"23{TO:12}", 3, 0, 0, "23", " ()", ""},
        {"23{TO:x/y}", 1, 0, 0, "23", " (x/y)", ""},
        {"plain", 1, 5, 5, "plain", "", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.text << " mode " << row.mode << " min " << row.minOpps << " max "
                                        << row.maxOpps);
        const auto item = textItem(row.text, row.mode, row.minOpps, row.maxOpps);
        EXPECT_EQ(wxString(row.shown), item->getText());
        // The block leaves the text and comes back as a separate suffix, with its leading space.
        EXPECT_EQ(wxString(row.suffix), item->getToSuffix());
        EXPECT_EQ(wxString(row.attention), item->getAttention());
    }
    // The indicator goes back to empty, or later tests in the same process would see "-" as well.
    HudOptions::belowMinOppsIndicator(wxString());
}

TEST(TableItemHudTextMarkup, BelowTheMinimumEveryTooltipStartsWithTheAttention)
{
    const auto item = textItem("23{TO:3/7}", 1, 10);
    // The item has no tooltip of its own, so the result is the attention line followed by a line
    // holding one space.
    EXPECT_EQ("ATTN: Opportunities Below Minimum Threshold: 7 < 10\n \n", item->getToolTip(wxPoint(1, 1), nullptr));
    // The new text carries no limits, yet it must be judged afresh: an attention left from 7 < 10
    // would be stale.
    item->setText("23{TO:30/70}"); // above it again: no attention
    EXPECT_EQ("", item->getToolTip(wxPoint(1, 1), nullptr));
}

TEST(TableItemHudTextMarkup, HandLinksImagesAndRegions)
{
    struct Row
    {
        const char* text;
        const char* shown;
        bool clickable;
        const char* clickData;
        const char* image;
        std::vector<std::pair<wxString, wxRect>> callbacks;
        std::vector<std::pair<wxString, wxRect>> tips;
    };
    // A hand link without its closing brace stays clickable but yields no number. A callback is
    // name then rectangle, a tooltip rectangle then text, and that text may hold a colon. Three
    // numbers or an empty name make a callback invalid. In the last row the good callback before
    // the broken tooltip survives, so the item stays clickable, the unknown block is skipped, and
    // the image tooltip is kept as {IMG:...} text.
    const Row rows[] = {
        {"{HANDNO:123456}#123456", "{HANDNO:123456}#123456", true, "123456", "", {}, {}},
        {"{HANDNO:123", "{HANDNO:123", true, "", "", {}, {}},
        {"#123456", "#123456", false, "", "", {}, {}},
        {"{IMG:Icons/x.png}{CALLBACK:app:0,0,16,16}{TOOLTIP:16,0,16,16:Hello: world}",
         "{IMG:Icons/x.png}{CALLBACK:app:0,0,16,16}{TOOLTIP:16,0,16,16:Hello: world}", true, "", "Icons/x.png",
         {{"app", wxRect(0, 0, 16, 16)}}, {{"Hello: world", wxRect(16, 0, 16, 16)}}},
        {"{IMG:Icons/x.png}{CALLBACK:app:0,0,16}", "INVALID CALLBACK", false, "", "Icons/x.png", {}, {}},
        {"{IMG:Icons/x.png}{CALLBACK::1,2,3,4}", "INVALID CALLBACK", false, "", "Icons/x.png", {}, {}},
        {"{IMG:Icons/x.png}{TOOLTIP:Missing application}", "INVALID TOOLTIP", false, "", "Icons/x.png", {}, {}},
        {"{IMG:Icons/x.png}{CALLBACK:a:1,1,2,2} {OTHER:z} {TOOLTIP_IMAGE:0,0,4,4:Icons/y.png}{TOOLTIP:0,0,4,4}",
         "INVALID TOOLTIP", true, "", "Icons/x.png", {{"a", wxRect(1, 1, 2, 2)}},
         {{"{IMG:Icons/y.png}", wxRect(0, 0, 4, 4)}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        const auto item = textItem(row.text);
        EXPECT_EQ(wxString(row.shown), item->getText());
        // Comparing with 0 reduces the masked flag to a bool that can be checked against the row.
        EXPECT_EQ(row.clickable, (item->getFlags() & TableItemHud::FLAG_CLICKABLE) != 0);
        EXPECT_EQ(wxString(row.clickData), item->getClickData());
        EXPECT_EQ(wxString(row.image), item->getImage().name);
        // The regions are repacked as pairs of text and rectangle, so one comparison covers
        // number, order and content.
        std::vector<std::pair<wxString, wxRect>> callbacks;
        for (const auto& region : item->getCallbacks())
            callbacks.emplace_back(region.text, region.rect);
        std::vector<std::pair<wxString, wxRect>> tips;
        for (const auto& region : item->getToolTipRegions())
            tips.emplace_back(region.text, region.rect);
        EXPECT_EQ(row.callbacks, callbacks);
        EXPECT_EQ(row.tips, tips);
    }
}

TEST(TableItemHudTextMarkup, SettingTheSameImageTextTwiceKeepsOneSetOfRegions)
{
    const wxString text = "{IMG:Icons/x.png|dpi=2}{TOOLTIP:0,0,8,8:a}{TOOLTIP:8,0,8,8:b}";
    const auto item = textItem(text);
    // textItem has already parsed this text once, so this is the second parse of the same blocks.
    item->setText(text);
    // Four regions would mean that the second parse had added to the first.
    EXPECT_EQ(2u, item->getToolTipRegions().size());
    EXPECT_EQ(2.0, item->getImage().dpi);
    item->setText("12"); // a plain text drops the image and its regions
    EXPECT_TRUE(item->getImage().name.empty());
    EXPECT_TRUE(item->getToolTipRegions().empty());
}

TEST(TableItemHudTextMarkup, DisplayedTextAndColourRuns)
{
    struct Row
    {
        const char* text;
        const char* shown;
        wxColour colour;
    };
    // The alpha of 128 is there to show that a colour block replaces red, green and blue and
    // leaves the transparency alone.
    const wxColour base(16, 32, 48, 128);
    // The last colour block wins even when no text follows it. Digits are read in pairs from the
    // left and missing ones count as 0, so {CLR:1} gives red 1. A brace without its partner is
    // ordinary text and stays visible.
    const Row rows[] = {
        {"a{x}b{y}c", "abc", base},
        {"{CLR:FF0000}12{CLR:00FF00}", "12", wxColour(0, 255, 0, 128)},
        {"{CLR:FF0000", "{CLR:FF0000", base},
        {"{CLR:1}x", "x", wxColour(1, 0, 0, 128)},
        {"{CLR:0a0B0c}x", "x", wxColour(10, 11, 12, 128)},
        {"{HANDNO:123456}#123456", "#123456", base},
        {"x{", "x{", base},
        {"x}y", "x}y", base},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        // displayText changes the colour only where a closed colour block is found, so it has to
        // start from the base for the other rows.
        wxColour colour = base;
        EXPECT_EQ(wxString(row.shown), TableItemHudText::displayText(row.text, &colour));
        EXPECT_EQ(row.colour, colour);
    }
}

namespace
{
class GuiTableItemHudText : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // setMeasurer returns the measurer it replaces, which TearDown needs. The new one counts
        // its calls and notes text and point size, so tests can tell a fresh measurement from a
        // remembered one.
        m_previous = TableItemHudText::setMeasurer([this](wxGraphicsContext*, const wxFont& font, const wxString& text) {
            ++m_measured;
            m_lastText = text;
            m_lastPoints = font.GetPointSize();
            // Ten characters at 10 points measure 60 by 10.
            return TableItemHudText::TextExtent{0.6 * font.GetPointSize() * text.length(), 1.0 * font.GetPointSize()};
        });
    }
    // The test's measurer captures this, so it must be replaced before the fixture is gone.
    void TearDown() override { TableItemHudText::setMeasurer(m_previous); }

    int m_measured = 0;
    wxString m_lastText;
    int m_lastPoints = 0;

private:
    TableItemHudText::Measurer m_previous;
};
}

TEST_F(GuiTableItemHudText, MeasuresPrefixTextSuffixAndSampleSizeOnceUntilTheTextChanges)
{
    // What is measured is P, 12, S and " (3/4)", that is 1 + 2 + 1 + 6 = 10 characters. The colour
    // block takes no width, and the opportunities come after the suffix.
    const auto item = textItem("{CLR:00FF00}12{TO:3/4}", 1, 0, 0, 10, "P", "S");
    scale_info scale;
    item->calculate(nullptr, scale);
    EXPECT_EQ("P12S (3/4)", m_lastText);
    EXPECT_EQ(wxSize(62, 12), item->getSize()); // 0.6 x 10 x 10 characters, plus 2
    // Same text and same point size: the earlier extent is used and the count stays at 1.
    item->calculate(nullptr, scale);
    EXPECT_EQ(1, m_measured);
    scale.font = 2.0; // another point size measures again
    item->calculate(nullptr, scale);
    EXPECT_EQ(2, m_measured);
    EXPECT_EQ(20, m_lastPoints);
    // The scale stays as it was, so the third measurement can come only from the new text.
    item->setText("7");
    item->calculate(nullptr, scale);
    EXPECT_EQ(3, m_measured);
}

TEST_F(GuiTableItemHudText, PointSizesNeverGoBelowFive)
{
    // Size, scale and expected points: 4 x 2.6 = 10.4 becomes 10 and 12 x 0.5 gives 6, while 4 x
    // 1.0 and 1 x 0.5 are raised to 5.
    const std::tuple<int, double, int> rows[] = {{4, 1.0, 5}, {4, 2.6, 10}, {1, 0.5, 5}, {12, 0.5, 6}};
    for (const auto& [size, fontScale, points] : rows)
    {
        SCOPED_TRACE(testing::Message() << size << " x " << fontScale);
        const auto item = textItem("12", 0, 0, 0, size);
        scale_info scale;
        scale.font = fontScale;
        item->calculate(nullptr, scale);
        EXPECT_EQ(points, item->getFont().GetPointSize());
        // The width is cut to whole points before 2 is added: at 6 points 0.6 x 6 x 2 = 7.2
        // becomes 7, then 9.
        EXPECT_EQ(wxSize(static_cast<int>(0.6 * points * 2) + 2, points + 2), item->getSize());
    }
}

TEST_F(GuiTableItemHudText, HandLinkClickSendsItsNumber)
{
    RequestRecorder recorder;
    const auto item = textItem("{HANDNO:123456}#123456");
    // A hand link needs no overlay, hence the null pointer. The image callbacks further down do
    // need one.
    EXPECT_TRUE(item->onClick(nullptr, wxPoint(2, 2), false));
    ASSERT_EQ(1u, recorder.requests.size());
    EXPECT_EQ(HUD_CMD_ITEM_CLICK_DATA, recorder.requests[0].type());
    EXPECT_EQ("123456", recorder.requests[0].param_string(0));
    // The click data stays behind a later plain text, but is no longer sent.
    item->setText("#7");
    EXPECT_FALSE(item->onClick(nullptr, wxPoint(2, 2), false));
    EXPECT_EQ(1u, recorder.requests.size());
}

TEST_F(GuiTableItemHudText, ImageRegionsAnswerClicksAndTooltipsInImagePixels)
{
    TestSupport::TempDir data;
    // Image names are relative to Images in the data directory, so Icons/x.png has to lie here.
    // The flag creates both levels at once.
    ASSERT_TRUE(wxFileName::Mkdir(data.path() + "/Images/Icons", 0700, wxPATH_MKDIR_FULL));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler); // as the program's start adds it
    wxImage picture(32, 16);
    ASSERT_TRUE(picture.SaveFile(data.path() + "/Images/Icons/x.png", wxBITMAP_TYPE_PNG));
    // The directory is a setting of the whole process. It must point here before the item is laid
    // out, and is cleared at the end.
    Options::setDataDirectory(data.path());

    const auto item = textItem("{IMG:Icons/x.png|dpi=2}{CALLBACK:app:0,0,16,16}{TOOLTIP:16,0,16,16:Hello: world}");
    scale_info scale;
    scale.size = 1.0;
    item->calculate(nullptr, scale);
    EXPECT_EQ(wxSize(16, 8), item->getSize()); // drawn at half its pixels

    RequestRecorder recorder;
    WindowUpdaterHud overlay(42, 0, wxString(), Array<wxString>(), wxSize(800, 600), 0, 0, 1.0);
    EXPECT_FALSE(item->onClick(nullptr, wxPoint(3, 3), false)) << "no callback from a popup window";
    // Item points are multiplied by the image's dpi: (3, 3) becomes pixel (6, 6), inside the
    // callback's 16 by 16 square.
    EXPECT_TRUE(item->onClick(&overlay, wxPoint(3, 3), false));
    EXPECT_FALSE(item->onClick(&overlay, wxPoint(10, 3), false)) << "image pixel 20 is in no callback region";
    ASSERT_EQ(1u, recorder.requests.size());
    EXPECT_EQ(HUD_CMD_APP_CALLBACK, recorder.requests[0].type());
    // The request starts with the id of the overlay that was clicked, then the callback's name.
    EXPECT_EQ(42u, recorder.requests[0].param_uint32(0));
    EXPECT_EQ("app", recorder.requests[0].param_string(1));
    EXPECT_EQ(4u, recorder.requests[0].count());

    // Point 10 is pixel 20, within the tooltip's 16 to 31, whereas point 3 is pixel 6 and belongs
    // to the callback alone.
    EXPECT_EQ("Hello: world", item->getToolTip(wxPoint(10, 3), nullptr));
    EXPECT_EQ("", item->getToolTip(wxPoint(3, 3), nullptr));

    // Drawing the image and a text whose colour block never closes.
    wxImage target(64, 32);
    // The context paints into the image, so target is declared first and outlives it.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(target));
    // Nothing is compared after these draws. The test is that they come back, for an image and for
    // an unclosed block.
    item->draw(gc.get(), scale, 0);
    const auto open = textItem("{CLR:FF0000");
    open->calculate(gc.get(), scale);
    open->draw(gc.get(), scale, 0);
    Options::setDataDirectory(wxString());
}

TEST_F(GuiTableItemHudText, TheSystemFontIsBoldGenevaAtItsScaledSize)
{
    // The size is ten times the scale with its fraction dropped, so 0.55 gives 5 and not 6.
    const std::pair<double, int> rows[] = {{0.55, 5}, {0.6, 6}, {1.0, 10}};
    for (const auto& [scale, size] : rows)
    {
        SCOPED_TRACE(scale);
        const wxFont font = prv::getSystemFont(scale);
        // An invalid font cannot be asked for its size or weight, so the row stops here.
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(size, font.GetPointSize());
        EXPECT_EQ(wxFONTWEIGHT_BOLD, font.GetWeight());
    }
}
