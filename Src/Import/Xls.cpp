#include "Import/Xls.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <freexl.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Core/Log.h"

namespace
{
const char* const kComponent = "Xls";

std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Text values are written without quotes around them, with every double quote and
// every backslash doubled.
void appendText(std::string& out, const char* text)
{
    for (const char* p = text; p && *p; ++p)
    {
        if (*p == '"' || *p == '\\')
            out += *p;
        out += *p;
    }
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long daysFromCivil(long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// The reader hands cells with a date or time format back as text ("YYYY-MM-DD",
// "YYYY-MM-DD HH:MM:SS", "HH:MM:SS"); in the workbook they are numbers (days since the
// workbook's epoch, the time as a fraction of a day), and numbers are what the converted
// file holds. False when the text has none of those shapes.
bool dateSerial(int type, const char* text, bool epoch1904, double& serial)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool haveDate = false, haveTime = false;
    if (type == FREEXL_CELL_DATE)
        haveDate = std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3;
    else if (type == FREEXL_CELL_DATETIME)
        haveDate = haveTime = std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6;
    else if (type == FREEXL_CELL_TIME)
        haveTime = std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3;
    if (!haveDate && !haveTime)
        return false;
    serial = 0;
    if (haveDate)
    {
        if (mo < 1 || mo > 12 || d < 1 || d > 31)
            return false;
        const long epoch = epoch1904 ? daysFromCivil(1904, 1, 1) : daysFromCivil(1899, 12, 30);
        serial = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - epoch);
    }
    if (haveTime)
        serial += (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

// A new, empty file whose name is the workbook's full path and a unique suffix, opened
// for writing; empty when it cannot be made.
wxString createBeside(const wxString& file, wxFFile& out)
{
    const wxCharBuffer pattern = wxString(file + "XXXXXX").fn_str();
    std::vector<char> name(pattern.data(), pattern.data() + pattern.length() + 1);
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return wxString();
    FILE* stream = fdopen(fd, "wb");
    if (!stream)
    {
        close(fd);
        unlink(name.data());
        return wxString();
    }
    out.Attach(stream);
    return wxString(name.data(), *wxConvFileName);
}

// Writes every sheet; false when the workbook cannot be read or the file not written.
bool convert(const void* book, wxFFile& out, const std::string& separator, const wxString& file)
{
    unsigned int sheets = 0;
    if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return false;
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    if (freexl_get_info(book, FREEXL_BIFF_DATEMODE, &dateMode) != FREEXL_OK)
        dateMode = FREEXL_BIFF_DATEMODE_1900;

    std::string line;
    for (unsigned int sheet = 0; sheet < sheets; ++sheet)
    {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(book, static_cast<unsigned short>(sheet)) != FREEXL_OK ||
            freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK)
        {
            logMessage(kComponent, wxString::Format("Warning: Unable to read sheet %u of ", sheet + 1) + file);
            continue;
        }
        for (unsigned int row = 0; row < rows; ++row)
        {
            // Rows follow one another across sheets: the first row of a sheet continues
            // the last line of the one before.
            line.clear();
            if (row > 0)
                line += '\n';
            bool first = true;
            for (unsigned short col = 0; col < columns; ++col)
            {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(book, row, col, &cell) != FREEXL_OK)
                    continue; // a cell the reader does not deliver leaves no trace
                if (!first)
                    line += separator;
                first = false;
                double serial = 0;
                switch (cell.type)
                {
                case FREEXL_CELL_INT:
                    line += number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    line += number(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    appendText(line, cell.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (dateSerial(cell.type, cell.value.text_value, dateMode == FREEXL_BIFF_DATEMODE_1904, serial))
                        line += number(serial);
                    else
                        appendText(line, cell.value.text_value);
                    break;
                default: // blank
                    break;
                }
            }
            if (!line.empty() && out.Write(line.data(), line.size()) != line.size())
                return false;
        }
    }
    return true;
}
}

wxString Xls::xlsToCsv(const wxString& file, const wxString& separator)
{
    wxLogNull quiet; // failures are logged here in the program's own words
    if (!wxFileName::FileExists(file))
        return wxString();

    wxFFile out;
    const wxString result = createBeside(file, out);
    bool ok = !result.IsEmpty() && out.IsOpened();
    if (ok)
    {
        const void* book = nullptr;
        ok = freexl_open(static_cast<const char*>(file.fn_str()), &book) == FREEXL_OK;
        if (ok)
            ok = convert(book, out, std::string(separator.utf8_str()), file);
        if (book)
            freexl_close(book);
    }
    if (out.IsOpened() && !out.Close())
        ok = false;
    if (!ok)
    {
        // A half-written file is of no use to anyone: the caller only sees the failure.
        if (!result.IsEmpty())
            wxRemoveFile(result);
        logMessage(kComponent, "Conversion Failed: " + file);
        return wxString();
    }
    return result;
}
