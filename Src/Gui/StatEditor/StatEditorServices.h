#pragma once

// Installs the statistic editor's menu commands (StatEditorCommands::hooks). Runs by
// itself when the program's image is loaded; tests may call it again.
namespace StatEditorServices
{
void install();
} // namespace StatEditorServices
