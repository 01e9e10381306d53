#pragma once

#include "PMExport.h"
#include "DDiagram.h"
#include "MVCContainer.h"
#include "PMFlags.h"
#include "PMObjectType.h"

#include <QMap>

#include <QStringList>

#include <list>

class PMDataType;
class PMDomain;
class PMFunction;
class PMInherit;
class PMProcedure;
class PMReference;
class PMRule;
class PMSequence;
class PMTableDerived;
class PMTableNormal;
class PMTrigger;
class PMView;
class PMReport;
class QPrinter;
class QTODBCConnection;

// The physical model document: one database design with its diagram of
// tables, views, reference and inheritance lines and its non-graphical
// objects. Abstract: a database module supplies the database type, the
// keywords and the factories of the kinds whose classes are abstract here.
class PM_EXPORT PMModel : public DDiagram {
    Q_OBJECT

public:
    class Private;

    explicit PMModel(MVCContainer* container);
    ~PMModel() override;

    // Plain accessors; none marks the model modified.
    virtual void setDatabaseName(QString const& name);
    virtual QString getDatabaseName();
    virtual void setDescription(QString const& description);
    virtual QString getDescription();
    virtual void setAnnotation(QString const& annotation);
    virtual QString getAnnotation();
    virtual void setScriptCreateComments(bool on);
    virtual bool getScriptCreateComments();
    virtual void setScriptCreateScriptComments(bool on);
    virtual bool getScriptCreateScriptComments();
    virtual void setCreateOption(unsigned int options);
    virtual void setCreateOption(bool on, unsigned int bits);
    virtual unsigned int& getCreateOption();
    virtual void setColumnCreateOption(unsigned int options);
    virtual unsigned int& getColumnCreateOption();
    virtual void setDisplayFlag(int bits);
    virtual void doClearDisplayFlag(int bits);
    virtual int getDisplayFlags();

    // Feature flags of the grammar, read from the model's feature set
    // (PMFlags::Feature bits): setGrammar sets it, a module declares its own.
    unsigned int getFeatures() const { return features; }
    virtual bool getSupportsViews();
    virtual bool getSupportsProcedures();
    virtual bool getSupportsFunctions();
    virtual bool getSupportsSequences();
    virtual bool getSupportsTriggers();
    virtual bool getSupportsDomains();
    virtual bool getSupportsInheritance();
    virtual bool getSupportsReferences();
    virtual bool getSupportsComments();

    virtual QString getDefaultSchema() const;
    virtual QString getAliasSequence();
    virtual QString getAliasDomain();

    QPixmap getIcon() const override;
    QWidget* getPropertiesWidget(QWidget* parent) override;
    bool doDataClear() override;

    // Folders of the object tree, made on first use.
    virtual MVCContainer* getFolderTables();
    virtual MVCContainer* getFolderViews();
    virtual MVCContainer* getFolderReferences();
    virtual MVCContainer* getFolderInheritances();
    virtual MVCContainer* getFolderDomains();
    virtual MVCContainer* getFolderProcedures();
    virtual MVCContainer* getFolderFunctions();
    virtual MVCContainer* getFolderRules();
    virtual MVCContainer* getFolderSequences();
    virtual MVCContainer* getFolderTriggers();

    // Object creation. A factory may answer null for a kind the database lacks.
    MVCModel* getNewObject(QPoint const& point) override;
    virtual PMTableNormal* getNewTable(QPoint const& point) = 0;
    virtual PMView* getNewView(QPoint const& point) = 0;
    virtual PMReference* getNewReference(QPoint const& point) = 0;
    virtual PMProcedure* getNewProcedure() = 0;
    virtual PMFunction* getNewFunction() = 0;
    virtual PMDomain* getNewDomain() = 0;
    virtual PMTableDerived* getNewTableDerived(QPoint const& point) = 0;
    virtual PMInherit* getNewInherit(QPoint const& point);
    virtual PMSequence* getNewSequence() = 0;
    virtual PMRule* getNewRule();
    virtual PMTrigger* getNewTrigger();

