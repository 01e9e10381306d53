#pragma once

#include "PMMVCExport.h"
#include "MVCModel.h"

class QBuffer;
class QIODevice;
class QXmlStreamWriter;

// A document kept in a file of its own: the model file, whose root element
// records which module opens it and holds the document's element.
class PMMVC_EXPORT MVCModelFile : public MVCModel {
    Q_OBJECT

public:
    static QString const rootTag;      // "ModelFile"
    static QString const moduleAttribute;

    MVCModelFile(QObject* parent, char const* name);
    ~MVCModelFile() override;

    bool isModified() const { return bModified; }
    void setModified(bool modified);
    QString getFileName() const { return stringFileName; }
    void setFileName(QString const& fileName) { stringFileName = fileName; }
    bool getOpenWithEditor() const { return bOpenWithEditor; }
    void setOpenWithEditor(bool open) { bOpenWithEditor = open; }
    // Set once the document element has been read from a file.
    bool getLoadedFromFile() const { return bLoadedFromFile; }
    void setLoadedFromFile(bool loaded) { bLoadedFromFile = loaded; }
    // The module that opens the file (recorded in the root element).
    QString getModule() const { return stringModule; }
    void setModule(QString const& module) { stringModule = module; }

    // Writes the whole file atomically (a temporary file in the same folder,
    // flushed, renamed over the old one), each object's element as it is
    // made. On failure the old file is intact and error holds the reason.
    bool doSaveFile(QString const& fileName, QString* error);
    // Writes the model file to device; false and error when writing failed or
    // a text cannot be held by XML.
    bool doWriteFile(QIODevice* device, QString* error);


    // While doWriteFile runs: the start tag of element with its attributes,
    // the children saved under element so far (dropped once written), the
    // end tag. Without a file being written they do nothing and answer true.
    bool isWritingFile() const { return pwriter != nullptr; }
    bool doWriteStart(QDomElement const& element);
    bool doWriteSaved(QDomElement* element);
    bool doWriteEnd();

    // The position of an element in the file it was read from.
    static void setPosition(QDomElement& element, int line, int column);
    static bool getPosition(QDomElement const& element, int* line, int* column);

    // Parses a model file: on success doc holds it and module names the module
    // that opens it; otherwise error names the file, line and column.
    static bool doReadFile(QString const& fileName, QDomDocument* doc, QString* module, QString* error);
    // The document's element inside a parsed file.
    static QDomElement getDocumentElement(QDomDocument const& doc);

    // Builds the document from its element, replacing nothing on failure of
    // the caller's own object (callers load into a new document).
    virtual bool doLoadDocument(QDomElement* element, QString* error);
    // Appends the document's element under root; false when cancelled.
    virtual bool doSaveDocument(QDomDocument* doc, QDomElement* root, QString* error);

    // Problems met while reading the document; a load with any fails.
    void doReportLoadError(QString const& message) { listLoadErrors.append(message); }
    QStringList const& getLoadErrors() const { return listLoadErrors; }
    void clearLoadErrors()
    {
        listLoadErrors.clear();
        listLoadWarnings.clear();
    }
    // Problems met while reading that do not fail the load.
    void doReportLoadWarning(QString const& message) { listLoadWarnings.append(message); }
    QStringList const& getLoadWarnings() const { return listLoadWarnings; }

    // A fresh empty document of the same kind, for loading a file before it
    // replaces this one's content; null when the kind cannot make one.
    virtual MVCModelFile* getNewDocument();

public Q_SLOTS:
    // Loads the file into this document: it is read into a fresh document
    // first, and this one's content is replaced only when that succeeded.
    virtual bool slotOpen(QString const& fileName);

Q_SIGNALS:
    void signalModified(bool modified);

private:
    bool bModified = false;
    bool bOpenWithEditor = false;
    bool bLoadedFromFile = false;
    QString stringFileName;
    QString stringModule;
    QStringList listLoadErrors;
    QStringList listLoadWarnings;
    // Sends what the writer has put in its buffer on to the device, once it
    // holds a large block or when all is true; false when the device fails.
    bool doFlushWritten(bool all);

    QXmlStreamWriter* pwriter = nullptr;
    QBuffer* pwriteBuffer = nullptr;
    QIODevice* pwriteDevice = nullptr;
    bool bWriteDeviceFailed = false;
    QString stringWriteError;
};
