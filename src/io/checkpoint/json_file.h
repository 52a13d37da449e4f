#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The document of a JSON text. Throws one line that says what is wrong: an
// empty text, one that ends early, one that is not JSON, or a number beyond a double.
nlohmann::ordered_json ParseJsonText(std::string_view Text);

// The JSON document of a file. As ParseJsonText, with the file's name in front
// of each message; a file that cannot be read, or has more than Limit bytes, throws as ReadInputFile does.
nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& Path, uint64_t Limit);

// The text that WriteJsonFile writes.
std::string JsonText(const nlohmann::ordered_json& Document);

// Replaces the file at Path by the document through WriteWholeFile: at any
// moment the file holds either the old document or the new one, whole.
void WriteJsonFile(const std::filesystem::path& Path, const nlohmann::ordered_json& Document);
