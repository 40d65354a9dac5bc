#pragma once

// Registers the types of the module "Zelkor" 1.0 that the views create or name (the view layer's
// own types through registerViewQmlTypes()). Call once, before the first view loads.
void registerApplicationQmlTypes();
