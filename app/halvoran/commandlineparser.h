#pragma once

#include <QCommandLineParser>
#include <QLocale>
#include <QStringList>
#include <memory>

class QCoreApplication;

namespace zelkor {

// The application's command line: locale, help and version. Help, version and errors are
// printed to the console of the parent process (when there is one); help and version end the
// process with status 0, and createAndParse ends it with status 1 on a parse error. Single-dash
// words are long options, so -lc de sets the locale and -hv is an unknown option.
class CommandLineParser : public QCommandLineParser
{
public:
    explicit CommandLineParser(QCoreApplication *application);
    virtual ~CommandLineParser();

    // What start-up calls: a parser over the application's own arguments.
    static std::unique_ptr<CommandLineParser> createAndParse(QCoreApplication *application);
    static std::unique_ptr<CommandLineParser> create(QCoreApplication *application);
    // Each extra option is added after the three standard ones.
    static std::unique_ptr<CommandLineParser> create(QCoreApplication *application,
                                                     const QList<QCommandLineOption> &extraOptions);

    // False after a parse error, which has then been printed. Help and version end the process
    // (unless a subclass overrides showHelp / showVersion).
    bool parse(const QStringList &arguments);
    bool parse(int argc, char **argv);

    // Whether parsing `argv` ends the process (help, version or an error), judged without an
    // application object, so that start-up can answer before any window system is needed. An
    // error about an option of the GUI application (-platform, -display, ...) does not count:
    // the GUI application takes those options out of the arguments before the real parse.
    static bool endsProcess(int argc, char **argv);

    bool isLocaleSet() const;
    QString localeValue() const;
    // The chosen locale (Qt's "C" locale for a name it does not know), else the system's.
    QLocale locale() const;

    virtual void addOptions();
    virtual QString applicationDescription() const;
    virtual void showHelp();
    virtual void showVersion();
    virtual void showError(const QString &errorText);
    virtual QString helpText() const;
    virtual QString versionText() const;

protected:
    QCoreApplication *application() const { return m_application; }

private:
    QCoreApplication *m_application;
};

} // namespace zelkor
