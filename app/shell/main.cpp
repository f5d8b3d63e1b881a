// inkmoor: the handwriting application.
#include <QApplication>

#include "shell/app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::Runtime runtime;
    // Declared after the runtime it works through, and so destroyed before it.
    inkmoor::shell::App app(runtime);
    return app.Run();
}
