#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One Protocol Buffers message written field by field in the wire format: varints, length-delimited
// bytes and embedded messages, and packed repeated doubles. Fields go out in the order they are added.
class TProtobufMessage {
public:
    void AddInteger(int32_t Field, int64_t Value);
    void AddBytes(int32_t Field, std::string_view Bytes);
    void AddMessage(int32_t Field, const TProtobufMessage& Message) { AddBytes(Field, Message.FBytes); }
    // As little-endian IEEE 754 doubles, one after another: the layout of a packed repeated double and
    // of raw tensor data alike.
    void AddDoubles(int32_t Field, std::span<const double> Values);

    const std::string& Bytes() const { return FBytes; }

private:
    void AddVarint(uint64_t Value);
    void AddTag(int32_t Field, int WireType);

    std::string FBytes;
};
