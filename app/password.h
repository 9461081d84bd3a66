#pragma once
// The service password popup that leads to the dark-offset panel.

inline constexpr int PASSWORD_MAX_LENGTH = 20;
inline constexpr char PASSWORD_MASK = '*';
inline constexpr const char *WRONG_PASSWORD_TEXT = "Wrong password. \nPlease try again.";

// Start-up: the entry field of PASSWORDP becomes a masked password field.
void InitPasswordField();
