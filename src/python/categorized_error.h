#pragma once

#include <pybind11/pybind11.h>
#include <string>
#include <utility>
#include <vector>

#include "minebots/errors.h"
#include "minebots/settings.h"

// Turns the library's errors into the module's exceptions (minebots._errors), each with the
// programs' text.
void RegisterErrors();

// Raises an unknown key's SettingsError as minebots.UnknownSettingError, which is also a KeyError.
[[noreturn]] void RaiseUnknownSetting(const minebots::SettingsError& Unknown);

// A library error that a call gives a category of its own: a bad checkpoint is a CheckpointError.
class TCategorizedError : public minebots::Error {
public:
    TCategorizedError(const char* Category, const std::string& Message) : minebots::Error(Message), FCategory(Category) {}
    const char* Category() const { return FCategory; }

private:
    const char* FCategory;
};

// Calls Work, raising its plain library errors as Category; settings and file errors keep theirs.
template <typename TWork> decltype(auto) Categorized(const char* Category, TWork&& Work)
{
    try {
        return std::forward<TWork>(Work)();
    } catch (const minebots::SettingsError&) {
        throw;
    } catch (const minebots::FileError&) {
        throw;
    } catch (const minebots::Error& Failure) {
        throw TCategorizedError(Category, Failure.what());
    }
}

// The reader's warnings as Python warnings of the category SettingsWarning.
void Warn(const std::vector<minebots::Warning>& Warnings);
