// Configuration paths and values as QML hands them to the presenter: reads, sizes and edit
// commands on a small client document, with undo and redo. A bad path or value is logged and
// changes nothing; none may crash.
//
// Input: one operation per line, "<op><path>=<value>". <op> is r (read), s (size), u (undo),
// d (redo) or a letter A.. for the edit commands below. A value is a bool, a number (integers
// kept small so that counts stay cheap), text, or a comma list of those.
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

ConfigurationPresenter *presenter = nullptr;

std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    auto *group = doc->add_gridgroups();
    group->set_name("Engine");
    group->add_gridviews()->set_name("Temps");
    group->add_gridviews()->set_name("Pressures");
    doc->add_windows()->set_layout("quad");
    auto *channel = doc->mutable_userchannels()->add_channels();
    channel->set_id(0x11000001u);
    channel->set_name("Boost");
    return doc;
}

QVariant scalar(const QByteArray &text)
{
    if (text == "true" || text == "false")
        return text == "true";
    bool ok = false;
    const qlonglong i = text.toLongLong(&ok);
    if (ok)
        return qBound(qlonglong(-300), i, qlonglong(300));
    const double d = text.toDouble(&ok);
    if (ok)
        return d;
    if (text.isEmpty())
        return QVariant();
    return QString::fromUtf8(text);
}

QVariant value(const QByteArray &text)
{
    if (!text.contains(','))
        return scalar(text);
    QVariantList list;
    for (const QByteArray &part : text.split(','))
        list.append(scalar(part));
    return list;
}

// The commands that stay inside the document: no clipboard, no files.
constexpr ConfigurationCommand::Cmd commands[] = {
    ConfigurationCommand::Append,        ConfigurationCommand::Remove,
    ConfigurationCommand::Edit,          ConfigurationCommand::Resize,
    ConfigurationCommand::Duplicate,     ConfigurationCommand::Move,
    ConfigurationCommand::TableResize,   ConfigurationCommand::TableSortColumns,
    ConfigurationCommand::TableSortRows, ConfigurationCommand::RecursizeOverwrite,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the Qt libraries tear their statics down in their own order.
    new QGuiApplication(*argc, *argv);
    presenter = new ConfigurationPresenter(nullptr, QStringLiteral("api"),
                                           api::HalvoranClientConfig::descriptor()->file());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    presenter->clearUndoStack();
    presenter->setBinaryClientConfiguration(document());
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    int operations = 0;
    for (const QByteArray &line : input.split('\n')) {
        if (line.isEmpty() || ++operations > 32)
            continue;
        const char op = line.at(0);
        const QByteArray rest = line.mid(1);
        const qsizetype eq = rest.indexOf('=');
        const QString path = QString::fromUtf8(eq < 0 ? rest : rest.left(eq));
        const QVariant v = eq < 0 ? QVariant() : value(rest.mid(eq + 1));
        const auto type = ConfigurationPresenter::Client;
        if (op == 'r') {
            (void)presenter->read(path, type);
        } else if (op == 's') {
            (void)presenter->size(path, type);
        } else if (op == 'u') {
            presenter->undo(nullptr);
        } else if (op == 'd') {
            presenter->redo(nullptr);
        } else if (op >= 'A' && op < 'A' + int(std::size(commands))) {
            presenter->modify(commands[op - 'A'], path, v, type);
        }
    }
    return 0;
}
