#pragma once

#include <QStringList>
#include <google/protobuf/util/message_differencer.h>

// Collects what MessageDifferencer finds as field-path texts ("rows[2].columns[3]"), so a model
// can tell a cell edit from a change of shape. Lives on the stack of one comparison:
//
//   ConfigDifferenceReporter reporter;
//   google::protobuf::util::MessageDifferencer differ;
//   differ.ReportDifferencesTo(&reporter);
//   differ.Compare(older, newer);
class ConfigDifferenceReporter : public google::protobuf::util::MessageDifferencer::Reporter
{
public:
    using SpecificField = google::protobuf::util::MessageDifferencer::SpecificField;

    ~ConfigDifferenceReporter() override;

    void ReportAdded(const google::protobuf::Message &message1,
                     const google::protobuf::Message &message2,
                     const std::vector<SpecificField> &fieldPath) override;
    void ReportDeleted(const google::protobuf::Message &message1,
                       const google::protobuf::Message &message2,
                       const std::vector<SpecificField> &fieldPath) override;
    // A modified message-typed field is left out: its changed fields are reported on their own.
    void ReportModified(const google::protobuf::Message &message1,
                        const google::protobuf::Message &message2,
                        const std::vector<SpecificField> &fieldPath) override;

    QStringList modified() const { return m_modified; }
    QStringList added() const { return m_added; }
    QStringList deleted() const { return m_deleted; }

    // "name[index].inner", with extensions as "(full.name)", undeclared fields by number and the
    // value half of a map entry left out; indices are those of the first message.
    static QString pathText(const std::vector<SpecificField> &fieldPath);

private:
    QStringList m_modified;
    QStringList m_added;
    QStringList m_deleted;
};
