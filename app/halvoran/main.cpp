#include "halvoranstartup.h"

int main(int argc, char **argv)
{
    return runHalvoran(argc, argv);
}
