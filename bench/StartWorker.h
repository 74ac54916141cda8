#pragma once

#include <memory>

#include "monitor/threads/SThread.h"
#include "serial/SerialPort.h"

namespace baudrill::bench {

// A worker on a port its owner has already opened, marked open as a port tab marks it.
inline std::unique_ptr<SThread> StartWorker(SerialPort& port, SThread::Notifier& notifier, int readTimeoutMs)
{
    auto worker = std::make_unique<SThread>(&port, &notifier, readTimeoutMs);
    auto lock = worker->LockPort();
    worker->SetOpen(true);
    return worker;
}

}  // namespace baudrill::bench
