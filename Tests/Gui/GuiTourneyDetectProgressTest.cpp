// The detection progress dialog without a database: it is not built and says why.
#include <gtest/gtest.h>

#include "ControlFrameFixture.h"
#include "Core/Exception.h"
#include "Gui/Tournaments/wdTourneyDetectProgress.h"

namespace
{
class GuiTourneyDetectProgress : public ControlFrameFixture
{
protected:
    GuiTourneyDetectProgress()
        : ControlFrameFixture({.title = "detection", .at = {30, 30}, .size = {300, 200}, .ownUserFolder = true})
    {
    }
};
} // namespace

TEST_F(GuiTourneyDetectProgress, WithoutADatabaseConnectionTheDialogIsNotBuilt)
{
    try
    {
        wdTourneyDetectProgress dialog(m_frame, nullptr);
        ADD_FAILURE() << "the dialog was built without a connection";
    }
    catch (const Exception& error)
    {
        EXPECT_STREQ(error.what(), "Unable to get database connection");
    }
}
