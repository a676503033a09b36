# Writes the contract as a Pascal unit, ZephyraContract, from the C headers'
# tables, so that the headers stay the one source of truth:
#   cmake -DHEADERS=<folder of zephyra/*.h> -DOUTPUT=<file.pas> -P ZephyraPascalContract.cmake
# From <zephyra/entrypoints.h> the entry-point table, from
# <zephyra/messagesystem.h> the message catalogue, from
# <zephyra/plugininterface.h> the limits, the kinds' texts and the callbacks'
# argument bytes, from <zephyra/messagevalue.h> the system's own text kind,
# the constant block's count and the kit's exception code. The Pascal
# prototypes below are the only text of the contract written here: each one's
# argument bytes and result are checked against the table, so a row and its
# prototype cannot disagree without the generation failing.
cmake_minimum_required(VERSION 3.20)
foreach(required HEADERS OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ZephyraPascalContract.cmake: -D${required}=... is missing")
  endif()
endforeach()

function(read_header var name)
  set(path ${HEADERS}/zephyra/${name})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "ZephyraPascalContract.cmake: ${path} not found")
  endif()
  file(READ ${path} text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# define_of(VAR TEXT NAME PATTERN): the value of "#define NAME value", which
# must match PATTERN (one group: the part kept).
function(define_of var text name pattern)
  if(NOT text MATCHES "#define ${name} ${pattern}")
    message(FATAL_ERROR "ZephyraPascalContract.cmake: no \"#define ${name}\" of the expected form")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# rows_of(VAR TEXT PATTERN COUNT_NAME): the table's X(...) rows, checked
# against the row count the header declares.
function(rows_of var text pattern count_name)
  string(REGEX MATCHALL "${pattern}" rows "${text}")
  define_of(declared "${text}" ${count_name} "([0-9]+)")
  list(LENGTH rows count)
  if(NOT count EQUAL declared)
    message(FATAL_ERROR "ZephyraPascalContract.cmake: read ${count} rows, ${count_name} is ${declared}")
  endif()
  set(${var} "${rows}" PARENT_SCOPE)
endfunction()

# Argument bytes of a Pascal parameter list: four a parameter, sixteen for
# a message value.
function(argument_bytes var parameters)
  set(bytes 0)
  string(REPLACE ";" "|" groups "${parameters}")
  string(REPLACE "|" ";" groups "${groups}")
  foreach(group IN LISTS groups)
    if(group MATCHES "^ *([A-Za-z0-9, ]+): *([A-Za-z0-9]+) *$")
      set(type ${CMAKE_MATCH_2})
      string(REGEX MATCHALL "[A-Za-z0-9]+" names "${CMAKE_MATCH_1}")
      list(LENGTH names count)
      set(size 4)
      if(type STREQUAL "TKitValue")
        set(size 16)
      endif()
      math(EXPR bytes "${bytes} + ${count} * ${size}")
    elseif(NOT group STREQUAL "")
      message(FATAL_ERROR "ZephyraPascalContract.cmake: cannot read the parameters \"${group}\"")
    endif()
  endforeach()
  set(${var} ${bytes} PARENT_SCOPE)
endfunction()

# The prototypes, by entry point: parameters (Pascal, ";" written as "|").
set(create_parameters "SetDLLValues: TCallbackSetDLLValues| GetDLLValueEvent: TCallbackGetDLLValueEvent| GetDLLNames: TCallbackGetDLLNames| SetDLLValue: TCallbackSetDLLValue| SendMessage: TCallbackSendMessage")
set(parameters_DLLCreate "${create_parameters}")
set(parameters_DLLStart "")
set(parameters_DLLDestroy "")
set(parameters_DLLIdentify "")
set(parameters_DLLGetVersion "")
set(parameters_DLLGetName "")
set(parameters_DLLConfigure "")
set(parameters_DLLShow "")
set(parameters_DLLAbout "")
set(parameters_DLLSendData "Address, StartValue, EndValue, FadeTimeMs: LongInt| Name: PKitNameBlock")
set(parameters_DLLIsSending "")
set(parameters_DLLSendMessage "Msg: TKitMsgSlot| Data1, Data2: TKitValue")
set(pascal_result_NONE "")
set(pascal_result_BOOLEAN ": Boolean")
set(pascal_result_TEXT ": PAnsiChar")
# The callbacks, in their fixed order, with the define that holds the bytes.
set(callbacks SetDLLValues GetDLLValueEvent GetDLLNames SetDLLValue SendMessage)
set(callback_parameters_SetDLLValues "Address, StartValue, EndValue, FadeTimeMs, DelayMs: LongInt")
set(callback_parameters_GetDLLValueEvent "Address, Value: LongInt")
set(callback_parameters_GetDLLNames "Address: LongInt| Name: PAnsiChar")
set(callback_parameters_SetDLLValue "Address: LongInt")
set(callback_parameters_SendMessage "Msg: TKitMsgSlot| Data1, Data2: TKitValue")
set(callback_result_SetDLLValue ": LongInt")
set(callback_bytes_SetDLLValues KIT_ARG_BYTES_SET_DLL_VALUES)
set(callback_bytes_GetDLLValueEvent KIT_ARG_BYTES_GET_DLL_VALUE_EVENT)
set(callback_bytes_GetDLLNames KIT_ARG_BYTES_GET_DLL_NAMES)
set(callback_bytes_SetDLLValue KIT_ARG_BYTES_SET_DLL_VALUE)
set(callback_bytes_SendMessage KIT_ARG_BYTES_SEND_MESSAGE)

read_header(entry_text entrypoints.h)
read_header(message_text messagesystem.h)
read_header(interface_text plugininterface.h)
read_header(value_text messagevalue.h)

define_of(channel_count "${interface_text}" KIT_CHANNEL_COUNT "([0-9]+)")
define_of(name_block_size "${interface_text}" KIT_NAME_BLOCK_SIZE "([0-9]+)")
define_of(name_max_chars "${interface_text}" KIT_NAME_MAX_CHARS "([0-9]+)")
define_of(program_kind "${interface_text}" KIT_KIND_PROGRAM_PLUGIN "\"([^\"]*)\"")
define_of(output_kind "${interface_text}" KIT_KIND_OUTPUT_PLUGIN "\"([^\"]*)\"")
define_of(ansitext "${value_text}" VT_ANSITEXT "\\(\\(VARTYPE\\)0x([0-9A-Fa-f]+)\\)")
define_of(exception_code "${value_text}" KIT_EXCEPTION_CODE "\\(\\(DWORD\\)0x([0-9A-Fa-f]+)UL\\)")
define_of(max_raised "${value_text}" KIT_MAX_RAISED_TEXT "([0-9]+)u")
define_of(constant_block "${value_text}" KIT_CONSTANT_TEXT_BLOCK "\\((-[0-9]+)\\)")

set(out "{ The contract between a host program and a plugin library, for plugins in
  Pascal. Generated from the kit's C headers (zephyra/entrypoints.h,
  messagesystem.h, plugininterface.h, messagevalue.h) by
  ZephyraPascalContract.cmake at build time: edit the headers, not this file.
  What each entry point, callback and message means is told in those headers.
  Every routine type is stdcall; a message value is 16 bytes by value. }
