// quorvat-tool: the command line for everything that is not drawing. main finds the command in
// kCommands and hands it the remaining words; each command lives in tools/tool_<command>.cpp.
#include <cstdio>
#include <cstring>

#include "tools/tool.h"

namespace {

struct ToolCommand {
    const char *name;
    int (*run)(int argc, char **argv);
    const char *synopsis;
};

const ToolCommand kCommands[] = {
    {"export", ToolExport, "export [-p DIR] [-o FILE]   write the installation as text"},
    {"import", ToolImport, "import [-p DIR] [-d DISPLAY] [--replace] FILE  write the installation from a text"},
    {"check", ToolCheck, "check [-p DIR] [-d DISPLAY]  list damaged, foreign or unreachable files"},
    {"list", ToolList, "list [-p DIR]               plugins with their actions, and the symbols"},
    {"options", ToolOptions, "options [-p DIR] [NAME=VALUE ...]  show or change the preferences"},
    {"show", ToolShow, "show [-d DISPLAY]           bring the main window back"},
    {"pause", ToolPause, "pause [-d DISPLAY]          let the draw button go until resume"},
    {"resume", ToolResume, "resume [-d DISPLAY]         take the draw button again"},
    {"quit", ToolQuit, "quit [-d DISPLAY]           end Quorvat as Exit does"},
    {"autostart", ToolAutostart, "autostart on|off|status     start Quorvat hidden with the desktop session, or say whether it does"},
    {"recognise", ToolRecognise, "recognise [-p DIR] [-t TOLERANCE] [-c CLASS]  the action each stroke on standard input runs"},
};

void PrintDirectoryNote(FILE *to) {
    std::fprintf(to,
                 "Without -p, the file commands use $QUORVAT when it is set, else\n"
                 "${XDG_DATA_HOME:-~/.local/share}/quorvat (here: %s).\n",
                 DefaultInstallation().c_str());
}

void PrintHelp(FILE *to) {
    std::fputs("usage: quorvat-tool COMMAND [ARGUMENTS]\n"
               "       quorvat-tool --help | --version\n"
               "commands:\n",
               to);
    for (const ToolCommand &c : kCommands) std::fprintf(to, "  %s\n", c.synopsis);
    PrintDirectoryNote(to);
    std::fputs("Options take their value as the next word or joined (-pDIR); -- ends the options.\n"
               "See quorvat-tool(1) for the text format of export and import.\n",
               to);
}

// True when the command's own words ask for its help; words after "--" are the command's.
bool AsksForHelp(int argc, char **argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--"); ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        PrintHelp(stderr);
        return 2;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintHelp(stdout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("quorvat-tool %s\n", QUORVAT_VERSION);
        return 0;
    }
    for (const ToolCommand &c : kCommands) {
        if (std::strcmp(argv[1], c.name)) continue;
        if (AsksForHelp(argc - 1, argv + 1)) {
            std::printf("usage: quorvat-tool %s\n", c.synopsis);
            if (std::strstr(c.synopsis, "-p DIR")) PrintDirectoryNote(stdout);
            return 0;
        }
        return c.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "quorvat-tool: unknown command '%s'\n", argv[1]);
    PrintHelp(stderr);
    return 2;
}
