/*
 * Keeps one QSerialPort per COM number in ports and finds its device path from pathOverrides or
 * from the order of /dev entries. OpenComConfig replaces any earlier port of that number. It
 * stores the reason of a failed open in lastErrors. Every I/O call goes through Open(), which
 * returns null for an unknown or closed port and closes one whose device vanished. Reads and
 * writes block for up to the port's time-out without processing events.
 */
#include "platform/rs232.h"
#include "platform/events.h"

#include <QSerialPort>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// timeout is in seconds. It bounds each wait in ComWrt and the whole of ComRd.
struct ComPort {
    std::unique_ptr<QSerialPort> serial;
    double timeout = 2.0;
};

// Erasing an entry destroys its QSerialPort through the unique_ptr.
std::map<int, ComPort> ports;
std::map<int, std::string> pathOverrides;
std::map<int, std::string> lastErrors;

// /dev/ttyS*, then /dev/ttyUSB*, then /dev/ttyACM*, each in numeric order.
std::vector<std::string> DefaultDevices()
{
    std::vector<std::string> all;
    for (const char *prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        // Sorting by number keeps ttyS2 ahead of ttyS10. Equal numbers fall back to the path.
        std::vector<std::pair<long, std::string>> found;
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator("/dev", ec)) {
            const std::string name = e.path().filename().string();
            const std::string p = prefix;
            // The bare prefix and names with a non-digit suffix are skipped, e.g. "ttyS" and
            // "ttyS0a".
            if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0)
                continue;
            const std::string num = name.substr(p.size());
            if (!std::all_of(num.begin(), num.end(), ::isdigit))
                continue;
            found.emplace_back(std::stol(num), e.path().string());
        }
        std::sort(found.begin(), found.end());
        for (auto &f : found)
            all.push_back(f.second);
    }
    return all;
}

QSerialPort *Open(int port)
{
    auto it = ports.find(port);
    if (it == ports.end() || !it->second.serial || !it->second.serial->isOpen())
        return nullptr;
    QSerialPort *s = it->second.serial.get();
    if (s->error() == QSerialPort::ResourceError) {
        // The adapter was unplugged: the port is useless until opened again.
        lastErrors[port] = s->portName().toStdString() + ": device gone (unplugged?)";
        s->close();
        return nullptr;
    }
    return s;
}

int Fail(int port, int result, const std::string &text)
{
    lastErrors[port] = text;
    return result;
}

} // namespace

std::string ComDevicePath(int port)
{
    auto it = pathOverrides.find(port);
    if (it != pathOverrides.end())
        return it->second;
    const std::vector<std::string> devices = DefaultDevices();
    // COM numbers are 1-based positions in the list of the moment. With ttyS0 to ttyS3 and ttyUSB0
    // present, COM5 is /dev/ttyUSB0, and plugging in an adapter can shift later numbers.
    return port >= 1 && port <= static_cast<int>(devices.size()) ? devices[port - 1] : std::string();
}

void SetComDevicePath(int port, const std::string &path)
{
    // An empty path drops the override, so the number goes back to the default order.
    if (path.empty())
        pathOverrides.erase(port);
    else
        pathOverrides[port] = path;
}

std::string ComLastErrorText(int port)
{
    auto it = lastErrors.find(port);
    return it == lastErrors.end() ? std::string() : it->second;
}

