#pragma once

#include <QColor>
#include <QList>

// The default colour stops with which table views colour cells by value, lowest values first:
// aqua, lime, yellow, orange, red. Made with the program's static data; models copy it.
const QList<QColor> &defaultTableColors();
