/*
 * Takes a dotted path such as "a.b[2].c", walks the root's protobuf document by reflection and
 * reads, edits, reorders, loads, saves, imports or exports what it finds there. A typical command
 * splits off the last piece, resolves the message before it, looks the field up by name, checks
 * its kind and range, and only then writes. Elements added to or removed from a list named by the
 * path are framed by the root's begin and end row signals; changes in place end in dataChanged.
 * append and duplicate create an element first and then pass its fields to edit with signals off,
 * so one row insertion covers the whole step. File loads parse into a separate message and swap it
 * in once type and content are accepted.
 */
#include "configcommands.h"

#include "configlog.h"
#include "configpackage.h"
#include "configroot.h"
#include "dbcexport.h"
#include "dbcimport.h"
#include "localfilepath.h"
#include "messagefile.h"
#include "messages.pb.h"
#include "protobufreflection.h"
#include "toastmanager.h"

#include <QCoreApplication>
#include <QSize>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <google/protobuf/descriptor.h>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

// For "a[2].b" the dot is at 4, the piece is "a[2]" and the result is "a". An empty path gives an
// empty name, which mayTouch takes to mean the whole document.
QString firstFieldName(const QString &path)
{
    const qsizetype end = path.indexOf(QLatin1Char('.'));
    const QString piece = end < 0 ? path : path.left(end);
    const qsizetype bracket = piece.indexOf(QLatin1Char('['));
    return bracket < 0 ? piece : piece.left(bracket);
}

// Swapped in rather than replaced: models and editors hold pointers to the target object.
void replaceContent(Message *target, Message *content)
{
    // Swap needs both messages to be of the same type. Only the address of the target itself stays
    // valid: its former sub-messages move into `content` and are freed when the caller drops that.
    target->GetReflection()->Swap(target, content);
}

// The local file a command's value names: a file URL as a file dialog gives it, or a path.
QString localFileName(const QVariant &value)
{
    // The variant's own type decides, so a URL passed as plain text takes the string overload.
    return value.typeId() == QMetaType::QUrl ? localFilePath(value.toUrl())
                                             : localFilePath(value.toString());
}

// The message at `path` if it resolves, without creating anything on a failed walk.
Message *resolveMessage(Message *document, const QString &path)
{
    // The const walk decides whether the path resolves. The mutable walk, which can create
    // sub-messages, runs only after it has succeeded.
    return constMessageAtPath(document, path) ? messageAtPath(document, path) : nullptr;
}

// Resize and TableResize take their counts from the caller. No view makes lists or tables
// anywhere near these sizes (tables stop at 256 per axis); a larger count is a fault upstream and
// would otherwise allocate gigabytes.
constexpr int MaxResizeCount = 65536;
// Applies to each axis separately, so the largest table accepted has 1024 x 1024 = 1,048,576
// cells.
constexpr int MaxTableAxis = 1024;

// Carries one element from `from` to `to` by swapping neighbours, so the elements in between shift
// by one place and keep their order. Moving 1 to 3 in A B C D gives A C B D, then A C D B. Equal
// positions do nothing; both must be valid indices, which the callers check first.
void swapAlong(Message *parent, const FieldDescriptor *field, int from, int to)
{
    const Reflection *r = parent->GetReflection();
    const int step = to > from ? 1 : -1;
    // The loop stops on reaching `to`, so the last swap is between `to - step` and `to` and no
    // index outside the two ends is touched.
    for (int i = from; i != to; i += step)
        r->SwapElements(parent, field, i, i + step);
}

} // namespace

namespace ConfigCommands {

// The parent message of a command's target, or null after logging "Invalid path". The path is
// checked without touching the document first, so a path that does not resolve leaves no empty
// sub-messages behind.
Message *resolveParent(Message *document, const QString &parentPath, const QString &path)
{
    // The log shows the full path rather than the parent that failed, so the line can be matched
    // to the command as it was given.
    if (!constMessageAtPath(document, parentPath)) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return nullptr;
    }
    return messageAtPath(document, parentPath);
}

