/*
 * Turns the exporter's arguments into one ExportOptions value and supplies the usage text. A
 * single pass sorts them into flags and positionals, and completeness is checked only afterwards,
 * so flags and paths may be mixed freely. Nothing is printed here: a problem is left in error,
 * which the caller must test before it uses the other fields.
 */
#include "app/exportoptions.h"

ExportOptions ExportOptions::parse(const QStringList &arguments)
{
    ExportOptions options;
    QStringList positional;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // A lone "-" is positional, and after "--" so is everything else: "-- -a.vtp out" names a
        // project that starts with a dash.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            positional << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            options.help = true;
        } else if (argument == QLatin1String("--marzipano") || argument == QLatin1String("--pannellum")) {
            const Viewer viewer = argument == QLatin1String("--marzipano") ? Marzipano : Pannellum;
            // Repeating the same viewer is accepted; naming both is an error, which replaces an
            // earlier unknown option message.
            if (options.viewer != None && options.viewer != viewer)
                options.error = QStringLiteral("choose one of --marzipano and --pannellum");
            options.viewer = viewer;
        } else if (argument == QLatin1String("--overwrite-library-files")) {
            options.overwriteLibraryFiles = true;
        } else if (options.error.isEmpty()) {
            options.error = QStringLiteral("unknown option ") + argument;
        }
    }
    // Leaves before the completeness checks, so -h alone carries no error about a missing viewer
    // or path.
    if (options.help)
        return options;
    if (options.error.isEmpty() && options.viewer == None)
        options.error = QStringLiteral("choose --marzipano or --pannellum");
    if (options.error.isEmpty() && positional.size() != 2)
        options.error = QStringLiteral("expected a project file and an output folder");
    // With any other count both paths stay empty.
    if (positional.size() == 2) {
        options.projectFile = positional.at(0);
        options.outputFolder = positional.at(1);
    }
    return options;
}

QString ExportOptions::usage()
{
    return QStringLiteral(
        "Usage: vantora-export --marzipano|--pannellum [--overwrite-library-files] PROJECT.vtp OUTPUT_FOLDER\n"
        "Exports a Vantora tour as a web folder for the Marzipano or the Pannellum viewer.\n"
        "\n"
        "  --marzipano                 write mtour.html, mtour.js, icons and the Marzipano files\n"
        "  --pannellum                 write ptour.html, ptour.js and the Pannellum files\n"
        "  --overwrite-library-files   replace viewer files already in the output folder\n"
        "  -h, --help                  show this text\n"
        "\n"
        "The output folder is created when missing. Progress and messages go to standard\n"
        "error; the exit status is 0 on success, 1 on a failed export, 2 on a bad command line.\n");
}
