#include "core/simulation/world_size.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/agent/minesweeper.h"
#include "core/foundation/faults.h"
#include "core/foundation/setting_keys.h"
#include "core/genetic/population.h"
#include "core/geometry/vector2d.h"
#include "core/kernels/kernel_lanes.h"

namespace {

// Counts in double, so that no product overflows.
double Count(int32_t Value)
{
    return std::max(0.0, static_cast<double>(Value));
}

// The settings that size a world.
constexpr std::array<int32_t TParams::*, 6> SizeSettings = {&TParams::iNumSweepers, &TParams::iNumMines, &TParams::iNumInputs,
    &TParams::iNumHidden, &TParams::iNeuronsPerHiddenLayer, &TParams::iNumOutputs};

std::string KeyOf(int32_t TParams::*Field)
{
    const auto Keys = SettingKeys();
    const decltype(TSettingKey::Field) Wanted(Field);
    return std::find_if(Keys.begin(), Keys.end(), [&](const TSettingKey& Key) { return Key.Field == Wanted; })->Name;
}

std::string Gigabytes(double Bytes)
{
    return std::to_string(static_cast<long long>(std::ceil(Bytes / (1024.0 * 1024 * 1024)))) + " GiB";
}

}

double PeakWorldBytes(const TParams& Settings)
{
    const double Inputs = Count(Settings.iNumInputs);
    const double Outputs = Count(Settings.iNumOutputs);
    const double Hidden = Count(Settings.iNumHidden);
    const double Neurons = Count(Settings.iNeuronsPerHiddenLayer);
    const double Weights = Hidden > 0 ? Neurons * (Inputs + 1) + (Hidden - 1) * Neurons * (Neurons + 1) + Outputs * (Neurons + 1)
                                      : Outputs * (Inputs + 1);
    const double Widest = std::max({Inputs, Outputs, Hidden > 0 ? Neurons : 0.0});
    const double Network = 8 * Weights + 2 * 8 * Widest + (Hidden + 1) * (sizeof(TNeuronLayer) + 16);
    // A sweeper, and the batched frame's copy of its weights with the stamp of that copy.
    const double Sweeper = sizeof(TMinesweeper) + Network + 8 * (Inputs + Outputs) + 8 * Weights + 8;
    const double Genome = sizeof(TGenome) + 8 * Weights;
    // The frame kernels' scratch: two layers' outputs for every lane.
    const double Batch = 2 * 8 * MaxLanes * Widest + 2 * 4 * (Hidden + 1);
    // A mine and its link in the grid; the lists grow by doubling, so they may hold twice their mines.
    const double Mines = (2 * (sizeof(TSVector2D) + 4) + 4) * Count(Settings.iNumMines);
    return Count(Settings.iNumSweepers) * (Sweeper + 2 * Genome) + Batch + Mines;
}

void CheckWorldFitsInMemory(const TParams& Settings)
{
    const double Needed = PeakWorldBytes(Settings);
    if (Needed <= WorldMemoryLimit)
        return;
    // The setting to blame is the one whose reduction to 1 shrinks the world most.
    size_t Blamed = 0;
    double Smallest = Needed;
    for (size_t i = 0; i < SizeSettings.size(); ++i) {
        TParams Reduced = Settings;
        Reduced.*SizeSettings[i] = std::min(Reduced.*SizeSettings[i], 1);
        if (const double Bytes = PeakWorldBytes(Reduced); Bytes < Smallest) {
            Smallest = Bytes;
            Blamed = i;
        }
    }
    const std::string Key = KeyOf(SizeSettings[Blamed]);
    const std::string Value = std::to_string(Settings.*SizeSettings[Blamed]);
    throw minebots::SettingsError(Key + " is " + Value + ": the world does not fit in memory (it needs " + Gigabytes(Needed)
            + ", more than the " + Gigabytes(WorldMemoryLimit) + " a world may take)",
        Key, Value);
}

void CheckWorldsFitTogether(std::span<const TParams> AtOnce, const std::string& Why)
{
    double Needed = 0;
    for (const TParams& Settings : AtOnce)
        Needed += PeakWorldBytes(Settings);
    if (Needed > WorldMemoryLimit)
        throw minebots::Error(Why + ": the " + std::to_string(AtOnce.size())
            + " worlds that run at once do not fit in memory (they need " + Gigabytes(Needed) + " together, more than the "
            + Gigabytes(WorldMemoryLimit) + " the worlds may take)");
}
