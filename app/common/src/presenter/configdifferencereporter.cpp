/*
 * Turns the differences that MessageDifferencer reports into text paths, kept in separate lists
 * for added, deleted and modified fields. The differencer calls the Report methods during Compare,
 * and each passes its path through pathText, so the lists share one notation. They are only
 * appended to, so a reporter used for a second comparison still holds the first one's results.
 */
#include "configdifferencereporter.h"

#include <google/protobuf/io/printer.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/unknown_field_set.h>
#include <string>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

ConfigDifferenceReporter::~ConfigDifferenceReporter() = default;

void ConfigDifferenceReporter::ReportAdded(const Message &, const Message &,
                                           const std::vector<SpecificField> &fieldPath)
{
    m_added << pathText(fieldPath);
}

void ConfigDifferenceReporter::ReportDeleted(const Message &, const Message &,
                                             const std::vector<SpecificField> &fieldPath)
{
    m_deleted << pathText(fieldPath);
}

void ConfigDifferenceReporter::ReportModified(const Message &, const Message &,
                                              const std::vector<SpecificField> &fieldPath)
{
    if (fieldPath.empty())
        return;
    const SpecificField &last = fieldPath.back();
    // A known field is judged by its descriptor; an unknown one has none, so its wire type
    // decides, a group being the counterpart of a message.
    if (last.field ? last.field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE
                   : last.unknown_field_type == google::protobuf::UnknownField::TYPE_GROUP)
        return;
    m_modified << pathText(fieldPath);
}

QString ConfigDifferenceReporter::pathText(const std::vector<SpecificField> &fieldPath)
{
    std::string text;
    {
        // The printer hands its unused buffer back when destroyed, so the text has its final
        // length only after this block closes.
        google::protobuf::io::StringOutputStream stream(&text);
        google::protobuf::io::Printer printer(&stream, '$');
        bool first = true;
        for (std::size_t i = 0; i < fieldPath.size(); ++i) {
            const SpecificField &entry = fieldPath[i];
            // A map field "settings" at index 2, followed by "value" and "gain", comes out as
            // "settings[2].gain".
            if (entry.field && entry.field->name() == "value" && i > 0 && fieldPath[i - 1].field
                && fieldPath[i - 1].field->is_map())
                continue;
            if (!first)
                printer.Print(".");
            first = false;
            if (!entry.field)
                printer.PrintRaw(std::to_string(entry.unknown_field_number));
            else if (entry.field->is_extension())
                printer.Print("($name$)", "name", entry.field->full_name());
            else
                printer.PrintRaw(entry.field->name());
            if (entry.index >= 0)
                printer.Print("[$name$]", "name", std::to_string(entry.index));
        }
    }
    return QString::fromStdString(text);
}