    virtual QString getDatabaseType() = 0;
    // The name as a quoted SQL identifier: in double quotes, each inner
    // double quote doubled. A database module quotes its own way.
    virtual QString getQuotedIdentifier(QString const& name) const;
    // Null-terminated keywords offered for column and domain defaults.
    virtual char const** getDefaultKeywords() = 0;

    // Grammar and data types.
    virtual void setGrammar(int grammar);
    virtual int getGrammar();
    // The records are read-only here, so that the look-up index stays true
    // to them; the database module fills and changes them through
    // getDataTypeList.
    virtual PMDataType const* getDataType(QString const& name);
    virtual QList<PMDataType const*> getDataTypes();
    virtual QString parseDataType(QString& syntax);
    virtual QStringList getDataTypesParsed();
    virtual PMDomain* getDomain(QString name, bool caseSensitive);
    // A domain was added, removed or renamed: the domain index is rebuilt on
    // the next look-up.
    void doDomainsChanged() { bDomainsIndexed = false; }
    virtual bool doSaveGrammar(QDomDocument* doc, QDomElement* element);
    virtual void doLoadGrammar(QDomElement* element);
    // The grammar's record list, for database modules that fill or change
    // it; the look-up index is rebuilt after each call.
    QList<PMDataType*>& getDataTypeList()
    {
        bDataTypesIndexed = false;
        return listDataTypes;
    }

    // Validation rule list.
    virtual void getValidations(MVCModel::enumValidationLevels level);
    virtual void setValidationPropertyValue(QString const& rule, QString const& severity);
    virtual QString getValidationPropertyValue(QString const& rule);
    virtual VTLProperty* getValidationProperty(QString const& rule);
    // Applies the element's severities (each through the setter); a rule no
    // class declares is kept aside, never live, and saved back as read; a
    // severity that is none of the levels' is reported and skipped.
    virtual void doLoadValidation(QDomElement* element);
    // The level's default severities, then those the file stored.
    void doApplyValidationLevel(MVCModel::enumValidationLevels level);
    // Appends the "Validation" element to element.
    virtual bool doSaveValidation(QDomDocument* doc, QDomElement* element);
    // The rule list itself, for the validation page that edits it.
    std::list<VTLProperty*>& getValidationList()
    {
        bValidationsIndexed = false;
        return listValidations;
    }
    // Deletes every rule of the list.
    void doClearValidations();
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    // Validates the model and every object in it with the current rules;
    // each finding goes out through its object's signalMessageValidate and
    // the model's signalMessageValidateAll.
    void doValidateAll();

    // The SQL script: the comment header, the drop part and the create part.
    // A part joins kind sections in a fixed order (a kind the grammar lacks
    // gets none); a section joins the texts of the model's direct children of
    // its kind whose include flag for that part is set, in child order, and
    // sends its progress through signalMessageGeneration.
    virtual QString getSQLHeader();
    QString getSQLDrop(bool forScript) override;
    QString getSQLCreate(bool forScript) override;
    virtual QString getSQLDropReferences(ModelList& list);
    virtual QString getSQLDropTables(ModelList& list);
    virtual QString getSQLDropTablesDerived(ModelList& list);
    virtual QString getSQLDropViews(ModelList& list);
    virtual QString getSQLDropSequences(ModelList& list);
    virtual QString getSQLDropProcedures(ModelList& list);
    virtual QString getSQLDropFunctions(ModelList& list);
    virtual QString getSQLDropTriggers(ModelList& list);
    virtual QString getSQLDropDomains(ModelList& list);
    virtual QString getSQLCreateDomains(ModelList& list);
    virtual QString getSQLCreateTables(ModelList& list);
    virtual QString getSQLCreateTablesDerived(ModelList& list);
    virtual QString getSQLCreateReferences(ModelList& list);
    virtual QString getSQLCreateViews(ModelList& list);
    virtual QString getSQLCreateSequences(ModelList& list);
    virtual QString getSQLCreateProcedures(ModelList& list);
    virtual QString getSQLCreateFunctions(ModelList& list);
    virtual QString getSQLCreateTriggers(ModelList& list);
    // The script once the objects' include flags and the options are set:
    // announces start and end on signalMessageGeneral, keeps the create
    // option CreateScriptRunning on meanwhile, and joins header, drop part
    // and create part. Never a null text.
    virtual QString getSQLScript();
    // Asks in a modal dialog which objects to drop and create and which
    // script options hold, then answers getSQLScript(). A null text after
    // Cancel, which changes nothing.
    virtual QString getSQL();

