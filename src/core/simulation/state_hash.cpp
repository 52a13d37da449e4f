#include "core/simulation/state_hash.h"

#include <cstring>
#include <limits>

#include "core/simulation/controller.h"

namespace {

// FNV-1a over the bit patterns, so that -0 and 0 never pass for each other. Every NaN counts as one:
// their bits differ between machines (WebAssembly leaves them open).
class THasher {
public:
    void Add(uint64_t Word)
    {
        // Shifts take the lowest byte first whatever the machine's byte order: 0x0102 feeds 0x02,
        // then 0x01, then six zeros.
        for (int Byte = 0; Byte < 8; ++Byte) {
            FHash ^= (Word >> (8 * Byte)) & 0xFF;
            FHash *= 0x100000001B3;
        }
    }
    void Add(double Value)
    {
        // Only a NaN differs from itself, so this replaces each NaN by the same one.
        const double Canonical = Value == Value ? Value : std::numeric_limits<double>::quiet_NaN();
        uint64_t Bits = 0;
        std::memcpy(&Bits, &Canonical, sizeof Bits);
        Add(Bits);
    }
    // Widened with its sign, so -1 becomes a word of all ones.
    void Add(int32_t Value) { Add(static_cast<uint64_t>(static_cast<int64_t>(Value))); }
    void Add(const TVector& Values)
    {
        // The length goes first, so that {1}, {2, 3} and {1, 2}, {3} feed different words.
        Add(Values.Count());
        for (double Value : Values.Values())
            Add(Value);
    }
    void Add(const TSVector2D& Vector)
    {
        Add(Vector.X);
        Add(Vector.Y);
    }
    uint64_t Hash() const { return FHash; }

private:
    uint64_t FHash = 0xCBF29CE484222325;
};

}

uint64_t StateHash(const TController& Controller, const TRandom& Random)
{
    THasher Hasher;
    const TPopulation& Population = Controller.GetGA().Population;
    Hasher.Add(Population.Count());
    for (int32_t i = 0; i < Population.Count(); ++i) {
        Hasher.Add(Population.GetGenome(i).Weights);
        Hasher.Add(Population.GetGenome(i).Fitness);
    }
    Hasher.Add(static_cast<int32_t>(Controller.GetSweepers().size()));
    for (const TMinesweeper& Sweeper : Controller.GetSweepers()) {
        Hasher.Add(Sweeper.Position);
        Hasher.Add(Sweeper.Rotation);
        Hasher.Add(Sweeper.LookAt);
        Hasher.Add(Sweeper.LeftTrack);
        Hasher.Add(Sweeper.RightTrack);
        Hasher.Add(Sweeper.Speed);
        Hasher.Add(Sweeper.Fitness);
        Hasher.Add(Sweeper.ClosestMine);
    }
    Hasher.Add(Controller.GetMines().Count());
    for (int32_t i = 0; i < Controller.GetMines().Count(); ++i)
        Hasher.Add(Controller.GetMines().GetItem(i));
    Hasher.Add(Controller.GetTicks());
    Hasher.Add(Controller.GetGenerations());
    Hasher.Add(Controller.GetAverageHistory());
    Hasher.Add(Controller.GetBestHistory());
    // Only worlds of same fields hash these, so that every other world's hash stays as it was.
    if (Controller.GetFieldSeed()) {
        Hasher.Add(static_cast<uint64_t>(*Controller.GetFieldSeed()));
        Hasher.Add(static_cast<uint64_t>(Controller.GetMineMoves()));
    }
    // The state of the engine is fixed by its next 312 words.
    std::mt19937_64 Probe = Random.Engine;
    for (size_t i = 0; i < std::mt19937_64::state_size; ++i)
        Hasher.Add(static_cast<uint64_t>(Probe()));
    return Hasher.Hash();
}

uint64_t StateHash(const minebots::detail::World& World)
{
    return StateHash(World.Controller, World.Random);
}
