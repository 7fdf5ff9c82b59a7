/*
 * Keeps a single yes/no setting, so both calls must use the same group and key.
 */
#include "Icm/EquityCalculatorOptions.h"

#include "Core/Settings/Options.h"

bool EquityCalculatorOptions::showTies()
{
    return Options::getBoolean("EquityCalculator", "ShowTies", false);
}

void EquityCalculatorOptions::showTies(bool show)
{
    Options::setBoolean("EquityCalculator", "ShowTies", show);
}
