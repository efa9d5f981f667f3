# Writes the dialog templates, menus and bitmaps of ui/resources into a C++ header as texts
# (kUiResourceTexts), read by the dialog framework's resource reader.
#   cmake -DOUTPUT=UiResourceTexts.h -DINPUT_DIR=ui/resources -P UiResourceTexts.cmake
file(GLOB inputs ${INPUT_DIR}/*)
list(SORT inputs)
set(body "")
foreach(input IN LISTS inputs)
  file(READ ${input} text)
  get_filename_component(name ${input} NAME)
  string(APPEND body "    // ${name}\n    R\"lumora(${text})lumora\",\n")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from ui/resources; do not edit.\n#pragma once\n\n"
  "inline constexpr const char* kUiResourceTexts[] = {\n${body}};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
