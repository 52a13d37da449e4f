#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A document's memory is counted in units of 16 bytes, about what a number takes in it: a container
// or a member name takes more, a string by its length. Every document may take this many, for what
// it holds beside its bulk and for all it holds before the members that size that bulk are read.
inline constexpr uint64_t JsonAllowance = uint64_t{1} << 20;

// The units that a document may take beyond the allowance, told from the members of its root that have
// been read so far (an object's members come in the order written: those that size the bulk come first).
using TJsonBudget = std::function<uint64_t(const nlohmann::ordered_json& Root)>;

// The largest object of any document this program reads: the root of a checkpoint. Members are found
// one by one, so a far larger object would take time that grows with the square of its size.
inline constexpr size_t MostObjectMembers = 256;

// The document of a JSON text, parsed as a stream, so that one that would take more memory than its
// budget (or, without one, the allowance) is refused before it is built whole. Throws one line that says
// what is wrong: an empty text, one that ends early, one that is not JSON, a number beyond a double, or a
// document larger than its budget.
nlohmann::ordered_json ParseJsonText(std::string_view Text, const TJsonBudget& Budget = {});

// The JSON document of a file. As ParseJsonText, with the file's name in front of each message; a file
// that cannot be read, or has more than Limit bytes, throws as ReadInputFile does.
nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& Path, uint64_t Limit, const TJsonBudget& Budget = {});

// The text that WriteJsonFile writes. Throws one line naming the first number that JSON cannot hold
// (an infinity or a NaN, which would be written as null): a run whose state it is cannot be kept.
std::string JsonText(const nlohmann::ordered_json& Document);

// Replaces the file at Path by the document through WriteWholeFile: at any
// moment the file holds either the old document or the new one, whole. Throws minebots::FileError
// "cannot write PATH: ..." for a document that JsonText refuses, or whose text has more than the
// Limit bytes that ReadJsonFile would take of it: a file written must be one that can be read again.
void WriteJsonFile(const std::filesystem::path& Path, const nlohmann::ordered_json& Document, uint64_t Limit);
