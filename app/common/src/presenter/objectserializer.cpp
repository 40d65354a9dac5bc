/*
 * Stores the properties of a QObject as JSON in a packaged file and reads them back by name.
 * Saving, loading and clearing all build their path through filePath, where an empty result means
 * the name was refused and the operation ends. The property list comes from the object's
 * meta-object, so a new Q_PROPERTY is included without changes here.
 */
#include "objectserializer.h"

#include "configpackage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QMetaProperty>

Q_LOGGING_CATEGORY(lcSerializer, "zelkor.serializer")

ObjectSerializer::ObjectSerializer(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
{
}

QString ObjectSerializer::filePath(const QString &name, const char *operation) const
{
    // Names with a separator or two dots in a row could lead out of the directory. The test is
    // plain, so "a..b" is refused too.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        qCWarning(lcSerializer) << operation << "refused for the name" << name;
        return {};
    }
    return m_directory + u'/' + name;
}

void ObjectSerializer::save(QObject *object, const QString &name)
{
    const QString path = filePath(name, "Save");
    if (!object || path.isEmpty())
        return;
    const QMetaObject *meta = object->metaObject();
    QJsonObject json;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(object);
        // Script values are left out of the file, so a later load leaves those properties
        // untouched.
        if (value.metaType().name() && qstrcmp(value.metaType().name(), "QJSValue") == 0)
            continue;
        json.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(value));
    }
    ConfigPackage::packageToFile(path, QJsonDocument(json).toJson(QJsonDocument::Indented));
}

bool ObjectSerializer::load(QObject *object, const QString &name)
{
    const QString path = filePath(name, "Load");
    if (!object || path.isEmpty())
        return false;
    const ConfigPackage::Unpacked unpacked = ConfigPackage::unpackFromFile(path);
    if (!unpacked.ok)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(unpacked.data, &error);
    if (error.error != QJsonParseError::NoError) {
        qCInfo(lcSerializer) << "Stored object" << name << "does not parse:" << error.errorString();
        return false;
    }
    const QJsonObject json = document.object();
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QJsonValue value = json.value(QString::fromLatin1(property.name()));
        // A property that the file lacks, or holds as null, keeps its current value, so files
        // saved before a property existed still load.
        if (value.isUndefined() || value.isNull())
            continue;
        // The write converts to the property's type where Qt can; a read-only property stays as it
        // is.
        property.write(object, value.toVariant());
    }
    return true;
}

void ObjectSerializer::clear(const QString &name)
{
    const QString path = filePath(name, "Clear");
    if (!path.isEmpty())
        QFile::remove(path);
}
