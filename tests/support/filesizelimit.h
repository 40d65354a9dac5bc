#pragma once

#include <csignal>
#include <sys/resource.h>

namespace zktest {

// Lets this process write files of at most `bytes` bytes while it lives, the way a nearly full
// disk does: a write that crosses the limit takes what fits and reports that part as written,
// and the next one fails with the system's "File too large". Works for a regular file in any
// folder, so a QSaveFile's temporary file meets it too; SIGXFSZ is ignored meanwhile so that the
// failure comes back as an error instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool ok() const { return m_ok; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace zktest
