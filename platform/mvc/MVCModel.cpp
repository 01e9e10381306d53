/*
 * Implements the base object of a tree built on QObject parenting. Each object indexes its
 * children by id and name, builds an index of duplicates below it on demand, and keeps two lists
 * of links: the objects it uses and the objects that use it. The setters for id, name and code
 * tell the parent, so these fields must change through them once the object has a parent. Saving
 * writes the fields to a DOM element, long texts in an escaped form with their size, and loading
 * reverses this. The pixmap cache and the editor parent are shared by the whole process.
 */
#include "MVCModel.h"

#include "Diagnostics.h"
#include "MVCControllerListViewItem.h"
#include "MVCGui.h"
#include "MVCModelFile.h"

#include <QChildEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

// Holds, per name and kind and per code and kind, the first two objects in depth-first order. Two
// are enough: if the object asked about is one of them, the other is its duplicate, and for a
// third object the first one serves.
struct MVCModel::DuplicateIndex {
    struct Pair {
        MVCModel* first = nullptr;
        MVCModel* second = nullptr;
    };
    using Key = std::pair<QString, QMetaObject const*>;
    QHash<Key, Pair> byName;
    QHash<Key, Pair> byCode;
};

namespace {

QHash<QString, QPixmap>& pixmapCache()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

// Held weakly, so the shared parent reads as null after its widget is destroyed.
QPointer<QWidget>& editorParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

// An empty name, an empty schema and a null class name each match everything; the class test
// accepts derived classes too.
bool matches(MVCModel const* object, QString const& name, QString const& schema, char const* className)
{
    if (!name.isEmpty() && object->getName() != name)
        return false;
    if (!schema.isEmpty() && object->getSchema() != schema)
        return false;
    return !className || object->inherits(className);
}

// Characters an XML attribute cannot carry exactly, and the escape itself.
bool needsEscape(QString const& text, qsizetype i)
{
    char16_t c = text.at(i).unicode();
    // Tab, line feed and carriage return fall under the range below 0x20: an XML parser would
    // otherwise normalise them in an attribute value.
    if (c == u'%' || c < 0x20 || c == 0x7f || c == 0xfffe || c == 0xffff)
        return true;
    // Surrogates are judged with their neighbour: a high one followed by a low one passes, as does
    // that low one, so only a lone half is escaped.
    if (QChar::isHighSurrogate(c))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (QChar::isLowSurrogate(c))
        return i == 0 || !QChar::isHighSurrogate(text.at(i - 1).unicode());
    return false;
}

int hexValue(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

MVCModel::MVCModel(QObject* parent, char const* name) : QObject(parent)
{
    if (name) {
        setObjectName(QString::fromUtf8(name));
        stringName = objectName();
    }
    // The name was set directly above, before the parent knew this child, so the index files it
    // under its final name at once.
    if (MVCModel* owner = qobject_cast<MVCModel*>(parent))
        owner->doIndexAdd(this);
}

MVCModel::~MVCModel()
{
    // The outermost object of a dying subtree unlinks all of it at once; its
    // descendants then only drop links made since.
    if (bUnlinked)
        doUnlinkOwn();
    else
        doUnlinkAll();

    // Children go first, while this object is still a whole MVCModel; a
    // child's destructor may delete siblings, so take them one at a time.
    bDestroying = true;
    while (!children().isEmpty())
        delete children().constFirst();

    // The item's destructor calls doListViewItemDeleted, which still works here because weak
    // pointers to this object are cleared only later, in the QObject destructor.
    delete plistViewItem;
    MVCModel* owner = qobject_cast<MVCModel*>(parent());
    // The index must be corrected here: when the QObject destructor sends its removal event, this
    // is no longer an MVCModel and childEvent would pass over it. An owner that is itself dying
    // needs no update.
    if (owner && !owner->bDestroying)
        owner->doIndexRemove(this);
}

void MVCModel::doUnlinkOwn()
{
    // Taken one at a time: a user's doUsesRemove may delete objects, which
    // then leave these lists themselves.
    while (!listUses.isEmpty()) {
        // Links may be listed more than once; taking one far entry per own entry keeps both sides
        // balanced. A link to itself sits in both lists, and each loop simply takes its own entry.
        MVCModel* used = listUses.takeFirst();
        if (used != this)
            used->listUsedBy.removeOne(this);
    }
    while (!listUsedBy.isEmpty()) {
        MVCModel* user = listUsedBy.takeFirst();
        if (user != this)
            user->doUsesRemove(this);
    }
}

void MVCModel::doUnlinkAll()
{
    ModelList subtree;
    for (QObject* child : children())
        if (MVCModel* m = qobject_cast<MVCModel*>(child))
            subtree.append(m);
    if (subtree.isEmpty()) {
        doUnlinkOwn();
        return;
    }

    // The whole subtree dies: links inside it are simply dropped, links that
    // leave it are removed on the far side. Descendants are marked so that
    // their own destructors do not walk it again.
    subtree.prepend(this);
    // The list grows while it is walked, which yields the subtree level by level; hence the index
    // instead of iterators, which an append could invalidate. Entry 0 is this object, whose
    // children are already in the list.
    for (qsizetype i = 1; i < subtree.size(); ++i) {
        MVCModel* m = subtree.at(i);
        m->bUnlinked = true;
        for (QObject* child : m->children())
            if (MVCModel* c = qobject_cast<MVCModel*>(child))
                subtree.append(c);
    }
    QSet<MVCModel const*> inside;
    inside.reserve(subtree.size());
    for (MVCModel const* m : std::as_const(subtree))
        inside.insert(m);
    // Users outside are told once the subtree's lists are empty: their
    // doUsesRemove may delete objects, inside the subtree or not.
    struct Outside {
        // Both ends are weak because an earlier doUsesRemove in the loop below may have deleted
        // either. The plain address is kept only for comparison.
        QPointer<MVCModel> user;
        QPointer<MVCModel> used;
        MVCModel* usedAddress;
    };
    std::vector<Outside> outside;
    for (MVCModel* m : std::as_const(subtree)) {
        for (MVCModel* used : std::as_const(m->listUses))
            if (!inside.contains(used))
                used->listUsedBy.removeOne(m);
        for (MVCModel* user : std::as_const(m->listUsedBy))
            if (!inside.contains(user))
                outside.push_back({user, m, m});
        m->listUses.clear();
        m->listUsedBy.clear();
    }
    for (Outside const& link : outside) {
        if (!link.user)
            continue;
        // If the used object died meanwhile, its lists were already empty and it could not tell
        // this user, so the stale entry is taken out by address without touching the dead object.
        if (link.used)
            link.user->doUsesRemove(link.used);
        else
            link.user->listUses.removeOne(link.usedAddress);
    }
}

QString MVCModel::getClassName() const
{
    return QString::fromLatin1(metaObject()->className());
}

// ---- identity --------------------------------------------------------------

void MVCModel::setOID(int oid)
{
    // Leaving early matters beyond speed: renumbering hands out a new nOIDSeq, which would move
    // the child behind others that share its id.
    if (oid == nOID)
        return;
    int old = nOID;
    nOID = oid;
    if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
        owner->doIndexRenumber(this, old);
}

int MVCModel::getNextOID(bool take)
{
    // The counter stops at the largest int instead of overflowing. Without take, the next id is
    // only looked at.
    int next = nNextOID;
    if (take && nNextOID < std::numeric_limits<int>::max())
        ++nNextOID;
    return next;
}

void MVCModel::setNextOID(int next)
{
    // The given value is only a lower bound, as the children's ids can push it up: with next 5 and
    // children 3 and 9 the counter ends at 10. Zero and negative values count as 1.
    nNextOID = next > 0 ? next : 1;
    for (QObject* child : children())
        if (MVCModel* model = qobject_cast<MVCModel*>(child))
            doNoteOID(model->nOID);
}

void MVCModel::doNoteOID(int oid)
{
    // Keeps the counter above the ids seen: at 5, id 9 moves it to 10 and id 3 leaves it. The
    // largest int is passed over because adding one would overflow.
    if (oid > 0 && oid >= nNextOID && oid < std::numeric_limits<int>::max())
        nNextOID = oid + 1;
}

void MVCModel::setName(QString const& name)
{
    if (name == stringName)
        return;
    // The parent's hash still files this child under the old name, so that key is kept for
    // removal. The field changes first because doIndexRename reads the new name from the child.
    QString old = stringName;
    stringName = name;
    if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
        owner->doIndexRename(this, old);
}

void MVCModel::setCode(QString const& code)
{
    if (code == stringCode)
        return;
    QString old = stringCode;
    stringCode = code;
    if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
        owner->doIndexRecode(this, old);
}

QString MVCModel::getListViewItemText()
{
    // Schema "dbo" and name "Customer" show as "dbo.Customer"; without a schema the name stands
    // alone.
    if (stringSchema.isEmpty())
        return stringName;
    return stringSchema + QLatin1Char('.') + stringName;
}

// ---- child index -------------------------------------------------------------

void MVCModel::doIndexAdd(MVCModel* child)
{
    doDuplicatesChanged();
    // Two rising numbers preserve order that a hash loses: nChildSeq tells when the child joined
    // this parent, nOIDSeq when it took its present id.
    child->nChildSeq = ++nNextChildSeq;
    child->nOIDSeq = ++nNextOIDSeq;
    ++nIndexedChildren;
    doNoteOID(child->nOID);
    // Small families are scanned and need no hash entries. Ids below 1 and empty names are left
    // out of the hashes, and the scans in getChild and getChildrenNamed ignore them as well.
    if (bHashed) {
        if (child->nOID > 0)
            hashChildOID.insert(child->nOID, child);
        if (!child->stringName.isEmpty())
            hashChildName.insert(child->stringName, child);
    } else if (nIndexedChildren > smallIndexSize) {
        // The new child is already in children() at this point, so building the hashes covers it
        // and a separate insert would enter it twice.
        doIndexHash();
    }
}

void MVCModel::doIndexHash()
{
    // The object id look-up answers the child that took its id first: the
    // hash's chain holds the latest first, so insert in the order taken.
    ModelList byOID;
    for (QObject* object : children()) {
        MVCModel* child = qobject_cast<MVCModel*>(object);
        if (!child)
            continue;
        if (child->nOID > 0)
            byOID.append(child);
        if (!child->stringName.isEmpty())
            hashChildName.insert(child->stringName, child);
    }
    std::sort(byOID.begin(), byOID.end(),
              [](MVCModel const* a, MVCModel const* b) { return a->nOIDSeq < b->nOIDSeq; });
    for (MVCModel* child : std::as_const(byOID))
        hashChildOID.insert(child->nOID, child);
    bHashed = true;
}

void MVCModel::doIndexRemove(MVCModel* child)
{
    doDuplicatesChanged();
    --nIndexedChildren;
    // Without hashes, only the count and the duplicates had to follow. Once built, the hashes stay
    // in use here even if the family shrinks below the limit again.
    if (!bHashed)
        return;
    if (child->nOID > 0)
        hashChildOID.remove(child->nOID, child);
    if (!child->stringName.isEmpty())
        hashChildName.remove(child->stringName, child);
}

void MVCModel::doIndexRename(MVCModel* child, QString const& oldName)
{
    doDuplicatesChanged();
    if (!bHashed)
        return;
    if (!oldName.isEmpty())
        hashChildName.remove(oldName, child);
    if (!child->stringName.isEmpty())
        hashChildName.insert(child->stringName, child);
}

void MVCModel::doIndexRenumber(MVCModel* child, int oldOID)
{
    // A renumbered child ranks last among those sharing the id: if A has 7 and B is changed to 7,
    // getChild(7) still answers A.
    child->nOIDSeq = ++nNextOIDSeq;
    doNoteOID(child->nOID);
    if (!bHashed)
        return;
    if (oldOID > 0)
        hashChildOID.remove(oldOID, child);
    if (child->nOID > 0)
        hashChildOID.insert(child->nOID, child);
}

void MVCModel::doIndexRecode(MVCModel*, QString const&)
{
    // Codes have no hash of their own, so only the duplicate indexes, which do contain codes, have
    // to be dropped.
    doDuplicatesChanged();
}

void MVCModel::childEvent(QChildEvent* event)
{
    // A child constructed here registers itself from its constructor (it is
    // not yet an MVCModel when ChildAdded arrives); this handles re-parenting
    // of whole objects.
    if (event->added()) {
        if (MVCModel* child = dynamic_cast<MVCModel*>(event->child()))
            doIndexAdd(child);
    } else if (event->removed()) {
        // Moving an object sends this to the old parent and the added event to the new one, so it
        // leaves one index and enters the other with fresh sequence numbers.
        if (MVCModel* child = dynamic_cast<MVCModel*>(event->child()))
            doIndexRemove(child);
    }
    QObject::childEvent(event);
}

// ---- queries -------------------------------------------------------------------

MVCModel* MVCModel::getParent(char const* className) const
{
    // Ancestors that are not models are stepped over. A null or empty class name accepts the
    // nearest model.
    for (QObject* p = parent(); p; p = p->parent()) {
        MVCModel* m = qobject_cast<MVCModel*>(p);
        if (m && (!className || !*className || m->inherits(className)))
            return m;
    }
    return nullptr;
}

void MVCModel::collectModels(ModelList& result, QString const& name, QString const& schema, char const* className,
                             int depth) const
{
    for (QObject* child : children()) {
        MVCModel* m = qobject_cast<MVCModel*>(child);
        if (!m)
            continue;
        if (matches(m, name, schema, className))
            result.append(m);
        // Depth 1 means direct children only, and a negative depth is passed on unchanged to mean
        // no limit. Each object is listed before its descendants.
        if (depth != 1)
            m->collectModels(result, name, schema, className, depth < 0 ? depth : depth - 1);
    }
}

ModelList MVCModel::getModels(QString const& name, QString const& schema, QString const& className, int depth) const
{
    ModelList result;
    // Zero must not reach collectModels: it differs from 1, so the walk would go on with -1, which
    // means no limit.
    if (depth == 0)
        return result;
    QByteArray cls = className.toLatin1();
    char const* clsName = className.isEmpty() ? nullptr : cls.constData();
    // Names among direct children go through the name index; matches then checks what the index
    // does not know, the schema and the class.
    if (depth == 1 && !name.isEmpty()) {
        for (MVCModel* m : getChildrenNamed(name))
            if (matches(m, name, schema, clsName))
                result.append(m);
        return result;
    }
    collectModels(result, name, schema, clsName, depth);
    return result;
}

ModelList MVCModel::getUses(QString const& name, QString const& schema, QString const& className, int depth) const
{
    ModelList result;
    QByteArray cls = className.toLatin1();
    char const* clsName = className.isEmpty() ? nullptr : cls.constData();
    // One object may be used several times or by several children, but is listed once, at its
    // first appearance.
    QSet<MVCModel const*> seen;
    for (MVCModel* used : listUses)
        if (matches(used, name, schema, clsName) && !seen.contains(used)) {
            seen.insert(used);
            result.append(used);
        }
    // Depth counts levels of children whose links are included, not chains of links. Both 0 and 1
    // stop at this object's own links, while a negative depth takes in the whole subtree.
    if (depth == 1 || depth == 0)
        return result;
    for (QObject* child : children()) {
        MVCModel* m = qobject_cast<MVCModel*>(child);
        if (!m)
            continue;
        for (MVCModel* used : m->getUses(name, schema, className, depth < 0 ? depth : depth - 1))
            if (!seen.contains(used)) {
                seen.insert(used);
                result.append(used);
            }
    }
    return result;
}

MVCModel* MVCModel::getChild(int oid) const
{
    if (bHashed) {
        // Values come latest insert first, so the last one took the id first. If A and then B took
        // id 7, the list is B, A and the answer is A.
        ModelList found = hashChildOID.values(oid);
        return found.isEmpty() ? nullptr : found.last();
    }
    if (oid <= 0)
        return nullptr;
    MVCModel* first = nullptr;
    for (QObject* object : children()) {
        MVCModel* child = qobject_cast<MVCModel*>(object);
        // The lowest nOIDSeq wins, so the scan gives the same answer as the hash, whatever the
        // order of the children.
        if (child && child->nOID == oid && (!first || child->nOIDSeq < first->nOIDSeq))
            first = child;
    }
    return first;
}

ModelList MVCModel::inChildOrder(ModelList children)
{
    // A hash returns equal keys latest first; sorting by nChildSeq restores the order in which the
    // children joined, so hashed and scanned look-ups agree.
    if (children.size() > 1)
        std::sort(children.begin(), children.end(),
                  [](MVCModel const* a, MVCModel const* b) { return a->nChildSeq < b->nChildSeq; });
    return children;
}

ModelList MVCModel::getChildrenNamed(QString const& name) const
{
    if (bHashed)
        return inChildOrder(hashChildName.values(name));
    ModelList found;
    if (name.isEmpty())
        return found;
    for (QObject* object : children()) {
        MVCModel* child = qobject_cast<MVCModel*>(object);
        if (child && child->stringName == name)
            found.append(child);
    }
    return inChildOrder(found);
}

MVCModel* MVCModel::getModel(VTLObjectPathList const& path, unsigned int depth) const
{
    // Each step starts from the object found before it. A step given as an object counts only if
    // that object is a direct child of the current one, and one failed step makes the whole path
    // fail.
    MVCModel const* current = this;
    for (qsizetype i = depth; i < path.size(); ++i) {
        VTLObjectPathItem const& item = path.at(i);
        MVCModel* next = nullptr;
        if (item.getType() == VTLObjectPathItem::TypeObject) {
            next = qobject_cast<MVCModel*>(item.getObject());
            if (next && next->parent() != current)
                next = nullptr;
        } else if (item.getType() == VTLObjectPathItem::TypeOID) {
            next = current->getChild(item.getOID());
        }
        if (!next)
            return nullptr;
        current = next;
    }
    // No step was taken when depth is at or past the end of the path; that answers null rather
    // than this object.
    return current == this ? nullptr : const_cast<MVCModel*>(current);
}

MVCModel* MVCModel::getModel(int oid) const
{
    // Ids are handed out per parent, so the same id can occur at several levels. Direct children
    // are tried before deeper ones, then each child's subtree in turn.
    if (MVCModel* child = getChild(oid))
        return child;
    for (QObject* child : children())
        if (MVCModel* m = qobject_cast<MVCModel*>(child))
            if (MVCModel* found = m->getModel(oid))
                return found;
    return nullptr;
}

VTLObjectPathList MVCModel::getPath(MVCModel const* root) const
{
    VTLObjectPathList path;
    // Walks upwards and prepends, so the path reads from the top down. The root itself is left
    // out, and without one the path starts at the topmost model reached.
    for (MVCModel const* m = this; m && m != root; m = qobject_cast<MVCModel*>(m->parent()))
        path.prepend(VTLObjectPathItem(VTLObjectPathItem::TypeOID, m->getOID()));
    return path;
}

QString MVCModel::getPathString(MVCModel const* root) const
{
    // An object with id 2 below one with id 5, itself directly below root, gives "5,2".
    QStringList ids;
    for (VTLObjectPathItem const& item : getPath(root))
        ids.append(QString::number(item.getOID()));
    return ids.join(QLatin1Char(','));
}

void MVCModel::doDuplicatesChanged()
{
    // Each index covers a whole subtree, so a change here also outdates those of all ancestors.
    for (QObject* o = this; o; o = o->parent())
        if (MVCModel* m = qobject_cast<MVCModel*>(o))
            m->pduplicates.reset();
}

namespace {

// Calls visit for every object below root in child order (depth first)
// until it answers false; answers whether the walk ran to the end.
template <typename Visit>
bool forEachBelow(MVCModel const* root, Visit const& visit)
{
    // An explicit stack of child lists and next positions replaces recursion. It points at the
    // live lists, so visit must not add, remove or delete objects during the walk.
    std::vector<std::pair<QObjectList const*, qsizetype>> stack;
    stack.emplace_back(&root->children(), 0);
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.second >= top.first->size()) {
            stack.pop_back();
            continue;
        }
        // The position moves on before a child list is pushed, since growing the vector can
        // invalidate the reference to the top entry.
        MVCModel* m = qobject_cast<MVCModel*>(top.first->at(top.second++));
        if (!m)
            continue;
        if (!visit(m))
            return false;
        if (!m->children().isEmpty())
            stack.emplace_back(&m->children(), 0);
    }
    return true;
}

} // namespace

