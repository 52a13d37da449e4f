#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// A value inside a JSON document and the way to it, so that every complaint
// about it says where it is: "sweepers[3].x is not a finite number".
class TJsonField {
public:
    TJsonField(const nlohmann::ordered_json& Value, std::string Where) : FValue(Value), FWhere(std::move(Where)) {}

    // Whether this is an object with a member Key.
    bool Has(const char* Key) const { return FValue.is_object() && FValue.contains(Key); }
    // The member Key of an object; a missing one is an error.
    TJsonField operator[](const char* Key) const;
    // Element Index of an array that has been sized.
    TJsonField At(size_t Index) const;
    // The length of an array.
    size_t Size() const;
    // The length of an array that must hold Expected elements.
    void ExpectSize(size_t Expected, const char* What) const;
    double Real() const; // finite
    int64_t Integer(int64_t Low, int64_t High) const;
    uint64_t Word() const;
    std::string Text() const;
    bool Flag() const; // true or false

    [[noreturn]] void Fail(const std::string& What) const;

private:
    const nlohmann::ordered_json& FValue;
    std::string FWhere;
};
