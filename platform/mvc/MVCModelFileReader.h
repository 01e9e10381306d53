#pragma once

#include "PMMVCExport.h"

#include <QByteArray>
#include <QDomDocument>
#include <QHash>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

#include <array>

// Reads a model file as a stream: the root element, the document element's
// attributes, then one small element per object below the document element,
// each built whole and handed out. Files that would take more than linear
// time are refused: a DTD that declares entities, nesting deeper than
// maxDepth, a start tag with more than maxAttributes attributes. Text that
// XML 1.0 cannot hold (an unpaired surrogate) is refused too. Every error
// reads "file:line:column: text".
class PMMVC_EXPORT MVCModelFileReader {
public:
    static int const maxDepth = 256;
    static int const maxAttributes = 10000;

    // source names the data in messages (the file name).
    MVCModelFileReader(QByteArray const& data, QString const& source);
    MVCModelFileReader(MVCModelFileReader const&) = delete;
    MVCModelFileReader& operator=(MVCModelFileReader const&) = delete;
    ~MVCModelFileReader();

    // The position in the file of an element handed out by a reader of this
    // thread that is still alive: the document element's, and those of the
    // object last handed out and all it holds.
    static bool findPosition(QDomElement const& element, int* line, int* column);

    // The first character of text that XML 1.0 cannot hold, or -1.
    static qsizetype indexOfInvalid(QStringView text);
    // "U+XXXX", the code unit as messages name it.
    static QString getCodePointText(QChar c);

    // Reads the whole file into data; false and error when it cannot be read.
    static bool doReadFile(QString const& fileName, QByteArray* data, QString* error);

    // The root element and the start of the document element.
    bool readStart();
    QString getModule() const { return stringModule; }
    QString getVersion() const { return stringVersion; }
    QString getDocumentTag() const { return stringDocumentTag; }
    int getDocumentLine() const { return nDocumentLine; }
    int getDocumentColumn() const { return nDocumentColumn; }
    // An element of the document's tag holding only its attributes.
    QDomElement getDocumentAttributes() const { return elementDocument; }

    // The next element below the document element with all it holds; false
    // at the end of the document element or on an error.
    bool readObject(QDomElement* element);
    // Reads on to the end of the file.
    bool readEnd();

    bool hasError() const { return !stringError.isEmpty(); }
    QString getError() const { return stringError; }
    // "file:line:column: text".
    QString getMessage(int line, int column, QString const& text) const;

private:
    bool fail(QString const& text);
    bool failAt(int line, int column, QString const& text);
    bool readToken();
    bool checkText(QStringView text, QString const& attribute, QString const& tag);
    QDomElement getStartElement();
    // A tag or attribute name, one string for each name met again.
    QString getName(QStringView name);
    bool doPreScan();

    QByteArray data;
    QString stringSource;
    QXmlStreamReader reader;
    QDomDocument scratch;
    QString stringError;
    QString stringModule;
    QString stringVersion;
    QString stringDocumentTag;
    int nDocumentLine = 0;
    int nDocumentColumn = 0;
    int nDepth = 0;
    bool bDocumentEnded = false;
    QDomElement elementDocument;
    // Positions by element node, outside the elements: an attribute more on
    // each element costs more than the rest of reading it.
    QHash<void const*, QPair<int, int>> hashPositions;
    std::array<QString, 256> arrayNames;
    // The reader made before this one in the same thread.
    MVCModelFileReader* pouter = nullptr;
};
