// Writes the Enums singleton of the component library: one QML enumeration per enumeration of the
// api constants schema, with the schema's value names and numbers, read from the descriptors that
// the generated code registers.
#include "constants.pb.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <google/protobuf/descriptor.h>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Enums.qml>\n", argv[0]);
        return 2;
    }
    const google::protobuf::FileDescriptor *file = api::AxisVisibility_descriptor()->file();
    const std::string tmp = std::string(argv[1]) + ".tmp";
    std::ofstream out(tmp, std::ios::trunc);
    out << "pragma Singleton\nimport QtQml\n\n// Generated from the constants schema at build "
           "time.\n"
           "QtObject {\n";
    for (int i = 0; i < file->enum_type_count(); ++i) {
        const google::protobuf::EnumDescriptor *e = file->enum_type(i);
        out << "    enum " << e->name() << " {\n";
        for (int v = 0; v < e->value_count(); ++v) {
            const std::string &name = e->value(v)->name();
            // QML takes enumerators that start with a capital letter only.
            if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) {
                std::fprintf(stderr, "enumsqml: %s.%s does not start with a capital\n",
                             e->name().c_str(), name.c_str());
                return 1;
            }
            out << "        " << name << " = " << e->value(v)->number()
                << (v + 1 < e->value_count() ? ",\n" : "\n");
        }
        out << "    }\n";
    }
    out << "}\n";
    out.close();
    if (!out || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "enumsqml: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
