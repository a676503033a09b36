# zephyra_pascal_plugin(TARGET SOURCE file.lpr KIND Input|Output
#                       [VERSION a.b.c.d] [DESCRIPTION text] [EXPORTS name...]
#                       [CHECK [CHECK_FATAL warning|skipped...]])
#
# Builds a plugin DLL from a Free Pascal library source with the cross
# compiler for i386-win32 (fpc -Pi386 -Twin32, MinGW-w64's binutils):
#   * generates the unit ZephyraContract from the contract's C headers
#     (ZephyraPascalContract.cmake) and puts it, with the kit's Pascal units
#     (ZephyraValues, ZephyraBoundary, ZephyraPlatform), on the unit path;
#   * generates zephyra_exports.inc, which the library source includes
#     before its main block: the kind's exports from the entry-point table
#     (EXPORTS defaults to its default export set), each entry point first
#     assigned to its contract type, so a wrong argument list, result or
#     calling convention does not compile, and the version resource;
#   * with CHECK, adds the test <TARGET>_plugincheck, as zephyra_plugin()
#     does, and the targets <TARGET>_run and <TARGET>_debug.
# The units of the source's own folder are found, and rebuild the plugin
# when they change.
include_guard(GLOBAL)
set(ZEPHYRA_PASCAL_CONTRACT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZephyraPascalContract.cmake)
# The kit's units: beside this folder in the source tree (sdk/pascal), in
# share/zephyra/pascal of an installed kit.
foreach(zephyra_candidate ${CMAKE_CURRENT_LIST_DIR}/../pascal ${CMAKE_CURRENT_LIST_DIR}/../../../share/zephyra/pascal)
  if(EXISTS ${zephyra_candidate}/zephyravalues.pas)
    get_filename_component(ZEPHYRA_PASCAL_UNITS ${zephyra_candidate} ABSOLUTE)
    break()
  endif()
endforeach()

# The compiler, found once: fpc, which runs ppcross386 for -Pi386.
function(zephyra_pascal_compiler var)
  find_program(ZEPHYRA_FPC fpc)
  get_filename_component(fpc_dir "${ZEPHYRA_FPC}" DIRECTORY)
  find_program(ZEPHYRA_PPCROSS386 ppcross386 HINTS ${fpc_dir})
  if(NOT ZEPHYRA_FPC OR NOT ZEPHYRA_PPCROSS386)
    message(FATAL_ERROR "zephyra_pascal_plugin(): Free Pascal's cross compiler for 32-bit Windows (fpc with "
      "ppcross386) is not installed; the kit's scripts/install-deps.sh builds it from Debian's fpc-source "
      "(see \"Writing a plugin in Free Pascal\" in the guide)")
  endif()
  set(${var} ${ZEPHYRA_FPC} PARENT_SCOPE)
endfunction()