unit ZephyraContract;

{\$ifdef FPC}{\$mode delphi}{\$endif}

interface

const
  { Channel addresses run from 1 to KIT_CHANNEL_COUNT. }
  KIT_CHANNEL_COUNT = ${channel_count};
  { A counted channel name: count byte, up to KIT_NAME_MAX_CHARS characters, NUL. }
  KIT_NAME_BLOCK_SIZE = ${name_block_size};
  KIT_NAME_MAX_CHARS = ${name_max_chars};
  { Plugin kinds, as DLLIdentify returns them. }
  KIT_KIND_PROGRAM_PLUGIN = '${program_kind}';
  KIT_KIND_OUTPUT_PLUGIN = '${output_kind}';

  { The kinds of value that cross the interface (type codes). }
  VT_EMPTY = \$0000;
  VT_I4 = \$0003;
  VT_BOOL = \$000B;
  VT_UI1 = \$0011;
  VT_ARRAY = \$2000;
  VT_ANSITEXT = \$${ansitext};
  { A counted text block whose count is this is constant: never counted or freed. }
  KIT_CONSTANT_TEXT_BLOCK = ${constant_block};
  { The kit's platform exception; parameter 0 the address of its NUL-terminated
    failure text, parameter 1 the text's length (at most KIT_MAX_RAISED_TEXT). }
  KIT_EXCEPTION_CODE = \$${exception_code};
  KIT_MAX_RAISED_TEXT = ${max_raised};

type
  { A message value: type code, three reserved words (0 when built), payload. }
  TKitValue = packed record
    VType: Word;
    Reserved1, Reserved2, Reserved3: Word;
    case Integer of
      0: (IntegerValue: LongInt);
      1: (ByteValue: Byte);
      2: (BooleanWord: Word);
      3: (Text: PAnsiChar);
      4: (SafeArray: Pointer);
      5: (Payload: array[0..7] of Byte);
  end;
  PKitValue = ^TKitValue;

  { The header before the characters of a counted text block. }
  TKitTextBlockHeader = packed record
    Count: LongInt;
    Length: LongInt;
  end;
  PKitTextBlockHeader = ^TKitTextBlockHeader;

  { Message number: an unsigned byte in a 32-bit slot; receivers read the low 8 bits. }
  TKitMsgSlot = Cardinal;
  { Counted channel name: byte 0 the count N, then the characters, then NUL. }
  TKitNameBlock = packed array[0..KIT_NAME_BLOCK_SIZE - 1] of Byte;
  PKitNameBlock = ^TKitNameBlock;

  { The host callbacks, in their fixed order. }
")
foreach(callback IN LISTS callbacks)
  argument_bytes(bytes "${callback_parameters_${callback}}")
  define_of(declared "${interface_text}" ${callback_bytes_${callback}} "([0-9]+)")
  if(NOT bytes EQUAL declared)
    message(FATAL_ERROR "ZephyraPascalContract.cmake: Callback${callback} removes ${declared} bytes in "
      "plugininterface.h, its Pascal prototype ${bytes}")
  endif()
  string(REPLACE "|" ";" parameters "${callback_parameters_${callback}}")
  set(kind procedure)
  if(DEFINED callback_result_${callback})
    set(kind function)
  endif()
  string(APPEND out "  TCallback${callback} = ${kind}(${parameters})${callback_result_${callback}}; stdcall; { ${bytes} bytes }\n")
endforeach()
string(APPEND out "
  THostCallbacks = record
")
foreach(callback IN LISTS callbacks)
  string(APPEND out "    Callback${callback}: TCallback${callback};\n")
endforeach()
string(APPEND out "  end;

  { The entry points, as a plugin defines them. }
")

set(entry_pattern "X\\(([A-Za-z]+), *([A-Za-z]*), *([0-9]+), *([A-Z]+), *([A-Z]+), *([A-Z]+)\\)")
rows_of(entry_rows "${entry_text}" "${entry_pattern}" ZEPHYRA_ENTRY_POINT_ROWS)
set(entry_table "")
set(entry_count 0)
foreach(row IN LISTS entry_rows)
  string(REGEX MATCH "${entry_pattern}" _ "${row}")
  set(name ${CMAKE_MATCH_1})
  set(alternative ${CMAKE_MATCH_2})
  set(bytes ${CMAKE_MATCH_3})
  set(result ${CMAKE_MATCH_4})
  set(program ${CMAKE_MATCH_5})
  set(output ${CMAKE_MATCH_6})
  if(NOT DEFINED parameters_${name})
    message(FATAL_ERROR "ZephyraPascalContract.cmake: the entry point ${name} has no Pascal prototype here")
  endif()
  if(NOT DEFINED pascal_result_${result})
    message(FATAL_ERROR "ZephyraPascalContract.cmake: ${name}: result ${result} has no Pascal form")
  endif()
  argument_bytes(pascal_bytes "${parameters_${name}}")
  if(NOT pascal_bytes EQUAL bytes)
    message(FATAL_ERROR "ZephyraPascalContract.cmake: ${name} removes ${bytes} bytes in entrypoints.h, "
      "its Pascal prototype ${pascal_bytes}")
  endif()
  string(REPLACE "|" ";" parameters "${parameters_${name}}")
  set(kind procedure)
  if(NOT "${result}" STREQUAL "NONE")
    set(kind function)
  endif()
  set(signature "")
  if(NOT "${parameters}" STREQUAL "")
    set(signature "(${parameters})")
  endif()
  string(APPEND out "  T${name} = ${kind}${signature}${pascal_result_${result}}; stdcall; { ${bytes} bytes }\n")
  if(NOT "${alternative}" STREQUAL "")
    string(APPEND out "  T${alternative} = T${name};\n")
  endif()
  string(TOLOWER "${program}" program_rule)
  string(TOLOWER "${output}" output_rule)
  string(TOLOWER "${result}" result_kind)
  string(APPEND entry_table
    "    (Name: '${name}'; Alternative: '${alternative}'; ArgumentBytes: ${bytes}; Result: kr${result_kind}; "
    "ProgramPlugin: kx${program_rule}; OutputPlugin: kx${output_rule}),\n")
  math(EXPR entry_count "${entry_count} + 1")
endforeach()
string(REGEX REPLACE ",\n$" "\n" entry_table "${entry_table}")
math(EXPR entry_last "${entry_count} - 1")

set(message_pattern "X\\((MSG_[A-Z_]+), *([0-9]+), *([A-Z_]+), *([A-Z_]+), *([A-Z_]+), *([0-9]+), *([0-9]+)\\)")
rows_of(message_rows "${message_text}" "${message_pattern}" ZEPHYRA_MESSAGE_ROWS)
set(message_constants "")
set(message_table "")
set(message_count 0)
foreach(row IN LISTS message_rows)
  string(REGEX MATCH "${message_pattern}" _ "${row}")
  string(TOLOWER "${CMAKE_MATCH_3}" direction)
  string(TOLOWER "${CMAKE_MATCH_4}" data1)
  string(TOLOWER "${CMAKE_MATCH_5}" data2)
  string(REPLACE "_" "" direction "${direction}")
  string(REPLACE "_" "" data1 "${data1}")
  string(REPLACE "_" "" data2 "${data2}")
  string(APPEND message_constants "  ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
  string(APPEND message_table
    "    (Name: '${CMAKE_MATCH_1}'; Number: ${CMAKE_MATCH_2}; Direction: kd${direction}; Data1: kk${data1}; "
    "Data2: kk${data2}; Low: ${CMAKE_MATCH_6}; High: ${CMAKE_MATCH_7}),\n")
  math(EXPR message_count "${message_count} + 1")
endforeach()
string(REGEX REPLACE ",\n$" "\n" message_table "${message_table}")
math(EXPR message_last "${message_count} - 1")

string(APPEND out "
  { The entry-point table: what a host looks up, what each removes and
    returns, and what each plugin kind does with it (entrypoints.h). }
  TKitEntryResult = (krnone, krboolean, krtext);
  TKitExportRule = (kxrequired, kxoptional, kxextra, kxunused);
  TKitEntryPoint = record
    Name, Alternative: PAnsiChar;
    ArgumentBytes: Integer;
    Result: TKitEntryResult;
    ProgramPlugin, OutputPlugin: TKitExportRule;
  end;

  { The message catalogue (messagesystem.h): number, direction, what Data1
    and Data2 carry, and Data1's range where it has one (else 0, 0). }
  TKitDirection = (kdtohost = 1, kdtoplugin = 2, kdboth = 3);
  TKitMessageData = (kkinteger, kkbyte, kkboolean, kktext, kkarray, kktextform, kkintegerform, kknotread,
    kkbytetohost);
  TKitMessage = record
    Name: PAnsiChar;
    Number: Byte;
    Direction: TKitDirection;
    Data1, Data2: TKitMessageData;
    Low, High: LongInt;
  end;

const
  { The message numbers. }
${message_constants}
  KIT_ENTRY_POINT_ROWS = ${entry_count};
  KitEntryPoints: array[0..${entry_last}] of TKitEntryPoint = (
${entry_table}  );

  KIT_MESSAGE_ROWS = ${message_count};
  KitMessages: array[0..${message_last}] of TKitMessage = (
${message_table}  );

{\$if SizeOf(TKitValue) <> 16} {\$error a message value is 16 bytes} {\$ifend}
{\$if SizeOf(TKitTextBlockHeader) <> 8} {\$error count at -8, length at -4} {\$ifend}
{\$if SizeOf(THostCallbacks) <> 5 * SizeOf(Pointer)} {\$error five callback addresses} {\$ifend}

implementation

end.
")
# Written only when it changed, so that what depends on it is not rebuilt.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${out}" @ONLY)