MVCModel::DuplicateIndex const& MVCModel::getDuplicateIndex() const
{
    if (pduplicates)
        return *pduplicates;
    // Built on first request and kept until doDuplicatesChanged drops it. The returned reference
    // therefore must not be held across a change of names, codes or children.
    pduplicates = std::make_unique<DuplicateIndex>();
    auto note = [](QHash<DuplicateIndex::Key, DuplicateIndex::Pair>& hash, QString const& key, MVCModel* m) {
        DuplicateIndex::Pair& pair = hash[DuplicateIndex::Key(key, m->getDuplicateKind())];
        if (!pair.first)
            pair.first = m;
        else if (!pair.second)
            pair.second = m;
    };
    forEachBelow(this, [&](MVCModel* m) {
        note(pduplicates->byName, m->stringName, m);
        note(pduplicates->byCode, m->stringCode, m);
        return true;
    });
    return *pduplicates;
}

MVCModel* MVCModel::getDuplicate(MVCModel* obj, bool* nameFlag, bool* codeFlag) const
{
    // The flags are both request and answer: a null pointer skips that check, and a hit sets the
    // flag to true. A miss leaves it as it was, so the caller has to clear it beforehand.
    if (!obj)
        return nullptr;
    MVCModel* byName = nullptr;
    MVCModel* byCode = nullptr;
    QMetaObject const* const kind = obj->getDuplicateKind();
    // A small subtree is scanned; a larger one is looked up in its index.
    int budget = 4 * smallIndexSize;
    // The scan gives up after 4 * smallIndexSize objects, leaving scanned false. An index that
    // already exists is used directly.
    bool const scanned = pduplicates == nullptr && forEachBelow(this, [&](MVCModel* m) {
        if (--budget < 0)
            return false;
        if (m == obj || m->getDuplicateKind() != kind)
            return true;
        if (nameFlag && !byName && m->stringName == obj->stringName)
            byName = m;
        if (codeFlag && !byCode && m->stringCode == obj->stringCode)
            byCode = m;
        return true;
    });
    if (!scanned) {
        // An aborted scan may have found something already; this is dropped and the index answers
        // for the whole subtree.
        byName = nullptr;
        byCode = nullptr;
        DuplicateIndex const& index = getDuplicateIndex();
        auto other = [&](QHash<DuplicateIndex::Key, DuplicateIndex::Pair> const& hash, QString const& key) {
            DuplicateIndex::Pair const pair = hash.value(DuplicateIndex::Key(key, kind));
            // With A, B and C alike in that order, asking about A gives B, and asking about B or C
            // gives A.
            return pair.first != obj ? pair.first : pair.second;
        };
        if (nameFlag)
            byName = other(index.byName, obj->getName());
        if (codeFlag)
            byCode = other(index.byCode, obj->getCode());
    }
    if (byName)
        *nameFlag = true;
    if (byCode)
        *codeFlag = true;
    // When name and code clash with different objects, both flags are set but the one with the
    // same name is returned.
    return byName ? byName : byCode;
}

