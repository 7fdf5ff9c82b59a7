/*
 * Sends the HUD program its settings through HudManager::execute, each option as a command holding
 * a name and a value. sendOptionsToHud sends the paths, deck and cover overlap, then calls
 * sendDynamicOptionsToHud for the display options and the stack-size labels; that second method
 * can also run alone. The signal follows the last command, once per outer call, and goes out if
 * the caller asks for it.
 */
#include "Hud/HudManager.h"

#include "Core/Locale.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
// The deduced type of the value decides which push is used, so a new return type in a settings
// getter can change what the HUD program receives.
template <typename T>
void sendOption(HudManager& manager, HudCommand& command, const char* name, T value)
{
    command.command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    manager.execute(command);
}

// The label of a chosen stack range; an upper bound below 0 is open upwards.
wxString stackLabel(double lower, double upper)
{
    if (upper < 0)
        return wxArg("greater than {1} BB", wxString::Format("%.0f", lower));
    // Taking off a half turns a bound between two whole numbers into the lower one: 10 and 15.5
    // read "between 10 and 15 BB".
    return wxArg(wxArg("between {1} and {2} BB", wxString::Format("%.0f", lower)),
                 wxString::Format("%.0f", upper - 0.5));
}
}

void HudManager::sendOptionsToHud(bool signal)
{
    HudCommand command(HUD_CMD_OPTION);
    sendOption(*this, command, "DataDirectory", Options::getDataDirectory());
    // With logging off the option still goes out, with an empty path.
    const wxString log = ApplicationOptions::getLogging()
                             ? Options::getLogDirectory() + vnxPathSeparator + "VelvaneHud4.log"
                             : wxString();
    sendOption(*this, command, "Logging", log);
    sendOption(*this, command, "ConfigFile", Options::getDefaultConfigFile());
    sendOption(*this, command, "ThemeDeck", GuiOptions::themeDeck());
    sendOption(*this, command, "CoverOverlap", HudOptions::coverOverlap());
    sendDynamicOptionsToHud(false);
    if (signal)
        this->signal();
}

void HudManager::sendDynamicOptionsToHud(bool signal)
{
    HudCommand command(HUD_CMD_OPTION);
    sendOption(*this, command, "LowOpacityTranslucency", HudOptions::lowOpacityTranslucency());
    sendOption(*this, command, "VectorScaling", HudOptions::useVectorScaling());
    sendOption(*this, command, "ShowEquityPercentages", HudOptions::showEquityPercentages());
    sendOption(*this, command, "GroupOutline", HudOptions::useNoteColorOutline());
    sendOption(*this, command, "CopyCurrentHand", HudOptions::copyCurrentHandToClipboard());
    sendOption(*this, command, "CopyPreviousHand", HudOptions::copyPreviousHandToClipboard());
    sendOption(*this, command, "MarkCurrentHand", HudOptions::markCurrentHand());
    sendOption(*this, command, "MarkPreviousHand", HudOptions::markPreviousHand());
    sendOption(*this, command, "BelowMinOppsIndicator", HudOptions::belowMinOppsIndicator());

    Array<HudOptions::tny_stack> rows;
    HudOptions::loadTourneyStackFilters(rows);
    Array<wxString> labels;
    // Skipped rows leave no gap: with choices 1, -1 and 0 in three rows of two ranges, the first
    // and third give labels and the count is 2.
    for (int i = 0; i < rows.getCount(); ++i)
    {
        const int chosen = HudOptions::getTourneyStackFilter(i);
        // The index comes from the settings file: one outside the row's ranges is no choice.
        if (chosen < 0 || chosen >= rows[i].candidates.getCount())
            continue;
        labels.add(stackLabel(rows[i].candidates[chosen].first, rows[i].candidates[chosen].second));
    }
    command.command(HUD_CMD_FILTERS);
    command.push(static_cast<unsigned char>('<'));
    command.push(1);
    command.push("Stack size");
    // The count goes ahead of the labels it covers; with no choice made it is 0 and the command is
    // still sent.
    command.push(labels.getCount());
    for (const wxString& label : labels)
        command.push(label);
    execute(command);
    if (signal)
        this->signal();
}
