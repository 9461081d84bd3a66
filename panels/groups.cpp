#include "panels/groups.h"

TableCell activCell = {1, 1};

void InitColorGroups() {}
