#ifndef ABOUTPAGES_H
#define ABOUTPAGES_H

#include <QString>

// Where Vantora's own sources come from, as the licence page tells it.
struct SourceOrigin
{
    QString address; // where the sources can be had; empty when the build was given none
    QString version; // the program's version, such as "1.0.1"
    QString commit; // the checkout the program was built from ("git describe"); may be empty
};

// The origin this program was built with.
SourceOrigin builtSourceOrigin();

// The two pages of the About dialog as rich text, translated in its context. The
// licence page links to the manual wherever it is installed; its "Source code" line
// links to the origin's address, or without one names the version and commit as text.
QString aboutThankYouPage();
QString aboutLicencePage();
QString aboutLicencePage(const SourceOrigin &origin);

#endif
