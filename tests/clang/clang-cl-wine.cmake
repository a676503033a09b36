# Compiles and links as Visual Studio would, for 32-bit x86 Windows, without
# Visual Studio: clang-cl and lld-link (LLVM 14) for i686-pc-windows-msvc,
# Wine's MSVC runtime and Windows headers (libwine-dev) in place of the
# Windows SDK's, llvm-rc for resources. Programs run under Wine through the
# kit's wrapper.
#   -DZEPHYRA_MSVC_LIBS=DIR  the libraries in place of the Windows SDK's and
#                            of MSVC's static runtime (msvc_abi.sh makes it)
#   -DCMAKE_CROSSCOMPILING_EMULATOR=.../wine-run.sh
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(zephyra_llvm /usr/lib/llvm-14/bin)
set(zephyra_wine_headers /usr/include/wine/wine)
set(CMAKE_C_COMPILER ${zephyra_llvm}/clang-cl)
set(CMAKE_CXX_COMPILER ${zephyra_llvm}/clang-cl)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_LINKER ${zephyra_llvm}/lld-link)
set(CMAKE_AR ${zephyra_llvm}/llvm-lib)
set(CMAKE_RC_COMPILER ${zephyra_llvm}/llvm-rc)
set(CMAKE_MT ${zephyra_llvm}/llvm-mt)

# Wine's headers stand for the Windows SDK's; its oaidl.h declares pcVal as
# signed char * (the SDK: CHAR *), which only they make a warning of. No
# security cookie: its check lives in MSVC's runtime.
set(zephyra_flags "-imsvc ${zephyra_wine_headers}/msvcrt -imsvc ${zephyra_wine_headers}/windows -D_MSVCR_VER=0 /GS- /W4 /WX -Wno-pointer-sign -Wno-pointer-type-mismatch")
set(CMAKE_C_FLAGS_INIT "${zephyra_flags}")
set(CMAKE_CXX_FLAGS_INIT "${zephyra_flags}")
set(CMAKE_RC_FLAGS_INIT "-I ${zephyra_wine_headers}/windows")

# Compiler checks build static libraries: no link without the libraries
# below, which a try_compile does not get.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# MSVC's static runtime (libcmt, which /MT names) is not at hand: the DLL
# links msvcrt.dll through MinGW's import library instead, with what the
# static runtime would bring from the helper libraries, and starts at
# DllMain.
if(ZEPHYRA_MSVC_LIBS)
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "/NODEFAULTLIB /ENTRY:DllMain /SAFESEH:NO /LIBPATH:${ZEPHYRA_MSVC_LIBS}")
  set(CMAKE_C_STANDARD_LIBRARIES "kernel32.lib user32.lib msvcrt.lib msvchelpers.lib ntdllhelpers.lib fltused.lib" CACHE STRING "")
  set(CMAKE_CXX_STANDARD_LIBRARIES "kernel32.lib user32.lib msvcrt.lib msvchelpers.lib ntdllhelpers.lib fltused.lib" CACHE STRING "")
endif()
