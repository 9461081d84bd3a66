#pragma once
// The three-sided view of the 3-D calculation modes: the X/Y, X/INT and Y/INT planes with the
// taught spheres as circles (drawn by InitGraphs) and the R, G, B history.

// Fits the axes to the taught rows and the current values and moves the cursors; every frame.
void ShowGraph3SidesView();
