#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A folder of its own for one test, removed afterwards.
class TTemporaryDirectory {
public:
    TTemporaryDirectory();
    ~TTemporaryDirectory();
    TTemporaryDirectory(const TTemporaryDirectory&) = delete;
    TTemporaryDirectory& operator=(const TTemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::string& Name) const { return FPath / Name; }

private:
    std::filesystem::path FPath;
};

struct TProgramResult {
    int Status = -1;
    std::string Output; // standard output
    std::string Errors; // standard error
};

// Runs a program to its end with its output captured, on Qt's offscreen platform.
TProgramResult RunProgram(const std::vector<std::string>& Arguments, const std::filesystem::path& WorkingDirectory = {});

std::string ReadFile(const std::filesystem::path& Path);
void WriteFile(const std::filesystem::path& Path, const std::string& Text);
