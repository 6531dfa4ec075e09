#ifndef BIGTOURPROJECT_H
#define BIGTOURPROJECT_H

#include <QString>

// The big tour of the benchmark: `scenes` photo-like 2048x1024 JPEG panoramas, each
// its own file, and a project whose every scene holds ten hotspots of all kinds, the
// links leading on to other scenes with an arrival view.
namespace BigTourProject {

constexpr int PanoramaWidth = 2048;
constexpr int PanoramaHeight = 1024;
constexpr int NodesPerScene = 10;

// Writes the panoramas that are missing into `folder` and the project to
// `projectPath`; false when a file cannot be written.
bool write(const QString &folder, const QString &projectPath, int scenes);

} // namespace BigTourProject

#endif