// A bracket in the last piece selects a single element, its absence the whole field: "list[2]"
// reads one element, "list" the complete list.
QVariant read(ConfigRoot &root, const QString &path)
{
    if (!root.hasMessage()) {
        qCInfo(lcConfig) << "No config";
        return QVariant();
    }
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = messageAtPath(root.message(), parentPath);
    if (!parent) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return QVariant();
    }
    if (last.contains(QLatin1Char('['))) {
        // The index is cut off before the lookup, because the descriptor knows the field by its
        // bare name.
        const auto [name, index] = splitIndexedPiece(last);
        const FieldDescriptor *field = findField(parent, name);
        if (!field || !field->is_repeated()) {
            qCInfo(lcConfig).noquote() << "Invalid field" << last;
            return QVariant();
        }
        return repeatedFieldValue(parent, field, index);
    }
    const FieldDescriptor *field = findField(parent, last);
    if (!field) {
        qCInfo(lcConfig).noquote() << "Invalid field" << last;
        return QVariant();
    }
    return fieldValue(parent, field);
}

// The last piece is looked up as it stands, without parsing an index, so the path must name the
// list and not one of its elements. A result of 0 can mean an empty list as well as a failure;
// only the log tells them apart.
int size(ConfigRoot &root, const QString &path)
{
    if (!root.hasMessage()) {
        qCInfo(lcConfig) << "No config";
        return 0;
    }
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = messageAtPath(root.message(), parentPath);
    if (!parent) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return 0;
    }
    const FieldDescriptor *field = findField(parent, last);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote() << "Invalid field or field not repeated" << last;
        return 0;
    }
    return fieldSize(parent, field);
}

// Detects a change by reading the field before and after the write and comparing the two, not by
// comparing against `value`. A value that ends up stored as what was already there therefore
// returns false and emits nothing.
bool edit(ConfigRoot &root, const QString &path, const QVariant &value, bool signal,
          QVariant *before)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return false;

    QVariant old;
    QVariant now;
    if (last.contains(QLatin1Char('['))) {
        const auto [name, index] = splitIndexedPiece(last);
        const FieldDescriptor *field = findField(parent, name);
        if (!field || !field->is_repeated()) {
            qCInfo(lcConfig).noquote() << "Invalid field" << last;
            return false;
        }
        // The range is checked before the element is read or written. An element that is itself a
        // message is refused too; its fields have to be addressed one by one, as in
        // "list[2].name".
        if (index < 0 || index >= fieldSize(parent, field) || isMessageField(field))
            return false;
        old = repeatedFieldValue(parent, field, index);
        setRepeatedFieldValue(parent, field, value, index);
        // Read back from the message because the setter may have converted the value to the
        // field's type.
        now = repeatedFieldValue(parent, field, index);
    } else {
        const FieldDescriptor *field = findField(parent, last);
        if (!field) {
            qCInfo(lcConfig).noquote() << "Invalid field" << last;
            return false;
        }
        // A whole list or a sub-message is never written by an edit.
        if (field->is_repeated() || isMessageField(field))
            return false;
        old = fieldValue(parent, field);
        setFieldValue(parent, field, value);
        now = fieldValue(parent, field);
    }
    if (old == now)
        return false;
    // `before` is written only on a real change; on a false return the caller's variant keeps what
    // it held.
    if (before)
        *before = old;
    // append and duplicate pass false here, since they edit an element whose insertion they have
    // not finished announcing.
    if (signal)
        emit root.dataChanged(path);
    return true;
}

