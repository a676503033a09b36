# zephyra_plugin(TARGET KIND Input|Output [VERSION a.b.c.d] [DESCRIPTION text]
#                [EXPORTS name...] [DEF file] [RESOURCE file]
#                [CHECK [CHECK_FATAL warning|skipped...]] [REPLAY session...]
#                [SOURCE_ROOT folder])
#
# Turns a shared-library target into a plugin DLL a host can load:
#   * links the kit's library it needs: Zephyra::runtime (C++ values and
#     boundary) for a target with C++ sources, Zephyra::cvalues (the C value
#     API) for a plain C one; their usage requirements bring the include
#     folder, the code page 1252 execution charset and NOMINMAX;
#   * writes a .def file that exports each entry point under its plain name
#     (GNU linkers: the alias form "DLLCreate = DLLCreate@20"; MSVC's linker
#     finds the stdcall symbol behind the plain form "DLLCreate" itself);
#   * links the C and C++ runtimes statically (the DLL imports system DLLs
#     only; the MSVC family: /MT, /MTd in Debug) and, with GNU linkers, refuses to bind a plain name to a stdcall
#     symbol on its own (--disable-stdcall-fixup), so a cdecl entry point
#     does not link;
#   * adds a version resource (file and product version, description) and
#     drops the "lib" prefix;
#   * with DEF, links the plugin's own .def instead (fixed ordinals, say; the
#     linker reads it as it stands) and checks its EXPORTS names as an
#     EXPORTS list; with RESOURCE, compiles the plugin's own resource script,
#     which holds its version block, instead of writing one from VERSION and
#     DESCRIPTION (a relative path is taken from the current source folder);
#   * with CHECK, adds the test <TARGET>_plugincheck: plugincheck run on the
#     built DLL (through the cross-compiling emulator) by
#     ZephyraPluginCheck.cmake, which prints the checker's summary and every
#     warning and skip into the test's output and fails when a check failed,
#     crashed or hung; CHECK_FATAL makes warnings, skips or both fatal too;
#     with ZEPHYRA_CHECK_REPORTS set to a folder it also writes
#     <TARGET>.sarif, <TARGET>.junit.xml and the page <TARGET>.html
#     there (for CI), their paths relative to SOURCE_ROOT (default the top
#     source folder, CMAKE_SOURCE_DIR; a relative one is taken from the
#     current source folder); the checker gets the DLL's full path, so its
#     reproduce lines name the DLL as the build machine writes it;
#   * adds the target <TARGET>_run, which starts plugintester with the
#     plugin (directly on Windows and wherever there is no bash; under Wine
#     on Linux, on a virtual display with a VNC server when there is no
#     display, where it also saves a screenshot of the tester and the
#     plugin's window and prints its path), and where there is bash
#     <TARGET>_debug, the same under gdbserver.exe with
#     i686-w64-mingw32-gdb on it, and <TARGET>_debug_check, the checker on
#     the plugin under gdb, every check or those ZEPHYRA_CHECK_ROW names,
#     run in the checker's own process, so a breakpoint is reached without
#     anyone at the screen; Visual Studio's F5 starts the tester with the
#     plugin (VS_DEBUGGER_COMMAND);
#   * with REPLAY, adds for each session file (recorded by pluginrecorder.dll
#     in a host, or written by hand; a relative path is taken from the
#     current source folder) the test <TARGET>_replay_<file name>: the
#     checker plays the session against the built DLL and fails on every
#     difference from the recording (with ZEPHYRA_CHECK_REPORTS, its page
#     <TARGET>_replay_<file name>.html there: the session's timeline).
# EXPORTS defaults to the kind's default export set from the entry-point table
# (<zephyra/entrypoints.h>) and, with GNU linkers, each entry point the
# table calls EXTRA for the kind (DLLIsSending) that the plugin's own
# objects define, found just before the link; every listed entry point must be defined,
# extern "C" and KIT_CALL.
#
# The file works from the source tree (cmake/ beside include/) and from an
# installed kit (lib/cmake/ZephyraPluginKit/, three levels below include/).
include_guard(GLOBAL)
set(ZEPHYRA_CHECK_REPORTS "" CACHE PATH "Folder for the CHECK tests' SARIF, JUnit and HTML reports (empty: none)")
set(ZEPHYRA_EXTRA_EXPORTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/PluginExtraExports.cmake)

