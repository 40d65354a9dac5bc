#include "listmodelsignals.h"
