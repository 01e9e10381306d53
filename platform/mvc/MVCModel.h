#pragma once

#include "PMMVCExport.h"

#include <QBrush>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QString>

#include <memory>

#include "VTLObjectPathItem.h"
#include "VTLProperty.h"

class MVCModel;
class MVCControllerListView;
class MVCControllerListViewItem;
class MVCEditor;
class MVCExportHTML;
class MVCModelFile;
class QWidget;

using ModelList = QList<MVCModel*>;

// Base of every object of a model: identity (object id, name, schema, code,
// comment), drawing attributes, script switches, uses and used-by links,
// object queries, the XML of the common fields and the validation signal.
//
// Children are indexed by object id and name, so that look-ups by path, by id
// and by name do not walk the model.
class PMMVC_EXPORT MVCModel : public QObject {
    Q_OBJECT

public:
    enum enumValidationLevels : int { ValidationLow = 0, ValidationMedium = 1, ValidationHigh = 2 };

    explicit MVCModel(QObject* parent, char const* name = nullptr);
    ~MVCModel() override;

    MVCModel(MVCModel const&) = delete;
    MVCModel& operator=(MVCModel const&) = delete;

    // The class name under which the object is written and found: the
    // meta-object's name (database modules add no meta-object of their own).
    QString getClassName() const;

    // Identity.
    int getOID() const { return nOID; }
    void setOID(int oid);
    // The next free object id among this object's children; true takes it.
    int getNextOID(bool take);
    // Sets the next free object id as read from a file; never below an id
    // that a child holds.
    void setNextOID(int next);

    QString getName() const { return stringName; }
    virtual void setName(QString const& name);
    QString getSchema() const { return stringSchema; }
    void setSchema(QString const& schema) { stringSchema = schema; }
    QString getCode() const { return stringCode; }
    void setCode(QString const& code);
    QString getComment() const { return stringComment; }
    void setComment(QString const& comment) { stringComment = comment; }
    // schema + "." + name, or the name alone.
    virtual QString getListViewItemText();

    bool selected() const { return bSelected; }
    void setSelected(bool selected) { bSelected = selected; }

    // Drawing attributes.
    QPen getPen() const { return penLine; }
    void setPen(QPen const& pen) { penLine = pen; }
    QPen getPenFont() const { return penFont; }
    void setPenFont(QPen const& pen) { penFont = pen; }
    QBrush& getBrush() { return brushFill; }
    void setBrush(QBrush const& brush) { brushFill = brush; }
    // The object's own font, modifiable in place.
    QFont& getFont() { return fontText; }
    void setFont(QFont const& font) { fontText = font; }
    int getAlign() const { return nAlign; }
    void setAlign(int align) { nAlign = align; }
    // Label mode of lines: 0 none, 1 name, 2 description, 3 expression.
    int getTextField() const { return nTextField; }
    void setTextField(int field) { nTextField = field; }

    // Whether the object's statements go into the create script.
    bool getIsCreateSQLCreate() const { return bCreateSQLCreate; }
    void setCreateSQLCreate(bool on) { bCreateSQLCreate = on; }
    bool getIsCreateSQLDrop() const { return bCreateSQLDrop; }
    void setCreateSQLDrop(bool on) { bCreateSQLDrop = on; }
    bool getIsCreateSQLCreateManual() const { return bCreateSQLCreateManual; }
    void setCreateSQLCreateManual(bool on) { bCreateSQLCreateManual = on; }
    bool getIsCreateSQLDropManual() const { return bCreateSQLDropManual; }
    void setCreateSQLDropManual(bool on) { bCreateSQLDropManual = on; }
    QString getCreateSQLCreateManual() const { return stringCreateManual; }
    void setCreateSQLCreateManualText(QString const& text) { stringCreateManual = text; }
    QString getCreateSQLDropManual() const { return stringDropManual; }
    void setCreateSQLDropManualText(QString const& text) { stringDropManual = text; }

    // Name of the syntax colouring scheme of the object's SQL editors.
    QString getHighlight() const { return stringHighlight; }
    void setHighlight(QString const& highlight) { stringHighlight = highlight; }

    // Queries. An empty or null text matches anything; a class matches by
    // inheritance; depth 1 is the children, -1 every level; results come in
    // child order (depth first). getUses answers the objects this one uses
    // and, beyond depth 1, those its descendants use, without repeats.
    MVCModel* getParent(char const* className) const;
    ModelList getModels(QString const& name, QString const& schema, QString const& className, int depth) const;
    ModelList getUses(QString const& name, QString const& schema, QString const& className, int depth) const;
    // The object at a path of object ids (or objects) from this one; depth is
    // the index of the path item that names this object's child.
    MVCModel* getModel(VTLObjectPathList const& path, unsigned int depth) const;
    // The first object below this one with the object id.
    MVCModel* getModel(int oid) const;
    // The direct child with the object id, or null.
    MVCModel* getChild(int oid) const;
    // The direct children named so (exact), in child order.
    ModelList getChildrenNamed(QString const& name) const;
    // Object ids from root (exclusive) down to this object, joined by ",".
    QString getPathString(MVCModel const* root) const;
    // The path of this object as object-id items from root (exclusive).
    VTLObjectPathList getPath(MVCModel const* root) const;
    // Another object of obj's duplicate kind at any depth below this one
    // with the same name or code, the first in child order (depth first); a
    // null flag pointer leaves that field out, the flags found are set.
    MVCModel* getDuplicate(MVCModel* obj, bool* nameFlag, bool* codeFlag) const;
    // The kind among which getDuplicate compares names and codes: the
    // object's class unless a kind groups several classes.
    virtual QMetaObject const* getDuplicateKind() const { return metaObject(); }
    // Deletes the objects below that match.
    void doModelDelete(QString const& name, QString const& schema, QString const& className);

