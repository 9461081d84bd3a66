#include "panels/modes.h"

int source = 0;

void InitPanelCtrlAttr() {}
void InitPowerMode() {}
void InitEvalMode() {}
void InitCalcMode() {}
void InitExteach() {}
void InitTrigger() {}
void InitMaxVecNo() {}
void SetDispNames() {}
void DispVis() {}
