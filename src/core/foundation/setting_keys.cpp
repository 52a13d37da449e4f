/*
 * Ties each key of the settings file to a field of TParams, and finds and fills settings through
 * that one table. A lookup by name gives an entry of the table, and ReadSetting uses the entry's
 * member pointer to pick the value rule and the field to write. When a lookup fails, the edit
 * distance picks a key to suggest.
 */
#include "core/foundation/setting_keys.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

#include "core/foundation/ini_values.h"

namespace {

// Lookups hand out pointers into this array, and the settings loader tells repeated keys apart by
// those addresses, so each key needs exactly one entry.
const TSettingKey Keys[] = {
    {"iFramesPerSecond", &TParams::iFramesPerSecond, "the window's frame timer"},
    {"iNumInputs", &TParams::iNumInputs, "the network"},
    {"iNumHidden", &TParams::iNumHidden, "the network"},
    {"iNeuronsPerHiddenLayer", &TParams::iNeuronsPerHiddenLayer, "the network"},
    {"iNumOutputs", &TParams::iNumOutputs, "the network and the minesweeper"},
    {"dActivationResponse", &TParams::dActivationResponse, "the network"},
    {"dBias", &TParams::dBias, "the network"},
    {"dMaxTurnRate", &TParams::dMaxTurnRate, "the minesweeper"},
    {"dMaxSpeed", &TParams::dMaxSpeed, "nothing"},
    {"iSweeperScale", &TParams::iSweeperScale, "the minesweeper"},
    {"iNumMines", &TParams::iNumMines, "the controller"},
    {"iNumSweepers", &TParams::iNumSweepers, "the controller, for the genetic algorithm"},
    {"iNumTicks", &TParams::iNumTicks, "the controller"},
    {"dMineScale", &TParams::dMineScale, "the controller and its drawing"},
    {"dCrossoverRate", &TParams::dCrossoverRate, "the genetic algorithm"},
    {"dMutationRate", &TParams::dMutationRate, "the genetic algorithm"},
    {"dMaxPerturbation", &TParams::dMaxPerturbation, "the genetic algorithm"},
    {"iNumElite", &TParams::iNumElite, "the genetic algorithm and the drawing"},
    {"iNumCopiesElite", &TParams::iNumCopiesElite, "the genetic algorithm and the drawing"},
};

char Lower(char C)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
}

// Levenshtein distance, ignoring case.
size_t EditsBetween(std::string_view A, std::string_view B)
{
    // One row of the distance table is enough: after round i, Row[j] is the distance from the
    // first i letters of A to the first j of B.
    std::vector<size_t> Row(B.size() + 1);
    std::iota(Row.begin(), Row.end(), size_t{0});
    for (size_t i = 1; i <= A.size(); ++i) {
        // Keeps the previous row's value at j - 1, which Row[j - 1] has already lost by the time
        // it is needed.
        size_t Diagonal = Row[0];
        Row[0] = i;
        for (size_t j = 1; j <= B.size(); ++j) {
            const size_t Above = Row[j];
            // The cheapest of dropping a letter of A, inserting one of B, or keeping or replacing
            // a letter. Two swapped letters cost 2, as in "dBais" for "dBias".
            Row[j] = std::min({Row[j] + 1, Row[j - 1] + 1, Diagonal + (Lower(A[i - 1]) == Lower(B[j - 1]) ? 0 : 1)});
            Diagonal = Above;
        }
    }
    return Row[B.size()];
}

}

std::span<const TSettingKey> SettingKeys()
{
    return Keys;
}

const TSettingKey* FindSettingKey(std::string_view Name)
{
    // With both ends given, std::equal also compares lengths, so "iNum" does not match
    // "iNumMines".
    const auto SameLetter = [](char First, char Second) { return Lower(First) == Lower(Second); };
    const auto Found = std::find_if(std::begin(Keys), std::end(Keys), [&](const TSettingKey& Key) {
        const std::string_view KeyName(Key.Name);
        return std::equal(KeyName.begin(), KeyName.end(), Name.begin(), Name.end(), SameLetter);
    });
    return Found == std::end(Keys) ? nullptr : Found;
}

// There is a result however far off Name is, and the earlier entry wins a tie. An empty Name is as
// far from a key as the key is long, so it gives dBias.
const TSettingKey& NearestSettingKey(std::string_view Name)
{
    return *std::min_element(std::begin(Keys), std::end(Keys), [&](const TSettingKey& First, const TSettingKey& Second) {
        return EditsBetween(First.Name, Name) < EditsBetween(Second.Name, Name);
    });
}

bool ReadSetting(TParams& Settings, const TSettingKey& Key, std::string_view Text)
{
    return std::visit(
        [&](auto Field) {
            using TField = std::remove_reference_t<decltype(Settings.*Field)>;
            // The member pointer's type decides at compile time which reader runs, so a new field
            // type needs a branch of its own here.
            std::optional<TField> Value;
            if constexpr (std::is_same_v<TField, int32_t>)
                Value = ReadIniInteger(Text);
            else
                Value = ReadIniReal(Text);
            if (Value)
                Settings.*Field = *Value;
            return Value.has_value();
        },
        Key.Field);
}
