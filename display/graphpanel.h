#pragma once
// The graph panel GRAPHP: the course of every recorded value over the whole recording, one graph
// per signal, each record adding one segment to all seven.
#include <cstdint>

// x value of the next record; 0 after a reset.
extern uint16_t graphcnt;
// Previous (element 0) and newest (element 1) point of every curve: x, then the seven signals.
extern uint16_t bufcnt[2], bufr[2], bufg[2], bufb[2], bufx[2], bufy[2], bufint[2], buftemp[2];

// Clears the seven graphs and restarts the x axis.
void InitPanelGraph();
// Appends the current data record to the seven curves and shows it in the numeric displays.
void SetPanelGraphData();
// Shows the graph chosen with GRAPHP_SIGNAL, hides the other six.
void SetGraphVisible();
