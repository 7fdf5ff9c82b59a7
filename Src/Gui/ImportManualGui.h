#pragma once

// Tells the main window about the manual import (whether one runs, and its stage marker).
// The application calls it once at start-up, before the main window is made.
namespace ImportManualGui
{
void install();
}
