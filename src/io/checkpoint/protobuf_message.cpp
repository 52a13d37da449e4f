#include "io/checkpoint/protobuf_message.h"

namespace {

constexpr int VarintWire = 0;
constexpr int LengthDelimitedWire = 2;

}

void TProtobufMessage::AddVarint(uint64_t Value)
{
    while (Value >= 0x80) {
        FBytes += static_cast<char>((Value & 0x7f) | 0x80);
        Value >>= 7;
    }
    FBytes += static_cast<char>(Value);
}

void TProtobufMessage::AddTag(int32_t Field, int WireType)
{
    AddVarint(static_cast<uint64_t>(Field) << 3 | static_cast<uint64_t>(WireType));
}

void TProtobufMessage::AddInteger(int32_t Field, int64_t Value)
{
    AddTag(Field, VarintWire);
    // A negative value goes out as its ten-byte two's complement, as int64 and int32 fields expect.
    AddVarint(static_cast<uint64_t>(Value));
}

void TProtobufMessage::AddBytes(int32_t Field, std::string_view Bytes)
{
    AddTag(Field, LengthDelimitedWire);
    AddVarint(Bytes.size());
    FBytes += Bytes;
}

void TProtobufMessage::AddDoubles(int32_t Field, std::span<const double> Values)
{
    AddTag(Field, LengthDelimitedWire);
    AddVarint(Values.size() * sizeof(double));
    for (const double Value : Values) {
        const auto Bits = __builtin_bit_cast(uint64_t, Value); // std::bit_cast is missing from the browser build's libc++
        for (int Shift = 0; Shift < 64; Shift += 8)
            FBytes += static_cast<char>(Bits >> Shift & 0xff);
    }
}
