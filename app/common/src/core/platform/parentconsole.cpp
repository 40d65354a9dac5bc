/*
 * Writes text straight to the inherited descriptors with system calls, and hands callers either
 * that console or an installed replacement.
 */
#include "parentconsole.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zelkor::platform {

LinuxParentConsole::LinuxParentConsole(int outputFd, int errorFd)
    : m_outputFd(outputFd)
    , m_errorFd(errorFd)
{
}

bool LinuxParentConsole::write(ConsoleStream stream, const char *text)
{
    const int fd = stream == ConsoleStream::Output ? m_outputFd : m_errorFd;
    // Started with the descriptor closed (from a desktop launcher, or `>&-`): no console.
    if (::fcntl(fd, F_GETFD) == -1)
        return false;
    const char *rest = text;
    size_t left = std::strlen(text);
    // One write may accept only part of the text, so the loop goes on from the first unwritten
    // byte.
    while (left > 0) {
        const ssize_t written = ::write(fd, rest, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // Only a bad descriptor counts as having no console; after another error, such as EIO,
            // the rest is dropped and the result is still true.
            return errno != EBADF;
        }
        rest += written;
        left -= size_t(written);
    }
    return true;
}

namespace {
ParentConsole *installedConsole = nullptr;
} // namespace

ParentConsole &parentConsole()
{
    static LinuxParentConsole platformConsole;
    return installedConsole ? *installedConsole : platformConsole;
}

void setParentConsole(ParentConsole *console)
{
    // The pointer is used on each later parentConsole() call, so reset it before destroying the
    // console.
    installedConsole = console;
}

} // namespace zelkor::platform
