#pragma once
// Colour groups and hold tables on PARAP2.

// A table cell, column and row counted from 1.
struct TableCell {
    int col;
    int row;
};

extern TableCell activCell; // last active cell of PARAP2_GRIDGROUPS

void InitColorGroups();
