/*
 * Hands the command line to runHalvoran and returns its result as the exit code.
 */
#include "halvoranstartup.h"

#ifdef QT_QML_DEBUG
#include <QtQml/qqmldebug.h>
#endif

int main(int argc, char **argv)
{
    return runHalvoran(argc, argv);
}
