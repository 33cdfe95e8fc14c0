// ECHO, CLS, SET, PATH and VER: the commands that touch the interpreter's
// own state rather than the disks.
#include "platform/console/console.h"
#include "platform/shell/command_line.h"
#include "platform/shell/internal_commands.h"
#include "platform/shell/shell.h"

namespace kestrun {

void EchoCommand(CommandContext& context) {
    // Trimmed and upper-cased just for the tests below; the text printed comes from the tail as it
    // was typed.
    const std::string word = UpperCased(Trim(context.tail));
    if (word.empty()) {
        context.Line(context.shell.echo() ? "ECHO is on" : "ECHO is off");
    } else if (word == "ON" || word == "OFF") {
        context.shell.SetEcho(word == "ON");
    } else {
        // The first character after the name only separates ("echo." prints an empty line).
        context.Line(std::string_view(context.tail).substr(1));
    }
}

void ClsCommand(CommandContext& context) { context.console.ClearScreen(); }

void SetCommand(CommandContext& context) {
    const std::string text = Trim(context.tail);
    if (text.empty()) {
        for (const auto& [name, value] : context.shell.variables()) context.Line(name + "=" + value);
        return;
    }
    const std::size_t equals = text.find('=');
    // A text without "=", or with nothing but blanks before it, names no variable.
    if (equals == std::string::npos || Trim(text.substr(0, equals)).empty()) {
        context.Say("Syntax error");
        return;
    }
    // Blanks around the name go, but those after "=" belong to the value: "A = b" sets A to " b".
    // "A=" hands over an empty value.
    context.shell.SetVariable(Trim(text.substr(0, equals)), text.substr(equals + 1));
}

void PathCommand(CommandContext& context) {
    std::string text = Trim(context.tail);
    // Both "PATH C:\DOS" and "PATH=C:\DOS" are taken, with or without blanks after the "=".
    if (!text.empty() && text.front() == '=') text = Trim(text.substr(1));
    if (text.empty()) {
        const std::string path = context.shell.Variable("PATH");
        context.Line(path.empty() ? "No Path" : "PATH=" + path);
    } else {
        // A lone ";" empties the path, while an empty tail shows it.
        context.shell.SetVariable("PATH", text == ";" ? std::string() : UpperCased(text));
    }
}

void VerCommand(CommandContext& context) {
    context.Line("");
    context.Line("KESTRUN DOS Version 6.22");
}

}  // namespace kestrun