// Adds one element at the end of a list of messages, doubles or uint32 values. For a message,
// `value` is a map from paths relative to the new element to the values to set; for the scalars it
// is the value itself.
void append(ConfigRoot &root, const QString &path, const QVariant &value)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return;
    const FieldDescriptor *field = findField(parent, last);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal append on non-repeated field : ") + last;
        return;
    }
    const bool message = isMessageField(field);
    // Unsupported types have to be turned away before beginInsertRows: once that is emitted, an
    // element must follow and endInsertRows must close it.
    if (!message && field->cpp_type() != FieldDescriptor::CPPTYPE_DOUBLE
        && field->cpp_type() != FieldDescriptor::CPPTYPE_UINT32) {
        qCInfo(lcConfig) << "Unsupported field type for append" << int(field->type());
        return;
    }
    const Reflection *r = parent->GetReflection();
    // The old size is also the index of the new element, so it serves as both first and last row
    // of the insertion.
    const int n = r->FieldSize(*parent, field);
    emit root.beginInsertRows(path, n, n);
    if (message) {
        r->AddMessage(parent, field);
        const QVariantMap entries = value.toMap(); // QMap: ascending key order
        // With path "a.list" and three elements present, the prefix is "a.list[3]." and the key
        // "x" is edited as "a.list[3].x". The element must already have been added, or edit would
        // not resolve this path.
        const QString element = path + QLatin1Char('[') + QString::number(n) + QLatin1String("].");
        // The results of edit are ignored: a key that cannot be written is skipped, the other keys
        // still apply and the element stays in the list.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            edit(root, element + it.key(), it.value(), false);
    } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE) {
        r->AddDouble(parent, field, value.toDouble());
    } else {
        r->AddUInt32(parent, field, value.toUInt());
    }
    emit root.endInsertRows(path);
}

// Removes one list element and keeps the order of the rest. The last piece must end in an index; a
// path to a whole list returns without doing anything.
void remove(ConfigRoot &root, const QString &path)
{
    const auto [parentPath, last] = splitLastPiece(path);
    if (!last.endsWith(QLatin1Char(']')))
        return;
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return;
    const auto [name, index] = splitIndexedPiece(last);
    // The row signals name the list, not the element: "a.b[2]" gives "a.b", and a top-level "b[2]"
    // gives just "b".
    const QString list = parentPath.isEmpty() ? name : parentPath + QLatin1Char('.') + name;
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal remove on non-repeated field : ") + last;
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int size = r->FieldSize(*parent, field);
    if (index < 0 || index >= size)
        return;
    emit root.beginRemoveRows(list, index, index);
    // Reflection can drop only the last element, so the doomed one is first carried to the end.
    // Removing index 1 from A B C D gives A C D B, then A C D.
    swapAlong(parent, field, index, size - 1);
    r->RemoveLast(parent, field);
    emit root.endRemoveRows(list);
}

// Grows or shrinks a list at its end; elements below the smaller of the two sizes are not touched.
// A count of 0 empties the list, while a negative or unchanged count returns before any signal.
void resize(ConfigRoot &root, const QString &path, const QVariant &value)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return;
    const FieldDescriptor *field = findField(parent, last);
    if (!field)
        return;
    if (!field->is_repeated()) {
        qCInfo(lcConfig).noquote() << "Invalid field" << last;
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int size = r->FieldSize(*parent, field);
    const int count = value.toInt();
    if (count == size || count < 0)
        return;
    // Checked before the rows are announced or allocated, so an excessive count leaves the list at
    // its old size.
    if (count > MaxResizeCount) {
        qCInfo(lcConfig).noquote() << "Invalid field" << last << count;
        return;
    }
    if (count > size) {
        const bool message = isMessageField(field);
        // Only lists of messages and doubles can grow, as those are the ones with a default
        // element added below. Shrinking has no such limit and works for every element type.
        if (!message && field->cpp_type() != FieldDescriptor::CPPTYPE_DOUBLE)
            return;
        // The range is inclusive: growing from 2 to 5 announces rows 2 to 4.
        emit root.beginInsertRows(path, size, count - 1);
        for (int i = size; i < count; ++i) {
            if (message)
                r->AddMessage(parent, field);
            else
                r->AddDouble(parent, field, 0.0);
        }
        emit root.endInsertRows(path);
    } else {
        // Shrinking from 5 to 2 announces rows 2 to 4, and the loop then drops the last element
        // three times.
        emit root.beginRemoveRows(path, count, size - 1);
        for (int i = count; i < size; ++i)
            r->RemoveLast(parent, field);
        emit root.endRemoveRows(path);
    }
}

