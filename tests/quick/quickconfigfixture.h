#pragma once

#include "configlistmodel.h"
#include "configmodel.h"
#include "configtableaxismodel.h"
#include "configtablemodel.h"
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"
#include "zizudararuruvav.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <google/protobuf/util/json_util.h>
#include <memory>

namespace zktest {

// What a Qt Quick Test program hands its QML: a real configuration presenter (`config`) whose
// client document a test sets from JSON, the configuration models as QML types, and the
// clipboard's text. One per QML engine (Qt Quick Test makes one engine per test file).
class QuickConfigFixture : public QObject
{
    Q_OBJECT

public:
    explicit QuickConfigFixture(QObject *parent = nullptr)
        : QObject(parent)
        , m_presenter(std::make_unique<ConfigurationPresenter>(
              nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file()))
    {
        loadClientJson(QStringLiteral("{}"));
    }

    static void registerTypes()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        qmlRegisterType<ConfigListModel>("Zelkor", 1, 0, "ConfigListModel");
        qmlRegisterType<ConfigModel>("Zelkor", 1, 0, "ConfigModel");
        qmlRegisterType<ConfigTableModel>("Zelkor", 1, 0, "ConfigTableModel");
        qmlRegisterType<ConfigTableAxisModel>("Zelkor", 1, 0, "ConfigTableAxisModel");
        // The filterable combo box of the library is built on it.
        qmlRegisterType<ZizuDararUruvav>("Zelkor", 1, 0, "ZizuDararUruvav");
    }

    // Registers the types, adds the library's import path and sets `config` and `fixture`.
    void install(QQmlEngine *engine)
    {
        registerTypes();
        engine->addImportPath(QStringLiteral("qrc:/modules"));
        engine->rootContext()->setContextProperty(QStringLiteral("config"), m_presenter.get());
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), this);
    }

    ConfigurationPresenter *presenter() const { return m_presenter.get(); }

    // Installs a client document given as protobuf JSON ("{tableChannels: ...}"); false and the
    // document unchanged when the text does not parse.
    Q_INVOKABLE bool loadClientJson(const QString &json)
    {
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        if (!google::protobuf::util::JsonStringToMessage(json.toStdString(), doc.get()).ok())
            return false;
        m_presenter->setBinaryClientConfiguration(doc);
        return true;
    }

    Q_INVOKABLE QString clientJson() const
    {
        std::string out;
        if (auto doc = m_presenter->clientConfiguration())
            (void)google::protobuf::util::MessageToJsonString(*doc, &out);
        return QString::fromStdString(out);
    }

    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE void setClipboardText(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
    }

    Q_INVOKABLE void undo() { m_presenter->undo(nullptr); }

    // The file URL of `name` in a folder of this fixture's own, removed with it.
    Q_INVOKABLE QString tempFileUrl(const QString &name) const
    {
        return QUrl::fromLocalFile(m_dir.filePath(name)).toString();
    }
    Q_INVOKABLE bool fileExists(const QString &url) const
    {
        return QFileInfo::exists(QUrl(url).toLocalFile());
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ConfigurationPresenter> m_presenter;
};

} // namespace zktest
