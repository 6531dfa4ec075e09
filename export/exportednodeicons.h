#ifndef EXPORTEDNODEICONS_H
#define EXPORTEDNODEICONS_H

#include "processing/resultcode.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class Node;
class Tour;

// The nodes' own icons in an exported tour. Every distinct picture is copied once
// into "icons/", named by the SHA-256 of its content, so nodes sharing a picture
// (under any file name) share one file, and a changed picture never hides behind a
// browser's cached copy of the old one. A file that cannot be used is named in
// problems(), and its nodes keep the built-in marker.
class ExportedNodeIcons
{
public:
    static constexpr int HashLength = 16;

    // Reads the icon file of every node a tour page shows, each file once.
    void collect(const Tour &tour);
    // "icons/<hash>.png" or ".svg" for the node's icon; empty when it has none or
    // its file cannot be used.
    QString nameFor(const Node &node) const;
    // What the page needs for the node's icon: "image", "size" in CSS pixels and
    // "label", the node's accessible name. Empty when the node shows its built-in
    // marker.
    QJsonObject pageEntry(const Tour &tour, const Node &node) const;
    // One line for each icon file that cannot be used.
    QStringList problems() const { return m_problems; }
    // Writes every picture into outputFolder/icons, replacing a link planted there.
    // WriteFailed, with *failure saying why on a full disk, when one cannot be written.
    ResultCode write(const QString &outputFolder, QString *failure = nullptr) const;

private:
    QHash<QString, QString> m_names; // icon path -> exported name ("" when unusable)
    QMap<QString, QByteArray> m_files; // exported name -> content
    QStringList m_problems;
};

#endif
