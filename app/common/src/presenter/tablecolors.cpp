#include "tablecolors.h"

const QList<QColor> &defaultTableColors()
{
    static const QList<QColor> colors = {
        QColor(u"aqua"), QColor(u"lime"), QColor(u"yellow"), QColor(u"orange"), QColor(u"red"),
    };
    return colors;
}

namespace {
// Built before main runs, like the other start-up constants, not on first use.
[[maybe_unused]] const QList<QColor> &builtAtStart = defaultTableColors();
} // namespace