foreach(zephyra_candidate ${CMAKE_CURRENT_LIST_DIR}/../include ${CMAKE_CURRENT_LIST_DIR}/../../../include)
  if(EXISTS ${zephyra_candidate}/zephyra/entrypoints.h)
    get_filename_component(ZEPHYRA_ENTRY_POINT_TABLE ${zephyra_candidate}/zephyra/entrypoints.h ABSOLUTE)
    break()
  endif()
endforeach()
if(NOT ZEPHYRA_ENTRY_POINT_TABLE)
  message(FATAL_ERROR "PluginAuthorKit.cmake: <zephyra/entrypoints.h> not found beside ${CMAKE_CURRENT_LIST_DIR}")
endif()

# zephyra_entry_points(PROGRAM_VAR OUTPUT_VAR): reads the entry-point table of
# <zephyra/entrypoints.h> and sets, in the caller's scope, PROGRAM_VAR and
# OUTPUT_VAR to the default export set of each plugin kind (the names its
# column calls REQUIRED or OPTIONAL), ZEPHYRA_ENTRY_NAMES to
# every name and alternative, ZEPHYRA_EXTRA_NAMES_Input and
# ZEPHYRA_EXTRA_NAMES_Output to the names each kind may export beyond that
# set (EXTRA), ZEPHYRA_REQUIRED_NAMES_<kind> and ZEPHYRA_UNUSED_NAMES_<kind>
# to the names the kind must and never exports (the first name of a row; its
# alternative in ZEPHYRA_ALTERNATIVE_<name>), and ZEPHYRA_SYMBOL_<name> to the
# stdcall symbol Name@N behind each of them.
function(zephyra_entry_points program_var output_var)
  # Each row is one X(...) of the table; the lines' continuation backslashes
  # stay outside the match.
  set(row_pattern "X\\(([A-Za-z]+), *([A-Za-z]*), *([0-9]+), *([A-Z]+), *([A-Z]+), *([A-Z]+)\\)")
  set(default_set REQUIRED OPTIONAL)
  file(READ ${ZEPHYRA_ENTRY_POINT_TABLE} table)
  string(REGEX MATCHALL "${row_pattern}" rows "${table}")
  string(REGEX MATCH "#define ZEPHYRA_ENTRY_POINT_ROWS ([0-9]+)" declared "${table}")
  list(LENGTH rows count)
  if(NOT count EQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "${ZEPHYRA_ENTRY_POINT_TABLE}: read ${count} rows of the table, the file declares ${CMAKE_MATCH_1}")
  endif()
  set(names "")
  set(program "")
  set(output "")
  set(program_extra "")
  set(output_extra "")
  foreach(rule REQUIRED UNUSED)
    foreach(kind Input Output)
      set(${rule}_${kind} "")
    endforeach()
  endforeach()
  foreach(row IN LISTS rows)
    string(REGEX MATCH "${row_pattern}" _ "${row}")
    list(APPEND names ${CMAKE_MATCH_1})
    set(ZEPHYRA_SYMBOL_${CMAKE_MATCH_1} ${CMAKE_MATCH_1}@${CMAKE_MATCH_3} PARENT_SCOPE)
    set(ZEPHYRA_ALTERNATIVE_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    if(NOT CMAKE_MATCH_2 STREQUAL "")
      list(APPEND names ${CMAKE_MATCH_2})
      set(ZEPHYRA_SYMBOL_${CMAKE_MATCH_2} ${CMAKE_MATCH_2}@${CMAKE_MATCH_3} PARENT_SCOPE)
    endif()
    foreach(rule REQUIRED UNUSED)
      if(CMAKE_MATCH_5 STREQUAL rule)
        list(APPEND ${rule}_Input ${CMAKE_MATCH_1})
      endif()
      if(CMAKE_MATCH_6 STREQUAL rule)
        list(APPEND ${rule}_Output ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(CMAKE_MATCH_5 IN_LIST default_set)
      list(APPEND program ${CMAKE_MATCH_1})
    elseif(CMAKE_MATCH_5 STREQUAL "EXTRA")
      list(APPEND program_extra ${CMAKE_MATCH_1})
    endif()
    if(CMAKE_MATCH_6 IN_LIST default_set)
      list(APPEND output ${CMAKE_MATCH_1})
    elseif(CMAKE_MATCH_6 STREQUAL "EXTRA")
      list(APPEND output_extra ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(ZEPHYRA_ENTRY_NAMES ${names} PARENT_SCOPE)
  set(ZEPHYRA_EXTRA_NAMES_Input ${program_extra} PARENT_SCOPE)
  set(ZEPHYRA_EXTRA_NAMES_Output ${output_extra} PARENT_SCOPE)
  foreach(rule REQUIRED UNUSED)
    foreach(kind Input Output)
      set(ZEPHYRA_${rule}_NAMES_${kind} ${${rule}_${kind}} PARENT_SCOPE)
    endforeach()
  endforeach()
  set(${program_var} ${program} PARENT_SCOPE)
  set(${output_var} ${output} PARENT_SCOPE)
endfunction()

# zephyra_def_exports(VAR name...): the EXPORTS lines of a .def file that
# export each entry point under its plain name, in VAR, in the form the
# linker in use needs. A name that is no entry point stops with the list of
# valid ones.
function(zephyra_def_exports var)
  zephyra_entry_points(unused_program unused_output)
  set(lines "")
  foreach(name IN LISTS ARGN)
    if(NOT name IN_LIST ZEPHYRA_ENTRY_NAMES)
      list(JOIN ZEPHYRA_ENTRY_NAMES ", " valid)
      message(FATAL_ERROR "\"${name}\" is no entry point of the contract; valid export names: ${valid}")
    endif()
    if(MSVC)
      string(APPEND lines "  ${name}\n")
    else()
      string(APPEND lines "  ${name} = ${ZEPHYRA_SYMBOL_${name}}\n")
    endif()
  endforeach()
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# zephyra_check_kind_exports(TARGET KIND name...): stops when an EXPORTS list
# does not fit the kind: a name the kind never exports (a host never calls
# it, and the plugin's sources seldom define it, so the link would fail on
# it), or one the kind must export left out (a row's alternative name counts
# for it).
function(zephyra_check_kind_exports target kind)
  zephyra_entry_points(unused_program unused_output)
  set(kind_Input "a program plugin")
  set(kind_Output "an output plugin")
  set(other_Input Output)
  set(other_Output Input)
  set(never "")
  foreach(name IN LISTS ARGN)
    if(name IN_LIST ZEPHYRA_UNUSED_NAMES_${kind})
      list(APPEND never ${name})
    endif()
  endforeach()
  set(missing "")
  foreach(name IN LISTS ZEPHYRA_REQUIRED_NAMES_${kind})
    set(alternative "${ZEPHYRA_ALTERNATIVE_${name}}")
    if(NOT name IN_LIST ARGN AND (alternative STREQUAL "" OR NOT alternative IN_LIST ARGN))
      list(APPEND missing ${name})
    endif()
  endforeach()
  if(NOT never AND NOT missing)
    return()
  endif()
  set(problems "")
  if(never)
    list(JOIN never ", " names)
    list(APPEND problems "it lists ${names}, which ${kind_${kind}} never exports")
  endif()
  if(missing)
    list(JOIN missing ", " names)
    list(APPEND problems "it lacks ${names}, which ${kind_${kind}} must export")
  endif()
  list(JOIN problems "; " problems)
  set(other ${other_${kind}})
  message(FATAL_ERROR "zephyra_plugin(${target} KIND ${kind}): the EXPORTS list does not fit the kind ${kind} "
    "(${kind_${kind}}): ${problems}. Leave EXPORTS out for the kind's own set, or give KIND ${other} "
    "if this is ${kind_${other}}")
endfunction()

function(zephyra_write_version_resource path library version description)
  string(REPLACE "." "," version_commas "${version}")
  file(CONFIGURE OUTPUT ${path} CONTENT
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
      VALUE \"FileDescription\", \"${description}\"
      VALUE \"FileVersion\", \"${version}\"
      VALUE \"OriginalFilename\", \"${library}.dll\"
      VALUE \"ProductVersion\", \"${version}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0407, 1252
  END
END
")
endfunction()

# Zephyra::runtime for a target with C++ sources, else Zephyra::cvalues.
function(zephyra_library_for target result)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cxx|cc|c\\+\\+)$")
      set(${result} Zephyra::runtime PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} Zephyra::cvalues PARENT_SCOPE)
endfunction()

# zephyra_kit_program(VAR name): the kit's program `name` (plugincheck,
# plugintester): its target in the kit's own build, else the installed kit's
# ZEPHYRA_<NAME>, else empty.
function(zephyra_kit_program var name)
  string(TOUPPER ${name} upper)
  if(TARGET ${name})
    set(${var} $<TARGET_FILE:${name}> PARENT_SCOPE)
  else()
    set(${var} "${ZEPHYRA_${upper}}" PARENT_SCOPE)
  endif()
endfunction()

# zephyra_checker_program(VAR TARGET OPTION): the checker for the tests of
# TARGET, in VAR; OPTION is the zephyra_plugin() option that asked for it.
function(zephyra_checker_program var target option)
  zephyra_kit_program(checker plugincheck)
  if(NOT checker)
    message(FATAL_ERROR "zephyra_plugin(${target} ${option}): plugincheck.exe is not known (ZEPHYRA_PLUGINCHECK)")
  endif()
  set(${var} ${checker} PARENT_SCOPE)
endfunction()

# The tests <target>_replay_<name>: each session replayed on the built DLL,
# in its folder.
function(zephyra_add_plugin_replays target)
  zephyra_checker_program(checker ${target} REPLAY)
  foreach(session IN LISTS ARGN)
    get_filename_component(session ${session} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${session})
      message(FATAL_ERROR "zephyra_plugin(${target} REPLAY): the session ${session} does not exist")
    endif()
    get_filename_component(name ${session} NAME_WE)
    set(page "")
    if(ZEPHYRA_CHECK_REPORTS)
      file(MAKE_DIRECTORY ${ZEPHYRA_CHECK_REPORTS})
      set(page --format text --format html --output ${ZEPHYRA_CHECK_REPORTS}/${target}_replay_${name}.html)
    endif()
    add_test(NAME ${target}_replay_${name}
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${checker} --replay ${session} ${page} $<TARGET_FILE_NAME:${target}>
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>)
    set_tests_properties(${target}_replay_${name} PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()

# The test <target>_plugincheck: the checker on the built DLL, in its folder,
# fatal on failures and on the statuses in `fatal` (warning, skipped), its
# reports' paths relative to `source_root`. The DLL is the target's file, or
# the file FOLDER/NAME given after `source_root` (a plugin that a custom
# command builds).
function(zephyra_add_plugin_check target fatal source_root)
  zephyra_plugin_file(${target} folder plugin ${ARGN})
  zephyra_checker_program(checker ${target} CHECK)
  foreach(status IN LISTS fatal)
    if(NOT status MATCHES "^(warning|skipped)$")
      message(FATAL_ERROR "zephyra_plugin(${target} CHECK_FATAL ${status}): a check's failure is always fatal; "
        "CHECK_FATAL adds warning, skipped or both")
    endif()
  endforeach()
  list(JOIN fatal "," fatal_arg)
  set(reports "")
  if(ZEPHYRA_CHECK_REPORTS)
    file(MAKE_DIRECTORY ${ZEPHYRA_CHECK_REPORTS})
    set(reports ${ZEPHYRA_CHECK_REPORTS}/${target})
  endif()
  add_test(NAME ${target}_plugincheck
    COMMAND ${CMAKE_COMMAND} "-DCHECKER=${checker}" "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            "-DPLUGIN=${folder}/${plugin}" "-DFATAL=${fatal_arg}" "-DREPORTS=${reports}" "-DSOURCE_ROOT=${source_root}"
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ZephyraPluginCheck.cmake
    WORKING_DIRECTORY ${folder})
  # Each group of checks runs in a child process with a time limit of its own.
  set_tests_properties(${target}_plugincheck PROPERTIES TIMEOUT 300)
  # In the kit's own tree the check runs in a test slot (cmake/KitTests.cmake).
  if(COMMAND kit_test_slot)
    kit_test_slot(${target}_plugincheck)
  endif()
endfunction()

# zephyra_plugin_file(TARGET FOLDER_VAR NAME_VAR [FOLDER NAME]): the folder
# and file name of the plugin DLL, the target's own or the given ones.
function(zephyra_plugin_file target folder_var name_var)
  if(ARGC GREATER 4)
    set(${folder_var} ${ARGV3} PARENT_SCOPE)
    set(${name_var} ${ARGV4} PARENT_SCOPE)
  else()
    set(${folder_var} $<TARGET_FILE_DIR:${target}> PARENT_SCOPE)
    set(${name_var} $<TARGET_FILE_NAME:${target}> PARENT_SCOPE)
  endif()
endfunction()

# <target>_run, <target>_debug, <target>_debug_check and Visual Studio's
# debugger settings: the tester (the checker) with the plugin, started in
# the plugin's folder (its load by bare name finds the DLL there). The DLL
# as for zephyra_add_plugin_check().
function(zephyra_add_run_targets target)
  zephyra_kit_program(tester plugintester)
  if(NOT tester)
    return()
  endif()
  zephyra_plugin_file(${target} folder plugin ${ARGN})
  set_target_properties(${target} PROPERTIES VS_DEBUGGER_COMMAND "${tester}"
    VS_DEBUGGER_COMMAND_ARGUMENTS "${plugin}" VS_DEBUGGER_WORKING_DIRECTORY "${folder}")
  # The session script needs bash; without it (Windows) the tester starts
  # directly, through the emulator where there is one.
  find_program(ZEPHYRA_BASH bash)
  if(CMAKE_HOST_WIN32 OR NOT ZEPHYRA_BASH)
    add_custom_target(${target}_run COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} "${tester}" ${plugin}
      WORKING_DIRECTORY ${folder} USES_TERMINAL)
  else()
    # The Wine wrapper's folder holds the session script, in the source tree
    # (cmake/) and in an installed kit (share/zephyra/toolchain/).
    get_filename_component(toolchain_dir "${CMAKE_CROSSCOMPILING_EMULATOR}" DIRECTORY)
    foreach(mode run debug)
      add_custom_target(${target}_${mode}
        COMMAND ${ZEPHYRA_BASH} ${toolchain_dir}/plugin-launch.sh ${mode} "${tester}" ${plugin}
        WORKING_DIRECTORY ${folder} USES_TERMINAL)
    endforeach()
    zephyra_kit_program(checker plugincheck)
    if(checker)
      add_custom_target(${target}_debug_check
        COMMAND bash ${toolchain_dir}/plugin-launch.sh debug-check "${checker}" ${plugin}
        WORKING_DIRECTORY ${folder} USES_TERMINAL)
    endif()
  endif()
  foreach(mode run debug debug_check)
    if(TARGET ${target}_${mode})
      add_dependencies(${target}_${mode} ${target})
    endif()
  endforeach()
endfunction()

# zephyra_own_plugin_files(TARGET PREFIX): the DEF and RESOURCE of
# zephyra_plugin()'s arguments (PREFIX_DEF, PREFIX_RESOURCE) as absolute
# paths, each refused beside the arguments it stands for; with DEF,
# PREFIX_EXPORTS becomes the names its EXPORTS section lists.
function(zephyra_own_plugin_files target prefix)
  foreach(pair "DEF;EXPORTS" "RESOURCE;VERSION" "RESOURCE;DESCRIPTION")
    list(GET pair 0 own)
    list(GET pair 1 written)
    if(${prefix}_${own} AND ${prefix}_${written})
      message(FATAL_ERROR "zephyra_plugin(${target}): give ${own} or ${written}, not both: "
        "${written} is written into the file that ${own} replaces")
    endif()
  endforeach()
  set(own_DEF "")
  foreach(own DEF RESOURCE)
    if(NOT ${prefix}_${own})
      continue()
    endif()
    get_filename_component(path "${${prefix}_${own}}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "zephyra_plugin(${target} ${own}): the file ${path} does not exist")
    endif()
    set(${prefix}_${own} ${path} PARENT_SCOPE)
    set(own_${own} ${path})
  endforeach()
  if(NOT own_DEF)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${own_DEF})
  # The EXPORTS section: one export a line, its name first (comments start
  # with ";").
  file(READ ${own_DEF} text)
  string(REGEX REPLACE ";[^\n]*" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names "")
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*EXPORTS[ \t]*$")
      set(in_exports TRUE)
    elseif(line MATCHES "^[A-Z]")
      set(in_exports FALSE)
    elseif(in_exports AND line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "zephyra_plugin(${target} DEF): ${own_DEF} exports nothing (no EXPORTS section with names)")
  endif()
  set(${prefix}_EXPORTS ${names} PARENT_SCOPE)
endfunction()

# zephyra_plugin_basics(FUNCTION TARGET PREFIX): what every plugin function
# asks of its arguments, in the caller's PREFIX_ variables: KIND checked,
# VERSION and DESCRIPTION with their defaults, EXPORTS the kind's own set
# when none were given (PREFIX_DEFAULT_EXPORTS then true). FUNCTION names
# the caller in the messages. A macro: zephyra_entry_points() leaves the
# table's names (ZEPHYRA_EXTRA_NAMES_<kind>, ZEPHYRA_SYMBOL_<name>) in the
# caller's scope, where zephyra_plugin() reads them.
macro(zephyra_plugin_basics function_name plugin prefix)
  if(NOT ${prefix}_KIND STREQUAL "Input" AND NOT ${prefix}_KIND STREQUAL "Output")
    message(FATAL_ERROR "${function_name}(${plugin}): KIND \"${${prefix}_KIND}\" is not a plugin kind; "
      "valid kinds: Input (program plugin), Output (output plugin)")
  endif()
  if(NOT ${prefix}_VERSION)
    set(${prefix}_VERSION 1.0.0.0)
  endif()
  if(NOT ${prefix}_DESCRIPTION)
    set(${prefix}_DESCRIPTION "${plugin}")
  endif()
  set(${prefix}_DEFAULT_EXPORTS FALSE)
  if(NOT ${prefix}_EXPORTS)
    zephyra_entry_points(program_exports output_exports)
    if(${prefix}_KIND STREQUAL "Input")
      set(${prefix}_EXPORTS ${program_exports})
    else()
      set(${prefix}_EXPORTS ${output_exports})
    endif()
    set(${prefix}_DEFAULT_EXPORTS TRUE)
  endif()
endmacro()

# Plugins in Free Pascal: zephyra_pascal_plugin().
include(${CMAKE_CURRENT_LIST_DIR}/ZephyraPascal.cmake)

function(zephyra_plugin target)
  cmake_parse_arguments(P "CHECK" "KIND;VERSION;DESCRIPTION;DEF;RESOURCE;SOURCE_ROOT" "EXPORTS;CHECK_FATAL;REPLAY" ${ARGN})
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zephyra_plugin(${target}): unknown arguments ${P_UNPARSED_ARGUMENTS}; "
      "valid are KIND, VERSION, DESCRIPTION, EXPORTS, DEF, RESOURCE, CHECK, CHECK_FATAL, REPLAY and SOURCE_ROOT")
  endif()
  zephyra_own_plugin_files(${target} P)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR NOT WIN32)
    message(FATAL_ERROR "zephyra_plugin(${target}): plugins are 32-bit x86 Windows DLLs; configure with an i686 Windows toolchain")
  endif()
  zephyra_plugin_basics(zephyra_plugin ${target} P)
  set(extra "")
  if(P_DEFAULT_EXPORTS)
    foreach(name IN LISTS ZEPHYRA_EXTRA_NAMES_${P_KIND})
      list(APPEND extra "${name}=${ZEPHYRA_SYMBOL_${name}}")
    endforeach()
  endif()

  zephyra_def_exports(exports ${P_EXPORTS})
  zephyra_check_kind_exports(${target} ${P_KIND} ${P_EXPORTS})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_plugin)
  set(def_text "LIBRARY ${target}\nEXPORTS\n${exports}")
  if(extra AND NOT MSVC)
    # The kind's lines stay in a file of their own; the .def the linker reads
    # is written from them just before each link (here only when missing, so
    # a configure does not undo the last link's .def).
    file(CONFIGURE OUTPUT ${generated}_kind.def CONTENT "${def_text}")
    if(NOT EXISTS ${generated}.def)
      file(WRITE ${generated}.def "${def_text}")
    endif()
    add_custom_command(TARGET ${target} PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DBASE=${generated}_kind.def -DDEF=${generated}.def
              "-DEXTRA=${extra}" "-DOBJECTS=$<TARGET_OBJECTS:${target}>" -P ${ZEPHYRA_EXTRA_EXPORTS_SCRIPT}
      VERBATIM)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${generated}_kind.def)
  elseif(NOT P_DEF)
    file(CONFIGURE OUTPUT ${generated}.def CONTENT "${def_text}")
    if(extra)
      list(JOIN ZEPHYRA_EXTRA_NAMES_${P_KIND} ", " names)
      message(STATUS "zephyra_plugin(${target}): exports the kind's entry points only; "
        "list ${names} in EXPORTS if the plugin defines it")
    endif()
  endif()
  if(NOT P_DEF)
    set(P_DEF ${generated}.def)
  endif()
  if(NOT P_RESOURCE)
    zephyra_write_version_resource(${generated}.rc ${target} "${P_VERSION}" "${P_DESCRIPTION}")
    set(P_RESOURCE ${generated}.rc)
  endif()
  target_sources(${target} PRIVATE ${P_DEF} ${P_RESOURCE})
  set_target_properties(${target} PROPERTIES PREFIX "" MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
  zephyra_library_for(${target} library)
  target_link_libraries(${target} PRIVATE ${library})
  if(NOT MSVC)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--disable-stdcall-fixup)
  endif()
  # In the kit's own build (its examples) a plugin compiles as the kit's
  # other plugins do (cmake/KitTargets.cmake).
  if(TARGET kit_flags)
    target_link_libraries(${target} PRIVATE kit_flags)
  endif()
  if(P_CHECK_FATAL AND NOT P_CHECK)
    message(FATAL_ERROR "zephyra_plugin(${target}): CHECK_FATAL without CHECK")
  endif()
  if(NOT P_SOURCE_ROOT)
    set(P_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
  endif()
  get_filename_component(P_SOURCE_ROOT ${P_SOURCE_ROOT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(P_CHECK)
    zephyra_add_plugin_check(${target} "${P_CHECK_FATAL}" ${P_SOURCE_ROOT})
  endif()
  if(P_REPLAY)
    zephyra_add_plugin_replays(${target} ${P_REPLAY})
  endif()
  zephyra_add_run_targets(${target})
endfunction()
