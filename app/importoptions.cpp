/*
 * Parses the importer's arguments in one pass and holds its usage text. Flags count wherever they
 * stand, unless "--" came before them, while the other arguments are collected and counted at the
 * end. At most one problem, the first found, is reported through error; the caller looks at help
 * and error before it uses the paths.
 */
#include "app/importoptions.h"

ImportOptions ImportOptions::parse(const QStringList &arguments)
{
    ImportOptions options;
    QStringList positional;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // "-" alone is a positional, and so is "--overwrite" once "--" has been seen.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            positional << argument;
        else if (argument == QLatin1String("--"))
            optionsEnded = true;
        else if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            options.help = true;
        else if (argument == QLatin1String("--overwrite"))
            options.overwrite = true;
        else if (options.error.isEmpty())
            options.error = QStringLiteral("unknown option ") + argument;
    }
    // Help skips the count check, so "vantora-import -h" gets no error for its absent paths; an
    // unknown option met in the loop still stays in error.
    if (options.help)
        return options;
    if (options.error.isEmpty() && positional.size() != 2)
        options.error = QStringLiteral("expected a tour and a project file");
    // The two positionals are told apart by order alone, tour first. With one or three, both
    // fields stay empty and error is set.
    if (positional.size() == 2) {
        options.tour = positional.at(0);
        options.projectFile = positional.at(1);
    }
    return options;
}

QString ImportOptions::usage()
{
    return QStringLiteral("Usage: vantora-import [--overwrite] TOUR PROJECT.vtp\n"
                          "Opens a published web tour as a Vantora project.\n"
                          "\n"
                          "TOUR is the tour's folder, its page or its configuration file: a tour exported by\n"
                          "Vantora (mtour.js, ptour.js), a Marzipano tour (data.js and tiles/) or a Pannellum\n"
                          "configuration (a JSON file or a page that starts the viewer). Each scene's panorama\n"
                          "is written into the folder PROJECT-panoramas beside the project.\n"
                          "\n"
                          "  --overwrite  replace PROJECT.vtp and PROJECT-panoramas when they exist\n"
                          "  -h, --help   show this text\n"
                          "\n"
                          "Progress and messages go to standard error; the exit status is 0 on success, 1 on a\n"
                          "failed import (nothing is written then), 2 on a bad command line or when the\n"
                          "project exists and --overwrite is not given.\n");
}
