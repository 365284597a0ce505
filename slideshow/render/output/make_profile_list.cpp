// make_profile_list SOURCE OUTPUT: writes the scrambled profile list from its readable source,
// refusing a source whose profiles the program would refuse.

#include "slideshow/render/output/profile_string.h"
#include "slideshow/render/output/profile_table.h"
#include "slideshow/render/output/shipped_profiles.h"

#include <QCoreApplication>
#include <QTextStream>

// Exits with 2 for a wrong argument count, 1 for a source that cannot be read, a refused profile
// or a failed write, and 0 on success. The argument list includes the program name, hence 3.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: make_profile_list SOURCE OUTPUT\n";
        return 2;
    }
    const auto source = output::readProfileSource(args[1]);
    if (!source) {
        err << source.errorText() << "\n";
        return 1;
    }
    // Every profile is checked before writing starts, so a refused one leaves the output
    // untouched. The first refusal ends the run, named by the key at the same index.
    for (qsizetype i = 0; i < source->texts.size(); ++i) {
        const auto valid = output::validateProfile(source->texts[i], output::knownSupport());
        if (!valid) {
            err << source->keys[i] << ": " << valid.errorText() << "\n";
            return 1;
        }
    }
    const auto written = output::writeProfileList(args[2], source->keys, source->texts);
    if (!written) {
        err << written.errorText() << "\n";
        return 1;
    }
    return 0;
}
