// Opens one top-level X11 window per argument and keeps them until standard input ends.
// An argument "Class|Title" sets the window's WM_CLASS class and title; a bare title
// gets the class "TitledWindows". A leading "=WIDTHxHEIGHT=" sets the window's size
// (otherwise 400 x 300, a table's shape); an empty title leaves the window without a
// name. Prints each window's id in decimal, one line each, then "ready". A line
// "title N TEXT" on standard input renames window N (counted from 0) and answers "ok".
// Stands for a poker client's lobby and table windows in the tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::vector<Window> windows;
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        unsigned width = 400;
        unsigned height = 300;
        if (argument.size() > 1 && argument[0] == '=')
        {
            const size_t end = argument.find('=', 1);
            if (end != std::string::npos && std::sscanf(argument.c_str() + 1, "%ux%u", &width, &height) == 2)
                argument = argument.substr(end + 1);
        }
        std::string className = "TitledWindows";
        std::string title = argument;
        const size_t bar = argument.find('|');
        if (bar != std::string::npos)
        {
            className = argument.substr(0, bar);
            title = argument.substr(bar + 1);
        }
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 10 * i, 10 * i, width, height, 0, 0, 0);
        if (!title.empty())
            XChangeProperty(display, window, netName, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        windows.push_back(window);
        XClassHint hint;
        hint.res_name = const_cast<char*>("titledwindows");
        hint.res_class = const_cast<char*>(className.c_str());
        XSetClassHint(display, window, &hint);
        XMapWindow(display, window);
        std::printf("%lu\n", static_cast<unsigned long>(window));
    }
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) > 0)
    {
        if (c != '\n')
        {
            line += c;
            continue;
        }
        unsigned index = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "title %u %n", &index, &used) == 1 && used > 0 && index < windows.size())
        {
            const std::string title = line.substr(static_cast<size_t>(used));
            XChangeProperty(display, windows[index], netName, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
            XSync(display, False);
            std::printf("ok\n");
            std::fflush(stdout);
        }
        line.clear();
    }
    XCloseDisplay(display);
    return 0;
}
