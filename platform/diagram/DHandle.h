#pragma once

#include "PMDiagramExport.h"
#include "MVCModel.h"

#include <QPoint>
#include <QPointer>

class DObject;
class DLine;

// A grip point of a diagram object. A line owns its begin and end handles,
// one bend handle per point between them and its text handle; a box owns one
// glue handle (type HandleGlue) per line end glued to it, and the two handles
// name each other as partners.
class PMDIAGRAM_EXPORT DHandle : public MVCModel {
    Q_OBJECT

public:
    enum HandleType { HandleBegin = 0, HandleEnd = 1, HandleGlue = 2, HandleResize = 3, HandleText = 4, HandleBend = 5 };

    DHandle(DObject* owner, int type, QPoint const& position);
    ~DHandle() override;

    int getHandleType() const { return nType; }
    QPoint getPosition() const { return point; }
    void setPosition(QPoint const& position) { point = position; }
    DObject* getOwner() const;

    // The handle glued to this one (a line handle for a glue handle and the
    // other way round), or null.
    DHandle* getPartner() const { return ppartner.data(); }
    // Pairs two handles both ways (null parts them).
    static void doPair(DHandle* glueHandle, DHandle* lineHandle);
    // For a glue handle: the partner's place on its line (0 begin, 1 end), or -1.
    int getPartnerPlace() const;
    // For a glue handle: the line that owns the partner.
    DLine* getPartnerLine() const;
    // For a line handle: the box it is glued to.
    DObject* connector() const;

private:
    int nType;
    QPoint point;
    QPointer<DHandle> ppartner;
};
