# Checks the built library: exactly the two exported symbols, the metadata
# section not loaded into memory, and no C++ runtime among its dependencies.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 2
   OR NOT out MATCHES " D __rustc_proc_macro_decls_[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]__\n"
   OR NOT out MATCHES " N rust_metadata_zorvane_[0-9a-f]+\n")
  message(FATAL_ERROR "exported symbols are not the two expected:\n${out}")
endif()

execute_process(COMMAND ${READELF} -SW ${LIBRARY} OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
# [Nr] Name Type Address Off Size ES Flg Lk Inf Al: without flags the line
# has one field less.
string(REGEX MATCH "\\.rustc[^\n]*" line "${out}")
string(REGEX MATCHALL "[^ ]+" fields "${line}")
list(LENGTH fields field_count)
if(NOT line OR NOT line MATCHES "PROGBITS")
  message(FATAL_ERROR "no .rustc section:\n${out}")
endif()
if(field_count GREATER 9)
  list(GET fields 6 flags)
  if(flags MATCHES "A")
    message(FATAL_ERROR ".rustc is allocated: ${line}")
  endif()
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${out}")
foreach(lib ${needed})
  if(NOT lib MATCHES "\\[(libc\\.so\\.6|libm\\.so\\.6|ld-linux-x86-64\\.so\\.2)\\]")
    message(FATAL_ERROR "unexpected dependency ${lib}")
  endif()
endforeach()
message(STATUS "${LIBRARY}: two exported symbols, .rustc not allocated, needs ${needed}")