# zephyra_pascal_compile(SOURCE OUTPUT GENERATED_DIR [DEPENDS...]): the
# custom command that compiles a Pascal program or library SOURCE into
# OUTPUT (a .dll or an .exe) for i386-win32, with the contract unit
# generated into GENERATED_DIR, the kit's units and SOURCE's folder on the
# unit path and GENERATED_DIR on the include path.
function(zephyra_pascal_compile source output generated)
  zephyra_pascal_compiler(fpc)
  get_filename_component(source_dir ${source} DIRECTORY)
  get_filename_component(output_dir ${output} DIRECTORY)
  get_filename_component(output_name ${output} NAME)
  get_filename_component(headers ${ZEPHYRA_ENTRY_POINT_TABLE} DIRECTORY)
  get_filename_component(headers ${headers} DIRECTORY)
  file(MAKE_DIRECTORY ${generated}/units ${output_dir})
  add_custom_command(OUTPUT ${generated}/zephyracontract.pas
    COMMAND ${CMAKE_COMMAND} -DHEADERS=${headers} -DOUTPUT=${generated}/zephyracontract.pas
            -P ${ZEPHYRA_PASCAL_CONTRACT_SCRIPT}
    DEPENDS ${headers}/zephyra/entrypoints.h ${headers}/zephyra/messagesystem.h
            ${headers}/zephyra/plugininterface.h ${headers}/zephyra/messagevalue.h ${ZEPHYRA_PASCAL_CONTRACT_SCRIPT}
    VERBATIM)
  file(GLOB own_units CONFIGURE_DEPENDS ${source_dir}/*.pas ${source_dir}/*.inc)
  file(GLOB kit_units ${ZEPHYRA_PASCAL_UNITS}/*.pas)
  add_custom_command(OUTPUT ${output}
    COMMAND ${fpc} -Pi386 -Twin32 -XPi686-w64-mingw32- -O2 -Xs -vew -Sew
            -FU${generated}/units -Fu${generated} -Fu${ZEPHYRA_PASCAL_UNITS} -Fu${source_dir}
            -Fi${generated} -FE${output_dir} -o${output_name} ${source}
    DEPENDS ${source} ${own_units} ${kit_units} ${generated}/zephyracontract.pas ${ARGN}
    WORKING_DIRECTORY ${output_dir}
    COMMENT "Building ${output_name} (Free Pascal)"
    VERBATIM)
endfunction()

function(zephyra_pascal_plugin target)
  cmake_parse_arguments(P "CHECK" "SOURCE;KIND;VERSION;DESCRIPTION" "EXPORTS;CHECK_FATAL" ${ARGN})
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zephyra_pascal_plugin(${target}): unknown arguments ${P_UNPARSED_ARGUMENTS}; "
      "valid are SOURCE, KIND, VERSION, DESCRIPTION, EXPORTS, CHECK and CHECK_FATAL")
  endif()
  if(NOT P_SOURCE)
    message(FATAL_ERROR "zephyra_pascal_plugin(${target}): SOURCE names the library's .lpr")
  endif()
  zephyra_plugin_basics(zephyra_pascal_plugin ${target} P)
  if(NOT ZEPHYRA_PASCAL_UNITS)
    message(FATAL_ERROR "zephyra_pascal_plugin(${target}): the kit's Pascal units were not found beside ${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  endif()
  get_filename_component(source ${P_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_pascal)
  if(CMAKE_LIBRARY_OUTPUT_DIRECTORY)
    set(output_dir ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  else()
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(dll ${output_dir}/${target}.dll)
  file(MAKE_DIRECTORY ${generated})

  # The export list and the version resource.
  zephyra_def_exports(unused_def_lines ${P_EXPORTS})  # stops on a name that is no entry point
  set(prototypes "")
  foreach(name IN LISTS P_EXPORTS)
    string(APPEND prototypes "  KitPrototypeOf${name}: T${name} = ${name};\n")
  endforeach()
  list(JOIN P_EXPORTS ",\n  " export_names)
  zephyra_write_version_resource(${generated}/version.rc ${target} "${P_VERSION}" "${P_DESCRIPTION}")
  add_custom_command(OUTPUT ${generated}/version.res
    COMMAND ${CMAKE_RC_COMPILER} -c 65001 -O res -i ${generated}/version.rc -o ${generated}/version.res
    DEPENDS ${generated}/version.rc VERBATIM)
  file(CONFIGURE OUTPUT ${generated}/zephyra_exports.inc CONTENT
"{ Generated by zephyra_pascal_plugin(): the exports of a plugin of kind ${P_KIND}, from the
  entry-point table, and its version resource. Each entry point is assigned to
  its type of the contract first, so one that differs from it does not compile. }
{\$ifdef FPC}{\$push}{\$notes off}{\$endif}
const
${prototypes}{\$ifdef FPC}{\$pop}{\$endif}

exports
  ${export_names};

{\$R '${generated}/version.res'}
" @ONLY)

  zephyra_pascal_compile(${source} ${dll} ${generated} ${generated}/zephyra_exports.inc ${generated}/version.res)
  add_custom_target(${target} ALL DEPENDS ${dll})
  set_target_properties(${target} PROPERTIES ZEPHYRA_PLUGIN_FILE ${dll})

  if(P_CHECK_FATAL AND NOT P_CHECK)
    message(FATAL_ERROR "zephyra_pascal_plugin(${target}): CHECK_FATAL without CHECK")
  endif()
  if(P_CHECK)
    zephyra_add_plugin_check(${target} "${P_CHECK_FATAL}" ${CMAKE_SOURCE_DIR} ${output_dir} ${target}.dll)
  endif()
  zephyra_add_run_targets(${target} ${output_dir} ${target}.dll)
endfunction()
