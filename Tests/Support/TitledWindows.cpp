// Opens one top-level X11 window per argument and keeps them until standard input ends.
// An argument "Class|Title" sets the window's WM_CLASS class and title; a bare title
// gets the class "TitledWindows". Prints each window's id in decimal, one line each, then
// "ready". Stands for a poker client's lobby and table windows in the tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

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
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        std::string className = "TitledWindows";
        std::string title = argument;
        const size_t bar = argument.find('|');
        if (bar != std::string::npos)
        {
            className = argument.substr(0, bar);
            title = argument.substr(bar + 1);
        }
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10 * i, 10 * i, 200, 100, 0, 0, 0);
        XChangeProperty(display, window, netName, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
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
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0)
    {
    }
    XCloseDisplay(display);
    return 0;
}
