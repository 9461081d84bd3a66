#include "teach/tolerance.h"

void SortTableTolerance() {}
void Calc3rdRoot() {}
void Send3rdRoot() {}
