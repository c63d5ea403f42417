# Writes a C++ source that defines `const std::string& <FUNCTION>()` in namespace <NAMESPACE>,
# answering the bytes of INPUT, so a script kept in a file of its own (where the linter sees
# it) is built into the executable.
#   cmake -DINPUT=a.js -DOUTPUT=a.cpp -DHEADER=core/app/a.hpp -DNAMESPACE=tivra::app
#         -DFUNCTION=page_script -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
file(WRITE "${OUTPUT}"
     "// Generated from ${INPUT}; do not edit.\n"
     "#include \"${HEADER}\"\n\n"
     "namespace ${NAMESPACE} {\n"
     "namespace {\n"
     "constexpr unsigned char kBytes[] = {\n    ${bytes}};\n"
     "}  // namespace\n\n"
     "const std::string& ${FUNCTION}() {\n"
     "  static const std::string text(reinterpret_cast<const char*>(kBytes), sizeof kBytes);\n"
     "  return text;\n"
     "}\n\n"
     "}  // namespace ${NAMESPACE}\n")