void MVCModel::doModelDelete(QString const& name, QString const& schema, QString const& className)
{
    // The matches are collected first because each delete changes the list of children. Empty
    // arguments match everything, so three of them delete all direct model children.
    const ModelList doomed = getModels(name, schema, className, 1);
    for (MVCModel* m : doomed)
        delete m;
}

// ---- links -----------------------------------------------------------------------

void MVCModel::doUsesAdd(MVCModel* used)
{
    // A link has two halves: this one on the user and doUsedByAdd on the used object. Destructors
    // reach the far side only through these lists, so a missing half would leave a dangling
    // pointer there.
    if (used)
        listUses.append(used);
}

void MVCModel::doUsesRemove(MVCModel* used)
{
    listUses.removeOne(used);
}

void MVCModel::doUsedByAdd(MVCModel* user)
{
    if (user)
        listUsedBy.append(user);
}

void MVCModel::doUsedByRemove(MVCModel* user, bool alsoUses)
{
    listUsedBy.removeOne(user);
    // With alsoUses the user's half of the link goes too; otherwise the caller has to remove it.
    if (alsoUses && user)
        user->doUsesRemove(this);
}

void MVCModel::doUsedByApply()
{
    // Walks a copy, so a doUsesApply that changes listUsedBy does not disturb the loop.
    const ModelList users = listUsedBy;
    for (MVCModel* user : users)
        user->doUsesApply(this);
}

