#pragma once
// "--help" and "--version" as every Linux program answers them: the text goes to standard
// output and the program ends at once, before any window or display is needed.

#include <optional>

// When an argument is "--help" (or "-h") or "--version", prints the help text or the
// program's name and version and returns the exit status (0); otherwise nothing.
// help: UTF-8 text of the usage, ending with a line break.
std::optional<int> AnswerInformationOption(int argc, char **argv, const char *program, const char *help);
