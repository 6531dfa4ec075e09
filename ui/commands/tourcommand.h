#ifndef TOURCOMMAND_H
#define TOURCOMMAND_H

#include <QString>
#include <QUndoCommand>

class TourDocument;

// One change of the tour that can be taken back and done again, made through the
// document's calls so that views hear of an undo as they hear of the edit. It remembers the
// scene and node it touched, so that the window can show where a step happened when
// it is undone or redone.
class TourCommand : public QUndoCommand
{
public:
    TourCommand(TourDocument &document, const QString &sceneId, const QString &nodeId, const QString &text);

    QString sceneId() const { return m_sceneId; }
    QString nodeId() const { return m_nodeId; }

protected:
    TourDocument &document;

private:
    QString m_sceneId;
    QString m_nodeId;
};

#endif
