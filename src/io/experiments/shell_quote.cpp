#include "io/experiments/shell_quote.h"

namespace {

bool IsSafe(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')
        || std::string_view("-_./:+@%,").find(C) != std::string_view::npos;
}

}

std::string ShellQuote(std::string_view Word)
{
    bool Safe = !Word.empty();
    for (char C : Word)
        Safe = Safe && IsSafe(C);
    if (Safe)
        return std::string(Word);
    std::string Quoted = "'";
    for (char C : Word)
        if (C == '\'')
            Quoted += "'\\''";
        else
            Quoted += C;
    return Quoted + "'";
}

std::string ShellCommand(const std::vector<std::string>& Words)
{
    std::string Line;
    for (const std::string& Word : Words) {
        if (!Line.empty())
            Line += ' ';
        Line += ShellQuote(Word);
    }
    return Line;
}
