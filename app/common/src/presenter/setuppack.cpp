/*
 * Builds, applies, reads and writes setup packs, which carry the math, user channel and table
 * channel sections between client configurations. In memory a pack is a MarivaneClientConfig,
 * whichever of the two supported clients it comes from or goes to. On disk it is the serialized
 * message inside a ConfigPackage file marked with setupPackHeader. Failures are reported through
 * the return value, with a translated text in the optional `error`.
 */
#include "setuppack.h"

#include "configpackage.h"
#include "mathslog.h"
#include "messages_halvoran.pb.h"
#include "messages_marivane.pb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <string>

namespace {

// Callers may pass a null `error` when they do not need the text.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The error texts of the pack functions share one translation context.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(SetupPack)
};

// Copies the three pack sections from `from` to `to`; a section `from` does not hold becomes an
// empty message, so that it is present in `to` either way.
template<typename From, typename To> void copySections(const From &from, To *to)
{
    *to->mutable_math() = from.math();
    *to->mutable_userchannels() = from.userchannels();
    *to->mutable_tablechannels() = from.tablechannels();
}

} // namespace

// `pack` must be a MarivaneClientConfig. A Marivane client is copied whole, including fields
// outside the three sections, while a Halvoran client supplies the sections alone.
bool buildSetupPack(const google::protobuf::Message &client, google::protobuf::Message *pack,
                    QString *error)
{
    auto *out = dynamic_cast<api::MarivaneClientConfig *>(pack);
    if (!out) {
        setError(error, Text::tr("Invalid pack"));
        return false;
    }
    if (const auto *marivane = dynamic_cast<const api::MarivaneClientConfig *>(&client)) {
        // `client` and `pack` may be the same object; then only the sections it lacks are added.
        if (marivane != out)
            out->CopyFrom(*marivane);
        // Calling the mutable accessor marks a section as present even when it is empty.
        out->mutable_math();
        out->mutable_userchannels();
        out->mutable_tablechannels();
        return true;
    }
    if (const auto *halvoran = dynamic_cast<const api::HalvoranClientConfig *>(&client)) {
        out->Clear();
        copySections(*halvoran, out);
        return true;
    }
    setError(error, Text::tr("Unsupported client configuration"));
    return false;
}

// Returns a changed copy and leaves `client` untouched; null means failure. The sections are
// replaced, not merged: a pack holding only math leaves the result with empty user and table
// channels.
std::shared_ptr<google::protobuf::Message> applySetupPack(const google::protobuf::Message &client,
                                                          const google::protobuf::Message &pack,
                                                          QString *error)
{
    api::MarivaneClientConfig sections;
    if (const auto *typed = dynamic_cast<const api::MarivaneClientConfig *>(&pack)) {
        sections = *typed;
    } else if (pack.GetDescriptor() == api::MarivaneClientConfig::descriptor()) {
        // A message can have the right descriptor without being the generated class, for example a
        // DynamicMessage. The cast above fails for it, but CopyFrom() accepts it through
        // reflection.
        sections.CopyFrom(pack);
    } else {
        setError(error, Text::tr("Invalid pack"));
        return {};
    }
    if (const auto *marivane = dynamic_cast<const api::MarivaneClientConfig *>(&client)) {
        auto result = std::make_shared<api::MarivaneClientConfig>(*marivane);
        copySections(sections, result.get());
        return result;
    }
    if (const auto *halvoran = dynamic_cast<const api::HalvoranClientConfig *>(&client)) {
        auto result = std::make_shared<api::HalvoranClientConfig>(*halvoran);
        copySections(sections, result.get());
        return result;
    }
    setError(error, Text::tr("Unsupported client configuration"));
    return {};
}

bool readSetupPack(const QString &path, google::protobuf::Message *pack, QString *error)
{
    if (!pack) {
        setError(error, Text::tr("Invalid pack"));
        return false;
    }
    const QString failed = Text::tr("Failed to read %1").arg(path);
    const QFileInfo info(path);
    // Checked before unpacking, so an oversized file is not loaded into memory. A path that is no
    // regular file passes on to the unpacking step.
    if (info.isFile() && info.size() > setupPackMaxFileSize) {
        qCWarning(lcMaths).nospace() << "setup pack " << path << " is too large (" << info.size()
                                     << " bytes, at most " << setupPackMaxFileSize << ")";
        setError(error, failed);
        return false;
    }
    const ConfigPackage::UnpackedWithHeader unpacked
        = ConfigPackage::unpackFromFileWithHeader(path);
    if (!unpacked.ok) {
        setError(error, failed);
        return false;
    }
    // The protobuf wire format does not name its message type, so bytes from another kind of
    // package could parse without an error. The header has to be compared first.
    if (unpacked.header != QLatin1String(setupPackHeader)) {
        setError(error, Text::tr("Not a setup pack file (.zkmtc)"));
        return false;
    }
    // First place where `pack` is touched; the failures above leave its content as it was.
    if (!pack->ParseFromArray(unpacked.data.constData(), int(unpacked.data.size()))) {
        setError(error, Text::tr("Corrupt setup pack"));
        return false;
    }
    return true;
}

// The type of `pack` is not checked here, so the caller has to pass one made by buildSetupPack()
// or of the same type. The header written is the one readSetupPack() demands.
bool writeSetupPack(const QString &path, const google::protobuf::Message &pack, QString *error)
{
    std::string bytes;
    if (!pack.SerializeToString(&bytes)) {
        setError(error, Text::tr("Failed to serialize setup pack"));
        return false;
    }
    if (!ConfigPackage::packageToFileWithHeader(
            path, QLatin1String(setupPackHeader),
            QByteArray(bytes.data(), qsizetype(bytes.size())))) {
        setError(error, Text::tr("Failed to write %1").arg(path));
        return false;
    }
    return true;
}
