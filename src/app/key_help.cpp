/*
 * Builds aligned help lines in two passes, widest key first: with Shift+R at 7, F gets 8 blanks.
 */
#include "app/key_help.h"

#include <algorithm>
#include <cstring>

std::string KeyHelpText()
{
    size_t KeysWidth = 0;
    for (const TKeyHelp& Key : KeyHelp)
        KeysWidth = std::max(KeysWidth, std::strlen(Key.Keys));
    std::string Text;
    for (const TKeyHelp& Key : KeyHelp)
        Text += "  " + std::string(Key.Keys) + std::string(KeysWidth + 2 - std::strlen(Key.Keys), ' ') + Key.Action + '\n';
    return Text;
}
