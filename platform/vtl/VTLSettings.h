#pragma once

#include "PMVTLExport.h"

#include <QBrush>
#include <QPen>
#include <QString>
#include <QVariant>

// The application's settings store. Keys are paths such as
// "/Vantorel/PM/Defaults/Table/"; the store is a QSettings of the
// organisation and application below, so tests can redirect it with
// QSettings::setPath.
class PMVTL_EXPORT VTLSettings {
public:
    static QString const organisation;
    static QString const application;

    // Drops the open store, so that a changed QSettings path takes effect.
    static void reset();

    static QVariant readEntry(QString const& key, QVariant const& def = QVariant());
    static int readNumEntry(QString const& key, int def);
    static void writeEntry(QString const& key, QVariant const& value);
    static void removeEntry(QString const& key);

    // A pen stored under key + "Line/..." (colour, width, style), or def.
    static QPen readLinePrefEntry(QString const& key, QPen const& def);
    static void writeLinePrefEntry(QString const& key, QPen const& pen);
    // A brush stored under key + "Fill/..." (colour, style), or def.
    static QBrush readFillPrefEntry(QString const& key, QBrush const& def);
    static void writeFillPrefEntry(QString const& key, QBrush const& brush);
};
