#pragma once

#include <wx/string.h>

#include <vector>

// Stack snapshots of the ICM calculator: a small XML file holding the stack texts of the
// calculator's player rows, so that a table can be saved and entered again.
class ICMCalcSnapshot
{
public:
    ICMCalcSnapshot() = delete;

    static constexpr int kRows = 20;

    struct row
    {
        int player = 0; // 1-based row number
        wxString stack; // the stack field's text, unchanged
    };

    // The default folder of the file dialogs (not created): <data directory>/ICM/Calculator.
    static wxString getPath();
    // The file's text, CR LF line ends.
    static wxString build(const std::vector<row>& rows);
    // Writes through a temporary file renamed over the target; false when it could not be
    // written (the target is then unchanged).
    static bool write(const wxString& path, const wxString& text);
    // The stack texts in file order, at most kRows of them; false, logged under
    // "ICM Calculator::load", when the text is no ICM snapshot.
    static bool parse(const wxString& text, const wxString& path, std::vector<wxString>& stacks);
};
