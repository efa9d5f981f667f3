# Compiles a resource text (res/LumoraUiRes.rc) into C++ source: a table of the resources that the
# resource module exports through lumoraResourceTable() (host/win/ResourceModule.h).
#   cmake -DINPUT=LumoraUiRes.rc -DOUTPUT=LumoraUiRes.cpp [-DCONTROL_IDS=DialogControlIds.h]
#         -P ResourceCompiler.cmake
# A dialog template may name a control by its constant in CONTROL_IDS ("EDIT kCreaseAngle ..."):
# the constant of the namespace whose kTemplate is the dialog's id gives the number.
get_filename_component(base_dir ${INPUT} DIRECTORY)
file(STRINGS ${INPUT} lines ENCODING UTF-8)
if(CONTROL_IDS)
  file(STRINGS ${CONTROL_IDS} id_lines)
  set(template "")
  foreach(line IN LISTS id_lines)
    if(line MATCHES "^inline constexpr int kTemplate = ([0-9]+);")
      set(template ${CMAKE_MATCH_1})
    elseif(line MATCHES "^inline constexpr int (k[A-Za-z0-9]+) = ([0-9]+);" AND template)
      set(control_${template}_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    elseif(line MATCHES "^} // namespace")
      set(template "")
    endif()
  endforeach()
endif()

# The template `file` of dialog `id` with its named controls numbered, as a file to embed.
function(number_controls id file result)
  file(STRINGS ${file} template_lines ENCODING UTF-8)
  set(numbered "")
  foreach(line IN LISTS template_lines)
    if(line MATCHES "^([ \t]*[A-Z]+[ \t]+)(k[A-Za-z0-9]+)([ \t].*)$")
      set(name ${CMAKE_MATCH_2})
      if(NOT DEFINED control_${id}_${name})
        message(FATAL_ERROR "${file}: no control ${name} of dialog ${id} in ${CONTROL_IDS}")
      endif()
      set(line "${CMAKE_MATCH_1}${control_${id}_${name}}${CMAKE_MATCH_3}")
    endif()
    string(APPEND numbered "${line}\n")
  endforeach()
  get_filename_component(name ${file} NAME)
  set(out ${OUTPUT}.${name})
  file(WRITE ${out} "${numbered}")
  set(${result} ${out} PARENT_SCOPE)
endfunction()

set(data "")
set(entries "")
set(index 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(line MATCHES "^STRING[ \t]+([0-9]+)[ \t]+(\".*\")[ \t]*$")
    string(APPEND entries "    {\"STRING\", ${CMAKE_MATCH_1}, nullptr, 0, L${CMAKE_MATCH_2}},\n")
  elseif(line MATCHES "^([A-Z]+)[ \t]+([0-9]+)[ \t]+([^ \t]+)[ \t]*$")
    set(type ${CMAKE_MATCH_1})
    set(id ${CMAKE_MATCH_2})
    set(file ${base_dir}/${CMAKE_MATCH_3})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${INPUT}: ${type} ${id}: no file ${file}")
    endif()
    if(type STREQUAL "DIALOG" AND CONTROL_IDS)
      number_controls(${id} ${file} file)
    endif()
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND data "const char kData${index}[] = {${bytes} 0};\n")
    string(APPEND entries "    {\"${type}\", ${id}, kData${index}, ${size}, nullptr},\n")
    math(EXPR index "${index} + 1")
  else()
    message(FATAL_ERROR "${INPUT}: cannot read the line: ${line}")
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from ${INPUT}; do not edit.
#include <cstddef>

#include \"host/win/ResourceModule.h\"

namespace
{
${data}
const LumoraResource kResources[] = {
${entries}};
} // namespace

extern \"C\" const LumoraResource* lumoraResourceTable(std::size_t* count)
{
    *count = sizeof kResources / sizeof kResources[0];
    return kResources;
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
