#pragma once

#include <vector>

#include <wx/string.h>

// Range snapshot files of the equity calculator: small XML files keeping the texts of the
// calculator's ten lines (all of them, or the current one), so that a set-up can be saved
// and loaded again.
class RangeSnapshot
{
public:
    RangeSnapshot() = delete;

    static constexpr int kLines = 10;

    // One element of a file: the line number it was written from and its text.
    struct element
    {
        int player = 0;
        wxString text;
    };

    // The default folder of the file dialogs (not created): Data/HandRange/Holdem/Snapshots.
    static wxString getPath();
    // The file's text: every line when `all`, else the current line alone. omaha: the
    // calculator plays Omaha Hi or Hi/Lo. "&", "<" and ">" of a line's text are written as
    // numeric character references, which the reader turns back.
    static wxString build(bool omaha, const wxString* lines, bool all, int current);
    // Writes the text through a temporary file renamed over the target; false when the file
    // could not be written (the target is then unchanged).
    static bool write(const wxString& path, const wxString& text);
    // Reads a file's elements in file order; false, logged under "RangeModel::load", when
    // the file is no range snapshot file.
    static bool read(const wxString& path, std::vector<element>& elements);
    // Puts what was read into the lines: `all` empties the ten lines and fills them in file
    // order; otherwise the current line gets the only element of a one-element file, or the
    // element written from the same line number. Returns the lines that changed.
    static std::vector<int> apply(const std::vector<element>& elements, bool all, int current, wxString* lines);
};
