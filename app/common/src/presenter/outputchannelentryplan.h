#pragma once

#include "outputchannelconflictvalidator.h"

#include <QRegularExpression>
#include <string>
#include <vector>

// What the validator derives from one writer entry before it walks documents with it: the parsed
// path with its field names in the form the descriptors take, the entry's location profile and,
// per profile step, how the step's segment stands to the path.
struct OutputChannelConflictValidator::EntryPlan
{
    struct Step
    {
        // The number of leading path steps the segment names exactly (its "[]" marks included),
        // below the leaf; -1 when it names anything else. For such a segment the match in a field
        // path found by the walk is that many leading parts, so the walk knows the sub-message
        // and index without searching the path.
        int depth = -1;
        // The last repeated step among those `depth` steps, or -1.
        int lastRepeated = -1;
        QRegularExpression segment;
        std::string field;
        std::string enumField;
        std::string lookupField;
        std::string appendField;
        std::string appendHexField;
        std::string appendIntField;
    };

    QList<WriterPathStep> steps;
    std::vector<std::string> names;
    bool hasProfile = false;
    OutputChannelLocationProfile profile;
    std::vector<Step> locationSteps;
};
