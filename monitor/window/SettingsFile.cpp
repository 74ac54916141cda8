#include "monitor/window/SettingsFile.h"

#include <optional>
#include <string_view>

#include "monitor/files/WholeFile.h"
#include "monitor/settings/SettingsFileBytes.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/window/MainWindow.h"

namespace baudrill {

bool LoadSettingsFile(MainWindow& window, const std::string& path)
{
    // Read as the load goes: a row's bytes go from the file straight into the row.
    std::optional<SettingsStream> stream = SettingsStream::ForLoadingFile(path);
    if (!stream)
        return false;
    if (stream->HasFrame()) {
        // Cleared first, so a version text that cannot be read counts as another version.
        window.storedVersion.clear();
        window.Serialize(*stream);
    }
    // What did not load would be lost with the store at the end.
    if (!stream->IsFrameComplete()) {
        if (const std::optional<std::string_view> file = stream->FileBytes())
            KeepBackup(path, *file);
    }
    return stream->HasFrame() && window.storedVersion == VersionText;
}

bool StoreSettingsFile(MainWindow& window, const std::string& path, const SettingsLimits& limits)
{
    // The rows' bytes are written from where the rows keep them, which nothing changes
    // before the file is written.
    const std::optional<FramedPieces> file =
        StoredSettingsFile(limits, [&window](SettingsStream& stream) { window.Serialize(stream); });
    return file && WriteFileReplacing(path, file->Pieces());
}

}  // namespace baudrill
