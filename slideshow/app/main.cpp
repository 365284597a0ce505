// Fotavia, the slideshow maker.

#include "platform/sys/version_record.h"
#include "slideshow/project/fotavia_program.h"

SUITE_VERSION_RECORD(1, 0, 0, 0);

// The arguments go on unchanged, and the program's result becomes the exit code.
int main(int argc, char** argv) {
    return project::runFotavia(argc, argv);
}
