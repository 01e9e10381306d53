#pragma once

#include "PMDiagramExport.h"
#include "DDiagramEditor.h"
#include "MVCModelFile.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QProgressDialog>
#include <QRect>
#include <QSet>

class DObject;
class MVCContainer;
class QPainter;

// A diagram document: its objects are the DObject children, drawn in child
// order. Draw modes 0 to 7 are the framework's own shapes.
class PMDIAGRAM_EXPORT DDiagram : public MVCModelFile {
    Q_OBJECT

public:
    explicit DDiagram(MVCContainer* container);
    ~DDiagram() override;

    int getDrawMode() const { return nDrawMode; }
    void setDrawMode(int mode) { nDrawMode = mode; }
    // The object for a click in the current draw mode, or null.
    virtual MVCModel* getNewObject(QPoint const& point);
    MVCModel* getNewDText(QPoint const& point);
    MVCModel* getNewDTitle(QPoint const& point);
    MVCModel* getNewDLine(QPoint const& point);
    MVCModel* getNewDRectangle(QPoint const& point);
    MVCModel* getNewDEllipse(QPoint const& point);
    MVCModel* getNewDImage(QPoint const& point);
    MVCModel* getNewDArc(QPoint const& point);

    QString getAuthor() const { return stringAuthor; }
    void setAuthor(QString const& author) { stringAuthor = author; }
    QString getModelVersion() const { return stringModelVersion; }
    void setModelVersion(QString const& version) { stringModelVersion = version; }
    QDateTime getCreationDate() const { return dateCreation; }
    void setCreationDate(QDateTime const& date) { dateCreation = date; }
    QDateTime getModificationDate() const { return dateModification; }
    void setModificationDate(QDateTime const& date) { dateModification = date; }

    // Selection and visibility by class: exact name, or by inheritance.
    void doSelectByClassName(QString const& className);
    void doSelectByInherits(QString const& className);
    void doHideByInherits(QString const& className, bool hide);
    QList<DObject*> getObjects() const;

    // The progress dialog of a long save (not owned).
    QProgressDialog* getProgressDialog() const { return pprogress.data(); }
    void setProgressDialog(QProgressDialog* dialog) { pprogress = dialog; }
    void IncProgress();

    // Set while a program fills the document (reverse engineering, a
    // conversion), so that editors leave it alone.
    bool isBusy() const { return bBusy; }
    void setBusy(bool busy) { bBusy = busy; }

    DDiagramEditor* getDiagramEditor() const { return peditor.data(); }
    void setDiagramEditor(DDiagramEditor* editor) { peditor = editor; }
    DDiagramEditorCanvas* getEditorContainer() const;

    // Repaints the editor, if one is open.
    void update();
    // Paints every visible object.
    void doPaintObjects(QPainter* painter);
    // The rectangle that holds every visible object.
    QRect getObjectsRect() const;
    // The visible objects inside area (default: the objects' rectangle) on
    // white, scaled down when the area is too large for one image; null
    // without a GUI.
    QImage getPicture(QRect area = QRect());
    // The diagram's preview: its objects with a margin, scaled down to fit
    // previewWidth x previewHeight pixels (never enlarged); null for a
    // diagram without visible objects or without a GUI.
    static constexpr int previewWidth = 320;
    static constexpr int previewHeight = 240;
    QImage getPreview();

    // The document's XML.
    virtual bool doSave(QDomDocument* doc, QDomElement* element);
    bool doLoad(QDomElement* element) override;
    virtual bool doSaveObjects(QDomDocument* doc, QDomElement* element, bool selectedOnly);
    virtual bool doLoadObject(MVCModel** object, bool* reused, QDomElement* element, bool pasting);
    bool doDataClear() override;
    void doPreSave() override;
    virtual void doPostLoad();
    virtual void doUpgrade();
    using MVCModel::doPostLoad;
    using MVCModel::doSave;
    using MVCModel::doLoad;

    bool doLoadDocument(QDomElement* element, QString* error) override;
    // The same load in steps, for a reader that hands out the model element's
    // attributes, then one object element at a time.
    void doLoadDocumentBegin(QDomElement* element);
    void doLoadDocumentObject(QDomElement* element);
    // Renumbers repeated object ids, restores the glue, upgrades, post-loads.
    bool doLoadDocumentEnd(QString* error);
    bool doSaveDocument(QDomDocument* doc, QDomElement* root, QString* error) override;
    // Saves the selected objects with the objects they use (for copying).
    bool doSaveSelection(QDomDocument* doc, QDomElement* element);
    // Reads the children of container as pasted objects; answers them.
    ModelList doPaste(QDomElement* container);

    // Saving the objects that saved objects use, each once.
    bool getSaveUsed() const { return bSaveUsed; }
    void setSaveUsed(bool on) { bSaveUsed = on; }
    QDomElement& getSaveUsedElement() { return elementSaveUsed; }
    void setSaveUsedElement(QDomElement const& element) { elementSaveUsed = element; }
    // The objects written along in this save, in order, with a set beside
    // the list for the look-ups.
    ModelList const& getSaveUsedList() const { return listSaveUsed; }
    bool getSavedUsed(MVCModel* object) const { return setSavedAlong.contains(object); }
    void doAppendSaveUsed(MVCModel* object)
    {
        listSaveUsed.append(object);
        setSavedAlong.insert(object);
    }
    void doClearSaveUsed()
    {
        listSaveUsed.clear();
        setSavedAlong.clear();
    }
    // The objects made by the last paste.
    ModelList& getPastedObjects() { return listPasted; }

    // Prints the document's report; the diagram editor's print command
    // calls it. Nothing here.
    virtual void doPrintReport();

    using MVCModel::slotProperties;

public Q_SLOTS:
    void slotProperties();

Q_SIGNALS:
    void signalContentsChanged();
    // A long job's progress (a printed report): the number of steps, each
    // step done, the end.
    void signalInitializeProgress(int total);
    void signalUpdateProgress();
    void signalDoneProgress();

private:
    int nDrawMode = -1;
    QString stringAuthor;
    QString stringModelVersion;
    QDateTime dateCreation;
    QDateTime dateModification;
    QPointer<QProgressDialog> pprogress;
    QPointer<DDiagramEditor> peditor;
    bool bBusy = false;
    bool bSaveUsed = false;
    QDomElement elementSaveUsed;
    ModelList listSaveUsed;
    QSet<MVCModel*> setSavedAlong;
    ModelList listPasted;
    // Where each object read from the file starts, for load warnings.
    QHash<MVCModel*, QPair<int, int>> hashLoadPositions;
    void doRenumberRepeatedOIDs();
};
