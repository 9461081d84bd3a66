/*
 * Reads and writes the key=value settings file and keeps the service password in it as a salted
 * PBKDF2-HMAC-SHA-256 hash. CheckServicePassword reads the file anew on each call and uses the
 * built-in salt and hash when either stored key is missing. It then compares hashes with a loop
 * that never stops early. SetServicePassword checks the new text, draws a fresh salt and writes
 * the whole map back through WriteSettings, so every other key survives.
 */
#include "app/settings.h"
#include "app/password.h"
#include "app/startup.h"
#include "linkui/connect.h"
#include "platform/popup.h"
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <openssl/evp.h>

namespace {

// Current advice for PBKDF2 with SHA-256; hashes stored before without a count used 10 000.
const int PBKDF2_ITERATIONS = 600000;
// Used when a salt and a hash are stored but the iteration-count key is absent.
const int PBKDF2_ITERATIONS_BEFORE = 10000;
// A stored count above this or below 1 makes the check fail without hashing.
const int PBKDF2_ITERATIONS_MOST = 10000000; // a count beyond this would freeze the check
const int HASH_BYTES = 32;
const int SALT_BYTES = 16;

// The factory service password, as salt and hash only.
const char *const DEFAULT_SALT_HEX = "ce9cfbfe08f1823569e67eb3eacefc15";
// Used together with PBKDF2_ITERATIONS whenever the file lacks the salt key or the hash key.
const char *const DEFAULT_HASH_HEX = "ea126f594d414f5da0185c3aaef4043f8a82315034b1110b619a0f89a0c220fd";

// OpenSSL's PBKDF2: Qt's takes seconds for a count this high.
QByteArray HashPassword(const std::string &password, const QByteArray &salt, int iterations)
{
    QByteArray key(HASH_BYTES, 0);
    // PKCS5_PBKDF2_HMAC returns 1 on success. The empty array returned on failure has size 0, so
    // it fails EqualConstantTime against any 32-byte hash.
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char *>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), HASH_BYTES,
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        return QByteArray(); // matches no stored hash
    return key;
}

// Takes as long for a near miss as for a far one.
bool EqualConstantTime(const QByteArray &a, const QByteArray &b)
{
    // Only the lengths leak through an early return; arrays of equal length are always scanned in
    // full.
    if (a.size() != b.size())
        return false;
    // Byte differences are ORed together rather than tested one by one, so diff stays 0 only if
    // every byte matches.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

// Each line is trimmed and split at its first '='. Lines with no '=', or with '=' as the first
// character (eq 0), are skipped. A later duplicate key overwrites an earlier one, and a value may
// contain '=': the line "a = b=c" gives key "a" and value "b=c".
std::map<std::string, std::string> ReadSettings()
{
    std::map<std::string, std::string> settings;
    QFile f(QString::fromStdString(settingsFileName));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return settings;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            settings[line.left(eq).trimmed().toStdString()] = line.mid(eq + 1).trimmed().toStdString();
    }
    return settings;
}

bool WriteSettings(const std::map<std::string, std::string> &settings)
{
    std::string text;
    // std::map iterates in key order, so the file is always written sorted by key, one pair per
    // line.
    for (const auto &[key, value] : settings)
        text += key + "=" + value + "\n";
    std::string error;
    if (ReplaceFileContents(settingsFileName, text, &error))
        return true;
    // The error text from ReplaceFileContents is appended to the popup.
    MessagePopup("ATTENTION!", " The settings could not be saved: \n " + error);
    return false;
}

bool CheckServicePassword(const std::string &typed)
{
    const auto settings = ReadSettings();
    const auto salt = settings.find(KEY_SERVICE_PASSWORD_SALT);
    const auto hash = settings.find(KEY_SERVICE_PASSWORD_HASH);
    const auto count = settings.find(KEY_SERVICE_PASSWORD_ITERATIONS);
    QByteArray saltBytes = QByteArray::fromHex(DEFAULT_SALT_HEX);
    QByteArray hashBytes = QByteArray::fromHex(DEFAULT_HASH_HEX);
    int iterations = PBKDF2_ITERATIONS;
    // The stored salt and hash are used only if both are present; with just one of them, the
    // built-in pair is checked.
    if (salt != settings.end() && hash != settings.end()) {
        saltBytes = QByteArray::fromHex(QByteArray::fromStdString(salt->second));
        hashBytes = QByteArray::fromHex(QByteArray::fromStdString(hash->second));
        iterations = PBKDF2_ITERATIONS_BEFORE;
        // A count that is present but not a number, or outside 1 to PBKDF2_ITERATIONS_MOST, makes
        // every typed password fail.
        if (count != settings.end()) {
            bool ok = false;
            iterations = QByteArray::fromStdString(count->second).toInt(&ok);
            if (!ok || iterations < 1 || iterations > PBKDF2_ITERATIONS_MOST)
                return false;
        }
    }
    return EqualConstantTime(HashPassword(typed, saltBytes, iterations), hashBytes);
}

bool SetServicePassword(const std::string &password)
{
    // Nothing the password field could not take: it could never be typed again.
    const QString text = QString::fromStdString(password);
    // Length and printability are judged per QString UTF-16 unit, and an empty string is refused
    // before any salt is drawn.
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (text.isEmpty() || text.size() > PASSWORD_MAX_LENGTH || !printable) {
        MessagePopup("ATTENTION!", " A service password has 1 to " + std::to_string(PASSWORD_MAX_LENGTH) +
                                       " characters, all of them printable. \n The password was not changed. ");
        return false;
    }
    QByteArray salt(SALT_BYTES, 0);
    // Every salt byte is drawn from QRandomGenerator::system(), the operating system's random
    // source.
    for (char &c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    // The file is read again here so that keys written since start-up are kept. All three password
    // keys are overwritten, including the count, so the new hash is later checked with 600 000
    // rounds.
    auto settings = ReadSettings();
    settings[KEY_SERVICE_PASSWORD_SALT] = salt.toHex().toStdString();
    settings[KEY_SERVICE_PASSWORD_HASH] = HashPassword(password, salt, PBKDF2_ITERATIONS).toHex().toStdString();
    settings[KEY_SERVICE_PASSWORD_ITERATIONS] = std::to_string(PBKDF2_ITERATIONS);
    return WriteSettings(settings);
}
