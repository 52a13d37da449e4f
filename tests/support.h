#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/foundation/faults.h"
#include "core/foundation/params.h"
#include "core/foundation/random.h"
#include "core/foundation/vector.h"
#include "io/files/settings_file.h"

// The statement raises the program's error with exactly this message.
#define EXPECT_ERROR(Statement, Message)                                                                                         \
    EXPECT_THAT([&] { Statement; }, ::testing::ThrowsMessage<minebots::Error>(::testing::StrEq(Message)))

// Every test starts from the shipped Params.ini and a fixed seed.
class TSeededTest : public ::testing::Test {
protected:
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    TRandom Random{1};
};

// How many engine words a call takes: the engine must stand where Calls further words would leave it.
template <typename TCall> int EngineCallsOf(const TRandom& Random, TCall&& Call)
{
    const std::mt19937_64 Before = Random.Engine;
    Call();
    std::mt19937_64 Probe = Before;
    for (int Calls = 0; Calls < 1000; ++Calls, Probe.discard(1))
        if (Probe == Random.Engine)
            return Calls;
    return -1;
}

inline TVector VectorOf(std::initializer_list<double> Values)
{
    TVector Vector;
    for (double Value : Values)
        Vector.Add(Value);
    return Vector;
}
