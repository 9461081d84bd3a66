#pragma once
// Program settings kept in a small key=value file in the program directory. The service password
// is held only as a salted, stretched hash.
#include <map>
#include <string>

inline constexpr const char *KEY_SERVICE_PASSWORD_SALT = "ServicePasswordSalt";
inline constexpr const char *KEY_SERVICE_PASSWORD_HASH = "ServicePasswordHash";
// Absent for hashes stored with the earlier, smaller count.
inline constexpr const char *KEY_SERVICE_PASSWORD_ITERATIONS = "ServicePasswordIterations";

// All settings of the file (empty when it does not exist or cannot be read).
std::map<std::string, std::string> ReadSettings();
// Replaces the file as a whole; a failure is told to the operator and leaves the old file.
bool WriteSettings(const std::map<std::string, std::string> &settings);

// True when `typed` is exactly the service password (no trimming, case-sensitive).
bool CheckServicePassword(const std::string &typed);
// Stores a new service password (fresh salt); false after telling the operator why not.
bool SetServicePassword(const std::string &password);
