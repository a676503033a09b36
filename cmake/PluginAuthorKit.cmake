# zephyra_plugin(TARGET KIND Input|Output [VERSION a.b.c.d] [DESCRIPTION text]
#                [EXPORTS name...])
#
# Turns a shared-library target into a plugin DLL a host can load:
#   * a .def file that exports each entry point under its plain name (the
#     stdcall symbol Name@N behind it), so GetProcAddress("DLLCreate") finds it;
#   * the C and C++ runtimes linked statically (the DLL imports system DLLs only);
#   * a version resource (file and product version, description);
#   * no "lib" prefix, and a configure-time stop for anything but 32-bit x86.
# EXPORTS defaults to the kind's set: Input = the nine entry points of a
# program plugin, Output = the same with DLLConfigure and DLLAbout instead of
# DLLShow. Every listed entry point must be defined, extern "C" and KIT_CALL.
include_guard(GLOBAL)

set(ZEPHYRA_PLUGIN_KIT_DIR ${CMAKE_CURRENT_LIST_DIR})

function(zephyra_plugin target)
  cmake_parse_arguments(P "" "KIND;VERSION;DESCRIPTION" "EXPORTS" ${ARGN})
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR NOT WIN32)
    message(FATAL_ERROR "zephyra_plugin(${target}): plugins are 32-bit x86 Windows DLLs; configure with an i686 Windows toolchain")
  endif()
  if(NOT P_KIND STREQUAL "Input" AND NOT P_KIND STREQUAL "Output")
    message(FATAL_ERROR "zephyra_plugin(${target}): KIND must be Input (program plugin) or Output")
  endif()
  if(NOT P_VERSION)
    set(P_VERSION 1.0.0.0)
  endif()
  if(NOT P_DESCRIPTION)
    set(P_DESCRIPTION "${target}")
  endif()
  set(common DLLCreate DLLStart DLLDestroy DLLIdentify DLLGetVersion DLLGetName DLLSendData DLLSendMessage)
  if(NOT P_EXPORTS)
    if(P_KIND STREQUAL "Input")
      set(P_EXPORTS ${common} DLLShow)
    else()
      set(P_EXPORTS ${common} DLLConfigure DLLAbout)
    endif()
  endif()

  # Argument bytes of each entry point: the N of its stdcall symbol Name@N.
  set(bytes_DLLCreate 20)
  set(bytes_DLLActivate 20)
  set(bytes_DLLSendData 20)
  set(bytes_DLLSendMessage 36)
  set(def "LIBRARY ${target}\nEXPORTS\n")
  foreach(name IN LISTS P_EXPORTS)
    set(n 0)
    if(DEFINED bytes_${name})
      set(n ${bytes_${name}})
    endif()
    string(APPEND def "  ${name} = ${name}@${n}\n")
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_plugin)
  file(CONFIGURE OUTPUT ${generated}.def CONTENT "${def}")

  string(REPLACE "." "," version_commas "${P_VERSION}")
  file(CONFIGURE OUTPUT ${generated}.rc CONTENT
"#include <winver.h>
VS_VERSION_INFO VERSIONINFO
FILEVERSION ${version_commas}
PRODUCTVERSION ${version_commas}
FILEFLAGSMASK 0x3F
FILEFLAGS 0
FILEOS VOS__WINDOWS32
FILETYPE VFT_DLL
FILESUBTYPE 0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040704E4\"
    BEGIN
      VALUE \"FileDescription\", \"${P_DESCRIPTION}\"
      VALUE \"FileVersion\", \"${P_VERSION}\"
      VALUE \"OriginalFilename\", \"${target}.dll\"
      VALUE \"ProductVersion\", \"${P_VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0407, 1252
  END
END
")
  target_sources(${target} PRIVATE ${generated}.def ${generated}.rc)
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  target_include_directories(${target} PRIVATE ${ZEPHYRA_PLUGIN_KIT_DIR}/../interface)
endfunction()