    // Links; callers change both sides.
    virtual void doUsesAdd(MVCModel* used);
    virtual void doUsesRemove(MVCModel* used);
    void doUsedByAdd(MVCModel* user);
    void doUsedByRemove(MVCModel* user, bool alsoUses);
    // Lets every user react to a change of this object.
    void doUsedByApply();
    virtual void doUsesApply(MVCModel* used);
    ModelList const& getListUses() const { return listUses; }
    ModelList const& getListUsedBy() const { return listUsedBy; }

    // Object tree.
    MVCControllerListViewItem* getListViewItem() const { return plistViewItem; }
    // Lists the object under the given item (nothing without one).
    void setListViewItem(MVCControllerListViewItem* parentItem);
    virtual MVCControllerListViewItem* getListViewItem(MVCControllerListViewItem* parent);
    virtual MVCControllerListViewItem* getListViewItem(MVCControllerListView* view);
    // Called by a tree item that is being deleted (a folder's item takes its
    // children's items along).
    void doListViewItemDeleted(MVCControllerListViewItem* item);
    MVCEditor* getEditor() const { return peditor; }
    void setEditor(MVCEditor* editor) { peditor = editor; }

    // XML of the common fields. doSave appends an element named after the
    // class under parent and answers it.
    virtual QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly);
    virtual bool doLoad(QDomElement* element);
    // Copy the common fields to or from another object, identity included.
    virtual void doSave(MVCModel* other);
    virtual void doLoad(MVCModel* other);

    // Long texts in attributes: every character that an attribute cannot
    // carry exactly is escaped; size is the length of the plain text.
    static QString getEncoded(QString const& text, unsigned long* size);
    // The plain text; ok (when given) is false when the text is malformed or
    // its length differs from size, and the answer is then empty.
    static QString getDecoded(QString const& text, unsigned long size, bool* ok = nullptr);
    // The text with each well-formed escape decoded and the rest kept as it
    // stands, whatever its length.
    static QString getDecodedLeniently(QString const& text);

    // Warns that a long-text attribute does not match its size (the text is
    // then read as it stands).
    void doReportMalformed(QDomElement const* element, QString const& attribute);
    // "line L, column C: text" with the place element was read from (-1
    // when it has none), the form of the load messages that the document
    // service turns into "file:line:column: text".
    static QString getPlacedText(QDomElement const& element, QString const& text);

    // What a long text is read from.
    enum enumLongTextRead : int {
        LongTextWithSize = 0, // the text and its size attribute, both present
        LongTextSizeOnly,     // the size attribute; a missing text reads as empty
        LongTextOrPlain       // the size attribute, else the attribute as plain text (older files)
    };
    // Writes text encoded, with its length in attribute + "Size"; an empty
    // text writes nothing unless evenEmpty.
    static void setLongTextAttribute(QDomElement& element, QString const& attribute, QString const& text,
                                     bool evenEmpty = false);
    // Reads a long text into text and answers whether it did (text keeps its
    // value otherwise). A size that is not a number counts as 0; a text that
    // does not match its size is read leniently and reported with
    // doReportMalformed.
    bool getLongTextAttribute(QDomElement* element, QString const& attribute, QString* text,
                              enumLongTextRead read = LongTextWithSize);

    // A text kept in CDATA children of element (comments, definitions). A
    // "]]>" inside it is split across two sections; a text that CDATA would
    // change (carriage returns, characters XML cannot carry) goes into the
    // encoded attribute instead.
    static void setTextSections(QDomDocument* doc, QDomElement& element, QString const& text,
                                QString const& attribute);
    // Reads what setTextSections wrote: the encoded attribute, else every
    // CDATA and text child joined in document order. Answers whether a text
    // was found.
    bool getTextSections(QDomElement* element, QString const& attribute, QString* text);

    // Passes of the model around saving and loading.
    virtual void doPreSave();
    virtual void doPostLoad(bool pastedOnly);

    // Validation.
    static void doInitValidationProperty(VTLProperty* property, QString const& severity);
    // The severities a rule may have: "" (off), "Information", "Warning", "Error".
    static QStringList const& getValidationSeverities();
    virtual void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path);
    // Reports a finding of this object: signalMessageValidate here, and
    // signalMessageValidateAll on its document, so that a host takes every
    // finding of a model through one connection.
    void doMessageValidate(VTLObjectPathList const& path, QString const& severity, QString const& message);
    // The nearest MVCModelFile at or above this object, or null.
    MVCModelFile* getDocument() const;

    // Pixmap cache, shared by all objects. insertPixmapIntoCache takes the
    // pixmap; inserting a name again replaces the picture.
    static void insertPixmapIntoCache(QString const& name, QPixmap* pixmap);
    // Loads the resource into the cache unless the name is cached already.
    static void doCachePixmap(QString const& name, QString const& resource);
    static QPixmap getPixmapFromCache(QString const& name);
    virtual QPixmap getIcon() const;

    // Dialogs and messages.
    virtual QWidget* getPropertiesWidget(QWidget* parent);
    QWidget* getEditorParent() const;
    static void setEditorParent(QWidget* parent);
    static void doMessageBox(QWidget* parent, QString const& severity, QString const& title, QString const& text);

    // Defaults for the kinds that have no SQL or data of their own.
    virtual QString getSQLCreate(bool forScript);
    virtual QString getSQLDrop(bool forScript);
    virtual bool doDataClear();
    virtual void doUpdate();
    virtual QString getExportDescription(MVCExportHTML* exporter, bool textOnly);

