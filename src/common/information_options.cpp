/*
 * Answers only the first help or version argument found, scanning from argv[1]; later arguments
 * are not looked at.
 */
#include "information_options.h"

#include "program_version.h"

#include <cstdio>
#include <cstring>

std::optional<int> AnswerInformationOption(int argc, char **argv, const char *program, const char *help)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(help, stdout);
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s %s\n", program, ProgramVersion().toUtf8().constData());
        } else {
            continue;
        }
        // A flush that fails, as on a full disk, turns into exit status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return std::nullopt;
}
