/*
 * Builds the About dialog's two pages as rich text strings; nothing here touches a widget. Small
 * helpers wrap text in markup, the page functions join the pieces, and page() puts the result in
 * one document. Text is escaped once on the way: heading() and link() escape what they are given,
 * while line() and page() take finished HTML, so plain text must be escaped before it goes to
 * them.
 */
#include "ui/aboutpages.h"

#include "app/version.h"
#include "ui/buildorigin.h"
#include "ui/documentationfile.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// Free functions have no tr() of their own, so the context is named here. It must match the one
// the translations are filed under; where no translation is found, translate() hands back the
// source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("AboutDialog", text);
}

QString link(const QString &target, const QString &text)
{
    // Both values go in with one arg() call, so a "%1" or "%2" inside an address is left as it is.
    // Escaping covers the double quote too, which would otherwise end the href early.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

QString localLink(const char *relativePath)
{
    // The target becomes a file: URL, which the dialog hands on to the system when it is clicked;
    // the visible text stays the plain path.
    const QString path = documentationFile(QString::fromLatin1(relativePath));
    return link(QUrl::fromLocalFile(path).toString(), path);
}

QString webLink(const char *address)
{
    const QString url = QString::fromLatin1(address);
    return link(url, url);
}

// A build without an address of its sources says which sources it was built from, so
// they can be asked for; it links nowhere rather than to something that is not them.
QString sourceLine(const SourceOrigin &origin)
{
    if (!origin.address.isEmpty())
        return link(origin.address, origin.address);
    // With version 1.0.1 and no commit this reads "Vantora 1.0.1"; with commit 1a2b3c, "Vantora
    // 1.0.1, built from commit 1a2b3c". Escaping comes after the values are filled in, so it
    // covers them as well.
    const QString named = origin.commit.isEmpty()
                              ? tr("Vantora %1").arg(origin.version)
                              : tr("Vantora %1, built from commit %2").arg(origin.version, origin.commit);
    return named.toHtmlEscaped();
}

QString heading(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt; font-weight:600;\">%1</p>").arg(text.toHtmlEscaped());
}

QString line(const QString &html)
{
    // The HTML goes in unescaped, since escaping it here would show the tags of a link as text.
    return QStringLiteral("<p>%1</p>").arg(html);
}

QString page(const QString &body)
{
    return QStringLiteral("<html><body style=\"font-size:10pt;\">%1</body></html>").arg(body);
}

} // namespace

// The page is at most 130 pixels high and cannot scroll: its paragraphs carry no
// margins and its note is kept to two lines, so the link always shows.
QString aboutThankYouPage()
{
    const char *const charity = "https://www.msf.org/donate";
    // Qt gives a paragraph margins by default, so each one on this page, the blank one included,
    // has to carry this style itself.
    const QString tight = QStringLiteral("margin-top:0px; margin-bottom:0px;");
    return page(QStringLiteral("<p style=\"%1 font-size:12pt; font-weight:600;\">%2</p>")
                    .arg(tight, tr("Thank You").toHtmlEscaped())
                + QStringLiteral("<p align=\"center\" style=\"%1\"><br/></p>").arg(tight)
                + QStringLiteral("<p align=\"center\" style=\"%1 font-size:12pt;\">%2</p>")
                      .arg(tight,
                           tr("Thank you for using Vantora! It costs nothing; if it helps you, "
                              "please consider a donation to this charity:")
                               .toHtmlEscaped())
                + QStringLiteral("<p align=\"center\" style=\"%1 font-size:12pt; font-weight:600; font-style:italic;\">"
                                 "<a href=\"%2\" style=\"color:#ffffff; text-decoration:underline;\">%3</a></p>")
                      .arg(tight, QString::fromLatin1(charity),
                           tr("Doctors Without Borders (M\u00e9decins Sans Fronti\u00e8res)").toHtmlEscaped()));
}

SourceOrigin builtSourceOrigin()
{
    // Filled in by position, in the order the struct declares its fields. All three are strings,
    // so a swap would still compile. The macros must expand to string literals, as QStringLiteral
    // takes nothing else.
    return {QStringLiteral(VANTORA_SOURCE_URL), QStringLiteral(VANTORA_VERSION), QStringLiteral(VANTORA_BUILD_COMMIT)};
}

QString aboutLicencePage()
{
    return aboutLicencePage(builtSourceOrigin());
}

QString aboutLicencePage(const SourceOrigin &origin)
{
    QString body;
    body += heading(tr("User Manual"));
    // Only the sentence is escaped; localLink() returns finished HTML.
    body += line(tr("The user manual of this version of Vantora is installed with it: ").toHtmlEscaped()
                 + localLink("docs/manual.md"));

    body += heading(tr("Licenses"));
    body += line(tr("This program is distributed in the hope that it will be useful, but WITHOUT ANY "
                    "WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A "
                    "PARTICULAR PURPOSE. See the GNU General Public License for more details.")
                     .toHtmlEscaped());

    body += heading(tr("Vantora"));
    body += line(tr("Source code: ").toHtmlEscaped() + sourceLine(origin));
    body += line(tr("GPL License: ").toHtmlEscaped() + webLink("https://www.gnu.org/licenses/gpl-3.0.html"));
    body += line(tr("Vantora is copyright \u00a9 the Vantora developers, and you may share and change "
                    "it under version 3 of the GPL.")
                     .toHtmlEscaped());

    body += heading(tr("Qt"));
    body += line(tr("Source code: ").toHtmlEscaped() + webLink("https://code.qt.io/cgit/qt/"));
    body += line(tr("LGPL License: ").toHtmlEscaped() + webLink("https://www.gnu.org/licenses/lgpl-3.0.html"));
    body += line(tr("The Qt toolkit is copyright \u00a9 The Qt Company Ltd. and other contributors; "
                    "Vantora uses it under the LGPL.")
                     .toHtmlEscaped());

    body += heading(tr("Marzipano"));
    body += line(tr("Source code: ").toHtmlEscaped() + webLink("https://github.com/google/marzipano"));
    body += line(tr("Apache License: ").toHtmlEscaped() + webLink("https://www.apache.org/licenses/LICENSE-2.0"));
    body += line(tr("The Marzipano viewer is copyright \u00a9 Google Inc.; exported tours carry it "
                    "under the Apache License 2.0.")
                     .toHtmlEscaped());

    body += heading(tr("Pannellum"));
    body += line(tr("Source code: ").toHtmlEscaped() + webLink("https://github.com/mpetroff/pannellum"));
    body += line(tr("MIT License: ").toHtmlEscaped() + webLink("https://opensource.org/licenses/MIT"));
    body += line(tr("The Pannellum viewer is copyright \u00a9 Matthew Petroff and its contributors; "
                    "exported tours carry it under the MIT License.")
                     .toHtmlEscaped());

    body += heading(tr("Deja Vu Fonts"));
    body += line(tr("DejaVu Fonts can be found here: ").toHtmlEscaped() + webLink("https://dejavu-fonts.github.io/"));
    return page(body);
}