void MVCModel::doUsesApply(MVCModel*) {}

// ---- tree --------------------------------------------------------------------------

void MVCModel::setListViewItem(MVCControllerListViewItem* parentItem)
{
    if (!parentItem)
        return;
    // The old item's destructor reports back through doListViewItemDeleted, so it has to go before
    // the new pointer is stored.
    delete plistViewItem;
    plistViewItem = getListViewItem(parentItem);
}

void MVCModel::doListViewItemDeleted(MVCControllerListViewItem* item)
{
    // Items that were made but never remembered here also report their end; they must not clear
    // the pointer to the current one.
    if (plistViewItem == item)
        plistViewItem = nullptr;
}

// Only makes the item; setListViewItem is what remembers it. The overload for a view does both.
MVCControllerListViewItem* MVCModel::getListViewItem(MVCControllerListViewItem* parent)
{
    return new MVCControllerListViewItem(this, parent);
}

MVCControllerListViewItem* MVCModel::getListViewItem(MVCControllerListView* view)
{
    if (!view)
        return nullptr;
    delete plistViewItem;
    plistViewItem = new MVCControllerListViewItem(this, view);
    return plistViewItem;
}

// ---- XML ----------------------------------------------------------------------------

QDomElement MVCModel::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = doc->createElement(getClassName());
    element.setAttribute(QStringLiteral("OID"), nOID);
    if (!stringName.isEmpty())
        element.setAttribute(QStringLiteral("Name"), stringName);
    if (!stringSchema.isEmpty())
        element.setAttribute(QStringLiteral("Schema"), stringSchema);
    if (!stringCode.isEmpty())
        element.setAttribute(QStringLiteral("Code"), stringCode);
    setLongTextAttribute(element, QStringLiteral("Comment"), stringComment);
    // The four flags are written only when they differ from what doLoad assumes for a missing
    // attribute: included in create and drop, and not manual.
    if (!bCreateSQLCreate)
        element.setAttribute(QStringLiteral("ExcludeCreate"), QStringLiteral("1"));
    if (!bCreateSQLDrop)
        element.setAttribute(QStringLiteral("ExcludeDrop"), QStringLiteral("1"));
    if (bCreateSQLCreateManual)
        element.setAttribute(QStringLiteral("CreateManual"), QStringLiteral("1"));
    if (bCreateSQLDropManual)
        element.setAttribute(QStringLiteral("DropManual"), QStringLiteral("1"));
    setLongTextAttribute(element, QStringLiteral("CreateManualText"), stringCreateManual);
    setLongTextAttribute(element, QStringLiteral("DropManualText"), stringDropManual);
    if (parent)
        parent->appendChild(element);
    return element;
}

