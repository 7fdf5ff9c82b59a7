#pragma once

// The equity calculator's settings in the main settings file.
class EquityCalculatorOptions
{
public:
    EquityCalculatorOptions() = delete;
    // Whether result labels break the equity down into ties (and Hi/Lo columns); group
    // "EquityCalculator", key "ShowTies", false when missing.
    static bool showTies();
    static void showTies(bool show);
};
