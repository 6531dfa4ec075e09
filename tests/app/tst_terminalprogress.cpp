// The command-line exporter's progress lines: scenes are numbered from what the
// export reports about them, whatever the wording of their steps.

#include "app/terminalprogress.h"

#include <QtTest>

#include <cstdio>

namespace {

// A stream the progress writes to, read back whole.
class CapturedStream
{
public:
    // tmpfile() gives null on failure, so the tests check stream() before using it; the file
    // disappears when it is closed.
    CapturedStream()
        : file(std::tmpfile())
    {
    }
    ~CapturedStream()
    {
        if (file)
            std::fclose(file);
    }
    // Two copies would close the same file twice.
    CapturedStream(const CapturedStream &) = delete;
    CapturedStream &operator=(const CapturedStream &) = delete;

    std::FILE *stream() const { return file; }
    // Reads from the start through the same stream that wrote the file. The C library wants a
    // flush or a repositioning between writing and reading, and afterwards the position is left at
    // the end of the file.
    QByteArray text() const
    {
        std::fflush(file);
        std::rewind(file);
        QByteArray bytes;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, int(got));
        return bytes;
    }

private:
    std::FILE *file;
};

// An export of the named scenes as the engine reports it, each scene's step headed by
// heading with %1 standing for its name, then two steps that belong to no scene.
void runExport(JobProgress &progress, const QStringList &scenes, const QString &heading, const QString &afterScenes)
{
    // startScene() comes before the heading, so the number is known when the text arrives. Two
    // scenes are announced as 1 of 2 and 2 of 2; an empty list skips the loop and goes straight to
    // the closing steps.
    for (int i = 0; i < scenes.size(); ++i) {
        progress.startScene(i + 1, scenes.size(), scenes.at(i));
        progress.setText1(heading.arg(scenes.at(i)));
        progress.setText2(QStringLiteral("Loading Faces ..."));
        progress.setProgress(50);
        progress.setProgress(100);
        progress.advanceProgressBase(100);
    }
    // No startScene() precedes these steps, so they must appear without a number, even when worded
    // like a scene's heading. The last one is not followed by advanceProgressBase().
    progress.setText1(QStringLiteral("Saving Tour Configuration"));
    progress.advanceProgressBase(100);
    progress.setText1(afterScenes);
}

} // namespace

class TestTerminalProgress : public QObject
{
    Q_OBJECT

private slots:
    void scenesNumberedWhateverTheWording_data();
    void scenesNumberedWhateverTheWording();
    void terminalRedrawsTheNumberedLine();
};

void TestTerminalProgress::scenesNumberedWhateverTheWording_data()
{
    QTest::addColumn<QStringList>("scenes");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("afterScenes");
    QTest::addColumn<QByteArray>("expected");
    // Without a terminal each step gives one line: the 50% report and the "Loading Faces ..." text
    // leave no trace, and a scene's line ends at 100%.
    QTest::newRow("today's wording") << QStringList{"Living Room", "Hall"} << "Exporting %1"
                                     << "Saving Marzipano Files"
                                     << QByteArray("[1/2] Exporting Living Room 100%\n[2/2] Exporting Hall 100%\n"
                                                   "Saving Tour Configuration\nSaving Marzipano Files\n");
    QTest::newRow("other wording") << QStringList{"Hall", "Attic", "Cellar"} << "Tiles of %1"
                                   << "Saving Panellum Files"
                                   << QByteArray("[1/3] Tiles of Hall 100%\n[2/3] Tiles of Attic 100%\n"
                                                 "[3/3] Tiles of Cellar 100%\nSaving Tour Configuration\n"
                                                 "Saving Panellum Files\n");
    // A later step that happens to start like a scene's is no scene.
    QTest::newRow("step worded like a scene") << QStringList{"Hall"} << "Exporting %1"
                                              << "Exporting Icons"
                                              << QByteArray("[1/1] Exporting Hall 100%\n"
                                                            "Saving Tour Configuration\nExporting Icons\n");
    QTest::newRow("no scenes") << QStringList() << "Exporting %1"
                               << "Saving Marzipano Files"
                               << QByteArray("Saving Tour Configuration\nSaving Marzipano Files\n");
}

void TestTerminalProgress::scenesNumberedWhateverTheWording()
{
    QFETCH(QStringList, scenes);
    QFETCH(QString, heading);
    QFETCH(QString, afterScenes);
    QFETCH(QByteArray, expected);
    CapturedStream out;
    QVERIFY(out.stream());
    {
        // The inner block destroys the progress before the stream is read, so whatever it writes
        // on destruction is in the text compared.
        TerminalProgress progress(out.stream(), false);
        runExport(progress, scenes, heading, afterScenes);
    }
    QCOMPARE(out.text(), expected);
}

void TestTerminalProgress::terminalRedrawsTheNumberedLine()
{
    CapturedStream out;
    QVERIFY(out.stream());
    TerminalProgress progress(out.stream(), true);
    runExport(progress, {"Hall", "Attic"}, "Working on %1", "Saving Marzipano Files");
    // The progress is still alive here and the last step has no advance after it, so its line is
    // ended explicitly before the text is read.
    progress.finishLine();
    // Each redraw returns to the start of the line and erases it (\r, then ESC[K), and only a
    // finished line gets a newline. A scene is drawn three times, for its heading, 50% and 100%;
    // the setText2() detail causes no redraw.
    QCOMPARE(out.text(),
             QByteArray("\r\033[K[1/2] Working on Hall\r\033[K[1/2] Working on Hall 50%"
                        "\r\033[K[1/2] Working on Hall 100%\n"
                        "\r\033[K[2/2] Working on Attic\r\033[K[2/2] Working on Attic 50%"
                        "\r\033[K[2/2] Working on Attic 100%\n"
                        "\r\033[KSaving Tour Configuration\n"
                        "\r\033[KSaving Marzipano Files\n"));
}

QTEST_GUILESS_MAIN(TestTerminalProgress)
#include "tst_terminalprogress.moc"
