/*
 * Turns the shared run options into what a run starts from: the settings' path, the loaded
 * settings and a seed. Warnings about the settings and a seed taken from the clock are reported on
 * stderr under the program's name.
 */
#include "cli/run_settings.h"

#include <chrono>
#include <iostream>

#include "api/settings_access.h"
#include "core/foundation/random.h"
#include "io/files/settings_file.h"

std::string SettingsPath(const TRunOptions& Options)
{
    return Options.ParamsPath.empty() ? DefaultParamsPath().string() : Options.ParamsPath;
}

TNamedPath SettingsInput(const TRunOptions& Options)
{
    // The name tells where the path came from: the option only if it was given.
    return {Options.ParamsPath.empty() ? "the settings file" : "--params", SettingsPath(Options)};
}

TParams LoadRunSettings(const TRunOptions& Options, const std::string& Program)
{
    const std::string Path = SettingsPath(Options);
    TSettingsWarnings Warnings;
    const TParams Loaded = ParamsFromFile(Path, &Warnings);
    for (const std::string& Line : Warnings.Lines())
        std::cerr << Program << ": " << Path << ": " << Line << '\n';
    // Comes after the loop, so the warnings are already printed when strict mode refuses the file.
    if (Options.Strict)
        Warnings.RefuseUnderStrict(Path);
    return Loaded;
}

minebots::Settings InterfaceSettings(const TParams& Settings)
{
    minebots::Settings Values;
    minebots::SettingsAccess::Values(Values) = Settings;
    return Values;
}

minebots::Settings LoadInterfaceSettings(const TRunOptions& Options, const std::string& Program)
{
    return InterfaceSettings(LoadRunSettings(Options, Program));
}

uint64_t RunSeed(const TRunOptions& Options, const std::string& Program)
{
    // Tests whether a seed was given, not its value, so --seed 0 counts.
    if (Options.Seed)
        return *Options.Seed;
    const uint64_t Seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::cerr << Program << ": seed " << Seed << " (repeat the run with --seed " << Seed << ")\n";
    return Seed;
}