// Appends a copy of one message element to the end of its own list, then applies `value` as a map
// of overrides with keys relative to the copy. Duplicating "list[1]" in a list of three creates
// "list[3]", and the key "name" sets "list[3].name".
void duplicate(ConfigRoot &root, const QString &path, const QVariant &value)
{
    const QString list = path.left(path.lastIndexOf(QLatin1Char('[')));
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return;
    const auto [name, index] = splitIndexedPiece(last);
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal duplicate on non-repeated field : ") + last;
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int n = r->FieldSize(*parent, field);
    // Lists of scalars are refused, since the copy is made through a message.
    if (!isMessageField(field) || index < 0 || index >= n)
        return;
    emit root.beginInsertRows(list, n, n);
    Message *copy = r->AddMessage(parent, field);
    // The source is fetched after AddMessage has grown the list, so no reference to it is held
    // across that growth.
    copy->CopyFrom(r->GetRepeatedMessage(*parent, field, index));
    const QVariantMap overrides = value.toMap();
    const QString element = list + QLatin1Char('[') + QString::number(n) + QLatin1String("].");
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        edit(root, element + it.key(), it.value(), false);
    // Emitted only after the overrides are in place, so a view that reads the new row on this
    // signal sees its final content.
    emit root.endInsertRows(list);
}

// `value` is the index the element has after the move, not a gap between elements: moving
// "list[0]" to 2 turns A B C into B C A.
void move(ConfigRoot &root, const QString &path, const QVariant &value)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return;
    const auto [name, from] = splitIndexedPiece(last);
    const QString list = parentPath.isEmpty() ? name : parentPath + QLatin1Char('.') + name;
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal move on non-repeated field : ") + last;
        return;
    }
    bool ok = false;
    const int target = value.toInt(&ok);
    const int size = parent->GetReflection()->FieldSize(*parent, field);
    // `ok` matters because toInt returns 0 for a value that is not a number, which would otherwise
    // pass as a move to the front.
    if (!ok || target == from || from < 0 || from >= size || target < 0 || target >= size)
        return;
    swapAlong(parent, field, from, target);
    // Reported as a data change of the whole list, since every element between the two positions
    // has a new index.
    emit root.dataChanged(list);
}

namespace {

// The api::Table named by the last piece of `path`, created when absent; null when the path
// does not name a singular table field.
api::Table *tableAt(Message *document, const QString &path)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(document, parentPath, path);
    if (!parent)
        return nullptr;
    const FieldDescriptor *field = findField(parent, last);
    // Descriptors are compared by address, so only the generated api::Table type passes; a type
    // that merely has the same name but comes from another descriptor pool gives null.
    if (!field || field->is_repeated() || !isMessageField(field)
        || field->message_type() != api::Table::descriptor())
        return nullptr;
    // MutableMessage creates the table if it is absent, so callers make their checks on the
    // arguments before they come here.
    return dynamic_cast<api::Table *>(parent->GetReflection()->MutableMessage(parent, field));
}

} // namespace

// Sets both axes of a table, keeping the cells and headers that still fit and filling new ones
// with 0.0. A negative width or height keeps the present count and 0 is raised to 1: a size of
// (-1, 0) on a table of 3 columns gives 3 columns and 1 row. A variant holding no size reads as
// (-1, -1) and so keeps both axes.
void tableResize(ConfigRoot &root, const QString &path, const QVariant &value)
{
    const QSize size = value.toSize();
    // Refused before the table is looked up, which would create it.
    if (size.width() > MaxTableAxis || size.height() > MaxTableAxis) {
        qCInfo(lcConfig).noquote()
            << "Invalid field" << splitLastPiece(path).second << size.width() << size.height();
        return;
    }
    api::Table *table = tableAt(root.message(), path);
    if (!table)
        return;
    int columns = size.width() < 0 ? int(table->columncount()) : size.width();
    int rows = size.height() < 0 ? int(table->rowcount()) : size.height();
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // A second check is needed because a count kept from the document has not been through the
    // first one.
    if (columns > MaxTableAxis || rows > MaxTableAxis) {
        qCInfo(lcConfig).noquote()
            << "Invalid field" << splitLastPiece(path).second << columns << rows;
        return;
    }

    table->set_columncount(quint32(columns));
    table->set_rowcount(quint32(rows));
    auto *tableRows = table->mutable_rows();
    // Rows are added and dropped at the end only, so the remaining rows keep their index.
    while (tableRows->size() > rows)
        tableRows->RemoveLast();
    while (tableRows->size() < rows)
        tableRows->Add();
    // Run over every row, new ones included, so that each ends up with exactly `columns` cells
    // whatever it held before.
    for (api::TableRow &row : *tableRows)
        row.mutable_columns()->Resize(columns, 0.0);
    table->mutable_columnheaders()->Resize(columns, 0.0);
    table->mutable_rowheaders()->Resize(rows, 0.0);
    emit root.dataChanged(path);
}