void MVCModel::doReportMalformed(QDomElement const* element, QString const& attribute)
{
    QString const message =
        getPlacedText(*element, QStringLiteral("attribute %1 of <%2> does not match its size (%3), read as it stands")
                                    .arg(attribute, element->tagName(),
                                         element->attribute(attribute + QStringLiteral("Size"))));
    // Said once: the document reports its load warnings; only an object outside
    // one reports on the channel.
    if (MVCModelFile* document = getDocument())
        document->doReportLoadWarning(message);
    else
        Diagnostics::report(Diagnostics::Severity::Warning, "MVCModel", __LINE__, message);
}

QString MVCModel::getPlacedText(QDomElement const& element, QString const& text)
{
    int line = -1;
    int column = -1;
    MVCModelFile::getPosition(element, &line, &column);
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(text);
}

void MVCModel::setLongTextAttribute(QDomElement& element, QString const& attribute, QString const& text,
                                    bool evenEmpty)
{
    // An empty text normally leaves no trace. With evenEmpty it is written with size 0, so that
    // reading can tell it from a missing one.
    if (text.isEmpty() && !evenEmpty)
        return;
    unsigned long size = 0;
    // The size counts UTF-16 units before escaping: "50%" is stored as "50%0025" with size 3.
    element.setAttribute(attribute, getEncoded(text, &size));
    element.setAttribute(attribute + QStringLiteral("Size"), QString::number(size));
}

