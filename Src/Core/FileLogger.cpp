#include "Core/FileLogger.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <wx/datetime.h>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/LogLine.h"

FileLogger::FileLogger(const wxString& path, bool truncate)
{
    open(path, truncate);
}

bool FileLogger::open(const wxString& path, bool truncate)
{
    m_file.Close();
    // The log carries player names, SQL and paths: a new file is the user's alone.
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0600);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, truncate ? "wb" : "ab");
    if (fd >= 0 && !file)
        ::close(fd);
    if (file)
        m_file.Attach(file, path);
    m_lastTime = vnxGetTime();
    return file != nullptr;
}

void FileLogger::log(const wxString& component, const wxString& text)
{
    // With the Logs folder unwritable there is no file: lines are dropped quietly, since
    // a report of the failure would itself be logged.
    if (!m_file.IsOpened())
        return;
    const int32_t now = vnxGetTime();
    const wxDateTime clock = wxDateTime::UNow();
    // 32-bit wrap-around difference, computed without signed overflow.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastTime));
    const std::string utf8 = logFormatLineUtf8(clock, elapsed, logThreadName(), component, text);
    if (!utf8.empty())
    {
        // Straight to the stream: the toolkit's own write would report a failure through
        // the log, and so back into this function.
        FILE* fp = m_file.fp();
        std::fwrite(utf8.data(), 1, utf8.size(), fp);
        std::fflush(fp);
    }
    m_lastTime = vnxGetTime();
}
