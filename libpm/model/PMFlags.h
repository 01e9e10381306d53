#pragma once

// The bit sets and codes of the model and its kinds. The values are those the
// model files store and the operations take (as int or unsigned int).
namespace PMFlags {

// The model's create options ("CreateFlags").
enum CreateOption : unsigned int {
    CreateCompactPrimaryKeys = 0x01,
    CreateCompactUniqueKeys = 0x02,
    CreateCompactForeignKeys = 0x04,
    CreateForeignKeysOutside = 0x08, // foreign keys outside the table definition
    CreateParseViews = 0x10,         // parse view definitions
    CreateKeyIndexes = 0x20,         // an index for each new primary or unique key
    CreateScriptRunning = 0x40,      // on while a script is generated
    CreateOptionsDefault = CreateForeignKeysOutside | CreateParseViews | CreateKeyIndexes,
};

// The model's column create options: which type arguments a script writes.
enum ColumnCreateOption : unsigned int {
    ColumnCreateLength = 0x01,
    ColumnCreatePrecision1 = 0x02,
    ColumnCreatePrecision2 = 0x04,
    ColumnCreateScale = 0x08,
    ColumnCreateArray = 0x10,
    ColumnCreateOptionsDefault =
        ColumnCreateLength | ColumnCreatePrecision1 | ColumnCreatePrecision2 | ColumnCreateScale,
};

// The model's display flags ("DisplayFlags"): what a column row shows.
enum DisplayFlag : int {
    DisplayDataTypes = 0x01,
    DisplayDomainNames = 0x02,
    DisplayTypeArguments = 0x04,
    DisplayDefaults = 0x08,
    DisplayMandatory = 0x10, // "NOT NULL"
    DisplayFlagsDefault = DisplayDataTypes | DisplayDomainNames | DisplayTypeArguments,
};

// Key kinds of the table operations (getNewKey, getKey, getColumnNames);
// getColumnNames combines them, and KeyAll (0) takes every column.
enum KeyKind : int {
    KeyAll = 0,
    KeyPrimary = 0x01,
    KeyUnique = 0x02,
    KeyForeign = 0x04,
};

// Key type codes of the key pages and the key's type change; not the kinds above.
enum KeyTypeCode : int {
    KeyTypePrimary = 1,
    KeyTypeUnique = 2,
    KeyTypeForeign = 3,
};

// The model diagram's draw modes; 0 to 7 belong to the diagram framework.
enum DrawMode : int {
    DrawFrameworkLast = 7,
    DrawTable = 8,
    DrawView = 9,
    DrawReference = 10,
    DrawTableDerived = 11,
    DrawInherit = 12,
};

// What a database offers, as a module declares it (getSupports*).
enum Feature : unsigned int {
    FeatureViews = 0x001,
    FeatureProcedures = 0x002,
    FeatureFunctions = 0x004,
    FeatureSequences = 0x008,
    FeatureTriggers = 0x010,
    FeatureDomains = 0x020,
    FeatureInheritance = 0x040,
    FeatureReferences = 0x080,
    FeatureComments = 0x100,
    // Grammar 1: everything but functions and triggers.
    FeaturesGrammar1 = FeatureViews | FeatureProcedures | FeatureSequences | FeatureDomains | FeatureInheritance |
                       FeatureReferences | FeatureComments,
};

} // namespace PMFlags
