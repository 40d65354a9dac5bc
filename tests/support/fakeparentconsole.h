#pragma once

#include "platform/parentconsole.h"

#include <QByteArray>
#include <QList>
#include <utility>

namespace zktest {

// Records what the console helpers write, and installs itself for its lifetime. `attached`
// false behaves like a process started without a console.
class FakeParentConsole : public zelkor::platform::ParentConsole
{
public:
    FakeParentConsole() { zelkor::platform::setParentConsole(this); }
    ~FakeParentConsole() override { zelkor::platform::setParentConsole(nullptr); }

    bool write(zelkor::platform::ConsoleStream stream, const char *text) override
    {
        if (!attached)
            return false;
        (stream == zelkor::platform::ConsoleStream::Output ? output : error) += text;
        return true;
    }

    bool attached = true;
    QByteArray output;
    QByteArray error;
};

} // namespace zktest
