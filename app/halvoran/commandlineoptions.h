#pragma once

#include <QCommandLineOption>

namespace zelkor {

// The application's command-line options. They are made before main runs, so their texts are
// the untranslated ones whatever language is chosen later.
const QCommandLineOption &helpOption();
const QCommandLineOption &localeOption();
const QCommandLineOption &versionOption();

} // namespace zelkor
