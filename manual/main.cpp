// inkmoormanual: the online manual of the handwriting application.
#include <QApplication>

#include "viewer.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::Runtime runtime;
    return manual::RunManualViewer(runtime);
}
