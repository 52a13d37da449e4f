/*
 * Names and writes the record that ties a run's statistics to the seed, generations and settings
 * behind them. The digest covers exactly the bytes passed in, so callers must pass the file's
 * whole content.
 */
#include "io/experiments/run_record.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "io/checkpoint/settings_json.h"

namespace {

// FNV-1a: the same digest on every machine, unlike std::hash.
std::string Digest(std::string_view Bytes)
{
    uint64_t Hash = 0xCBF29CE484222325;
    for (const char Byte : Bytes) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed,
        // and the digest would differ between machines.
        Hash ^= static_cast<unsigned char>(Byte);
        Hash *= 0x100000001B3;
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char Text[17];
    std::snprintf(Text, sizeof(Text), "%016llx", static_cast<unsigned long long>(Hash));
    return Text;
}

}

std::string RunRecordName(const TBatchRun& Run)
{
    return "runs/" + Run.Name + ".json";
}

std::string RunRecordText(const TBatchManifest& Manifest, const TBatchRun& Run, std::string_view Statistics)
{
    const nlohmann::ordered_json Record = {
        {"format", "minebots-run-record"},
        {"version", 1},
        {"run", Run.Name},
        {"seed", Run.Seed},
        {"generations", Manifest.Generations},
        {"settings", SettingsJson(Manifest.Settings.at(Run.Configuration))},
        {"file", RunFileName(Run)},
        {"file_digest", Digest(Statistics)},
    };
    return Record.dump(1) + '\n';
}
