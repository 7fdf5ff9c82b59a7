#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include <wx/string.h>
#include <wx/thread.h>


class PostgresConnection;

// The worker that lists the databases of one PostgreSQL server and tells each one's
// kind: it connects to the maintenance database ("postgres", else "template1"), reads
// the catalogue, then connects to every database from the last to the first (skipping
// "template*" and "postgres", and those the credentials do not open) and classifies it.
//
// The filter is the caller's: an ordered list of kinds, each with its schema test and
// its description. The first kind whose test passes names the database; a database
// that passes none is of the kind "???" with an empty description.
//
// Threads: the lists and the error text are written by the worker only while it runs
// and read by the GUI thread only after `finished` is true. The stop flag is the one
// value the GUI thread writes; it is read between steps and between databases.
class PostgresPickerLoader : public wxThread
{
public:
    struct Kind
    {
        wxString name;
        std::function<bool(PostgresConnection& connection)> test;
        std::function<wxString(const wxString& database)> describe;
    };

    PostgresPickerLoader(const wxString& server, int port, const wxString& user, const wxString& password,
                         std::vector<Kind> kinds);

    // The kinds of the database picker: "VN2", "VN3", "VN4", in this order of tests.
    static std::vector<Kind> programKinds();
    // The kinds of the conversions: those of the picker, then "HM1", "HM2" and "H2N"
    // (described by their own database name), in this order of tests.
    static std::vector<Kind> conversionKinds();

    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{false};

    wxString error;
    std::vector<wxString> kinds;
    std::vector<wxString> names;
    std::vector<wxString> descriptions;

protected:
    ExitCode Entry() override;

private:
    void load();

    wxString m_server;
    int m_port;
    wxString m_user;
    wxString m_password;
    std::vector<Kind> m_kinds;
};
