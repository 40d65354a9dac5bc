#pragma once

#include <QString>

class QUrl;

// The local file that a file dialog's URL or a typed path names, by one rule for every caller:
// - a file URL ("file:///tmp/a%20b.log", any case) gives its local path, percent-decoded;
// - text without a scheme is a plain path, absolute or relative, taken as it is (a '%' in it is
//   part of the name); a Windows drive letter ("C:/logs") parses as a one-letter scheme and is a
//   path as well;
// - any other scheme ("http:", "qrc:") and empty text give an empty string, which callers refuse.
QString localFilePath(const QString &urlOrPath);
// The same for a URL already parsed: one without a scheme is the plain path it was made from.
QString localFilePath(const QUrl &url);
