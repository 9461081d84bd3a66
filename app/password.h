#pragma once
// The service password popup that leads to the dark-offset panel.

inline constexpr int PASSWORD_MAX_LENGTH = 20;
inline constexpr char PASSWORD_MASK = '*';
inline constexpr const char *WRONG_PASSWORD_TEXT = "Wrong password. \nPlease try again.";
inline constexpr const char *PASSWORDS_DIFFER_TEXT =
    " The two new passwords differ. \n The password was not changed. ";
inline constexpr const char *PASSWORD_CHANGED_TEXT = " The service password has been changed. ";

// Start-up: the three fields of PASSWORDP (password, new password twice) become masked fields.
void InitPasswordField();
