/*
 * Finds a PostgreSQL client program on this machine and runs one as a child process, collecting
 * its exit code and its two output streams. The lookup goes from the installation serving the port
 * to a remembered folder and then to the caller's search callback, and a hit by the first or the
 * last is written back to the settings. The runner prepares arguments and environment before the
 * spawn, drains both pipes until they close, and only then reaps the child, so the result is
 * complete when it returns.
 */
#include "Backup/BackupClients.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "Core/Log.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresService.h"

extern char** environ;

wxString postgresProgramQuestion(const wxString& candidate)
{
    return "Can't Find: " + candidate + "\n\nThis file is normally contained in " + "/usr/lib/postgresql" +
           "/<version>/bin. If you are using a remote install of PostgreSQL, you will need to install PostgreSQL "
           "on your local computer or, if possible and compatible, find this application file on the server.";
}

// status is assigned only when nothing was found, so the caller has to set it to its success value
// beforehand.
wxString getPostgresEXEPath(int port, const wxString& program, int& status,
                            const std::function<wxString(const wxString&)>& search)
{
    const PostgresService installation = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
    // A negative m_version means that no installation serves the port. The folder is then empty
    // and the candidate, for example "/bin/psql", serves only as text for the question.
    const wxString folder = installation.m_version >= 0 ? installation.m_installationDirectory : wxString();
    const wxString candidate = folder + "/bin/" + program;
    // Without an installation for the port the bare "/bin/" candidate is not taken: on
    // this platform it names the distribution's wrapper, not a program matched to the
    // server.
    if (!folder.empty() && wxFileExists(candidate))
    {
        GuiOptions::setString("Directories", "PostgresBin", wxFileName(candidate).GetPath());
        return candidate;
    }
    const wxString chosen = Options::getString("Directories", "PostgresBinAlt", "");
    // Joined without a separator, so the stored folder has to end in "/": "/opt/pg/bin/" and
    // "psql" give "/opt/pg/bin/psql".
    if (!chosen.empty() && wxFileExists(chosen + program))
        return chosen + program;
    if (search)
    {
        const wxString found = search(postgresProgramQuestion(candidate));
        if (!found.empty() && wxFileExists(found))
        {
            // Cutting where the program name starts keeps the trailing "/" that the lookup above
            // relies on: "/opt/pg/bin/psql" is stored as "/opt/pg/bin/".
            const int at = found.Find(program);
            Options::setString("Directories", "PostgresBinAlt", at == wxNOT_FOUND ? found : found.Left(static_cast<size_t>(at)));
            GuiOptions::setString("Directories", "PostgresBin", wxFileName(found).GetPath());
            return found;
        }
    }
    status = 3;
    return wxString();
}

wxString BackupCommand::text() const
{
    wxString text = program;
    for (const wxString& argument : arguments)
        text += " " + argument;
    return text;
}

namespace
{
std::vector<wxString> lines(const std::string& bytes)
{
    std::vector<wxString> result;
    // wxTOKEN_STRTOK drops empty tokens. Trim then takes blanks and "\r" off the right end only,
    // so "a\r\n\n  b \n" gives "a" and "  b", with the indentation kept.
    wxStringTokenizer tokens(wxString::FromUTF8(bytes.data(), bytes.size()), "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        wxString line = tokens.GetNextToken();
        line.Trim();
        if (!line.empty())
            result.push_back(line);
    }
    return result;
}
} // namespace

BackupCommandResult runBackupCommand(const BackupCommand& command)
{
    BackupCommandResult result;
    std::vector<std::string> args;
    args.push_back(std::string(command.program.utf8_str()));
    for (const wxString& argument : command.arguments)
        args.push_back(std::string(argument.utf8_str()));
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn. The same holds for env and envp below.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // 11 is the length of "PGPASSWORD=". An inherited value is left out even when the command has
    // no password, so the child never picks up a foreign one.
    for (char** item = environ; item && *item; ++item)
        if (strncmp(*item, "PGPASSWORD=", 11) != 0)
            env.emplace_back(*item);
    if (!command.password.empty())
        env.push_back("PGPASSWORD=" + std::string(command.password.utf8_str()));
    std::vector<char*> envp;
    for (std::string& item : env)
        envp.push_back(item.data());
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    {
        result.reason = wxString::FromUTF8(strerror(errno));
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates at 1 and 2 do not carry O_CLOEXEC and survive the exec, while the pipe ends
    // themselves close in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // A child that reads standard input gets end of file at once instead of blocking the wait
    // below.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write ends: while one stays open, read never reports end of
    // file and the loop below would not finish.
    close(out[1]);
    close(err[1]);
    if (rc != 0)
    {
        close(out[0]);
        close(err[0]);
        // posix_spawn returns its error number instead of setting errno, hence rc here.
        result.reason = wxString::FromUTF8(strerror(rc));
        return result;
    }
    result.started = true;
    std::string outBytes;
    std::string errBytes;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    // Both pipes are served together. Reading one to its end first could hang, because a child
    // blocked on the other, full pipe would never close the first.
    while (open > 0)
    {
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i)
        {
            // POLLHUP has to lead to a read as well: it delivers the bytes still buffered and
            // finally the 0 that closes the pipe. A closed entry has fd -1, which poll ignores.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char block[65536];
            const ssize_t got = read(fds[i].fd, block, sizeof block);
            if (got > 0)
                (i == 0 ? outBytes : errBytes).append(block, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
            {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR)
    {
    }
    // Death by a signal is reported the way shells do it: signal 9 gives 137, which callers see as
    // a failure like any other non-zero code.
    result.exitCode = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    result.output = lines(outBytes);
    result.errors = lines(errBytes);
    return result;
}