// Sorts the column or row headers in ascending order. Only the header values are rearranged; the
// cells stay where they are.
void tableSort(ConfigRoot &root, const QString &path, bool columns)
{
    api::Table *table = tableAt(root.message(), path);
    if (!table)
        return;
    auto *headers = columns ? table->mutable_columnheaders() : table->mutable_rowheaders();
    // A header typed in as NaN has no place under a plain less-than, which std::sort needs to be
    // a strict weak order: NaN goes last.
    std::sort(headers->begin(), headers->end(), [](double a, double b) {
        // A NaN on the left is never less than anything, not even another NaN, so two NaNs count
        // as equal. NaN, 2, 1 sorts to 1, 2, NaN.
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
    emit root.dataChanged(path);
}

// Copies the message at `path` over the one at the path held in `value`. Both must exist and be of
// the same type, and both are resolved before anything is written.
void recursizeOverwrite(ConfigRoot &root, const QString &path, const QVariant &value)
{
    // The variant must hold exactly a QString; a type that could merely be converted to one is
    // refused.
    if (value.metaType() != QMetaType::fromType<QString>()) {
        qCInfo(lcConfig) << "Invalid destination path type" << value;
        return;
    }
    const QString destinationPath = value.toString();
    Message *document = root.message();
    Message *source = resolveMessage(document, path);
    Message *destination = source ? resolveMessage(document, destinationPath) : nullptr;
    if (!source || !destination || source->GetDescriptor() != destination->GetDescriptor())
        return;
    // Copying a message onto itself needs no work, but the signal below is still emitted.
    if (source != destination) {
        // Through a copy: one of the two may lie inside the other, and clearing the destination
        // would then free or change the source while it is being read.
        const std::unique_ptr<Message> content(source->New());
        content->CopyFrom(*source);
        // CopyFrom clears the destination first, so its old fields are replaced and not merged
        // with those of the source.
        destination->CopyFrom(*content);
    }
    emit root.dataChanged(destinationPath);
}

// A load that fails at any step, a file of another message type included, changes nothing and
// counts as not applied. Parsing foreign bytes into a message "succeeds" more often than not and
// would overwrite part of the working set with garbage.
bool fileLoad(ConfigRoot &root, const QString &path, const QVariant &value)
{
    // The file is unpacked before the document is touched. The path then selects one of four
    // targets: the resolved message itself, one list element to replace, a list to append to, or a
    // singular sub-message to replace.
    const ConfigPackage::UnpackedWithHeader file
        = ConfigPackage::unpackFromFileWithHeader(localFileName(value));
    if (!file.ok) {
        qCInfo(lcConfig) << "Failed to load file";
        // The command runs behind the view's back (through modify): the user hears it here.
        ToastManager::instance().show(
            QCoreApplication::translate("ConfigFileCommand", "Failed to load %1: %2")
                .arg(localFileName(value), file.error),
            ToastManager::Error);
        return false;
    }
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root.message(), parentPath, path);
    if (!parent)
        return false;

    // Compares the header stored in the file with the one for the target's type. Each branch calls
    // it before parsing, because the parse alone would not reveal a file of another type.
    auto typeMatches = [&file](const google::protobuf::Descriptor *type) {
        if (MessagePackage::headerFor(type) == file.header)
            return true;
        qCInfo(lcConfig) << "Incorrect message type";
        return false;
    };

    // Without a last piece the target is the resolved message itself, so the change is announced
    // by messageChanged rather than under a field path.
    if (last.isEmpty()) {
        if (!typeMatches(parent->GetDescriptor()))
            return false;
        const std::unique_ptr<Message> loaded = MessagePackage::parse(*parent, file.data);
        if (!loaded)
            return false;
        replaceContent(parent, loaded.get());
        emit root.messageChanged();
        return true;
    }

    const Reflection *r = parent->GetReflection();
    if (last.contains(QLatin1Char('['))) {
        const auto [name, index] = splitIndexedPiece(last);
        const FieldDescriptor *field = findField(parent, name);
        if (!field || !field->is_repeated() || !isMessageField(field)) {
            qCInfo(lcConfig).noquote()
                << QStringLiteral("Illegal file load on non-repeated message field : ") + last;
            return false;
        }
        // An index equal to the size is refused as well; appending is done by naming the list
        // without an index.
        if (index < 0 || index >= r->FieldSize(*parent, field)) {
            qCInfo(lcConfig) << "Index out of bounds" << index;
            return false;
        }
        if (!typeMatches(field->message_type()))
            return false;
        Message *element = r->MutableRepeatedMessage(parent, field, index);
        // The present element only shows the parser which type to build; the result is a separate
        // message, and the element keeps its content if parsing fails.
        const std::unique_ptr<Message> loaded = MessagePackage::parse(*element, file.data);
        if (!loaded)
            return false;
        replaceContent(element, loaded.get());
        emit root.dataChanged(path);
        return true;
    }

    const FieldDescriptor *field = findField(parent, last);
    if (!field || !isMessageField(field))
        return false;
    // A list named without an index gains the loaded message as a new last element.
    if (field->is_repeated()) {
        if (!typeMatches(field->message_type()))
            return false;
        // The list may be empty, so the type's prototype stands in for an existing element as the
        // parser's model.
        std::unique_ptr<Message> loaded = MessagePackage::parse(
            *r->GetMessageFactory()->GetPrototype(field->message_type()), file.data);
        if (!loaded)
            return false;
        const int n = r->FieldSize(*parent, field);
        // Announced only after the parse has succeeded, so a failed load never leaves an insertion
        // begun but not ended.
        emit root.beginInsertRows(path, n, n);
        // The list takes ownership of the message, hence release(); keeping it in the unique_ptr
        // would free it twice.
        r->AddAllocatedMessage(parent, field, loaded.release());
        emit root.endInsertRows(path);
        return true;
    }
    // Parsed aside first: an absent sub-message must not be created by a load that fails.
    if (!typeMatches(field->message_type()))
        return false;
    const std::unique_ptr<Message> loaded = MessagePackage::parse(
        *r->GetMessageFactory()->GetPrototype(field->message_type()), file.data);
    if (!loaded)
        return false;
    // MutableMessage creates the sub-message if it is absent, so it is called only now that there
    // is content to swap in.
    replaceContent(r->MutableMessage(parent, field), loaded.get());
    emit root.dataChanged(path);
    return true;
}

// Writes the message at `path` to a file and tells the user the outcome in a toast. An unresolved
// path is only logged, and then no file is written.
void fileSave(ConfigRoot &root, const QString &path, const QVariant &value)
{
    const QString fileName = localFileName(value);
    // The const walk is enough for saving and adds no sub-messages to the document.
    const Message *message = constMessageAtPath(root.message(), path);
    if (!message) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return;
    }
    QString error;
    if (!MessagePackage::save(fileName, *message, &error)) {
        ToastManager::instance().show(
            QCoreApplication::translate("ConfigFileCommand", "Failed to save %1: %2")
                .arg(fileName, error),
            ToastManager::Error);
        return;
    }
    ToastManager::instance().show(
        QCoreApplication::translate("ConfigFileCommand", "Saved %1").arg(fileName),
        ToastManager::Success);
}

