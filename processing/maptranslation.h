#ifndef MAPTRANSLATION_H
#define MAPTRANSLATION_H

#include "app/resultcode.h"
#include "processing/mapentry.h"

#include <QDataStream>
#include <QFile>
#include <QObject>
#include <QString>

// Cached translation maps between cube faces and an equirectangular source of a
// given size. Two files per (W, H, S): the face map (front; right, back and left are
// derived by shifting) and the axis map (up; down is derived by mirroring).
class MapTranslation : public QObject
{
    Q_OBJECT
public:
    MapTranslation();
    ~MapTranslation() override;

    QString fileName(int face, int width, int height, int faceSize) const;
    bool exists(int width, int height, int faceSize) const;
    ResultCode build(int width, int height, int faceSize);

    ResultCode load(int face, int width, int height, int faceSize);
    ResultCode open(int face, int width, int height, int faceSize);
    const MapEntry &next();
    bool close();

    QString cacheFolder() const { return m_cacheFolder; }

signals:
    void progressUpdate(QString message);
    void percentUpdate(int percent);

public slots:
    void handleAbort();

private:
    // implementation members are up to the implementer
    bool m_abort = false;
    QString m_cacheFolder;
    friend class MapTranslationPrivate;
};

#endif
