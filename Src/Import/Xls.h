#pragma once

#include <wx/string.h>

// Turns an Excel 97 workbook (".xls") into delimited text, so that a site's saved hand
// histories and summaries can be imported like any text file.
class Xls
{
public:
    // Converts every sheet of the workbook into one UTF-8 text file beside it (the
    // workbook's path with a unique suffix): one line per row, the row's cells separated
    // by `separator`. Returns the path of the file written, which the caller owns and
    // deletes, or an empty text when the conversion failed.
    static wxString xlsToCsv(const wxString& file, const wxString& separator);
};
