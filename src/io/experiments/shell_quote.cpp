/*
 * Joins words into one command line that a POSIX shell splits back into the same words.
 * ShellCommand refuses control characters, then quotes each word that needs it.
 */
#include "io/experiments/shell_quote.h"

#include <algorithm>

#include "core/foundation/faults.h"

namespace {

bool IsSafe(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')
        || std::string_view("-_./:+@%,").find(C) != std::string_view::npos;
}

}

std::string ShellQuote(std::string_view Word)
{
    // An empty word must be quoted, or it would vanish from the line.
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

bool HasControlCharacter(std::string_view Word)
{
    // The cast keeps bytes above 127, as in UTF-8 text, from counting as negative and so as
    // control characters.
    return std::any_of(Word.begin(), Word.end(), [](char C) { return static_cast<unsigned char>(C) < 32 || C == '\x7f'; });
}

std::string Printable(std::string_view Word)
{
    std::string Shown(Word);
    std::replace_if(Shown.begin(), Shown.end(), [](char C) { return HasControlCharacter({&C, 1}); }, '?');
    return Shown;
}

std::string ShellCommand(const std::vector<std::string>& Words)
{
    std::string Line;
    for (const std::string& Word : Words) {
        if (HasControlCharacter(Word))
            throw minebots::Error(
                Printable(Word) + " holds a control character (shown as ?), which cannot go into one command line");
        if (!Line.empty())
            Line += ' ';
        Line += ShellQuote(Word);
    }
    return Line;
}
