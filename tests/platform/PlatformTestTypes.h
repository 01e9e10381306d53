#pragma once

#include "DDiagram.h"
#include "MVCContainer.h"
#include "MVCModel.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Object kinds of the platform tests.
class TBase : public MVCModel {
    Q_OBJECT
public:
    explicit TBase(QObject* parent, char const* name = nullptr) : MVCModel(parent, name) {}
};

// No meta-object of its own: found and written as "TBase", as module classes are.
class TDerived : public TBase {
public:
    explicit TDerived(QObject* parent, char const* name = nullptr) : TBase(parent, name) {}
};

class TOther : public MVCModel {
    Q_OBJECT
public:
    explicit TOther(QObject* parent, char const* name = nullptr) : MVCModel(parent, name) {}
};

class TDiagram : public DDiagram {
    Q_OBJECT
public:
    explicit TDiagram(MVCContainer* container) : DDiagram(container) {}
};

// The objectName of each object (tests use it as a label), space separated.
inline QString labels(ModelList const& list)
{
    QStringList names;
    for (MVCModel const* m : list)
        names.append(m ? m->objectName() : QStringLiteral("null"));
    return names.join(QLatin1Char(' '));
}
