#pragma once
// The parameter panels PARAP1, PARAP2 and the teach table TTP as the editing view of the
// parameter set: whole-set moves between controls and `para…` fields, and the PARAP1 callbacks.

// Controls -> fields. Runs before anything uses the fields.
void GetPanelValues();
// Fields -> controls, in the same order. Dims, hides and re-shapes nothing.
void SetPanelValues();
