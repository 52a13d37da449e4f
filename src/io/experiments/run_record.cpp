/*
 * Writes the record that ties a run's rows to the manifest, and tests such a record later.
 * VouchedRowsEnd reads from the record only the number of generations and the optimiser's state
 * digest, makes the whole text again with RunRecordText, and compares the two byte for byte. Key
 * order, indentation and the final newline are therefore part of the format: a change to any of
 * them makes existing records fail.
 */
#include "io/experiments/run_record.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/foundation/faults.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/settings_json.h"

namespace {

constexpr std::string_view Header = "generation,best_fitness,average_fitness\n";

// FNV-1a: the same digest on every machine, unlike std::hash.
std::string Digest(std::string_view Bytes)
{
    uint64_t Hash = 0xCBF29CE484222325;
    for (const char Byte : Bytes) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would change the digest between machines.
        Hash ^= static_cast<unsigned char>(Byte);
        Hash *= 0x100000001B3;
    }
    // Sixteen hex digits and the ending null.
    char Text[17];
    std::snprintf(Text, sizeof(Text), "%016llx", static_cast<unsigned long long>(Hash));
    return Text;
}

}

std::string RunRecordName(const minebots::BatchRun& Run)
{
    return "runs/" + Run.Name + ".json";
}

std::optional<size_t> RowsEnd(std::string_view Statistics, int32_t Generations)
{
    if (!Statistics.starts_with(Header))
        return std::nullopt;
    // The header is 40 bytes, so 0 generations give 40, and one row "1,2,3" with its newline gives
    // 46. A last row without its newline does not count.
    size_t End = Header.size();
    for (int32_t Row = 0; Row < Generations; ++Row) {
        const size_t Break = Statistics.find('\n', End);
        if (Break == std::string_view::npos)
            return std::nullopt;
        End = Break + 1;
    }
    return End;
}

std::string RunRecordText(const TBatchManifest& Manifest, const minebots::BatchRun& Run, int32_t Generations,
    std::string_view Statistics, const std::optional<std::string>& StateDigest)
{
    const bool Arena = !Manifest.Contenders.empty();
    nlohmann::ordered_json Record = {
        {"format", "minebots-run-record"},
        {"version", Arena ? 2 : 1},
        {"run", Run.Name},
        {"seed", Run.Seed},
        {"generations", Generations},
        {"settings", SettingsJson(Manifest.Settings.at(Run.Configuration))},
        {"file", RunFileName(Run)},
        {"file_digest", Digest(Statistics)},
    };
    if (Arena)
        Record["contender"] = Manifest.Plan.ConfigurationValues.at(Run.Configuration).front();
    if (StateDigest)
        Record["state_digest"] = *StateDigest;
    return Record.dump(1) + '\n';
}

std::optional<size_t> VouchedRowsEnd(
    const TBatchManifest& Manifest, const minebots::BatchRun& Run, std::string_view Record, std::string_view Statistics)
{
    nlohmann::ordered_json Parsed;
    try {
        Parsed = ParseJsonText(Record);
    } catch (const minebots::Error&) {
        return std::nullopt;
    }
    if (!Parsed.is_object() || !Parsed.contains("generations") || !Parsed["generations"].is_number_unsigned())
        return std::nullopt;
    const auto Generations = Parsed["generations"].get<uint64_t>();
    // A record of fewer generations than the manifest's is accepted, as for a run that stopped
    // early. The bound also lets the number fit int32_t below.
    if (Generations > static_cast<uint64_t>(Manifest.Generations))
        return std::nullopt;
    const std::optional<size_t> End = RowsEnd(Statistics, static_cast<int32_t>(Generations));
    // The digest of the optimiser's state, which an arena's run keeps beside its checkpoint.
    const std::optional<std::string> StateDigest = Parsed.contains("state_digest") && Parsed["state_digest"].is_string()
        ? std::optional(Parsed["state_digest"].get<std::string>())
        : std::nullopt;
    // Only the rows up to End are digested, so later rows do not matter. The state digest is
    // copied from the record itself, so a match says nothing about the optimiser's state.
    if (!End
        || Record != RunRecordText(Manifest, Run, static_cast<int32_t>(Generations), Statistics.substr(0, *End), StateDigest))
        return std::nullopt;
    return End;
}