bool MVCModel::getLongTextAttribute(QDomElement* element, QString const& attribute, QString* text,
                                    enumLongTextRead read)
{
    // The size attribute's name, built on the stack: this runs for every
    // long text of every object read.
    char16_t name[64];
    qsizetype const length = attribute.size() + 4;
    QString sizeAttribute;
    if (length <= qsizetype(std::size(name))) {
        std::copy_n(reinterpret_cast<char16_t const*>(attribute.constData()), attribute.size(), name);
        std::copy_n(u"Size", 4, name + attribute.size());
        // The string borrows the stack buffer without copying, so it must not be kept beyond this
        // call.
        sizeAttribute = QString::fromRawData(reinterpret_cast<QChar const*>(name), length);
    } else {
        sizeAttribute = attribute + QStringLiteral("Size");
    }
    QDomAttr const sizeNode = element->attributeNode(sizeAttribute);
    // Without a size, only LongTextOrPlain takes the attribute as it stands, and a missing one
    // then gives an empty text. In the other modes false leaves *text untouched.
    if (sizeNode.isNull()) {
        if (read != LongTextOrPlain)
            return false;
        *text = element->attribute(attribute);
        return true;
    }
    QDomAttr const textNode = element->attributeNode(attribute);
    if (read == LongTextWithSize && textNode.isNull())
        return false;
    bool decoded = false;
    QString const raw = textNode.value();
    *text = getDecoded(raw, sizeNode.value().toULong(), &decoded);
    // A text that fails the strict decoding is still delivered as far as it can be read, and the
    // answer stays true; only the report tells of the mismatch.
    if (!decoded) {
        *text = getDecodedLeniently(raw);
        doReportMalformed(element, attribute);
    }
    return true;
}

bool MVCModel::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // Id, name and code go through their setters so that the parent's indexes follow. A missing id
    // reads as 0, which doPreSave later replaces if there is a parent model.
    setOID(element->attribute(QStringLiteral("OID")).toInt());
    setName(element->attribute(QStringLiteral("Name")));
    stringSchema = element->attribute(QStringLiteral("Schema"));
    setCode(element->attribute(QStringLiteral("Code")));
    getLongTextAttribute(element, QStringLiteral("Comment"), &stringComment, LongTextOrPlain);
    bCreateSQLCreate = element->attribute(QStringLiteral("ExcludeCreate")) != QLatin1String("1");
    bCreateSQLDrop = element->attribute(QStringLiteral("ExcludeDrop")) != QLatin1String("1");
    bCreateSQLCreateManual = element->attribute(QStringLiteral("CreateManual")) == QLatin1String("1");
    bCreateSQLDropManual = element->attribute(QStringLiteral("DropManual")) == QLatin1String("1");
    getLongTextAttribute(element, QStringLiteral("CreateManualText"), &stringCreateManual, LongTextOrPlain);
    getLongTextAttribute(element, QStringLiteral("DropManualText"), &stringDropManual, LongTextOrPlain);
    return true;
}

void MVCModel::doSave(MVCModel* other)
{
    if (other)
        other->doLoad(this);
}

