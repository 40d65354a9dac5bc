/*
 * Supplies a data folder path fixed at compile time.
 */
#include "testsupport.h"

namespace zktest {

QString sourceDataDir()
{
    // The macro must expand to a string literal.
    return QStringLiteral(ZK_TEST_DATA_DIR);
}

} // namespace zktest
