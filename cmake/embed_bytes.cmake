# Writes OUTPUT, a C++ file that defines the bytes of INPUT as `const unsigned char NAME[]` and their count
# as `const std::size_t NAME##Size`, in NAMESPACE. Run as: cmake -DINPUT=.. -DOUTPUT=.. -DNAMESPACE=..
# -DNAME=.. -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
    "// Made by cmake/embed_bytes.cmake from ${INPUT}: do not edit.\n"
    "#include <cstddef>\n\n"
    "namespace ${NAMESPACE} {\n\n"
    "extern const unsigned char ${NAME}[];\n"
    "extern const std::size_t ${NAME}Size;\n"
    "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
    "const std::size_t ${NAME}Size = ${count};\n\n"
    "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
