# Writes the op-amp catalogue file into a C++ source as a raw string, so the
# programs carry it and need no installed data path.
# cmake -DINPUT=opamps.tsv -DOUTPUT=builtin_catalogue.cpp -P embed_catalogue.cmake
file(READ "${INPUT}" text)
string(FIND "${text}" ")catalogue\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's end marker")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; edit that file, not this one.\n"
  "#include \"circuit/opamp_catalogue.h\"\n\n"
  "namespace zentavo::circuit {\n\n"
  "std::string_view builtInCatalogueText()\n{\n"
  "    return R\"catalogue(${text})catalogue\";\n}\n\n"
  "}  // namespace zentavo::circuit\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
