#pragma once

// Installs the statistic editor's menu commands (StatEditorCommands::hooks); the program
// calls it at start, tests that drive the commands call it themselves.
namespace StatEditorServices
{
void install();
} // namespace StatEditorServices
