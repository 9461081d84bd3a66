/*
 * Describes the serial devices for the operator and explains a busy port. The device list comes
 * from QSerialPortInfo, with nodes that sysfs shows to have no driver or no UART left out. Each
 * entry gets its by-id name, and SerialDeviceLabel builds its label. PortHolderText looks for the
 * holding process first in UUCP lock files and then in every process's open descriptors. The
 * sysfs, by-id and lock directories are globals, so tests can point them at a tree of their own.
 */
#include "platform/rs232.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::string serialSysRoot = "/sys";
std::string serialByIdDir = "/dev/serial/by-id";
std::vector<std::string> serialLockDirs = {"/var/lock", "/run/lock", "/var/spool/locks", "/var/spool/uucp", "/tmp"};

namespace {

// Resolves every symlink. Any failure yields an empty string, which callers treat as unknown.
std::string Canonical(const std::string &path)
{
    std::error_code ec;
    const fs::path p = fs::canonical(path, ec);
    return ec ? std::string() : p.string();
}

// Empty when the process has exited or comm cannot be read.
std::string ProcessName(long pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// UUCP lock files hold the PID as text (minicom, screen, Qt) or as four raw bytes (old kermit).
long LockFilePid(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Exactly four bytes with a character that is neither printable nor space are read as a raw
    // int32 in host byte order. Anything else is parsed as decimal text, e.g. "  1234\n" gives
    // 1234. A missing or unparsable file gives 0.
    if (bytes.size() == 4 && !std::all_of(bytes.begin(), bytes.end(), [](char c) { return std::isprint(uint8_t(c)) || std::isspace(uint8_t(c)); })) {
        int32_t pid;
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char *>(&pid));
        return pid;
    }
    return std::strtol(bytes.c_str(), nullptr, 10);
}

std::string Holder(long pid)
{
    const std::string name = ProcessName(pid);
    return "in use by " + (name.empty() ? std::string("another program") : name) + " (PID " + std::to_string(pid) + ")";
}

} // namespace

bool IsPhantomSerialDevice(const std::string &sysRoot, const std::string &name)
{
    const std::string dir = sysRoot + "/class/tty/" + name;
    std::error_code ec;
    if (!fs::exists(dir + "/device/driver", ec))
        return true;
    // Serial-core ports are registered whether or not a UART answers there; type 0 means none did.
    std::ifstream type(dir + "/type");
    int t;
    // A driver without a readable type file counts as real. Only a type of 0 marks a phantom.
    return type >> t && t == 0;
}

std::string StableDevicePath(const std::string &path)
{
    const std::string target = Canonical(path);
    std::error_code ec;
    // The path is returned unchanged when it cannot be resolved or no by-id directory exists.
    if (target.empty() || !fs::is_directory(serialByIdDir, ec))
        return path;
    // Comparing resolved targets matches any by-id link to the same node. The first one found
    // wins.
    for (const auto &e : fs::directory_iterator(serialByIdDir, ec))
        if (Canonical(e.path().string()) == target)
            return e.path().string();
    return path;
}

std::vector<SerialDevice> ListSerialDevices()
{
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const std::string name = info.portName().toStdString();
        if (IsPhantomSerialDevice(serialSysRoot, name))
            continue;
        SerialDevice d;
        d.path = info.systemLocation().toStdString();
        d.description = info.description().toStdString();
        d.manufacturer = info.manufacturer().toStdString();
        d.serialNumber = info.serialNumber().toStdString();
        d.stablePath = StableDevicePath(d.path);
        devices.push_back(d);
    }
    // This is plain string order, so /dev/ttyUSB10 sorts before /dev/ttyUSB2.
    std::sort(devices.begin(), devices.end(), [](const SerialDevice &a, const SerialDevice &b) { return a.path < b.path; });
    return devices;
}

std::string SerialDeviceLabel(const SerialDevice &d)
{
    std::string label = d.path;
    std::string about;
    // A part already contained in the text is not repeated, e.g. a manufacturer that appears in
    // the description.
    for (const std::string *part : {&d.description, &d.manufacturer})
        if (!part->empty() && about.find(*part) == std::string::npos)
            about += (about.empty() ? "" : ", ") + *part;
    if (!d.serialNumber.empty())
        about += (about.empty() ? "S/N " : ", S/N ") + d.serialNumber;
    return about.empty() ? label : label + " (" + about + ")";
}

std::string PortHolderText(const std::string &path)
{
    const std::string target = Canonical(path);
    if (target.empty())
        return std::string();
    // The lock file names the device below /dev with '/' turned to '_' (Qt), or only its last part.
    std::string below = target.rfind("/dev/", 0) == 0 ? target.substr(5) : fs::path(target).filename().string();
    std::replace(below.begin(), below.end(), '/', '_');
    const std::string names[] = {"LCK.." + below, "LCK.." + fs::path(target).filename().string()};
    for (const std::string &dir : serialLockDirs)
        for (const std::string &n : names) {
            const long pid = LockFilePid(dir + "/" + n);
            // Lock files naming our own PID or a process with no /proc entry are stale and passed
            // over.
            if (pid > 0 && pid != getpid() && fs::exists("/proc/" + std::to_string(pid)))
                return Holder(pid);
        }
    // No lock file: look for a process with the device open.
    std::error_code ec;
    // A process whose fd directory cannot be read ends its inner loop through fdEc and is skipped.
    for (const auto &proc : fs::directory_iterator("/proc", ec)) {
        const std::string pidText = proc.path().filename().string();
        if (!std::all_of(pidText.begin(), pidText.end(), ::isdigit))
            continue;
        const long pid = std::stol(pidText);
        if (pid == getpid())
            continue;
        std::error_code fdEc;
        for (const auto &fd : fs::directory_iterator(proc.path() / "fd", fdEc)) {
            std::error_code linkEc;
            // The link must equal the resolved device path exactly.
            if (fs::read_symlink(fd.path(), linkEc).string() == target)
                return Holder(pid);
        }
    }
    // Empty when nothing is found. OpenComConfig then reports the port as busy.
    return std::string();
}
