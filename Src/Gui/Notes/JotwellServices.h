#pragma once

// Hands the automatic-notes thread to the imports that start and stop it.
namespace JotwellServices
{
// Automatic import starts the thread after the HUD table controller and stops it at its
// end unless the user started it; an import from disk stops it before its files and
// starts it again when they are done. Once, at start.
void install();
} // namespace JotwellServices