void MVCModel::doLoad(MVCModel* other)
{
    if (!other || other == this)
        return;
    // Copies the object's own values, not its children or links. The id comes along too, so a copy
    // under the same parent shares it, and getChild answers the one that took it first.
    setOID(other->nOID);
    setName(other->stringName);
    stringSchema = other->stringSchema;
    setCode(other->stringCode);
    stringComment = other->stringComment;
    penLine = other->penLine;
    brushFill = other->brushFill;
    penFont = other->penFont;
    fontText = other->fontText;
    nAlign = other->nAlign;
    nTextField = other->nTextField;
    bCreateSQLCreate = other->bCreateSQLCreate;
    bCreateSQLDrop = other->bCreateSQLDrop;
    bCreateSQLCreateManual = other->bCreateSQLCreateManual;
    bCreateSQLDropManual = other->bCreateSQLDropManual;
    stringCreateManual = other->stringCreateManual;
    stringDropManual = other->stringDropManual;
}

QString MVCModel::getEncoded(QString const& text, unsigned long* size)
{
    if (size)
        *size = static_cast<unsigned long>(text.size());
    QString encoded;
    encoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In "%%1" the first percent sign is literal and "%1" is the placeholder, so a line feed
        // becomes "%000a". The width is fixed at four digits, which lets the decoder do without an
        // end mark.
        if (needsEscape(text, i))
            encoded += QStringLiteral("%%1").arg(text.at(i).unicode(), 4, 16, QLatin1Char('0'));
        else
            encoded += text.at(i);
    }
    return encoded;
}

QString MVCModel::getDecoded(QString const& text, unsigned long size, bool* ok)
{
    QString decoded;
    decoded.reserve(text.size());
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            decoded += c;
            continue;
        }
        int value = 0;
        // The last digit sits at i + 4 and must lie inside the text: "%000a" has length 5, so an
        // escape at 0 just fits.
        if (i + 4 >= text.size()) {
            good = false;
            break;
        }
        for (int k = 1; k <= 4; ++k) {
            int digit = hexValue(text.at(i + k));
            if (digit < 0) {
                good = false;
                break;
            }
            value = value * 16 + digit;
        }
        // The break above leaves only the digit loop; this one ends the decoding.
        if (!good)
            break;
        decoded += QChar(static_cast<char16_t>(value));
        i += 4;
    }
    if (good && static_cast<unsigned long>(decoded.size()) != size)
        good = false;
    if (ok)
        *ok = good;
    // A failure also gives an empty string, so only ok tells it from a text that is really empty.
    return good ? decoded : QString();
}

QString MVCModel::getDecodedLeniently(QString const& text)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar const c = text.at(i);
        int value = 0;
        // A percent sign without four hex digits after it is kept as text: "50% off" stays as it
        // is, while "50%0025" becomes "50%". The size is not checked.
        bool escape = c == QLatin1Char('%') && i + 4 < text.size();
        for (int k = 1; escape && k <= 4; ++k) {
            int const digit = hexValue(text.at(i + k));
            escape = digit >= 0;
            value = value * 16 + digit;
        }
        if (escape) {
            decoded += QChar(static_cast<char16_t>(value));
            i += 4;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

namespace {

// Whether CDATA sections carry the text unchanged.
bool isCDATASafe(QString const& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t const c = text.at(i).unicode();
        // These need an escape in an attribute but pass through a CDATA section unchanged.
        if (c == u'\t' || c == u'\n' || c == u'%' || c == 0x7f)
            continue;
        // A carriage return comes back as a line feed; the rest XML cannot hold.
        if (needsEscape(text, i))
            return false;
    }
    return true;
}

} // namespace

void MVCModel::setTextSections(QDomDocument* doc, QDomElement& element, QString const& text,
                               QString const& attribute)
{
    if (text.isEmpty())
        return;
    if (!isCDATASafe(text)) {
        // Falls back to the escaped attribute, which getTextSections tries first when reading.
        setLongTextAttribute(element, attribute, text);
        return;
    }
    // "]]>" ends a section: the "]]" closes one, the ">" opens the next.
    qsizetype from = 0;
    for (qsizetype end = text.indexOf(QLatin1String("]]>")); end >= 0;
         end = text.indexOf(QLatin1String("]]>"), end + 1)) {
        // For "a]]>b" the match is at 1: this section gets "a]]", from becomes 3, and the last
        // section gets ">b". Joined, they give the text back.
        element.appendChild(doc->createCDATASection(text.mid(from, end + 2 - from)));
        from = end + 2;
    }
    element.appendChild(doc->createCDATASection(text.mid(from)));
}

bool MVCModel::getTextSections(QDomElement* element, QString const& attribute, QString* text)
{
    if (getLongTextAttribute(element, attribute, text))
        return true;
    QString joined;
    bool found = false;
    // Joins the sections in document order, undoing the split made on writing. If no text node is
    // found either, false leaves *text untouched.
    for (QDomNode child = element->firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isCDATASection() || child.isText()) {
            joined += child.nodeValue();
            found = true;
        }
    }
    if (found)
        *text = joined;
    return found;
}

// ---- passes and validation --------------------------------------------------------

void MVCModel::doPreSave()
{
    // Only objects without a valid id get one, so existing ids stay stable across saves. An object
    // without a parent model keeps what it has.
    if (nOID < 1)
        if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
            setOID(owner->getNextOID(true));
}

void MVCModel::doPostLoad(bool) {}

QStringList const& MVCModel::getValidationSeverities()
{
    static QStringList const severities{QString(), QStringLiteral("Information"), QStringLiteral("Warning"),
                                        QStringLiteral("Error")};
    return severities;
}

void MVCModel::doInitValidationProperty(VTLProperty* property, QString const& severity)
{
    if (!property)
        return;
    property->setChoices(getValidationSeverities());
    property->setValue(severity);
}

void MVCModel::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList) {}

