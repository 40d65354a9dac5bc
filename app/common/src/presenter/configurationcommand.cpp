#include "configurationcommand.h"

#include <QMetaEnum>

namespace {

// Registered with the program's static data, so both names are known from the first line of main
// on (variants, queued arguments, QML), before any presenter exists.
struct CommandTypeRegistration
{
    CommandTypeRegistration()
    {
        qRegisterMetaType<ConfigurationCommand>("ConfigurationCommand");
        qRegisterMetaType<ConfigurationCommand::Cmd>("ConfigurationCommand::Cmd");
    }
};
const CommandTypeRegistration registration;

} // namespace

QString ConfigurationCommand::name(Cmd cmd)
{
    const char *key = QMetaEnum::fromType<Cmd>().valueToKey(cmd);
    return key ? QString::fromLatin1(key) : QString::number(int(cmd));
}