public Q_SLOTS:
    // The documentation command of a document; nothing in the base.
    virtual void slotExportHTML();
    // Shows getPropertiesWidget and applies it when accepted.
    bool slotProperties(QWidget* parent);
    virtual void slotGoToView(VTLObjectPathList path, unsigned int depth);
    void slotDelete(bool confirm);

Q_SIGNALS:
    void signalMessageValidate(VTLObjectPathList path, QString const& severity, QString const& message);
    // Emitted by a document for each finding of an object in it, its own included.
    void signalMessageValidateAll(MVCModel* object, VTLObjectPathList path, QString const& severity,
                                  QString const& message);
    void signalMessageGeneral(QString const& severity, QString const& message);

protected:
    void childEvent(QChildEvent* event) override;

    ModelList listUses;
    ModelList listUsedBy;

private:
    void doIndexAdd(MVCModel* child);
    void doIndexRemove(MVCModel* child);
    void doIndexRename(MVCModel* child, QString const& oldName);
    void doIndexRenumber(MVCModel* child, int oldOID);
    void doIndexRecode(MVCModel* child, QString const& oldCode);
    // Keeps the next free object id above a child's id.
    void doNoteOID(int oid);
    // Builds the hashes once the children outgrow a scan.
    void doIndexHash();
    // Removes every link of the subtree that dies with this object.
    void doUnlinkAll();
    // Removes this object's own links on both sides.
    void doUnlinkOwn();
    // Children sharing a key, in child order.
    static ModelList inChildOrder(ModelList children);
    void collectModels(ModelList& result, QString const& name, QString const& schema, char const* className,
                       int depth) const;
    // The first two objects below of each name and kind and of each code and
    // kind, for getDuplicate on a larger subtree; made on demand, dropped
    // (here and above) when a name, a code or the objects below change.
    struct DuplicateIndex;
    DuplicateIndex const& getDuplicateIndex() const;
    void doDuplicatesChanged();

    int nOID = 0;
    int nNextOID = 1;
    // Position among the parent's children, for ordering hash look-ups.
    quint64 nChildSeq = 0;
    quint64 nNextChildSeq = 0;
    // When the object took its id among the parent's children: the first
    // to take an id is the one found by it.
    quint64 nOIDSeq = 0;
    quint64 nNextOIDSeq = 0;
    MVCControllerListViewItem* plistViewItem = nullptr;
    MVCEditor* peditor = nullptr;
    QString stringName;
    QString stringSchema;
    QString stringCode;
    QString stringComment;
    QPen penLine;
    QBrush brushFill;
    QPen penFont;
    QFont fontText;
    int nAlign = 0;
    int nTextField = 0;
    bool bCreateSQLCreate = true;
    bool bCreateSQLDrop = true;
    bool bCreateSQLCreateManual = false;
    bool bCreateSQLDropManual = false;
    QString stringCreateManual;
    QString stringDropManual;
    bool bSelected = false;
    bool bDestroying = false;
    // Set by a dying ancestor that has removed this object's links already.
    bool bUnlinked = false;
    QString stringHighlight;

    // Children by object id and name. A few children are scanned instead:
    // the hashes cost more than a kilobyte each, and most parents (tables,
    // folders) have a handful of children.
    static constexpr int smallIndexSize = 16;
    int nIndexedChildren = 0;
    bool bHashed = false;
    QMultiHash<int, MVCModel*> hashChildOID;
    QMultiHash<QString, MVCModel*> hashChildName;
    mutable std::unique_ptr<DuplicateIndex> pduplicates;
};

Q_DECLARE_METATYPE(VTLObjectPathList)
