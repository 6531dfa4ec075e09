#ifndef ABOUTPAGES_H
#define ABOUTPAGES_H

#include <QString>

// The two pages of the About dialog as rich text, translated in its context. The
// licence page links to the manual and the read-me wherever they are installed.
QString aboutThankYouPage();
QString aboutLicencePage();

#endif
