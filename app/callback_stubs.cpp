// Callbacks with actions, as stubs that already show their info text on a right click.
// Each stub is removed when its real callback lands in its own folder.
#include "app/infotexts.h"
#include "uir_ids.h"

// MAINP
// PARAP1
// TTP
// DATAP
// TAP
// INTERFACEP
// RECP
// CALIBP1
// CALIBP2
// GRAPHP
// TEACHP1
// TEACHP2
// COLBIGP
// GRPBIGP
// P3SIDESVIEW
// PASSWORDP
