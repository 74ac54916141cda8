#include "monitor/window/SettingsFile.h"

#include <optional>
#include <utility>

#include "monitor/files/WholeFile.h"
#include "monitor/settings/SettingsFileBytes.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/window/MainWindow.h"

namespace baudrill {

bool LoadSettingsFile(MainWindow& window, const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    SettingsStream stream = SettingsStream::ForLoading(std::move(bytes));
    if (stream.HasFrame()) {
        // Cleared first, so a version text that cannot be read counts as another version.
        window.storedVersion.clear();
        window.Serialize(stream);
    }
    // What did not load would be lost with the store at the end.
    if (!stream.IsFrameComplete())
        KeepBackup(path, stream.FileBytes());
    return stream.HasFrame() && window.storedVersion == VersionText;
}

bool StoreSettingsFile(MainWindow& window, const std::string& path, const SettingsLimits& limits)
{
    const std::optional<std::string> file =
        SettingsFileBytes(limits, [&window](SettingsStream& stream) { window.Serialize(stream); });
    return file && WriteFileReplacing(path, *file);
}

}  // namespace baudrill
