#pragma once
#include <functional>
#include <vector>

// The editor window's menu commands: one handler per registered item name, in the
// order of registration. A handler gets the chosen item's index (item arrays: the bank
// 0-9; -1 otherwise) and answers whether it reports the command as handled.
namespace EditorCommands {

struct Command {
    const char* name;
    std::function<bool(int index)> run;
    std::function<bool()> available;  // empty: always; false disables the item
};

// The 54 commands.
const std::vector<Command>& table();

}  // namespace EditorCommands
