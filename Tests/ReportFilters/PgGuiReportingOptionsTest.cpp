// The reporting options dialog over the test server's database: what OK stores, when it
// warns that the cache was built for another day start, and what Reset and Cancel leave.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Reports/Filters/ReportDialogCommands.h"
#include "Gui/Reports/Filters/wdReportingOptions.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;

namespace
{
// Drives the reporting options dialog over a live test database and checks the message boxes
// collected, the strings stored under General and the values GeneralOptions holds in memory. Tests
// open the dialog through open(), change its controls and hand it button events through press(),
// after which OK or Cancel has destroyed it. Memory and stored settings are separate states here,
// so a test resets the caches when it wants the two to differ or wants a value read from storage
// again.
const char* const kRebuild = "Database Cache Rebuild Required: The current database has a different My Day Starts "
                             "At setting.\n\nIn order to use this new setting you must Rebuild Cache from the "
                             "Database Management dialog.";

class PgGuiReportingOptions : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        GeneralOptions::resetCachesForTests();
    }
    void TearDown() override
    {
        // The caches outlive the fixture object, so values held by one test would otherwise reach
        // the next.
        GeneralOptions::resetCachesForTests();
        ReportsFixture::TearDown();
    }
    // Opens the dialog as the Configure menu does.
    wdReportingOptions* open()
    {
        ResultsPages::install();
        EXPECT_TRUE(static_cast<bool>(ReportDialogCommands::get().reportingOptions));
        ReportDialogCommands::get().reportingOptions(frame);
        GuiFixture::pumpEvents(50);
        wdReportingOptions* found = nullptr;
        // The command hands back no pointer here, so the dialog is looked up by type. With several
        // open the last in the list wins; with none, found stays null and the check below records
        // a failure without stopping the test.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wdReportingOptions*>(window))
                found = dialog;
        EXPECT_NE(found, nullptr);
        return found;
    }
    // Handles the button without a real click. Pumping events afterwards lets the deferred
    // deletion of a closed dialog happen, so after OK or Cancel the caller's pointer must not be
    // used again.
    static void press(wdReportingOptions* dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(event);
        GuiFixture::pumpEvents(30);
    }
    static wxString general(const char* key) { return Options::getString("General", key, "<none>"); }
};
} // namespace

TEST_F(PgGuiReportingOptions, TheWarningComesOnlyWhenTheDatabasesRecordedOffsetDiffers)
{
    const wxString database = ConnectionManager::inst()->getActiveDatabase();
    ASSERT_FALSE(database.IsEmpty());
    // No recorded offset counts as 0: midnight passes quietly, another hour warns.
    wdReportingOptions* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getHourList()->GetStringSelection(), "12 Midnight");
    EXPECT_EQ(dialog->getHourList()->GetCount(), 24u);
    // The weak reference turns null when the window is destroyed, so the test can ask about it
    // without touching a dead pointer.
    wxWeakRef<wdReportingOptions> alive(dialog);
    press(dialog, wxID_OK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(alive) << "the dialog goes once OK is done";

    dialog = open();
    // The list runs from midnight in whole hours, so index 3 is "3 AM" and gives an offset of 3.
    // The database still has no recorded offset, and 3 against 0 warns.
    dialog->getHourList()->SetSelection(3);
    press(dialog, wxID_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kRebuild);
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 3);
    EXPECT_EQ(general("DayStartOffset"), "3") << "stored before the message";

    // A database built for 3 AM: no message for 3 AM, one even for an unchanged midnight.
    ConnectionManager::inst()->setSetting(database, "general-options:day-start-offset", "3");
    boxes.clear();
    dialog = open();
    EXPECT_EQ(dialog->getHourList()->GetStringSelection(), "3 AM");
    press(dialog, wxID_OK);
    EXPECT_TRUE(boxes.empty());
    // The hour held goes back to 0 while the database keeps 3, so the dialog opens on midnight and
    // OK warns although no control was touched. The comparison is with the database, not with the
    // earlier choice.
    GeneralOptions::dayStartOffset(0);
    dialog = open();
    press(dialog, wxID_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kRebuild);
}