void dbcExport(ConfigRoot &root, const QString &path, const QVariant &value,
               ChannelManagerCommon *channels)
{
    const QString target = value.toString();
    // The document is checked first because resolving a path needs a message to start from.
    const Message *message = root.hasMessage() ? resolveMessage(root.message(), path) : nullptr;
    if (!message) {
        qCWarning(lcConfig).noquote() << "Invalid path" << path;
        return;
    }
    const google::protobuf::Descriptor *type = message->GetDescriptor();
    if (!type) {
        qCWarning(lcConfig).noquote() << "No descriptor for message at path" << path;
        return;
    }
    const QString typeName = QString::fromStdString(type->name());
    // The type is matched by name and not by descriptor, so a dynamic message of the same type is
    // accepted as well.
    const bool tx = typeName == QLatin1String("CanTxMessageGroup");
    if (!tx && typeName != QLatin1String("CanRxMessageGroup")) {
        qCWarning(lcConfig).noquote() << "Unsupported message type for DBC export:" << typeName;
        return;
    }
    const char *kind = tx ? "Tx" : "Rx";
    // The export names every signal through the catalogue; without one there is nothing sound
    // to write.
    bool written = false;
    if (channels) {
        // A dynamic message of the same type is copied into the generated class first.
        if (tx) {
            api::CanTxMessageGroup group;
            // The round trip through the wire format works from any implementation of the type and
            // gives the exporter an independent copy.
            group.ParseFromString(message->SerializeAsString());
            written = exportCanTxGroupToDbc(group, target, channels);
        } else {
            api::CanRxMessageGroup group;
            group.ParseFromString(message->SerializeAsString());
            written = exportCanRxGroupToDbc(group, target, channels);
        }
    }
    // Without a catalogue `written` is still false, so that case ends in the same warning as a
    // failed export.
    if (written)
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Successfully exported CAN %1 data set to DBC format:").arg(kind)
            << target;
    else
        qCWarning(lcConfig).noquote()
            << QStringLiteral("Failed to export CAN %1 data set to DBC format:").arg(kind)
            << target;
}

