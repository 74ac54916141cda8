/*
 * Helpers for window and settings tests: they read a pseudo terminal's line speed and wait for it
 * to reach a value, point XDG_DATA_HOME at a temporary folder for one scope, build a titled main
 * window, and assemble the bytes of one port's settings entry.
 */
#include "tests/support/gui/SettingsWindowSupport.h"
#include "tests/support/WaitUntil.h"

#include <stdlib.h>

#include "monitor/text/ProgramTexts.h"
#include "monitor/window/MainWindow.h"
#include "platform/Termios2.h"
#include "tests/support/monitor/SettingsBytes.h"

namespace baudrill::test {

unsigned LineSpeed(const test::PtyPair& pty)
{
    platform::TermiosImage t{};
    // An unreadable line gives 0, so a wait for speed 0 also succeeds when reading fails.
    return platform::ReadTermios(pty.MasterFd(), t) ? t.ospeed : 0;
}

bool LineSpeedBecomes(const test::PtyPair& pty, unsigned speed)
{
    return test::WaitUntil([&] { return LineSpeed(pty) == speed; });
}

TemporaryDataHome::TemporaryDataHome()
{
    const char* old = getenv("XDG_DATA_HOME");
    // hadOld_ tells an unset variable from an empty one, so the destructor puts back exactly what
    // was there.
    hadOld_ = old != nullptr;
    if (old)
        old_ = old;
    setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
}

TemporaryDataHome::~TemporaryDataHome()
{
    if (hadOld_)
        setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

std::unique_ptr<MainWindow> ProgramWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->setWindowTitle(QString::fromUtf8(VersionText));
    return window;
}

std::string PortItems(int baud)
{
    // The pieces must be in the order the port items reader expects; for a rate of 9600, its four
    // bytes come first.
    return Int32Bytes(baud) + Bytes({0, 1}) + Int32Bytes(2) + Int32Bytes(4) + Bytes({1, 1, 1, 1});
}

}  // namespace baudrill::test
