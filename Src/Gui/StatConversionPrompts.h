#pragma once

// The questions the statistic catalogue asks while it copies a report between the Cash
// and Tournament sections: the catalogue sits below the GUI, so the program installs the
// name entry at start. Any thread may install; the questions themselves come on the GUI
// thread, where an interactive conversion runs.
namespace StatConversionPrompts
{
// Installs the name entry (the text-input dialog, parented to the main window).
void install();
}
