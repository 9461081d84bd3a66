#pragma once
// Dark offsets: the sensor measures them with the receiver covered; the service panel shows,
// edits and writes them to the sensor's EEPROM.

void SendOffset(); // the three offset boxes to the sensor; outcome in comecho
void CalcOffset(); // the sensor measures; shown in the boxes and the displays, not written

// redOffset, greenOffset, blueOffset into the editable boxes, and into the displays of the last
// measurement when `measured`.
void ShowOffsets(bool measured);
