/*
 * Reads and writes user preferences in one INI file through a single QSettings object that is
 * created on first use. Each access goes through normalised() and store(), and each write is
 * synced to the file at once. Pens and brushes are spread over several entries below one key, and
 * their Color entry decides whether a stored preference exists.
 */
#include "VTLSettings.h"

#include <QColor>
#include <QSettings>

#include <memory>

QString const VTLSettings::organisation = QStringLiteral("Vantorel");
QString const VTLSettings::application = QStringLiteral("PM");

namespace {

QString normalised(QString const& key)
{
    QString k = key;
    // Drops leading slashes, so "/A/B" and "A/B" name the same entry.
    while (k.startsWith(QLatin1Char('/')))
        k.remove(0, 1);
    return k;
}

std::unique_ptr<QSettings>& instance()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

QSettings& store()
{
    std::unique_ptr<QSettings>& settings = instance();
    if (!settings)
        settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                               VTLSettings::organisation, VTLSettings::application);
    return *settings;
}

} // namespace

void VTLSettings::reset()
{
    // Destroys the settings object; the next access creates a new one. A reference obtained from
    // store() must not be kept across this call.
    instance().reset();
}

QVariant VTLSettings::readEntry(QString const& key, QVariant const& def)
{
    return store().value(normalised(key), def);
}

int VTLSettings::readNumEntry(QString const& key, int def)
{
    bool ok = false;
    // No default is passed, so a missing key gives an invalid value, which fails to convert just
    // as text that is not a number does, and def is returned.
    int value = readEntry(key).toInt(&ok);
    return ok ? value : def;
}

void VTLSettings::writeEntry(QString const& key, QVariant const& value)
{
    QSettings& settings = store();
    settings.setValue(normalised(key), value);
    settings.sync();
}

void VTLSettings::removeEntry(QString const& key)
{
    QSettings& settings = store();
    settings.remove(normalised(key));
    settings.sync();
}

QPen VTLSettings::readLinePrefEntry(QString const& key, QPen const& def)
{
    QSettings& settings = store();
    // The suffix joins the key directly: "Grid" gives "GridLine/Color", while "Grid/" gives
    // "Grid/Line/Color".
    QString base = normalised(key) + QStringLiteral("Line/");
    if (!settings.contains(base + QStringLiteral("Color")))
        return def;
    // Starting from def, each part that is missing or invalid keeps the default's value.
    QPen pen = def;
    QColor colour(settings.value(base + QStringLiteral("Color")).toString());
    if (colour.isValid())
        pen.setColor(colour);
    bool ok = false;
    int width = settings.value(base + QStringLiteral("Width")).toInt(&ok);
    if (ok && width >= 0)
        pen.setWidth(width);
    int style = settings.value(base + QStringLiteral("Style")).toInt(&ok);
    // The range ends before the custom dash style, which would need a pattern that is not stored.
    if (ok && style >= Qt::NoPen && style <= Qt::DashDotDotLine)
        pen.setStyle(static_cast<Qt::PenStyle>(style));
    return pen;
}

void VTLSettings::writeLinePrefEntry(QString const& key, QPen const& pen)
{
    QSettings& settings = store();
    QString base = normalised(key) + QStringLiteral("Line/");
    // HexArgb keeps the transparency, which the plain colour name would lose.
    settings.setValue(base + QStringLiteral("Color"), pen.color().name(QColor::HexArgb));
    settings.setValue(base + QStringLiteral("Width"), pen.width());
    settings.setValue(base + QStringLiteral("Style"), static_cast<int>(pen.style()));
    settings.sync();
}

QBrush VTLSettings::readFillPrefEntry(QString const& key, QBrush const& def)
{
    QSettings& settings = store();
    QString base = normalised(key) + QStringLiteral("Fill/");
    if (!settings.contains(base + QStringLiteral("Color")))
        return def;
    QBrush brush = def;
    QColor colour(settings.value(base + QStringLiteral("Color")).toString());
    if (colour.isValid())
        brush.setColor(colour);
    bool ok = false;
    int style = settings.value(base + QStringLiteral("Style")).toInt(&ok);
    // Stops at the hatch patterns: gradient and texture brushes need data beyond a style number
    // and a colour.
    if (ok && style >= Qt::NoBrush && style <= Qt::DiagCrossPattern)
        brush.setStyle(static_cast<Qt::BrushStyle>(style));
    return brush;
}

void VTLSettings::writeFillPrefEntry(QString const& key, QBrush const& brush)
{
    QSettings& settings = store();
    QString base = normalised(key) + QStringLiteral("Fill/");
    settings.setValue(base + QStringLiteral("Color"), brush.color().name(QColor::HexArgb));
    settings.setValue(base + QStringLiteral("Style"), static_cast<int>(brush.style()));
    settings.sync();
}
