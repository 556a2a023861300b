/*
 * Turns the text of a pointer script into a list of actions. Each line loses everything after '#',
 * its first word picks a row of the command table, and the remaining words must be whole numbers
 * whose count and ranges that row allows. The first line that fails stops the parse, leaving its
 * line number and fault in error. A script with no commands gives an empty list.
 */
#include "tools/editor/pointer_script.h"

#include <sstream>

namespace Vantle::EditorHost
{
namespace
{

using Kind = PointerAction::Kind;

// A row of the command table: parseLine accepts a line whose count of numbers lies from required
// to required plus optional.
struct Command
{
    std::string_view name;
    Kind kind;
    int required; // numbers that must follow
    int optional; // numbers that may follow them
    int fallback; // amount when the optional number is absent
};

// Press and release default to button 1 and drag to 10 steps; move, wheel and wait take no
// optional number, so their fallback is never read. Example: 'drag 0 0 100 50' has four numbers,
// so its amount is 10.
constexpr Command kCommands[] = {
    {"move", Kind::Move, 2, 0, 0},       {"press", Kind::Press, 2, 1, 1},
    {"release", Kind::Release, 2, 1, 1}, {"drag", Kind::Drag, 4, 1, 10},
    {"wheel", Kind::Wheel, 3, 0, 0},     {"wait", Kind::Wait, 1, 0, 0},
};

std::optional<PointerAction> parseLine(std::istringstream& words, const Command& command,
                                       std::string& fault)
{
    std::vector<int> numbers;
    std::string word;
    while (words >> word)
    {
        try
        {
            size_t used = 0;
            // stoi skips leading spaces and stops at the first non-digit, so used shows whether
            // the whole word was read: '12px' is refused. A word beyond int range throws
            // out_of_range, which is caught below.
            numbers.push_back(std::stoi(word, &used));
            if (used != word.size()) throw std::invalid_argument(word);
        }
        catch (const std::exception&)
        {
            fault = "'" + word + "' is not a whole number";
            return std::nullopt;
        }
    }
    const int count = static_cast<int>(numbers.size());
    // Example: press with 2 or 3 numbers passes, but with 4 it fails and reads 'press takes 2 or 3
    // numbers'. Move, which has no optional number, reads 'move takes 2 numbers'.
    if (count < command.required || count > command.required + command.optional)
    {
        fault = std::string(command.name) + " takes " + std::to_string(command.required) +
                (command.optional ? " or " + std::to_string(command.required + command.optional)
                                  : std::string()) +
                " numbers";
        return std::nullopt;
    }
    PointerAction action{command.kind};
    switch (command.kind)
    {
    case Kind::Wait:
        action.amount = numbers[0];
        break;
    case Kind::Wheel:
        action.x = numbers[0];
        action.y = numbers[1];
        action.amount = numbers[2];
        break;
    case Kind::Drag:
        action.x = numbers[0];
        action.y = numbers[1];
        action.toX = numbers[2];
        action.toY = numbers[3];
        // The count check above guarantees four numbers here, so only the fifth can be missing.
        action.amount = count > 4 ? numbers[4] : command.fallback;
        break;
    default:
        action.x = numbers[0];
        action.y = numbers[1];
        action.amount = count > 2 ? numbers[2] : command.fallback;
        break;
    }
    // Buttons must be 1 to 3, a drag needs at least one step and a wait may not be negative. Move
    // coordinates and wheel clicks take any value.
    const bool buttonOk = (command.kind != Kind::Press && command.kind != Kind::Release) ||
                          (action.amount >= 1 && action.amount <= 3);
    if (!buttonOk || (command.kind == Kind::Drag && action.amount < 1) ||
        (command.kind == Kind::Wait && action.amount < 0))
    {
        fault = "the last number is out of range";
        return std::nullopt;
    }
    return action;
}

} // namespace

std::optional<std::vector<PointerAction>> parsePointerScript(std::string_view text,
                                                             std::string& error)
{
    std::vector<PointerAction> actions;
    std::istringstream lines{std::string(text)};
    std::string line;
    // number counts every line read, blank and comment lines included, so reported numbers match
    // the script's lines.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Everything from the first '#' on is dropped, so a comment line ends up with no words
        // and, like a blank line, is skipped by the next check.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        const Command* command = nullptr;
        // Names must match exactly, so case matters.
        for (const Command& c : kCommands)
            if (c.name == name) command = &c;
        // The fault is preset for an unknown name; parseLine overwrites it only when it fails.
        std::string fault = "unknown command '" + name + "'";
        std::optional<PointerAction> action;
        if (command) action = parseLine(words, *command, fault);
        if (!action)
        {
            error = "line " + std::to_string(number) + ": " + fault;
            return std::nullopt;
        }
        actions.push_back(*action);
    }
    return actions;
}

} // namespace Vantle::EditorHost