TEST_F(PgGuiReportingOptions, AnUnchangedHourIsNotRewrittenAndTheOtherSettingsAreStored)
{
    // The file holds an hour the program does not hold (no database made active since).
    Options::setInteger("General", "DayStartOffset", 5);
    // After the reset the program holds 0 while the settings hold 5. This gap lets the test see
    // whether OK writes the hour: a rewrite would turn "5" into "0".
    GeneralOptions::resetCachesForTests();
    ASSERT_EQ(GeneralOptions::dayStartOffset(), 0) << "read from the file only when a database is made active";
    wdReportingOptions* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getHourList()->GetStringSelection(), "12 Midnight");
    dialog->getInvalidText()->SetValue(wxString());
    dialog->getInvalidColour()->setColor(wxColour(0x12, 0x34, 0xAB));
    dialog->getPositiveText()->setColor(wxColour(1, 2, 3));
    dialog->getHighlightRow()->setColor(wxColour(0xAA, 0xBB, 0xCC));
    press(dialog, wxID_OK);
    EXPECT_EQ(general("DayStartOffset"), "5") << "the hour held was chosen: nothing rewritten";
    // The stored form is "#", six hex digits, a colon and the text. Here 0x12, 0x34, 0xAB and an
    // empty text give "#1234AB:".
    EXPECT_EQ(general("InvalidText"), "#1234AB:") << "an empty text: the colour and the colon";
    EXPECT_EQ(general("ColorPositiveText"), "010203");
    EXPECT_EQ(general("ColorHighlightRow"), "AABBCC");
    EXPECT_EQ(general("ColorNegativeText"), "AA0000") << "every swatch is written on OK";

    // A text with colons reads back as it was.
    dialog = open();
    // The text has a colon of its own, so the stored value must be split at its first colon: a
    // split at the last one would return " none". The colour is not set again and must survive
    // from the previous OK.
    dialog->getInvalidText()->SetValue("n/a: none");
    press(dialog, wxID_OK);
    wxString text;
    wxColour colour;
    // Without this reset the values could come from memory and the stored form would go untested.
    GeneralOptions::resetCachesForTests();
    GeneralOptions::getInvalidValueText(text, colour);
    EXPECT_EQ(text, "n/a: none");
    EXPECT_EQ(colour, wxColour(0x12, 0x34, 0xAB));
}

TEST_F(PgGuiReportingOptions, ResetToDefaultsThenCancelStoresNothing)
{
    // These setters store at once, with no OK needed, which is why the two stored strings can be
    // checked at the end.
    GeneralOptions::colorPositiveText(wxColour(1, 2, 3));
    GeneralOptions::setInvalidValueText("x", wxColour(4, 5, 6));
    wdReportingOptions* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPositiveText()->getColor(), wxColour(1, 2, 3));
    EXPECT_EQ(dialog->getInvalidText()->GetValue(), "x");
    // Reset changes only what the controls show. The stored "010203" and "#040506:x" stay, since
    // Cancel follows and not OK.
    press(dialog, wdReportingOptions::ID_RESET);
    EXPECT_EQ(dialog->getPositiveText()->getColor(), GeneralOptions::stringToColor("009900"));
    EXPECT_EQ(dialog->getInvalidText()->GetValue(), "-");
    EXPECT_EQ(dialog->getInvalidColour()->getColor(), wxColour(192, 192, 192));
    EXPECT_EQ(dialog->getHourList()->GetStringSelection(), "12 Midnight");
    wxWeakRef<wdReportingOptions> alive(dialog);
    press(dialog, wxID_CANCEL);
    EXPECT_FALSE(alive);
    EXPECT_EQ(general("ColorPositiveText"), "010203");
    EXPECT_EQ(general("InvalidText"), "#040506:x");
    EXPECT_TRUE(boxes.empty());
}