// The field's name selects what is read from the file, and its element type must then agree. Each
// branch finishes reading the file and checks the result before it appends, so a failed import
// emits no row signals.
void dbcImport(ConfigRoot &root, const QString &path, const QVariant &value,
               ChannelManagerCommon *channels)
{
    const QString fileName = localFileName(value);
    if (fileName.isEmpty()) {
        qCWarning(lcConfig).noquote() << "Invalid filename for DBC import:" << value.toString();
        return;
    }
    // Plain names, not a structured binding: the lambdas below use the last piece, and clang
    // does not capture bindings.
    const QPair<QString, QString> pieces = splitLastPiece(path);
    const QString parentPath = pieces.first;
    const QString last = pieces.second;
    Message *parent = root.hasMessage() ? resolveMessage(root.message(), parentPath) : nullptr;
    if (!parent) {
        qCWarning(lcConfig).noquote() << "Invalid base path for DBC import:" << parentPath;
        return;
    }
    if (!parent->GetDescriptor()) {
        qCWarning(lcConfig).noquote() << "No descriptor for parent message at path" << parentPath;
        return;
    }
    const FieldDescriptor *field = findField(parent, last);
    if (!field || !field->is_repeated()) {
        qCWarning(lcConfig).noquote() << "Field" << last << "is not a repeated field";
        return;
    }
    const Reflection *r = parent->GetReflection();
    // Lower-cased so that the name tests below ignore case: "CanTxGroups" becomes "cantxgroups",
    // which contains "tx".
    const QString name = QString::fromStdString(field->name()).toLower();
    // Null for a list of scalars, which then matches none of the descriptors compared below and is
    // refused as the wrong type.
    const google::protobuf::Descriptor *element = field->message_type();

    // Copies the items to the end of the list within one row insertion: three items added to a
    // list of two announce rows 2 to 4. `items` must not be empty, or the last row would come
    // before the first.
    auto append = [&](const std::vector<const Message *> &items) {
        const int n = r->FieldSize(*parent, field);
        emit root.beginInsertRows(path, n, n + int(items.size()) - 1);
        for (const Message *item : items)
            r->AddMessage(parent, field)->CopyFrom(*item);
        emit root.endInsertRows(path);
    };
    auto wrongType = [&](const char *expected) {
        qCWarning(lcConfig).noquote() << "Field" << last << "does not hold" << expected;
    };

    if (name == QLatin1String("enums")) {
        if (element != api::UserEnum::descriptor())
            return wrongType("api.UserEnum");
        // Imported enumerations are numbered from here. In an api.UserEnums parent the start is
        // one above the largest id in use, so ids 1, 4 and 2 give 5 and an empty list gives 1;
        // under any other parent it stays 1.
        int firstId = 1;
        if (parent->GetDescriptor() == api::UserEnums::descriptor()) {
            const FieldDescriptor *idField = element->FindFieldByName("id");
            uint32_t largest = 0;
            for (int i = 0; i < r->FieldSize(*parent, field); ++i) {
                const Message &e = r->GetRepeatedMessage(*parent, field, i);
                largest = std::max(largest, e.GetReflection()->GetUInt32(e, idField));
            }
            firstId = int(largest) + 1;
        }
        const api::UserEnums enums = importDbcUserEnums(fileName, firstId);
        const int k = enums.enums_size();
        // An import without enumerations has to stop here, since the append helper needs at least
        // one item.
        if (k == 0) {
            qCWarning(lcConfig).noquote() << "No enums found in DBC file:" << fileName;
            return;
        }
        // The pointers refer into `enums`, which outlives the append; the helper copies each item,
        // so the document keeps none of them.
        std::vector<const Message *> items;
        for (const api::UserEnum &e : enums.enums())
            items.push_back(&e);
        append(items);
        qCInfo(lcConfig).noquote()
            << "Successfully imported" << k << "enums from DBC file:" << fileName
            << "(starting from ID" << firstId << ")";
        return;
    }

    // Matches the letters anywhere in the name. This comes before the receive case, which takes
    // every name not matched by then.
    if (name.contains(QLatin1String("tx")) || name.contains(QLatin1String("transmit"))) {
        if (element != api::CanTxMessageGroup::descriptor())
            return wrongType("api.CanTxMessageGroup");
        const auto group = importDbcTxGroup(fileName, channels, QString());
        if (!group) {
            qCWarning(lcConfig).noquote() << "Failed to import DBC file as TX:" << fileName;
            return;
        }
        // The document receives a copy; the imported group itself is freed on return.
        append({ group.get() });
        qCInfo(lcConfig).noquote()
            << "Successfully imported DBC file as new Tx message group:" << fileName;
        return;
    }

    if (element != api::CanRxMessageGroup::descriptor())
        return wrongType("api.CanRxMessageGroup");
    const auto group = importDbcRxGroup(fileName, channels, QString());
    if (!group) {
        qCWarning(lcConfig).noquote() << "Failed to import DBC file as RX:" << fileName;
        return;
    }
    append({ group.get() });
    qCInfo(lcConfig).noquote() << "Successfully imported DBC file as new Rx message group:"
                               << fileName;
}

// Decides from the paths alone, without looking at the document, and so may answer true for a
// command that changed nothing.
bool mayTouch(ConfigurationCommand::Cmd cmd, const QString &path, const QVariant &value,
              const QString &section)
{
    // With section "tables", "tables[1].x" is under it and "other.y" is not. A target without a
    // first field is the whole document and counts as under every section.
    auto under = [&section](const QString &target) {
        const QString first = firstFieldName(target);
        return first.isEmpty() || first == section;
    };
    // Every command walks its own path (which may create singular sub-messages on the way);
    // an overwrite also writes its destination.
    if (under(path))
        return true;
    // Overwriting "tables[0]" from "other.x" touches "tables" although the command's own path does
    // not. The type test is the one recursizeOverwrite makes, so a value that command would reject
    // is not read as a path here.
    return cmd == ConfigurationCommand::RecursizeOverwrite
        && value.metaType() == QMetaType::fromType<QString>() && under(value.toString());
}

} // namespace ConfigCommands
