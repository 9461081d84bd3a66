#pragma once
// Serial ports by COM number, over QSerialPort. Results follow the RS-232 error table of the
// program: 0 or a positive count = success, negative = failure.
#include <string>
#include <vector>

enum Rs232Error {
    RS232_UNKNOWN_SYSTEM_ERROR = -1,
    RS232_INVALID_PORT = -2,
    RS232_PORT_NOT_OPEN = -3,
    RS232_IO_ERROR = -4,
    RS232_NO_PORT_FOUND = -6,
    RS232_CANNOT_OPEN = -7,
    RS232_TIMEOUT = -99,
};

// parity 0 = none; returns 0 or a negative Rs232Error.
int OpenComConfig(int port, long baud, int parity, int dataBits, int stopBits, int inQueue, int outQueue);
int CloseCom(int port);
int ComWrt(int port, const char *buf, int count);      // bytes written or negative
int ComRd(int port, char *buf, int count);             // bytes read (waits up to the port time-out)
int GetInQLen(int port);                               // bytes waiting, or negative
int FlushInQ(int port);
int FlushOutQ(int port);
int SetComTime(int port, double seconds);
int SetCTSMode(int port, int mode);                    // 0 = hardware handshake off

// COM number -> device path. Default order: /dev/ttyS0.., /dev/ttyUSB0.., /dev/ttyACM0..;
// the operator (and tests) may map a number to any path, e.g. a pseudo-terminal.
std::string ComDevicePath(int port);
void SetComDevicePath(int port, const std::string &path);
// Human-readable reason of the last failed open, "device: reason (hint)" (permission: names the
// dialout group); empty once the port opened.
std::string ComLastErrorText(int port);

// ---- serial devices by name --------------------------------------------------------------------
struct SerialDevice {
    std::string path;         // /dev/ttyUSB0
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    std::string stablePath;   // its /dev/serial/by-id name, else path
};
// Where the system describes its devices; tests point these at a tree of their own.
extern std::string serialSysRoot;               // /sys
extern std::string serialByIdDir;               // /dev/serial/by-id
extern std::vector<std::string> serialLockDirs; // where UUCP lock files LCK..name are kept
// The serial ports that exist, by path, without ttyS nodes that have no UART behind them.
std::vector<SerialDevice> ListSerialDevices();
// True when sysRoot/class/tty/name has no driver, or is a serial-core port where no UART answered.
bool IsPhantomSerialDevice(const std::string &sysRoot, const std::string &name);
// "/dev/ttyUSB0 (FT232R USB UART, FTDI, S/N A50285BI)"
std::string SerialDeviceLabel(const SerialDevice &device);
// The by-id name of the device behind path (it survives replugging), else path itself.
std::string StableDevicePath(const std::string &path);
// Which other process holds the device, from its lock file or /proc: "in use by minicom (PID 1234)";
// empty when none is found.
std::string PortHolderText(const std::string &path);
