#pragma once

#include "PMExport.h"

#include <QList>
#include <QString>

#include <functional>

class MVCModel;
class QDomDocument;
class QDomElement;

// The links an object's element stores as "Uses" children ("Path", "Class",
// "Name"), held between reading the element and the model's post-load pass,
// when they become uses and used-by links on both sides.
class PM_EXPORT PMStoredLinks {
public:
    struct Link {
        QString path;
        QString className;
        QString name;
    };

    // A kind's own treatment of a found object: answers true when it took
    // the link itself, so that no uses and used-by pair is made.
    using Special = std::function<bool(MVCModel* used)>;

    // Stores child when it is a "Uses" element; answers whether it was.
    bool doLoadChild(QDomElement const& child);
    // Reads every child of element: the "Uses" ones are stored, the others
    // are reported as discarded under source.
    void doLoadChildren(QDomElement const& element, char const* source, int line);
    // Makes object's links: only to an object that is (or inherits) the
    // class the link names (a link without a class is taken by its path);
    // every link that cannot be made is reported once under source. Empties
    // the buffer.
    void doResolve(MVCModel* object, char const* source, int line, Special const& special = {});

    // Appends a "Uses" child per object that object uses, in list order.
    // While the model's diagram saves used objects, each used business rule
    // (or object of class alsoCarried) is saved once under its element.
    static void doSave(QDomDocument* doc, QDomElement* element, MVCModel* object, char const* alsoCarried = nullptr);

private:
    // Stores the link of one "Uses" element ("Path" defaults to "0").
    void doLoad(QDomElement const& uses);

    QList<Link> listLinks;
};
