#pragma once

namespace zelkor::platform {

enum class ConsoleStream { Output, Error };

// The console of the process that started the application, if it has one. A windowed program
// on Windows must attach to it first; elsewhere it is the inherited standard descriptors.
class ParentConsole
{
public:
    virtual ~ParentConsole() = default;
    // Writes all of `text`; false when there is no console to write to (nothing is written).
    virtual bool write(ConsoleStream stream, const char *text) = 0;
};

// Standard output and error as inherited from the parent: descriptors 1 and 2 unless told.
class LinuxParentConsole : public ParentConsole
{
public:
    explicit LinuxParentConsole(int outputFd = 1, int errorFd = 2);
    bool write(ConsoleStream stream, const char *text) override;

private:
    int m_outputFd;
    int m_errorFd;
};

// The console the output helpers use: the platform's own unless a test installed another.
ParentConsole &parentConsole();
// Installs `console` (not owned) for the helpers; nullptr goes back to the platform's own.
void setParentConsole(ParentConsole *console);

} // namespace zelkor::platform
