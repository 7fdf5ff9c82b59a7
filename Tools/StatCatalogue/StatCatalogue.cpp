// Compiles the catalogue source into the two built-in definition files:
//   StatCatalogue <source folder> <data folder>
#include <cstdio>

#include <wx/init.h>

#include "Database/Stats/StatManagerShipped.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <source folder> <data folder>\n", argv[0]);
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk())
    {
        std::fprintf(stderr, "the toolkit could not start\n");
        return 1;
    }
    wxString error;
    if (!ShippedCatalogue::compile(wxString::FromUTF8(argv[1]), wxString::FromUTF8(argv[2]), error))
    {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    return 0;
}
