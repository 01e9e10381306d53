#pragma once

#include "PMMVCExport.h"
#include "MVCModel.h"

// A folder of the object tree: an object whose only content is its caption.
class PMMVC_EXPORT MVCContainer : public MVCModel {
    Q_OBJECT

public:
    MVCContainer(QObject* parent, char const* caption);
    ~MVCContainer() override;

    QPixmap getIcon() const override;
};