void MVCModel::doMessageValidate(VTLObjectPathList const& path, QString const& severity, QString const& message)
{
    // Sent twice: by the object itself, and by its document with the object as origin, so one
    // connection to the document hears the messages of the whole tree.
    Q_EMIT signalMessageValidate(path, severity, message);
    if (MVCModelFile* document = getDocument())
        Q_EMIT document->signalMessageValidateAll(this, path, severity, message);
}

MVCModelFile* MVCModel::getDocument() const
{
    // The search starts at the object itself, so a document answers itself.
    for (QObject const* o = this; o; o = o->parent())
        if (MVCModelFile const* document = qobject_cast<MVCModelFile const*>(o))
            return const_cast<MVCModelFile*>(document);
    return nullptr;
}

// ---- pixmaps ------------------------------------------------------------------------

void MVCModel::insertPixmapIntoCache(QString const& name, QPixmap* pixmap)
{
    if (!pixmap)
        return;
    // Takes ownership: the pixmap is copied into the cache and then deleted, so the caller must
    // not use it again. Unlike doCachePixmap, this replaces an existing entry.
    pixmapCache().insert(name, *pixmap);
    delete pixmap;
}

void MVCModel::doCachePixmap(QString const& name, QString const& resource)
{
    // A QPixmap needs a GUI application. A failed load is not remembered, so the next call tries
    // again.
    if (pixmapCache().contains(name) || !MVCGui::hasGui())
        return;
    QPixmap pixmap(resource);
    if (!pixmap.isNull())
        pixmapCache().insert(name, pixmap);
}

QPixmap MVCModel::getPixmapFromCache(QString const& name)
{
    return pixmapCache().value(name);
}

QPixmap MVCModel::getIcon() const
{
    return QPixmap();
}

// ---- dialogs and messages -----------------------------------------------------------

QWidget* MVCModel::getPropertiesWidget(QWidget*)
{
    // Null makes slotProperties return false without showing a dialog.
    return nullptr;
}

bool MVCModel::slotProperties(QWidget* parent)
{
    QWidget* widget = getPropertiesWidget(parent);
    if (!widget)
        return false;
    // The event loop inside exec can destroy the widget, so it is used afterwards only through
    // this guard.
    QPointer<QWidget> guard(widget);
    bool accepted = false;
    if (QDialog* dialog = qobject_cast<QDialog*>(widget)) {
        accepted = dialog->exec() == QDialog::Accepted;
    } else {
        QDialog frame(parent);
        QVBoxLayout* layout = new QVBoxLayout(&frame);
        // From here the frame owns the widget and destroys it when it leaves scope. That is why
        // this branch returns early and does not reach the delete at the end.
        widget->setParent(&frame);
        layout->addWidget(widget);
        QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &frame);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &frame, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &frame, &QDialog::reject);
        layout->addWidget(buttons);
        accepted = frame.exec() == QDialog::Accepted;
        if (accepted && guard)
            QMetaObject::invokeMethod(guard.data(), "slotApply", Qt::DirectConnection);
        return accepted;
    }
    // The slot is called by name, so the widget's class need not be known here. Cancelling skips
    // it.
    if (accepted && guard)
        QMetaObject::invokeMethod(guard.data(), "slotApply", Qt::DirectConnection);
    delete guard.data();
    return accepted;
}

QWidget* MVCModel::getEditorParent() const
{
    return editorParent().data();
}

void MVCModel::setEditorParent(QWidget* parent)
{
    editorParent() = parent;
}

void MVCModel::doMessageBox(QWidget* parent, QString const& severity, QString const& title, QString const& text)
{
    Diagnostics::Severity const level = severity.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0
                                            ? Diagnostics::Severity::Error
                                            : Diagnostics::Severity::Warning;
    // Reported before the desktop check, so the message is recorded even when no box appears.
    // Severities other than "ERROR" are reported as warnings.
    Diagnostics::report(level, severity + QStringLiteral(": ") + title + QStringLiteral(": ") + text);
    // Only a visible desktop shows a box; offscreen and tests must never block.
    if (!MVCGui::canShowWindows())
        return;
    if (severity == QLatin1String("ERROR"))
        QMessageBox::critical(parent, title, text);
    else if (severity == QLatin1String("WARNING"))
        QMessageBox::warning(parent, title, text);
    else
        QMessageBox::information(parent, title, text);
}

void MVCModel::slotGoToView(VTLObjectPathList path, unsigned int depth)
{
    if (static_cast<qsizetype>(depth) >= path.size())
        return;
    // Resolves only its own step and passes the whole path on with depth + 1, so each object along
    // the way takes part. An unknown step ends the walk quietly.
    if (MVCModel* child = getModel(VTLObjectPathList{path.at(depth)}, 0))
        child->slotGoToView(path, depth + 1);
}

void MVCModel::slotDelete(bool)
{
    // Deletion waits until control is back in the event loop, so the object may be asked to go
    // from within one of its own slots.
    deleteLater();
}

// ---- defaults ---------------------------------------------------------------------------

QString MVCModel::getSQLCreate(bool)
{
    // A plain object has no statement to offer, whatever the flag says.
    return QString();
}

QString MVCModel::getSQLDrop(bool)
{
    return QString();
}

bool MVCModel::doDataClear()
{
    return true;
}

void MVCModel::doUpdate() {}

void MVCModel::slotExportHTML() {}

QString MVCModel::getExportDescription(MVCExportHTML*, bool)
{
    return QString();
}