    // The HTML documentation. getExportDescription writes the summary, the
    // object list, the frame set and the style sheet into the export's
    // directory; each kind's operation answers one page per object (written
    // too unless textOnly), in the order of the model's query.
    virtual QString getExportDescription(MVCExportHTML* exporter);
    using DDiagram::getExportDescription;
    virtual QString getExportModelDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QString getExportObjectsList(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportTablesDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportInheritancesDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportViewsDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportProceduresDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportFunctionsDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportTriggersDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportSequencesDetails(MVCExportHTML* exporter, bool textOnly);
    virtual QStringList getExportDomainsDetails(MVCExportHTML* exporter, bool textOnly);
    // Writes the documentation into directory (made when missing); false
    // when a file could not be written (each failure is reported).
    virtual bool doExportHTML(QString const& directory);

    // The printed report on the printer: the documentation's pages in text
    // mode, printed as HTML. doPrintReport asks the editor canvas's print
    // set-up first; doPrintReport(printer) prints on the given printer and
    // answers false when printing cannot begin.
    void doPrintReport() override;
    virtual bool doPrintReport(QPrinter* printer);
    // Plain-text report sections for hosts that compose their own reports.
    virtual void doPrintModelDetails(PMReport* report);
    virtual void doPrintTableList(PMReport* report);
    virtual void doPrintViewList(PMReport* report);
    virtual void doPrintReferenceList(PMReport* report);
    virtual void doPrintTableDetails(PMReport* report);
    virtual void doPrintViewDetails(PMReport* report);

    // XML of the model element and its children.
    bool doSave(QDomDocument* doc, QDomElement* element) override;
    bool doLoad(QDomElement* element) override;
    bool doSaveObjects(QDomDocument* doc, QDomElement* element, bool selectedOnly) override;
    bool doLoadObject(MVCModel** object, bool* reused, QDomElement* element, bool pasting) override;
    virtual MVCModel* getModel(QDomElement* element);
    using DDiagram::getModel;
    void doPreSave() override;
    void doPostLoad() override;
    void doUpgrade() override;
    // A new empty model of the same module (for slotOpen), or null.
    MVCModelFile* getNewDocument() override;
    using DDiagram::doLoad;
    using DDiagram::doPostLoad;
    using DDiagram::doSave;

    Private* getPrivate() const { return d; }

    // Catalogue name readers: the names of one kind's objects in a live
    // database, qualified as catalogue, schema and name (N, S.N, C.S.N,
    // C..N), in catalogue order. The base reads tables, views and procedures
    // from the ODBC catalogue; a database module reads the other kinds.
    virtual QStringList getTableNames(QTODBCConnection* connection);
    virtual QStringList getViewNames(QTODBCConnection* connection);
    virtual QStringList getProcedureNames(QTODBCConnection* connection);
    virtual QStringList getFunctionNames(QTODBCConnection* connection);
    virtual QStringList getSequenceNames(QTODBCConnection* connection);
    virtual QStringList getTriggerNames(QTODBCConnection* connection);
    virtual QStringList getDomainNames(QTODBCConnection* connection);
    // The reader of a kind (0 to 6); the empty list for any other value.
    QStringList getNames(ObjectType kind, QTODBCConnection* connection);

    // Rebuilds the foreign keys of the named tables from the foreign-key
    // catalogue; the hook reads further properties of one key.
    virtual bool doLoadReferences(QTODBCConnection* connection, QStringList const& names);
    virtual bool doLoadReferencesOptions(QTODBCConnection* connection, PMReference* reference, QString& schema,
                                         QString& table, QString& parentSchema, QString& parentTable);

    // The chosen names by kind, read by the control thread while a run lasts.
    QMap<ObjectType, QStringList>* getObjectsListForReverse();
    // A run has started and its control thread has not yet ended.
    bool isReverseRunning() const;

public Q_SLOTS:
    // Asks for a directory and writes the HTML documentation into it.
    void slotExportHTML() override;
    // Reads the chosen objects of the live database of the model's project
    // (its Qt parent, an SQLConnection) in the background, after asking in a
    // dialog which objects to read. True when a run was started.
    bool slotReverseEngineer();
    // The same with the names chosen by the caller instead of the dialog,
    // for hosts without a window; a kind that is absent, or that the
    // database lacks, reads nothing.
    bool slotReverseEngineer(QMap<ObjectType, QStringList> const& chosen);
    bool cancel();

Q_SIGNALS:
    void signalMessageReverse(QString stringSeverity, QString stringMessage);
    void signalOutputReverseClear();
    void signalOutputReverseShow();
    void signalMessageGeneration(QString stringSeverity, QString stringMessage);
    void signalOutputGenerationClear();
    void signalOutputGenerationShow();
    void signalMessageImport(QString stringSeverity, QString stringMessage);
    // A reverse engineering has ended, completed or halted, and its control
    // thread with it; sent once per run.
    void signalReverseEngineerFinished(bool halted);

protected:
    // The events of a reverse engineering (types 1124 to 1132).
    void customEvent(QEvent* event) override;
    // A module's features replace those of the grammar.
    void setFeatures(unsigned int bits) { features = bits; }
    // A factory's new object (when there is one), listed under its folder of
    // the object tree.
    template <typename T>
    static T* doListUnder(T* object, MVCContainer* folder)
    {
        if (object)
            object->setListViewItem(folder->getListViewItem());
        return object;
    }

private:
    // Ends a run once its control thread has ended: joins the thread, and,
    // unless the run was halted, cleans up and reports "done"; then tells
    // signalReverseEngineerFinished.
    void doFinishRun();
    // One section of the script: the banner before the first object when
    // script comments are on, then each object's drop or create text; a
    // non-null message is sent first, and each object's name after it.
    QString getSQLSection(ModelList const& list, bool drop, QString const& title, QString const& message);
    MVCContainer* getFolder(MVCContainer*& folder, QString const& caption);
    void doApplyStoredValidations();

    int grammar = 0;
    QList<PMDataType*> listDataTypes;
    unsigned int features = 0;
    bool scriptCreateComments = false;
    bool scriptCreateScriptComments = true;
    unsigned int createOption = PMFlags::CreateOptionsDefault;
    unsigned int columnCreateOption = PMFlags::ColumnCreateOptionsDefault;
    int displayFlags = 0;
    QString description;
    QString annotation;
    QString databaseName;
    std::list<VTLProperty*> listValidations;
    // The rule texts and severities of the last "Validation" element read.
    QList<QPair<QString, QString>> listStoredValidations;
    // The rules by text (the first of equal texts), rebuilt after changes.
    QHash<QString, VTLProperty*> hashValidations;
    bool bValidationsIndexed = false;
    std::size_t nValidationsIndexed = 0;
    MVCContainer* pfolderTables = nullptr;
    MVCContainer* pfolderViews = nullptr;
    MVCContainer* pfolderProcedures = nullptr;
    MVCContainer* pfolderFunctions = nullptr;
    MVCContainer* pfolderTriggers = nullptr;
    MVCContainer* pfolderReferences = nullptr;
    MVCContainer* pfolderInheritances = nullptr;
    MVCContainer* pfolderDomains = nullptr;
    MVCContainer* pfolderRules = nullptr;
    MVCContainer* pfolderSequences = nullptr;
    Private* d = nullptr;
    // The data types by upper-case name (the first record of a name).
    QHash<QString, PMDataType const*> hashDataTypes;
    bool bDataTypesIndexed = false;
    qsizetype nDataTypesIndexed = 0;
    // The model's domains by lower-case name, in child order.
    QHash<QString, ModelList> hashDomains;
    bool bDomainsIndexed = false;
};