int OpenComConfig(int port, long baud, int parity, int dataBits, int stopBits, int inQueue, int /*outQueue*/)
{
    if (port < 1 || port > 255)
        return Fail(port, RS232_INVALID_PORT, "COM" + std::to_string(port) + ": not a valid port number (1 to 255)");
    const std::string path = ComDevicePath(port);
    if (path.empty())
        return Fail(port, RS232_NO_PORT_FOUND, "COM" + std::to_string(port) + ": no serial device known for this number");
    // The previous port of this number is released first. Its result does not matter.
    CloseCom(port);

    auto serial = std::make_unique<QSerialPort>();
    serial->setPortName(QString::fromStdString(path));
    serial->setBaudRate(static_cast<qint32>(baud));
    // 0 gives no parity, 1 odd, and any other value even.
    serial->setParity(parity == 0 ? QSerialPort::NoParity : parity == 1 ? QSerialPort::OddParity : QSerialPort::EvenParity);
    // Out-of-range sizes are pulled in, e.g. 9 becomes 8.
    serial->setDataBits(static_cast<QSerialPort::DataBits>(std::clamp(dataBits, 5, 8)));
    serial->setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    // A zero or negative queue size keeps Qt's default read buffer.
    if (inQueue > 0)
        serial->setReadBufferSize(inQueue);
    if (!serial->open(QIODevice::ReadWrite)) {
        switch (serial->error()) {
        case QSerialPort::DeviceNotFoundError:
            return Fail(port, RS232_NO_PORT_FOUND, path + ": no such device (unplugged?)");
        case QSerialPort::PermissionError: {
            // Without read and write rights the user lacks access. Otherwise the node is
            // accessible and most likely held, so the holding process is looked up.
            if (access(path.c_str(), R_OK | W_OK) != 0)
                return Fail(port, RS232_CANNOT_OPEN,
                            path + ": permission denied (add the user to the dialout group and log in again)");
            const std::string holder = PortHolderText(path);
            return Fail(port, RS232_CANNOT_OPEN, path + ": " + (holder.empty() ? "busy (in use by another program)" : holder));
        }
        case QSerialPort::OpenError:
            return Fail(port, RS232_CANNOT_OPEN, path + ": already open");
        default:
            return Fail(port, RS232_UNKNOWN_SYSTEM_ERROR,
                        path + ": cannot be opened (" + serial->errorString().toStdString() + ")");
        }
    }
    lastErrors.erase(port);
    // The new ComPort entry starts with the 2 s default, so SetComTime has to be called again
    // after each open.
    ports[port].serial = std::move(serial);
    return 0;
}

int CloseCom(int port)
{
    auto it = ports.find(port);
    if (it == ports.end())
        return RS232_PORT_NOT_OPEN;
    // The entry is removed either way. The result is 0 only when a port really was open.
    const bool wasOpen = it->second.serial && it->second.serial->isOpen();
    ports.erase(it);
    return wasOpen ? 0 : RS232_PORT_NOT_OPEN;
}

int ComWrt(int port, const char *buf, int count)
{
    QSerialPort *s = Open(port);
    if (!s)
        return RS232_PORT_NOT_OPEN;
    const qint64 n = s->write(buf, count);
    if (n < 0)
        return RS232_IO_ERROR;
    // Each waitForBytesWritten gets the full time-out, so a write that drains in several steps can
    // take longer than one time-out in total.
    const int ms = static_cast<int>(std::ceil(ports[port].timeout * 1000));
    while (s->bytesToWrite() > 0)
        if (!s->waitForBytesWritten(ms))
            return s->error() == QSerialPort::TimeoutError ? RS232_TIMEOUT : RS232_IO_ERROR;
    return static_cast<int>(n);
}

int ComRd(int port, char *buf, int count)
{
    QSerialPort *s = Open(port);
    if (!s)
        return RS232_PORT_NOT_OPEN;
    // One deadline covers the whole read. Running out returns the bytes got so far, possibly 0,
    // not an error.
    const double end = Timer() + ports[port].timeout;
    int got = 0;
    while (got < count) {
        const qint64 n = s->read(buf + got, count - got);
        if (n < 0)
            return RS232_IO_ERROR;
        got += static_cast<int>(n);
        const double left = end - Timer();
        if (got >= count || left <= 0)
            break;
        // A wait that fails for any reason other than a time-out stops with what was read. A
        // time-out loops once more and then leaves on the deadline.
        if (!s->waitForReadyRead(static_cast<int>(std::ceil(left * 1000))) && s->error() != QSerialPort::TimeoutError)
            break;
    }
    return got;
}

int GetInQLen(int port)
{
    QSerialPort *s = Open(port);
    if (!s)
        return RS232_PORT_NOT_OPEN;
    // Take what the driver holds now, even when the notifier has not been dispatched yet.
    if (!s->waitForReadyRead(0) && s->error() == QSerialPort::TimeoutError)
        s->clearError();
    return static_cast<int>(s->bytesAvailable());
}

static int Flush(int port, QSerialPort::Directions which)
{
    QSerialPort *s = Open(port);
    if (!s)
        return RS232_PORT_NOT_OPEN;
    s->clear(which);
    return 0;
}

int FlushInQ(int port)
{
    return Flush(port, QSerialPort::Input);
}

int FlushOutQ(int port)
{
    return Flush(port, QSerialPort::Output);
}

int SetComTime(int port, double seconds)
{
    if (!Open(port))
        return RS232_PORT_NOT_OPEN;
    // The value takes effect on the next ComRd or ComWrt.
    ports[port].timeout = seconds;
    return 0;
}

int SetCTSMode(int port, int mode)
{
    QSerialPort *s = Open(port);
    if (!s)
        return RS232_PORT_NOT_OPEN;
    // Any nonzero mode turns on RTS/CTS handshake.
    s->setFlowControl(mode ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    return 0;
}
