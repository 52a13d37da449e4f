/*
 * Loads settings from a given path and finds the default path beside the executable.
 */
#include "io/files/settings_file.h"

#include <optional>
#include <string>

#include "core/foundation/faults.h"
#include "io/files/file_error.h"
#include "io/files/input_file.h"

TParams ParamsFromFile(const std::filesystem::path& Path, TSettingsWarnings* Warnings)
{
    const std::optional<std::string> Text = ReadInputFileIfPresent(Path, SettingsFileLimit);
    // Only a missing file arrives here as nothing; an unreadable or oversized one has already
    // thrown.
    if (!Text)
        throw minebots::FileError(
            std::string(MissingIniMessage) + "\n(looked for " + Path.string() + ")", Path.string(), "no such file");
    return TParams::FromText(*Text, Warnings);
}

std::filesystem::path DefaultParamsPath()
{
    std::error_code Error;
    // The link names the running executable whatever the working directory. The error_code
    // overload keeps a failure from throwing its own exception type.
    const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error)
        throw minebots::Error("cannot find the folder of this program, where Params.ini is: /proc/self/exe: " + Error.message());
    return Program.parent_path() / "Params.ini";
}
